/*
 * Finds layout faults a user would see in a shown widget tree by comparing each widget's geometry
 * with its font and style metrics, and writes one readable line per fault into a QStringList.
 * layoutFaults visits the window and every descendant and runs the sibling check on each. It then
 * runs at most one type check, chosen by the first cast that matches, and adds the grid, tree and
 * picture-size checks on top. treeFaults walks the item model itself and asks each leaf's delegate
 * what it needs. The helpers share no state and only append to the caller's list, so they report
 * the geometry and visibility as they stand when called.
 */
#include "mainwindow/LayoutCheck.h"

#include "app/display/widgets/SettingsGridView.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QStyle>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QStyleOptionViewItem>
#include <algorithm>
#include <functional>
#include <vector>

namespace tovu::mainwindow::testing {

namespace {

// Gives the class name, then the object name, for example "QLabel title" or "QLabel (unnamed)".
QString nameOf(const QWidget* w)
{
    const QString name = w->objectName().isEmpty() ? QStringLiteral("(unnamed)") : w->objectName();
    return QStringLiteral("%1 %2").arg(QString::fromLatin1(w->metaObject()->className()), name);
}

QString rectText(const QRect& r)
{
    // A rectangle at 10,20 sized 30 by 40 reads "10,20 30x40".
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Traced: "Save && &Quit" becomes "Save \x01 &Quit", then "Save \x01 Quit", then "Save & Quit".
// That is the text that is drawn and so must be measured.
QString plain(QString text)
{
    // A single & marks the mnemonic and is not drawn; && draws one.
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

// Widgets whose children are the widget's own machinery, laid out by Qt.
bool composite(const QWidget* w)
{
    // checkSiblings returns early for these, so the inner children of such widgets are never
    // compared with each other.
    return qobject_cast<const QAbstractScrollArea*>(w) || qobject_cast<const QLineEdit*>(w)
        || qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QComboBox*>(w)
        || qobject_cast<const QTabBar*>(w) || qobject_cast<const QToolBar*>(w) || qobject_cast<const QMenuBar*>(w)
        || qobject_cast<const QAbstractButton*>(w);
}

// Only direct widget children count. Separate windows parented here, hidden children and zero-size
// children are left out, so a widget collapsed to nothing reports neither overlap nor overflow.
std::vector<const QWidget*> visibleChildren(const QWidget* parent)
{
    std::vector<const QWidget*> out;
    for (const QObject* o : parent->children())
        if (const auto* w = qobject_cast<const QWidget*>(o); w && !w->isWindow() && w->isVisible() && !w->geometry().isEmpty())
            out.push_back(w);
    return out;
}

// A child's geometry is in its parent's coordinates and parent->rect() starts at 0,0 in those same
// coordinates, so the two compare directly. Each unordered pair is tested once: four children give
// six pair tests. QRect::intersects needs a shared pixel, so a 10-wide child at x 0 and its
// neighbour at x 10 touch without overlapping.
void checkSiblings(const QWidget* parent, QStringList& faults)
{
    if (composite(parent))
        return;
    const std::vector<const QWidget*> kids = visibleChildren(parent);
    const QRect inside = parent->rect();
    for (std::size_t i = 0; i < kids.size(); ++i) {
        const QRect a = kids[i]->geometry();
        if (!inside.contains(a))
            faults << QStringLiteral("%1 (%2) sticks out of %3 (%4)")
                          .arg(nameOf(kids[i]), rectText(a), nameOf(parent), rectText(inside));
        for (std::size_t j = i + 1; j < kids.size(); ++j) {
            const QRect b = kids[j]->geometry();
            if (a.intersects(b))
                faults << QStringLiteral("%1 (%2) overlaps %3 (%4)")
                              .arg(nameOf(kids[i]), rectText(a), nameOf(kids[j]), rectText(b));
        }
    }
}

// Wrapped labels, empty text and text that may be rich are skipped, because a single-line advance
// of the raw string would not match what is drawn. The room is contentsRect, which excludes the
// label's frame and margins.
void checkLabel(const QLabel* l, QStringList& faults)
{
    if (l->wordWrap() || l->text().isEmpty() || Qt::mightBeRichText(l->text()))
        return;
    const QFontMetrics m = l->fontMetrics();
    const QString text = l->textFormat() == Qt::PlainText ? l->text() : plain(l->text());
    const QRect room = l->contentsRect();
    if (m.horizontalAdvance(text) > room.width() || m.height() > room.height())
        faults << QStringLiteral("%1 clips \"%2\": needs %3x%4, has %5x%6")
                      .arg(nameOf(l), text)
                      .arg(m.horizontalAdvance(text))
                      .arg(m.height())
                      .arg(room.width())
                      .arg(room.height());
}

void checkButton(const QAbstractButton* b, QStringList& faults)
{
    if (b->text().isEmpty())
        return;
    const QFontMetrics m = b->fontMetrics();
    // The margin term works out to the margin once, since 2 * m / 2 equals m. With a 50-pixel
    // caption, margin 6 and a 16-pixel icon, needed is 50 + 6 + 16 + 4 = 76.
    int needed = m.horizontalAdvance(plain(b->text())) + 2 * b->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b) / 2;
    if (!b->icon().isNull())
        needed += b->iconSize().width() + 4;
    if (needed > b->width() || m.height() > b->height())
        faults << QStringLiteral("%1 clips \"%2\": needs %3 wide, has %4x%5")
                      .arg(nameOf(b), b->text())
                      .arg(needed)
                      .arg(b->width())
                      .arg(b->height());
}

void checkTabs(const QTabBar* bar, QStringList& faults)
{
    // A tab needs its caption's advance plus the style's horizontal tab space.
    const QFontMetrics m = bar->fontMetrics();
    const int space = bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, bar);
    for (int i = 0; i < bar->count(); ++i) {
        if (!bar->isTabVisible(i))
            continue;
        const QRect r = bar->tabRect(i);
        const int needed = m.horizontalAdvance(plain(bar->tabText(i))) + space;
        // r.right() is x + width - 1. On a bar 300 wide, a tab at 250 that is 50 wide ends at 299
        // and passes, while one 51 wide ends at 300 and fails.
        if (r.width() < needed || r.right() >= bar->width())
            faults << QStringLiteral("tab \"%1\" of %2 clipped: needs %3, has %4 at %5 of %6")
                          .arg(bar->tabText(i), nameOf(bar->parentWidget()))
                          .arg(needed)
                          .arg(r.width())
                          .arg(r.x())
                          .arg(bar->width());
    }
}

void checkGroupTitle(const QGroupBox* g, QStringList& faults)
{
    // Sixteen pixels are allowed beyond the title's advance. An empty title never reports a fault,
    // even though needed is still computed.
    const int needed = g->fontMetrics().horizontalAdvance(plain(g->title())) + 16;
    if (!g->title().isEmpty() && needed > g->width())
        faults << QStringLiteral("%1 clips its title \"%2\"").arg(nameOf(g), g->title());
}

// Every button of the bar in sight, none pushed into the overflow menu.
void checkToolbar(const QToolBar* bar, QStringList& faults)
{
    // A missing widget, a hidden widget, or one not wholly inside the bar counts as out of sight.
    // Tool buttons that are in sight get their text fit checked here, which is why layoutFaults
    // leaves buttons parented to a toolbar alone.
    for (QAction* a : bar->actions()) {
        if (a->isSeparator() || !a->isVisible())
            continue;
        const QWidget* w = bar->widgetForAction(a);
        if (!w || !w->isVisible() || !bar->rect().contains(w->geometry()))
            faults << QStringLiteral("toolbar button %1 is not in sight").arg(a->objectName());
        else if (const auto* b = qobject_cast<const QToolButton*>(w))
            checkButton(b, faults);
    }
}

void checkMenuBar(const QMenuBar* bar, QStringList& faults)
{
    for (QAction* a : bar->actions()) {
        if (!a->isVisible())
            continue;
        // An action whose rectangle is empty, or reaches past the bar, is reported by its visible
        // text.
        const QRect r = bar->actionGeometry(a);
        if (r.isEmpty() || !bar->rect().contains(r))
            faults << QStringLiteral("menu \"%1\" is not in sight").arg(a->text());
    }
}

void checkGrid(const display::SettingsGridView* grid, QStringList& faults)
{
    // Without a model neither loop runs, total stays 0, and the grid reports nothing.
    for (int c = 0; grid->model() && c < grid->model()->columnCount(); ++c)
        if (grid->columnWidth(c) < grid->columnTextWidth(c))
            faults << QStringLiteral("the settings grid's column %1 (%2) is narrower than its longest text (%3)")
                          .arg(c)
                          .arg(grid->columnWidth(c))
                          .arg(grid->columnTextWidth(c));
    // Its columns fit the view: none is hidden behind a sideways scroll bar.
    int total = 0;
    for (int c = 0; grid->model() && c < grid->model()->columnCount(); ++c)
        total += grid->columnWidth(c);
    // The viewport width is the width without the frame or a vertical scroll bar, so the sum of
    // the columns must fit within it.
    if (total > grid->viewport()->width())
        faults << QStringLiteral("the settings grid's columns (%1) are wider than its view (%2)")
                      .arg(total)
                      .arg(grid->viewport()->width());
}

// How much of its box a button's picture fills: the longer side of what is drawn over the
// box's longer side. A picture that has no image as large as the box is drawn smaller.
double pictureFill(const QAbstractButton* b)
{
    // The icon is rendered at the button's icon size, and the bounding box of its pixels with
    // alpha above 32 is measured, so faint edge pixels do not widen it.
    const QSize box = b->iconSize();
    const QImage image = b->icon().pixmap(box).toImage().convertToFormat(QImage::Format_ARGB32);
    // Starting past the far edges and at -1 lets the first opaque pixel set all four bounds. If
    // right is still negative afterwards, nothing was drawn and the fill is 0.
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 32) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < 0)
        return 0;
    // Example: in a 24x24 box, pixels from x 6..17 and y 4..19 give max(12, 16) / 24, about 0.67.
    return static_cast<double>(std::max(right - left + 1, bottom - top + 1)) / std::max(box.width(), box.height());
}

