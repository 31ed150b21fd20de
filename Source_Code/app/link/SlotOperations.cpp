#include "app/link/SlotOperations.h"

#include "platform/text/NumberText.h"
#include "app/link/CommandPrimitive.h"
#include "app/link/Commands.h"
#include "app/link/CurvesAndWaveforms.h"
#include "app/link/LinkError.h"
#include "app/link/ModelIdentification.h"
#include "app/link/ParameterGroups.h"
#include "app/link/Refusals.h"
#include "app/link/ReplyParsing.h"
#include "app/resources/StringIds.h"

#include <stdexcept>

namespace tovu::link {

namespace ids = resources::ids;

namespace {

constexpr int kPanelWord = 152;
constexpr int kALogWord = 153;

QString location(int n) { return platform::text::numberText(static_cast<long long>(n)); }

QString actionArg(MemoryAction a)
{
    return platform::text::numberText(static_cast<long long>(a));
}

const char* actionName(MemoryAction a)
{
    switch (a) {
    case MemoryAction::STORE: return "STORE";
    case MemoryAction::RECALL: return "RECALL";
    case MemoryAction::DELETE: return "DELETE";
    }
    return "";
}

bool listGiven(const QString& list) { return list.size() > 1; }

// Whether the command that met this error may have been carried out all the same.
bool mayHaveActed(const LinkError& e)
{
    const LinkErrorKind k = e.kind();
    return k == LinkErrorKind::Timeout || k == LinkErrorKind::BadReply || k == LinkErrorKind::PortFailure;
}

// The registration of a memory action ("WSM", "WAM" with the action), sent once. Taken, or
// answered unclearly, the instrument holds it (or may) until a completion carries it out:
// the link records it for the instrument as it goes (MemoryActionTrace.h).
bool registerAction(LinkContext& ctx, const QString& cmd, MemoryAction action)
{
    return sendForAnswer(ctx, cmd, actionArg(action), 1) == Answer::Taken;
}

// The completion of a memory action ("ADP", "ADA"): sent once more when refused (the action
// is still outstanding then) or answered unclearly, as any write. Done only when
// acknowledged: then nothing is left registered. A completion whose answer never came clear,
// or came too late, may have done the action: unconfirmed runs then, before the timeout
// raises.
Answer completeAction(LinkContext& ctx, const QString& cmd, const ActionUnconfirmed& unconfirmed)
{
    Answer answer = Answer::Unclear;
    try {
        answer = sendForAnswer(ctx, cmd, QString(), 2);
    } catch (const LinkError& e) {
        if (mayHaveActed(e) && unconfirmed)
            unconfirmed();
        throw;
    }
    if (answer == Answer::Unclear && unconfirmed)
        unconfirmed();
    return answer;
}

// A recall the instrument did, or may have done, makes the item's settings live: whether
// they hold DAC or TCG points is known only once read, so until then they may.
void livePointsUnknownAfter(LinkContext& ctx, MemoryAction action)
{
    if (action == MemoryAction::RECALL)
        for (LinkContext::LivePoints& p : ctx.livePoints) {
            p.mayHold = true;
            p.known = false;
        }
}

// What a memory action leaves recorded for the instrument is written to the settings as it
// ends, however it ends (done, refused, a link error, a cancel): before any box says it.
class SettleOnExit {
public:
    explicit SettleOnExit(LinkContext& ctx) : ctx_(ctx) {}
    ~SettleOnExit() { ctx_.leftActions.settle(ctx_.connectedInstrument()); }
    SettleOnExit(const SettleOnExit&) = delete;
    SettleOnExit& operator=(const SettleOnExit&) = delete;

private:
    LinkContext& ctx_;
};

// Sends cmd & arg until it is acknowledged, at most tries times.
bool untilAck(LinkContext& ctx, const QString& cmd, const QString& arg, int tries)
{
    return sendForAnswer(ctx, cmd, arg, tries) == Answer::Taken;
}

int actionWords(MemoryAction a)
{
    switch (a) {
    case MemoryAction::STORE: return ids::ActionStore;
    case MemoryAction::RECALL: return ids::ActionRecall;
    case MemoryAction::DELETE: break;
    }
    return ids::ActionDelete;
}

// What the instrument did not acknowledge: the command, and which action on which slot.
QString what(const LinkContext& ctx, MemoryAction a, const QString& cmd, int n, bool panel)
{
    const auto sentence = panel ? ids::ActionOnPanel : ids::ActionOnALog;
    return items::fill(ctx.strings, sentence, cmd, ctx.strings.GetResString(actionWords(a)), QString::number(n));
}

// The occupancy of the selected location ("RST" / "RAT"). A state the instrument refuses
// to give is no state: the location counts neither as empty nor as occupied.
bool selectedOccupied(LinkContext& ctx, const QString& cmd, const QString& source, int n)
{
    const RefusalsAside aside(ctx);
    const QString state = readSetting(ctx, cmd);
    if (state == kNotAvailable && ctx.refused.contains(cmd))
        throw notAcknowledged(ctx.strings, source, items::fill(ctx.strings, ids::AtLocation, cmd, QString::number(n)));
    return NumericValue(state) != 0;
}

} // namespace

MemoryAction memoryActionOf(const QString& action)
{
    for (const MemoryAction a : {MemoryAction::STORE, MemoryAction::RECALL, MemoryAction::DELETE})
        if (action == QLatin1String(actionName(a)))
            return a;
    throw std::invalid_argument("unknown memory action " + action.toStdString());
}

bool PanelSlotUsed(LinkContext& ctx, int n, const QString& list)
{
    if (listGiven(list))
        return slotListed(list, n);
    if (!untilAck(ctx, command::kSelectPanel, location(n), kSelectTries))
        throw notAcknowledged(ctx.strings, QStringLiteral("PanelSlotUsed"), command::kSelectPanel + location(n));
    return selectedOccupied(ctx, command::kPanelState, QStringLiteral("PanelSlotUsed"), n);
}

bool ALogSlotUsed(LinkContext& ctx, int n, const QString& list)
{
    if (listGiven(list))
        return slotListed(list, n);
    // A location the instrument does not let us select is not known to be empty.
    if (!untilAck(ctx, command::kSelectALog, location(n), kSelectTries))
        throw notAcknowledged(ctx.strings, QStringLiteral("ALogSlotUsed"), command::kSelectALog + location(n));
    return selectedOccupied(ctx, command::kALogState, QStringLiteral("ALogSlotUsed"), n);
}

void PanelMemoryAction(LinkContext& ctx, MemoryAction action, int n, const ActionConfirmed& confirmed,
                       const ActionUnconfirmed& unconfirmed)
{
    const QString source = QStringLiteral("PanelMemoryAction");
    const SettleOnExit settle(ctx);
    // The instrument's gate A is read around the action as the instrument expects; the
    // values go to a scratch record so no item in memory is touched. Neither those reads nor
    // the action's own commands are the item's: their notes are set aside.
    items::DFDRecord scratch;
    Answer done = Answer::Unclear;
    {
        const RefusalsAside aside(ctx);
        bool acted = false;
        for (int round = 0; round < kActionRounds && !acted; ++round) {
            if (!untilAck(ctx, command::kSelectPanel, location(n), 1))
                continue;
            readGateInto(ctx, scratch, 0);
            acted = registerAction(ctx, command::kPanelAction, action);
        }
        if (!acted)
            throw notAcknowledged(ctx.strings, source, what(ctx, action, command::kPanelAction + actionArg(action), n, true));
        const auto maybe = [&] {
            livePointsUnknownAfter(ctx, action);
            if (unconfirmed)
                unconfirmed();
        };
        done = completeAction(ctx, command::kPanelActionDone, maybe);
    }
    if (done == Answer::Taken) {
        livePointsUnknownAfter(ctx, action);
        if (confirmed)
            confirmed();
    }
    {
        const RefusalsAside aside(ctx);
        readGateInto(ctx, scratch, 0);
    }
    if (done != Answer::Taken)
        throw notAcknowledged(ctx.strings, source, what(ctx, action, command::kPanelActionDone, n, true));
}

void ALogMemoryAction(LinkContext& ctx, MemoryAction action, int n, int idx, const ActionConfirmed& confirmed,
                      const ActionUnconfirmed& unconfirmed)
{
    const QString source = QStringLiteral("ALogMemoryAction");
    const SettleOnExit settle(ctx);
    if (action == MemoryAction::STORE)
        ctx.store.workItem(idx);
    {
        // The action's commands (the waveform among them) are not the item's values.
        const RefusalsAside aside(ctx);
        bool acted = false;
        for (int round = 0; round < kActionRounds && !acted; ++round) {
            if (!untilAck(ctx, command::kSelectALog, location(n), 1))
                continue;
            acted = registerAction(ctx, command::kALogAction, action);
        }
        if (!acted)
            throw notAcknowledged(ctx.strings, source, what(ctx, action, command::kALogAction + actionArg(action), n, false));
        if (action == MemoryAction::STORE && !WriteALogWaveform(ctx, idx))
            throw notAcknowledged(ctx.strings, source, what(ctx, action, command::kWriteWaveform, n, false));
        // As for panels, only an acknowledged completion is a done action: a refused STORE
        // stored nothing, and a refused RECALL left the live settings live.
        const auto maybe = [&] {
            livePointsUnknownAfter(ctx, action);
            if (unconfirmed)
                unconfirmed();
        };
        if (completeAction(ctx, command::kALogActionDone, maybe) != Answer::Taken)
            throw notAcknowledged(ctx.strings, source, what(ctx, action, command::kALogActionDone, n, false));
    }
    livePointsUnknownAfter(ctx, action);
    if (confirmed)
        confirmed();
    // The store is done once "ADA" acknowledged it; a screen that does not return to the
    // live trace is said by the closing steps, which ask once more (displayMayHold).
    if (action == MemoryAction::STORE) {
        const RefusalsAside aside(ctx);
        if (untilAck(ctx, command::kAfterALogWork, QStringLiteral(" 0"), kSelectTries))
            ctx.displayMayHold = false;
    }
}

namespace {

resources::Sentence<1> leftActionWords(const LeftAction& left)
{
    if (left.slot == 0)
        return ids::LeftEraseRegistered;
    switch (static_cast<MemoryAction>(left.action)) {
    case MemoryAction::STORE: return ids::LeftStoreRegistered;
    case MemoryAction::RECALL: return ids::LeftRecallRegistered;
    case MemoryAction::DELETE: break;
    }
    return ids::LeftDeleteRegistered;
}

} // namespace

QStringList leftActionNotes(LinkContext& ctx)
{
    QStringList out;
    const InstrumentIdentity instrument = ctx.connectedInstrument();
    for (const int memory : {kPanelMemory, kALogMemory}) {
        const std::optional<LeftAction> left = ctx.leftActions.left(instrument, memory);
        if (!left || left->told)
            continue;
        const QString kind = ctx.strings.GetResString(memory == kPanelMemory ? kPanelWord : kALogWord);
        const QString slot = left->slot > 0 ? QString::number(left->slot) : QStringLiteral("?");
        const QString registered = left->slot == 0 ? items::fill(ctx.strings, leftActionWords(*left), kind)
                                                   : items::fill(ctx.strings, leftActionWords(*left), kind + u' ' + slot);
        // Kept for this instrument alone, the program keeps its word; kept for every
        // instrument that identifies itself alike, it can keep it only while it works with
        // this one.
        out << registered + u' '
                   + (instrument.serial ? items::fill(ctx.strings, ids::LeftNotCompleted, kind)
                                        : items::fill(ctx.strings, ids::LeftNoSerial, kind, instrument.key));
        ctx.leftActions.told(instrument, memory);
    }
    ctx.leftActions.settle(instrument);
    return out;
}

} // namespace tovu::link
