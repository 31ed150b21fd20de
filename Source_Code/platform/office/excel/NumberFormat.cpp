/*
 * Formats numbers, dates and text the way a spreadsheet number-format code describes them. The
 * constructor splits the code into sections at semicolons that stand outside quotes and brackets.
 * It tokenizes the first section once to decide whether the format shows a date, a time alone, or
 * a currency. format picks a section by the value's sign or zero, tokenizes it again, and renders
 * it through renderDate when any date part appears, otherwise through renderNumber. formatText
 * uses the fourth section, or a lone section holding '@'; lastSerialDay and automationDateOfSerial
 * convert between serial days in the 1900 and 1904 systems.
 */
#include "platform/office/excel/NumberFormat.h"

#include "platform/office/excel/ExcelError.h"

#include <QDate>
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tovu::platform::excel {

namespace {

// DatePart covers runs of y, m, d, h and s, the elapsed codes "[h]", "[m]" and "[s]", and the
// AM/PM and A/P markers.
enum class Tok { Literal, Digit, Point, Comma, Percent, Exponent, General, Text, DatePart };

struct Token {
    Tok kind;
    QString text;  // Literal: the text; Digit: 0 # ?; Exponent: "E+" / "E-"; DatePart: lower-case code
};

// A literal holding one of these characters marks the format as currency: the dollar sign or one
// of the code points listed.
bool isCurrencySign(QChar c)
{
    return c == QLatin1Char('$') || c == QChar(0x20AC) || c == QChar(0x00A3) || c == QChar(0x00A5);
}

// There is always at least one section, and "0;;" gives three, the last two empty. A backslash
// outside quotes and brackets keeps the next character, so "\;" never splits. Quotes are toggled
// after that escape check, so a backslash inside quotes is kept as it stands.
std::vector<QString> splitSections(const QString& code)
{
    std::vector<QString> sections(1);
    bool quoted = false;
    bool bracket = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (!quoted && !bracket && c == QLatin1Char('\\') && i + 1 < code.size()) {
            sections.back() += c;
            sections.back() += code[++i];
            continue;
        }
        if (c == QLatin1Char('"') && !bracket)
            quoted = !quoted;
        else if (!quoted && c == QLatin1Char('['))
            bracket = true;
        else if (!quoted && c == QLatin1Char(']'))
            bracket = false;
        if (c == QLatin1Char(';') && !quoted && !bracket) {
            sections.emplace_back();
            continue;
        }
        sections.back() += c;
    }
    return sections;
}

// Adjacent literals merge into one token. When currency is given, it is set if a literal or a
// "[$...]" code holds a sign; for example "[$Fr.]" adds the literal "Fr." and sets the flag.
std::vector<Token> tokenize(const QString& s, bool* currency = nullptr)
{
    std::vector<Token> out;
    auto literal = [&](const QString& text) {
        if (currency)
            for (QChar c : text)
                if (isCurrencySign(c))
                    *currency = true;
        if (!out.empty() && out.back().kind == Tok::Literal)
            out.back().text += text;
        else
            out.push_back({Tok::Literal, text});
    };
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        const QChar lower = c.toLower();
        // An unclosed quote takes the rest of the section as its literal.
        if (c == QLatin1Char('"')) {
            const qsizetype end = s.indexOf(QLatin1Char('"'), i + 1);
            literal(s.mid(i + 1, end < 0 ? -1 : end - i - 1));
            i = end < 0 ? s.size() : end;
        } else if (c == QLatin1Char('\\')) {
            if (i + 1 < s.size())
                literal(QString(s[++i]));
        } else if (c == QLatin1Char('_')) {
            // At the end of the section this steps past the end, and the loop then stops.
            ++i;  // room for the next character: a blank
            literal(QStringLiteral(" "));
        } else if (c == QLatin1Char('*')) {
            ++i;  // fill to the cell's width: nothing in a cell wide enough
        } else if (c == QLatin1Char('[')) {
            const qsizetype end = s.indexOf(QLatin1Char(']'), i + 1);
            const QString inner = s.mid(i + 1, end < 0 ? -1 : end - i - 1);
            i = end < 0 ? s.size() : end;
            if (inner.startsWith(QLatin1Char('$'))) {
                const QString sign = inner.mid(1).section(QLatin1Char('-'), 0, 0);
                if (!sign.isEmpty()) {
                    literal(sign);
                    if (currency)
                        *currency = true;
                }
            } else {
                // "[hh]", "[mm]" and "[ss]" become the elapsed parts "[h]", "[m]" and "[s]",
                // because the count check requires every letter to be the same. Any other bracket
                // code adds no token.
                const QString code = inner.toLower();
                if (!code.isEmpty() && (code.count(code[0]) == code.size()) &&
                    (code[0] == QLatin1Char('h') || code[0] == QLatin1Char('m') || code[0] == QLatin1Char('s')))
                    out.push_back({Tok::DatePart, QLatin1Char('[') + code.left(1) + QLatin1Char(']')});
                // colours and conditions change nothing in the text
            }
        } else if (s.mid(i, 7).compare(QLatin1String("General"), Qt::CaseInsensitive) == 0) {
            // i += 6 plus the loop's own step skips all seven letters. This branch comes before
            // the exponent test, which the 'e' in "General" could otherwise reach.
            out.push_back({Tok::General, {}});
            i += 6;
        } else if (s.mid(i, 5).compare(QLatin1String("AM/PM"), Qt::CaseInsensitive) == 0) {
            // The original case is kept, because the first character later chooses between upper-
            // and lower-case marks.
            out.push_back({Tok::DatePart, s.mid(i, 5)});
            i += 4;
        } else if (s.mid(i, 3).compare(QLatin1String("A/P"), Qt::CaseInsensitive) == 0) {
            out.push_back({Tok::DatePart, s.mid(i, 3)});
            i += 2;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char('?')) {
            out.push_back({Tok::Digit, QString(c)});
        } else if (c == QLatin1Char('.')) {
            out.push_back({Tok::Point, {}});
        } else if (c == QLatin1Char(',')) {
            out.push_back({Tok::Comma, {}});
        } else if (c == QLatin1Char('%')) {
            out.push_back({Tok::Percent, {}});
        } else if (lower == QLatin1Char('e') && i + 1 < s.size() &&
                   (s[i + 1] == QLatin1Char('+') || s[i + 1] == QLatin1Char('-'))) {
            // Only an 'E' or 'e' directly followed by '+' or '-' is an exponent; without a sign it
            // falls through to a literal.
            out.push_back({Tok::Exponent, QStringLiteral("E") + s[++i]});
        } else if (c == QLatin1Char('@')) {
            out.push_back({Tok::Text, {}});
        } else if (lower == QLatin1Char('y') || lower == QLatin1Char('m') || lower == QLatin1Char('d') ||
                   lower == QLatin1Char('h') || lower == QLatin1Char('s')) {
            // A run of the same letter in any case becomes one lower-cased part, so "hh:MM" gives
            // "hh", the literal ":" and "mm".
            qsizetype j = i;
            while (j < s.size() && s[j].toLower() == lower)
                ++j;
            out.push_back({Tok::DatePart, s.mid(i, j - i).toLower()});
            i = j - 1;
        } else {
            literal(QString(c));
        }
    }
    return out;
}

