// Paragraphs holding what the model cannot hold (smart tags, fields other than page numbers
// and merge fields, tracked insertions, content controls, symbols, unknown run content) are
// kept whole, as tables are; soft and non-breaking hyphens are characters of the text. Tables
// and other elements of headers and footers are kept too. A re-save writes all of it back,
// and the pages and the text saves still show it.
#include "CellContentPackage.h"
#include "WordTestSupport.h"

#include "platform/office/word/Document.h"
#include "platform/office/word/DocxReader.h"
#include "platform/office/word/DocxWriter.h"
#include "platform/office/word/Find.h"
#include "platform/office/word/Range.h"
#include "platform/office/word/Shapes.h"
#include "platform/zip/ZipArchive.h"
#include "support/PackageEdit.h"

#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace tovu::platform::word::test {
namespace {

class KeptParagraphTest : public WordTest {
protected:
    std::shared_ptr<Document> open(const QByteArray& package, const QString& name)
    {
        const QString path = file(name + QStringLiteral(".docx"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(package);
        f.close();
        return app->documents().open(path);
    }

    QByteArray save(Document& d, const QString& name)
    {
        const QString path = file(name + QStringLiteral("-saved.docx"));
        d.saveAs(path);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }

    // The document's text as a text save writes it.
    QString textSave(Document& d, const QString& name)
    {
        const QString path = file(name + QStringLiteral(".txt"));
        d.saveAs(path, SaveFormat::Text);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QString::fromLatin1(f.readAll());
    }
};

QString partXml(const QByteArray& package, const QString& name)
{
    return QString::fromUtf8(zip::ZipReader(package).read(name));
}

// Every XML part of a package is well formed, its prefixes declared.
void expectWellFormed(const QByteArray& package, const char* what)
{
    zip::ZipReader z(package);
    for (const QString& name : z.names()) {
        if (!name.endsWith(QStringLiteral(".xml")) && !name.endsWith(QStringLiteral(".rels")))
            continue;
        QXmlStreamReader x(z.read(name));
        while (!x.atEnd())
            x.readNext();
        EXPECT_FALSE(x.hasError()) << what << ": " << name.toStdString() << ": " << x.errorString().toStdString();
    }
}

// The header part a save wrote (ours are named tvheader<n>.xml).
QString savedHeader(const QByteArray& package)
{
    const zip::ZipReader z(package);
    for (const QString& name : z.names())
        if (name.startsWith(QStringLiteral("word/tvheader")) && name.endsWith(QStringLiteral(".xml")))
            return QString::fromUtf8(z.read(name));
    return {};
}

QString p(const QString& content)
{
    return QStringLiteral("<w:p>%1</w:p>").arg(content);
}

const QString kComplexDate = QStringLiteral(
    "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText xml:space=\"preserve\"> DATE \\@ \"d.M.yyyy\" </w:instrText></w:r>"
    "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>2.3.2026</w:t></w:r><w:r><w:fldChar w:fldCharType=\"end\"/></w:r>");

struct Case {
    const char* what;
    QString paragraph;
    const char* kept;   // what the save must still hold
    const char* shown;  // the paragraph's text in a text save, before and after the save
};

const std::vector<Case>& bodyCases()
{
    static const std::vector<Case> cases = {
        {"a smart tag", p(QStringLiteral("<w:smartTag w:uri=\"urn:x\" w:element=\"place\"><w:r><w:t>Oslo</w:t></w:r></w:smartTag>")),
         "<w:smartTag w:uri=\"urn:x\" w:element=\"place\">", "Oslo"},
        {"a simple date field", p(QStringLiteral("<w:r><w:t xml:space=\"preserve\">On </w:t></w:r><w:fldSimple w:instr=\" DATE \"><w:r><w:t>1.1.2026</w:t></w:r></w:fldSimple>")),
         "<w:fldSimple w:instr=\" DATE \">", "On 1.1.2026"},
        {"a complex date field", p(QStringLiteral("<w:r><w:t xml:space=\"preserve\">On </w:t></w:r>") + kComplexDate),
         "<w:instrText xml:space=\"preserve\"> DATE \\@ \"d.M.yyyy\" </w:instrText>", "On 2.3.2026"},
        {"a complex merge field", p(QStringLiteral("<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText> MERGEFIELD Name </w:instrText></w:r>"
                                                   "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>\u00ABName\u00BB</w:t></w:r><w:r><w:fldChar w:fldCharType=\"end\"/></w:r>")),
         "<w:instrText> MERGEFIELD Name </w:instrText>", "\u00ABName\u00BB"},
        {"a soft hyphen", p(QStringLiteral("<w:r><w:t>co</w:t><w:softHyphen/><w:t>operate</w:t></w:r>")), "<w:softHyphen/>", "cooperate"},
        {"a non-breaking hyphen", p(QStringLiteral("<w:r><w:t>co</w:t><w:noBreakHyphen/><w:t>op</w:t></w:r>")), "<w:noBreakHyphen/>", "co-op"},
        {"a tracked insertion", p(QStringLiteral("<w:r><w:t xml:space=\"preserve\">old </w:t></w:r><w:ins w:id=\"1\" w:author=\"A\" w:date=\"2026-01-01T00:00:00Z\"><w:r><w:t>new</w:t></w:r></w:ins>")),
         "<w:ins w:id=\"1\" w:author=\"A\" w:date=\"2026-01-01T00:00:00Z\">", "old new"},
        {"a symbol", p(QStringLiteral("<w:r><w:t xml:space=\"preserve\">Tick </w:t></w:r><w:r><w:sym w:font=\"Wingdings\" w:char=\"F0FC\"/></w:r>")),
         "<w:sym w:font=\"Wingdings\" w:char=\"F0FC\"/>", "Tick "},
        {"a content control", p(QStringLiteral("<w:sdt><w:sdtPr><w:alias w:val=\"Name\"/></w:sdtPr><w:sdtContent><w:r><w:t>Filled</w:t></w:r></w:sdtContent></w:sdt>")),
         "<w:alias w:val=\"Name\"/>", "Filled"},
        {"unknown run content", p(QStringLiteral("<w:r><w:t>Left</w:t><w:ptab w:relativeTo=\"margin\" w:alignment=\"right\" w:leader=\"none\"/><w:t>Right</w:t></w:r>")),
         "<w:ptab w:relativeTo=\"margin\" w:alignment=\"right\" w:leader=\"none\"/>", "LeftRight"},
        {"an aligned picture", p(QStringLiteral("<w:r><w:t xml:space=\"preserve\">Logo </w:t></w:r>") +
                                 picture(QStringLiteral("rId7"), 12, true).replace(QStringLiteral("<wp:posOffset>127000</wp:posOffset>"), QStringLiteral("<wp:align>center</wp:align>"))),
         "<wp:align>center</wp:align>", "Logo "},
    };
    return cases;
}

TEST_F(KeptParagraphTest, WhatTheModelCannotHoldComesOutOfASave)
{
    for (const Case& c : bodyCases()) {
        const QByteArray package = packageWithBody(c.paragraph);
        auto d = open(package, QStringLiteral("case"));
        const QString before = textSave(*d, QStringLiteral("before"));
        EXPECT_EQ(before, QStringLiteral("Before\r\n%1\r\nAfter\r\n").arg(QString::fromUtf8(c.shown))) << c.what;
        EXPECT_NO_THROW(d->saveAs(file(QStringLiteral("case.pdf")), SaveFormat::Pdf)) << c.what;
        const QByteArray saved = save(*d, QStringLiteral("case"));
        d->close(false);
        const QString xml = partXml(saved, QStringLiteral("word/document.xml"));
        EXPECT_TRUE(xml.contains(QLatin1String(c.kept))) << c.what << "\n" << xml.toStdString();
        expectWellFormed(saved, c.what);
        auto again = open(saved, QStringLiteral("again"));
        EXPECT_EQ(textSave(*again, QStringLiteral("after")), before) << c.what;
        again->close(false);
    }
}

// The pages and HTML saves show a kept paragraph's text where it stands.
TEST_F(KeptParagraphTest, AnHtmlSaveShowsAKeptParagraph)
{
    auto d = open(packageWithBody(bodyCases().front().paragraph + bodyCases()[2].paragraph), QStringLiteral("page"));
    const QString page = file(QStringLiteral("kept.htm"));
    d->saveAs(page, SaveFormat::Html);
    QFile f(page);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(f.readAll());
    const qsizetype before = html.indexOf(QStringLiteral("Before"));
    const qsizetype oslo = html.indexOf(QStringLiteral("Oslo"));
    const qsizetype date = html.indexOf(QStringLiteral("2.3.2026"));
    const qsizetype after = html.indexOf(QStringLiteral("After"));
    EXPECT_TRUE(before >= 0 && before < oslo && oslo < date && date < after) << html.toStdString();
}

// What the model holds stays text that can be changed: links, soft and non-breaking hyphens.
TEST_F(KeptParagraphTest, WhatTheModelHoldsStaysEditable)
{
    auto d = open(packageWithBody(p(QStringLiteral("<w:hyperlink r:id=\"rId6\"><w:r><w:t>Site</w:t></w:r></w:hyperlink>")) +
                                  bodyCases()[4].paragraph + bodyCases()[5].paragraph),
                  QStringLiteral("editable"));
    EXPECT_EQ(paragraphTexts(*d), (QStringList{QStringLiteral("Before"), QStringLiteral("Site"), QStringLiteral("co\u00ADoperate"),
                                               QStringLiteral("co\u2011op"), QStringLiteral("After")}));
    Find find = d->content().find();
    find.setText(QStringLiteral("operate"));
    find.replacement().setText(QStringLiteral("ordinate"));
    EXPECT_TRUE(find.execute(ReplaceMode::All));
    const QString xml = partXml(save(*d, QStringLiteral("editable")), QStringLiteral("word/document.xml"));
    EXPECT_TRUE(xml.contains(QStringLiteral("<w:t>co</w:t><w:softHyphen/><w:t>ordinate</w:t>"))) << xml.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("<w:t>co</w:t><w:noBreakHyphen/><w:t>op</w:t>"))) << xml.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("<w:hyperlink r:id="))) << xml.toStdString();
}

