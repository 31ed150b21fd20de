#include "app/link/PortAccess.h"

#include "app/resources/StringIds.h"

namespace tovu::link {

QString lostInstrumentText(LinkContext& ctx, const QString& device)
{
    // The port names itself "COM1 (/dev/ttyS0)"; the message names the device alone.
    QString path = device;
    const qsizetype open = device.indexOf(QLatin1Char('('));
    if (open >= 0 && device.endsWith(QLatin1Char(')')))
        path = device.mid(open + 1, device.size() - open - 2);
    return items::fill(ctx.strings, kInstrumentGoneString, QString::number(ctx.port.commPort()), path);
}

QString portFailureText(LinkContext& ctx, const platform::serial::PortError& e)
{
    using platform::serial::PortFault;
    QString text;
    switch (e.fault()) {
    case PortFault::CannotOpen:
        text = items::fill(ctx.strings, resources::ids::PortNotOpened, QString::number(e.commPort()), e.devicePath());
        break;
    case PortFault::SettingsRefused:
        text = items::fill(ctx.strings, resources::ids::PortSettingsRefused, QString::number(e.commPort()), e.devicePath(), e.detail());
        break;
    default:
        text = lostInstrumentText(ctx, e.device());
        break;
    }
    return e.systemText().isEmpty() ? text : text + QStringLiteral(": ") + e.systemText();
}

void PortAccess::fail(const platform::serial::PortError& e)
{
    try {
        ctx_.port.setPortOpen(false);
    } catch (const platform::serial::PortError&) {
    }
    // What the system says about a vanished device (an ioctl failing) tells the user
    // nothing; which instrument stopped answering does.
    throw LinkError(LinkErrorKind::PortFailure, source_, lostInstrumentText(ctx_, e.device()));
}

void PortAccess::clearBuffers()
{
    try {
        ctx_.port.setInBufferCount(0);
        ctx_.port.setOutBufferCount(0);
    } catch (const platform::serial::PortError& e) {
        fail(e);
    }
}

void PortAccess::send(const QString& line)
{
    try {
        ctx_.port.output(line.toLatin1() + '\r');
    } catch (const platform::serial::PortError& e) {
        fail(e);
    }
}

int PortAccess::takeChar()
{
    const int c = static_cast<unsigned char>(pending_[0]);
    pending_.remove(0, 1);
    if (c == '\r')
        lineEnded_ = pending_.contains('\r');
    return c;
}

void PortAccess::takeReceived()
{
    // As many bytes as the port holds now, the system's buffer included: what keeps
    // arriving while they are read (endless noise) belongs to a later look.
    for (int left = ctx_.port.inBufferCount(); left > 0;) {
        const QByteArray bytes = ctx_.port.input();
        if (bytes.isEmpty())
            break;
        pending_ += bytes;
        left -= static_cast<int>(bytes.size());
    }
    lineEnded_ = pending_.contains('\r');
}

int PortAccess::lateChar()
{
    // A reply that ended before the reader came to it was answered in time, though a
    // stalled program finds it only now; a line that never ends (silence, noise) has
    // run out of time.
    if (!lineEnded_)
        takeReceived();
    return lineEnded_ ? takeChar() : -1;
}

int PortAccess::readChar(std::int64_t deadline)
{
    try {
        for (;;) {
            // The clock before the port: whatever the port holds when it is looked at had
            // arrived by the time the deadline was found passed.
            if (ctx_.clock.nowMs() > deadline)
                return lateChar();
            if (pending_.isEmpty()) {
                pending_ = ctx_.port.input();
                lineEnded_ = pending_.contains('\r');
            }
            if (!pending_.isEmpty())
                return takeChar();
            ctx_.port.waitForInput(kPollSliceMs);
        }
    } catch (const platform::serial::PortError& e) {
        fail(e);
    }
}

} // namespace tovu::link
