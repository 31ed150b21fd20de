// Queries, recordsets, grids and tree views into arrays and delimited text files. The data
// source is the SQLite database "tovuparts" that the recordset table tests set up for the
// whole run (parts: 1 bolt 2.5, 2 nut Null, 3 washer 0.25).
#include "AdoFixture.h"
#include "ControlFixture.h"
#include "control/Recordsets.h"
#include "platform/controls/DataGrid.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/TreeView.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace tovu::control::testing {
namespace {

namespace ado = tovu::platform::ado;
namespace controls = tovu::platform::controls;
using automation::SafeArray;

// Names the data source every query here goes through; kQuery orders by id so rows come back in
// the order the expected cells list them, and kNone selects no rows from the parts table.
const QString kDsn = QStringLiteral("tovuparts");
const QString kQuery = QStringLiteral("SELECT id, name, weight FROM parts ORDER BY id");
const QString kNone = QStringLiteral("SELECT id, name FROM parts WHERE id < 0");

Variant text(const char* s) { return Variant(QString::fromUtf8(s)); }
// A one-element array holding "old", passed in by tests whose calls fail, so that isOld can show
// the caller's array was left as it was.
Variant anArray() { return Variant(SafeArray::ofValues({text("old")})); }
Variant i32(std::int32_t v) { return Variant(v); }

// True only for a one-dimensional array whose element 0 reads "old"; an array the call has resized
// or refilled fails this check.
bool isOld(const Variant& v)
{
    return v.isArray() && v.array().dims() == 1 && v.array().get({0}).toString() == QLatin1String("old");
}

class DataArraysTest : public ControlTest {
protected:
    // The GUI comes first, then the recording creator, so every connection object the control
    // makes is recorded and can be checked for closing and counted.
    void SetUp() override
    {
        ensureGui();
        control.setObjectCreator(recording.creator());
    }

    // Client-side cursors are the default because they give a record count; adUseServer gives -1,
    // as the test of a recordset without a count relies on.
    std::shared_ptr<ado::Recordset> openParts(const QString& sql = kQuery, std::int32_t cursorLocation = ado::adUseClient)
    {
        return testing::openParts(sql, cursorLocation);
    }

    // Calls method(leading..., array, trailing...); the array as the call left it.
    std::int16_t toArray(const char* method, Args leading, Variant& array, Args trailing = {})
    {
        // The array's index is taken before the trailing arguments are added: with leading {dsn,
        // sql} and trailing {user, password} the arguments are {dsn, sql, array, user, password},
        // and the array is read back from index 2.
        const std::size_t at = leading.size();
        leading.push_back(array);
        leading.insert(leading.end(), trailing.begin(), trailing.end());
        // Args is passed by reference, so a value the method writes into its array argument lands
        // in leading and is copied back into the caller's Variant.
        const std::int16_t s = call(method, leading).toInteger();
        array = leading[at];
        return s;
    }

    QByteArray fileBytes(const QString& path)
    {
        QFile f(path);
        // A missing file gives a marker text that no expected content equals, not even the empty
        // result of a query without rows or headings.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no file>");
    }

    bool allClosed() const { return recording.allClosed(); }

