#pragma once
// Plays an enhanced metafile onto a QPainter: the records of the pictures this system
// writes (mapping, pens, brushes, fonts, lines, pixels, rectangles, polygons and text
// placed by its advances), so a picture drawn from its file looks as it was drawn.
// Pictures with other records (bitmaps, clip regions, world transforms among them) are
// left to a general converter: the player draws nothing of them and says so. A picture
// from outside is held to bounds on what it asks of the painter (fonts by their size on
// the device, pens, polygons, text, the image rendered): an element past them is drawn
// without, never handed on.

#include "platform/metafile/EmfReader.h"

#include <QImage>
#include <QRectF>
#include <QSize>

class QPainter;

namespace tovu::platform::metafile {

// True when every record of the document is one the player draws.
bool canPlay(const EmfDocument& document);

// Draws the picture's frame stretched over target; false, with nothing drawn, when the
// document has a record the player does not know.
bool playEmf(const EmfDocument& document, QPainter& painter, const QRectF& target);

// The largest image rendered: 4096 x 4096 pixels, 64 MB.
inline constexpr qint64 kMaxRenderPixels = qint64{1} << 24;

// The picture rendered at a size on white; a null image when it cannot be played (a
// record the player does not know, a frame that holds nothing) or the size passes
// kMaxRenderPixels.
QImage renderEmf(const QByteArray& bytes, const QSize& pixels);

} // namespace tovu::platform::metafile
