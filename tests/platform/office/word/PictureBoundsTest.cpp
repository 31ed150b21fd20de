// Pictures a document brings are drawn within bounds: at whatever size the document states
// they are drawn in a bounded number of pixels, and a metafile the program's player leaves
// to the general converter is handed over, and its drawing drawn, only within bounds and
// only as far as it stays inside the picture.
#include "WordTestSupport.h"
#include "support/EmfRecords.h"
#include "support/ResourceBounds.h"

#include "platform/office/word/DocumentModel.h"
#include "platform/office/word/PageLayout.h"
#include "platform/office/word/Picture.h"

#include <QPainter>

namespace tovu::platform::word::test {
namespace {

namespace emf = tovu::testing::emf;

PictureData pictureOf(const QByteArray& bytes)
{
    PictureData p;
    p.bytes = bytes;
    p.format = detectPictureFormat(bytes);
    return p;
}

// smallEmf() with records the player does not draw, so the converter draws it.
QByteArray foreignEmf(const QByteArray& records = {}, int count = 0)
{
    return emf::withRecords(smallEmf(), emf::ellipse(20, 20, 80, 60) + records, count + 1);
}

// Runs draw in a child of its own: it must finish, within two seconds of the processor (a
// page of 2048 x 2048 pixels takes a few tenths under the address sanitizer, more on a
// busy machine) and a bounded memory; a crash or a fault that takes memory is the case's
// failure alone.
void expectWithinBounds(const char* name, const std::function<bool()>& draw)
{
    const auto run = tovu::testing::kAddressSanitizer ? tovu::testing::runInChild(draw)
                                                      : tovu::testing::runWithinAddressSpace(1LL << 30, draw);
    EXPECT_TRUE(run.finished) << name << ": " << run.failure;
    EXPECT_LT(run.cpuMillis, 2000) << name;
    EXPECT_LT(run.peakResident - run.startResident, 256LL << 20) << name;
}

using PictureBoundsTest = WordTest;

TEST_F(PictureBoundsTest, MetafilesForTheConverterAreHandedOverWithinBounds)
{
    const auto after = [](const QString& elements) { return QStringLiteral("]]></text>") + elements + QStringLiteral("<text><![CDATA["); };
    QByteArray lines;
    for (int i = 0; i < 500000; ++i)
        lines += emf::record(54, emf::fields({i % 180, (i * 7) % 90}));  // a line to a point
    const struct {
        const char* name;
        QByteArray bytes;
        bool drawn;
    } cases[] = {
        {"an ellipse", foreignEmf(), true},
        {"text ending its drawing early to link a file",
         foreignEmf(emf::text(after(QStringLiteral("<image xlink:href=\"/dev/zero\" width=\"90\" height=\"45\"/>"))), 1), false},
        {"text ending its drawing early to nest 100000 groups",
         foreignEmf(emf::text(after(QStringLiteral("<g>").repeated(100000) + QStringLiteral("</g>").repeated(100000))), 1), false},
        {"500 000 lines in 8 MB", foreignEmf(lines, 500000), false},
        {"a run-length bitmap of 30000 x 30000 in a few bytes", foreignEmf(emf::stretchedBitmap(30000, 30000, 8, 1, 16), 1), false},
        {"a polygon counting more points than it holds", foreignEmf(emf::record(86, emf::fields({0, 0, 10, 10, 1000000, 0})), 1), false},
    };
    for (const auto& c : cases) {
        const PictureData picture = pictureOf(c.bytes);
        ASSERT_EQ(picture.format, PictureFormat::Emf) << c.name;
        expectWithinBounds(c.name, [&] {
            const QImage image = picture.render(QSize(180, 90));
            return c.drawn ? !image.isNull() && emf::anyDark(image) : image.isNull();
        });
    }
}

// A document may state any size of a picture up to what its reader takes (about 17 m):
// the picture, or the empty frame of one that cannot be drawn, is drawn in a bounded
// number of pixels with its proportions, and the page showing it is painted within bounds.
TEST_F(PictureBoundsTest, APictureOfAnyStatedSizeIsDrawnInBoundedPixels)
{
    const struct {
        const char* name;
        PictureData picture;
        bool drawable;
    } cases[] = {
        {"a bitmap", pictureOf(pngBytes(40, 30)), true},
        {"a metafile the player draws", pictureOf(smallEmf()), true},
        {"a metafile the converter draws", pictureOf(foreignEmf()), true},
        {"bytes that are no picture", pictureOf(QByteArray("no picture at all")), false},
    };
    for (const auto& c : cases) {
        expectWithinBounds(c.name, [&] {
            const QImage image = c.picture.render(QSize(40000, 30000));
            if (image.isNull())
                return !c.drawable;
            const qint64 pixels = qint64{image.width()} * image.height();
            return c.drawable && pixels <= kMaxPicturePixels && pixels >= kMaxPicturePixels / 2 &&
                   std::abs(double(image.width()) / image.height() - 4.0 / 3.0) < 0.01;
        });
        expectWithinBounds(c.name, [&] {
            DocumentModel m;
            m.body.insertObject(0, m.addObject(InlinePicture{c.picture, 20000, 15000}), 0);
            m.body.insertObject(0, m.addObject(FloatingPicture{c.picture, 0, 0, 40000, 30000}), 0);
            const PageLayout layout(m);
            QImage page(300, 420, QImage::Format_ARGB32_Premultiplied);
            page.fill(Qt::white);
            QPainter painter(&page);
            painter.scale(page.width() / layout.pageSize().width(), page.height() / layout.pageSize().height());
            for (int n = 1; n <= std::min(layout.pageCount(), 3); ++n)
                layout.paintPage(painter, n);
            return true;
        });
    }
}

}  // namespace
}  // namespace tovu::platform::word::test
