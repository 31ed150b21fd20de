// A report LibreOffice makes itself (a table of pictures, links, page numbers and a nested
// table, a centred picture, a link and a page number in the text), opened by the stand-in:
// its text save holds the words LibreOffice's own text export holds, in the same order, with
// the page numbers LibreOffice prints, and its HTML page the same links and as many pictures
// as LibreOffice's own page; a replace reaches every place, as LibreOffice reads the file
// saved after it. Skips without LibreOffice.
#include "OfficeSideBySide.h"

#include "platform/office/word/Document.h"
#include "platform/office/word/Find.h"
#include "support/PngBytes.h"

#include <QFile>
#include <QRegularExpression>
#include <cstdio>

namespace tovu::platform::word::test {
namespace {

// Builds one draw:frame holding the picture inline as base64 data at a fixed 1.6 cm by 1.1 cm. The
// anchor "as-char" keeps it in the line of text, while "paragraph", used for P3, anchors it to the
// paragraph.
QString pictureFrame(const QString& name, const QString& anchor, const QString& base64)
{
    return QStringLiteral("<draw:frame draw:name=\"%1\" text:anchor-type=\"%2\" svg:width=\"1.6cm\" svg:height=\"1.1cm\">"
                          "<draw:image><office:binary-data>%3</office:binary-data></draw:image></draw:frame>")
        .arg(name, anchor, base64);
}

// The report as a flat LibreOffice text document.
QByteArray reportFodt()
{
    // One 30 x 20 PNG is encoded once and shared by all three frames, so the page comparisons
    // count three frames of the same image.
    const QString picture = QString::fromLatin1(tovu::testing::pngBytes(30, 20).toBase64());
    // The target and text pass through QLatin1String, so they must stay ASCII or Latin-1 to reach
    // the file unchanged.
    const auto link = [](const char* target, const char* text) {
        return QStringLiteral("<text:a xlink:type=\"simple\" xlink:href=\"%1\">%2</text:a>").arg(QLatin1String(target), QLatin1String(text));
    };
    const auto cell = [](const QString& content) { return QStringLiteral("<table:table-cell>%1</table:table-cell>").arg(content); };
    const auto para = [](const QString& content) { return QStringLiteral("<text:p>%1</text:p>").arg(content); };
    // The field selects the current page; its stored "1" is only the text the file carries, and
    // the tests compare the numbers each export or print actually shows.
    const QString page = QStringLiteral("<text:page-number text:select-page=\"current\">1</text:page-number>");
    // An inner table of one column and two rows goes into the outer table's first cell after
    // "OUTER alpha", so the text save can be checked to read OUTER, then INNER-1, then INNER-2.
    const QString nested = QStringLiteral("<table:table table:name=\"Inner\"><table:table-column/>"
                                          "<table:table-row>%1</table:table-row><table:table-row>%2</table:table-row></table:table>")
                               .arg(cell(para(QStringLiteral("INNER-1 alpha"))), cell(para(QStringLiteral("INNER-2"))));
    // "alpha" stands in seven places: the heading, the cell text before P1, the cell link, the
    // outer cell, the inner cell, the mail link and the text after P3. The replace test relies on
    // reaching every one of them.
    const QString body =
        para(QStringLiteral("Inspection report alpha")) +
        para(QStringLiteral("See ") + link("https://example.org/body", "the body link") + QStringLiteral(" here")) +
        QStringLiteral("<table:table table:name=\"Results\"><table:table-column table:number-columns-repeated=\"3\"/>") +
        QStringLiteral("<table:table-row>%1%2%3</table:table-row>")
            .arg(cell(para(QStringLiteral("TEXT-BEFORE-ALT alpha ") + pictureFrame(QStringLiteral("P1"), QStringLiteral("as-char"), picture) +
                           QStringLiteral(" after"))),
                 cell(para(link("https://example.org/cell", "cell link alpha"))),
                 cell(para(QStringLiteral("Cell page ") + page + QStringLiteral(" end")))) +
        QStringLiteral("<table:table-row>%1%2%3</table:table-row>")
            .arg(cell(para(QStringLiteral("OUTER alpha")) + nested),
                 cell(para(pictureFrame(QStringLiteral("P2"), QStringLiteral("as-char"), picture) + QStringLiteral(" second picture"))),
                 cell(para(link("mailto:someone@example.org", "mail alpha")))) +
        QStringLiteral("</table:table>") +
        para(QStringLiteral("Centred ") + pictureFrame(QStringLiteral("P3"), QStringLiteral("paragraph"), picture) + QStringLiteral("picture alpha")) +
        para(QStringLiteral("Page ") + page + QStringLiteral(" end"));
    // Declares every prefix the body uses (office, text, table, draw, svg, xlink); a prefix used
    // in the body but left out here would leave the XML not namespace-well-formed.
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                           "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                           "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
                           "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
                           "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
                           "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\" "
                           "xmlns:xlink=\"http://www.w3.org/1999/xlink\" office:version=\"1.2\" "
                           "office:mimetype=\"application/vnd.oasis.opendocument.text\"><office:body><office:text>") +
            body + QStringLiteral("</office:text></office:body></office:document>"))
        .toUtf8();
}

