// Workbooks read back cell by cell: every kind of stored value, sheets by name and number,
// and files that are no workbook.
#include "platform/office/excel/Application.h"
#include "platform/office/excel/ExcelError.h"
#include "support/HostilePackages.h"
#include "support/ResourceBounds.h"
#include "support/TinyPackages.h"
#include "support/XlsxWriter.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>
#include <vector>

namespace tovu::platform::excel {
namespace {

using automation::Variant;

// Each test gets a new temporary folder, Excel environment and application; environment is
// declared before app because app is created from it at construction.
class XlsxReaderTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    ExcelEnvironment environment;
    std::shared_ptr<Application> app = environment.createApplication();

    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
};

TEST_F(XlsxReaderTest, ReadsEveryKindOfStoredValue)
{
    testing::XlsxWriter w;
    // format registers a custom number format and returns its style index; builtInFormat(14)
    // refers to a built-in date format, which the text check reads back as 3/15/2023.
    const int money = w.format(QStringLiteral("\"$\"#,##0.00"));
    const int day = w.builtInFormat(14);
    w.sheet(QStringLiteral("Values"))
        .number(QStringLiteral("A1"), QStringLiteral("42"))
        .number(QStringLiteral("B1"), QStringLiteral("-1.25E-3"))
        .shared(QStringLiteral("C1"), QStringLiteral(" x "))
        .sharedRich(QStringLiteral("D1"), QStringLiteral("<x:r><x:t>Bold</x:t></x:r><x:r><x:t xml:space=\"preserve\"> plain</x:t></x:r>"
                                                         "<x:rPh sb=\"0\" eb=\"1\"><x:t>reading</x:t></x:rPh>"))
        .inlineString(QStringLiteral("E1"), QStringLiteral("inline & <text>"))
        .boolean(QStringLiteral("A2"), true)
        .boolean(QStringLiteral("B2"), false)
        .error(QStringLiteral("C2"), QStringLiteral("#DIV/0!"))
        .formulaString(QStringLiteral("D2"), QStringLiteral("A1&\"!\""), QStringLiteral("42!"))
        .shared(QStringLiteral("E2"), QStringLiteral("line_x000D_break"))
        .number(QStringLiteral("A3"), QStringLiteral("3.5"), money)
        .number(QStringLiteral("B3"), QStringLiteral("45000"), day)
        .styledEmpty(QStringLiteral("C3"), money);
    w.save(path("kinds.xlsx"));

    auto book = app->openWorkbook(path("kinds.xlsx"));
    auto sheet = book->worksheet(Variant(QStringLiteral("Values")));
    auto value = [&](int r, int c) { return sheet->cells(r, c).value(); };
    auto text = [&](int r, int c) { return sheet->cells(r, c).text(); };

    EXPECT_EQ(value(1, 1), Variant(42.0));
    EXPECT_EQ(value(1, 2), Variant(-0.00125));
    EXPECT_EQ(value(1, 3), Variant(QStringLiteral(" x ")));
    EXPECT_EQ(value(1, 4), Variant(QStringLiteral("Bold plain")));
    EXPECT_EQ(value(1, 5), Variant(QStringLiteral("inline & <text>")));
    EXPECT_EQ(value(2, 1), Variant(true));
    EXPECT_EQ(value(2, 2), Variant(false));
    // C2's "#DIV/0!" comes back as an error value with code 2007, while its text keeps the error's
    // literal.
    EXPECT_EQ(value(2, 3), Variant(automation::ErrorValue{2007}));
    EXPECT_EQ(value(2, 4), Variant(QStringLiteral("42!")));
    EXPECT_EQ(value(2, 5), Variant(QStringLiteral("line\rbreak")));
    EXPECT_EQ(value(3, 1), Variant(automation::Currency::fromDouble(3.5)));
    EXPECT_EQ(value(3, 2), Variant(automation::Date{45000}));
    EXPECT_TRUE(value(3, 3).isEmpty());
    // A cell the file never mentions is empty, not an error.
    EXPECT_TRUE(value(9, 9).isEmpty());

    EXPECT_EQ(text(1, 1), QStringLiteral("42"));
    EXPECT_EQ(text(1, 2), QStringLiteral("-0.00125"));
    EXPECT_EQ(text(2, 1), QStringLiteral("TRUE"));
    EXPECT_EQ(text(2, 3), QStringLiteral("#DIV/0!"));
    EXPECT_EQ(text(3, 1), QStringLiteral("$3.50"));
    // Serial 45000 shown through built-in format 14 reads as 3/15/2023.
    EXPECT_EQ(text(3, 2), QStringLiteral("3/15/2023"));
    EXPECT_EQ(text(3, 3), QString());

    // Rows and columns count from 1, and the column limit is 16384, so column 16385 throws.
    EXPECT_THROW(sheet->cells(0, 1), ExcelError);
    EXPECT_THROW(sheet->cells(1, 16385), ExcelError);
    // The sheet's last cell (row 1048576, column 16384) is addressable even when empty.
    EXPECT_NO_THROW(sheet->cells(1048576, 16384));
}

TEST_F(XlsxReaderTest, RowsAndCellsWithoutReferencesFollowTheOneBefore)
{
    testing::XlsxWriter w;
    // Without r attributes the first row is row 1 and its cells run from A; a cell without a
    // reference takes the column after the previous cell, so the cell after C2 lands in D2.
    w.sheet(QStringLiteral("S")).rawRow(0, QStringLiteral("<x:row><x:c><x:v>1</x:v></x:c><x:c><x:v>2</x:v></x:c></x:row>"
                                                           "<x:row><x:c r=\"C2\"><x:v>3</x:v></x:c><x:c><x:v>4</x:v></x:c></x:row>"));
    w.save(path("norefs.xlsx"));
    auto sheet = app->openWorkbook(path("norefs.xlsx"))->worksheet(Variant(std::int16_t{1}));
    EXPECT_EQ(sheet->cells(1, 1).value(), Variant(1.0));
    EXPECT_EQ(sheet->cells(1, 2).value(), Variant(2.0));
    EXPECT_EQ(sheet->cells(2, 3).value(), Variant(3.0));
    EXPECT_EQ(sheet->cells(2, 4).value(), Variant(4.0));
}

TEST_F(XlsxReaderTest, WorksheetsByNameOrNumberLeaveChartSheetsOut)
{
    testing::XlsxWriter w;
    w.sheet(QStringLiteral("First")).number(QStringLiteral("A1"), QStringLiteral("1"));
    w.chartSheet(QStringLiteral("Chart"));
    w.sheet(QStringLiteral("Second")).number(QStringLiteral("A1"), QStringLiteral("2"));
    w.save(path("sheets.xlsx"));
    auto book = app->openWorkbook(path("sheets.xlsx"));
    // The chart sheet sits between the two worksheets but is not counted, so number 2 is "Second".
    EXPECT_EQ(book->worksheetCount(), 2);
    EXPECT_EQ(book->worksheet(Variant(std::int16_t{2}))->name(), QStringLiteral("Second"));
    EXPECT_EQ(book->worksheet(Variant(std::int32_t{2}))->name(), QStringLiteral("Second"));
    // Names are matched without regard to case.
    EXPECT_EQ(book->worksheet(Variant(QStringLiteral("sECOND")))->cells(1, 1).value(), Variant(2.0));
    EXPECT_THROW(book->worksheet(Variant(QStringLiteral("Chart"))), ExcelError);
    EXPECT_THROW(book->worksheet(Variant(std::int16_t{3})), ExcelError);
    EXPECT_THROW(book->worksheet(Variant(std::int16_t{0})), ExcelError);
    // A Boolean is neither an index nor a name, so it is refused.
    EXPECT_THROW(book->worksheet(Variant(true)), ExcelError);
    book->close();
    // Once closed, a workbook answers no sheet lookups.
    EXPECT_THROW(book->worksheet(Variant(std::int16_t{1})), ExcelError);
}

TEST_F(XlsxReaderTest, The1904SystemShiftsDateValues)
{
    testing::XlsxWriter w;
    const int day = w.format(QStringLiteral("yyyy-mm-dd"));
    // In the 1904 system serial 0 is 1 January 1904.
    w.date1904().sheet(QStringLiteral("S")).number(QStringLiteral("A1"), QStringLiteral("0"), day);
    w.save(path("1904.xlsx"));
    auto cell = app->openWorkbook(path("1904.xlsx"))->worksheet(Variant(std::int16_t{1}))->cells(1, 1);
    EXPECT_EQ(cell.text(), QStringLiteral("1904-01-01"));
    // Automation dates count days from 30 December 1899, and 1 January 1904 falls 1462 days later,
    // so serial 0 becomes Date 1462.
    EXPECT_EQ(cell.value(), Variant(automation::Date{1462}));
}

// Date and time cells of one column, in either date system, against the automation date
// and the text each must read as.
struct TimeCase {
    const char* cell;
    const char* serial;
    const char* format;
    // Serials are stored in the workbook's own date system, so value is the expected automation
    // date after any conversion.
    double value;  // automation date
    const char* text;
};

// Cells are read back as rows 1, 2, 3 in the order the cases are listed, so each case's cell name
// must be A followed by its position; the name itself is used only to label failures.
void checkTimeCells(Application& app, const QString& path, bool date1904, const std::vector<TimeCase>& cases)
{
    testing::XlsxWriter w;
    if (date1904)
        w.date1904();
    auto& sheet = w.sheet(QStringLiteral("T"));
    for (const TimeCase& c : cases)
        sheet.number(QLatin1String(c.cell), QLatin1String(c.serial), w.format(QLatin1String(c.format)));
    w.save(path);
    auto cells = app.openWorkbook(path)->worksheet(Variant(std::int16_t{1}));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto cell = cells->cells(static_cast<int>(i) + 1, 1);
        EXPECT_EQ(cell.value(), Variant(automation::Date{cases[i].value})) << cases[i].cell;
        EXPECT_EQ(cell.text(), QLatin1String(cases[i].text)) << cases[i].cell;
    }
}