// A replace edits the text of a kept paragraph in place, keeping everything else it holds,
// and what shows of it follows; text typed next to it lands beside it.
TEST_F(KeptParagraphTest, ReplaceEditsAKeptParagraphInPlace)
{
    auto d = open(packageWithBody(bodyCases().front().paragraph), QStringLiteral("passed"));
    Find find = d->content().find();
    find.setText(QStringLiteral("Oslo"));
    find.replacement().setText(QStringLiteral("Bergen"));
    EXPECT_TRUE(find.execute(ReplaceMode::All));
    find.setText(QStringLiteral("After"));
    find.replacement().setText(QStringLiteral("Later"));
    EXPECT_TRUE(find.execute(ReplaceMode::All));
    d->content().insertAfter(QStringLiteral(" end"));
    EXPECT_EQ(textSave(*d, QStringLiteral("passed")), QStringLiteral("Before\r\nBergen\r\nLater end\r\n"));
    const QByteArray saved = save(*d, QStringLiteral("passed"));
    const QString xml = partXml(saved, QStringLiteral("word/document.xml"));
    EXPECT_TRUE(xml.contains(QLatin1String(bodyCases().front().kept) + QStringLiteral("<w:r><w:t xml:space=\"preserve\">Bergen</w:t></w:r></w:smartTag>")))
        << xml.toStdString();
    EXPECT_FALSE(xml.contains(QStringLiteral("Oslo"))) << xml.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("Later"))) << xml.toStdString();
    expectWellFormed(saved, "edited");
}

