#pragma once
// Where a window opens. A window that has an owner opens centred on it; one without opens,
// the first time, centred on the window the user is working in (else on its screen), and
// stays where the user put it after that. Either
// way it opens whole inside the free area of the screen it belongs to (the owner's screen,
// where it has one), placed after its own layout has given it its size: a window too big
// for that area is made smaller, and one whose contents cannot shrink that far scrolls, so
// every button can be reached.
//
// The program installs one WindowPlacer on the application; it places every window and
// dialog as it is shown, the system's own dialogs included. A window that changes its size
// while shown calls placeWindow itself.

#include <QMargins>
#include <QObject>
#include <QRect>
#include <QSet>

class QWidget;

namespace tovu::platform::placement {

// The frame rectangle of a window whose frame is `frame` big, on a screen whose free area is
// `available`: centred on `owner` (a null rectangle: on the free area), no larger than the
// free area, and moved wholly inside it.
QRect placedFrame(const QRect& available, const QSize& frame, const QRect& owner);

// The window that owns a top-level widget: the window of its parent widget, or none.
QWidget* ownerOf(const QWidget& window);

// The free area (the screen less its panels) of the screen a top-level widget belongs to.
QRect availableGeometryFor(const QWidget& window);

// Places the top-level widget `window` as above. Windows that are maximised, full screen or
// minimised, and pop-ups, tool tips and the like, are left alone.
void placeWindow(QWidget& window);

// True when the window was given a scroll area because its contents did not fit the screen.
bool isScrollable(const QWidget& window);

class WindowPlacer final : public QObject {
public:
    explicit WindowPlacer(QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QSet<QObject*> showing_;  // windows whose show event is being delivered first
};

} // namespace tovu::platform::placement
