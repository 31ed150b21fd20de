/*
 * Reads the instrument's status for the window. ReadInstrumentStatus opens the link. readStatus
 * then identifies the model, has readKind walk the requested panel and ALog banks, selects
 * location 1 of both memories and asks for program and firmware. readKind writes each location's
 * occupancy into the store's PanelOccupied or ALogOccupied array, colours the transfer dialog's
 * slots and tells the StatusReadView as each bank starts and ends. However the read ends, the
 * transfer dialog loaded by readStatus is unloaded, and on a LinkError or on success remote mode
 * is left through leaveRemoteMode.
 */
#include "app/link/StatusRead.h"

#include "app/link/CommandPrimitive.h"
#include "app/link/Commands.h"
#include "app/link/Connection.h"
#include "app/link/LinkError.h"
#include "app/link/ModelIdentification.h"
#include "app/link/SlotOperations.h"
#include "app/link/TransferHost.h"

#include <optional>
#include <span>

namespace tovu::link {

namespace {

// String table entry for the status line set while the read runs.
constexpr int kReadingStatusText = 561;

// One kind of location, read bank by bank.
struct SlotKind {
    SlotRow row;
    int perBank;
    int banks;
    // Fetches the occupancy of the whole memory in one reply; it is sent only on memory generation
    // 1 or later.
    QLatin1String listCommand;
    bool (*used)(LinkContext&, int, const QString&);
};

constexpr SlotKind kPanelKind{SlotRow::Panels, kPanelsPerBank, kStatusPanelBanks, command::kPanelList, &PanelSlotUsed};
constexpr SlotKind kALogKind{SlotRow::ALogs, kALogsPerBank, kStatusALogBanks, command::kALogList, &ALogSlotUsed};

// The occupancy of the kind's banks asked for; answers how many locations hold something.
int readKind(LinkContext& l, const SlotKind& k, bool allBanks, int pageBank, StatusReadView& view)
{
    items::ItemStore& store = l.store;
    QString list;
    int firstBank = 0;
    int lastBank = 0;
    // Below memory generation 1 no list is asked for and only bank 0 is read, whatever allBanks
    // says; the list stays empty, so each location is asked about on its own.
    if (store.MemoryGeneration >= 1) {
        list = WriteCommSpecial(l, k.listCommand);
        if (allBanks)
            lastBank = k.banks - 1;
        else
            firstBank = lastBank = pageBank;
    }
    // Percent per location over the banks read: with one bank, 100 divided by perBank. Progress is
    // set before each location, so it stops one step short of 100, and readStatus sets it back to
    // 0.
    const double step = 100.0 / ((lastBank - firstBank + 1) * k.perBank);
    int counter = 0;
    int valid = 0;
    l.setProgress(0);
    const std::span<bool> occupied =
        k.row == SlotRow::Panels ? std::span<bool>(store.PanelOccupied) : std::span<bool>(store.ALogOccupied);
    for (int b = firstBank; b <= lastBank; ++b) {
        // The dialog's slots are numbered within the bank, 1 to perBank, but captioned with the
        // location number; all turn grey before the bank is read.
        for (int i = 1; i <= k.perBank; ++i) {
            if (auto* dialog = l.transferDialog()) {
                dialog->setSlotCaption(k.row, i, QString::number(b * k.perBank + i));
                dialog->setSlotColour(k.row, i, SlotColour::Grey);
            }
        }
        view.bankStarting(k.row, b, k.perBank);
        for (int i = 1; i <= k.perBank; ++i) {
            const int slot = b * k.perBank + i;
            l.setProgress(static_cast<int>(counter * step));
            ++counter;
            if (auto* dialog = l.transferDialog())
                dialog->setSlotColour(k.row, i, SlotColour::Yellow);
            const bool used = k.used(l, slot, list);
            if (auto* dialog = l.transferDialog())
                dialog->setSlotColour(k.row, i, used ? SlotColour::Green : SlotColour::Red);
            if (used)
                ++valid;
            occupied[static_cast<std::size_t>(slot)] = used;
        }
        view.bankRead(k.row, b);
    }
    if (allBanks)
        view.allBanksRead(k.row);
    return valid;
}

void readStatus(LinkContext& l, const StatusRequest& request, StatusReadView& view, StatusResult& result)
{
    result.model = GetInstrumentModel(l, 0);
    l.store.workItem(0).ModelIndex = static_cast<std::int16_t>(result.model);
    result.supported = result.model != kStatusUnsupportedModel;
    view.modelRead(result.model, result.supported);

    l.loadTransferDialog();
    l.setStatusText(l.strings.GetResString(kReadingStatusText));
    // The transfer dialog is loaded in every case but shown only on request and for a supported
    // model.
    if (request.showDialog && result.supported && l.transferDialog())
        l.transferDialog()->showModeless();

    if (result.supported && request.panels)
        result.validPanels = readKind(l, kPanelKind, request.allBanks, request.panelBank, view);
    if (result.supported && request.alogs)
        result.validALogs = readKind(l, kALogKind, request.allBanks, request.alogBank, view);

    // These run whether or not the model is supported, and leave location 1 selected in both
    // memories.
    l.setProgress(0);
    WriteComm(l, command::kSelectALog, QStringLiteral("1"));
    WriteComm(l, command::kSelectPanel, QStringLiteral("1"));
    result.program = WriteComm(l, command::kProgram, QString());
    result.version = WriteComm(l, command::kFirmware, QString());
}

} // namespace

StatusResult ReadInstrumentStatus(LinkContext& l, const StatusRequest& request, StatusReadView& view)
{
    bool connected = false;
    std::optional<LinkError> notOpened;
    try {
        OpenComm(l);
        connected = true;
    } catch (const LinkError& e) {
        // A cancel during opening ends everything at once; any other opening error is held, and
        // the read is attempted anyway.
        if (e.kind() == LinkErrorKind::Cancelled)
            throw;
        notOpened = e;
    }
    StatusResult result;
    try {
        readStatus(l, request, view, result);
    } catch (const LinkError& caught) {
        // The read goes on after a failed opening, and its first command then meets the
        // closed port: the user is told why the link did not open, not that an instrument
        // that never answered "no longer answers".
        const LinkError& e = notOpened && caught.kind() != LinkErrorKind::Cancelled ? *notOpened : caught;
        // Remote mode is left on every exit, with the dialog gone so its CANCEL cannot stop
        // that; when the instrument does not confirm it, the error's box says so.
        l.unloadTransferDialog();
        const ClosingNotes closing = leaveRemoteMode(l, connected);
        // Without closing notes the chosen error is raised unchanged; with them, its kind and
        // source are kept and the notes are appended to its description.
        if (!closing.any())
            throw LinkError(e);
        throw LinkError(e.kind(), e.Source(), closing.appendedTo(e.Description(), l.strings, QString()));
    } catch (...) {
        l.unloadTransferDialog();
        l.Active = true;
        CloseComm(l);
        throw;
    }
    // On success remote mode is left while the transfer dialog is still loaded, and an unconfirmed
    // exit is returned in result.closing rather than raised.
    result.closing = leaveRemoteMode(l, connected);
    l.unloadTransferDialog();
    return result;
}

} // namespace tovu::link
