/*
 * Builds the starting inputs of every fuzz target, mostly by running the program's own writers:
 * saved-items files through the record writer, pictures through the metafile writer and the A-scan
 * display, and reports through the word model. It adds hand-written package XML, test-writer
 * workbooks and raw zip bytes. The public makers return fresh vectors, and zipSeeds and emfSeeds
 * combine the output of others. seedsFor picks a maker by target name and runs it on each call.
 * Cut, damaged and hostile seeds come from the test helpers and carry false as their third field.
 * itemFileDictionary lists the saved-items keys taken from the reader's own field table.
 */
#include "fuzz/Seeds.h"

#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzTargets.h"

#include "app/display/AScanDisplay.h"
#include "app/items/FileHandlingModule.h"
#include "app/items/RecordFields.h"
#include "app/items/RessourcesModule.h"
#include "platform/metafile/EmfWriter.h"
#include "platform/office/word/Application.h"
#include "platform/office/word/Charts.h"
#include "platform/office/word/MailMerge.h"
#include "platform/office/word/DocxWriter.h"
#include "platform/zip/ZipArchive.h"
#include "support/EmfRecords.h"
#include "support/HostilePackages.h"
#include "support/SampleRecords.h"
#include "support/TinyPackages.h"
#include "support/XlsxWriter.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSettings>

#include <map>
#include <set>

