/*
 * Connects the link's transfers to the main window. env() bundles the link, this object in two
 * roles and a wait window that is made on the first call and then reused. The other methods pass
 * transfer callbacks on to the tree, the status display, the page menus, the item views and the
 * window's message boxes, with link icons and empty titles filled in. The busy cursor is tracked
 * so that Qt's override cursor is pushed and popped in pairs, and the destructor pops any that is
 * still set.
 */
#include "app/mainwindow/WindowTransferHost.h"
#include "app/mainwindow/StatusDisplay.h"
#include "app/mainwindow/PageMenus.h"
#include "app/mainwindow/ItemCommands.h"

#include "app/link/forms/MessageFrm.h"
#include "app/mainwindow/frmmain.h"
#include "app/mainwindow/ItemViews.h"

#include <QApplication>

namespace tovu::mainwindow {

namespace {

// Each named link icon maps to the message icon of the same name; None, or any value outside the
// switch, gives MessageIcon::None.
MessageIcon iconOf(link::LinkIcon icon)
{
    switch (icon) {
    case link::LinkIcon::Information: return MessageIcon::Information;
    case link::LinkIcon::Exclamation: return MessageIcon::Exclamation;
    case link::LinkIcon::Critical: return MessageIcon::Critical;
    case link::LinkIcon::Question: return MessageIcon::Question;
    case link::LinkIcon::None: break;
    }
    return MessageIcon::None;
}

} // namespace

WindowTransferHost::WindowTransferHost(frmmain& window) : w_(window) {}

WindowTransferHost::~WindowTransferHost()
{
    // A host destroyed in the middle of a transfer still restores the cursor it overrode.
    setBusy(false);
}

link::TransferEnv WindowTransferHost::env()
{
    // The wait window belongs to the host and is shared by every environment handed out, so two
    // calls to env() show progress in the same window.
    if (!wait_)
        wait_ = std::make_unique<link::MessageFrm>(w_.context().language, &w_);
    return link::TransferEnv{w_.context().link, *this, *this, *wait_};
}

void WindowTransferHost::setBusy(bool busy)
{
    // Qt keeps override cursors as a stack, so a repeated setBusy(true) must not push a second
    // wait cursor that one setBusy(false) would leave behind.
    if (busy == busyCursor_)
        return;
    busyCursor_ = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

int WindowTransferHost::checkedPanelPage() const
{
    return w_.pageMenus().pages().panelPage;
}

int WindowTransferHost::checkedALogPage() const
{
    // The ALog bank counts from 0 and pages count from 1, so bank 0 is reported as page 1.
    return w_.pageMenus().pages().alogBank + 1;
}

void WindowTransferHost::DFD_Tick(int node)
{
    w_.statusDisplay().DFD_Tick(node);
}

void WindowTransferHost::markNodeEmpty(int node)
{
    w_.DFDTree()->setSlotState(node, false);
}

void WindowTransferHost::showPanelsView()
{
    // The downloaded panels are in WorkItems and in Panels alike: showing them is the
    // View menu's command, so the kind, its menus and the shown item change as one.
    w_.itemViews().mnuViewPanels_Click();
}

void WindowTransferHost::mnuViewALogs_Click()
{
    w_.itemViews().mnuViewALogs_Click();
}

void WindowTransferHost::markModified()
{
    w_.setModified(true);
}

void WindowTransferHost::message(const QString& text, const QString& title, link::LinkIcon icon)
{
    // An empty title from the link becomes "TOVU", so no box shows without a caption.
    w_.context().ui.message(text, title.isEmpty() ? QStringLiteral("TOVU") : title, iconOf(icon));
}

bool WindowTransferHost::askYesNo(const QString& text, const QString& title, link::LinkIcon icon)
{
    return w_.context().ui.askYesNo(text, title.isEmpty() ? QStringLiteral("TOVU") : title, iconOf(icon)) == Answer::Yes;
}

} // namespace tovu::mainwindow
