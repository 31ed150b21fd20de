// The object model driven the way the document control drives it: the call sequences
// below are those of its text, blank-line, hyperlink, page-break and table methods.
#include "WordTestSupport.h"

#include "platform/office/word/Bookmarks.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

namespace tovu::platform::word::test {
namespace {

// Defaults for a plain text paragraph: a test changes only the fields it needs. The bookmark field
// names where goTo puts the insertion point before the paragraph is added.
struct TextArgs {
    bool bold = false;
    QString font = QStringLiteral("Times New Roman");
    double size = 12;
    double spaceAfter = 10;
    Alignment align = Alignment::Left;
    std::int32_t color = 0;
    bool italic = false;
    bool underline = false;
    QString bookmark = QStringLiteral("\\EndOfDoc");
};

// Each call adds two paragraphs at the bookmark. The first holds the text with the requested look,
// and the empty one after it is left with default paragraph and font settings. Starting from one
// empty paragraph, two calls give the five texts checked in the first test: empty, first text,
// empty, second text, empty.
void textToWord(Document& doc, const QString& text, const TextArgs& a = {})
{
    doc.goTo(-1, a.bookmark);
    Paragraph p = doc.content().paragraphs().add();
    p.range().setText(text);
    // Alignment, font and spacing are all set before insertParagraphAfter, so they land on the
    // paragraph that holds the text.
    p.setAlignment(a.align);
    Font f = p.range().font();
    f.setBold(a.bold);
    f.setName(a.font);
    f.setSize(a.size);
    f.setColor(a.color);
    f.setItalic(a.italic);
    f.setUnderline(a.underline);
    f.setAnimation(0);
    f.setEmboss(false);
    f.setEngrave(false);
    f.setShadow(false);
    f.setStrikeThrough(false);
    p.format().setSpaceAfter(a.spaceAfter);
    // After this call p refers to the new empty paragraph, as the hyperlink test also relies on.
    // The resets below therefore clear that paragraph, and no formatting carries into the next
    // text.
    p.range().insertParagraphAfter();
    p.reset();
    p.format().reset();
    p.range().font().reset();
}

void insertBlankLines(Document& doc, int lines)
{
    doc.goTo(-1, QStringLiteral("\\EndOfDoc"));
    Paragraph p = doc.content().paragraphs().add();
    // The loop runs lines - 1 times, so a value of 1 or less writes no line breaks. The test below
    // finds lines + 1 new paragraphs per call, all with empty text; for example, 4 gives 5.
    for (int k = 1; k <= lines - 1; ++k)
        p.range().setText(QStringLiteral("\r\n"));
    p.format().setSpaceAfter(0);
    p.range().insertParagraphAfter();
    p.reset();
    p.format().reset();
}

void insertPageBreak(Document& doc)
{
    // The end-of-document range is taken before the paragraph is added, and the break is then
    // inserted at that saved range. Two calls between two texts give two page-break characters and
    // three pages in the test below.
    Range end = doc.bookmarks().range(QStringLiteral("\\EndOfDoc"));
    doc.content().paragraphs().add();
    end.insertBreak(BreakType::Page);
}

Table twoDArrayToWordTable(Document& doc, const QString& tableText, const TableFormatOptions& options)
{
    // The table text goes into the end-of-document range, with tabs separating cells and "\r\n"
    // ending each row. So "Name\tValue\r\nGain\t42 dB\r\nRange\t100 mm\r\n" becomes three rows of
    // two cells.
    Range at = doc.bookmarks().range(QStringLiteral("\\EndOfDoc"));
    doc.goTo(-1, QStringLiteral("\\EndOfDoc"));
    Paragraph p = doc.content().paragraphs().add();
    p.format().setSpaceAfter(0);
    // This centred alignment, like the Arial 10 font set below, is what the table test finds in
    // its cells.
    p.setAlignment(Alignment::Center);
    at.setText(tableText);
    // The font calls follow setText, so they act on the text just inserted.
    at.font().setName(QStringLiteral("Arial"));
    at.font().setSize(10);
    at.font().setBold(false);
    p.format().setSpaceAfter(10);
    // The tab separator matches the cell separator in the text. The three zero arguments are
    // passed as they stand, and options carries the table's look.
    Table t = at.convertToTable(QStringLiteral("\t"), 0, 0, 0, options);
    // These resets leave the paragraph after the table plain; the table test finds an empty last
    // paragraph.
    p.reset();
    p.format().reset();
    p.range().font().reset();
    return t;
}

// Reads the model directly rather than going through the object model. The index counts paragraphs
// from 0, as paragraphTexts does, and the font returned is the one at the paragraph's first
// position, the pair's first value.
CharFormat fontOfParagraph(const Document& doc, int index)
{
    const Story& body = doc.model().body;
    return body.pool().font(body.at(body.paragraphs().at(static_cast<std::size_t>(index)).first).font);
}

// The paragraph format is read at second - 1, the last position before the pair's second value, so
// the lookup stays inside the paragraph.
ParaFormat formatOfParagraph(const Document& doc, int index)
{
    const Story& body = doc.model().body;
    return body.pool().para(body.at(body.paragraphs().at(static_cast<std::size_t>(index)).second - 1).para);
}

using ObjectModelTest = WordTest;

TEST_F(ObjectModelTest, TextKeepsItsFormattingAndLeavesAPlainParagraphBehind)
{
    TextArgs title;
    title.bold = true;
    title.font = QStringLiteral("Arial");
    title.size = 25;
    title.align = Alignment::Center;
    // This number is only compared back unchanged below.
    title.color = 16711680;
    title.underline = true;
    textToWord(*doc, QStringLiteral("Report title"), title);
    textToWord(*doc, QStringLiteral("Label :weld 7"));

    const QStringList texts = paragraphTexts(*doc);
    // An assert, because if the paragraph layout differs, the index-based checks below would read
    // the wrong paragraphs.
    ASSERT_EQ(texts, (QStringList{QString(), QStringLiteral("Report title"), QString(), QStringLiteral("Label :weld 7"), QString()}));
    // Index 1 is the title, since the document starts with one empty paragraph.
    const CharFormat f = fontOfParagraph(*doc, 1);
    EXPECT_TRUE(f.bold);
    EXPECT_TRUE(f.underline);
    EXPECT_EQ(f.name, QStringLiteral("Arial"));
    EXPECT_EQ(f.size, 25);
    EXPECT_EQ(f.color, 16711680);
    EXPECT_EQ(formatOfParagraph(*doc, 1).alignment, Alignment::Center);
    EXPECT_EQ(formatOfParagraph(*doc, 1).spaceAfter, 10);
    // The paragraph the writer moved on to was reset: no title formatting leaks on.
    EXPECT_EQ(formatOfParagraph(*doc, 2), ParaFormat{});
    // Paragraph 3 holds the second text, written with the TextArgs defaults, so it must show those
    // defaults and not the title's look.
    EXPECT_EQ(fontOfParagraph(*doc, 3).name, QStringLiteral("Times New Roman"));
    EXPECT_FALSE(fontOfParagraph(*doc, 3).bold);
    EXPECT_EQ(formatOfParagraph(*doc, 3).alignment, Alignment::Left);
}

TEST_F(ObjectModelTest, BlankLinesAddOneParagraphPerLineAndOneAfter)
{
    // Each count is taken as a difference, so paragraphs left by earlier iterations do not matter.
    // The streamed value names the count that failed.
    for (int lines : {1, 4, 14}) {
        const int before = doc->paragraphs().count();
        insertBlankLines(*doc, lines);
        EXPECT_EQ(doc->paragraphs().count() - before, lines + 1) << lines;
    }
    for (const QString& t : paragraphTexts(*doc))
        EXPECT_TRUE(t.isEmpty());
}

TEST_F(ObjectModelTest, OneReusedParagraphGivesEveryHyperlinkRowItsOwnLine)
{
    doc->goTo(-1, QStringLiteral("\\EndOfDoc"));
    // One Paragraph object serves every row. After insertParagraphAfter it refers to the new empty
    // paragraph, so each setText writes a new line instead of replacing the previous row.
    Paragraph p = doc->content().paragraphs().add();
    const QStringList rows[] = {{QStringLiteral("Site"), QStringLiteral("http://example.org/")},
                                {QStringLiteral("Manual"), QStringLiteral("http://example.org/manual.pdf")}};
    for (const auto& row : rows) {
        p.range().setText(row[0]);
        p.range().font().setBold(true);
        // The whole paragraph range becomes the hyperlink, so the link's text is the row's label.
        p.range().hyperlinks().add(p.range(), row[1]);
        p.format().setSpaceAfter(10);
        p.range().insertParagraphAfter();
    }
    p.reset();
    p.format().reset();
    p.range().font().reset();

    EXPECT_EQ(paragraphTexts(*doc), (QStringList{QString(), QStringLiteral("Site"), QStringLiteral("Manual"), QString()}));
    Hyperlinks links = doc->hyperlinks();
    ASSERT_EQ(links.count(), 2);
    // Hyperlinks are numbered from 1: item 1 is the first row added.
    EXPECT_EQ(links.item(1).text, QStringLiteral("Site"));
    EXPECT_EQ(links.item(2).address, QStringLiteral("http://example.org/manual.pdf"));
    // Paragraph 2 is "Manual", which shows that the bold set in the loop held for the second row
    // too.
    EXPECT_TRUE(fontOfParagraph(*doc, 2).bold);
}

TEST_F(ObjectModelTest, PageBreaksGoAtTheEndOneEachTime)
{
    textToWord(*doc, QStringLiteral("first"));
    insertPageBreak(*doc);
    insertPageBreak(*doc);
    textToWord(*doc, QStringLiteral("last"));
    const QString all = doc->content().text();
    // Counting the character across the whole text checks that each call added exactly one break.
    EXPECT_EQ(all.count(QChar(kPageBreak)), 2);
    EXPECT_LT(all.indexOf(QStringLiteral("first")), all.indexOf(QChar(kPageBreak)));
    EXPECT_GT(all.indexOf(QStringLiteral("last")), all.lastIndexOf(QChar(kPageBreak)));
    // Two page breaks make three pages.
    EXPECT_EQ(doc->computeStatistics(Statistic::Pages), 3);
}

TEST_F(ObjectModelTest, TabTextBecomesATableWithItsLook)
{
    textToWord(*doc, QStringLiteral("before"));
    TableFormatOptions o;
    // The format number is passed as it stands. The heading-row and first-column checks below
    // depend on it and on the two last-row and last-column flags.
    o.format = 35;
    o.lastRow = false;
    o.lastColumn = false;
    Table t = twoDArrayToWordTable(*doc, QStringLiteral("Name\tValue\r\nGain\t42 dB\r\nRange\t100 mm\r\n"), o);

    ASSERT_EQ(doc->tables().count(), 1);
    EXPECT_EQ(t.rows(), 3);
    EXPECT_EQ(t.columns(), 2);
    // cellText counts rows and columns from 1, so (2, 2) is the second cell of the "Gain" row.
    EXPECT_EQ(t.cellText(2, 2), QStringLiteral("42 dB"));
    EXPECT_EQ(t.cellText(3, 1), QStringLiteral("Range"));
    const TableModel& m = t.model();
    EXPECT_TRUE(m.borders);
    EXPECT_EQ(m.headingRows, 1);
    // model().cell counts from 0, so row 0 is the heading row and (2, 0) is "Range" in the first
    // column.
    EXPECT_TRUE(m.cell(0, 1).bold);                 // heading row
    EXPECT_NE(m.cell(0, 1).shading, kColorAutomatic);
    EXPECT_TRUE(m.cell(2, 0).bold);                 // first column
    EXPECT_FALSE(m.cell(2, 1).bold);
    EXPECT_EQ(m.cell(1, 1).font.name, QStringLiteral("Arial"));
    EXPECT_EQ(m.cell(1, 1).font.size, 10);
    EXPECT_EQ(m.cell(1, 1).para.alignment, Alignment::Center);
    // The text before stays, and a paragraph follows the table.
    const QStringList texts = paragraphTexts(*doc);
    EXPECT_TRUE(texts.contains(QStringLiteral("before")));
    EXPECT_EQ(texts.back(), QString());
    // Only three rows exist, so row 4 is refused; the call goes through a copy of t.
    EXPECT_THROW(Table(t).cellText(4, 1), WordError);
}

TEST_F(ObjectModelTest, PredefinedBookmarksResolve)
{
    textToWord(*doc, QStringLiteral("alpha beta"));
    textToWord(*doc, QStringLiteral("gamma"));
    // length counts every position of the body, so \EndOfDoc sits at length - 1 and \Doc spans 0
    // to length.
    const int length = doc->model().body.length();
    const int alpha = doc->content().text().indexOf(QStringLiteral("alpha"));
    // alpha + 6 is the "b" of "beta" in "alpha beta", and the selection covers two characters.
    doc->selection().setRange(alpha + 6, alpha + 8);  // "be"
    Bookmarks b = doc->bookmarks();
    // \Para ends at alpha + 11: "alpha beta" is ten characters, plus one for the paragraph's end.
    // The lowercase \endofdoc case shows that names are matched without regard to case.
    struct Case {
        const char* name;
        int start, end;
    } cases[] = {
        {"\\StartOfDoc", 0, 0},        {"\\EndOfDoc", length - 1, length - 1},
        {"\\Doc", 0, length},          {"\\Section", 0, length},
        {"\\Sel", alpha + 6, alpha + 8}, {"\\StartOfSel", alpha + 6, alpha + 6},
        {"\\EndOfSel", alpha + 8, alpha + 8}, {"\\Char", alpha + 6, alpha + 8},
        {"\\Para", alpha, alpha + 11}, {"\\endofdoc", length - 1, length - 1},
    };
    for (const Case& c : cases) {
        const Range r = b.range(QLatin1String(c.name));
        EXPECT_EQ(r.start(), c.start) << c.name;
        EXPECT_EQ(r.end(), c.end) << c.name;
    }
    // \Line gives the line's text without the paragraph's end.
    EXPECT_EQ(b.range(QStringLiteral("\\Line")).text(), QStringLiteral("alpha beta"));
    EXPECT_EQ(b.range(QStringLiteral("\\Page")).start(), 0);
    // An unsupported predefined name and an unknown name are both refused, and so is goTo with 1
    // and \Doc.
    EXPECT_THROW(b.range(QStringLiteral("\\HeadingLevel")), WordError);
    EXPECT_THROW(b.range(QStringLiteral("NoSuchMark")), WordError);
    EXPECT_THROW(doc->goTo(1, QStringLiteral("\\Doc")), WordError);

    // GoTo moves the insertion point; user bookmarks follow edits.
    doc->goTo(-1, QStringLiteral("\\StartOfDoc"));
    EXPECT_EQ(doc->selection().start(), 0);
    const int gamma = doc->content().text().indexOf(QStringLiteral("gamma"));
    // The bookmark is added as "Gamma" and looked up as "gamma" below. Inserting four characters
    // at position 0 shifts the text, yet the bookmark still covers "gamma".
    b.add(QStringLiteral("Gamma"), doc->range(gamma, gamma + 5));
    doc->range(0, 0).insertBefore(QStringLiteral("new "));
    EXPECT_EQ(b.range(QStringLiteral("gamma")).text(), QStringLiteral("gamma"));
    // A name that begins with a digit is refused.
    EXPECT_THROW(b.add(QStringLiteral("9bad"), doc->content()), WordError);
}

TEST_F(ObjectModelTest, FindReplacesWholeTextHonouringCaseAndWords)
{
    // Each case starts again from "cat cat cats Cat". With no options all four matches are
    // replaced, giving "X X Xs X"; matching case leaves "Cat"; whole words leave "cats".
    struct Case {
        bool matchCase, wholeWord;
        const char* expect;
    } cases[] = {
        {false, false, "X X Xs X"},
        {true, false, "X X Xs Cat"},
        {false, true, "X X cats X"},
    };
    for (const Case& c : cases) {
        doc->content().setText(QStringLiteral("cat cat cats Cat"));
        Find f = doc->content().find();
        f.clearFormatting();
        f.setText(QStringLiteral("cat"));
        f.setForward(true);
        f.setWrap(1);
        f.setMatchCase(c.matchCase);
        f.setMatchWholeWord(c.wholeWord);
        f.replacement().clearFormatting();
        f.replacement().setText(QStringLiteral("X"));
        EXPECT_TRUE(f.execute(ReplaceMode::All));
        EXPECT_EQ(paragraphTexts(*doc).front(), QLatin1String(c.expect));
    }
    Find none = doc->content().find();
    none.setText(QStringLiteral("absent"));
    none.replacement().setText(QStringLiteral("Y"));
    const QString before = doc->content().text();
    // execute reports false when nothing matched, and it leaves the text untouched.
    EXPECT_FALSE(none.execute(ReplaceMode::All));
    EXPECT_EQ(doc->content().text(), before);
}

TEST_F(ObjectModelTest, AnArmedOperationFailsAtItsStepAndTheLogKeepsTheOrder)
{
    Instrumentation& hooks = app->instrumentation();
    hooks.setRecording(true);
    // The hook fires on the second "Paragraph.Alignment" call. The first textToWord makes the
    // first call and goes through; the second call throws.
    hooks.failOn(QStringLiteral("Paragraph.Alignment"), 2);
    textToWord(*doc, QStringLiteral("one"));
    EXPECT_THROW(textToWord(*doc, QStringLiteral("two")), WordError);
    // The failing step left what came before it: the second text without its formatting.
    EXPECT_TRUE(paragraphTexts(*doc).contains(QStringLiteral("two")));
    const QStringList calls = hooks.calls();
    const int go = calls.indexOf(QStringLiteral("Document.GoTo(-1,\\EndOfDoc)"));
    const int add = calls.indexOf(QStringLiteral("Paragraphs.Add"));
    const int text = calls.indexOf(QStringLiteral("Range.SetText(one)"));
    EXPECT_GE(go, 0);
    EXPECT_LT(go, add);
    EXPECT_LT(add, text);
    // Both alignment calls are logged, the failing one included; both passed the default Left.
    EXPECT_EQ(calls.count(QStringLiteral("Paragraph.Alignment(0)")), 2);
    // Once fired, the hook is spent; "every call" stays armed until cleared.
    EXPECT_NO_THROW(textToWord(*doc, QStringLiteral("three")));
    // A count of 0 arms the hook for every call, so each activation throws until clearFailures.
    hooks.failOn(QStringLiteral("Document.Activate"), 0);
    EXPECT_THROW(doc->activate(), WordError);
    EXPECT_THROW(doc->activate(), WordError);
    hooks.clearFailures();
    EXPECT_NO_THROW(doc->activate());
}

TEST_F(ObjectModelTest, PageSetupChecksValuesAndTurnsThePage)
{
    PageSetup ps = doc->pageSetup();
    const double w = ps.pageWidth(), h = ps.pageHeight();
    // Landscape swaps width and height, and setting portrait again restores them.
    ps.setOrientation(Orientation::Landscape);
    EXPECT_EQ(ps.pageWidth(), h);
    EXPECT_EQ(ps.pageHeight(), w);
    ps.setOrientation(Orientation::Portrait);
    EXPECT_EQ(ps.pageWidth(), w);
    ps.setTopMargin(36);
    EXPECT_EQ(ps.topMargin(), 36);
    // A margin as wide as the page, a width of 2000 and a negative margin are each refused, and
    // the earlier top margin of 36 stays.
    EXPECT_THROW(ps.setLeftMargin(w), WordError);
    EXPECT_THROW(ps.setPageWidth(2000), WordError);
    EXPECT_THROW(ps.setBottomMargin(-1), WordError);
    EXPECT_EQ(ps.topMargin(), 36);
    ps.setPaperSize(PaperSize::Letter);
    EXPECT_EQ(ps.pageWidth(), 612);
    EXPECT_EQ(ps.pageHeight(), 792);

    Section s = doc->sections().item(1);
    // Sections are counted from 1. With false as the second argument, the primary footer gets a
    // centred number, the section is marked as having a different first page, and the first-page
    // footer has no number.
    s.footers(1).pageNumbers().add(PageNumberAlignment::Center, false);
    EXPECT_EQ(doc->model().section.footer(HeaderFooterIndex::Primary).pageNumber, PageNumberAlignment::Center);
    EXPECT_TRUE(doc->model().section.differentFirstPage);
    EXPECT_FALSE(doc->model().section.footer(HeaderFooterIndex::FirstPage).pageNumber.has_value());
    // An alignment value outside the enumerators is refused. item(2) fails because the document
    // has a single section.
    EXPECT_THROW(s.headers(1).pageNumbers().add(static_cast<PageNumberAlignment>(5)), WordError);
    EXPECT_THROW(doc->sections().item(2), WordError);
}

TEST_F(ObjectModelTest, PicturesTakeTheirSizeFromTheCallOrTheFile)
{
    // 40 by 20 pixels at 96 dpi is 40 × 72 / 96 = 30 by 15 points.
    const QString png = pngFile(QStringLiteral("p.png"), 40, 20);  // 30 x 15 points at 96 dpi
    Shapes shapes = doc->shapes();
    // The left position and width given in the call are kept as passed.
    Shape given = shapes.addPicture(png, false, true, 2, 0, 350, 200, doc->bookmarks().range(QStringLiteral("\\EndOfDoc")));
    EXPECT_EQ(given.width(), 350);
    EXPECT_EQ(given.left(), 2);
    // With no sizes given, the file's own size is used, and a true first argument gives a linked
    // picture.
    Shape natural = shapes.addPicture(png, true, true);
    EXPECT_NEAR(natural.width(), 30, 0.01);
    EXPECT_NEAR(natural.height(), 15, 0.01);
    EXPECT_TRUE(natural.picture().picture.linked);
    // Only the width is given, so the height follows the file's 2:1 proportion: 60 / 2 = 30.
    Shape oneSide = shapes.addPicture(png, false, true, std::nullopt, std::nullopt, 60.0, std::nullopt);
    EXPECT_NEAR(oneSide.height(), 30, 0.01);
    EXPECT_EQ(shapes.count(), 3);

    InlineShape emf = doc->inlineShapes().addPicture(emfFile(), false, true);
    EXPECT_EQ(emf.picture().picture.format, PictureFormat::Emf);
    // The EMF's width is expected as 50 mm in points, 50 / 25.4 × 72 ≈ 141.73.
    EXPECT_NEAR(emf.width(), 50 / 25.4 * 72, 0.01);

    QFile junk(file(QStringLiteral("junk.png")));
    junk.open(QIODevice::WriteOnly);
    junk.write("not a picture");
    junk.close();
    // Content that is not a picture and a missing file are both refused without adding a shape, so
    // the count stays at 3.
    EXPECT_THROW(shapes.addPicture(junk.fileName()), WordError);
    EXPECT_THROW(shapes.addPicture(file(QStringLiteral("missing.bmp"))), WordError);
    EXPECT_EQ(shapes.count(), 3);
}

// A picture is taken only from a regular file of bounded size: a pipe nobody writes, a
// device that never ends, a folder or a file beyond the limit is refused at once, and the
// document stays as it was.
TEST_F(ObjectModelTest, PicturesComeOnlyFromRegularFilesOfBoundedSize)
{
    const QString pipe = file(QStringLiteral("pipe.png"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    QFile huge(file(QStringLiteral("huge.png")));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    huge.write(pngBytes(2, 2));
    // The file starts with a valid PNG and grows one byte past kMaxPictureBytes, so only its size
    // is wrong.
    ASSERT_TRUE(huge.resize(kMaxPictureBytes + 1));  // sparse: no disk space taken
    huge.close();
    QDir(dir.path()).mkdir(QStringLiteral("folder.png"));
    // Each path is tried through both the floating and the in-line collections.
    for (const QString& path : {pipe, QStringLiteral("/dev/zero"), huge.fileName(), file(QStringLiteral("folder.png"))}) {
        EXPECT_THROW(doc->shapes().addPicture(path, true, false), WordError) << path.toStdString();
        EXPECT_THROW(doc->inlineShapes().addPicture(path), WordError) << path.toStdString();
    }
    EXPECT_EQ(doc->shapes().count(), 0);
    EXPECT_EQ(doc->inlineShapes().count(), 0);
    // At the limit it is still a picture.
    QFile atLimit(file(QStringLiteral("limit.png")));
    ASSERT_TRUE(atLimit.open(QIODevice::WriteOnly));
    atLimit.write(pngBytes(2, 2));
    ASSERT_TRUE(atLimit.resize(kMaxPictureBytes));
    atLimit.close();
    // Exactly kMaxPictureBytes is accepted, and every byte is kept in the picture.
    EXPECT_EQ(doc->inlineShapes().addPicture(atLimit.fileName()).picture().picture.bytes.size(), kMaxPictureBytes);
}

TEST_F(ObjectModelTest, SavingRefusesPasswordsAndMissingNames)
{
    const QString path = file(QStringLiteral("secret.docx"));
    // An open password and a write password are both refused, and no file is left behind.
    EXPECT_THROW(doc->saveAs(path, SaveFormat::Default, QStringLiteral("pw")), WordError);
    EXPECT_THROW(doc->saveAs(path, SaveFormat::Default, {}, QStringLiteral("write")), WordError);
    EXPECT_FALSE(QFile::exists(path));
    // A document that was never saved has no name for save() to use.
    EXPECT_THROW(doc->save(), WordError);
    // The Document97 format is refused, and no file is written.
    EXPECT_THROW(doc->saveAs(file(QStringLiteral("old.doc")), SaveFormat::Document97), WordError);
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("old.doc"))));

    textToWord(*doc, QStringLiteral("kept"));
    // Writing text marks the document unsaved. saveAs clears that flag and takes the name and
    // folder from the path.
    EXPECT_FALSE(doc->saved());
    doc->saveAs(path);
    EXPECT_TRUE(doc->saved());
    EXPECT_EQ(doc->name(), QStringLiteral("secret.docx"));
    EXPECT_EQ(doc->path(), dir.path());
}

TEST_F(ObjectModelTest, AClosedDocumentRefusesEveryCall)
{
    // A Range taken before close also refuses calls afterwards.
    Range kept = doc->content();
    doc->close(false);
    EXPECT_TRUE(doc->isClosed());
    // Closing without saving removes the document from the application's list, which leaves no
    // active document.
    EXPECT_EQ(app->documents().count(), 0);
    EXPECT_THROW(doc->activate(), WordError);
    EXPECT_THROW(kept.setText(QStringLiteral("x")), WordError);
    EXPECT_THROW(doc->name(), WordError);
    EXPECT_THROW(app->activeDocument(), WordError);
}

}  // namespace
}  // namespace tovu::platform::word::test
