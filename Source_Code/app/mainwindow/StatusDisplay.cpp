// The instrument status display: the status read shown in the memory tree and the status
// report; the read itself is the link's (app/link/StatusRead).
#include "app/mainwindow/StatusDisplay.h"

#include "platform/text/NumberText.h"
#include "app/link/Connection.h"
#include "app/link/LinkError.h"
#include "app/link/StatusRead.h"
#include "app/mainwindow/Icons.h"
#include "app/mainwindow/ItemCommands.h"
#include "app/mainwindow/PageMenus.h"
#include "app/mainwindow/ReportStatusDialog.h"
#include "app/mainwindow/frmmain.h"
#include "app/mainwindow/ItemViews.h"

#include <QApplication>
#include <algorithm>
#include <QLabel>

namespace tovu::mainwindow {

namespace {

// Models from this number up get the Detector root picture, and lower ones the YellowDetector.
constexpr int kFirstOwnPictureModel = 35;

// Shows the wait cursor for the lifetime of the scope; the destructor restores the cursor even
// when the status read throws.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

// The memory tree follows the status read: the model at its root, the slots of the bank
// being read, and the ticks of the occupied ones.
class StatusDisplay::StatusTree final : public link::StatusReadView {
public:
    StatusTree(frmmain& w, StatusDisplay& status) : w_(w), ctx_(w.context()), status_(status) {}

    // An unsupported model is announced but still shown. The model is clamped into the name table,
    // so -1 shows as entry 0 and one past the table as its last entry; the picture choice uses the
    // unclamped model.
    void modelRead(int model, bool supported) override
    {
        if (!supported)
            ctx_.ui.message(ctx_.language.GetResString(ids::UnsupportedModel), kProgramTitle, MessageIcon::None);
        const int shown = std::clamp(model, 0, items::kModelCount - 1);
        MemoryTree& tree = *w_.DFDTree();
        tree.setCurrentItem(tree.node(kRootNode));
        tree.setRootModel(shown, ctx_.store.ModelNames.at(static_cast<std::size_t>(shown)));
        tree.setRootPicture(
            iconResource(model >= kFirstOwnPictureModel ? IconResource::Detector : IconResource::YellowDetector));
    }

    // Captions the bank's slots with their absolute numbers and clears their ticks until bankRead
    // marks them; with perBank 20, bank 2 gives slots 41 to 60. The caption text depends on the
    // row.
    void bankStarting(link::SlotRow row, int bank, int perBank) override
    {
        const bool panels = row == link::SlotRow::Panels;
        const int firstNode = panels ? kFirstPanelNode : kFirstALogNode;
        const QString caption = ctx_.language.GetResString(panels ? 152 : 153);
        MemoryTree& tree = *w_.DFDTree();
        for (int i = 1; i <= perBank; ++i) {
            tree.setCaption(firstNode + i - 1, caption + u' ' + QString::number(bank * perBank + i));
            tree.setSlotState(firstNode + i - 1, false);
        }
    }

    // The bank number goes to RE_DRAW_TICKS_ON_PANEL as text, with the other row's argument empty
    // so that row is left alone.
    void bankRead(link::SlotRow row, int bank) override
    {
        if (row == link::SlotRow::Panels)
            status_.RE_DRAW_TICKS_ON_PANEL(QString::number(bank), QString());
        else
            status_.RE_DRAW_TICKS_ON_PANEL(QString(), QString::number(bank));
    }

