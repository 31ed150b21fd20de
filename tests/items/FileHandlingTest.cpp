/*
 * Tests the saved-items file format: opening fixture and hand-made files into an ItemStore's ALog,
 * Panel and working-record arrays, writing single records line by line, and round trips that must
 * give the same bytes. The fixture gives each test a temporary directory and a fresh store;
 * loadText writes text with CR LF line ends and opens it at code page 1252, and recordBytes
 * renders one record through WriteItemRecord alone. The tests hold that a refused open leaves the
 * store as it was, that a taken open replaces the arrays and clears working records 1 to 900, and
 * that OpenItemsFile asks through the dialogs before taking a file whose report is not empty.
 */
#include "app/items/FileHandlingModule.h"
#include "app/items/LoadReportText.h"

#include "items/ItemsTestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

using namespace tovu::items;
using namespace tovu::items::test;

namespace {

// Each test gets its own temporary directory, removed with the fixture, and a default-sized store;
// tests needing another memory size call RecreateArrays themselves.
class FileHandling : public ::testing::Test {
protected:
    // The same name always gives the same path, so loops that save and reopen under one name reuse
    // one file.
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    // Loads text given with "\n" line ends, written with CR LF.
    LoadResult loadText(const QByteArray& text, ItemStore& into)
    {
        // Each LF becomes CR LF, so "AS,1\nGN,1\n" is written as "AS,1\r\nGN,1\r\n"; a text
        // already holding CR LF would gain a second CR.
        QByteArray crlf = text;
        crlf.replace("\n", "\r\n");
        const QString p = path("in.dfd");
        // ASSERT_TRUE cannot be used in a function that returns a LoadResult, so a failed write is
        // only recorded and the open still runs.
        EXPECT_TRUE(writeBytes(p, crlf));
        // Every text goes to the same name, which is why the refusal test can check that res.file
        // ends with in.dfd.
        return openFile(into, p, 1252);
    }

    // Renders only the record given, under the header number and kind given, into a fresh buffer;
    // nothing from the store is read.
    QByteArray recordBytes(const DFDRecord& r, int number, int kind, int codePage = 1252)
    {
        LineBuffer out(codePage);
        WriteItemRecord(r, number, kind, out);
        return out.bytes();
    }

    QTemporaryDir dir;
    // Calls on this store accumulate within a test, so refusal tests can compare it against a copy
    // taken before.
    ItemStore store;
};

} // namespace

// Reads back what the ALog fixture holds, field by field, through the keys that
// differ from the record's names.
TEST_F(FileHandling, FullALogFixtureReadsIntoItsFields)
{
    // An empty report means every line of the fixture was understood.
    const LoadResult res = openFile(store, fixture("full-alog.dfd"), 1252);
    ASSERT_TRUE(res.ok) << res.reason.toStdString();
    EXPECT_TRUE(res.report.empty());
    // The header number is the array index: the fixture's ALog 17 lands at ALogs[17].
    const DFDRecord& r = store.ALogs[17];
    const RecordSettings& s = r.settings();
    EXPECT_TRUE(r.InUse);
    EXPECT_EQ(s.SlotText, "17");
    EXPECT_EQ(r.ModelIndex, 12);
    EXPECT_EQ(r.DataVersion, 3);
    // A value is the whole rest of the line after the key's comma, so commas inside it are kept.
    EXPECT_EQ(s.IdentText, "VELTRIS 240 V3.02, SN 1187");  // the comma stays
    EXPECT_EQ(s.TimeStamp, "14/03/2024, 10:42:07");
    EXPECT_EQ(s.UZ, "1");
    EXPECT_EQ(s.AgcHeight, "80");
    EXPECT_EQ(s.Gates[2].Width, "5.0");
    EXPECT_EQ(s.AvgMode, "5");
    EXPECT_EQ(s.NoteOperator, QString::fromUtf8("J. M\xc3\xbcller"));
    EXPECT_EQ(s.NoteLocation, "Pipe rack 4, north");
    EXPECT_EQ(s.NoteText, QString::fromUtf8("Root crack, 12 mm; re-test \xc3\xa0 faire"));
    EXPECT_EQ(s.Memo, "first line\r\nsecond line");  // no line end added
    EXPECT_TRUE(r.DacPresent && r.TcgPresent && r.WaveformPresent);
    EXPECT_TRUE(r.DacCurvePresent && r.AvgCurvePresent && r.TcgCurvePresent);
    EXPECT_EQ(s.DacX[2], "25.5");
    EXPECT_EQ(s.DacY[3], "35");
    EXPECT_TRUE(s.DacX[4].isEmpty());
    EXPECT_EQ(s.TcgX[2], "30.0");
    const RecordCurves& c = r.curves();
    EXPECT_EQ(c.DacCurveB[0], -1);
    EXPECT_EQ(c.DacCurveB[50], -1);
    // Index 253 is the last of the 254 pairs a DC line holds; the fixture's value there is 253 *
    // 37 = 9361, and 9361 % 200 = 161.
    EXPECT_EQ(c.DacCurveA[253], (253 * 37) % 200);
    EXPECT_EQ(c.DacCurveA[254], 0);  // beyond the 254 pairs
    // The TCG curve holds 255 values, so index 254 is its last; 254 * 7 = 1778, 1778 % 120 = 98,
    // minus 20 gives 78.
    EXPECT_EQ(c.TcgCurve[254], (254 * 7) % 120 - 20);
    // 254 * 13 = 3302, which is 26 * 127, so the remainder is 0 and the expected maximum is 128;
    // index 255 of WaveMin lies past the 255 pairs a WS line holds.
    EXPECT_EQ(c.WaveMax[254], 128 + (254 * 13) % 127);
    EXPECT_EQ(c.WaveMin[255], 0);
    // Distributed into the ALog array, the first working records cleared after; the
    // working record 0 is untouched.
    EXPECT_FALSE(store.WorkItems[17].InUse);
    EXPECT_EQ(store.WorkItems[0], DFDRecord{});
    // OpenReplacesEverythingOrNothing shows this is 0 even when the store held 3 before.
    EXPECT_EQ(store.FirmwareVersion, 0);
}

