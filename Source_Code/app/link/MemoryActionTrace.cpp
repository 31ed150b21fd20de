/*
 * Maps the memory-action commands to their memory and updates the link context after each one goes
 * out. A selection sets or clears the location selected, a registration is recorded as left on the
 * connected instrument, and an acknowledged completion ends it.
 */
#include "app/link/MemoryActionTrace.h"

#include "app/link/Commands.h"

namespace tovu::link {

namespace {

bool isSelection(const QString& cmd) { return cmd == command::kSelectPanel || cmd == command::kSelectALog; }
bool isRegistration(const QString& cmd) { return cmd == command::kPanelAction || cmd == command::kALogAction; }
bool isCompletion(const QString& cmd) { return cmd == command::kPanelActionDone || cmd == command::kALogActionDone; }

} // namespace

int memoryOfCommand(const QString& cmd)
{
    if (cmd == command::kSelectPanel || cmd == command::kPanelAction || cmd == command::kPanelActionDone)
        return kPanelMemory;
    if (cmd == command::kSelectALog || cmd == command::kALogAction || cmd == command::kALogActionDone)
        return kALogMemory;
    return -1;
}

bool endsLeftAction(const QString& cmd) { return isRegistration(cmd) || isCompletion(cmd); }

void followMemoryCommand(LinkContext& ctx, const QString& cmd, const QString& arg, MemoryReply reply)
{
    const int memory = memoryOfCommand(cmd);
    // Commands of no memory, and any the instrument refused, change nothing recorded.
    if (memory < 0 || reply == MemoryReply::Refused)
        return;
    std::optional<int>& selected = ctx.selected[memory];
    if (isSelection(cmd)) {
        bool number = false;
        const int location = arg.trimmed().toInt(&number);
        // Only a taken selection with a numeric argument is remembered, so an argument " 12" taken
        // gives 12. An unclear reply or a non-numeric argument forgets the location.
        selected = reply == MemoryReply::Taken && number ? std::optional<int>(location) : std::nullopt;
    } else if (isRegistration(cmd)) {
        // Taken, or perhaps: either way the instrument may hold it now, in place of any other.
        bool number = false;
        const int action = arg.trimmed().toInt(&number);
        // Actions outside 0 to 2 are not recorded, and with no location known the slot recorded is
        // -1.
        if (number && action >= 0 && action <= 2)
            ctx.leftActions.registered(ctx.connectedInstrument(), memory, action, selected.value_or(-1));
    } else if (isCompletion(cmd) && reply == MemoryReply::Taken) {
        ctx.leftActions.ended(ctx.connectedInstrument(), memory);
    }
}

} // namespace tovu::link