// One date part anywhere makes the whole section render as a date.
bool hasDatePart(const std::vector<Token>& tokens)
{
    for (const Token& t : tokens)
        if (t.kind == Tok::DatePart)
            return true;
    return false;
}

// A non-negative value rounded half away from zero to the given decimals, from its 15
// significant digits (as the spreadsheet shows numbers): the integer digits without leading
// zeros ("" for none) and exactly `decimals` fraction digits.
std::pair<QString, QString> roundedDigits(double value, int decimals)
{
    // Trace for 123.456 with 1 decimal: e is "1.23456000000000e+02", digits "123456000000000",
    // intDigits 3 and cut 4. digits[4] is '5', so the result rounds up to "1235", giving integer
    // "123" and fraction "5".
    const QString e = QString::number(value, 'e', 14);  // d.dddddddddddddde+XX
    QString digits = e.left(1) + e.mid(2, 14);
    int intDigits = e.mid(e.indexOf(QLatin1Char('e')) + 1).toInt() + 1;
    // For a value below 1, zeros are put in front: 0.05 has exponent -2, so intDigits is -1, two
    // zeros are added and intDigits becomes 1.
    if (intDigits <= 0) {
        digits.prepend(QString(1 - intDigits, QLatin1Char('0')));
        intDigits = 1;
    }
    if (digits.size() < intDigits + decimals)
        digits += QString(intDigits + decimals - digits.size(), QLatin1Char('0'));
    const qsizetype cut = intDigits + decimals;
    // Only the first dropped digit decides the rounding, so half rounds away from zero on the
    // 15-digit form.
    const bool up = cut < digits.size() && digits[cut] >= QLatin1Char('5');
    digits.truncate(cut);
    if (up) {
        qsizetype k = digits.size() - 1;
        for (; k >= 0; --k) {
            if (digits[k] == QLatin1Char('9')) {
                digits[k] = QLatin1Char('0');
            } else {
                digits[k] = QChar(digits[k].unicode() + 1);
                break;
            }
        }
        // A carry out of every digit adds a new leading digit: 9.96 to 1 decimal becomes "99" →
        // "00" → "100", which gives integer "10" and fraction "0".
        if (k < 0) {
            digits.prepend(QLatin1Char('1'));
            ++intDigits;
        }
    }
    // Zero gives an empty integer, and each caller decides whether to show "0".
    QString integer = digits.left(intDigits);
    while (!integer.isEmpty() && integer[0] == QLatin1Char('0'))
        integer.remove(0, 1);
    return {integer, digits.mid(intDigits)};
}