TEST_F(FileHandling, FixturesWriteBackByteForByte)
{
    // A fresh store per fixture keeps records of one file from reaching the next file's save.
    for (const char* name : {"bare-panel.dfd", "full-alog.dfd", "mixed.dfd"}) {
        ItemStore s;
        const LoadResult res = openFile(s, fixture(name), 1252);
        ASSERT_TRUE(res.ok) << name << ": " << res.reason.toStdString();
        EXPECT_TRUE(res.report.empty()) << name;
        const QString out = path("out.dfd");
        const SaveResult saved = SaveItemsFile(s, out, 1252);
        ASSERT_TRUE(saved.ok) << saved.reason.toStdString();
        // Byte equality covers line order, line ends, empty lines and the text form of every
        // number.
        EXPECT_EQ(readBytes(out), readBytes(fixture(name))) << name;
    }
}

TEST_F(FileHandling, MixedFileGoesToPanelsAndALogs)
{
    ASSERT_TRUE(openFile(store, fixture("mixed.dfd"), 1252).ok);
    EXPECT_TRUE(store.Panels[1].InUse);
    EXPECT_TRUE(store.Panels[20].InUse);
    EXPECT_EQ(store.Panels[20].settings().SlotText, "20");
    // In the default memory panel n sits at working index 10000 + n, after the ALog slots, and the
    // working copy above 900 is left as read.
    EXPECT_EQ(store.Panels[20], store.WorkItems[10000 + 20]);
    EXPECT_EQ(store.Panels[1].ModelIndex, 7);
    EXPECT_TRUE(store.ALogs[2].WaveformPresent);
    EXPECT_FALSE(store.ALogs[100].WaveformPresent);
    EXPECT_EQ(store.ALogs[100].settings().Memo, "only line");
    // A panel whose file gives no memo text reads back an empty memo.
    EXPECT_EQ(store.Panels[20].settings().Memo, "");
    EXPECT_FALSE(store.Panels[2].InUse);
    EXPECT_FALSE(store.ALogs[1].InUse);
}

