/*
 * Simulates a port in memory. Written bytes collect in partialLine_ until a carriage return. Each
 * complete line is logged as "> " plus its printable text and handed to the responder, which can
 * feed bytes into in_ for later reads. Open, close and settings changes go into the same
 * transcript. After disconnect(), each method that calls raiseIfLost marks the port closed and
 * throws DeviceFailed with the system's ENODEV text.
 */
#include "platform/serial/MemoryPort.h"

#include <cerrno>
#include <cstring>

namespace tovu::platform::serial {

namespace {

// A device in memory fails as a real one would, with the system's words for it.
QString systemErrorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

QString MemoryPort::printable(const QByteArray& bytes)
{
    // Bytes outside printable ASCII are shown by value: "A" then byte 6 gives "A<6>". The unsigned
    // cast makes byte 0x80 appear as <128> rather than as a negative number.
    QString s;
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 32 || u >= 127)
            s += QStringLiteral("<%1>").arg(u);
        else
            s += QLatin1Char(c);
    }
    return s;
}

QStringList MemoryPort::sentLines() const
{
    QStringList out;
    // Only the sent lines carry the two-character "> " prefix, and it is cut off.
    for (const QString& t : transcript_)
        if (t.startsWith(QLatin1String("> ")))
            out << t.mid(2);
    return out;
}

QString MemoryPort::devicePath() const { return QStringLiteral("memory"); }

void MemoryPort::raiseIfLost()
{
    if (lost_) {
        open_ = false;
        throw error(PortFault::DeviceFailed, systemErrorText(ENODEV));
    }
}

void MemoryPort::openDevice()
{
    // Opening is refused with the ENOENT text while the port is lost, while it is told to fail, or
    // when the presence test rejects the port number.
    if (openFails_ || lost_ || (present_ && !present_(commPort())))
        throw error(PortFault::CannotOpen, systemErrorText(ENOENT));
    open_ = true;
    // A fresh session starts with no input and no half-written line left over from before.
    in_.clear();
    partialLine_.clear();
    // setPortOpen applies the settings right after this line; the text logged here matches them,
    // so applySettings logs nothing for them.
    transcript_ << QStringLiteral("open ") + settings();
}

void MemoryPort::closeDevice()
{
    open_ = false;
    in_.clear();
    transcript_ << QStringLiteral("close");
}

void MemoryPort::applySettings(const CommSettings& s)
{
    // Opening logs the settings it opens with; only later changes get their own line.
    if (!transcript_.isEmpty() && transcript_.last() == QStringLiteral("open ") + s.text())
        return;
    transcript_ << QStringLiteral("settings ") + s.text();
}

int MemoryPort::inBufferCount()
{
    requireOpen("InBufferCount");
    raiseIfLost();
    return static_cast<int>(in_.size());
}

int MemoryPort::outBufferCount()
{
    requireOpen("OutBufferCount");
    raiseIfLost();
    // Written bytes are taken whole at once, so nothing is ever left waiting to be sent.
    return 0;
}

bool MemoryPort::waitForInput(int msecs)
{
    requireOpen("Input");
    raiseIfLost();
    // The hook runs only when there is nothing to read. It may feed bytes or disconnect, so the
    // port is checked for loss again afterwards.
    if (in_.isEmpty() && idle_)
        idle_(msecs);
    raiseIfLost();
    return !in_.isEmpty();
}

void MemoryPort::discardInput()
{
    raiseIfLost();
    in_.clear();
}

void MemoryPort::writeBytes(const QByteArray& bytes)
{
    raiseIfLost();
    partialLine_ += bytes;
    qsizetype cr;
    // For example, "AR" and then "M\rX" log "> ARM" and pass "ARM" to the responder, while "X"
    // waits for the next carriage return. The responder may feed replies while the loop runs.
    while ((cr = partialLine_.indexOf('\r')) >= 0) {
        const QByteArray line = partialLine_.left(cr);
        partialLine_.remove(0, cr + 1);
        transcript_ << QStringLiteral("> ") + printable(line);
        if (responder_)
            responder_(*this, line);
    }
}

QByteArray MemoryPort::readBytes(int max)
{
    raiseIfLost();
    // A max of 0 takes everything: with "OK\r" pending, max 2 returns "OK" and leaves "\r".
    const QByteArray out = max > 0 ? in_.left(max) : in_;
    in_.remove(0, out.size());
    return out;
}

} // namespace tovu::platform::serial
