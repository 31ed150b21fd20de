/*
 * Runs panel and ALog downloads. download opens the link, saves the live settings, takes the
 * selection, snapshots WorkItems 1.. and stages the target array into them, then calls
 * downloadSlot for each selected slot, writing a bank caption whenever the bank changes.
 * downloadSlot asks slotState whether the slot is used and paints it yellow, then green or red.
 * For a used slot it calls readSlot, which recalls the slot and reads settings, waveform, time
 * stamp, readings and curves into WorkItems(s). Outcomes gather in a TransferReport. Only a
 * completed loop copies WorkItems back into Panels or ALogs; otherwise the snapshot goes back into
 * WorkItems.
 */
#include "app/link/DownloadEngine.h"

#include "app/link/CommandPrimitive.h"
#include "app/link/Commands.h"
#include "app/link/Connection.h"
#include "app/link/CurvesAndWaveforms.h"
#include "app/link/ItemArrays.h"
#include "app/link/MemoryState.h"
#include "app/link/RecordTransfer.h"
#include "app/link/SlotOperations.h"
#include "app/resources/StringIds.h"

namespace tovu::link {

namespace {

// String id passed to slotStatus for each slot's status line.
constexpr int kDownloadString = 517;
constexpr int kPanelSlotWaitMs = 20;   // before each occupied panel

using Records = std::vector<items::DFDRecord>;

// Recalls slot s and reads it into WorkItems(s). False when the instrument did not confirm
// the recall (it refused it, or its answer never came clear); the record is then as it
// was. recalled runs once the instrument confirmed it, maybeRecalled when it may have done
// it without confirming.
bool readSlot(LinkContext& ctx, SlotKind kind, int s, const ActionConfirmed& recalled,
              const ActionUnconfirmed& maybeRecalled)
{
    // The copy taken before the recall lets a NotAcknowledged recall put the record back. Any
    // other LinkError propagates, leaving the record as the recall left it.
    const items::DFDRecord before = ctx.store.workItem(s);
    try {
        if (kind == SlotKind::Panel)
            PanelMemoryAction(ctx, MemoryAction::RECALL, s, recalled, maybeRecalled);
        else
            ALogMemoryAction(ctx, MemoryAction::RECALL, s, s, recalled, maybeRecalled);
    } catch (const LinkError& e) {
        if (e.kind() != LinkErrorKind::NotAcknowledged)
            throw;
        ctx.store.workItem(s) = before;
        return false;
    }
    items::DFDRecord& r = ctx.store.workItem(s);
    // All four flags start false before the reads. InUse and WaveformPresent are set again only
    // after the settings and readings are in.
    r.InUse = r.WaveformPresent = r.DacCurvePresent = r.TcgCurvePresent = false;
    ReadPanelSettings(ctx, s);
    bool waveform = false;
    if (kind == SlotKind::ALog) {
        readItemWaveform(ctx, s);
        // The waveform flag is saved here because WaveformPresent is set again below from this
        // value.
        waveform = ctx.store.workItem(s).WaveformPresent;
        ReadParamTS(ctx, s);
    }
    ReadParamsCDSH(ctx, s);
    items::DFDRecord& done = ctx.store.workItem(s);
    done.editSettings().SlotText = QString::number(s);
    done.InUse = true;
    done.WaveformPresent = waveform;
    // Curves are read last, after InUse is already true.
    readItemCurves(ctx, kind, s);
    return true;
}

// The slot was not read: the instrument refused the recall, or (unconfirmed) may have done
// it without confirming.
void slotFailed(LinkContext& ctx, SlotKind kind, int s, TransferReport& report, bool unconfirmed = false)
{
    // The slot is painted red and filed under unconfirmed or failed, with the matching status
    // line.
    paintSlot(ctx, kind, s, SlotColour::Red);
    (unconfirmed ? report.unconfirmed : report.failed).push_back(s);
    const auto status = unconfirmed ? resources::ids::SlotMayBeRecalledStatus : resources::ids::SlotNotRecalledStatus;
    ctx.setStatusText(QStringLiteral(" ") + items::fill(ctx.strings, status, kindText(ctx, kind), QString::number(s)));
}

void downloadSlot(TransferEnv& env, SlotKind kind, int s, const QString& list, TransferReport& report)
{
    LinkContext& ctx = env.link;
    paintSlot(ctx, kind, s, SlotColour::Yellow);
    ctx.setProgress(0);
    // No answer from slotState is handled as a failed slot; false means the slot is empty.
    const std::optional<bool> used = slotState(ctx, kind, s, list);
    if (!used) {
        slotFailed(ctx, kind, s, report);
        return;
    }
    if (!*used) {
        paintSlot(ctx, kind, s, SlotColour::Red);
        report.empty.push_back(s);
        if (ctx.store.workItem(s).InUse) {
            // The PC item of that number was not replaced, so it stays.
            report.kept.push_back(s);
            ctx.setStatusText(QStringLiteral(" ")
                              + items::fill(ctx.strings, resources::ids::SlotEmptyKeptStatus, kindText(ctx, kind), QString::number(s)));
        }
        return;
    }
    // A used panel first waits 20 ms. A used ALog instead sends kAfterALogWork with "1" and sets
    // displayMayHold.
    if (kind == SlotKind::Panel) {
        ctx.clock.sleepMs(kPanelSlotWaitMs);
    } else {
        ctx.displayMayHold = true;
        WriteComm(ctx, command::kAfterALogWork, QStringLiteral("1"));
    }
    ctx.setStatusText(slotStatus(env, kDownloadString, kind, s));
    takeNotes(ctx);
    // The live set-up is the item's once the instrument confirmed its recall, or may be once
    // it may have done it.
    bool maybe = false;
    // Records the slot as the live set-up's origin: kindText, a blank and the number.
    const auto recalled = [&] { report.liveSetUpOf = kindText(ctx, kind) + u' ' + QString::number(s); };
    const auto maybeRecalled = [&] {
        maybe = true;
        recalled();
    };
    bool read = false;
    {
        // The item is named as in work only for the span of the read; that scope ends before the
        // result is judged.
        const ItemInWork inWork(ctx, kindText(ctx, kind) + u' ' + QString::number(s));
        read = readSlot(ctx, kind, s, recalled, maybeRecalled);
    }
    if (read) {
        paintSlot(ctx, kind, s, SlotColour::Green);
        report.transferred.push_back(s);
        QStringList unreadable;
        // Refusals and unreadable replies gathered during this slot's read are taken, and filed
        // under the slot's number only when there are any.
        if (QStringList refused = takeRefusals(ctx, &unreadable); !refused.isEmpty())
            report.refused[s] = refused;
        if (!unreadable.isEmpty())
            report.unreadable[s] = unreadable;
    } else {
        slotFailed(ctx, kind, s, report, maybe);
    }
}

// WorkItems 1..MaxALogs cleared, then the array of the kind staged at its numbers.
void stage(items::ItemStore& store, SlotKind kind)
{
    // All of 1..MaxALogs are cleared, even for panels, so records past MaxPanels start empty.
    for (int i = 1; i <= store.MaxALogs; ++i)
        store.ClearDFDRecord(i);
    const Records& from = kind == SlotKind::Panel ? store.Panels : store.ALogs;
    const int count = kind == SlotKind::Panel ? store.MaxPanels : store.MaxALogs;
    for (int i = 1; i <= count; ++i)
        store.WorkItems[static_cast<std::size_t>(i)] = from[static_cast<std::size_t>(i)];
}

// The reverse of stage, copying WorkItems 1..count into the kind's array; called only after a
// completed download.
void copyBack(items::ItemStore& store, SlotKind kind)
{
    Records& to = kind == SlotKind::Panel ? store.Panels : store.ALogs;
    const int count = kind == SlotKind::Panel ? store.MaxPanels : store.MaxALogs;
    for (int i = 1; i <= count; ++i)
        to[static_cast<std::size_t>(i)] = store.WorkItems[static_cast<std::size_t>(i)];
}

TransferReport download(TransferEnv& env, SlotKind kind, const std::vector<int>& requested, bool all, int first,
                        int last)
{
    LinkContext& ctx = env.link;
    items::ItemStore& store = ctx.store;
    const QString title = ctx.strings.GetResString(kind == SlotKind::Panel ? resources::ids::GetAllPanelsError
                                                                            : resources::ids::GetAllALogsError);
    TransferReport report;
    ClosingSteps closing{kind};
    std::optional<Records> snapshot;
    // attemptTransfer runs the body and returns whether it ran through. closing records which
    // set-up steps were reached, for closeTransfer.
    const bool worked = attemptTransfer(report, [&] {
        env.host.setBusy(true);
        ctx.displayMayHold = false;  // this transfer's account
        OpenComm(ctx);
        closing.connected = true;
        ctx.loadTransferDialog();
        report.liveNotRestored = saveLiveSettings(env);
        closing.liveSaved = true;
        // The identification above fixed the memory; the selection is taken against it.
        const std::vector<int> selection = all ? downloadSlots(env, kind, first, last) : downloadSlots(env, kind, requested);
        // The snapshot is taken only after the selection, so a failure before this point leaves
        // nothing to restore.
        snapshot.emplace(store.WorkItems.begin() + 1, store.WorkItems.end());
        stage(store, kind);
        TransferScope transfer(ctx);
        CheckMemoryState(env, kind, selection);
        const QString list = occupancyList(ctx, kind);
        // Starting at -1 makes the first slot always write a bank caption.
        int bank = -1;
        for (const int s : selection) {
            if (bankOfSlot(kind, s) != bank) {
                bank = bankOfSlot(kind, s);
                captionBank(ctx, kind, bank);
            }
            downloadSlot(env, kind, s, list, report);
        }
        ctx.setStatusText(QStringLiteral(" ") + ctx.strings.GetResString(resources::ids::DownloadCompleteStatus));
    });
    closing.linkLost = !worked;
    closeTransfer(env, closing, report);
    if (!worked) {
        // Only records 1.. are put back; record 0 is not part of the snapshot.
        if (snapshot)
            std::copy(snapshot->begin(), snapshot->end(), store.WorkItems.begin() + 1);
        endTransferWithError(env, title, kind, false, report);
        return report;
    }
    report.completed = true;
    // For ALogs the document is marked modified both before and after switching to the ALog view.
    env.host.setBusy(false);
    copyBack(store, kind);
    if (kind == SlotKind::Panel) {
        env.host.showPanelsView();
        ctx.pump.doEvents();
        env.host.markModified();
    } else {
        ctx.pump.doEvents();
        env.host.markModified();
        env.host.mnuViewALogs_Click();
        env.host.markModified();
    }
    reportRefusals(env, kind, report, false, title);
    return report;
}

} // namespace

TransferReport DownloadPanels(TransferEnv& env, int first, int last)
{
    // last < 0 expands to MaxPanels. The positions overload passes 0 and 0, which are unused when
    // all is false.
    return download(env, SlotKind::Panel, {}, true, first, last < 0 ? env.link.store.MaxPanels : last);
}

TransferReport DownloadPanels(TransferEnv& env, const std::vector<int>& positions)
{
    return download(env, SlotKind::Panel, positions, false, 0, 0);
}

TransferReport DownloadALogs(TransferEnv& env, int first, int last)
{
    return download(env, SlotKind::ALog, {}, true, first, last < 0 ? env.link.store.MaxALogs : last);
}

TransferReport DownloadALogs(TransferEnv& env, const std::vector<int>& positions)
{
    return download(env, SlotKind::ALog, positions, false, 0, 0);
}

} // namespace tovu::link
