/*
 * Converts between the kinds a Variant can hold by Basic-style rules and supplies the text, date
 * and currency helpers those conversions share. Each to-method visits the held alternative:
 * numbers widen or are rounded half to even and range-checked, texts are parsed by numberOfText or
 * dateOfText, Boolean True counts as -1, objects are read through their default property, and
 * arrays convert to nothing. Dates are days from 1899-12-30 with the time as the fraction, and
 * Currency is a 64-bit count of ten-thousandths. Every failure ends in raise, so callers receive
 * an AutomationError with its error number rather than a fallback value.
 */
#include "platform/automation/Variant.h"

#include "platform/automation/Dispatch.h"
#include "platform/automation/SafeArray.h"

#include <QDateTime>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace tovu::platform::automation {

namespace {

// Every conversion failure in this file ends here, so no caller gets a default value back; the
// error carries the standard number, such as Overflow or TypeMismatch.
[[noreturn]] void raise(std::int32_t number)
{
    throw AutomationError::standard(number);
}

// Merges the lambdas given to std::visit into one visitor, so each alternative of the Variant
// picks its own overload; an alternative with no matching lambda would not compile.
template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
// Spelled out for compilers without the aggregate deduction of C++20 (clang before 17).
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

// The day the Date kind counts from.
const QDate& dayZero()
{
    // Built once on first use and shared by every date conversion here.
    static const QDate zero(1899, 12, 30);
    return zero;
}

// The Date range the run-time accepts: years 100 to 9999.
constexpr double firstDay = -657434.0;
constexpr double lastDay = 2958465.999988426;

// Splits days into the whole part, counted from dayZero, and the absolute fraction as seconds, so
// a negative value keeps its time forward from that day's midnight: -1.25 gives 1899-12-29
// 06:00:00 and 1.5 gives 1899-12-31 12:00:00. A value with no whole day prints only the time, one
// exactly on midnight only the date.
QString textOfDate(double days)
{
    if (!(days >= firstDay && days <= lastDay))
        raise(ErrorNumber::Overflow);  // a Date that came from outside with no calendar day
    const double whole = std::trunc(days);
    int seconds = static_cast<int>(std::lround(std::fabs(days - whole) * 86400.0));
    // Rounding to the nearest second turns a fraction just under one day into 86400; it is held at
    // 23:59:59 instead of wrapping to the same day's midnight.
    if (seconds >= 86400)
        seconds = 86399;
    const QDate date = dayZero().addDays(static_cast<qint64>(whole));
    const QTime time = QTime(0, 0).addSecs(seconds);
    if (whole == 0.0)
        return time.toString(QStringLiteral("hh:mm:ss"));
    if (seconds == 0)
        return date.toString(QStringLiteral("yyyy-MM-dd"));
    return date.toString(QStringLiteral("yyyy-MM-dd")) + u' ' + time.toString(QStringLiteral("hh:mm:ss"));
}

// Tries an ISO date and time, then an ISO date, then a bare time with or without seconds. Before
// dayZero the time is subtracted, mirroring textOfDate: 1899-12-29T06:00:00 gives -1 - 0.25 =
// -1.25. A bare time has no whole days, so 06:00 gives 0.25; any other text gives no value.
std::optional<double> dateOfText(const QString& text)
{
    const QString t = text.trimmed();
    if (const QDateTime dt = QDateTime::fromString(t, Qt::ISODate); dt.isValid()) {
        const double days = static_cast<double>(dayZero().daysTo(dt.date()));
        const double time = dt.time().msecsSinceStartOfDay() / 86400000.0;
        return days < 0 ? days - time : days + time;
    }
    if (const QDate d = QDate::fromString(t, Qt::ISODate); d.isValid())
        return static_cast<double>(dayZero().daysTo(d));
    for (const auto* format : {"hh:mm:ss", "hh:mm"}) {
        if (const QTime tm = QTime::fromString(t, QString::fromLatin1(format)); tm.isValid())
            return tm.msecsSinceStartOfDay() / 86400000.0;
    }
    return std::nullopt;
}

// Prints the whole units, then the four-digit fraction without trailing zeros, with no point when
// the fraction is zero: scaled 50000 gives 5, 12000 gives 1.2, 500 gives 0.05 (0500 chopped to 05)
// and -12345 gives -1.2345.
QString textOfCurrency(std::int64_t scaled)
{
    const bool negative = scaled < 0;
    // Work on the unsigned magnitude: the most negative amount has no positive twin.
    const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(scaled)
                                             : static_cast<std::uint64_t>(scaled);
    QString text = QString::number(magnitude / 10000);
    if (const std::uint64_t fraction = magnitude % 10000; fraction != 0) {
        QString digits = QString::number(fraction).rightJustified(4, u'0');
        while (digits.endsWith(u'0'))
            digits.chop(1);
        text += u'.' + digits;
    }
    return negative ? u'-' + text : text;
}

// Rounds a scaled amount to whole units, half to even.
std::int64_t wholeOfCurrency(std::int64_t scaled)
{
    // Division truncates toward zero, so r has the sign of scaled and the step goes away from
    // zero: 25000 stays 2 (q even), 35000 becomes 4, -35000 has q -3 and r -5000 and becomes -4,
    // and -15001 becomes -2 since its remainder passes the half.
    std::int64_t q = scaled / 10000;
    const std::int64_t r = scaled % 10000;
    const std::int64_t half = r < 0 ? -r : r;
    if (half > 5000 || (half == 5000 && (q % 2 != 0)))
        q += r < 0 ? -1 : 1;
    return q;
}

// Yields no value for NaN, an infinity or a rounded value outside lo..hi, and compares while still
// a double, so the cast to an integer never sees an out-of-range value; 2.5 rounds to 2 and 3.5 to
// 4.
std::optional<std::int64_t> roundedInRange(double value, std::int64_t lo, std::int64_t hi)
{
    if (!std::isfinite(value))
        return std::nullopt;
    const double r = std::nearbyint(value);  // the default rounding mode rounds half to even
    if (r < static_cast<double>(lo) || r > static_cast<double>(hi))
        return std::nullopt;
    return static_cast<std::int64_t>(r);
}

// Reads digits in base 16 or 8; a letter past f, a digit not below the base (8 or 9 in octal) or a
// non-ASCII digit gives a value at or above the base and so no number. Reading also stops with no
// number once the value passes 32 bits.
std::optional<double> integerLiteral(const QString& digits, int base)
{
    if (digits.isEmpty())
        return std::nullopt;
    std::uint64_t value = 0;
    for (const QChar c : digits) {
        const int d = c.isDigit() ? c.unicode() - '0'
                    : (c.toLower() >= u'a' && c.toLower() <= u'f') ? c.toLower().unicode() - 'a' + 10
                                                                    : 99;
        if (d >= base)
            return std::nullopt;
        value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(d);
        if (value > 0xFFFFFFFFu)
            return std::nullopt;
    }
    // Literals of up to 16 bits are Integer, up to 32 bits Long: &HFFFF is -1.
    if (value <= 0xFFFFu && (base == 16 ? digits.size() <= 4 : digits.size() <= 6))
        return static_cast<double>(static_cast<std::int16_t>(static_cast<std::uint16_t>(value)));
    // Otherwise the 32 bits are taken as a signed Long: &HFFFFFFFF is -1, and &H0FFFF, with five
    // hex digits, is the Long 65535 though its value fits 16 bits.
    return static_cast<double>(static_cast<std::int32_t>(static_cast<std::uint32_t>(value)));
}

} // namespace

