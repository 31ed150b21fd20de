// Pictures of the writer played back onto images: where pixels, lines, boxes and text land,
// at the picture's own size and stretched, and pictures the player leaves alone.

#include "platform/metafile/EmfPlayer.h"
#include "platform/metafile/EmfReader.h"
#include "platform/metafile/EmfWriter.h"
#include "platform/metafile/LogFontFace.h"
#include "support/AppEnvironment.h"
#include "support/ResourceBounds.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QtEndian>
#include <functional>
#include <gtest/gtest.h>

using namespace tovu::platform::metafile;

// Fontconfig keeps a cache for the life of the process (the text's fonts).
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

TOVU_TEST_APPLICATION(QGuiApplication)

namespace {

constexpr ColorRef kRed = 0x0000FF;

// A graticule dot, a red line that runs under a readout box, and a narrow text.
QByteArray picture(const QString& text = QStringLiteral("WWWW"), std::vector<std::int32_t> advances = {7, 7, 7, 7})
{
    EmfWriter w(QSize(255, 245), QStringLiteral("Alog Metafile"));
    w.setMapMode(MM_ANISOTROPIC);
    w.setWindowExt(255, 245);
    w.setViewportExt(255, 245);
    w.setBkMode(TRANSPARENT);
    w.selectObject(kStockWhiteBrush);
    w.selectObject(kStockBlackPen);
    w.setPixel(26, 4, 0);
    const auto pen = w.createPen(1, kRed);
    w.selectObject(pen);
    w.moveTo(52, 20);
    w.lineTo(200, 20);
    w.selectObject(kStockBlackPen);
    w.deleteObject(pen);
    w.rectangle(150, 0, 255, 30);
    const auto font = w.createFont({QStringLiteral("Arial"), 20, 7, 400, 0});
    w.selectObject(font);
    w.textOut(10, 205, text, advances);
    w.selectObject(kStockSystemFont);
    w.deleteObject(font);
    return w.finish();
}

bool dark(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) < 128; }
bool red(const QImage& image, int x, int y)
{
    const QColor c = image.pixelColor(x, y);
    return c.red() > 200 && c.green() < 60 && c.blue() < 60;
}

// The columns of the image's dark pixels within a band of rows.
std::pair<int, int> darkColumns(const QImage& image, int top, int bottom)
{
    int first = image.width(), last = -1;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < image.width(); ++x)
            if (dark(image, x, y)) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    return {first, last};
}

} // namespace

TEST(EmfPlayer, DrawsThePictureAsItsRecordsSayAtItsOwnSize)
{
    const QImage image = renderEmf(picture(), QSize(255, 245));
    ASSERT_FALSE(image.isNull());
    // The dot is one pixel.
    EXPECT_TRUE(dark(image, 26, 4));
    EXPECT_FALSE(dark(image, 27, 4));
    EXPECT_FALSE(dark(image, 26, 5));
    // The line in its pen's colour up to its end point, and hidden under the box, whose
    // white inside covers it and whose black outline runs along its left edge.
    EXPECT_TRUE(red(image, 100, 20));
    EXPECT_EQ(image.pixelColor(51, 20), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(170, 20), QColor(Qt::white));
    EXPECT_TRUE(dark(image, 150, 20));
    EXPECT_TRUE(dark(image, 200, 29));
    EXPECT_EQ(image.pixelColor(200, 30), QColor(Qt::white));
    // Text stays within its advances: four characters of width 7 from x = 10 (a W is
    // wider than the average, so its last strokes may reach past its advance).
    const auto [first, last] = darkColumns(image, 200, 230);
    EXPECT_GE(first, 10);
    EXPECT_LE(last, 10 + 4 * 7 + 4);
    EXPECT_GT(last, 10 + 3 * 7) << "the last character is drawn at its advance";
}

TEST(EmfPlayer, StretchesTheFrameOverTheTarget)
{
    const QImage image = renderEmf(picture(), QSize(510, 490));
    ASSERT_FALSE(image.isNull());
    for (int x : {52, 53})
        for (int y : {8, 9})
            EXPECT_TRUE(dark(image, x, y)) << x << "," << y;
    EXPECT_FALSE(dark(image, 54, 8));
    EXPECT_TRUE(red(image, 110, 40));
    EXPECT_TRUE(red(image, 200, 41));
    const auto [first, last] = darkColumns(image, 400, 460);
    EXPECT_GE(first, 20);
    EXPECT_LE(last, 2 * (10 + 4 * 7 + 4));
}

