#pragma once

#include "platform/office/word/Formats.h"

#include <QString>
#include <cstdint>
#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <unordered_map>
#include <vector>

namespace tovu::platform::word {

// Characters with a meaning of their own in a story, as in Word's own text model.
constexpr char16_t kParagraphMark = u'\r';
constexpr char16_t kPageBreak = 0x0C;
constexpr char16_t kLineBreak = 0x0B;
constexpr char16_t kTab = u'\t';
constexpr char16_t kSoftHyphen = 0x00AD;     // a hyphen shown only where the line breaks
constexpr char16_t kNoBreakHyphen = 0x2011;  // a hyphen the line never breaks at
constexpr char16_t kObjectChar = 0xFFFC;  // a picture, table, field or carried element

// Character and paragraph formats are interned; stories keep small indexes. Interning is
// looked up by hash, so a document of many formats costs in proportion to them; a pool
// holds as many of each as its index can number, and refuses more (WordError).
class FormatPool {
public:
    std::uint16_t font(const CharFormat& format);
    std::uint16_t para(const ParaFormat& format);
    const CharFormat& font(std::uint16_t index) const { return fonts_.at(index); }
    const ParaFormat& para(std::uint16_t index) const { return paras_.at(index); }
    // Whether a paragraph format ends a section (ParaFormat::endsSection), known at once
    // once asked.
    bool endsSection(std::uint16_t index) const;
    // The paragraph format a new mark takes from the paragraph it splits: the paragraph's
    // own, a section's set-up left to the paragraph's mark.
    std::uint16_t splitPara(std::uint16_t index);

private:
    std::vector<CharFormat> fonts_{CharFormat{}};
    std::vector<ParaFormat> paras_{ParaFormat{}};
    mutable std::vector<std::int8_t> endsSection_;  // by paragraph format: -1 not yet asked
    std::unordered_multimap<std::size_t, std::uint16_t> fontIndex_, paraIndex_;  // by hash
    std::uint16_t lastFont_ = 0, lastPara_ = 0;  // the formats interned last
};

struct StoryChar {
    char16_t ch = kParagraphMark;
    std::uint16_t font = 0;  // FormatPool index
    std::uint16_t para = 0;  // FormatPool index, read on paragraph marks
    std::uint16_t link = 0;  // hyperlink number, 0 = none
    std::int32_t object = -1;
    bool operator==(const StoryChar&) const = default;
};

// A tracked stretch of a story; the story moves it as text is inserted and removed.
struct Anchor {
    int start = 0;
    int end = 0;
};

// Where an edit of a story put or took characters: [start, end).
struct Span {
    int start = 0;
    int end = 0;
};

// Tells which objects of a story are blocks: a table, or a body element kept as the file
// has it. A block stands alone in its paragraph, as the file format has it.
class BlockObjects {
public:
    virtual bool isBlock(int object) const = 0;

protected:
    ~BlockObjects() = default;
};

// One flow of text: the main text or a header/footer. It always ends with a paragraph
// mark, which cannot be removed (Word's final paragraph mark).
//
// Every edit keeps each block alone in its paragraph, whatever it is asked: text or an
// object put in front of a block gets a paragraph mark of its own behind it, and one put
// behind a block (before the block's own mark) a mark in front of it, or goes behind that
// mark when it ends a paragraph itself; a removal leaves the block's own mark, and the mark
// in front of it, when it would take one without the block. The sanitizer and debug
// builds check the rule after every edit (TOVU_CHECK_BLOCK_RULE).
class Story {
public:
    // blocks tells the document's blocks apart; a story without one (a cell's, or what a
    // kept element shows) has none.
    explicit Story(FormatPool& pool, const BlockObjects* blocks = nullptr);

    int length() const { return static_cast<int>(chars_.size()); }
    const StoryChar& at(int i) const { return chars_.at(static_cast<std::size_t>(i)); }
    const std::vector<StoryChar>& chars() const { return chars_; }
    FormatPool& pool() const { return *pool_; }
    QString text(int from, int to) const;

