// What the instrument may have done without confirming it. A store, a recall or a write
// whose answer was lost, came after the timeout, or came as line noise: never taken for
// done, never taken for not done, and said so in the one box; the simulated instrument shows
// that the box tells the truth. In virtual time against the simulator's instrument logic.
#include "TransferFixture.h"

#include "app/link/CommandPrimitive.h"
#include "app/link/DownloadEngine.h"
#include "app/link/SlotCommands.h"
#include "app/link/UploadEngine.h"
#include "instrument-sim/FaultPlan.h"

using namespace tovu;
using namespace tovu::link;
using namespace tovu::link::test;

namespace {

constexpr int kBanked = 21;  // generation 1: ALogs with traces, TCG
constexpr int kNoiseBytes = 2;
// A late answer arrives this long after the link gave up on it: while the closing's
// handshake pauses before its command.
constexpr int kLateByMs = kPreWaitMs + kCommandGapMs / 2;
constexpr int kCompletionTimeoutMs = kDefaultTimeoutMs + kCompletionGraceMs;

struct Rig : TransferFixture {
    Rig() : TransferFixture(kBanked) { connect(); }
    void TestBody() override {}

    std::map<int, sim::StoredItem>& memory(SlotKind k)
    {
        return k == SlotKind::Panel ? instrument.state.panels : instrument.state.alogs;
    }
    std::vector<items::DFDRecord>& pcArray(SlotKind k) { return k == SlotKind::Panel ? store.Panels : store.ALogs; }
    QString kindText(SlotKind k) const { return k == SlotKind::Panel ? QStringLiteral("string 152") : QStringLiteral("string 153"); }
    // Slot 1's item read into the PC, to be sent again.
    items::DFDRecord itemOfSlot1(SlotKind k)
    {
        const TransferReport r = k == SlotKind::Panel ? DownloadPanels(env, 1, 1) : DownloadALogs(env, 1, 1);
        EXPECT_TRUE(r.completed);
        dialogs.messages.clear();
        return pcArray(k)[1];
    }
    void fault(const std::string& cmd, sim::FaultKind kind, int times, int param = 0)
    {
        plan.add({cmd, kind, times, 0, param});
        instrument.followPlan(plan);
    }
    QString box() const { return dialogs.messages.empty() ? QString() : dialogs.messages.back().text; }
    sim::FaultPlan plan;
};

struct Unanswered {
    const char* name;
    sim::FaultKind kind;
    int times;
    int param;
    bool linkError;  // the transfer ends in its error box
};
const Unanswered kUnanswered[] = {
    {"answer lost", sim::FaultKind::Lost, 1, 0, true},
    {"answer late", sim::FaultKind::Delay, 1, kCompletionTimeoutMs + kLateByMs, true},
    {"answered with noise", sim::FaultKind::Garbage, 0, kNoiseBytes, false},
};

} // namespace

