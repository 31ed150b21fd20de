// Downloads in virtual time against the simulator's instrument logic: what arrives in the
// PC arrays, the command order, and what a cancel, a refusal or a failing line leaves.
#include "TransferFixture.h"

#include "app/link/DownloadEngine.h"
#include "app/link/TransferSlots.h"

#include <gtest/gtest.h>

using namespace tovu::link;
using namespace tovu::link::test;
using tovu::items::DFDRecord;

namespace {

// Looks up one setting code of a stored simulator item and gives it as a QString, so it can be
// compared with the text fields of the PC's records.
QString value(const tovu::sim::StoredItem& item, const char* code)
{
    return QString::fromStdString(item.settings.value(code));
}

// Lists the slot numbers whose records are InUse, starting at index 1, so element 0 is never
// reported; records InUse at 0, 2 and 5 give {2, 5}. That numbering matches occupiedPanels(),
// which the tests compare it with.
std::vector<int> inUse(const std::vector<DFDRecord>& records)
{
    std::vector<int> v;
    for (std::size_t i = 1; i < records.size(); ++i)
        if (records[i].InUse)
            v.push_back(static_cast<int>(i));
    return v;
}

// The memory commands of a transcript, in order.
QStringList memoryCommands(const QStringList& sent)
{
    // Commands are kept by their first three characters, so "WPS 1" and "WPS1" both stay while
    // setting reads and writes drop out; the order of the transcript is kept.
    static const QStringList keep = {"ARM", "WPS", "RST", "WSM", "ADP", "ACD", "ASH", "ADC", "RYC", "AAC", "WHD",
                                     "WDM", "WYM", "ALM", "WAS", "RAT", "WAM", "ADA", "WFP", "AWT", "ATS", "APL", "AWL"};
    QStringList out;
    for (const QString& s : sent)
        if (keep.contains(s.left(3)))
            out << s;
    return out;
}

// The live settings after a transfer equal those before it. A set-up without DAC points
// cannot take back the points of a recalled item (the protocol sends no DAC data then, and
// has no command that removes points); the DAC stays off, so those are left out.
void expectRestored(const tovu::sim::Settings& now, const tovu::sim::Settings& before)
{
    // These are copies, so the point codes can be erased for the comparison without touching
    // either argument.
    auto values = now.values;
    auto expected = before.values;
    // Without DAC points before the transfer, the recalled item's point codes may remain, so they
    // are dropped from both sides; with points, they must come back exactly.
    if (before.dacPoints.empty()) {
        for (const char* code : {"CV", "DB", "DD", "DR", "DH", "HM", "TR"}) {
            values.erase(code);
            expected.erase(code);
        }
    } else {
        EXPECT_EQ(now.dacPoints, before.dacPoints);
    }
    EXPECT_EQ(values, expected);
    EXPECT_EQ(now.value("DM"), before.value("DM"));
}

// Every test of this suite runs against the simulated instrument built from argument 5; the banked
// suites below use 21 and 36.
struct Gen0Download : TransferFixture {
    Gen0Download() : TransferFixture(5) {}
};

} // namespace

