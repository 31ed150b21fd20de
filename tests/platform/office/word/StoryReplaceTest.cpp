// A replace-all edits the story in one pass: the characters, their formats, the paragraph
// formats new marks take and the ranges that follow the text come out as removing and
// inserting each stretch one after the other leaves them.
#include "platform/office/word/Story.h"

#include <gtest/gtest.h>
#include <memory>
#include <random>

namespace tovu::platform::word::test {
namespace {

// A story of letters and paragraph marks, its paragraphs formatted apart, with ranges over
// it; the same seed builds the same.
struct Built {
    explicit Built(unsigned seed) : story(pool)
    {
        std::mt19937 random(seed);
        QString text;
        const int length = static_cast<int>(random() % 60);
        for (int i = 0; i < length; ++i)
            text += QLatin1Char("ab\r"[random() % 3]);
        story.insertText(0, text, static_cast<std::uint16_t>(random() % 3));
        const auto paragraphs = story.paragraphs();
        for (std::size_t i = 0; i < paragraphs.size(); ++i)
            story.setParaFormat(paragraphs[i].first, paragraphs[i].second, [&](ParaFormat& p) { p.spaceAfter = static_cast<double>(i); });
        for (int i = 0; i < 8; ++i) {
            const int a = static_cast<int>(random() % static_cast<unsigned>(story.length() + 1));
            const int b = static_cast<int>(random() % static_cast<unsigned>(story.length() + 1));
            ranges.push_back(story.track(std::min(a, b), std::max(a, b)));
        }
    }
    FormatPool pool;
    Story story;
    std::vector<std::shared_ptr<Anchor>> ranges;
};

TEST(StoryReplaceTest, OnePassLeavesWhatOneEditAfterAnotherLeaves)
{
    const QString replacements[] = {QString(), QStringLiteral("x"), QStringLiteral("x\ry"), QStringLiteral("\r\n"), QStringLiteral("zzz")};
    for (unsigned seed = 1; seed <= 2000; ++seed) {
        Built once(seed), oneByOne(seed);
        std::mt19937 random(seed * 7919u);
        // Stretches in order, none overlapping, none taking the final mark.
        std::vector<Story::Replaced> stretches;
        for (int at = static_cast<int>(random() % 4); at < once.story.length() - 1;) {
            const int to = std::min(once.story.length() - 1, at + 1 + static_cast<int>(random() % 4));
            stretches.push_back({at, to, static_cast<std::uint16_t>(random() % 3), static_cast<std::uint16_t>(random() % 2)});
            at = to + static_cast<int>(random() % 6);
        }
        const QString& text = replacements[random() % std::size(replacements)];
        once.story.replace(stretches, text);
        int shift = 0;
        for (const Story::Replaced& r : stretches) {
            oneByOne.story.remove(r.from + shift, r.to + shift);
            const Span put = oneByOne.story.insertText(r.from + shift, text, r.font, r.link);
            shift += put.end - put.start - (r.to - r.from);
        }
        ASSERT_EQ(once.story.length(), oneByOne.story.length()) << seed;
        for (int i = 0; i < once.story.length(); ++i) {
            const StoryChar& a = once.story.at(i);
            const StoryChar& b = oneByOne.story.at(i);
            ASSERT_TRUE(a.ch == b.ch && a.font == b.font && a.link == b.link && once.pool.para(a.para) == oneByOne.pool.para(b.para))
                << "seed " << seed << " at " << i;
        }
        for (std::size_t k = 0; k < once.ranges.size(); ++k) {
            ASSERT_EQ(once.ranges[k]->start, oneByOne.ranges[k]->start) << seed;
            ASSERT_EQ(once.ranges[k]->end, oneByOne.ranges[k]->end) << seed;
        }
    }
}

}  // namespace
}  // namespace tovu::platform::word::test
