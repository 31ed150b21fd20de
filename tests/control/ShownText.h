// Documents as packages built from their body's XML, and what the control's outputs show
// of the document it holds: the words of CreatePDF's text, of the HTML page, of the file
// saved and opened again.
#pragma once

#include "ControlFixture.h"
#include "platform/zip/ZipArchive.h"
#include "support/PngBytes.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace tovu::control::testing {


// Opening of the package's main part, ending at "<w:body>" so the body string given to package()
// follows straight on; it declares every prefix the helpers below write (w, r, wp, a, pic, wps,
// mc, v, o, w14), and mc:Ignorable lets readers that lack w14 skip it.
const char* const kDocumentStart =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" )"
    R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships" )"
    R"(xmlns:wp="http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing" )"
    R"(xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" )"
    R"(xmlns:pic="http://schemas.openxmlformats.org/drawingml/2006/picture" )"
    R"(xmlns:wps="http://schemas.microsoft.com/office/word/2010/wordprocessingShape" )"
    R"(xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006" )"
    R"(xmlns:v="urn:schemas-microsoft-com:vml" xmlns:o="urn:schemas-microsoft-com:office:office" )"
    R"(xmlns:w14="http://schemas.microsoft.com/office/word/2010/wordml" mc:Ignorable="w14"><w:body>)";
// Closes the body with its section properties, which must be the body's last child, so any body
// text has to come before this string. Page size and margins are in twentieths of a point: the
// 1440 margins are one inch each.
const char* const kDocumentEnd =
    R"(<w:sectPr><w:pgSz w:w="11906" w:h="16838"/><w:pgMar w:top="1440" w:right="1440" w:bottom="1440" w:left="1440" )"
    R"(w:header="708" w:footer="708" w:gutter="0"/></w:sectPr></w:body></w:document>)";

// None of these helpers escapes its argument, because arg() inserts it as it stands: text holding
// "<" or "&" must already be written as XML references. xml:space="preserve" keeps leading and
// trailing blanks in the run.
inline QString p(const QString& runs) { return QStringLiteral("<w:p>%1</w:p>").arg(runs); }
inline QString t(const QString& text) { return QStringLiteral("<w:r><w:t xml:space=\"preserve\">%1</w:t></w:r>").arg(text); }
inline QString bold(const QString& text) { return QStringLiteral("<w:r><w:rPr><w:b/></w:rPr><w:t xml:space=\"preserve\">%1</w:t></w:r>").arg(text); }
// The 4000 cell width matches the 4000 of each gridCol that table() and tableOfRows() write, so
// the grid and the cells agree.
inline QString cell(const QString& blocks) { return QStringLiteral("<w:tc><w:tcPr><w:tcW w:w=\"4000\" w:type=\"dxa\"/></w:tcPr>%1</w:tc>").arg(blocks); }
// Builds a table of exactly one row; columns sets only how many gridCol entries there are, so it
// should equal the number of cells passed, e.g. table(cell(a) + cell(b), 2) writes two 4000-wide
// columns.
inline QString table(const QString& cells, int columns = 1)
{
    return QStringLiteral("<w:tbl><w:tblPr><w:tblW w:w=\"0\" w:type=\"auto\"/></w:tblPr><w:tblGrid>%1</w:tblGrid><w:tr>%2</w:tr></w:tbl>")
        .arg(QStringLiteral("<w:gridCol w:w=\"4000\"/>").repeated(columns), cells);
}
inline QString oneCell(const QString& blocks) { return table(cell(blocks)); }

// The picture points at rIdPic, which package() always declares as media/red.png. Its extent,
// 381000 x 254000 EMU at 12700 EMU per point, is 30 x 20 points, the same size as the fallback's
// "width:30pt;height:20pt".
const QString kGraphic =
    QStringLiteral("<a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><pic:pic>"
                   "<pic:nvPicPr><pic:cNvPr id=\"5\" name=\"red.png\"/><pic:cNvPicPr/></pic:nvPicPr>"
                   "<pic:blipFill><a:blip r:embed=\"rIdPic\"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill>"
                   "<pic:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"381000\" cy=\"254000\"/></a:xfrm>"
                   "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></pic:spPr></pic:pic></a:graphicData></a:graphic>");
