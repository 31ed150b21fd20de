// Sequences of operations against the simulator's instrument logic: an operation meets a
// fault in one command of its memory action (each such command, each fault that can leave
// an action registered), then nothing happens, or the program is started again with the
// settings it kept, or another instrument is worked with and the first comes back; then a
// second operation runs without a fault: the erase of either memory, a store in the first
// operation's memory, a recall and a delete in the other. Each step is held against the
// simulator's end state: every action the instrument holds registered after the first was
// named in its box; the second does what it is asked and nothing else (the instrument's
// memories, what it holds registered and its live set-up change only as it asks); its ticks
// and the nodes it greys hold true; it names nothing left registered again; and no action
// left registered is ever carried out, only replaced by a registration of the second's own
// in that memory.
//
// TOVU_SWEEP_TABLE=path appends the table: first operation, command and fault, what came
// between, second operation, its outcome; then the counts per first operation.
#include "Sweep.h"

#include <memory>

using namespace tovu;
using namespace tovu::link;
using namespace tovu::link::test;
using namespace tovu::link::test::sweep;

namespace {

const Mode& kMode = kModes[0];  // the protocol's own list form: nothing clears an instrument's points

enum class Between { Nothing, Restart, OtherInstrument };
struct BetweenStep {
    const char* name;
    Between what;
};
constexpr BetweenStep kBetween[] = {
    {"nothing", Between::Nothing},
    {"the program started again", Between::Restart},
    {"another instrument, then the first again", Between::OtherInstrument},
};

enum class Second { EraseALogs, ErasePanels, Store, Recall, Delete };
struct SecondOp {
    const char* name;
    Second what;
};
constexpr SecondOp kSeconds[] = {
    {"erase ALogs", Second::EraseALogs},
    {"erase panels", Second::ErasePanels},
    {"store in the same memory", Second::Store},
    {"recall in the other memory", Second::Recall},
    {"delete in the other memory", Second::Delete},
};

SlotKind other(SlotKind k) { return k == SlotKind::Panel ? SlotKind::ALog : SlotKind::Panel; }
int nodeOf(SlotKind k, int slot) { return k == SlotKind::Panel ? slot + 1 : slot + 22; }

// The upload of the same model and memory: the store a sequence ends with.
const Operation& uploadOf(const Operation& op)
{
    for (const Operation& o : kOperations)
        if (o.upload && o.kind == op.kind && o.model == op.model)
            return o;
    throw std::logic_error("no upload for the operation");
}

// The instrument worked with in between: another serial number, and for a generation-0
// first instrument a banked one, for a banked first a generation-2 one (the arrays are made
// anew twice on the way).
int otherModel(int model) { return items::MemoryGenerationOfModel(model) == 0 ? 21 : 36; }

// On another instrument, the program's recall of panel 1 and deletes of panel 2 and ALog 2:
// completions and registrations in both memories acknowledged, none of them the first
// instrument's.
void workOnAnotherInstrument(Rig& rig)
{
    const int model = otherModel(rig.instrument.state.model);
    sim::InstrumentSetup s = oneItemSetup(model);
    s.seed = 9;
    SimulatedInstrument second(s);
    for (auto* memory : {&second.state.panels, &second.state.alogs}) {
        (*memory)[1] = (memory == &second.state.panels ? seeded(model).panels : seeded(model).alogs).at(kSource);
        (*memory)[2] = (*memory)[1];
    }
    second.attach(rig.port);
    EXPECT_TRUE(PopUpmnuRecallItem_Click(rig.env, nodeOf(SlotKind::Panel, 1)));
    EXPECT_TRUE(PopUpmnuDeleteItem_Click(rig.env, nodeOf(SlotKind::Panel, 2)));
    EXPECT_TRUE(PopUpmnuDeleteItem_Click(rig.env, nodeOf(SlotKind::ALog, 2)));
    EXPECT_EQ(second.state.panels.count(2) + second.state.alogs.count(2), 0u) << "done on the second instrument";
    rig.instrument.attach(rig.port);
    rig.dialogs.messages.clear();
    rig.host.emptied.clear();
}

// What a sequence found: the second operation's outcome, and what was wrong.
struct SequenceResult {
    QString outcome;
    QStringList wrong;
};

// A box line that says an action is left registered ("string 6349 ..." to 6352).
bool saysLeftAction(const QString& box)
{
    for (const int id : {6349, 6350, 6351, 6352})
        if (box.contains(QStringLiteral("string %1 [").arg(id)))
            return true;
    return false;
}

// The second operation, fault-free, on the rig as the first and what came between left it;
// judged against the instrument's state before it.
SequenceResult runSecond(Rig& rig, const Operation& first, const SecondOp& second, const Reference& storeRef)
{
    const SlotKind sameKind = first.kind;
    const SlotKind otherKind = other(first.kind);
    sim::InstrumentState& st = rig.instrument.state;
    // Something to delete in the other memory.
    (otherKind == SlotKind::Panel ? st.panels : st.alogs)[2] = (otherKind == SlotKind::Panel ? st.panels : st.alogs).at(kSource);
    const sim::InstrumentState before = st;
    rig.dialogs.messages.clear();
    rig.dialogs.answers.clear();
    rig.host.emptied.clear();
    rig.port.clearTranscript();

    SequenceResult res;
    std::map<int, sim::StoredItem> panels = before.panels, alogs = before.alogs;
    auto& same = sameKind == SlotKind::Panel ? panels : alogs;
    auto& otherMemory = otherKind == SlotKind::Panel ? panels : alogs;
    sim::RegisteredAction pendingPanel = before.pendingPanel, pendingALog = before.pendingALog;
    auto pendingOf = [&](SlotKind k) -> sim::RegisteredAction& { return k == SlotKind::Panel ? pendingPanel : pendingALog; };
    bool liveMayChange = false;
    int storeTarget = -1;
    switch (second.what) {
    case Second::EraseALogs:
    case Second::ErasePanels: {
        const bool alogMemory = second.what == Second::EraseALogs;
        const bool done = alogMemory ? MnuEraseALOGS_Click(rig.env) : MnuErasePanels_Click(rig.env);
        res.outcome = done ? QStringLiteral("erased") : QStringLiteral("not erased");
        if (!done)
            res.wrong << QStringLiteral("the erase failed");
        (alogMemory ? alogs : panels).clear();
        (alogMemory ? pendingALog : pendingPanel) = {};
        break;
    }
    case Second::Store: {
        const Operation& upload = uploadOf(first);
        const int target = rig.emptyTarget(sameKind);
        rig.store.WorkItems[static_cast<std::size_t>(target)] = storeRef.uploadItem;
        const Judged j = judge(upload, rig, storeRef, target);
        res.outcome = j.outcome + QStringLiteral(" | end ") + j.end;
        if (j.outcome.startsWith(QLatin1String("WRONG")) || j.end.startsWith(QLatin1String("WRONG")))
            res.wrong << res.outcome;
        if (!j.outcome.startsWith(QLatin1String("complete")) && !j.outcome.startsWith(QLatin1String("listed")))
            res.wrong << QStringLiteral("the store was not done: ") + j.outcome;
        // The slot stored is judged there (ticked only where stored); the rest is held here.
        same.erase(target);
        storeTarget = target;
        pendingOf(sameKind) = {};
        liveMayChange = true;  // the live set-up is judged with the store
        break;
    }
    case Second::Recall: {
        const bool done = PopUpmnuRecallItem_Click(rig.env, nodeOf(otherKind, kSource));
        res.outcome = done ? QStringLiteral("recalled") : QStringLiteral("not recalled");
        if (!done)
            res.wrong << QStringLiteral("the recall failed");
        pendingOf(otherKind) = {};
        liveMayChange = true;  // the recall makes the slot's settings live, as asked
        // The recalled slot's settings, the screen's own flag aside.
        sim::Settings recalled = (otherKind == SlotKind::Panel ? before.panels : before.alogs).at(kSource).settings;
        recalled.values.erase("FP");
        if (const auto fp = st.live.values.find("FP"); fp != st.live.values.end())
            recalled.values["FP"] = fp->second;
        if (done && !(st.live == recalled))
            res.wrong << QStringLiteral("the live set-up is not the recalled slot's");
        break;
    }
    case Second::Delete: {
        const bool done = PopUpmnuDeleteItem_Click(rig.env, nodeOf(otherKind, 2));
        res.outcome = done ? QStringLiteral("deleted") : QStringLiteral("not deleted");
        if (!done)
            res.wrong << QStringLiteral("the delete failed");
        otherMemory.erase(2);
        pendingOf(otherKind) = {};
        const bool greyed = std::count(rig.host.emptied.begin(), rig.host.emptied.end(), nodeOf(otherKind, 2)) > 0;
        const bool empty = (otherKind == SlotKind::Panel ? st.panels : st.alogs).count(2) == 0;
        if (greyed != empty)
            res.wrong << QStringLiteral("the node is %1 but the slot is %2").arg(greyed ? "greyed" : "not greyed", empty ? "empty" : "held");
        break;
    }
    }
    // What the second operation was not asked to change stays as it was: above all, an action
    // left registered is neither carried out nor dropped.
    std::map<int, sim::StoredItem> panelsAfter = st.panels, alogsAfter = st.alogs;
    (sameKind == SlotKind::Panel ? panelsAfter : alogsAfter).erase(storeTarget);
    if (!(panelsAfter == panels))
        res.wrong << QStringLiteral("the panels changed beyond what was asked");
    if (!(alogsAfter == alogs))
        res.wrong << QStringLiteral("the ALogs changed beyond what was asked");
    if (st.pendingPanel != pendingPanel)
        res.wrong << QStringLiteral("the panel action registered changed beyond what was asked");
    if (st.pendingALog != pendingALog)
        res.wrong << QStringLiteral("the ALog action registered changed beyond what was asked");
    if (!liveMayChange && !(st.live == before.live))
        res.wrong << QStringLiteral("the live set-up changed");
    if (st.remote)
        res.wrong << QStringLiteral("remote mode left on");
    const QString box = allMessages(rig);
    if (saysLeftAction(box))
        res.wrong << QStringLiteral("a fault-free operation says an action is left registered: ") + box;
    return res;
}

} // namespace