TEST(EmfPlayer, LeavesPicturesWithOtherRecordsToOthers)
{
    QByteArray bytes = picture();
    const auto document = readEmf(bytes);
    ASSERT_TRUE(document);
    EXPECT_TRUE(canPlay(*document));
    // The background-mode record made into a record the player does not draw (a Bezier).
    for (const EmfRecord& r : document->records)
        if (r.type == EMR_SETBKMODE)
            qToLittleEndian<quint32>(2, bytes.data() + r.offset);
    const auto changed = readEmf(bytes);
    ASSERT_TRUE(changed);
    EXPECT_FALSE(canPlay(*changed));
    EXPECT_TRUE(renderEmf(bytes, QSize(255, 245)).isNull());
    EXPECT_TRUE(renderEmf(QByteArray("not a picture"), QSize(10, 10)).isNull());
}

// A picture of records the player knows whose frame holds nothing (no width, no height,
// turned inside out) cannot be drawn: it renders to no image, as one the player leaves
// alone does, never to a white one that would pass for the picture.
TEST(EmfPlayer, APictureWhoseFrameHoldsNothingRendersToNoImage)
{
    const QByteArray clean = picture();
    ASSERT_FALSE(renderEmf(clean, QSize(255, 245)).isNull());
    const auto frameField = [&](int at, std::int32_t value) {
        QByteArray bytes = clean;
        qToLittleEndian<qint32>(value, bytes.data() + at);
        return bytes;
    };
    const std::int32_t left = qFromLittleEndian<qint32>(clean.constData() + 24);
    const std::int32_t top = qFromLittleEndian<qint32>(clean.constData() + 28);
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"no width", frameField(32, left)},
        {"no height", frameField(36, top)},
        {"right of it left of its left", frameField(32, left - 100)},
        {"bottom above its top", frameField(36, top - 100)},
    };
    for (const auto& c : cases) {
        const auto document = readEmf(c.bytes);
        ASSERT_TRUE(document) << c.name;
        EXPECT_TRUE(canPlay(*document)) << c.name;
        EXPECT_TRUE(renderEmf(c.bytes, QSize(255, 245)).isNull()) << c.name;
    }
}

// A dot as the picture writer puts it: a box of one unit with a one-pixel pen and a brush of
// its colour. At the picture's own size it is exactly its pixel; stretched, the whole unit.
TEST(EmfPlayer, AOneUnitBoxIsItsPixelAtOwnSizeAndTheWholeUnitStretched)
{
    EmfWriter w(QSize(20, 20), QStringLiteral("dot"));
    w.setMapMode(MM_ANISOTROPIC);
    w.setWindowExt(20, 20);
    w.setViewportExt(20, 20);
    const auto pen = w.createPen(0, 0);
    const auto brush = w.createBrush(0);
    w.selectObject(pen);
    w.selectObject(brush);
    w.rectangle(5, 7, 6, 8);
    w.selectObject(kStockBlackPen);
    w.selectObject(kStockWhiteBrush);
    w.deleteObject(pen);
    w.deleteObject(brush);
    const QByteArray bytes = w.finish();

    const QImage own = renderEmf(bytes, QSize(20, 20));
    ASSERT_FALSE(own.isNull());
    for (int y = 5; y <= 9; ++y)
        for (int x = 3; x <= 7; ++x)
            EXPECT_EQ(dark(own, x, y), x == 5 && y == 7) << x << ',' << y;

    const QImage print = renderEmf(bytes, QSize(80, 80));
    ASSERT_FALSE(print.isNull());
    for (int y = 26; y <= 33; ++y)
        for (int x = 18; x <= 25; ++x)
            EXPECT_EQ(dark(print, x, y), x >= 20 && x < 24 && y >= 28 && y < 32) << x << ',' << y;
}