namespace tovu::fuzz {

namespace {

// ---- saved-items files

QByteArray itemsFile(const std::vector<std::pair<items::DFDRecord, int>>& records, int codePage = 1252)
{
    // The buffer encodes every record in the given code page, 1252 unless the caller passes
    // another. bytes() returns the whole file once all records are in.
    items::LineBuffer out(codePage);
    int number = 0;
    // One counter runs over both kinds, so record numbers follow list order. In samples.dfd the
    // panel is number 1 and the three ALogs are 2, 3 and 4.
    for (const auto& [record, kind] : records)
        items::WriteItemRecord(record, ++number, kind, out);
    return out.bytes();
}

// ---- pictures

using namespace platform::metafile;

// Every record the writer has: mapping, pens, brushes, fonts, lines, pixels, boxes,
// polygons and text with and without advances, saved and restored states.
QByteArray everyRecordEmf()
{
    // The window extent equals the picture size and the viewport is twice it. Under the
    // anisotropic mapping each logical unit therefore becomes two device units, so 255 by 245 maps
    // to 510 by 490.
    EmfWriter w(QSize(255, 245), QStringLiteral("Alog Metafile"));
    w.setMapMode(MM_ANISOTROPIC);
    w.setWindowExt(255, 245);
    w.setViewportExt(510, 490);
    w.setBkMode(TRANSPARENT);
    // Stock objects are selected before the save, so the restore further down brings them back.
    w.selectObject(kStockWhiteBrush);
    w.selectObject(kStockBlackPen);
    w.setPixel(26, 4, 0x00FF00);
    // State is saved before the created pen and brush go in. restoreDC then drops both selections
    // in one step, which gives the picture a saved and restored state.
    w.saveDC();
    const auto pen = w.createPen(3, 0x0000FF);
    const auto brush = w.createBrush(0x808080);
    w.selectObject(pen);
    w.selectObject(brush);
    w.moveTo(52, 20);
    w.lineTo(200, 20);
    w.rectangle(150, 0, 255, 30);
    w.polygon({{10, 10}, {60, 15}, {30, 70}, {5, 40}});
    w.restoreDC();
    // Deleted only after restoreDC has put the stock pen and brush back, so neither created object
    // is still selected when it goes.
    w.deleteObject(pen);
    w.deleteObject(brush);
    const auto font = w.createFont({QStringLiteral("Arial"), 20, 7, 700, 0});
    w.selectObject(font);
    w.setTextColor(0xFF0000);
    w.setTextAlign(24);
    // Twelve advances for the twelve characters of the text, one each. The second textOut passes
    // none, so the text record is written both with and without advances.
    w.textOut(10, 205, QStringLiteral("Gain 42.5 dB"), {7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7});
    w.setTextAlign(6);
    w.textOut(120, 120, QStringLiteral("\u00C4\u0416 mm"), {});
    // The stock font replaces the created one before it is deleted, the same order as for the pen
    // and brush above.
    w.selectObject(kStockSystemFont);
    w.deleteObject(font);
    return w.finish();
}

// Resolves ids against the program's own resource strings. An id with no string gives an empty
// text.
class OwnStrings : public items::StringSource {
public:
    QString GetResString(int id) const override { return items::OwnResString(id).value_or(QString()); }
};

// Critical messages from the display are discarded.
class NoMessages : public display::DisplayMessages {
public:
    void showCritical(const QString&) override {}
};

// Every read returns the caller's default and every save is dropped, so the drawings do not depend
// on settings stored on the machine.
class NoSettings : public display::SettingsAccess {
public:
    QString GetSetting(const QString&, const QString&, const QString& def) const override { return def; }
    void SaveSetting(const QString&, const QString&, const QString&) override {}
};

// The A-scan pictures the program draws of a few sample items.
std::vector<Seed> aScanPictures()
{
    // The smallest store. Slots 1 to 4 receive the sample items, and slot 0 is left as created.
    items::ItemStore store;
    store.RecreateArrays(0);
    store.WorkItems[1] = test::sampleALog();
    store.WorkItems[2] = test::sampleALogWithDac();
    store.WorkItems[3] = test::annotatedALog();
    store.WorkItems[4] = test::fullItem(7, true);
    const OwnStrings strings;
    NoSettings settings;
    NoMessages messages;
    display::AScanDisplay display(store, strings, settings, messages);
    // Both folders live under scratch and are made before any draw, so the display finds them in
    // place.
    display.folders = {scratchPath("program"), scratchPath("user")};
    QDir().mkpath(display.folders.programFolder);
    QDir().mkpath(display.folders.userDataFolder);
    std::vector<Seed> out;
    // One draw per filled slot. metafileBytes is read right after each draw, so seed i holds the
    // picture of slot i.
    for (int i = 1; i <= 4; ++i) {
        display.DrawAScan(i);
        out.push_back({QStringLiteral("ascan-%1.emf").arg(i), display.metafileBytes()});
    }
    return out;
}

// ---- documents

using namespace platform::word;

// A report as the program writes one: title, pictures inline and floating (a PNG and an
// EMF), fonts, page breaks, a link, a table, bookmarks, footer page numbers, landscape.
QByteArray reportDocument()
{
    // Each document builder has its own object table and environment, created and dropped inside
    // the function.
    LocalActiveObjectTable table;
    WordEnvironment env(table);
    const auto app = env.createApplication();
    const auto doc = app->documents().add();
    // Both pictures are first written to scratch files because addPicture takes a path: a 30 by 20
    // PNG and the every-record EMF.
    const QString png = scratchFile("logo.png", pngBytes(30, 20, Qt::red));
    const QString emf = scratchFile("picture.emf", everyRecordEmf());
    // The PNG is added as a floating shape anchored at the end of the document, and the two
    // paragraph marks inserted next follow it.
    doc->shapes().addPicture(png, false, true, 135, 0, 150, 100, doc->bookmarks().range(QStringLiteral("\\EndOfDoc")));
    doc->bookmarks().range(QStringLiteral("\\EndOfDoc")).insertAfter(QStringLiteral("\r\r"));
    Paragraph title = doc->content().paragraphs().add();
    title.range().setText(QStringLiteral("Inspection report"));
    title.setAlignment(Alignment::Center);
    Font f = title.range().font();
    f.setName(QStringLiteral("Arial"));
    f.setSize(25);
    f.setBold(true);
    f.setUnderline(true);
    // The paragraph after the title and the break at the end of the document come before the
    // inline picture, so the picture follows the break.
    title.range().insertParagraphAfter();
    doc->bookmarks().range(QStringLiteral("\\EndOfDoc")).insertBreak();
    doc->content().paragraphs().add();
    // The EMF goes in inline at the end of the document, passed together with a 20 by 10 PNG.
    doc->inlineShapes().addPicture(emf, false, true, doc->bookmarks().range(QStringLiteral("\\EndOfDoc")),
                                   pngBytes(20, 10, Qt::blue));
    Paragraph link = doc->content().paragraphs().add();
    link.range().setText(QStringLiteral("Manual"));
    doc->hyperlinks().add(link.range(), QStringLiteral("http://example.org/manual?a=1&b=2"));
    link.range().insertParagraphAfter();
    Range at = doc->bookmarks().range(QStringLiteral("\\EndOfDoc"));
    // The text holds three lines of two tab-separated cells, which convertToTable splits at the
    // tab.
    at.setText(QStringLiteral("Setting\tValue\r\nGain\t42\r\nRange\t50 mm\r\n"));
    TableFormatOptions o;
    o.format = 35;
    at.convertToTable(QStringLiteral("\t"), 0, 0, 0, o);
    // The bookmark covers the last paragraph as it stands after the table, before the notes text
    // is added after the content.
    doc->bookmarks().add(QStringLiteral("Notes"), doc->content().paragraphs().last().range());
    doc->content().insertAfter(QStringLiteral("Notes :tab\there\r\u00E9t\u00E9 \u0416"));
    // Footer page numbers are added to the first section only.
    doc->sections().item(1).footers(1).pageNumbers().add(PageNumberAlignment::Right, true);
    doc->pageSetup().setOrientation(Orientation::Landscape);
    return buildDocx(doc->model(), SaveCache::Ignore);
}

// A letter of merge fields typed as a host types it, and a chart of two series.
QByteArray chartAndFieldsDocument()
{
    LocalActiveObjectTable table;
    WordEnvironment env(table);
    const auto app = env.createApplication();
    const auto doc = app->documents().add();
    MailMerge merge(doc);
    MailMergeFields fields = merge.fields();
    // Order matters here. Each field lands where the selection stands, and typing moves the
    // selection on, so the letter reads: field, new paragraph, Dear, field, new paragraph.
    fields.add(app->selection().range(), QStringLiteral("Contact_Name"));
    app->selection().typeParagraph();
    app->selection().typeText(QStringLiteral("Dear "));
    fields.add(app->selection().range(), QStringLiteral("City"));
    app->selection().typeParagraph();
    // The chart object is placed at the end of the document, after the typed letter.
    const ChartShape shape = addOLEObject(*doc, QLatin1String(kChartClassType), false,
                                          doc->bookmarks().range(QStringLiteral("\\EndOfDoc")), 20, 10, 300, 180);
    GraphChart chart = shape.object();
    chart.setChartType(51);
    ChartDataSheet sheet = chart.dataSheet();
    // The sheet is cleared first, so only the cells set here remain. Row 1 holds Mon and Tue in
    // columns 2 and 3, and row 2 holds the name Probe A in column 1 with 3 and 5 beside it.
    sheet.clearCells();
    sheet.setCell(1, 2, QStringLiteral("Mon"));
    sheet.setCell(1, 3, QStringLiteral("Tue"));
    sheet.setCell(2, 1, QStringLiteral("Probe A"));
    sheet.setCell(2, 2, 3.0);
    sheet.setCell(2, 3, 5.0);
    // The chart is closed before the package is built from the document's model.
    chart.quit();
    return buildDocx(doc->model(), SaveCache::Ignore);
}

const char* const kWordMain = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";

// Wraps the inner content in a root element of the given name and declares every prefix the parts
// below use. w14 is marked ignorable, so a reader that does not know it may skip its markup.
QByteArray wordPart(const char* root, const QString& inner)
{
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
               "<w:%1 xmlns:w=\"%2\" xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
               "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" "
               "xmlns:w14=\"http://schemas.microsoft.com/office/word/2010/wordml\" "
               "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" "
               "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
               "xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\" mc:Ignorable=\"w14\">%3</w:%1>")
        .arg(QLatin1String(root), QLatin1String(kWordMain), inner)
        .toUtf8();
}

// A table cell with a fixed width of 2000 in twentieths of a point.
QString cell(const QString& content) { return QStringLiteral("<w:tc><w:tcPr><w:tcW w:w=\"2000\" w:type=\"dxa\"/></w:tcPr>%1</w:tc>").arg(content); }
// One paragraph of one run. xml:space preserve keeps the leading and trailing spaces of the text.
QString para(const QString& text) { return QStringLiteral("<w:p><w:r><w:t xml:space=\"preserve\">%1</w:t></w:r></w:p>").arg(text); }
// A table with auto width, a single top border and a grid of two 2000-wide columns. The rows come
// from the caller.
QString table(const QString& rows)
{
    return QStringLiteral("<w:tbl><w:tblPr><w:tblW w:w=\"0\" w:type=\"auto\"/><w:tblBorders><w:top w:val=\"single\" "
                          "w:sz=\"4\"/></w:tblBorders></w:tblPr><w:tblGrid><w:gridCol w:w=\"2000\"/><w:gridCol "
                          "w:w=\"2000\"/></w:tblGrid>%1</w:tbl>")
        .arg(rows);
}

// A document as other word processors write them: styles and numbering, complex and
// simple fields, a section break, merged and nested table cells, a content control,
// tracked changes, a smart tag, alternate content, pictures inline and anchored, a
// footnote, and parts the model does not read.
QByteArray foreignDocument()
{
    // The outer table has one row of two cells. The first cell holds a paragraph, a further
    // two-cell table and then an empty paragraph, since a cell has to end with a paragraph. The
    // second cell holds B.
    const QString nested = table(QStringLiteral("<w:tr>%1%2</w:tr>").arg(cell(para(QStringLiteral("inner")) + table(QStringLiteral("<w:tr>%1%2</w:tr>").arg(cell(para(QStringLiteral("deep"))), cell(para(QStringLiteral("x"))))) + para(QString())), cell(para(QStringLiteral("B")))));
    // %1 puts the nested table between the merged-cell table and the table with the header row.
    // The section break in the empty paragraph and the final sectPr both refer to the header rId3.
    const QString body =
        QStringLiteral("<w:body>"
                       "<w:p><w:pPr><w:pStyle w:val=\"Heading1\"/><w:spacing w:after=\"160\" w:line=\"259\" w:lineRule=\"auto\"/><w:jc w:val=\"center\"/></w:pPr>"
                       "<w:bookmarkStart w:id=\"0\" w:name=\"_GoBack\"/><w:r><w:rPr><w:b/><w:i/><w:sz w:val=\"48\"/><w:color w:val=\"FF0000\"/><w:rFonts w:ascii=\"Courier New\"/><w:lang w:val=\"de-DE\"/></w:rPr><w:t>Bericht</w:t></w:r><w:bookmarkEnd w:id=\"0\"/><w:proofErr w:type=\"spellStart\"/></w:p>"
                       "<w:p><w:pPr><w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"1\"/></w:numPr></w:pPr><w:r><w:t xml:space=\"preserve\">Item </w:t></w:r><w:hyperlink w:anchor=\"Table1\"><w:r><w:t>see table</w:t></w:r></w:hyperlink><w:hyperlink r:id=\"rId6\"><w:r><w:rPr><w:rStyle w:val=\"Hyperlink\"/><w:highlight w:val=\"yellow\"/></w:rPr><w:t>site</w:t></w:r></w:hyperlink><w:r><w:tab/><w:t>after tab</w:t><w:br/><w:t>line</w:t><w:br w:type=\"page\"/><w:sym w:font=\"Symbol\" w:char=\"F0B0\"/></w:r></w:p>"
                       "<w:p><w:r><w:drawing><wp:inline><wp:extent cx=\"127000\" cy=\"63500\"/><wp:docPr id=\"3\" name=\"Picture 3\"/><a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><pic:pic><pic:blipFill><a:blip r:embed=\"rId5\"/></pic:blipFill></pic:pic></a:graphicData></a:graphic></wp:inline></w:drawing></w:r>"
                       "<w:r><w:drawing><wp:anchor behindDoc=\"0\" relativeHeight=\"2\"><wp:simplePos x=\"0\" y=\"0\"/><wp:positionH relativeFrom=\"column\"><wp:posOffset>635000</wp:posOffset></wp:positionH><wp:positionV relativeFrom=\"paragraph\"><wp:posOffset>0</wp:posOffset></wp:positionV><wp:extent cx=\"254000\" cy=\"127000\"/><wp:wrapNone/><wp:docPr id=\"4\" name=\"Picture 4\"/><a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><pic:pic><pic:blipFill><a:blip r:embed=\"rId7\"/></pic:blipFill></pic:pic></a:graphicData></a:graphic></wp:anchor></w:drawing></w:r>"
                       "<w:r><mc:AlternateContent><mc:Choice Requires=\"w14\"><w:t>new</w:t></mc:Choice><mc:Fallback><w:t>old</w:t></mc:Fallback></mc:AlternateContent></w:r></w:p>"
                       "<w:p><w:r><w:t xml:space=\"preserve\">Page </w:t></w:r><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText xml:space=\"preserve\"> PAGE \\* MERGEFORMAT </w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>7</w:t></w:r><w:r><w:fldChar w:fldCharType=\"end\"/></w:r>"
                       "<w:fldSimple w:instr=\" NUMPAGES \"><w:r><w:t>9</w:t></w:r></w:fldSimple><w:fldSimple w:instr=\" MERGEFIELD Name \"><w:r><w:t>\u00ABName\u00BB</w:t></w:r></w:fldSimple>"
                       "<w:ins w:id=\"1\" w:author=\"A\"><w:r><w:t>inserted</w:t></w:r></w:ins><w:del w:id=\"2\" w:author=\"A\"><w:r><w:delText>deleted</w:delText></w:r></w:del>"
                       "<w:smartTag w:element=\"place\"><w:r><w:t>Leeds</w:t></w:r></w:smartTag><w:r><w:footnoteReference w:id=\"1\"/></w:r></w:p>"
                       "<w:p><w:pPr><w:sectPr><w:headerReference w:type=\"default\" r:id=\"rId3\"/><w:pgSz w:w=\"11906\" w:h=\"16838\"/></w:sectPr></w:pPr></w:p>"
                       "<w:sdt><w:sdtPr><w:alias w:val=\"Field\"/></w:sdtPr><w:sdtContent><w:p><w:r><w:t>inside control</w:t></w:r></w:p></w:sdtContent></w:sdt>"
                       "<w:tbl><w:tblPr><w:tblW w:w=\"0\" w:type=\"auto\"/></w:tblPr><w:tblGrid><w:gridCol w:w=\"2000\"/><w:gridCol w:w=\"2000\"/></w:tblGrid><w:tr><w:tc><w:tcPr><w:gridSpan w:val=\"2\"/></w:tcPr><w:p><w:r><w:t>merged</w:t></w:r></w:p></w:tc></w:tr>"
                       "<w:tr><w:tc><w:tcPr><w:vMerge w:val=\"restart\"/></w:tcPr><w:p/></w:tc><w:tc><w:p/></w:tc></w:tr><w:tr><w:tc><w:tcPr><w:vMerge/></w:tcPr><w:p/></w:tc><w:tc><w:p/></w:tc></w:tr></w:tbl>"
                       "%1"
                       "<w:tbl><w:tblPr><w:tblBorders><w:top w:val=\"single\" w:sz=\"4\"/></w:tblBorders></w:tblPr><w:tblGrid><w:gridCol w:w=\"2000\"/><w:gridCol w:w=\"2000\"/></w:tblGrid><w:tr><w:trPr><w:tblHeader/></w:trPr><w:tc><w:tcPr><w:shd w:val=\"clear\" w:color=\"auto\" w:fill=\"FF0000\"/></w:tcPr><w:p><w:r><w:t>A</w:t></w:r></w:p></w:tc><w:tc><w:p><w:r><w:t>B</w:t></w:r></w:p></w:tc></w:tr></w:tbl>"
                       "<w:p><w:r><w:t>end</w:t></w:r></w:p>"
                       "<w:sectPr><w:headerReference w:type=\"default\" r:id=\"rId3\"/><w:footerReference w:type=\"default\" r:id=\"rId4\"/><w:footerReference w:type=\"first\" r:id=\"rId4\"/><w:titlePg/><w:pgSz w:w=\"12240\" w:h=\"15840\" w:orient=\"portrait\"/><w:pgMar w:top=\"1440\" w:right=\"1800\" w:bottom=\"1440\" w:left=\"1800\" w:header=\"720\" w:footer=\"720\" w:gutter=\"0\"/></w:sectPr>"
                       "</w:body>")
            .arg(nested);
    // rId1 to rId9 are the ids that the body, the section properties and the footnote reference
    // point to. rId6 is the only external target.
    const QString rel = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
    const QString rels =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
                       "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                       "<Relationship Id=\"rId1\" Type=\"%1/styles\" Target=\"styles.xml\"/>"
                       "<Relationship Id=\"rId2\" Type=\"%1/numbering\" Target=\"numbering.xml\"/>"
                       "<Relationship Id=\"rId3\" Type=\"%1/header\" Target=\"header1.xml\"/>"
                       "<Relationship Id=\"rId4\" Type=\"%1/footer\" Target=\"footer1.xml\"/>"
                       "<Relationship Id=\"rId5\" Type=\"%1/image\" Target=\"media/image1.png\"/>"
                       "<Relationship Id=\"rId6\" Type=\"%1/hyperlink\" Target=\"https://example.org/\" TargetMode=\"External\"/>"
                       "<Relationship Id=\"rId7\" Type=\"%1/image\" Target=\"media/image2.emf\"/>"
                       "<Relationship Id=\"rId8\" Type=\"%1/footnotes\" Target=\"footnotes.xml\"/>"
                       "<Relationship Id=\"rId9\" Type=\"%1/settings\" Target=\"settings.xml\"/>"
                       "</Relationships>")
            .arg(rel);
    // The content types go first, then the package and document relationships, then the parts they
    // name.
    platform::zip::ZipWriter zip;
    zip.add(QStringLiteral("[Content_Types].xml"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
            "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
            "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
            "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
            "<Default Extension=\"png\" ContentType=\"image/png\"/><Default Extension=\"emf\" ContentType=\"image/x-emf\"/>"
            "<Override PartName=\"/word/document.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
            "<Override PartName=\"/word/styles.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>"
            "<Override PartName=\"/word/numbering.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.numbering+xml\"/>"
            "<Override PartName=\"/word/header1.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.header+xml\"/>"
            "<Override PartName=\"/word/footer1.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.footer+xml\"/>"
            "<Override PartName=\"/word/footnotes.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.footnotes+xml\"/>"
            "<Override PartName=\"/docProps/core.xml\" ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/>"
            "</Types>");
    zip.add(QStringLiteral("_rels/.rels"),
            QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
                           "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                           "<Relationship Id=\"rId1\" Type=\"%1/officeDocument\" Target=\"word/document.xml\"/>"
                           "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties\" Target=\"docProps/core.xml\"/>"
                           "</Relationships>")
                .arg(rel)
                .toUtf8());
    zip.add(QStringLiteral("word/_rels/document.xml.rels"), rels.toUtf8());
    zip.add(QStringLiteral("word/document.xml"), wordPart("document", body));
    zip.add(QStringLiteral("word/styles.xml"),
            wordPart("styles", QStringLiteral("<w:docDefaults><w:rPrDefault><w:rPr><w:sz w:val=\"22\"/></w:rPr></w:rPrDefault></w:docDefaults>"
                                              "<w:style w:type=\"paragraph\" w:styleId=\"Heading1\"><w:name w:val=\"heading 1\"/><w:basedOn w:val=\"Normal\"/><w:pPr><w:outlineLvl w:val=\"0\"/></w:pPr></w:style>")));
    zip.add(QStringLiteral("word/numbering.xml"),
            wordPart("numbering", QStringLiteral("<w:abstractNum w:abstractNumId=\"0\"><w:lvl w:ilvl=\"0\"><w:numFmt w:val=\"bullet\"/><w:lvlText w:val=\"-\"/></w:lvl></w:abstractNum><w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num>")));
    zip.add(QStringLiteral("word/header1.xml"), wordPart("hdr", para(QStringLiteral("Head"))));
    zip.add(QStringLiteral("word/footer1.xml"),
            wordPart("ftr", QStringLiteral("<w:p><w:pPr><w:jc w:val=\"center\"/></w:pPr><w:r><w:t xml:space=\"preserve\">Page </w:t></w:r><w:fldSimple w:instr=\" PAGE \"><w:r><w:t>1</w:t></w:r></w:fldSimple></w:p>")));
    zip.add(QStringLiteral("word/footnotes.xml"),
            wordPart("footnotes", QStringLiteral("<w:footnote w:id=\"1\">%1</w:footnote>").arg(para(QStringLiteral("a note")))));
    zip.add(QStringLiteral("word/settings.xml"), wordPart("settings", QStringLiteral("<w:compat><w:compatSetting w:name=\"compatibilityMode\" w:val=\"15\"/></w:compat>")));
    // The PNG and the EMF stored here are the targets of rId5 and rId7.
    zip.add(QStringLiteral("word/media/image1.png"), pngBytes(4, 2, Qt::green));
    zip.add(QStringLiteral("word/media/image2.emf"), everyRecordEmf());
    zip.add(QStringLiteral("docProps/core.xml"),
            "<?xml version=\"1.0\"?><cp:coreProperties xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
            "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:dcterms=\"http://purl.org/dc/terms/\" "
            "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><dc:title>T</dc:title><dc:creator>C</dc:creator>"
            "<dcterms:created xsi:type=\"dcterms:W3CDTF\">2020-01-02T03:04:05Z</dcterms:created></cp:coreProperties>");
    return zip.finish();
}

