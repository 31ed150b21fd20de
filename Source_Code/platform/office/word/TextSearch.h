#pragma once

#include <QString>
#include <functional>
#include <utility>
#include <vector>

namespace tovu::platform::word {

// What a search looks for, with Word's two options: case and whole words.
struct TextSearch {
    QString text;
    bool matchCase = false;
    bool wholeWord = false;

    // The matches in text from left to right, none overlapping another: [start, end). A
    // match has the search text at its place, every character of it one that usable allows,
    // no combining mark right behind it, and (for whole words) neither neighbour a letter,
    // digit or combining mark. Characters are code points, a pair of surrogates one letter
    // like any other; a search text holding half a pair finds nothing. Costs the length of
    // text plus that of the search text, whatever they hold.
    std::vector<std::pair<int, int>> matches(const QString& text, const std::function<bool(int)>& usable) const;
};

}  // namespace tovu::platform::word
