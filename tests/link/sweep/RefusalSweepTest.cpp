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
#include "../TransferFixture.h"

#include "app/items/RecordFields.h"
#include "app/link/CommandPrimitive.h"
#include "app/link/Commands.h"
#include "app/link/Connection.h"
#include "app/link/DownloadEngine.h"
#include "app/link/SlotCommands.h"
#include "app/link/UploadEngine.h"
#include "instrument-sim/FaultPlan.h"

#include <QFile>
#include <QRegularExpression>
#include <QTextStream>
#include <algorithm>
#include <map>
#include <set>

using namespace tovu;
using namespace tovu::link;
using namespace tovu::link::test;

namespace {

struct Operation {
    const char* name;
    int model;
    SlotKind kind;
    bool upload;
};

void PrintTo(const Operation& op, std::ostream* os) { *os << op.name; }

constexpr Operation kOperations[] = {
    {"panel download, generation 0", 15, SlotKind::Panel, false},
    {"ALog download, generation 0", 15, SlotKind::ALog, false},
    {"panel upload, generation 0", 15, SlotKind::Panel, true},
    {"ALog upload, generation 0", 15, SlotKind::ALog, true},
    {"panel download, generation 1", 21, SlotKind::Panel, false},
    {"ALog download, generation 1", 21, SlotKind::ALog, false},
    {"panel upload, generation 1", 21, SlotKind::Panel, true},
    {"ALog upload, generation 1", 21, SlotKind::ALog, true},
};

constexpr int kSource = 1;  // always occupied on the simulator

// An instrument with one item, the seeded item of slot 1, so each case starts from the
// same memory without seeding hundreds of traces again.
sim::InstrumentSetup oneItemSetup(int model)
{
    sim::InstrumentSetup s = TransferFixture::setupOf(model);
    s.seedMemory = false;
    return s;
}

const sim::InstrumentState& seeded(int model)
{
    static std::map<int, sim::InstrumentState> cache;
    auto it = cache.find(model);
    if (it == cache.end())
        it = cache.emplace(model, sim::makeInstrument(TransferFixture::setupOf(model))).first;
    return it->second;
}

// The instrument of a sweep: whether it takes "WRP"/"WYP" alone as the empty list.
struct Mode {
    const char* name;
    bool acceptsBareList;
};
constexpr Mode kModes[] = {{"bare list refused", false}, {"bare list accepted", true}};
void PrintTo(const Mode& m, std::ostream* os) { *os << m.name; }

struct Rig : TransferFixture {
    Rig(int model, const Mode& mode) : TransferFixture(oneItemSetup(model))
    {
        instrument.options.acceptEmptyPointList = mode.acceptsBareList;
        instrument.state.panels[kSource] = seeded(model).panels.at(kSource);
        instrument.state.alogs[kSource] = seeded(model).alogs.at(kSource);
    }
    void TestBody() override {}

    std::map<int, sim::StoredItem>& memory(SlotKind k)
    {
        return k == SlotKind::Panel ? instrument.state.panels : instrument.state.alogs;
    }
    const std::map<int, sim::StoredItem>& memory(SlotKind k) const
    {
        return k == SlotKind::Panel ? instrument.state.panels : instrument.state.alogs;
    }
    std::vector<items::DFDRecord>& pcArray(SlotKind k) { return k == SlotKind::Panel ? store.Panels : store.ALogs; }