// A header holding a table (plain, or with a picture kept whole), a content control using a
// newer word processor's namespace, and a paragraph with a smart tag: all of it is written
// back, with the relationships and parts it refers to.
TEST_F(KeptParagraphTest, HeaderTablesAndUnknownContentSurviveASave)
{
    const QString plainTable = QStringLiteral(
        "<w:tbl><w:tblPr><w:tblW w:w=\"0\" w:type=\"auto\"/></w:tblPr><w:tblGrid><w:gridCol w:w=\"3000\"/><w:gridCol w:w=\"3000\"/></w:tblGrid>"
        "<w:tr><w:tc><w:p><w:r><w:t>Report</w:t></w:r></w:p></w:tc><w:tc><w:p><w:r><w:t>No. 7</w:t></w:r></w:p></w:tc></w:tr></w:tbl>");
    const QString header =
        plainTable + p(QString()) + oneCellTable(p(picture(QStringLiteral("rId5"), 21, false) + QStringLiteral("<w:r><w:t>Logo</w:t></w:r>"))) +
        QStringLiteral("<w:sdt><w:sdtPr><w:alias w:val=\"Checked\"/><w14:checkbox><w14:checked w14:val=\"1\"/></w14:checkbox></w:sdtPr>"
                       "<w:sdtContent><w:p><w:r><w:t>Box</w:t></w:r></w:p></w:sdtContent></w:sdt>") +
        bodyCases().front().paragraph;
    const QByteArray package = packageWithHeader(p(QStringLiteral("<w:r><w:t>Body</w:t></w:r>")), header);

    const auto model = readDocx(package);
    const Story& story = model->section.header(HeaderFooterIndex::Primary).story;
    int plainTables = 0, keptTables = 0;
    for (const StoryChar& c : story.chars()) {
        const KeptTable* kept = nullptr;
        if (c.ch == kObjectChar && model->tableAt(c.object, &kept))
            ++(kept ? keptTables : plainTables);
    }
    EXPECT_EQ(plainTables, 1);
    EXPECT_EQ(keptTables, 1);

    auto d = open(package, QStringLiteral("header"));
    EXPECT_NO_THROW(d->saveAs(file(QStringLiteral("header.pdf")), SaveFormat::Pdf));
    const QByteArray saved = save(*d, QStringLiteral("header"));
    d->close(false);
    expectWellFormed(saved, "header");
    const QString xml = savedHeader(saved);
    for (const char* kept : {"<w:t>Report</w:t>", "<w:t>No. 7</w:t>", "<a:blip r:embed=\"rId5\"/>", "<w:t>Logo</w:t>",
                             "<w14:checked w14:val=\"1\"/>", "<w:t>Box</w:t>", "<w:smartTag w:uri=\"urn:x\" w:element=\"place\">"})
        EXPECT_TRUE(xml.contains(QLatin1String(kept))) << kept << "\n" << xml.toStdString();
    EXPECT_EQ(xml.count(QStringLiteral("<w:tbl>")), 2) << xml.toStdString();
    // The picture's relationship and part travel with the header.
    zip::ZipReader z(saved);
    QString rels;
    for (const QString& name : z.names())
        if (name.startsWith(QStringLiteral("word/_rels/tvheader")))
            rels = QString::fromUtf8(z.read(name));
    EXPECT_TRUE(rels.contains(QStringLiteral("Id=\"rId5\""))) << rels.toStdString();
    EXPECT_TRUE(z.contains(QStringLiteral("word/media/inline.png")));

    // Our reader sees the same header again.
    const auto again = readDocx(saved);
    int tablesAgain = 0;
    for (const StoryChar& c : again->section.header(HeaderFooterIndex::Primary).story.chars())
        tablesAgain += c.ch == kObjectChar && again->tableAt(c.object) ? 1 : 0;
    EXPECT_EQ(tablesAgain, 2);
}

