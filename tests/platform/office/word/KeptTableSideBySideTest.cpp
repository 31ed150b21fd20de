// A table whose cells hold pictures (inline and floating), a link, fields, a line break and
// a bookmark, opened and saved by the stand-in: LibreOffice sees in the saved file what it
// sees in the original, and so does the stand-in's own reader. Skips without LibreOffice.
#include "CellContentPackage.h"
#include "OfficeSideBySide.h"

#include "platform/office/word/Document.h"
#include "platform/office/word/DocxReader.h"

#include <QFile>
#include <QRegularExpression>
#include <cstdio>

namespace tovu::platform::word::test {
namespace {

// What LibreOffice reads in a document, counted in its flat text document.
struct OfficeContent {
    int pictures = 0;
    int links = 0;
    int pageFields = 0;
    int lineBreaks = 0;
    int bookmarks = 0;
    int tables = 0;
    QString cells;  // the text of the table's cells
    bool operator==(const OfficeContent&) const = default;
};

std::ostream& operator<<(std::ostream& out, const OfficeContent& c)
{
    return out << "{pictures " << c.pictures << ", links " << c.links << ", page fields " << c.pageFields << ", breaks "
               << c.lineBreaks << ", bookmarks " << c.bookmarks << ", tables " << c.tables << ", cells \""
               << c.cells.toStdString() << "\"}";
}

// Reads the flat document LibreOffice wrote and counts what it shows. A file that cannot be opened
// gives an all-zero, empty result, which then fails the test's expected counts.
OfficeContent officeContent(const QString& fodt)
{
    QFile f(fodt);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString xml = QString::fromUtf8(f.readAll());
    OfficeContent c;
    // Counting starts at the body, so styles and settings written before it are not counted.
    // Without a body the text is empty and every count is zero.
    const qsizetype body = xml.indexOf(QStringLiteral("<office:body>"));
    const QString text = body < 0 ? QString() : xml.mid(body);
    const auto countIn = [&](const char* pattern) {
        return static_cast<int>(text.count(QRegularExpression(QLatin1String(pattern))));
    };
    // Any draw:image counts, so one inline and one floating picture give 2.
    c.pictures = countIn("<draw:image[ >]");
    // Only links to the URL the test cell holds are counted.
    c.links = countIn("<text:a [^>]*xlink:href=\"https://example.org/cell\"");
    c.pageFields = countIn("<text:page-number[ >]") + countIn("<text:page-count[ >]");
    c.lineBreaks = countIn("<text:line-break/>");
    // A bookmark is written either as one point mark or as a start and an end. Matching the point
    // form or the start only, by name, counts a ranged bookmark once.
    c.bookmarks = countIn("<text:bookmark(-start)? [^>]*text:name=\"InCell\"");
    // The trailing space keeps table:table-row, table:table-column and table:table-cell out of the
    // count.
    c.tables = countIn("<table:table ");
    // The cells' words, mark-up left out.
    const qsizetype from = text.indexOf(QStringLiteral("<table:table "));
    const qsizetype to = text.indexOf(QStringLiteral("</table:table>"));
    if (from >= 0 && to > from) {
        QString cells = text.mid(from, to - from);
        // Frames go first, so a picture's own text stays out of the cells. The lazy match with
        // dot-matches-everything removes each frame up to its own closing tag, even across lines.
        cells.remove(QRegularExpression(QStringLiteral("<draw:frame.*?</draw:frame>"), QRegularExpression::DotMatchesEverythingOption));
        // Tags become spaces rather than nothing, so words in neighbouring paragraphs stay apart.
        // For example, "<p>Plain</p><p>Site</p>" gives " Plain  Site ", which simplified() turns
        // into "Plain Site".
        cells.replace(QRegularExpression(QStringLiteral("<[^>]*>")), QStringLiteral(" "));
        c.cells = cells.simplified();
    }
    return c;
}

class KeptTableSideBySideTest : public OfficeSideBySideTest {
protected:
    OfficeContent seenByOffice(const QString& docx) { return officeContent(flatDocument(docx, QStringLiteral("office"))); }
};

TEST_F(KeptTableSideBySideTest, TableCellContentSurvivesOpenAndSave)
{
    const QString original = file(QStringLiteral("original.docx"));
    {
        QFile f(original);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(cellContentPackage());
    }
    auto d = app->documents().open(original);
    const QString saved = file(QStringLiteral("saved.docx"));
    d->saveAs(saved);
    d->close(false);

    const OfficeContent officeBefore = seenByOffice(original);
    const OfficeContent officeAfter = seenByOffice(saved);
    QFile s(saved);
    ASSERT_TRUE(s.open(QIODevice::ReadOnly));
    // The reader is given the package bytes for the original and the saved file's bytes for the
    // copy, so both sides are read from memory without a conversion.
    const KeptCellContent oursBefore = keptCellContent(*readDocx(cellContentPackage()));
    const KeptCellContent oursAfter = keptCellContent(*readDocx(s.readAll()));
    // A Markdown table printed for a side-by-side look. Our reader gives no count for the
    // bookmark, so that column says so instead.
    std::printf("| element | original, LibreOffice | original, our reader | saved, LibreOffice | saved, our reader |\n");
    std::printf("| pictures (inline + floating) | %d | %d + %d | %d | %d + %d |\n", officeBefore.pictures, oursBefore.inlinePictures,
                oursBefore.floatingPictures, officeAfter.pictures, oursAfter.inlinePictures, oursAfter.floatingPictures);
    std::printf("| hyperlinks | %d | %lld | %d | %lld |\n", officeBefore.links, static_cast<long long>(oursBefore.links.size()),
                officeAfter.links, static_cast<long long>(oursAfter.links.size()));
    std::printf("| fields (PAGE, NUMPAGES) | %d | %d | %d | %d |\n", officeBefore.pageFields, oursBefore.fields, officeAfter.pageFields,
                oursAfter.fields);
    std::printf("| line breaks | %d | %d | %d | %d |\n", officeBefore.lineBreaks, oursBefore.lineBreaks, officeAfter.lineBreaks,
                oursAfter.lineBreaks);
    std::printf("| bookmark in the cell | %d | (kept in the XML) | %d | (kept in the XML) |\n", officeBefore.bookmarks, officeAfter.bookmarks);
    // Our reader separates paragraphs with \r. Turning each into a space and simplifying makes its
    // text comparable with LibreOffice's cell text.
    std::printf("| cells' text | %s | %s | %s | %s |\n", qPrintable(officeBefore.cells),
                qPrintable(QString(oursBefore.text).replace(QLatin1Char('\r'), QLatin1Char(' ')).simplified()), qPrintable(officeAfter.cells),
                qPrintable(QString(oursAfter.text).replace(QLatin1Char('\r'), QLatin1Char(' ')).simplified()));

    // LibreOffice sees in the original what the file holds ...
    EXPECT_EQ(officeBefore.pictures, 2);
    EXPECT_EQ(officeBefore.links, 1);
    EXPECT_EQ(officeBefore.pageFields, 2);
    EXPECT_EQ(officeBefore.lineBreaks, 1);
    EXPECT_EQ(officeBefore.bookmarks, 1);
    EXPECT_EQ(officeBefore.tables, 1);
    // ... and the same after the stand-in's save; so does our reader, which sees all of it.
    EXPECT_EQ(officeAfter, officeBefore);
    EXPECT_EQ(oursAfter, oursBefore);
    // Checks our reader against LibreOffice on the original, so both readers agree before the save
    // is compared.
    EXPECT_EQ(oursBefore.inlinePictures + oursBefore.floatingPictures, officeBefore.pictures);
    EXPECT_EQ(oursBefore.links.size(), officeBefore.links);
    EXPECT_EQ(oursBefore.fields, officeBefore.pageFields);
    EXPECT_EQ(oursBefore.lineBreaks, officeBefore.lineBreaks);
}

}  // namespace
}  // namespace tovu::platform::word::test
