#include "platform/placement/WindowPlacement.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QLayout>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>

namespace tovu::platform::placement {

namespace {

constexpr char kPlacedProperty[] = "tovuPlaced";        // placed at least once
constexpr char kScrollAreaName[] = "tovuPlacementScroll";  // the scroll area a window was given

bool placeable(const QWidget& w)
{
    if (!w.isWindow() || w.testAttribute(Qt::WA_DontShowOnScreen))
        return false;
    if (w.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))
        return false;
    const Qt::WindowType type = w.windowType();
    return type == Qt::Window || type == Qt::Dialog || type == Qt::Sheet;
}

QMargins marginsOf(const QWidget& w)
{
    const QRect frame = w.frameGeometry();
    const QRect inner = w.geometry();
    return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
            frame.bottom() - inner.bottom()};
}

QMargins widest(const QMargins& a, const QMargins& b)
{
    return {std::max(a.left(), b.left()), std::max(a.top(), b.top()), std::max(a.right(), b.right()),
            std::max(a.bottom(), b.bottom())};
}

// What the window system puts around the window. Before a window is first mapped its own
// frame is not known yet; the frame of its owner, or of another window of the program that
// was shown (the About box of the start-up's scan, for the main window), is the best guess
// of what it will get.
QMargins frameMarginsOf(const QWidget& w, const QWidget* owner)
{
    QMargins m = marginsOf(w);
    if (owner)
        m = widest(m, marginsOf(*owner));
    if (m.isNull())
        for (const QWidget* other : QApplication::topLevelWidgets())
            if (other != &w && other->testAttribute(Qt::WA_WState_Created) && placeable(*other))
                m = widest(m, marginsOf(*other));
    return m;
}

QSize outerSize(const QMargins& m)
{
    return {m.left() + m.right(), m.top() + m.bottom()};
}

// The screen the window belongs to: the one holding its owner's middle, or its own middle
// when it has no owner (a window moved while hidden is still on its old screen until shown).
QScreen* screenOf(const QWidget& w, const QWidget* owner)
{
    const QWidget& placed = owner ? *owner : w;
    if (QScreen* s = QGuiApplication::screenAt(placed.frameGeometry().center()))
        return s;
    return placed.screen();
}

QScrollArea* scrollAreaOf(const QWidget& w)
{
    return w.findChild<QScrollArea*>(QLatin1String(kScrollAreaName), Qt::FindDirectChildrenOnly);
}

// A dialog whose contents cannot shrink to the screen's free area gets a scroll area: its
// layout, and the controls it holds, move into the area's widget. A message box sizes its
// own layout and is left as it is.
bool makeScrollable(QWidget& w)
{
    QLayout* contents = w.layout();
    if (!contents || scrollAreaOf(w) || !qobject_cast<QDialog*>(&w) || qobject_cast<QMessageBox*>(&w))
        return false;
    auto* inner = new QWidget;
    inner->setLayout(contents);  // takes the layout off the window, with its controls
    auto* area = new QScrollArea(&w);
    area->setObjectName(QLatin1String(kScrollAreaName));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setWidget(inner);
    auto* outer = new QVBoxLayout(&w);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(area);
    outer->activate();
    return true;
}

// The size the window's contents ask for: a window given a scroll area asks for all of its
// contents again, so on a larger screen the scroll bars go.
QSize wantedSize(const QWidget& w)
{
    if (const QScrollArea* area = scrollAreaOf(w); area && area->widget()) {
        const QWidget* inner = area->widget();
        const int frame = 2 * area->frameWidth();
        return inner->sizeHint().expandedTo(inner->minimumSizeHint()) + QSize(frame, frame);
    }
    return w.size();
}

// Below this the window's contents would overlap or be cut.
QSize leastSize(const QWidget& w)
{
    return w.layout() ? w.minimumSize().expandedTo(w.minimumSizeHint()) : w.minimumSize();
}

// The wanted size made to fit `room` where the contents allow it; a narrower window whose
// text wraps grows taller.
QSize fittedSize(const QWidget& w, const QSize& room)
{
    const QSize wanted = wantedSize(w);
    QSize fitted = wanted.boundedTo(room);
    if (fitted.width() < wanted.width() && w.hasHeightForWidth())
        fitted.setHeight(std::max(fitted.height(), w.heightForWidth(fitted.width())));
    return fitted.expandedTo(leastSize(w)).boundedTo(w.maximumSize());
}

} // namespace

QRect placedFrame(const QRect& available, const QSize& frame, const QRect& owner)
{
    const QSize size = frame.boundedTo(available.size());
    const QRect centre = owner.isNull() ? available : owner;
    QRect r(centre.x() + (centre.width() - size.width()) / 2, centre.y() + (centre.height() - size.height()) / 2,
            size.width(), size.height());
    r.moveLeft(std::clamp(r.left(), available.left(), available.left() + available.width() - size.width()));
    r.moveTop(std::clamp(r.top(), available.top(), available.top() + available.height() - size.height()));
    return r;
}

QWidget* ownerOf(const QWidget& window)
{
    return window.parentWidget() ? window.parentWidget()->window() : nullptr;
}

QRect availableGeometryFor(const QWidget& window)
{
    const QScreen* screen = screenOf(window, ownerOf(window));
    return screen ? screen->availableGeometry() : QRect();
}

bool isScrollable(const QWidget& window)
{
    return scrollAreaOf(window) != nullptr;
}

void placeWindow(QWidget& w)
{
    if (!placeable(w))
        return;
    w.ensurePolished();
    if (QLayout* l = w.layout())
        l->activate();

    // What the window opens over: its owner; for a window of its own shown for the first
    // time, the window the user is working in (a report's viewer opened from the main window).
    QWidget* owner = ownerOf(w);
    if (!owner && !w.property(kPlacedProperty).toBool())
        if (QWidget* active = QApplication::activeWindow(); active && active != &w && active->isVisible())
            owner = active;
    QScreen* screen = screenOf(w, owner);
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const QMargins margins = frameMarginsOf(w, owner);
    const QSize room = available.size() - outerSize(margins);

    QSize fitted = fittedSize(w, room);
    if ((fitted.width() > room.width() || fitted.height() > room.height()) && makeScrollable(w))
        fitted = fittedSize(w, room);
    if (fitted != w.size())
        w.resize(fitted);

    // An owner that never showed has no place yet: then the window is centred on the screen.
    // A window of its own keeps the place it has once it was placed.
    QRect around;
    if (owner && (owner->isVisible() || owner->property(kPlacedProperty).toBool()))
        around = owner->frameGeometry();
    else if (!owner && w.property(kPlacedProperty).toBool())
        around = w.frameGeometry();
    const QRect frame = placedFrame(available, w.size() + outerSize(margins), around);
    w.move(frame.topLeft());
    w.setProperty(kPlacedProperty, true);
}

WindowPlacer::WindowPlacer(QObject* parent) : QObject(parent) {}

bool WindowPlacer::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Show || event->spontaneous() || !watched->isWidgetType() || showing_.contains(watched))
        return false;
    auto* w = static_cast<QWidget*>(watched);
    if (!placeable(*w))
        return false;
    // The window finishes its own showing first (some size themselves there); it is placed
    // after that and before the window system maps it.
    QPointer<QWidget> guard(w);
    showing_.insert(watched);
    QCoreApplication::sendEvent(watched, event);
    showing_.remove(watched);
    if (guard)
        placeWindow(*guard);
    return true;
}

} // namespace tovu::platform::placement