// A cell holding a time alone (a serial below 1) reads as that time, with no date: the
// automation date of day 0. A day and time keeps its day.
TEST_F(XlsxReaderTest, TimeOnlyCellsAreTimesNotTheLastDayOf1899)
{
    // A5 shows the 1900 system's shift: serial 1 is 1 January 1900, which is automation day 2, so
    // 1.25 reads as Date 2.25; A4's serial is 86399/86400, one second short of midnight.
    checkTimeCells(*app, path("times.xlsx"), false,
                   {
                       {"A1", "0.5", "h:mm", 0.5, "12:00"},
                       {"A2", "0", "hh:mm:ss", 0.0, "00:00:00"},
                       {"A3", "0.75", "h:mm AM/PM", 0.75, "6:00 PM"},
                       {"A4", "0.999988425925926", "hh:mm:ss", 0.999988425925926, "23:59:59"},
                       {"A5", "1.25", "yyyy-mm-dd hh:mm", 2.25, "1900-01-01 06:00"},
                       {"A6", "45000.5", "yyyy-mm-dd hh:mm", 45000.5, "2023-03-15 12:00"},
                   });
}

// In a 1904 workbook a time alone reads as the same time as in a 1900 one; a cell that
// shows a date keeps its date, counted from 1 January 1904.
TEST_F(XlsxReaderTest, The1904SystemReadsTimeOnlyCellsAsTimes)
{
    // A1 is 6.5 hours plus 15 seconds as a day fraction; A8's lone "mm" is a month, so it shows
    // "01" and keeps the 1904 day; A9 is day 1 of 1904, 1462 + 1.25.
    checkTimeCells(*app, path("times1904.xlsx"), true,
                   {
                       {"A1", "0.271006944444444", "hh:mm:ss", 0.271006944444444, "06:30:15"},
                       {"A2", "0", "h:mm", 0.0, "0:00"},
                       {"A3", "0.75", "h:mm AM/PM", 0.75, "6:00 PM"},
                       {"A4", "0.5", "[h]:mm", 0.5, "12:00"},
                       {"A5", "0.5", "mm:ss", 0.5, "00:00"},
                       {"A6", "0.25", "yyyy-mm-dd hh:mm", 1462.25, "1904-01-01 06:00"},
                       {"A7", "0.25", "d-mmm h:mm", 1462.25, "1-Jan 6:00"},
                       {"A8", "0.25", "mm", 1462.25, "01"},  // a month, not minutes
                       {"A9", "1.25", "h:mm", 1463.25, "6:00"},
                   });
}

