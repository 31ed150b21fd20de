#include "platform/office/word/Story.h"

#include "platform/office/word/WordError.h"

#include <QHashFunctions>
#include <algorithm>
#include <limits>

namespace tovu::platform::word {

namespace {

// What tells formats apart most often; equal formats hash alike.
std::size_t hashOf(const CharFormat& f)
{
    return qHashMulti(0, f.name, f.size, f.color, f.bold, f.italic, f.underline, f.carried);
}

std::size_t hashOf(const ParaFormat& p)
{
    return qHashMulti(0, static_cast<int>(p.alignment), p.spaceBefore, p.spaceAfter, p.spacingExtra.size(), p.carried);
}

template <typename Format>
std::uint16_t internByHash(std::vector<Format>& pool, std::unordered_multimap<std::size_t, std::uint16_t>& index,
                           const Format& format, const char* kind)
{
    if (index.size() < pool.size())
        for (std::size_t i = index.size(); i < pool.size(); ++i)
            index.emplace(hashOf(pool[i]), static_cast<std::uint16_t>(i));
    const std::size_t hash = hashOf(format);
    for (auto [at, end] = index.equal_range(hash); at != end; ++at)
        if (pool[at->second] == format)
            return at->second;
    if (pool.size() > std::numeric_limits<std::uint16_t>::max())
        throw WordError(QStringLiteral("Format"), QStringLiteral("the document uses more than %1 different %2 formats")
                                                      .arg(std::numeric_limits<std::uint16_t>::max() + 1)
                                                      .arg(QLatin1String(kind)));
    pool.push_back(format);
    const auto number = static_cast<std::uint16_t>(pool.size() - 1);
    index.emplace(hash, number);
    return number;
}

template <typename Format>
std::uint16_t intern(std::vector<Format>& pool, std::unordered_multimap<std::size_t, std::uint16_t>& index,
                     std::uint16_t& last, const Format& format, const char* kind)
{
    // A text mostly asks for the format it asked for last: that is compared before any hash.
    if (last < pool.size() && pool[last] == format)
        return last;
    last = internByHash(pool, index, format, kind);
    return last;
}

}  // namespace

std::uint16_t FormatPool::font(const CharFormat& format)
{
    return intern(fonts_, fontIndex_, lastFont_, format, "character");
}

std::uint16_t FormatPool::para(const ParaFormat& format)
{
    return intern(paras_, paraIndex_, lastPara_, format, "paragraph");
}

bool FormatPool::endsSection(std::uint16_t index) const
{
    if (endsSection_.size() < paras_.size())
        endsSection_.resize(paras_.size(), -1);
    std::int8_t& known = endsSection_.at(index);
    if (known < 0)
        known = paras_.at(index).endsSection() ? 1 : 0;
    return known != 0;
}

std::uint16_t FormatPool::splitPara(std::uint16_t index)
{
    return endsSection(index) ? para(paras_.at(index).withoutSection()) : index;
}

Story::Story(FormatPool& pool, const BlockObjects* blocks) : pool_(&pool), blocks_(blocks), chars_(1) {}

QString Story::text(int from, int to) const
{
    from = clamp(from);
    to = clamp(to);
    QString out;
    out.reserve(std::max(0, to - from));
    for (int i = from; i < to; ++i)
        out += QChar(chars_[static_cast<std::size_t>(i)].ch);
    return out;
}

QString Story::insertedText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        char16_t ch = text.at(i).unicode();
        if (ch == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            ++i;
        out += QChar(ch == u'\n' ? kParagraphMark : ch);
    }
    return out;
}

namespace {

void appendInserted(std::vector<StoryChar>& out, const QString& chars, std::uint16_t font, std::uint16_t para, std::uint16_t link)
{
    for (const QChar ch : chars) {
        StoryChar c;
        c.ch = ch.unicode();
        c.font = font;
        c.para = para;
        c.link = c.ch == kParagraphMark ? 0 : link;
        out.push_back(c);
    }
}

}  // namespace

Span Story::insertText(int pos, const QString& text, std::uint16_t font, std::uint16_t link)
{
    const QString chars = insertedText(text);
    std::vector<StoryChar> add;
    add.reserve(static_cast<std::size_t>(chars.size()));
    appendInserted(add, chars, font, 0, link);  // the paragraph format is set where they go
    return insertChars(pos, std::move(add));
}

int Story::insertObject(int pos, int object, std::uint16_t font)
{
    StoryChar c;
    c.ch = kObjectChar;
    c.font = font;
    c.object = object;
    return insertChars(pos, {c}).start;
}