// ---- workbooks

QByteArray workbook()
{
    // Each format id is obtained once and reused. date is a built-in one, and the other three are
    // custom codes with several sections.
    testing::XlsxWriter w;
    const int date = w.builtInFormat(14);
    const int money = w.format(QStringLiteral("\"\u00A3\"#,##0.00;[Red]-\"\u00A3\"#,##0.00"));
    const int custom = w.format(QStringLiteral("0.000E+00;(0.0);\"zero\";@\" text\""));
    const int time = w.format(QStringLiteral("[h]:mm:ss.00 AM/PM"));
    // The first sheet holds one cell of each kind the writer offers and the last cell reference
    // XFD1048576. Through rawRow it also holds a row whose cells carry no references.
    w.sheet(QStringLiteral("Readings"))
        .shared(QStringLiteral("A1"), QStringLiteral("Depth"))
        .number(QStringLiteral("B1"), QStringLiteral("12.5"))
        .number(QStringLiteral("C1"), QStringLiteral("43831"), date)
        .number(QStringLiteral("D1"), QStringLiteral("-1234.567"), money)
        .number(QStringLiteral("E1"), QStringLiteral("0.00042"), custom)
        .number(QStringLiteral("F1"), QStringLiteral("0.75"), time)
        .boolean(QStringLiteral("A2"), true)
        .error(QStringLiteral("B2"), QStringLiteral("#DIV/0!"))
        .inlineString(QStringLiteral("C2"), QStringLiteral("inline \u00E9"))
        .formulaString(QStringLiteral("D2"), QStringLiteral("A1&\"x\""), QStringLiteral("Depthx"))
        .sharedRich(QStringLiteral("E2"), QStringLiteral("<x:r><x:t>rich</x:t></x:r><x:rPh><x:t>ph</x:t></x:rPh><x:t>_x0041_</x:t>"))
        .styledEmpty(QStringLiteral("F2"), custom)
        .number(QStringLiteral("XFD1048576"), QStringLiteral("1"))
        .rawRow(0, QStringLiteral("<x:row><x:c><x:v>5</x:v></x:c><x:c t=\"b\"><x:v>0</x:v></x:c></x:row>"));
    // A chart sheet sits between the two worksheets.
    w.chartSheet(QStringLiteral("Chart"));
    // The second worksheet's name differs from the first only in case.
    w.sheet(QStringLiteral("readings"))
        .number(QStringLiteral("A1"), QStringLiteral("1E+300"))
        .shared(QStringLiteral("B1"), QStringLiteral("second"));
    // The workbook is packaged with the 1904 date system set.
    return w.date1904().package();
}

