// Refuse (NAK) each distinct command a one-slot transfer sends, once and always, and garble
// the reply of each command answered with a value (text that is no number, an extra field,
// a reply cut short), and judge the outcome: a complete and correct transfer, a transfer
// whose closing message lists the refusal, a failed slot, or a failed transfer with one
// message; never a status word or garbled text in a record or on the wire, never PC items
// changed by a failed download, never a slot ticked that the instrument did not store;
// no box after a fault-free transfer and exactly one after a failed slot. Each command is
// also left unanswered, always; carried out with its reply lost; carried out and answered
// just after the link's timeout for it; carried out and answered with two bytes of line
// noise and a CR, always; and misheard (not carried out, answered with that noise), always.
// After every case the instrument's end state is judged: the display on the
// live A-scan, remote mode left, the live settings as before (or as a fault-free transfer
// leaves them), the target slot of an upload empty unless it was ticked; what differs must
// be named in the box (the display may be frozen, the instrument may be in remote mode, the
// slot may hold the item, each setting not restored by its name, or all of them not put
// back). Each against an instrument that refuses the bare point list (the protocol's list
// form) and one that takes it as the empty list.
//
// TOVU_SWEEP_TABLE=path appends the table: operation, instrument, command, outcome refused
// once, refused always, garbled, unanswered, lost, late, noise, misheard (each with its end
// state);
// then the counts per operation and fault kind: outcomes, and end states OK / named in the
// box / wrong.
#include "Sweep.h"

using namespace tovu;
using namespace tovu::link;
using namespace tovu::link::test;
using namespace tovu::link::test::sweep;


struct RefusalSweep : ::testing::TestWithParam<SweepParam> {};

TEST_P(RefusalSweep, EveryCommandRefusedOnceAndAlwaysAndEveryValueGarbled)
{
    const auto& [op, mode] = GetParam();
    QStringList table;
    constexpr int kColumnCount = 8;  // refused once, always, garbled, unanswered, lost, late, noise, misheard
    std::map<QString, int> counts[kColumnCount], ends[kColumnCount];
    const Reference ref = referenceOf(op, mode);
    ASSERT_GT(ref.commands.size(), 30);
    ASSERT_GT(ref.valueReads.size(), 20);
    const auto runCase = [&](const QString& cmd, int times, sim::FaultKind kind, int column, int param = 0) {
        Rig rig(op.model, mode);
        rig.prepare(op.kind);
        const int target = rig.emptyTarget(op.kind);
        if (op.upload)
            rig.store.WorkItems[static_cast<std::size_t>(target)] = ref.uploadItem;
        rig.refuse(cmd.toStdString(), times, kind, param);
        const Judged j = judge(op, rig, ref, target);
        EXPECT_FALSE(j.outcome.startsWith(QLatin1String("WRONG")))
            << cmd.toStdString() << ' ' << sim::faultKindName(kind) << (times ? " once: " : " always: ") << j.outcome.toStdString();
        EXPECT_FALSE(j.end.startsWith(QLatin1String("WRONG")))
            << cmd.toStdString() << ' ' << sim::faultKindName(kind) << (times ? " once: " : " always: ") << j.end.toStdString()
            << " [" << j.outcome.toStdString() << ']';
        ++counts[column][category(j.outcome)];
        ++ends[column][j.end.startsWith(QLatin1String("WRONG")) ? QStringLiteral("wrong")
                       : j.end == QLatin1String("OK")           ? QStringLiteral("OK")
                                                                : QStringLiteral("named")];
        return j.outcome + QStringLiteral(" | end ") + j.end;
    };
    for (const QString& cmd : ref.commands) {
        const QString once = runCase(cmd, 1, sim::FaultKind::Nak, 0);
        const QString always = runCase(cmd, 0, sim::FaultKind::Nak, 1);
        QString garbled;
        if (const qsizetype i = ref.valueReads.indexOf(cmd); i >= 0) {
            const Garbling g = garblingOf(cmd, i);
            garbled = QString::fromStdString(sim::faultKindName(g.kind)) + (g.times ? QStringLiteral(" once: ") : QStringLiteral(" always: "))
                      + runCase(cmd, g.times, g.kind, 2);
        }
        const QString unanswered = runCase(cmd, 0, sim::FaultKind::Silence, 3);
        const QString lost = runCase(cmd, 1, sim::FaultKind::Lost, 4);
        const QString late = runCase(cmd, 1, sim::FaultKind::Delay, 5, timeoutOf(cmd) + kLateByMs);
        const QString noise = runCase(cmd, 0, sim::FaultKind::Garbage, 6, kNoiseBytes);
        const QString misheard = runCase(cmd, 0, sim::FaultKind::Misheard, 7, kNoiseBytes);
        table << QStringList{QLatin1String(op.name), QLatin1String(mode.name), cmd, once, always, garbled, unanswered, lost,
                             late, noise, misheard}
                     .join(u'\t');
    }
    static const char* const kColumns[kColumnCount] = {"refused once", "refused always", "garbled", "unanswered",
                                                       "lost", "late", "noise", "misheard"};
    QString summary;
    for (int f = 0; f < kColumnCount; ++f)
        summary += QStringLiteral("%1 | %2 | %3: complete %4, listed %5, unconfirmed %6, failed %7, wrong %8; end state OK %9, named %10, wrong %11\n")
                       .arg(QLatin1String(op.name), QLatin1String(mode.name), QLatin1String(kColumns[f]))
                       .arg(counts[f][QStringLiteral("complete")])
                       .arg(counts[f][QStringLiteral("listed")])
                       .arg(counts[f][QStringLiteral("unconfirmed")])
                       .arg(counts[f][QStringLiteral("failed")])
                       .arg(counts[f][QStringLiteral("wrong")])
                       .arg(ends[f][QStringLiteral("OK")])
                       .arg(ends[f][QStringLiteral("named")])
                       .arg(ends[f][QStringLiteral("wrong")]);
    tellSweep(table, summary);
}