    // The item of the source slot gets everything a transfer can carry: DAC and TCG points,
    // AVG on (so "ADC", "RYC"/"AYC" and "AAC" are all read), and the live set-up has points too.
    void prepare(SlotKind k)
    {
        sim::StoredItem& item = memory(k).at(kSource);
        item.settings.dacPoints = {{"20", "80"}, {"60", "45"}};
        item.settings.values["DM"] = "1";
        if (item.settings.values.count("YM")) {
            item.settings.tcgPoints = {{"30", "10"}, {"90", "25"}};
            item.settings.values["YM"] = "1";
        }
        if (item.settings.values.count("EN"))
            item.settings.values["EN"] = "5";
        instrument.state.live.dacPoints = {{"10", "70"}};
        connect();
    }
    int emptyTarget(SlotKind k)
    {
        for (int n = 2;; ++n)
            if (!memory(k).count(n))
                return n;
    }
    void refuse(const std::string& cmd, int times, sim::FaultKind kind = sim::FaultKind::Nak, int param = 0)
    {
        plan.add({cmd, kind, times, 0, param});
        faulted = QString::fromStdString(cmd);
        instrument.followPlan(plan);
    }
    TransferReport run(const Operation& op, int target)
    {
        if (!op.upload)
            return op.kind == SlotKind::Panel ? DownloadPanels(env, kSource, kSource) : DownloadALogs(env, kSource, kSource);
        return op.kind == SlotKind::Panel ? UploadPanels(env, target, target, 0) : UploadALogs(env, target, target, 0);
    }
    sim::FaultPlan plan;
    QString faulted;
};

bool holdsStatusText(const QString& t)
{
    return t == QLatin1String("NACK") || t == QLatin1String("ACK") || t.contains(QLatin1String(sim::kGarbledText))
           || std::any_of(t.begin(), t.end(), [](QChar c) { return c.unicode() < 0x20; });
}

// The text fields of a record that hold a status word or a control byte.
QStringList statusTexts(const items::DFDRecord& r)
{
    QStringList out;
    for (const items::RecordField& f : items::recordFields())
        if (f.isText() && holdsStatusText(f.text(r.settings())))
            out << QString::fromLatin1(f.name.data(), static_cast<qsizetype>(f.name.size()));
    for (const auto& [x, y] : {std::pair(&items::RecordSettings::DacX, &items::RecordSettings::DacY),
                               std::pair(&items::RecordSettings::TcgX, &items::RecordSettings::TcgY)})
        for (std::size_t k = 0; k < (r.settings().*x).size(); ++k)
            if (holdsStatusText((r.settings().*x)[k]) || holdsStatusText((r.settings().*y)[k]))
                out << QStringLiteral("point %1").arg(k);
    return out;
}

// The text fields in which two records differ, for a message.
QString differingFields(const items::DFDRecord& a, const items::DFDRecord& b)
{
    QStringList out;
    for (const items::RecordField& f : items::recordFields())
        if (f.isText() && f.text(a.settings()) != f.text(b.settings()))
            out << QStringLiteral("%1 \"%2\" for \"%3\"")
                       .arg(QString::fromLatin1(f.name.data(), static_cast<qsizetype>(f.name.size())), f.text(a.settings()),
                            f.text(b.settings()));
    return out.isEmpty() ? QStringLiteral("arrays or flags") : out.join(QStringLiteral(", "));
}

// A read part the instrument refused is "N/A", empty or reset; it never holds another value.
bool onlyAbsentParts(const items::DFDRecord& got, const items::DFDRecord& want)
{
    for (const items::RecordField& f : items::recordFields()) {
        if (!f.isText())
            continue;
        const QString& g = f.text(got.settings());
        if (g != f.text(want.settings()) && g != QLatin1String("N/A") && !g.isEmpty() && g != QLatin1String("-999")
            && g.trimmed() != QLatin1String("0"))
            return false;
    }
    for (bool items::DFDRecord::*flag : {&items::DFDRecord::DacPresent, &items::DFDRecord::TcgPresent,
                                         &items::DFDRecord::WaveformPresent, &items::DFDRecord::DacCurvePresent,
                                         &items::DFDRecord::AvgCurvePresent, &items::DFDRecord::TcgCurvePresent})
        if (got.*flag && !(want.*flag))
            return false;
    return true;
}

// The commands of the values that did not go out as they stand.
QStringList commandsOf(const std::vector<ValueSent>& values)
{
    QStringList out;
    for (const ValueSent& v : values)
        out << v.command;
    return out;
}

QString listOf(const TransferReport& r)
{
    QStringList parts;
    for (const auto& [slot, cmds] : r.refused)
        parts << cmds.join(u' ');
    for (const auto& [slot, cmds] : r.unconfirmedWrites)
        parts << QStringLiteral("writes not confirmed ") + cmds.join(u' ');
    for (const auto& [slot, values] : r.sentInstead)
        parts << QStringLiteral("sent otherwise ") + commandsOf(values).join(u' ');
    for (const int slot : r.unconfirmed)
        parts << QStringLiteral("action not confirmed on %1").arg(slot);
    if (!r.liveNotRestored.isEmpty())
        parts << QStringLiteral("live: ") + r.liveNotRestored.join(u' ');
    if (!r.liveUnconfirmed.isEmpty())
        parts << QStringLiteral("live not confirmed: ") + r.liveUnconfirmed.join(u' ');

    QStringList closing;
    if (r.closing.displayMayBeFrozen)
        closing << QStringLiteral("display");
    if (r.closing.liveMayBeItems)
        closing << QStringLiteral("live set-up");
    if (r.closing.remoteMayBeOn)
        closing << QStringLiteral("remote mode");
    if (!closing.isEmpty())
        parts << QStringLiteral("closing: ") + closing.join(u' ');
    return parts.join(QStringLiteral("; "));
}

QString allMessages(const Rig& rig)
{
    QString all;
    for (const auto& m : rig.dialogs.messages)
        all += m.text + u'\n';
    return all;
}

// Whether text names cmd: in brackets after the setting's name, or alone where the grid
// has no name for it.
bool names(const QString& text, const QString& cmd)
{
    return text.contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(cmd)));
}

