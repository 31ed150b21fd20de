#pragma once
// The link follows what the instrument holds of its memory actions through every command of
// them that goes out, whoever sends it: the location selected ("WPS"/"WAS"), a registration
// ("WSM"/"WAM") that the instrument took or may have taken, a completion ("ADP"/"ADA") it
// acknowledged. What this program leaves registered is recorded for the instrument of the
// connection (LeftActions.h), so no command changes it unseen.

#include "app/link/LinkContext.h"

#include <QString>

namespace tovu::link {

// How the instrument answered: acknowledged, refused, or neither (no answer, one too late,
// noise): it may have been carried out.
enum class MemoryReply { Taken, Refused, Unclear };

// One command of the program's that went out, with its answer.
void followMemoryCommand(LinkContext& ctx, const QString& cmd, const QString& arg, MemoryReply reply);

// The memory (kPanelMemory, kALogMemory) a memory-action command works on, or -1 for any
// other command.
int memoryOfCommand(const QString& cmd);
// A completion or a registration: the instrument that acknowledges one ends the action left
// in that memory.
bool endsLeftAction(const QString& cmd);

} // namespace tovu::link
