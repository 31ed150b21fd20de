#pragma once
// The item list's views: the kind shown (panels or ALogs, copied into the working records),
// the list filled from them, its icon and list styles, and superimposition.
//
// The kind shown is one state, the list's own: the View menu's checks, the ALog exports'
// menu and the item Save Individual names all follow it, and only showing a kind (which
// fills the list) changes it. So a menu can never name a kind the list does not show.

#include "app/display/AScanMenuController.h"
#include "app/mainwindow/ItemListModel.h"
#include "app/mainwindow/MainContext.h"
#include "app/mainwindow/MainMenus.h"

#include <QAction>
#include <QListView>
#include <functional>

namespace tovu::mainwindow {

class ItemViews {
public:
    // followShownKind: what the item commands show and name follows the kind shown.
    ItemViews(MainContext& ctx, MainMenus& menus, QListView& list, ItemListModel& model, QAction& superimposeButton,
              display::AScanMenuController& ascanMenus, std::function<void()> followShownKind)
        : ctx_(ctx), menus_(menus), list_(list), model_(model), superimposeButton_(superimposeButton),
          ascanMenus_(ascanMenus), followShownKind_(std::move(followShownKind))
    {
    }

    // The kind the list shows: ALogs at start.
    ListKind shownKind() const { return model_.kind(); }
    bool alogsShown() const { return shownKind() == ListKind::ALogs; }
    // The View menu's checks and the exports' menu as the list's kind says.
    void showKindInMenus();
    // Refills the list with the kind it shows (the texts in the language in force).
    void FillItemList();
    void mnuViewALogs_Click();
    void mnuViewPanels_Click();
    void mnuLargeIcons_Click();
    void mnuSmallIcons_Click();
    void mnuList_Click();
    void mnuSuperimpose_Click();

private:
    void showKind(ListKind kind);

    MainContext& ctx_;
    MainMenus& menus_;
    QListView& list_;
    ItemListModel& model_;
    QAction& superimposeButton_;
    display::AScanMenuController& ascanMenus_;
    std::function<void()> followShownKind_;
};

} // namespace tovu::mainwindow
