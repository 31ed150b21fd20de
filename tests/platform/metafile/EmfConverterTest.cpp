// Pictures the player leaves alone are handed to the general converter only whole and
// within bounds, and what comes back is drawn only when it refers to nothing outside it.

#include "platform/metafile/EmfConverter.h"
#include "platform/metafile/EmfPlayer.h"
#include "platform/metafile/EmfWriter.h"
#include "support/EmfRecords.h"
#include "support/ResourceBounds.h"

#include <QtEndian>
#include <gtest/gtest.h>

using namespace tovu::platform::metafile;
namespace emf = tovu::testing::emf;

namespace {

// A picture of the writer's: a box on 100 x 100.
QByteArray ownPicture()
{
    EmfWriter w(QSize(100, 100), QStringLiteral("converted"));
    w.rectangle(10, 10, 90, 90);
    return w.finish();
}

QByteArray foreign(const QByteArray& records, int count)
{
    return emf::withRecords(ownPicture(), emf::ellipse(20, 20, 80, 80) + records, count + 1);
}

} // namespace

TEST(EmfConverter, HandsOverOnlyWholePicturesWithinItsBounds)
{
    const QByteArray sound = foreign({}, 0);
    QByteArray manyStates, savedAndRestored;
    for (int i = 0; i < 300; ++i) {
        manyStates += emf::record(EMR_SAVEDC);
        savedAndRestored += emf::record(EMR_SAVEDC) + emf::record(EMR_RESTOREDC, emf::fields({-1}));
    }
    QByteArray padding;
    for (int i = 0; i < 300000; ++i)
        padding += emf::record(EMR_MOVETOEX, emf::fields({i % 100, 5}));
    QByteArray noEnd = sound;
    noEnd.chop(20);  // the end record
    QByteArray unaligned = sound;
    qToLittleEndian<quint32>(18, unaligned.data() + 4 + qFromLittleEndian<quint32>(unaligned.constData() + 4));
    const struct {
        const char* name;
        QByteArray picture;
        const char* reason;  // none: handed over
    } cases[] = {
        {"a picture of an ellipse", sound, nullptr},
        {"states saved and restored 300 times", foreign(savedAndRestored, 600), nullptr},
        {"a bitmap of 1000 x 1000 colours", foreign(emf::stretchedBitmap(1000, 1000, 24, 0, 3000000), 1), nullptr},
        {"larger than is handed over", foreign(padding, 300000), "larger than 4 MB"},
        {"states saved 300 deep", foreign(manyStates, 300), "saves more than 256 states"},
        {"a two-colour bitmap of 5000 x 5000 in 3 MB", foreign(emf::stretchedBitmap(5000, 5000, 1, 0, 5000 / 8 * 5000), 1),
         "bitmaps hold more than"},
        {"a run-length bitmap of 30000 x 30000 in a few bytes", foreign(emf::stretchedBitmap(30000, 30000, 8, 1, 16), 1),
         "bitmaps hold more than"},
        {"a polygon counting more points than it holds", foreign(emf::record(86, emf::fields({0, 0, 10, 10, 1000000, 0})), 1),
         "points outside itself"},
        {"text clipped to its box", foreign(emf::text(QStringLiteral("A-scan"), 0x04), 1), nullptr},
        {"text given by glyph numbers", foreign(emf::text(QStringLiteral("\x24\x44"), 0x10), 1), "by glyph numbers"},
        {"text given by glyph numbers among other options", foreign(emf::text(QStringLiteral("\x24"), 0x14), 1),
         "by glyph numbers"},
        {"no end record", noEnd, "without its end record"},
        {"a record of a size that is no multiple of four", unaligned, "does not fit"},
        {"a second header", foreign(ownPicture().left(qFromLittleEndian<quint32>(ownPicture().constData() + 4)), 1), "second header"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString why = converterRefusal(c.picture);
        if (!c.reason) {
            EXPECT_EQ(why, QString());
            continue;
        }
        EXPECT_TRUE(why.contains(QLatin1String(c.reason))) << why.toStdString();
        EXPECT_TRUE(convertEmf(c.picture, QSize(100, 100)).isNull());
    }
    const QImage drawn = convertEmf(sound, QSize(100, 100));
    ASSERT_FALSE(drawn.isNull());
    EXPECT_TRUE(emf::anyDark(drawn));
}

// The text of a picture goes into the drawing as character data, which a picture can end
// early and follow with elements of its own: a link to a file, groups nested past any
// picture's. Such a drawing is not drawn; a text that merely looks like mark-up is.
TEST(EmfConverter, DrawsNothingThatReachesOutsideThePicture)
{
    // The converter writes its elements in the default namespace, a text's characters
    // as character data.
    const auto after = [](const QString& elements) { return QStringLiteral("]]></text>") + elements + QStringLiteral("<text><![CDATA["); };
    const QString file = after(QStringLiteral("<image xlink:href=\"/dev/zero\" width=\"50\" height=\"50\"/>"));
    const QString css = after(QStringLiteral("<style>@import url(/dev/zero);</style>"));
    const QString fill = after(QStringLiteral("<rect width=\"50\" height=\"50\" fill=\"url(/dev/zero#a)\"/>"));
    const QString deep = after(QStringLiteral("<g>").repeated(2000) + QStringLiteral("</g>").repeated(2000));
    const QString shallow = after(QStringLiteral("<g><rect width=\"50\" height=\"50\" fill=\"url(#none)\"/></g>"));
    const struct {
        const char* name;
        QString text;
        bool drawn;
    } cases[] = {
        {"a link to a file", file, false},
        {"a style sheet", css, false},
        {"a fill from a file", fill, false},
        {"groups nested 2000 deep", deep, false},
        {"text like mark-up", QStringLiteral("<image xlink:href=\"/dev/zero\"/> & ]]"), true},
        {"elements that stay inside", shallow, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray picture = foreign(emf::text(c.text), 1);
        EXPECT_EQ(converterRefusal(picture), QString());
        EXPECT_EQ(convertEmf(picture, QSize(100, 100)).isNull(), !c.drawn);
    }
}

// Text in a font of any height a picture may give, at its own scale or magnified by its
// mapping, is drawn within bounds (the drawing's renderer caches each glyph at its size).
TEST(EmfConverter, TextOfAnyFontHeightIsDrawnWithinBounds)
{
    const struct {
        const char* name;
        std::int32_t height;
        int magnified;  // logical units to a pixel
    } cases[] = {
        {"a font of 20", -20, 1},
        {"a font of a million", 1000000, 1},
        {"a font of the most negative height", INT32_MIN, 1},
        {"a font of the largest height", INT32_MAX, 1},
        {"a font of 2000 magnified a thousand times", -2000, 1000},
    };
    for (const auto& c : cases) {
        EmfWriter w(QSize(100, 100), QStringLiteral("text"));
        w.setMapMode(MM_ANISOTROPIC);
        w.setWindowExt(100, 100);
        w.setViewportExt(100 * c.magnified, 100 * c.magnified);
        w.selectObject(w.createFont({QStringLiteral("Arial"), c.height, 0, 400, 0}));
        w.textOut(5, 50, QStringLiteral("Wg\u00e9\u4e2d"), {});
        const QByteArray picture = emf::withRecords(w.finish(), emf::ellipse(20, 20, 80, 80), 1);
        ASSERT_EQ(converterRefusal(picture), QString()) << c.name;
        const auto run = tovu::testing::runInChild([&] { return !convertEmf(picture, QSize(400, 400)).isNull(); });
        EXPECT_TRUE(run.finished) << c.name << ": " << run.failure;
        EXPECT_LT(run.cpuMillis, 2000) << c.name;
        EXPECT_LT(run.peakResident - run.startResident, 512LL << 20) << c.name;
    }
}