// a / 10^exponent, also where 10^exponent alone is beyond a double (below 1e-307).
double scaledDown(double a, int exponent)
{
    // Multiplying by 1e300 first keeps the divisor finite; exponent -320 divides by 10^-20.
    if (exponent < -300)
        return (a * 1e300) / std::pow(10.0, exponent + 300);
    return a / std::pow(10.0, exponent);
}

// What a cell too narrow for its number or date shows: its width in "#".
QString tooWideText() { return QString(8, QLatin1Char('#')); }

// Drops trailing zeros, and the point when no fraction remains: ("", "500") gives "0.5".
QString trimFraction(QString integer, QString fraction)
{
    while (!fraction.isEmpty() && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    if (integer.isEmpty())
        integer = QStringLiteral("0");
    return fraction.isEmpty() ? integer : integer + QLatin1Char('.') + fraction;
}

// The General format: as many digits as an eleven-character cell shows, scientific
// notation for numbers too large or too small for that.
QString generalText(double value)
{
    // Zero shows "0"; an infinite or NaN value shows "#NUM!".
    if (value == 0.0 || !std::isfinite(value))
        return value == 0.0 ? QStringLiteral("0") : QStringLiteral("#NUM!");
    const double a = std::fabs(value);
    const QString sign = value < 0 ? QStringLiteral("-") : QString();
    // Decimals fill ten digits after the integer length: 1234.56789012 gets 6 decimals, which
    // gives "1234.56789". A value below 1 counts as length 1 and gets 9 decimals.
    if (a < 1e11 && a >= 1e-4) {
        const int intLen = a >= 1.0 ? static_cast<int>(std::floor(std::log10(a))) + 1 : 1;
        const auto [integer, fraction] = roundedDigits(a, std::max(0, 10 - intLen));
        return sign + trimFraction(integer, fraction);
    }
    // Other magnitudes keep five decimals of the mantissa: 123456789012 gives "1.23457E+11".
    int exponent = static_cast<int>(std::floor(std::log10(a)));
    auto [integer, fraction] = roundedDigits(scaledDown(a, exponent), 5);
    // A mantissa such as 9.999996 rounds to 10.00000, so the exponent goes up by one and the value
    // is rounded again, giving "1E+13" for 9.999996e12.
    if (integer.size() > 1) {  // rounded up to 10
        ++exponent;
        std::tie(integer, fraction) = roundedDigits(scaledDown(a, exponent), 5);
    }
    // The exponent always shows at least two digits.
    const QString exp = QString::number(std::abs(exponent)).rightJustified(2, QLatin1Char('0'));
    return sign + trimFraction(integer, fraction) + (exponent < 0 ? QStringLiteral("E-") : QStringLiteral("E+")) + exp;
}

// Puts a comma after a digit whenever a multiple of three characters follows, so "1234567" becomes
// "1,234,567". A blank from a '?' place gets no comma after it.
QString groupThousands(const QString& digits)
{
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        out += digits[i];
        const qsizetype left = n - 1 - i;
        if (left > 0 && left % 3 == 0 && digits[i].isDigit())
            out += QLatin1Char(',');
    }
    return out;
}

