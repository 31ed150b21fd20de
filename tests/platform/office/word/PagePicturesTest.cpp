// Pictures stand on the pages at the size the document states: painted that large, and
// taking that much of the page, so the text after them lands on the page it does in other
// word processors (page numbers, page counts and the printed pages follow from it).
#include "WordTestSupport.h"

#include "platform/office/word/Document.h"
#include "platform/office/word/PageLayout.h"
#include "platform/office/word/Range.h"
#include "platform/office/word/Shapes.h"

#include <QImage>
#include <QPainter>

namespace tovu::platform::word::test {
namespace {

// The smallest rectangle holding the page's red pixels.
QRect redBox(const QImage& page)
{
    QRect box;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            if (c.red() > 200 && c.green() < 80 && c.blue() < 80)
                box |= QRect(x, y, 1, 1);
        }
    return box;
}

// The first page painted at one pixel to the point.
QImage firstPage(const PageLayout& layout)
{
    QImage page(layout.pageSize().toSize(), QImage::Format_ARGB32_Premultiplied);
    page.fill(Qt::white);
    QPainter painter(&page);
    layout.paintPage(painter, 1);
    return page;
}

using PagePicturesTest = WordTest;

TEST_F(PagePicturesTest, AnInlinePictureIsPaintedAtItsStatedSize)
{
    const QString png = pngFile(QStringLiteral("red.png"), 40, 20);
    const struct {
        const char* name;
        double width, height;  // points
    } cases[] = {
        {"smaller than its image", 20, 10},
        {"larger than its image", 144, 72},
        {"half the page high", 300, 340},
    };
    for (const auto& c : cases) {
        auto d = app->documents().add();
        InlineShape shape = d->inlineShapes().addPicture(png);
        shape.setWidth(c.width);
        shape.setHeight(c.height);
        const PageLayout layout(d->model());
        EXPECT_EQ(layout.pageCount(), 1) << c.name;
        const QRect box = redBox(firstPage(layout));
        EXPECT_NEAR(box.width(), c.width, 2) << c.name;
        EXPECT_NEAR(box.height(), c.height, 2) << c.name;
    }
}

// Two pictures of 280 points fill most of a page and leave the line after them on it; a
// third pushes that line onto the next page.
TEST_F(PagePicturesTest, TextAfterPicturesLandsOnThePageTheyFill)
{
    const QString png = pngFile(QStringLiteral("red.png"), 40, 20);
    for (const int pictures : {2, 3}) {
        auto d = app->documents().add();
        for (int i = 0; i < pictures; ++i) {
            InlineShape shape = d->inlineShapes().addPicture(png);
            shape.setWidth(280);
            shape.setHeight(280);
            d->content().insertParagraphAfter();
        }
        d->content().insertAfter(QStringLiteral("after"));
        const PageLayout layout(d->model());
        const int after = static_cast<int>(d->content().text().indexOf(QLatin1String("after")));
        ASSERT_GE(after, 0);
        EXPECT_EQ(layout.pageOfPosition(after), pictures == 2 ? 1 : 2) << pictures << " pictures";
        EXPECT_EQ(layout.pageCount(), pictures == 2 ? 1 : 2) << pictures << " pictures";
    }
}

}  // namespace
}  // namespace tovu::platform::word::test
