// What a failed memory action leaves on the instrument and what the boxes say of it: a store,
// recall or delete registered whose completion was refused or never answered stays
// registered, the box says the instrument may carry it out at its next completion, and no
// later command of the program completes it. A store that may or may not have been done
// lists the item's values under the statement that the slot may hold it, never as
// "stored". Point lists are said to stay only where they are known to be there. In virtual
// time against the simulator's instrument logic, which keeps a registered action across
// connections.
#include "TransferFixture.h"

#include "app/link/DownloadEngine.h"
#include "app/link/SlotCommands.h"
#include "app/link/UploadEngine.h"
#include "instrument-sim/FaultPlan.h"

using namespace tovu;
using namespace tovu::link;
using namespace tovu::link::test;

namespace {

constexpr int kBanked = 21;  // generation 1: ALogs with traces, TCG
constexpr int kTarget = 11;

struct Rig : TransferFixture {
    Rig() : TransferFixture(kBanked) { connect(); }
    void TestBody() override {}

    std::map<int, sim::StoredItem>& memory(SlotKind k)
    {
        return k == SlotKind::Panel ? instrument.state.panels : instrument.state.alogs;
    }
    // Slot 1's item read into the PC, to be sent again.
    items::DFDRecord itemOfSlot1(SlotKind k)
    {
        const TransferReport r = k == SlotKind::Panel ? DownloadPanels(env, 1, 1) : DownloadALogs(env, 1, 1);
        EXPECT_TRUE(r.completed);
        dialogs.messages.clear();
        return k == SlotKind::Panel ? store.Panels[1] : store.ALogs[1];
    }
    TransferReport upload(SlotKind k, const items::DFDRecord& item)
    {
        store.WorkItems[kTarget] = item;
        return k == SlotKind::Panel ? UploadPanels(env, kTarget, kTarget, 0) : UploadALogs(env, kTarget, kTarget, 0);
    }
    void fault(const std::string& cmd, sim::FaultKind kind, int times = 0)
    {
        plan.add({cmd, kind, times, 0, 0});
        instrument.followPlan(plan);
    }
    void healed()
    {
        plan.clear();
        instrument.fault = nullptr;
    }
    // The erase of the ALogs, answered Yes, from a transcript of its own.
    void eraseALogs()
    {
        port.clearTranscript();
        dialogs.messages.clear();
        dialogs.answers = {true};
        EXPECT_TRUE(MnuEraseALOGS_Click(env));
    }
    QString box() const { return dialogs.messages.empty() ? QString() : dialogs.messages.back().text; }
    sim::FaultPlan plan;
};

QString slotText(SlotKind k, int n)
{
    return QStringLiteral("string %1 %2").arg(k == SlotKind::Panel ? 152 : 153).arg(n);
}
QString kindWord(SlotKind k) { return QStringLiteral("string %1").arg(k == SlotKind::Panel ? 152 : 153); }

} // namespace

