/*
 * Turns a metafile's logical font into a Qt font. The face name first goes through a fixed alias
 * table to a metric-compatible face. The font is then measured at a probe pixel size and rescaled
 * so its ascent plus descent matches the requested height. Where a width is given, it is also
 * stretched so its average character width matches that width.
 */
#include "platform/metafile/LogFontFace.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tovu::platform::metafile {

QString resolvedFace(const QString& face)
{
    struct Alias {
        const char* name;
        const char* face;
    };
    static constexpr Alias aliases[] = {
        {"arial", "Liberation Sans"},
        {"times new roman", "Liberation Serif"},
        {"courier", "Liberation Mono"},
        {"courier new", "Liberation Mono"},
    };
    // The match ignores case and blanks at either end, so " ARIAL " resolves too; an unmatched
    // face is returned untrimmed.
    const QString key = face.trimmed().toLower();
    for (const Alias& a : aliases)
        if (key == QLatin1String(a.name))
            return QString::fromLatin1(a.face);
    return face;
}

QFont fontForLogFont(const LogFont& logical)
{
    constexpr double kMaxHeight = 16384;
    QFont font(resolvedFace(logical.faceName));
    font.setStyleStrategy(QFont::PreferOutline);
    font.setWeight(logical.weight >= 600 ? QFont::Bold : QFont::Normal);
    // The font is measured at 200 pixels to find the ratio of cell to pixel size. For example,
    // with a 230-pixel cell, height 23 gives round(23*200/230) = 20 pixels.
    constexpr int kProbe = 200;
    font.setPixelSize(kProbe);
    const QFontMetricsF probe(font);
    const double cell = probe.ascent() + probe.descent();
    // A negative height is the character height without the internal leading: the em.
    // Heights beyond kMaxHeight (any picture's page is smaller) are drawn at that height.
    const double height = logical.height != 0 ? std::min(std::fabs(double(logical.height)), kMaxHeight) : 16.0;
    // A negative height is used directly as the pixel size; any other height is scaled and is at
    // least 1.
    const int pixels = static_cast<int>(
        logical.height < 0 ? height : std::max(1.0, std::round(height * kProbe / (cell > 0 ? cell : kProbe))));
    font.setPixelSize(pixels);
    if (logical.width > 0) {
        const double average = QFontMetricsF(font).averageCharWidth();
        if (average > 0)
            font.setStretch(static_cast<int>(std::clamp(std::round(100.0 * logical.width / average), 1.0, 4000.0)));
    }
    return font;
}

} // namespace tovu::platform::metafile
