#include "platform/metafile/EmfConverter.h"

#include "platform/metafile/EmfPlayer.h"
#include "platform/metafile/EmfWriter.h"

#include <QPainter>
#include <QSvgRenderer>
#include <QXmlStreamReader>
#include <QtEndian>

#include <cstdlib>
#include <initializer_list>
#include <memory>

extern "C" {
#include <emf2svg.h>
#include <uemf_safe.h>
}

namespace tovu::platform::metafile {

namespace {

// The records that carry bitmaps, with where in them each bitmap's header offset stands
// (its size follows it); the converter unpacks every bitmap to full colour.
struct BitmapRecord {
    std::uint32_t type;
    std::initializer_list<int> headerOffsets;
};
const BitmapRecord kBitmapRecords[] = {
    {76, {84}},       // BITBLT
    {77, {84}},       // STRETCHBLT
    {78, {84, 112}},  // MASKBLT: the source and the mask
    {79, {96, 124}},  // PLGBLT: the source and the mask
    {80, {48}},       // SETDIBITSTODEVICE
    {81, {48}},       // STRETCHDIBITS
    {93, {16}},       // CREATEMONOBRUSH
    {94, {16}},       // CREATEDIBPATTERNBRUSHPT
    {114, {84}},      // ALPHABLEND
    {116, {84}},      // TRANSPARENTBLT
};

// The record of text in single bytes (the writer writes only the other), where a text
// record's options stand, and the one that makes its text glyph numbers.
constexpr std::uint32_t kExtTextOutA = 83;
constexpr std::uint32_t kTextOptionsAt = 52;
constexpr std::uint32_t kGlyphIndexText = 0x10;

std::uint32_t u32(const QByteArray& b, qsizetype at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}

// The pixels of the bitmaps the record at `at` (of size bytes, its fields checked to lie
// inside it) carries.
qint64 bitmapPixels(const QByteArray& bytes, qsizetype at, std::uint32_t type, std::uint32_t size)
{
    qint64 pixels = 0;
    for (const BitmapRecord& r : kBitmapRecords) {
        if (r.type != type)
            continue;
        for (const int field : r.headerOffsets) {
            if (std::uint64_t(field) + 8 > size)
                continue;
            const std::uint32_t offset = u32(bytes, at + field);
            const std::uint32_t length = u32(bytes, at + field + 4);
            if (length == 0 || std::uint64_t(offset) + 12 > size)
                continue;
            const qsizetype header = at + offset;
            qint64 width = 0, height = 0;
            if (u32(bytes, header) == 12) {  // the older, shorter header
                width = qFromLittleEndian<quint16>(bytes.constData() + header + 4);
                height = qFromLittleEndian<quint16>(bytes.constData() + header + 6);
            } else {
                width = std::abs(qint64{qFromLittleEndian<qint32>(bytes.constData() + header + 4)});
                height = std::abs(qint64{qFromLittleEndian<qint32>(bytes.constData() + header + 8)});
            }
            pixels += width * height;
        }
    }
    return pixels;
}

// Whether the SVG the converter made may be drawn: well formed, with no document type,
// nested no deeper than a picture's groups go, and referring to nothing outside itself
// (a picture's text goes into it as character data, which a picture can end early and
// follow with elements of its own, links to files among them).
bool drawableSvg(const QByteArray& svg)
{
    constexpr int kMaxDepth = 256;
    QXmlStreamReader x(svg);
    int depth = 0;
    const auto outside = [](QStringView value) {
        for (qsizetype url = value.indexOf(QLatin1String("url(")); url >= 0; url = value.indexOf(QLatin1String("url("), url + 4)) {
            const QStringView target = value.mid(url + 4).trimmed();
            if (!target.startsWith(QLatin1Char('#')))
                return true;
        }
        return false;
    };
    while (!x.atEnd()) {
        switch (x.readNext()) {
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::EntityReference:
            return false;
        case QXmlStreamReader::StartElement:
            if (++depth > kMaxDepth || x.name() == QLatin1String("style"))
                return false;
            for (const QXmlStreamAttribute& a : x.attributes()) {
                if (a.name() == QLatin1String("href") && !a.value().startsWith(QLatin1Char('#')) &&
                    !a.value().startsWith(QLatin1String("data:image/")))
                    return false;
                if (outside(a.value()))
                    return false;
            }
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        default:
            break;
        }
    }
    return !x.hasError();
}

} // namespace

QString converterRefusal(const QByteArray& bytes, const ConverterBounds& bounds)
{
    if (bytes.size() > bounds.maxBytes)
        return QStringLiteral("the picture is larger than %1 MB").arg(bounds.maxBytes >> 20);
    qsizetype at = 0;
    qint64 pixels = 0;
    int saved = 0;
    for (int index = 0;; ++index) {
        if (bytes.size() - at < 8)
            return QStringLiteral("the picture ends without its end record");
        const std::uint32_t type = u32(bytes, at);
        const std::uint32_t size = u32(bytes, at + 4);
        if (size < 8 || size % 4 != 0 || size > bytes.size() - at)
            return QStringLiteral("record %1 does not fit the picture").arg(index);
        if ((index == 0) != (type == EMR_HEADER))
            return index == 0 ? QStringLiteral("the picture does not start with its header") : QStringLiteral("the picture has a second header");
        if (!U_emf_record_safe(bytes.constData() + at))
            return QStringLiteral("record %1 (type %2) points outside itself").arg(index).arg(type);
        // Text given by glyph numbers sends the converter to the system's fonts for the
        // characters, and it then shuts down the font configuration the program's own
        // drawing still holds: such a picture is not handed over.
        if ((type == kExtTextOutA || type == EMR_EXTTEXTOUTW) && size >= kTextOptionsAt + 4 &&
            (u32(bytes, at + kTextOptionsAt) & kGlyphIndexText))
            return QStringLiteral("record %1 gives its text by glyph numbers").arg(index);
        pixels += bitmapPixels(bytes, at, type, size);
        if (pixels > bounds.maxBitmapPixels)
            return QStringLiteral("the picture's bitmaps hold more than %1 pixels").arg(bounds.maxBitmapPixels);
        if (type == EMR_SAVEDC && ++saved > bounds.maxSavedStates)
            return QStringLiteral("the picture saves more than %1 states one inside the other").arg(bounds.maxSavedStates);
        if (type == EMR_RESTOREDC && size >= 12) {
            // Back by that many saves, or back to the save of that number.
            const std::int32_t n = static_cast<std::int32_t>(u32(bytes, at + 8));
            saved = n < 0 ? std::max(0, saved + n) : std::min(saved, std::max(0, n - 1));
        }
        if (type == EMR_EOF)
            return {};
        at += size;
    }
}

QImage convertEmf(const QByteArray& bytes, const QSize& pixels, const ConverterBounds& bounds)
{
    if (pixels.isEmpty() || qint64{pixels.width()} * pixels.height() > kMaxRenderPixels)
        return {};
    if (!converterRefusal(bytes, bounds).isEmpty())
        return {};
    generatorOptions options{};
    // No prefix for its elements: the converter keeps (and never frees) a copy of one.
    options.nameSpace = nullptr;
    options.svgDelimiter = true;
    // Records of the extended format are left out: the pictures that hold them hold the
    // same drawing in the records checked here, which are drawn.
    options.emfplus = false;
    options.imgWidth = pixels.width();
    options.imgHeight = pixels.height();
    char* out = nullptr;
    std::size_t length = 0;
    QByteArray copy = bytes;  // the converter takes its input to write on
    const int ok = emf2svg(copy.data(), static_cast<std::size_t>(copy.size()), &out, &length, &options);
    const std::unique_ptr<char, decltype(&std::free)> owned(out, &std::free);
    if (!ok || !out || length == 0 || static_cast<qint64>(length) > bounds.maxSvgBytes)
        return {};
    const QByteArray svg(out, static_cast<qsizetype>(length));
    if (!drawableSvg(svg))
        return {};
    QSvgRenderer renderer(svg);
    if (!renderer.isValid())
        return {};
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    return image;
}

} // namespace tovu::platform::metafile
