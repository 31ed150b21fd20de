// What a failed memory action leaves on the instrument and what the boxes say of it: a store,
// recall or delete registered whose completion was refused or never answered stays
// registered, the box says the instrument may carry it out at its next completion, and no
// later command of the program completes it: not after the program is started again (the
// record is kept with its settings, before the box says it), not after another instrument
// was worked with in between (the record is the instrument's), until that instrument
// acknowledges a completion or a registration in that memory, the user's own in the
// terminal among them. A store that may or may not have been done lists the item's values
// under the statement that the slot may hold it, never as "stored". Point lists are said to
// stay only where they are known to be there. In virtual time against the simulator's
// instrument logic, which keeps a registered action across connections; the boxes in the
// program's own English, as the user reads them.
#include "TransferFixture.h"

#include "SatelliteDLL/StringTableFile.h"
#include "app/link/DownloadEngine.h"
#include "app/link/InstrumentIdentity.h"
#include "app/link/SlotCommands.h"
#include "app/link/Terminal.h"
#include "app/link/UploadEngine.h"
#include "instrument-sim/FaultPlan.h"

#include <QFile>

using namespace tovu;
using namespace tovu::link;
using namespace tovu::link::test;

namespace {

constexpr int kBanked = 21;  // generation 1: ALogs with traces, TCG
constexpr int kTarget = 11;

sim::InstrumentSetup setup(int model, unsigned seed = 3)
{
    sim::InstrumentSetup s;
    s.model = model;
    s.seed = seed;
    return s;
}

struct Rig : TransferFixture {
    // settingsFolder: the settings an earlier run of the program left (a restart).
    explicit Rig(sim::InstrumentSetup s = setup(kBanked), const QString& settingsFolder = {})
        : TransferFixture(s, settingsFolder)
    {
        strings.english = true;
        ctx.approveDiscard = [](int) { return true; };
        connect();
    }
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
    TransferReport upload(SlotKind k, const items::DFDRecord& item, int target = kTarget)
    {
        store.WorkItems[static_cast<std::size_t>(target)] = item;
        return k == SlotKind::Panel ? UploadPanels(env, target, target, 0) : UploadALogs(env, target, target, 0);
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

// The sentences of an action left registered, as the program's English table has them.
QString leftStore(const QString& slot)
{
    return QStringLiteral("The instrument may still hold the store into %1, registered and not carried out: its next "
                          "completion of a memory action, even one made on the instrument itself, would store its live "
                          "set-up in %1.")
        .arg(slot);
}
QString leftDelete(const QString& slot)
{
    return QStringLiteral("The instrument may still hold the delete of %1, registered and not carried out: its next "
                          "completion of a memory action, even one made on the instrument itself, would delete %1.")
        .arg(slot);
}
QString leftErase(const QString& kind)
{
    return QStringLiteral("The instrument may still hold the erase of its %1 memory, registered and not carried out: its "
                          "next completion of a memory action, even one made on the instrument itself, would erase it.")
        .arg(kind);
}
QString notCompleted(const QString& kind)
{
    return QStringLiteral("This program does not complete it; a store, recall or delete in the %1 memory that the "
                          "instrument takes replaces it.")
        .arg(kind);
}
QString kindWord(SlotKind k) { return k == SlotKind::Panel ? QStringLiteral("Panel") : QStringLiteral("ALog"); }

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
        QString said;
    };
    const Case cases[] = {
        {"delete of panel 1", sim::MemoryAction::Delete, 1, leftDelete(QStringLiteral("Panel 1"))},
        {"store into panel 11", sim::MemoryAction::Store, kTarget, leftStore(QStringLiteral("Panel 11"))},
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
            EXPECT_TRUE(f.box().contains(QStringLiteral("The instrument did not store Panel 11."))) << f.box().toStdString();
        }
        ASSERT_EQ(f.dialogs.messages.size(), 1u);
        EXPECT_TRUE(f.box().contains(c.said + u' ' + notCompleted(QStringLiteral("Panel")))) << f.box().toStdString();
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
    EXPECT_TRUE(f.box().contains(leftDelete(QStringLiteral("Panel 1")) + u' ' + notCompleted(QStringLiteral("Panel"))))
        << f.box().toStdString();
    EXPECT_EQ(f.instrument.state.pendingPanel, (sim::RegisteredAction{sim::MemoryAction::Delete, 1}));
    f.healed();
    f.eraseALogs();
    EXPECT_EQ(f.instrument.state.panels.count(1), 1u);