TEST_F(Gen0Download, AllPanelsArriveWithTheirSettingsAndTheLiveSettingsComeBack)
{
    // The last panel read has DAC points, the user's set-up none: this instrument cannot
    // clear them, so they stay in its set-up with the DAC off, and the one box says that.
    const int last = occupiedPanels().back();
    // The last occupied panel carries DAC points, so its recall leaves points in the live set-up
    // that the restore cannot remove.
    instrument.state.panels.at(last).settings.dacPoints = {{"20", "80"}, {"60", "45"}};
    connect();
    // Set after connect() so it is the set-up the download reads and has to put back.
    instrument.state.live.values["GN"] = "41.5";  // the user's current set-up differs from every stored one
    // Without live DAC points, expectRestored drops the point codes instead of requiring equal
    // points.
    instrument.state.live.dacPoints.clear();
    const tovu::sim::Settings live = instrument.state.live;
    ASSERT_GE(occupiedPanels().size(), 3u);

    // A range from 1 to MaxPanels asks for every panel.
    const TransferReport r = DownloadPanels(env, 1, store.MaxPanels);

    ASSERT_TRUE(r.completed) << r.errorText.toStdString();
    // Every occupied slot and no other becomes InUse on the PC.
    EXPECT_EQ(inUse(store.Panels), occupiedPanels());
    for (const int n : occupiedPanels()) {
        const auto& item = instrument.state.panels.at(n);
        const DFDRecord& rec = store.Panels[static_cast<std::size_t>(n)];
        EXPECT_EQ(rec.settings().Gain, value(item, "GN")) << n;
        EXPECT_EQ(rec.settings().Range, value(item, "RG")) << n;
        EXPECT_EQ(rec.settings().SlotText, QString::number(n));
        EXPECT_EQ(rec.DacCurvePresent, !item.settings.dacPoints.empty()) << n;
        EXPECT_FALSE(rec.WaveformPresent);
    }
    // Work item 0 ends with the user's gain of 41.5, not the gain of any recalled panel.
    EXPECT_EQ(store.workItem(0).settings().Gain, QStringLiteral("41.5"));
    expectRestored(instrument.state.live, live);
    // The live points are those of the last recalled panel; together with DM at 0 this is the
    // state the single box reports.
    EXPECT_EQ(instrument.state.live.dacPoints, instrument.state.panels.at(last).settings.dacPoints);
    EXPECT_EQ(instrument.state.live.value("DM"), "0");
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("string 6310 [string 152 %1] [DAC]").arg(last));
    EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("string 6141"));
    EXPECT_TRUE(dialog.destroyed);
    // One busy/idle pair around the transfer, then the panels view is shown.
    EXPECT_EQ(host.events, (QStringList{"busy", "idle", "panels view"}));
    EXPECT_EQ(host.modified, 1);
    EXPECT_FALSE(port.portOpen());
    // Two wait boxes, each given its message, then shown and hidden once, in this order.
    EXPECT_EQ(wait.log, (QStringList{"message string 562", "show", "hide", "message string 563", "show", "hide"}));
}

TEST_F(Gen0Download, OneSlotSendsTheCommandsInTheProtocolsOrder)
{
    instrument.state.panels.at(1).settings.dacPoints = {{"20", "80"}, {"60", "40"}};
    instrument.state.panels.at(1).settings.values["EN"] = "5";
    connect();
    ASSERT_TRUE(DownloadPanels(env, 1, 1).completed);
    const QStringList expected = {"ARM", "WPS 1", "RST",  // memory state
                                  "WPS 1", "RST",          // the slot's own test
                                  "WPS 1", "WSM 1", "ADP", // recall
                                  "ACD", "ASH", "ADC", "AAC",
                                  "WPS1",                  // back to location 1
                                  "WHD0", "WDM0", "WYM0", "WDM0", "WYM0", "ALM"};
    const QStringList got = memoryCommands(sent());
    // The live-settings restore sends WDM/WYM again inside the utility group; compare up to there.
    EXPECT_EQ(got.mid(0, 18), expected.mid(0, 18)) << got.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(got.last(), QStringLiteral("ALM"));
    EXPECT_EQ(store.Panels[1].AvgCurvePresent, true);
}

TEST_F(Gen0Download, AGappedSelectionReadsOnlyTheSelectedSlots)
{
    // Slots 2 to 5 all hold an item, so anything read beyond the selection would show in the
    // transcript.
    for (int n : {2, 3, 4, 5})
        instrument.state.panels[n] = instrument.state.panels.at(1);
    connect();
    const TransferReport r = DownloadPanels(env, std::vector<int>{2, 5});
    ASSERT_TRUE(r.completed);
    EXPECT_EQ(r.transferred, (std::vector<int>{2, 5}));
    QStringList recalled;
    QString selected;
    // Each recall ("WSM 1") is credited to the last WPS sent before it; for example WPS 2, RST,
    // WPS 2, WSM 1 records "WPS 2".
    for (const QString& s : sent()) {
        if (s.startsWith(QLatin1String("WPS")))
            selected = s;
        if (s == QLatin1String("WSM 1"))
            recalled << selected;
    }
    // Slots 3 and 4 are occupied but are never recalled.
    EXPECT_EQ(recalled, (QStringList{"WPS 2", "WPS 5"}));
    EXPECT_EQ(inUse(store.Panels), (std::vector<int>{2, 5}));
}