    // Inserts text at pos. CR LF, CR and LF each become a paragraph mark, vertical tab a line
    // break, form feed a page break. New marks take the paragraph format of the paragraph they
    // split (FormatPool::splitPara); all new characters take the given font. Returns where the text now stands; a
    // mark that keeps it apart from a block lies outside.
    Span insertText(int pos, const QString& text, std::uint16_t font, std::uint16_t link = 0);
    // Inserts an object at pos, a block as a paragraph of its own; returns where it stands.
    int insertObject(int pos, int object, std::uint16_t font);
    // What a removal does with a block it takes from the start of its paragraph.
    enum class BlockMark {
        Stays,  // the block's own mark stays, an empty paragraph where the block stood
        Goes,   // the mark goes with the block, as a delete of the block takes it
    };
    // Removes [from, to); the final paragraph mark stays, and so does a mark that keeps a
    // block apart from text. Returns what went, as it stood: what followed now starts at
    // its start.
    Span remove(int from, int to, BlockMark blockMark = BlockMark::Stays);
    // A stretch [from, to) to be replaced, and the font and link its replacement takes.
    struct Replaced {
        int from = 0;
        int to = 0;
        std::uint16_t font = 0;
        std::uint16_t link = 0;
    };
    // Replaces each stretch with text, as remove and insertText would one after the other,
    // in one pass over the story. The stretches are in order, none overlapping another, and
    // none takes the final paragraph mark.
    void replace(const std::vector<Replaced>& stretches, const QString& text);
    // Empties the story down to its final mark, keeping that mark's formats.
    void clear();

    int paragraphStart(int pos) const;
    int paragraphEnd(int pos) const;  // one past the paragraph's mark
    // [start, end) of every paragraph, in order.
    std::vector<std::pair<int, int>> paragraphs() const;

    // Whether the character at pos is a block's object.
    bool blockAt(int pos) const { return pos >= 0 && pos < length() && isBlock(chars_[static_cast<std::size_t>(pos)]); }
    // The first block that does not stand alone in its paragraph, or -1.
    int blockNotAlone() const;

    void forEachChar(int from, int to, const std::function<void(StoryChar&)>& change);
    void setFont(int from, int to, const std::function<void(CharFormat&)>& change);
    void setParaFormat(int from, int to, const std::function<void(ParaFormat&)>& change);

    std::shared_ptr<Anchor> track(int start, int end);
    int clamp(int pos) const { return pos < 0 ? 0 : (pos > length() ? length() : pos); }

    // Builds a story character by character (the reader); the final mark is added by finish().
    void appendRaw(const StoryChar& c)
    {
        changedFrom(length() - 1);
        // The final mark moves on by one and c takes its place: no insertion.
        chars_.push_back(chars_.back());
        chars_[chars_.size() - 2] = c;
    }
    void setFinalMark(const StoryChar& c)
    {
        changedFrom(length() - 1);
        chars_.back() = c;
    }

    std::uint64_t revision() const { return revision_; }

    // Where the story may first differ from what it held when a mark was made: every change
    // since lowers that place, and no character before it has changed (length() when
    // nothing has). A save marks the main text it has written and writes it again only
    // from there on, keeping no copy. Only the last mark made is known: of any other, 0.
    std::uint64_t markUnchanged() const
    {
        unchangedBefore_ = std::numeric_limits<int>::max();
        return ++mark_;
    }
    int unchangedBefore(std::uint64_t mark) const { return mark != 0 && mark == mark_ ? std::min(unchangedBefore_, length()) : 0; }

private:
    // The characters text inserts: CR LF, CR and LF each a paragraph mark.
    static QString insertedText(const QString& text);
    bool isBlock(const StoryChar& c) const { return blocks_ && c.ch == kObjectChar && c.object >= 0 && blocks_->isBlock(c.object); }
    // Whether left may stand right in front of right: a block only beside paragraph marks.
    bool apart(const StoryChar& left, const StoryChar& right) const;
    // Inserts characters at pos, with the marks that keep them apart from a block.
    Span insertChars(int pos, std::vector<StoryChar> add);
    // Whether [from, to) holds a block or stands beside one.
    bool besideBlock(int from, int to) const;
    // After every edit: in the checking builds, stops the program where a block no longer
    // stands alone.
    void checkBlocks() const;
    void adjustForInsert(int pos, int count);
    void adjustForRemove(int from, int to);
    // Every change of the characters goes through here, with the first position it touches.
    void changedFrom(int pos) const { unchangedBefore_ = std::min(unchangedBefore_, pos); }

    FormatPool* pool_;
    const BlockObjects* blocks_;
    std::vector<StoryChar> chars_;
    std::vector<std::weak_ptr<Anchor>> anchors_;
    std::size_t anchorsSwept_ = 0;  // how many were left at the last sweep
    std::uint64_t revision_ = 0;
    mutable std::uint64_t mark_ = 0;
    mutable int unchangedBefore_ = 0;
};

}  // namespace tovu::platform::word
