#include "app/link/TransferSupport.h"

#include "app/link/CommandPrimitive.h"
#include "app/link/Commands.h"
#include "app/link/Connection.h"
#include "app/link/RecordTransfer.h"
#include "app/link/RefusalNames.h"
#include "app/link/Refusals.h"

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

QStringList takeRefusals(LinkContext& ctx)
{
    QStringList out;
    out.swap(ctx.refused);
    return out;
}

QStringList takeKeptPoints(LinkContext& ctx)
{
    QStringList out;
    out.swap(ctx.keptPoints);
    return out;
}

QStringList saveLiveSettings(TransferEnv& env)
{
    env.wait.setMessage(env.link.strings.GetResString(kSavingString));
    env.wait.showModeless();
    takeRefusals(env.link);
    ReadPanelSettings(env.link, 0);
    env.wait.hide();
    return takeRefusals(env.link);
}

QStringList restoreLiveSettings(TransferEnv& env)
{
    env.wait.setMessage(env.link.strings.GetResString(kRestoringString));
    env.wait.showModeless();
    takeRefusals(env.link);
    takeKeptPoints(env.link);
    switchOffDisplayModes(env.link);
    QStringList unsent;
    WritePanelSettings(env.link, 0, &unsent);
    env.wait.hide();
    // Points the instrument cannot clear stay in its live set-up with their mode as it
    // was: nothing the user gets is changed by them, so they are no restore problem.
    takeKeptPoints(env.link);
    return takeRefusals(env.link) + unsent;
}

namespace {

QString failedSlotsSentence(const TransferEnv& env, SlotKind kind, const std::vector<int>& failed, bool upload)
{
    QStringList numbers;
    for (const int s : failed)
        numbers << QString::number(s);
    const QString sentence = upload ? QStringLiteral("The instrument did not store %1 %2.")
                                    : QStringLiteral("The instrument refused to recall %1 %2; those PC records are unchanged.");
    return sentence.arg(kindText(env.link, kind), numbers.join(QStringLiteral(", ")));
}

int notesTitleString(SlotKind kind, bool upload)
{
    if (upload)
        return kind == SlotKind::Panel ? kPanelsStoredWithNotesString : kALogsStoredWithNotesString;
    return kind == SlotKind::Panel ? kPanelsReadWithNotesString : kALogsReadWithNotesString;
}

} // namespace

QString refusedLine(const LinkContext& ctx, const QString& item, const QStringList& commands, bool upload)
{
    const QString sentence = ctx.strings.GetResString(upload ? kStoredRefusedString : kReadRefusedString);
    return item + u' ' + sentence.arg(refusalNames(ctx.strings, ctx.store.workItem(0).ModelIndex, commands));
}

QStringList transferNotes(const TransferEnv& env, SlotKind kind, const TransferReport& report, bool upload)
{
    const items::StringSource& strings = env.link.strings;
    const int model = env.link.store.workItem(0).ModelIndex;
    QStringList lines;
    if (!report.failed.empty())
        lines << failedSlotsSentence(env, kind, report.failed, upload);
    if (!report.storedWhenLinkFailed.isEmpty())
        lines << strings.GetResString(kStoredBeforeLinkFailedString).arg(report.storedWhenLinkFailed);
    std::set<int> noted;  // the items with something to say, in slot order
    for (const auto& [slot, commands] : report.refused)
        noted.insert(slot);
    for (const auto& [slot, kept] : report.keptPoints)
        noted.insert(slot);
    for (const int slot : noted) {
        const QString item = kindText(env.link, kind) + u' ' + QString::number(slot);
        if (const auto it = report.refused.find(slot); it != report.refused.end())
            lines << refusedLine(env.link, item, it->second, upload);
        if (const auto it = report.keptPoints.find(slot); it != report.keptPoints.end())
            for (const QString& curve : it->second)
                lines << strings.GetResString(kKeptPointsString).arg(item, curve);
    }
    if (!report.liveNotRestored.isEmpty())
        lines << strings.GetResString(kLiveNotRestoredString).arg(refusalNames(strings, model, report.liveNotRestored));
    if (!report.skippedSettings.isEmpty())
        lines << QStringLiteral("These settings could not be sent and were left out:") + kCrLf
                     + report.skippedSettings.join(kCrLf);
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
    const QString title =
        report.failed.empty() ? env.link.strings.GetResString(notesTitleString(kind, upload)) : errorTitle;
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
            try {
                OpenComm(ctx_);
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

// "WFP 0", once more when refused: true when the instrument took it.
bool returnToLiveTrace(LinkContext& ctx)
{
    for (int send = 0; send < 2; ++send)
        if (WriteComm(ctx, command::kAfterALogWork, QStringLiteral("0")) == kAck)
            return true;
    return false;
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
    takeRefusals(ctx);  // an unfinished item's, gone with it
    ClosingRun closing(ctx, steps.linkLost);
    bool restored = !steps.liveSaved;
    const auto restore = [&] {
        if (!steps.liveSaved)
            return;
        restored = closing.run([&] { report.liveNotRestored << restoreLiveSettings(env); });
        if (restored)
            return;
        report.liveNotRestored << takeRefusals(ctx);  // those refused before the link failed
        try {
            env.wait.hide();
        } catch (...) {
        }
    };
    if (steps.restoreFirst)
        restore();
    bool unfrozen = steps.kind != SlotKind::ALog;
    if (steps.connected) {
        closing.run([&] {
            WriteComm(ctx, steps.kind == SlotKind::Panel ? command::kSelectPanel : command::kSelectALog,
                      QStringLiteral("1"));
        });
        if (steps.kind == SlotKind::ALog)
            closing.run([&] { unfrozen = returnToLiveTrace(ctx); });
    }
    if (!steps.restoreFirst)
        restore();
    const bool local = CloseComm(ctx);
    report.closing.displayMayBeFrozen = report.displayHeld && !unfrozen;
    report.closing.liveMayBeItems = !restored && !report.liveSetUpOf.isEmpty();
    report.closing.remoteMayBeOn = !local && (steps.connected || closing.answered());
    // After a transfer that ran to its end, a link error of its closing is told with what
    // it left undone; after an error, that error is the one told.
    if (!steps.linkLost && report.closing.any())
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