    RecordingAdo recording;
    // Bound to the recording's list, so it must be declared after recording, which is constructed
    // first in member order.
    const std::vector<std::shared_ptr<ado::Connection>>& connections = recording.connections;
};

// ---- Database tables and recordsets into arrays ----

TEST_F(DataArraysTest, AQueryFillsTheArrayFromZeroWithNullsKeptAndClosesWhatItOpened)
{
    Variant array = anArray();
    // Headings true puts the field names in row 0; arrayCells shows the nut's Null weight as
    // "<Null>".
    ASSERT_EQ(toArray("DatabaseTableToArray", {Variant(kDsn), Variant(kQuery)}, array,
                      {Variant(QString()), Variant(QString()), Variant(true)}),
              1);
    EXPECT_EQ(arrayCells(array),
              (Cells{{"id", "name", "weight"}, {"1", "bolt", "2.5"}, {"2", "nut", "<Null>"}, {"3", "washer", "0.25"}}));
    // Row 1 column 0 is the first record's id, still a number rather than its text.
    EXPECT_EQ(array.array().get({1, 0}).toLong(), 1) << "values keep their kind";

    array = anArray();
    // With the trailing arguments left out there is no heading row.
    ASSERT_EQ(toArray("DatabaseTableToArray", {Variant(kDsn), Variant(QStringLiteral("SELECT name FROM parts ORDER BY id"))}, array), 1);
    EXPECT_EQ(arrayCells(array), (Cells{{"bolt"}, {"nut"}, {"washer"}}));
    // Each of the two calls made a connection of its own, and both are closed.
    EXPECT_EQ(connections.size(), 2u);
    EXPECT_TRUE(allClosed());
}

TEST_F(DataArraysTest, AnEmptyQueryGivesTheNamesWithHeadingsAndFailsWithoutThemLeavingTheArray)
{
    Variant array = anArray();
    ASSERT_EQ(toArray("DatabaseTableToArray", {Variant(kDsn), Variant(kNone)}, array,
                      {Variant(QString()), Variant(QString()), Variant(true)}),
              1);
    // With headings an empty query still yields one row, the names.
    EXPECT_EQ(arrayCells(array), (Cells{{"id", "name"}}));

    array = anArray();
    // Without headings there is no row at all, so the call fails with -4.
    EXPECT_EQ(toArray("DatabaseTableToArray", {Variant(kDsn), Variant(kNone)}, array), -4);
    EXPECT_TRUE(isOld(array)) << "no rows cannot be sized; the caller's array stays as it was";
    EXPECT_TRUE(allClosed());
}

// A user name or password holding ";", "{" or "}" is braced, so it cannot end its attribute
// and add one of its own in the connection string; the connection parses it back whole.
TEST_F(DataArraysTest, LoginTextsAreParsedBackWhole)
{
    struct Case {
        const char* value;
        const char* written;
    };
    // The written form braces a value holding ";", "{" or "}" and doubles each "}" inside: "}"
    // becomes "{" plus "}}" plus "}", that is "{}}}".
    const Case cases[] = {
        {"plain", "plain"},
        {"a;DSN=nosuchsource", "{a;DSN=nosuchsource}"},
        {"{braced}", "{{braced}}}"},
        {"}", "{}}}"},
        {"x};DSN=nosuchsource;{", "{x}};DSN=nosuchsource;{}"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ado::odbcAttributeValue(QLatin1String(c.value)), QLatin1String(c.written)) << c.value;
        // The user and password are built into a connection string and split back; each must
        // return whole under UID and PWD, with no extra attribute.
        const auto parts = ado::connectionStringParts(odbcConnectionString(QStringLiteral("src"), QLatin1String(c.value),
                                                                           QLatin1String(c.value)));
        using Parts = std::vector<std::pair<QString, QString>>;
        EXPECT_EQ(parts, (Parts{{QStringLiteral("DSN"), QStringLiteral("src")},
                                {QStringLiteral("UID"), QLatin1String(c.value)},
                                {QStringLiteral("PWD"), QLatin1String(c.value)}}))
            << c.value;
    }
}

// The SQLite driver behind the data source does not read braces: a password braced as
// "{x}};Database=...}" would still name a database of its own there. A login text or data
// source name holding ";" or starting with "{" is refused before anything connects.
TEST_F(DataArraysTest, APasswordCannotNameAnotherDatabase)
{
    const QString other = file(QStringLiteral("other.db"));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other-db"));
        db.setDatabaseName(other);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE parts (id INTEGER, name TEXT, weight REAL)")));
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO parts VALUES (9, 'secret', 1)")));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other-db"));
    const QString sql = QStringLiteral("SELECT name FROM parts ORDER BY id");
    struct Case {
        QString dsn, user, password;
    };
    // Each refused case holds ";" in a field or starts with "{", the last after leading blanks.
    const Case refused[] = {
        {kDsn, QStringLiteral("u"), QStringLiteral("x};Database=%1;").arg(other)},
        {kDsn, QStringLiteral("u"), QStringLiteral("x;Database=%1").arg(other)},
        {kDsn, QStringLiteral("u;Database=%1").arg(other), QString()},
        {kDsn + QStringLiteral(";Database=") + other, QString(), QString()},
        {kDsn, QString(), QStringLiteral("{x}")},
        {kDsn, QStringLiteral("  {u"), QString()},
    };
    for (const Case& c : refused) {
        Variant array = anArray();
        // The same refusal gives -2 from the array method and -1 from the text file method,
        // matching where each method reports a failed connection.
        EXPECT_EQ(toArray("DatabaseTableToArray", {Variant(c.dsn), Variant(sql)}, array, {Variant(c.user), Variant(c.password)}), -2)
            << c.user.toStdString() << " " << c.password.toStdString();
        EXPECT_TRUE(isOld(array));
        EXPECT_EQ(status("DatabaseTableToTextFile", {Variant(c.dsn), Variant(sql), Variant(file(QStringLiteral("out.txt"))),
                                                     Variant(c.user), Variant(c.password)}),
                  -1);
    }
    // Refused before any file was created.
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("out.txt"))));
    // Other punctuation, braces inside and blanks at the ends are a password like any
    // other: the query runs on the source named.
    for (const QString& password : {QStringLiteral("p@ss=w'rd\"Database=x"), QStringLiteral("x}"), QStringLiteral("a{b}}"),
                                    QStringLiteral("  pw  ")}) {
        Variant array = anArray();
        ASSERT_EQ(toArray("DatabaseTableToArray", {Variant(kDsn), Variant(sql)}, array,
                          {Variant(QStringLiteral("u")), Variant(password)}),
                  1) << password.toStdString();
        // No heading row, so cell 0,0 is the first name by id, showing the query ran on the named
        // source and not the other database.
        EXPECT_EQ(array.array().get({0, 0}), text("bolt"));
    }
}