INSTANTIATE_TEST_SUITE_P(OneSlot, RefusalSweep, ::testing::Combine(::testing::ValuesIn(kOperations), ::testing::ValuesIn(kModes)),
                         caseName);


// Registered actions across operations: each memory-action command of an operation meets a
// fault, then (the fault gone) the user erases the ALogs, whose erase ends with a bare "ADP"
// that carries out whatever panel action the instrument holds registered. After the erase
// the ALogs are erased, the panels are as the first operation left them, and an action the
// instrument still holds registered was named in the first operation's box. Then the first
// operation runs once more and does what it is asked, nothing left registered in its memory.
TEST_P(RefusalSweep, AFailedMemoryActionThenAnEraseDoesWhatWasAskedOrTheBoxSaidIt)
{
    const auto& [op, mode] = GetParam();
    const Reference ref = referenceOf(op, mode);
    QStringList table;
    int cases = 0, named = 0, registeredLeft = 0;
    for (const char* cmd : kActionCommands) {
        if (!ref.commands.contains(QLatin1String(cmd)))
            continue;
        for (const ActionFault& fault : kActionFaults) {
            SCOPED_TRACE(std::string(cmd) + " " + fault.name);
            Rig rig(op.model, mode);
            rig.prepare(op.kind);
            const int target = rig.emptyTarget(op.kind);
            if (op.upload)
                rig.store.WorkItems[static_cast<std::size_t>(target)] = ref.uploadItem;
            rig.refuse(cmd, fault.times, fault.kind, fault.kind == sim::FaultKind::Delay ? timeoutOf(QLatin1String(cmd)) + kLateByMs : 2);
            rig.run(op, target);
            const QString firstBox = allMessages(rig);
            const auto panelsAfterFirst = rig.instrument.state.panels;
            const sim::RegisteredAction panelLeft = rig.instrument.state.pendingPanel;
            const sim::RegisteredAction alogLeft = rig.instrument.state.pendingALog;
            rig.plan.clear();
            rig.instrument.fault = nullptr;
            rig.dialogs.messages.clear();
            rig.dialogs.answers = {true};
            EXPECT_TRUE(MnuEraseALOGS_Click(rig.env));
            const sim::InstrumentState& st = rig.instrument.state;
            QStringList wrong;
            if (!st.alogs.empty())
                wrong << QStringLiteral("ALogs not erased");
            if (st.panels != panelsAfterFirst)
                wrong << QStringLiteral("the erase changed the panels");
            if (!leftActionNamed(firstBox, true, panelLeft))
                wrong << QStringLiteral("panel action left registered without a word");
            if (!leftActionNamed(firstBox, false, alogLeft))
                wrong << QStringLiteral("ALog action left registered without a word");
            if (st.pendingPanel != panelLeft)
                wrong << QStringLiteral("the registered panel action changed");
            // Then the first operation once more, without a fault: it does what it is asked,
            // and its own registration takes the place of one left in its memory.
            rig.dialogs.messages.clear();
            const TransferReport again = rig.run(op, target);
            if (!again.completed)
                wrong << QStringLiteral("the operation again failed: ") + again.errorText;
            if (op.upload && !(rig.memory(op.kind).count(target) && std::count(again.transferred.begin(), again.transferred.end(), target)))
                wrong << QStringLiteral("the upload again did not store the item");
            if ((op.kind == SlotKind::Panel ? st.pendingPanel : st.pendingALog) != sim::RegisteredAction{})
                wrong << QStringLiteral("an action is still registered after the operation again");
            if (op.kind == SlotKind::ALog && st.pendingPanel != panelLeft)
                wrong << QStringLiteral("the ALog operation again changed the panel action left");
            const bool left = panelLeft.action != sim::MemoryAction::None || alogLeft.action != sim::MemoryAction::None;
            ++cases;
            registeredLeft += left;
            named += left && wrong.isEmpty();
            EXPECT_TRUE(wrong.isEmpty()) << wrong.join(QStringLiteral("; ")).toStdString() << "\n" << firstBox.toStdString();
            table << QStringLiteral("%1\t%2\t%3 %4\tthen erase ALogs\t%5")
                         .arg(QLatin1String(op.name), QLatin1String(mode.name), QLatin1String(cmd), QLatin1String(fault.name),
                              wrong.isEmpty() ? (left ? QStringLiteral("OK, action left registered and named; operation again OK") : QStringLiteral("OK; operation again OK"))
                                              : QStringLiteral("WRONG ") + wrong.join(QStringLiteral("; ")));
        }
    }
    EXPECT_GE(cases, 18);  // three memory-action commands or more, six faults each
    const QString summary = QStringLiteral("%1 | %2 | failed memory action then erase: %3 cases, %4 left an action registered, %5 of them named\n")
                                .arg(QLatin1String(op.name), QLatin1String(mode.name))
                                .arg(cases)
                                .arg(registeredLeft)
                                .arg(named);
    tellSweep(table, summary);
}

