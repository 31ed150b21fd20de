// An export leaves the held document where it was: after CreatePDF (which writes the text
// through a private file of its own) a save writes the document the user opened, in its
// own format, and the private file is gone. CreateHTML saves the document as the page, as
// the word processor's save as does, and a later save goes on into that page.
#include "ControlFixture.h"
#include "platform/office/word/DocumentFiles.h"

#include <QDir>
#include <QFile>

namespace tovu::control::testing {
namespace {

class ExportThenSaveTest : public ControlTest {
protected:
    void SetUp() override { ensureGui(); }

    // The main text of the file as the word processor reads it, marks as '|'.
    static QString textOf(const QString& path)
    {
        const auto model = word::readDocumentFile(path);
        return model->body.text(0, model->body.length()).replace(QLatin1Char('\r'), QLatin1Char('|'));
    }
    static QByteArray bytesOf(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(ExportThenSaveTest, AnExportThroughAPrivateFileLeavesTheDocumentWhereItWas)
{
    struct Case {
        const char* name;
        bool lineBreaks;
        const char* finish;  // the method that saves afterwards
    };
    const Case cases[] = {
        {"PdfThenSave", false, "SaveDocument"},
        {"PdfWithLineBreaksThenSave", true, "SaveDocument"},
        {"PdfThenClose", false, "CloseDocument"},
        {"PdfWithLineBreaksThenClose", true, "CloseDocument"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir temp;
        ASSERT_TRUE(temp.isValid());
        const TempFolder folder(temp.path());
        const QString name = QStringLiteral("%1.docx").arg(QLatin1String(c.name));
        const QString path = makeDocx(name, QStringLiteral("first"));
        ASSERT_EQ(status("OpenDocument", {Variant(path), Variant(false), Variant(QString()), Variant(QString()),
                                          Variant(QString()), Variant(true)}),
                  1);
        ASSERT_EQ(status("TextToWord", {Variant(QStringLiteral("second"))}), 1);
        ASSERT_EQ(status("CreatePDF", {Variant(file(QStringLiteral("%1.pdf").arg(QLatin1String(c.name)))), Variant(c.lineBreaks)}), 1);
        EXPECT_EQ(call("ActiveDocumentName").toString(), name);
        const Variant argument = QLatin1String(c.finish) == QLatin1String("SaveDocument") ? Variant(QString()) : Variant(true);
        EXPECT_EQ(status(c.finish, {argument}), 1);
        EXPECT_TRUE(bytesOf(path).startsWith("PK\x03\x04"));
        EXPECT_EQ(textOf(path), QStringLiteral("first|second||"));
        EXPECT_TRUE(QDir(temp.path()).entryList(QDir::Files | QDir::Hidden).isEmpty())
            << QDir(temp.path()).entryList(QDir::Files | QDir::Hidden).join(QLatin1Char(' ')).toStdString();
        call("CloseDocument", {Variant(false)});
    }
}

// The word processor's save as HTML makes the page the document's file; the user's
// .docx keeps what it held before.
TEST_F(ExportThenSaveTest, ASaveAfterCreateHtmlGoesIntoThePage)
{
    const QString path = makeDocx(QStringLiteral("report.docx"), QStringLiteral("first"));
    ASSERT_EQ(status("OpenDocument", {Variant(path), Variant(false), Variant(QString()), Variant(QString()),
                                      Variant(QString()), Variant(true)}),
              1);
    const QString page = file(QStringLiteral("report.htm"));
    ASSERT_EQ(status("CreateHTML", {Variant(page)}), 1);
    EXPECT_EQ(call("ActiveDocumentName").toString(), QStringLiteral("report.htm"));
    ASSERT_EQ(status("TextToWord", {Variant(QStringLiteral("second"))}), 1);
    EXPECT_EQ(status("SaveDocument", {Variant(QString())}), 1);
    EXPECT_TRUE(bytesOf(page).contains("second"));
    EXPECT_EQ(textOf(path), QStringLiteral("first|"));
}

} // namespace
} // namespace tovu::control::testing