TEST_F(DataArraysTest, EachFailingStepOfADatabaseArrayHasItsCode)
{
    Variant notArray = text("x");
    // A value that is not an array fails with -1 before anything connects.
    EXPECT_EQ(toArray("DatabaseTableToArray", {Variant(kDsn), Variant(kQuery)}, notArray), -1);
    EXPECT_TRUE(connections.empty()) << "nothing is opened for a value that is not an array";
    Variant array = anArray();
    // An unknown source fails with -2, a failing query with -3; the array stays as it was through
    // both.
    EXPECT_EQ(toArray("DatabaseTableToArray", {Variant(QStringLiteral("nosuchsource")), Variant(kQuery)}, array), -2);
    EXPECT_EQ(toArray("DatabaseTableToArray", {Variant(kDsn), Variant(QStringLiteral("SELECT x FROM nowhere"))}, array), -3);
    EXPECT_TRUE(allClosed()) << "a failed query closes its connection";
    EXPECT_TRUE(isOld(array));
}

TEST_F(DataArraysTest, ARecordsetAtItsEndIsCopiedWholeAndLeftOnItsFirstRecord)
{
    auto rs = openParts();
    // The recordset is moved past its last record before the call, so the check below shows the
    // copy starts from the first record anyway.
    rs->moveLast();
    rs->moveNext();
    ASSERT_TRUE(rs->eof());
    Variant array = anArray();
    ASSERT_EQ(toArray("RecordsetToArray", {Variant(automation::DispatchRef(rs))}, array), 1);
    EXPECT_EQ(arrayCells(array), (Cells{{"1", "bolt", "2.5"}, {"2", "nut", "<Null>"}, {"3", "washer", "0.25"}}));
    // After the copy the recordset sits on its first record, id 1.
    EXPECT_EQ(rs->value(0).toLong(), 1);
    // True adds the heading row: names plus three records make four rows.
    ASSERT_EQ(toArray("RecordsetToArray", {Variant(automation::DispatchRef(rs))}, array, {Variant(true)}), 1);
    EXPECT_EQ(arrayCells(array).front(), (std::vector<QString>{"id", "name", "weight"}));
    EXPECT_EQ(arrayCells(array).size(), 4u);
    EXPECT_TRUE(rs->isOpen()) << "the caller's recordset stays open";
}