// A picture in the line, as every word processor writes one.
const QString kPicture = QStringLiteral("<w:r><w:drawing><wp:inline><wp:extent cx=\"381000\" cy=\"254000\"/>"
                                        "<wp:docPr id=\"5\" name=\"Picture\"/>%1</wp:inline></w:drawing></w:r>")
                             .arg(kGraphic);
// A picture in a text box, in the newer form with an older one beside it for other programs.
const QString kAlternatePicture =
    QStringLiteral("<w:r><mc:AlternateContent><mc:Choice Requires=\"wps\"><w:drawing><wp:anchor distT=\"0\" distB=\"0\" distL=\"0\" "
                   "distR=\"0\" simplePos=\"0\" relativeHeight=\"2\" behindDoc=\"0\" locked=\"0\" layoutInCell=\"1\" allowOverlap=\"1\">"
                   "<wp:simplePos x=\"0\" y=\"0\"/><wp:positionH relativeFrom=\"column\"><wp:align>center</wp:align></wp:positionH>"
                   "<wp:positionV relativeFrom=\"paragraph\"><wp:posOffset>0</wp:posOffset></wp:positionV>"
                   "<wp:extent cx=\"381000\" cy=\"254000\"/><wp:wrapSquare wrapText=\"bothSides\"/><wp:docPr id=\"6\" name=\"Frame\"/>"
                   "<a:graphic><a:graphicData uri=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\"><wps:wsp>"
                   "<wps:spPr><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></wps:spPr><wps:txbx><w:txbxContent><w:p>"
                   "<w:r><w:drawing><wp:inline><wp:extent cx=\"381000\" cy=\"254000\"/><wp:docPr id=\"7\" name=\"Inner\"/>%1"
                   "</wp:inline></w:drawing></w:r></w:p></w:txbxContent></wps:txbx><wps:bodyPr/></wps:wsp></a:graphicData></a:graphic>"
                   "</wp:anchor></w:drawing></mc:Choice><mc:Fallback><w:pict><v:rect style=\"width:30pt;height:20pt\"><v:textbox>"
                   "<w:txbxContent><w:p><w:r><w:pict><v:shape style=\"width:30pt;height:20pt\"><v:imagedata r:id=\"rIdPic\"/></v:shape>"
                   "</w:pict></w:r></w:p></w:txbxContent></v:textbox></v:rect></w:pict></mc:Fallback></mc:AlternateContent></w:r>")
        .arg(kGraphic);
// A complex field: begin, the PAGE instruction, separate, the given result text, end. The shown
// text sits between separate and end, so a reader that keeps field results shows it as an ordinary
// run.
inline QString pageField(const QString& shown)
{
    return QStringLiteral("<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText xml:space=\"preserve\"> PAGE </w:instrText></w:r>"
                          "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>%1</w:t></w:r><w:r><w:fldChar w:fldCharType=\"end\"/></w:r>")
        .arg(shown);
}
// relId must be one that package() declares: the i-th link target becomes "rIdL" followed by i +
// 1, so the first target is rIdL1.
inline QString link(const QString& relId, const QString& text)
{
    return QStringLiteral("<w:hyperlink r:id=\"%1\"><w:r><w:t xml:space=\"preserve\">%2</w:t></w:r></w:hyperlink>").arg(relId, text);
}
// Wraps blocks in a content control; the content inside sdtContent is what a reader shows.
inline QString blockControl(const QString& blocks)
{
    return QStringLiteral("<w:sdt><w:sdtPr><w:alias w:val=\"Field\"/><w:id w:val=\"7\"/></w:sdtPr><w:sdtContent>%1</w:sdtContent></w:sdt>").arg(blocks);
}
inline QString customXml(const QString& blocks)
{
    return QStringLiteral("<w:customXml w:uri=\"urn:example:report\" w:element=\"field\"><w:customXmlPr><w:attr w:name=\"kind\" "
                          "w:val=\"note\"/></w:customXmlPr>%1</w:customXml>")
        .arg(blocks);
}
inline QString row(const QString& cells) { return QStringLiteral("<w:tr>%1</w:tr>").arg(cells); }
// A table of one column whose rows (or what wraps them) are given.
inline QString tableOfRows(const QString& rows)
{
    // Unlike table(), the rows are passed in as written, so a caller can wrap rows in
    // blockControl() or customXml() between the grid and the table's end.
    return QStringLiteral("<w:tbl><w:tblPr><w:tblW w:w=\"0\" w:type=\"auto\"/></w:tblPr><w:tblGrid><w:gridCol w:w=\"4000\"/></w:tblGrid>%1</w:tbl>")
        .arg(rows);
}