// A number section: placeholders give the digits, literals stand before or after them.
QString renderNumber(const std::vector<Token>& tokens, double value)
{
    // Literals before the first digit placeholder form the prefix, and those after it, or after
    // General, form the suffix. A '@' adds nothing to a number.
    QString prefix, suffix;
    QString intPlaces, fracPlaces, expPlaces, expSign;
    bool point = false, grouping = false, seenDigit = false, general = false;
    int scaleCommas = 0, percents = 0;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        switch (t.kind) {
        case Tok::Literal:
        case Tok::Text:
            (seenDigit || general ? suffix : prefix) += t.kind == Tok::Literal ? t.text : QString();
            break;
        case Tok::General:
            general = true;
            break;
        case Tok::Digit:
            seenDigit = true;
            if (!expSign.isEmpty())
                expPlaces += t.text;
            else
                (point ? fracPlaces : intPlaces) += t.text;
            break;
        case Tok::Point:
            if (expSign.isEmpty())
                point = true;
            break;
        // A comma in the integer part with a placeholder right after it turns on grouping, as in
        // "#,##0". Any other comma after a digit divides the value by 1000, so "0.0,," scales by a
        // million.
        case Tok::Comma: {
            const bool digitFollows = i + 1 < tokens.size() && tokens[i + 1].kind == Tok::Digit;
            if (!point && seenDigit && digitFollows)
                grouping = true;
            else if (seenDigit)
                ++scaleCommas;
            break;
        }
        // Each '%' multiplies the value by 100 and is shown where it stands.
        case Tok::Percent:
            ++percents;
            (seenDigit ? suffix : prefix) += QLatin1Char('%');
            break;
        case Tok::Exponent:
            expSign = t.text;
            break;
        case Tok::DatePart:
            break;
        }
    }
    if (general)
        return prefix + generalText(value) + suffix;
    if (!seenDigit)
        return prefix + suffix;
    // With "0.0%", 0.125 becomes 12.5, which shows as "12.5%".
    double v = value * std::pow(100.0, percents) / std::pow(1000.0, scaleCommas);
    // Scaled beyond a double (a percent of the largest numbers): more digits than any
    // cell is wide.
    if (!std::isfinite(v))
        return tooWideText();
    int exponent = 0;
    // With more than one integer placeholder, the exponent becomes a multiple of their count:
    // "##0.0E+0" on 12345 gives exponent 3 and "12.3E+3". Zero keeps exponent 0.
    if (!expSign.isEmpty() && v != 0.0) {
        const int step = std::max<qsizetype>(1, intPlaces.size());
        exponent = static_cast<int>(std::floor(std::log10(v)));
        exponent = step > 1 ? static_cast<int>(std::floor(static_cast<double>(exponent) / step)) * step : exponent;
        v = scaledDown(v, exponent);
    }
    auto [integer, fraction] = roundedDigits(v, static_cast<int>(fracPlaces.size()));
    // Fraction places: optional digits from the right drop their zeros ('#') or blank them ('?').
    for (qsizetype k = fracPlaces.size() - 1; k >= 0; --k) {
        if (fraction[k] != QLatin1Char('0') || fracPlaces[k] == QLatin1Char('0'))
            break;
        if (fracPlaces[k] == QLatin1Char('#'))
            fraction.chop(1);
        else
            fraction[k] = QLatin1Char(' ');
    }
    // Integer places from the right: a missing digit shows as 0 ('0'), a blank ('?') or nothing.
    QString intText = integer;
    // Only the places beyond the integer's own digits are filled, so "000" on 7 gives "007". A
    // longer integer still shows all its digits, and "#.0" on 0.5 gives ".5".
    for (qsizetype k = intPlaces.size() - 1 - integer.size(); k >= 0; --k) {
        if (intPlaces[k] == QLatin1Char('0'))
            intText.prepend(QLatin1Char('0'));
        else if (intPlaces[k] == QLatin1Char('?'))
            intText.prepend(QLatin1Char(' '));
    }
    if (grouping)
        intText = groupThousands(intText);
    QString text = intText;
    if (point)
        text += QLatin1Char('.') + fraction;
    // "E-" shows only a minus for a negative exponent; "E+" shows the sign either way.
    if (!expSign.isEmpty()) {
        text += QLatin1Char('E');
        if (exponent < 0)
            text += QLatin1Char('-');
        else if (expSign == QLatin1String("E+"))
            text += QLatin1Char('+');
        // The exponent is zero-padded to the number of placeholders after E.
        text += QString::number(std::abs(exponent)).rightJustified(std::max<qsizetype>(1, expPlaces.size()), QLatin1Char('0'));
    }
    return prefix + text + suffix;
}

