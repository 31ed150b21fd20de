/*
 * Builds output lines as bytes in one code page and reads numbers from text fields strictly. A
 * `LineBuffer` gathers everything in one `std::string`: callers chain `key`, `text`, `cleanText`,
 * `number`, `comma` and `samples`, close each line with `endLine`, then take `view` or `bytes`.
 * ASCII is copied as it is, and only the other characters go through the code page. The free
 * functions clean values by turning line breaks into blanks and trimming spaces only. They also
 * parse 16-bit integers, with a quick path for plain digits and a fall back to `strictDouble` for
 * everything else.
 */
#include "platform/text/FieldText.h"

#include "platform/text/NumberText.h"
#include "platform/locale/AnsiCodePage.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace tovu::platform::text {

namespace {
// Only U+0020 is trimmed, tabs stay; the result views the same characters, and an all-blank field
// gives an empty view.
QStringView withoutBlanks(QStringView field)
{
    qsizetype b = 0;
    qsizetype e = field.size();
    while (b < e && field[b] == u' ')
        ++b;
    while (e > b && field[e - 1] == u' ')
        --e;
    return field.mid(b, e - b);
}
} // namespace

LineBuffer::LineBuffer(int codePage) : codePage_(codePage) {}

LineBuffer& LineBuffer::key(std::string_view k)
{
    bytes_.append(k);
    return *this;
}

LineBuffer& LineBuffer::text(QStringView t)
{
    // Copy the plain ASCII run directly; only the rest goes through the code page.
    qsizetype plain = 0;
    // Only the leading ASCII run is copied; from the first other character onward everything is
    // encoded, so "café au" copies "caf" and encodes "é au".
    while (plain < t.size() && t[plain].unicode() < 0x80)
        ++plain;
    const std::size_t at = bytes_.size();
    bytes_.resize(at + static_cast<std::size_t>(plain));
    char* p = bytes_.data() + at;
    for (qsizetype i = 0; i < plain; ++i)
        p[i] = static_cast<char>(t[i].unicode());
    if (plain < t.size()) {
        const QByteArray encoded = platform::locale::encode(t.mid(plain), codePage_);
        bytes_.append(encoded.constData(), static_cast<std::size_t>(encoded.size()));
    }
    return *this;
}

LineBuffer& LineBuffer::cleanText(QStringView t)
{
    const QStringView trimmed = withoutBlanks(t);
    // A new string is built only when a line break is present; otherwise the trimmed view goes
    // straight to `text`.
    if (trimmed.contains(u'\r') || trimmed.contains(u'\n'))
        return text(cleanValue(trimmed));
    return text(trimmed);
}

LineBuffer& LineBuffer::number(long long v)
{
    // The longest `long long`, "-9223372036854775808", takes 20 characters, so 24 always fits and
    // `to_chars` cannot fail here.
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    bytes_.append(buf, static_cast<std::size_t>(r.ptr - buf));
    return *this;
}

namespace {
char* writeSample(char* p, std::int16_t value)
{
    *p++ = ',';
    // Widened to `int` first, so negating -32768 gives 32768 without overflow; five digits are
    // always enough, and the do-while writes "0" for zero.
    int v = value;
    if (v < 0) {
        *p++ = '-';
        v = -v;
    }
    char digits[5];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v);
    while (n)
        *p++ = digits[--n];
    return p;
}
} // namespace

LineBuffer& LineBuffer::samples(const std::int16_t* a, const std::int16_t* b, int count)
{
    // Written into a buffer wide enough for the widest values (",-32768") and appended
    // once, so the line is neither zero-filled nor grown value by value.
    constexpr int kChunk = 128;
    // Each chunk holds 128 positions of two values of at most 7 bytes each: 128 × 14 = 1792 bytes.
    char buf[kChunk * 14];
    for (int from = 0; from < count; from += kChunk) {
        char* p = buf;
        for (int i = from; i < std::min(count, from + kChunk); ++i) {
            p = writeSample(p, a[i]);
            if (b)
                p = writeSample(p, b[i]);
        }
        bytes_.append(buf, static_cast<std::size_t>(p - buf));
    }
    return *this;
}

LineBuffer& LineBuffer::comma()
{
    bytes_.push_back(',');
    return *this;
}

void LineBuffer::endLine()
{
    bytes_.append("\r\n", 2);
}


QString trimBlanks(QStringView value)
{
    return withoutBlanks(value).toString();
}

QString trimBlanks(const QString& value)
{
    const QStringView trimmed = withoutBlanks(value);
    return trimmed.size() == value.size() ? value : trimmed.toString();
}

QString blankLineBreaks(QStringView value)
{
    QString s = value.toString();
    // Each break becomes one blank, so "a\r\nb" keeps two blanks inside: "a  b".
    for (QChar& c : s)
        if (c == u'\r' || c == u'\n')
            c = u' ';
    return s;
}


QString cleanValue(QStringView value)
{
    return trimBlanks(blankLineBreaks(value));
}


// "-32768" takes the quick path and fits; "40000" is refused at once without trying
// `strictDouble`; "-" alone, blanks, a point, a "+" or seven or more digits all go to
// `strictDouble`.
std::optional<std::int16_t> strictInt16(QStringView field)
{
    // Plain integers are by far the most common: read them without a detour.
    const QChar* p = field.data();
    const QChar* const end = p + field.size();
    const bool negative = p != end && *p == u'-';
    if (negative)
        ++p;
    // At most six digits keep `v` at or below 999999, far from `int` overflow.
    if (p != end && end - p <= 6) {
        int v = 0;
        const QChar* q = p;
        while (q != end && q->unicode() >= u'0' && q->unicode() <= u'9')
            v = v * 10 + (q++->unicode() - u'0');
        if (q == end) {
            v = negative ? -v : v;
            if (v < -32768 || v > 32767)
                return std::nullopt;
            return static_cast<std::int16_t>(v);
        }
    }
    const std::optional<double> d = strictDouble(field);
    if (!d)
        return std::nullopt;
    // Rounding and range of a fractional or exponent value are left to `roundToInt16`.
    return roundToInt16(*d);
}

std::optional<double> strictDouble(QStringView field)
{
    const QStringView f = withoutBlanks(field);
    if (f.isEmpty())
        return std::nullopt;
    // Only digits, sign, point and exponent: no "inf", "nan" or hexadecimal.
    for (const QChar c : f)
        if (!((c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.' || c == u'e'
              || c == u'E'))
            return std::nullopt;
    bool ok = false;
    const double d = f.toDouble(&ok);
    // A value too large for a double, such as "1e400", is refused either through `ok` or by the
    // finiteness test.
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return d;
}

} // namespace tovu::platform::text
