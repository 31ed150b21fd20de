#include "app/link/UploadEngine.h"

#include "app/link/CommandPrimitive.h"
#include "app/link/Commands.h"
#include "app/link/Connection.h"
#include "app/link/CurvesAndWaveforms.h"
#include "app/link/MemoryState.h"
#include "app/link/RecordTransfer.h"
#include "app/link/SlotOperations.h"
#include "app/resources/StringIds.h"

#include <cstdint>

namespace tovu::link {

namespace {

constexpr int kUploadString = 516;

// The model question, asked for the first record to be written whose model differs from
// the instrument's of the last connection. False when the user declines.
bool modelAccepted(TransferEnv& env, SlotKind kind, const std::vector<UploadPair>& pairs)
{
    LinkContext& ctx = env.link;
    for (const auto& [source, target] : pairs) {
        if (!ctx.store.workItem(source).InUse || SameModelAsRecord0(ctx, source))
            continue;
        const QString question = ctx.strings.GetResString(kDifferentModelString);
        const QString text = kind == SlotKind::Panel ? kindText(ctx, kind) + QString::number(source) + QStringLiteral(": ")
                                                           + kCrLf + question
                                                     : question;
        return env.dialogs.askYesNo(text, ctx.strings.GetResString(kTitleString), LinkIcon::Question);
    }
    return true;
}

void store(LinkContext& ctx, SlotKind kind, int source, int target, const ActionConfirmed& confirmed,
           const ActionUnconfirmed& unconfirmed)
{
    if (kind == SlotKind::Panel)
        PanelMemoryAction(ctx, MemoryAction::STORE, target, confirmed, unconfirmed);
    else
        ALogMemoryAction(ctx, MemoryAction::STORE, target, source, confirmed, unconfirmed);
}

// The slot holds the item once the instrument confirmed the store: green, ticked, occupied,
// with what the instrument refused of it so far, did not confirm, or got otherwise than the
// item has it (the notes stay in ctx until the store ends; the memory action's own commands
// leave none).
void slotStored(TransferEnv& env, SlotKind kind, int target, TransferReport& report)
{
    LinkContext& ctx = env.link;
    fileItemNotes(report, target, {ctx.refused, ctx.unconfirmed, ctx.sentInstead, ctx.unreadable}, takeKeptPoints(ctx));
    paintSlot(ctx, kind, target, SlotColour::Green);
    if (bankOfSlot(kind, target) == shownBank(env, kind))
        env.host.DFD_Tick(treeNodeOfLabel(kind, labelOfSlot(kind, target)));
    if (kind == SlotKind::Panel)
        ctx.store.PanelOccupied.at(static_cast<std::size_t>(target)) = true;
    else
        ctx.store.ALogOccupied.at(static_cast<std::size_t>(target)) = true;
    report.transferred.push_back(target);
}

// The instrument did not confirm the store: the slot may hold the item now, or what it held
// before. Not ticked; the item's notes are kept, as they hold if it was stored.
void slotMayBeStored(LinkContext& ctx, SlotKind kind, int target, TransferReport& report)
{
    fileItemNotes(report, target, takeNotes(ctx), takeKeptPoints(ctx));
    report.unconfirmed.push_back(target);
    ctx.setStatusText(QStringLiteral(" ")
                      + items::fill(ctx.strings, resources::ids::SlotMayBeStoredStatus, kindText(ctx, kind), QString::number(target)));
}

void slotNotStored(LinkContext& ctx, SlotKind kind, int target, TransferReport& report)
{
    takeNotes(ctx);
    takeKeptPoints(ctx);
    paintSlot(ctx, kind, target, SlotColour::Red);
    report.failed.push_back(target);
    ctx.setStatusText(QStringLiteral(" ")
                      + items::fill(ctx.strings, resources::ids::SlotNotStoredStatus, kindText(ctx, kind), QString::number(target)));
}

void uploadSlot(TransferEnv& env, SlotKind kind, int source, int target, bool overwriteAll, TransferReport& report)
{
    LinkContext& ctx = env.link;
    paintSlot(ctx, kind, target, SlotColour::Yellow);
    if (!ctx.store.workItem(source).InUse) {
        paintSlot(ctx, kind, target, SlotColour::Red);
        report.empty.push_back(source);
        return;
    }
    ctx.setStatusText(slotStatus(env, kUploadString, kind, source));
    const std::optional<bool> used = slotState(ctx, kind, target, QString());
    if (!used) {
        slotNotStored(ctx, kind, target, report);
        return;
    }
    if (*used && !overwriteAll) {
        const QString text = kindText(ctx, kind) + QString::number(target) + QStringLiteral(": ") + kCrLf
                             + ctx.strings.GetResString(kOverwriteOneString);
        if (!env.dialogs.askYesNo(text, ctx.strings.GetResString(kTitleString), LinkIcon::Question)) {
            paintSlot(ctx, kind, target, SlotColour::Green);
            report.declined.push_back(target);
            return;
        }
    }
    takeNotes(ctx);
    takeKeptPoints(ctx);
    report.itemOf[target] = source;
    const QString item = kindText(ctx, kind) + u' ' + QString::number(target);
    const ItemInWork inWork(ctx, item);
    // The live set-up holds this item's settings once the instrument took one of its
    // commands, or may have (a write whose answer never came clear); until then it is still
    // what it was.
    const std::uint64_t takenBefore = ctx.acknowledgedReplies;
    bool stored = false;
    bool mayBeStored = false;
    try {
        switchOffDisplayModes(ctx);
        report.skippedSettings << WritePanelSettings(ctx, source);
        if (kind == SlotKind::ALog)
            ctx.displayMayHold = true;  // the store's trace, until "WFP 0"
        store(
            ctx, kind, source, target,
            [&] {
                stored = true;
                slotStored(env, kind, target, report);
            },
            [&] { mayBeStored = true; });
    } catch (const LinkError& e) {
        const bool answerLost = e.kind() == LinkErrorKind::Timeout || e.kind() == LinkErrorKind::PortFailure;
        if (ctx.acknowledgedReplies != takenBefore || answerLost || !ctx.unconfirmed.isEmpty())
            report.liveSetUpOf = item;
        if (stored) {
            report.storedWhenLinkFailed = item;
            throw;
        }
        if (mayBeStored) {
            slotMayBeStored(ctx, kind, target, report);
            if (e.kind() != LinkErrorKind::NotAcknowledged)
                throw;
            return;
        }
        if (e.kind() != LinkErrorKind::NotAcknowledged)
            throw;
        slotNotStored(ctx, kind, target, report);
        return;
    }
    report.liveSetUpOf = item;
    // Stored all the same: an instrument refuses settings its model lacks, and the commands
    // after the store may still be refused.
    // (What was filed when the store was confirmed is part of these.)
    fileItemNotes(report, target, takeNotes(ctx), {});
}

TransferReport upload(TransferEnv& env, SlotKind kind, int first, int last, int single)
{
    LinkContext& ctx = env.link;
    const QString title = ctx.strings.GetResString(kind == SlotKind::Panel ? resources::ids::WriteAllPanelsError
                                                                            : resources::ids::WriteAllALogsError);
    TransferReport report;
    const std::vector<UploadPair> pairs = uploadPairs(env, kind, first, last, single);
    if (pairs.empty()) {
        report.completed = true;  // nothing in the memory's range to write
        return report;
    }
    if (!modelAccepted(env, kind, pairs))
        return report;
    bool overwriteAll = false;
    if (first != last)
        overwriteAll = env.dialogs.askYesNo(ctx.strings.GetResString(kOverwriteAllString),
                                            ctx.strings.GetResString(kTitleString), LinkIcon::Question);
    ClosingSteps closing{kind};
    closing.restoreFirst = true;
    const bool worked = attemptTransfer(report, [&] {
        env.host.setBusy(true);
        ctx.displayMayHold = false;  // this transfer's account
        OpenComm(ctx);
        closing.connected = true;
        ctx.loadTransferDialog();
        report.liveNotRestored = saveLiveSettings(env);
        closing.liveSaved = true;
        TransferScope transfer(ctx);
        std::vector<int> targets;
        for (const auto& p : pairs)
            targets.push_back(p.second);
        CheckMemoryState(env, kind, targets);
        int bank = -1;
        for (const auto& [source, target] : pairs) {
            if (bankOfSlot(kind, target) != bank) {
                bank = bankOfSlot(kind, target);
                captionBank(ctx, kind, bank);
            }
            uploadSlot(env, kind, source, target, overwriteAll, report);
        }
    });
    closing.linkLost = !worked;
    closeTransfer(env, closing, report);
    if (!worked) {
        endTransferWithError(env, title, kind, true, report);
        return report;
    }
    report.completed = true;
    env.host.setBusy(false);
    reportRefusals(env, kind, report, true, title);
    return report;
}

} // namespace

TransferReport UploadPanels(TransferEnv& env, int first, int last, int single)
{
    return upload(env, SlotKind::Panel, first, last, single);
}

TransferReport UploadALogs(TransferEnv& env, int first, int last, int single)
{
    return upload(env, SlotKind::ALog, first, last, single);
}

} // namespace tovu::link
