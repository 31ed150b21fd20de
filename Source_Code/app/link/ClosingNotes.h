#pragma once
// What the closing steps of a connection could not do. Every transfer, Get Current Settings
// and the status read end the same way, success or error: the display returned to the live
// A-scan ("WFP 0") where an ALog may have held it, the live set-up put back where it was
// saved, remote mode left ("ALM"). What of these the instrument did not confirm is said in
// the one box of the command, in the operator's words.

#include "app/items/StringSource.h"

#include <QString>
#include <QStringList>

namespace tovu::link {

struct ClosingNotes {
    bool displayMayBeFrozen = false;  // "WFP 0" not confirmed after an ALog was shown or stored
    bool liveMayBeItems = false;      // the live set-up not (wholly) put back after an item went through it
    bool remoteMayBeOn = false;       // "ALM" not confirmed after the instrument had entered remote mode
    // The memory actions left registered on the instrument, worded (leftActionNotes).
    QStringList actionsLeft;

    bool any() const { return displayMayBeFrozen || liveMayBeItems || remoteMayBeOn || !actionsLeft.isEmpty(); }
    // One sentence per note: the display may still be frozen on item (6300; 6301 when no item
    // is known), the instrument's settings may now be item's (6145), it may still be in remote
    // mode (6302), then the actions left registered. item: "ALog 3", or empty.
    QStringList lines(const items::StringSource& strings, const QString& item) const;
    // A command's box text with the notes' lines after it, past a blank line: box alone when
    // there are none, the lines alone when box is empty.
    QString appendedTo(const QString& box, const items::StringSource& strings, const QString& item) const;
};

inline constexpr auto kLiveMayBeItemsString = resources::sentences::LiveMayBeItems;
inline constexpr auto kDisplayFrozenOnString = resources::sentences::DisplayFrozenOn;
constexpr int kDisplayFrozenString = 6301;
constexpr int kRemoteMayBeOnString = 6302;

} // namespace tovu::link