TEST_F(Gen0Download, AnEmptySlotKeepsThePcItemOfThatNumber)
{
    instrument.state.panels.erase(4);
    connect();
    // An InUse PC record with its own note, to show that an empty instrument slot leaves it as it
    // was.
    store.Panels[4].InUse = true;
    store.Panels[4].editSettings().NoteLabel = QStringLiteral("mine");
    const TransferReport r = DownloadPanels(env, 4, 4);
    ASSERT_TRUE(r.completed);
    // The empty slot is reported as kept, not as transferred or failed.
    EXPECT_EQ(r.kept, (std::vector<int>{4}));
    EXPECT_TRUE(store.Panels[4].InUse);
    EXPECT_EQ(store.Panels[4].settings().NoteLabel, QStringLiteral("mine"));
    EXPECT_TRUE(dialog.events.contains(QStringLiteral("status  string 6363 [string 152] [4]")))
        << dialog.events.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(dialog.events.contains(QStringLiteral("status  string 6364")))  // Download Complete, from the table
        << dialog.events.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(dialog.events.contains(QStringLiteral("colour 4 ff")));  // red
    // Empty on the instrument: red, never the conflict colour.
    EXPECT_FALSE(dialog.events.contains(QStringLiteral("colour 4 ffffff")));
}

TEST_F(Gen0Download, ARefusedRecallLeavesThePcRecordAndIsReported)
{
    instrument.state.panels[3] = instrument.state.panels.at(1);
    connect();
    store.Panels[3].InUse = true;
    store.Panels[3].editSettings().Gain = QStringLiteral("PC gain");
    // A fault hook that returns true takes the line out of the simulator's normal handling. Here
    // only the recall registered while panel 3 is selected gets a NAK and CR; every other line is
    // answered normally.
    instrument.fault = [this](const QByteArray& line, tovu::platform::serial::MemoryPort& p) {
        if (line == "WSM 1" && instrument.state.selectedPanel == 3) {
            p.feed(QByteArray(1, NAK) + '\r');
            return true;
        }
        return false;
    };
    const TransferReport r = DownloadPanels(env, 1, 3);
    ASSERT_TRUE(r.completed);
    // The transfer still completes; only slot 3 is failed, and slot 1 arrives.
    EXPECT_EQ(r.failed, (std::vector<int>{3}));
    EXPECT_EQ(store.Panels[3].settings().Gain, QStringLiteral("PC gain"));
    EXPECT_TRUE(store.Panels[3].InUse);
    EXPECT_TRUE(store.Panels[1].InUse);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("Get All Panels Error"));
    EXPECT_EQ(dialogs.messages[0].icon, LinkIcon::Exclamation);
    // The box's text names slot 3.
    EXPECT_NE(dialogs.messages[0].text.indexOf(QLatin1String("3")), -1);
}