namespace {

// An item whose values cannot all go out as they stand, edited one value at a time.
struct ValueEdit {
    const char* name;
    void (*edit)(items::RecordSettings&);
};
constexpr ValueEdit kValueEdits[] = {
    {"empty gain", [](items::RecordSettings& s) { s.Gain.clear(); }},
    {"blank range", [](items::RecordSettings& s) { s.Range = QStringLiteral("    "); }},
    {"empty velocity", [](items::RecordSettings& s) { s.Velocity.clear(); }},
    {"a status word for the reject", [](items::RecordSettings& s) { s.Reject = QStringLiteral("NACK"); }},
    {"a label longer than its field", [](items::RecordSettings& s) { s.NoteLabel = QStringLiteral("FLANGE-WELD-7"); }},
    {"a note longer than its field", [](items::RecordSettings& s) { s.NoteText = QString(90, QLatin1Char('n')); }},
    {"a euro sign in the operator", [](items::RecordSettings& s) { s.NoteOperator = QStringLiteral("K. \u20AC"); }},
    {"Cyrillic in the location", [](items::RecordSettings& s) { s.NoteLocation = QStringLiteral("\u0426\u0435\u0445 4"); }},
    {"an empty YG with DAC points", [](items::RecordSettings& s) { s.YG.clear(); }},
    {"N/A gain", [](items::RecordSettings& s) { s.Gain = QStringLiteral("N/A"); }},
};

using ValueParam = SweepParam;

// The values the box says the slot holds instead of one the item left unsent: the command
// and the value ("string 6357 [Gain [WGN]] [40.0]", "string 6373 [Gain [WGN]] [37.0] [...]").
std::vector<std::pair<QString, QString>> heldValuesSaid(const QString& box)
{
    static const QRegularExpression held(
        QStringLiteral(R"(string (?:6357|6358|6372|6373) \[(?:[^\[\]]|\[[^\]]*\])*\[(W\w\w)\]\] \[([^\]]*)\])"));
    std::vector<std::pair<QString, QString>> out;
    for (auto it = held.globalMatch(box); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out.emplace_back(m.captured(1), m.captured(2));
    }
    return out;
}

// The setting a write command carries ("WGN" carries GN, "WRT" the YT it writes).
std::string settingOfWrite(const QString& cmd)
{
    return cmd == QLatin1String("WRT") ? std::string("YT") : cmd.mid(1).toStdString();
}

} // namespace