namespace {

// A picture with one record of every kind whose numbers a foreign picture may set to
// anything: a wide pen, a box, a line, a polygon and a text in a font of its own.
QByteArray picturesOfEveryKind()
{
    EmfWriter w(QSize(100, 100), QStringLiteral("numbers"));
    w.setMapMode(MM_ANISOTROPIC);
    w.setWindowExt(100, 100);
    w.setViewportExt(100, 100);
    const auto pen = w.createPen(3, kRed);
    w.selectObject(pen);
    w.rectangle(10, 10, 40, 40);
    w.moveTo(0, 50);
    w.lineTo(100, 50);
    w.polygon({{60, 60}, {90, 60}, {75, 90}});
    const auto font = w.createFont({QStringLiteral("Arial"), 20, 7, 400, 0});
    w.selectObject(font);
    w.textOut(5, 70, u"Ab", {7, 7});
    w.saveDC();
    w.restoreDC();
    return w.finish();
}

// The picture with the 32-bit field at `at` of the first record of `type` set to `value`.
QByteArray withField(QByteArray bytes, std::uint32_t type, int at, std::uint32_t value)
{
    const auto document = readEmf(bytes);
    for (const EmfRecord& r : document->records)
        if (r.type == type) {
            qToLittleEndian<quint32>(value, bytes.data() + r.offset + at);
            break;
        }
    return bytes;
}

struct HostileField {
    const char* name;
    std::uint32_t type;
    int at;
    std::uint32_t value;
    bool plays;  // else the reader refuses the picture
};

constexpr std::uint32_t kIntMax = 0x7FFFFFFF, kIntMin = 0x80000000;

} // namespace

class HostileFieldTest : public ::testing::TestWithParam<HostileField> {};

// Every number a picture gives is taken within its range: sizes, widths and coordinates at
// the ends of their type draw (clamped where the drawing cannot be that large); counts and
// offsets that point past their record make the picture one the reader refuses.
TEST_P(HostileFieldTest, DrawsOrIsRefused)
{
    const HostileField& c = GetParam();
    const QByteArray clean = picturesOfEveryKind();
    ASSERT_TRUE(readEmf(clean));
    const QByteArray bytes = withField(clean, c.type, c.at, c.value);
    ASSERT_NE(bytes, clean);
    QString why;
    const auto document = readEmf(bytes, &why);
    EXPECT_EQ(document.has_value(), c.plays) << why.toStdString();
    EXPECT_EQ(renderEmf(bytes, QSize(100, 100)).isNull(), !c.plays);
}

INSTANTIATE_TEST_SUITE_P(
    Records, HostileFieldTest,
    ::testing::Values(HostileField{"FontHeightIntMax", EMR_EXTCREATEFONTINDIRECTW, 12, kIntMax, true},
                      HostileField{"FontHeightIntMin", EMR_EXTCREATEFONTINDIRECTW, 12, kIntMin, true},
                      HostileField{"FontWidthIntMax", EMR_EXTCREATEFONTINDIRECTW, 16, kIntMax, true},
                      HostileField{"FontWeightIntMin", EMR_EXTCREATEFONTINDIRECTW, 28, kIntMin, true},
                      HostileField{"PenWidthIntMax", EMR_CREATEPEN, 16, kIntMax, true},
                      HostileField{"PenWidthIntMin", EMR_CREATEPEN, 16, kIntMin, true},
                      HostileField{"BoxRightIntMax", EMR_RECTANGLE, 16, kIntMax, true},
                      HostileField{"BoxLeftIntMin", EMR_RECTANGLE, 8, kIntMin, true},
                      HostileField{"LineToIntMin", EMR_LINETO, 8, kIntMin, true},
                      HostileField{"WindowExtentIntMin", EMR_SETWINDOWEXTEX, 8, kIntMin, true},
                      HostileField{"RestoreIntMinSavesBack", EMR_RESTOREDC, 8, kIntMin, true},
                      HostileField{"FrameLeftIntMin", EMR_HEADER, 24, kIntMin, true},
                      HostileField{"FrameRightIntMax", EMR_HEADER, 32, kIntMax, true},
                      HostileField{"TextAtIntMax", EMR_EXTTEXTOUTW, 36, kIntMax, true},
                      HostileField{"TextAdvancesAtIntMax", EMR_EXTTEXTOUTW, 72, kIntMax, false},
                      HostileField{"TextAdvancesPastTheRecord", EMR_EXTTEXTOUTW, 72, 84, false},
                      HostileField{"TextOf2To31Characters", EMR_EXTTEXTOUTW, 44, kIntMin, false},
                      HostileField{"TextAtOffset2To32Minus2", EMR_EXTTEXTOUTW, 48, 0xFFFFFFFE, false},
                      HostileField{"PolygonOf2To32Minus1Points", EMR_POLYGON16, 24, 0xFFFFFFFF, false},
                      HostileField{"PolygonOf2To30Points", EMR_POLYGON16, 24, 0x40000000, false},
                      HostileField{"PolygonOfOnePointTooMany", EMR_POLYGON16, 24, 4, false}),
    [](const ::testing::TestParamInfo<HostileField>& info) { return std::string(info.param.name); });