TEST_F(FileHandling, LinesAreWrittenByTheRulesOfEachBlock)
{
    DFDRecord r;
    RecordSettings& s = r.editSettings();
    s.DacMode = "0";
    // Leading blanks here and the blanks around Range below are trimmed on writing, giving YM,1
    // and RG,100.
    s.TcgMode = " 1";
    s.TcgPointCount = "0";
    s.ES = "7";
    s.Range = "  100 ";
    s.NoteText = "two\r\nlines\n";
    s.AvgProbe = "\t3";
    // With DAC mode "0" no DM or DC line is written, whatever the curve flag says.
    r.DacCurvePresent = true;   // no DC: DAC is off
    r.TcgCurvePresent = false;  // no YC
    r.DataVersion = 3;
    const QByteArray alog = recordBytes(r, 9, ALogKind);
    // An ALog starts with its header, then an empty time stamp, model 0, an empty SE, MF from
    // DataVersion and the trimmed range.
    EXPECT_TRUE(alog.startsWith("AS,9\r\nTS,\r\nMD,0\r\nSE,\r\nMF,3\r\nRG,100\r\n"));
    EXPECT_FALSE(alog.contains("\r\nDM,"));
    EXPECT_FALSE(alog.contains("\r\nDC,"));
    EXPECT_FALSE(alog.contains("\r\nAC,"));
    // WaveformPresent is left at its default, and no WS line is written.
    EXPECT_FALSE(alog.contains("\r\nWS,"));
    // ES is written twice, once after EF and once after EP, from the same field.
    EXPECT_TRUE(alog.contains("\r\nEF,\r\nES,7\r\nEQ,"));
    EXPECT_TRUE(alog.contains("\r\nEP,\r\nES,7\r\nEH,"));
    // TCG is on but has no points: the count alone, no points line, so it reads back absent.
    EXPECT_TRUE(alog.contains("\r\nSGE,\r\nYM,1\r\nYS,\r\nYF,0\r\nYR,\r\nYD,\r\nYG,"));
    // "two\r\nlines\n" turns each CR and LF into a blank, giving "two  lines ", and the trailing
    // blank is trimmed.
    EXPECT_TRUE(alog.contains("\r\nNN,two  lines\r\n"));  // line breaks become blanks
    EXPECT_TRUE(alog.contains("\r\nAH,\t3\r\n"));          // only blanks are trimmed
    // An empty memo ends the record with "ME," and nothing after the comma.
    EXPECT_TRUE(alog.endsWith("\r\nME,\r\n"));

    const QByteArray panel = recordBytes(r, 4, PanelKind);
    EXPECT_TRUE(panel.startsWith("PS,4\r\nMD,0\r\n"));  // a panel has no time stamp
    const QByteArray bare = recordBytes(r, 4, 2);
    // Kind 2 is neither ALogKind nor PanelKind, and its output starts straight with MD.
    EXPECT_TRUE(bare.startsWith("MD,0\r\n"));           // other kinds: no header
}

TEST_F(FileHandling, CurveLinesHoldTheirElementCounts)
{
    DFDRecord r;
    r.editSettings().DacMode = "2";
    r.editSettings().TcgMode = "1";
    r.DacCurvePresent = r.AvgCurvePresent = r.TcgCurvePresent = r.WaveformPresent = true;
    // With every B value at -1 and every A value at 0, the DC line is seen to interleave A and B:
    // "DC,0,-1,0,-1,".
    r.editCurves().DacCurveB.fill(-1);
    // Splitting at LF leaves a CR on each line, which trimmed() removes before the fields are
    // counted.
    const QList<QByteArray> lines = recordBytes(r, 1, ALogKind).split('\n');
    const struct { const char* key; qsizetype fields; } cases[] = {
        {"DC,", 508}, {"AC,", 508}, {"YC,", 255}, {"WS,", 510}};
    for (const auto& c : cases) {
        bool found = false;
        for (const QByteArray& l : lines) {
            if (!l.startsWith(c.key))
                continue;
            found = true;
            // Fields are the commas after the key: 508 for 254 pairs in DC and AC, 255 values in
            // YC, 510 for 255 pairs in WS.
            EXPECT_EQ(l.trimmed().split(',').size() - 1, c.fields) << c.key;
        }
        EXPECT_TRUE(found) << c.key;
    }
    EXPECT_TRUE(recordBytes(r, 1, ALogKind).contains("DC,0,-1,0,-1,"));
}

TEST_F(FileHandling, CleanedNotesSaveEmptyAndTheMemoKeepsItsBlank)
{
    // Clears working record 5 of the store, which is then written as a panel.
    store.ClearDFDRecord(5);
    const QByteArray bytes = recordBytes(store.WorkItems[5], 5, PanelKind);
    for (const char* line : {"\r\nNL,\r\n", "\r\nNO,\r\n", "\r\nNC,\r\n", "\r\nNP,\r\n", "\r\nNN,\r\n"})
        EXPECT_TRUE(bytes.contains(line)) << line;
    // Whatever blanks the cleared note fields hold are trimmed to empty lines, while the cleared
    // memo keeps a single blank after its comma.
    EXPECT_TRUE(bytes.endsWith("\r\nME, \r\n"));
}

