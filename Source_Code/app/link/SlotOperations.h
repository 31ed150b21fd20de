#pragma once
// Operations on single instrument memory locations: is a location occupied, and the
// memory actions STORE, RECALL and DELETE on panels and ALogs. Every repetition is
// bounded; an instrument that keeps refusing ends the operation with a NotAcknowledged
// link error, so no failure passes for success.

#include "app/link/LinkContext.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace tovu::link {

// list: the raw "APL"/"AWL" reply for a banked instrument, else empty. A list of at most
// one character counts as empty, and then the instrument is asked about the location.
bool PanelSlotUsed(LinkContext& ctx, int n, const QString& list);
bool ALogSlotUsed(LinkContext& ctx, int n, const QString& list);

enum class MemoryAction { STORE, RECALL, DELETE };
// "STORE", "RECALL", "DELETE"; anything else is a std::invalid_argument.
MemoryAction memoryActionOf(const QString& action);

// Called once the instrument confirmed the action (acknowledged its completion): the
// action is done on the instrument from then on, even when a command the operation sends
// after it (the gate A read of a panel, the frame pointer after an ALog store) fails.
using ActionConfirmed = std::function<void()>;
// Called when the completion went out but the instrument did not confirm it: its reply
// never came, came after the timeout, or was no acknowledgement even when sent once more.
// The action may have been done. The operation then ends with the error that stopped it
// (a timeout), or with NotAcknowledged.
using ActionUnconfirmed = std::function<void()>;

// Selects panel location n and runs the action on it, completed by "ADP". Location 0
// with DELETE erases the whole panel memory.
void PanelMemoryAction(LinkContext& ctx, MemoryAction action, int n, const ActionConfirmed& confirmed = {},
                       const ActionUnconfirmed& unconfirmed = {});
// Selects ALog location n and runs the action; a STORE uploads the waveform of record
// idx and ends with "WFP 0" (refused, it is noted: the item is stored all the same; taken,
// the display is live again: LinkContext::displayMayHold).
void ALogMemoryAction(LinkContext& ctx, MemoryAction action, int n, int idx, const ActionConfirmed& confirmed = {},
                      const ActionUnconfirmed& unconfirmed = {});

// The actions this program left registered on the instrument of the connection
// (LinkContext::leftActions) and has not yet said so: one sentence each, that the
// instrument may carry it out at its next completion, and what ends it. Each is said once,
// and the record remembers that.
QStringList leftActionNotes(LinkContext& ctx);

constexpr int kSelectTries = 5;   // "WPS" of the slot test, "WFP" after a store
constexpr int kActionRounds = 3;  // select and act, for both memories

} // namespace tovu::link
