/*
 * Converts Word's blue-green-red colour numbers to QColor and to six-digit hex text and back, maps
 * text animation numbers to their file-format names and back, and splits a paragraph's carried
 * section set-up from its other carried properties. The colour and animation functions are pure
 * lookups that fall back to automatic or "none" instead of failing. The ParaFormat members each
 * build a new format from the carried XML list and never change the one they are called on.
 */
#include "platform/office/word/Formats.h"

#include "platform/office/word/SchemaOrder.h"

#include <algorithm>
#include <array>

namespace tovu::platform::word {

QColor colorFromWord(std::int32_t bgr)
{
    if (bgr == kColorAutomatic || bgr < 0)
        return QColor(Qt::black);
    // The low byte is red and the third byte is blue: 0x0000FF gives red 255, and 0xFF0000 gives
    // blue 255.
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

QString hexFromWord(std::int32_t bgr)
{
    if (bgr == kColorAutomatic || bgr < 0)
        return QStringLiteral("auto");
    // Example: bgr 0x0080FF gives red 0xFF, green 0x80 and blue 0x00, so the text is "FF8000"; the
    // field width of 2 with '0' padding keeps a component of 5 as "05".
    const QColor c = colorFromWord(bgr);
    return QStringLiteral("%1%2%3")
        .arg(c.red(), 2, 16, QLatin1Char('0'))
        .arg(c.green(), 2, 16, QLatin1Char('0'))
        .arg(c.blue(), 2, 16, QLatin1Char('0'))
        .toUpper();
}

std::int32_t wordFromHex(const QString& hex)
{
    bool ok = false;
    const unsigned rgb = hex.toUInt(&ok, 16);
    // Text that is not hex, such as "auto", fails toUInt; the size check also rejects short or
    // long forms such as "FFF". Example: "FF8000" gives rgb 0xFF8000, and swapping the outer bytes
    // gives bgr 0x0080FF.
    if (!ok || hex.size() != 6)
        return kColorAutomatic;
    return static_cast<std::int32_t>(((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF));
}

namespace {
constexpr std::array<const char*, 7> kAnimations = {
    "none", "lights", "blinkBackground", "sparkle", "antsBlack", "antsRed", "shimmer"};
}

QString animationName(int animation)
{
    // Numbers outside the table map to "none" rather than failing.
    if (animation < 0 || animation >= static_cast<int>(kAnimations.size()))
        return QStringLiteral("none");
    return QString::fromLatin1(kAnimations[animation]);
}

int animationFromName(const QString& name)
{
    for (std::size_t i = 0; i < kAnimations.size(); ++i)
        if (name == QLatin1String(kAnimations[i]))
            return static_cast<int>(i);
    // An unknown name maps to 0, the index of "none".
    return 0;
}

namespace {

bool isSection(const QString& xml)
{
    // A carried fragment counts as the section's set-up by the local name of its element alone.
    return ooxml::fragmentLocalName(xml) == QLatin1String("sectPr");
}

}  // namespace

bool ParaFormat::endsSection() const
{
    return std::any_of(carried.begin(), carried.end(), isSection);
}

ParaFormat ParaFormat::withoutSection() const
{
    ParaFormat out = *this;
    // Every other carried property and the spacing attributes stay as they were.
    out.carried.removeIf(isSection);
    return out;
}

ParaFormat ParaFormat::reset() const
{
    // Starting from a default format drops the alignment, spacing and other carried XML; only the
    // section fragments are copied across.
    ParaFormat out;
    for (const QString& xml : carried)
        if (isSection(xml))
            out.carried << xml;
    return out;
}

}  // namespace tovu::platform::word
