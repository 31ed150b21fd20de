// How a transfer, Get Current Settings and the status read leave the instrument: on every
// exit the display back on the live A-scan, the live set-up as it was, remote mode left;
// and whatever of this the instrument did not confirm said in the one box. In virtual time
// against the simulator's instrument logic.
#include "TransferFixture.h"

#include "app/link/CommandPrimitive.h"
#include "app/link/CurrentSettings.h"
#include "app/link/DownloadEngine.h"
#include "app/link/UploadEngine.h"
#include "instrument-sim/FaultPlan.h"

#include <set>

using namespace tovu;
using namespace tovu::link;
using namespace tovu::link::test;

namespace {

constexpr int kBanked = 21;  // generation 1: lists, ALogs with traces

struct Closing : TransferFixture {
    Closing() : TransferFixture(kBanked) {}
    void TestBody() override {}

    // Faults by command; silence answers nothing (the link times out in virtual time).
    void fault(const std::string& cmd, sim::FaultKind kind, int times = 0, int skip = 0)
    {
        plan.add({cmd, kind, times, skip, 0});
        instrument.followPlan(plan);
    }
    // The instrument's display shows a stored ALog instead of the live A-scan.
    bool frozen() const { return sim::displayFrozen(instrument.state); }
    // The settings that are neither as before the transfer nor as a fault-free transfer
    // leaves them (the screen flag and the readings aside). A restore cannot reach all:
    // points the instrument cannot clear stay, with what goes with them.
    QStringList liveDiffers(const sim::Settings& before, const sim::Settings& clean) const
    {
        static const std::set<std::string> notSettings = {"FP", "CD", "SH", "FS", "AX", "AY", "AZ", "VA"};
        const sim::Settings& now = instrument.state.live;
        QStringList out;
        for (const auto& [code, value] : now.values)
            if (!notSettings.count(code) && value != before.value(code) && value != clean.value(code))
                out << QString::fromStdString(code);
        if (now.dacPoints != before.dacPoints && now.dacPoints != clean.dacPoints)
            out << QStringLiteral("DAC points");
        return out;
    }
    QString box() const { return dialogs.messages.empty() ? QString() : dialogs.messages.back().text; }
    // An ALog read from slot 1, to upload.
    items::DFDRecord anALog()
    {
        DownloadALogs(env, 1, 1);
        dialogs.messages.clear();
        return store.ALogs[1];
    }
    int emptyALog() const
    {
        int n = 2;
        while (instrument.state.alogs.count(n))
            ++n;
        return n;
    }
    sim::FaultPlan plan;
};

// The live set-up a fault-free transfer leaves: what a transfer with a fault must leave too.
sim::Settings liveAfterCleanRun(bool upload)
{
    Closing clean;
    clean.connect();
    if (upload) {
        const int target = clean.emptyALog();
        clean.store.WorkItems[static_cast<std::size_t>(target)] = clean.anALog();
        EXPECT_TRUE(UploadALogs(clean.env, target, target, 0).completed);
    } else {
        EXPECT_TRUE(DownloadALogs(clean.env, 1, 1).completed);
    }
    // Nothing to say but the points the instrument cannot clear from its own set-up.
    for (const auto& m : clean.dialogs.messages)
        for (const QString& line : m.text.split(QStringLiteral("\r\n")))
            EXPECT_TRUE(line.startsWith(QLatin1String("string 6310 "))) << line.toStdString();
    return clean.instrument.state.live;
}

const QString kFrozenOnALog1 = QStringLiteral("string 6300 [string 153 1]");
const QString kLiveOfALog1 = QStringLiteral("string 6145 [string 153 1]");
const QString kRemote = QStringLiteral("string 6302");

} // namespace

