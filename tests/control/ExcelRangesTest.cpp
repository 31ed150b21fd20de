// Worksheet ranges into host arrays, called through the dispatch interface as a host calls
// them, on workbooks the tests write themselves.
#include "ControlFixture.h"
#include "platform/office/excel/Application.h"
#include "support/HostilePackages.h"
#include "support/PackageEdit.h"
#include "support/ResourceBounds.h"
#include "support/TinyPackages.h"
#include "support/XlsxWriter.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <array>
#include <functional>

namespace tovu::control::testing {
namespace {

namespace excel = platform::excel;
using automation::SafeArray;

// Status results are compared as 16-bit integers and range coordinates are passed as 32-bit ones,
// so these two helpers pin the exact integer type each Variant carries; the sheet-argument test
// depends on that difference.
Variant i16(int v) { return Variant(static_cast<std::int16_t>(v)); }
Variant i32(int v) { return Variant(static_cast<std::int32_t>(v)); }

// Each test runs the methods through call() against a workbook that SetUp writes fresh. It then
// checks runningCount() on the shared environment to show that every Excel started along the way
// was quit.
class ExcelRangesTest : public ControlTest {
protected:
    // Handed to the control in SetUp. The tests switch it off with setInstalled, start a user's
    // Excel with createApplication, read the WorkbookLimits bound and count the applications still
    // running through this one object.
    std::shared_ptr<excel::ExcelEnvironment> excel = std::make_shared<excel::ExcelEnvironment>();
    QString workbook = file(QStringLiteral("book.xlsx"));

    // The sheets are stored in the order Data, Chart, Second. A chart sheet between two worksheets
    // lets the sheet-index cases show that only worksheets are counted.
    void SetUp() override
    {
        control.setExcelEnvironment(excel);
        tovu::testing::XlsxWriter w;
        // The returned style index is given to B2 only. That is why B2 alone comes back as a
        // Currency value and as the text "$1,234.50".
        const int money = w.format(QStringLiteral("\"$\"#,##0.00"));
        // Data holds: row 1 is 1, shared "b1", shared " x " with its spaces, and the error #N/A in
        // D1; row 2 is 2, the formatted 1234.5 and TRUE; row 3 is 3 and an inline "b3". C3 and
        // everything past D stay empty.
        w.sheet(QStringLiteral("Data"))
            .number(QStringLiteral("A1"), QStringLiteral("1"))
            .shared(QStringLiteral("B1"), QStringLiteral("b1"))
            .shared(QStringLiteral("C1"), QStringLiteral(" x "))
            .error(QStringLiteral("D1"), QStringLiteral("#N/A"))
            .number(QStringLiteral("A2"), QStringLiteral("2"))
            .number(QStringLiteral("B2"), QStringLiteral("1234.5"), money)
            .boolean(QStringLiteral("C2"), true)
            .number(QStringLiteral("A3"), QStringLiteral("3"))
            .inlineString(QStringLiteral("B3"), QStringLiteral("b3"));
        w.chartSheet(QStringLiteral("Chart"));
        w.sheet(QStringLiteral("Second")).shared(QStringLiteral("A1"), QStringLiteral("second sheet"));
        w.save(workbook);
    }

