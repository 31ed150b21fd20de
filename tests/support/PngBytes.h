// A PNG picture of one colour, for documents and packages that need a picture part.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>

namespace tovu::testing {

inline QByteArray pngBytes(int w, int h, Qt::GlobalColor colour = Qt::red)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace tovu::testing
