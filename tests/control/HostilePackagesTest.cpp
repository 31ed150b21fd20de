// Documents a host may be handed by anyone: damaged and hostile packages are refused with
// the method's status, the process and the control carry on.
#include "ControlFixture.h"
#include "support/HostilePackages.h"
#include "support/PackageEdit.h"
#include "support/ResourceBounds.h"
#include "support/TinyPackages.h"

#include <QFile>
#include <functional>

#include <sys/stat.h>

namespace tovu::control::testing {
namespace {

class HostilePackagesTest : public ControlTest {
protected:
    // OpenDocument with a file, Word hidden.
    std::int16_t open(const QString& path)
    {
        return status("OpenDocument", {Variant(path), Variant(false), Variant(QString()), Variant(QString()),
                                       Variant(QString()), Variant(true)});
    }

    // A clean document's package with its parts changed by edit, written to a file of its own.
    QString variant(const QString& name, const std::function<void(QMap<QString, QByteArray>&)>& edit)
    {
        QFile clean(makeDocx(QStringLiteral("clean.docx")));
        EXPECT_TRUE(clean.open(QIODevice::ReadOnly));
        QFile out(file(name));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(tovu::testing::editedPackage(clean.readAll(), edit));
        return out.fileName();
    }
};

// Tables nested levels deep, one cell each, put at the start of the body.
void nestTables(QMap<QString, QByteArray>& parts, int levels, int chains = 1)
{
    QByteArray nest = QByteArray("<w:tbl><w:tr><w:tc>").repeated(levels) + "<w:p/>" +
                      QByteArray("</w:tc></w:tr></w:tbl><w:p/>").repeated(levels);
    parts[QStringLiteral("word/document.xml")].replace("<w:body>", "<w:body>" + nest.repeated(chains));
}

// One more relationship in a part's relationships.
void addRelationship(QMap<QString, QByteArray>& parts, const QString& relsPart, const QByteArray& type, const QByteArray& target)
{
    QByteArray& rels = parts[relsPart];
    rels.replace("</Relationships>", "<Relationship Id=\"rIdHostile\" Type=\"http://schemas.openxmlformats.org/"
                                     "officeDocument/2006/relationships/" + type + "\" Target=\"" + target +
                                         "\"/></Relationships>");
}

TEST_F(HostilePackagesTest, DamagedAndHostilePackagesGiveMinusTwoWithoutACrash)
{
    const QString docRels = QStringLiteral("word/_rels/document.xml.rels");
    const QString pkgRels = QStringLiteral("_rels/.rels");
    const QString main = QStringLiteral("word/document.xml");
    struct Case {
        const char* name;
        std::function<void(QMap<QString, QByteArray>&)> edit;
    };
    const Case cases[] = {
        {"image above the root.docx", [&](auto& p) { addRelationship(p, docRels, "image", "../../../../../etc/passwd"); }},
        {"header above the root.docx", [&](auto& p) { addRelationship(p, docRels, "header", "../../header1.xml"); }},
        {"absolute above the root.docx", [&](auto& p) { addRelationship(p, docRels, "image", "/../../etc/passwd"); }},
        {"package relationship above.docx", [&](auto& p) { addRelationship(p, pkgRels, "custom-properties", "../../../x.xml"); }},
        {"main part above the root.docx",
         [&](auto& p) {
             p[pkgRels].replace("Target=\"word/document.xml\"", "Target=\"../../word/document.xml\"");
         }},
        {"entry above the root.docx", [&](auto& p) { p[QStringLiteral("../../evil.xml")] = "<x/>"; }},
        {"main part missing.docx", [&](auto& p) { p.remove(main); }},
        {"no content types.docx", [&](auto& p) { p.remove(QStringLiteral("[Content_Types].xml")); }},
        {"no relationships.docx", [&](auto& p) { p.remove(pkgRels); }},
        {"damaged text.docx", [&](auto& p) { p[main].replace("</w:body>", "<w:p></w:body>"); }},
        {"damaged relationships.docx", [&](auto& p) { p[docRels] = "<Relationships><Relationship"; }},
        {"entity expansion.docx",
         [&](auto& p) {
             // Ten to the tenth laughs if every entity were expanded.
             QByteArray dtd = "<?xml version=\"1.0\"?><!DOCTYPE w:document [<!ENTITY e0 \"laugh\">";
             for (int i = 1; i <= 10; ++i)
                 dtd += "<!ENTITY e" + QByteArray::number(i) + " \"" + ("&e" + QByteArray::number(i - 1) + ";").repeated(10) + "\">";
             p[main] = dtd + "]>" + p[main].mid(p[main].indexOf("<w:document")).replace("content", "&e10;");
         }},
        {"document type.docx", [&](auto& p) { p[main].insert(p[main].indexOf("<w:document"), "<!DOCTYPE w:document>"); }},
        {"document type in the relationships.docx",
         [&](auto& p) { p[docRels].insert(p[docRels].indexOf("<Relationships"), "<!DOCTYPE Relationships>"); }},
        {"main prefix bound to another namespace.docx",
         [&](auto& p) {
             p[main].replace("xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"", "xmlns:w=\"urn:example:garbled\"");
         }},
        {"strict form.docx",
         [&](auto& p) {
             p[main].replace("http://schemas.openxmlformats.org/wordprocessingml/2006/main", "http://purl.oclc.org/ooxml/wordprocessingml/main");
         }},
        {"tables nested 3000 deep.docx", [&](auto& p) { nestTables(p, 3000); }},
        {"tables nested 10000 deep.docx", [&](auto& p) { nestTables(p, 10000); }},
        {"four chains of tables nested 2000 deep.docx", [&](auto& p) { nestTables(p, 2000, 4); }},
        {"elements nested 100000 deep.docx",
         [&](auto& p) { p[main].replace("<w:body>", "<w:body>" + QByteArray("<w:sdt>").repeated(100000) + QByteArray("</w:sdt>").repeated(100000)); }},
    };
    for (const Case& c : cases) {
        const QString path = variant(QLatin1String(c.name), c.edit);
        tovu::testing::CpuTimer t;  // processor time
        EXPECT_EQ(open(path), -2) << c.name;
        EXPECT_LT(t.elapsed(), 1000) << c.name;
    }
    QFile truncated(file(QStringLiteral("truncated.docx")));
    ASSERT_TRUE(truncated.open(QIODevice::WriteOnly));
    QFile clean(file(QStringLiteral("clean.docx")));
    ASSERT_TRUE(clean.open(QIODevice::ReadOnly));
    truncated.write(clean.readAll().left(300));
    truncated.close();
    EXPECT_EQ(open(truncated.fileName()), -2);
    // The control still opens a sound document.
    EXPECT_EQ(open(makeDocx(QStringLiteral("sound.docx"))), 1);
    EXPECT_EQ(status("DocumentCount"), 1);
}

// A package of a few bytes, whatever its end records state, and every cut of a sound one
// from 0 bytes up: each is refused with -2, never read outside its bytes, and the control
// opens a sound document afterwards. A file that does not begin as a package (a cut from
// the end, a few bytes) opens as the text it holds, as a text file does.
TEST_F(HostilePackagesTest, APackageOfAnySizeIsRefusedWithoutReadingOutsideIt)
{
    namespace tiny = tovu::testing::tiny;
    QFile clean(makeDocx(QStringLiteral("clean.docx")));
    ASSERT_TRUE(clean.open(QIODevice::ReadOnly));
    const QByteArray docx = clean.readAll();
    std::vector<QByteArray> inputs = tiny::locatorsPointingOutside();
    for (const QByteArray& package : {docx, tiny::storedZip64Package()})
        for (QByteArray& cut : tiny::cutsOf(package, 100))
            inputs.push_back(std::move(cut));
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        const QByteArray& input = inputs[i];
        const QString path = file(QStringLiteral("tiny %1.docx").arg(i));
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(input);
        out.close();
        const bool package = input.startsWith(tiny::localHeaderStart(4)) || input.startsWith(tiny::endRecord(0, 0, 0).left(4));
        EXPECT_EQ(open(path), package ? -2 : 1) << input.size() << " bytes: " << input.toHex().toStdString();
        if (!package) {
            EXPECT_EQ(status("CloseDocument", {Variant(false)}), 1);
        }
    }
    EXPECT_EQ(open(makeDocx(QStringLiteral("sound.docx"))), 1);
}

// Packages made to exhaust or deceive the reader, which no fuzzer reaches: a picture of
// 32 MB shown 160 times by each way a text shows pictures, parts carried unread that
// unpack to gigabytes, a thousand entries overlapping one core of 200 MB, parts whose bytes
// are not what they state, names no package holds. Each is refused with -2, within a small
// address space (where the sanitizer allows one), and the control opens a sound document
// afterwards.
TEST_F(HostilePackagesTest, HostilePackagesAreRefusedWithinASmallAddressSpace)
{
    namespace hostile = tovu::testing::hostile;
    const auto text = [](const std::vector<hostile::Part>& more) {
        std::vector<hostile::Part> parts = hostile::documentParts(hostile::mainPart("<w:p><w:r><w:t>sound text</w:t></w:r></w:p>"));
        parts.insert(parts.end(), more.begin(), more.end());
        return hostile::packageOf(parts);
    };
    struct Case {
        std::string what;
        QByteArray package;
    };
    std::vector<Case> cases;
    {
        const platform::zip::CompressedPart picture = hostile::largePicture(32LL << 20);
        for (const hostile::PicturePath path : hostile::kPicturePaths)
            cases.push_back({std::string("a 32 MB picture shown 160 times, ") + hostile::pathName(path),
                             hostile::packageOf(hostile::documentParts(hostile::mainPart(hostile::pictureParagraph(path, 160)), picture))});
        const platform::zip::CompressedPart core = hostile::largePicture(200LL << 20);
        cases.push_back({"three carried parts of 200 MB", text({{"custom/a.bin", core}, {"custom/b.bin", core}, {"custom/c.bin", core}})});
        cases.push_back({"1 000 entries overlapping one core of 200 MB",
                         hostile::packageWithOverlap(hostile::documentParts(hostile::mainPart("<w:p/>")), 1000, core)});
    }
    const platform::zip::CompressedPart item = platform::zip::compressPart("<item/>");
    cases.push_back({"the main text changed after its checksum was taken",
                     hostile::damagedAfterChecksum(text({}), QStringLiteral("word/document.xml"), "sound", "SOUND")});
    cases.push_back({"a carried part whose checksum is wrong", text({{"custom/item.xml", hostile::withWrongChecksum(item)}})});
    cases.push_back({"word/Document.xml beside word/document.xml", text({{"word/Document.xml", hostile::mainPart("<w:p/>")}})});
    cases.push_back({"a name holding a NUL", text({{QByteArray("custom/a\0b.xml", 14), item}})});
    cases.push_back({"an empty name", text({{QByteArray(), item}})});
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const QString path = file(QStringLiteral("hostile %1.docx").arg(i));
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(c.package);
        out.close();
        const auto refused = [&] { return open(path) == -2; };
        const auto run = tovu::testing::kAddressSanitizer ? tovu::testing::runInChild(refused)
                                                          : tovu::testing::runWithinAddressSpace(256LL << 20, refused);
        EXPECT_TRUE(run.finished) << c.what << " (" << c.package.size() << " bytes): " << run.failure;
    }
    EXPECT_EQ(open(makeDocx(QStringLiteral("sound.docx"))), 1);
}