bool Story::apart(const StoryChar& left, const StoryChar& right) const
{
    return (left.ch == kParagraphMark || !isBlock(right)) && (right.ch == kParagraphMark || !isBlock(left));
}

Span Story::insertChars(int pos, std::vector<StoryChar> add)
{
    pos = std::min(clamp(pos), length() - 1);  // nothing goes behind the final mark
    if (add.empty())
        return {pos, pos};
    const auto count = static_cast<int>(add.size());
    int lead = 0;
    StoryChar mark;
    mark.font = add.front().font;
    if (pos > 0 && !apart(chars_[static_cast<std::size_t>(pos - 1)], add.front())) {
        // Behind a block, before its own mark: what ends a paragraph goes in behind that
        // mark; anything else, and what goes in front of the final mark, gets a mark in
        // front of it, which is the block's own from then on.
        if (isBlock(chars_[static_cast<std::size_t>(pos - 1)]) && add.back().ch == kParagraphMark && pos + 1 < length() &&
            chars_[static_cast<std::size_t>(pos)].ch == kParagraphMark) {
            ++pos;
        } else {
            add.insert(add.begin(), mark);
            lead = 1;
        }
    }
    if (!apart(add.back(), chars_[static_cast<std::size_t>(pos)]))
        add.push_back(mark);  // in front of a block: the new text ends its own paragraph
    // New marks take the paragraph format of the paragraph they split.
    const std::uint16_t para = pool_->splitPara(chars_[static_cast<std::size_t>(paragraphEnd(pos) - 1)].para);
    for (StoryChar& c : add)
        c.para = para;
    chars_.insert(chars_.begin() + pos, add.begin(), add.end());
    adjustForInsert(pos, static_cast<int>(add.size()));
    checkBlocks();
    return {pos + lead, pos + lead + count};
}

Span Story::remove(int from, int to, BlockMark blockMark)
{
    from = std::min(clamp(from), length() - 1);
    to = std::min(clamp(to), length() - 1);
    const auto markAt = [&](int pos) { return pos >= 0 && pos < length() && chars_[static_cast<std::size_t>(pos)].ch == kParagraphMark; };
    // A delete of a block from the start of its paragraph takes the block's own mark with it,
    // unless that is the final mark.
    if (blockMark == BlockMark::Goes && to > from && blockAt(to - 1) && markAt(to) && to + 1 < length() && (from == 0 || markAt(from - 1)))
        ++to;
    // What stays on either side must not bring text beside a block: the block's own mark
    // stays, and so does the mark in front of it.
    if (to > from && blockAt(from - 1) && !markAt(to))
        ++from;
    if (to > from && from > 0 && blockAt(to) && !markAt(from - 1))
        --to;
    if (to <= from)
        return {from, from};
    chars_.erase(chars_.begin() + from, chars_.begin() + to);
    adjustForRemove(from, to);
    checkBlocks();
    return {from, to};
}

bool Story::besideBlock(int from, int to) const
{
    for (int i = from - 1; i <= to; ++i)
        if (blockAt(i))
            return true;
    return false;
}

void Story::replace(const std::vector<Replaced>& stretches, const QString& text)
{
    if (stretches.empty())
        return;
    // Beside a block each stretch goes out and the text in as remove and insertText do,
    // which keep the block apart; from the last, so that the others stay where they are.
    if (blocks_ && std::any_of(stretches.begin(), stretches.end(), [&](const Replaced& r) { return besideBlock(r.from, r.to); })) {
        for (auto r = stretches.rbegin(); r != stretches.rend(); ++r)
            insertText(remove(r->from, r->to).start, text, r->font, r->link);
        return;
    }
    const QString chars = insertedText(text);
    const auto added = static_cast<int>(chars.size());
    std::vector<StoryChar> out;
    out.reserve(chars_.size() + stretches.size() * static_cast<std::size_t>(added));
    int copied = 0;  // characters of the story taken up to here
    int mark = 0;    // the first paragraph mark at or behind the stretch being replaced
    int shift = 0;   // what the stretches replaced so far added
    for (const Replaced& r : stretches) {
        out.insert(out.end(), chars_.begin() + copied, chars_.begin() + r.from);
        // New marks take the paragraph format of the paragraph they split.
        mark = std::max(mark, r.to);
        while (chars_[static_cast<std::size_t>(mark)].ch != kParagraphMark)
            ++mark;
        appendInserted(out, chars, r.font, pool_->splitPara(chars_[static_cast<std::size_t>(mark)].para), r.link);
        copied = r.to;
        // Ranges follow as they would the removal and the insertion one after the other.
        adjustForRemove(r.from + shift, r.to + shift);
        adjustForInsert(r.from + shift, added);
        shift += added - (r.to - r.from);
    }
    out.insert(out.end(), chars_.begin() + copied, chars_.end());
    chars_ = std::move(out);
    checkBlocks();
}