// A text or a header ending on a table, a content control or an element unknown to the
// model ends on a paragraph of its own once read, as a save writes it after such a block;
// one ending on a paragraph kept whole ends on that paragraph. Opened and saved again and
// again, the document reads as it did when it was first opened, and its parts stay as the
// first save wrote them.
TEST_F(KeptParagraphTest, ATextEndingOnAKeptBlockReadsTheSameAfterEverySave)
{
    const QString one = p(QStringLiteral("<w:r><w:t>one</w:t></w:r>"));
    const QString unknown = QStringLiteral("<x:thing xmlns:x=\"urn:example:thing\"/>");
    const QString control = QStringLiteral("<w:sdt><w:sdtContent>") + p(QStringLiteral("<w:r><w:t>In a control</w:t></w:r>")) +
                            QStringLiteral("</w:sdtContent></w:sdt>");
    const QString merged = oneCellTable(QStringLiteral("<w:tcPr><w:gridSpan w:val=\"1\"/></w:tcPr>") + p(QStringLiteral("<w:r><w:t>merged</w:t></w:r>")));
    const QString plainTable = oneCellTable(p(QStringLiteral("<w:r><w:t>cell</w:t></w:r>")));
    const QString keptParagraph = bodyCases()[1].paragraph;
    const QString section = QStringLiteral("<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/></w:sectPr>");
    struct EndCase {
        const char* name;
        QString body;
        QString header;  // a header part, when not empty
    };
    const EndCase cases[] = {
        {"an unknown element after a paragraph", one + unknown, {}},
        {"only an unknown element", unknown, {}},
        {"only unknown elements", unknown + unknown, {}},
        {"an unknown element before the section", one + unknown + section, {}},
        {"a content control", one + control, {}},
        {"a table kept whole", one + merged, {}},
        {"a plain table", one + plainTable, {}},
        {"a paragraph kept whole", one + keptParagraph, {}},
        {"a paragraph kept whole after an unknown element", unknown + keptParagraph, {}},
        {"a header ending on an unknown element", one, p(QStringLiteral("<w:r><w:t>Head</w:t></w:r>")) + unknown},
        {"a header ending on a table", one, p(QStringLiteral("<w:r><w:t>Head</w:t></w:r>")) + plainTable},
        {"a header ending on a paragraph kept whole", one, keptParagraph},
    };
    const auto storyText = [](const Story& s) { return s.text(0, s.length()).toStdString(); };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray package = c.header.isEmpty() ? packageWithBody(QString()) : packageWithHeader(QString(), c.header);
        package = tovu::testing::editedPackage(package, [&](QMap<QString, QByteArray>& parts) {
            QByteArray& main = parts[QStringLiteral("word/document.xml")];
            const qsizetype from = main.indexOf("<w:body>") + 8;
            const qsizetype to = main.indexOf("<w:sectPr>");
            main.replace(from, to - from, c.body.toUtf8());
        });
        std::unique_ptr<DocumentModel> m;
        ASSERT_NO_THROW(m = readDocx(package));
        const std::string body = storyText(m->body);
        const std::string header = storyText(m->section.header(HeaderFooterIndex::Primary).story);
        QByteArray first;
        ASSERT_NO_THROW(first = buildDocx(*m, SaveCache::Ignore));
        QByteArray saved = first;
        for (int save = 2; save <= 10; ++save) {
            ASSERT_NO_THROW(m = readDocx(saved)) << "save " << save;
            EXPECT_EQ(storyText(m->body), body) << "save " << save;
            EXPECT_EQ(storyText(m->section.header(HeaderFooterIndex::Primary).story), header) << "save " << save;
            saved = buildDocx(*m, SaveCache::Ignore);
        }
        EXPECT_EQ(partXml(saved, QStringLiteral("word/document.xml")), partXml(first, QStringLiteral("word/document.xml")));
        EXPECT_EQ(savedHeader(saved), savedHeader(first));
        // A text that ends on a paragraph of the file has no paragraph added after it.
        if (c.body.endsWith(keptParagraph)) {
            EXPECT_TRUE(QString::fromStdString(body).endsWith(QStringLiteral("\uFFFC\r"))) << body;
        }
    }
}