    // Once all banks of a row are read, the row's memory menu command runs with 1.
    void allBanksRead(link::SlotRow row) override
    {
        if (row == link::SlotRow::Panels)
            w_.pageMenus().mnuPanelMem_Click(1);
        else
            w_.pageMenus().mnuAlogMem_Click(1);
    }

private:
    frmmain& w_;
    MainContext& ctx_;
    StatusDisplay& status_;
};

// Registers two callbacks on the link context and three menu commands; the destructor clears both
// callbacks so the link cannot call into a destroyed object.
StatusDisplay::StatusDisplay(frmmain& window) : w_(window)
{
    link::LinkContext& l = w_.context().link;
    l.onMemoryMenus = [this](const link::MemoryMenus& m) { applyMemoryMenus(m); };
    l.approveDiscard = [this](int generation) { return approveDiscard(generation); };
    w_.connectCommand("mnuStatus", [this] { mnuStatus_Click(); });
    w_.connectCommand("mnuOptionsCheckDFDStatus", [this] { mnuOptionsCheckDFDStatus_Click(); });
    w_.connectCommand("mnuScanCurrent", [this] { mnuScanCurrent_Click(); });
}

StatusDisplay::~StatusDisplay()
{
    link::LinkContext& l = w_.context().link;
    l.onMemoryMenus = nullptr;
    l.approveDiscard = nullptr;
}

// Each menu is changed only when the link reported a value for it; an empty optional leaves its
// visibility as it was.
void StatusDisplay::applyMemoryMenus(const link::MemoryMenus& m)
{
    if (m.eraseMemory)
        w_.action(QStringLiteral("mnuEraseMemory"))->setVisible(*m.eraseMemory);
    if (m.alogMemSelect)
        w_.action(QStringLiteral("mnuAlogMemSelect"))->setVisible(*m.alogMemSelect);
    if (m.alogMemSelect2)
        w_.action(QStringLiteral("mnuAlogMemSelect2"))->setVisible(*m.alogMemSelect2);
}

// An instrument of another memory size needs the arrays made anew; items held on the PC
// would go with them, so the user decides.
bool StatusDisplay::approveDiscard(int generation)
{
    // The answer is kept in discarded_, so statusRead can tell afterwards that the items held on
    // the PC were dropped.
    MainContext& ctx = w_.context();
    const QString text = items::fill(ctx.language, ids::DiscardForOtherMemory, QString::number(generation));
    discarded_ = ctx.ui.askYesNo(text, ctx.language.GetResString(ids::ProgramTitle), MessageIcon::Exclamation) == Answer::Yes;
    return discarded_;
}

// discarded_ is cleared first, so only an approval given during this read triggers the refresh.
// The refresh marks the window unmodified, refills the item list when it has entries and refreshes
// the shown item.
void StatusDisplay::statusRead(bool all, bool panels, bool alogs, bool show)
{
    discarded_ = false;
    Current_Status_DFD(all, panels, alogs, show);
    if (discarded_) {
        w_.setModified(false);
        if (w_.listModel().count() > 0)
            w_.itemViews().FillItemList();
        w_.itemCommands().refreshShownItem();
    }
}

// The flags are references, so an unsupported instrument turns off panels, A-logs and the report
// dialog for the caller as well.
void StatusDisplay::Current_Status_DFD(bool& GET_ALL_STATUS, bool& GET_PANELS, bool& GET_ALOGS, bool& ShowScreen)
{
    MainContext& ctx = w_.context();
    link::LinkContext& l = ctx.link;
    items::ItemStore& store = ctx.store;
    const items::StringSource& s = ctx.language;
    WaitCursor hourglass;
    try {
        link::StatusRequest request;
        request.allBanks = GET_ALL_STATUS;
        request.panels = GET_PANELS;
        request.alogs = GET_ALOGS;
        // Panel pages are 1-based and banks here 0-based, so panel page 1 asks for bank 0; the
        // A-log bank is passed as kept.
        request.panelBank = w_.pageMenus().pages().panelPage - 1;
        request.alogBank = w_.pageMenus().pages().alogBank;
        request.showDialog = ShowScreen;
        // The tree view lives only for this read and is handed to the link for its callbacks.
        StatusTree tree(w_, *this);
        const link::StatusResult status = link::ReadInstrumentStatus(l, request, tree);
        if (!status.supported) {
            GET_PANELS = false;
            GET_ALOGS = false;
            ShowScreen = false;
        }

        // Each read makes a new report dialog that replaces the previous one and stays owned by
        // lastReport_ afterwards.
        lastReport_ = std::make_unique<ReportStatusDialog>(&w_);
        ReportStatusDialog& report = *lastReport_;
        report.PanelReportLbl()->setText(s.GetResString(ids::StatusValidPanels) + u' ' + platform::text::numberText(static_cast<long long>(status.validPanels)));
        report.ALogReportLbl()->setText(s.GetResString(ids::StatusValidALogs) + u' ' + platform::text::numberText(static_cast<long long>(status.validALogs)));
        report.setWindowTitle(s.GetResString(ids::StatusReport));
        report.ProgramLbl()->setText(s.GetResString(ids::StatusProgram) + u' ' + status.program);
        report.VersionLbl()->setText(s.GetResString(ids::StatusVersion) + u' ' + status.version);
        // The ident line comes from work item 0's settings, not from the status result.
        report.ModelIDserialLbl()->setText(store.workItem(0).settings().IdentText);

        if (ShowScreen)
            ctx.ui.runModal(report);
        // Closing problems reported by the read are joined with CR LF into one warning.
        if (status.closing.any())
            ctx.ui.message(status.closing.lines(s, QString()).join(QStringLiteral("\r\n")),
                           s.GetResString(ids::StatusReport), MessageIcon::Exclamation);

        w_.clipboardOptions().resetAgcOption(status.model);
    } catch (const link::LinkError& e) {
        l.unloadTransferDialog();
        ctx.ui.message(e.Source() + u'\n' + e.Description(), ctx.language.GetResString(ids::StatusErrorTitle), MessageIcon::Critical);
        l.Active = true;  // the read has left remote mode itself
    } catch (const std::exception& e) {
        l.unloadTransferDialog();
        ctx.ui.message(QStringLiteral("Current_Status_DFD\n") + QString::fromLocal8Bit(e.what()),
                        ctx.language.GetResString(ids::StatusErrorTitle), MessageIcon::Critical);
        l.Active = true;
    }
}

// Refreshes one page of ticks from the store's occupancy arrays, and an empty argument skips that
// row. A panel bank spans 20 entries and an A-log bank 100, so panel bank 1 starts at entry 21;
// at() throws past the end of an array.
void StatusDisplay::RE_DRAW_TICKS_ON_PANEL(const QString& START_PANEL, const QString& START_ALOG)
{
    const items::ItemStore& store = w_.context().store;
    MemoryTree& tree = *w_.DFDTree();
    // Text that is no number after trimming throws invalid_argument, so no ticks are drawn for
    // that row.
    const auto bankOf = [](const QString& text) {
        bool ok = false;
        const int bank = text.trimmed().toInt(&ok);
        if (!ok)
            throw std::invalid_argument("RE_DRAW_TICKS_ON_PANEL: a bank is no number");
        return bank;
    };
    if (!START_PANEL.isEmpty()) {
        const int bank = bankOf(START_PANEL);
        for (int k = 1; k <= kPanelsPerPage; ++k)
            tree.setSlotState(k + kPanelsNode, store.PanelOccupied.at(static_cast<std::size_t>(bank * 20 + k)));
    }
    if (!START_ALOG.isEmpty()) {
        const int bank = bankOf(START_ALOG);
        for (int k = 1; k <= kALogsPerPage; ++k)
            tree.setSlotState(k + kALogsNode, store.ALogOccupied.at(static_cast<std::size_t>(bank * 100 + k)));
    }
}

// Marks one tree node as occupied; item is the node index that setSlotState takes.
void StatusDisplay::DFD_Tick(int item)
{
    w_.DFDTree()->setSlotState(item, true);
}

void StatusDisplay::mnuStatus_Click()
{
    statusRead(false, true, true, true);
}

void StatusDisplay::mnuScanCurrent_Click()
{
    // With the A-log node current only A-logs are read; with any other node current only panels
    // are read.
    if (w_.DFDTree()->currentPosition() == kALogsNode)
        statusRead(false, false, true, true);
    else
        statusRead(false, true, false, true);
}

} // namespace tovu::mainwindow
