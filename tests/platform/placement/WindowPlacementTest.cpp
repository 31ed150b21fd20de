// Where windows open: the placement rule on its own, and real windows on three offscreen
// screens of different sizes (800 x 600, 1280 x 800, 640 x 480) with the placer installed
// as the program installs it.
#include "platform/placement/WindowPlacement.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

namespace tovu::platform::placement {
namespace {

struct FrameCase {
    const char* name;
    QRect available;
    QSize frame;
    QRect owner;
    QRect expected;
};

TEST(PlacedFrame, CentredOnTheOwnerWholeInsideTheFreeArea)
{
    const QRect screen(0, 0, 800, 600);
    const QRect wide(800, 24, 1280, 776);  // a second screen with a panel along its top
    const FrameCase cases[] = {
        {"inside, centred on the owner", screen, {300, 200}, {100, 100, 400, 300}, {150, 150, 300, 200}},
        {"odd sizes round down", screen, {300, 201}, {100, 100, 401, 300}, {150, 149, 300, 201}},
        {"no owner: centred on the free area", screen, {300, 200}, {}, {250, 200, 300, 200}},
        {"owner at the right edge: pulled in", screen, {772, 271}, {400, 300, 400, 300}, {28, 314, 772, 271}},
        {"owner past the left and top edges", screen, {300, 200}, {-350, -250, 400, 300}, {0, 0, 300, 200}},
        {"owner past the bottom", screen, {300, 200}, {300, 550, 400, 300}, {350, 400, 300, 200}},
        {"as big as the free area", screen, {800, 600}, {100, 100, 400, 300}, {0, 0, 800, 600}},
        {"bigger than the free area: cut to it", screen, {1000, 700}, {100, 100, 400, 300}, {0, 0, 800, 600}},
        {"wider only", screen, {1000, 200}, {100, 100, 400, 300}, {0, 150, 800, 200}},
        {"second screen, below its panel", wide, {772, 271}, {900, 0, 600, 100}, {814, 24, 772, 271}},
        {"second screen, right edge", wide, {772, 271}, {1900, 300, 300, 300}, {1308, 314, 772, 271}},
        {"second screen, no owner", wide, {600, 400}, {}, {1140, 212, 600, 400}},
    };
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QRect got = placedFrame(c.available, c.frame, c.owner);
        EXPECT_EQ(got, c.expected) << got.x() << "," << got.y() << " " << got.width() << "x" << got.height();
        EXPECT_TRUE(c.available.contains(got));
    }
}

QScreen* screenNamed(const char* name)
{
    for (QScreen* s : QGuiApplication::screens())
        if (s->name() == QLatin1String(name))
            return s;
    return nullptr;
}

void settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// The middle of a rectangle in doubled coordinates, so odd sizes compare exactly.
QPoint middle2(const QRect& r)
{
    return {2 * r.x() + r.width(), 2 * r.y() + r.height()};
}

// A dialog laid out like the program's: rows of fixed-size cells, a line of options and the
// buttons at the bottom right.
class CellsDialog : public QDialog {
public:
    CellsDialog(int columns, int rows, QWidget* owner) : QDialog(owner)
    {
        auto* layout = new QVBoxLayout(this);
        for (int r = 0; r < rows; ++r) {
            auto* row = new QHBoxLayout;
            for (int c = 0; c < columns; ++c) {
                auto* cell = new QLabel(QString::number(r * columns + c + 1));
                cell->setFixedSize(30, 17);
                row->addWidget(cell);
            }
            layout->addLayout(row);
        }
        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        apply = new QPushButton(QStringLiteral("Apply"));
        ok = new QPushButton(QStringLiteral("OK"));
        buttons->addWidget(apply);
        buttons->addWidget(ok);
        layout->addLayout(buttons);
    }
    QPushButton* apply;
    QPushButton* ok;
};

// Sizes itself only when it is shown, as some of the system's dialogs do.
class LateSizedDialog : public QDialog {
public:
    using QDialog::QDialog;

protected:
    void showEvent(QShowEvent* e) override
    {
        QDialog::showEvent(e);
        resize(500, 300);
    }
};

class Placement : public ::testing::Test {
protected:
    Placement() { qApp->installEventFilter(&placer); }