TEST_F(Gen0Download, ACancelLeavesThePcArraysAndRestoresTheLiveSettings)
{
    connect();
    // Changed after connect() so the restore after the cancel has a set-up of the user's own to
    // put back.
    instrument.state.live.values["GN"] = "12.5";
    const tovu::sim::Settings live = instrument.state.live;
    store.Panels[2].InUse = true;
    store.Panels[2].editSettings().NoteText = QStringLiteral("unsaved");
    store.WorkItems[7].InUse = true;  // what the list showed before
    const auto panelsBefore = store.Panels;
    // Element 0 is left out: it is where the download puts the live set-up.
    const std::vector<DFDRecord> workBefore(store.WorkItems.begin() + 1, store.WorkItems.end());
    instrument.state.panels[2] = instrument.state.panels.at(1);
    instrument.state.panels[3] = instrument.state.panels.at(1);
    bool pressed = false;
    // The pump's yield hook runs during the transfer's waits. Once the second recall has been
    // sent, it clears ctx.Active a single time, which the engine treats as CANCEL.
    pump.onYield = [&](int) {
        if (!pressed && sent().filter(QStringLiteral("WSM 1")).size() == 2) {
            pressed = true;
            ctx.Active = false;  // CANCEL pressed while the second slot is read
        }
    };
    const TransferReport r = DownloadPanels(env);
    pump.onYield = nullptr;

    EXPECT_FALSE(r.completed);
    EXPECT_TRUE(r.cancelled);
    // A cancel writes nothing into the panel array, and the work items from 1 on stay unchanged.
    EXPECT_TRUE(store.Panels == panelsBefore);
    EXPECT_TRUE(std::equal(workBefore.begin(), workBefore.end(), store.WorkItems.begin() + 1));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("Get All Panels Error"));
    // Panel 1 holds no point lists, so none are said to stay; the recall of panel 2 was
    // registered and the cancel came before its completion: the instrument holds it still.
    ASSERT_TRUE(instrument.state.panels.at(1).settings.dacPoints.empty());
    // The simulator still holds panel 2's recall as pending, because its completion was never
    // sent.
    EXPECT_EQ(instrument.state.pendingPanel.action, tovu::sim::MemoryAction::Recall);
    EXPECT_EQ(dialogs.messages[0].text,
              QStringLiteral("Transfer Error:\r\nTransfer Interrupted By User \r\n\r\nstring 6351 [string 152 2] string 6370 [string 152]"));
    EXPECT_EQ(dialogs.messages[0].icon, LinkIcon::Critical);
    expectRestored(instrument.state.live, live);
    // The engine sets Active back after the cancel, so later commands are not cancelled too.
    EXPECT_TRUE(ctx.Active);
    EXPECT_FALSE(port.portOpen());
    EXPECT_EQ(host.events.last(), QStringLiteral("idle"));
    // Nothing was changed, so the host is never told of a modification.
    EXPECT_EQ(host.modified, 0);
    EXPECT_TRUE(dialog.destroyed);
}

// A line that fails in the middle of the slot loop: one box, nothing on the PC changed,
// and never more than the primitive's own timeouts.
struct LineFault {
    // Shown by SCOPED_TRACE, so a failure names the fault.
    const char* name;
    std::function<bool(const QByteArray&, tovu::platform::serial::MemoryPort&)> after;  // once the loop runs
    // The prefix the error box's text must start with.
    QString source;
};

