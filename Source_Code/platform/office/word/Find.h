#pragma once

#include "platform/office/word/Range.h"

#include <utility>
#include <vector>

namespace tovu::platform::word {

enum class ReplaceMode : int { None = 0, One = 1, All = 2 };

class Replacement {
public:
    void clearFormatting() {}
    QString text() const { return text_; }
    void setText(const QString& text) { text_ = text; }

private:
    QString text_;
};

// Range.Find: plain-text search and replace over the range. Replace-all reaches into the
// tables of the range, at every depth, and into what is kept as the file has it; a single
// search or replace looks at the range's own text only.
class Find {
public:
    explicit Find(Range range) : range_(std::move(range)) {}

    void clearFormatting();
    QString text() const { return text_; }
    void setText(const QString& text) { text_ = text; }
    void setForward(bool forward) { forward_ = forward; }
    void setWrap(int wrap) { wrap_ = wrap; }
    void setMatchCase(bool on) { matchCase_ = on; }
    void setMatchWholeWord(bool on) { matchWholeWord_ = on; }
    Replacement& replacement() { return replacement_; }

    // Runs the search; with a replace mode, replaces the first or every match. Answers
    // whether anything was found.
    bool execute(ReplaceMode replace = ReplaceMode::None);

private:
    // The matches in the range's text, left to right, none overlapping another: [start, end).
    std::vector<std::pair<int, int>> matches() const;
    // Whether taking [from, to) out of the text would take a paragraph mark that stays
    // (DocumentModel::replaceKeepsMark).
    bool takesKeptMark(int from, int to) const;
    Range range_;
    QString text_;
    Replacement replacement_;
    bool forward_ = true;
    int wrap_ = 0;
    bool matchCase_ = false;
    bool matchWholeWord_ = false;
};

}  // namespace tovu::platform::word
