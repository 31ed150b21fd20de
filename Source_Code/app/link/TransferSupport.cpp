#include "app/link/TransferSupport.h"

#include "app/link/CommandPrimitive.h"
#include "app/link/Commands.h"
#include "app/link/Connection.h"
#include "app/link/ParameterGroups.h"
#include "app/link/RecordTransfer.h"
#include "app/link/RefusalNames.h"
#include "app/link/Refusals.h"
#include "app/link/SlotOperations.h"
#include "app/resources/StringIds.h"

#include <set>

namespace tovu::link {

namespace {

constexpr int kSavingString = 562;
constexpr int kRestoringString = 563;

} // namespace

QString kindText(const LinkContext& ctx, SlotKind kind)
{
    return ctx.strings.GetResString(kind == SlotKind::Panel ? kPanelString : kALogString);
}

QString slotStatus(const TransferEnv& env, int actionString, SlotKind kind, int slot)
{
    return env.link.strings.GetResString(actionString) + u' ' + kindText(env.link, kind) + u' ' + QString::number(slot);
}

void switchOffDisplayModes(LinkContext& ctx)
{
    for (const QLatin1String cmd : {command::kWriteHud, command::kWriteDacMode, command::kWriteTcgMode})
        writeSetting(ctx, cmd, QStringLiteral("0"));
}

QStringList takeRefusals(LinkContext& ctx, QStringList* unreadable)
{
    QStringList out;
    out.swap(ctx.refused);
    if (unreadable)
        unreadable->swap(ctx.unreadable);
    ctx.unreadable.clear();
    return out;
}

QStringList takeKeptPoints(LinkContext& ctx)
{
    QStringList out;
    out.swap(ctx.keptPoints);
    return out;
}

void fileItemNotes(TransferReport& report, int slot, CommandNotes notes, QStringList keptPoints)
{
    if (!notes.unreadable.isEmpty())
        report.unreadable[slot] = std::move(notes.unreadable);
    if (!notes.refused.isEmpty())
        report.refused[slot] = std::move(notes.refused);
    if (!notes.unconfirmed.isEmpty())
        report.unconfirmedWrites[slot] = std::move(notes.unconfirmed);
    if (!notes.sentInstead.empty())
        report.sentInstead[slot] = std::move(notes.sentInstead);
    if (!keptPoints.isEmpty())
        report.keptPoints[slot] = std::move(keptPoints);
}

QStringList saveLiveSettings(TransferEnv& env)
{
    env.wait.setMessage(env.link.strings.GetResString(kSavingString));
    env.wait.showModeless();
    takeRefusals(env.link);
    env.link.lastTaken.clear();  // the live set-up read now is what the instrument holds
    ReadPanelSettings(env.link, 0);
    env.wait.hide();
    const QStringList refused = takeRefusals(env.link);
    env.link.liveUnread = refused;
    return refused;
}

namespace {

// The commands of notes, each once, in order; a setting record 0 holds as "N/A" is none
// the live set-up has to get back (or its refused read says so already).
QStringList commandsOf(const std::vector<ValueSent>& values)
{
    QStringList out;
    for (const ValueSent& v : values)
        if (!out.contains(v.command) && v.kind != ValueSent::Kind::NotAvailable)
            out << v.command;
    return out;
}

void addNew(QStringList& to, const QStringList& from)
{
    for (const QString& s : from)
        if (!to.contains(s))
            to << s;
}

// The writes a whole restore sends (command and argument), learnt without the instrument
// from the state the restore began in.
QStringList rehearsedRestore(LinkContext& ctx, const LinkContext::LivePoints (&livePointsAtStart)[2])
{
    const items::DFDRecord record0 = ctx.store.workItem(0);
    LinkContext::LivePoints livePoints[2] = {ctx.livePoints[0], ctx.livePoints[1]};
    const QStringList keptPoints = ctx.keptPoints;
    const CommandNotes notes = takeNotes(ctx);
    QStringList* const log = ctx.writeLog;
    QStringList plan;
    ctx.livePoints[0] = livePointsAtStart[0];
    ctx.livePoints[1] = livePointsAtStart[1];
    ctx.dryRun = true;
    ctx.writeLog = &plan;
    try {
        switchOffDisplayModes(ctx);
        WritePanelSettings(ctx, 0);
    } catch (...) {
        // What it reached is what is known.
    }
    ctx.dryRun = false;
    ctx.writeLog = log;
    ctx.store.workItem(0) = record0;
    ctx.livePoints[0] = livePoints[0];
    ctx.livePoints[1] = livePoints[1];
    ctx.keptPoints = keptPoints;
    ctx.refused = notes.refused;
    ctx.unconfirmed = notes.unconfirmed;
    ctx.sentInstead = notes.sentInstead;
    ctx.unreadable = notes.unreadable;
    return plan;
}

} // namespace

void restoreLiveSettings(TransferEnv& env, TransferReport& report, bool* anyTaken)
{
    LinkContext& ctx = env.link;
    env.wait.setMessage(ctx.strings.GetResString(kRestoringString));
    env.wait.showModeless();
    takeNotes(ctx);
    takeKeptPoints(ctx);
    const LinkContext::LivePoints livePointsAtStart[2] = {ctx.livePoints[0], ctx.livePoints[1]};
    QStringList taken;
    QStringList unsent;
    const auto account = [&] {
        ctx.writeLog = nullptr;
        const CommandNotes notes = takeNotes(ctx);
        // A point list of the live set-up that could not be read leaves its whole group
        // unwritten: those settings stay as the transfer left them.
        if (report.liveNotRestored.contains(command::kReadDacPoints))
            addNew(report.liveNotRestored, pointGroupWrites(true));
        if (report.liveNotRestored.contains(command::kReadTcgPoints) && ctx.store.workItem(0).ModelIndex >= kTcgWriteFromModel)
            addNew(report.liveNotRestored, pointGroupWrites(false));
        addNew(report.liveNotRestored, notes.refused);
        addNew(report.liveNotRestored, unsent);
        addNew(report.liveNotRestored, commandsOf(notes.sentInstead));
        addNew(report.liveUnconfirmed, notes.unconfirmed);
        // Points the instrument cannot clear stay in its live set-up, their mode off.
        for (const QString& curve : takeKeptPoints(ctx)) {
            addNew(report.liveKeptPoints, {curve});
            if (const QString& of = ctx.livePoints[curve == QLatin1String("DAC") ? 0 : 1].of; !of.isEmpty())
                report.liveKeptPointsOf[curve] = of;
        }
        if (anyTaken)
            *anyTaken = !taken.isEmpty();
    };
    ctx.writeLog = &taken;
    try {
        switchOffDisplayModes(ctx);
        WritePanelSettings(ctx, 0, &unsent);
    } catch (...) {
        account();
        // Part of the set-up is back: each setting a whole restore writes that the
        // instrument did not take is named (the one whose answer never came among those not
        // confirmed). When nothing is back, the closing notes say so instead.
        if (!taken.isEmpty()) {
            QStringList notBack;
            for (const QString& write : rehearsedRestore(ctx, livePointsAtStart)) {
                const QString cmd = write.left(3);
                if (!taken.contains(write) && !report.liveUnconfirmed.contains(cmd))
                    notBack << cmd;
            }
            addNew(report.liveNotRestored, notBack);
        }
        try {
            env.wait.hide();
        } catch (...) {
        }
        throw;
    }
    env.wait.hide();
    account();
}

namespace {

// One sentence for several slots: kind, blank, their numbers ("Panel 3, 5").
QString slotsSentence(const TransferEnv& env, resources::Sentence<2> string, SlotKind kind, const std::vector<int>& slotNumbers)
{
    QStringList numbers;
    for (const int s : slotNumbers)
        numbers << QString::number(s);
    return items::fill(env.link.strings, string, kindText(env.link, kind), numbers.join(QStringLiteral(", ")));
}

// A value the slot holds instead, as the box shows it: blanks only are none (empty).
std::optional<QString> keptText(const ValueSent& v)
{
    if (!v.kept || v.kept->trimmed().isEmpty())
        return std::nullopt;
    return v.kept->trimmed();
}

// "Gain [WGN]: nothing was sent ...", one per value, joined.
QString sentInsteadText(const LinkContext& ctx, const std::vector<ValueSent>& values)
{
    const int model = ctx.store.workItem(0).ModelIndex;
    QStringList parts;
    for (const ValueSent& v : values) {
        const QString name = refusalName(ctx.strings, model, v.command);
        const std::optional<QString> kept = keptText(v);
        const bool unsentNothing = v.kind == ValueSent::Kind::Nothing;
        // What the slot holds instead: what the program sent for it on another path, the
        // instrument's value that could not be read, the instrument's value, blanks, or its own
        // value, unknown.
        if ((unsentNothing || v.kind == ValueSent::Kind::NotAvailable) && kept && !v.keptFrom.isEmpty()) {
            const QString from = refusalName(ctx.strings, model, QLatin1Char('W') + v.keptFrom);
            parts << (unsentNothing ? items::fill(ctx.strings, resources::ids::NothingSentOtherwise, name, *kept, from)
                                    : items::fill(ctx.strings, resources::ids::NotAvailableSentOtherwise, name, *kept, from));
            continue;
        }
        if ((unsentNothing || v.kind == ValueSent::Kind::NotAvailable) && v.keptUnread) {
            parts << (unsentNothing ? items::fill(ctx.strings, resources::ids::NothingSentUnread, name)
                                    : items::fill(ctx.strings, resources::ids::NotAvailableUnread, name));
            continue;
        }
        switch (v.kind) {
        case ValueSent::Kind::Nothing:
            parts << (kept ? items::fill(ctx.strings, resources::ids::NothingSentKept, name, *kept)
                           : items::fill(ctx.strings, kNothingSentString, name));
            break;
        case ValueSent::Kind::NotAvailable: {
            parts << (kept                 ? items::fill(ctx.strings, resources::ids::NotAvailableKept, name, *kept)
                      : v.kept.has_value() ? items::fill(ctx.strings, resources::ids::NotAvailableBlank, name)
                                           : items::fill(ctx.strings, resources::ids::NotAvailableNotSent, name));
            break;
        }
        case ValueSent::Kind::NotAValue:
            parts << items::fill(ctx.strings, resources::ids::NotAValueNotSent, name, v.sent);
            break;
        case ValueSent::Kind::Text: parts << items::fill(ctx.strings, kSentAsString, name, v.sent); break;
        case ValueSent::Kind::Points:
            parts << items::fill(ctx.strings, kPointsSentString, name, QString::number(v.points), QString::number(v.of));
            break;
        case ValueSent::Kind::NotConverted: parts << items::fill(ctx.strings, kNotConvertedString, name); break;
        case ValueSent::Kind::WithoutPoints: parts << items::fill(ctx.strings, kWithoutPointsString, name); break;
        case ValueSent::Kind::WithoutDetection:
            parts << items::fill(ctx.strings, kWithoutDetectionString, name);
            break;
        }
    }
    return parts.join(QStringLiteral("; "));
}

int notesTitleString(SlotKind kind, bool upload)
{
    if (upload)
        return kind == SlotKind::Panel ? kPanelsStoredWithNotesString : kALogsStoredWithNotesString;
    return kind == SlotKind::Panel ? kPanelsReadWithNotesString : kALogsReadWithNotesString;
}

} // namespace

QStringList refusedLines(const LinkContext& ctx, const QString& item, const QStringList& commands, bool upload,
                         const QStringList& unreadable)
{
    QStringList refused, notRead;
    for (const QString& c : commands)
        (unreadable.contains(c) ? notRead : refused) << c;
    const int model = ctx.store.workItem(0).ModelIndex;
    QStringList out;
    if (!refused.isEmpty())
        out << item + u' '
                   + items::fill(ctx.strings, upload ? kStoredRefusedString : kReadRefusedString, refusalNames(ctx.strings, model, refused));
    if (!notRead.isEmpty())
        out << item + u' ' + items::fill(ctx.strings, resources::ids::ReadUnreadable, refusalNames(ctx.strings, model, notRead));
    return out;
}

QStringList transferNotes(const TransferEnv& env, SlotKind kind, const TransferReport& report, bool upload)
{
    const items::StringSource& strings = env.link.strings;
    const int model = env.link.store.workItem(0).ModelIndex;
    const auto itemText = [&](int slot) { return kindText(env.link, kind) + u' ' + QString::number(slot); };
    QStringList lines;
    if (!report.failed.empty())
        lines << slotsSentence(env, upload ? kNotStoredString : kNotRecalledString, kind, report.failed);
    // The item's values, after the statement of what the slot holds: "stored" only where the
    // instrument confirmed the store (or read where it confirmed the recall); where it may
    // hold the item, they are what it holds if it does.
    const auto itemLines = [&](int slot, bool confirmed) {
        const QString item = itemText(slot);
        const auto unreadable = report.unreadable.find(slot);
        if (const auto it = report.refused.find(slot); it != report.refused.end()) {
            if (confirmed)
                lines << refusedLines(env.link, item, it->second, upload,
                                      unreadable != report.unreadable.end() ? unreadable->second : QStringList());
            else
                lines << items::fill(strings, resources::ids::MayHoldRefused, item, refusalNames(strings, model, it->second));
        }
        if (const auto it = report.unconfirmedWrites.find(slot); it != report.unconfirmedWrites.end()) {
            const QString names = refusalNames(strings, model, it->second);
            lines << (confirmed ? item + u' ' + items::fill(strings, kStoredUnconfirmedString, names)
                                : items::fill(strings, resources::ids::MayHoldUnconfirmed, item, names));
        }
        if (const auto it = report.sentInstead.find(slot); it != report.sentInstead.end()) {
            const QString values = sentInsteadText(env.link, it->second);
            lines << (confirmed ? item + u' ' + items::fill(strings, kSentInsteadString, values)
                                : items::fill(strings, resources::ids::MayHoldSentInstead, item, values));
        }
        if (const auto it = report.keptPoints.find(slot); it != report.keptPoints.end())
            for (const QString& curve : it->second)
                lines << items::fill(strings, confirmed ? kKeptPointsString : resources::ids::MayHoldKeptPoints, item, curve);
    };
    if (!report.unconfirmed.empty()) {
        if (upload) {
            for (const int slot : report.unconfirmed) {
                const auto source = report.itemOf.find(slot);
                lines << items::fill(strings, kMayBeStoredString, itemText(source != report.itemOf.end() ? source->second : slot), itemText(slot));
                itemLines(slot, false);
            }
        } else {
            lines << slotsSentence(env, kMayBeRecalledString, kind, report.unconfirmed);
        }
    }
    if (!report.storedWhenLinkFailed.isEmpty())
        lines << items::fill(strings, kStoredBeforeLinkFailedString, report.storedWhenLinkFailed);
    std::set<int> noted;  // the items done with something to say, in slot order
    for (const auto& [slot, commands] : report.refused)
        noted.insert(slot);
    for (const auto& [slot, commands] : report.unconfirmedWrites)
        noted.insert(slot);
    for (const auto& [slot, values] : report.sentInstead)
        noted.insert(slot);
    for (const auto& [slot, kept] : report.keptPoints)
        noted.insert(slot);
    for (const int slot : report.unconfirmed)
        noted.erase(slot);
    for (const int slot : noted)
        itemLines(slot, true);
    if (!report.liveNotRestored.isEmpty())
        lines << items::fill(strings, kLiveNotRestoredString, refusalNames(strings, model, report.liveNotRestored));
    if (!report.liveUnconfirmed.isEmpty())
        lines << items::fill(strings, kLiveUnconfirmedString, refusalNames(strings, model, report.liveUnconfirmed));
    if (!report.liveSetUpOf.isEmpty()) {
        for (const QString& curve : report.liveKeptPoints) {
            const auto of = report.liveKeptPointsOf.find(curve);
            lines << items::fill(strings, kLiveKeptPointsString, of != report.liveKeptPointsOf.end() ? of->second : report.liveSetUpOf, curve);
        }
    }
    if (!report.skippedSettings.isEmpty())
        lines << strings.GetResString(kSkippedSettingsString) + kCrLf + report.skippedSettings.join(kCrLf);
    if (!report.closingError.isEmpty())
        lines << report.closingError;
    lines << report.closing.lines(strings, report.liveSetUpOf);
    return lines;
}

void reportRefusals(TransferEnv& env, SlotKind kind, const TransferReport& report, bool upload,
                    const QString& errorTitle)
{
    const QStringList lines = transferNotes(env, kind, report, upload);
    if (lines.isEmpty())
        return;
    const bool slotsLeftUndone = !report.failed.empty() || !report.unconfirmed.empty();
    const QString title = slotsLeftUndone ? errorTitle : env.link.strings.GetResString(notesTitleString(kind, upload));
    env.dialogs.message(lines.join(kCrLf), title, LinkIcon::Exclamation);
}

namespace {

// The closing steps one after another. After a link error the next step first asks for a
// fresh handshake; once the instrument does not answer one, no step runs any more.
class ClosingRun {
public:
    ClosingRun(LinkContext& ctx, bool linkLost) : ctx_(ctx), handshake_(linkLost) {}