struct SequenceSweep : ::testing::TestWithParam<Operation> {};

TEST_P(SequenceSweep, AFailedMemoryActionThenWhateverComesBetweenThenASecondOperationDoesOnlyWhatItIsAsked)
{
    const Operation& op = GetParam();
    const Reference ref = referenceOf(op, kMode);
    const Reference storeRef = referenceOf(uploadOf(op), kMode);
    QStringList table;
    int sequences = 0, left = 0, firstNamed = 0, firstOk = 0, wrong = 0;
    std::map<QString, int> secondOutcomes;
    for (const char* cmd : kActionCommands) {
        if (!ref.commands.contains(QLatin1String(cmd)))
            continue;
        for (const ActionFault& fault : kActionFaults) {
            for (const BetweenStep& between : kBetween) {
                for (const SecondOp& second : kSeconds) {
                    SCOPED_TRACE(std::string(cmd) + " " + fault.name + ", " + between.name + ", " + second.name);
                    auto rig = std::make_unique<Rig>(op.model, kMode);
                    rig->ctx.approveDiscard = [](int) { return true; };
                    rig->prepare(op.kind);
                    const int target = rig->emptyTarget(op.kind);
                    if (op.upload)
                        rig->store.WorkItems[static_cast<std::size_t>(target)] = ref.uploadItem;
                    rig->refuse(cmd, fault.times, fault.kind,
                                fault.kind == sim::FaultKind::Delay ? timeoutOf(QLatin1String(cmd)) + kLateByMs : 2);
                    const Judged first = judge(op, *rig, ref, target);
                    const QString firstBox = allMessages(*rig);
                    QStringList faults;
                    if (first.outcome.startsWith(QLatin1String("WRONG")) || first.end.startsWith(QLatin1String("WRONG")))
                        faults << QStringLiteral("first: ") + first.outcome + QStringLiteral(" | end ") + first.end;
                    const sim::RegisteredAction panelLeft = rig->instrument.state.pendingPanel;
                    const sim::RegisteredAction alogLeft = rig->instrument.state.pendingALog;
                    const bool leftAny = panelLeft.action != sim::MemoryAction::None || alogLeft.action != sim::MemoryAction::None;
                    if (!leftActionNamed(firstBox, true, panelLeft))
                        faults << QStringLiteral("a panel action left registered without a word");
                    if (!leftActionNamed(firstBox, false, alogLeft))
                        faults << QStringLiteral("an ALog action left registered without a word");
                    rig->plan.clear();
                    rig->instrument.fault = nullptr;

                    std::unique_ptr<Rig> stopped;  // the program's first run, whose settings folder the next uses
                    switch (between.what) {
                    case Between::Nothing: break;
                    case Between::Restart: {
                        auto again = std::make_unique<Rig>(op.model, kMode, rig->settings.folder());
                        again->ctx.approveDiscard = [](int) { return true; };
                        again->instrument.state = rig->instrument.state;
                        again->connect();  // the status read at start-up
                        stopped = std::move(rig);
                        rig = std::move(again);
                        break;
                    }
                    case Between::OtherInstrument: workOnAnotherInstrument(*rig); break;
                    }
                    if (rig->instrument.state.pendingPanel != panelLeft || rig->instrument.state.pendingALog != alogLeft)
                        faults << QStringLiteral("what came between changed what the instrument holds registered");

                    const SequenceResult s = runSecond(*rig, op, second, storeRef);
                    faults << s.wrong;
                    ++sequences;
                    left += leftAny;
                    // The first step's end state: as before it, or each change said (an action
                    // left registered among them, named in its box as checked above).
                    const bool changed = first.end != QLatin1String("OK") || leftAny;
                    firstOk += !changed;
                    firstNamed += changed && (first.end == QLatin1String("OK") || first.end.startsWith(QLatin1String("named")));
                    wrong += !faults.isEmpty();
                    ++secondOutcomes[faults.isEmpty() ? QStringLiteral("right") : QStringLiteral("wrong")];
                    EXPECT_TRUE(faults.isEmpty()) << faults.join(QStringLiteral("\n")).toStdString() << "\nfirst box:\n"
                                                  << firstBox.toStdString();
                    table << QStringLiteral("%1\t%2 %3\t%4\t%5\t%6 | first end %7%8")
                                 .arg(QLatin1String(op.name), QLatin1String(cmd), QLatin1String(fault.name),
                                      QLatin1String(between.name), QLatin1String(second.name), s.outcome, first.end,
                                      faults.isEmpty() ? QString() : QStringLiteral(" | WRONG ") + faults.join(QStringLiteral("; ")));
                }
            }
        }
    }
    EXPECT_GE(sequences, 3 * 6 * 3 * 5);  // three memory-action commands or more, six faults, three ways between, five seconds
    const QString summary =
        QStringLiteral("%1 | sequences: %2, %3 left an action registered; first step's end state unchanged %4, changed and named %5; wrong %6\n")
            .arg(QLatin1String(op.name))
            .arg(sequences)
            .arg(left)
            .arg(firstOk)
            .arg(firstNamed)
            .arg(wrong);
    tellSweep(table, summary);
}

INSTANTIATE_TEST_SUITE_P(Sequences, SequenceSweep, ::testing::ValuesIn(kOperations),
                         [](const ::testing::TestParamInfo<Operation>& info) { return testName(info.param.name); });