// A document that binds the main prefix to another namespace keeps what it holds in that
// namespace: saved, it opens again (the section it holds does not become ours, pointing at
// a header part nobody read), and saved again.
TEST_F(HostilePackagesTest, ADocumentBindingOurPrefixesElsewhereSavesWhatOpensAgain)
{
    const QByteArray main = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
    const QString path = variant(QStringLiteral("rebound.docx"), [&](auto& p) {
        QByteArray& doc = p[QStringLiteral("word/document.xml")];
        doc.replace("<w:", "<d:").replace("</w:", "</d:").replace(" w:", " d:").replace("xmlns:w=", "xmlns:d=");
        doc.replace("<d:body>", "<d:body><w:sectPr><w:headerReference w:type=\"default\" r:id=\"rIdHostile\"/></w:sectPr>");
        doc.replace("<d:document ", "<d:document xmlns:w=\"urn:example:other\" ");
        addRelationship(p, QStringLiteral("word/_rels/document.xml.rels"), "header", "hostileheader.xml");
        p[QStringLiteral("word/hostileheader.xml")] = "<w:hdr xmlns:w=\"" + main + "\"><w:p>";  // damaged, never read
    });
    ASSERT_EQ(open(path), 1);
    const QString saved = file(QStringLiteral("rebound saved.docx"));
    EXPECT_EQ(status("SaveDocument", {Variant(saved)}), 1);
    EXPECT_EQ(status("CloseDocument", {Variant(false)}), 1);
    ASSERT_EQ(open(saved), 1);
    EXPECT_EQ(status("SaveDocument", {Variant(file(QStringLiteral("rebound again.docx")))}), 1);
    EXPECT_EQ(open(file(QStringLiteral("rebound again.docx"))), 1);
}

