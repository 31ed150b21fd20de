#include "app/link/ClosingNotes.h"

namespace tovu::link {

QStringList ClosingNotes::lines(const items::StringSource& strings, const QString& item) const
{
    QStringList out;
    if (displayMayBeFrozen)
        out << (item.isEmpty() ? strings.GetResString(kDisplayFrozenString)
                               : strings.GetResString(kDisplayFrozenOnString).arg(item));
    if (liveMayBeItems && !item.isEmpty())
        out << strings.GetResString(kLiveMayBeItemsString).arg(item);
    if (remoteMayBeOn)
        out << strings.GetResString(kRemoteMayBeOnString);
    return out;
}

} // namespace tovu::link