// A description longer than the header reaches is no description.
TEST(EmfReader, ADescriptionPastTheHeaderIsNone)
{
    const auto document = readEmf(withField(picturesOfEveryKind(), EMR_HEADER, 60, kIntMin));
    ASSERT_TRUE(document);
    EXPECT_TRUE(document->header.description.isEmpty());
}

// The font of a picture's logical font: any height draws, at most 16384 units high.
TEST(EmfPlayer, FontHeightsAtTheEndsOfALongAreDrawnAtMost16384High)
{
    for (const std::int32_t height : {INT32_MIN, INT32_MIN + 1, -16385, 16385, INT32_MAX}) {
        const QFont font = fontForLogFont({QStringLiteral("Arial"), height, 0, 400, 0});
        EXPECT_GT(font.pixelSize(), 0) << height;
        EXPECT_LE(font.pixelSize(), 16384) << height;
    }
    EXPECT_EQ(fontForLogFont({QStringLiteral("Arial"), INT32_MIN, 0, 400, 0}).pixelSize(), 16384);
    EXPECT_EQ(fontForLogFont({QStringLiteral("Arial"), -20, 0, 400, 0}).pixelSize(), 20);
}

namespace {

// A writer of a picture of the extent given whose logical units map window onto viewport.
EmfWriter mappedWriter(QSize extent, const QString& description, QSize window, QSize viewport)
{
    EmfWriter w(extent, description);
    w.setMapMode(MM_ANISOTROPIC);
    w.setWindowExt(window.width(), window.height());
    w.setViewportExt(viewport.width(), viewport.height());
    return w;
}

// A 64 x 48 picture: a red box at its own scale, then text in the given font under a
// mapping of window and viewport extents, as often as asked.
QByteArray textPicture(const LogFont& font, const QString& text, QSize window = {64, 48}, QSize viewport = {64, 48},
                       int times = 1)
{
    EmfWriter w = mappedWriter(QSize(64, 48), QStringLiteral("hostile text"), QSize(64, 48), QSize(64, 48));
    const auto brush = w.createBrush(kRed);
    w.selectObject(brush);
    w.selectObject(kStockNullPen);
    w.rectangle(40, 30, 60, 44);
    w.setWindowExt(window.width(), window.height());
    w.setViewportExt(viewport.width(), viewport.height());
    const auto f = w.createFont(font);
    w.selectObject(f);
    for (int i = 0; i < times; ++i)
        w.textOut(2, 2, text, {});
    w.selectObject(kStockSystemFont);
    w.deleteObject(f);
    w.selectObject(kStockWhiteBrush);
    w.deleteObject(brush);
    return w.finish();
}

// The picture with the reference device's size in millimetres as a header gives it: a
// size far from the frame's stretches the frame one way or the other.
QByteArray withMillimetres(QByteArray bytes, std::int32_t width, std::int32_t height)
{
    qToLittleEndian<qint32>(width, bytes.data() + 80);
    qToLittleEndian<qint32>(height, bytes.data() + 84);
    return bytes;
}

// Text in as many fonts as given, each used once.
QByteArray manyFontsPicture(int fonts)
{
    EmfWriter w = mappedWriter(QSize(640, 480), QStringLiteral("many fonts"), QSize(640, 480), QSize(640, 480));
    for (int i = 0; i < fonts; ++i) {
        const auto font = w.createFont({QStringLiteral("Arial"), 5 + i % 200, 1 + i / 200, 400, 0});
        w.selectObject(font);
        w.textOut(i % 600, (i * 7) % 400, QStringLiteral("WAg"), {});
        w.selectObject(kStockSystemFont);
        w.deleteObject(font);
    }
    return w.finish();
}

// A pen as wide as a pen may be, under a mapping that makes each unit thousands of pixels.
QByteArray widePenPicture()
{
    EmfWriter w = mappedWriter(QSize(64, 48), QStringLiteral("wide pen"), QSize(1, 1), QSize(10000, 10000));
    const auto pen = w.createPen(32767, kRed);
    w.selectObject(pen);
    w.moveTo(0, 0);
    w.lineTo(1, 1);
    w.rectangle(0, 0, 1, 1);
    w.polygon({{0, 0}, {1, 0}, {1, 1}});
    w.selectObject(kStockBlackPen);
    w.deleteObject(pen);
    return w.finish();
}

struct HostilePicture {
    const char* name;
    std::function<QByteArray()> make;
    QSize pixels;
    bool boxShows;  // the red box is drawn where its records put it
};

void PrintTo(const HostilePicture& c, std::ostream* out) { *out << c.name; }

bool redAt(const QImage& image, int x, int y)
{
    const QColor c = image.pixelColor(x, y);
    return c.red() > 200 && c.green() < 60 && c.blue() < 60;
}

} // namespace

