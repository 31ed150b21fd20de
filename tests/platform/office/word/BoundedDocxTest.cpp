// Documents come from anyone: the reader holds what a package makes it hold to bounds of
// depth and size, refuses beyond them with a reason, and never unpacks what it does not
// read; elements it keeps as their XML go back out under the namespaces they were read
// under; a save the reader would refuse fails instead of reporting success.
#include "CellContentPackage.h"
#include "WordTestSupport.h"
#include "support/RepeatedPart.h"
#include "support/ResourceBounds.h"
#include "support/TinyPackages.h"

#include "platform/office/word/DocumentFiles.h"
#include "platform/office/word/DocxReader.h"
#include "platform/office/word/DocxWriter.h"
#include "platform/office/word/ObjectReplace.h"
#include "platform/office/word/PageLayout.h"
#include "platform/office/word/WordError.h"
#include "platform/zip/CompressedPart.h"
#include "platform/zip/ZipArchive.h"

#include <QFile>
#include <QMap>
#include <QXmlStreamReader>
#include <functional>

namespace tovu::platform::word::test {
namespace {

constexpr const char* kMain = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";

// Tables nested levels deep, one cell each; the innermost cell holds "deepest", and each
// level's cell, before the table it holds, its level's number when numbered.
QString nestedTables(int levels, bool numbered = false)
{
    QString open, close;
    open.reserve(levels * 40);
    close.reserve(levels * 40);
    for (int level = 1; level <= levels; ++level) {
        open += QStringLiteral("<w:tbl><w:tr><w:tc>");
        if (numbered)
            open += QStringLiteral("<w:p><w:r><w:t>level %1</w:t></w:r></w:p>").arg(level);
    }
    for (int level = 1; level <= levels; ++level)
        close += QStringLiteral("<w:p/></w:tc></w:tr></w:tbl>");
    return open + QStringLiteral("<w:p><w:r><w:t>deepest</w:t></w:r></w:p>") + close;
}

// Elements of one name nested levels deep around text, written as a prefix does.
QString nestedElements(const QString& name, int levels, const QString& inside = QString())
{
    return QStringLiteral("<%1>").arg(name).repeated(levels) + inside + QStringLiteral("</%1>").arg(name).repeated(levels);
}

// A package's parts by name, for changing one of them.
QByteArray withPart(const QByteArray& package, const QString& name, const std::function<QByteArray(const QByteArray&)>& change)
{
    const zip::ZipReader reader(package);
    zip::ZipWriter writer;
    bool found = false;
    for (const QString& part : reader.names()) {
        QByteArray bytes = reader.read(part);
        if (part == name) {
            bytes = change(bytes);
            found = true;
        }
        writer.add(part, bytes);
    }
    if (!found)
        writer.add(name, change(QByteArray()));
    return writer.finish();
}

QByteArray partOf(const QByteArray& package, const QString& name)
{
    return zip::ZipReader(package).read(name);
}

// A package refused, or read, as the case says, at once; refused for its depth.
struct DepthCase {
    const char* name;
    QByteArray package;
    bool refused;
};

template <std::size_t N>
void expectDepthRefusals(const DepthCase (&cases)[N])
{
    for (const DepthCase& c : cases) {
        tovu::testing::CpuTimer t;
        const QString why = refusal(c.package);
        EXPECT_LT(t.elapsed(), 1000) << c.name;
        EXPECT_EQ(!why.isEmpty(), c.refused) << c.name << ": " << why.toStdString();
        if (c.refused) {
            EXPECT_TRUE(why.contains(QLatin1String("deep"))) << c.name << ": " << why.toStdString();
        }
    }
}

using BoundedDocxTest = WordTest;

TEST_F(BoundedDocxTest, TablesNestedPastTheBoundAreRefusedAtOnce)
{
    const int bound = DocxReadBounds{}.maxTableNesting;
    const DepthCase cases[] = {
        {"one table", packageWithBody(nestedTables(1)), false},
        {"as deep as the bound", packageWithBody(nestedTables(bound)), false},
        {"one past the bound", packageWithBody(nestedTables(bound + 1)), true},
        {"3 000 levels", packageWithBody(nestedTables(3000)), true},
        {"10 000 levels", packageWithBody(nestedTables(10000)), true},
        {"four chains of 2 000", packageWithBody(nestedTables(2000).repeated(4)), true},
        {"3 000 levels in a header", packageWithHeader(QString(), nestedTables(3000)), true},
        {"one past the bound in a header", packageWithHeader(QString(), nestedTables(bound + 1)), true},
    };
    expectDepthRefusals(cases);
}

// A package of a few bytes whose end records send the reader outside it is refused with a
// reason, as is each of its cuts.
TEST_F(BoundedDocxTest, APackageOfAFewBytesIsRefusedWithAReason)
{
    namespace tiny = tovu::testing::tiny;
    std::vector<QByteArray> packages = tiny::locatorsPointingOutside();
    for (QByteArray& cut : tiny::cutsOf(tiny::storedZip64Package(), 100))
        packages.push_back(std::move(cut));
    for (const QByteArray& package : packages)
        EXPECT_FALSE(refusal(package).isEmpty()) << package.toHex().toStdString();
}

// A table kept whole holds its XML once, for its outermost level: no level keeps a copy of
// what it holds, so what the reader holds grows with the file, not with its depth.
TEST_F(BoundedDocxTest, WhatIsKeptOfNestedTablesGrowsWithTheFileNotItsDepth)
{
    const int levels = DocxReadBounds{}.maxTableNesting;
    const QString nest = nestedTables(levels, true);
    const QByteArray package = packageWithBody(nest);
    const qsizetype fileText = QString::fromUtf8(partOf(package, QStringLiteral("word/document.xml"))).size();
    auto m = readDocx(package);
    qsizetype kept = 0;
    int tables = 0;
    for (const EmbeddedObject& o : m->objects)
        if (const auto* carried = std::get_if<CarriedXml>(&o)) {
            kept += carried->xml.size();
            tables += carried->table ? 1 : 0;
        }
    EXPECT_EQ(tables, levels - 1) << "every level but the innermost, plain, is kept";
    EXPECT_LE(kept, fileText);
    // The nest goes back out as the file had it, and every level shows.
    const QByteArray saved = buildDocx(*m);
    EXPECT_TRUE(QString::fromUtf8(partOf(saved, QStringLiteral("word/document.xml"))).contains(nest));
    const QString shown = PageLayout(*m).textWithLineBreaks();
    for (int level : {1, levels / 2, levels})
        EXPECT_TRUE(shown.contains(QStringLiteral("level %1\r").arg(level))) << level;
    EXPECT_TRUE(shown.contains(QStringLiteral("deepest")));
}

// Content controls and custom XML nested as deep as the reader takes elements, around
// blocks and around a table's rows: what is kept of them grows with the file, not with its
// depth; what they wrap shows, a replace reaches it, and a save writes it back.
TEST_F(BoundedDocxTest, WrappersNestedWithinTheBoundShowAndAreReplaced)
{
    const int bound = DocxReadBounds{}.maxElementDepth;
    const QString deep = QStringLiteral("<w:p><w:r><w:t>deep alpha</w:t></w:r></w:p>");
    const QString control = QStringLiteral("<w:sdt><w:sdtContent>");
    const QString controlEnd = QStringLiteral("</w:sdtContent></w:sdt>");
    const int controls = bound / 2 - 8;  // two elements a level
    const struct {
        const char* name;
        QString body;
    } cases[] = {
        {"blocks in content controls", control.repeated(controls) + deep + controlEnd.repeated(controls)},
        {"blocks in custom XML", nestedElements(QStringLiteral("w:customXml"), bound - 8, deep)},
        {"rows in content controls", QStringLiteral("<w:tbl><w:tblGrid><w:gridCol w:w=\"2000\"/></w:tblGrid>") + control.repeated(controls - 8) +
                                         QStringLiteral("<w:tr><w:tc>%1</w:tc></w:tr>").arg(deep) + controlEnd.repeated(controls - 8) +
                                         QStringLiteral("</w:tbl><w:p/>")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = readDocx(packageWithBody(c.body));
        // The outermost element carries the XML of all it holds; none inside it a copy.
        qsizetype kept = 0;
        for (const EmbeddedObject& o : m->objects)
            if (const auto* carried = std::get_if<CarriedXml>(&o))
                kept += carried->xml.size();
        EXPECT_LE(kept, c.body.size() + 1000);
        EXPECT_TRUE(PageLayout(*m).textWithLineBreaks().contains(QLatin1String("deep alpha")));
        EXPECT_EQ(replaceInObjects(*m, m->body, 0, m->body.length(), TextSearch{QStringLiteral("alpha")}, QStringLiteral("BETA")), 1);
        EXPECT_TRUE(PageLayout(*m).textWithLineBreaks().contains(QLatin1String("deep BETA")));
        const QString saved = QString::fromUtf8(partOf(buildDocx(*m), QStringLiteral("word/document.xml")));
        EXPECT_TRUE(saved.contains(QLatin1String("deep BETA")));
        EXPECT_FALSE(saved.contains(QLatin1String("alpha")));
    }
}

TEST_F(BoundedDocxTest, ElementsNestedPastTheBoundAreRefused)
{
    const int bound = DocxReadBounds{}.maxElementDepth;
    const QString deep = nestedElements(QStringLiteral("w:smartTag"), 2 * bound, QStringLiteral("<w:r><w:t>x</w:t></w:r>"));
    const auto inPart = [&](const char* part, const QByteArray& before, const QByteArray& after) {
        return withPart(packageWithBody(QString()), QLatin1String(part), [&](const QByteArray& bytes) {
            QByteArray changed = bytes;
            return changed.replace(before, after);
        });
    };
    const QByteArray deepX = nestedElements(QStringLiteral("x"), 2 * bound).toUtf8();
    const DepthCase cases[] = {
        {"smart tags in a paragraph", packageWithBody(QStringLiteral("<w:p>%1</w:p>").arg(deep)), true},
        {"an unknown block", packageWithBody(nestedElements(QStringLiteral("w:customXml"), 2 * bound)), true},
        {"run properties", packageWithBody(QStringLiteral("<w:p><w:r><w:rPr>%1</w:rPr><w:t>x</w:t></w:r></w:p>")
                                               .arg(nestedElements(QStringLiteral("w:foo"), 2 * bound))), true},
        {"in a header", packageWithHeader(QString(), QStringLiteral("<w:p>%1</w:p>").arg(deep)), true},
        {"package relationships", inPart("_rels/.rels", "</Relationships>", deepX + "</Relationships>"), true},
        {"document relationships", inPart("word/_rels/document.xml.rels", "</Relationships>", deepX + "</Relationships>"), true},
        {"content types", inPart("[Content_Types].xml", "</Types>", deepX + "</Types>"), true},
        {"within the bound",
         packageWithBody(QStringLiteral("<w:p>%1</w:p>").arg(nestedElements(QStringLiteral("w:smartTag"), bound - 10,
                                                                              QStringLiteral("<w:r><w:t>x</w:t></w:r>")))),
         false},
    };
    expectDepthRefusals(cases);
}

// The format forbids document types in its parts; one would also bring entities the parser
// expands, and a save could not write it back.
TEST_F(BoundedDocxTest, APartCarryingADocumentTypeIsRefused)
{
    const QByteArray doctype = "<!DOCTYPE x [<!ENTITY e \"entity\">]>";
    const auto afterDeclaration = [&](const QByteArray& bytes) {
        QByteArray changed = bytes;
        const qsizetype root = changed.indexOf('<', changed.startsWith("<?xml") ? changed.indexOf("?>") : 0);
        return changed.insert(root, doctype);
    };
    const QByteArray base = packageWithHeader(QStringLiteral("<w:p><w:r><w:t>body</w:t></w:r></w:p>"),
                                              QStringLiteral("<w:p><w:r><w:t>head</w:t></w:r></w:p>"));
    const QByteArray withStyles = withPart(
        withPart(base, QStringLiteral("word/_rels/document.xml.rels"),
                 [](const QByteArray& b) {
                     return QByteArray(b).replace("</Relationships>",
                                                  "<Relationship Id=\"rIdS\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" Target=\"styles.xml\"/></Relationships>");
                 }),
        QStringLiteral("word/styles.xml"), [](const QByteArray&) {
            return QByteArray("<?xml version=\"1.0\"?><w:styles xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"/>");
        });
    const QByteArray withCore = withPart(
        withPart(withStyles, QStringLiteral("_rels/.rels"),
                 [](const QByteArray& b) {
                     return QByteArray(b).replace("</Relationships>",
                                                  "<Relationship Id=\"rIdC\" Type=\"http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties\" Target=\"docProps/core.xml\"/></Relationships>");
                 }),
        QStringLiteral("docProps/core.xml"), [](const QByteArray&) {
            return QByteArray("<?xml version=\"1.0\"?><cp:coreProperties xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
                              "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:title>Title</dc:title></cp:coreProperties>");
        });
    ASSERT_EQ(refusal(withCore), QString());
    const char* parts[] = {"word/document.xml", "word/header1.xml", "[Content_Types].xml", "_rels/.rels",
                           "word/_rels/document.xml.rels", "word/styles.xml", "docProps/core.xml"};
    for (const char* part : parts) {
        const QString why = refusal(withPart(withCore, QLatin1String(part), afterDeclaration));
        EXPECT_TRUE(why.contains(QLatin1String("document type")) && why.contains(QLatin1String(part))) << part << ": " << why.toStdString();
    }
    // What only looks like one is text.
    const QByteArray inComment = withPart(withCore, QStringLiteral("word/document.xml"), [](const QByteArray& b) {
        return QByteArray(b).replace("<w:body>", "<w:body><!-- <!DOCTYPE x> -->");
    });
    EXPECT_EQ(refusal(inComment), QString());
    const QByteArray inText = withPart(withCore, QStringLiteral("word/document.xml"), [](const QByteArray& b) {
        return QByteArray(b).replace("<w:t>body</w:t>", "<w:t><![CDATA[<!DOCTYPE x>]]></w:t>");
    });
    ASSERT_EQ(refusal(inText), QString());
    EXPECT_TRUE(readDocx(inText)->body.text(0, 20).contains(QLatin1String("<!DOCTYPE x>")));
}

// Parts the model does not read go back out as the package held them, compressed, never
// held unpacked: each one's stream is unpacked once to check it, what it makes let go, and
// it counts against what the document may unpack. Forty parts of 4 MB are read and saved as
// they came; under a bound they pass, or forty of 256 MB (10 GB in a package of a few MB),
// the document is refused, naming the part, within a small address space.
TEST_F(BoundedDocxTest, PartsTheModelDoesNotReadAreCheckedAndCountedButNeverHeldUnpacked)
{
    // Compressed a megabyte at a time: the test holds no part unpacked either.
    const auto zeros = [](int megabytes) {
        zip::GrowingPart growing;
        const QByteArray megabyte(1024 * 1024, '\0');
        for (int i = 0; i < megabytes; ++i)
            growing.settle(megabyte);
        return growing.finish({});
    };
    const auto withParts = [](const zip::CompressedPart& part) {
        const QByteArray sound = packageWithBody(QStringLiteral("<w:p><w:r><w:t>text</w:t></w:r></w:p>"));
        const zip::ZipReader reader(sound);
        zip::ZipWriter writer;
        for (const QString& name : reader.names())
            writer.add(name, reader.read(name));
        for (int i = 0; i < 40; ++i)
            writer.add(QStringLiteral("custom/item%1.bin").arg(i), part);
        return writer.finish();
    };
    const zip::CompressedPart small = zeros(4);
    const QByteArray package = withParts(small);
    std::unique_ptr<DocumentModel> m;
    ASSERT_NO_THROW(m = readDocx(package));
    int custom = 0;
    for (const CarriedPart& part : m->carried.parts) {
        if (!part.name.startsWith(QLatin1String("custom/")))
            continue;
        ++custom;
        ASSERT_TRUE(part.packed) << part.name.toStdString();
        EXPECT_EQ(part.packed->deflated, small.deflated) << part.name.toStdString();
        EXPECT_TRUE(part.data.isEmpty()) << part.name.toStdString();
    }
    EXPECT_EQ(custom, 40);
    // Saved, each goes back in as it came: the same compressed bytes and checksum.
    const QByteArray saved = buildDocx(*m);
    const zip::ZipReader out(saved);
    for (int i = 0; i < 40; ++i) {
        const auto part = out.readCompressed(QStringLiteral("custom/item%1.bin").arg(i));
        ASSERT_TRUE(part) << i;
        EXPECT_EQ(part->size, small.size);
        EXPECT_EQ(part->crc, small.crc);
        EXPECT_EQ(part->deflated, small.deflated);
    }

    DocxReadBounds tight;
    tight.maxUnpacked = 100LL * 1024 * 1024;
    const QByteArray huge = withParts(zeros(256));
    ASSERT_LT(huge.size(), 32 * 1024 * 1024);
    struct Case {
        const char* name;
        const QByteArray& package;
        DocxReadBounds bounds;
    } const cases[] = {
        {"forty parts of 4 MB within 100 MB", package, tight},
        {"forty parts of 256 MB", huge, DocxReadBounds{}},
    };
    for (const Case& c : cases) {
        const auto refusedForTheParts = [&] {
            const QString why = refusal(c.package, c.bounds);
            return why.contains(QLatin1String("unpacks to more than")) && why.contains(QLatin1String("custom/item"));
        };
        EXPECT_TRUE(refusedForTheParts()) << c.name;
        if (!tovu::testing::kAddressSanitizer) {
            const auto run = tovu::testing::runWithinAddressSpace(64LL << 20, refusedForTheParts);
            EXPECT_TRUE(run.finished) << c.name << ": " << run.failure;
        }
    }
}

TEST_F(BoundedDocxTest, WhatIsUnpackedInAllIsBounded)
{
    // A body of about 200 kB against a bound of 100 kB; a picture past what is left.
    const QString text = QStringLiteral("<w:p><w:r><w:t>%1</w:t></w:r></w:p>").arg(QString(100 * 1024, QLatin1Char('a')));
    DocxReadBounds bound;
    bound.maxUnpacked = 100 * 1024;
    EXPECT_TRUE(refusal(packageWithBody(text), bound).contains(QLatin1String("unpacks to more than")));
    // Every part read but the picture fits.
    const QByteArray withPicture = packageWithBody(QStringLiteral("<w:p>%1</w:p>").arg(picture(QStringLiteral("rId5"), 1, false)));
    const zip::ZipReader parts(withPicture);
    bound.maxUnpacked = 0;
    for (const char* part : {"[Content_Types].xml", "_rels/.rels", "word/_rels/document.xml.rels", "word/document.xml"})
        bound.maxUnpacked += parts.size(QLatin1String(part));
    const QString why = refusal(withPicture, bound);
    EXPECT_TRUE(why.contains(QLatin1String("media/inline.png"))) << why.toStdString();
    // With room for the picture, the one the text does not show is carried: it counts its
    // copy and the unpacking that checks it, read from what is left after the shown one.
    const QString carried = QStringLiteral("word/media/floating.png");
    const qint64 carriedCost = parts.size(carried) + parts.readCompressed(carried)->deflated.size();
    const qint64 shown = bound.maxUnpacked + parts.size(QStringLiteral("word/media/inline.png"));
    EXPECT_EQ(refusal(withPicture, DocxReadBounds{shown + carriedCost}), QString());
    EXPECT_TRUE(refusal(withPicture, DocxReadBounds{shown + carriedCost - 1}).contains(carried));
    EXPECT_EQ(refusal(packageWithBody(text)), QString());
}

// The main text has one section of its own; a file that repeats its properties does not
// make the reader read the headers again for every copy (thousands of copies of a large
// header): the last stand, their headers read once.
TEST_F(BoundedDocxTest, AHeaderIsReadOnceHoweverOftenTheSectionIsRepeated)
{
    const QString header = QStringLiteral("<w:p><w:r><w:t>%1</w:t></w:r></w:p>").arg(QString(64 * 1024, QLatin1Char('h')));
    const QString section = QStringLiteral("<w:sectPr><w:headerReference w:type=\"default\" r:id=\"rId8\"/><w:pgSz w:w=\"12240\" w:h=\"15840\"/></w:sectPr>");
    const QByteArray package = packageWithHeader(section.repeated(5000), header);
    tovu::testing::CpuTimer t;
    std::unique_ptr<DocumentModel> m;
    ASSERT_NO_THROW(m = readDocx(package));
    EXPECT_LT(t.elapsed(), 1000);
    EXPECT_EQ(m->section.header(HeaderFooterIndex::Primary).story.length(), 64 * 1024 + 1);
    EXPECT_NEAR(m->section.page.pageWidth, 595.3, 0.01) << "the last section properties stand";
    const QByteArray saved = buildDocx(*m);
    EXPECT_EQ(QString::fromUtf8(partOf(saved, QStringLiteral("word/document.xml"))).count(QStringLiteral("<w:sectPr")), 1);
}

// Every element and attribute of a part by its namespace and local name, counted.
QMap<QString, int> qualifiedNames(const QByteArray& xml)
{
    QMap<QString, int> out;
    QXmlStreamReader x(xml);
    while (!x.atEnd()) {
        if (x.readNext() != QXmlStreamReader::StartElement)
            continue;
        ++out[QStringLiteral("{%1}%2").arg(x.namespaceUri(), x.name())];
        for (const QXmlStreamAttribute& a : x.attributes())
            ++out[QStringLiteral("{%1}@%2").arg(a.namespaceUri(), a.name())];
    }
    out[QStringLiteral("error")] = x.hasError() ? 1 : 0;
    return out;
}

// The mc:Ignorable list of a part's root, each prefix given as the namespace it names there.
QStringList ignorableNamespaces(const QByteArray& xml)
{
    QXmlStreamReader x(xml);
    while (!x.atEnd() && x.readNext() != QXmlStreamReader::StartElement) {
    }
    QHash<QString, QString> declared;
    for (const auto& ns : x.namespaceDeclarations())
        declared.insert(ns.prefix().toString(), ns.namespaceUri().toString());
    QStringList out;
    const QString list = x.attributes().value(QStringLiteral("http://schemas.openxmlformats.org/markup-compatibility/2006"),
                                              QStringLiteral("Ignorable")).toString();
    for (const QString& prefix : list.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        out << declared.value(prefix, QStringLiteral("(undeclared)"));
    return out;
}

const char* kRoot = "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
                    "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\"";

// A package whose main part is document and whose header part (rId8, when given) is header.
QByteArray packageOf(const QString& document, const QString& header = QString())
{
    QByteArray package = header.isEmpty() ? packageWithBody(QString()) : packageWithHeader(QString(), QString());
    package = withPart(package, QStringLiteral("word/document.xml"), [&](const QByteArray&) { return document.toUtf8(); });
    if (!header.isEmpty())
        package = withPart(package, QStringLiteral("word/header1.xml"), [&](const QByteArray&) { return header.toUtf8(); });
    return package;
}

// A main part whose root is not the format's document element, in the format's namespace,
// is no document of this format: refused, saying so, whatever prefix names it. The strict
// form of the format, whose names are all others, is refused for what it is, however the
// package points at it; so is a header or footer part whose root is no header or footer.
TEST_F(BoundedDocxTest, APartWhoseRootIsNotTheFormatsIsRefused)
{
    const QString strict = QStringLiteral("http://purl.oclc.org/ooxml/wordprocessingml/main");
    const QString body = QStringLiteral("<%1:body><%1:p><%1:r><%1:t>Text</%1:t></%1:r></%1:p></%1:body>");
    const auto root = [&](const QString& element, const QString& prefix, const QString& uri) {
        const QString declared = prefix.isEmpty() ? QStringLiteral("xmlns=\"%1\"").arg(uri) : QStringLiteral("xmlns:%1=\"%2\"").arg(prefix, uri);
        const QString tag = prefix.isEmpty() ? element : prefix + QLatin1Char(':') + element;
        QString inside = body.arg(prefix.isEmpty() ? QStringLiteral("tv") : prefix);
        if (prefix.isEmpty())
            inside.replace(QStringLiteral("tv:"), QString());
        return QStringLiteral("<?xml version=\"1.0\"?><%1 %2 %3>%4</%1>").arg(tag, declared, QLatin1String(kRoot), inside);
    };
    const QByteArray header = packageWithHeader(QStringLiteral("<w:p><w:r><w:t>Text</w:t></w:r></w:p>"), QStringLiteral("<w:p/>"));
    const auto headerRoot = [&](const QByteArray& xml) {
        return withPart(header, QStringLiteral("word/header1.xml"), [&](const QByteArray&) { return xml; });
    };
    const QByteArray strictRelationship = withPart(packageOf(root(QStringLiteral("document"), QStringLiteral("w"), strict)), QStringLiteral("_rels/.rels"),
                                                   [](const QByteArray& b) {
                                                       return QByteArray(b).replace("http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument",
                                                                                    "http://purl.oclc.org/ooxml/officeDocument/relationships/officeDocument");
                                                   });
    struct Case {
        const char* name;
        QByteArray package;
        const char* reason;  // what the refusal says; none where the package is read
    };
    const Case cases[] = {
        {"w bound to a garbled namespace", packageOf(root(QStringLiteral("document"), QStringLiteral("w"), QLatin1String(kMain) + QStringLiteral("x"))),
         "not a document"},
        {"a document in no namespace", packageOf(root(QStringLiteral("document"), QString(), QStringLiteral(""))), "not a document"},
        {"a body as the root", packageOf(root(QStringLiteral("body"), QStringLiteral("w"), QLatin1String(kMain))), "not a document"},
        {"a header as the main part", packageOf(root(QStringLiteral("hdr"), QStringLiteral("w"), QLatin1String(kMain))), "not a document"},
        {"the strict form", packageOf(root(QStringLiteral("document"), QStringLiteral("w"), strict)), "strict"},
        {"the strict form as the default namespace", packageOf(root(QStringLiteral("document"), QString(), strict)), "strict"},
        {"the strict form's own relationship", strictRelationship, "strict"},
        {"a header part rooted elsewhere", headerRoot("<w:hdr xmlns:w=\"urn:example:other\"><w:p/></w:hdr>"), "not a header or footer"},
        {"a header part whose root is a document", headerRoot("<w:document xmlns:w=\"" + QByteArray(kMain) + "\"><w:p/></w:document>"),
         "not a header or footer"},
        {"a document of another prefix", packageOf(root(QStringLiteral("document"), QStringLiteral("d"), QLatin1String(kMain))), nullptr},
        {"a document of the default namespace", packageOf(root(QStringLiteral("document"), QString(), QLatin1String(kMain))), nullptr},
        {"a header", headerRoot("<h:hdr xmlns:h=\"" + QByteArray(kMain) + "\"><h:p/></h:hdr>"), nullptr},
        {"a footer in a header's place", headerRoot("<w:ftr xmlns:w=\"" + QByteArray(kMain) + "\"><w:p/></w:ftr>"), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString why = refusal(c.package);
        if (!c.reason) {
            EXPECT_EQ(why, QString());
            if (why.isEmpty()) {
                const auto m = readDocx(c.package);
                EXPECT_TRUE(m->body.text(0, m->body.length()).contains(QLatin1String("Text")));
            }
            continue;
        }
        EXPECT_TRUE(why.contains(QLatin1String(c.reason))) << why.toStdString();
    }
}

// Elements kept as their XML are written back under the bindings they were read under,
// wherever those were declared and whatever prefix the file gave our namespaces: each name
// listed comes out of a save, and of a second one, in the namespace it was read in, and
// the saved package opens again.
TEST_F(BoundedDocxTest, KeptElementsKeepTheNamespacesTheyWereReadIn)
{
    const QString other = QStringLiteral("urn:example:other");
    struct Case {
        const char* name;
        QString document;
        QString header;
        QStringList names;  // {namespace}local, "@" before an attribute's
    };
    const Case cases[] = {
        {"w bound to another namespace on the root",
         QStringLiteral("<d:document xmlns:d=\"%1\" xmlns:w=\"%2\" %3><d:body><d:p><d:r><d:t>Text</d:t></d:r></d:p>"
                        "<w:sectPr><w:headerReference w:type=\"default\" r:id=\"rId8\"/></w:sectPr></d:body></d:document>")
             .arg(QLatin1String(kMain), other, QLatin1String(kRoot)),
         QStringLiteral("<w:hdr xmlns:w=\"%1\"><w:p>").arg(QLatin1String(kMain)),  // never read: damaged
         {QStringLiteral("{%1}sectPr").arg(other), QStringLiteral("{%1}headerReference").arg(other), QStringLiteral("{%1}@type").arg(other)}},
        {"the main namespace as the default one",
         QStringLiteral("<document xmlns=\"%1\" %2><body><p><r><t>Text</t></r></p>"
                        "<sdt><sdtContent><p><r><t>In a control</t></r></p></sdtContent></sdt></body></document>")
             .arg(QLatin1String(kMain), QLatin1String(kRoot)),
         QString(),
         {QStringLiteral("{%1}sdt").arg(QLatin1String(kMain)), QStringLiteral("{%1}sdtContent").arg(QLatin1String(kMain))}},
        {"a namespace declared on the body",
         QStringLiteral("<w:document xmlns:w=\"%1\" %2><w:body xmlns:x=\"%3\"><w:p><w:pPr><x:mark/></w:pPr><w:r><w:t>Text</w:t></w:r></w:p>"
                        "<x:block/></w:body></w:document>")
             .arg(QLatin1String(kMain), QLatin1String(kRoot), other),
         QString(),
         {QStringLiteral("{%1}mark").arg(other), QStringLiteral("{%1}block").arg(other)}},
        {"w bound elsewhere on a paragraph",
         QStringLiteral("<w:document xmlns:w=\"%1\" xmlns:d=\"%1\" %2><w:body><d:p xmlns:w=\"%3\"><d:pPr><w:keep/><d:spacing d:before=\"20\" w:line=\"240\"/></d:pPr>"
                        "<d:r><d:rPr><w:mark/></d:rPr><d:t>Text</d:t></d:r></d:p></w:body></w:document>")
             .arg(QLatin1String(kMain), QLatin1String(kRoot), other),
         QString(),
         {QStringLiteral("{%1}keep").arg(other), QStringLiteral("{%1}mark").arg(other), QStringLiteral("{%1}@line").arg(other)}},
        {"a header part binding w elsewhere",
         QStringLiteral("<w:document xmlns:w=\"%1\" %2><w:body><w:p><w:r><w:t>Text</w:t></w:r></w:p>"
                        "<w:sectPr><w:headerReference w:type=\"default\" r:id=\"rId8\"/></w:sectPr></w:body></w:document>")
             .arg(QLatin1String(kMain), QLatin1String(kRoot)),
         QStringLiteral("<h:hdr xmlns:h=\"%1\" xmlns:w=\"%2\"><h:p><h:r><h:t>Head</h:t></h:r></h:p><w:extra/></h:hdr>").arg(QLatin1String(kMain), other),
         {QStringLiteral("{%1}extra").arg(other)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray package = packageOf(c.document, c.header);
        std::unique_ptr<DocumentModel> m;
        ASSERT_NO_THROW(m = readDocx(package));
        QByteArray saved;
        ASSERT_NO_THROW(saved = buildDocx(*m, SaveCache::Ignore));
        std::unique_ptr<DocumentModel> again;
        ASSERT_NO_THROW(again = readDocx(saved));
        const QByteArray twice = buildDocx(*again, SaveCache::Ignore);
        const bool inHeader = c.names.first().endsWith(QLatin1String("}extra"));
        const auto part = [&](const QByteArray& p) {
            if (!inHeader)
                return partOf(p, QStringLiteral("word/document.xml"));
            const zip::ZipReader reader(p);
            for (const QString& name : reader.names())
                if (name.contains(QLatin1String("header")) && !name.contains(QLatin1String("_rels")))
                    return reader.read(name);
            return QByteArray();
        };
        const QMap<QString, int> read = qualifiedNames(inHeader ? c.header.toUtf8() : c.document.toUtf8());
        for (const QByteArray& out : {saved, twice}) {
            const QMap<QString, int> written = qualifiedNames(part(out));
            EXPECT_EQ(written.value(QStringLiteral("error")), 0);
            for (const QString& name : c.names)
                EXPECT_EQ(written.value(name), read.value(name)) << name.toStdString();
        }
        EXPECT_EQ(again->body.text(0, 4), QStringLiteral("Text"));
    }
}

// Keeping bindings costs in proportion to what is read: a file that declares namespaces
// all over is read at once, one that would need more than a few bindings declared on each
// element kept, or more declared than it holds, is refused.
TEST_F(BoundedDocxTest, KeepingTheBindingsCostsInProportionToTheFile)
{
    const auto document = [](const QString& bodyAttributes, const QString& body) {
        return QStringLiteral("<w:document xmlns:w=\"%1\" %2><w:body%3>%4</w:body></w:document>")
            .arg(QLatin1String(kMain), QLatin1String(kRoot), bodyAttributes, body);
    };
    const QString keptProperty = QStringLiteral("<w:p><w:pPr><w:foo/></w:pPr><w:r><w:t>x</w:t></w:r></w:p>");
    QString ownNamespaces, chain, chainEnd, wide;
    for (int i = 0; i < 5000; ++i)
        ownNamespaces += QStringLiteral("<w:p xmlns:x=\"urn:example:%1\"><w:pPr><x:mark/></w:pPr><w:r><w:t>x</w:t></w:r></w:p>").arg(i);
    for (int i = 0; i < 1000; ++i) {
        chain += QStringLiteral("<w:smartTag xmlns:p%1=\"urn:example:%1\">").arg(i);
        chainEnd += QStringLiteral("</w:smartTag>");
    }
    for (int i = 0; i < 60; ++i)
        wide += QStringLiteral(" xmlns:p%1=\"urn:example:%2\"").arg(i).arg(QString(2000, QLatin1Char('u')));
    struct Case {
        const char* name;
        QString document;
        const char* refusedFor;  // null: read
    };
    const Case cases[] = {
        {"5 000 paragraphs declaring a namespace each", document(QString(), ownNamespaces), nullptr},
        {"1 000 bindings nested around kept run properties",
         document(QString(), QStringLiteral("<w:p>%1%2%3</w:p>")
                                 .arg(chain, QStringLiteral("<w:r><w:rPr><w:foo/></w:rPr><w:t>x</w:t></w:r>").repeated(10000), chainEnd)),
         "more than 64 namespaces"},
        {"60 long bindings on the body around 2 000 kept properties", document(wide, keptProperty.repeated(2000)),
         "in more places than can be kept"},
    };
    for (const Case& c : cases) {
        tovu::testing::CpuTimer t;
        const QString why = refusal(packageOf(c.document));
        EXPECT_LT(t.elapsed(), 1000) << c.name;
        if (c.refusedFor) {
            EXPECT_TRUE(why.contains(QLatin1String(c.refusedFor))) << c.name << ": " << why.toStdString();
        } else {
            EXPECT_EQ(why, QString()) << c.name;
        }
    }
    const QByteArray saved = buildDocx(*readDocx(packageOf(document(QString(), ownNamespaces))), SaveCache::Ignore);
    const QMap<QString, int> written = qualifiedNames(partOf(saved, QStringLiteral("word/document.xml")));
    EXPECT_EQ(written.value(QStringLiteral("{urn:example:0}mark")), 1);
    EXPECT_EQ(written.value(QStringLiteral("{urn:example:4999}mark")), 1);
}

// Formats are interned as they are read: a document of many different ones reads in
// proportion to them, up to as many as the text can number, and so do links; one of more
// is refused, never shown in others' formats or linked to others' addresses.
TEST_F(BoundedDocxTest, FormatsAndLinksAreReadUpToWhatTheTextCanNumber)
{
    const auto runs = [](int count) {
        QString body = QStringLiteral("<w:p>");
        for (int i = 0; i < count; ++i)
            body += QStringLiteral("<w:r><w:rPr><w:color w:val=\"%1\"/></w:rPr><w:t>x</w:t></w:r>").arg(i, 6, 16, QLatin1Char('0'));
        return body + QStringLiteral("</w:p>");
    };
    tovu::testing::CpuTimer t;
    std::unique_ptr<DocumentModel> m;
    ASSERT_NO_THROW(m = readDocx(packageWithBody(runs(20000))));
    EXPECT_LT(t.elapsed(), 1000);
    const Story& body = m->body;
    const int first = static_cast<int>(body.text(0, body.length()).indexOf(QLatin1Char('x')));
    for (int i : {0, 1, 10000, 19999})
        EXPECT_EQ(body.pool().font(body.at(first + i).font).color, wordFromHex(QStringLiteral("%1").arg(i, 6, 16, QLatin1Char('0')))) << i;
    // The text numbers 65 536 formats of each kind, the default one among them.
    EXPECT_EQ(refusal(packageWithBody(runs(65535))), QString());
    const QString why = refusal(packageWithBody(runs(65536)));
    EXPECT_TRUE(why.contains(QLatin1String("more than 65536 different character formats"))) << why.toStdString();
    // Links are numbered from 1, so as many as 65 535.
    const auto links = [](int count) {
        return QStringLiteral("<w:p>%1</w:p>").arg(QStringLiteral("<w:hyperlink w:anchor=\"a\"><w:r><w:t>x</w:t></w:r></w:hyperlink>").repeated(count));
    };
    std::unique_ptr<DocumentModel> linked;
    ASSERT_NO_THROW(linked = readDocx(packageWithBody(links(65535))));
    EXPECT_EQ(linked->hyperlinks.size(), 65535u);
    EXPECT_TRUE(refusal(packageWithBody(links(65536))).contains(QLatin1String("more than 65535 hyperlinks")));
}

// A prefix the file lists as ignorable but binds otherwise than the writer does would make
// the writer's own namespace ignorable: it is left off the list; the others stay.
TEST_F(BoundedDocxTest, TheIgnorableListNamesOnlyWhatTheFileMeant)
{
    const QString other = QStringLiteral("urn:example:other");
    const QString w14 = QStringLiteral("http://schemas.microsoft.com/office/word/2010/wordml");
    const QString document =
        QStringLiteral("<d:document xmlns:d=\"%1\" xmlns:w=\"%2\" xmlns:w14=\"%3\" %4 mc:Ignorable=\"w w14\"><d:body><d:p><d:r><d:t>Text</d:t></d:r></d:p>"
                       "<w:extra/></d:body></d:document>")
            .arg(QLatin1String(kMain), other, w14, QLatin1String(kRoot));
    EXPECT_EQ(ignorableNamespaces(document.toUtf8()), (QStringList{other, w14}));
    const QByteArray saved = buildDocx(*readDocx(packageOf(document)), SaveCache::Ignore);
    EXPECT_EQ(ignorableNamespaces(partOf(saved, QStringLiteral("word/document.xml"))), QStringList{w14});
}

// What the reader would refuse is never written over a file with a report of success: the
// save fails with the reason and the file keeps what it held. A save that failed leaves
// nothing the next save takes over unchecked.
TEST_F(BoundedDocxTest, ASaveTheReaderWouldRefuseFailsAndLeavesTheFile)
{
    struct Case {
        const char* name;
        std::function<void(DocumentModel&)> spoil;
    };
    const zip::CompressedPart zeros = tovu::testing::repeatedPart({}, QByteArray(1024, '\0'), 300 * 1024, {});
    // A block in a paragraph of its own, the last one, which the text's final mark ends.
    const auto block = [](DocumentModel& m, const QString& xml) {
        const int end = m.body.length() - 1;
        m.body.appendRaw(StoryChar{});
        m.body.appendRaw(StoryChar{kObjectChar, 0, 0, 0, m.addObject(CarriedXml{xml, true})});
        (void)end;
    };
    const Case cases[] = {
        {"a kept block that is not whole", [&](DocumentModel& m) { block(m, QStringLiteral("<w:p><w:r>")); }},
        {"a kept block with an unbound prefix", [&](DocumentModel& m) { block(m, QStringLiteral("<zz:block/>")); }},
        {"a kept property with an unbound prefix",
         [&](DocumentModel& m) {
             ParaFormat p;
             p.carried << QStringLiteral("<zz:mark/>");
             m.body.appendRaw(StoryChar{u'x', 0, 0, 0, -1});
             StoryChar mark;
             mark.para = m.pool.para(p);
             m.body.appendRaw(mark);
         }},
        {"a page wider than any", [&](DocumentModel& m) { m.section.page.pageWidth = 1e7; }},
        // The package's own bounds hold for the check as for the reader.
        {"a carried part named outside the package",
         [&](DocumentModel& m) {
             m.carried.parts.push_back(CarriedPart{QStringLiteral("../outside.xml"), QStringLiteral("application/xml"), std::nullopt, QByteArray("<x/>")});
         }},
        // Carried parts count as a reading of the saved package will count them.
        {"carried parts unpacking past what a document may",
         [&](DocumentModel& m) {
             for (const char* name : {"custom/first.bin", "custom/second.bin"})
                 m.carried.parts.push_back(CarriedPart{QLatin1String(name), QStringLiteral("application/octet-stream"), zeros, {}});
         }},
    };
    const QString path = file(QStringLiteral("kept.docx"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DocumentModel m;
        m.body.insertText(0, QStringLiteral("First\rSecond"), 0);
        ASSERT_NO_THROW(writeDocumentFile(m, path, SaveFormat::OpenXml));
        QFile before(path);
        ASSERT_TRUE(before.open(QIODevice::ReadOnly));
        const QByteArray held = before.readAll();
        before.close();
        c.spoil(m);
        try {
            writeDocumentFile(m, path, SaveFormat::OpenXml);
            ADD_FAILURE() << "the save reported success";
        } catch (const WordError& e) {
            EXPECT_TRUE(e.description().contains(QLatin1String("would not open again"))) << e.description().toStdString();
        }
        QFile after(path);
        ASSERT_TRUE(after.open(QIODevice::ReadOnly));
        EXPECT_EQ(after.readAll(), held);
    }
    // Saved again and again, a document checks the text each save adds: a spoilt block
    // after many good ones fails that save, and the save after it is whole again.
    DocumentModel m;
    for (int i = 0; i < 50; ++i) {
        m.body.insertText(m.body.length() - 1, QStringLiteral("Paragraph %1\r").arg(i), 0);
        ASSERT_NO_THROW(writeDocumentFile(m, path, SaveFormat::OpenXml)) << i;
    }
    block(m, QStringLiteral("<zz:block/>"));
    EXPECT_THROW(writeDocumentFile(m, path, SaveFormat::OpenXml), WordError);
    m.body.remove(m.body.length() - 3, m.body.length() - 1);
    m.body.insertText(m.body.length() - 1, QStringLiteral("After\r"), 0);
    ASSERT_NO_THROW(writeDocumentFile(m, path, SaveFormat::OpenXml));
    auto reread = readDocumentFile(path);
    EXPECT_TRUE(reread->body.text(0, reread->body.length()).contains(QLatin1String("Paragraph 49\rAfter\r")));
}

// Laid out, tables nested deeper than the layout draws as tables show their cells as
// paragraphs: a page costs in proportion to what it holds at every depth the reader takes.
TEST_F(BoundedDocxTest, NestedTablesLayOutInProportionToWhatTheyHold)
{
    for (int levels : {20, 30, DocxReadBounds{}.maxTableNesting}) {
        SCOPED_TRACE(levels);
        auto m = readDocx(packageWithBody(nestedTables(levels, true)));
        tovu::testing::CpuTimer t;
        const PageLayout layout(*m);
        EXPECT_GE(layout.pageCount(), 1);
        const QString shown = layout.textWithLineBreaks();
        EXPECT_LT(t.elapsed(), 1000) << "laid out";
        for (int level : {1, levels})
            EXPECT_TRUE(shown.contains(QStringLiteral("level %1").arg(level))) << level;
        EXPECT_TRUE(shown.contains(QStringLiteral("deepest")));
        t = tovu::testing::CpuTimer();
        EXPECT_TRUE(PageLayout::html(*m).contains(QStringLiteral("deepest")));
        EXPECT_LT(t.elapsed(), 1000) << "as HTML";
        t = tovu::testing::CpuTimer();
        writeDocumentFile(*m, file(QStringLiteral("nested.pdf")), SaveFormat::Pdf);
        EXPECT_LT(t.elapsed(), 1000) << "as PDF";
    }
}

}  // namespace
}  // namespace tovu::platform::word::test
