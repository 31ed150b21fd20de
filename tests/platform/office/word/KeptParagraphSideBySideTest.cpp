// Paragraphs holding what the model cannot hold (a smart tag, a date field, a tracked
// insertion, a content control, soft and non-breaking hyphens, a symbol) and a header holding
// tables, opened and saved by the stand-in: LibreOffice sees in the saved file what it sees in
// the original. Skips without LibreOffice.
#include "CellContentPackage.h"
#include "OfficeSideBySide.h"

#include "platform/office/word/Document.h"

#include <QFile>
#include <QRegularExpression>
#include <cstdio>

namespace tovu::platform::word::test {
namespace {

// What LibreOffice reads, counted in its flat text document.
struct OfficeContent {
    // The counts come from different slices of the flat document. Dates, hyphens and text come
    // from the body onward, insertions come from the whole file, and tables and pictures come from
    // the first header only.
    int dateFields = 0;
    int insertions = 0;
    int softHyphens = 0;
    int noBreakHyphens = 0;
    int headerTables = 0;
    int headerPictures = 0;
    QString text;  // the body's words, mark-up left out
    // The defaulted equality compares every count and the text, so one EXPECT_EQ checks them all.
    bool operator==(const OfficeContent&) const = default;
};

// GoogleTest prints a failing comparison's operands through this operator, so a mismatch shows
// both sides' counts.
std::ostream& operator<<(std::ostream& out, const OfficeContent& c)
{
    return out << "{date fields " << c.dateFields << ", insertions " << c.insertions << ", soft hyphens " << c.softHyphens
               << ", non-breaking hyphens " << c.noBreakHyphens << ", header tables " << c.headerTables << ", header pictures "
               << c.headerPictures << ", text \"" << c.text.toStdString() << "\"}";
}

OfficeContent officeContent(const QString& fodt)
{
    QFile f(fodt);
    // An unreadable file yields zero counts and empty text. The expectations on the original then
    // fail, rather than two empty results matching.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString xml = QString::fromUtf8(f.readAll());
    OfficeContent c;
    const qsizetype bodyAt = xml.indexOf(QStringLiteral("<office:body>"));
    // The body runs from <office:body> to the end of the file. Without that tag the body is empty.
    const QString body = bodyAt < 0 ? QString() : xml.mid(bodyAt);
    const qsizetype headerAt = xml.indexOf(QStringLiteral("<style:header>"));
    const qsizetype headerEnd = xml.indexOf(QStringLiteral("</style:header>"));
    // The header is the text between the first <style:header> and the first </style:header>. If
    // the close is missing or comes first, the header is empty.
    const QString header = headerAt < 0 || headerEnd < headerAt ? QString() : xml.mid(headerAt, headerEnd - headerAt);
    const auto count = [](const QString& in, const char* pattern) {
        return static_cast<int>(in.count(QRegularExpression(QLatin1String(pattern))));
    };
    // The character class after the name keeps longer element names that begin with the same text
    // from being counted.
    c.dateFields = count(body, "<text:date[ >]");
    // Insertions are counted over the whole file, since the steps below strip the tracked-changes
    // block from the body's text.
    c.insertions = count(xml, "<text:insertion[ >]");
    c.softHyphens = static_cast<int>(body.count(QChar(0x00AD)));
    c.noBreakHyphens = static_cast<int>(body.count(QChar(0x2011)));
    // The trailing space counts only the table element itself, not elements whose names extend it.
    c.headerTables = count(header, "<table:table ");
    c.headerPictures = count(header, "<draw:image[ >]");
    QString words = body;
    // Removing the change records first keeps their contents out of the words. The lazy match,
    // spanning lines, stops at the first closing tag.
    words.remove(QRegularExpression(QStringLiteral("<text:tracked-changes.*?</text:tracked-changes>"), QRegularExpression::DotMatchesEverythingOption));
    // Each tag becomes a space so that words from neighbouring elements stay apart. For example,
    // "On <text:date>2.3.2026</text:date>" becomes "On  2.3.2026 ", which simplified() turns into
    // "On 2.3.2026".
    words.replace(QRegularExpression(QStringLiteral("<[^>]*>")), QStringLiteral(" "));
    words.remove(QChar(0x00AD));
    c.text = words.simplified();
    return c;
}

class KeptParagraphSideBySideTest : public OfficeSideBySideTest {
protected:
    OfficeContent seenByOffice(const QString& docx, const QString& folder) { return officeContent(flatDocument(docx, folder)); }
};

TEST_F(KeptParagraphSideBySideTest, ParagraphAndHeaderContentSurvivesOpenAndSave)
{
    const QString body =
        QStringLiteral("<w:p><w:smartTag w:uri=\"urn:x\" w:element=\"place\"><w:r><w:t>Oslo</w:t></w:r></w:smartTag></w:p>"
                       "<w:p><w:r><w:t xml:space=\"preserve\">On </w:t></w:r><w:fldSimple w:instr=\" DATE \\@ &quot;d.M.yyyy&quot; \"><w:r><w:t>2.3.2026</w:t></w:r></w:fldSimple></w:p>"
                       "<w:p><w:r><w:t xml:space=\"preserve\">old </w:t></w:r><w:ins w:id=\"1\" w:author=\"A\" w:date=\"2026-01-01T00:00:00Z\"><w:r><w:t>new</w:t></w:r></w:ins></w:p>"
                       "<w:p><w:sdt><w:sdtPr><w:alias w:val=\"Name\"/></w:sdtPr><w:sdtContent><w:r><w:t>Filled</w:t></w:r></w:sdtContent></w:sdt></w:p>"
                       "<w:p><w:r><w:t>co</w:t><w:softHyphen/><w:t>operate</w:t></w:r></w:p>"
                       "<w:p><w:r><w:t>co</w:t><w:noBreakHyphen/><w:t>op</w:t></w:r></w:p>");
    // The header holds two one-cell tables, the second with a picture, each followed by an empty
    // paragraph. The expectations of two tables and one picture come from this.
    const QString header =
        oneCellTable(QStringLiteral("<w:p><w:r><w:t>Report</w:t></w:r></w:p>")) + QStringLiteral("<w:p/>") +
        oneCellTable(QStringLiteral("<w:p>") + picture(QStringLiteral("rId5"), 21, false) + QStringLiteral("<w:r><w:t>Logo</w:t></w:r></w:p>")) +
        QStringLiteral("<w:p/>");
    const QString original = file(QStringLiteral("original.docx"));
    {
        // The inner scope closes the written file before the document opens it.
        QFile f(original);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(packageWithHeader(body, header));
    }
    auto d = app->documents().open(original);
    const QString saved = file(QStringLiteral("saved.docx"));
    d->saveAs(saved);
    d->close(false);

    const OfficeContent before = seenByOffice(original, QStringLiteral("before"));
    const OfficeContent after = seenByOffice(saved, QStringLiteral("after"));
    // The table is printed whatever the outcome, so the two readings can be compared by eye.
    std::printf("| element | original, LibreOffice | saved by the stand-in, LibreOffice |\n");
    std::printf("| date fields | %d | %d |\n", before.dateFields, after.dateFields);
    std::printf("| tracked insertions | %d | %d |\n", before.insertions, after.insertions);
    std::printf("| soft hyphens | %d | %d |\n", before.softHyphens, after.softHyphens);
    std::printf("| non-breaking hyphens | %d | %d |\n", before.noBreakHyphens, after.noBreakHyphens);
    std::printf("| header tables | %d | %d |\n", before.headerTables, after.headerTables);
    std::printf("| header pictures | %d | %d |\n", before.headerPictures, after.headerPictures);
    std::printf("| body text | %s | %s |\n", qPrintable(before.text), qPrintable(after.text));

    // These checks pin down that LibreOffice found each element in the original. Without them, two
    // readings that both missed an element would still compare equal.
    EXPECT_EQ(before.dateFields, 1);
    EXPECT_EQ(before.insertions, 1);
    EXPECT_EQ(before.softHyphens, 1);
    EXPECT_EQ(before.noBreakHyphens, 1);
    EXPECT_EQ(before.headerTables, 2);
    EXPECT_EQ(before.headerPictures, 1);
    // This one comparison covers every count and the body text.
    EXPECT_EQ(after, before);
}

}  // namespace
}  // namespace tovu::platform::word::test
