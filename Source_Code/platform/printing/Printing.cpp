/*
 * Opens print jobs of two kinds. A PDF file job paints through a QPdfWriter into an in-memory
 * buffer and hands the finished bytes to writeFileAtomically only in finish(). A device job wraps
 * a paint device that sends its output itself when its painter ends. Every job is given the page
 * set-up through applyPageSetup before it is returned. PdfPrinting sends each target that names a
 * PDF file to openPdfFile and refuses all others.
 */
#include "platform/printing/Printing.h"

#include "platform/files/AtomicFile.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>

namespace tovu::platform::printing {

void applyPageSetup(QPagedPaintDevice& device, const PageSetup& setup)
{
    // The paper is a custom size in points and the margins are in points too, so the set-up's
    // numbers reach the device unchanged whatever the device's own units are.
    QPageLayout layout(QPageSize(setup.paper, QPageSize::Point), QPageLayout::Portrait, setup.margins,
                       QPageLayout::Point);
    // Full-page mode puts the painter's origin at the paper's corner; standard mode puts it at the
    // corner inside the margins.
    layout.setMode(setup.fullPage ? QPageLayout::FullPageMode : QPageLayout::StandardMode);
    device.setPageLayout(layout);
}

namespace {

// There is nothing left to write when the painter ends, so finish() has nothing to report and
// always succeeds.
class DeviceJob final : public PrintJob {
public:
    // owned_ is declared before device_, so it is already set when device_ binds to what it holds.
    // The second constructor leaves owned_ null and the device stays the caller's.
    explicit DeviceJob(std::unique_ptr<QPagedPaintDevice> owned) : owned_(std::move(owned)), device_(*owned_) {}
    explicit DeviceJob(QPagedPaintDevice& device) : device_(device) {}
    QPagedPaintDevice& device() override { return device_; }
    bool finish() override { return true; }

private:
    std::unique_ptr<QPagedPaintDevice> owned_;
    QPagedPaintDevice& device_;
};

// The PDF is made in memory: the writer writes the file's bytes as the painter goes, and
// a failure part-way must not have cut the old file.
class PdfFileJob final : public PrintJob {
public:
    explicit PdfFileJob(QString file) : file_(std::move(file)), writer_(&buffer_) { buffer_.open(QIODevice::WriteOnly); }
    QPagedPaintDevice& device() override { return writer_; }
    bool finish() override
    {
        // The old file is replaced only by a complete write, and the write's result is kept for
        // reason() and written().
        const files::WriteResult written = files::writeFileAtomically(file_, buffer_.data());
        written_ = written;
        return written.ok;
    }

private:
    QString file_;
    QBuffer buffer_;  // before the writer, which writes into it until it is gone
    QPdfWriter writer_;
};

} // namespace

std::unique_ptr<PrintJob> openPdfFile(const QString& file, const PageSetup& setup)
{
    auto job = std::make_unique<PdfFileJob>(file);
    applyPageSetup(job->device(), setup);
    return job;
}

std::unique_ptr<PrintJob> deviceJob(std::unique_ptr<QPagedPaintDevice> device)
{
    return std::make_unique<DeviceJob>(std::move(device));
}

std::unique_ptr<PrintJob> deviceJob(QPagedPaintDevice& device)
{
    return std::make_unique<DeviceJob>(device);
}

QString PdfPrinting::installedPrinter(const QString&) const
{
    // No printer is installed here, so every name asked for, "" included, finds none.
    return {};
}

std::unique_ptr<PrintJob> PdfPrinting::open(const PrintTarget& target, const PageSetup& setup)
{
    // A target that has only a printer name cannot take a job here.
    if (target.pdfFile.isEmpty())
        return nullptr;
    return openPdfFile(target.pdfFile, setup);
}

} // namespace tovu::platform::printing
