// ADO over a real ODBC data source: a SQLite database behind the SQLite ODBC driver,
// named by a DSN in an odbc.ini of the test's own (ODBCSYSINI).
#include "platform/automation/Activator.h"
#include "platform/automation/AutomationError.h"
#include "platform/office/ado/AdoClasses.h"
#include "platform/office/ado/Connection.h"
#include "platform/office/ado/Recordset.h"

#include "support/AppEnvironment.h"
#include "support/OdbcDataSource.h"

#include <QCoreApplication>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>

// The SQLite ODBC driver keeps a few bytes of every connection it made; not ours to free.
extern "C" const char* __lsan_default_suppressions()
{
    // Each line of the returned text is a separate LeakSanitizer suppression, matched against the
    // two names the SQLite ODBC driver library can have.
    return "leak:libsqlite3odbc\nleak:libsqliteodbc\n";
}

TOVU_TEST_APPLICATION(QCoreApplication)

namespace tovu::platform::ado {
namespace {

using automation::AutomationError;
using automation::Variant;

// One data source for the whole run, after the application: the ODBC environment reads
// its configuration once.
// The driver manager traces the connection strings it hands to the driver.
auto* const dataSource = static_cast<test::OdbcDataSource*>(::testing::AddGlobalTestEnvironment(new test::OdbcDataSource(
    QStringLiteral("tovuparts"),
    {QStringLiteral("CREATE TABLE parts (id INTEGER, name TEXT, weight REAL)"),
     QStringLiteral("INSERT INTO parts VALUES (1, 'bolt', 2.5), (2, 'nut', NULL), (3, 'washer', 0.25)")},
    {}, true)));

// UID and PWD are present but empty, so the data source needs no credentials and every test can
// open it with this string alone.
const QString kConnect = QStringLiteral("DSN=tovuparts;UID=;PWD=;");
// ORDER BY id fixes the row order, which the walk, GetString and count checks below all compare
// against.
const QString kQuery = QStringLiteral("SELECT id, name, weight FROM parts ORDER BY id");

// The query recordset as the control opens it: client cursor, cache 20, forward-only, read-only.
std::shared_ptr<Recordset> openQuery(const std::shared_ptr<Connection>& connection, const QString& sql = kQuery)
{
    // A fresh Recordset; its properties must be set before Open, because they choose the cursor
    // that Open builds.
    auto rs = std::make_shared<Recordset>();
    rs->put(QStringLiteral("CursorLocation"), Variant(std::int32_t{3}));
    rs->put(QStringLiteral("CacheSize"), Variant(std::int32_t{20}));
    // Open's arguments are the source text, the active connection wrapped as a dispatch reference,
    // cursor type 0 and lock type 1, in that order.
    rs->call(QStringLiteral("Open"), {Variant(sql), Variant(automation::DispatchRef(connection)), Variant(std::int32_t{0}),
                                      Variant(std::int32_t{1})});
    return rs;
}

TEST(Ado, AClientCursorKnowsItsCountAndWalksTheRows)
{
    auto connection = std::make_shared<Connection>();
    connection->call(QStringLiteral("Open"), {Variant(kConnect)});
    // State reads back as adStateOpen only after Open has succeeded.
    EXPECT_EQ(connection->get(QStringLiteral("State")).toLong(), adStateOpen);
    const auto rs = openQuery(connection);

    // The client cursor has fetched every row, so the count is known up front (3); compare the
    // server cursor test below, which answers -1.
    EXPECT_EQ(rs->get(QStringLiteral("RecordCount")).toLong(), 3);
    const automation::DispatchRef fields = rs->get(QStringLiteral("Fields")).toObject();
    ASSERT_EQ(fields->get(QStringLiteral("Count")).toLong(), 3);
    QStringList names;
    // Calling Fields with an index reaches the same collection as Fields' Item, giving the Field
    // object whose Name is read.
    for (std::int32_t f = 0; f < 3; ++f)
        names << rs->call(QStringLiteral("Fields"), {Variant(f)}).toObject()->get(QStringLiteral("Name")).toString();
    EXPECT_EQ(names, (QStringList{QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("weight")}));

    QStringList seen;
    // EOF turns true only after MoveNext steps past the third row, so the loop body runs exactly
    // three times.
    while (!rs->get(QStringLiteral("EOF")).toBoolean()) {
        // A field by the recordset's default member, and by name through Fields.
        std::vector<Variant> first{Variant(std::int32_t{0})};
        // DispIdValue invokes the recordset's default member with argument 0, which yields the
        // first Field just as Fields(0) would.
        const automation::DispatchRef id = rs->invoke(automation::DispIdValue, first).toObject();
        // The name is looked up as "WEIGHT" against a column named "weight", so the lookup ignores
        // case.
        const Variant weight = fields->call(QStringLiteral("Item"), {Variant(QStringLiteral("WEIGHT"))}).toObject()->get(QStringLiteral("Value"));
        // Row 2's weight is SQL NULL, which arrives as a null Variant rather than an empty string,
        // hence the explicit "Null" text.
        seen << id->get(QStringLiteral("Value")).toString() + u'=' + (weight.isNull() ? QStringLiteral("Null") : weight.toString());
        rs->call(QStringLiteral("MoveNext"));
    }
    EXPECT_EQ(seen, (QStringList{QStringLiteral("1=2.5"), QStringLiteral("2=Null"), QStringLiteral("3=0.25")}));
    // Once the recordset is at EOF, another MoveNext raises an automation error instead of staying
    // put.
    EXPECT_THROW(rs->call(QStringLiteral("MoveNext")), AutomationError);
    // The client cursor holds all rows, so MoveFirst returns to row 1 even though the cursor type
    // passed to Open was forward-only.
    rs->call(QStringLiteral("MoveFirst"));
    EXPECT_FALSE(rs->get(QStringLiteral("EOF")).toBoolean());
    rs->call(QStringLiteral("Close"));
    connection->call(QStringLiteral("Close"));
    // Closing the connection after its recordset brings State back to adStateClosed.
    EXPECT_EQ(connection->get(QStringLiteral("State")).toLong(), adStateClosed);
}

TEST(Ado, GetStringGivesTheClipTextAndEndsAtEof)
{
    auto connection = std::make_shared<Connection>();
    connection->open(kConnect);
    const auto rs = openQuery(connection);
    // Format 2 asks for clip text, -1 for every remaining row, and "\t" separates columns; the
    // expected text shows rows ending in "\r" and the NULL weight written as nothing.
    const Variant text = rs->call(QStringLiteral("GetString"), {Variant(std::int32_t{2}), Variant(std::int32_t{-1}),
                                                                 Variant(QStringLiteral("\t"))});
    EXPECT_EQ(text.toString(), QStringLiteral("1\tbolt\t2.5\r2\tnut\t\r3\twasher\t0.25\r"));
    // GetString consumes the rows it returns, so after taking all of them the recordset stands at
    // EOF.
    EXPECT_TRUE(rs->eof());
    rs->moveFirst();
    // A row count of 1 takes only row 1 and leaves the cursor on row 2, so the next call with -1
    // starts from "2,nut".
    EXPECT_EQ(rs->getString(2, 1, QStringLiteral(","), QStringLiteral("|"), QStringLiteral("(null)")),
              QStringLiteral("1,bolt,2.5|"));
    EXPECT_EQ(rs->getString(2, -1, QStringLiteral(","), QStringLiteral("|"), QStringLiteral("(null)")),
              QStringLiteral("2,nut,(null)|3,washer,0.25|"));
    // Any format other than 2 is refused, even with empty delimiters.
    EXPECT_THROW(rs->getString(1, -1, QString(), QString(), QString()), AutomationError);
}

TEST(Ado, AForwardOnlyServerCursorAnswersNoCount)
{
    auto connection = std::make_shared<Connection>();
    connection->open(kConnect);
    auto rs = std::make_shared<Recordset>();
    // With no CursorLocation set, the recordset uses a server cursor; forward-only, it cannot know
    // the count without reading ahead, so RecordCount is -1 while EOF is still false.
    rs->open(kQuery, Variant(automation::DispatchRef(connection)), adOpenForwardOnly, 1);
    EXPECT_EQ(rs->recordCount(), -1);
    EXPECT_FALSE(rs->eof());
}

TEST(Ado, AnEmptyResultIsAtBothEnds)
{
    auto connection = std::make_shared<Connection>();
    connection->open(kConnect);
    // The WHERE clause matches no row, since ids run from 1 to 3.
    const auto rs = openQuery(connection, QStringLiteral("SELECT id FROM parts WHERE id > 99"));
    EXPECT_EQ(rs->recordCount(), 0);
    EXPECT_TRUE(rs->eof());
    EXPECT_TRUE(rs->bof());
    // Even with no rows, the field list comes from the query, so the one selected column is still
    // there.
    EXPECT_EQ(rs->fieldCount(), 1);
    // With no current row, reading a field value throws rather than returning an empty Variant.
    EXPECT_THROW(rs->value(0), AutomationError);
}

TEST(Ado, FailuresRaiseTheProvidersErrorAndLeaveNothingOpen)
{
    auto connection = std::make_shared<Connection>();
    try {
        // A DSN that the test's odbc.ini does not name fails inside the driver manager.
        connection->open(QStringLiteral("DSN=no such source;UID=;PWD=;"));
        ADD_FAILURE() << "opened a missing data source";
    } catch (const AutomationError& e) {
        // The error carries the generic failure HRESULT, and its description holds the provider's
        // own message.
        EXPECT_EQ(e.number(), automation::Hresult::Fail);
        EXPECT_FALSE(e.description().isEmpty());
    }
    // A failed Open leaves the object closed, which is why the same connection can be opened again
    // below.
    EXPECT_FALSE(connection->isOpen());
    // A string that names no data source at all is refused too.
    EXPECT_THROW(connection->open(QStringLiteral("UID=x;")), AutomationError);
    // A value the driver may not read braced is refused, whether in the string or given apart.
    for (const auto& [string, password] : {std::pair{QStringLiteral("DSN=tovuparts;PWD={x;Database=y};"), QString()},
                                           std::pair{kConnect, QStringLiteral("{x}")},
                                           std::pair{kConnect, QStringLiteral("  {x")}}) {
        try {
            connection->open(string, QString(), password);
            ADD_FAILURE() << "opened with " << string.toStdString();
        } catch (const AutomationError& e) {
            EXPECT_TRUE(e.description().contains(QLatin1String("password"))) << e.description().toStdString();
        }
        EXPECT_FALSE(connection->isOpen());
    }

    // The same object, after every failure above, still opens normally.
    connection->open(kConnect);
    // SQL the driver rejects makes Recordset Open throw, and openQuery lets that error pass
    // through.
    EXPECT_THROW(openQuery(connection, QStringLiteral("SELECT nothing FROM nowhere")), AutomationError);
    auto closed = std::make_shared<Connection>();
    // A connection that was never opened cannot serve as the active connection for a recordset.
    EXPECT_THROW(openQuery(closed), AutomationError);
}

// Values as a connection string carries them: braced where they need it, read back whole.
TEST(Ado, ConnectionStringValuesComeBackAsTheyWereGiven)
{
    // odbcAttributeValue must quote each of these so that connectionStringParts reads it back
    // unchanged: blanks at the ends, an empty value, ";", lone or doubled braces, and a trailing
    // "UID=x" that must not become a key of its own.
    for (const QString& value : {QStringLiteral("plain"), QStringLiteral("  pw  "), QStringLiteral(" "), QString(),
                                 QStringLiteral("a;b"), QStringLiteral("{x"), QStringLiteral("x}"), QStringLiteral("}{"),
                                 QStringLiteral("p}}w;UID=x")}) {
        const auto parts = connectionStringParts(QStringLiteral("DSN=d;PWD=") + odbcAttributeValue(value) + QStringLiteral(";UID=u"));
        // Exactly three pairs means nothing in the value spilled into a new key; for example,
        // "p}}w;UID=x" has to stay inside PWD.
        ASSERT_EQ(parts.size(), 3u) << value.toStdString();
        EXPECT_EQ(parts[1].second.toStdString(), value.toStdString());
        // The UID after the value survives, so the quoting closed where it should.
        EXPECT_EQ(parts[2], (std::pair{QStringLiteral("UID"), QStringLiteral("u")})) << value.toStdString();
    }
    // Blanks around braces are spacing; without braces a value's blanks are its own.
    const auto parts = connectionStringParts(QStringLiteral(" dsn=d ;UID=  us  ;PWD= {  pw  } ;x"));
    EXPECT_EQ(parts, (std::vector<std::pair<QString, QString>>{
                         {QStringLiteral("DSN"), QStringLiteral("d ")},
                         {QStringLiteral("UID"), QStringLiteral("  us  ")},
                         {QStringLiteral("PWD"), QStringLiteral("  pw  ")}}));
}

// What the driver manager hands the driver after opening: the trace shows the user name
// as it is and the password as one "*" per character.
QString handedToTheDriver(const std::function<void()>& open)
{
    // The trace file grows across the run, so only the part written after the size recorded here
    // belongs to this open.
    QFile trace(dataSource->tracePath());
    const qint64 before = trace.exists() ? trace.size() : 0;
    open();
    if (!trace.open(QIODevice::ReadOnly))
        return {};
    trace.seek(before);
    const QString written = QString::fromUtf8(trace.readAll());
    const qsizetype at = written.indexOf(QLatin1String("Str In = ["));
    // "Str In = [" is 10 characters long, so the value starts at at + 10 and runs to the next "]";
    // an unreadable trace or a missing marker gives an empty string.
    return at < 0 ? QString() : written.mid(at + 10, written.indexOf(QLatin1Char(']'), at) - at - 10);
}

// User names and passwords reach the driver whole: blanks at their ends, "{" and "}"
// inside, whether in the connection string (braced) or given apart.
TEST(Ado, UserAndPasswordReachTheDriverAsGiven)
{
    struct Case {
        QString user, password;
        bool apart;
    };
    for (const Case& c : {Case{QStringLiteral("  us  "), QStringLiteral("  pw  "), false},
                          Case{QStringLiteral("  us  "), QStringLiteral("  pw  "), true},
                          Case{QStringLiteral("u}x{"), QStringLiteral("p}}w"), false},
                          Case{QStringLiteral(" u"), QStringLiteral("pw "), true}}) {
        auto connection = std::make_shared<Connection>();
        // When given apart, the string names only the DSN, and the user and password travel as
        // Open's second and third arguments.
        const QString string = c.apart ? QStringLiteral("DSN=tovuparts")
                                       : QStringLiteral("DSN=tovuparts;UID=") + odbcAttributeValue(c.user) +
                                             QStringLiteral(";PWD=") + odbcAttributeValue(c.password) + QLatin1Char(';');
        const QString handed = handedToTheDriver([&] {
            connection->open(string, c.apart ? c.user : QString(), c.apart ? c.password : QString());
        });
        EXPECT_TRUE(connection->isOpen());
        // However they were given, the driver must see the user verbatim and one "*" for each
        // password character; for example, "  pw  " shows as six stars.
        EXPECT_EQ(handed.toStdString(),
                  QStringLiteral("DSN=tovuparts;UID=%1;PWD=%2").arg(c.user, QString(c.password.size(), QLatin1Char('*'))).toStdString());
        // The data source answers through the connection.
        EXPECT_EQ(openQuery(connection)->get(QStringLiteral("RecordCount")).toLong(), 3);
    }
}

TEST(Ado, TheClassesAreServedByProgId)
{
    // An activator with no server locations serves only the classes registered on it in process.
    automation::Activator activator(automation::ServerLocations{});
    registerAdoClasses(activator);
    const automation::DispatchRef connection = activator.createObject(QStringLiteral("ADODB.Connection"));
    // The lower-case ProgID resolves as well, so lookup by ProgID ignores case.
    const automation::DispatchRef rs = activator.createObject(QStringLiteral("adodb.recordset"));
    ASSERT_TRUE(connection && rs);
    connection->call(QStringLiteral("Open"), {Variant(kConnect)});
    rs->put(QStringLiteral("CursorLocation"), Variant(std::int32_t{3}));
    // The dispatch reference returned by the activator is passed directly as the active
    // connection, with no wrapping of its own.
    rs->call(QStringLiteral("Open"), {Variant(kQuery), Variant(connection), Variant(std::int32_t{0}), Variant(std::int32_t{1})});
    EXPECT_EQ(rs->get(QStringLiteral("RecordCount")).toLong(), 3);
    EXPECT_EQ(rs->typeName(), QStringLiteral("Recordset"));
}

} // namespace
} // namespace tovu::platform::ado