class HostilePictureTest : public ::testing::TestWithParam<HostilePicture> {};

// Pictures made to hurt the painter: text far larger, flatter or taller on the device than
// any picture shows it, in frames the header stretches, more fonts than a picture uses, a
// pen of thousands of pixels, an image of gigabytes. Each draws without what it cannot
// draw (or, past the image bound, not at all), within a second of the processor and a
// bounded memory, and never crashes the program.
TEST_P(HostilePictureTest, DrawsWithoutWhatItCannotDrawWithinBounds)
{
    const HostilePicture& c = GetParam();
    const QByteArray bytes = c.make();
    ASSERT_TRUE(readEmf(bytes)) << c.name;
    const auto draw = [&] {
        const QImage image = renderEmf(bytes, c.pixels);
        if (c.pixels.width() * qint64(c.pixels.height()) > 64LL * 1024 * 1024)
            return image.isNull();  // past the bound of an image
        return !image.isNull() && (!c.boxShows || redAt(image, 50, 37));
    };
    // In a child of its own, so a crash is this case's failure rather than the program's
    // end; the limit only keeps a fault from taking the machine's memory.
    const auto run = tovu::testing::kAddressSanitizer ? tovu::testing::runInChild(draw)
                                                      : tovu::testing::runWithinAddressSpace(1LL << 30, draw);
    EXPECT_TRUE(run.finished) << run.failure;
    EXPECT_LT(run.cpuMillis, 1000);
    EXPECT_LT(run.peakResident - run.startResident, 256LL << 20);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, HostilePictureTest,
    ::testing::Values(
        HostilePicture{"StretchedFontInAFrameTheHeaderFlattens",
                       [] { return withMillimetres(textPicture({QStringLiteral("Arial"), 1000, 65543, 400, 0}, QStringLiteral("WAg")), 508, 1); },
                       QSize(64, 48), false},
        HostilePicture{"FontInAFrameTheHeaderFlattens",
                       [] { return withMillimetres(textPicture({QStringLiteral("Arial"), 20, 0, 400, 0}, QStringLiteral("WAg")), 50000, 1); },
                       QSize(64, 48), false},
        HostilePicture{"StretchedFontUnderAFlatteningMapping",
                       [] { return textPicture({QStringLiteral("Arial"), 20, 65543, 400, 0}, QStringLiteral("WAg"), {64, 4800}, {64, 48}); },
                       QSize(64, 48), true},
        HostilePicture{"FontUnderATallMapping",
                       [] { return textPicture({QStringLiteral("Arial"), 20, 65543, 400, 0}, QStringLiteral("WAg"), {10000, 1}, {1, 10000}); },
                       QSize(64, 48), true},
        HostilePicture{"HugeFontUnderAMagnifyingMapping",
                       [] { return textPicture({QStringLiteral("Arial"), 16384, 0, 400, 0}, QStringLiteral("WWWWWWWWWW"), {1, 1}, {1000, 1000}); },
                       QSize(64, 48), true},
        HostilePicture{"HugeStretchedFont",
                       [] { return textPicture({QStringLiteral("Arial"), -16384, 65543, 400, 0}, QStringLiteral("WWWWWWWWWW")); },
                       QSize(64, 48), true},
        HostilePicture{"FontInAFrameTheHeaderShrinksToNothing",
                       [] { return withMillimetres(textPicture({QStringLiteral("Arial"), 20, 0, 400, 0}, QStringLiteral("WAg")), 1, 1); },
                       QSize(64, 48), false},
        HostilePicture{"TwentyThousandFonts", [] { return manyFontsPicture(20000); }, QSize(640, 480), false},
        HostilePicture{"AHundredThousandCharactersOfText",
                       [] { return textPicture({QStringLiteral("Arial"), 20, 0, 400, 0}, QString(100000, QLatin1Char('W')), {64, 48}, {64, 48}, 3); },
                       QSize(64, 48), true},
        HostilePicture{"APenOfThousandsOfPixels", [] { return widePenPicture(); }, QSize(64, 48), false},
        HostilePicture{"AnImageOfGigabytes",
                       [] { return textPicture({QStringLiteral("Arial"), 20, 0, 400, 0}, QStringLiteral("WAg")); },
                       QSize(12000, 12000), false}),
    [](const ::testing::TestParamInfo<HostilePicture>& info) { return std::string(info.param.name); });

