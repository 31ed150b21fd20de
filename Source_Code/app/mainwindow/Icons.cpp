/*
 * Draws every program picture at run time with QPainter onto transparent square pixmaps, so no
 * image files are read. Each helper in the anonymous namespace paints one picture. Several take a
 * colour or flag so one drawing serves more than one icon: the detector with two housings, the
 * disc with a plus or a cross, and the item page in four states. The three public functions turn
 * an enum value or list index into one of these drawings and return a null QIcon for anything
 * else.
 */
#include "app/mainwindow/Icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <iterator>

namespace tovu::mainwindow {

namespace {

QPixmap canvas(int size)
{
    // A new QPixmap's contents are uninitialised, so without this fill everything outside the
    // drawn shapes would show leftover pixels instead of transparency.
    QPixmap p(size, size);
    p.fill(Qt::transparent);
    return p;
}

QIcon tick()
{
    QPixmap p = canvas(16);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(0, 150, 0), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath path;
    // A check mark on the 16-pixel grid: down from (3, 8.5) to (6.5, 12), then up to (13, 4).
    path.moveTo(3, 8.5);
    path.lineTo(6.5, 12);
    path.lineTo(13, 4);
    g.drawPath(path);
    return QIcon(p);
}

QIcon emptySlot()
{
    QPixmap p = canvas(16);
    QPainter g(&p);
    g.setPen(QColor(150, 150, 150));
    g.drawRect(3, 3, 9, 9);
    return QIcon(p);
}

// Only the housing colour varies; the dark screen and its green trace (up, down, then flat) are
// the same for both detector icons.
QIcon detector(const QColor& housing)
{
    QPixmap p = canvas(16);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QColor(60, 60, 60));
    g.setBrush(housing);
    g.drawRoundedRect(QRectF(1.5, 2.5, 13, 11), 2, 2);
    g.setBrush(QColor(20, 40, 20));
    g.drawRect(QRectF(3.5, 4.5, 6, 5));
    g.setPen(QColor(80, 255, 80));
    g.drawLine(QPointF(4, 8.5), QPointF(5.5, 5.5));
    g.drawLine(QPointF(5.5, 5.5), QPointF(7, 8.5));
    g.drawLine(QPointF(7, 8.5), QPointF(9, 8.5));
    return QIcon(p);
}

// The cross draws a white X from corner to corner of the middle square; otherwise it draws a white
// plus through the centre (16, 16).
QIcon disc(const QColor& colour, bool cross)
{
    QPixmap p = canvas(32);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(Qt::NoPen);
    g.setBrush(colour);
    g.drawEllipse(QRectF(2, 2, 28, 28));
    g.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap));
    if (cross) {
        g.drawLine(10, 10, 22, 22);
        g.drawLine(22, 10, 10, 22);
    } else {
        g.drawLine(16, 9, 16, 23);
        g.drawLine(9, 16, 23, 16);
    }
    return QIcon(p);
}

// alog chooses between a zigzag trace and ruled lines; occupied chooses a pale yellow page with
// green strokes over a grey page with grey strokes.
QIcon item(bool alog, bool occupied)
{
    QPixmap p = canvas(32);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QColor(70, 70, 70));
    g.setBrush(occupied ? QColor(255, 255, 230) : QColor(235, 235, 235));
    g.drawRect(QRectF(4.5, 2.5, 23, 27));
    g.setPen(QPen(occupied ? QColor(0, 120, 0) : QColor(170, 170, 170), 2));
    if (alog) {
        g.drawLine(QPointF(7, 24), QPointF(11, 10));
        g.drawLine(QPointF(11, 10), QPointF(15, 24));
        g.drawLine(QPointF(15, 24), QPointF(19, 18));
        g.drawLine(QPointF(19, 18), QPointF(25, 24));
    } else {
        // Draws four ruled lines at y = 8, 13, 18 and 23; the next value, 28, is past the limit of
        // 24.
        for (int y = 8; y <= 24; y += 5)
            g.drawLine(QPointF(8, y), QPointF(24, y));
    }
    return QIcon(p);
}

// A sheet of paper with a folded corner, the common ground of the toolbar pictures.
void sheet(QPainter& g, const QRectF& r)
{
    QPainterPath path;
    path.moveTo(r.left(), r.top());
    // Cuts a 5-pixel diagonal off the top-right corner to make the folded corner.
    path.lineTo(r.right() - 5, r.top());
    path.lineTo(r.right(), r.top() + 5);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    g.setPen(QColor(70, 70, 70));
    g.setBrush(Qt::white);
    g.drawPath(path);
}

