/*
 * Turns the closing flags into the operator's sentences and adds them below a command's box text,
 * separated by CRLF line breaks.
 */
#include "app/link/ClosingNotes.h"

namespace tovu::link {

QStringList ClosingNotes::lines(const items::StringSource& strings, const QString& item) const
{
    QStringList out;
    // Without an item the frozen-display note uses the generic text, and the live set-up note is
    // left out.
    if (displayMayBeFrozen)
        out << (item.isEmpty() ? strings.GetResString(kDisplayFrozenString)
                               : items::fill(strings, kDisplayFrozenOnString, item));
    if (liveMayBeItems && !item.isEmpty())
        out << items::fill(strings, kLiveMayBeItemsString, item);
    if (remoteMayBeOn)
        out << strings.GetResString(kRemoteMayBeOnString);
    out << actionsLeft;
    return out;
}

QString ClosingNotes::appendedTo(const QString& box, const items::StringSource& strings, const QString& item) const
{
    const QString crLf = QStringLiteral("\r\n");
    const QString notes = lines(strings, item).join(crLf);
    if (notes.isEmpty())
        return box;
    // Example: box "X" with one note "A" gives "X\r\n\r\nA".
    return box.isEmpty() ? notes : box + crLf + crLf + notes;
}

} // namespace tovu::link