// One sheet with the number 3 in A1. It is also the base of the damaged-cell seed.
QByteArray smallWorkbook()
{
    testing::XlsxWriter w;
    w.sheet(QStringLiteral("Sheet1")).number(QStringLiteral("A1"), QStringLiteral("3"));
    return w.package();
}

// ---- packages

QByteArray oddPackage()
{
    // An explicit folder entry of no bytes, a path whose folders have no entries of their own,
    // 3000 bytes of one value, and a name outside ASCII.
    platform::zip::ZipWriter zip;
    zip.add(QStringLiteral("folder/"), QByteArray());
    zip.add(QStringLiteral("folder/a.txt"), QByteArray("alpha"));
    zip.add(QStringLiteral("b/c/d.bin"), QByteArray(3000, '\x7f'));
    zip.add(QStringLiteral("\u00E9t\u00E9.xml"), QByteArray("<x/>"));
    return zip.finish();
}

// The smallest package with one entry, used whole and as the source of every cut.
QByteArray oneEntryPackage()
{
    platform::zip::ZipWriter zip;
    zip.add(QStringLiteral("a.txt"), QByteArray("x"));
    return zip.finish();
}

// Every cut of the package shorter than itself, each bytes once.
void addCuts(std::vector<Seed>& out, const char* name, const QByteArray& package)
{
    // Equal cuts are kept once, under the index of the first. Even indexes are named start and odd
    // ones end, with the size padded to three digits, as in one-entry-start-007.zip.
    std::set<QByteArray> seen;
    const std::vector<QByteArray> cuts = testing::tiny::cutsOf(package, package.size() - 1);
    for (std::size_t i = 0; i < cuts.size(); ++i)
        if (seen.insert(cuts[i]).second)
            out.push_back({QStringLiteral("%1-%2-%3.zip")
                               .arg(QLatin1String(name), QLatin1String(i % 2 ? "end" : "start"))
                               .arg(cuts[i].size(), 3, 10, QLatin1Char('0')),
                           cuts[i], false});
}

