/*
 * Turns an Export menu click into a comma-separated or Matlab-style file for one item. exportItem
 * checks the index and the item, asks for a save path, passes store, index and path to the
 * matching items::ExportAlog function, then reports any failure. Each failed check ends the
 * command with at most one message, and none of them writes a file.
 */
#include "app/reports/AlogExportMenus.h"

#include "app/items/AlogExport.h"
#include "app/items/FailureText.h"
#include "app/items/FileHandlingModule.h"
#include "app/resources/StringIds.h"

namespace tovu::reports {

namespace {
// Shared by the check before the save dialog and by the exporter's NothingToWrite answer, so both
// cases read alike.
constexpr int kNoTraceToExportText = 6107;  // "This item holds no A-scan to export. ..."
} // namespace

AlogExportMenus::AlogExportMenus(const items::ItemStore& store, const items::StringSource& strings, ReportUser& user,
                                 int codePage)
    : store_(store)
    , strings_(strings)
    , user_(user)
    , codePage_(codePage)
{
}

void AlogExportMenus::mnuExportExcel_Click(int item)
{
    exportItem(item, Format::Csv);
}

void AlogExportMenus::mnuExportMatlab_Click(int item)
{
    exportItem(item, Format::Matlab);
}

void AlogExportMenus::exportItem(int n, Format format)
{
    // An index outside WorkItems, such as -1 or WorkItems.size(), ends the command silently, with
    // no message.
    if (n < 0 || n >= static_cast<int>(store_.WorkItems.size()))
        return;
    if (!store_.WorkItems[static_cast<std::size_t>(n)].InUse) {
        // The same words, in the same tables, as Save Individual's for the same case.
        user_.message(strings_.GetResString(resources::ids::NoFileSelected), strings_.GetResString(resources::ids::InfoTitle),
                      MessageIcon::Information);
        return;
    }
    // An item without a trace has nothing to export: no file is asked for or touched.
    if (!store_.WorkItems[static_cast<std::size_t>(n)].WaveformPresent) {
        user_.message(strings_.GetResString(kNoTraceToExportText), strings_.GetResString(resources::ids::ProgramTitle), MessageIcon::Information);
        return;
    }
    FileDialogRequest request;
    request.DialogTitle = strings_.GetResString(resources::ids::SaveIndividualTitle);
    request.Flags = kOverwritePrompt;
    request.Filter = format == Format::Csv ? QStringLiteral("Excel Comma Separated Files|*.csv")
                                           : QStringLiteral("Matlab Files|*.dat");
    const std::optional<QString> path = user_.saveFileName(request);
    // A cancelled dialog (no value) or an empty name stops here, before any export call.
    if (!path || path->isEmpty())
        return;

    // Only the CSV export takes the string source; the Matlab one gets just the store, index, path
    // and code page.
    const items::ExportResult result = format == Format::Csv
                                           ? items::ExportAlogCsv(store_, n, *path, strings_, codePage_)
                                           : items::ExportAlogMatlab(store_, n, *path, codePage_);
    QString failure;
    // NothingToWrite reuses the no-trace text, and Failed builds the ItemNotSaved sentence from
    // the file and the write cause. Any other status leaves failure empty, so no message is shown.
    if (result.status == items::ExportStatus::NothingToWrite)
        failure = strings_.GetResString(kNoTraceToExportText);
    else if (result.status == items::ExportStatus::Failed)
        failure = items::fileFailureText(strings_, resources::ids::ItemNotSaved, result.file,
                                         items::writeFailureCause(strings_, result.written));
    if (!failure.isEmpty())
        user_.message(failure, strings_.GetResString(resources::ids::ProgramTitle), MessageIcon::Critical);
}

} // namespace tovu::reports
