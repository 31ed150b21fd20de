// The thickness log: download against the simulator's instrument logic, and the grid file
// compared byte for byte with files written out by hand from the file layout.
#include "TransferFixture.h"

#include "app/items/RessourcesModule.h"
#include "app/link/Thickness.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tovu::link;
using namespace tovu::link::test;

namespace {

// Loads the hand-written expected file; a failed open is recorded as a test failure, and the empty
// result then fails the byte comparison as well.
QByteArray fixture(const char* name)
{
    QFile f(QStringLiteral(TOVU_FIXTURES_DIR "/link/") + QLatin1String(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

// Gives an empty array when the file cannot be opened, so a file that was never written compares
// unequal to its fixture.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The program's own English texts.
class OwnStrings : public tovu::items::StringSource {
public:
    // An id with no own text gives an empty string rather than failing.
    QString GetResString(int id) const override { return tovu::items::OwnResString(id).value_or(QString()); }
};

// The block 1 readings of the instrument state set in SetUp, in the order they stand there, as six
// comma-separated fields each; a download of block 1 should return exactly these.
const QStringList kThreeReadings = {"1,2,1,0,5920,10.2", "1,1,2,0,5920,9.8", "1,3,2,0,5920,11.0"};

tovu::sim::ThicknessReading reading(int block, int loc, int num, const char* t)
{
    tovu::sim::ThicknessReading r;
    r.block = block;
    r.location = loc;
    r.number = num;
    r.thickness = t;
    return r;
}

// Model 21 is handed to the simulated instrument's setup.
struct Thickness : TransferFixture {
    Thickness() : TransferFixture(21) {}
    // connect() clears the transcript, so sent() afterwards holds only what the test itself
    // causes.
    void SetUp() override
    {
        connect();
        // One reading belongs to block 2, so a block 1 download must leave it out and return
        // three.
        instrument.state.thickness = {reading(1, 2, 1, "10.2"), reading(2, 5, 5, "7.7"), reading(1, 1, 2, "9.8"),
                                      reading(1, 3, 2, "11.0")};
        hooks.setInfo = [this](const QString& t) { info << t; };
        hooks.onReading = [this](const QStringList& f) { shown << f.join(QLatin1Char('|')); };
        hooks.resetValues = [this] { info << QStringLiteral("reset"); };
    }
    // ATT0 answered by these bytes instead of the instrument's log.
    void answerLogWith(const QByteArray& bytes)
    {
        // Other commands return false and get the simulator's own answer, so only the log request
        // is replaced.
        instrument.fault = [bytes](const QByteArray& line, tovu::platform::serial::MemoryPort& p) {
            if (line != "ATT0")
                return false;
            p.feed(bytes);
            return true;
        };
    }
    ThicknessLog log;
    ThicknessHooks hooks;
    QStringList info, shown;
};

} // namespace

TEST_F(Thickness, ABlockDownloadedAndSavedIsTheFileOfTheLayout)
{
    EXPECT_EQ(downloadThickness(ctx, dialogs, log, QStringLiteral("1"), hooks), 3);
    EXPECT_EQ(log.ThicknessValues, kThreeReadings);
    EXPECT_EQ(store.ThicknessCount, 3);
    EXPECT_EQ(shown.first(), QStringLiteral("1|2|1|0|5920|10.2"));
    EXPECT_EQ(info, (QStringList{"Downloading...", "reset", "Download Complete..."}));
    // mid(1, 3) skips the first command sent and checks the next three in order; the block
    // argument "1" appears as WTB1.
    EXPECT_EQ(sent().mid(1, 3), (QStringList{"WTL0", "WTB1", "ATT0"}));
    EXPECT_FALSE(port.portOpen());
    EXPECT_TRUE(dialogs.messages.empty());

    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("t.csv"));
    const QString skv = dir.filePath(QStringLiteral("t.skv"));
    // The same readings saved with "." and with "," as separator must match their own fixtures
    // byte for byte.
    ASSERT_TRUE(Save_Thickness(csv, QStringLiteral("."), log.ThicknessValues));
    ASSERT_TRUE(Save_Thickness(skv, QStringLiteral(","), log.ThicknessValues));
    EXPECT_EQ(fileBytes(csv), fixture("thickness-point.csv"));
    EXPECT_EQ(fileBytes(skv), fixture("thickness-comma.skv"));
}

TEST_F(Thickness, OnlySixFieldLinesCountLineFeedsAreDroppedAndCompleteEnds)
{
    // Of these lines, the five-field and seven-field ones are dropped, the lone "\n" is no line,
    // and "complete" stops the read before the last line, so two remain.
    answerLogWith("1,2,1,0,5920,10.2\r\n1,2,1,0,5920\r\n1,2,1,0,5920,1,2\r\n\n1,1,2,0,5920,9.8\r\ncomplete\r\n1,3,3,0,5920,1.0\r");
    EXPECT_EQ(downloadThickness(ctx, dialogs, log, QStringLiteral("4"), hooks), 2);
    EXPECT_EQ(log.ThicknessValues, (QStringList{"1,2,1,0,5920,10.2", "1,1,2,0,5920,9.8"}));
    EXPECT_TRUE(sent().contains(QStringLiteral("WTB4")));
}

TEST_F(Thickness, ASilenceKeepsTheReadingsSoFarShowsErrorAndClosesThePort)
{
    // No "complete" follows, so the download waits out kThicknessWaitMs of virtual time, then
    // reports ERROR but keeps both readings.
    answerLogWith("1,2,1,0,5920,10.2\r1,1,2,0,5920,9.8\r");
    const std::int64_t start = clock.now;
    EXPECT_EQ(downloadThickness(ctx, dialogs, log, QStringLiteral("1"), hooks), 2);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("ERROR"));
    EXPECT_GE(clock.now - start, kThicknessWaitMs);
    EXPECT_FALSE(port.portOpen());
}

TEST_F(Thickness, ALinkErrorEndsWithNoReadingsAndAClosedPort)
{
    // Readings already held before the download, so the test shows a link error empties them.
    log.ThicknessValues = kThreeReadings;
    // WTL0 is swallowed with no reply, which makes the first command after the opening fail as a
    // link error.
    instrument.fault = [](const QByteArray& line, tovu::platform::serial::MemoryPort&) { return line == "WTL0"; };
    EXPECT_EQ(downloadThickness(ctx, dialogs, log, QStringLiteral("1"), hooks), 0);
    EXPECT_EQ(log.ThicknessCount(), 0);
    EXPECT_EQ(info.last(), QStringLiteral("Error in download..."));
    EXPECT_FALSE(port.portOpen());
}

TEST(ThicknessGrid, CorruptLocationsAndNumbersSizeNoGrid)
{
    // Only the first reading has a whole, positive, small location and number; the grid is sized
    // from it alone, giving locations 1 and 2 and one labelled row.
    const QStringList readings = {"1,2,1,0,5920,10.2", "1,99999999,1,0,5920,3.0", "1,2,1e9,0,5920,3.0",
                                  "1,x,2,0,5920,3.0", "1,0,1,0,5920,3.0", "1,2.5,1,0,5920,3.0", "1,-4,1,0,5920,1"};
    const QStringList lines = thicknessGrid(readings, QStringLiteral("."));
    EXPECT_EQ(lines, (QStringList{"BLOCK 1,,LOCATIONS", ",,1,2,", "Thickness ,1,0,10.2,"}));
}

TEST(ThicknessGrid, LaterReadingsReplaceEarlierOnesAndRowsBeyondThreeHaveNoLabel)
{
    // The second reading at location 1, number 1 replaces 1.0 with 2.0; only rows 1 to 3 get a
    // label, so row 4 starts with an empty field.
    const QStringList lines =
        thicknessGrid({"2,1,1,0,5920,1.0", "2,1,1,0,5920,2.0", "2,2,4,0,5920,4.4"}, QStringLiteral("."));
    EXPECT_EQ(lines, (QStringList{"BLOCK 2,,LOCATIONS", ",,1,2,", "Thickness ,1,2.0,0", "Numeric ,2,0,0", "Mode ,3,0,0",
                                  ",4,0,4.4,"}));
}

TEST(ThicknessSave, NoReadingsACancelledDialogAndAnUnwritableFile)
{
    ScriptedDialogs dialogs;
    const OwnStrings strings;
    ThicknessLog log;
    QString filter;
    // With no readings the error box is shown and the file dialog is never asked, so the filter
    // stays empty.
    EXPECT_FALSE(saveThicknessLog(dialogs, strings, log, QStringLiteral("."), [&](const QString& f) {
        filter = f;
        return QString();
    }));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("Make sure you have valid thickness readings downloaded."));
    EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("ERROR"));
    EXPECT_TRUE(filter.isEmpty());

    log.ThicknessValues = kThreeReadings;
    dialogs.messages.clear();
    // A "," separator picks the skv filter; an empty path from the dialog counts as cancel, with
    // no message.
    EXPECT_FALSE(saveThicknessLog(dialogs, strings, log, QStringLiteral(","), [&](const QString& f) {
        filter = f;
        return QString();
    }));
    EXPECT_EQ(filter, kSkvFilter);
    EXPECT_TRUE(dialogs.messages.empty());

    QTemporaryDir dir;
    // A path inside a folder that does not exist makes the save fail and show the error box naming
    // the path.
    const QString bad = dir.filePath(QStringLiteral("missing/t.csv"));
    EXPECT_FALSE(saveThicknessLog(dialogs, strings, log, QStringLiteral("."), [&](const QString& f) {
        filter = f;
        return bad;
    }));
    EXPECT_EQ(filter, kCsvFilter);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].text.startsWith(QStringLiteral("Unable to save file :- \r\n") + bad + QStringLiteral("\r\n")));
    EXPECT_TRUE(dialogs.messages[0].text.endsWith(QStringLiteral("the folder does not exist")));
}