// ---- hostile packages, small

namespace hostile = testing::hostile;

QByteArray textDocument(const std::vector<hostile::Part>& more = {})
{
    // The sound text document, with any extra parts appended after its own.
    std::vector<hostile::Part> parts = hostile::documentParts(hostile::mainPart("<w:p><w:r><w:t>sound text</w:t></w:r></w:p>"));
    parts.insert(parts.end(), more.begin(), more.end());
    return hostile::packageOf(parts);
}

// A document showing a small picture once by each way a text shows pictures: sound.
std::vector<Seed> pictureWaySeeds()
{
    // The picture is compressed once, and the same part serves every seed.
    const platform::zip::CompressedPart png = platform::zip::compressPart(pngBytes(4, 2, Qt::blue));
    std::vector<Seed> out;
    int n = 0;
    // One seed per picture path, numbered from 1 in the order of kPicturePaths.
    for (const hostile::PicturePath path : hostile::kPicturePaths)
        out.push_back({QStringLiteral("picture-way-%1.docx").arg(++n),
                       hostile::packageOf(hostile::documentParts(hostile::mainPart(hostile::pictureParagraph(path, 2)), png))});
    return out;
}

// Documents whose package is hostile: each is refused.
std::vector<Seed> hostileDocumentSeeds()
{
    const platform::zip::CompressedPart item = platform::zip::compressPart("<item/>");
    // The damaged text swaps sound for SOUND, which has the same length, after the checksum was
    // taken. The name with a NUL is given its length, 14, so the byte array keeps the NUL and what
    // follows it.
    return {
        {QStringLiteral("hostile-damaged-text.docx"),
         hostile::damagedAfterChecksum(textDocument(), QStringLiteral("word/document.xml"), "sound", "SOUND"), false},
        {QStringLiteral("hostile-carried-checksum.docx"), textDocument({{"custom/item.xml", hostile::withWrongChecksum(item)}}), false},
        {QStringLiteral("hostile-overlap.docx"),
         hostile::packageWithOverlap(hostile::documentParts(hostile::mainPart("<w:p/>")), 3, platform::zip::compressPart(QByteArray(512, 'c'))),
         false},
        {QStringLiteral("hostile-case-twice.docx"), textDocument({{"word/Document.xml", hostile::mainPart("<w:p/>")}}), false},
        {QStringLiteral("hostile-nul-name.docx"), textDocument({{QByteArray("custom/a\0b.xml", 14), item}}), false},
    };
}