bool messageNames(const Rig& rig, const TransferReport& r)
{
    const QString all = allMessages(rig);
    QStringList named = r.liveNotRestored + r.liveUnconfirmed;
    for (const auto& [slot, cmds] : r.refused)
        named << cmds;
    for (const auto& [slot, cmds] : r.unconfirmedWrites)
        named << cmds;
    for (const auto& [slot, values] : r.sentInstead)
        named << commandsOf(values);
    for (const QString& c : named)
        if (!names(all, c))
            return false;
    return true;
}

// The commands that read a setting of the live set-up and write it back, as the box names
// them: a setting is not restored when its write or its read failed.
QStringList commandsFor(const std::string& code)
{
    static const std::map<std::string, QString> writers = {
        {"YT", QStringLiteral("WRT")}, {"YA", QStringLiteral("RYA")}, {"YB", QStringLiteral("RYB")}};
    const auto it = writers.find(code);
    const QString c = QString::fromStdString(code);
    return {it != writers.end() ? it->second : QStringLiteral("W") + c, QStringLiteral("R") + c};
}

// What of the live set-up differs from before the transfer, is settable, and did not
// differ so after the fault-free run (some settings a restore cannot reach: the gate
// readings of the recalled trace, the TCG settings of a set-up without TCG points).
// Points the instrument would not let go (their list write refused) stay in its live
// set-up under the mode restored, which changes nothing the user gets: pointsKept skips them.
struct LiveChange {
    std::string code;      // a setting, or "DAC points" / "TCG points"
    QStringList commands;  // those that read it and put it back, as the box names them
};
std::vector<LiveChange> unexplainedLiveChanges(const sim::Settings& before, const sim::Settings& after,
                                               const sim::Settings& reference, bool pointsKept)
{
    static const std::set<std::string> readOnly = {"FS", "CD", "SH", "AX", "AY", "AZ", "VA", "FP"};
    std::vector<LiveChange> out;
    for (const auto& [code, value] : after.values)
        if (!readOnly.count(code) && value != before.value(code) && value != reference.value(code))
            out.push_back({code, commandsFor(code)});
    if (!pointsKept && after.dacPoints != before.dacPoints && after.dacPoints != reference.dacPoints)
        out.push_back({"DAC points", {QString(command::kWriteDacPoints), QString(command::kReadDacPoints)}});
    if (!pointsKept && after.tcgPoints != before.tcgPoints && after.tcgPoints != reference.tcgPoints)
        out.push_back({"TCG points", {QString(command::kWriteTcgPoints), QString(command::kReadTcgPoints)}});
    return out;
}

// The fault-free run of an operation: what a correct transfer gives.
struct Reference {
    QStringList commands;  // distinct, in the order first sent
    QStringList valueReads;  // those answered "echo,value"
    items::DFDRecord record;
    sim::StoredItem stored;
    sim::Settings live;
    items::DFDRecord uploadItem;
};

struct Judged {
    QString outcome;
    QString end;  // "OK", "named: ..." (what differs, each said in the box), or "WRONG ..."
};