// A file that cannot be opened yields an empty string, so a failed export shows up as a word
// mismatch rather than a crash.
QString textOf(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(f.readAll());
    // A leading byte-order mark would otherwise stick to the first word and break the word-by-word
    // equality.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

QStringList wordsOf(const QString& text)
{
    static const QRegularExpression blank(QStringLiteral("[\\s\\x{00A0}]+"));
    return text.split(blank, Qt::SkipEmptyParts);
}

// What a browser is sent to by a page, and how many pictures it shows.
struct PageContent {
    QStringList links;
    int pictures = 0;
};
PageContent pageContent(const QString& html)
{
    // Regular expressions rather than an HTML parser: only double-quoted href attributes of <a>
    // tags are collected, in document order, and each "<img" followed by whitespace counts as one
    // picture, case-insensitively.
    static const QRegularExpression href(QStringLiteral("<a\\s[^>]*href=\"([^\"]*)\""), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression image(QStringLiteral("<img\\s"), QRegularExpression::CaseInsensitiveOption);
    PageContent c;
    for (auto it = href.globalMatch(html); it.hasNext();)
        c.links << it.next().captured(1);
    c.pictures = static_cast<int>(html.count(image));
    return c;
}

class ShownTextSideBySideTest : public OfficeSideBySideTest {
protected:
    // The report as LibreOffice writes it as a .docx.
    QString report()
    {
        const QString fodt = file(QStringLiteral("report.fodt"));
        QFile f(fodt);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(reportFodt());
        f.close();
        QString log;
        // An empty result means the conversion failed, and the log then holds the converter's
        // output for the failure message.
        const QString docx = tovu::test::convertTo(office, fodt, QStringLiteral("docx"), file(QStringLiteral("office")), &log);
        EXPECT_FALSE(docx.isEmpty()) << log.toStdString();
        return docx;
    }
    // Each export writes into its own folder, so exports of the unedited and the saved file in the
    // same format never overwrite each other.
    QString officeExport(const QString& docx, const QString& format, const QString& folder)
    {
        QString log;
        const QString out = tovu::test::convertTo(office, docx, format, file(folder), &log);
        EXPECT_FALSE(out.isEmpty()) << log.toStdString();
        return out;
    }
};

TEST_F(ShownTextSideBySideTest, TextAndPageHoldWhatLibreOfficeShows)
{
    const QString docx = report();
    ASSERT_FALSE(docx.isEmpty());
    auto d = app->documents().open(docx);

    d->saveAs(file(QStringLiteral("ours.txt")), SaveFormat::Text);
    const QStringList ours = wordsOf(textOf(file(QStringLiteral("ours.txt"))));
    const QStringList theirs = wordsOf(textOf(officeExport(docx, QStringLiteral("txt"), QStringLiteral("theirs-text"))));
    // LibreOffice's text export lays out no pages, so its page numbers read 0; ours are the
    // pages the fields stand on. Numbers are compared as numbers.
    const auto numbersAsOne = [](QStringList words) {
        static const QRegularExpression number(QStringLiteral("^\\d+$"));
        for (QString& w : words)
            if (number.match(w).hasMatch())
                w = QStringLiteral("#");
        return words.join(QLatin1Char(' ')).toStdString();
    };
    EXPECT_EQ(numbersAsOne(ours), numbersAsOne(theirs));
    const QString text = ours.join(QLatin1Char(' '));
    // These runs check reading order: the words on either side of P1 stay adjacent, and the nested
    // table's text follows its outer cell's text.
    for (const char* words : {"TEXT-BEFORE-ALT alpha after", "OUTER alpha INNER-1 alpha INNER-2", "Cell page 1 end", "Page 1 end"})
        EXPECT_TRUE(text.contains(QLatin1String(words))) << words;
    // The page numbers are those of the pages LibreOffice prints the fields on.
    QString printed;
    // With "-" as its output, pdftotext writes the text to standard output, which lands in
    // printed; any exit status but 0 fails the test.
    ASSERT_EQ(runTool(QStringLiteral("pdftotext"), {officeExport(docx, QStringLiteral("pdf"), QStringLiteral("theirs-pdf")), QStringLiteral("-")},
                      &printed),
              0);
    // The whole match is captured, not only the digits, so each number keeps its label. Sorting
    // turns any drawing order into "Cell page 1 end, Page 1 end".
    const auto pageNumbers = [](const QString& in) {
        static const QRegularExpression field(QStringLiteral("(?:Cell page|Page) (\\d+) end"));
        QStringList numbers;
        for (auto it = field.globalMatch(in); it.hasNext();)
            numbers << it.next().captured(0);
        numbers.sort();  // the PDF's text comes in the order it is drawn, not read
        return numbers.join(QLatin1String(", ")).toStdString();
    };
    // The printed text passes through wordsOf first, so line breaks inside the PDF's text become
    // single spaces and the field pattern can match across them.
    EXPECT_EQ(pageNumbers(text), pageNumbers(wordsOf(printed).join(QLatin1Char(' '))));
    EXPECT_EQ(pageNumbers(text), "Cell page 1 end, Page 1 end");

    d->saveAs(file(QStringLiteral("ours.htm")), SaveFormat::Html);
    const PageContent ourPage = pageContent(textOf(file(QStringLiteral("ours.htm"))));
    const PageContent theirPage = pageContent(textOf(officeExport(docx, QStringLiteral("html"), QStringLiteral("theirs-page"))));
    // Links compare as ordered lists, so their order and any duplicates count; pictures compare
    // only by number.
    EXPECT_EQ(ourPage.links, theirPage.links);
    EXPECT_EQ(ourPage.pictures, theirPage.pictures);
    // The casts make each size match %lld whatever type the list size has.
    std::printf("side by side: words %lld (LibreOffice %lld), links %lld (LibreOffice %lld), pictures %d (LibreOffice %d)\n",
                static_cast<long long>(ours.size()), static_cast<long long>(theirs.size()), static_cast<long long>(ourPage.links.size()),
                static_cast<long long>(theirPage.links.size()), ourPage.pictures, theirPage.pictures);
}

TEST_F(ShownTextSideBySideTest, ReplaceReachesEveryPlaceAsLibreOfficeReadsIt)
{
    const QString docx = report();
    ASSERT_FALSE(docx.isEmpty());
    // The baseline is LibreOffice's reading of the unedited file, so before and after are both
    // read by the same program.
    const QStringList before = wordsOf(textOf(officeExport(docx, QStringLiteral("txt"), QStringLiteral("before"))));
    // Without at least one "alpha", every later equality would hold trivially.
    ASSERT_GT(before.filter(QStringLiteral("alpha")).size(), 0);

    auto d = app->documents().open(docx);
    Find find = d->content().find();
    find.setText(QStringLiteral("alpha"));
    find.replacement().setText(QStringLiteral("BETA"));
    ASSERT_TRUE(find.execute(ReplaceMode::All));
    const QString saved = file(QStringLiteral("replaced.docx"));
    d->saveAs(saved);

    // Every "alpha" is part of a single word, so replacing inside each word gives the expected
    // text, and the number of words holding BETA must match the number that held alpha.
    QStringList expected = before;
    expected.replaceInStrings(QStringLiteral("alpha"), QStringLiteral("BETA"));
    const QStringList after = wordsOf(textOf(officeExport(saved, QStringLiteral("txt"), QStringLiteral("after"))));
    EXPECT_EQ(after.join(QLatin1Char(' ')).toStdString(), expected.join(QLatin1Char(' ')).toStdString());
    EXPECT_EQ(after.filter(QStringLiteral("BETA")).size(), before.filter(QStringLiteral("alpha")).size());
    // Everything else LibreOffice reads in it is still there: pictures, links, tables.
    const PageContent original = pageContent(textOf(officeExport(docx, QStringLiteral("html"), QStringLiteral("page-before"))));
    // Pictures and links are compared between LibreOffice's pages for the unedited and the edited
    // file, showing the replace left them in place.
    const PageContent edited = pageContent(textOf(officeExport(saved, QStringLiteral("html"), QStringLiteral("page-after"))));
    EXPECT_EQ(edited.links, original.links);
    EXPECT_EQ(edited.pictures, original.pictures);
}

// Paragraph marks replaced by spaces: the marks around the tables stay, every other one
// goes, and LibreOffice reads in the file saved every word it read before, in the same
// order, with every table.
TEST_F(ShownTextSideBySideTest, ReplacingParagraphMarksKeepsEveryTableAsLibreOfficeReadsIt)
{
    const QString docx = report();
    ASSERT_FALSE(docx.isEmpty());
    auto d = app->documents().open(docx);
    // The count taken before the replace shows, at the check below it, that some marks really
    // went.
    const int paragraphs = d->paragraphs().count();
    Find find = d->content().find();
    find.setText(QStringLiteral("\r"));
    find.replacement().setText(QStringLiteral(" "));
    ASSERT_TRUE(find.execute(ReplaceMode::All));
    EXPECT_LT(d->paragraphs().count(), paragraphs);
    const QString saved = file(QStringLiteral("marks.docx"));
    d->saveAs(saved);

    const QStringList before = wordsOf(textOf(officeExport(docx, QStringLiteral("txt"), QStringLiteral("marks-before"))));
    const QStringList after = wordsOf(textOf(officeExport(saved, QStringLiteral("txt"), QStringLiteral("marks-after"))));
    // Spaces put in place of marks keep every word boundary, so any word lost, merged or moved
    // shows up here.
    EXPECT_EQ(after.join(QLatin1Char(' ')).toStdString(), before.join(QLatin1Char(' ')).toStdString());
    // The trailing space in "<table:table " leaves out table:table-row, table:table-cell and
    // table:table-column, so each match is one table, nested ones included.
    const auto tables = [&](const QString& path, const QString& folder) {
        return textOf(flatDocument(path, folder)).count(QLatin1String("<table:table "));
    };
    const qsizetype tablesAfter = tables(saved, QStringLiteral("marks-flat-after"));
    EXPECT_EQ(tablesAfter, tables(docx, QStringLiteral("marks-flat-before")));
    // At least two: the Results table and the Inner table nested in its first cell.
    EXPECT_GE(tablesAfter, 2) << "the table and the one nested in it";
}

}  // namespace
}  // namespace tovu::platform::word::test
