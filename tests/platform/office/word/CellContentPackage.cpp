/*
 * Builds small in-memory Word packages for tests and summarises what a loaded document model keeps
 * inside table cells. picture() and oneCellTable() produce XML fragments that callers splice into
 * a body. package() wraps a body, and optionally a header, into a zip with fixed content types,
 * relationships and two PNG media parts, so fragments must use the fixed rIds rId5 to rId7.
 * cellContentPackage() uses these pieces to build a table whose second cell mixes many inline
 * kinds. keptCellContent() counts those kinds back out of a DocumentModel, and operator<< prints
 * the result.
 */
#include "CellContentPackage.h"

#include "WordTestSupport.h"

#include "platform/zip/ZipArchive.h"

#include <ostream>

namespace tovu::platform::word::test {

namespace {

// The png default covers both media parts, so only the main document needs an Override; package()
// inserts a header Override before the closing tag when a header is present.
const char* kContentTypes = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">
<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>
<Default Extension="xml" ContentType="application/xml"/>
<Default Extension="png" ContentType="image/png"/>
<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>
</Types>)";

const char* kPackageRels = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/>
</Relationships>)";

// These ids are the contract for body and header fragments: rId5 and rId7 resolve to the inline
// and floating images, and rId6 to an external link. Header ids must avoid them, which is why
// package() uses rId8.
const char* kDocumentRels = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId5" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/image" Target="media/inline.png"/>
<Relationship Id="rId6" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink" Target="https://example.org/cell" TargetMode="External"/>
<Relationship Id="rId7" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/image" Target="media/floating.png"/>
</Relationships>)";

// A plain "Before" paragraph precedes the spliced body, so a table under test is never the first
// body element.
const char* kDocumentStart = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships" xmlns:wp="http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing" xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" xmlns:pic="http://schemas.openxmlformats.org/drawingml/2006/picture">
<w:body>
<w:p><w:r><w:t>Before</w:t></w:r></w:p>
)";

// The %1 at the start of sectPr receives the header reference from package(). When there is no
// header it is replaced with nothing, leaving only page size and margins.
const char* kDocumentEnd = R"(
<w:p><w:r><w:t>After</w:t></w:r></w:p>
<w:sectPr>%1<w:pgSz w:w="11906" w:h="16838"/><w:pgMar w:top="1440" w:right="1440" w:bottom="1440" w:left="1440" w:header="708" w:footer="708" w:gutter="0"/></w:sectPr>
</w:body></w:document>)";

}  // namespace

// The id fills both the docPr and cNvPr ids and the picture name, and relId becomes the blip's
// r:embed. The two shapes share one graphic and extent and differ only in the inline versus anchor
// wrapper.
QString picture(const QString& relId, int id, bool floating)
{
    const QString graphic =
        QStringLiteral("<wp:docPr id=\"%1\" name=\"Picture %1\"/><a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\">"
                       "<pic:pic><pic:nvPicPr><pic:cNvPr id=\"%1\" name=\"p%1.png\"/><pic:cNvPicPr/></pic:nvPicPr>"
                       "<pic:blipFill><a:blip r:embed=\"%2\"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill>"
                       "<pic:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"381000\" cy=\"254000\"/></a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></pic:spPr>"
                       "</pic:pic></a:graphicData></a:graphic>")
            .arg(id)
            .arg(relId);
    if (!floating)
        return QStringLiteral("<w:r><w:drawing><wp:inline distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\"><wp:extent cx=\"381000\" cy=\"254000\"/>%1</wp:inline></w:drawing></w:r>")
            .arg(graphic);
    // The anchored form sits 127000 from the column edge, wraps on both sides and sets
    // layoutInCell, so a floating picture inside a cell stays tied to that cell.
    return QStringLiteral("<w:r><w:drawing><wp:anchor distT=\"0\" distB=\"0\" distL=\"114300\" distR=\"114300\" simplePos=\"0\" relativeHeight=\"2\" "
                          "behindDoc=\"0\" locked=\"0\" layoutInCell=\"1\" allowOverlap=\"1\"><wp:simplePos x=\"0\" y=\"0\"/>"
                          "<wp:positionH relativeFrom=\"column\"><wp:posOffset>127000</wp:posOffset></wp:positionH>"
                          "<wp:positionV relativeFrom=\"paragraph\"><wp:posOffset>0</wp:posOffset></wp:positionV>"
                          "<wp:extent cx=\"381000\" cy=\"254000\"/><wp:wrapSquare wrapText=\"bothSides\"/>%1</wp:anchor></w:drawing></w:r>")
        .arg(graphic);
}

