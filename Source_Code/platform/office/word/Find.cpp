#include "platform/office/word/Find.h"

#include "platform/office/word/ObjectReplace.h"

namespace tovu::platform::word {

void Find::clearFormatting()
{
    range_.state()->enter(QStringLiteral("Find.ClearFormatting"));
}

bool Find::matchAt(int pos) const
{
    const Story& story = range_.story();
    const auto n = static_cast<int>(text_.size());
    if (pos < 0 || pos + n > story.length())
        return false;
    // The match and a neighbour on either side, for whole words.
    const int from = std::max(0, pos - 1);
    const QString window = story.text(from, std::min(story.length(), pos + n + 1));
    return TextSearch{text_, matchCase_, matchWholeWord_}.matchesAt(window, pos - from, [&](int i) {
        return window.at(i) != QChar(kObjectChar);
    });
}

bool Find::execute(ReplaceMode replace)
{
    range_.state()->enter(QStringLiteral("Find.Execute"), text_);
    if (text_.isEmpty())
        return false;
    Story& story = range_.story();
    const auto n = static_cast<int>(text_.size());
    int from = range_.start();
    int to = std::max(range_.end(), from);
    bool found = false;
    if (replace == ReplaceMode::All) {
        // The tables and kept content of the range first: what cannot be edited there stops
        // the replace before anything has changed.
        DocumentState& state = *range_.state();
        if (replaceInObjects(*state.model, story, from, to, TextSearch{text_, matchCase_, matchWholeWord_}, replacement_.text()) > 0) {
            found = true;
            state.touch();
        }
    }
    for (int pos = from; pos + n <= to;) {
        if (!matchAt(pos)) {
            ++pos;
            continue;
        }
        found = true;
        if (replace == ReplaceMode::None) {
            range_.setRange(pos, pos + n);
            return true;
        }
        const std::uint16_t font = story.at(pos).font;
        const std::uint16_t link = story.at(pos).link;
        story.remove(pos, pos + n);
        const int added = story.insertText(pos, replacement_.text(), font, link);
        to += added - n;
        pos += added;
        if (replace == ReplaceMode::One)
            break;
    }
    return found;
}

}  // namespace tovu::platform::word
