// Files a host names are read by their size: a document of a few kilobytes, a text file
// turned into an array or into a PDF, each opened within a small address space (a read by
// the bound of what may be read once asked for 512 MB whatever the file).
#include "ControlFixture.h"
#include "support/ResourceBounds.h"

#include <QFile>
#include <QFileInfo>
#include <functional>

namespace tovu::control::testing {
namespace {

class SmallFilesTest : public ControlTest {
protected:
    void SetUp() override { ensureGui(); }

    QString writeText(const QString& name, const QByteArray& text)
    {
        QFile f(file(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return f.fileName();
    }
};

TEST_F(SmallFilesTest, AreReadWithinASmallAddressSpace)
{
    if (tovu::testing::kAddressSanitizer)
        GTEST_SKIP() << tovu::testing::kNoAddressLimitUnderSanitizer;
    const QString document = makeDocx(QStringLiteral("small.docx"), QString(2000, QLatin1Char('x')));
    ASSERT_LT(QFileInfo(document).size(), 8 * 1024);
    const QString text = writeText(QStringLiteral("small.txt"), QByteArray("a,b,c\r\n").repeated(800));
    struct Case {
        const char* what;
        std::function<std::int16_t()> call;
    } const cases[] = {
        {"a document opened",
         [&] {
             return status("OpenDocument", {Variant(document), Variant(false), Variant(QString()), Variant(QString()),
                                            Variant(QString()), Variant(true)});
         }},
        {"a text file into an array",
         [&] { return status("TextFileToOneDArray", {Variant(text), Variant(automation::SafeArray::ofValues({Variant()}))}); }},
        {"a text file into a PDF", [&] { return status("CreatePDFFromFile", {Variant(text), Variant(file(QStringLiteral("out.pdf")))}); }},
    };
    for (const Case& c : cases) {
        const auto run = tovu::testing::runWithinAddressSpace(128LL << 20, [&] { return c.call() == 1; });
        EXPECT_TRUE(run.finished) << c.what << ": " << run.failure;
    }
}

}  // namespace
}  // namespace tovu::control::testing