// The first case: the completion of a store is carried out, its answer never comes
// clear. The slot may now hold the item over what it held; the box says so, naming both,
// and the slot is not ticked.
TEST(UnconfirmedStore, TheSlotMayNowHoldTheItemAndTheBoxSaysSo)
{
    for (const SlotKind kind : {SlotKind::Panel, SlotKind::ALog}) {
        for (const Unanswered& u : kUnanswered) {
            SCOPED_TRACE(std::string(kind == SlotKind::Panel ? "panel, " : "ALog, ") + u.name);
            Rig f;
            items::DFDRecord item = f.itemOfSlot1(kind);
            item.editSettings().NoteLabel = QStringLiteral("SENT");
            // The target holds another item, which the store may replace.
            const int target = 11;
            f.memory(kind)[target] = f.memory(kind).at(1);
            f.memory(kind)[target].settings.values["NL"] = "BEFORE";
            f.store.WorkItems[static_cast<std::size_t>(target)] = item;
            const sim::Settings live = f.instrument.state.live;
            f.fault(kind == SlotKind::Panel ? "ADP" : "ADA", u.kind, u.times, u.param);
            const TransferReport r = kind == SlotKind::Panel ? UploadPanels(f.env, target, target, 0)
                                                             : UploadALogs(f.env, target, target, 0);
            EXPECT_EQ(r.completed, !u.linkError) << r.errorText.toStdString();
            EXPECT_EQ(r.unconfirmed, std::vector<int>{target});
            EXPECT_TRUE(r.transferred.empty());
            EXPECT_TRUE(f.host.ticks.empty()) << "not ticked: not confirmed";
            EXPECT_FALSE(kind == SlotKind::Panel ? f.store.PanelOccupied[target] : f.store.ALogOccupied[target]);
            ASSERT_EQ(f.dialogs.messages.size(), 1u);
            const auto& m = f.dialogs.messages.back();
            const QString slot = f.kindText(kind) + QStringLiteral(" %1").arg(target);
            EXPECT_TRUE(m.text.contains(QStringLiteral("string 6344 [%1] [%1]").arg(slot))) << m.text.toStdString();
            EXPECT_EQ(m.title, kind == SlotKind::Panel ? QStringLiteral("Write All Panels Error") : QStringLiteral("Write All Alogs Error"));
            EXPECT_EQ(m.icon, u.linkError ? LinkIcon::Critical : LinkIcon::Exclamation);
            if (u.linkError) {
                EXPECT_TRUE(m.text.startsWith(QStringLiteral("WriteComm\r\nCommunication error executing AD"))) << m.text.toStdString();
            }
            // The box says what is true: the instrument carried the store out.
            EXPECT_EQ(f.memory(kind).at(target).settings.value("NL"), "SENT");
            // The late answer, come while the closing paused, was no answer of the closing's:
            // the live set-up is back and remote mode left.
            EXPECT_EQ(f.instrument.state.live.value("GN"), live.value("GN"));
            EXPECT_FALSE(f.instrument.state.remote);
        }
    }
}

// A recall whose answer never came clear: the slot is not read, its PC record unchanged, the
// box says the instrument may have recalled it; the restore puts the live set-up back. When
// the instrument then stops answering, the box says the live set-up may be the item's.
TEST(UnconfirmedRecall, TheSlotIsNotReadAndCountsForTheRestore)
{
    for (const SlotKind kind : {SlotKind::Panel, SlotKind::ALog}) {
        const std::string done = kind == SlotKind::Panel ? "ADP" : "ADA";
        for (const Unanswered& u : kUnanswered) {
            SCOPED_TRACE(std::string(kind == SlotKind::Panel ? "panel, " : "ALog, ") + u.name);
            Rig f;
            f.memory(kind).at(1).settings.values["GN"] = "17.5";
            f.instrument.state.live.values["GN"] = "44.0";
            f.pcArray(kind)[1].InUse = true;
            f.pcArray(kind)[1].editSettings().Gain = QStringLiteral("PC");
            const auto pcBefore = f.pcArray(kind);
            f.fault(done, u.kind, u.times, u.param);
            const TransferReport r = kind == SlotKind::Panel ? DownloadPanels(f.env, 1, 1) : DownloadALogs(f.env, 1, 1);
            EXPECT_EQ(r.completed, !u.linkError);
            EXPECT_TRUE(f.pcArray(kind) == pcBefore) << "never the live settings as the slot's item";
            ASSERT_EQ(f.dialogs.messages.size(), 1u);
            const QString& box = f.dialogs.messages.back().text;
            if (!u.linkError) {
                EXPECT_EQ(r.unconfirmed, std::vector<int>{1});
                EXPECT_TRUE(box.contains(QStringLiteral("string 6345 [%1] [1]").arg(f.kindText(kind)))) << box.toStdString();
            }
            EXPECT_EQ(f.instrument.state.live.value("GN"), "44.0") << "put back";
            EXPECT_FALSE(box.contains(QLatin1String("string 6145"))) << box.toStdString();
        }
    }
    // The recall's answer lost, and nothing answered after it: nothing can be put back.
    Rig f;
    f.instrument.state.live.values["GN"] = "44.0";
    bool dead = false;
    f.instrument.fault = [&](const QByteArray& line, platform::serial::MemoryPort&) {
        if (dead)
            return true;
        if (line == "ADA") {
            dead = true;
            f.instrument.answer(line);  // carried out
            return true;
        }
        return false;
    };
    const TransferReport r = DownloadALogs(f.env, 1, 1);
    EXPECT_FALSE(r.completed);
    EXPECT_EQ(f.instrument.state.live.value("GN"), f.instrument.state.alogs.at(1).settings.value("GN"));
    EXPECT_TRUE(f.box().contains(QStringLiteral("string 6145 [string 153 1]"))) << f.box().toStdString();
}

