// Wherever text stands in an opened document (the body, plain and kept table cells at every
// depth, beside pictures in alternative content, in content controls, beside fields), the
// replace reaches it, the text save behind CreatePDF writes it in reading order, and the
// HTML page shows it; links reach the page only where they are safe to follow, and no value
// of the document reaches out of the page through its styles.
#include "ShownText.h"

namespace tovu::control::testing {
namespace {

// Where the text stands: the smallest document that shows it, and the words around "alpha"
// that the text and the page must show in this order.
struct Place {
    const char* name;
    QString body;
    QStringList words;
};
std::ostream& operator<<(std::ostream& os, const Place& c) { return os << c.name; }

const Place kPlaces[] = {
    {"BodyParagraph", p(t("before alpha after")), {"before", "alpha", "after"}},
    {"PlainCell", oneCell(p(t("cell alpha end"))), {"cell", "alpha", "end"}},
    {"CellBesidePicture", oneCell(p(t("beside alpha ") + kPicture + t(" picture"))), {"beside", "alpha", "picture"}},
    {"CellBesideAlternateContent", oneCell(p(t("TEXT-BEFORE-ALT alpha ") + kAlternatePicture + t(" after"))),
     {"TEXT-BEFORE-ALT", "alpha", "after"}},
    {"BodyBesideAlternateContent", p(t("TEXT-BEFORE-ALT alpha ") + kAlternatePicture + t(" after")), {"TEXT-BEFORE-ALT", "alpha", "after"}},
    {"NestedTable", oneCell(p(t("OUTER")) + oneCell(p(t("INNER-1 alpha")) + p(t("INNER-2"))) + p(QString())),
     {"OUTER", "INNER-1", "alpha", "INNER-2"}},
    {"TableThreeDeep", oneCell(p(t("L1")) + oneCell(p(t("L2")) + oneCell(p(t("L3 alpha")) + p(QString()))) + p(QString())),
     {"L1", "L2", "L3", "alpha"}},
    {"NestedBesidePicture", oneCell(p(kPicture) + oneCell(p(t("deep alpha ") + kPicture)) + p(t("tail"))), {"deep", "alpha", "tail"}},
    {"MergedCells",
     table(QStringLiteral("<w:tc><w:tcPr><w:gridSpan w:val=\"2\"/></w:tcPr>%1</w:tc>").arg(p(t("merged alpha")))) +
         QStringLiteral("<w:p/>"),
     {"merged", "alpha"}},
    {"SecondOfTwoCells", table(cell(p(t("first"))) + cell(p(t("second alpha")) + p(kPicture)), 2), {"first", "second", "alpha"}},
    {"InlineContentControl",
     p(t("lead ") + QStringLiteral("<w:sdt><w:sdtPr><w:id w:val=\"3\"/></w:sdtPr><w:sdtContent>") + t("control alpha") +
       QStringLiteral("</w:sdtContent></w:sdt>")),
     {"lead", "control", "alpha"}},
    {"BlockContentControl", blockControl(p(t("block alpha")) + p(t("second"))), {"block", "alpha", "second"}},
    {"ContentControlInCell", oneCell(blockControl(p(t("held alpha")))), {"held", "alpha"}},
    {"BesidePageField", p(t("Page ") + pageField(QStringLiteral("7")) + t(" end alpha")), {"Page", "1", "end", "alpha"}},
    {"CellBesidePageField", oneCell(p(t("Page ") + pageField(QStringLiteral("7")) + t(" end alpha"))), {"Page", "1", "end", "alpha"}},
    {"LinkTextInCell", oneCell(p(link(QStringLiteral("rIdL1"), QStringLiteral("site alpha")))), {"site", "alpha"}},
    {"RowInContentControl", tableOfRows(row(cell(p(t("first")))) + blockControl(row(cell(p(t("row alpha")))))), {"first", "row", "alpha"}},
    {"RowsInNestedControls", tableOfRows(blockControl(row(cell(p(t("one")))) + blockControl(row(cell(p(t("two alpha"))))))),
     {"one", "two", "alpha"}},
    {"CellInContentControl", table(cell(p(t("first"))) + blockControl(cell(p(t("wrapped alpha")))), 2), {"first", "wrapped", "alpha"}},
    {"RowInCustomXml", tableOfRows(row(cell(p(t("first")))) + customXml(row(cell(p(t("custom alpha")))))), {"first", "custom", "alpha"}},
    {"CustomXmlInCell", oneCell(customXml(p(t("custom alpha")))), {"custom", "alpha"}},
    {"CustomXmlInKeptCell", oneCell(p(kPicture) + customXml(p(t("custom alpha")) + p(t("next")))), {"custom", "alpha", "next"}},
    {"CustomXmlInBody", p(t("lead")) + customXml(p(t("custom alpha")) + oneCell(p(t("inner")))), {"lead", "custom", "alpha", "inner"}},
};

class PlacesTest : public ShownTextTest, public ::testing::WithParamInterface<Place> {};

TEST_P(PlacesTest, TextAndPageShowItAndReplaceReachesIt)
{
    const Place& c = GetParam();
    ASSERT_EQ(openPackage(package(c.body, {QStringLiteral("https://example.org/site")})), 1);
    QStringList replaced = c.words;
    replaced.replaceInStrings(QStringLiteral("alpha"), QStringLiteral("BETA"));

    const QStringList before = pdfWords();
    EXPECT_TRUE(inOrder(before, c.words)) << before.join(QLatin1Char(' ')).toStdString();
    const QStringList shown = wordsOf(htmlText(page()));
    EXPECT_TRUE(inOrder(shown, c.words)) << shown.join(QLatin1Char(' ')).toStdString();

    EXPECT_EQ(replace(QStringLiteral("alpha"), QStringLiteral("BETA")), 1);
    const QStringList after = pdfWords();
    EXPECT_TRUE(inOrder(after, replaced)) << after.join(QLatin1Char(' ')).toStdString();
    EXPECT_FALSE(after.contains(QStringLiteral("alpha"))) << after.join(QLatin1Char(' ')).toStdString();
    const QStringList shownAfter = wordsOf(htmlText(page()));
    EXPECT_TRUE(inOrder(shownAfter, replaced)) << shownAfter.join(QLatin1Char(' ')).toStdString();
    EXPECT_FALSE(shownAfter.contains(QStringLiteral("alpha")));

    // The saved file holds the replacement, and what it held beside it.
    const QString body = savedBody();
    EXPECT_TRUE(body.contains(QLatin1String("BETA"))) << body.toStdString();
    EXPECT_FALSE(body.contains(QLatin1String("alpha"))) << body.toStdString();
    for (const char* kept : {"r:embed=\"", "mc:AlternateContent", "w:gridSpan", "w:sdt>", "PAGE", "r:id=\"rIdL1\"", "<w:customXml ", "<w:tr>"})
        EXPECT_EQ(body.count(QLatin1String(kept)), (QLatin1String(kDocumentStart) + c.body).count(QLatin1String(kept))) << kept;
    // Opened again, it shows the replacement.
    ASSERT_EQ(openCopyOfSaved(), 1);
    EXPECT_TRUE(inOrder(pdfWords(), replaced));
}

INSTANTIATE_TEST_SUITE_P(Cases, PlacesTest, ::testing::ValuesIn(kPlaces),
                         [](const ::testing::TestParamInfo<Place>& info) { return std::string(info.param.name); });

// The find options, the same in the body, a plain cell and a kept one.
struct Options {
    const char* name;
    bool matchCase;
    bool wholeWord;
    const char* result;
};
std::ostream& operator<<(std::ostream& os, const Options& c) { return os << c.name; }

class OptionsTest : public ShownTextTest, public ::testing::WithParamInterface<Options> {};

TEST_P(OptionsTest, CaseAndWholeWordsAsInTheBody)
{
    const Options& c = GetParam();
    const QString text = QStringLiteral("Alpha alphabet alpha");
    const QString body = p(t(text)) + oneCell(p(t(text))) + oneCell(p(t(text) + kPicture)) + oneCell(oneCell(p(t(text))) + p(QString()));
    ASSERT_EQ(openPackage(package(body)), 1);
    ASSERT_EQ(replace(QStringLiteral("alpha"), QStringLiteral("x"), c.matchCase, c.wholeWord), 1);
    const QString lines = pdfText(bytesOf([&] {
        const QString pdf = file(QStringLiteral("options.pdf"));
        EXPECT_EQ(status("CreatePDF", {Variant(pdf)}), 1);
        return pdf;
    }()));
    EXPECT_EQ(lines.count(QLatin1String(c.result)), 4) << lines.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, OptionsTest,
                         ::testing::Values(Options{"AnyCasePartOfWords", false, false, "x xbet x"},
                                           Options{"MatchCase", true, false, "Alpha xbet x"},
                                           Options{"WholeWords", false, true, "x alphabet x"},
                                           Options{"MatchCaseWholeWords", true, true, "Alpha alphabet x"}),
                         [](const ::testing::TestParamInfo<Options>& info) { return std::string(info.param.name); });

// A match across runs takes the first run's formatting, in the body and in kept content;
// the runs it reached into keep what is left of them.
TEST_F(ShownTextTest, MatchAcrossRunsTakesTheFirstRunsFormatting)
{
    const QString runs = bold(QStringLiteral("xx al")) + t(QStringLiteral("pha yy"));
    ASSERT_EQ(openPackage(package(p(runs) + oneCell(p(runs + kPicture)))), 1);
    ASSERT_EQ(replace(QStringLiteral("alpha"), QStringLiteral("BETA")), 1);
    const QString body = savedBody();
    static const QRegularExpression boldRun(QStringLiteral("<w:r>(?:(?!</w:r>).)*<w:b(?: w:val=\"(?:1|true|on)\")?/>(?:(?!</w:r>).)*BETA"));
    EXPECT_EQ(body.count(boldRun), 2) << body.toStdString();
    EXPECT_EQ(body.count(QLatin1String("BETA")), 2);
    const QStringList words = pdfWords();
    EXPECT_EQ(words.count(QStringLiteral("xx")), 2);
    EXPECT_EQ(words.count(QStringLiteral("BETA")), 2) << words.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(words.count(QStringLiteral("yy")), 2);
}

// Replacement text that is mark-up, or holds breaks, stays text in kept content.
TEST_F(ShownTextTest, ReplacementIsTextInKeptContent)
{
    ASSERT_EQ(openPackage(package(oneCell(p(t("one alpha two") + kPicture)))), 1);
    ASSERT_EQ(replace(QStringLiteral("alpha"), QStringLiteral("</w:t><w:t>&amp;<b>\r\nnext")), 1);
    const QString body = savedBody();
    EXPECT_TRUE(body.contains(QLatin1String("&lt;/w:t&gt;&lt;w:t&gt;&amp;amp;&lt;b&gt;"))) << body.toStdString();
    EXPECT_TRUE(body.contains(QLatin1String("<w:br/>"))) << body.toStdString();
    ASSERT_EQ(openCopyOfSaved(), 1) << "the saved file opens";
    EXPECT_TRUE(inOrder(pdfWords(), {QStringLiteral("one"), QStringLiteral("</w:t><w:t>&amp;<b>"), QStringLiteral("next"), QStringLiteral("two")}));
}

// Nothing found: 1, nothing changed, and the file saved as it was read.
TEST_F(ShownTextTest, NothingFoundChangesNothing)
{
    const QByteArray original = package(oneCell(p(t("one alpha") + kAlternatePicture)) + blockControl(p(t("two"))));
    ASSERT_EQ(openPackage(original), 1);
    const QString before = savedBody();
    EXPECT_EQ(replace(QStringLiteral("gamma"), QStringLiteral("x")), 1);
    EXPECT_EQ(savedBody(), before);
}

// Kept content whose XML does not hold what shows of it cannot be edited as it shows: the
// replace fails, and the text, the kept XML and what shows are left as they were.
TEST_F(ShownTextTest, KeptContentThatCannotBeEditedFailsTheReplaceWholly)
{
    ASSERT_EQ(openPackage(package(p(t("body alpha")) + oneCell(p(t("cell alpha") + kPicture)))), 1);
    word::DocumentModel& model = control.heldDocument()->model();
    word::CarriedXml* kept = nullptr;
    for (auto& object : model.objects)
        if (auto* carried = std::get_if<word::CarriedXml>(&object); carried && carried->table)
            kept = carried;
    ASSERT_NE(kept, nullptr);
    kept->xml.replace(QLatin1String("cell alpha"), QLatin1String("other alpha"));
    const QString xml = kept->xml;
    EXPECT_EQ(replace(QStringLiteral("alpha"), QStringLiteral("BETA")), -3);
    EXPECT_EQ(kept->xml, xml);
    EXPECT_TRUE(heldText().contains(QLatin1String("body alpha")));
    EXPECT_TRUE(inOrder(pdfWords(), {QStringLiteral("body"), QStringLiteral("alpha"), QStringLiteral("cell"), QStringLiteral("alpha")}));
}

// A replace of paragraph marks keeps the marks around a table or a block kept as the file
// has it, and the text's final mark, as word processors do: a match that would take one is
// left as it is, every other match is replaced, and the file saved holds every block where
// it stood, as our reader reads it again.
struct MarkBlock {
    const char* name;
    QString block;
    QStringList words;  // what the block shows
};
std::ostream& operator<<(std::ostream& os, const MarkBlock& c) { return os << c.name; }

const MarkBlock kMarkBlocks[] = {
    {"PlainTable", oneCell(p(t("cell words"))), {"cell", "words"}},
    {"KeptTable", oneCell(p(t("kept cell") + kPicture)), {"kept", "cell"}},
    {"ContentControl", blockControl(p(t("control words"))), {"control", "words"}},
    {"KeptParagraph", p(t("lead ") + QStringLiteral("<w:sdt><w:sdtPr><w:id w:val=\"3\"/></w:sdtPr><w:sdtContent>") + t("held words") +
                        QStringLiteral("</w:sdtContent></w:sdt>")),
     {"lead", "held", "words"}},
    {"CustomXml", customXml(p(t("custom words"))), {"custom", "words"}},
};

class ParagraphMarksTest : public ShownTextTest, public ::testing::WithParamInterface<MarkBlock> {};

TEST_P(ParagraphMarksTest, MarksAroundABlockStayAndTheSaveKeepsIt)
{
    const MarkBlock& c = GetParam();
    const QString object(QChar(0xFFFC));
    struct Replace {
        QStringList paragraphs;  // the block stands at "@"
        QString find, with;
        QString held;            // the text after the replace, the block at "@"
        QStringList words;       // the text's words around the block ("@")
    };
    const Replace replaces[] = {
        {{"Alpha", "Beta", "@", "Gamma", "Omega"}, QStringLiteral("\r"), QString(), QStringLiteral("AlphaBeta\r@\rGammaOmega\r"),
         {"AlphaBeta", "@", "GammaOmega"}},
        {{"Alpha", "Beta", "@", "Gamma", "Omega"}, QStringLiteral("\r"), QStringLiteral(" "), QStringLiteral("Alpha Beta\r@\rGamma Omega\r"),
         {"Alpha", "Beta", "@", "Gamma", "Omega"}},
        {{"Alpha", "@", "Alpha", "End"}, QStringLiteral("Alpha\r"), QStringLiteral("X"), QStringLiteral("Alpha\r@\rXEnd\r"),
         {"Alpha", "@", "XEnd"}},
        {{"@", "Alpha", "@", "End"}, QStringLiteral("\r"), QString(), QStringLiteral("@\rAlpha\r@\rEnd\r"), {"@", "Alpha", "@", "End"}},
    };
    for (const Replace& r : replaces) {
        SCOPED_TRACE(r.paragraphs.join(QLatin1Char('|')).toStdString() + " find " + QString(r.find).replace(QLatin1Char('\r'), QLatin1String("\\r")).toStdString());
        QString body;
        for (const QString& paragraph : r.paragraphs)
            body += paragraph == QLatin1String("@") ? c.block : p(t(paragraph));
        QStringList words;
        for (const QString& word : r.words)
            words += word == QLatin1String("@") ? c.words : QStringList{word};
        const QString held = QString(r.held).replace(QLatin1Char('@'), object);

        ASSERT_EQ(openPackage(package(body)), 1);
        EXPECT_EQ(replace(r.find, r.with), 1);
        EXPECT_EQ(heldText(), held);
        const QString saved = savedBody();
        EXPECT_EQ(saved.count(QLatin1String("<w:tbl>")), body.count(QLatin1String("<w:tbl>")));
        EXPECT_EQ(saved.count(QLatin1String("<w:sdt>")), body.count(QLatin1String("<w:sdt>")));
        ASSERT_EQ(openCopyOfSaved(), 1);
        EXPECT_EQ(heldText(), held) << "as our reader reads the file saved";
        const QStringList shown = pdfWords();
        EXPECT_TRUE(inOrder(shown, words)) << shown.join(QLatin1Char(' ')).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ParagraphMarksTest, ::testing::ValuesIn(kMarkBlocks),
                         [](const ::testing::TestParamInfo<MarkBlock>& info) { return std::string(info.param.name); });

// A save that cannot write a block where the text holds it (a table beside text, which no
// edit leaves but a model built by other means may hold) fails, and the file saved before
// stays as it was.
TEST_F(ShownTextTest, ASaveThatCannotWriteABlockFailsAndKeepsTheFile)
{
    ASSERT_EQ(openPackage(package(p(t("Alpha")) + oneCell(p(t("cell words"))) + p(t("Omega")))), 1);
    const QString path = file(QStringLiteral("kept.docx"));
    ASSERT_EQ(status("SaveDocument", {Variant(path)}), 1);
    const QByteArray before = bytesOf(path);
    word::DocumentModel& model = control.heldDocument()->model();
    word::TableModel table;
    table.resize(1, 1);
    model.body.appendRaw(word::StoryChar{word::kObjectChar, 0, 0, 0, model.addObject(std::move(table))});  // behind "Omega"
    ASSERT_EQ(heldText(), QStringLiteral("Alpha\r\uFFFC\rOmega\uFFFC\r"));
    EXPECT_EQ(status("SaveDocument", {Variant(QString())}), -3);
    EXPECT_EQ(bytesOf(path), before);
}

// Links on the page: web, mail and in-document targets become links, escaped; every other
// target, and one that would break out of its attribute, shows its text only.
struct LinkCase {
    const char* name;
    QString target;  // empty: an anchor in the document ("Intro")
    QString href;     // as the page must write it; empty: no link
};
std::ostream& operator<<(std::ostream& os, const LinkCase& c) { return os << c.name; }

const LinkCase kLinks[] = {
    {"Https", QStringLiteral("https://example.org/a?b=1&c=2"), QStringLiteral("https://example.org/a?b=1&amp;c=2")},
    {"Http", QStringLiteral("http://example.org/"), QStringLiteral("http://example.org/")},
    {"Mailto", QStringLiteral("mailto:someone@example.org"), QStringLiteral("mailto:someone@example.org")},
    {"AnchorInTheDocument", QString(), QStringLiteral("#Intro")},
    {"QuoteBreakingOut", QStringLiteral("https://example.org/\"><script>alert(1)</script>"),
     QStringLiteral("https://example.org/%22%3E%3Cscript%3Ealert(1)%3C/script%3E")},
    {"Javascript", QStringLiteral("javascript:alert(1)"), QString()},
    {"JavascriptMixedCase", QStringLiteral("JaVaScRiPt:alert(1)"), QString()},
    {"JavascriptLeadingBlank", QStringLiteral(" javascript:alert(1)"), QString()},
    {"JavascriptWithTab", QStringLiteral("java\tscript:alert(1)"), QString()},
    {"Vbscript", QStringLiteral("vbscript:msgbox(1)"), QString()},
    {"Data", QStringLiteral("data:text/html;base64,PHNjcmlwdD5hbGVydCgxKTwvc2NyaXB0Pg=="), QString()},
    {"File", QStringLiteral("file:///etc/passwd"), QString()},
    {"RelativePath", QStringLiteral("other.docx"), QString()},
    {"OtherScheme", QStringLiteral("ms-word:ofe|u|https://example.org/x.docx"), QString()},
};

class LinksTest : public ShownTextTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(LinksTest, OnlySafeLinksReachThePage)
{
    const LinkCase& c = GetParam();
    const QString anchor = c.target.isEmpty() ? QStringLiteral("<w:hyperlink w:anchor=\"Intro\">") : QStringLiteral("<w:hyperlink r:id=\"rIdL1\">");
    const QString linked = anchor + t(QStringLiteral("&lt;b&gt;go&lt;/b&gt;")) + QStringLiteral("</w:hyperlink>");
    const QString body = QStringLiteral("<w:p><w:bookmarkStart w:id=\"0\" w:name=\"Intro\"/>") + t(QStringLiteral("Intro")) +
                         QStringLiteral("<w:bookmarkEnd w:id=\"0\"/></w:p>") + p(t(QStringLiteral("body ")) + linked) +
                         oneCell(p(t(QStringLiteral("cell ")) + linked));
    ASSERT_EQ(openPackage(package(body, c.target.isEmpty() ? QStringList() : QStringList{c.target})), 1);
    const QString html = page();

    static const QRegularExpression href(QStringLiteral("<a\\s[^>]*href=\"([^\"]*)\""));
    QStringList hrefs;
    for (auto it = href.globalMatch(html); it.hasNext();)
        hrefs << it.next().captured(1);
    const QStringList expected = c.href.isEmpty() ? QStringList() : QStringList{c.href, c.href};
    EXPECT_EQ(hrefs, expected) << html.toStdString();
    EXPECT_FALSE(html.contains(QLatin1String("<script"), Qt::CaseInsensitive));
    EXPECT_FALSE(html.contains(QLatin1String("<b>go"))) << "the link's text is escaped";
    EXPECT_EQ(htmlText(html).count(QLatin1String("<b>go</b>")), 2) << "the link's text shows, linked or not";
    for (const char* scheme : {"javascript:", "vbscript:", "data:", "file:"})
        EXPECT_FALSE(html.contains(QLatin1String(scheme), Qt::CaseInsensitive)) << scheme;
}

INSTANTIATE_TEST_SUITE_P(Cases, LinksTest, ::testing::ValuesIn(kLinks),
                         [](const ::testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.name); });

// A value of the document in the page's styles: whatever a run's font, colour or size or a
// cell's shading says, the style attributes and style sheets hold no address, script, import,
// escape, comment or quote of its own, and every font-family is one quoted name of letters,
// digits, blanks, hyphens, underscores and full stops. A name is cut at its first character
// outside that set (the default font when nothing is left).
struct StyleCase {
    const char* name;
    QString runProps;   // XML inside w:rPr of a run in the text and in a cell
    QString cellProps;  // XML inside the cell's w:tcPr
    QString family;     // the name the page must give; empty: the default font
};
std::ostream& operator<<(std::ostream& os, const StyleCase& c) { return os << c.name; }

QString fonts(const QString& attribute) { return QStringLiteral("<w:rFonts w:ascii=\"%1\" w:hAnsi=\"%1\"/>").arg(attribute); }

const StyleCase kStyles[] = {
    {"QuoteClosingTheString", fonts(QStringLiteral("A'B&quot;;background-image:url(http://127.0.0.1:8765/font-leak);x:&quot;")), {}, QStringLiteral("A")},
    {"SingleQuotes", fonts(QStringLiteral("A';background:url(http://127.0.0.1:8765/a);x:'")), {}, QStringLiteral("A")},
    {"Semicolon", fonts(QStringLiteral("Arial;background-image:url(http://127.0.0.1:8765/b)")), {}, QStringLiteral("Arial")},
    {"BackslashEscape", fonts(QStringLiteral("Arial\\27;background:url(http://127.0.0.1:8765/c)")), {}, QStringLiteral("Arial")},
    {"CssComment", fonts(QStringLiteral("Ari/**/al;x:url(http://127.0.0.1:8765/d)")), {}, QStringLiteral("Ari")},
    {"LineBreak", fonts(QStringLiteral("Arial&#10;;background:url(http://127.0.0.1:8765/e)")), {}, QStringLiteral("Arial")},
    {"EntityInTheName", fonts(QStringLiteral("A&amp;quot;;background:url(http://127.0.0.1:8765/f)")), {}, QStringLiteral("A")},
    {"Expression", fonts(QStringLiteral("x');width:expression(alert(1));x:('")), {}, QStringLiteral("x")},
    {"Import", fonts(QStringLiteral("@import url(http://127.0.0.1:8765/g);")), {}, QString()},
    {"AttributeBreakout", fonts(QStringLiteral("A&quot;&gt;&lt;script&gt;alert(1)&lt;/script&gt;")), {}, QStringLiteral("A")},
    {"QualifiedName", fonts(QStringLiteral("Times New Roman (Hebrew)")), {}, QStringLiteral("Times New Roman")},
    {"NonAsciiLetters", fonts(QString::fromUtf8("\xEF\xBC\xAD\xEF\xBC\xB3 \xE6\x98\x8E\xE6\x9C\x9D")), {}, QString::fromUtf8("\xEF\xBC\xAD\xEF\xBC\xB3 \xE6\x98\x8E\xE6\x9C\x9D")},
    {"Colour", QStringLiteral("<w:color w:val=\"red;background:url(http://127.0.0.1:8765/h)\"/>"), {}, QString()},
    {"Size", QStringLiteral("<w:sz w:val=\"24;background:url(http://127.0.0.1:8765/i)\"/>"), {}, QString()},
    {"CellShading", {}, QStringLiteral("<w:shd w:val=\"clear\" w:color=\"auto\" w:fill=\"red;background:url(http://127.0.0.1:8765/j)\"/>"), QString()},
};

// The style attributes (character references read) and style sheets of a page, and what in
// them could reach out of the page or out of the value it stands in.
QStringList styleFaults(const QString& html)
{
    static const QRegularExpression attribute(QStringLiteral("style=\"([^\"]*)\""), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression sheet(QStringLiteral("<style[^>]*>(.*?)</style>"),
                                          QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression family(QStringLiteral("font-family:([^;]*)"));
    static const QRegularExpression oneSafeName(QStringLiteral("^\\s*'[\\p{L}\\p{N}\\p{M} ._-]+'\\s*$"));
    QStringList faults;
    const auto check = [&](const QString& style, bool attributeValue) {
        for (const char* reaching : {"url(", "expression", "@import", "javascript:"})
            if (style.contains(QLatin1String(reaching), Qt::CaseInsensitive))
                faults << QStringLiteral("%1 in: %2").arg(QLatin1String(reaching), style);
        if (!attributeValue)
            return;  // the sheet is the text layout's own
        for (const char* breaking : {"\\", "/*", "\"", "<", ">"})
            if (style.contains(QLatin1String(breaking)))
                faults << QStringLiteral("%1 in: %2").arg(QLatin1String(breaking), style);
        for (auto it = family.globalMatch(style); it.hasNext();)
            if (const QString names = it.next().captured(1); !oneSafeName.match(names).hasMatch())
                faults << QStringLiteral("font-family %1").arg(names);
    };
    for (auto it = attribute.globalMatch(html); it.hasNext();)
        check(it.next().captured(1).replace(QLatin1String("&quot;"), QLatin1String("\"")).replace(QLatin1String("&#39;"), QLatin1String("'"))
                  .replace(QLatin1String("&lt;"), QLatin1String("<")).replace(QLatin1String("&gt;"), QLatin1String(">"))
                  .replace(QLatin1String("&amp;"), QLatin1String("&")),
              true);
    for (auto it = sheet.globalMatch(html); it.hasNext();)
        check(it.next().captured(1), false);
    return faults;
}

class StylesTest : public ShownTextTest, public ::testing::WithParamInterface<StyleCase> {};

TEST_P(StylesTest, NoValueOfTheDocumentReachesOutOfThePage)
{
    const StyleCase& c = GetParam();
    const QString run = QStringLiteral("<w:r><w:rPr>%1</w:rPr><w:t xml:space=\"preserve\">hostile words</w:t></w:r>").arg(c.runProps);
    const QString cellXml = QStringLiteral("<w:tc><w:tcPr><w:tcW w:w=\"4000\" w:type=\"dxa\"/>%1</w:tcPr>%2</w:tc>").arg(c.cellProps, p(run));
    ASSERT_EQ(openPackage(package(p(t(QStringLiteral("before "))) + p(run) + testing::table(cellXml))), 1);
    const QString html = page();

    EXPECT_EQ(styleFaults(html), QStringList()) << html.toStdString();
    EXPECT_EQ(htmlText(html).count(QLatin1String("hostile words")), 2) << "the text shows in the paragraph and the cell";
    const QString family = c.family.isEmpty() ? QStringLiteral("Times New Roman") : c.family;
    EXPECT_TRUE(html.contains(QStringLiteral("font-family:'%1'").arg(family))) << html.toStdString();
    EXPECT_FALSE(html.contains(QLatin1String("127.0.0.1"))) << "no address of the document's in the page";
    EXPECT_FALSE(html.contains(QLatin1String("<script"), Qt::CaseInsensitive));
}

INSTANTIATE_TEST_SUITE_P(Cases, StylesTest, ::testing::ValuesIn(kStyles),
                         [](const ::testing::TestParamInfo<StyleCase>& info) { return std::string(info.param.name); });

// Pictures of alternative content show as the package's picture, of the form that can be
// shown; a picture the package does not hold shows nothing and is never fetched.
struct AlternateCase {
    const char* name;
    QString run;
    int images;
};
std::ostream& operator<<(std::ostream& os, const AlternateCase& c) { return os << c.name; }

const QString kVmlOnly =
    QStringLiteral("<w:r><mc:AlternateContent><mc:Choice Requires=\"w14\"><w:drawing><wp:inline><wp:extent cx=\"381000\" cy=\"254000\"/>"
                   "<wp:docPr id=\"8\" name=\"Link\"/><a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\">"
                   "<pic:pic><pic:blipFill><a:blip r:link=\"rIdL1\"/></pic:blipFill></pic:pic></a:graphicData></a:graphic></wp:inline>"
                   "</w:drawing></mc:Choice><mc:Fallback><w:pict><v:shape style=\"width:30pt;height:20pt\"><v:imagedata r:id=\"rIdPic\"/>"
                   "</v:shape></w:pict></mc:Fallback></mc:AlternateContent></w:r>");
const QString kOutsideOnly =
    QStringLiteral("<w:r><mc:AlternateContent><mc:Choice Requires=\"w14\"><w:drawing><wp:inline><wp:extent cx=\"381000\" cy=\"254000\"/>"
                   "<wp:docPr id=\"9\" name=\"Out\"/><a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\">"
                   "<pic:pic><pic:blipFill><a:blip r:embed=\"rIdL1\"/></pic:blipFill></pic:pic></a:graphicData></a:graphic></wp:inline>"
                   "</w:drawing></mc:Choice><mc:Fallback><w:pict><v:shape style=\"width:30pt;height:20pt\"><v:imagedata r:id=\"rIdL1\"/>"
                   "</v:shape></w:pict></mc:Fallback></mc:AlternateContent></w:r>");
const QString kAligned = QStringLiteral("<w:r><w:drawing><wp:anchor distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\" simplePos=\"0\" "
                                        "relativeHeight=\"3\" behindDoc=\"0\" locked=\"0\" layoutInCell=\"0\" allowOverlap=\"1\">"
                                        "<wp:simplePos x=\"0\" y=\"0\"/><wp:positionH relativeFrom=\"column\"><wp:align>center</wp:align>"
                                        "</wp:positionH><wp:positionV relativeFrom=\"paragraph\"><wp:posOffset>0</wp:posOffset></wp:positionV>"
                                        "<wp:extent cx=\"381000\" cy=\"254000\"/><wp:wrapSquare wrapText=\"largest\"/>"
                                        "<wp:docPr id=\"10\" name=\"Centred\"/>%1</wp:anchor></w:drawing></w:r>")
                             .arg(kGraphic);

class AlternatePicturesTest : public ShownTextTest, public ::testing::WithParamInterface<AlternateCase> {};

TEST_P(AlternatePicturesTest, ThePackagesPictureShows)
{
    const AlternateCase& c = GetParam();
    const QString body = p(t(QStringLiteral("body ")) + c.run) + oneCell(p(t(QStringLiteral("cell ")) + c.run));
    ASSERT_EQ(openPackage(package(body, {QStringLiteral("https://example.org/picture.png")})), 1);
    const QString html = page();
    static const QRegularExpression image(QStringLiteral("<img\\s[^>]*src=\"([^\"]*)\""));
    QStringList sources;
    for (auto it = image.globalMatch(html); it.hasNext();)
        sources << it.next().captured(1);
    EXPECT_EQ(sources.size(), 2 * c.images) << html.toStdString();
    for (const QString& source : sources) {
        EXPECT_TRUE(source.startsWith(QLatin1String("page"))) << source.toStdString();
        const QImage shown(QDir(dir.path()).filePath(source));
        EXPECT_EQ(shown.pixelColor(0, 0), QColor(Qt::red)) << source.toStdString();
    }
    EXPECT_FALSE(html.contains(QLatin1String("example.org")));
    EXPECT_TRUE(inOrder(pdfWords(), {QStringLiteral("body"), QStringLiteral("cell")}));
    // The file saved keeps the alternative content as it was.
    EXPECT_EQ(savedBody().count(QLatin1String("<mc:AlternateContent>")), c.run.count(QLatin1String("<mc:AlternateContent>")) * 2);
}

INSTANTIATE_TEST_SUITE_P(Cases, AlternatePicturesTest,
                         ::testing::Values(AlternateCase{"TextBoxHoldingAPicture", kAlternatePicture, 1},
                                           AlternateCase{"FallbackWhereTheChoiceIsLinked", kVmlOnly, 1},
                                           AlternateCase{"NeitherFormInThePackage", kOutsideOnly, 0},
                                           AlternateCase{"AlignedInsteadOfPlaced", kAligned, 1}),
                         [](const ::testing::TestParamInfo<AlternateCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tovu::control::testing