// kDays starts on Monday, to match QDate::dayOfWeek values 1 to 7, which index it minus one.
const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};
const char* const kDays[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};

// The hour and second tests also count the elapsed "[h]" and "[s]" parts.
bool isHourPart(const Token& t) { return t.kind == Tok::DatePart && (t.text.startsWith(QLatin1Char('h')) || t.text == QLatin1String("[h]")); }
bool isSecondPart(const Token& t) { return t.kind == Tok::DatePart && (t.text.startsWith(QLatin1Char('s')) || t.text == QLatin1String("[s]")); }

// Whether the "m" or "mm" at i means minutes: after an hour (lastDatePart the date part
// before it) or before a second; months otherwise.
bool minutesAt(const std::vector<Token>& tokens, std::size_t i, std::size_t lastDatePart)
{
    // "mmm" and longer always mean months. lastDatePart equal to tokens.size() means no date part
    // came before. "h:mm" and "mm:ss" read as minutes, but "mm/dd" reads as a month.
    if (tokens[i].text.size() > 2)
        return false;
    if (lastDatePart < tokens.size() && isHourPart(tokens[lastDatePart]))
        return true;
    for (std::size_t j = i + 1; j < tokens.size(); ++j)
        if (tokens[j].kind == Tok::DatePart)
            return isSecondPart(tokens[j]);
    return false;
}

// Whether the date parts show a calendar date (a year, month or day), not a time alone.
bool showsCalendarDate(const std::vector<Token>& tokens)
{
    // The constructor uses this test to set timeOnly_.
    std::size_t lastDatePart = tokens.size();
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (t.kind != Tok::DatePart)
            continue;
        const QChar k = t.text[0];
        if (k == QLatin1Char('y') || k == QLatin1Char('d') || (k == QLatin1Char('m') && !minutesAt(tokens, i, lastDatePart)))
            return true;
        lastDatePart = i;
    }
    return false;
}