// Wraps cell content in a one-row, one-column table with an auto-width table. cellXml must already
// contain at least one paragraph, since nothing is added inside w:tc.
QString oneCellTable(const QString& cellXml)
{
    return QStringLiteral("<w:tbl><w:tblPr><w:tblW w:w=\"0\" w:type=\"auto\"/></w:tblPr><w:tblGrid><w:gridCol w:w=\"4500\"/></w:tblGrid>"
                          "<w:tr><w:tc>%1</w:tc></w:tr></w:tbl>")
        .arg(cellXml);
}

namespace {

// A null headerXml yields a body-only package; otherwise a header part, its relationship and its
// sectPr reference are all added together.
QByteArray package(const QString& bodyXml, const QString* headerXml)
{
    zip::ZipWriter zip;
    QString types = QLatin1String(kContentTypes);
    QString rels = QLatin1String(kDocumentRels);
    QString reference;
    if (headerXml) {
        types.replace(QStringLiteral("</Types>"),
                      QStringLiteral("<Override PartName=\"/word/header1.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.header+xml\"/></Types>"));
        rels.replace(QStringLiteral("</Relationships>"),
                     QStringLiteral("<Relationship Id=\"rId8\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/header\" Target=\"header1.xml\"/></Relationships>"));
        reference = QStringLiteral("<w:headerReference w:type=\"default\" r:id=\"rId8\"/>");
        // The header gets a copy of the document relationships, so header fragments can embed rId5
        // and rId7 images and link rId6 just like the body.
        zip.add(QStringLiteral("word/_rels/header1.xml.rels"), kDocumentRels);
        zip.add(QStringLiteral("word/header1.xml"),
                (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                                "<w:hdr xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
                                "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
                                "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" "
                                "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
                                "xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\" "
                                "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" "
                                "xmlns:w14=\"http://schemas.microsoft.com/office/word/2010/wordml\" mc:Ignorable=\"w14\">") +
                 *headerXml + QStringLiteral("</w:hdr>"))
                    .toUtf8());
    }
    zip.add(QStringLiteral("[Content_Types].xml"), types.toUtf8());
    zip.add(QStringLiteral("_rels/.rels"), kPackageRels);
    zip.add(QStringLiteral("word/_rels/document.xml.rels"), rels.toUtf8());
    // The body is placed between the fixed start and end pieces, and arg() fills the sectPr
    // placeholder with the header reference or with nothing.
    zip.add(QStringLiteral("word/document.xml"), (QLatin1String(kDocumentStart) + bodyXml + QString::fromLatin1(kDocumentEnd).arg(reference)).toUtf8());
    // Both media parts are always written, even when the body references neither, and their
    // colours differ so the two images are distinct.
    zip.add(QStringLiteral("word/media/inline.png"), pngBytes(30, 20, Qt::red));
    zip.add(QStringLiteral("word/media/floating.png"), pngBytes(30, 20, Qt::blue));
    return zip.finish();
}

}  // namespace

QByteArray packageWithBody(const QString& bodyXml)
{
    return package(bodyXml, nullptr);
}

QByteArray packageWithHeader(const QString& bodyXml, const QString& headerXml)
{
    return package(bodyXml, &headerXml);
}