// Bare packages a reader must refuse: their entries overlap, a part's bytes are not what it
// states, names no package holds, a zip64 count beyond its 16-bit one.
std::vector<Seed> hostilePackageSeeds()
{
    namespace tiny = testing::tiny;
    const QByteArray text = "<x>sound</x>";
    const platform::zip::CompressedPart part = platform::zip::compressPart(text);
    const auto one = [&](const QByteArray& name, const platform::zip::CompressedPart& p) { return hostile::packageOf({{name, p}}); };
    QByteArray chain;
    chain = tiny::withDirectory(chain, tiny::appendOverlapping(chain, {"a.bin", "b.bin"}, part.deflated, part.crc, static_cast<quint32>(part.size)));
    // An empty directory in zip64 form. The two replacements below set the zip64 record's two
    // 64-bit entry counts to 200000 and the classic end record's two 16-bit counts to 3, both at
    // offsets counted back from the end.
    QByteArray zip64 = tiny::withDirectory(QByteArray(), {}, true);
    zip64.replace(zip64.size() - 22 - 20 - 56 + 24, 16, tiny::le<quint64>(200000) + tiny::le<quint64>(200000));
    zip64.replace(zip64.size() - 22 + 8, 4, tiny::le<quint16>(3) + tiny::le<quint16>(3));
    // The NUL name is built with its length, 7, so the NUL stays in. The longer part holds more
    // bytes than the size it states, which is that of the text alone.
    return {
        {QStringLiteral("hostile-overlap.zip"), chain, false},
        {QStringLiteral("hostile-checksum.zip"), one("a.xml", hostile::withWrongChecksum(part)), false},
        {QStringLiteral("hostile-longer.zip"), one("a.xml", hostile::statingLess(text + "<more/>", text.size())), false},
        {QStringLiteral("hostile-case-twice.zip"), hostile::packageOf({{"a/B.xml", part}, {"A/b.xml", part}}), false},
        {QStringLiteral("hostile-nul-name.zip"), one(QByteArray("a\0b.xml", 7), part), false},
        {QStringLiteral("hostile-zip64-count.zip"), zip64, false},
    };
}

} // namespace