QString renderDate(const std::vector<Token>& tokens, double serial, bool date1904)
{
    // A date after 31 December 9999 (or not a number) is not shown, as in a cell too narrow.
    if (!(serial < lastSerialDay(date1904) + 1.0))
        return tooWideText();
    // The fraction digits come from the longest run of placeholders after a point, capped at 3:
    // "ss.00" gives 2, and so 100 units a second.
    int fractionDigits = 0;
    bool twelveHour = false;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind == Tok::Point)
            for (std::size_t j = i + 1; j < tokens.size() && tokens[j].kind == Tok::Digit; ++j)
                fractionDigits = std::max<int>(fractionDigits, static_cast<int>(j - i));
        // Any AM/PM or A/P marker makes every hour in the section a 12-hour value.
        if (tokens[i].kind == Tok::DatePart && tokens[i].text.contains(QLatin1Char('/')))
            twelveHour = true;
    }
    fractionDigits = std::min(fractionDigits, 3);
    const std::int64_t unitsPerSecond = static_cast<std::int64_t>(std::pow(10, fractionDigits));
    const std::int64_t unitsPerDay = 86400 * unitsPerSecond;
    // Rounding to the smallest unit shown lets a carry reach minutes, hours and the day. For
    // serial 0.5 with whole seconds, total is 43200, so day is 0 and hour is 12.
    const std::int64_t total = std::llround(serial * static_cast<double>(unitsPerDay));
    // Floor division keeps rest non-negative: total -1 gives day -1 and rest unitsPerDay - 1.
    const std::int64_t day = total >= 0 ? total / unitsPerDay : (total - unitsPerDay + 1) / unitsPerDay;
    const std::int64_t rest = total - day * unitsPerDay;
    const std::int64_t seconds = rest / unitsPerSecond;
    const int hour = static_cast<int>(seconds / 3600), minute = static_cast<int>(seconds / 60 % 60),
              second = static_cast<int>(seconds % 60);

    // The 1900 system counts a 29 February 1900 that never was (serial 60).
    int y = 0, mo = 0, d = 0, weekday = 0;
    // Days after 60 count from 30 December 1899 and earlier days from 31 December 1899. So serial
    // 1 is 1 January 1900 and 61 is 1 March 1900. In the 1904 system, serial 0 is 1 January 1904.
    if (!date1904 && day == 60) {
        y = 1900, mo = 2, d = 29, weekday = 3;
    } else {
        const QDate date = date1904 ? QDate(1904, 1, 1).addDays(day)
                                    : (day > 60 ? QDate(1899, 12, 30).addDays(day) : QDate(1899, 12, 31).addDays(day));
        y = date.year(), mo = date.month(), d = date.day(), weekday = date.dayOfWeek();
    }

    QString out;
    std::size_t lastDatePart = tokens.size();
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (t.kind == Tok::Literal) {
            out += t.text;
            continue;
        }
        if (t.kind == Tok::Point) {
            int n = 0;
            while (i + 1 < tokens.size() && tokens[i + 1].kind == Tok::Digit) {
                ++i;
                ++n;
            }
            if (n > 0) {
                // The sub-second units are zero-padded to fractionDigits, and the first n of them
                // are shown.
                const QString frac = QString::number(rest % unitsPerSecond).rightJustified(fractionDigits, QLatin1Char('0'));
                out += QLatin1Char('.') + frac.left(n);
            } else {
                out += QLatin1Char('.');
            }
            continue;
        }
        if (t.kind != Tok::DatePart) {
            // Digits, commas and percents in a date section are shown as written; other tokens
            // show nothing.
            if (t.kind == Tok::Digit || t.kind == Tok::Comma || t.kind == Tok::Percent)
                out += t.kind == Tok::Digit ? t.text : t.kind == Tok::Comma ? QStringLiteral(",") : QStringLiteral("%");
            continue;
        }
        const QString& p = t.text;
        const QChar k = p[0];
        // Elapsed parts count the whole total, days included: serial 1.5 shows 36 for "[h]".
        if (p == QLatin1String("[h]")) {
            out += QString::number(total / (3600 * unitsPerSecond));
        } else if (p == QLatin1String("[m]")) {
            out += QString::number(total / (60 * unitsPerSecond));
        } else if (p == QLatin1String("[s]")) {
            out += QString::number(total / unitsPerSecond);
        } else if (p.contains(QLatin1Char('/'))) {
            const bool pm = hour >= 12;
            QString mark = p.size() == 5 ? (pm ? QStringLiteral("PM") : QStringLiteral("AM"))
                                         : (pm ? QStringLiteral("P") : QStringLiteral("A"));
            // The case of the first letter sets the case: "am/pm" shows "pm".
            if (p[0].isLower())
                mark = mark.toLower();
            out += mark;
        } else if (k == QLatin1Char('y')) {
            // "yy" shows two digits; "yyy" or longer shows the full year.
            out += p.size() <= 2 ? QString::number(y % 100).rightJustified(2, QLatin1Char('0')) : QString::number(y);
        } else if (k == QLatin1Char('d')) {
            if (p.size() == 1)
                out += QString::number(d);
            else if (p.size() == 2)
                out += QString::number(d).rightJustified(2, QLatin1Char('0'));
            else
                out += p.size() == 3 ? QString::fromLatin1(kDays[weekday - 1]).left(3) : QString::fromLatin1(kDays[weekday - 1]);
        } else if (k == QLatin1Char('h')) {
            // In 12-hour mode, hours 0 and 12 both show as 12.
            const int h = twelveHour ? (hour % 12 == 0 ? 12 : hour % 12) : hour;
            out += p.size() == 1 ? QString::number(h) : QString::number(h).rightJustified(2, QLatin1Char('0'));
        } else if (k == QLatin1Char('s')) {
            out += p.size() == 1 ? QString::number(second) : QString::number(second).rightJustified(2, QLatin1Char('0'));
        } else if (k == QLatin1Char('m')) {
            // "mmm" shows three letters, "mmmmm" shows the initial, and "mmmm" or any other length
            // shows the full name.
            if (minutesAt(tokens, i, lastDatePart))
                out += p.size() == 1 ? QString::number(minute) : QString::number(minute).rightJustified(2, QLatin1Char('0'));
            else if (p.size() == 1)
                out += QString::number(mo);
            else if (p.size() == 2)
                out += QString::number(mo).rightJustified(2, QLatin1Char('0'));
            else if (p.size() == 3)
                out += QString::fromLatin1(kMonths[mo - 1]).left(3);
            else if (p.size() == 5)
                out += QString::fromLatin1(kMonths[mo - 1]).left(1);
            else
                out += QString::fromLatin1(kMonths[mo - 1]);
        }
        // Every date part, including markers and elapsed parts, becomes the reference for the next
        // "m", so "[h]:mm" shows minutes.
        lastDatePart = i;
    }
    return out;
}

}  // namespace

