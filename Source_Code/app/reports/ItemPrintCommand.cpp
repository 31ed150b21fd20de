/*
 * Prints the item whose index the report window's note caption holds. mnuPrint_Click gets a print
 * job from the user and reads that index. It lays out the text page with PrintItem, then hands
 * printPage a callback that draws the item's A-scan into the target rectangle. Each failure goes
 * through failed or failedBecause, which put the "not printed" text above the reason under the
 * product-name title.
 */
#include "app/reports/ItemPrintCommand.h"

#include "app/display/AScanColours.h"
#include "app/items/FailureText.h"
#include "app/resources/StringIds.h"
#include "app/display/AScanPainter.h"
#include "app/display/QPainterCanvas.h"
#include "platform/text/NumberText.h"
#include "app/reports/PrintRender.h"

#include "platform/printing/Printing.h"

#include <QDir>
#include <QPagedPaintDevice>

namespace tovu::reports {

ItemPrintCommand::ItemPrintCommand(const display::AScanDisplay& display, ReportWindow& window, ReportUser& user)
    : display_(display)
    , window_(window)
    , user_(user)
{
}

namespace {
constexpr int kProductNameId = 130;
constexpr int kNotPrintedId = 6202;
constexpr int kPrinterNotOpenedId = 6203;
constexpr int kPageNotTakenId = 6204;
constexpr int kNoItemShownId = 6205;
} // namespace

// Takes a string id; failedBecause takes a text already built, such as a file-write failure.
void ItemPrintCommand::failed(int reasonId) const
{
    failedBecause(display_.strings().GetResString(reasonId));
}

void ItemPrintCommand::failedBecause(const QString& reason) const
{
    const items::StringSource& s = display_.strings();
    user_.message(s.GetResString(kNotPrintedId) + QStringLiteral("\r\n") + reason, s.GetResString(kProductNameId),
                  MessageIcon::Critical);
}

void ItemPrintCommand::mnuPrint_Click()
{
    platform::printing::PrintJob* job = user_.choosePrinter();
    // A null job ends the command with nothing printed and no message.
    if (!job)
        return;
    QPagedPaintDevice* printer = &job->device();
    // The caption is read as a number and rounded to a 16-bit index, so a caption of "3" selects
    // WorkItems[3]. No value, a negative index or one at or past the end counts as no item shown.
    const std::optional<std::int16_t> n = platform::text::roundToInt16(platform::text::valueOfText(window_.noteIndexCaption()));
    const auto& records = display_.store().WorkItems;
    if (!n || *n < 0 || *n >= static_cast<int>(records.size())) {
        failed(kNoItemShownId);
        return;
    }
    const items::DFDRecord& record = records[static_cast<std::size_t>(*n)];
    const PrintPage page = PrintItem(record, *n, window_.modelCaption(), window_.dateCaption(), display_.strings(),
                                     printableWidthMm(*printer));

    // A local copy, so switching superimposition off changes only the printout and not the
    // display's own view.
    display::AScanView view = display_.view;
    view.superimpose = false;  // the printout shows its own item only
    const display::AScanColours colours = display::readColours(display_.settings());
    const QString separator = display_.decimalSeparator;
    const items::StringSource& strings = display_.strings();
    const PrintOutcome outcome = printPage(page, *printer, [&](QPainter& painter, const QRectF& target) {
        display::QPainterCanvas canvas(painter, target);
        display::DrawAScan(display::AScanScene{record, nullptr, view, colours, strings, separator}, canvas);
    });
    // The page outcomes are checked first. finish is only called once the page was taken, and its
    // failure names the job's written file in native separators with the write cause.
    if (outcome == PrintOutcome::NotOpened)
        failed(kPrinterNotOpenedId);
    else if (outcome == PrintOutcome::PageNotTaken)
        failed(kPageNotTakenId);
    else if (!job->finish())
        failedBecause(items::fill(display_.strings(), resources::ids::FileNotWritten,
                                  QDir::toNativeSeparators(job->written().file),
                                  items::writeFailureCause(display_.strings(), job->written())));
}

} // namespace tovu::reports
