// The search behind Find and replace-all: leftmost matches that do not overlap, with or
// without regard to case (case folded code point by code point, as Qt compares without
// case), whole words, and characters that may not be part of a match.
#include "platform/office/word/TextSearch.h"

#include <QStringList>
#include <QStringView>
#include <gtest/gtest.h>
#include <random>

namespace tovu::platform::word::test {
namespace {

using Matches = std::vector<std::pair<int, int>>;

// The code point at p, or, looking back (before), the one whose last unit is at p.
char32_t codePointAt(const QString& in, int p, bool before)
{
    const char32_t c = in.at(p).unicode();
    if (before && QChar::isLowSurrogate(c) && p > 0 && in.at(p - 1).isHighSurrogate())
        return QChar::surrogateToUcs4(in.at(p - 1), in.at(p));
    if (!before && QChar::isHighSurrogate(c) && p + 1 < in.size() && in.at(p + 1).isLowSurrogate())
        return QChar::surrogateToUcs4(in.at(p), in.at(p + 1));
    return c;
}

// A letter or digit, or a combining mark (which belongs to the word of the letter it sits on).
bool wordCharacterAt(const QString& in, int p, bool before)
{
    if (p < 0 || p >= in.size())
        return false;
    const char32_t c = codePointAt(in, p, before);
    return QChar::isLetterOrNumber(c) || QChar::isMark(c);
}

bool combiningMarkAt(const QString& in, int p)
{
    return p < in.size() && QChar::isMark(codePointAt(in, p, false));
}

// The search as a place-by-place comparison: what the linear one must answer alike. A find
// text that is not well-formed UTF-16 finds nothing, and a match never leaves a combining
// mark behind it nor splits a pair.
Matches byComparingEveryPlace(const TextSearch& s, const QString& in, const std::function<bool(int)>& usable)
{
    Matches out;
    const auto n = static_cast<int>(s.text.size());
    if (!s.text.isValidUtf16())
        return out;
    const auto splitsPair = [&](int p) { return p > 0 && p < in.size() && in.at(p - 1).isHighSurrogate() && in.at(p).isLowSurrogate(); };
    for (int pos = 0; n > 0 && pos + n <= in.size();) {
        bool match = QStringView(in).mid(pos, n).compare(s.text, s.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0;
        for (int i = pos; match && i < pos + n; ++i)
            match = usable(i);
        match = match && !splitsPair(pos) && !splitsPair(pos + n) && !combiningMarkAt(in, pos + n);
        if (match && s.wholeWord)
            match = !wordCharacterAt(in, pos - 1, true) && !wordCharacterAt(in, pos + n, false);
        if (match) {
            out.emplace_back(pos, pos + n);
            pos += n;
        } else {
            ++pos;
        }
    }
    return out;
}

struct Case {
    const char* name;
    QString text;
    QString find;
    bool matchCase;
    bool wholeWord;
    Matches expected;
};

TEST(TextSearchTest, MatchesAsWordProcessorsFindThem)
{
    const auto anyPlace = [](int) { return true; };
    const Case cases[] = {
        {"OverlappingTakesTheLeftmost", QStringLiteral("aaaaaaa"), QStringLiteral("aaa"), true, false, {{0, 3}, {3, 6}}},
        {"RepeatedPattern", QStringLiteral("abababab"), QStringLiteral("abab"), true, false, {{0, 4}, {4, 8}}},
        {"CaseFolded", QStringLiteral("Alpha ALPHA alpha"), QStringLiteral("aLpHa"), false, false, {{0, 5}, {6, 11}, {12, 17}}},
        {"CaseKept", QStringLiteral("Alpha ALPHA alpha"), QStringLiteral("alpha"), true, false, {{12, 17}}},
        {"FinalSigmaFoldsToSigma", QStringLiteral("ΟΔΟΣ οδος"), QStringLiteral("οδοσ"), false, false, {{0, 4}, {5, 9}}},
        {"SharpSNotExpanded", QStringLiteral("STRASSE Straße"), QStringLiteral("straße"), false, false, {{8, 14}}},
        {"BeyondTheBasicPlane", QStringLiteral("x\U00010400y \U00010428"), QStringLiteral("\U00010428"), false, false, {{1, 3}, {5, 7}}},
        {"WholeWords", QStringLiteral("cat cats bobcat cat."), QStringLiteral("cat"), false, true, {{0, 3}, {16, 19}}},
        {"ParagraphMarks", QStringLiteral("a\r\rb\r"), QStringLiteral("\r"), true, false, {{1, 2}, {2, 3}, {4, 5}}},
        {"LongerThanTheText", QStringLiteral("ab"), QStringLiteral("abc"), true, false, {}},
        {"Empty", QStringLiteral("ab"), QString(), true, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TextSearch search{c.find, c.matchCase, c.wholeWord};
        EXPECT_EQ(search.matches(c.text, anyPlace), c.expected);
        EXPECT_EQ(search.matches(c.text, anyPlace), byComparingEveryPlace(search, c.text, anyPlace));
    }
    // A character that may not be part of a match splits the text.
    const TextSearch search{QStringLiteral("ab"), true, false};
    EXPECT_EQ(search.matches(QStringLiteral("ab ab ab"), [](int i) { return i != 4; }), (Matches{{0, 2}, {6, 8}}));
}

// Characters, not code units: a letter beyond the basic plane is a letter, a combining mark
// belongs to the letter before it, and a find text that is not well-formed finds nothing.
TEST(TextSearchTest, FindsCharactersNotCodeUnits)
{
    const auto anyPlace = [](int) { return true; };
    const QString deseret = QStringLiteral("\U00010428");      // a small letter (two units)
    const QString capital = QStringLiteral("\U00010400");      // its capital
    const QString smile = QStringLiteral("\U0001F600");        // no letter (two units)
    const QString accent = QStringLiteral("\u0301");           // a combining acute accent
    const Case cases[] = {
        {"LetterBeyondThePlaneIsALetter", deseret + QStringLiteral("ab ab ab") + deseret, QStringLiteral("ab"), false, true, {{5, 7}}},
        {"LetterBeyondThePlaneFoldsAsOneWord", capital + QStringLiteral(" ") + deseret, deseret, false, true, {{0, 2}, {3, 5}}},
        {"NoLetterBeyondThePlaneBounds", smile + QStringLiteral("ab") + smile, QStringLiteral("ab"), true, true, {{2, 4}}},
        {"MarkBelongsToItsWord", QStringLiteral("cafe") + accent + QStringLiteral(" cafe"), QStringLiteral("cafe"), false, true, {{6, 10}}},
        {"MarkBeforeTheWordJoinsIt", QStringLiteral("e") + accent + QStringLiteral("ab ab"), QStringLiteral("ab"), true, true, {{5, 7}}},
        {"NoMatchLeavesAMarkBehind", QStringLiteral("cafe") + accent + QStringLiteral(" cafe"), QStringLiteral("cafe"), true, false, {{6, 10}}},
        {"TheMarkItselfIsFound", QStringLiteral("e") + accent, accent, true, false, {{1, 2}}},
        {"WithItsMark", QStringLiteral("cafe") + accent + QStringLiteral(" cafe"), QStringLiteral("cafe") + accent, true, true, {{0, 5}}},
        {"LowHalfAloneFindsNothing", QStringLiteral("a") + smile + QStringLiteral("b"), smile.right(1), true, false, {}},
        {"HighHalfAloneFindsNothing", QStringLiteral("a") + smile + QStringLiteral("b"), smile.left(1), true, false, {}},
        {"HalfWithALetterFindsNothing", smile + QStringLiteral("b"), smile.right(1) + QStringLiteral("b"), false, false, {}},
        {"WholePairsAreFound", QStringLiteral("a") + smile + QStringLiteral("b") + smile, smile, true, false, {{1, 3}, {4, 6}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TextSearch search{c.find, c.matchCase, c.wholeWord};
        EXPECT_EQ(search.matches(c.text, anyPlace), c.expected);
        EXPECT_EQ(search.matches(c.text, anyPlace), byComparingEveryPlace(search, c.text, anyPlace));
    }
}

// Over many small texts of few letters, where partial matches abound, the answers are
// those of a comparison at every place.
TEST(TextSearchTest, AnswersAsAComparisonAtEveryPlace)
{
    std::mt19937 random(20261213);
    // Letters, a letter beyond the basic plane and its capital, a combining mark, the halves
    // of a pair that is no letter.
    const QStringList letters = {QStringLiteral("a"), QStringLiteral("A"), QStringLiteral("b"), QStringLiteral("B"),
                                 QStringLiteral(" "), QStringLiteral("-"), QStringLiteral("\u00E4"), QStringLiteral("\u00C4"),
                                 QStringLiteral("\U00010428"), QStringLiteral("\U00010400"), QStringLiteral("\u0301"),
                                 QString(QChar(0xD83D)), QString(QChar(0xDE00))};
    const auto pick = [&](int length) {
        QString s;
        for (int i = 0; i < length; ++i)
            s += letters.at(static_cast<qsizetype>(random() % static_cast<unsigned>(letters.size())));
        return s;
    };
    for (int round = 0; round < 3000; ++round) {
        const QString text = pick(static_cast<int>(random() % 40));
        const TextSearch search{pick(1 + static_cast<int>(random() % 5)), random() % 2 == 0, random() % 2 == 0};
        std::vector<bool> usable(static_cast<std::size_t>(text.size()));
        for (auto&& u : usable)
            u = random() % 10 != 0;
        const auto allowed = [&](int i) { return static_cast<bool>(usable[static_cast<std::size_t>(i)]); };
        ASSERT_EQ(search.matches(text, allowed), byComparingEveryPlace(search, text, allowed))
            << "\"" << text.toStdString() << "\" find \"" << search.text.toStdString() << "\" case " << search.matchCase << " words "
            << search.wholeWord;
    }
}

}  // namespace
}  // namespace tovu::platform::word::test
