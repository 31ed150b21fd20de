#pragma once
// What the sweeps of the link against the simulator's instrument logic share: the
// operations and instruments swept, the rig, the fault-free reference of an operation, and
// the judgement of a transfer and of the instrument's end state against its box.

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

namespace tovu::link::test::sweep {


struct Operation {
    const char* name;
    int model;
    SlotKind kind;
    bool upload;
};

inline void PrintTo(const Operation& op, std::ostream* os) { *os << op.name; }

inline constexpr Operation kOperations[] = {
    {"panel download, generation 0", 15, SlotKind::Panel, false},
    {"ALog download, generation 0", 15, SlotKind::ALog, false},
    {"panel upload, generation 0", 15, SlotKind::Panel, true},
    {"ALog upload, generation 0", 15, SlotKind::ALog, true},
    {"panel download, generation 1", 21, SlotKind::Panel, false},
    {"ALog download, generation 1", 21, SlotKind::ALog, false},
    {"panel upload, generation 1", 21, SlotKind::Panel, true},
    {"ALog upload, generation 1", 21, SlotKind::ALog, true},
};

inline constexpr int kSource = 1;  // always occupied on the simulator

// An instrument with one item, the seeded item of slot 1, so each case starts from the
// same memory without seeding hundreds of traces again.
inline sim::InstrumentSetup oneItemSetup(int model)
{
    sim::InstrumentSetup s = TransferFixture::setupOf(model);
    s.seedMemory = false;
    return s;
}

inline const sim::InstrumentState& seeded(int model)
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
inline constexpr Mode kModes[] = {{"bare list refused", false}, {"bare list accepted", true}};
inline void PrintTo(const Mode& m, std::ostream* os) { *os << m.name; }

// settingsFolder: the settings an earlier run of the program left (the program started again).
struct Rig : TransferFixture {
    Rig(int model, const Mode& mode, const QString& settingsFolder = {}) : TransferFixture(oneItemSetup(model), settingsFolder)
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

inline bool holdsStatusText(const QString& t)
{
    return t == QLatin1String("NACK") || t == QLatin1String("ACK") || t.contains(QLatin1String(sim::kGarbledText))
           || std::any_of(t.begin(), t.end(), [](QChar c) { return c.unicode() < 0x20; });
}

// The text fields of a record that hold a status word or a control byte.
inline QStringList statusTexts(const items::DFDRecord& r)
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
inline QString differingFields(const items::DFDRecord& a, const items::DFDRecord& b)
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
inline bool onlyAbsentParts(const items::DFDRecord& got, const items::DFDRecord& want)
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
inline QStringList commandsOf(const std::vector<ValueSent>& values)
{
    QStringList out;
    for (const ValueSent& v : values)
        out << v.command;
    return out;
}

inline QString listOf(const TransferReport& r)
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

inline QString allMessages(const Rig& rig)
{
    QString all;
    for (const auto& m : rig.dialogs.messages)
        all += m.text + u'\n';
    return all;
}

// Whether text names cmd: in brackets after the setting's name, or alone where the grid
// has no name for it.
inline bool names(const QString& text, const QString& cmd)
{
    return text.contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(cmd)));
}

inline bool messageNames(const Rig& rig, const TransferReport& r)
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
inline QStringList commandsFor(const std::string& code)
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
inline std::vector<LiveChange> unexplainedLiveChanges(const sim::Settings& before, const sim::Settings& after,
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
inline QString endState(const Operation& op, const Rig& rig, const TransferReport& r, const sim::Settings& liveBefore,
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

inline Judged judge(const Operation& op, Rig& rig, const Reference& ref, int target)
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

inline Reference referenceOf(const Operation& op, const Mode& mode)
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

inline QString category(const QString& outcome)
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
inline Garbling garblingOf(const QString& cmd, qsizetype i)
{
    constexpr sim::FaultKind kinds[] = {sim::FaultKind::NotANumber, sim::FaultKind::ExtraField, sim::FaultKind::CutShort};
    const bool note = cmd.size() == 3 && cmd.startsWith(u"RN");
    return {note ? sim::FaultKind::ExtraField : kinds[i % 3], (i / 3) % 2 == 0 ? 0 : 1};
}

// How long the link waits for cmd's reply: the handshake's half second, the memory
// actions' grace, the raw replies' longer timeout, else the default.
inline int timeoutOf(const QString& cmd)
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
inline constexpr int kLateByMs = kPreWaitMs + kCommandGapMs / 2;
inline constexpr int kNoiseBytes = 2;

using SweepParam = std::tuple<Operation, Mode>;

// "panel_download__generation_0_bare_list_refused"
// A case's name as gtest takes it: letters and digits, the rest "_".
inline std::string testName(std::string n)
{
    for (char& c : n)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return n;
}

inline std::string caseName(const ::testing::TestParamInfo<SweepParam>& info)
{
    return testName(std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name);
}

// A sweep's table, appended to the file TOVU_SWEEP_TABLE names, and its summary, printed.
inline void tellSweep(const QStringList& table, const QString& summary)
{
    if (const QByteArray path = qgetenv("TOVU_SWEEP_TABLE"); !path.isEmpty()) {
        QFile file(QString::fromLocal8Bit(path));
        if (file.open(QIODevice::Append | QIODevice::Text))
            QTextStream(&file) << table.join(u'\n') << u'\n' << summary;
    }
    std::printf("%s", summary.toLocal8Bit().constData());
}

// The memory-action commands of an operation and the faults that can leave an action
// registered on the instrument: refused always, unanswered, the reply lost, late, noise,
// misheard.
struct ActionFault {
    const char* name;
    sim::FaultKind kind;
    int times;
};
inline constexpr ActionFault kActionFaults[] = {
    {"refused always", sim::FaultKind::Nak, 0},   {"unanswered", sim::FaultKind::Silence, 0},
    {"lost", sim::FaultKind::Lost, 1},            {"late", sim::FaultKind::Delay, 1},
    {"noise", sim::FaultKind::Garbage, 0},        {"misheard", sim::FaultKind::Misheard, 0},
};
inline constexpr const char* kActionCommands[] = {"WPS", "WSM", "ADP", "WAS", "WAM", "AWS", "ADA"};

// A registered action on the instrument, as a box names it: "string 6349 [string 152 11]",
// the erase of a whole memory "string 6352 [string 152]", then what ends it, "string 6370
// [string 152]" (the simulator gives a serial number).
inline bool leftActionNamed(const QString& box, bool panel, const sim::RegisteredAction& a)
{
    if (a.action == sim::MemoryAction::None)
        return true;
    const QString kind = QStringLiteral("string %1").arg(panel ? 152 : 153);
    const QString promise = QStringLiteral(" string 6370 [%1]").arg(kind);
    if (a.location == 0)
        return box.contains(QStringLiteral("string 6352 [%1]").arg(kind) + promise);
    const int sentence = a.action == sim::MemoryAction::Store    ? 6349
                         : a.action == sim::MemoryAction::Recall ? 6351
                                                                 : 6350;
    return box.contains(QStringLiteral("string %1 [%2 %3]").arg(sentence).arg(kind).arg(a.location) + promise);
}

} // namespace tovu::link::test::sweep
