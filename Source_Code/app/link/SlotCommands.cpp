#include "app/link/SlotCommands.h"

#include "app/link/CommandPrimitive.h"
#include "app/link/Commands.h"
#include "app/link/Connection.h"
#include "app/link/LinkError.h"
#include "app/link/ModelIdentification.h"
#include "app/link/SlotOperations.h"
#include "app/link/TransferSlots.h"
#include "app/link/TransferSupport.h"
#include "app/resources/StringIds.h"

namespace tovu::link {

namespace {

constexpr int kLastALogNode = kFirstALogNode + kALogsPerBank - 1;

// Runs body inside one connection; failures end in one box and a closed link. The box
// ends with confirmedNote when body set it (an action the instrument confirmed before the
// link failed, or one it may have done without confirming), then with what the closing
// could not do (remote mode maybe still on); a command that went well says that in a box
// of its own.
template <typename Body>
bool withLink(TransferEnv& env, const QString& title, const QString& confirmedNote, Body&& body)
{
    LinkContext& ctx = env.link;
    ctx.Active = true;
    env.host.setBusy(true);
    bool done = false;
    bool handshake = false;
    QString error;
    try {
        OpenComm(ctx);
        handshake = true;
        body();
        done = true;
    } catch (const LinkError& e) {
        error = e.Source() + kCrLf + e.Description();
    } catch (const std::exception& e) {
        error = QStringLiteral("TOVU") + kCrLf + QString::fromLocal8Bit(e.what());
    }
    ClosingNotes closing = leaveRemoteMode(ctx, handshake);
    env.host.setBusy(false);
    if (done) {
        tellClosingNotes(env.dialogs, ctx.strings, closing, title);
        return true;
    }
    // What became of the action goes with it, before what the closing could not do.
    QStringList outcome = closing.actionsLeft;
    closing.actionsLeft.clear();
    if (!confirmedNote.isEmpty())
        outcome.prepend(confirmedNote);
    if (!outcome.isEmpty())
        error += kCrLf + kCrLf + outcome.join(kCrLf);
    env.dialogs.message(closing.appendedTo(error, ctx.strings, QString()), title, LinkIcon::Critical);
    return false;
}

bool erase(TransferEnv& env, SlotKind kind)
{
    const QString title = env.link.strings.GetResString(kind == SlotKind::Panel ? resources::ids::PanelEraseTitle
                                                                                 : resources::ids::ALogEraseTitle);
    if (!env.dialogs.askYesNo(env.link.strings.GetResString(kEraseQuestionString), title, LinkIcon::None))
        return false;
    // The memory is erased once the instrument confirmed the delete of location 0.
    bool erased = false;
    QString note;
    const auto confirmed = [&] {
        erased = true;
        note = env.link.strings.GetResString(kErasedBeforeLinkFailedString);
    };
    const auto unconfirmed = [&] { note = env.link.strings.GetResString(kMayBeErasedString); };
    withLink(env, title, note, [&] {
        identifyInstrument(env.link);
        if (kind == SlotKind::Panel)
            PanelMemoryAction(env.link, MemoryAction::DELETE, 0, confirmed, unconfirmed);
        else
            ALogMemoryAction(env.link, MemoryAction::DELETE, 0, 0, confirmed, unconfirmed);
        // The closing completion, which carries out whatever panel action the instrument holds
        // registered: left out while that may be one this program left on this instrument,
        // which the user did not ask for now (its box said so when it was left).
        if (!env.link.leftActions.left(env.link.connectedInstrument(), kPanelMemory))
            WriteComm(env.link, command::kPanelActionDone, QString());
    });
    return erased;
}

// Acts on the node's slot when the instrument holds something there.
bool onSlot(TransferEnv& env, int node, MemoryAction action)
{
    const std::optional<NodeSlot> ns = slotOfNode(env, node);
    if (!ns)
        return false;
    LinkContext& ctx = env.link;
    // The action is done once the instrument confirmed it, whatever fails after.
    bool confirmed = false;
    QString note;
    const QString item = ctx.strings.GetResString(ns->panel ? kPanelString : kALogString) + u' ' + QString::number(ns->slot);
    const bool deleting = action == MemoryAction::DELETE;
    const auto onConfirmed = [&] {
        confirmed = true;
        note = items::fill(ctx.strings, deleting ? kDeletedBeforeLinkFailedString : kRecalledBeforeLinkFailedString, item);
    };
    const auto onUnconfirmed = [&] {
        note = items::fill(ctx.strings, deleting ? kMayBeDeletedString : kMayBeRecalledOnTreeString, item);
    };
    const bool done = withLink(env, ctx.strings.GetResString(kTitleString), note, [&] {
        // What it may leave registered, and what it replaces, is the instrument's.
        identifyInstrument(ctx);
        if (!(ns->panel ? PanelSlotUsed(ctx, ns->slot, QString()) : ALogSlotUsed(ctx, ns->slot, QString())))
            return;
        if (ns->panel)
            PanelMemoryAction(ctx, action, ns->slot, onConfirmed, onUnconfirmed);
        else
            ALogMemoryAction(ctx, action, ns->slot, 0, onConfirmed, onUnconfirmed);
    }) || confirmed;
    if (done && action == MemoryAction::DELETE) {
        env.host.markNodeEmpty(node);
        auto& occupied = ns->panel ? env.link.store.PanelOccupied[static_cast<std::size_t>(ns->slot)]
                                   : env.link.store.ALogOccupied[static_cast<std::size_t>(ns->slot)];
        occupied = false;
    }
    return done;
}

} // namespace

std::optional<NodeSlot> slotOfNode(const TransferEnv& env, int node)
{
    if (node >= kFirstPanelNode && node <= kLastPanelNode) {
        const int slot = shownBank(env, SlotKind::Panel) * kPanelsPerBank + node - kFirstPanelNode + 1;
        if (slot <= env.link.store.MaxPanels)
            return NodeSlot{true, slot};
    } else if (node >= kFirstALogNode && node <= kLastALogNode) {
        const int slot = shownBank(env, SlotKind::ALog) * kALogsPerBank + node - kFirstALogNode + 1;
        if (slot <= env.link.store.MaxALogs)
            return NodeSlot{false, slot};
    }
    return std::nullopt;
}

bool MnuEraseALOGS_Click(TransferEnv& env) { return erase(env, SlotKind::ALog); }
bool MnuErasePanels_Click(TransferEnv& env) { return erase(env, SlotKind::Panel); }

bool PopUpmnuDeleteItem_Click(TransferEnv& env, int node) { return onSlot(env, node, MemoryAction::DELETE); }
bool PopUpmnuRecallItem_Click(TransferEnv& env, int node) { return onSlot(env, node, MemoryAction::RECALL); }

} // namespace tovu::link