    // The method's arguments: workbook, sheet, rows and columns, an array, Value or Text.
    Args rangeArgs(Variant sheet, int r1, int c1, int r2, int c2, bool cellValue,
                   SafeArray array = SafeArray(std::vector<automation::Bounds>{{0, 0}}))
    {
        // Argument order matters: index 2 is the first row, index 6 the array the method fills and
        // index 7 the Value-or-Text flag. The default one-element array with bounds {0,0} is what
        // the failure tests compare against to show the array was left alone.
        return {Variant(workbook), std::move(sheet), i32(r1), i32(c1), i32(r2), i32(c2), Variant(std::move(array)),
                Variant(cellValue)};
    }
};

TEST_F(ExcelRangesTest, TwoDimensionsKeepTheRangeShapeWithValuesOrTexts)
{
    // Rows 1 to 3 and columns 2 to 3 are B1:C3, read by value.
    Args byValue = rangeArgs(Variant(QStringLiteral("Data")), 1, 2, 3, 3, true);
    ASSERT_EQ(call("ExcelToTwoDArray", byValue), i16(1));
    const SafeArray& v = byValue[6].array();
    ASSERT_EQ(v.dims(), 2);
    // The shape is three rows by two columns, rows first, both zero-based, whatever the range's
    // sheet coordinates were.
    EXPECT_EQ(v.bounds(), (std::vector<automation::Bounds>{{0, 2}, {0, 1}}));
    EXPECT_EQ(v.get({0, 0}), Variant(QStringLiteral("b1")));
    EXPECT_EQ(v.get({0, 1}), Variant(QStringLiteral(" x ")));
    // By value, a number with the currency format becomes a Currency, and a plain one would be a
    // double (see the redimension test). C2's boolean stays a boolean and the blank C3 stays an
    // empty Variant.
    EXPECT_EQ(v.get({1, 0}), Variant(automation::Currency::fromDouble(1234.5)));
    EXPECT_EQ(v.get({1, 1}), Variant(true));
    EXPECT_EQ(v.get({2, 0}), Variant(QStringLiteral("b3")));
    EXPECT_TRUE(v.get({2, 1}).isEmpty());
    // The rows and columns went by value.
    EXPECT_EQ(byValue[2], i32(1));

    // By text, each cell gives its shown text. The format turns 1234.5 into "$1,234.50", the
    // boolean becomes "TRUE", the blank becomes "", and " x " keeps its spaces in the
    // two-dimensional copy.
    Args byText = rangeArgs(Variant(QStringLiteral("Data")), 1, 2, 3, 3, false);
    ASSERT_EQ(call("ExcelToTwoDArray", byText), i16(1));
    const SafeArray& t = byText[6].array();
    const char* const expected[3][2] = {{"b1", " x "}, {"$1,234.50", "TRUE"}, {"b3", ""}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 2; ++c)
            EXPECT_EQ(t.get({r, c}), Variant(QString::fromLatin1(expected[r][c]))) << r << "," << c;
    // Excel must be quit even after successful calls, not only on failure paths.
    EXPECT_EQ(excel->runningCount(), 0);
}

TEST_F(ExcelRangesTest, OneDimensionTakesCellsRowByRowTrimmed)
{
    // The array starts with ten elements and "old" in the first. After the call it has exactly the
    // six cells of B1:C3, so it is resized, not written over in place.
    Args args = rangeArgs(Variant(QStringLiteral("Data")), 1, 2, 3, 3, true,
                          SafeArray::ofValues({Variant(QStringLiteral("old")), Variant(), Variant(), Variant(), Variant(),
                                               Variant(), Variant(), Variant(), Variant(), Variant()}));
    ASSERT_EQ(call("ExcelToOneDArray", args), i16(1));
    const SafeArray& a = args[6].array();
    // (1,2) (1,3) (2,2) (2,3) (3,2) (3,3), each as the text the run-time trims.
    const std::vector<Variant> expected = {Variant(QStringLiteral("b1")),   Variant(QStringLiteral("x")),
                                           Variant(QStringLiteral("1234.5")), Variant(QStringLiteral("True")),
                                           Variant(QStringLiteral("b3")),   Variant(QString())};
    // Value mode in one dimension still gives texts: 1234.5 as "1234.5" without the currency
    // format, the boolean as "True", " x " trimmed to "x" and the empty C3 as an empty QString.
    EXPECT_EQ(a.bounds(), (std::vector<automation::Bounds>{{0, 5}}));
    EXPECT_EQ(a.elements(), expected);

    // Text mode over B2:C2 gives the shown texts "$1,234.50" and "TRUE" in row order.
    Args texts = rangeArgs(Variant(QStringLiteral("Data")), 2, 2, 2, 3, false);
    ASSERT_EQ(call("ExcelToOneDArray", texts), i16(1));
    EXPECT_EQ(texts[6].array().elements(),
              (std::vector<Variant>{Variant(QStringLiteral("$1,234.50")), Variant(QStringLiteral("TRUE"))}));
    EXPECT_EQ(excel->runningCount(), 0);
}

TEST_F(ExcelRangesTest, TheSheetArgumentIsATextOrAnInteger)
{
    struct Case {
        Variant sheet;
        int status;
    };
    // A text names a sheet without regard to case. Only a 16-bit integer selects by position, and
    // it counts worksheets from 1, so 2 is Second. The same number as a 32-bit integer or a
    // double, an empty text, index 0 or 3, the chart sheet's name and an unknown name all give -4.
    const Case cases[] = {
        {Variant(QStringLiteral("Second")), 1}, {Variant(QStringLiteral("SECOND")), 1},
        {i16(2), 1},  // the chart sheet between is no worksheet
        {i32(2), -4}, {Variant(2.0), -4},        {Variant(QString()), -4}, {i16(0), -4},
        {i16(3), -4}, {Variant(QStringLiteral("Chart")), -4}, {Variant(QStringLiteral("None")), -4},
    };
    // Both methods must read the sheet argument the same way, so every case runs through each of
    // them.
    for (const char* method : {"ExcelToTwoDArray", "ExcelToOneDArray"}) {
        for (const Case& c : cases) {
            Args args = rangeArgs(c.sheet, 1, 1, 1, 1, true);
            EXPECT_EQ(call(method, args), i16(c.status)) << method << " " << c.sheet.toString().toStdString();
            if (c.status == 1) {
                // A1 of the chosen sheet is read. On success it must be Second's only cell, which
                // shows the index skipped the chart sheet.
                EXPECT_EQ(args[6].array().elements().front(), Variant(QStringLiteral("second sheet")));
            }
            EXPECT_EQ(excel->runningCount(), 0) << method;
        }
    }
}

TEST_F(ExcelRangesTest, FailuresInStepOrderAndExcelQuitOnEveryPath)
{
    for (const char* method : {"ExcelToTwoDArray", "ExcelToOneDArray"}) {
        // The workbook and range are sound, so the -2 comes only from the array argument being a
        // text. That argument must come back unchanged.
        Args notArray = rangeArgs(Variant(QStringLiteral("Data")), 1, 1, 1, 1, true);
        notArray[6] = Variant(QStringLiteral("text"));
        EXPECT_EQ(call(method, notArray), i16(-2)) << method;
        EXPECT_EQ(notArray[6], Variant(QStringLiteral("text")));

        // A path with no file behind it gives -3, and Excel must still have been quit.
        Args missing = rangeArgs(Variant(QStringLiteral("Data")), 1, 1, 1, 1, true);
        missing[0] = Variant(file(QStringLiteral("missing.xlsx")));
        EXPECT_EQ(call(method, missing), i16(-3)) << method;
        EXPECT_EQ(excel->runningCount(), 0) << method;

        // With Excel reported as not installed, the call gives -1 although every argument is
        // sound. The flag is restored at once so the next method's cases run with Excel present.
        excel->setInstalled(false);
        EXPECT_EQ(call(method, rangeArgs(Variant(QStringLiteral("Data")), 1, 1, 1, 1, true)), i16(-1)) << method;
        excel->setInstalled(true);
    }
    // A cell holding an error has no text to trim: the one-dimensional copy stops with -5.
    EXPECT_EQ(call("ExcelToOneDArray", rangeArgs(Variant(QStringLiteral("Data")), 1, 3, 1, 4, true)), i16(-5));
    EXPECT_EQ(excel->runningCount(), 0);
    // In two dimensions the error cell D1 is copied as the error value itself, with status 1, so
    // -5 is particular to the one-dimensional text copy.
    Args twoD = rangeArgs(Variant(QStringLiteral("Data")), 1, 4, 1, 4, true);
    EXPECT_EQ(call("ExcelToTwoDArray", twoD), i16(1));
    EXPECT_EQ(twoD[6].array().get({0, 0}), Variant(automation::ErrorValue{2042}));
}

// Workbooks whose relationships lead out of the package, or whose parts are damaged: the
// workbook cannot be opened (-3), Excel is quit, the array is left alone.
TEST_F(ExcelRangesTest, HostileWorkbooksCannotBeOpened)
{
    QFile clean(workbook);
    ASSERT_TRUE(clean.open(QIODevice::ReadOnly));
    const QByteArray package = clean.readAll();
    // The package relationships of the workbook part. Three cases point one of its targets, or the
    // root relationship, above the package root.
    const QString rels = QStringLiteral("xl/_rels/workbook.xml.rels");
    struct Case {
        const char* name;
        std::function<void(QMap<QString, QByteArray>&)> edit;
    };
    // Each edit changes the package only if the writer emitted exactly the text being replaced.
    // The last case removes the closing sheetData tag so sheet1 is no longer well-formed.
    const Case cases[] = {
        {"sheet above the root.xlsx", [&](auto& p) { p[rels].replace("Target=\"worksheets/sheet1.xml\"", "Target=\"../../../../etc/passwd\""); }},
        {"strings above the root.xlsx", [&](auto& p) { p[rels].replace("Target=\"/xl/sharedStrings.xml\"", "Target=\"/../x.xml\""); }},
        {"workbook above the root.xlsx", [&](auto& p) { p[QStringLiteral("_rels/.rels")].replace("Target=\"xl/", "Target=\"../xl/"); }},
        {"damaged sheet.xlsx", [&](auto& p) { p[QStringLiteral("xl/worksheets/sheet1.xml")].replace("</x:sheetData>", ""); }},
    };
    for (const Case& c : cases) {
        // Each case gets its own file named after it, so a failing case can be found in the test
        // folder.
        const QString path = file(QLatin1String(c.name));
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(tovu::testing::editedPackage(package, c.edit));
        out.close();
        for (const char* method : {"ExcelToTwoDArray", "ExcelToOneDArray"}) {
            Args args = rangeArgs(Variant(QStringLiteral("Data")), 1, 1, 1, 1, true);
            args[0] = Variant(path);
            EXPECT_EQ(call(method, args), i16(-3)) << c.name << ' ' << method;
            // After -3 the array still has the default single-element bounds, showing nothing was
            // written into it.
            EXPECT_EQ(args[6].array().bounds(), (std::vector<automation::Bounds>{{0, 0}}));
            EXPECT_EQ(excel->runningCount(), 0);
        }
    }
}

// A package of a few bytes, whatever its end records state, and every cut of a sound
// workbook from 0 bytes up: each cannot be opened (-3), is never read outside its bytes,
// and Excel is quit.
TEST_F(ExcelRangesTest, AWorkbookOfAnySizeIsRefusedWithoutReadingOutsideIt)
{
    namespace tiny = tovu::testing::tiny;
    QFile clean(workbook);
    ASSERT_TRUE(clean.open(QIODevice::ReadOnly));
    // The inputs are the helper's small packages whose locators point outside their bytes, then
    // every cut the helper makes of the sound workbook and of a stored Zip64 package.
    std::vector<QByteArray> inputs = tiny::locatorsPointingOutside();
    for (const QByteArray& package : {clean.readAll(), tiny::storedZip64Package()})
        for (QByteArray& cut : tiny::cutsOf(package, 100))
            inputs.push_back(std::move(cut));
    const QString path = file(QStringLiteral("tiny.xlsx"));
    // The same path is rewritten with Truncate each round, so no bytes of a longer earlier input
    // are left behind in the file.
    for (const QByteArray& input : inputs) {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(input);
        out.close();
        Args args = rangeArgs(Variant(QStringLiteral("Data")), 1, 1, 1, 1, true);
        args[0] = Variant(path);
        // The failure message prints the size and the hex of the input, so a failing cut can be
        // rebuilt exactly.
        EXPECT_EQ(call("ExcelToTwoDArray", args), i16(-3)) << input.size() << " bytes: " << input.toHex().toStdString();
        EXPECT_EQ(excel->runningCount(), 0);
    }
}

// A workbook whose worksheet was changed after its checksum was taken (-1234.5 became
// -9234.5) cannot be opened (-3): no damaged value reaches the host's array.
TEST_F(ExcelRangesTest, AWorkbookChangedAfterItsChecksumWasTakenIsRefused)
{
    QFile clean(workbook);
    ASSERT_TRUE(clean.open(QIODevice::ReadOnly));
    const QByteArray damaged =
        tovu::testing::hostile::damagedAfterChecksum(clean.readAll(), QStringLiteral("xl/worksheets/sheet1.xml"), "1234.5", "9234.5");
    const QString path = file(QStringLiteral("damaged.xlsx"));
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(damaged);
    out.close();
    // B2 holds 1234.5. The clean workbook is read first to prove the cell is readable, so the
    // later -3 comes from the damage alone.
    Args args = rangeArgs(Variant(QStringLiteral("Data")), 2, 2, 2, 2, true);
    ASSERT_EQ(call("ExcelToTwoDArray", args), i16(1));
    EXPECT_EQ(args[6].array().get({0, 0}), Variant(automation::Currency::fromDouble(1234.5)));
    // Only the path changes. The array now holds the earlier result, and the test checks only the
    // status and that Excel was quit.
    args[0] = Variant(path);
    EXPECT_EQ(call("ExcelToTwoDArray", args), i16(-3));
    EXPECT_EQ(excel->runningCount(), 0);
}

// A pipe nobody writes, an endless device, a folder or a file past the bound named as the
// workbook is refused at once (-3), never waited on nor read to its end.
TEST_F(ExcelRangesTest, APipeADeviceOrAFolderIsNoWorkbook)
{
    const QString pipe = file(QStringLiteral("pipe.xlsx"));
    // Opening a FIFO for reading blocks until a writer appears, so a reader that waited on it
    // would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString large = file(QStringLiteral("large.xlsx"));
    {
        QFile f(large);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(257LL * 1024 * 1024));  // sparse: past the bound without taking the room
    }
    // The four paths are the FIFO, a device that never ends, the workbook's own folder and the
    // sparse large file. Each must give -3 and leave no Excel running.
    for (const QString& path : {pipe, QStringLiteral("/dev/zero"), QFileInfo(workbook).absolutePath(), large}) {
        Args args = rangeArgs(Variant(QStringLiteral("Data")), 1, 1, 1, 1, true);
        args[0] = Variant(path);
        EXPECT_EQ(call("ExcelToTwoDArray", args), i16(-3)) << path.toStdString();
        EXPECT_EQ(excel->runningCount(), 0);
    }
}

// A small file that unpacks to more cells than a workbook may hold cannot be opened (-3),
// and is told so within a second of the processor, before its cells are parsed.
TEST_F(ExcelRangesTest, AWorkbookPastItsBoundOfCellsCannotBeOpened)
{
    QFile clean(workbook);
    ASSERT_TRUE(clean.open(QIODevice::ReadOnly));
    const QByteArray package = clean.readAll();
    struct Case {
        const char* name;
        // A 64-bit count lets the cases name sizes near or past the bound without overflowing.
        qint64 cells;
    } const cases[] = {
        {"17 million cells.xlsx", 17'000'000},
        {"a cell past the bound.xlsx", excel::WorkbookLimits().cells + 1},
    };
    for (const Case& c : cases) {
        const QString path = file(QLatin1String(c.name));
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(tovu::testing::withPart(package, QStringLiteral("xl/worksheets/sheet1.xml"), tovu::testing::worksheetOfCells(c.cells)));
        out.close();
        // The file must stay under 1 MiB. This shows the refusal rests on the unpacked cell count,
        // not on the file's size.
        EXPECT_LT(QFileInfo(path).size(), 1024 * 1024) << c.name;
        for (const char* method : {"ExcelToTwoDArray", "ExcelToOneDArray"}) {
            Args args = rangeArgs(Variant(QStringLiteral("Data")), 1, 1, 2, 2, true);
            args[0] = Variant(path);
            // The timer measures processor time from here, so only the work of the call itself is
            // counted.
            const tovu::testing::CpuTimer timer;
            EXPECT_EQ(call(method, args), i16(-3)) << c.name << ' ' << method;
            EXPECT_LT(timer.elapsed(), 1000) << c.name << ' ' << method;
            // The array keeps its default bounds, so nothing from the oversized sheet reached it.
            EXPECT_EQ(args[6].array().bounds(), (std::vector<automation::Bounds>{{0, 0}}));
            EXPECT_EQ(excel->runningCount(), 0);
        }
    }
}

TEST_F(ExcelRangesTest, ARunningExcelIsUsedAndQuitToo)
{
    // An Excel the user already runs is made the active one. The control uses it for the copy and
    // quits it too, so afterwards nothing is left running.
    auto users = excel->createApplication();
    excel->setActiveApplication(users);
    Args args = rangeArgs(Variant(QStringLiteral("Data")), 1, 1, 1, 1, true);
    ASSERT_EQ(call("ExcelToTwoDArray", args), i16(1));
    EXPECT_FALSE(users->isRunning());
    EXPECT_EQ(excel->runningCount(), 0);
}

TEST_F(ExcelRangesTest, ARangeEndingBeforeItStartsLeavesTheArrayAsItWas)
{
    const SafeArray before = SafeArray::ofValues({Variant(QStringLiteral("kept")), Variant(7.0)});
    for (const char* method : {"ExcelToTwoDArray", "ExcelToOneDArray"}) {
        // The first case has its rows reversed (3 to 1), the second its columns (3 to 1). Either
        // method returns 1 and leaves the array equal to the one passed in.
        for (const auto& [r1, c1, r2, c2] : {std::array{3, 1, 1, 2}, std::array{1, 3, 2, 1}}) {
            Args args = rangeArgs(Variant(QStringLiteral("Data")), r1, c1, r2, c2, true, before);
            EXPECT_EQ(call(method, args), i16(1)) << method;
            EXPECT_EQ(args[6].array(), before) << method;
        }
    }
    EXPECT_EQ(excel->runningCount(), 0);
}

TEST_F(ExcelRangesTest, TheTwoDimensionalArrayIsRedimensionedWhateverItHeld)
{
    // A three-dimensional array with one-based bounds and one set element. The two-dimensional
    // method must replace it whatever its rank, bounds or contents.
    SafeArray old(std::vector<automation::Bounds>{{1, 4}, {1, 4}, {1, 2}});
    old.set({1, 1, 1}, Variant(QStringLiteral("old")));
    // A2:A3 by value gives the unformatted numbers 2 and 3 as doubles, in a zero-based array of
    // two rows and one column.
    Args args = rangeArgs(Variant(QStringLiteral("Data")), 2, 1, 3, 1, true, old);
    ASSERT_EQ(call("ExcelToTwoDArray", args), i16(1));
    EXPECT_EQ(args[6].array().bounds(), (std::vector<automation::Bounds>{{0, 1}, {0, 0}}));
    EXPECT_EQ(args[6].array().elements(), (std::vector<Variant>{Variant(2.0), Variant(3.0)}));
}

// A workbook whose one sheet "Data" holds the given rows, read from A1 to B2.
struct HostileSheet {
    const char* name;
    const char* rows;      // the sheet's rows as stored
    std::int16_t status;   // of both methods
    const char* a1Text;    // the text of A1 where the workbook opens
};

// The name becomes the test's suffix. Every name below uses only letters and digits, as the test
// framework requires of parameter names.
std::string hostileSheetName(const ::testing::TestParamInfo<HostileSheet>& info) { return info.param.name; }

// SetUp is inherited, so the environment is installed and book.xlsx written before each case
// builds its own workbook.
class HostileNumbersTest : public ExcelRangesTest, public ::testing::WithParamInterface<HostileSheet> {};

// Every number of a sheet is checked before it is counted with: rows and cells outside
// the sheet, references that are no references, indices past their tables and numbers
// the format cannot hold make the workbook one that cannot be opened (-3); numbers that
// only look odd are read as the spreadsheet reads them.
TEST_P(HostileNumbersTest, AreRefusedOrReadNeverCountedWith)
{
    const HostileSheet& c = GetParam();
    tovu::testing::XlsxWriter w;
    // Both the stored rows and the status each method must return come from the parameter.
    w.sheet(QStringLiteral("Data")).rawRow(0, QLatin1String(c.rows));
    const QString path = file(QStringLiteral("hostile.xlsx"));
    w.save(path);
    for (const char* method : {"ExcelToTwoDArray", "ExcelToOneDArray"}) {
        // A1:B2 read as text, by both methods in turn. On success only A1's text is compared.
        Args args = rangeArgs(Variant(QStringLiteral("Data")), 1, 1, 2, 2, false);
        args[0] = Variant(path);
        // ASSERT ends the case at the first method whose status differs, so the other method is
        // not run against a workbook already shown wrong.
        ASSERT_EQ(call(method, args), i16(c.status)) << method;
        if (c.status == 1)
            EXPECT_EQ(args[6].array().elements().front(), Variant(QString::fromUtf8(c.a1Text))) << method;
        else
            EXPECT_EQ(args[6].array().bounds(), (std::vector<automation::Bounds>{{0, 0}})) << method;
        EXPECT_EQ(excel->runningCount(), 0);
    }
}

// The literal is joined by the compiler, so ROW1 puts the given cells into a row numbered 1.
#define ROW1(cells) "<x:row r=\"1\">" cells "</x:row>"
// The last row of a sheet is 1048576. A row number above it, zero, negative, too long for any
// integer, or an unnumbered row following the last row (or following the largest 32-bit number) is
// refused. Cell XFD1048576 itself is accepted.
INSTANTIATE_TEST_SUITE_P(
    Rows, HostileNumbersTest,
    ::testing::Values(
        HostileSheet{"RowIntMaxThenUnnumbered", "<x:row r=\"2147483647\"><x:c><x:v>1</x:v></x:c></x:row><x:row><x:c><x:v>2</x:v></x:c></x:row>", -3, ""},
        HostileSheet{"RowPastTheSheet", "<x:row r=\"1048577\"><x:c><x:v>1</x:v></x:c></x:row>", -3, ""},
        HostileSheet{"UnnumberedRowAfterTheLast", "<x:row r=\"1048576\"><x:c><x:v>1</x:v></x:c></x:row><x:row><x:c><x:v>2</x:v></x:c></x:row>", -3, ""},
        HostileSheet{"RowZero", "<x:row r=\"0\"><x:c><x:v>1</x:v></x:c></x:row>", -3, ""},
        HostileSheet{"RowNegative", "<x:row r=\"-1\"><x:c><x:v>1</x:v></x:c></x:row>", -3, ""},
        HostileSheet{"RowOf20Digits", "<x:row r=\"99999999999999999999\"><x:c><x:v>1</x:v></x:c></x:row>", -3, ""},
        HostileSheet{"LastRowAndColumnAreCells", ROW1("<x:c r=\"A1\"><x:v>5</x:v></x:c>") "<x:row r=\"1048576\"><x:c r=\"XFD1048576\"><x:v>6</x:v></x:c></x:row>", 1, "5"}),
    hostileSheetName);
// Column references run to XFD and rows to 1048576. One past either end, row 0, a signed row, an
// over-long row or column, and an unreferenced cell that would follow XFD are all refused.
INSTANTIATE_TEST_SUITE_P(
    References, HostileNumbersTest,
    ::testing::Values(
        HostileSheet{"XFD1048577", ROW1("<x:c r=\"XFD1048577\"><x:v>1</x:v></x:c>"), -3, ""},
        HostileSheet{"A0", ROW1("<x:c r=\"A0\"><x:v>1</x:v></x:c>"), -3, ""},
        HostileSheet{"A99999999999", ROW1("<x:c r=\"A99999999999\"><x:v>1</x:v></x:c>"), -3, ""},
        HostileSheet{"XFE1", ROW1("<x:c r=\"XFE1\"><x:v>1</x:v></x:c>"), -3, ""},
        HostileSheet{"ColumnOf40Letters", ROW1("<x:c r=\"ZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZ1\"><x:v>1</x:v></x:c>"), -3, ""},
        HostileSheet{"SignedRow", ROW1("<x:c r=\"A+1\"><x:v>1</x:v></x:c>"), -3, ""},
        HostileSheet{"UnreferencedCellAfterXFD", ROW1("<x:c r=\"XFD1\"><x:v>1</x:v></x:c><x:c><x:v>2</x:v></x:c>"), -3, ""}),
    hostileSheetName);
// A shared-string index that is negative or too long for any integer, infinity, NaN and a value
// past the largest double are refused. Odd style indices are accepted and the value read as "5".
// The largest and smallest doubles come back as text with six significant digits.
INSTANTIATE_TEST_SUITE_P(
    Values, HostileNumbersTest,
    ::testing::Values(
        HostileSheet{"SharedStringIndexOf20Digits", ROW1("<x:c r=\"A1\" t=\"s\"><x:v>99999999999999999999</x:v></x:c>"), -3, ""},
        HostileSheet{"SharedStringIndexNegative", ROW1("<x:c r=\"A1\" t=\"s\"><x:v>-1</x:v></x:c>"), -3, ""},
        HostileSheet{"Infinity", ROW1("<x:c r=\"A1\"><x:v>inf</x:v></x:c>"), -3, ""},
        HostileSheet{"NotANumber", ROW1("<x:c r=\"A1\"><x:v>nan</x:v></x:c>"), -3, ""},
        HostileSheet{"PastTheLargestDouble", ROW1("<x:c r=\"A1\"><x:v>1e309</x:v></x:c>"), -3, ""},
        HostileSheet{"StyleIndexOf11Digits", ROW1("<x:c r=\"A1\" s=\"99999999999\"><x:v>5</x:v></x:c>"), 1, "5"},
        HostileSheet{"StyleIndexNegative", ROW1("<x:c r=\"A1\" s=\"-2147483648\"><x:v>5</x:v></x:c>"), 1, "5"},
        HostileSheet{"LargestDouble", ROW1("<x:c r=\"A1\"><x:v>1.7976931348623157e308</x:v></x:c>"), 1, "1.79769E+308"},
        HostileSheet{"SmallestDouble", ROW1("<x:c r=\"A1\"><x:v>4.9406564584124654e-324</x:v></x:c>"), 1, "4.94066E-324"}),
    hostileSheetName);
#undef ROW1

// Rows and columns at the ends of a Long: the range cannot be dimensioned, and the copy
// stays on the sheet and within the array, never counting past a Long.
TEST_F(ExcelRangesTest, RangesAtTheEndsOfALongStayOnTheSheet)
{
    // A two-by-two array passed in for every case. The final check shows it unchanged when rows
    // start at the least Long.
    const SafeArray before = SafeArray(std::vector<automation::Bounds>{{0, 1}, {0, 1}});
    struct Case {
        int r1, c1, r2, c2;
    };
    // Ranges spanning all of a Long, rows only, columns only, and the single cell at the greatest
    // Long. Each range's size exceeds what a Long can count.
    for (const Case& k : {Case{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, Case{INT32_MIN, 1, INT32_MAX, 2},
                          Case{1, INT32_MIN, 2, INT32_MAX}, Case{INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX}}) {
        Args two = rangeArgs(Variant(QStringLiteral("Data")), k.r1, k.c1, k.r2, k.c2, true, before);
        // The two-dimensional copy returns 1 for each case, while the one-dimensional copy returns
        // -5 for the same ranges.
        EXPECT_EQ(call("ExcelToTwoDArray", two), i16(1)) << k.r1 << ',' << k.c1;
        Args one = rangeArgs(Variant(QStringLiteral("Data")), k.r1, k.c1, k.r2, k.c2, true, before);
        EXPECT_EQ(call("ExcelToOneDArray", one), i16(-5)) << k.r1 << ',' << k.c1;
    }
    // Rows from the least Long on, into an array that was there: its elements lie far
    // from the sheet and stay as they were.
    Args two = rangeArgs(Variant(QStringLiteral("Data")), INT32_MIN, 1, INT32_MAX, 2, true, before);
    ASSERT_EQ(call("ExcelToTwoDArray", two), i16(1));
    // Nothing of the sheet was written, and the array keeps its two-by-two bounds and empty
    // elements.
    EXPECT_EQ(two[6].array(), before);
    EXPECT_EQ(excel->runningCount(), 0);
}

} // namespace
} // namespace tovu::control::testing
