#pragma once
// What a person would see as a broken layout, found from the widgets' geometry and font
// metrics: visible siblings that overlap or stick out of their parent; captions, tabs,
// buttons, group titles, menus, toolbar buttons or settings-grid labels whose text does not
// fit, tree nodes among them; and a button's picture drawn much smaller than those of the
// buttons beside it. Each
// fault is one readable line naming the widgets.

#include <QStringList>

class QTreeWidget;
class QWidget;

namespace tovu::mainwindow::testing {

QStringList layoutFaults(const QWidget& window);

// The nodes of a tree that hold nothing below them (a memory tree's slots) whose caption
// does not fit beside its indentation and picture in the tree's view, so that it is drawn
// cut short.
QStringList treeFaults(const QTreeWidget& tree);

} // namespace tovu::mainwindow::testing