TEST_F(FileHandling, MemoDoesNotGrowOverSaveAndOpen)
{
    const QString memos[] = {QStringLiteral("a\r\nb"), QStringLiteral(" one line "),
                             QStringLiteral("a\r\nb\r\n"), QStringLiteral(""),
                             QStringLiteral(" x \r\n y ")};
    // Only the last memo changes: with several lines, each line loses its outer blanks, giving
    // "x\r\ny", while a single line keeps them and a trailing CR LF survives.
    const QString expected[] = {QStringLiteral("a\r\nb"), QStringLiteral(" one line "),
                                QStringLiteral("a\r\nb\r\n"), QStringLiteral(""),
                                QStringLiteral("x\r\ny")};
    for (std::size_t m = 0; m < std::size(memos); ++m) {
        ItemStore s;
        s.ALogs[1].InUse = true;
        s.ALogs[1].editSettings().Memo = memos[m];
        QByteArray first;
        // Three rounds show that the first read already gives the settled memo and that every save
        // writes the first round's bytes.
        for (int round = 0; round < 3; ++round) {
            const QString p = path("memo.dfd");
            ASSERT_TRUE(SaveItemsFile(s, p, 1252).ok);
            if (round == 0)
                first = readBytes(p);
            EXPECT_EQ(readBytes(p), first) << m;
            ItemStore next;
            ASSERT_TRUE(openFile(next, p, 1252).ok);
            // The store read replaces s, so the next round saves exactly what was read.
            s = std::move(next);
            EXPECT_EQ(s.ALogs[1].settings().Memo, expected[m]) << m << " round " << round;
        }
    }
}

TEST_F(FileHandling, PointCountsAreClampedTheSameWayWhenWritingAndReading)
{
    // Counts are clamped to 0..10 and rounded: "15" gives 10, "-3" gives 0, "2.5" gives 2 and
    // "3.5" gives 4, halves going to the even number; text that is not a number gives 0.
    const struct { const char* count; int points; } cases[] = {
        {"3", 3}, {"15", 10}, {"-3", 0}, {"2.5", 2}, {"3.5", 4}, {"N/A", 0}, {"", 0}};
    for (const auto& c : cases) {
        ItemStore s;
        DFDRecord& r = s.ALogs[1];
        r.InUse = true;
        r.DacPresent = true;
        r.editSettings().DacMode = "1";
        r.editSettings().DacPointCount = c.count;
        // All ten points are filled, so the count alone decides how many reach the file.
        for (int i = 1; i <= 10; ++i) {
            r.editSettings().DacX[i] = QString::number(i);
            r.editSettings().DacY[i] = QString::number(10 * i);
        }
        const QString p = path("points.dfd");
        ASSERT_TRUE(SaveItemsFile(s, p, 1252).ok);
        const QByteArray bytes = readBytes(p);
        const qsizetype at = bytes.indexOf("\r\nRP");
        // A count of no points leaves the list absent: no points line at all.
        if (c.points == 0) {
            EXPECT_EQ(at, -1) << c.count;
        } else {
            // The RP line without its CR LF; each point adds an X and a Y, so 3 points give
            // "RP,1,10,2,20,3,30" with 6 commas.
            const QByteArray rp = bytes.mid(at + 2, bytes.indexOf('\r', at + 2) - at - 2);
            EXPECT_EQ(rp.count(','), 2 * c.points) << c.count;
        }
        ItemStore back;
        const LoadResult res = openFile(back, p, 1252);
        ASSERT_TRUE(res.ok) << c.count << ": " << res.reason.toStdString();
        EXPECT_TRUE(res.report.empty()) << c.count;
        // DacPresent reads back set only when at least one point was written.
        EXPECT_EQ(back.ALogs[1].DacPresent, c.points > 0) << c.count;
        const RecordSettings& bs = back.ALogs[1].settings();
        // Points past the count are neither written nor read, so they come back empty.
        for (int i = 1; i <= 10; ++i)
            EXPECT_EQ(bs.DacX[i], i <= c.points ? QString::number(i) : QString()) << c.count;
    }
}