TEST(DownloadOnAFailingLine, ASilentGarblingOrLostInstrumentGivesOneBoxAndChangesNothing)
{
    const std::vector<LineFault> faults = {
        {"silent", [](const QByteArray&, tovu::platform::serial::MemoryPort&) { return true; }, "WriteComm"},
        {"garbling",
         [](const QByteArray&, tovu::platform::serial::MemoryPort& p) {
             // Answers with three bytes that form no valid reply, followed by a CR.
             p.feed(QByteArray("\x91\xF3\x85", 3) + '\r');
             return true;
         },
         "WriteComm"},
        {"lost",
         [](const QByteArray&, tovu::platform::serial::MemoryPort& p) {
             // Drops the port, so no answer ever comes.
             p.disconnect();
             return true;
         },
         "WriteComm"},
    };
    for (const LineFault& lf : faults) {
        SCOPED_TRACE(lf.name);
        // A local fixture built by hand gives each fault case fresh state. TestBody is overridden
        // only so the class can be constructed outside TEST_F.
        struct Fixture : TransferFixture {
            Fixture() : TransferFixture(5) {}
            void TestBody() override {}
        } f;
        f.instrument.state.panels[2] = f.instrument.state.panels.at(1);
        f.connect();
        f.store.Panels[1].InUse = true;
        f.store.Panels[1].editSettings().Memo = QStringLiteral("keep me");
        const auto panelsBefore = f.store.Panels;
        const std::vector<DFDRecord> workBefore(f.store.WorkItems.begin() + 1, f.store.WorkItems.end());
        bool armed = false;
        // Armed by the first recall, so the fault hits inside the slot loop. Every later line
        // except another "WSM 1" is then handed to the case's hook.
        f.instrument.fault = [&](const QByteArray& line, tovu::platform::serial::MemoryPort& p) {
            if (line == "WSM 1")
                armed = true;
            return armed && line != "WSM 1" && lf.after(line, p);
        };
        const std::int64_t start = f.clock.now;
        const TransferReport r = DownloadPanels(f.env);
        EXPECT_FALSE(r.completed);
        ASSERT_EQ(f.dialogs.messages.size(), 1u);
        EXPECT_EQ(f.dialogs.messages[0].title, QStringLiteral("Get All Panels Error"));
        EXPECT_EQ(f.dialogs.messages[0].icon, LinkIcon::Critical);
        EXPECT_TRUE(f.dialogs.messages[0].text.startsWith(lf.source)) << f.dialogs.messages[0].text.toStdString();
        EXPECT_TRUE(f.store.Panels == panelsBefore);
        EXPECT_TRUE(std::equal(workBefore.begin(), workBefore.end(), f.store.WorkItems.begin() + 1));
        EXPECT_FALSE(f.port.portOpen());
        EXPECT_TRUE(f.ctx.Active);
        // The clock is virtual, so this bounds the retries and timeouts the engine takes before it
        // gives up.
        EXPECT_LT(f.clock.now - start, 60000) << "virtual ms";
    }
}

TEST(DownloadLinkLost, TheLiveSetUpIsNamedAfterTheLastRecallTheInstrumentConfirmed)
{
    // Two slots of each kind; the line goes silent at the n-th time a command is sent (that
    // send unanswered) or just after the instrument answered it. When the live settings
    // cannot be put back, the box names the item the instrument last recalled, or may have
    // (its completion sent, the answer never come).
    struct Case {
        bool panels;
        const char* command;
        int nth;
        bool answered;
        // 0 means the box must name no item at all.
        int named;  // the slot named, 0 for none
    };
    const Case cases[] = {
        {false, "WAM 1", 2, false, 1},  // ALog 2's recall never arrives
        {false, "ADA", 2, false, 2},    // nor is it confirmed: it may have been done
        {false, "ADA", 2, true, 2},     // confirmed: its settings are live
        {true, "WSM 1", 2, false, 1},
        {true, "ADP", 2, false, 2},
        {true, "ADP", 2, true, 2},      // the gate A read after the recall fails
        {true, "WSM 1", 1, false, 0},   // no item recalled yet: the live set-up is the user's
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 #%3%4")
                         .arg(c.panels ? QStringLiteral("panels") : QStringLiteral("ALogs"), QLatin1String(c.command))
                         .arg(c.nth)
                         .arg(c.answered ? QStringLiteral(" answered") : QString())
                         .toStdString());
        struct Fixture : TransferFixture {
            Fixture() : TransferFixture(5) {}
            void TestBody() override {}
        } f;
        f.instrument.state.panels[2] = f.instrument.state.panels.at(1);
        f.instrument.state.alogs[2] = f.instrument.state.alogs.at(1);
        f.connect();
        int seen = 0;
        bool silent = false;
        // Once silent, every line goes unanswered. On the nth matching command, silence begins:
        // with answered false, that command itself gets no answer; with answered true, it is
        // answered normally and only the lines after it go silent.
        f.instrument.fault = [&](const QByteArray& line, tovu::platform::serial::MemoryPort&) {
            if (silent)
                return true;
            if (line == c.command && ++seen == c.nth) {
                silent = true;
                return !c.answered;
            }
            return false;
        };
        const TransferReport r = c.panels ? DownloadPanels(f.env, 1, 2) : DownloadALogs(f.env, 1, 2);
        EXPECT_FALSE(r.completed);
        ASSERT_EQ(f.dialogs.messages.size(), 1u);
        const QString& text = f.dialogs.messages[0].text;
        if (c.named == 0) {
            // No recall has happened yet, so the naming sentence must be absent.
            EXPECT_FALSE(text.contains(QLatin1String("string 6145"))) << text.toStdString();
            continue;
        }
        // The item is named as string 152 for panels and string 153 for ALogs, followed by the
        // slot; the panel slot 2 gives "string 152 2".
        const QString item = QStringLiteral("string %1 %2").arg(c.panels ? 152 : 153).arg(c.named);
        EXPECT_TRUE(text.contains(QStringLiteral("string 6145 [%1]").arg(item))) << text.toStdString();
    }
}