// The instrument's end state: what differs from before the transfer, and whether the box
// says each (the strings of the closing notes, the live settings' own sentences, the
// sentence of a store that may have been done).
QString endState(const Operation& op, const Rig& rig, const TransferReport& r, const sim::Settings& liveBefore,
                 const Reference& ref, int target, bool storedBefore)
{
    const sim::InstrumentState& st = rig.instrument.state;
    const QString box = allMessages(rig);
    QStringList named, unnamed;
    // A slot the program did not tick holds the item only where the box says it may.
    if (op.upload && !storedBefore && rig.memory(op.kind).count(target)
        && !std::count(r.transferred.begin(), r.transferred.end(), target))
        (std::count(r.unconfirmed.begin(), r.unconfirmed.end(), target)
                 && box.contains(QStringLiteral("string 6344 [%1 %2] [%1 %2]")
                                     .arg(QLatin1String(op.kind == SlotKind::Panel ? "string 152" : "string 153"))
                                     .arg(target))
             ? named
             : unnamed)
            << QStringLiteral("slot %1 holds the item").arg(target);
    if (sim::displayFrozen(st))
        (r.closing.displayMayBeFrozen && (box.contains(QLatin1String("string 6300")) || box.contains(QLatin1String("string 6301")))
             ? named
             : unnamed)
            << QStringLiteral("display frozen");
    if (st.remote)
        (r.closing.remoteMayBeOn && box.contains(QLatin1String("string 6302")) ? named : unnamed) << QStringLiteral("remote mode");
    // A setting not put back is named by its command, unless the box says that none was.
    const bool noneBack = r.closing.liveMayBeItems && box.contains(QLatin1String("string 6145"));
    QStringList liveNamed, liveUnnamed;
    for (const LiveChange& c : unexplainedLiveChanges(liveBefore, st.live, ref.live,
                                                      rig.faulted == u"WRP" || rig.faulted == u"WYP")) {
        // Points the instrument could not clear are said by what they are ("... [DAC]").
        const bool pointsSaid = c.code.ends_with(" points")
                                && box.contains(QRegularExpression(QStringLiteral("string 6310 \\[[^\\]]*\\] \\[%1\\]")
                                                                       .arg(QString::fromStdString(c.code.substr(0, 3)))));
        const bool said = noneBack || pointsSaid
                          || std::any_of(c.commands.begin(), c.commands.end(), [&](const QString& cmd) { return names(box, cmd); });
        (said ? liveNamed : liveUnnamed) << QString::fromStdString(c.code);
    }
    if (!liveNamed.isEmpty())
        named << QStringLiteral("live ") + liveNamed.join(u',');
    if (!liveUnnamed.isEmpty())
        unnamed << QStringLiteral("live ") + liveUnnamed.join(u',');
    if (!unnamed.isEmpty())
        return QStringLiteral("WRONG end state without a word: ") + unnamed.join(QStringLiteral(", "));
    return named.isEmpty() ? QStringLiteral("OK") : QStringLiteral("named: ") + named.join(QStringLiteral(", "));
}