// The second case: a write answered with two noise bytes and a CR (a glitch: the
// instrument did not take it) was taken for done. Now it is sent once more; a glitch once
// heals, a glitch every time leaves the value listed as not confirmed, in an item stored
// and in the live set-up put back.
TEST(UnconfirmedWrite, AWriteAnsweredWithNoiseIsNeverTakenForDone)
{
    for (const int times : {1, 0}) {
        SCOPED_TRACE(times ? "misheard once" : "misheard always");
        Rig f;
        items::DFDRecord item = f.itemOfSlot1(SlotKind::Panel);
        item.editSettings().Velocity = QStringLiteral("2730");
        f.instrument.state.live.values["VL"] = "5920";
        const int target = 11;
        f.store.WorkItems[static_cast<std::size_t>(target)] = item;
        f.fault("WVL", sim::FaultKind::Misheard, times, kNoiseBytes);
        const TransferReport r = UploadPanels(f.env, target, target, 0);
        ASSERT_TRUE(r.completed) << r.errorText.toStdString();
        EXPECT_EQ(r.transferred, std::vector<int>{target}) << "the store itself was confirmed";
        const std::string stored = f.instrument.state.panels.at(target).settings.value("VL");
        if (times == 1) {
            EXPECT_EQ(stored, "2730");
            EXPECT_TRUE(f.dialogs.messages.empty() || !f.box().contains(QLatin1String("[WVL]"))) << f.box().toStdString();
            continue;
        }
        EXPECT_EQ(stored, "5920") << "the instrument's own, as the box says it may be";
        EXPECT_EQ(r.unconfirmedWrites.at(target), QStringList{"WVL"});
        EXPECT_TRUE(f.box().contains(QStringLiteral("string 152 %1 string 6304 [string 1503 [WVL]]").arg(target)))
            << f.box().toStdString();
        // The restore's own velocity did not go back either, and that is said too.
        EXPECT_EQ(r.liveUnconfirmed, QStringList{"WVL"});
        EXPECT_TRUE(f.box().contains(QStringLiteral("string 6303 [string 1503 [WVL]]"))) << f.box().toStdString();
    }
}

// The memory tree's delete, recall and erase: an action whose completion was answered with
// noise may have been done; the box says so, and the tree is not changed as if it were.
TEST(UnconfirmedSlotCommand, DeleteRecallAndEraseSayTheyMayHaveBeenDone)
{
    struct Case {
        const char* name;
        int string;
        std::function<bool(TransferEnv&)> run;
    };
    const Case cases[] = {
        {"delete", 6346, [](TransferEnv& env) { return PopUpmnuDeleteItem_Click(env, kFirstPanelNode); }},
        {"recall", 6347, [](TransferEnv& env) { return PopUpmnuRecallItem_Click(env, kFirstPanelNode); }},
        {"erase", 6348, [](TransferEnv& env) { return MnuErasePanels_Click(env); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig f;
        f.fault("ADP", sim::FaultKind::Garbage, 0, kNoiseBytes);
        EXPECT_FALSE(c.run(f.env));
        EXPECT_TRUE(f.host.emptied.empty());
        ASSERT_EQ(f.dialogs.messages.size(), 1u);
        EXPECT_TRUE(f.box().contains(QStringLiteral("string %1").arg(c.string))) << f.box().toStdString();
        EXPECT_EQ(f.dialogs.messages.back().icon, LinkIcon::Critical);
        EXPECT_FALSE(f.instrument.state.remote);
    }
}