TEST_F(DataArraysTest, ARecordsetWithoutACountFailsAndIsMovedToItsFirstRecord)
{
    auto rs = openParts(kQuery, ado::adUseServer);
    // A server-side cursor reports no count, so the array cannot be sized and the call fails even
    // with headings asked for.
    ASSERT_EQ(rs->recordCount(), -1);
    rs->moveNext();
    Variant array = anArray();
    EXPECT_EQ(toArray("RecordsetToArray", {Variant(automation::DispatchRef(rs))}, array, {Variant(true)}), -2);
    // Even the failing call moves the recordset back to its first record.
    EXPECT_EQ(rs->value(0).toLong(), 1);
    EXPECT_TRUE(isOld(array));
    // A default Variant is no array, giving -1; a null recordset gives -2.
    Variant notArray;
    EXPECT_EQ(toArray("RecordsetToArray", {Variant(automation::DispatchRef(rs))}, notArray), -1);
    EXPECT_EQ(toArray("RecordsetToArray", {Variant::nothing()}, array), -2);
}

// ---- Recordsets and database tables into text files ----

TEST_F(DataArraysTest, TextFileLinesFollowTheDelimiterAndQuotesAsGiven)
{
    struct Case {
        const char* sql;
        bool headings;
        const char* delimiter;  // nullptr: left out
        bool quotes;
        QByteArray expected;
    };
    // Lines end in CR LF, a Null value is written as nothing, and quotes wrap each value without
    // doubling quotes inside it.
    const std::vector<Case> cases = {
        {"SELECT id, name, weight FROM parts ORDER BY id", true, ",", false,
         "id,name,weight\r\n1,bolt,2.5\r\n2,nut,\r\n3,washer,0.25\r\n"},
        {"SELECT id, name FROM parts ORDER BY id", false, "; ", true,
         "\"1\"; \"bolt\"\r\n\"2\"; \"nut\"\r\n\"3\"; \"washer\"\r\n"},
        // Left out, the delimiter is nothing: the values run together.
        {"SELECT id, name FROM parts ORDER BY id", true, nullptr, false, "idname\r\n1bolt\r\n2nut\r\n3washer\r\n"},
        // One field: no delimiter at all; a quote inside a value stays as it is.
        {"SELECT 'say \"hi\"' AS t", true, "\t", true, "\"t\"\r\n\"say \"hi\"\"\r\n"},
        {"SELECT id FROM parts WHERE id < 0", true, ",", false, "id\r\n"},
        {"SELECT id FROM parts WHERE id < 0", false, ",", false, ""},
    };
    for (const Case& c : cases) {
        const QString sql = QString::fromUtf8(c.sql);
        Args tail{Variant(c.headings)};
        // Variant::missing stands for an optional argument left out, as a host passes it.
        tail.push_back(c.delimiter ? Variant(QString::fromUtf8(c.delimiter)) : Variant::missing());
        tail.push_back(Variant(c.quotes));

        auto rs = openParts(sql);
        // Moved to the last record first, so the file holding every row shows the method starts
        // from the beginning; for an empty query the recordset is at its end and the check below
        // is skipped.
        rs->moveLast();
        const QString fromRecordset = file(QStringLiteral("recordset.txt"));
        Args args{Variant(automation::DispatchRef(rs)), Variant(fromRecordset)};
        args.insert(args.end(), tail.begin(), tail.end());
        ASSERT_EQ(call("RecordsetToTextFile", args).toInteger(), 1) << c.sql;
        EXPECT_EQ(fileBytes(fromRecordset), c.expected) << c.sql;
        if (!rs->eof()) {
            // Compared with a freshly opened recordset's first value to show where the call left
            // it.
            EXPECT_EQ(rs->value(0).toString(), openParts(sql)->value(0).toString()) << "left on its first record";
        }

        const QString fromQuery = file(QStringLiteral("query.txt"));
        // Empty user and password fill their places, so the shared tail lands in the same
        // positions as after the recordset call's file path.
        Args query{Variant(kDsn), Variant(sql), Variant(fromQuery), Variant(QString()), Variant(QString())};
        query.insert(query.end(), tail.begin(), tail.end());
        ASSERT_EQ(call("DatabaseTableToTextFile", query).toInteger(), 1) << c.sql;
        EXPECT_EQ(fileBytes(fromQuery), c.expected) << c.sql;
    }
    EXPECT_TRUE(allClosed());
}

