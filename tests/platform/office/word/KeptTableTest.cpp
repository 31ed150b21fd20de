// Tables whose cells hold what a plain table cannot (pictures, links, fields, breaks,
// bookmarks, content controls, nested tables, anything unknown) are kept whole: a re-save
// writes them as the file had them, and the pages, the text and the Tables collection
// still read them.
#include "CellContentPackage.h"
#include "WordTestSupport.h"

#include "platform/office/word/Document.h"
#include "platform/office/word/DocxReader.h"
#include "platform/office/word/DocxWriter.h"
#include "platform/office/word/Range.h"
#include "platform/office/word/WordError.h"
#include "platform/zip/ZipArchive.h"

#include <QDir>
#include <QImage>
#include <QMap>
#include <functional>
#include <QFile>
#include <QRegularExpression>

namespace tovu::platform::word::test {
namespace {

class KeptTableTest : public WordTest {
protected:
    // The package opened as a document and saved again; answers the saved package.
    QByteArray openAndSave(const QByteArray& package, const QString& name)
    {
        const QString path = file(name + QStringLiteral(".docx"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(package);
        f.close();
        auto opened = app->documents().open(path);
        const QString again = file(name + QStringLiteral("-again.docx"));
        opened->saveAs(again);
        opened->close(false);
        QFile g(again);
        EXPECT_TRUE(g.open(QIODevice::ReadOnly));
        return g.readAll();
    }

    // The package opened as a document.
    std::shared_ptr<Document> open(const QByteArray& package, const QString& name)
    {
        const QString path = file(name + QStringLiteral(".docx"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(package);
        f.close();
        return app->documents().open(path);
    }
};

QString documentXml(const QByteArray& package)
{
    return QString::fromUtf8(zip::ZipReader(package).read(QStringLiteral("word/document.xml")));
}

TEST_F(KeptTableTest, TheTableComesOutOfASaveAsTheFileHadIt)
{
    const QByteArray saved = openAndSave(cellContentPackage(), QStringLiteral("cells"));
    const QString doc = documentXml(saved);
    for (const char* kept : {
             "<w:bookmarkStart w:id=\"1\" w:name=\"InCell\"/>",
             "<a:blip r:embed=\"rId5\"/>",
             "<a:blip r:embed=\"rId7\"/>",
             "<wp:anchor ",
             "<w:hyperlink r:id=\"rId6\">",
             "<w:instrText xml:space=\"preserve\"> PAGE </w:instrText>",
             "<w:fldSimple w:instr=\" NUMPAGES \">",
             "<w:r><w:br/></w:r>",
             "<w:t>Plain</w:t>",
         })
        EXPECT_TRUE(doc.contains(QLatin1String(kept))) << kept;
    // The relationships the kept table refers to, and the pictures' parts, go with it.
    zip::ZipReader z(saved);
    const QString rels = QString::fromUtf8(z.read(QStringLiteral("word/_rels/document.xml.rels")));
    EXPECT_TRUE(rels.contains(QStringLiteral("Id=\"rId5\""))) << rels.toStdString();
    EXPECT_TRUE(rels.contains(QStringLiteral("Target=\"https://example.org/cell\""))) << rels.toStdString();
    EXPECT_TRUE(z.contains(QStringLiteral("word/media/inline.png")));
    EXPECT_TRUE(z.contains(QStringLiteral("word/media/floating.png")));
}

// Our reader sees in the cells what the file has there, before a save and after it.
TEST_F(KeptTableTest, OurReaderSeesTheSameCellContentBeforeAndAfterASave)
{
    const auto original = readDocx(cellContentPackage());
    const KeptCellContent before = keptCellContent(*original);
    EXPECT_EQ(before.tables, 1);
    EXPECT_EQ(before.inlinePictures, 1);
    EXPECT_EQ(before.floatingPictures, 1);
    EXPECT_EQ(before.pictureBytes, pngBytes(30, 20, Qt::red).size() + pngBytes(30, 20, Qt::blue).size());
    EXPECT_EQ(before.links, QStringList{QStringLiteral("https://example.org/cell")});
    EXPECT_EQ(before.fields, 2) << "PAGE and NUMPAGES";
    EXPECT_EQ(before.lineBreaks, 1);
    EXPECT_EQ(before.text, QString::fromUtf16(u"Plain\rPicture \x0BSite\tPage  of \rFloating\r"));
    // The main text around the table is read as ever.
    EXPECT_EQ(paragraphTexts(*open(cellContentPackage(), QStringLiteral("text"))),
              (QStringList{QStringLiteral("Before"), QString(QChar(kObjectChar)), QStringLiteral("After")}));

    const auto again = readDocx(openAndSave(cellContentPackage(), QStringLiteral("again")));
    EXPECT_EQ(keptCellContent(*again), before);
}

// Each thing a plain cell cannot hold keeps its table whole, and a save writes it back;
// text in one font, with tabs, over paragraphs of one format, stays a plain table.
TEST_F(KeptTableTest, WhatAPlainCellCannotHoldKeepsItsTable)
{
    const auto p = [](const char* runs) { return QStringLiteral("<w:p>%1</w:p>").arg(QLatin1String(runs)); };
    struct Case {
        const char* what;
        QString cell;
        const char* kept;  // what the save must still hold; null for a plain table
    } cases[] = {
        {"text and a tab", p("<w:r><w:t>a</w:t><w:tab/><w:t>b</w:t></w:r>"), nullptr},
        {"two paragraphs", p("<w:r><w:t>a</w:t></w:r>") + p("<w:r><w:t>b</w:t></w:r>"), nullptr},
        {"spelling marks", p("<w:proofErr w:type=\"spellStart\"/><w:r><w:t>a</w:t></w:r><w:proofErr w:type=\"spellEnd\"/>"), nullptr},
        {"an inline picture", p("<w:r><w:drawing><wp:inline><wp:extent cx=\"127000\" cy=\"63500\"/><wp:docPr id=\"3\" name=\"P\"/><a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><pic:pic><pic:blipFill><a:blip r:embed=\"rId5\"/></pic:blipFill></pic:pic></a:graphicData></a:graphic></wp:inline></w:drawing></w:r>"),
         "<a:blip r:embed=\"rId5\"/>"},
        {"a link", p("<w:hyperlink r:id=\"rId6\"><w:r><w:t>x</w:t></w:r></w:hyperlink>"), "<w:hyperlink r:id=\"rId6\">"},
        {"a link to a bookmark", p("<w:hyperlink w:anchor=\"Here\"><w:r><w:t>x</w:t></w:r></w:hyperlink>"), "w:anchor=\"Here\""},
        {"a simple field", p("<w:fldSimple w:instr=\" DATE \"><w:r><w:t>1.1.2000</w:t></w:r></w:fldSimple>"), "<w:fldSimple w:instr=\" DATE \">"},
        {"a complex field", p("<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText> AUTHOR </w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"end\"/></w:r>"),
         "<w:instrText> AUTHOR </w:instrText>"},
        {"a line break", p("<w:r><w:t>a</w:t><w:br/><w:t>b</w:t></w:r>"), "<w:br/>"},
        {"a column break", p("<w:r><w:br w:type=\"column\"/></w:r>"), "<w:br w:type=\"column\"/>"},
        {"a page break", p("<w:r><w:br w:type=\"page\"/></w:r>"), "<w:br w:type=\"page\"/>"},
        {"a carriage return", p("<w:r><w:t>a</w:t><w:cr/></w:r>"), "<w:cr/>"},
        {"a soft hyphen", p("<w:r><w:t>ab</w:t><w:softHyphen/><w:t>cd</w:t></w:r>"), "<w:softHyphen/>"},
        {"a non-breaking hyphen", p("<w:r><w:t>ab</w:t><w:noBreakHyphen/></w:r>"), "<w:noBreakHyphen/>"},
        {"a symbol", p("<w:r><w:sym w:font=\"Wingdings\" w:char=\"F04A\"/></w:r>"), "<w:sym "},
        {"a bookmark", p("<w:bookmarkStart w:id=\"7\" w:name=\"Cell\"/><w:r><w:t>a</w:t></w:r><w:bookmarkEnd w:id=\"7\"/>"), "w:name=\"Cell\""},
        {"a bookmark beside the paragraphs", QStringLiteral("<w:bookmarkStart w:id=\"8\" w:name=\"Beside\"/>") + p("<w:r><w:t>a</w:t></w:r>") + QStringLiteral("<w:bookmarkEnd w:id=\"8\"/>"),
         "w:name=\"Beside\""},
        {"a content control", QStringLiteral("<w:sdt><w:sdtPr><w:alias w:val=\"Box\"/></w:sdtPr><w:sdtContent>") + p("<w:r><w:t>a</w:t></w:r>") + QStringLiteral("</w:sdtContent></w:sdt>"),
         "<w:alias w:val=\"Box\"/>"},
        {"a content control in the text", p("<w:sdt><w:sdtPr><w:alias w:val=\"Run\"/></w:sdtPr><w:sdtContent><w:r><w:t>a</w:t></w:r></w:sdtContent></w:sdt>"),
         "<w:alias w:val=\"Run\"/>"},
        {"a nested table", oneCellTable(p("<w:r><w:t>inner</w:t></w:r>")) + p(""), "<w:t>inner</w:t></w:r></w:p></w:tc></w:tr></w:tbl>"},
        {"a smart tag", p("<w:smartTag w:uri=\"urn:x\" w:element=\"place\"><w:r><w:t>Oslo</w:t></w:r></w:smartTag>"), "<w:smartTag w:uri=\"urn:x\""},
        {"inserted text", p("<w:ins w:id=\"1\" w:author=\"A\"><w:r><w:t>new</w:t></w:r></w:ins>"), "<w:ins w:id=\"1\" w:author=\"A\">"},
        {"an unknown element", p("<w:customXml w:element=\"k\"><w:r><w:t>a</w:t></w:r></w:customXml>"), "<w:customXml w:element=\"k\">"},
        {"runs of two fonts", p("<w:r><w:rPr><w:b/></w:rPr><w:t>bold</w:t></w:r><w:r><w:t> plain</w:t></w:r>"), "<w:t> plain</w:t>"},
        {"paragraphs of two formats", p("<w:pPr><w:jc w:val=\"center\"/></w:pPr><w:r><w:t>a</w:t></w:r>") + p("<w:r><w:t>b</w:t></w:r>"),
         "<w:jc w:val=\"center\"/></w:pPr><w:r><w:t>a</w:t></w:r></w:p><w:p><w:r><w:t>b</w:t></w:r></w:p>"},
    };
    for (const Case& c : cases) {
        const QByteArray package = packageWithBody(oneCellTable(c.cell));
        const auto model = readDocx(package);
        const KeptCellContent seen = keptCellContent(*model);
        EXPECT_EQ(seen.tables, c.kept ? 1 : 0) << c.what;
        const auto reopened = open(package, QStringLiteral("counted"));
        EXPECT_EQ(reopened->tables().count(), 1) << c.what;
        // Its pages are laid out, what the cell holds among them.
        EXPECT_NO_THROW(reopened->saveAs(file(QStringLiteral("case.pdf")), SaveFormat::Pdf)) << c.what;
        EXPECT_NO_THROW(reopened->saveAs(file(QStringLiteral("case.htm")), SaveFormat::Html)) << c.what;
        reopened->close(false);
        const QString saved = documentXml(openAndSave(package, QStringLiteral("case")));
        if (c.kept) {
            EXPECT_TRUE(saved.contains(QLatin1String(c.kept))) << c.what << "\n" << saved.toStdString();
        }
    }
}
// Saved as HTML, the pictures in the cells are written beside the page and shown there.
TEST_F(KeptTableTest, AnHtmlSaveShowsThePicturesInTheCells)
{
    auto d = open(cellContentPackage(), QStringLiteral("page"));
    const QString page = file(QStringLiteral("cells.htm"));
    d->saveAs(page, SaveFormat::Html);
    QFile f(page);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(f.readAll());
    QStringList sources;
    static const QRegularExpression src(QStringLiteral("<img src=\"([^\"]*)\""));
    for (auto it = src.globalMatch(html); it.hasNext();)
        sources << it.next().captured(1);
    EXPECT_EQ(sources, (QStringList{QStringLiteral("cells_files/image001.png"), QStringLiteral("cells_files/image002.png")})) << html.toStdString();
    const QDir folder(file(QStringLiteral("cells_files")));
    EXPECT_EQ(QImage(folder.filePath(QStringLiteral("image001.png"))).pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(QImage(folder.filePath(QStringLiteral("image002.png"))).pixelColor(0, 0), QColor(Qt::blue));
    // Inside the table, with the cells' text around them.
    const qsizetype table = html.indexOf(QStringLiteral("<table"));
    ASSERT_GE(table, 0);
    EXPECT_LT(table, html.indexOf(QStringLiteral("<img")));
    EXPECT_LT(html.lastIndexOf(QStringLiteral("<img")), html.indexOf(QStringLiteral("</table>")));
    for (const char* text : {"Plain", "Picture", "Site", "Floating"})
        EXPECT_TRUE(html.contains(QLatin1String(text))) << text;
    // The text saves hold the cells' text too.
    d->saveAs(file(QStringLiteral("cells.txt")), SaveFormat::Text);
    QFile t(file(QStringLiteral("cells.txt")));
    ASSERT_TRUE(t.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromLatin1(t.readAll()).toStdString(), "Before\r\nPlain\tPicture  Site\tPage 1 of 1 Floating\r\nAfter\r\n");
}

// A table kept whole is counted and read like any other; a change through the table is
// refused with the reason, as it would lose what the table holds, while a replace edits
// the text of its cells in place and keeps everything else.
TEST_F(KeptTableTest, AKeptTableRefusesChangesButTakesAReplace)
{
    auto d = open(cellContentPackage(), QStringLiteral("edit"));
    ASSERT_EQ(d->tables().count(), 1);
    Table t = d->tables().item(1);
    EXPECT_EQ(t.rows(), 1);
    EXPECT_EQ(t.columns(), 2);
    EXPECT_EQ(t.cellText(1, 1), QStringLiteral("Plain"));
    EXPECT_EQ(t.cellText(1, 2), QStringLiteral("Picture \rSite\tPage  of \rFloating"));
    EXPECT_TRUE(t.borders());
    EXPECT_THROW(t.cellText(2, 1), WordError);
    for (const auto& change : std::initializer_list<std::function<void()>>{
             [&] { t.setCellText(1, 1, QStringLiteral("changed")); },
             [&] { t.setCellShading(1, 1, 255); },
             [&] { t.setBorders(false); },
             [&] { t.setHeadingRows(1); },
             [&] { t.setAutoFit(false); },
         }) {
        try {
            change();
            ADD_FAILURE() << "a kept table was changed";
        } catch (const WordError& e) {
            EXPECT_TRUE(e.description().contains(QStringLiteral("kept as the file has it"))) << e.description().toStdString();
        }
    }
    Find find = d->content().find();
    find.setText(QStringLiteral("Plain"));
    find.replacement().setText(QStringLiteral("Changed"));
    EXPECT_TRUE(find.execute(ReplaceMode::All));
    EXPECT_EQ(t.cellText(1, 1), QStringLiteral("Changed"));
    find.setText(QStringLiteral("After"));
    find.replacement().setText(QStringLiteral("Later"));
    EXPECT_TRUE(find.execute(ReplaceMode::All));
    const QString path = file(QStringLiteral("edited.docx"));
    d->saveAs(path);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray saved = f.readAll();
    const QString xml = documentXml(saved);
    EXPECT_FALSE(xml.contains(QStringLiteral("Plain")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<w:t xml:space=\"preserve\">Changed</w:t>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<w:t>Later</w:t>")));
    KeptCellContent expected = keptCellContent(*readDocx(cellContentPackage()));
    expected.text.replace(QStringLiteral("Plain"), QStringLiteral("Changed"));
    EXPECT_EQ(keptCellContent(*readDocx(saved)), expected);
}

// Bookmarks the program adds are numbered past those a kept table carries: two bookmarks of
// one number would have the other word processors end one at the other's end.
TEST_F(KeptTableTest, OurBookmarksNeverTakeTheNumberOfOneInAKeptTable)
{
    auto d = open(cellContentPackage(), QStringLiteral("marks"));
    d->bookmarks().add(QStringLiteral("Ours"), d->range(0, 6));
    d->bookmarks().add(QStringLiteral("Second"), d->range(1, 3));
    const QString path = file(QStringLiteral("marks-saved.docx"));
    d->saveAs(path);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString xml = documentXml(f.readAll());
    static const QRegularExpression start(QStringLiteral("<w:bookmarkStart w:id=\"(\\d+)\" w:name=\"([^\"]+)\""));
    QMap<QString, QString> names;  // by number
    for (auto it = start.globalMatch(xml); it.hasNext();) {
        const auto m = it.next();
        EXPECT_FALSE(names.contains(m.captured(1))) << "number " << m.captured(1).toStdString() << " taken twice";
        names[m.captured(1)] = m.captured(2);
    }
    EXPECT_EQ(names.size(), 3) << xml.toStdString();
    EXPECT_EQ(names.value(QStringLiteral("1")), QStringLiteral("InCell"));
}

}  // namespace
}  // namespace tovu::platform::word::test