// The pictures of a row of buttons (the toolbar, the report frame) are drawn alike: none at
// less than 60 % of the size the row's pictures are drawn at in the middle.
void checkPictureSizes(const QWidget* row, QStringList& faults)
{
    // This runs for every widget, but only direct child buttons that are visible and have an icon
    // take part.
    std::vector<std::pair<const QAbstractButton*, double>> fills;
    for (const QAbstractButton* b : row->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
        if (b->isVisible() && !b->icon().isNull())
            fills.emplace_back(b, pictureFill(b));
    // With fewer than three pictures there is no row to compare against.
    if (fills.size() < 3)
        return;
    std::vector<double> sorted;
    for (const auto& f : fills)
        sorted.push_back(f.second);
    std::sort(sorted.begin(), sorted.end());
    // For an even count this takes the upper middle. Fills 0.4, 0.8, 0.85 and 0.9 give 0.85, and
    // with a threshold of 0.51 only the 0.4 picture is reported.
    const double middle = sorted[sorted.size() / 2];
    for (const auto& [b, fill] : fills)
        if (fill < 0.6 * middle)
            faults << QStringLiteral("the picture of %1 fills %2 % of its box, the others' about %3 %")
                          .arg(nameOf(b))
                          .arg(qRound(100 * fill))
                          .arg(qRound(100 * middle));
}

} // namespace