// Tables nested as deep as a document may nest them cost what they hold on every way the
// pages are made: printing, the HTML page, the text the PDF writer takes, the page count.
TEST_F(HostilePackagesTest, DeeplyNestedTablesLayOutAtOnceOnEveryPath)
{
    for (int levels : {20, 30}) {
        const QString path = variant(QStringLiteral("nested %1.docx").arg(levels), [&](auto& p) { nestTables(p, levels); });
        ASSERT_EQ(open(path), 1) << levels;
        environment.addFilePrinter(QStringLiteral("To File"), file(QStringLiteral("nested.pdf")));
        control.heldApplication()->setActivePrinter(QStringLiteral("To File"));
        const auto atOnce = [&](const char* what, const std::function<bool()>& call) {
            tovu::testing::CpuTimer t;  // processor time
            EXPECT_TRUE(call()) << what << ", " << levels << " levels";
            EXPECT_LT(t.elapsed(), 1000) << what << ", " << levels << " levels";
        };
        atOnce("printed", [&] { return status("PrintDocument") == 1; });
        atOnce("as HTML", [&] { return status("CreateHTML", {Variant(file(QStringLiteral("nested.htm")))}) == 1; });
        atOnce("as PDF", [&] { return status("CreatePDF", {Variant(file(QStringLiteral("nested text.pdf"))), Variant(true)}) == 1; });
        atOnce("pages counted", [&] { return control.heldDocument()->computeStatistics(platform::word::Statistic::Pages) >= 1; });
        EXPECT_EQ(status("CloseDocument", {Variant(false)}), 1);
    }
}

