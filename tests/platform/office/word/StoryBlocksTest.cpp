// A story keeps each block alone in its paragraph whatever its edits are asked: text and
// objects beside a block get a paragraph of their own, a removal leaves the marks around a
// block it does not take, and one that takes the block takes nothing beyond what it was
// asked (and the block's own mark where the caller wants it gone with the block).
#include "platform/office/word/Story.h"
#include "support/AddedMarks.h"

#include <gtest/gtest.h>
#include <functional>
#include <random>

namespace tovu::platform::word::test {
namespace {

// Objects with an even number are blocks, odd ones pictures or fields.
class EvenBlocks : public BlockObjects {
public:
    bool isBlock(int object) const override { return object % 2 == 0; }
};

// A story written as a pattern: '|' a paragraph mark (the last one the final mark), '@' a
// block, '#' an object in the line, anything else itself.
struct Patterned {
    explicit Patterned(const QString& pattern) : story(pool, &blocks)
    {
        for (int i = 0; i + 1 < pattern.size(); ++i)
            story.appendRaw(charOf(pattern.at(i)));
    }
    StoryChar charOf(QChar c)
    {
        StoryChar s;
        if (c == QLatin1Char('|'))
            return s;
        s.ch = c == QLatin1Char('@') || c == QLatin1Char('#') ? kObjectChar : c.unicode();
        if (s.ch == kObjectChar)
            s.object = c == QLatin1Char('@') ? 2 * next++ : 2 * next++ + 1;
        return s;
    }
    QString pattern() const
    {
        QString out;
        for (const StoryChar& c : story.chars())
            out += c.ch == kParagraphMark ? QLatin1Char('|') : c.ch != kObjectChar ? QChar(c.ch) : c.object % 2 == 0 ? QLatin1Char('@') : QLatin1Char('#');
        return out;
    }
    FormatPool pool;
    EvenBlocks blocks;
    Story story;
    int next = 10;
};

struct Edit {
    const char* name;
    const char* before;
    std::function<void(Patterned&)> edit;
    const char* after;
};

QString q(const char* s) { return QString::fromLatin1(s); }

TEST(StoryBlocksTest, EditsBesideABlockKeepItAlone)
{
    // "a|@|b|": 'a' 0, its mark 1, the block 2, its own mark 3, 'b' 4, the final mark 5.
    const Edit edits[] = {
        {"TextAtABlockGetsAParagraphInFrontOfIt", "a|@|b|", [](Patterned& p) { p.story.insertText(2, q("X"), 0); }, "a|X|@|b|"},
        {"TextEndingAParagraphAtABlockAddsNoMark", "a|@|b|", [](Patterned& p) { p.story.insertText(2, q("X\r"), 0); }, "a|X|@|b|"},
        {"TextBehindABlockGetsAMarkInFront", "a|@|b|", [](Patterned& p) { p.story.insertText(3, q("X"), 0); }, "a|@|X|b|"},
        {"TextEndingAParagraphBehindABlockGoesBehindItsMark", "a|@|b|", [](Patterned& p) { p.story.insertText(3, q("X\r"), 0); }, "a|@|X|b|"},
        {"TextStartingAParagraphBehindABlock", "a|@|b|", [](Patterned& p) { p.story.insertText(3, q("\rX"), 0); }, "a|@|X|b|"},
        {"TextBehindABlockAtTheFinalMark", "a|@|", [](Patterned& p) { p.story.insertText(3, q("X\r"), 0); }, "a|@|X||"},
        {"TextAtTheStartBeforeABlock", "@|", [](Patterned& p) { p.story.insertText(0, q("X"), 0); }, "X|@|"},
        {"TextAfterTheMarkBehindABlockJoinsTheNextParagraph", "a|@|b|", [](Patterned& p) { p.story.insertText(4, q("X"), 0); }, "a|@|Xb|"},
        {"ABlockInTextSplitsItsParagraph", "ab|", [](Patterned& p) { p.story.insertObject(1, 20, 0); }, "a|@|b|"},
        {"ABlockAtABlock", "a|@|b|", [](Patterned& p) { p.story.insertObject(2, 20, 0); }, "a|@|@|b|"},
        {"ABlockBehindABlock", "a|@|b|", [](Patterned& p) { p.story.insertObject(3, 20, 0); }, "a|@|@|b|"},
        {"ABlockAtTheEndOfText", "ab|", [](Patterned& p) { p.story.insertObject(2, 20, 0); }, "ab|@|"},
        {"APictureAtABlock", "a|@|b|", [](Patterned& p) { p.story.insertObject(2, 21, 0); }, "a|#|@|b|"},
        {"APictureInTextStaysInTheLine", "ab|", [](Patterned& p) { p.story.insertObject(1, 21, 0); }, "a#b|"},
        {"RemovingTheMarkInFrontLeavesIt", "a|@|b|", [](Patterned& p) { p.story.remove(1, 2); }, "a|@|b|"},
        {"RemovingTheBlocksOwnMarkLeavesIt", "a|@|b|", [](Patterned& p) { p.story.remove(3, 4); }, "a|@|b|"},
        {"RemovingTextAndTheMarkInFrontLeavesTheMark", "xa|@|b|", [](Patterned& p) { p.story.remove(1, 3); }, "x|@|b|"},
        {"RemovingTheFirstParagraphBeforeABlock", "a|@|b|", [](Patterned& p) { p.story.remove(0, 2); }, "@|b|"},
        {"RemovingTheOwnMarkAndTextLeavesTheMark", "a|@|bc|", [](Patterned& p) { p.story.remove(3, 5); }, "a|@|c|"},
        {"RemovingTheOwnMarkAndTheLastTextLeavesTheFinalMark", "a|@|b|", [](Patterned& p) { p.story.remove(3, 5); }, "a|@|"},
        {"RemovingTheMarkBetweenTwoBlocksLeavesIt", "@|@|", [](Patterned& p) { p.story.remove(1, 2); }, "@|@|"},
        {"RemovingTheBlockWithBothMarks", "a|@|b|", [](Patterned& p) { p.story.remove(1, 4); }, "ab|"},
        {"RemovingTheBlockAloneLeavesAnEmptyParagraph", "a|@|b|", [](Patterned& p) { p.story.remove(2, 3); }, "a||b|"},
        {"ADeleteOfTheBlockTakesItsMark", "a|@|b|", [](Patterned& p) { p.story.remove(2, 3, Story::BlockMark::Goes); }, "a|b|"},
        {"ADeleteFromTheParagraphStartTakesTheMark", "a|@|b|", [](Patterned& p) { p.story.remove(0, 3, Story::BlockMark::Goes); }, "b|"},
        {"ADeleteFromWithinAParagraphLeavesTheMark", "a|@|b|", [](Patterned& p) { p.story.remove(1, 3, Story::BlockMark::Goes); }, "a|b|"},
        {"ADeleteOfALastBlockLeavesTheFinalMark", "a|@|", [](Patterned& p) { p.story.remove(2, 3, Story::BlockMark::Goes); }, "a||"},
        {"ReplacingTheMarkInFrontReplacesNothingButAdds", "a|@|b|",
         [](Patterned& p) { p.story.replace({{1, 2, 0, 0}}, q("X")); }, "aX|@|b|"},
        {"ReplacingTheBlockAndText", "a|@|b|", [](Patterned& p) { p.story.replace({{1, 5, 0, 0}}, q("X")); }, "aX|"},
        {"ReplacingTheMarksInFrontOfTwoBlocks", "a|@|b|@|c|",
         [](Patterned& p) { p.story.replace({{1, 2, 0, 0}, {5, 6, 0, 0}}, q("X")); }, "aX|@|bX|@|c|"},
    };
    for (const Edit& e : edits) {
        Patterned p{q(e.before)};
        e.edit(p);
        EXPECT_EQ(p.pattern(), q(e.after)) << e.name << ": " << p.pattern().toStdString();
        EXPECT_EQ(p.story.blockNotAlone(), -1) << e.name;
    }
}

// Where the edits answer that they put and took what they did: the text given, the object,
// and the stretch that went.
TEST(StoryBlocksTest, EditsAnswerWhereTheyActed)
{
    {
        Patterned p{q("a|@|b|")};
        const Span put = p.story.insertText(3, q("XY"), 0);
        EXPECT_EQ(p.story.text(put.start, put.end), q("XY"));
    }
    {
        Patterned p{q("a|@|b|")};
        const Span put = p.story.insertText(2, q("XY"), 0);
        EXPECT_EQ(p.story.text(put.start, put.end), q("XY"));
    }
    {
        Patterned p{q("ab|")};
        const int at = p.story.insertObject(1, 20, 0);
        EXPECT_EQ(p.story.at(at).object, 20);
    }
    {
        Patterned p{q("xa|@|b|")};
        const Span gone = p.story.remove(1, 3);  // 'a' and the mark in front of the block
        EXPECT_EQ(gone.start, 1);
        EXPECT_EQ(gone.end, 2);
        const Span kept = p.story.remove(1, 2);  // now that mark alone
        EXPECT_EQ(kept.start, kept.end);
    }
}

// Random edits on random stories of text, marks, blocks and pictures: after each the rule
// holds; an insertion keeps every character that stood and adds the text given and marks
// only; a removal takes only what it was asked, leaving paragraph marks alone of that.
TEST(StoryBlocksTest, RandomEditsKeepTheRuleAndLoseNothingUnasked)
{
    const char* const alphabet = "ab|@#";
    const QString texts[] = {q("x"), q("x\ry"), q("\r"), q("x\r"), q("\rx"), QString()};
    for (unsigned seed = 1; seed <= 3000; ++seed) {
        std::mt19937 random(seed);
        QString pattern;
        const int length = static_cast<int>(random() % 12);
        for (int i = 0; i < length; ++i)
            pattern += QLatin1Char(alphabet[random() % 5]);
        // Blocks read alone in their paragraphs, as a reader builds them.
        pattern.replace(QLatin1String("@"), QLatin1String("|@|"));
        pattern += QLatin1Char('|');
        Patterned p{pattern};
        ASSERT_EQ(p.story.blockNotAlone(), -1) << pattern.toStdString();
        for (int step = 0; step < 6; ++step) {
            const QString before = p.pattern();
            const int a = static_cast<int>(random() % static_cast<unsigned>(p.story.length()));
            const int b = static_cast<int>(random() % static_cast<unsigned>(p.story.length()));
            const int kind = static_cast<int>(random() % 4);
            SCOPED_TRACE(QStringLiteral("seed %1 step %2 kind %3 at %4,%5 on %6").arg(seed).arg(step).arg(kind).arg(a).arg(b).arg(before).toStdString());
            if (kind == 0) {
                const QString& text = texts[random() % std::size(texts)];
                const Span put = p.story.insertText(a, text, 0);
                QString shown = text;
                shown.replace(QLatin1Char('\r'), QLatin1Char('|'));
                ASSERT_EQ(p.pattern().mid(put.start, put.end - put.start), shown);
                QString rest = p.pattern();
                rest.remove(put.start, put.end - put.start);
                ASSERT_TRUE(::tovu::test::addsMarksOnly(rest, before)) << p.pattern().toStdString();
            } else if (kind == 1) {
                const bool block = random() % 2 == 0;
                const int at = p.story.insertObject(a, block ? 40 : 41, 0);
                ASSERT_EQ(p.story.at(at).object, block ? 40 : 41);
                QString rest = p.pattern();
                rest.remove(at, 1);
                ASSERT_TRUE(::tovu::test::addsMarksOnly(rest, before)) << p.pattern().toStdString();
            } else {
                const int from = std::min(a, b);
                const int to = std::max(a, b);
                const Story::BlockMark mark = kind == 2 ? Story::BlockMark::Stays : Story::BlockMark::Goes;
                const Span gone = p.story.remove(from, to, mark);
                // What went lies in what was asked, but for a block's own mark going with it.
                const int askedEnd = mark == Story::BlockMark::Goes ? to + 1 : to;
                ASSERT_TRUE(gone.start >= from && gone.end <= askedEnd);
                ASSERT_EQ(p.pattern(), before.left(gone.start) + before.mid(gone.end));
                for (int i = from; i < to; ++i)
                    if (i < gone.start || i >= gone.end)
                        ASSERT_EQ(before.at(i), QLatin1Char('|')) << "only marks of what was asked stay";
                if (gone.end == to + 1)
                    ASSERT_EQ(before.mid(to - 1, 2), q("@|"));
            }
            ASSERT_EQ(p.story.blockNotAlone(), -1) << p.pattern().toStdString();
        }
    }
}

}  // namespace
}  // namespace tovu::platform::word::test
