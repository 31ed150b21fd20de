/*
 * Finds the rate an instrument answers at by trying each entry of kScanRates in order, fastest
 * first, and stopping at the first that answers. scan_baudrate drives the About caption and hooks
 * around the loop. SelectBaudrate does one full open, handshake and close cycle per rate, and on
 * success runs the remote-on exchange, the status-read hook and the local exchange. Errors are
 * swallowed throughout, so callers learn only from return values.
 */
#include "app/link/BaudScan.h"

#include "app/link/CommandPrimitive.h"
#include "app/link/Commands.h"
#include "app/link/Connection.h"
#include "app/link/LinkError.h"
#include "app/link/ProtocolBytes.h"
#include "app/resources/StringIds.h"

namespace tovu::link {

namespace {

// Runs f and drops any exception, so a failing hook or port call never ends the scan.
template <typename F>
void ignoringErrors(F&& f)
{
    try {
        f();
    } catch (...) {
    }
}

void call(const std::function<void()>& f)
{
    if (f)
        ignoringErrors(f);
}

} // namespace

QString Baud_Writecomm(LinkContext& ctx, const QString& cmd, const QString& value)
{
    try {
        ctx.port.setInBufferCount(0);
        ctx.port.setOutBufferCount(0);
        ctx.pump.waitMs(kBaudWriteWaitMs);
        // With "N/A" the buffers are still cleared and the wait done, but nothing is sent.
        if (value == kNotAvailable)
            return kNotAvailable;
        ctx.port.output((cmd + value).toLatin1() + '\r');
        ctx.pump.doEvents();
        // The polls do not wait between reads. The first status byte decides the result, and a
        // carriage return before one counts as an error.
        for (int poll = 1; poll <= kBaudWritePolls; ++poll) {
            const QByteArray got = ctx.port.input();
            for (const char c : got) {
                if (c == kAckByte)
                    return kAck;
                if (c == kNotAvailableByte)
                    return kNotAvailable;
                if (c == kNakByte)
                    return QStringLiteral(" ");
                if (c == '\r')
                    return QStringLiteral("ERROR");
            }
        }
    } catch (...) {
    }
    return QStringLiteral("ERROR");
}

QString SelectBaudrate(LinkContext& ctx, const QString& baudrate, const BaudScanHooks& hooks, bool* portUnavailable)
{
    QString result;
    bool unavailable = false;
    ignoringErrors([&] { ctx.port.setSettings(baudrate + kPortFormat); });
    try {
        result = OpenComm(ctx);
    } catch (const LinkError& e) {
        // Only a port failure marks the port unavailable; a failed handshake or any other error
        // counts as silence at this rate.
        unavailable = e.kind() == LinkErrorKind::PortFailure;
        result.clear();
    } catch (...) {
        result.clear();
    }
    if (portUnavailable)
        *portUnavailable = unavailable;
    if (result == kSuccess) {
        Baud_Writecomm(ctx, command::kRemoteOn, QString());
        call(hooks.statusRead);
        Baud_Writecomm(ctx, command::kLocal, QString());
        // The replies of both exchanges are not checked: a successful OpenComm alone makes the
        // rate answer.
        result = kAck;
    }
    // Runs on every path, also after a failed open, so the port ends closed.
    CloseComm(ctx);
    return result;
}

ScanOutcome scan_baudrate(LinkContext& ctx, const BaudScanHooks& hooks)
{
    // The About window's own caption, in the language chosen, with the rate scanned after it.
    const QString about = ctx.strings.GetResString(resources::ids::AboutCaption) + hooks.applicationTitle;
    const auto caption = [&](const QString& text) {
        if (hooks.setAboutCaption)
            ignoringErrors([&] { hooks.setAboutCaption(text); });
    };
    call(hooks.showAbout);
    // The port counts as unavailable only when it opened at no rate.
    ScanOutcome outcome = ScanOutcome::PortUnavailable;
    for (const ScanRate& rate : kScanRates) {
        caption(about + QLatin1String(rate.caption));
        bool unavailable = false;
        if (SelectBaudrate(ctx, QLatin1String(rate.baud), hooks, &unavailable) == kAck) {
            outcome = ScanOutcome::Answered;
            break;
        }
        // Example: the port fails at 115200 and 57600 but opens silent at 38400, so the outcome
        // stays NoAnswer even if later rates fail to open.
        if (!unavailable)
            outcome = ScanOutcome::NoAnswer;
    }
    if (outcome != ScanOutcome::Answered)
        ignoringErrors([&] { ctx.port.setSettings(kFallbackSettings); });
    // Puts back the caption without a rate.
    caption(about);
    call(hooks.hideAbout);
    return outcome;
}

} // namespace tovu::link