Judged judge(const Operation& op, Rig& rig, const Reference& ref, int target)
{
    const auto pcBefore = rig.pcArray(op.kind);
    const std::vector<items::DFDRecord> workBefore(rig.store.WorkItems.begin() + 1, rig.store.WorkItems.end());
    const bool storedBefore = rig.memory(op.kind).count(target) > 0;
    const sim::Settings liveBefore = rig.instrument.state.live;
    rig.port.clearTranscript();
    const TransferReport r = rig.run(op, target);
    const auto& pc = rig.pcArray(op.kind);
    QStringList wrong;
    for (const QString& line : rig.sent())
        if (line.contains(QLatin1String(sim::kGarbledText)))
            wrong << QStringLiteral("garbled text sent: ") + line.left(20);
    const bool slotFailed = std::count(r.failed.begin(), r.failed.end(), op.upload ? target : kSource) > 0;
    if (r.completed && slotFailed && rig.dialogs.messages.size() != 1)
        wrong << QStringLiteral("%1 messages for a failed slot").arg(rig.dialogs.messages.size());
    for (const int i : {0, kSource})
        if (const QStringList bad = statusTexts(rig.store.workItem(i)); !bad.isEmpty())
            wrong << QStringLiteral("record %1 holds a status text in %2").arg(i).arg(bad.join(u','));
    if (!messageNames(rig, r))
        wrong << QStringLiteral("refusals not in the closing message");
    QString outcome;
    const bool unconfirmedAction = std::count(r.unconfirmed.begin(), r.unconfirmed.end(), op.upload ? target : kSource) > 0;
    if (!r.completed) {
        if (!op.upload && !(pc == pcBefore))
            wrong << QStringLiteral("a failed download changed the PC items");
        if (!op.upload && !std::equal(workBefore.begin(), workBefore.end(), rig.store.WorkItems.begin() + 1))
            wrong << QStringLiteral("a failed download changed the records");
        if (rig.dialogs.messages.size() != 1)
            wrong << QStringLiteral("%1 messages").arg(rig.dialogs.messages.size());
        outcome = QStringLiteral("transfer failed (%1)").arg(r.errorSource);
        if (unconfirmedAction)
            outcome += op.upload ? QStringLiteral(", may be stored") : QStringLiteral(", may be recalled");
    } else if (!op.upload) {
        const int s = kSource;
        const bool failed = std::count(r.failed.begin(), r.failed.end(), s) > 0;
        const bool done = std::count(r.transferred.begin(), r.transferred.end(), s) > 0;
        if (failed || unconfirmedAction) {
            if (!(pc[s] == pcBefore[s]))
                wrong << QStringLiteral("a failed slot changed its PC item");
            if (failed && unconfirmedAction)
                wrong << QStringLiteral("failed and unconfirmed at once");
            outcome = failed ? QStringLiteral("failed slot") : QStringLiteral("recall unconfirmed");
        } else if (!done) {
            wrong << QStringLiteral("the slot is neither read nor failed");
        } else if (r.refused.empty()) {
            if (!(pc[s] == ref.record))
                wrong << QStringLiteral("read differs without a listed refusal: ") + differingFields(pc[s], ref.record);
            outcome = QStringLiteral("complete");
        } else {
            if (!onlyAbsentParts(pc[s], ref.record))
                wrong << QStringLiteral("a refused part holds a value");
            outcome = QStringLiteral("listed");
        }
    } else {
        const bool stored = rig.memory(op.kind).count(target) > 0;
        const bool ticked = std::count(r.transferred.begin(), r.transferred.end(), target) > 0;
        if (ticked && !stored)
            wrong << QStringLiteral("ticked but not stored");
        if (ticked != !rig.host.ticks.empty())
            wrong << QStringLiteral("tree ticks do not match the report");
        const bool noted = !r.refused.empty() || !r.unconfirmedWrites.empty() || !r.sentInstead.empty();
        if (std::count(r.failed.begin(), r.failed.end(), target)) {
            if (unconfirmedAction)
                wrong << QStringLiteral("failed and unconfirmed at once");
            outcome = stored && !storedBefore ? QStringLiteral("failed slot (stored all the same)") : QStringLiteral("failed slot");
        } else if (unconfirmedAction) {
            if (ticked)
                wrong << QStringLiteral("ticked but unconfirmed");
            outcome = stored && !storedBefore ? QStringLiteral("store unconfirmed (stored)") : QStringLiteral("store unconfirmed (not stored)");
        } else if (!ticked) {
            wrong << QStringLiteral("the slot is neither stored nor failed");
        } else if (rig.memory(op.kind).at(target) == ref.stored) {
            outcome = noted ? QStringLiteral("listed (stored as sent)") : QStringLiteral("complete");
        } else {
            if (!noted)
                wrong << QStringLiteral("stored item differs without a listed refusal");
            outcome = QStringLiteral("listed");
        }
    }
    const QString end = endState(op, rig, r, liveBefore, ref, target, storedBefore);
    const QString listed = listOf(r);
    if (!listed.isEmpty())
        outcome += QStringLiteral(": ") + listed;
    if (!wrong.isEmpty())
        outcome = QStringLiteral("WRONG ") + wrong.join(QStringLiteral("; ")) + QStringLiteral(" [") + outcome + u']';
    return {outcome, end};
}