TEST(TransferSlots, BankHelpersAndLabels)
{
    struct Case {
        int n, panelBank, alogBank;
    } cases[] = {{1, 0, 0}, {20, 0, 0}, {21, 1, 0}, {100, 4, 0}, {101, 4, 1}, {801, 4, 7}, {5000, 4, 7}};
    for (const Case& c : cases) {
        int p = -1, a = -1;
        PanelBlockIndex(c.n, p);
        AlogBlockIndex(c.n, a);
        EXPECT_EQ(p, c.panelBank) << c.n;
        EXPECT_EQ(a, c.alogBank) << c.n;
    }
    // The label is the position within the bank's page: panel 47 is (46 % 20) + 1 = 7, and ALog
    // 800 is (799 % 100) + 1 = 100.
    EXPECT_EQ(labelOfSlot(SlotKind::Panel, 47), 7);
    EXPECT_EQ(labelOfSlot(SlotKind::ALog, 1234), 34);
    EXPECT_EQ(labelOfSlot(SlotKind::ALog, 800), 100);
}

namespace {

struct BankedDownload : TransferFixture {
    // Model 21 is the generation-1 instrument, the kBanked of the LeftActions tests.
    BankedDownload() : TransferFixture(21) {}
};

} // namespace

TEST_F(BankedDownload, PositionsOnTheShownPageAreSlotsOfThatBankAndTheListAnswersTheTests)
{
    instrument.state.panels[47] = instrument.state.panels.at(1);
    instrument.state.panels.erase(48);
    connect();
    // Page 3 shows panels 41 to 60, so positions 7 and 8 are slots 20*2+7 = 47 and 48; the
    // captions below confirm the page's first and last slot.
    host.panelPage = 3;
    const TransferReport r = DownloadPanels(env, 7, 8);
    ASSERT_TRUE(r.completed) << r.errorText.toStdString();
    EXPECT_EQ(r.transferred, (std::vector<int>{47}));
    EXPECT_EQ(r.empty, (std::vector<int>{48}));
    EXPECT_TRUE(store.Panels[47].InUse);
    EXPECT_EQ(store.Panels[47].settings().SlotText, QStringLiteral("47"));
    EXPECT_TRUE(dialog.events.contains(QStringLiteral("caption 1 41")));
    EXPECT_TRUE(dialog.events.contains(QStringLiteral("caption 20 60")));
    // Occupancy comes from the instrument's list, so no slot is tested by RST.
    EXPECT_TRUE(sent().filter(QStringLiteral("RST")).isEmpty());  // the list answered
    EXPECT_EQ(sent().filter(QStringLiteral("APL")).size(), 2);
}