// Trims blanks, then reads &H or &O literals through integerLiteral; any other letter after &
// gives no number. Text of two characters or fewer, such as &H alone, falls to the decimal scan
// and fails there for want of digits. Otherwise the text must be exactly an optional sign, digits
// with an optional point, and an optional E or D exponent with at least one digit: -1.5D3 gives
// -1500, while 1e, a lone point and 12abc give no value. A value too large for a double raises
// Overflow instead.
std::optional<double> numberOfText(const QString& text)
{
    const QString t = text.trimmed();
    if (t.size() > 2 && t[0] == u'&') {
        const QChar radix = t[1].toUpper();
        if (radix == u'H')
            return integerLiteral(t.mid(2), 16);
        if (radix == u'O')
            return integerLiteral(t.mid(2), 8);
        return std::nullopt;
    }
    // sign, digits, point, digits, exponent: checked here so that strtod sees only that.
    std::string ascii;
    qsizetype i = 0;
    const qsizetype n = t.size();
    // Checks the bound first and accepts only ASCII digits, so digits of other scripts end the
    // scan and never reach strtod.
    auto isAsciiDigit = [&](qsizetype k) { return k < n && t[k] >= u'0' && t[k] <= u'9'; };
    if (i < n && (t[i] == u'+' || t[i] == u'-'))
        ascii += static_cast<char>(t[i++].unicode());
    bool mantissa = false;
    while (isAsciiDigit(i)) {
        ascii += static_cast<char>(t[i++].unicode());
        mantissa = true;
    }
    if (i < n && t[i] == u'.') {
        ascii += t[i++].toLatin1();
        while (isAsciiDigit(i)) {
            ascii += static_cast<char>(t[i++].unicode());
            mantissa = true;
        }
    }
    if (!mantissa)
        return std::nullopt;
    // D is accepted as an exponent mark and written as e, the form strtod reads.
    if (i < n && (t[i].toUpper() == u'E' || t[i].toUpper() == u'D')) {
        ascii += 'e';
        ++i;
        if (i < n && (t[i] == u'+' || t[i] == u'-'))
            ascii += static_cast<char>(t[i++].unicode());
        if (!isAsciiDigit(i))
            return std::nullopt;
        while (isAsciiDigit(i))
            ascii += static_cast<char>(t[i++].unicode());
    }
    // Anything left after the number, such as a thousands comma, rejects the whole text.
    if (i != n)
        return std::nullopt;
    const double value = std::strtod(ascii.c_str(), nullptr);
    if (!std::isfinite(value))
        raise(ErrorNumber::Overflow);
    return value;
}