Reference referenceOf(const Operation& op, const Mode& mode)
{
    Reference ref;
    if (op.upload) {
        Rig prep(op.model, mode);
        prep.prepare(op.kind);
        const TransferReport r = prep.run({op.name, op.model, op.kind, false}, 0);
        EXPECT_TRUE(r.completed) << r.errorText.toStdString();
        ref.uploadItem = prep.pcArray(op.kind)[kSource];
    }
    Rig rig(op.model, mode);
    rig.prepare(op.kind);
    const int target = rig.emptyTarget(op.kind);
    if (op.upload)
        rig.store.WorkItems[static_cast<std::size_t>(target)] = ref.uploadItem;
    const TransferReport r = rig.run(op, target);
    EXPECT_TRUE(r.completed) << op.name << ": " << r.errorText.toStdString();
    EXPECT_TRUE(r.refused.empty() && r.liveNotRestored.isEmpty()) << op.name << ": " << listOf(r).toStdString();
    EXPECT_FALSE(sim::displayFrozen(rig.instrument.state)) << op.name << ": a fault-free transfer leaves the live A-scan";
    EXPECT_FALSE(rig.instrument.state.remote) << op.name << ": and remote mode";
    // Only an instrument that cannot clear points leaves the item's in its own set-up, and
    // says so; otherwise a fault-free transfer shows no box.
    for (const auto& m : rig.dialogs.messages)
        for (const QString& line : m.text.split(QStringLiteral("\r\n")))
            EXPECT_TRUE(!mode.acceptsBareList && line.startsWith(QLatin1String("string 6310 ")))
                << op.name << ": a fault-free transfer shows no box but the points kept: " << m.text.toStdString();
    EXPECT_LE(rig.dialogs.messages.size(), 1u);
    for (const QString& line : rig.sent())
        if (!ref.commands.contains(line.left(3)))
            ref.commands << line.left(3);
    // The commands answered with a value, whose replies the garbled cases spoil.
    Rig probe(op.model, mode);
    probe.prepare(op.kind);
    for (const QString& cmd : ref.commands) {
        std::string reply;
        for (const auto& part : probe.instrument.engine.handle(cmd.toStdString()))
            reply += part.bytes;
        if (reply.size() > 3 && reply.find(',') != std::string::npos)
            ref.valueReads << cmd;
    }
    ref.record = rig.pcArray(op.kind)[kSource];
    if (op.upload)
        ref.stored = rig.memory(op.kind).at(target);
    ref.live = rig.instrument.state.live;
    return ref;
}

QString category(const QString& outcome)
{
    if (outcome.startsWith(QLatin1String("WRONG")))
        return QStringLiteral("wrong");
    if (outcome.contains(QLatin1String(" unconfirmed")) || outcome.contains(QLatin1String(", may be ")))
        return QStringLiteral("unconfirmed");
    // "complete: live: ..." lists what the live settings could not give or take back.
    if (outcome == QLatin1String("complete") || outcome.startsWith(QLatin1String("complete (")))
        return QStringLiteral("complete");
    if (outcome.startsWith(QLatin1String("listed")) || outcome.startsWith(QLatin1String("complete:")))
        return QStringLiteral("listed");
    return QStringLiteral("failed");
}

// The garbled reply a value read gets, in turn over the commands: its kind, and whether
// once (the one more send must heal it) or always.
struct Garbling {
    sim::FaultKind kind;
    int times;
};
// A note is free text: only a reply longer than its field shows it garbled.
Garbling garblingOf(const QString& cmd, qsizetype i)
{
    constexpr sim::FaultKind kinds[] = {sim::FaultKind::NotANumber, sim::FaultKind::ExtraField, sim::FaultKind::CutShort};
    const bool note = cmd.size() == 3 && cmd.startsWith(u"RN");
    return {note ? sim::FaultKind::ExtraField : kinds[i % 3], (i / 3) % 2 == 0 ? 0 : 1};
}

// How long the link waits for cmd's reply: the handshake's half second, the memory
// actions' grace, the raw replies' longer timeout, else the default.
int timeoutOf(const QString& cmd)
{
    if (cmd == command::kRemoteOn || cmd == command::kLocal)
        return static_cast<int>(kHandshakeTimeoutSeconds * 1000);
    if (cmd == command::kPanelActionDone || cmd == command::kALogActionDone)
        return kDefaultTimeoutMs + kCompletionGraceMs;
    for (const QLatin1String raw : {command::kModel, command::kPanelList, command::kALogList, command::kReadDacPoints,
                                    command::kReadTcgPoints, command::kReadWaveform, command::kReadDacCurve,
                                    command::kReadAvgCurve, command::kReadALogTcgCurve, command::kReadPanelTcgCurve,
                                    command::kReadTimeStamp})
        if (cmd == raw)
            return kSpecialTimeoutMs;
    return kDefaultTimeoutMs;
}
// A late reply comes this long after the link gave up on it: after the closing's
// handshake has waited its half second, while the link pauses before sending it.
constexpr int kLateByMs = kPreWaitMs + kCommandGapMs / 2;
constexpr int kNoiseBytes = 2;

