#pragma once
// Pictures with records the player leaves alone (bitmaps, clip regions, world transforms
// among them) drawn through a general converter: the metafile made into SVG, which Qt's
// renderer draws. The converter trusts what it is handed, so a picture from outside is
// handed over only whole and within bounds: its records in its size, each record's counts
// and offsets inside the record, a bounded size, bitmaps and nesting of saved states; and
// what comes back is drawn only up to a bounded size, on an image of bounded pixels.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

namespace tovu::platform::metafile {

// What is handed to the converter at most.
struct ConverterBounds {
    qint64 maxBytes = 4LL * 1024 * 1024;         // the picture (it comes back about ten times larger)
    qint64 maxBitmapPixels = qint64{1} << 24;    // all its bitmaps together
    int maxSavedStates = 256;                    // states saved one inside the other
    qint64 maxSvgBytes = 16LL * 1024 * 1024;     // what comes back, handed to the renderer
};

// Why the picture is not handed to the converter; empty when it may be.
QString converterRefusal(const QByteArray& bytes, const ConverterBounds& bounds = {});

// The picture converted and drawn at a size on white; a null image when it is refused,
// the conversion fails or the size is empty or passes kMaxRenderPixels.
QImage convertEmf(const QByteArray& bytes, const QSize& pixels, const ConverterBounds& bounds = {});

} // namespace tovu::platform::metafile
