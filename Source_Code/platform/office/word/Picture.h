#pragma once

#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>

class QPainter;

namespace tovu::platform::word {

// The largest picture taken into memory, from a package or from a file: a colour page scanned
// at 600 dpi fits. A larger one is left where it stands.
inline constexpr qint64 kMaxPictureBytes = 32 * 1024 * 1024;

// The most pixels a picture is drawn in (2048 x 2048, 16 MB): an A3 page at the two pixels
// a point pictures are drawn in for the pages. A larger size asked for, as a document's
// stated size may ask, is scaled down to it, keeping the picture's proportions; the image
// is stretched over its place as before.
inline constexpr qint64 kMaxPicturePixels = qint64{1} << 22;
QSize boundedPictureSize(const QSize& pixels);

enum class PictureFormat { Png, Bmp, Emf, Jpeg, Gif, Unknown };

PictureFormat detectPictureFormat(const QByteArray& bytes);
QString pictureMimeType(PictureFormat format);
QString pictureExtension(PictureFormat format);
PictureFormat pictureFormatFromExtension(const QString& extension);

// A picture as a document keeps it: the file's bytes and format, where it came from,
// and whether it stays linked to that file. An EMF may come with a PNG rendering made by
// the caller; it is stored beside the EMF and used where a reader cannot draw EMF.
//
// A link is followed only to a file the program itself named when it added the picture
// (sourcePath). A link that came in an opened document (linkTarget) is never followed, to a
// file, a device or the network: the picture shows its stored bytes, or a placeholder with
// its description, and a save writes the link back as the document had it.
struct PictureData {
    QByteArray bytes;  // empty for a linked picture not saved with the document
    PictureFormat format = PictureFormat::Unknown;
    QByteArray fallbackPng;
    QString sourcePath;  // the file the program added the picture from
    QString linkTarget;  // the link of a picture read from a document, as the document wrote it
    QString description;  // the alternative text
    bool linked = false;
    bool savedWithDocument = true;

    // Reads a picture file (a regular file of at most kMaxPictureBytes); throws WordError
    // for a missing, unreadable or too large file or an unknown format.
    static PictureData fromFile(const QString& path, bool linkToFile, bool saveWithDocument,
                                const QByteArray& fallbackPng = {});

    // The bytes to draw: the stored ones, or for a picture the program linked to a file the
    // file as it is now; empty when there are none.
    QByteArray currentBytes() const;
    // Where a linked picture points, as a save writes it; empty for a picture not linked.
    QString linkAddress() const;
    // Size at the picture's own resolution (96 dpi where the file gives none), in points.
    QSizeF naturalSize() const;
    // Rendered for display, at the size asked for bounded by kMaxPicturePixels; a null
    // image when it cannot be drawn.
    QImage render(const QSize& pixels) const;
    // Draws a metafile of the records this system writes as its lines and shapes, stretched
    // over target, so a page printed or saved as PDF keeps them sharp; false, with nothing
    // drawn, for any other picture.
    bool drawAsVectors(QPainter& painter, const QRectF& target) const;
};

struct InlinePicture {
    PictureData picture;
    double width = 0;  // points
    double height = 0;
};

// A picture floating over the text, placed relative to the column (left) and to the
// paragraph that anchors it (top).
struct FloatingPicture {
    PictureData picture;
    double left = 0;  // points
    double top = 0;
    double width = 0;
    double height = 0;
};

}  // namespace tovu::platform::word
