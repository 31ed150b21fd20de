/*
 * Connects the main window to the report, copy and print components. It builds the WordReport, the
 * copy handler and the print handler over the window's store, language and display, and serves
 * them itself for the ReportUser and ReportWindow calls: messages, questions, file and printer
 * choice, note captions, grid settings, list selection, the shown item and progress. The report
 * frame's buttons run through the window's runCommand, and the menu entries through
 * connectCommand. Commands that act on one item check for a shown item first.
 */
#include "app/mainwindow/ReportWiring.h"
#include "app/mainwindow/PaneLayout.h"
#include "app/mainwindow/ItemCommands.h"
#include "app/mainwindow/FileMenus.h"

#include "app/mainwindow/frmmain.h"
#include "app/reports/widgets/ReportFrame.h"
#include "platform/printing/SystemPrinting.h"

#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>

namespace tovu::mainwindow {

namespace {

// Resource text id for the range progress dialog's Cancel caption.
constexpr int kCancelTextId = 6213;

// Maps the report's icon kinds onto the window's; None gives no icon, as does any value outside
// the listed cases.
MessageIcon windowIcon(reports::MessageIcon icon)
{
    switch (icon) {
    case reports::MessageIcon::Information: return MessageIcon::Information;
    case reports::MessageIcon::Exclamation: return MessageIcon::Exclamation;
    case reports::MessageIcon::Critical: return MessageIcon::Critical;
    case reports::MessageIcon::Question: return MessageIcon::Question;
    case reports::MessageIcon::None: break;
    }
    return MessageIcon::None;
}

// The logo asset path and the display's picture path, handed to the WordReport.
reports::ReportFiles reportFiles(MainContext& ctx)
{
    return {ctx.paths.assetPath(QStringLiteral("Logo.bmp")), ctx.display.picturePath()};
}

} // namespace

// copy_ is given copyOptions_, which mnuCopyPanel_Click refreshes from the clipboard options
// before every copy; the chooser defers to printDialog so the printer dialog is only made on the
// first print.
ReportWiring::ReportWiring(frmmain& window)
    : w_(window)
    , report_(window.verbolt(), *this, *this, window.context().store, window.context().language,
              reportFiles(window.context()))
    , copy_(window.context().store, window.context().language, copyOptions_, window.context().clipboard, *this, *this)
    , print_(window.context().display, *this, *this)
    , frame_(qobject_cast<reports::ReportFrame*>(window.Frm_Export()))
    , chooser_([this] { return printDialog(); })
{
    // The buttons and the frame calls below need the concrete ReportFrame, so any other widget in
    // Frm_Export makes construction fail rather than leave frame_ null.
    if (!frame_)
        throw std::logic_error("the window's Frm_Export is not a report frame");
    // The report buttons start disabled and are later switched through setReportButtonsEnabled.
    frame_->setReportButtonsEnabled(false);
    connectButtons();
    connectMenus();
}

ReportWiring::~ReportWiring() = default;

// The report's buttons are user commands like the menus: refused while another runs
// (a transfer, say), so the report never draws or saves in the middle of one.
void ReportWiring::connectButtons()
{
    using reports::WordReport;
    // Each button pairs with a WordReport member function; the lambda captures that pointer by
    // value, so each connection calls its own handler.
    const std::pair<QPushButton*, void (WordReport::*)()> buttons[] = {
        {frame_->Btn_WordExport(), &WordReport::Btn_WordExport_Click},
        {frame_->BtnExportMulti(), &WordReport::BtnExportMulti_Click},
        {frame_->Btn_SaveClose(), &WordReport::Btn_SaveClose_Click},
        {frame_->Btn_View_Word(), &WordReport::Btn_View_Word_Click},
    };
    for (const auto& [button, handler] : buttons)
        QObject::connect(button, &QPushButton::clicked, &w_,
                         [this, h = handler] { w_.runCommand([this, h] { (report_.*h)(); }); });
    // Export Current goes through this class rather than straight to the report, so that it first
    // checks for a shown item.
    QObject::connect(frame_->BtnExport_Current(), &QPushButton::clicked, &w_,
                     [this] { w_.runCommand([this] { BtnExport_Current_Click(); }); });
}

void ReportWiring::connectMenus()
{
    // Menu object names and the handler each one triggers; the A-scan pop-up's copy entry shares
    // mnuCopyAlog_Click with the main menu's entry.
    const std::pair<const char*, void (ReportWiring::*)()> commands[] = {
        {"mnuCopyPanel", &ReportWiring::mnuCopyPanel_Click},
        {"mnuCopyAlog", &ReportWiring::mnuCopyAlog_Click},
        {"mnuPopUpAscanCopy", &ReportWiring::mnuCopyAlog_Click},
        {"mnuPrint", &ReportWiring::mnuPrint_Click},
        {"mnuExportExcel", &ReportWiring::mnuExportExcel_Click},
        {"mnuExportMatlab", &ReportWiring::mnuExportMatlab_Click},
    };
    for (const auto& [name, handler] : commands)
        w_.connectCommand(name, [this, h = handler] { (this->*h)(); });
}

// ---- Commands ----

void ReportWiring::Toggle_Export_Frame()
{
    // The window probes Word at start-up; the report follows what it found.
    report_.WordAvailable = w_.wordAvailable();
    // The report gets the current pane geometry in twips (pixels times kTwipsPerPixel) and decides
    // whether the frame shows; the layout pass afterwards re-places everything around it.
    report_.setVerbolt(w_.verbolt());
    constexpr int twips = kTwipsPerPixel;
    const QWidget* list = w_.lvwPanelsALog();
    reports::ExportFrameMetrics m;
    // Without a central widget, the window's whole height is used.
    m.scaleHeight = w_.centralWidget() ? w_.centralWidget()->height() * twips : w_.height() * twips;
    m.treeTop = w_.DFDTree()->y() * twips;
    m.listLeft = list->x() * twips;
    m.listWidth = list->width() * twips;
    m.frameLeft = frame_->x() * twips;
    const reports::ExportFrameLayout layout = report_.Toggle_Export_Frame(m);
    frame_->setVisible(layout.frameVisible);
    // The window's layout places the frame and shortens the tree, list and splitter.
    w_.paneLayout().Form_Resize();
}

void ReportWiring::mnuCopyPanel_Click()
{
    // Nothing is copied unless an item is shown.
    if (!w_.itemCommands().requireShownItem())
        return;
    // The mask is read fresh from the clipboard options before each copy, so changes made there
    // since the last copy apply.
    copyOptions_.setMask(w_.clipboardOptions().copyOptionsMask());
    copy_.mnuCopyPanel_Click();
    // The AGC option follows the model of the item copied: shown and enabled from model
    // 11, hidden below; its check (and the stored mask) stay for the next such item.
    QAction* agc = w_.menus().mnuCopyClipBoardOptions[reports::CopyAgc];
    agc->setVisible(copyOptions_.agcAvailable());
    agc->setEnabled(copyOptions_.agcAvailable());
}

// The list copy is the A-scan menus' copy, reached from both the main menu and the pop-up menu.
void ReportWiring::mnuCopyAlog_Click()
{
    if (w_.itemCommands().requireShownItem())
        w_.ascanMenus().mnuPopUpAscanCopy_Click();
}

void ReportWiring::mnuPrint_Click()
{
    if (w_.itemCommands().requireShownItem())
        print_.mnuPrint_Click();
}

void ReportWiring::BtnExport_Current_Click()
{
    if (w_.itemCommands().requireShownItem())
        report_.BtnExport_Current_Click();
}

// Builds a fresh AlogExportMenus for each command, over the store, the language, this object and
// the window's language code page.
reports::AlogExportMenus ReportWiring::exportMenus()
{
    MainContext& ctx = w_.context();
    return reports::AlogExportMenus(ctx.store, ctx.language, *this, w_.languageCodePage());
}

// Both exports pass along what saveIndividualItem returns; no shown-item check is made here.
void ReportWiring::mnuExportExcel_Click()
{
    exportMenus().mnuExportExcel_Click(w_.itemCommands().saveIndividualItem());
}

void ReportWiring::mnuExportMatlab_Click()
{
    exportMenus().mnuExportMatlab_Click(w_.itemCommands().saveIndividualItem());
}

// ---- ReportUser ----

void ReportWiring::message(const QString& text, const QString& title, reports::MessageIcon icon)
{
    w_.context().ui.message(text, title, windowIcon(icon));
}

// Only Yes counts as true; No and any other answer give false.
bool ReportWiring::askYesNo(const QString& text, const QString& title, reports::MessageIcon icon)
{
    return w_.context().ui.askYesNo(text, title, windowIcon(icon)) == Answer::Yes;
}

std::optional<QString> ReportWiring::inputBox(const QString& prompt, const QString& title, const QString& defaultText)
{
    return w_.context().ui.inputBox(prompt, title, defaultText);
}

// The command sets only some properties of the window's one file dialog; the rest stays
// as the last command left it.
std::optional<QString> ReportWiring::saveFileName(const reports::FileDialogRequest& request)
{
    // Filter, Flags and the start folder are set on every call, but the title only when the
    // request has one.
    CommonDialog& d = w_.commonDialog();
    d.Filter = request.Filter;
    d.Flags = request.Flags;
    if (!request.DialogTitle.isEmpty())
        d.DialogTitle = request.DialogTitle;
    d.InitDir = w_.fileMenus().startFolder();
    std::optional<QString> chosen = w_.context().ui.saveFileName(d);
    // A chosen name is stored on the dialog and its folder becomes the next start folder; a cancel
    // leaves both as they were.
    if (chosen) {
        d.FileName = *chosen;
        w_.fileMenus().rememberFolderOf(*chosen);
    }
    return chosen;
}

platform::printing::PrintJob* ReportWiring::choosePrinter()
{
    // An empty chooser gives no print job.
    return chooser_ ? chooser_() : nullptr;
}

platform::printing::PrintJob* ReportWiring::printDialog()
{
    // The printer dialog is made on first use, and the same object serves every later print.
    if (!printerDialog_)
        printerDialog_ = std::make_unique<platform::printing::PrinterDialog>(&w_);
    return printerDialog_->choosePrinter();
}

// ---- ReportWindow ----

QString ReportWiring::noteIndexCaption() const
{
    return w_.NotesSettingsTab()->NoteIndex()->text();
}

QString ReportWiring::modelCaption() const
{
    return w_.NotesSettingsTab()->ModelLbl()->text();
}

QString ReportWiring::dateCaption() const
{
    return w_.NotesSettingsTab()->DateLbl()->text();
}

reports::NoteBoxes ReportWiring::noteBoxes() const
{
    const NotesPane& n = *w_.NotesSettingsTab();
    return {n.LabelText()->text(), n.OperatorText()->text(), n.LocationText()->text(), n.ProbeText()->text(),
            n.NotesText()->text()};
}

const display::SettingsGridModel& ReportWiring::gridSettings() const
{
    return w_.NotesSettingsTab()->gridModel().grid();
}

int ReportWiring::listCount() const
{
    return w_.listModel().count();
}

bool ReportWiring::listItemSelected(int position) const
{
    const QItemSelectionModel* selection = w_.lvwPanelsALog()->selectionModel();
    // Positions are 1-based and the selection model's rows 0-based, so position 1 is row 0.
    // Positions below 1 count as unselected, as does every position when there is no selection
    // model.
    return selection && position >= 1 && selection->isRowSelected(position - 1, QModelIndex());
}

void ReportWiring::setListSelection(int first, int last)
{
    w_.itemCommands().setListSelection(first, last);
}

void ReportWiring::DrawAScan(int index)
{
    // The range's items are shown one after the other; the last one stays shown.
    w_.context().display.DrawAScan(index);
    // Recording the index makes the item just drawn the window's shown item.
    w_.itemCommands().setShownItem(index);
}

void ReportWiring::ShowALogSettings(int index)
{
    w_.itemCommands().ShowALogSettings(index);
}

void ReportWiring::ShowItemNotes(int index)
{
    w_.itemCommands().ShowItemNotes(index);
}

void ReportWiring::setReportButtonsEnabled(bool enabled)
{
    frame_->setReportButtonsEnabled(enabled);
}

void ReportWiring::showProgress(const QString& caption)
{
    // Built once, with no cancel button, on a 0 to 100 scale and shown at once. Auto-close and
    // auto-reset are off, so reaching 100 does not hide it; only hideProgress does.
    if (!progress_) {
        progress_ = new QProgressDialog(&w_);
        progress_->setObjectName(QStringLiteral("Dlg_Progress_Bar"));
        progress_->setCancelButton(nullptr);
        progress_->setRange(0, 100);
        progress_->setMinimumDuration(0);
        progress_->setAutoClose(false);
        progress_->setAutoReset(false);
    }
    // Each showing restarts from zero under the new caption.
    progress_->setWindowTitle(caption);
    progress_->setValue(0);
    progress_->show();
}

// Calls made before the first showProgress do nothing.
void ReportWiring::setProgress(int percent)
{
    if (progress_)
        progress_->setValue(percent);
}

void ReportWiring::hideProgress()
{
    if (progress_)
        progress_->hide();
}

// Window-modal, so that its Cancel button is heard between two items while the rest of
// the window waits; every other command is refused meanwhile by the busy guard anyway.
void ReportWiring::showRangeProgress(const QString& caption, int count)
{
    // Built once; auto-close and auto-reset are off, so reaching count neither hides the dialog
    // nor clears its cancelled state.
    if (!rangeProgress_) {
        rangeProgress_ = new QProgressDialog(&w_);
        rangeProgress_->setObjectName(QStringLiteral("Dlg_Range_Progress"));
        rangeProgress_->setWindowModality(Qt::WindowModal);
        rangeProgress_->setMinimumDuration(0);
        rangeProgress_->setAutoClose(false);
        rangeProgress_->setAutoReset(false);
    }
    // The Cancel caption is set on every showing, so it follows the language in use at that
    // moment.
    rangeProgress_->setCancelButtonText(w_.context().language.GetResString(kCancelTextId));
    rangeProgress_->setWindowTitle(caption);
    rangeProgress_->setLabelText(caption);
    rangeProgress_->setRange(0, count);
    // reset clears the cancelled state left by an earlier range before the new one starts.
    rangeProgress_->reset();
    rangeProgress_->setValue(0);
    rangeProgress_->show();
}

// Returns true once the user has cancelled; without a dialog it reports false.
bool ReportWiring::rangeProgress(int done, const QString& label)
{
    if (!rangeProgress_)
        return false;
    rangeProgress_->setLabelText(label);
    rangeProgress_->setValue(done);
    // Processing events here lets a click on Cancel be delivered between two items while the
    // caller loops.
    QCoreApplication::processEvents();
    return rangeProgress_->wasCanceled();
}

void ReportWiring::hideRangeProgress()
{
    if (rangeProgress_)
        rangeProgress_->hide();
}

} // namespace tovu::mainwindow