// Numbers at the ends of a double under formats that scale them or read them as days:
// past the last day there is, or past what a double holds once scaled, the cell shows a
// row of "#" as a cell too narrow does, and its value is the number as it is.
TEST_F(XlsxReaderTest, NumbersBeyondWhatTheFormatCanShowReadAsHashes)
{
    struct Case {
        const char* serial;
        const char* format;
        Variant value;
        const char* text;
    };
    const Case cases[] = {
        {"1e300", "yyyy-mm-dd", Variant(1e300), "########"},
        {"2958466", "yyyy-mm-dd", Variant(2958466.0), "########"},
        {"2958465.5", "yyyy-mm-dd hh:mm", Variant(automation::Date{2958465.5}), "9999-12-31 12:00"},
        {"-1e300", "yyyy-mm-dd;yyyy-mm-dd", Variant(-1e300), "########"},
        {"1e300", "[h]:mm:ss", Variant(1e300), "########"},
        {"1.7976931348623157e308", "0%", Variant(1.7976931348623157e308), "########"},
        {"1.7976931348623157e308", "0.0E+0%", Variant(1.7976931348623157e308), "########"},
        {"1.7976931348623157e308", "#,##0.00", Variant(1.7976931348623157e308), nullptr},
        {"2.2250738585072014e-308", "0.00E+00", Variant(2.2250738585072014e-308), "2.23E-308"},
        {"2.2250738585072014e-308", "General", Variant(2.2250738585072014e-308), "2.22507E-308"},
    };
    testing::XlsxWriter w;
    auto& sheet = w.sheet(QStringLiteral("N"));
    // The same counter numbers rows while writing and again while reading, which keeps each case
    // on the same row both times.
    int row = 0;
    for (const Case& c : cases)
        sheet.number(QStringLiteral("A%1").arg(++row), QLatin1String(c.serial), w.format(QLatin1String(c.format)));
    w.save(path("extremes.xlsx"));
    auto cells = app->openWorkbook(path("extremes.xlsx"))->worksheet(Variant(std::int16_t{1}));
    row = 0;
    for (const Case& c : cases) {
        const auto cell = cells->cells(++row, 1);
        EXPECT_EQ(cell.value(), c.value) << c.serial << ' ' << c.format;
        if (c.text)
            EXPECT_EQ(cell.text(), QLatin1String(c.text)) << c.serial << ' ' << c.format;
        else
            EXPECT_EQ(cell.text().size(), 309 + 102 + 3) << c.serial << ' ' << c.format;  // digits, commas, ".00"
    }
}