// The cases: a delete of panel 1 and a store into panel 11 whose "ADP" is refused
// twice stay registered on the instrument. The box says so; the later erase of the ALogs
// erases the ALogs and leaves out the completion that would carry the panel action out, so
// panel 1 stays and panel 11 stays empty; after a panel action of the program's own takes
// its place, the erase ends with its completion again.
TEST(LeftActions, AFailedCompletionIsSaidAndNoLaterCommandCarriesItOut)
{
    struct Case {
        const char* name;
        sim::MemoryAction registered;
        int slot;
        int sentence;
    };
    const Case cases[] = {
        {"delete of panel 1", sim::MemoryAction::Delete, 1, 6350},
        {"store into panel 11", sim::MemoryAction::Store, kTarget, 6349},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig f;
        const items::DFDRecord item = f.itemOfSlot1(SlotKind::Panel);
        const auto panelsBefore = f.instrument.state.panels;
        ASSERT_EQ(f.instrument.state.panels.count(kTarget), 0u);
        f.fault("ADP", sim::FaultKind::Nak);
        if (c.registered == sim::MemoryAction::Delete) {
            EXPECT_FALSE(PopUpmnuDeleteItem_Click(f.env, 2));  // panel position 1
            EXPECT_TRUE(f.box().contains(QStringLiteral("Instrument did not acknowledge ADP (DELETE of panel 1)"))) << f.box().toStdString();
        } else {
            const TransferReport r = f.upload(SlotKind::Panel, item);
            EXPECT_EQ(r.failed, std::vector<int>{kTarget});
            EXPECT_TRUE(f.box().contains(QStringLiteral("string 6312 [string 152] [11]"))) << f.box().toStdString();
        }
        ASSERT_EQ(f.dialogs.messages.size(), 1u);
        EXPECT_TRUE(f.box().contains(QStringLiteral("string %1 [%2] [string 152]").arg(c.sentence).arg(slotText(SlotKind::Panel, c.slot))))
            << f.box().toStdString();
        EXPECT_EQ(f.instrument.state.pendingPanel, (sim::RegisteredAction{c.registered, c.slot}));
        EXPECT_EQ(f.instrument.state.panels, panelsBefore);

        f.healed();
        f.eraseALogs();
        EXPECT_TRUE(f.instrument.state.alogs.empty()) << "the erase asked for is done";
        EXPECT_EQ(f.instrument.state.panels, panelsBefore) << "and nothing else";
        EXPECT_TRUE(f.sent().filter(QStringLiteral("ADP")).isEmpty()) << f.sent().join(u' ').toStdString();
        EXPECT_TRUE(f.dialogs.messages.empty()) << "said once, when it was left: " << f.box().toStdString();
        EXPECT_EQ(f.instrument.state.pendingPanel, (sim::RegisteredAction{c.registered, c.slot}));

        // The program's own next panel action takes the place of the one left, and is done.
        f.instrument.state.panels[3] = f.instrument.state.panels.at(1);
        ASSERT_TRUE(PopUpmnuDeleteItem_Click(f.env, 4));
        EXPECT_EQ(f.instrument.state.panels.count(3), 0u);
        EXPECT_EQ(f.instrument.state.panels.count(1), 1u);
        EXPECT_EQ(f.instrument.state.panels.count(kTarget), 0u);
        EXPECT_EQ(f.instrument.state.pendingPanel, sim::RegisteredAction{});
        f.eraseALogs();
        EXPECT_EQ(f.sent().filter(QStringLiteral("ADP")), QStringList{"ADP"}) << "nothing left registered: the erase as it is";
    }
}

// A registration whose answer never came (the instrument took it, the answer was lost) may
// be held: said, and the erase leaves out its completion. An ALog action left is replaced by
// the erase's own registration, so the erase of the ALogs goes ahead as it is.
TEST(LeftActions, ARegistrationNeverAnsweredMayBeHeldAndAnALogOneIsReplacedByTheErase)
{
    Rig f;
    f.fault("WSM", sim::FaultKind::Lost, 1);
    EXPECT_FALSE(PopUpmnuDeleteItem_Click(f.env, 2));
    EXPECT_TRUE(f.box().contains(QStringLiteral("string 6350 [string 152 1] [string 152]"))) << f.box().toStdString();
    EXPECT_EQ(f.instrument.state.pendingPanel, (sim::RegisteredAction{sim::MemoryAction::Delete, 1}));
    f.healed();
    f.eraseALogs();
    EXPECT_EQ(f.instrument.state.panels.count(1), 1u);

    Rig g;
    g.instrument.state.alogs[5] = g.instrument.state.alogs.at(1);
    g.fault("ADA", sim::FaultKind::Nak);
    EXPECT_FALSE(PopUpmnuDeleteItem_Click(g.env, 27));  // ALog position 5
    EXPECT_TRUE(g.box().contains(QStringLiteral("string 6350 [string 153 5] [string 153]"))) << g.box().toStdString();
    g.healed();
    g.eraseALogs();
    EXPECT_TRUE(g.instrument.state.alogs.empty());
    EXPECT_EQ(g.sent().filter(QStringLiteral("ADP")), QStringList{"ADP"}) << "no panel action was left";
    EXPECT_EQ(g.instrument.state.pendingALog, sim::RegisteredAction{});
}

