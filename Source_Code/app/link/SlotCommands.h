#pragma once
// The memory commands that move no records: erase all ALogs or all panels, and delete or
// recall the slot of a memory-tree node. Each opens the link, acts and closes it; a link
// error or a refusal is reported in one critical box and the link is closed. Every
// repetition on the link is bounded, so none of them can hang.

#include "app/link/TransferHost.h"
#include "app/resources/StringIds.h"

#include <optional>

namespace tovu::link {

// Ask string 129 (titles "ALOG Memory Erase" / "Panel Memory Erase"); Yes erases.
// True when the memory was erased (the instrument confirmed it, even when the link
// failed after; the box says so). An erase the instrument did not confirm (no answer, a
// late one, noise) may have been done: the box says that. The erase ends with a bare "ADP",
// unless a panel action this program left registered may still be held by the instrument
// (its record, LinkContext::leftActions): that completion would carry it out. Each of the
// four commands reads the instrument's identification ("AMD") after the handshake: what
// it leaves registered, and what it ends, is that instrument's.
bool MnuEraseALOGS_Click(TransferEnv& env);
bool MnuErasePanels_Click(TransferEnv& env);

// node: the memory tree's selected node (panel positions 2..21, ALog positions 23..122).
// The slot is the node's position on the page the tree shows. Delete greys the node
// (picture 2) once the slot is empty on the instrument; recall leaves the tree alone.
// True when the command did its work (an empty slot needs none); an action the
// instrument confirmed counts as done when the link fails after it; one it did not confirm
// is not done, and the box says it may be.
bool PopUpmnuDeleteItem_Click(TransferEnv& env, int node);
bool PopUpmnuRecallItem_Click(TransferEnv& env, int node);

struct NodeSlot {
    bool panel;
    int slot;
};
// The slot a tree node shows; nothing for the root, PANELS, ALOGS and unknown nodes.
std::optional<NodeSlot> slotOfNode(const TransferEnv& env, int node);

// The erase question: the tables' own id 129 is in no language library, so the program's
// added id, in every table, asks it in the language chosen (its English text is 129's).
constexpr int kEraseQuestionString = resources::ids::EraseMemoryQuestion;
// Said after the link error when the instrument had confirmed the action before it.
inline constexpr auto kDeletedBeforeLinkFailedString = resources::sentences::DeletedBeforeLinkFailed;
inline constexpr auto kRecalledBeforeLinkFailedString = resources::sentences::RecalledBeforeLinkFailed;
constexpr int kErasedBeforeLinkFailedString = 6343;
// Said when the instrument did not confirm the action: it may have been done.
inline constexpr auto kMayBeDeletedString = resources::sentences::MayBeDeleted;
inline constexpr auto kMayBeRecalledOnTreeString = resources::sentences::MayBeRecalledOnTree;
constexpr int kMayBeErasedString = 6348;

} // namespace tovu::link