inline QByteArray redPng()
{
    return tovu::testing::pngBytes(30, 20);
}

// A file that cannot be opened gives an empty array rather than an error, so a failed output shows
// up later as missing words.
inline QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A package with the given body and, beside its picture, links to the given targets (rIdL1 ...).
inline QByteArray package(const QString& body, const QStringList& linkTargets = {})
{
    // rIdPic is always written, whether or not the body uses a picture, so kPicture and
    // kAlternatePicture resolve in any package.
    QString rels = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
                                  "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                                  "<Relationship Id=\"rIdPic\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image\" "
                                  "Target=\"media/red.png\"/>");
    // Target i gets id "rIdL" followed by i + 1. Each target is HTML-escaped so quotes and
    // ampersands cannot break the attribute: "a?b&c" is written as "a?b&amp;c".
    for (int i = 0; i < linkTargets.size(); ++i)
        rels += QStringLiteral("<Relationship Id=\"rIdL%1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink\" "
                               "Target=\"%2\" TargetMode=\"External\"/>")
                    .arg(i + 1)
                    .arg(linkTargets[i].toHtmlEscaped());
    rels += QStringLiteral("</Relationships>");
    platform::zip::ZipWriter zip;
    // The content types give defaults for the rels, xml and png parts and override the main part's
    // type, which a reader needs to find it as a document.
    zip.add(QStringLiteral("[Content_Types].xml"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
            "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
            "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
            "<Default Extension=\"xml\" ContentType=\"application/xml\"/><Default Extension=\"png\" ContentType=\"image/png\"/>"
            "<Override PartName=\"/word/document.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
            "</Types>");
    // The package relationship is what leads a reader from the archive's root to
    // word/document.xml.
    zip.add(QStringLiteral("_rels/.rels"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
            "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
            "Target=\"word/document.xml\"/></Relationships>");
    zip.add(QStringLiteral("word/_rels/document.xml.rels"), rels.toUtf8());
    // kDocumentStart and kDocumentEnd are plain ASCII, so Latin-1 reading is exact; only the body
    // can carry other characters, and the whole part is stored as UTF-8.
    zip.add(QStringLiteral("word/document.xml"), (QLatin1String(kDocumentStart) + body + QLatin1String(kDocumentEnd)).toUtf8());
    zip.add(QStringLiteral("word/media/red.png"), redPng());
    return zip.finish();
}

// The words of a text, in order.
inline QStringList wordsOf(const QString& text)
{
    // The no-break space is listed beside \s so that words joined by one still split apart.
    // SkipEmptyParts drops the empty pieces at either end: "  a  b " gives ["a", "b"].
    static const QRegularExpression blank(QStringLiteral("[\\s\\x{00A0}]+"));
    return text.split(blank, Qt::SkipEmptyParts);
}

// The text lines of a PDF of the control's own writer, one after the other.
inline QString pdfText(const QByteArray& pdf)
{
    // The capture excludes CR and LF, so each match stays within one written line. The captured
    // text keeps the writer's escapes, so "(a)" comes back as "\(a\)"; Latin-1 decoding gives one
    // character per byte.
    static const QRegularExpression line(QStringLiteral("T\\* \\(([^\\r\\n]*)\\r\\n\\) Tj"));
    QStringList lines;
    for (auto it = line.globalMatch(QString::fromLatin1(pdf)); it.hasNext();)
        lines << it.next().captured(1);
    // Lines are joined with LF so that wordsOf() splits across line ends as well as at blanks.
    return lines.join(QLatin1Char('\n'));
}

// The text an HTML page shows: its body without mark-up, character references read.
inline QString htmlText(const QString& html)
{
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    QString body = html.mid(html.indexOf(QLatin1String("<body")));
    // Each tag becomes a blank, not nothing, so text from adjacent elements stays apart:
    // "<b>a</b><i>b</i>" reads as "a" and "b".
    body.replace(tag, QStringLiteral(" "));
    // "&amp;" is replaced last so that an escaped reference stays literal: "&amp;lt;" ends as
    // "&lt;" and does not become "<".
    return body.replace(QLatin1String("&lt;"), QLatin1String("<")).replace(QLatin1String("&gt;"), QLatin1String(">"))
        .replace(QLatin1String("&quot;"), QLatin1String("\"")).replace(QLatin1String("&amp;"), QLatin1String("&"));
}

// Whether every word of want stands in have, in this order (others may stand between).
inline bool inOrder(const QStringList& have, const QStringList& want)
{
    // at moves past each match, so a repeated wanted word needs its own later occurrence: with
    // have [a, b, a], want [a, a] is true but want [b, b] is false. An empty want is always true.
    qsizetype at = 0;
    for (const QString& w : want) {
        at = have.indexOf(w, at);
        if (at < 0)
            return false;
        ++at;
    }
    return true;
}

class ShownTextTest : public ControlTest {
protected:
    void SetUp() override { ensureGui(); }

    std::int16_t open(const QString& path)
    {
        return status("OpenDocument", {Variant(path), Variant(false), Variant(QString()), Variant(QString()), Variant(QString()),
                                       Variant(true)});
    }
    // The counter gives each package its own name (case1.docx, case2.docx ...); the file is closed
    // before opening so all bytes are on disk first.
    std::int16_t openPackage(const QByteArray& bytes)
    {
        const QString path = file(QStringLiteral("case%1.docx").arg(++documents_));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        return open(path);
    }
    // The held document's words as CreatePDF writes them.
    QStringList pdfWords()
    {
        // One counter serves PDF, HTML, saved and copy names, so no two outputs of a test share a
        // file. A failed CreatePDF reads back as empty, giving no words.
        const QString pdf = file(QStringLiteral("text%1.pdf").arg(++outputs_));
        EXPECT_EQ(status("CreatePDF", {Variant(pdf)}), 1);
        return wordsOf(pdfText(bytesOf(pdf)));
    }
    // The held document as CreateHTML writes it.
    QString page()
    {
        const QString html = file(QStringLiteral("page%1.htm").arg(++outputs_));
        EXPECT_EQ(status("CreateHTML", {Variant(html)}), 1);
        return QString::fromUtf8(bytesOf(html));
    }
    std::int16_t replace(const QString& find, const QString& with, bool matchCase = false, bool wholeWord = false)
    {
        return status("FindInDocumentAndReplace", {Variant(find), Variant(with), Variant(matchCase), Variant(wholeWord)});
    }
    // The held document saved, and its main part as written.
    QString savedBody()
    {
        const QString saved = file(QStringLiteral("saved%1.docx").arg(++outputs_));
        EXPECT_EQ(status("SaveDocument", {Variant(saved)}), 1);
        // lastSaved is set even when the save fails, so openCopyOfSaved() then copies from a path
        // that may not exist.
        lastSaved = saved;
        // Only the main part is read from the saved archive; the other parts go unchecked here.
        return QString::fromUtf8(platform::zip::ZipReader(bytesOf(saved)).read(QStringLiteral("word/document.xml")));
    }

    // The file last saved, opened as a document of its own (the saved document itself stays
    // open under its name, so opening that name would only activate it).
    std::int16_t openCopyOfSaved()
    {
        const QString copy = file(QStringLiteral("copy%1.docx").arg(++outputs_));
        // QFile::copy does not overwrite an existing file, which the counter's fresh name keeps
        // from happening.
        EXPECT_TRUE(QFile::copy(lastSaved, copy));
        return open(copy);
    }

    QString lastSaved;

private:
    // Counts the packages opened, used only for their file names.
    int documents_ = 0;
    int outputs_ = 0;
};

}  // namespace tovu::control::testing