using SweepParam = std::tuple<Operation, Mode>;

// "panel_download__generation_0_bare_list_refused"
std::string caseName(const ::testing::TestParamInfo<SweepParam>& info)
{
    std::string n = std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    for (char& c : n)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return n;
}

} // namespace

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
    if (const QByteArray path = qgetenv("TOVU_SWEEP_TABLE"); !path.isEmpty()) {
        QFile file(QString::fromLocal8Bit(path));
        if (file.open(QIODevice::Append | QIODevice::Text))
            QTextStream(&file) << table.join(u'\n') << u'\n' << summary;
    }
    std::printf("%s", summary.toLocal8Bit().constData());
}

INSTANTIATE_TEST_SUITE_P(OneSlot, RefusalSweep, ::testing::Combine(::testing::ValuesIn(kOperations), ::testing::ValuesIn(kModes)),
                         caseName);

namespace {

// The memory-action commands of an operation and the faults that can leave an action
// registered on the instrument: refused always, unanswered, the reply lost, late, noise,
// misheard.
struct ActionFault {
    const char* name;
    sim::FaultKind kind;
    int times;
};
constexpr ActionFault kActionFaults[] = {
    {"refused always", sim::FaultKind::Nak, 0},   {"unanswered", sim::FaultKind::Silence, 0},
    {"lost", sim::FaultKind::Lost, 1},            {"late", sim::FaultKind::Delay, 1},
    {"noise", sim::FaultKind::Garbage, 0},        {"misheard", sim::FaultKind::Misheard, 0},
};
constexpr const char* kActionCommands[] = {"WPS", "WSM", "ADP", "WAS", "WAM", "AWS", "ADA"};

// A registered action on the instrument, as a box names it ("string 6349 [string 152 11] [string 152]").
bool leftActionNamed(const QString& box, bool panel, const sim::RegisteredAction& a)
{
    if (a.action == sim::MemoryAction::None)
        return true;
    const QString kind = QStringLiteral("string %1").arg(panel ? 152 : 153);
    const int sentence = a.location == 0                        ? 6352
                         : a.action == sim::MemoryAction::Store  ? 6349
                         : a.action == sim::MemoryAction::Recall ? 6351
                                                                 : 6350;
    return box.contains(QStringLiteral("string %1 [%2 %3] [%2]").arg(sentence).arg(kind).arg(a.location));
}

} // namespace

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
    if (const QByteArray path = qgetenv("TOVU_SWEEP_TABLE"); !path.isEmpty()) {
        QFile file(QString::fromLocal8Bit(path));
        if (file.open(QIODevice::Append | QIODevice::Text))
            QTextStream(&file) << table.join(u'\n') << u'\n' << summary;
    }
    std::printf("%s", summary.toLocal8Bit().constData());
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
};

using ValueParam = SweepParam;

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
        named += static_cast<int>(differing.size());
        table << QStringLiteral("%1\t%2\t%3\t%4 | end %5\tstored otherwise: %6")
                     .arg(QLatin1String(op.name), QLatin1String(mode.name), QLatin1String(e.name), j.outcome, j.end,
                          differing.join(u' '));
    }
    EXPECT_GT(named, 5) << "the edits change what the slot holds";
    if (const QByteArray path = qgetenv("TOVU_SWEEP_TABLE"); !path.isEmpty()) {
        QFile file(QString::fromLocal8Bit(path));
        if (file.open(QIODevice::Append | QIODevice::Text))
            QTextStream(&file) << table.join(u'\n') << u'\n';
    }
}

namespace {
constexpr Operation kUploads[] = {kOperations[2], kOperations[3], kOperations[6], kOperations[7]};
}

INSTANTIATE_TEST_SUITE_P(OneSlot, ValueSweep, ::testing::Combine(::testing::ValuesIn(kUploads), ::testing::ValuesIn(kModes)),
                         caseName);