namespace {

// The box of an image's dark pixels; an empty one when it has none.
QRect inkBox(const QImage& image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (dark(image, x, y))
                box |= QRect(x, y, 1, 1);
    return box;
}

// One text in black at (20, 20), top-left aligned, in a picture of 640 x 480 units drawn at
// `scale` device pixels a unit.
QImage textAtScale(const LogFont& font, const QString& text, double scale)
{
    EmfWriter w = mappedWriter(QSize(640, 480), QStringLiteral("text sizes"), QSize(640, 480), QSize(640, 480));
    const auto f = w.createFont(font);
    w.selectObject(f);
    w.textOut(20, 20, text, {});
    w.selectObject(kStockSystemFont);
    w.deleteObject(f);
    return renderEmf(w.finish(), QSize(qRound(640 * scale), qRound(480 * scale)));
}

// The same text as the painter draws it itself, in the font the player takes.
QImage textAsPainted(const LogFont& font, const QString& text, double scale)
{
    QImage image(qRound(640 * scale), qRound(480 * scale), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    p.scale(scale, scale);
    const QFont qfont = fontForLogFont(font);
    p.setFont(qfont);
    p.setPen(Qt::black);
    const QFontMetricsF metrics(qfont);
    double x = 20;
    for (const QChar c : text) {
        p.drawText(QPointF(x, 20 + metrics.ascent()), QString(c));
        x += metrics.horizontalAdvance(c);
    }
    return image;
}

} // namespace

// Text is drawn as the painter draws it at every size it can be seen on the device: small
// text as before, large text (outlines on an image) in the same place and size, stretched
// as its font says; text larger than any page is not drawn.
TEST(EmfPlayer, TextOfEverySizeLandsWhereThePainterPutsIt)
{
    const QString arial = QStringLiteral("Arial");
    const double average300 = QFontMetricsF(fontForLogFont({arial, -300, 0, 400, 0})).averageCharWidth();
    struct Case {
        const char* what;
        LogFont font;
        QString text;
        double scale;
    } const cases[] = {
        {"small text", {arial, -20, 0, 400, 0}, QStringLiteral("WAg"), 1},
        {"small text magnified", {arial, -20, 0, 400, 0}, QStringLiteral("WAg"), 4},
        {"large text", {arial, -300, 0, 400, 0}, QStringLiteral("Wg"), 1},
        {"small text magnified past the plain size", {arial, -100, 0, 400, 0}, QStringLiteral("Wg"), 3},
        {"large text stretched", {arial, -300, static_cast<std::int32_t>(2 * average300), 400, 0}, QStringLiteral("W"), 1},
        {"large text narrowed", {arial, -300, static_cast<std::int32_t>(average300 / 2), 700, 0}, QStringLiteral("Wg"), 1},
    };
    for (const Case& c : cases) {
        const QRect played = inkBox(textAtScale(c.font, c.text, c.scale));
        const QRect painted = inkBox(textAsPainted(c.font, c.text, c.scale));
        ASSERT_FALSE(painted.isEmpty()) << c.what;
        EXPECT_NEAR(played.left(), painted.left(), 2) << c.what;
        EXPECT_NEAR(played.top(), painted.top(), 2) << c.what;
        EXPECT_NEAR(played.right(), painted.right(), 2) << c.what;
        EXPECT_NEAR(played.bottom(), painted.bottom(), 2) << c.what;
    }
    // The stretch reaches the outlines: twice the average width, about twice as wide.
    const double plain = inkBox(textAtScale({arial, -300, 0, 400, 0}, QStringLiteral("W"), 1)).width();
    const double wide =
        inkBox(textAtScale({arial, -300, static_cast<std::int32_t>(2 * average300), 400, 0}, QStringLiteral("W"), 1)).width();
    EXPECT_NEAR(wide / plain, 2.0, 0.15);
    // Past the largest glyph on the device nothing of the text is drawn.
    EXPECT_TRUE(inkBox(textAtScale({arial, -10000, 0, 400, 0}, QStringLiteral("W"), 2)).isEmpty());
}
