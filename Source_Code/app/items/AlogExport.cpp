/*
 * Writes one work item's A-scan trace either as CSV or as plain waveform text. The CSV holds two
 * setting labels, then index, minimum and maximum per sample. The waveform text holds a header,
 * then the maximum envelope. Both exports first call exportable, which prepares a failed result
 * and returns the record only when the index exists, the code page is supported and the record
 * holds a trace. The bytes are then written atomically, and the status becomes Written or Failed
 * from the write alone. A record without a trace gives NothingToWrite and creates no file.
 */
#include "app/items/AlogExport.h"

#include "app/items/FileHandlingModule.h"
#include "platform/text/FieldText.h"
#include "app/items/ModelTable.h"
#include "platform/locale/AnsiCodePage.h"

namespace tovu::items {

using namespace platform::text;

namespace {

constexpr int kExportSamples = 255;  // element 255 is in neither file

// Shared checks of both exports; the record when there is something to write.
const DFDRecord* exportable(const ItemStore& store, int index, const QString& path,
                            int codePage, ExportResult& result)
{
    result.file = path;
    // Preset to a failed write with cause Other, so an early return carries a failure with no
    // cause of the file's own; status keeps its default Failed except when there is no trace.
    result.written = SaveResult{false, path, QString(), 0, platform::files::WriteFailure::Other, {}};
    if (index < 0 || static_cast<std::size_t>(index) >= store.WorkItems.size()) {
        result.reason = QStringLiteral("item %1 does not exist").arg(index);
        return nullptr;
    }
    if (!platform::locale::isSupportedCodePage(codePage)) {
        result.reason = QStringLiteral("code page %1 is not supported").arg(codePage);
        return nullptr;
    }
    const DFDRecord& r = store.WorkItems[static_cast<std::size_t>(index)];
    if (!r.WaveformPresent) {
        result.status = ExportStatus::NothingToWrite;
        result.reason = QStringLiteral("item %1 holds no A-scan trace").arg(index);
        return nullptr;
    }
    return &r;
}

ExportResult writeExport(const QString& path, const QByteArray& bytes)
{
    const SaveResult saved = platform::files::writeFileAtomically(path, bytes);
    // The reason and the whole write result are the writer's; the status follows only saved.ok.
    return ExportResult{saved.ok ? ExportStatus::Written : ExportStatus::Failed, path, saved.reason, saved};
}

} // namespace

QByteArray alogCsvBytes(const DFDRecord& record, const StringSource& strings, int codePage)
{
    const RecordSettings& s = record.settings();
    const RecordCurves& c = record.curves();
    // The labels are looked up in the item's model block: labels 1 and 2 of that block head the
    // Range and Delay lines.
    const int base = GetModelResourceBase(record.ModelIndex);
    LineBuffer out(codePage);
    // Line breaks in the label are blanked so each setting stays on one CSV line.
    out.text(blankLineBreaks(strings.GetResString(settingLabelId(base, 1)))).comma()
        .cleanText(s.Range);
    out.endLine();
    out.text(blankLineBreaks(strings.GetResString(settingLabelId(base, 2)))).comma()
        .cleanText(s.Delay);
    out.endLine();
    out.endLine();
    out.key("AScan,Min,Max");
    out.endLine();
    for (int i = 0; i < kExportSamples; ++i) {
        const auto k = static_cast<std::size_t>(i);
        out.number(i).comma().number(c.WaveMin[k]).comma().number(c.WaveMax[k]);
        out.endLine();
    }
    return out.bytes();
}

QByteArray alogMatlabBytes(const DFDRecord& record, int index, int codePage)
{
    const RecordSettings& s = record.settings();
    LineBuffer out(codePage);
    // The header names the item by the index passed in, which ExportAlogMatlab gives as its
    // WorkItems index.
    out.key("KELMARAN WAVEFORM FILE: ALOG ").number(index);
    out.endLine();
    out.key("RANGE = ").cleanText(s.Range);
    out.endLine();
    out.key("VELOCITY = ").cleanText(s.Velocity);
    out.endLine();
    out.key("GAIN = ").cleanText(s.Gain);
    out.endLine();
    out.key("WAVEFORM AMPLITUDES");
    out.endLine();
    for (int i = 0; i < kExportSamples; ++i) {
        out.number(record.curves().WaveMax[static_cast<std::size_t>(i)]);
        out.endLine();
    }
    return out.bytes();
}

ExportResult ExportAlogCsv(const ItemStore& store, int index, const QString& path,
                           const StringSource& strings, int codePage)
{
    ExportResult result;
    const DFDRecord* r = exportable(store, index, path, codePage, result);
    // On an early return the prepared result goes back as it is; otherwise writeExport builds a
    // fresh one.
    return r ? writeExport(path, alogCsvBytes(*r, strings, codePage)) : result;
}

ExportResult ExportAlogMatlab(const ItemStore& store, int index, const QString& path,
                              int codePage)
{
    ExportResult result;
    const DFDRecord* r = exportable(store, index, path, codePage, result);
    return r ? writeExport(path, alogMatlabBytes(*r, index, codePage)) : result;
}

} // namespace tovu::items