// %.15G keeps at most 15 significant digits, so 0.1 + 0.2 prints 0.3, and it switches to an
// exponent with a capital E for large or small magnitudes, as in 1E+20. Zero is caught first
// because %G would print -0 for negative zero.
QString textOfDouble(double value)
{
    if (value == 0.0)
        return QStringLiteral("0");  // also for -0
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.15G", value);
    return QString::fromLatin1(buffer);
}

// %.14E gives exactly 15 significant digits and a decimal exponent, which are read into an exact
// 128-bit integer and scaled by a power of ten, rounding the cut digits half to even. For
// 123456.789 the digits are 123456789000000, the exponent is 5 and the shift -5, so scaled is
// 1234567890, that is 123456.7890.
Currency Currency::fromDouble(double value)
{
    // Rounds the decimal value the caller sees (15 significant digits), not the binary
    // one: 1.00005 is a half and goes to the even 1.0000, though its double lies above.
    if (!std::isfinite(value))
        raise(ErrorNumber::Overflow);
    if (value == 0.0)
        return Currency{0};
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.14E", value);  // [-]d.ddddddddddddddE[+-]xx
    const char* p = buffer;
    const bool negative = *p == '-';
    if (negative)
        ++p;
    __int128 digits = 0;
    for (; *p != 'E'; ++p)
        if (*p != '.')
            digits = digits * 10 + (*p - '0');
    const int exponent = std::atoi(p + 1);
    // value = digits * 10^(exponent - 14); scaled = value * 10^4.
    const int shift = exponent - 10;
    __int128 scaled = 0;
    if (shift >= 0) {
        // With 15 digits and a shift above 19 the value is past 10^34, far beyond a 64-bit count;
        // raising here keeps the 128-bit product from overflowing before the range check below.
        if (shift > 19)
            raise(ErrorNumber::Overflow);
        scaled = digits;
        for (int i = 0; i < shift; ++i)
            scaled *= 10;
    } else if (shift >= -16) {
        __int128 divisor = 1;
        for (int i = 0; i < -shift; ++i)
            divisor *= 10;
        scaled = digits / divisor;
        const __int128 rest = digits % divisor;
        if (rest * 2 > divisor || (rest * 2 == divisor && scaled % 2 != 0))
            ++scaled;
    }
    if (negative)
        scaled = -scaled;
    // The range is checked only after the sign is applied, so the most negative count passes while
    // its positive twin raises Overflow.
    if (scaled > std::numeric_limits<std::int64_t>::max() || scaled < std::numeric_limits<std::int64_t>::min())
        raise(ErrorNumber::Overflow);
    return Currency{static_cast<std::int64_t>(scaled)};
}

