#pragma once
// The link's error words and box titles as the program's own English table has them: the
// link's test string tables answer these ids with them, so the tests see the boxes and
// captions an English user sees.

#include "app/resources/OwnStringTable.h"
#include "app/resources/StringIds.h"

#include <QString>
#include <optional>

namespace tovu::link::test {

// The text of id in the program's own English table; empty for an id it lacks.
inline QString ownText(int id)
{
    const TovuStringEntry* e = tovu_find_string(&tovu_own_string_table, id);
    return e ? QString::fromUtf8(e->text, static_cast<qsizetype>(e->length)) : QString();
}

inline std::optional<QString> linkOwnText(int id)
{
    const bool own = (id >= 6460 && id < 6510) || id == resources::ids::AboutCaption || id == resources::ids::ErrorTitle;
    if (!own)
        return std::nullopt;
    const TovuStringEntry* e = tovu_find_string(&tovu_own_string_table, id);
    if (!e)
        return std::nullopt;
    return QString::fromUtf8(e->text, static_cast<qsizetype>(e->length));
}

} // namespace tovu::link::test