// The first case: a store whose completion never came is no store. The box says the
// slot may hold the item, the item's values go with that statement ("if it holds the item
// now"), never under "stored", and no command is listed as a value.
TEST(LeftActions, ValuesOfAStoreNotConfirmedGoWithTheMayHoldStatement)
{
    struct Case {
        const char* name;
        SlotKind kind;
        const char* refusedWrite;  // refused always, besides the silent completion
    };
    const Case cases[] = {
        {"ALog, ADA never answered", SlotKind::ALog, nullptr},
        {"panel, WGN refused and ADP never answered", SlotKind::Panel, "WGN"},
        {"ALog, WGN refused and ADA never answered", SlotKind::ALog, "WGN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig f;
        const items::DFDRecord item = f.itemOfSlot1(c.kind);
        if (c.refusedWrite)
            f.fault(c.refusedWrite, sim::FaultKind::Nak);
        f.fault(c.kind == SlotKind::Panel ? "ADP" : "ADA", sim::FaultKind::Silence);
        const TransferReport r = f.upload(c.kind, item);
        EXPECT_FALSE(r.completed);
        EXPECT_EQ(r.unconfirmed, std::vector<int>{kTarget});
        EXPECT_EQ(f.memory(c.kind).count(kTarget), 0u) << "nothing stored";
        ASSERT_EQ(f.dialogs.messages.size(), 1u);
        const QString box = f.box();
        const QString slot = slotText(c.kind, kTarget);
        EXPECT_TRUE(box.contains(QStringLiteral("string 6344 [%1] [%1]").arg(slot))) << box.toStdString();
        EXPECT_FALSE(box.contains(slot + QStringLiteral(" string 6152"))) << box.toStdString();
        EXPECT_FALSE(box.contains(slot + QStringLiteral(" string 6304"))) << box.toStdString();
        EXPECT_FALSE(box.contains(slot + QStringLiteral(" string 6305"))) << box.toStdString();
        for (const char* cmd : {"[ADA]", "[ADP]", "[WAM]", "[WSM]", "[AWS]", "[WFP]", "[WAS]", "[WPS]"})
            EXPECT_FALSE(box.contains(QLatin1String(cmd))) << cmd << " listed: " << box.toStdString();
        if (c.refusedWrite) {
            EXPECT_TRUE(box.contains(QStringLiteral("string 6353 [%1] [").arg(slot)) && box.contains(QLatin1String("[WGN]")))
                << box.toStdString();
        }
        // The store may still be registered: said, and left alone by the erase.
        EXPECT_TRUE(box.contains(QStringLiteral("string 6349 [%1] [%2]").arg(slot, kindWord(c.kind)))) << box.toStdString();
        f.healed();
        f.eraseALogs();
        EXPECT_EQ(f.instrument.state.panels.count(kTarget), 0u);
    }
}

// The points note is said only of point lists known to be there, sent or read: an item and
// a live set-up without points, an error after the store, an instrument that refuses the
// bare list: nothing said of points. An item with DAC points and no TCG points: the DAC
// points are said to stay in the live set-up, the TCG points are not.
TEST(LeftActions, PointsAreSaidToStayOnlyWhereTheyAreKnownToBeThere)
{
    struct Case {
        const char* name;
        bool itemDac;
        const char* fault;
        sim::FaultKind kind;
    };
    const Case cases[] = {
        {"no points, ADP never answered", false, "ADP", sim::FaultKind::Silence},
        {"no points, WSM never answered", false, "WSM", sim::FaultKind::Silence},
        {"no points, WPS 1 lost", false, "WPS", sim::FaultKind::Lost},
        {"DAC points, ADP never answered", true, "ADP", sim::FaultKind::Silence},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig f;
        f.instrument.state.live.dacPoints.clear();
        f.instrument.state.live.tcgPoints.clear();
        f.instrument.state.panels.at(1).settings.dacPoints.clear();
        f.instrument.state.panels.at(1).settings.tcgPoints.clear();
        if (c.itemDac)
            f.instrument.state.panels.at(1).settings.dacPoints = {{"20", "80"}, {"60", "45"}};
        const items::DFDRecord item = f.itemOfSlot1(SlotKind::Panel);
        f.instrument.state.live.dacPoints.clear();  // what the download's restore could not clear
        if (std::string(c.fault) == "WPS")
            f.plan.add({c.fault, c.kind, 1, 1, 0});  // the closing's "WPS 1", after the slot's
        else
            f.plan.add({c.fault, c.kind, 0, 0, 0});
        f.instrument.followPlan(f.plan);
        f.upload(SlotKind::Panel, item);
        const QString box = f.box();
        EXPECT_FALSE(box.contains(QLatin1String("[TCG]"))) << box.toStdString();
        EXPECT_EQ(box.contains(QLatin1String("string 6310 ")), c.itemDac) << box.toStdString();
        if (c.itemDac) {
            EXPECT_FALSE(f.instrument.state.live.dacPoints.empty()) << "said, and true";
        }
    }
}

// Points left in the live set-up are named by the item they came with: of two items stored,
// the first with DAC points and the second without, the second is stored with the first's
// points (the instrument cannot clear them) and the live set-up keeps the first's.
TEST(LeftActions, PointsLeftInTheLiveSetUpAreNamedByTheItemTheyCameWith)
{
    Rig f;
    f.instrument.state.live.dacPoints.clear();
    f.instrument.state.live.tcgPoints.clear();
    f.instrument.state.panels.at(1).settings.tcgPoints.clear();
    f.instrument.state.panels.at(1).settings.dacPoints = {{"20", "80"}, {"60", "45"}};
    items::DFDRecord withPoints = f.itemOfSlot1(SlotKind::Panel);
    f.instrument.state.live.dacPoints.clear();  // what the download's restore could not clear
    items::DFDRecord without = withPoints;
    without.DacPresent = false;
    without.editSettings().DacPointCount = QStringLiteral(" 0");
    f.store.WorkItems[5] = withPoints;
    f.store.WorkItems[6] = without;
    for (const int n : {5, 6})
        f.instrument.state.panels.erase(n);
    const TransferReport r = UploadPanels(f.env, 5, 6, 0);
    ASSERT_TRUE(r.completed);
    EXPECT_EQ(f.instrument.state.panels.at(6).settings.dacPoints, f.instrument.state.panels.at(5).settings.dacPoints);
    EXPECT_TRUE(f.box().contains(QStringLiteral("string 6140 [string 152 6] [DAC]"))) << f.box().toStdString();
    EXPECT_TRUE(f.box().contains(QStringLiteral("string 6310 [string 152 5] [DAC]"))) << f.box().toStdString();
    EXPECT_FALSE(f.box().contains(QStringLiteral("string 6310 [string 152 6]"))) << f.box().toStdString();
}

// Smaller points: a reply to a read that could not be read is said so, not called refused;
// the error of an "AWS" never answered names the command without its 510 numbers.
TEST(LeftActions, AnUnreadableReplyIsSaidSoAndAnUnansweredWaveformIsNamedByItsCommand)
{
    Rig f;
    f.fault("RGN", sim::FaultKind::NotANumber);
    const TransferReport r = DownloadPanels(f.env, 1, 1);
    ASSERT_TRUE(r.completed);
    EXPECT_TRUE(f.box().contains(QStringLiteral("string 152 1 string 6368 [") )) << f.box().toStdString();
    EXPECT_FALSE(f.box().contains(QStringLiteral("string 6151"))) << f.box().toStdString();

    Rig g;
    const items::DFDRecord item = g.itemOfSlot1(SlotKind::ALog);
    g.fault("AWS", sim::FaultKind::Silence);
    EXPECT_FALSE(g.upload(SlotKind::ALog, item).completed);
    EXPECT_TRUE(g.box().startsWith(QStringLiteral("WriteComm\r\nCommunication error executing AWS\r\n"))) << g.box().left(200).toStdString();
    EXPECT_LT(g.box().size(), 2000) << "not the waveform";
}