TEST_F(DataArraysTest, ATextFileIsWrittenAnewAndAFailedOneLeavesTheOldFile)
{
    // A longer old text, so a result that only overwrote the start of the file would still show
    // its tail.
    const QString path = file(QStringLiteral("parts.txt"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("a much longer text that was there before\r\n");
    }
    auto rs = openParts(QStringLiteral("SELECT name FROM parts WHERE id = 1"));
    ASSERT_EQ(status("RecordsetToTextFile", {Variant(automation::DispatchRef(rs)), Variant(path)}), 1);
    EXPECT_EQ(fileBytes(path), "bolt\r\n");

    // A closed recordset fails before anything is written.
    auto closed = openParts();
    closed->close();
    // A closed recordset and a null one both give -1, and the file keeps what the last good call
    // wrote.
    EXPECT_EQ(status("RecordsetToTextFile", {Variant(automation::DispatchRef(closed)), Variant(path)}), -1);
    EXPECT_EQ(status("RecordsetToTextFile", {Variant::nothing(), Variant(path)}), -1);
    EXPECT_EQ(fileBytes(path), "bolt\r\n");

    rs->moveLast();
    // With a path whose folder does not exist the write fails, yet the recordset is still moved
    // off its last record.
    EXPECT_EQ(status("RecordsetToTextFile", {Variant(automation::DispatchRef(rs)), Variant(file(QStringLiteral("no/such/dir.txt")))}), -1);
    EXPECT_FALSE(rs->eof()) << "moved to its first record after the failure";
}

TEST_F(DataArraysTest, EachFailingStepOfADatabaseTextFileHasItsCodeAndNothingStaysOpen)
{
    const QString path = file(QStringLiteral("out.txt"));
    // The text file method reports -1 for the source, -2 for the query, -3 for the file, and the
    // failed query leaves no file behind.
    EXPECT_EQ(status("DatabaseTableToTextFile", {Variant(QStringLiteral("nosuchsource")), Variant(kQuery), Variant(path)}), -1);
    EXPECT_EQ(status("DatabaseTableToTextFile", {Variant(kDsn), Variant(QStringLiteral("SELECT x FROM nowhere")), Variant(path)}), -2);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(status("DatabaseTableToTextFile", {Variant(kDsn), Variant(kQuery), Variant(file(QStringLiteral("no/dir.txt")))}), -3);
    EXPECT_TRUE(allClosed());
    // Each of the three calls made one connection, the one to an unknown source included.
    EXPECT_EQ(connections.size(), 3u);
}

// ---- Grids into arrays ----

std::shared_ptr<controls::MemoryFlexGrid> grid3x3()
{
    // Each cell names its row and column, so a copied range shows which cells it came from.
    auto g = std::make_shared<controls::MemoryFlexGrid>(3, 3);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            g->setTextMatrix(r, c, QStringLiteral("r%1c%2").arg(r).arg(c));
    return g;
}

TEST_F(DataArraysTest, FlexGridRangesCopyTheirCellsAndAnEndBeforeItsStartFails)
{
    struct Case {
        std::int32_t startRow, startCol, endRow, endCol;
        std::int16_t expected;
        Cells cells;
    };
    // An end of 0 stands for the grid's last row or column, as the cases show: {0,2,1,0} copies
    // column 2 of rows 0 to 1, while an end before its start or past the last row fails with -2.
    const std::vector<Case> cases = {
        {0, 0, 0, 0, 1, {{"r0c0", "r0c1", "r0c2"}, {"r1c0", "r1c1", "r1c2"}, {"r2c0", "r2c1", "r2c2"}}},
        {1, 1, 2, 2, 1, {{"r1c1", "r1c2"}, {"r2c1", "r2c2"}}},
        {0, 2, 1, 0, 1, {{"r0c2"}, {"r1c2"}}},
        {2, 0, 1, 0, -2, {}},
        {0, 2, 0, 1, -2, {}},
        {0, 0, 4, 0, -2, {}},
    };
    // Both grid methods must give the same results for every case.
    for (const char* method : {"FlexGridToArray", "HFlexGridToArray"}) {
        for (const Case& c : cases) {
            Variant array = anArray();
            const std::int16_t got = toArray(method, {Variant(controls::flexGridDispatch(grid3x3()))}, array,
                                             {i32(c.startRow), i32(c.startCol), i32(c.endRow), i32(c.endCol)});
            EXPECT_EQ(got, c.expected) << method << " " << c.startRow << "," << c.startCol << "-" << c.endRow << "," << c.endCol;
            if (got == 1)
                EXPECT_EQ(arrayCells(array), c.cells) << method;
            else
                EXPECT_TRUE(isOld(array));
        }
        Variant notArray = text("x");
        // A value that is not an array gives -1, a null grid -2.
        EXPECT_EQ(toArray(method, {Variant(controls::flexGridDispatch(grid3x3()))}, notArray), -1);
        Variant array = anArray();
        EXPECT_EQ(toArray(method, {Variant::nothing()}, array), -2);
    }
}

TEST_F(DataArraysTest, ADataGridGivesEveryRecordUnderItsCaptions)
{
    Cells records;
    for (int r = 0; r < 5; ++r)
        records.push_back({QStringLiteral("a%1").arg(r), QStringLiteral("b%1").arg(r)});
    const auto dg = controls::dataGridDispatch(std::make_shared<controls::MemoryDataGrid>(std::vector<QString>{"A", "B"}, records, 2));
    Variant array = anArray();
    // With headings the captions form row 0 above every record, all five of them.
    ASSERT_EQ(toArray("DataGridToArray", {Variant(dg)}, array, {Variant(true)}), 1);
    Cells expected = records;
    expected.insert(expected.begin(), {"A", "B"});
    EXPECT_EQ(arrayCells(array), expected);
    ASSERT_EQ(toArray("DataGridToArray", {Variant(dg)}, array), 1);
    EXPECT_EQ(arrayCells(array), records);

    const auto empty = controls::dataGridDispatch(std::make_shared<controls::MemoryDataGrid>(std::vector<QString>{"A"}, Cells{}, 2));
    array = anArray();
    // A grid with no records fails without headings, leaving the array, but with headings gives
    // the caption row alone.
    EXPECT_EQ(toArray("DataGridToArray", {Variant(empty)}, array), -2);
    EXPECT_TRUE(isOld(array));
    ASSERT_EQ(toArray("DataGridToArray", {Variant(empty)}, array, {Variant(true)}), 1);
    EXPECT_EQ(arrayCells(array), (Cells{{"A"}}));
    Variant notArray;
    EXPECT_EQ(toArray("DataGridToArray", {Variant(dg)}, notArray), -1);
    EXPECT_EQ(toArray("DataGridToArray", {Variant::nothing()}, array), -2);
}

// ---- Tree views into arrays ----

// A tree from (parent, text) pairs, parents by node number, 0 for a top-level node.
std::shared_ptr<controls::MemoryTreeView> treeOf(std::vector<std::pair<int, const char*>> nodes)
{
    // Nodes are numbered from 1 in the order added, so a parent must come before its children.
    auto tree = std::make_shared<controls::MemoryTreeView>();
    for (const auto& [parent, text] : nodes)
        tree->addNode(parent, QString::fromUtf8(text));
    return tree;
}

TEST_F(DataArraysTest, ATreeBecomesAnOutlineWithOrWithoutSuppressedRows)
{
    struct Case {
        const char* what;
        std::vector<std::pair<int, const char*>> nodes;
        Cells all, suppressed;
    };
    // Without suppression each node has its own row with its text in the column of its depth; with
    // it, a first child shares its parent's row, so A, B, C becomes rows A/B and empty/C.
    const std::vector<Case> cases = {
        {"a parent and two children", {{0, "A"}, {1, "B"}, {1, "C"}},
         {{"A", ""}, {"", "B"}, {"", "C"}}, {{"A", "B"}, {"", "C"}}},
        {"top-level nodes only", {{0, "A"}, {0, "B"}, {0, "C"}}, {{"A"}, {"B"}, {"C"}}, {{"A"}, {"B"}, {"C"}}},
        {"two branches, one deeper", {{0, "A"}, {1, "B"}, {2, "C"}, {1, "D"}, {0, "E"}, {5, "F"}},
         {{"A", "", ""}, {"", "B", ""}, {"", "", "C"}, {"", "D", ""}, {"E", "", ""}, {"", "F", ""}},
         {{"A", "B", "C"}, {"", "D", ""}, {"E", "F", ""}}},
        // A "~" in a text reads as one level more in the sizing: an empty column more.
        {"a text with the marker", {{0, "A~1"}, {1, "B"}}, {{"A~1", "", ""}, {"", "B", ""}}, {{"A~1", "B", ""}}},
    };
    for (const Case& c : cases)
        for (const bool suppress : {false, true}) {
            auto tree = treeOf(c.nodes);
            Variant array = anArray();
            ASSERT_EQ(toArray("TreeViewToTwoDArray", {Variant(controls::treeViewDispatch(tree))}, array,
                              {Variant(suppress)}),
                      1)
                << c.what;
            EXPECT_EQ(arrayCells(array), suppress ? c.suppressed : c.all) << c.what << (suppress ? ", suppressed" : "");
            EXPECT_TRUE(array.array().get({0, 0}).isString());
            // Only checked when there is a second row and a second column; a cell with no text is
            // an empty value, not an empty string, though arrayCells shows both as "".
            if (arrayCells(array).size() > 1 && array.array().ubound(2) > 0) {
                EXPECT_TRUE(array.array().get({1, 0}).isEmpty()) << "cells without a text stay empty";
            }
            EXPECT_EQ(tree->pathSeparator(), QStringLiteral("\\")) << "the separator is restored";
        }
}

TEST_F(DataArraysTest, AnEmptyTreeOrAnotherObjectFailsAndTheSeparatorIsRestored)
{
    for (const bool suppress : {false, true}) {
        auto tree = std::make_shared<controls::MemoryTreeView>();
        // A separator other than the tree's own, so the check below shows the call restores the
        // caller's value.
        tree->setPathSeparator(QStringLiteral("/"));
        Variant array = anArray();
        EXPECT_EQ(toArray("TreeViewToTwoDArray", {Variant(controls::treeViewDispatch(tree))}, array, {Variant(suppress)}), -2);
        EXPECT_TRUE(isOld(array));
        EXPECT_EQ(tree->pathSeparator(), QStringLiteral("/"));
    }
    Variant array = anArray();
    // A null object and a grid that is not a tree both fail with -2; a value that is not an array
    // still gives -1 with a valid tree.
    EXPECT_EQ(toArray("TreeViewToTwoDArray", {Variant::nothing()}, array), -2);
    EXPECT_EQ(toArray("TreeViewToTwoDArray", {Variant(controls::flexGridDispatch(grid3x3()))}, array), -2);
    Variant notArray = text("x");
    EXPECT_EQ(toArray("TreeViewToTwoDArray", {Variant(controls::treeViewDispatch(treeOf({{0, "A"}})))}, notArray), -1);
}

} // namespace
} // namespace tovu::control::testing