// A paragraph of one long unbroken word costs the HTML page what the word is long: the page
// needs no lines laid out (the layout of a line that breaks inside a word reads on to the
// word's end). The page holds the word whole.
TEST_F(HostilePackagesTest, AParagraphOfOneLongWordBecomesAPageAtOnce)
{
    QString word;
    for (int i = 0; i < 256 * 1024; ++i)
        word += QChar(u'a' + i % 26);
    ASSERT_EQ(open(makeDocx(QStringLiteral("one word.docx"), word)), 1);
    const QString page = file(QStringLiteral("one word.htm"));
    tovu::testing::CpuTimer t;  // processor time
    EXPECT_EQ(status("CreateHTML", {Variant(page)}), 1);
    EXPECT_LT(t.elapsed(), 1000);
    QFile html(page);
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(html.readAll()).count(word), 1);
}

// What a host may name as the document that is no document file: a pipe nobody writes, an
// endless device, a folder, a file too large to be one. Each is refused at once with -2,
// never waited on nor read to its end; the text-file readers refuse them too (-1).
TEST_F(HostilePackagesTest, APipeADeviceOrAFolderIsNoDocument)
{
    const QString pipe = file(QStringLiteral("pipe.docx"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString large = file(QStringLiteral("large.docx"));
    {
        QFile f(large);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(257LL * 1024 * 1024));  // sparse: past the bound without taking the room
    }
    for (const QString& path : {pipe, QStringLiteral("/dev/zero"), dir.path(), large}) {
        EXPECT_EQ(open(path), -2) << path.toStdString();
        EXPECT_EQ(status("TextFileToOneDArray", {Variant(path), Variant(automation::SafeArray({{0, 0}}))}), -1) << path.toStdString();
        EXPECT_EQ(status("TextFileToArray", {Variant(path), Variant(automation::SafeArray({{0, 0}}))}), -1) << path.toStdString();
    }
    EXPECT_EQ(open(makeDocx(QStringLiteral("sound.docx"))), 1);
}

}  // namespace
}  // namespace tovu::control::testing