// A count whose value holds a line break that does not end the line (a lone LF or CR in a
// file of CR LF lines) is judged as the save writes it back, the break as a blank: read
// once, its save reads back as it was saved and saves to the same bytes.
TEST_F(FileHandling, APointCountHoldingALineBreakIsJudgedAsItsSaveWritesIt)
{
    const struct { const char* name; QByteArray file; const char* count; } cases[] = {
        {"LF before a count past ten", "PS,3\r\nDM,1\r\nDP,\n13\r\n", "10"},
        {"CR before a count past ten", "AS,1\r\nYM,1\r\nYF,\r20\r\n", "10"},
        {"LF inside the count", "AS,1\r\nDM,1\r\nDP,1\n2\r\n", "1\n2"},
        {"LF before a count within ten", "AS,1\r\nDM,1\r\nDP,\n7\r\n", "\n7"},
    };
    for (const auto& c : cases) {
        const QString in = path("in.dfd");
        ASSERT_TRUE(writeBytes(in, c.file));
        ItemStore first;
        ASSERT_TRUE(openFile(first, in, 1252).ok) << c.name;
        // The one file starting with a panel header puts its record at Panels[3]; the others fill
        // ALogs[1].
        const DFDRecord& r = c.file.startsWith("PS") ? first.Panels[3] : first.ALogs[1];
        // The raw text is kept when its saved form, the break as a blank, is within ten, else 10
        // is stored: "\n13" saves as " 13", past ten, so "10"; "\n7" saves as " 7" and is kept as
        // read.
        EXPECT_EQ(c.file.contains("YF") ? r.settings().TcgPointCount : r.settings().DacPointCount, QString::fromLatin1(c.count))
            << c.name;
        const QString once = path("once.dfd");
        const QString twice = path("twice.dfd");
        ASSERT_TRUE(SaveItemsFile(first, once, 1252).ok) << c.name;
        ItemStore back;
        const LoadResult res = openFile(back, once, 1252);
        ASSERT_TRUE(res.ok) << c.name;
        EXPECT_TRUE(res.report.empty()) << c.name;
        ASSERT_TRUE(SaveItemsFile(back, twice, 1252).ok) << c.name;
        // The second save matching the first shows the count settled after one read.
        EXPECT_EQ(readBytes(twice), readBytes(once)) << c.name;
    }
}

TEST_F(FileHandling, ValuesWithCommasKeepTheRestOfTheLine)
{
    const LoadResult res = loadText("AS,1\nNN,a, b,,c\nSE,ID, V1,2\nTS,1/2/24, 10:00\n"
                                    "NL,\nNO\nME,x,,y\n", store);
    ASSERT_TRUE(res.ok) << res.reason.toStdString();
    const RecordSettings& s = store.ALogs[1].settings();
    EXPECT_EQ(s.NoteText, "a, b,,c");
    EXPECT_EQ(s.IdentText, "ID, V1,2");
    EXPECT_EQ(s.TimeStamp, "1/2/24, 10:00");
    EXPECT_EQ(s.NoteLabel, "");
    // Each comma in an ME value ends a memo line: "x,,y" gives "x", "" and "y" joined by CR LF.
    EXPECT_EQ(s.Memo, "x\r\n\r\ny");
}

TEST_F(FileHandling, AFileWithoutAnyRecordIsRefusedAndChangesNothing)
{
    store.RecreateArrays(1);  // 100 panels, 800 ALogs
    ASSERT_TRUE(openFile(store, fixture("mixed.dfd"), 1252).ok);
    store.FirmwareVersion = 3;
    // A full copy, compared after each refused load below.
    const ItemStore before = store;
    // Every text lacks a header in range for this memory: nothing at all, lines with no header,
    // number 0, ALog 801 past 800, panel 101 past 100, or an unknown key.
    for (const char* text : {"", "\n\n", "GN,1\nNL,x\n", "AS,0\nGN,1\n", "AS,801\n", "PS,101\nPS,0\n", "XX\n"}) {
        const LoadResult res = loadText(text, store);
        EXPECT_FALSE(res.ok) << text;
        EXPECT_FALSE(res.reason.isEmpty()) << text;
        EXPECT_EQ(res.report.recordsRead, 0) << text;
        EXPECT_TRUE(res.file.endsWith("in.dfd"));
        EXPECT_EQ(store.WorkItems, before.WorkItems) << text;
        EXPECT_EQ(store.ALogs, before.ALogs) << text;
        EXPECT_EQ(store.Panels, before.Panels) << text;
        // A refused load leaves the firmware version as set above.
        EXPECT_EQ(store.FirmwareVersion, 3) << text;
    }
    // The limits are those of the connected instrument's memory.
    ItemStore small;
    // Size 0 gives 100 ALogs and 20 panels, so the mixed fixture's ALog 100 and panel 20 are the
    // last that fit.
    small.RecreateArrays(0);
    EXPECT_TRUE(openFile(small, fixture("mixed.dfd"), 1252).ok);  // panel 20, ALog 100
    EXPECT_FALSE(loadText("AS,101\n", small).ok);
    EXPECT_FALSE(loadText("PS,21\n", small).ok);
}

TEST_F(FileHandling, BoundaryHeadersAreAccepted)
{
    // ALog 10000 and panel 100 are the highest the default memory takes; each GN line goes to the
    // record whose header precedes it.
    const LoadResult res = loadText("AS,10000\nGN,1\nPS,100\nGN,2\nAS,1\nPS,1\n", store);
    ASSERT_TRUE(res.ok) << res.reason.toStdString();
    EXPECT_EQ(store.ALogs[10000].settings().Gain, "1");
    EXPECT_EQ(store.Panels[100].settings().Gain, "2");
    EXPECT_TRUE(store.ALogs[1].InUse && store.Panels[1].InUse);
}