std::vector<Seed> itemFileSeeds()
{
    using items::ALogKind;
    using items::PanelKind;
    std::vector<Seed> out;
    for (const char* name : {"bare-panel.dfd", "full-alog.dfd", "mixed.dfd"}) {
        // A fixture that cannot be opened is skipped without notice, so the seeds taken from files
        // depend on the fixture folder the build names.
        QFile f(QStringLiteral(TOVU_FIXTURES_DIR "/items/") + QLatin1String(name));
        if (f.open(QIODevice::ReadOnly))
            out.push_back({QString::fromLatin1(name), f.readAll()});
    }
    // Built with the record writer. samples.dfd has one panel and three ALogs numbered 1 to 4, and
    // cyrillic.dfd is written in code page 1251 instead of 1252.
    out.push_back({QStringLiteral("samples.dfd"),
                   itemsFile({{test::fullItem(3, false), PanelKind}, {test::sampleALog(), ALogKind},
                              {test::sampleALogWithDac(), ALogKind}, {test::annotatedALog(), ALogKind}})});
    out.push_back({QStringLiteral("full-items.dfd"),
                   itemsFile({{test::fullItem(1, true), ALogKind}, {test::fullItem(2, false), PanelKind},
                              {test::fullItem(40, true), ALogKind}})});
    out.push_back({QStringLiteral("cyrillic.dfd"), itemsFile({{test::annotatedALog(), ALogKind}}, 1251)});
    return out;
}

std::vector<Seed> docxSeeds()
{
    std::vector<Seed> out = {{QStringLiteral("report.docx"), reportDocument()},
                             {QStringLiteral("foreign.docx"), foreignDocument()},
                             {QStringLiteral("chart-and-fields.docx"), chartAndFieldsDocument()}};
    // Each vector is copied by value into more, then appended after the three built documents.
    for (std::vector<Seed> more : {pictureWaySeeds(), hostileDocumentSeeds()})
        out.insert(out.end(), more.begin(), more.end());
    return out;
}

std::vector<Seed> xlsxSeeds()
{
    // The damaged cell changes 3 to 8 after the checksum was taken, keeping the part's length.
    return {{QStringLiteral("readings.xlsx"), workbook()},
            {QStringLiteral("small.xlsx"), smallWorkbook()},
            {QStringLiteral("hostile-damaged-cell.xlsx"),
             hostile::damagedAfterChecksum(smallWorkbook(), QStringLiteral("xl/worksheets/sheet1.xml"), "<x:v>3<", "<x:v>8<"), false}};
}

// Pictures with records the player leaves to the general converter: an ellipse, a small
// bitmap, text and states saved and restored among the writer's records.
std::vector<Seed> convertedPictures()
{
    namespace emf = testing::emf;
    // The own picture is a single rectangle, and withRecords then splices further records into it.
    EmfWriter w(QSize(100, 100), QStringLiteral("converted"));
    w.rectangle(10, 10, 90, 90);
    const QByteArray own = w.finish();
    // The bitmap's data size is 8*8*3 = 192, three bytes per pixel of an 8 by 8 picture at 24
    // bits. The restore with -1 returns to the state that the leading SAVEDC stored.
    const QByteArray mixed = emf::record(EMR_SAVEDC) + emf::ellipse(20, 20, 80, 80) +
                             emf::stretchedBitmap(8, 8, 24, 0, 8 * 8 * 3) + emf::text(QStringLiteral("A-scan")) +
                             emf::record(EMR_RESTOREDC, emf::fields({-1}));
    return {{QStringLiteral("ellipse.emf"), emf::withRecords(own, emf::ellipse(20, 20, 80, 80), 1)},
            {QStringLiteral("bitmap-and-text.emf"), emf::withRecords(own, mixed, 5)}};
}