// The settings text: a clipboard holding lines of text.
QIcon copyPanel()
{
    QPixmap p = canvas(24);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QColor(90, 60, 20));
    g.setBrush(QColor(200, 150, 80));
    g.drawRoundedRect(QRectF(3.5, 2.5, 17, 20), 2, 2);
    g.setBrush(QColor(150, 150, 150));
    g.drawRect(QRectF(8.5, 1.5, 7, 3));
    sheet(g, QRectF(5.5, 5.5, 13, 15));
    g.setPen(QPen(QColor(40, 40, 160), 1.2));
    // Draws four text lines at y = 9, 12, 15 and 18.
    for (double y = 9; y <= 18; y += 3)
        g.drawLine(QPointF(7.5, y), QPointF(16.5, y));
    return QIcon(p);
}

// The report: a page marked with a blue W.
QIcon word()
{
    QPixmap p = canvas(24);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    sheet(g, QRectF(4.5, 1.5, 15, 21));
    g.setPen(QPen(QColor(30, 80, 170), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath w;
    w.moveTo(6.5, 8);
    w.lineTo(9, 17);
    w.lineTo(12, 10);
    w.lineTo(15, 17);
    w.lineTo(17.5, 8);
    g.setBrush(Qt::NoBrush);
    g.drawPath(w);
    return QIcon(p);
}

// The list view style: bullets, each with a line beside it.
QIcon list()
{
    QPixmap p = canvas(24);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    for (int row = 0; row < 4; ++row) {
        // Places the four rows at y = 4.5, 9.5, 14.5 and 19.5, each with a 3-pixel square bullet
        // centred on its line.
        const double y = 4.5 + row * 5;
        g.setPen(Qt::NoPen);
        g.setBrush(QColor(30, 110, 30));
        g.drawRect(QRectF(2.5, y - 1.5, 3, 3));
        g.setPen(QPen(QColor(60, 60, 60), 1.5));
        g.drawLine(QPointF(8, y), QPointF(21, y));
    }
    return QIcon(p);
}

// Two ALogs over each other: two traces in the picture's colours, one drawn over the other.
QIcon superimpose()
{
    QPixmap p = canvas(24);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QColor(70, 70, 70));
    g.setBrush(QColor(250, 250, 250));
    g.drawRect(QRectF(1.5, 2.5, 21, 19));
    // The shift moves the inner points right and the peaks lower by the same amount, while both
    // ends stay at x = 3 and x = 21. With a shift of 2, the tall peak moves from (8.5, 5) to
    // (10.5, 7). The red trace is drawn second, so it lies over the green one.
    const auto trace = [&g](const QColor& colour, double shift) {
        g.setPen(QPen(colour, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const QPointF points[] = {{3, 18}, {6.5 + shift, 18}, {8.5 + shift, 5 + shift}, {10.5 + shift, 18},
                                  {14 + shift, 18}, {15.5 + shift, 11 + shift}, {17 + shift, 18}, {21, 18}};
        g.drawPolyline(points, static_cast<int>(std::size(points)));
    };
    trace(QColor(0, 140, 0), 0);
    trace(QColor(200, 40, 40), 2);
    return QIcon(p);
}

} // namespace

QIcon toolbarPicture(ToolbarPicture picture)
{
    switch (picture) {
    case ToolbarPicture::CopyPanel: return copyPanel();
    case ToolbarPicture::Word: return word();
    case ToolbarPicture::List: return list();
    case ToolbarPicture::Superimpose: return superimpose();
    }
    // Reached only by a value outside the enumerators, for example an int cast to the enum; it
    // returns a null icon.
    return {};
}

QIcon iconResource(IconResource id)
{
    switch (id) {
    case IconResource::DropHere: return disc(QColor(0, 150, 0), false);
    case IconResource::NoDrop: return disc(QColor(200, 0, 0), true);
    case IconResource::Tick: return tick();
    case IconResource::YellowDetector: return detector(QColor(240, 200, 40));
    case IconResource::EmptySlot: return emptySlot();
    case IconResource::Detector: return detector(QColor(70, 110, 170));
    }
    return {};
}

QIcon listImage(int index)
{
    // Odd indexes draw the empty page and even indexes the occupied one; 1 and 2 are the ALog
    // pictures. Any index other than 1 to 4 returns a null icon.
    switch (index) {
    case 1: return item(true, false);
    case 2: return item(true, true);
    case 3: return item(false, false);
    case 4: return item(false, true);
    default: return {};
    }
}

} // namespace tovu::mainwindow