// Only column 0 is measured. A node with children is not measured itself; the walk descends into
// it instead. A leaf is measured by its delegate's sizeHint against visualRect, whose width is
// what remains after the indentation.
QStringList treeFaults(const QTreeWidget& tree)
{
    QStringList faults;
    // What the tree's delegate needs for a node (its picture, its caption, their margins)
    // against the room the tree gives it beside its indentation.
    QStyleOptionViewItem base;
    base.initFrom(&tree);
    base.font = tree.font();
    base.fontMetrics = tree.fontMetrics();
    // When the tree has no valid icon size, the style's small icon size is used, and the
    // decoration is square.
    const int icon = tree.iconSize().isValid() ? tree.iconSize().width()
                                               : tree.style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &tree);
    base.decorationSize = QSize(icon, icon);
    const QAbstractItemModel* model = tree.model();
    // Holding the lambda in a std::function that it captures by reference lets it call itself for
    // nested nodes.
    const std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
        for (int row = 0; row < model->rowCount(parent); ++row) {
            const QModelIndex node = model->index(row, 0, parent);
            const QRect room = tree.visualRect(node);
            if (room.isEmpty())
                continue;  // under a collapsed node
            // The nodes that hold something, a memory tree's slots: their captions end in the
            // number the user needs. The nodes above them are titles.
            if (model->rowCount(node) > 0) {
                walk(node);
                continue;
            }
            // The node's own delegate is asked, so a delegate set for that index decides the width
            // it needs.
            const int needed = tree.itemDelegateForIndex(node)->sizeHint(base, node).width();
            if (needed > room.width())
                faults << QStringLiteral("%1 cuts \"%2\" short: needs %3, has %4")
                              .arg(nameOf(&tree), node.data().toString())
                              .arg(needed)
                              .arg(room.width());
        }
    };
    walk(QModelIndex());
    return faults;
}

// findChildren is recursive, so nested widgets are included. The window itself is kept even though
// it is a window, while every other top-level window among its descendants is skipped.
QStringList layoutFaults(const QWidget& window)
{
    QStringList faults;
    QList<const QWidget*> all{&window};
    for (const QWidget* w : window.findChildren<QWidget*>())
        all << w;
    for (const QWidget* w : all) {
        if (!w->isVisible() || (w != &window && w->isWindow()))
            continue;
        // Every visible widget gets the sibling check, whatever its type.
        checkSiblings(w, faults);
        if (const auto* l = qobject_cast<const QLabel*>(w))
            checkLabel(l, faults);
        else if (const auto* b = qobject_cast<const QAbstractButton*>(w); b && !qobject_cast<const QToolBar*>(b->parentWidget()))
            checkButton(b, faults);
        else if (const auto* t = qobject_cast<const QTabBar*>(w))
            checkTabs(t, faults);
        else if (const auto* g = qobject_cast<const QGroupBox*>(w))
            checkGroupTitle(g, faults);
        else if (const auto* tb = qobject_cast<const QToolBar*>(w))
            checkToolbar(tb, faults);
        else if (const auto* mb = qobject_cast<const QMenuBar*>(w))
            checkMenuBar(mb, faults);
        // The grid, tree and picture checks sit outside the else-if chain, so they run as well as
        // any type check above.
        if (const auto* grid = qobject_cast<const display::SettingsGridView*>(w))
            checkGrid(grid, faults);
        if (const auto* tree = qobject_cast<const QTreeWidget*>(w))
            faults << treeFaults(*tree);
        checkPictureSizes(w, faults);
    }
    return faults;
}

} // namespace tovu::mainwindow::testing