std::vector<Seed> emfSeeds()
{
    // The A-scan pictures come first, then the converted ones, then the every-record picture.
    std::vector<Seed> out = aScanPictures();
    for (Seed& s : convertedPictures())
        out.push_back(std::move(s));
    out.push_back({QStringLiteral("every-record.emf"), everyRecordEmf()});
    return out;
}

std::vector<Seed> zipSeeds()
{
    // Every document and workbook seed is also a zip seed. After them come the hand-built
    // packages, their cuts and the hostile packages.
    std::vector<Seed> out = docxSeeds();
    for (Seed& s : xlsxSeeds())
        out.push_back(std::move(s));
    out.push_back({QStringLiteral("odd-names.zip"), oddPackage()});
    out.push_back({QStringLiteral("one-entry.zip"), oneEntryPackage()});
    out.push_back({QStringLiteral("one-entry-zip64.zip"), testing::tiny::storedZip64Package()});
    addCuts(out, "one-entry", oneEntryPackage());
    addCuts(out, "one-entry-zip64", testing::tiny::storedZip64Package());
    for (Seed& s : hostilePackageSeeds())
        out.push_back(std::move(s));
    return out;
}

std::vector<Seed> editSeeds()
{
    // The steps as the target reads them, behind the byte that picks the document (each
    // has another kind of block first): an operation byte, then its own bytes.
    const auto bytes = [](std::initializer_list<int> values, int document = 0) {
        // The first byte picks the document. Each value then becomes one byte, so a value above
        // 127 turns into a negative char but keeps its bit pattern.
        QByteArray out(1, static_cast<char>(document));
        for (const int v : values)
            out += static_cast<char>(v);
        return out;
    };
    std::vector<Seed> out;
    // Each named seed starts with its operation byte, from 0 for the range delete to 6 for
    // select-then-table, followed by that operation's own bytes.
    out.push_back({QStringLiteral("range-delete.bin"), bytes({0, 0, 3, 0, 40, 0, 0})});
    out.push_back({QStringLiteral("caption-before-table.bin"), bytes({1, 1, 2, 1})});
    out.push_back({QStringLiteral("marks-to-blanks.bin"), bytes({2, 0, 1, 0, 0})});
    out.push_back({QStringLiteral("tables-add.bin"), bytes({3, 0, 5, 0, 5, 1, 1})});
    out.push_back({QStringLiteral("paragraph-at-start.bin"), bytes({5, 10, 2})});
    out.push_back({QStringLiteral("select-then-table.bin"), bytes({6, 0, 12, 0, 20, 4, 0, 5, 2})});
    // Every insertion point in the first document; in the others, where the selection
    // stands at first (the start) and the start of the document, next to their first block.
    for (int document = 0; document < 7; ++document)
        for (int point = 0; point < 12; ++point)
            for (int text : {0, 1})
                if (document == 0 || point == 5 || point == 6 || point == 7 || point == 10)
                    out.push_back({QStringLiteral("table-at-%1-%2-%3.bin").arg(document).arg(point).arg(text), bytes({4, 0, point, text}, document)});
    // The loop above adds 24 seeds for document 0 (twelve points, each with text 0 and 1) and 8
    // for each of the six others, 72 in all. This loop adds operation 7 once for each output from
    // 0 to 7.
    for (int output = 0; output < 8; ++output)
        out.push_back({QStringLiteral("output-%1.bin").arg(output), bytes({7, output, 0, 0, 8, 0})});
    // Several operations chained in one seed, starting with the caption step.
    out.push_back({QStringLiteral("mixed.bin"), bytes({1, 1, 2, 1, 7, 0, 2, 0, 2, 0, 1, 4, 1, 10, 0, 0, 0, 30, 0, 90, 1, 3, 8, 6})});
    return out;
}

std::vector<Seed> seedsFor(const QString& target)
{
    // The map is built on the first call. Both docx targets share one maker, and each call runs
    // its maker anew.
    static const std::map<QString, std::vector<Seed> (*)()> makers = {
        {QStringLiteral("items"), itemFileSeeds}, {QStringLiteral("docx_open_save"), docxSeeds},
        {QStringLiteral("docx_layout"), docxSeeds}, {QStringLiteral("xlsx"), xlsxSeeds},
        {QStringLiteral("emf"), emfSeeds},          {QStringLiteral("zip"), zipSeeds},
        {QStringLiteral("edits"), editSeeds},
    };
    const auto it = makers.find(target);
    // An unknown name gets an empty list, not an error.
    return it == makers.end() ? std::vector<Seed>{} : it->second();
}

QByteArray itemFileDictionary()
{
    // A set keeps the keys sorted and each one once, whether it comes from the two fixed keys or
    // from the field table.
    std::set<std::string> keys = {"AS", "PS"};
    for (const items::RecordField& f : items::recordFields())
        keys.insert(std::string(f.fileKey));
    QByteArray out = "# The keys of the saved-items file, written by the seed generator from the reader's table.\n";
    // Each entry is a quoted key followed by a comma.
    for (const std::string& k : keys)
        out += "\"" + QByteArray::fromStdString(k) + ",\"\n";
    // Then come a CR LF line end, the limits of a 16-bit integer, a number near the largest
    // double, and nan.
    out += "\"\\x0d\\x0a\"\n\"-32768\"\n\"32767\"\n\"1e308\"\n\"nan\"\n";
    return out;
}

} // namespace tovu::fuzz