// The SafeArray lives behind a unique_ptr, and copying the box copies the array itself, so two
// Variants never share one array; equality compares the arrays' contents, not the pointers.
Variant::ArrayBox::ArrayBox(SafeArray value) : array(std::make_unique<SafeArray>(std::move(value))) {}
Variant::ArrayBox::ArrayBox(const ArrayBox& other) : array(std::make_unique<SafeArray>(*other.array)) {}
// The new array is built before it replaces the old one, so a copy that throws leaves the old
// array in place.
Variant::ArrayBox& Variant::ArrayBox::operator=(const ArrayBox& other)
{
    if (this != &other)
        array = std::make_unique<SafeArray>(*other.array);
    return *this;
}
Variant::ArrayBox::~ArrayBox() = default;
Variant::ArrayBox::ArrayBox(ArrayBox&&) noexcept = default;
Variant::ArrayBox& Variant::ArrayBox::operator=(ArrayBox&&) noexcept = default;
bool Variant::ArrayBox::operator==(const ArrayBox& other) const { return *array == *other.array; }

Variant::Variant(SafeArray array) : value_(ArrayBox(std::move(array))) {}

// Null has no value to construct from, so NullTag is set on a fresh Variant.
Variant Variant::null()
{
    Variant v;
    v.value_ = NullTag{};
    return v;
}

// An array reports the Array flag combined with its element type, so its kind never equals a plain
// element kind.
VarType Variant::type() const
{
    return std::visit(Overloaded{
                          [](std::monostate) { return VarType::Empty; },
                          [](NullTag) { return VarType::Null; },
                          [](std::int16_t) { return VarType::Integer; },
                          [](std::int32_t) { return VarType::Long; },
                          [](float) { return VarType::Single; },
                          [](double) { return VarType::Double; },
                          [](Currency) { return VarType::Currency; },
                          [](Date) { return VarType::Date; },
                          [](const QString&) { return VarType::String; },
                          [](const Object&) { return VarType::Object; },
                          [](ErrorValue) { return VarType::Error; },
                          [](Boolean) { return VarType::Boolean; },
                          [](std::uint8_t) { return VarType::Byte; },
                          [](const ArrayBox& a) { return VarType::Array | a.array->elementType(); },
                      },
                      value_);
}

// A missing optional argument is an Error value holding missingArgument; any other kind or code is
// not missing.
bool Variant::isMissing() const
{
    const auto* e = std::get_if<ErrorValue>(&value_);
    return e && *e == missingArgument;
}

// Nothing is an Object with an empty reference; a non-object is never Nothing.
bool Variant::isNothing() const
{
    const auto* o = std::get_if<Object>(&value_);
    return o && !o->ref;
}

Variant Variant::defaultValueOfObject() const
{
    const DispatchRef& ref = std::get<Object>(value_).ref;
    if (!ref)
        raise(ErrorNumber::ObjectNotSet);
    std::vector<Variant> none;
    return ref->invoke(DispIdValue, none, CallKind::PropertyGet);
}

