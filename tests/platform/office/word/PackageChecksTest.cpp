// A document's package is read whole, checked and within one bound: every part taken from
// it is held to its stated size and checksum, every byte it makes the reader unpack or copy
// counts against what a document may unpack, whichever way the text reaches it; a package
// the format does not allow is refused; and a save's check of what it wrote holds every part
// to the bounds the reader would hold it to, so that what a save writes opens again.
#include "WordTestSupport.h"
#include "support/HostilePackages.h"
#include "support/ResourceBounds.h"

#include "platform/office/word/DocumentFiles.h"
#include "platform/office/word/DocxReader.h"
#include "platform/office/word/DocxWriter.h"
#include "platform/office/word/WordError.h"
#include "platform/zip/CompressedPart.h"
#include "platform/zip/PartNames.h"
#include "platform/zip/ZipArchive.h"

#include <QFile>
#include <functional>

namespace tovu::platform::word::test {
namespace {

namespace hostile = tovu::testing::hostile;
namespace tiny = tovu::testing::tiny;
using hostile::PicturePath;

DocxReadBounds boundOf(qint64 bytes)
{
    DocxReadBounds b;
    b.maxUnpacked = bytes;
    return b;
}

// The pictures the model shows of the given size, in the line or floating.
int picturesOfSize(const DocumentModel& m, qint64 size)
{
    int n = 0;
    for (const EmbeddedObject& object : m.objects) {
        if (const auto* p = std::get_if<InlinePicture>(&object))
            n += p->picture.bytes.size() == size;
        if (const auto* p = std::get_if<FloatingPicture>(&object))
            n += p->picture.bytes.size() == size;
    }
    return n;
}

QByteArray textDocument(const std::vector<hostile::Part>& more = {})
{
    std::vector<hostile::Part> parts = hostile::documentParts(hostile::mainPart("<w:p><w:r><w:t>sound text</w:t></w:r></w:p>"));
    parts.insert(parts.end(), more.begin(), more.end());
    return hostile::packageOf(parts);
}

using PackageChecksTest = WordTest;

// A picture counts against what the document may unpack each time the text shows it,
// whichever way it is shown: in the line, floating, aligned, in an alternative's drawing or
// its older shape. Shown once, each way shows it; shown past the bound, each way refuses the
// document, naming the picture.
TEST_F(PackageChecksTest, APictureCountsEachTimeItIsShownByEveryWay)
{
    constexpr qint64 kPicture = 1024 * 1024;
    const zip::CompressedPart picture = hostile::largePicture(kPicture);
    for (const PicturePath path : hostile::kPicturePaths) {
        SCOPED_TRACE(hostile::pathName(path));
        const auto document = [&](int shown) {
            return hostile::packageOf(hostile::documentParts(hostile::mainPart(hostile::pictureParagraph(path, shown)), picture));
        };
        std::unique_ptr<DocumentModel> once;
        ASSERT_NO_THROW(once = readDocx(document(1), boundOf(3 * kPicture)));
        EXPECT_EQ(picturesOfSize(*once, kPicture), 1);
        const QString why = refusal(document(4), boundOf(3 * kPicture));
        EXPECT_TRUE(why.contains(QLatin1String("unpacks to more than")) && why.contains(QLatin1String("word/media/p.png")))
            << why.toStdString();
    }
}

// A 32 MB picture shown 160 times in a file of some 35 KB, by every way: refused under the
// document's own bound, holding the picture once while it counts, within a small address
// space (before, the ways the bound did not see ran out of memory at 2 GB).
TEST_F(PackageChecksTest, APictureShownHundredsOfTimesIsRefusedWithinASmallAddressSpace)
{
    const zip::CompressedPart picture = hostile::largePicture(32LL << 20);
    for (const PicturePath path : hostile::kPicturePaths) {
        SCOPED_TRACE(hostile::pathName(path));
        const QByteArray package =
            hostile::packageOf(hostile::documentParts(hostile::mainPart(hostile::pictureParagraph(path, 160)), picture));
        const auto refused = [&] { return refusal(package).contains(QLatin1String("unpacks to more than 512 MB")); };
        const auto run = tovu::testing::kAddressSanitizer ? tovu::testing::runInChild(refused)
                                                          : tovu::testing::runWithinAddressSpace(256LL << 20, refused);
        EXPECT_TRUE(run.finished) << run.failure;
    }
}

// Every part the reader takes is checked whole, the main part, a picture, a part carried
// into the save compressed or stored: a part whose bytes do not make its stated checksum or
// size refuses the document, naming the part, rather than showing damaged data or saving it
// under a fresh checksum.
TEST_F(PackageChecksTest, APartWhoseBytesAreNotWhatItStatesRefusesTheDocument)
{
    const QByteArray mainXml = hostile::documentHead() + "<w:p><w:r><w:t>sound text</w:t></w:r></w:p>" + hostile::documentTail();
    const zip::CompressedPart item = zip::compressPart("<item>kept</item>");
    const auto withMain = [&](const zip::CompressedPart& main) {
        std::vector<hostile::Part> parts = hostile::documentParts(main);
        return hostile::packageOf(parts);
    };
    const auto withShownPicture = [&](const zip::CompressedPart& picture) {
        return hostile::packageOf(hostile::documentParts(hostile::mainPart(hostile::pictureParagraph(PicturePath::Inline, 1)), picture));
    };
    // A carried part held as it is, not deflated, its checksum wrong.
    const auto withStoredCarried = [&] {
        QByteArray body;
        std::vector<tiny::Entry> entries;
        for (const hostile::Part& p : hostile::documentParts(zip::compressPart(mainXml)))
            entries.push_back(tiny::appendEntry(body,
                                                tiny::Entry{p.name, 8, p.data.crc, static_cast<quint32>(p.data.deflated.size()),
                                                            static_cast<quint32>(p.data.size), 0},
                                                p.data.deflated));
        const QByteArray stored = "<item>stored</item>";
        entries.push_back(tiny::appendEntry(
            body, tiny::Entry{"custom/stored.xml", 0, 1234, static_cast<quint32>(stored.size()), static_cast<quint32>(stored.size()), 0},
            stored));
        return tiny::withDirectory(body, entries);
    };
    struct Case {
        const char* what;
        QByteArray package;
        const char* part;
        const char* reason;
    } const cases[] = {
        {"the main text changed after its checksum was taken",
         hostile::damagedAfterChecksum(textDocument(), QStringLiteral("word/document.xml"), "sound", "SOUND"), "word/document.xml",
         "checksum"},
        {"the main part's stream longer than stated", withMain(hostile::statingLess(mainXml + "<!-- more -->", mainXml.size())),
         "word/document.xml", "more than"},
        {"a shown picture's checksum wrong", withShownPicture(hostile::withWrongChecksum(zip::compressPart(hostile::pngSignature()))),
         "word/media/p.png", "checksum"},
        {"a carried part's checksum wrong", textDocument({{"custom/item.xml", hostile::withWrongChecksum(item)}}), "custom/item.xml",
         "checksum"},
        {"a carried part's stream longer than stated",
         textDocument({{"custom/item.xml", hostile::statingLess("<item>kept</item><more/>", 17)}}), "custom/item.xml", "more than"},
        {"a carried part stored, its checksum wrong", withStoredCarried(), "custom/stored.xml", "checksum"},
    };
    for (const Case& c : cases) {
        const QString why = refusal(c.package);
        EXPECT_TRUE(why.contains(QLatin1String(c.part)) && why.contains(QLatin1String(c.reason))) << c.what << ": " << why.toStdString();
    }
    // The sound forms open.
    EXPECT_EQ(refusal(textDocument({{"custom/item.xml", item}})), QString());
    EXPECT_EQ(refusal(withShownPicture(zip::compressPart(hostile::pngSignature()))), QString());
}

// A package the format does not allow is refused: entries that overlap (each sound alone,
// together one core handed out many times), one part named twice as the format compares
// names, a name holding a NUL, an empty name.
TEST_F(PackageChecksTest, APackageTheFormatDoesNotAllowIsRefused)
{
    const std::vector<hostile::Part> parts = hostile::documentParts(hostile::mainPart("<w:p/>"));
    const zip::CompressedPart x = zip::compressPart("<x/>");
    struct Case {
        const char* what;
        QByteArray package;
        const char* reason;
    } const cases[] = {
        {"three entries overlapping one core", hostile::packageWithOverlap(parts, 3, zip::compressPart(QByteArray(4096, 'c'))), "overlap"},
        {"word/Document.xml beside word/document.xml", textDocument({{"word/Document.xml", hostile::mainPart("<w:p/>")}}), "twice"},
        {"a name holding a NUL", textDocument({{QByteArray("custom/a\0b.xml", 14), x}}), "NUL"},
        {"an empty name", textDocument({{QByteArray(), x}}), "empty name"},
    };
    for (const Case& c : cases) {
        const QString why = refusal(c.package);
        EXPECT_TRUE(why.contains(QLatin1String(c.reason))) << c.what << ": " << why.toStdString();
    }
}

// The check a save makes of the package it has just written holds every part to the bounds
// the reader holds it to: the main part to the bound on a part though the check has the main
// text as written and does not unpack it, and the parts copied from the file to the bound on
// all, counted as a reading of the saved package counts them.
TEST_F(PackageChecksTest, TheSavesCheckHoldsEveryPartItWroteToTheReadersBounds)
{
    const auto check = [](const std::vector<hostile::Part>& parts, const QString& mainText) {
        zip::ZipWriter writer;
        for (const hostile::Part& p : parts)
            writer.add(QString::fromUtf8(p.name), p.data);
        writer.finish();
        try {
            checkDocx(writer, &mainText);
            return QString();
        } catch (const WordError& e) {
            return e.description();
        }
    };
    const QString written = QString::fromUtf8(hostile::documentHead() + "<w:p/>" + hostile::documentTail());
    // A main part of some 270 MB, written a kilobyte of XML at a time.
    const QByteArray block = "<w:p><w:r><w:t>" + QByteArray(1000, 'x') + "</w:t></w:r></w:p>";
    const zip::CompressedPart large = hostile::repeatedMainPart(block, 270'000);
    ASSERT_GT(large.size, zip::ZipReader::kDefaultMaxPartSize);
    QString why = check(hostile::documentParts(large), written);
    EXPECT_TRUE(why.contains(QLatin1String("word/document.xml")) && why.contains(QLatin1String("too large"))) << why.toStdString();

    std::vector<hostile::Part> carried = hostile::documentParts(hostile::mainPart("<w:p/>"));
    EXPECT_EQ(check(carried, written), QString());
    const zip::CompressedPart zeros = hostile::largePicture(300LL << 20);
    carried.push_back({"custom/first.bin", zeros});
    EXPECT_EQ(check(carried, written), QString());
    carried.push_back({"custom/second.bin", zeros});
    why = check(carried, written);
    EXPECT_TRUE(why.contains(QLatin1String("unpacks to more than")) && why.contains(QLatin1String("custom/second.bin")))
        << why.toStdString();
}

// A part carried from a file gives way to one of the save's own of the same name as the
// format compares names: the saved package names each part once, and opens again.
TEST_F(PackageChecksTest, ACarriedPartNamedAsOneOfOursGivesWay)
{
    DocumentModel m;
    m.body.insertText(0, QStringLiteral("Text"), 0);
    for (const char* name : {"word/Settings.xml", "WORD/DOCUMENT.XML", "Word/Styles.xml", "custom/kept.xml"})
        m.carried.parts.push_back(CarriedPart{QLatin1String(name), QStringLiteral("application/xml"), std::nullopt, QByteArray("<x/>")});
    QByteArray saved;
    ASSERT_NO_THROW(saved = buildDocx(m, SaveCache::Ignore));
    const zip::ZipReader reader(saved);
    QStringList compared;
    for (const QString& name : reader.names())
        compared << zip::comparedPartName(name);
    EXPECT_EQ(compared.count(QStringLiteral("word/settings.xml")), 1);
    EXPECT_EQ(compared.count(QStringLiteral("word/document.xml")), 1);
    EXPECT_EQ(compared.count(QStringLiteral("word/styles.xml")), 1);
    EXPECT_TRUE(reader.contains(QStringLiteral("custom/kept.xml")));
    EXPECT_TRUE(reader.read(QStringLiteral("word/document.xml")).contains("Text"));
    EXPECT_EQ(refusal(saved), QString());
}

}  // namespace
}  // namespace tovu::platform::word::test
