#include "platform/office/word/Find.h"

#include "platform/office/word/ObjectReplace.h"

namespace tovu::platform::word {

void Find::clearFormatting()
{
    range_.state()->enter(QStringLiteral("Find.ClearFormatting"));
}

std::vector<std::pair<int, int>> Find::matches() const
{
    const Story& story = range_.story();
    const int from = range_.start();
    const int to = std::max(range_.end(), from);
    // The range's text with a neighbour on either side (a pair of surrogates is one), for
    // whole words and the marks that belong to a letter; only the range's own characters
    // other than objects match.
    const int first = std::max(0, from - 2);
    const QString text = story.text(first, std::min(story.length(), to + 2));
    std::vector<std::pair<int, int>> found = TextSearch{text_, matchCase_, matchWholeWord_}.matches(text, [&](int i) {
        return first + i >= from && first + i < to && text.at(i) != QChar(kObjectChar);
    });
    for (auto& [start, end] : found) {
        start += first;
        end += first;
    }
    return found;
}

bool Find::takesKeptMark(int from, int to) const
{
    const Story& story = range_.story();
    const DocumentModel& model = *range_.state()->model;
    for (int i = from; i < to; ++i)
        if (model.replaceKeepsMark(story, i))
            return true;
    return false;
}

bool Find::execute(ReplaceMode replace)
{
    range_.state()->enter(QStringLiteral("Find.Execute"), text_);
    if (text_.isEmpty())
        return false;
    Story& story = range_.story();
    bool found = false;
    if (replace == ReplaceMode::All) {
        // The tables and kept content of the range first: what cannot be edited there stops
        // the replace before anything has changed.
        DocumentState& state = *range_.state();
        const int from = range_.start();
        if (replaceInObjects(*state.model, story, from, std::max(range_.end(), from), TextSearch{text_, matchCase_, matchWholeWord_},
                             replacement_.text()) > 0) {
            found = true;
            state.touch();
        }
    }
    // Every match as the text stands before the replace, replaced in one pass.
    std::vector<Story::Replaced> replaced;
    for (const auto& [start, end] : matches()) {
        found = true;
        if (replace == ReplaceMode::None) {
            range_.setRange(start, end);
            return true;
        }
        // The text's final mark stays, and so do the marks around a table or a kept block
        // and those that end a section, as word processors keep them: a match that would
        // take one is left as it is.
        if (takesKeptMark(start, end))
            continue;
        replaced.push_back({start, end, story.at(start).font, story.at(start).link});
        if (replace == ReplaceMode::One)
            break;
    }
    story.replace(replaced, replacement_.text());
    return found;
}

}  // namespace tovu::platform::word
