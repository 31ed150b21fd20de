#pragma once

#include "platform/office/word/DocumentModel.h"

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

    // Whether the search text stands in text at pos, every character of it one that
    // usable allows, and (for whole words) neither neighbour a letter or digit.
    bool matchesAt(const QString& text, int pos, const std::function<bool(int)>& usable) const;
    // The matches in text from left to right, none overlapping another: [start, end).
    std::vector<std::pair<int, int>> matches(const QString& text, const std::function<bool(int)>& usable) const;
};

// Replace-all inside the objects of a story's stretch [from, to): the cells of tables (at
// every depth), and tables and paragraphs kept as the file has them, whose text runs are
// edited in their XML, everything else they hold kept, and whose shown text follows. A match
// that crosses runs takes the first run's formatting. Answers the number of matches
// replaced; throws WordError, having changed nothing, when what was kept cannot be edited
// as it shows (its XML unreadable, or not what was read of it).
int replaceInObjects(DocumentModel& model, const Story& story, int from, int to, const TextSearch& search,
                     const QString& replacement);

}  // namespace tovu::platform::word