QByteArray cellContentPackage()
{
    // Builds two paragraphs. The first places a bookmark around "Picture " and the rId5 inline
    // picture, followed by a break, the rId6 hyperlink, a tab, a complex PAGE field with cached
    // "1", and a simple NUMPAGES field. The second holds the rId7 floating picture and the text
    // "Floating".
    const QString second =
        QStringLiteral("<w:p><w:bookmarkStart w:id=\"1\" w:name=\"InCell\"/><w:r><w:t xml:space=\"preserve\">Picture </w:t></w:r>") +
        picture(QStringLiteral("rId5"), 11, false) +
        QStringLiteral("<w:bookmarkEnd w:id=\"1\"/><w:r><w:br/></w:r>"
                       "<w:hyperlink r:id=\"rId6\"><w:r><w:rPr><w:rStyle w:val=\"Hyperlink\"/></w:rPr><w:t>Site</w:t></w:r></w:hyperlink>"
                       "<w:r><w:tab/><w:t xml:space=\"preserve\">Page </w:t></w:r>"
                       "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText xml:space=\"preserve\"> PAGE </w:instrText></w:r>"
                       "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>1</w:t></w:r><w:r><w:fldChar w:fldCharType=\"end\"/></w:r>"
                       "<w:r><w:t xml:space=\"preserve\"> of </w:t></w:r><w:fldSimple w:instr=\" NUMPAGES \"><w:r><w:t>1</w:t></w:r></w:fldSimple></w:p>"
                       "<w:p>") +
        picture(QStringLiteral("rId7"), 12, true) + QStringLiteral("<w:r><w:t>Floating</w:t></w:r></w:p>");
    // A two-column bordered table: the first cell holds only "Plain" and the second holds the
    // mixed content, so a comparison can tell the two cells apart.
    const QString table =
        QStringLiteral("<w:tbl><w:tblPr><w:tblW w:w=\"0\" w:type=\"auto\"/><w:tblBorders><w:top w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"000000\"/>"
                       "<w:bottom w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"000000\"/><w:insideV w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"000000\"/></w:tblBorders></w:tblPr>"
                       "<w:tblGrid><w:gridCol w:w=\"4500\"/><w:gridCol w:w=\"4500\"/></w:tblGrid>"
                       "<w:tr><w:tc><w:tcPr><w:tcW w:w=\"4500\" w:type=\"dxa\"/></w:tcPr><w:p><w:r><w:t>Plain</w:t></w:r></w:p></w:tc>"
                       "<w:tc><w:tcPr><w:tcW w:w=\"4500\" w:type=\"dxa\"/></w:tcPr>%1</w:tc></w:tr></w:tbl>")
            .arg(second);
    return packageWithBody(table);
}

// Only object characters in the body story that tableAt resolves to a table are counted. Cells are
// scanned character by character, and tables nested inside a cell are not counted as tables.
KeptCellContent keptCellContent(const DocumentModel& model)
{
    KeptCellContent out;
    for (const StoryChar& b : model.body.chars()) {
        const KeptTable* kept = nullptr;
        if (b.ch != kObjectChar || !model.tableAt(b.object, &kept) || !kept)
            continue;
        ++out.tables;
        for (const Story& cell : kept->cells) {
            for (const StoryChar& c : cell.chars()) {
                if (c.ch == kLineBreak)
                    ++out.lineBreaks;
                // Link addresses are collected once each, in order of first appearance. This runs
                // before the object check, so a linked picture's link is counted too.
                if (const Hyperlink* h = model.hyperlink(c.link); h && !out.links.contains(h->address))
                    out.links << h->address;
                // Every character other than the object marker is appended to text, so breaks and
                // tabs appear there as their character codes.
                if (c.ch != kObjectChar) {
                    out.text += QChar(c.ch);
                    continue;
                }
                // Checks run in the order inline picture, floating picture, field. Objects of any
                // other kind are skipped, and byte sizes of both picture kinds add into one total.
                if (const auto* p = model.objectAs<InlinePicture>(c.object)) {
                    ++out.inlinePictures;
                    out.pictureBytes += static_cast<int>(p->picture.bytes.size());
                } else if (const auto* f = model.objectAs<FloatingPicture>(c.object)) {
                    ++out.floatingPictures;
                    out.pictureBytes += static_cast<int>(f->picture.bytes.size());
                } else if (model.objectAs<Field>(c.object)) {
                    ++out.fields;
                }
            }
        }
    }
    return out;
}

// Prints every counter on one line. Carriage returns in a copy of the text are shown as '|' so
// paragraph boundaries stay visible without changing the stored value.
std::ostream& operator<<(std::ostream& out, const KeptCellContent& c)
{
    return out << "{tables " << c.tables << ", inline " << c.inlinePictures << ", floating " << c.floatingPictures << ", bytes "
               << c.pictureBytes << ", links [" << c.links.join(QLatin1Char(' ')).toStdString() << "], fields " << c.fields
               << ", breaks " << c.lineBreaks << ", text \"" << QString(c.text).replace(QLatin1Char('\r'), QLatin1Char('|')).toStdString() << "\"}";
}

}  // namespace tovu::platform::word::test
