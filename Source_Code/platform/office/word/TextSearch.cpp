#include "platform/office/word/TextSearch.h"

namespace tovu::platform::word {

namespace {

// The text with every character folded as a search without regard to case compares it:
// code point by code point, a surrogate pair as one. Folding keeps each code point's length.
QString folded(const QString& text)
{
    QString out = text;
    char16_t* d = reinterpret_cast<char16_t*>(out.data());
    for (qsizetype i = 0; i < out.size(); ++i) {
        if (QChar::isHighSurrogate(d[i]) && i + 1 < out.size() && QChar::isLowSurrogate(d[i + 1])) {
            const char32_t fold = QChar::toCaseFolded(QChar::surrogateToUcs4(d[i], d[i + 1]));
            if (QChar::requiresSurrogates(fold)) {
                d[i] = QChar::highSurrogate(fold);
                d[i + 1] = QChar::lowSurrogate(fold);
            }
            ++i;
        } else if (const char32_t fold = QChar::toCaseFolded(char32_t{d[i]}); !QChar::requiresSurrogates(fold)) {
            d[i] = static_cast<char16_t>(fold);
        }
    }
    return out;
}

// For each length k of a prefix of pattern, the length of its longest proper border (a
// prefix that is also a suffix): where a search goes on after a mismatch.
std::vector<int> borders(QStringView pattern)
{
    std::vector<int> border(static_cast<std::size_t>(pattern.size()) + 1, 0);
    int k = 0;
    for (qsizetype i = 1; i < pattern.size(); ++i) {
        while (k > 0 && pattern[i] != pattern[k])
            k = border[static_cast<std::size_t>(k)];
        if (pattern[i] == pattern[k])
            ++k;
        border[static_cast<std::size_t>(i) + 1] = k;
    }
    return border;
}

// The code point at p in text, a pair as one: the pair that begins at p, or, looking back,
// the pair that ends there.
char32_t codePointAt(const QString& text, int p, bool back)
{
    const char16_t c = text.at(p).unicode();
    if (back && QChar::isLowSurrogate(c) && p > 0 && text.at(p - 1).isHighSurrogate())
        return QChar::surrogateToUcs4(text.at(p - 1).unicode(), c);
    if (!back && QChar::isHighSurrogate(c) && p + 1 < text.size() && text.at(p + 1).isLowSurrogate())
        return QChar::surrogateToUcs4(c, text.at(p + 1).unicode());
    return c;
}

}  // namespace

std::vector<std::pair<int, int>> TextSearch::matches(const QString& in, const std::function<bool(int)>& usable) const
{
    std::vector<std::pair<int, int>> out;
    const auto n = static_cast<int>(text.size());
    const auto length = static_cast<int>(in.size());
    // Half a pair is no character: a text holding one finds nothing (and a well-formed one
    // can neither begin nor end a match inside a pair).
    if (n == 0 || n > length || !text.isValidUtf16())
        return out;
    const QString pattern = matchCase ? text : folded(text);
    const QString haystack = matchCase ? in : folded(in);
    // How many unusable characters stand before each place, so a place is judged at once.
    std::vector<int> unusableBefore(static_cast<std::size_t>(length) + 1, 0);
    for (int i = 0; i < length; ++i)
        unusableBefore[static_cast<std::size_t>(i) + 1] = unusableBefore[static_cast<std::size_t>(i)] + (usable(i) ? 0 : 1);
    // A combining mark belongs to the character before it, and so to its word.
    const auto markAt = [&](int p) { return p < length && QChar::isMark(codePointAt(in, p, false)); };
    const auto isWord = [&](int p, bool back) {
        if (p < 0 || p >= length)
            return false;
        const char32_t c = codePointAt(in, p, back);
        return QChar::isLetterOrNumber(c) || QChar::isMark(c);
    };
    const auto accepted = [&](int start) {
        if (unusableBefore[static_cast<std::size_t>(start + n)] != unusableBefore[static_cast<std::size_t>(start)])
            return false;
        // A match that would leave a mark behind takes a character only in part.
        if (markAt(start + n))
            return false;
        return !wholeWord || (!isWord(start - 1, true) && !isWord(start + n, false));
    };
    // Every place the pattern stands, left to right (Knuth-Morris-Pratt); the first that
    // passes is taken, and the next must begin behind it.
    const std::vector<int> border = borders(pattern);
    int next = 0;  // where the next match may begin
    int k = 0;     // characters of the pattern matched so far
    for (int i = 0; i < length; ++i) {
        while (k > 0 && haystack[i] != pattern[k])
            k = border[static_cast<std::size_t>(k)];
        if (haystack[i] == pattern[k])
            ++k;
        if (k < n)
            continue;
        const int start = i - n + 1;
        if (start >= next && accepted(start)) {
            out.emplace_back(start, start + n);
            next = start + n;
        }
        k = border[static_cast<std::size_t>(k)];
    }
    return out;
}

}  // namespace tovu::platform::word