TEST_F(FileHandling, MissingFileIsReportedWithoutALine)
{
    // A missing file and a directory both fail, with a reason and the path as given.
    for (const QString& p : {path("none.dfd"), dir.path()}) {
        const LoadResult res = openFile(store, p, 1252);
        EXPECT_FALSE(res.ok) << p.toStdString();
        EXPECT_FALSE(res.reason.isEmpty());
        EXPECT_EQ(res.file, p);
    }
}

TEST_F(FileHandling, LineEndsOtherThanCrLfAreRead)
{
    QByteArray lf = readBytes(fixture("full-alog.dfd"));
    lf.replace("\r\n", "\n");
    ASSERT_TRUE(writeBytes(path("lf.dfd"), lf));
    ASSERT_TRUE(openFile(store, path("lf.dfd"), 1252).ok);
    ItemStore crlf;
    ASSERT_TRUE(openFile(crlf, fixture("full-alog.dfd"), 1252).ok);
    // The LF-only copy must give the same record as the CR LF fixture.
    EXPECT_EQ(store.ALogs[17], crlf.ALogs[17]);
}

TEST_F(FileHandling, CyrillicTextsUseTheRussianCodePage)
{
    store.Panels[1].InUse = true;
    store.Panels[1].editSettings().NoteLabel = QString::fromUtf8("\xd0\xa8\xd0\x9e\xd0\x92");
    const QString p = path("ru.dfd");
    // Saved at code page 1251 the label is written in that page's single bytes and reads back
    // equal.
    ASSERT_TRUE(SaveItemsFile(store, p, 1251).ok);
    EXPECT_TRUE(readBytes(p).contains("\r\nNL,\xd8\xce\xc2\r\n"));
    ItemStore back;
    ASSERT_TRUE(openFile(back, p, 1251).ok);
    EXPECT_EQ(back.Panels[1].settings().NoteLabel, store.Panels[1].settings().NoteLabel);
    // The Western page cannot hold it.
    ASSERT_TRUE(SaveItemsFile(store, p, 1252).ok);
    // Page 1252 has no place for these three characters, and each is written as a question mark.
    EXPECT_TRUE(readBytes(p).contains("\r\nNL,???\r\n"));
}

TEST_F(FileHandling, SaveReportsFailures)
{
    const SaveResult noDir = SaveItemsFile(store, path("no/such/dir/x.dfd"), 1252);
    EXPECT_FALSE(noDir.ok);
    EXPECT_FALSE(noDir.reason.isEmpty());
    // Code page 936 makes the save fail, while the same empty store saves at 1252 just below.
    EXPECT_FALSE(SaveItemsFile(store, path("x.dfd"), 936).ok);

    // An empty memory saves an empty file.
    ASSERT_TRUE(SaveItemsFile(store, path("empty.dfd"), 1252).ok);
    // With no record in use the file has zero bytes.
    EXPECT_TRUE(readBytes(path("empty.dfd")).isEmpty());
}

TEST_F(FileHandling, SingleItemCarriesTheHeaderOfItsKind)
{
    ASSERT_TRUE(openFile(store, fixture("full-alog.dfd"), 1252).ok);
    // Working record 17 is made to hold the opened ALog before it is saved alone.
    store.WorkItems[17] = store.ALogs[17];  // the ALogs shown
    const QString p = path("one.dfd");
    ASSERT_TRUE(SaveSingleItem(store, 17, ALogKind, p, 1252).ok);
    // Saved as an ALog, the one record reproduces the fixture, which holds only that record.
    EXPECT_EQ(readBytes(p), readBytes(fixture("full-alog.dfd")));
    ASSERT_TRUE(SaveSingleItem(store, 17, PanelKind, p, 1252).ok);
    // As a panel the same record gets a PS header and no time stamp, so MD follows the header
    // directly.
    EXPECT_TRUE(readBytes(p).startsWith("PS,17\r\nMD,12\r\n"));
    // Index 20000 lies past every slot of this memory, so the save fails.
    EXPECT_FALSE(SaveSingleItem(store, 20000, ALogKind, p, 1252).ok);
}

