#include "platform/metafile/EmfPlayer.h"

#include "platform/metafile/LogFontFace.h"

#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QTransform>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <tuple>
#include <variant>

namespace tovu::platform::metafile {

namespace {

// Record types read here beyond those the writer names.
constexpr std::uint32_t EMR_SETWINDOWORGEX = 10;
constexpr std::uint32_t EMR_SETVIEWPORTORGEX = 12;

// Text alignment flags.
constexpr std::uint32_t TA_UPDATECP = 1;
constexpr std::uint32_t TA_HORIZONTAL = 6;  // TA_LEFT 0, TA_RIGHT 2, TA_CENTER 6
constexpr std::uint32_t TA_RIGHT = 2;
constexpr std::uint32_t TA_CENTER = 6;
constexpr std::uint32_t TA_VERTICAL = 24;  // TA_TOP 0, TA_BOTTOM 8, TA_BASELINE 24
constexpr std::uint32_t TA_BOTTOM = 8;
constexpr std::uint32_t TA_BASELINE = 24;

constexpr int MM_TEXT = 1;
constexpr int MM_ISOTROPIC = 7;
constexpr std::uint32_t kStockBit = 0x80000000;
constexpr std::int32_t kMaxPenWidth = 32767;  // the widest pen the painter draws

// What the player asks of the painter at most. A picture from outside can give any font,
// pen and mapping; past these an element is drawn without (text, an outline, a polygon),
// never handed to the painter, whose glyph cache crashes on glyphs flattened or stretched
// far enough and grows to gigabytes on tall ones.
// An em (a font's height, and its width with the stretch) on the device, either way:
constexpr double kMaxGlyphPixels = 16384;     // larger than any page; not drawn
constexpr double kMinGlyphPixels = 1.0 / 16;  // too small to be seen; not drawn
constexpr double kPlainTextPixels = 256;      // beyond this a raster device gets the outlines
constexpr qsizetype kMaxRecordText = 8192;    // UTF-16 units of one text record
constexpr qint64 kMaxPictureText = 65536;     // of all the text a picture draws
constexpr std::size_t kMaxFonts = 64;         // fonts a picture draws in
constexpr double kMaxPenPixels = 1 << 20;     // a pen's width on the device
constexpr std::uint32_t kMaxPolygonPoints = 65536;

QColor colourOf(ColorRef c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

struct Pen {
    bool none = false;
    int width = 1;
    QColor colour = Qt::black;
};
struct Brush {
    bool none = false;
    QColor colour = Qt::white;
};
using Object = std::variant<Pen, Brush, LogFont>;

// The stock objects a picture may select.
std::optional<Object> stockObject(std::uint32_t handle)
{
    switch (handle & ~kStockBit) {
    case 0: return Brush{false, Qt::white};
    case 1: return Brush{false, QColor(192, 192, 192)};
    case 2: return Brush{false, QColor(128, 128, 128)};
    case 3: return Brush{false, QColor(64, 64, 64)};
    case 4: return Brush{false, Qt::black};
    case 5: return Brush{true, {}};
    case 6: return Pen{false, 1, Qt::white};
    case 7: return Pen{false, 1, Qt::black};
    case 8: return Pen{true, 1, {}};
    case 10: case 11: case 12: case 13: case 14: case 16: case 17:
        return LogFont{QStringLiteral("Arial"), 16, 0, 400, 0};
    default: return std::nullopt;
    }
}

// What the drawing context holds; saved and restored as a whole.
struct Context {
    Pen pen;
    Brush brush;
    LogFont font{QStringLiteral("Arial"), 16, 0, 400, 0};
    QColor textColour = Qt::black;
    std::uint32_t textAlign = 0;
    QPointF position;
    int mapMode = MM_TEXT;
    QPointF windowOrg, viewportOrg;
    QSizeF windowExt{1, 1}, viewportExt{1, 1};

    // Logical units to the picture's device units.
    QTransform mapping() const
    {
        if (mapMode == MM_TEXT || windowExt.width() == 0 || windowExt.height() == 0)
            return {};
        double sx = viewportExt.width() / windowExt.width();
        double sy = viewportExt.height() / windowExt.height();
        if (mapMode == MM_ISOTROPIC) {
            const double s = std::min(std::abs(sx), std::abs(sy));
            sx = sx < 0 ? -s : s;
            sy = sy < 0 ? -s : s;
        }
        QTransform t;
        t.translate(viewportOrg.x(), viewportOrg.y());
        t.scale(sx, sy);
        t.translate(-windowOrg.x(), -windowOrg.y());
        return t;
    }
};

// The lengths on the device of a unit step across and down in logical units.
std::pair<double, double> unitSteps(const QTransform& t)
{
    return {std::hypot(t.m11(), t.m12()), std::hypot(t.m21(), t.m22())};
}

// How a text in a font is drawn under a transform, by the box an em takes on the device.
enum class TextSize { Plain, Outlines, Unseen, TooLarge };

TextSize textSize(const QFont& font, const QTransform& toDevice, bool raster)
{
    const double em = font.pixelSize();
    const double stretch = (font.stretch() > 0 ? font.stretch() : 100) / 100.0;
    const QPointF across(toDevice.m11() * em * stretch, toDevice.m12() * em * stretch);
    const QPointF down(toDevice.m21() * em, toDevice.m22() * em);
    const double boxWidth = std::abs(across.x()) + std::abs(down.x());
    const double boxHeight = std::abs(across.y()) + std::abs(down.y());
    // NaN compares false everywhere: such a box is no size at all.
    if (!(boxWidth <= kMaxGlyphPixels && boxHeight <= kMaxGlyphPixels))
        return TextSize::TooLarge;
    if (!(std::hypot(across.x(), across.y()) >= kMinGlyphPixels && std::hypot(down.x(), down.y()) >= kMinGlyphPixels))
        return TextSize::Unseen;
    return raster && (boxWidth > kPlainTextPixels || boxHeight > kPlainTextPixels) ? TextSize::Outlines : TextSize::Plain;
}

bool known(std::uint32_t type)
{
    switch (type) {
    case EMR_HEADER: case EMR_EOF: case EMR_SETMAPMODE: case EMR_SETWINDOWEXTEX: case EMR_SETVIEWPORTEXTEX:
    case EMR_SETWINDOWORGEX: case EMR_SETVIEWPORTORGEX: case EMR_SETBKMODE: case EMR_SETTEXTALIGN:
    case EMR_SETTEXTCOLOR: case EMR_MOVETOEX: case EMR_LINETO: case EMR_SETPIXELV: case EMR_SAVEDC:
    case EMR_RESTOREDC: case EMR_SELECTOBJECT: case EMR_CREATEPEN: case EMR_CREATEBRUSHINDIRECT:
    case EMR_EXTCREATEFONTINDIRECTW: case EMR_DELETEOBJECT: case EMR_RECTANGLE: case EMR_POLYGON16:
    case EMR_EXTTEXTOUTW:
        return true;
    default:
        return false;
    }
}

class Player {
public:
    Player(const EmfDocument& d, QPainter& p, const QTransform& deviceToTarget)
        : d_(d), p_(p), device_(deviceToTarget)
    {
    }

    void play()
    {
        for (const EmfRecord& r : d_.records)
            record(r);
    }

private:
    std::int32_t s32(const EmfRecord& r, int at) const { return d_.s32(r, at); }
    std::uint32_t u32(const EmfRecord& r, int at) const { return d_.u32(r, at); }
    std::int16_t s16(const EmfRecord& r, int at) const
    {
        if (at < 0 || std::int64_t{at} + 2 > std::int64_t{r.size})
            return 0;
        return qFromLittleEndian<qint16>(d_.bytes.constData() + r.offset + at);
    }
    QPointF point(const EmfRecord& r, int at) const { return QPointF(s32(r, at), s32(r, at + 4)); }

    // Whether the context's pen is one to draw: not the null pen, and within the bound of
    // a pen's width on the device.
    bool penDrawn() const
    {
        if (c_.pen.none)
            return false;
        const auto [across, down] = unitSteps(c_.mapping() * device_);
        return std::max(1, c_.pen.width) * std::max(across, down) <= kMaxPenPixels;
    }

    // The painter set to draw in logical units, with the context's pen and brush.
    void prepare(bool withPen, bool withBrush)
    {
        p_.setTransform(c_.mapping() * device_);
        if (withPen && penDrawn()) {
            QPen pen(c_.pen.colour);
            pen.setWidthF(std::max(1, c_.pen.width));
            pen.setCapStyle(Qt::FlatCap);
            pen.setJoinStyle(Qt::MiterJoin);
            p_.setPen(pen);
        } else {
            p_.setPen(Qt::NoPen);
        }
        if (withBrush && !c_.brush.none)
            p_.setBrush(c_.brush.colour);
        else
            p_.setBrush(Qt::NoBrush);
    }

    void select(std::uint32_t handle)
    {
        std::optional<Object> object;
        if (handle & kStockBit)
            object = stockObject(handle);
        else if (const auto it = objects_.find(handle); it != objects_.end())
            object = it->second;
        if (!object)
            return;
        if (const auto* pen = std::get_if<Pen>(&*object))
            c_.pen = *pen;
        else if (const auto* brush = std::get_if<Brush>(&*object))
            c_.brush = *brush;
        else
            c_.font = std::get<LogFont>(*object);
    }

    // The font of a logical font, resolved once per picture; none past the bound of fonts.
    const QFont* font(const LogFont& logical)
    {
        const auto key = std::make_tuple(logical.faceName, logical.height, logical.width, logical.weight, logical.charSet);
        if (const auto it = fonts_.find(key); it != fonts_.end())
            return &it->second;
        if (fonts_.size() >= kMaxFonts)
            return nullptr;
        return &fonts_.emplace(key, fontForLogFont(logical)).first->second;
    }

    void text(const EmfRecord& r)
    {
        const QString s = d_.text(r);
        if (s.isEmpty() || s.size() > kMaxRecordText || textDrawn_ + s.size() > kMaxPictureText)
            return;
        const QFont* resolved = font(c_.font);
        if (!resolved)
            return;
        textDrawn_ += s.size();
        const QFont& font = *resolved;
        const QFontMetricsF metrics(font);
        // Each character at its advance where the record gives them.
        std::vector<double> lefts;
        double width = 0;
        const std::uint32_t dx = u32(r, 72);
        for (qsizetype i = 0; i < s.size(); ++i) {
            lefts.push_back(width);
            width += dx ? s32(r, static_cast<int>(dx + 4 * i)) : metrics.horizontalAdvance(s.at(i));
        }
        QPointF at = (c_.textAlign & TA_UPDATECP) ? c_.position : point(r, 36);
        const std::uint32_t horizontal = c_.textAlign & TA_HORIZONTAL;
        double left = at.x();
        if (horizontal == TA_RIGHT)
            left -= width;
        else if (horizontal == TA_CENTER)
            left -= width / 2;
        double baseline = at.y() + metrics.ascent();
        const std::uint32_t vertical = c_.textAlign & TA_VERTICAL;
        if (vertical == TA_BASELINE)
            baseline = at.y();
        else if (vertical == TA_BOTTOM)
            baseline = at.y() - metrics.descent();
        if (c_.textAlign & TA_UPDATECP)
            c_.position.setX(horizontal == TA_RIGHT ? at.x() - width : at.x() + width);
        prepare(false, false);
        const QPaintEngine* engine = p_.paintEngine();
        const TextSize size = textSize(font, p_.transform(), !engine || engine->type() != QPaintEngine::Pdf);
        if (size == TextSize::Unseen || size == TextSize::TooLarge)
            return;
        if (size == TextSize::Outlines) {
            // Large text on a raster device: its outlines filled, no glyph cache involved.
            p_.setRenderHint(QPainter::Antialiasing, true);
            for (qsizetype i = 0; i < s.size(); ++i) {
                QPainterPath glyph;
                glyph.addText(QPointF(left + lefts[static_cast<std::size_t>(i)], baseline), font, QString(s.at(i)));
                p_.fillPath(glyph, c_.textColour);
            }
            p_.setRenderHint(QPainter::Antialiasing, false);
            return;
        }
        p_.setFont(font);
        p_.setPen(c_.textColour);
        for (qsizetype i = 0; i < s.size(); ++i)
            p_.drawText(QPointF(left + lefts[static_cast<std::size_t>(i)], baseline), QString(s.at(i)));
    }

    void record(const EmfRecord& r)
    {
        switch (r.type) {
        case EMR_SETMAPMODE: c_.mapMode = s32(r, 8); break;
        case EMR_SETWINDOWEXTEX: c_.windowExt = QSizeF(s32(r, 8), s32(r, 12)); break;
        case EMR_SETVIEWPORTEXTEX: c_.viewportExt = QSizeF(s32(r, 8), s32(r, 12)); break;
        case EMR_SETWINDOWORGEX: c_.windowOrg = point(r, 8); break;
        case EMR_SETVIEWPORTORGEX: c_.viewportOrg = point(r, 8); break;
        case EMR_SETTEXTALIGN: c_.textAlign = u32(r, 8); break;
        case EMR_SETTEXTCOLOR: c_.textColour = colourOf(u32(r, 8)); break;
        case EMR_MOVETOEX: c_.position = point(r, 8); break;
        case EMR_LINETO: {
            // Coordinates name pixels: the line runs through their centres.
            const QPointF to = point(r, 8);
            const QPointF centre(0.5, 0.5);
            prepare(true, false);
            if (penDrawn())
                p_.drawLine(c_.position + centre, to + centre);
            c_.position = to;
            break;
        }
        case EMR_SETPIXELV:
            prepare(false, false);
            p_.fillRect(QRectF(point(r, 8), QSizeF(1, 1)), colourOf(u32(r, 16)));
            break;
        case EMR_RECTANGLE: {
            // The box from its top left up to, not including, its bottom right; the pen
            // is drawn inside it.
            const QRectF box(point(r, 8), point(r, 16));
            prepare(false, false);
            if (!c_.brush.none)
                p_.fillRect(box, c_.brush.colour);
            const bool framed = penDrawn();
            if (framed && std::max(1.0, double(c_.pen.width)) * 2 >= std::min(box.width(), box.height())) {
                // A box no wider than its frame is all frame.
                p_.fillRect(box, c_.pen.colour);
            } else if (framed) {
                const double w = std::max(1, c_.pen.width);
                QPen pen(c_.pen.colour);
                pen.setWidthF(w);
                pen.setJoinStyle(Qt::MiterJoin);
                p_.setPen(pen);
                p_.setBrush(Qt::NoBrush);
                p_.drawRect(box.adjusted(w / 2, w / 2, -w / 2, -w / 2));
            }
            break;
        }
        case EMR_POLYGON16: {
            QPolygonF polygon;
            // The reader saw the points inside the record.
            const std::uint32_t points = u32(r, 24);
            if (points > kMaxPolygonPoints)
                break;
            const auto n = static_cast<int>(points);
            for (int i = 0; i < n; ++i)
                polygon << QPointF(s16(r, 28 + 4 * i), s16(r, 30 + 4 * i));
            prepare(true, true);
            p_.drawPolygon(polygon);
            break;
        }
        case EMR_EXTTEXTOUTW: text(r); break;
        case EMR_SAVEDC: saved_.push_back(c_); break;
        case EMR_RESTOREDC: {
            // A negative count goes back that many saves; a positive one to that save.
            const std::int32_t n = s32(r, 8);
            const std::int64_t keep = n < 0 ? static_cast<std::int64_t>(saved_.size()) + n : n - 1;
            if (keep >= 0 && keep < static_cast<std::int64_t>(saved_.size())) {
                c_ = saved_[static_cast<std::size_t>(keep)];
                saved_.resize(static_cast<std::size_t>(keep));
            }
            break;
        }
        case EMR_SELECTOBJECT: select(u32(r, 8)); break;
        case EMR_DELETEOBJECT: objects_.erase(u32(r, 8)); break;
        case EMR_CREATEPEN:
            // PS_NULL is 5; no pen is drawn wider than kMaxPenWidth units.
            objects_[u32(r, 8)] = Pen{u32(r, 12) == 5, std::min(s32(r, 16), kMaxPenWidth), colourOf(u32(r, 24))};
            break;
        case EMR_CREATEBRUSHINDIRECT:
            objects_[u32(r, 8)] = Brush{u32(r, 12) == 1, colourOf(u32(r, 16))};  // BS_NULL is 1
            break;
        case EMR_EXTCREATEFONTINDIRECTW:
            objects_[u32(r, 8)] = LogFont{d_.fontFace(r), s32(r, 12), s32(r, 16), s32(r, 28),
                                          static_cast<std::uint8_t>((u32(r, 32) >> 24) & 0xFF)};
            break;
        default: break;  // header, end, background mode: nothing to draw
        }
    }

    const EmfDocument& d_;
    QPainter& p_;
    QTransform device_;
    Context c_;
    std::vector<Context> saved_;
    std::map<std::uint32_t, Object> objects_;
    std::map<std::tuple<QString, std::int32_t, std::int32_t, std::int32_t, std::uint8_t>, QFont> fonts_;
    qint64 textDrawn_ = 0;
};

} // namespace

bool canPlay(const EmfDocument& document)
{
    for (const EmfRecord& r : document.records)
        if (!known(r.type))
            return false;
    return true;
}

bool playEmf(const EmfDocument& document, QPainter& painter, const QRectF& target)
{
    if (!canPlay(document))
        return false;
    // The frame (0.01 mm) in the reference device's pixels, which the records draw in.
    const EmfHeader& h = document.header;
    const double pxPerX = h.millimetresWidth > 0 ? double(h.deviceWidth) / (h.millimetresWidth * 100.0) : 96 / 2540.0;
    const double pxPerY = h.millimetresHeight > 0 ? double(h.deviceHeight) / (h.millimetresHeight * 100.0) : 96 / 2540.0;
    const QRectF frame(h.frame[0] * pxPerX, h.frame[1] * pxPerY, (double(h.frame[2]) - h.frame[0]) * pxPerX,
                       (double(h.frame[3]) - h.frame[1]) * pxPerY);
    if (frame.width() <= 0 || frame.height() <= 0)
        return false;
    QTransform toTarget;
    toTarget.translate(target.left(), target.top());
    toTarget.scale(target.width() / frame.width(), target.height() / frame.height());
    toTarget.translate(-frame.left(), -frame.top());
    painter.save();
    painter.setClipRect(target);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    Player(document, painter, toTarget * painter.transform()).play();
    painter.restore();
    return true;
}

QImage renderEmf(const QByteArray& bytes, const QSize& pixels)
{
    if (pixels.isEmpty() || qint64{pixels.width()} * pixels.height() > kMaxRenderPixels)
        return {};
    const auto document = readEmf(bytes);
    if (!document || !canPlay(*document))
        return {};
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    // A frame that holds nothing draws nothing: no picture, not a white one.
    if (!playEmf(*document, painter, QRectF(QPointF(0, 0), QSizeF(pixels))))
        return {};
    painter.end();
    return image;
}

} // namespace tovu::platform::metafile