// Empty is 0 and True is -1; Null raises InvalidUseOfNull, and text must pass numberOfText, so the
// text True raises TypeMismatch here though toBoolean reads it.
double Variant::toDouble() const
{
    return std::visit(Overloaded{
                          [](std::monostate) { return 0.0; },
                          [](NullTag) -> double { raise(ErrorNumber::InvalidUseOfNull); },
                          [](std::int16_t v) { return static_cast<double>(v); },
                          [](std::int32_t v) { return static_cast<double>(v); },
                          [](float v) { return static_cast<double>(v); },
                          [](double v) { return v; },
                          [](Currency v) { return v.toDouble(); },
                          [](Date v) { return v.days; },
                          [](const QString& v) {
                              const auto number = numberOfText(v);
                              if (!number)
                                  raise(ErrorNumber::TypeMismatch);
                              return *number;
                          },
                          [this](const Object&) { return defaultValueOfObject().toDouble(); },
                          [](ErrorValue) -> double { raise(ErrorNumber::TypeMismatch); },
                          [](Boolean v) { return v.value ? -1.0 : 0.0; },
                          [](std::uint8_t v) { return static_cast<double>(v); },
                          [](const ArrayBox&) -> double { raise(ErrorNumber::TypeMismatch); },
                      },
                      value_);
}

std::int64_t Variant::toInt64Checked(std::int64_t lo, std::int64_t hi) const
{
    std::optional<std::int64_t> result;
    if (const auto* c = std::get_if<Currency>(&value_)) {
        result = wholeOfCurrency(c->scaled);
        if (*result < lo || *result > hi)
            result.reset();
    } else if (const auto* o = std::get_if<Object>(&value_)) {
        (void)o;
        return defaultValueOfObject().toInt64Checked(lo, hi);
    } else {
        result = roundedInRange(toDouble(), lo, hi);
    }
    if (!result)
        raise(ErrorNumber::Overflow);
    return *result;
}

std::int32_t Variant::toLong() const
{
    return static_cast<std::int32_t>(toInt64Checked(std::numeric_limits<std::int32_t>::min(),
                                                    std::numeric_limits<std::int32_t>::max()));
}

std::int16_t Variant::toInteger() const
{
    return static_cast<std::int16_t>(toInt64Checked(std::numeric_limits<std::int16_t>::min(),
                                                    std::numeric_limits<std::int16_t>::max()));
}

// A Byte is 0 to 255: -0.4 rounds to -0, which is not below 0 and gives 0, while -0.6 raises
// Overflow.
std::uint8_t Variant::toByte() const
{
    return static_cast<std::uint8_t>(toInt64Checked(0, 255));
}

// Only a finite value above FLT_MAX raises; an infinity passes the test and stays infinite.
float Variant::toSingle() const
{
    const double v = toDouble();
    if (std::isfinite(v) && std::fabs(v) > static_cast<double>(FLT_MAX))
        raise(ErrorNumber::Overflow);
    return static_cast<float>(v);
}

// A Long is multiplied exactly in 64 bits; other kinds go through the double and fromDouble's
// decimal rounding.
Currency Variant::toCurrency() const
{
    if (const auto* c = std::get_if<Currency>(&value_))
        return *c;
    if (const auto* i = std::get_if<std::int32_t>(&value_))
        return Currency{static_cast<std::int64_t>(*i) * 10000};
    return Currency::fromDouble(toDouble());
}

// Text is read by dateOfText alone, so text that is only a number, such as 2, raises TypeMismatch,
// while the number 2 is two days after dayZero. Either way the days must fall in the accepted
// range, or Overflow is raised.
Date Variant::toDate() const
{
    if (const auto* d = std::get_if<Date>(&value_))
        return *d;
    double days = 0.0;
    if (const auto* s = std::get_if<QString>(&value_)) {
        const auto parsed = dateOfText(*s);
        if (!parsed)
            raise(ErrorNumber::TypeMismatch);
        days = *parsed;
    } else {
        days = toDouble();
    }
    if (!(days >= firstDay && days <= lastDay))
        raise(ErrorNumber::Overflow);
    return Date{days};
}