// Pictures the program adds are numbered past those that kept content carries: two drawings
// of one number make the other word processors report the file damaged.
TEST_F(KeptParagraphTest, OurPicturesNeverTakeTheNumberOfOneInKeptContent)
{
    const QString kept = p(picture(QStringLiteral("rId5"), 1, false) + QStringLiteral("<w:smartTag w:uri=\"urn:x\" w:element=\"place\"><w:r><w:t>x</w:t></w:r></w:smartTag>")) +
                         oneCellTable(p(picture(QStringLiteral("rId7"), 2, true)));
    auto d = open(packageWithBody(kept), QStringLiteral("ids"));
    const QString png = file(QStringLiteral("added.png"));
    {
        QFile f(png);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(pngBytes(10, 10));
    }
    d->inlineShapes().addPicture(png, false, true, d->range(0, 0));
    d->inlineShapes().addPicture(png, false, true, d->range(0, 0));
    const QString xml = partXml(save(*d, QStringLiteral("ids")), QStringLiteral("word/document.xml"));
    static const QRegularExpression docPr(QStringLiteral("<wp:docPr id=\"(\\d+)\""));
    QStringList ids;
    for (auto it = docPr.globalMatch(xml); it.hasNext();)
        ids << it.next().captured(1);
    EXPECT_EQ(ids.size(), 4) << xml.toStdString();
    EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()).size(), ids.size()) << ids.join(QLatin1Char(' ')).toStdString();
}

}  // namespace
}  // namespace tovu::platform::word::test
