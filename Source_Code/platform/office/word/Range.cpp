/*
 * Implements Range, a span of a story held by a shared anchor, and the Font and ParagraphFormat
 * views built over a Range. Each operation first records itself through the shared state's enter,
 * then reads or edits the Story, and then sets the anchor over the result. Positions are read
 * through min with the story's length because the anchor may hold a position beyond the current
 * text. Insertions and replacements stop before the story's last character, its final mark. Font
 * and ParagraphFormat read from the range's first character or paragraph, and write over the whole
 * range through the story's setFont and setParaFormat.
 */
#include "platform/office/word/Range.h"

#include "platform/office/word/Find.h"
#include "platform/office/word/Hyperlinks.h"
#include "platform/office/word/PageLayout.h"
#include "platform/office/word/Paragraphs.h"
#include "platform/office/word/Shapes.h"
#include "platform/office/word/Tables.h"

#include <algorithm>

namespace tovu::platform::word {

// The anchor is held by a shared pointer, so every Range made over the same anchor sees the moves
// any one of them makes; paragraphRange marks the range of one paragraph, whose own mark setText
// keeps.
Range::Range(StatePtr state, Story* story, std::shared_ptr<Anchor> anchor, bool paragraphRange)
    : state_(std::move(state)), story_(story), anchor_(std::move(anchor)), paragraphRange_(paragraphRange)
{
}

// Records the call under a "Range." name with its arguments in the shared state; each operation
// below calls it before it touches the story.
void Range::enter(const char* operation, const QString& arguments) const
{
    state_->enter(QStringLiteral("Range.") + QLatin1String(operation), arguments);
}

// Both ends go through min with the story's length, since the anchor may still hold a position
// past the text as it now stands.
int Range::start() const { return std::min(anchor_->start, story_->length()); }
int Range::end() const { return std::min(anchor_->end, story_->length()); }

void Range::setRange(int start, int end)
{
    enter("SetRange", QStringLiteral("%1,%2").arg(start).arg(end));
    // End is clamped from max(start, end), so a reversed pair collapses at start: SetRange(8, 3)
    // gives 8..8 in a story long enough.
    anchor_->start = story_->clamp(start);
    anchor_->end = story_->clamp(std::max(start, end));
}

void Range::collapse(bool toStart)
{
    enter("Collapse");
    if (toStart)
        anchor_->end = anchor_->start;
    else
        anchor_->start = anchor_->end;
}

QString Range::text() const
{
    enter("Text");
    return story_->text(start(), end());
}

std::uint16_t Range::fontAt(int pos) const
{
    // Moved back onto the last character at the story's end and up to 0 below it, so an empty
    // range at the end still takes a font from the text.
    pos = std::min(pos, story_->length() - 1);
    return story_->at(std::max(pos, 0)).font;
}

void Range::setText(const QString& text)
{
    enter("SetText", text);
    // Example: in "ab\r" (length 3) with range 0..3, e becomes 2, so "ab" goes, the new text
    // stands before the mark, and the anchor then covers exactly that text.
    int s = start();
    int e = end();
    // The final mark cannot go; a paragraph's own range keeps its mark as well.
    if (e >= story_->length() || (paragraphRange_ && e > s && story_->at(e - 1).ch == kParagraphMark))
        e = std::max(s, e - 1);
    // Read before the removal, so the new text takes the font of the first character it replaces.
    const std::uint16_t font = fontAt(s);
    // The span that remove returns starts where the text went, and the insertion happens at that
    // point.
    const Span put = story_->insertText(story_->remove(s, e).start, text, font);
    anchor_->start = put.start;
    anchor_->end = put.end;
}

void Range::insertAfter(const QString& text)
{
    enter("InsertAfter", text);
    const int s = start();
    // The text goes at the range's end but never after the final mark; its font is that of the
    // range's last character, or of the character at e when the range is empty.
    int e = std::min(end(), story_->length() - 1);
    const Span put = story_->insertText(e, text, fontAt(e > s ? e - 1 : e));
    // Start can only exceed e when the range stood at the story's very end; the min keeps start no
    // greater than end.
    anchor_->start = std::min(s, e);
    anchor_->end = put.end;
}

void Range::insertBefore(const QString& text)
{
    enter("InsertBefore", text);
    // Clamped so the text goes before the final mark, even for a range at the story's end.
    const int s = std::min(start(), story_->length() - 1);
    const Span put = story_->insertText(s, text, fontAt(s));
    // The range, moved on by the text, grows back over it.
    anchor_->start = std::min(put.start, anchor_->start);
    anchor_->end = std::max(put.end, anchor_->end);
}

void Range::insertParagraphAfter()
{
    enter("InsertParagraphAfter");
    const int s = start();
    int e = end();
    int at = std::min(e, story_->length() - 1);
    // The new mark goes at the range's end, or just before the range's own trailing mark: in
    // "ab\r" with range 0..3 it goes at 2, giving "ab\r\r", and the range then ends at 4, over
    // both marks.
    if (e > s && story_->at(e - 1).ch == kParagraphMark)
        at = e - 1;
    // Takes the font of the character before the new mark, so the paragraph's font carries on.
    story_->insertText(at, QStringLiteral("\r"), fontAt(at > 0 ? at - 1 : at));
    anchor_->start = s;
    anchor_->end = std::max(e, at) + 1;
}

void Range::insertBreak(BreakType type)
{
    enter("InsertBreak", QString::number(static_cast<int>(type)));
    QString ch;
    switch (type) {
    case BreakType::Page: ch = QChar(kPageBreak); break;
    case BreakType::Line: ch = QChar(kLineBreak); break;
    case BreakType::Column:
        // Throws before the story is changed.
        throw WordError(QStringLiteral("Range.InsertBreak"), QStringLiteral("column breaks are not supported"));
    }
    // The range's text, except for the final mark, gives way to one break character, and the range
    // ends collapsed just after it.
    const int s = story_->remove(start(), std::min(end(), story_->length() - 1)).start;
    anchor_->start = anchor_->end = story_->insertText(s, ch, fontAt(s)).end;
}

void Range::deleteText()
{
    enter("Delete");
    // The removal passes Story::BlockMark::Goes, which setText and insertBreak do not; the anchor
    // is not set here.
    story_->remove(start(), end(), Story::BlockMark::Goes);
}

void Range::select()
{
    enter("Select");
    // Only the body has a selection; the range's ends are copied into it as plain numbers.
    if (story_ != &state_->model->body)
        throw WordError(QStringLiteral("Range.Select"), QStringLiteral("only the main text can be selected"));
    state_->selection->start = start();
    state_->selection->end = end();
}

Font Range::font() const { return Font(*this); }
ParagraphFormat Range::paragraphFormat() const { return ParagraphFormat(*this); }
Paragraphs Range::paragraphs() const { return Paragraphs(*this); }
Find Range::find() const { return Find(*this); }
// These two are built from the shared state only, not from this range.
Hyperlinks Range::hyperlinks() const { return Hyperlinks(state_); }
InlineShapes Range::inlineShapes() const { return InlineShapes(state_); }

Table Range::convertToTable(const QString& separator, int numRows, int numColumns, double initialColumnWidth,
                            const TableFormatOptions& options)
{
    // A tab separator is recorded as the word "tab".
    enter("ConvertToTable", separator == QLatin1String("\t") ? QStringLiteral("tab") : separator);
    if (separator.isEmpty())
        throw WordError(QStringLiteral("Range.ConvertToTable"), QStringLiteral("no separator"));
    Story& story = *story_;
    // The range's own text becomes the table (a collapsed range's paragraph); what its first
    // and last paragraphs hold beyond it stays as it was, in paragraphs of its own.
    int s = start();
    int e = end();
    if (e <= s) {
        // A collapsed range converts the whole paragraph it stands in.
        s = story.paragraphStart(s);
        e = story.paragraphEnd(s);
    } else if (story.at(e - 1).ch != kParagraphMark && e < story.length() && story.at(e).ch == kParagraphMark) {
        ++e;  // the rest of the last paragraph is its mark
    }
    // A cell here holds text: a picture, a field or a table of the range would be lost.
    for (int i = s; i < e; ++i)
        if (story.at(i).object >= 0)
            throw WordError(QStringLiteral("Range.ConvertToTable"),
                            QStringLiteral("the range holds a picture, a field or a table, which a table cell cannot hold here"));
    // A range starting in mid-paragraph: a mark inserted at s ends the leading text as a paragraph
    // of its own, and s and e move on past it.
    if (s != story.paragraphStart(s)) {
        story.insertText(s, QStringLiteral("\r"), story.at(s).font);
        ++s;
        ++e;
    }
    // A range ending in mid-paragraph: a mark at e splits off the rest, which keeps its own
    // paragraph.
    if (story.at(e - 1).ch != kParagraphMark) {
        story.insertText(e, QStringLiteral("\r"), story.at(e - 1).font);
        ++e;
    }
    TableModel table;
    std::vector<std::vector<TableCell>> rows;
    // Each paragraph becomes a row, and each separator or mark closes a cell: with separator ",",
    // the paragraphs "a,b\r" and "c\r" give rows [a, b] and [c], and "a,\r" gives [a, ""].
    for (int ps = s; ps < e;) {
        const int pe = story.paragraphEnd(ps);
        std::vector<TableCell> row;
        TableCell cell;
        bool fresh = true;
        // Every cell of the row takes the paragraph format stored on the paragraph's mark; each
        // cell's font comes from its own first character.
        const ParaFormat para = story.pool().para(story.at(pe - 1).para);
        for (int i = ps; i < pe; ++i) {
            const StoryChar& c = story.at(i);
            if (fresh) {
                cell.font = story.pool().font(c.font);
                cell.para = para;
                fresh = false;
            }
            // A separator of several characters is matched against the story's text and skipped
            // whole by advancing i.
            const bool atSeparator = story.text(i, i + separator.size()) == separator;
            if (c.ch == kParagraphMark || atSeparator) {
                row.push_back(cell);
                cell = TableCell{};
                fresh = true;
                if (atSeparator)
                    i += static_cast<int>(separator.size()) - 1;
                continue;
            }
            // A line break inside the paragraph stays in the cell's text as '\r'.
            cell.text += QChar(c.ch == kLineBreak ? u'\r' : c.ch);
        }
        rows.push_back(std::move(row));
        ps = pe;
    }
    if (rows.empty())
        throw WordError(QStringLiteral("Range.ConvertToTable"), QStringLiteral("nothing to convert"));
    // Without a column count, the widest row sets it; with one, cells past that count are not
    // copied below.
    int columns = numColumns > 0 ? numColumns : 0;
    if (columns == 0)
        for (const auto& r : rows)
            columns = std::max(columns, static_cast<int>(r.size()));
    // At least numRows rows; rows beyond the converted ones keep what resize gave them.
    const int rowCount = std::max(numRows, static_cast<int>(rows.size()));
    table.resize(rowCount, columns);
    for (int r = 0; r < static_cast<int>(rows.size()); ++r)
        for (int c = 0; c < static_cast<int>(rows[r].size()) && c < columns; ++c)
            table.cell(r, c) = rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
    // A width that is not positive is stored as 0.
    table.columnWidth = initialColumnWidth > 0 ? initialColumnWidth : 0;
    applyTableFormat(table, options);
    // The converted paragraphs give way to the table; the last one's mark stays behind it.
    story.remove(s, e - 1);
    // The table object takes position s, where the first converted paragraph began, and the range
    // then covers just that one position.
    const int pos = insertTableObject(*state_, story, s, std::move(table));
    anchor_->start = pos;
    anchor_->end = pos + 1;
    return Table(state_, story_->at(pos).object);
}

int Range::information(Information what) const
{
    enter("Information", QString::number(static_cast<int>(what)));
    if (story_ != &state_->model->body)
        throw WordError(QStringLiteral("Range.Information"), QStringLiteral("only the main text has pages"));
    // The section number is always 1, answered without a layout.
    if (what == Information::SectionNumber)
        return 1;
    // A layout of the whole model is built on each call to answer the page questions.
    PageLayout layout(*state_->model);
    if (what == Information::NumberOfPages)
        return layout.pageCount();
    // The page of the range's last character, or of its start when it is collapsed: range 10..20
    // asks for position 19.
    return layout.pageOfPosition(std::max(start(), end() - 1));
}

// --- Font ---

CharFormat Font::get() const
{
    range_.state()->enter(QStringLiteral("Font.Get"));
    const Story& story = range_.story();
    // The format of the range's first character, moved back onto the last character when the range
    // stands at the story's end.
    return story.pool().font(story.at(std::min(range_.start(), story.length() - 1)).font);
}

template <class T>
void Font::set(const char* operation, T CharFormat::*member, T value)
{
    // Writes one member of CharFormat over every character of the range; the value is recorded as
    // text through QVariant.
    range_.state()->enter(QStringLiteral("Font.") + QLatin1String(operation), QVariant::fromValue(value).toString());
    range_.story().setFont(range_.start(), range_.end(), [&](CharFormat& f) { f.*member = value; });
}

void Font::setName(const QString& v) { set("Name", &CharFormat::name, v); }
void Font::setSize(double v)
{
    // Sizes outside 1..1638 points throw before anything is recorded or changed.
    if (v < 1 || v > 1638)
        throw WordError(QStringLiteral("Font.Size"), QStringLiteral("the size must lie between 1 and 1638 points"));
    set("Size", &CharFormat::size, v);
}
void Font::setBold(bool v) { set("Bold", &CharFormat::bold, v); }
void Font::setItalic(bool v) { set("Italic", &CharFormat::italic, v); }
void Font::setUnderline(bool v) { set("Underline", &CharFormat::underline, v); }
void Font::setStrikeThrough(bool v) { set("Strikethrough", &CharFormat::strikeThrough, v); }
void Font::setEmboss(bool v) { set("Emboss", &CharFormat::emboss, v); }
void Font::setEngrave(bool v) { set("Engrave", &CharFormat::engrave, v); }
void Font::setShadow(bool v) { set("Shadow", &CharFormat::shadow, v); }
// An animation outside 0..6 is stored as 0 instead of throwing.
void Font::setAnimation(int v) { set("Animation", &CharFormat::animation, v < 0 || v > 6 ? 0 : v); }
void Font::setColor(std::int32_t v) { set("Color", &CharFormat::color, v); }

void Font::reset()
{
    range_.state()->enter(QStringLiteral("Font.Reset"));
    // Every character of the range gets a default CharFormat.
    range_.story().setFont(range_.start(), range_.end(), [](CharFormat& f) { f = CharFormat{}; });
}

// --- ParagraphFormat ---

ParaFormat ParagraphFormat::get() const
{
    range_.state()->enter(QStringLiteral("ParagraphFormat.Get"));
    const Story& story = range_.story();
    // A paragraph's format is stored on its mark, so the first paragraph's format is read from the
    // character just before its end.
    return story.pool().para(story.at(story.paragraphEnd(range_.start()) - 1).para);
}

void ParagraphFormat::setAlignment(Alignment v)
{
    range_.state()->enter(QStringLiteral("ParagraphFormat.Alignment"), QString::number(static_cast<int>(v)));
    const int a = static_cast<int>(v);
    // An alignment outside the four values 0..3 becomes Left.
    const Alignment checked = a < 0 || a > 3 ? Alignment::Left : v;
    range_.story().setParaFormat(range_.start(), range_.end(), [&](ParaFormat& p) { p.alignment = checked; });
}

void ParagraphFormat::setSpaceAfter(double v)
{
    range_.state()->enter(QStringLiteral("ParagraphFormat.SpaceAfter"), QString::number(v));
    // Spacing outside 0..1584 points throws after the call is recorded, with the story unchanged.
    if (v < 0 || v > 1584)
        throw WordError(QStringLiteral("ParagraphFormat.SpaceAfter"), QStringLiteral("value out of range"));
    range_.story().setParaFormat(range_.start(), range_.end(), [&](ParaFormat& p) { p.spaceAfter = v; });
}

void ParagraphFormat::setSpaceBefore(double v)
{
    range_.state()->enter(QStringLiteral("ParagraphFormat.SpaceBefore"), QString::number(v));
    if (v < 0 || v > 1584)
        throw WordError(QStringLiteral("ParagraphFormat.SpaceBefore"), QStringLiteral("value out of range"));
    range_.story().setParaFormat(range_.start(), range_.end(), [&](ParaFormat& p) { p.spaceBefore = v; });
}

void ParagraphFormat::reset()
{
    range_.state()->enter(QStringLiteral("ParagraphFormat.Reset"));
    // Each paragraph of the range takes whatever its own format's reset gives.
    range_.story().setParaFormat(range_.start(), range_.end(), [](ParaFormat& p) { p = p.reset(); });
}

}  // namespace tovu::platform::word