bool Variant::toBoolean() const
{
    if (const auto* b = std::get_if<Boolean>(&value_))
        return b->value;
    if (const auto* s = std::get_if<QString>(&value_)) {
        const QString t = s->trimmed();
        if (t.compare(u"True", Qt::CaseInsensitive) == 0)
            return true;
        if (t.compare(u"False", Qt::CaseInsensitive) == 0)
            return false;
    }
    return toDouble() != 0.0;
}

// Single prints with up to 7 significant digits and Double with 15, so the float 0.1f prints 0.1;
// Empty gives an empty text and Null raises InvalidUseOfNull.
QString Variant::toString() const
{
    return std::visit(Overloaded{
                          [](std::monostate) { return QString(); },
                          [](NullTag) -> QString { raise(ErrorNumber::InvalidUseOfNull); },
                          [](std::int16_t v) { return QString::number(v); },
                          [](std::int32_t v) { return QString::number(v); },
                          [](float v) {
                              if (v == 0.0f)
                                  return QStringLiteral("0");
                              char buffer[32];
                              std::snprintf(buffer, sizeof buffer, "%.7G", static_cast<double>(v));
                              return QString::fromLatin1(buffer);
                          },
                          [](double v) { return textOfDouble(v); },
                          [](Currency v) { return textOfCurrency(v.scaled); },
                          [](Date v) { return textOfDate(v.days); },
                          [](const QString& v) { return v; },
                          [this](const Object&) { return defaultValueOfObject().toString(); },
                          [](ErrorValue) -> QString { raise(ErrorNumber::TypeMismatch); },
                          [](Boolean v) { return v.value ? QStringLiteral("True") : QStringLiteral("False"); },
                          [](std::uint8_t v) { return QString::number(v); },
                          [](const ArrayBox&) -> QString { raise(ErrorNumber::TypeMismatch); },
                      },
                      value_);
}

// Only an Object converts; Nothing gives its empty reference, and any other kind raises
// ObjectRequired.
DispatchRef Variant::toObject() const
{
    if (const auto* o = std::get_if<Object>(&value_))
        return o->ref;
    raise(ErrorNumber::ObjectRequired);
}

std::int32_t Variant::errorCode() const
{
    if (const auto* e = std::get_if<ErrorValue>(&value_))
        return e->code;
    raise(ErrorNumber::TypeMismatch);
}

const SafeArray& Variant::array() const
{
    if (const auto* a = std::get_if<ArrayBox>(&value_))
        return *a->array;
    raise(ErrorNumber::TypeMismatch);
}

// The writable form lets callers such as redim and set change the held array in place; any other
// kind raises TypeMismatch.
SafeArray& Variant::array()
{
    if (auto* a = std::get_if<ArrayBox>(&value_))
        return *a->array;
    raise(ErrorNumber::TypeMismatch);
}

// A Variant of the target kind, or the Variant target itself, comes back unchanged. Error is
// reached only from an Error, so any other kind raises TypeMismatch, and array kinds and any
// unlisted target fall through to TypeMismatch as well.
Variant Variant::convertedTo(VarType target) const
{
    if (type() == target)
        return *this;
    switch (target) {
    case VarType::Empty: return Variant();
    case VarType::Null: return Variant::null();
    case VarType::Integer: return Variant(toInteger());
    case VarType::Long: return Variant(toLong());
    case VarType::Single: return Variant(toSingle());
    case VarType::Double: return Variant(toDouble());
    case VarType::Currency: return Variant(toCurrency());
    case VarType::Date: return Variant(toDate());
    case VarType::String: return Variant(toString());
    case VarType::Object: return Variant(toObject());
    case VarType::Error: return Variant(ErrorValue{errorCode()});
    case VarType::Boolean: return Variant(toBoolean());
    case VarType::Byte: return Variant(toByte());
    case VarType::Variant: return *this;
    default: break;
    }
    raise(ErrorNumber::TypeMismatch);
}

// Compares the held alternatives, so different kinds are unequal: the Integer 1 and the Long 1
// differ.
bool operator==(const Variant& a, const Variant& b)
{
    return a.value_ == b.value_;
}

} // namespace tovu::platform::automation
