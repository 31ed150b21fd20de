/*
 * Reads, classifies and draws the pictures a Word document holds. The format is found from the
 * leading bytes alone. fromFile reads a size-bounded regular file and decides whether its bytes
 * are embedded or only its path is kept for a link. currentBytes is the one source of bytes for
 * naturalSize, drawAsVectors and render: embedded bytes come first, otherwise the linked source
 * file is read again. EMF pictures go through the metafile player or converter, or a stored PNG
 * fallback, while other formats are decoded by QImage, and every raster size first passes through
 * boundedPictureSize.
 */
#include "platform/office/word/Picture.h"

#include "platform/metafile/EmfConverter.h"
#include "platform/metafile/EmfPlayer.h"
#include "platform/files/RegularFile.h"
#include "platform/office/word/WordError.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QUrl>
#include <QtEndian>

#include <algorithm>
#include <cmath>

namespace tovu::platform::word {

// The file name plays no part here. Input shorter than 88 bytes is never taken for an EMF.
PictureFormat detectPictureFormat(const QByteArray& b)
{
    if (b.startsWith("\x89PNG\r\n\x1a\n"))
        return PictureFormat::Png;
    if (b.startsWith("BM"))
        return PictureFormat::Bmp;
    if (b.startsWith("\xFF\xD8\xFF"))
        return PictureFormat::Jpeg;
    if (b.startsWith("GIF8"))
        return PictureFormat::Gif;
    // An EMF starts with its header record (type 1) and carries " EMF" at offset 40.
    if (b.size() >= 88 && qFromLittleEndian<quint32>(b.constData()) == 1 && b.mid(40, 4) == " EMF")
        return PictureFormat::Emf;
    return PictureFormat::Unknown;
}

QString pictureMimeType(PictureFormat f)
{
    switch (f) {
    case PictureFormat::Png: return QStringLiteral("image/png");
    case PictureFormat::Bmp: return QStringLiteral("image/bmp");
    case PictureFormat::Emf: return QStringLiteral("image/x-emf");
    case PictureFormat::Jpeg: return QStringLiteral("image/jpeg");
    case PictureFormat::Gif: return QStringLiteral("image/gif");
    case PictureFormat::Unknown: break;
    }
    return QStringLiteral("application/octet-stream");
}

QString pictureExtension(PictureFormat f)
{
    switch (f) {
    case PictureFormat::Png: return QStringLiteral("png");
    case PictureFormat::Bmp: return QStringLiteral("bmp");
    case PictureFormat::Emf: return QStringLiteral("emf");
    case PictureFormat::Jpeg: return QStringLiteral("jpeg");
    case PictureFormat::Gif: return QStringLiteral("gif");
    case PictureFormat::Unknown: break;
    }
    return QStringLiteral("bin");
}

// Matching ignores case, and "jpg" and "jpeg" both give Jpeg, while pictureExtension always
// answers "jpeg", so a ".jpg" name comes back as ".jpeg".
PictureFormat pictureFormatFromExtension(const QString& extension)
{
    const QString e = extension.toLower();
    if (e == QLatin1String("png")) return PictureFormat::Png;
    if (e == QLatin1String("bmp")) return PictureFormat::Bmp;
    if (e == QLatin1String("emf")) return PictureFormat::Emf;
    if (e == QLatin1String("jpeg") || e == QLatin1String("jpg")) return PictureFormat::Jpeg;
    if (e == QLatin1String("gif")) return PictureFormat::Gif;
    return PictureFormat::Unknown;
}

PictureData PictureData::fromFile(const QString& path, bool linkToFile, bool saveWithDocument,
                                  const QByteArray& fallbackPng)
{
    const QString op = QStringLiteral("AddPicture");
    // A regular file of at most kMaxPictureBytes: a pipe or a device put in its place is never read.
    const files::ReadResult read = files::readRegularFile(path, kMaxPictureBytes);
    if (!read.bytes) {
        if (read.tooLarge)
            throw WordError(op, QStringLiteral("the picture file \"%1\" is larger than %2 MB").arg(path).arg(kMaxPictureBytes >> 20));
        throw WordError(op, QStringLiteral("cannot read the picture file \"%1\"").arg(path));
    }
    PictureData p;
    const QByteArray& bytes = *read.bytes;
    p.format = detectPictureFormat(bytes);
    if (p.format == PictureFormat::Unknown)
        throw WordError(op, QStringLiteral("\"%1\" is not a picture this document can hold").arg(path));
    p.linked = linkToFile;
    // A picture that is neither linked nor saved would be lost; it is always kept then.
    p.savedWithDocument = saveWithDocument || !linkToFile;
    if (p.savedWithDocument)
        p.bytes = bytes;
    p.sourcePath = QFileInfo(path).absoluteFilePath();
    // The fallback is kept only for an EMF and only if it sniffs as PNG; any other fallback is
    // dropped without an error.
    if (p.format == PictureFormat::Emf && detectPictureFormat(fallbackPng) == PictureFormat::Png)
        p.fallbackPng = fallbackPng;
    return p;
}

QByteArray PictureData::currentBytes() const
{
    if (!bytes.isEmpty())
        return bytes;
    // The disk is read only for a linked picture with no explicit linkTarget and a known source
    // path; a failed or oversized read yields empty bytes.
    if (linked && linkTarget.isEmpty() && !sourcePath.isEmpty())
        return files::readRegularFile(sourcePath, kMaxPictureBytes).bytes.value_or(QByteArray());
    return {};
}

QString PictureData::linkAddress() const
{
    if (!linked)
        return {};
    if (!linkTarget.isEmpty())
        return linkTarget;
    // An explicit linkTarget wins over the source path, which is turned into a fully encoded file
    // URL.
    return sourcePath.isEmpty() ? QString() : QUrl::fromLocalFile(sourcePath).toString(QUrl::FullyEncoded);
}

QSizeF PictureData::naturalSize() const
{
    const QByteArray b = currentBytes();
    if (format == PictureFormat::Emf && b.size() >= 40) {
        // rclFrame: the picture's extent in hundredths of a millimetre.
        const auto* d = b.constData();
        // Right minus left and bottom minus top of the frame; a width of 2540 is 25.4 mm, one
        // inch, so 72 points.
        const double w = qFromLittleEndian<qint32>(d + 32) - qFromLittleEndian<qint32>(d + 24);
        const double h = qFromLittleEndian<qint32>(d + 36) - qFromLittleEndian<qint32>(d + 28);
        return QSizeF(w / 100.0 / 25.4 * 72.0, h / 100.0 / 25.4 * 72.0);
    }
    QImage image = QImage::fromData(b);
    if (image.isNull())
        return QSizeF(72, 72);
    // A missing resolution is taken as 96 dpi, so a 96-pixel-wide image without one measures 72
    // points.
    const double dpmX = image.dotsPerMeterX() > 0 ? image.dotsPerMeterX() : 96 / 0.0254;
    const double dpmY = image.dotsPerMeterY() > 0 ? image.dotsPerMeterY() : 96 / 0.0254;
    return QSizeF(image.width() / dpmX / 0.0254 * 72.0, image.height() / dpmY / 0.0254 * 72.0);
}

QSize boundedPictureSize(const QSize& pixels)
{
    // Zero or negative sides are raised to 1 so the area is never zero.
    const QSize wanted = pixels.expandedTo(QSize(1, 1));
    const double area = double(wanted.width()) * wanted.height();
    if (area <= double(kMaxPicturePixels))
        return wanted;
    // Both sides shrink by the square root so the area meets the cap and the aspect ratio stays;
    // an area four times the cap gives scale 0.5, halving each side.
    const double scale = std::sqrt(double(kMaxPicturePixels) / area);
    return QSize(std::max(1, static_cast<int>(wanted.width() * scale)), std::max(1, static_cast<int>(wanted.height() * scale)));
}

namespace {

// A picture of records the player knows is played as drawn (or, with a frame that holds
// nothing, not at all); any other goes through the general converter, within its bounds.
QImage renderEmf(const QByteArray& emf, const QSize& pixels)
{
    if (const auto document = metafile::readEmf(emf); document && metafile::canPlay(*document))
        return metafile::renderEmf(emf, pixels);
    return metafile::convertEmf(emf, pixels);
}

}  // namespace

bool PictureData::drawAsVectors(QPainter& painter, const QRectF& target) const
{
    // False here, or from an unreadable or unplayable EMF, leaves the caller to draw a raster from
    // render instead.
    if (format != PictureFormat::Emf)
        return false;
    const auto document = metafile::readEmf(currentBytes());
    return document && metafile::playEmf(*document, painter, target);
}

QImage PictureData::render(const QSize& asked) const
{
    const QSize pixels = boundedPictureSize(asked);
    const QByteArray b = currentBytes();
    if (format == PictureFormat::Emf) {
        // A stored PNG fallback is preferred to playing the EMF, stretched to exactly the bounded
        // size.
        if (!fallbackPng.isEmpty())
            return QImage::fromData(fallbackPng).scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        return renderEmf(b, pixels);
    }
    QImage image = QImage::fromData(b);
    // Undecodable bytes, including a linked file that could not be read, give a null image.
    if (image.isNull())
        return {};
    return image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace tovu::platform::word