TEST_F(XlsxReaderTest, FilesThatAreNoWorkbookFailToOpen)
{
    // A file with the right extension that is not a zip archive.
    QFile text(path("plain.xlsx"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a zip");
    text.close();
    // A valid zip whose only part is a word-processing document, so it has no workbook part.
    platform::zip::ZipWriter zip;
    zip.add(QStringLiteral("word/document.xml"), "<w:document/>");
    QFile other(path("other.xlsx"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write(zip.finish());
    other.close();
    testing::XlsxWriter w;
    // A shared-string reference (index 7) in a workbook whose shared strings cannot supply it.
    w.sheet(QStringLiteral("S")).rawRow(1, QStringLiteral("<x:c r=\"A1\" t=\"s\"><x:v>7</x:v></x:c>"));
    w.save(path("badindex.xlsx"));

    for (const char* name : {"missing.xlsx", "plain.xlsx", "other.xlsx", "badindex.xlsx"})
        EXPECT_THROW(app->openWorkbook(path(name)), ExcelError) << name;
    // An empty path fails like a missing file.
    EXPECT_THROW(app->openWorkbook(QString()), ExcelError);
    // None of the failed opens left a workbook registered with the application.
    EXPECT_EQ(app->workbookCount(), 0);
}

// A package of a few bytes whose end records send the reader outside it cannot be opened,
// and the error says why.
TEST_F(XlsxReaderTest, APackageOfAFewBytesFailsToOpenWithAReason)
{
    namespace tiny = tovu::testing::tiny;
    for (const QByteArray& package : tiny::locatorsPointingOutside()) {
        QFile f(path("tiny.xlsx"));
        // Truncate, because each package is shorter than the previous one written to the same
        // name, and leftover bytes would change what is read.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(package);
        f.close();
        try {
            app->openWorkbook(path("tiny.xlsx"));
            ADD_FAILURE() << package.size() << " bytes opened";
        } catch (const ExcelError& e) {
            EXPECT_FALSE(e.description().isEmpty()) << package.size();
        }
    }
    EXPECT_EQ(app->workbookCount(), 0);
}

// A workbook at each limit is read; one past it, whichever part passes it, is refused
// whole with the limit named. Small limits, so each neighbour is a small file.
TEST_F(XlsxReaderTest, AWorkbookIsReadUpToEachLimitAndRefusedPastIt)
{
    // Small bounds passed directly to readXlsx, so that each case is a file of a few kilobytes.
    WorkbookLimits limits;
    limits.xmlBytes = 64 * 1024;
    limits.cells = 100;
    limits.sharedStrings = 10;
    limits.textUnits = 1000;
    limits.items = 10;
    // Writes the numbers from..from+count-1 into column A of whichever sheet the writer is
    // currently on, one cell per row.
    const auto numbers = [](testing::XlsxWriter& w, int from, int count) {
        for (int i = from; i < from + count; ++i)
            w.number(QStringLiteral("A%1").arg(i), QStringLiteral("%1").arg(i));
    };
    const auto strings = [](testing::XlsxWriter& w, int count) {
        w.sheet(QStringLiteral("S"));
        for (int i = 1; i <= count; ++i)
            w.shared(QStringLiteral("A%1").arg(i), QStringLiteral("s%1").arg(i));
    };
    struct Case {
        const char* what;
        std::function<void(testing::XlsxWriter&)> build;
        const char* refusal;  // in the reason; nullptr: read
    };
    const Case cases[] = {
        {"cells at the bound", [&](auto& w) { numbers(w.sheet(QStringLiteral("S")), 1, 100); }, nullptr},
        {"a cell past the bound", [&](auto& w) { numbers(w.sheet(QStringLiteral("S")), 1, 101); }, "100 cells"},
        {"cells past the bound over two sheets",
         [&](auto& w) {
             // 60 + 41 = 101 cells, so the bound applies to the whole workbook, not to each sheet.
             numbers(w.sheet(QStringLiteral("S")), 1, 60);
             numbers(w.sheet(QStringLiteral("T")), 1, 41);
         },
         "100 cells"},
        {"cells without a value are not counted",
         [&](auto& w) {
             const int style = w.builtInFormat(2);
             numbers(w.sheet(QStringLiteral("S")), 1, 100);
             for (int i = 1; i <= 50; ++i)
                 w.styledEmpty(QStringLiteral("B%1").arg(i), style);
         },
         nullptr},
        {"shared strings at the bound", [&](auto& w) { strings(w, 10); }, nullptr},
        {"a shared string past the bound", [&](auto& w) { strings(w, 11); }, "10 shared strings"},
        {"text at the bound",
         [&](auto& w) {
             w.sheet(QStringLiteral("S"))
                 .shared(QStringLiteral("A1"), QString(500, QLatin1Char('a')))
                 .shared(QStringLiteral("A2"), QString(500, QLatin1Char('b')));
         },
         nullptr},
        {"shared text past the bound",
         [&](auto& w) {
             w.sheet(QStringLiteral("S"))
                 .shared(QStringLiteral("A1"), QString(500, QLatin1Char('a')))
                 .shared(QStringLiteral("A2"), QString(501, QLatin1Char('b')));
         },
         "1000 characters"},
        {"text in cells past the bound",
         [&](auto& w) {
             // 500 shared + 300 inline + 201 formula result = 1001, so all three kinds of stored
             // text count against the same bound.
             w.sheet(QStringLiteral("S"))
                 .shared(QStringLiteral("A1"), QString(500, QLatin1Char('a')))
                 .inlineString(QStringLiteral("A2"), QString(300, QLatin1Char('b')))
                 .formulaString(QStringLiteral("A3"), QStringLiteral("A1"), QString(201, QLatin1Char('c')));
         },
         "1000 characters"},
        {"cell formats at the bound",
         [&](auto& w) {
             for (int i = 1; i <= 9; ++i)
                 w.builtInFormat(i);
             numbers(w.sheet(QStringLiteral("S")), 1, 1);
         },
         nullptr},
        {"a cell format past the bound",
         [&](auto& w) {
             for (int i = 1; i <= 10; ++i)
                 w.builtInFormat(i);
             numbers(w.sheet(QStringLiteral("S")), 1, 1);
         },
         "10 cell formats"},
        {"relationships past the bound",
         [&](auto& w) {
             // Nine sheets are enough to pass a bound of 10 relationships.
             for (int i = 1; i <= 9; ++i)
                 numbers(w.sheet(QStringLiteral("S%1").arg(i)), 1, 1);
         },
         "10 relationships"},
        {"parts unpacking past the bound",
         [&](auto& w) {
             // The comment's 64 KiB of blanks pushes the unpacked worksheet past xmlBytes, even
             // though it holds only one cell.
             w.sheet(QStringLiteral("S")).rawRow(1, QStringLiteral("<x:c r=\"A1\"><x:v>1</x:v></x:c><!--%1-->").arg(QString(64 * 1024, QLatin1Char(' '))));
         },
         "64 kB"},
    };
    // Each case starts from a new writer and overwrites the same file, so no case sees another's
    // parts.
    for (const Case& c : cases) {
        testing::XlsxWriter w;
        c.build(w);
        const QString file = path("limits.xlsx");
        w.save(file);
        if (!c.refusal) {
            EXPECT_NO_THROW(readXlsx(file, limits)) << c.what;
            continue;
        }
        try {
            readXlsx(file, limits);
            ADD_FAILURE() << c.what << ": read";
        } catch (const ExcelError& e) {
            // The refusal must name the bound that was passed, such as "100 cells", not merely
            // fail.
            EXPECT_TRUE(e.description().contains(QLatin1String(c.refusal))) << c.what << ": " << e.what();
        }
    }
}

// A part that declares a document type is no part of a workbook: its entities could make
// text and elements the part does not hold.
TEST_F(XlsxReaderTest, APartWithADocumentTypeDeclarationIsRefused)
{
    testing::XlsxWriter w;
    w.sheet(QStringLiteral("S")).number(QStringLiteral("A1"), QStringLiteral("1"));
    const QByteArray clean = w.package();
    // Every XML part the minimal workbook has gets a DOCTYPE in turn, one part per file.
    for (const char* part : {"xl/workbook.xml", "xl/worksheets/sheet1.xml", "xl/sharedStrings.xml", "xl/styles.xml",
                             "xl/_rels/workbook.xml.rels"}) {
        const QString name = QLatin1String(part);
        const QByteArray xml = zip::ZipReader(clean).read(name);
        // The root element is the first "<" after the XML declaration's "?>", so the DOCTYPE is
        // inserted between the two.
        const qsizetype root = xml.indexOf('<', xml.indexOf("?>"));
        const QByteArray declared = xml.left(root) + "<!DOCTYPE root [<!ENTITY e \"1\">]>" + xml.mid(root);
        const QString file = path("dtd.xlsx");
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        // withPart swaps in only the changed part, so the package is otherwise identical to the
        // clean one.
        out.write(testing::withPart(clean, name, zip::compressPart(declared)));
        out.close();
        try {
            readXlsx(file);
            ADD_FAILURE() << part << ": read";
        } catch (const ExcelError& e) {
            EXPECT_TRUE(e.description().contains(QLatin1String("document type"))) << part << ": " << e.what();
        }
    }
}

// Small files that unpack to more than a workbook may hold are refused within a second of
// the processor, before they are parsed, and within a small address space.
TEST_F(XlsxReaderTest, HugeWorkbooksInSmallFilesAreRefusedAtOnce)
{
    // The default limits, whose values appear in the refusal texts below.
    const WorkbookLimits limits;
    testing::XlsxWriter w;
    w.sheet(QStringLiteral("S")).shared(QStringLiteral("A1"), QStringLiteral("x"));
    const QByteArray clean = w.package();
    const QString sheet = QStringLiteral("xl/worksheets/sheet1.xml");
    const QString strings = QStringLiteral("xl/sharedStrings.xml");
    const QString styles = QStringLiteral("xl/styles.xml");
    const QByteArray main = "<?xml version=\"1.0\"?><sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
    struct Case {
        const char* what;
        QString part;
        zip::CompressedPart data;
        const char* refusal;
    };
    const Case cases[] = {
        {"17 million cells", sheet, testing::worksheetOfCells(17'000'000), "64 MB"},
        {"a cell past the bound", sheet, testing::worksheetOfCells(limits.cells + 1), "1048576 cells"},
        {"a shared string past the bound", strings, testing::repeatedPart(main, "<si/>", limits.sharedStrings + 1, "</sst>"),
         "1048576 shared strings"},
        {"shared text past the bound", strings,
         testing::repeatedPart(main + "<si><t>", QByteArray(1024, 'a'), limits.textUnits / 1024 + 1, "</t></si></sst>"),
         "16777216 characters"},
        {"a cell format past the bound", styles,
         testing::repeatedPart("<?xml version=\"1.0\"?><styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                               "<cellXfs>",
                               "<xf numFmtId=\"0\"/>", limits.items + 1, "</cellXfs></styleSheet>"),
         "65536 cell formats"},
    };
    for (const Case& c : cases) {
        const QString file = path("huge.xlsx");
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(testing::withPart(clean, c.part, c.data));
        out.close();
        // True only when the reader throws and the reason names the expected bound; a successful
        // read or any other reason counts as not refused.
        const auto refused = [&] {
            try {
                readXlsx(file);
            } catch (const ExcelError& e) {
                return e.description().contains(QLatin1String(c.refusal));
            }
            return false;
        };
        // CpuTimer measures processor time, so a loaded machine's waiting does not count toward
        // the one-second bound.
        const tovu::testing::CpuTimer timer;
        EXPECT_TRUE(refused()) << c.what;
        EXPECT_LT(timer.elapsed(), 1000) << c.what;
        // AddressSanitizer reserves a large shadow address space, so a 256 MiB address-space limit
        // cannot be applied under it.
        if (!tovu::testing::kAddressSanitizer) {
            // 256LL << 20 is 256 MiB; run.finished is false when the refusal could not complete
            // within that much address space.
            const auto run = tovu::testing::runWithinAddressSpace(256LL << 20, refused);
            EXPECT_TRUE(run.finished) << c.what << ": " << run.failure;
        }
    }
}

// A part whose bytes are not what its entry states is never read as sound: a worksheet
// changed after its checksum was taken (it would show -9234.5 where the sound file holds
// -1234.5), a stream longer than its entry states, shared strings whose checksum is wrong.
// Each refuses the workbook, naming the part and why.
TEST_F(XlsxReaderTest, APartWhoseBytesAreNotWhatItStatesRefusesTheWorkbook)
{
    namespace hostile = tovu::testing::hostile;
    testing::XlsxWriter w;
    w.sheet(QStringLiteral("S")).number(QStringLiteral("A1"), QStringLiteral("-1234.5")).shared(QStringLiteral("B1"), QStringLiteral("text"));
    const QByteArray sound = w.package();
    const QString sheet = QStringLiteral("xl/worksheets/sheet1.xml");
    const QString strings = QStringLiteral("xl/sharedStrings.xml");
    const QByteArray sheetXml = zip::ZipReader(sound).read(sheet);
    // The same worksheet with a comment appended, so its stream is longer than the original.
    const QByteArray longer = QByteArray(sheetXml).replace("</x:worksheet>", "<!-- more --></x:worksheet>");
    struct Case {
        const char* what;
        QByteArray package;
        const QString& part;
        const char* reason;
    } const cases[] = {
        {"a worksheet changed after its checksum was taken", hostile::damagedAfterChecksum(sound, sheet, "-1234.5", "-9234.5"), sheet,
         "checksum"},
        {"a worksheet longer than its entry states", testing::withPart(sound, sheet, hostile::statingLess(longer, sheetXml.size())), sheet,
         "more than"},
        {"shared strings whose checksum is wrong",
         testing::withPart(sound, strings, hostile::withWrongChecksum(zip::compressPart(zip::ZipReader(sound).read(strings)))), strings,
         "checksum"},
    };
    const QString file = path("damaged.xlsx");
    for (const Case& c : cases) {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(c.package);
        out.close();
        try {
            const WorkbookData book = readXlsx(file);
            // Reaching this line means a damaged part was read, so the message shows what A1 came
            // out as.
            ADD_FAILURE() << c.what << ": read, A1 = " << book.worksheets.at(0).cells.begin()->second.number;
        } catch (const ExcelError& e) {
            // The reason must name both the part and the fault, such as "checksum" or "more than".
            EXPECT_TRUE(e.description().contains(c.part) && e.description().contains(QLatin1String(c.reason)))
                << c.what << ": " << e.what();
        }
    }
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(sound);
    out.close();
    // The undamaged package, written to the same path, reads A1 as -1234.5, so the refusals above
    // came from the damage alone.
    EXPECT_EQ(readXlsx(file).worksheets.at(0).cells.begin()->second.number, -1234.5);
}

TEST_F(XlsxReaderTest, QuitClosesTheWorkbooksAndEndsTheInstance)
{
    testing::XlsxWriter w;
    w.sheet(QStringLiteral("S"));
    w.save(path("one.xlsx"));
    auto book = app->openWorkbook(path("one.xlsx"));
    // Opening a workbook starts a running instance in the environment.
    EXPECT_EQ(environment.runningCount(), 1);
    app->quit();
    EXPECT_TRUE(book->isClosed());
    EXPECT_EQ(environment.runningCount(), 0);
    // After quit the application is ended, so it cannot open workbooks any more.
    EXPECT_THROW(app->openWorkbook(path("one.xlsx")), ExcelError);
    environment.setInstalled(false);
    // With the environment marked not installed, no application can be created.
    EXPECT_THROW(environment.createApplication(), ExcelError);
}

} // namespace
} // namespace tovu::platform::excel