    Rig g;
    g.instrument.state.alogs[5] = g.instrument.state.alogs.at(1);
    g.fault("ADA", sim::FaultKind::Nak);
    EXPECT_FALSE(PopUpmnuDeleteItem_Click(g.env, 27));  // ALog position 5
    EXPECT_TRUE(g.box().contains(leftDelete(QStringLiteral("ALog 5")) + u' ' + notCompleted(QStringLiteral("ALog"))))
        << g.box().toStdString();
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
        const QString slot = kindWord(c.kind) + QStringLiteral(" 11");
        EXPECT_TRUE(box.contains(QStringLiteral("%1 on the instrument may now hold %1, and what it held before may be gone").arg(slot)))
            << box.toStdString();
        EXPECT_FALSE(box.contains(slot + QStringLiteral(" stored"))) << box.toStdString();
        for (const char* cmd : {"[ADA]", "[ADP]", "[WAM]", "[WSM]", "[AWS]", "[WFP]", "[WAS]", "[WPS]"})
            EXPECT_FALSE(box.contains(QLatin1String(cmd))) << cmd << " listed: " << box.toStdString();
        if (c.refusedWrite) {
            EXPECT_TRUE(box.contains(QStringLiteral("If %1 holds the item now, the instrument refused these of its values: ").arg(slot))
                        && box.contains(QLatin1String("[WGN]")))
                << box.toStdString();
        }
        // The store may still be registered: said, and left alone by the erase.
        EXPECT_TRUE(box.contains(leftStore(slot) + u' ' + notCompleted(kindWord(c.kind)))) << box.toStdString();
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
    const QString pointsKept = QStringLiteral("The instrument's own set-up now holds the ");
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
        EXPECT_FALSE(box.contains(QLatin1String("TCG points"))) << box.toStdString();
        EXPECT_EQ(box.contains(pointsKept + QStringLiteral("DAC points of Panel 11")), c.itemDac) << box.toStdString();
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
    EXPECT_TRUE(f.box().contains(QStringLiteral("Panel 6 was stored with the instrument's own DAC points"))) << f.box().toStdString();
    EXPECT_TRUE(f.box().contains(QStringLiteral("The instrument's own set-up now holds the DAC points of Panel 5")))
        << f.box().toStdString();
    EXPECT_FALSE(f.box().contains(QStringLiteral("points of Panel 6"))) << f.box().toStdString();
}

// Smaller points: a reply to a read that could not be read is said so, not called refused;
// the error of an "AWS" never answered names the command without its 510 numbers.
TEST(LeftActions, AnUnreadableReplyIsSaidSoAndAnUnansweredWaveformIsNamedByItsCommand)
{
    Rig f;
    f.fault("RGN", sim::FaultKind::NotANumber);
    const TransferReport r = DownloadPanels(f.env, 1, 1);
    ASSERT_TRUE(r.completed);
    EXPECT_TRUE(f.box().contains(QStringLiteral("Panel 1 read; the instrument's reply could not be read: Gain [RGN]")))
        << f.box().toStdString();
    EXPECT_FALSE(f.box().contains(QStringLiteral("the instrument refused"))) << f.box().toStdString();

    Rig g;
    const items::DFDRecord item = g.itemOfSlot1(SlotKind::ALog);
    g.fault("AWS", sim::FaultKind::Silence);
    EXPECT_FALSE(g.upload(SlotKind::ALog, item).completed);
    EXPECT_TRUE(g.box().startsWith(QStringLiteral("WriteComm\r\nCommunication error executing AWS\r\n"))) << g.box().left(200).toStdString();
    EXPECT_LT(g.box().size(), 2000) << "not the waveform";
}

namespace {

// One way a panel action is left registered on the instrument, each with the smallest
// command that leaves it: a delete or a store whose completion is refused, a failed Erase
// All Panels, and a download cancelled after its recall was registered.
struct Leaving {
    const char* name;
    sim::RegisteredAction left;
    QString said;  // the box's sentence, in English
    void (*leave)(Rig& f);
};

const Leaving kLeavings[] = {
    {"a delete of Panel 3", {sim::MemoryAction::Delete, 3}, leftDelete(QStringLiteral("Panel 3")),
     [](Rig& f) {
         f.fault("ADP", sim::FaultKind::Nak);
         EXPECT_FALSE(PopUpmnuDeleteItem_Click(f.env, 4));
     }},
    {"a store onto an occupied Panel 3", {sim::MemoryAction::Store, 3}, leftStore(QStringLiteral("Panel 3")),
     [](Rig& f) {
         const items::DFDRecord item = f.itemOfSlot1(SlotKind::Panel);
         f.fault("ADP", sim::FaultKind::Nak);
         EXPECT_EQ(f.upload(SlotKind::Panel, item, 3).failed, std::vector<int>{3});
     }},
    {"a failed Erase All Panels", {sim::MemoryAction::Delete, 0}, leftErase(QStringLiteral("Panel")),
     [](Rig& f) {
         f.fault("ADP", sim::FaultKind::Nak);
         f.dialogs.answers = {true};
         EXPECT_FALSE(MnuErasePanels_Click(f.env));
     }},
    {"a download cancelled after its recall of Panel 3 was taken", {sim::MemoryAction::Recall, 3},
     QStringLiteral("The instrument may still hold the recall of Panel 3"),
     [](Rig& f) {
         // The user cancels while the instrument takes the recall: the completion never goes.
         f.instrument.fault = [&f](const QByteArray& line, platform::serial::MemoryPort&) {
             if (line == "WSM 1")
                 f.ctx.Active = false;
             return false;
         };
         EXPECT_TRUE(DownloadPanels(f.env, 3, 3).cancelled);
     }},
};

// The record of each memory of the instrument as a fresh program would find it.
std::optional<LeftAction> keptRecord(const QString& settingsFolder, const InstrumentIdentity& instrument, int memory)
{
    platform::settings::SettingsStore settings(settingsFolder);
    LeftActionBook book;
    book.keepIn(&settings);
    return book.left(instrument, memory);
}

} // namespace

// The first fault: the record of an action left registered lived only in the
// program's memory, so after a restart the ALog erase sent its bare "ADP" and the instrument
// carried the old action out without a word (Panel 3 deleted, Panel 3 replaced by the live
// set-up, every panel erased, the live set-up replaced). Now it is kept with the program's
// settings before the box says it (a crash after the box keeps it too), and the program
// started again leaves the completion out: the panels and the live set-up stay as they were.
TEST(LeftActions, AfterARestartTheEraseStillLeavesTheActionAlone)
{
    for (const Leaving& l : kLeavings) {
        SCOPED_TRACE(l.name);
        Rig f;
        f.instrument.state.panels[3] = f.instrument.state.panels.at(1);
        f.instrument.state.panels[3].settings.values["GN"] = "55.5";
        const InstrumentIdentity instrument = *f.ctx.instrument;
        std::optional<LeftAction> keptWhenSaid;
        bool said = false;
        f.dialogs.onMessage = [&](const ScriptedDialogs::Shown& m) {
            if (!m.text.contains(l.said))
                return;
            said = true;
            keptWhenSaid = keptRecord(f.settings.folder(), instrument, kPanelMemory);
        };
        l.leave(f);
        ASSERT_TRUE(said) << f.box().toStdString();
        EXPECT_TRUE(f.box().contains(notCompleted(QStringLiteral("Panel")))) << f.box().toStdString();
        EXPECT_TRUE(keptWhenSaid.has_value()) << "kept before the box said it";
        ASSERT_EQ(f.instrument.state.pendingPanel, l.left);
        f.healed();
        const auto panels = f.instrument.state.panels;
        const sim::Settings live = f.instrument.state.live;

        Rig again(setup(kBanked), f.settings.folder());  // the program started again
        again.instrument.state = f.instrument.state;
        again.eraseALogs();
        EXPECT_TRUE(again.instrument.state.alogs.empty()) << "the erase asked for is done";
        EXPECT_TRUE(again.instrument.state.panels == panels) << "and nothing else";
        EXPECT_EQ(again.instrument.state.live, live);
        EXPECT_TRUE(again.sent().filter(QStringLiteral("ADP")).isEmpty()) << again.sent().join(u' ').toStdString();
        EXPECT_EQ(again.instrument.state.pendingPanel, l.left);
        EXPECT_TRUE(again.dialogs.messages.empty()) << "said once: " << again.box().toStdString();
    }
}

// The record is written as the memory action that left it ends, before any box: a program
// that stops after that and before its box said it (a crash) leaves it unsaid, and the next
// command on that instrument says it, and leaves the action alone.
TEST(LeftActions, ARecordLeftUnsaidByAStoppedProgramIsSaidByTheNextCommandOnThatInstrument)
{
    Rig f;
    f.instrument.state.panels[3] = f.instrument.state.panels.at(1);
    f.instrument.state.pendingPanel = {sim::MemoryAction::Delete, 3};  // taken, then the program stopped
    {
        LeftActionBook stopped;
        stopped.keepIn(&f.settings);
        stopped.registered(*f.ctx.instrument, kPanelMemory, 2, 3);
        stopped.settle(*f.ctx.instrument);  // the delete's end
    }
    const auto panels = f.instrument.state.panels;

    Rig again(setup(kBanked), f.settings.folder());
    again.instrument.state = f.instrument.state;
    again.eraseALogs();
    ASSERT_EQ(again.dialogs.messages.size(), 1u);
    EXPECT_TRUE(again.box().contains(leftDelete(QStringLiteral("Panel 3")) + u' ' + notCompleted(QStringLiteral("Panel"))))
        << again.box().toStdString();
    EXPECT_TRUE(again.sent().filter(QStringLiteral("ADP")).isEmpty()) << again.sent().join(u' ').toStdString();
    EXPECT_TRUE(again.instrument.state.panels == panels);
    EXPECT_TRUE(keptRecord(f.settings.folder(), *again.ctx.instrument, kPanelMemory)->told) << "said once";
}

// The second run: the record was one for the whole program, so a successful action
// on a second instrument cleared it and, back on the first, the ALog erase carried the old
// action out. The record is the instrument's: the second instrument's work (a recall, a
// store, its own erase, which ends as the protocol says) leaves the first's record alone.
TEST(LeftActions, AnotherInstrumentsWorkLeavesTheRecordAlone)
{
    struct Second {
        const char* name;
        int model;  // 36: another memory generation
    };
    const Second seconds[] = {{"a second instrument of the same kind", kBanked}, {"a generation-2 second instrument", 36}};
    for (const Leaving& l : kLeavings) {
        for (const Second& s : seconds) {
            SCOPED_TRACE(std::string(l.name) + ", " + s.name);
            Rig f;
            f.instrument.state.panels[3] = f.instrument.state.panels.at(1);
            l.leave(f);
            ASSERT_EQ(f.instrument.state.pendingPanel, l.left);
            f.healed();
            const auto panels = f.instrument.state.panels;

            SimulatedInstrument other(setup(s.model, 9));
            ASSERT_NE(other.state.identification, f.instrument.state.identification);
            other.attach(f.port);
            other.state.panels[2] = other.state.panels.at(1);
            f.dialogs.messages.clear();
            EXPECT_TRUE(PopUpmnuRecallItem_Click(f.env, 2));  // recall of its panel 1
            EXPECT_TRUE(PopUpmnuDeleteItem_Click(f.env, 3));  // delete of its panel 2
            f.port.clearTranscript();
            f.dialogs.answers = {true};
            EXPECT_TRUE(MnuEraseALOGS_Click(f.env));
            EXPECT_EQ(f.sent().filter(QStringLiteral("ADP")), QStringList{"ADP"}) << "the second's erase is as it is";
            EXPECT_TRUE(f.dialogs.messages.empty()) << f.box().toStdString();

            f.instrument.attach(f.port);  // back on the first
            f.eraseALogs();
            EXPECT_TRUE(f.instrument.state.alogs.empty());
            EXPECT_TRUE(f.instrument.state.panels == panels);
            EXPECT_TRUE(f.sent().filter(QStringLiteral("ADP")).isEmpty()) << f.sent().join(u' ').toStdString();
            EXPECT_EQ(f.instrument.state.pendingPanel, l.left);
        }
    }
}

// The third case: the user's own completion typed in the terminal and answered
// "ACK" carried the action out, but the record stayed, so every later erase left its
// completion out with nothing registered. The instrument's acknowledgement of the user's
// completion, or of a registration of the user's own, ends the record: the next erase is as
// the protocol has it. One the instrument refused (outside remote mode) ends nothing.
TEST(LeftActions, TheUsersOwnCompletionInTheTerminalEndsTheRecord)
{
    struct Case {
        const char* name;
        QStringList typed;
        bool ends;
        bool panel1Deleted;  // the user's own completion carried the delete out
    };
    const Case cases[] = {
        {"ADP in remote mode", {"ARM", "ADP", "ALM"}, true, true},
        {"a delete of the user's own in its place", {"ARM", "WPS 7", "WSM 2", "ALM"}, true, false},
        {"ADP outside remote mode, refused", {"ADP"}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig f;
        f.fault("ADP", sim::FaultKind::Nak);
        EXPECT_FALSE(PopUpmnuDeleteItem_Click(f.env, 2));  // a delete of Panel 1 left registered
        f.healed();
        ASSERT_EQ(f.instrument.state.pendingPanel, (sim::RegisteredAction{sim::MemoryAction::Delete, 1}));
        for (const QString& t : c.typed)
            applyTerminalCommand(f.ctx, t);
        EXPECT_EQ(f.instrument.state.panels.count(1) == 0, c.panel1Deleted);
        EXPECT_EQ(f.ctx.leftActions.left(*f.ctx.instrument, kPanelMemory).has_value(), !c.ends);
        EXPECT_EQ(keptRecord(f.settings.folder(), *f.ctx.instrument, kPanelMemory).has_value(), !c.ends);
        f.eraseALogs();
        EXPECT_EQ(f.sent().filter(QStringLiteral("ADP")).size(), c.ends ? 1 : 0) << f.sent().join(u' ').toStdString();
    }
}

// An instrument whose identification gives no serial number cannot be told from another
// that answers alike: the box does not promise what the program cannot keep, and says why.
TEST(LeftActions, AnInstrumentWithoutASerialNumberIsPromisedNoMore)
{
    Rig f;
    f.instrument.state.identification = "VELTRIS 150";
    f.fault("ADP", sim::FaultKind::Nak);
    EXPECT_FALSE(PopUpmnuDeleteItem_Click(f.env, 2));
    const QString box = f.box();
    EXPECT_TRUE(box.contains(leftDelete(QStringLiteral("Panel 1")) + QStringLiteral(
                                 " A store, recall or delete in the Panel memory that the instrument takes replaces it. "
                                 "This instrument gives no serial number, so this program cannot tell it from another that "
                                 "identifies itself as \"VELTRIS 150\": once such an instrument has taken a store, recall, "
                                 "delete or completion in its Panel memory, this program's next erase of a memory may "
                                 "complete the action left on this one.")))
        << box.toStdString();
    EXPECT_FALSE(box.contains(QStringLiteral("This program does not complete it"))) << box.toStdString();
}

namespace {

// A language's table as the program reads it: the library's text, else the program's own.
class TableStrings : public items::StringSource {
public:
    explicit TableStrings(const QString& folder) : own_(load(QStringLiteral("app/resources"))), table_(load(folder)) {}
    QString GetResString(int id) const override
    {
        for (const auto* t : {&table_, &own_})
            if (const auto it = t->find(id); it != t->end())
                return QString::fromStdString(it->second);
        return {};
    }

private:
    static std::map<int, std::string> load(const QString& folder)
    {
        QFile file(QStringLiteral(TOVU_SOURCE_DIR "/Source_Code/") + folder + QStringLiteral("/StringTable.txt"));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << folder.toStdString();
        const satellite::ParseResult parsed = satellite::parseStringTable(file.readAll().toStdString());
        EXPECT_TRUE(parsed.ok()) << parsed.error;
        return parsed.entries;
    }
    std::map<int, std::string> own_;
    std::map<int, std::string> table_;
};

} // namespace

// The fourth fault: the sentence of an erase left registered was filled with the
// words of a slot ("Panel 0") where its text holds the memory's word alone, in every
// language. A failed Erase All Panels in each table: the box names the panel memory in
// that table's word, and no placeholder or slot number is left in it.
TEST(LeftActions, TheEraseSentenceNamesTheMemoryInEveryLanguage)
{
    const char* const folders[] = {"app/resources",         "SatelliteDLL/German",  "SatelliteDLL/Russian",
                                   "SatelliteDLL/EnglishUS", "SatelliteDLL/Finnish", "SatelliteDLL/EnglishUK",
                                   "SatelliteDLL/Spanish",   "SatelliteDLL/French"};
    for (const char* folder : folders) {
        SCOPED_TRACE(folder);
        const TableStrings table{QLatin1String(folder)};
        Rig f;
        // The link reads every word of the erase through the language's table.
        LinkContext ctx(f.port, f.clock, f.pump, f.store, table);
        ctx.leftActions.keepIn(&f.settings);
        TransferEnv env{ctx, f.host, f.dialogs, f.wait};
        f.fault("ADP", sim::FaultKind::Nak);
        f.dialogs.answers = {true};
        EXPECT_FALSE(MnuErasePanels_Click(env));
        const QString box = f.box();
        const QString panel = table.GetResString(152);
        QString erase = table.GetResString(resources::ids::LeftEraseRegistered.id);
        QString promise = table.GetResString(resources::ids::LeftNotCompleted.id);
        ASSERT_TRUE(erase.contains(QLatin1String("%1")) && promise.contains(QLatin1String("%1")));
        // The box's line of the erase left registered, whole: the memory's word in place of
        // each placeholder, nothing else.
        const QString line = erase.replace(QLatin1String("%1"), panel) + u' ' + promise.replace(QLatin1String("%1"), panel);
        EXPECT_TRUE(box.split(QStringLiteral("\r\n")).contains(line)) << box.toStdString();
        EXPECT_FALSE(box.contains(u'%')) << box.toStdString();
    }
}

// The identity a record is kept under: the model and serial number where the reply gives
// one, else the reply itself, its blanks made single.
TEST(InstrumentIdentity, ModelAndSerialWhereTheReplyGivesOneElseTheReplyItself)
{
    const items::ModelNameTable names = items::makeModelNames();
    const QString model21 = names[21];
    struct Case {
        QString reply;
        QString key;
        bool serial;
    };
    const Case cases[] = {
        {model21 + QStringLiteral(" SN 47213"), model21 + QStringLiteral(" SN 47213"), true},
        {model21 + QStringLiteral(" S/N: A-1002"), model21 + QStringLiteral(" SN A-1002"), true},
        {QStringLiteral("  ") + model21 + QStringLiteral("   sn#0815  V3.10"), model21 + QStringLiteral(" SN 0815"), true},
        {QStringLiteral("UNKNOWN BOX SN 12"), QStringLiteral("SN 12"), true},
        {model21 + QStringLiteral("   V3.10 "), model21 + QStringLiteral(" V3.10"), false},
        {model21 + QStringLiteral(" SNOW"), model21 + QStringLiteral(" SNOW"), false},  // no digit: no serial number
        {QStringLiteral("TESTSN 5"), QStringLiteral("TESTSN 5"), false},                   // "SN" inside a word
    };
    for (const Case& c : cases) {
        const InstrumentIdentity id = identityOf(c.reply, names);
        EXPECT_EQ(id.key, c.key) << c.reply.toStdString();
        EXPECT_EQ(id.serial, c.serial) << c.reply.toStdString();
    }
}