TEST_F(BankedDownload, ARunOfALogsArrivesWithWaveformTimeStampAndReadings)
{
    // Slots 101, 102 and 104 get a copy of the first ALog, and 103 is made empty, so page 2's
    // positions 1 to 4 cover a gap.
    for (int n : {101, 102, 104})
        instrument.state.alogs[n] = instrument.state.alogs.begin()->second;
    instrument.state.alogs.erase(103);
    connect();
    host.alogPage = 2;
    const TransferReport r = DownloadALogs(env, 1, 4);
    ASSERT_TRUE(r.completed) << r.errorText.toStdString();
    EXPECT_EQ(r.transferred, (std::vector<int>{101, 102, 104}));
    for (int n : {101, 102, 104}) {
        const auto& item = instrument.state.alogs.at(n);
        const DFDRecord& rec = store.ALogs[static_cast<std::size_t>(n)];
        EXPECT_TRUE(rec.WaveformPresent);
        EXPECT_EQ(rec.curves().WaveMin[10], item.trace->min[10]);
        EXPECT_EQ(rec.curves().WaveMax[200], item.trace->max[200]);
        EXPECT_EQ(rec.settings().TimeStamp, QString::fromStdString(item.timeStamp));
        EXPECT_EQ(rec.settings().Gain, value(item, "GN"));
    }
    EXPECT_FALSE(store.ALogs[103].InUse);
    EXPECT_EQ(host.events, (QStringList{"busy", "idle", "alogs view"}));
    const QStringList mem = memoryCommands(sent());
    // The index of the first WFP1 must be above 0, so at least one memory command comes before it;
    // the eight commands that follow are the set-up and reads of slot 101.
    const qsizetype first = mem.indexOf(QStringLiteral("WFP1"));
    ASSERT_GT(first, 0);
    EXPECT_EQ(mem.mid(first, 8), (QStringList{"WFP1", "WAS 101", "WAM 1", "ADA", "AWT", "ATS", "ACD", "ASH"}))
        << mem.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(mem.filter(QStringLiteral("WAM 1")).size(), 3);  // 103 is empty: no recall
    // From the last "WAS1" on, the closing sequence must begin with WAS1 and then WFP0.
    const QStringList tail = memoryCommands(sent()).mid(memoryCommands(sent()).lastIndexOf(QStringLiteral("WAS1")));
    EXPECT_EQ(tail.mid(0, 2), (QStringList{"WAS1", "WFP0"}));
}

TEST(BankedDownloadGeneration2, AllPanelsOfABankedInstrumentAreEveryBank)
{
    struct Fixture : TransferFixture {
        Fixture() : TransferFixture(36) {}
        void TestBody() override {}
    } f;
    f.instrument.state.panels[99] = f.instrument.state.panels.at(1);
    f.connect();
    // Model 36 reports memory generation 2, where all panels span every bank.
    ASSERT_EQ(f.store.MemoryGeneration, 2);
    const TransferReport r = DownloadPanels(f.env, 1, f.store.MaxPanels);
    ASSERT_TRUE(r.completed) << r.errorText.toStdString();
    EXPECT_EQ(r.transferred, f.occupiedPanels());
    EXPECT_TRUE(f.store.Panels[99].InUse);
    for (int b = 0; b < 5; ++b)
        EXPECT_TRUE(f.dialog.events.contains(QStringLiteral("caption 1 %1").arg(20 * b + 1))) << b;
}

TEST(BankedDownloadGeneration2, ThePageOfTheThousandsMenusIsThePageOfTheTransfer)
{
    struct Fixture : TransferFixture {
        Fixture() : TransferFixture(36) {}
        void TestBody() override {}
    } f;
    f.connect();
    ASSERT_EQ(f.instrument.state.alogs.count(1234), 1u);
    // Positions 34 and 35 on page 13 are ALogs 1234 and 1235; only 1234 is occupied, so it alone
    // is transferred.
    f.host.alogPage = 13;  // ALog 1201 - 1300
    const TransferReport r = DownloadALogs(f.env, std::vector<int>{34, 35});
    ASSERT_TRUE(r.completed) << r.errorText.toStdString();
    EXPECT_EQ(r.transferred, (std::vector<int>{1234}));
    EXPECT_TRUE(f.store.ALogs[1234].InUse);
    EXPECT_TRUE(f.dialog.events.contains(QStringLiteral("caption 34 1234")));
}
