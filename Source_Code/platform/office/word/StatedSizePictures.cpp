/*
 * Implements the text-object handler that sizes a picture from its format and draws it from the
 * document's image resource, and the call that installs that handler.
 */
#include "platform/office/word/StatedSizePictures.h"

#include <QAbstractTextDocumentLayout>
#include <algorithm>
#include <QImage>
#include <QPainter>
#include <QTextDocument>
#include <QTextFormat>
#include <QUrl>

namespace tovu::platform::word {

QSizeF StatedSizePictures::intrinsicSize(QTextDocument*, int, const QTextFormat& format)
{
    const QTextImageFormat image = format.toImageFormat();
    // Negative stated sizes count as 0, and the picture itself is not fetched for sizing.
    return {std::max(0.0, image.width()), std::max(0.0, image.height())};
}

void StatedSizePictures::drawObject(QPainter* painter, const QRectF& rect, QTextDocument* doc, int, const QTextFormat& format)
{
    // The picture is looked up by the format's name only when drawn; a null image draws nothing.
    const QVariant resource = doc->resource(QTextDocument::ImageResource, QUrl(format.toImageFormat().name()));
    const QImage image = resource.value<QImage>();
    if (!image.isNull())
        painter->drawImage(rect, image);
}

void useStatedPictureSizes(QTextDocument& doc)
{
    QAbstractTextDocumentLayout* layout = doc.documentLayout();
    // The layout becomes the handler's parent, and registering replaces the layout's handler for
    // image objects.
    layout->registerHandler(QTextFormat::ImageObject, new StatedSizePictures(layout));
}

}  // namespace tovu::platform::word