void Story::clear()
{
    remove(0, length() - 1);
}

int Story::paragraphStart(int pos) const
{
    pos = std::min(clamp(pos), length() - 1);
    while (pos > 0 && chars_[static_cast<std::size_t>(pos - 1)].ch != kParagraphMark)
        --pos;
    return pos;
}

int Story::paragraphEnd(int pos) const
{
    pos = std::min(clamp(pos), length() - 1);
    while (chars_[static_cast<std::size_t>(pos)].ch != kParagraphMark)
        ++pos;
    return pos + 1;
}

int Story::blockNotAlone() const
{
    if (!blocks_)
        return -1;
    for (int i = 0; i < length(); ++i) {
        const StoryChar& c = chars_[static_cast<std::size_t>(i)];
        if (!isBlock(c))
            continue;
        if ((i > 0 && chars_[static_cast<std::size_t>(i - 1)].ch != kParagraphMark) || i + 1 >= length() ||
            chars_[static_cast<std::size_t>(i + 1)].ch != kParagraphMark)
            return i;
    }
    return -1;
}

void Story::checkBlocks() const
{
#ifdef TOVU_CHECK_BLOCK_RULE
    if (const int at = blockNotAlone(); at >= 0)
        qFatal("Story: the block at %d does not stand alone in its paragraph (\"%s\")", at,
               qPrintable(text(std::max(0, at - 8), std::min(length(), at + 9)).replace(QChar(kParagraphMark), QLatin1String("\\r"))));
#endif
}

std::vector<std::pair<int, int>> Story::paragraphs() const
{
    std::vector<std::pair<int, int>> out;
    int start = 0;
    for (int i = 0; i < length(); ++i)
        if (chars_[static_cast<std::size_t>(i)].ch == kParagraphMark) {
            out.emplace_back(start, i + 1);
            start = i + 1;
        }
    return out;
}

void Story::forEachChar(int from, int to, const std::function<void(StoryChar&)>& change)
{
    from = clamp(from);
    to = clamp(to);
    changedFrom(from);
    for (int i = from; i < to; ++i)
        change(chars_[static_cast<std::size_t>(i)]);
    ++revision_;
    checkBlocks();
}

void Story::setFont(int from, int to, const std::function<void(CharFormat&)>& change)
{
    forEachChar(from, to, [&](StoryChar& c) {
        CharFormat f = pool_->font(c.font);
        change(f);
        c.font = pool_->font(f);
    });
}

void Story::setParaFormat(int from, int to, const std::function<void(ParaFormat&)>& change)
{
    const int first = paragraphStart(from);
    const int last = paragraphEnd(std::max(from, to - 1));
    changedFrom(first);
    for (int i = first; i < last; ++i) {
        StoryChar& c = chars_[static_cast<std::size_t>(i)];
        if (c.ch != kParagraphMark)
            continue;
        ParaFormat p = pool_->para(c.para);
        change(p);
        c.para = pool_->para(p);
    }
    ++revision_;
}

std::shared_ptr<Anchor> Story::track(int start, int end)
{
    auto anchor = std::make_shared<Anchor>(Anchor{clamp(start), clamp(std::max(start, end))});
    // Ranges let go of are swept out once the list has doubled since the last sweep, not at
    // every new one: a document of many bookmarks is read in proportion to them.
    if (anchors_.size() >= 2 * anchorsSwept_) {
        std::erase_if(anchors_, [](const std::weak_ptr<Anchor>& w) { return w.expired(); });
        anchorsSwept_ = std::max<std::size_t>(anchors_.size(), 16);
    }
    anchors_.push_back(anchor);
    return anchor;
}

void Story::adjustForInsert(int pos, int count)
{
    changedFrom(pos);
    ++revision_;
    for (auto& weak : anchors_) {
        auto a = weak.lock();
        if (!a)
            continue;
        // Text inserted at a range's start goes in front of it; at its end, behind it.
        // A collapsed range at the point moves behind the new text.
        const bool startMoves = a->start >= pos;
        if (startMoves)
            a->start += count;
        if (a->end > pos || (a->end == pos && startMoves))
            a->end += count;
    }
}

void Story::adjustForRemove(int from, int to)
{
    changedFrom(from);
    ++revision_;
    const int count = to - from;
    auto shift = [&](int p) { return p <= from ? p : (p >= to ? p - count : from); };
    for (auto& weak : anchors_) {
        if (auto a = weak.lock()) {
            a->start = shift(a->start);
            a->end = shift(a->end);
        }
    }
}

}  // namespace tovu::platform::word