// DAC and TCG points follow their flags through a save and an open: an absent list reads
// back absent with its count, a present one present with its points, and the file the
// writer wrote saves again to the same bytes.
TEST_F(FileHandling, PointListsKeepTheirFlagAndCountThroughSaveAndOpen)
{
    const struct {
        const char* what;
        bool present;
        const char* count;
        int points;
        bool presentAfter;
        const char* countAfter;
    } cases[] = {
        {"absent, as the instrument leaves it", false, " 0", 0, false, "0"},
        {"absent, never counted", false, "", 0, false, ""},
        {"absent with points left in the lists", false, "3", 3, false, "3"},
        {"present", true, "3", 3, true, "3"},
        {"present but no point", true, "0", 0, false, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const bool dac : {true, false}) {
            ItemStore s;
            DFDRecord& r = s.ALogs[4];
            r.InUse = true;
            RecordSettings& rs = r.editSettings();
            (dac ? rs.DacMode : rs.TcgMode) = QStringLiteral("1");
            (dac ? r.DacPresent : r.TcgPresent) = c.present;
            (dac ? rs.DacPointCount : rs.TcgPointCount) = QString::fromLatin1(c.count);
            // Only the first c.points entries are filled; the rest stay empty.
            for (int i = 1; i <= c.points; ++i) {
                (dac ? rs.DacX : rs.TcgX)[static_cast<std::size_t>(i)] = QString::number(10 * i);
                (dac ? rs.DacY : rs.TcgY)[static_cast<std::size_t>(i)] = QString::number(i);
            }
            const QString first = path("first.dfd");
            ASSERT_TRUE(SaveItemsFile(s, first, 1252).ok);
            ItemStore back;
            const LoadResult res = openFile(back, first, 1252);
            ASSERT_TRUE(res.ok);
            EXPECT_TRUE(res.report.empty());
            const DFDRecord& b = back.ALogs[4];
            // "present but no point" reads back absent, since a present list with count 0 writes
            // no points line; " 0" comes back trimmed to "0".
            EXPECT_EQ(dac ? b.DacPresent : b.TcgPresent, c.presentAfter) << (dac ? "DAC" : "TCG");
            EXPECT_EQ(dac ? b.settings().DacPointCount : b.settings().TcgPointCount, c.countAfter) << (dac ? "DAC" : "TCG");
            const PointList& x = dac ? b.settings().DacX : b.settings().TcgX;
            // A list left absent is not read back, even with points written in the store, so X[1]
            // is empty.
            EXPECT_EQ(x[1], c.presentAfter ? QStringLiteral("10") : QString()) << (dac ? "DAC" : "TCG");
            const QString second = path("second.dfd");
            ASSERT_TRUE(SaveItemsFile(back, second, 1252).ok);
            // The second save matching the first shows each case settles after one write.
            EXPECT_EQ(readBytes(second), readBytes(first)) << (dac ? "DAC" : "TCG");
        }
    }
}

TEST_F(FileHandling, OpenReplacesEverythingOrNothing)
{
    ASSERT_TRUE(openFile(store, fixture("mixed.dfd"), 1252).ok);
    store.WorkItems[0].editSettings().Gain = "live";
    store.FirmwareVersion = 3;
    const ItemStore before = store;

    // Neither PS,0 nor AS,0 is a header in range, so the file has no record and is refused.
    const LoadResult bad = loadText("PS,0\nGN,1\nAS,0\n", store);
    EXPECT_FALSE(bad.ok);
    EXPECT_EQ(store.WorkItems, before.WorkItems);
    EXPECT_EQ(store.ALogs, before.ALogs);
    EXPECT_EQ(store.Panels, before.Panels);
    EXPECT_EQ(store.FirmwareVersion, 3);

    const LoadResult good = openFile(store, fixture("full-alog.dfd"), 1252);
    ASSERT_TRUE(good.ok) << good.reason.toStdString();
    EXPECT_EQ(store.FirmwareVersion, 0);
    EXPECT_TRUE(store.ALogs[17].InUse);
    // What the previous file held is gone, reset as the Open command resets it.
    EXPECT_FALSE(store.ALogs[2].InUse || store.ALogs[2].WaveformPresent);
    EXPECT_FALSE(store.Panels[1].InUse);
    // Panel 1 of the earlier file is reset, leaving a single-blank note label and model 0.
    EXPECT_EQ(store.Panels[1].settings().NoteLabel, " ");
    EXPECT_EQ(store.Panels[1].ModelIndex, 0);  // nothing of the memory before carries over
    EXPECT_EQ(store.WorkItems[0].settings().Gain, "live");  // record 0 is not reset
}