// Each value that cannot go out as it stands, in an upload that meets no fault: the slot
// is stored and ticked, and each setting it holds otherwise than the item does is named in
// the box (with what went out instead); the instrument's end state as in the sweep above.
struct ValueSweep : ::testing::TestWithParam<ValueParam> {};

TEST_P(ValueSweep, EachValueNotSentAsItStandsIsNamedWithWhatWentOut)
{
    const auto& [op, mode] = GetParam();
    const Reference ref = referenceOf(op, mode);
    QStringList table;
    int named = 0;
    for (const ValueEdit& e : kValueEdits) {
        SCOPED_TRACE(e.name);
        Rig rig(op.model, mode);
        rig.prepare(op.kind);
        const int target = rig.emptyTarget(op.kind);
        items::DFDRecord item = ref.uploadItem;
        e.edit(item.editSettings());
        rig.store.WorkItems[static_cast<std::size_t>(target)] = item;
        const Judged j = judge(op, rig, ref, target);
        EXPECT_FALSE(j.outcome.startsWith(QLatin1String("WRONG"))) << j.outcome.toStdString();
        EXPECT_FALSE(j.end.startsWith(QLatin1String("WRONG"))) << j.end.toStdString();
        ASSERT_TRUE(rig.memory(op.kind).count(target)) << "stored";
        const QString box = allMessages(rig);
        QStringList differing;
        // The readings (distance, peak) follow the settings the trace was taken with.
        static const std::set<std::string> readings = {"CD", "SH", "FS", "AX", "AY", "AZ", "VA", "FP"};
        for (const auto& [code, value] : rig.memory(op.kind).at(target).settings.values) {
            if (value == ref.stored.settings.value(code) || readings.count(code))
                continue;
            differing << QString::fromStdString(code);
            const QStringList cmds = commandsFor(code);
            EXPECT_TRUE(names(box, cmds[0])) << code << " stored otherwise than the item has it, without a word: "
                                             << box.toStdString();
        }
        EXPECT_TRUE(box.contains(QLatin1String("string 6305 ["))) << box.toStdString();
        // A value the box says the slot holds instead is the one it holds.
        for (const auto& [cmd, said] : heldValuesSaid(box)) {
            const std::string code = settingOfWrite(cmd);
            EXPECT_EQ(rig.memory(op.kind).at(target).settings.value(code), said.toStdString())
                << cmd.toStdString() << ": the box says the slot holds \"" << said.toStdString() << "\"";
        }
        named += static_cast<int>(differing.size());
        table << QStringLiteral("%1\t%2\t%3\t%4 | end %5\tstored otherwise: %6")
                     .arg(QLatin1String(op.name), QLatin1String(mode.name), QLatin1String(e.name), j.outcome, j.end,
                          differing.join(u' '));
    }
    EXPECT_GT(named, 5) << "the edits change what the slot holds";
    tellSweep(table, QString());
}

namespace {
constexpr Operation kUploads[] = {kOperations[2], kOperations[3], kOperations[6], kOperations[7]};
}

INSTANTIATE_TEST_SUITE_P(OneSlot, ValueSweep, ::testing::Combine(::testing::ValuesIn(kUploads), ::testing::ValuesIn(kModes)),
                         caseName);