// Currency comes only from the first section, and a date format is never currency.
NumberFormat::NumberFormat(const QString& code) : sections_(splitSections(code))
{
    const std::vector<Token> first = tokenize(sections_.front(), &currency_);
    date_ = hasDatePart(first);
    timeOnly_ = date_ && !showsCalendarDate(first);
    if (date_)
        currency_ = false;
}

QString NumberFormat::format(double value, bool date1904) const
{
    const std::size_t n = sections_.size();
    const QString* section = &sections_[0];
    bool minus = false;
    // With "0;(0)", -5 uses the second section with value 5 and shows "(5)". With one section, -5
    // shows as "-" plus the text. Zero uses the third section only when there are at least three.
    if (value < 0 && n >= 2) {
        section = &sections_[1];
        value = -value;
    } else if (value == 0 && n >= 3) {
        section = &sections_[2];
    } else if (value < 0) {
        minus = true;
        value = -value;
    }
    const std::vector<Token> tokens = tokenize(*section);
    // With "0;;", zero picks the empty third section and shows "".
    if (tokens.empty())  // an empty section shows nothing; an empty code is General
        return n == 1 ? generalText(minus ? -value : value) : QString();
    const QString text = hasDatePart(tokens) ? renderDate(tokens, value, date1904) : renderNumber(tokens, value);
    return minus ? QLatin1Char('-') + text : text;
}

namespace {
// The characters a cell of the spreadsheet holds at most.
constexpr qsizetype kMaxCellText = 32767;
}  // namespace

// With "0;0;0;\"<\"@\">\"", the text "abc" shows as "<abc>". Without a text section, the text
// comes back unchanged.
QString NumberFormat::formatText(const QString& text) const
{
    const QString* section = sections_.size() >= 4 ? &sections_[3] : nullptr;
    if (!section && sections_.size() == 1 && sections_[0].contains(QLatin1Char('@')))
        section = &sections_[0];
    if (!section)
        return text;
    // Each "@" shows the text again: a few bytes of format on a long text would make a text
    // of gigabytes. Longer than a cell may hold and than the text once with the literals,
    // the cell cannot be shown.
    const qsizetype most = std::max<qsizetype>(kMaxCellText, text.size() + section->size());
    QString out;
    // Only text and literal tokens count; number and date tokens are dropped.
    for (const Token& t : tokenize(*section)) {
        const QString& piece = t.kind == Tok::Text ? text : t.text;
        if (t.kind != Tok::Text && t.kind != Tok::Literal)
            continue;
        // The check comes before the append, so out never grows past most.
        if (piece.size() > most - out.size())
            throw ExcelError(QStringLiteral("Text"), QStringLiteral("the cell's text in its format is longer than a cell holds"));
        out += piece;
    }
    return out;
}

// The two values differ by 1462, the same offset that automationDateOfSerial adds for the 1904
// system.
double lastSerialDay(bool date1904) { return date1904 ? 2957003.0 : 2958465.0; }

// Serial 1 in the 1900 system becomes 2 and serial 61 stays 61; serial 0 in the 1904 system
// becomes 1462.
double automationDateOfSerial(double serial, bool date1904)
{
    if (date1904)
        return serial + 1462.0;
    // A serial below 1 is a time of day without a date (day 0, "1900-01-00"): the automation
    // date's time without a date is the same fraction.
    if (serial >= 0.0 && serial < 1.0)
        return serial;
    // Serials before the phantom 29 February 1900 are one day behind the automation date.
    return serial < 61.0 ? serial + 1.0 : serial;
}

}  // namespace tovu::platform::excel
