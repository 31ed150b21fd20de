// A .docx opened and laid out on pages, as the viewer, the page count, printing and the
// PDF and HTML writers lay it out; the first and the last page are painted small.
#include "fuzz/FuzzTargets.h"
#include "fuzz/FuzzSupport.h"

#include "platform/office/word/DocxReader.h"
#include "platform/office/word/PageLayout.h"
#include "platform/office/word/WordError.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <memory>

namespace tovu::fuzz {

using namespace platform::word;

namespace {

// A page painted 120 pixels wide and at most 480 high, whatever size it claims.
void paintSmall(const PageLayout& layout, int page)
{
    const QSizeF size = layout.pageSize();
    const double scale = 120.0 / size.width();
    const int height = std::clamp(static_cast<int>(size.height() * scale), 1, 480);
    QImage image(120, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(scale, scale);
    layout.paintPage(painter, page);
}

} // namespace

FuzzOutcome fuzzDocxLayout(const std::uint8_t* data, std::size_t size)
{
    std::unique_ptr<DocumentModel> model;
    try {
        model = readDocx(bytesOf(data, size));
    } catch (const WordError&) {
        return {"refused", {}};
    }
    const PageLayout layout(*model);
    const int pages = layout.pageCount();
    if (pages < 1)
        return {"", "a document of " + std::to_string(pages) + " pages"};
    const QSizeF page = layout.pageSize();
    if (!std::isfinite(page.width()) || !std::isfinite(page.height()) || page.width() <= 0 || page.height() <= 0)
        return {"", "a page of " + std::to_string(page.width()) + " by " + std::to_string(page.height()) + " points"};
    const int last = layout.pageOfPosition(model->body.length() - 1);
    if (last < 1 || last > pages)
        return {"", "the text ends on page " + std::to_string(last) + " of " + std::to_string(pages)};
    paintSmall(layout, 1);
    if (pages > 1)
        paintSmall(layout, pages);
    return {"laid out", {}};
}

} // namespace tovu::fuzz
