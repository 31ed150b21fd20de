/*
 * Builds and queries the memory tree whose 123 nodes sit at fixed positions, held in nodes_ so a
 * handler can reach any node by its number. build must run before the other members, since they
 * index nodes_ and node() throws on an empty vector. A slot's used or empty state is kept three
 * ways at once: its text colour, its icon and an integer under kPictureRole, which picture() reads
 * back. The root's caption follows rootModel_, which retitle uses to name the model again after a
 * language change.
 */
#include "app/mainwindow/MemoryTree.h"

#include "app/mainwindow/DragFeedback.h"
#include "app/mainwindow/Icons.h"
#include "app/resources/StringIds.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>

#include <algorithm>

namespace tovu::mainwindow {

namespace ids = resources::ids;

namespace {

// The role that stores a slot's picture number; a node that never had a state gives 0 from
// toInt().
constexpr int kPictureRole = Qt::UserRole + 1;

QString slotCaption(const items::StringSource& strings, int id, int n)
{
    return strings.GetResString(id) + u' ' + QString::number(n);
}

// The widest numbers a page of the tree can show.
constexpr int kWidestPanel = 100;
constexpr int kWidestALog = 10000;

} // namespace

int parentPosition(int position)
{
    // Worked cases: 0 gives -1, 1 and 22 give 0, 5 gives 1 (a panel slot) and 30 gives 22 (an ALog
    // slot).
    if (position <= kRootNode)
        return -1;
    if (position == kPanelsNode || position == kALogsNode)
        return kRootNode;
    return position < kALogsNode ? kPanelsNode : kALogsNode;
}

MemoryTree::MemoryTree(QWidget* parent)
    : QTreeWidget(parent), tick_(iconResource(IconResource::Tick)), empty_(iconResource(IconResource::EmptySlot))
{
    setObjectName(QStringLiteral("DFDTree"));
    setHeaderHidden(true);
    setColumnCount(1);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setUniformRowHeights(true);
}

void MemoryTree::build(const items::StringSource& strings, const QIcon& rootPicture)
{
    clear();
    rootModel_ = -1;
    // Every position starts null and is then filled, so positionOf and the selection scans see
    // exactly these nodes.
    nodes_.assign(kTreeNodes, nullptr);
    auto* root = new QTreeWidgetItem(this, QStringList(strings.GetResString(ids::DetectorNode)));
    root->setIcon(0, rootPicture);
    auto* panels = new QTreeWidgetItem(root, QStringList(strings.GetResString(ids::PanelsNode)));
    auto* alogs = new QTreeWidgetItem(root, QStringList(strings.GetResString(ids::ALogsNode)));
    nodes_[kRootNode] = root;
    nodes_[kPanelsNode] = panels;
    nodes_[kALogsNode] = alogs;
    // Slot n goes to position kPanelsNode + n, so panel 1 is at 2 and panel 20 at 21; likewise
    // ALog 1 lands at 23 and ALog 100 at 122.
    for (int n = 1; n <= kPanelsPerPage; ++n)
        nodes_[static_cast<std::size_t>(kPanelsNode + n)] = new QTreeWidgetItem(panels, QStringList(slotCaption(strings, 152, n)));
    for (int n = 1; n <= kALogsPerPage; ++n)
        nodes_[static_cast<std::size_t>(kALogsNode + n)] = new QTreeWidgetItem(alogs, QStringList(slotCaption(strings, 153, n)));
    root->setExpanded(true);
    panels->setExpanded(true);
    alogs->setExpanded(true);
}

void MemoryTree::showNoInstrument(const items::StringSource& strings, const QIcon& rootPicture)
{
    rootModel_ = -1;
    setCaption(kRootNode, strings.GetResString(ids::DetectorNode));
    setRootPicture(rootPicture);
    // Walks every slot node, skipping the ALOGS heading at 22, and clears colour, icon and picture
    // role so picture() reads 0.
    for (int position = kFirstPanelNode; position < kTreeNodes; ++position) {
        if (position == kALogsNode)
            continue;
        QTreeWidgetItem* n = node(position);
        n->setForeground(0, QBrush());
        n->setIcon(0, QIcon());
        n->setData(0, kPictureRole, QVariant());
    }
}

void MemoryTree::setRootModel(int model, const QString& name)
{
    rootModel_ = model;
    setCaption(kRootNode, name);
}

void MemoryTree::retitle(const items::StringSource& strings, const items::ModelNameTable& modelNames)
{
    // A model number outside the table, or the -1 left by build or showNoInstrument, falls back to
    // the generic detector name.
    setCaption(kRootNode, rootModel_ >= 0 && rootModel_ < static_cast<int>(modelNames.size())
                              ? modelNames[static_cast<std::size_t>(rootModel_)]
                              : strings.GetResString(ids::DetectorNode));
    setCaption(kPanelsNode, strings.GetResString(ids::PanelsNode));
    setCaption(kALogsNode, strings.GetResString(ids::ALogsNode));
}

int MemoryTree::leastWidth(const items::StringSource& strings) const
{
    // Measures the captions with the widest numbers a page can carry, in the given language's
    // words, and keeps the larger.
    const QFontMetrics m = fontMetrics();
    const int widest = std::max(m.horizontalAdvance(slotCaption(strings, ids::PanelItem, kWidestPanel)),
                                m.horizontalAdvance(slotCaption(strings, ids::ALogItem, kWidestALog)));
    // As the item view lays a node out: its picture and its caption, each with the style's
    // margin on either side, after one indentation per level (the root's own, PANELS',
    // the slot's); then the frame and the scroll bar beside them.
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    const int picture = iconSize().isValid() ? iconSize().width() : style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
    const int levels = rootIsDecorated() ? 3 : 2;
    // For example, with an indentation of 20, a 16-pixel picture and a margin of 3, the space
    // beside the caption is 3 * 20 + 16 + 12 = 88 pixels, before the frame and scroll bar.
    return levels * indentation() + picture + 4 * margin + widest + 2 * frameWidth()
           + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
}

int MemoryTree::positionOf(const QTreeWidgetItem* item) const
{
    for (std::size_t i = 0; i < nodes_.size(); ++i)
        if (nodes_[i] == item)
            return static_cast<int>(i);
    return -1;
}

QColor MemoryTree::greyText()
{
    return QApplication::palette().color(QPalette::Disabled, QPalette::Text);
}

void MemoryTree::setSlotState(int position, bool used)
{
    QTreeWidgetItem* n = node(position);
    n->setForeground(0, used ? QColor(Qt::black) : greyText());
    n->setIcon(0, used ? tick_ : empty_);
    n->setData(0, kPictureRole, used ? kUsedPicture : kEmptyPicture);
}

int MemoryTree::picture(int position) const
{
    return node(position)->data(0, kPictureRole).toInt();
}

QColor MemoryTree::textColour(int position) const
{
    return node(position)->foreground(0).color();
}

int MemoryTree::currentPosition() const
{
    return positionOf(currentItem());
}

int MemoryTree::firstSelectedPosition() const
{
    // Scans in position order, not selection order, so the lowest selected position wins.
    for (std::size_t i = 0; i < nodes_.size(); ++i)
        if (nodes_[i] && nodes_[i]->isSelected())
            return static_cast<int>(i);
    return -1;
}

int MemoryTree::selectedCount() const
{
    int n = 0;
    for (const QTreeWidgetItem* item : nodes_)
        if (item && item->isSelected())
            ++n;
    return n;
}

void MemoryTree::startDrag(Qt::DropActions)
{
    startViewDrag(*this, DragSource::Tree, 0);
}

} // namespace tovu::mainwindow
