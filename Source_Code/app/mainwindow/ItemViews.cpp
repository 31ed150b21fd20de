/*
 * Switches the item list between panels and ALogs and between its view styles. Showing a kind
 * copies that kind's records into WorkItems, refills the model, and then brings the View menu
 * checks, the export menu and the item commands into line with the model's kind, which is the one
 * state they all read. The superimpose command keeps its menu check, the toolbar button and the
 * A-scan menus equal.
 */
#include "app/mainwindow/ItemViews.h"

#include "app/resources/StringIds.h"

namespace tovu::mainwindow {

namespace ids = resources::ids;

namespace {

void fillList(ItemListModel& model, const MainContext& ctx, ListKind kind)
{
    // The kind picks both the row count and the caption word; the model also keeps the kind, which
    // is what later reads of shownKind return.
    const bool panels = kind == ListKind::Panels;
    model.fill(kind, panels ? ctx.store.MaxPanels : ctx.store.MaxALogs,
               ctx.language.GetResString(panels ? ids::PanelItem : ids::ALogItem));
}

} // namespace

void ItemViews::showKindInMenus()
{
    const bool alogs = alogsShown();
    menus_.action(QStringLiteral("mnuViewALogs"))->setChecked(alogs);
    menus_.action(QStringLiteral("mnuViewPanels"))->setChecked(!alogs);
    // The ALog exports are offered only while ALogs are shown.
    menus_.action(QStringLiteral("mnuExport"))->setEnabled(alogs);
}

void ItemViews::FillItemList()
{
    fillList(model_, ctx_, shownKind());
}

// Shows one kind: copies its records into WorkItems and fills the list with them, which
// makes it the kind shown; the menus and the shown item follow.
void ItemViews::showKind(ListKind kind)
{
    const bool panels = kind == ListKind::Panels;
    items::ItemStore& s = ctx_.store;
    const std::vector<items::DFDRecord>& source = panels ? s.Panels : s.ALogs;
    const int n = panels ? s.MaxPanels : s.MaxALogs;
    // Records 1 to n are copied, so index 0 of WorkItems keeps what it held; at() throws if either
    // vector is shorter than n + 1.
    for (int k = 1; k <= n; ++k)
        s.WorkItems.at(static_cast<std::size_t>(k)) = source.at(static_cast<std::size_t>(k));
    // The fill must come before the menus, since showKindInMenus reads the kind from the model
    // this call sets.
    fillList(model_, ctx_, kind);
    showKindInMenus();
    followShownKind_();
}

void ItemViews::mnuViewALogs_Click()
{
    showKind(ListKind::ALogs);
}

void ItemViews::mnuViewPanels_Click()
{
    showKind(ListKind::Panels);
}

void ItemViews::mnuLargeIcons_Click()
{
    list_.setViewMode(QListView::IconMode);
    list_.setIconSize(QSize(32, 32));
    list_.setWrapping(true);
}

void ItemViews::mnuSmallIcons_Click()
{
    list_.setViewMode(QListView::ListMode);
    list_.setIconSize(QSize(16, 16));
    list_.setFlow(QListView::LeftToRight);
    list_.setWrapping(true);
}

void ItemViews::mnuList_Click()
{
    list_.setViewMode(QListView::ListMode);
    list_.setIconSize(QSize(16, 16));
    list_.setFlow(QListView::TopToBottom);
    list_.setWrapping(true);
}

void ItemViews::mnuSuperimpose_Click()
{
    QAction* item = menus_.action(QStringLiteral("mnuSuperimpose"));
    const bool checked = !item->isChecked();
    item->setChecked(checked);
    superimposeButton_.setChecked(checked);
    ascanMenus_.setSuperimposeChecked(checked);
}

} // namespace tovu::mainwindow