// A damaged file is taken only when the user says Yes to the question that lists what was
// skipped; a sound file is not asked about.
TEST_F(FileHandling, OpenAsksBeforeTakingADamagedFile)
{
    ASSERT_TRUE(openFile(store, fixture("mixed.dfd"), 1252).ok);
    const ItemStore before = store;
    const QString damaged = path("damaged.dfd");
    ASSERT_TRUE(writeBytes(damaged, "AS,1\r\nGN,11\r\nZZ,junk\r\nME,\r\n"));
    const OwnStrings strings;
    for (const bool answer : {false, true}) {
        SCOPED_TRACE(answer);
        // The scripted dialogs answer every question with the value given and record each title
        // and question.
        ScriptedDialogs dialogs(answer);
        const LoadResult res = OpenItemsFile(store, damaged, 1252, strings, dialogs);
        ASSERT_EQ(dialogs.questions.size(), 1);
        EXPECT_EQ(dialogs.titles[0], "TOVU");
        // The question is the report text built from the same report, path and strings.
        EXPECT_EQ(dialogs.questions[0], loadReportText(res.report, damaged, strings));
        EXPECT_TRUE(dialogs.questions[0].contains("Line 3: unknown key ZZ"));
        EXPECT_EQ(res.ok, answer);
        // A No marks the result declined, and the store keeps what it held.
        EXPECT_EQ(res.declined, !answer);
        EXPECT_EQ(res.report.count(), 1);
        if (!answer) {
            EXPECT_EQ(store.WorkItems, before.WorkItems);
            EXPECT_EQ(store.ALogs, before.ALogs);
            EXPECT_EQ(store.Panels, before.Panels);
        }
    }
    // After the Yes round ALog 1 holds the damaged file's gain and ALog 2 from the mixed fixture
    // is gone.
    EXPECT_EQ(store.ALogs[1].settings().Gain, "11");
    EXPECT_FALSE(store.ALogs[2].InUse);

    ScriptedDialogs none(false);
    const LoadResult sound = OpenItemsFile(store, fixture("full-alog.dfd"), 1252, strings, none);
    EXPECT_TRUE(sound.ok);
    // A file with an empty report is taken without any question.
    EXPECT_TRUE(none.questions.isEmpty());
}

// After distributing, the Open looks through the working records 0 to 899 for the last one in
// use, whose model the copy options follow, and clears the records 1 to 900; the
// records above keep what the file put there.
TEST_F(FileHandling, OpenNamesTheLastModelOfTheFirst900AndClearsThem)
{
    const struct {
        const char* what;
        QByteArray text;
        int model;
    } cases[] = {
        {"ALog 899 is the last looked at", "AS,3\nMD,4\nAS,899\nMD,12\nAS,900\nMD,5\nAS,901\nMD,1\n", 12},
        {"ALog 900 is not looked at", "AS,3\nMD,4\nAS,900\nMD,12\n", 4},
        {"none of the first 900 in use: record 0", "AS,950\nMD,12\nPS,4\nMD,13\n", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ItemStore s;
        // Record 0 is set up out of use with model 3, which the third case returns when none of 1
        // to 899 is in use.
        s.WorkItems[0].ModelIndex = 3;
        s.WorkItems[0].InUse = false;
        const LoadResult res = loadText(c.text, s);
        ASSERT_TRUE(res.ok) << res.reason.toStdString();
        EXPECT_EQ(res.lastItemModel, c.model);
        for (std::size_t i = 1; i < s.WorkItems.size(); ++i) {
            // Working indices the file fills above 900: ALog 901, ALog 950 and panel 4 at 10000 +
            // 4.
            const bool fromFile = i == 901 || i == 950 || i == 10004;
            // Records 1 to 900 are cleared in every case; above 900 only what the file filled may
            // be in use.
            if (i <= 900 || !fromFile) {
                ASSERT_EQ(s.WorkItems[i].InUse, false) << "working record " << i;
            }
        }
        EXPECT_EQ(s.WorkItems[950].InUse, c.text.contains("AS,950"));
        EXPECT_EQ(s.WorkItems[901].InUse, c.text.contains("AS,901"));
        // Record 0 keeps its model through the open.
        EXPECT_EQ(s.WorkItems[0].ModelIndex, 3);
        // The arrays keep every record read.
        EXPECT_EQ(s.ALogs[900].InUse, c.text.contains("AS,900"));
        EXPECT_EQ(s.ALogs[899].InUse, c.text.contains("AS,899"));
    }
    // A smaller memory: every working record is among those cleared.
    ItemStore small;
    small.RecreateArrays(0);
    // Here the working indices reach only 100 ALogs plus 20 panels, all within the first 900, so
    // all are cleared while the arrays keep ALog 100 and panel 20.
    ASSERT_TRUE(loadText("AS,100\nMD,12\nPS,20\nMD,2\n", small).ok);
    EXPECT_TRUE(std::none_of(small.WorkItems.begin() + 1, small.WorkItems.end(), [](const DFDRecord& r) { return r.InUse; }));
    EXPECT_TRUE(small.ALogs[100].InUse && small.Panels[20].InUse);
}
