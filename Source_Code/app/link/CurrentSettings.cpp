#include "app/link/CurrentSettings.h"

#include "platform/text/NumberText.h"
#include "app/link/Connection.h"
#include "app/link/CurvesAndWaveforms.h"
#include "app/link/ItemArrays.h"
#include "app/link/LinkError.h"
#include "app/link/RecordTransfer.h"
#include "app/link/TransferSupport.h"
#include "app/resources/StringIds.h"

namespace tovu::link {

namespace {

constexpr int kLiveRecord = 0;

void readLive(LinkContext& ctx)
{
    {
        items::DFDRecord& r = ctx.store.workItem(kLiveRecord);
        r.InUse = r.WaveformPresent = r.DacCurvePresent = r.TcgCurvePresent = false;
    }
    // The identification inside may re-create the arrays: the record is looked up anew.
    ReadPanelSettings(ctx, kLiveRecord);
    readItemWaveform(ctx, kLiveRecord);
    ReadParamsCDSH(ctx, kLiveRecord);
    items::DFDRecord& r = ctx.store.workItem(kLiveRecord);
    r.editSettings().SlotText = platform::text::numberText(0LL);
    r.InUse = true;
    // The live set-up has no recall pacing and its TCG curve is the ALog's ("AYC").
    readItemCurves(ctx, SlotKind::ALog, kLiveRecord);
}

} // namespace

CurrentSettingsReport GetCurrentSettings(TransferEnv& env)
{
    LinkContext& ctx = env.link;
    CurrentSettingsReport report;
    ctx.store.LiveSettingsShown = true;
    takeRefusals(ctx);
    bool connected = false;
    try {
        OpenComm(ctx);
        connected = true;
        readLive(ctx);
        report.completed = true;
    } catch (const LinkError& e) {
        report.errorSource = e.Source();
        report.errorText = e.Description();
    } catch (const std::exception& e) {
        report.errorSource = QStringLiteral("mnuGetCurrentSettings");
        report.errorText = QString::fromLocal8Bit(e.what());
    }
    // The read changes nothing of the set-up nor the display: its closing step is leaving
    // remote mode, on every exit.
    report.closing = leaveRemoteMode(ctx, connected);
    report.refused = takeRefusals(ctx, &report.unreadable);
    const QStringList closingLines = report.closing.lines(ctx.strings, QString());
    // Like a transfer's closing message: one box for what was refused or could not be
    // closed, none when all went as asked; after an error, the error's box with the
    // closing notes.
    if (!report.completed) {
        const QString message = report.errorSource + u' ' + report.errorText;
        env.dialogs.message(report.closing.appendedTo(message, ctx.strings, QString()),
                            ctx.strings.GetResString(resources::ids::GetAllALogsError), LinkIcon::Critical);
        return report;
    }
    QStringList lines;
    if (!report.refused.isEmpty())
        lines << refusedLines(ctx, ctx.strings.GetResString(kLiveSettingsItemString), report.refused, false,
                              report.unreadable);
    lines << closingLines;
    if (!lines.isEmpty())
        env.dialogs.message(lines.join(kCrLf), ctx.strings.GetResString(kLiveReadWithNotesString), LinkIcon::Exclamation);
    return report;
}

} // namespace tovu::link