// Each fault in turn: where the instrument still answers, the end state is as before the
// transfer and the box says nothing of it; where it does not confirm a closing step, the
// box says which.
TEST(ClosingSteps, EveryExitLeavesTheInstrumentAsItWasOrSaysWhatMayNotBe)
{
    struct Case {
        const char* name;
        bool upload;
        const char* command;
        sim::FaultKind kind;
        bool completed;
        bool frozen, remote;  // the end state the box then names
    };
    const Case cases[] = {
        // The instrument stops answering one command: the transfer fails, the closing
        // steps all run after a fresh handshake.
        {"ALog download, AWT unanswered", false, "AWT", sim::FaultKind::Silence, false, false, false},
        {"ALog download, ACD unanswered", false, "ACD", sim::FaultKind::Silence, false, false, false},
        {"ALog download, ATS unanswered", false, "ATS", sim::FaultKind::Silence, false, false, false},
        {"ALog download, ADA unanswered", false, "ADA", sim::FaultKind::Silence, false, false, false},
        {"ALog upload, ADA unanswered after AWS", true, "ADA", sim::FaultKind::Silence, false, false, false},
        {"ALog upload, AWS unanswered", true, "AWS", sim::FaultKind::Silence, false, false, false},
        // The closing steps themselves refused: the transfer completes and says so.
        {"ALog download, WFP refused", false, "WFP", sim::FaultKind::Nak, true, true, false},
        {"ALog download, ALM refused", false, "ALM", sim::FaultKind::Nak, true, false, true},
        {"ALog upload, ALM unanswered", true, "ALM", sim::FaultKind::Silence, true, false, true},
    };
    const sim::Settings afterDownload = liveAfterCleanRun(false);
    const sim::Settings afterUpload = liveAfterCleanRun(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Closing f;
        f.connect();
        const int target = f.emptyALog();
        if (c.upload)
            f.store.WorkItems[static_cast<std::size_t>(target)] = f.anALog();
        const sim::Settings before = f.instrument.state.live;
        f.fault(c.command, c.kind);
        const TransferReport r = c.upload ? UploadALogs(f.env, target, target, 0) : DownloadALogs(f.env, 1, 1);
        EXPECT_EQ(r.completed, c.completed) << r.errorText.toStdString();
        ASSERT_EQ(f.dialogs.messages.size(), 1u);
        const QString box = f.box();
        EXPECT_EQ(f.frozen(), c.frozen);
        EXPECT_EQ(box.contains(kFrozenOnALog1) || box.contains(QStringLiteral("string 6300 [string 153 %1]").arg(target)),
                  c.frozen)
            << box.toStdString();
        EXPECT_EQ(f.instrument.state.remote, c.remote);
        EXPECT_EQ(box.contains(kRemote), c.remote) << box.toStdString();
        EXPECT_EQ(f.liveDiffers(before, c.upload ? afterUpload : afterDownload), QStringList()) << box.toStdString();
        EXPECT_FALSE(box.contains(QStringLiteral("string 6145"))) << "the live set-up was put back: " << box.toStdString();
    }
}

// A link that dies after the recall: nothing more can be done, the box says all three, and
// the dead link costs one short handshake and the closing ALM, not a timeout per command.
TEST(ClosingSteps, ADeadLinkCostsOneHandshakeAndTheBoxNamesWhatMayBeWrong)
{
    Closing f;
    f.connect();
    std::int64_t diedAt = -1;
    f.instrument.fault = [&](const QByteArray& line, platform::serial::MemoryPort&) {
        if (line.startsWith("AWT") && diedAt < 0)
            diedAt = f.clock.now;
        return diedAt >= 0;
    };
    f.port.clearTranscript();
    const TransferReport r = DownloadALogs(f.env, 1, 1);
    ASSERT_FALSE(r.completed);
    const QStringList s = f.sent();
    EXPECT_EQ(s.mid(s.indexOf(QStringLiteral("AWT"))), (QStringList{"AWT", "ARM", "ALM"}));
    EXPECT_LT(f.clock.now - diedAt, kSpecialTimeoutMs + 3000) << "the closing of a dead link is short";
    ASSERT_EQ(f.dialogs.messages.size(), 1u);
    EXPECT_EQ(f.box(), QStringLiteral("WriteCommSpecial\r\nCommunication error executing AWT\r\n\r\n") + kFrozenOnALog1
                           + QStringLiteral("\r\n") + kLiveOfALog1 + QStringLiteral("\r\n") + kRemote);
    EXPECT_TRUE(f.frozen()) << "the simulated instrument is as the box says";
    EXPECT_TRUE(f.instrument.state.remote);
}