    // The program's main window as the user left it: on a screen, at a place.
    std::unique_ptr<QWidget> ownerOn(const char* screenName, const QRect& where)
    {
        auto w = std::make_unique<QWidget>();
        EXPECT_NE(screenNamed(screenName), nullptr) << screenName;
        w->move(where.topLeft());
        w->resize(where.size());
        w->show();
        settle();
        w->move(where.topLeft());
        settle();
        return w;
    }

    void expectWholeAndCentred(const QWidget& window, const QWidget& owner, const char* screenName)
    {
        const QRect area = screenNamed(screenName)->availableGeometry();
        const QRect frame = window.frameGeometry();
        EXPECT_TRUE(area.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
        EXPECT_EQ(window.screen(), screenNamed(screenName));
        // Centred on the owner, unless the free area's edge is in the way.
        const QRect centred = placedFrame(QRect(-100000, -100000, 200000, 200000), frame.size(), owner.frameGeometry());
        if (area.contains(centred)) {
            EXPECT_EQ(middle2(frame), middle2(owner.frameGeometry()));
        }
    }

    WindowPlacer placer;
};

// The dialog is laid out after it was made (as the privileges window is): it opens whole,
// with its final size, centred on its owner, on the owner's screen.
TEST_F(Placement, ADialogOpensWholeCentredOnItsOwnerOnTheOwnersScreen)
{
    struct Case {
        const char* screen;
        QPoint ownerOffset;  // from the screen's top left
        QSize ownerSize;
    };
    for (const Case c : {Case{"800x600", {0, 0}, {800, 600}}, Case{"800x600", {150, 80}, {650, 491}},
                         Case{"1280x800", {0, 0}, {800, 600}}, Case{"1280x800", {600, 250}, {660, 500}},
                         Case{"1280x800", {240, 100}, {800, 600}}}) {
        SCOPED_TRACE(std::string(c.screen) + " +" + std::to_string(c.ownerOffset.x()) + "+" + std::to_string(c.ownerOffset.y()));
        const QRect area = screenNamed(c.screen)->availableGeometry();
        auto owner = ownerOn(c.screen, QRect(area.topLeft() + c.ownerOffset, c.ownerSize));
        CellsDialog dialog(21, 6, owner.get());
        dialog.show();
        settle();
        EXPECT_GE(dialog.width(), dialog.minimumSizeHint().width());
        expectWholeAndCentred(dialog, *owner, c.screen);
        EXPECT_TRUE(area.contains(QRect(dialog.ok->mapToGlobal(QPoint(0, 0)), dialog.ok->size())));
        EXPECT_FALSE(isScrollable(dialog));
    }
}

TEST_F(Placement, AWindowThatSizesItselfWhenShownIsPlacedWithThatSize)
{
    auto owner = ownerOn("1280x800", QRect(QPoint(1000, 100), QSize(800, 600)));
    LateSizedDialog dialog(owner.get());
    dialog.show();
    settle();
    EXPECT_EQ(dialog.size(), QSize(500, 300));
    expectWholeAndCentred(dialog, *owner, "1280x800");
}

// Too big for the screen: it is shrunk to the free area, and its contents scroll so the
// buttons can still be reached. On a larger screen it asks for its whole size again.
TEST_F(Placement, ADialogTooBigForItsScreenScrollsAndItsButtonsCanBeReached)
{
    auto owner = ownerOn("640x480", QRect(QPoint(2080, 0), QSize(640, 480)));
    CellsDialog dialog(24, 30, owner.get());
    const QSize whole = dialog.sizeHint();
    ASSERT_GT(whole.width(), 640);
    ASSERT_GT(whole.height(), 480);
    dialog.show();
    settle();
    const QRect area = screenNamed("640x480")->availableGeometry();
    EXPECT_TRUE(area.contains(dialog.frameGeometry()));
    ASSERT_TRUE(isScrollable(dialog));
    auto* scroll = dialog.findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    scroll->ensureWidgetVisible(dialog.ok);
    settle();
    const QRect ok(dialog.ok->mapToGlobal(QPoint(0, 0)), dialog.ok->size());
    EXPECT_TRUE(area.contains(ok)) << ok.x() << "," << ok.y();
    EXPECT_TRUE(scroll->viewport()->rect().contains(QRect(dialog.ok->mapTo(scroll->viewport(), QPoint(0, 0)), dialog.ok->size())));
    dialog.hide();

    owner->setScreen(screenNamed("1280x800"));
    owner->move(900, 50);
    settle();
    dialog.show();
    settle();
    expectWholeAndCentred(dialog, *owner, "1280x800");
    EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0) << "all of it in view where it fits";
    EXPECT_EQ(scroll->verticalScrollBar()->maximum(), 0) << "all of it in view where it fits";
}

// A window of its own is centred on its screen the first time; after that it opens where
// the user left it, pulled back inside the screen if it was left partly outside.
TEST_F(Placement, AWindowWithoutOwnerIsCentredOnceThenKeepsItsPlace)
{
    // It belongs to the screen its place is on.
    const QRect area = screenNamed("1280x800")->availableGeometry();
    QDialog window;
    window.move(area.topLeft() + QPoint(10, 10));
    window.resize(400, 300);
    window.show();
    settle();
    EXPECT_EQ(window.screen(), screenNamed("1280x800"));
    EXPECT_EQ(middle2(window.frameGeometry()), middle2(area));
    window.move(900, 60);
    settle();
    window.hide();
    window.show();
    settle();
    EXPECT_EQ(window.frameGeometry().topLeft(), QPoint(900, 60));
    window.hide();
    window.move(1900, 600);
    window.show();
    settle();
    EXPECT_TRUE(area.contains(window.frameGeometry()));

    // The same when its native window was made before it was moved there (as the main
    // window's is when a window of its own shows during the start-up).
    QDialog early;
    early.winId();
    early.move(area.topLeft() + QPoint(10, 10));
    early.resize(400, 300);
    early.show();
    settle();
    EXPECT_EQ(early.screen(), screenNamed("1280x800"));
    EXPECT_EQ(middle2(early.frameGeometry()), middle2(area));
}

// A window of its own opened while the user works in another (the report's viewer, taller
// than an 800 x 600 screen) opens whole on that window's screen, centred on it.
TEST_F(Placement, AWindowOfItsOwnOpensOverTheWindowTheUserWorksIn)
{
    for (const char* screen : {"800x600", "1280x800"}) {
        SCOPED_TRACE(screen);
        const QRect area = screenNamed(screen)->availableGeometry();
        auto working = ownerOn(screen, QRect(area.topLeft() + QPoint(20, 20), QSize(600, 400)));
        working->activateWindow();
        QApplication::setActiveWindow(working.get());
        settle();
        ASSERT_EQ(QApplication::activeWindow(), working.get());
        QWidget viewer;
        viewer.resize(720, 900);
        viewer.show();
        settle();
        expectWholeAndCentred(viewer, *working, screen);
    }
}

// Pop-ups and maximised windows are the window system's business: they open as they would
// without the placer.
TEST_F(Placement, MaximisedWindowsAndPopupsAreLeftAlone)
{
    auto owner = ownerOn("1280x800", QRect(QPoint(1000, 100), QSize(800, 600)));
    const auto shownAt = [&](bool placed, const std::function<void(QWidget&)>& show, Qt::WindowType type) {
        if (!placed)
            qApp->removeEventFilter(&placer);
        QWidget window(owner.get(), type);
        window.resize(100, 50);
        window.move(1010, 110);
        show(window);
        settle();
        const QRect frame = window.frameGeometry();
        qApp->installEventFilter(&placer);
        return frame;
    };
    const auto plain = [](QWidget& w) { w.show(); };
    const auto maximised = [](QWidget& w) { w.showMaximized(); };
    EXPECT_EQ(shownAt(true, plain, Qt::Popup), shownAt(false, plain, Qt::Popup));
    EXPECT_EQ(shownAt(true, plain, Qt::ToolTip), shownAt(false, plain, Qt::ToolTip));
    EXPECT_EQ(shownAt(true, maximised, Qt::Dialog), shownAt(false, maximised, Qt::Dialog));
    EXPECT_NE(shownAt(true, plain, Qt::Dialog), shownAt(false, plain, Qt::Dialog)) << "a plain dialog is placed";
}

} // namespace
} // namespace tovu::platform::placement