    // False when the step did not run to its end or was skipped.
    template <typename Step>
    bool run(Step&& step) noexcept
    {
        if (dead_)
            return false;
        if (handshake_) {
            // The same instrument, with nothing done on it in between: what is known of its
            // live point lists, who it is and where its memories stand still holds.
            const LinkContext::LivePoints known[2] = {ctx_.livePoints[0], ctx_.livePoints[1]};
            const std::optional<InstrumentIdentity> instrument = ctx_.instrument;
            const std::optional<int> selected[2] = {ctx_.selected[0], ctx_.selected[1]};
            try {
                OpenComm(ctx_);
                ctx_.livePoints[0] = known[0];
                ctx_.livePoints[1] = known[1];
                ctx_.instrument = instrument;
                ctx_.selected[0] = selected[0];
                ctx_.selected[1] = selected[1];
                handshake_ = false;
                answered_ = true;
            } catch (...) {
                dead_ = true;
                return false;
            }
        }
        try {
            step();
            return true;
        } catch (const LinkError& e) {
            if (firstError_.isEmpty())
                firstError_ = e.Source() + kCrLf + e.Description();
        } catch (...) {
        }
        handshake_ = true;
        return false;
    }
    bool answered() const { return answered_; }
    // The first link error a step met ("WriteComm", CR LF, "Communication error executing ...").
    const QString& firstError() const { return firstError_; }

private:
    LinkContext& ctx_;
    bool handshake_;
    bool dead_ = false;
    bool answered_ = false;
    QString firstError_;
};

// "WFP 0", once more when refused or unclear: the display is live once the instrument took it.
void returnToLiveTrace(LinkContext& ctx)
{
    if (sendForAnswer(ctx, command::kAfterALogWork, QStringLiteral("0"), 2) == Answer::Taken)
        ctx.displayMayHold = false;
}

} // namespace

void closeTransfer(TransferEnv& env, const ClosingSteps& steps, TransferReport& report) noexcept
{
    LinkContext& ctx = env.link;
    ctx.Active = true;
    try {
        ctx.unloadTransferDialog();
    } catch (...) {
    }
    takeNotes(ctx);  // an unfinished item's, gone with it
    ClosingRun closing(ctx, steps.linkLost);
    // Nothing of the live set-up is back until the instrument took a write of the restore.
    bool anyBack = !steps.liveSaved;
    const auto restore = [&] {
        if (!steps.liveSaved)
            return;
        closing.run([&] { restoreLiveSettings(env, report, &anyBack); });
    };
    if (steps.restoreFirst)
        restore();
    if (steps.connected) {
        closing.run([&] {
            WriteComm(ctx, steps.kind == SlotKind::Panel ? command::kSelectPanel : command::kSelectALog,
                      QStringLiteral("1"));
        });
        if (steps.kind == SlotKind::ALog)
            closing.run([&] { returnToLiveTrace(ctx); });
    }
    if (!steps.restoreFirst)
        restore();
    const bool local = CloseComm(ctx);
    report.closing.displayMayBeFrozen = ctx.displayMayHold;
    report.closing.liveMayBeItems = !anyBack && !report.liveSetUpOf.isEmpty();
    report.closing.remoteMayBeOn = !local && (steps.connected || closing.answered());
    report.closing.actionsLeft = leftActionNotes(ctx);
    // After a transfer that ran to its end, a link error of its closing is told with what
    // it left undone; after an error, that error is the one told.
    if (!steps.linkLost)
        report.closingError = closing.firstError();
}

void tellClosingNotes(LinkDialogs& dialogs, const items::StringSource& strings, const ClosingNotes& closing,
                      const QString& title)
{
    if (closing.any())
        dialogs.message(closing.appendedTo(QString(), strings, QString()), title, LinkIcon::Exclamation);
}

void endTransferWithError(TransferEnv& env, const QString& title, SlotKind kind, bool upload, TransferReport& report)
{
    QString message = report.errorSource + kCrLf + report.errorText;
    // A failed download keeps none of the items it read, so their refusals are not told;
    // the items an upload stored stay on the instrument, and so does what it refused.
    TransferReport told = report;
    if (!upload) {
        told.refused.clear();
        told.keptPoints.clear();
    }
    if (const QStringList notes = transferNotes(env, kind, told, upload); !notes.isEmpty())
        message += kCrLf + kCrLf + notes.join(kCrLf);
    env.dialogs.message(message, title, LinkIcon::Critical);
    env.host.setBusy(false);
}

} // namespace tovu::link