// The restore run after a link error keeps its refusals, and the error box lists what was
// noted before the error: an upload's slot stored with a refusal, the live settings' own.
TEST(ClosingSteps, TheErrorBoxListsWhatWasNotedBeforeTheErrorAndWhatTheRestoreRefused)
{
    Closing f;
    f.connect();
    const items::DFDRecord item = f.anALog();
    const int first = f.emptyALog();
    f.store.WorkItems[static_cast<std::size_t>(first)] = item;
    f.store.WorkItems[static_cast<std::size_t>(first + 1)] = item;
    f.fault("WRJ", sim::FaultKind::Nak);           // every reject write refused
    f.fault("AWS", sim::FaultKind::Silence, 1, 1);  // the first waveform goes through, the second not
    const TransferReport r = UploadALogs(f.env, first, first + 1, 0);
    ASSERT_FALSE(r.completed);
    EXPECT_EQ(r.transferred, std::vector<int>{first});
    EXPECT_TRUE(r.liveNotRestored.contains(QStringLiteral("WRJ"))) << "refused by the restore after the error";
    const QString box = f.box();
    EXPECT_TRUE(box.startsWith(QStringLiteral("WriteComm\r\nCommunication error executing AWS"))) << box.toStdString();
    EXPECT_TRUE(box.contains(QStringLiteral("string 153 %1 string 6152 [").arg(first))) << box.toStdString();
    EXPECT_TRUE(box.contains(QStringLiteral("string 6153 ["))) << box.toStdString();
    EXPECT_FALSE(f.frozen());
    EXPECT_FALSE(f.instrument.state.remote);
}

// Get Current Settings changes nothing but remote mode: leaving it unconfirmed is told,
// after a clean read in a box of its own, after an error in the error's box.
TEST(ClosingSteps, GetCurrentSettingsTellsAnUnconfirmedLeavingOfRemoteMode)
{
    for (const bool failing : {false, true}) {
        SCOPED_TRACE(failing ? "after an error" : "after a clean read");
        Closing f;
        f.connect();
        f.fault("ALM", sim::FaultKind::Nak);
        if (failing)
            f.fault("AWT", sim::FaultKind::Silence);
        const CurrentSettingsReport r = GetCurrentSettings(f.env);
        EXPECT_EQ(r.completed, !failing);
        EXPECT_TRUE(r.closing.remoteMayBeOn);
        ASSERT_EQ(f.dialogs.messages.size(), 1u);
        EXPECT_TRUE(f.box().endsWith(kRemote)) << f.box().toStdString();
        EXPECT_EQ(f.dialogs.messages[0].title, failing ? QStringLiteral("string 6277") : QStringLiteral("string 6180"));
    }
}

// A detection mode the instrument refused or garbled while the live set-up was saved: the
// restore still writes every gate's start, width and state, and lists the levels it left
// out with the mode.
TEST(ClosingSteps, ALiveDetectionModeNotReadLeavesOutOnlyTheGateLevels)
{
    for (const sim::FaultKind kind : {sim::FaultKind::Nak, sim::FaultKind::NotANumber}) {
        SCOPED_TRACE(sim::faultKindName(kind));
        Closing f;
        f.connect();
        // Gate A on in the live set-up, off in the item recalled.
        f.instrument.state.live.values["GA"] = "1";
        f.instrument.state.live.values["SA"] = "33.0";
        f.instrument.state.alogs.at(1).settings.values["GA"] = "0";
        f.instrument.state.alogs.at(1).settings.values["SA"] = "12.0";
        const sim::Settings before = f.instrument.state.live;
        f.fault("RDT", kind);
        const TransferReport r = DownloadALogs(f.env, 1, 1);
        ASSERT_TRUE(r.completed) << r.errorText.toStdString();
        EXPECT_EQ(f.instrument.state.live.value("GA"), "1") << "gate A switched on again";
        EXPECT_EQ(f.instrument.state.live.value("SA"), "33.0");
        for (const char* code : {"GB", "SB", "WB", "GI", "SI", "WI", "WA"})
            EXPECT_EQ(f.instrument.state.live.value(code), before.value(code)) << code;
        EXPECT_EQ(r.liveNotRestored, (QStringList{"RDT", "WLA", "WLB", "WLI"}));
        const QString box = f.box();
        for (const char* cmd : {"[RDT]", "[WLA]", "[WLB]", "[WLI]"})
            EXPECT_TRUE(box.contains(QLatin1String(cmd))) << cmd << ": " << box.toStdString();
    }
}

