// Texts of a story written with '|' for its paragraph marks, compared as the block rule's
// tests need it: what an edit kept of a text, in order, with marks added around it.
#pragma once

#include <QString>

namespace tovu::test {

// Whether after is before with paragraph marks ('|') added, and nothing else.
inline bool addsMarksOnly(const QString& after, const QString& before)
{
    qsizetype matched = 0;
    for (const QChar c : after) {
        if (matched < before.size() && c == before.at(matched))
            ++matched;
        else if (c != QLatin1Char('|'))
            return false;
    }
    return matched == before.size();
}

}  // namespace tovu::test