// The fourth case, the display: "WFP 0" after an ALog store was acknowledged, and the
// line dies after it. The display is live; the box does not say it may be frozen.
TEST(ClosingSteps, AnAcknowledgedReturnToTheLiveTraceIsNeverCalledFrozen)
{
    Closing f;
    f.connect();
    const int target = f.emptyALog();
    f.store.WorkItems[static_cast<std::size_t>(target)] = f.anALog();
    bool dead = false;
    f.instrument.fault = [&](const QByteArray& line, platform::serial::MemoryPort&) {
        if (dead)
            return true;
        dead = line == "WFP 0";  // the store's own return to the live trace, answered
        return false;
    };
    const TransferReport r = UploadALogs(f.env, target, target, 0);
    ASSERT_TRUE(dead);
    EXPECT_EQ(r.transferred, std::vector<int>{target});
    EXPECT_FALSE(f.frozen());
    EXPECT_FALSE(r.closing.displayMayBeFrozen);
    const QString box = f.box();
    EXPECT_FALSE(box.contains(QLatin1String("string 6300")) || box.contains(QLatin1String("string 6301"))) << box.toStdString();
    // What the dead line did leave undone is still said.
    EXPECT_TRUE(box.contains(kRemote)) << box.toStdString();
    EXPECT_TRUE(box.contains(QStringLiteral("string 6145 [string 153 %1]").arg(target))) << box.toStdString();
}

// The fourth case, the point lists: after an item with DAC and TCG points, a live
// set-up without them keeps the item's (an instrument that refuses the bare list cannot
// clear them), their modes off; the box says so, naming the item. An instrument that takes
// the bare list has them cleared, and nothing is said.
TEST(ClosingSteps, TheLivePointListsAnItemLeavesAreSaid)
{
    for (const bool clears : {false, true}) {
        SCOPED_TRACE(clears ? "the instrument clears points" : "the instrument cannot clear points");
        Closing f;
        f.instrument.options.acceptEmptyPointList = clears;
        sim::Settings& item = f.instrument.state.alogs.at(1).settings;
        item.dacPoints = {{"20", "80"}, {"60", "45"}};
        item.tcgPoints = {{"30", "10"}, {"90", "25"}};
        item.values["DM"] = "1";
        item.values["YM"] = "1";
        f.instrument.state.live.dacPoints.clear();
        f.instrument.state.live.tcgPoints.clear();
        f.connect();
        const TransferReport r = DownloadALogs(f.env, 1, 1);
        ASSERT_TRUE(r.completed) << r.errorText.toStdString();
        const sim::Settings& live = f.instrument.state.live;
        EXPECT_EQ(live.value("DM"), "0");
        EXPECT_EQ(live.value("YM"), "0");
        if (clears) {
            EXPECT_TRUE(live.dacPoints.empty() && live.tcgPoints.empty());
            EXPECT_TRUE(f.dialogs.messages.empty()) << f.box().toStdString();
            continue;
        }
        EXPECT_EQ(live.dacPoints, item.dacPoints);
        EXPECT_EQ(live.tcgPoints, item.tcgPoints);
        EXPECT_EQ(r.liveKeptPoints, (QStringList{"DAC", "TCG"}));
        ASSERT_EQ(f.dialogs.messages.size(), 1u);
        EXPECT_EQ(f.box(), QStringLiteral("string 6310 [string 153 1] [DAC]\r\nstring 6310 [string 153 1] [TCG]"));
        EXPECT_EQ(f.dialogs.messages[0].title, QStringLiteral("string 6142")) << "completed, with notes";
    }
}
