/*
 * Holds the control's properties (port number, settings, input length) and applies the rules both
 * ports share before the device hooks run. Setters refuse an open port or bad values. Opening
 * applies the stored settings and closes the device again if they are refused. Input, output and
 * buffer discards first require the port to be open. Every failure is a PortError whose English
 * account in what() is built once, in its constructor, from the port's name, the fault, the detail
 * and the system text.
 */
#include "platform/serial/SerialPort.h"

namespace tovu::platform::serial {

namespace {

QString nameOf(int commPort, const QString& devicePath)
{
    // Port 1 on "/dev/ttyS0" gives "COM1 (/dev/ttyS0)".
    return QStringLiteral("COM%1 (%2)").arg(commPort).arg(devicePath);
}

// The English account of a fault, for logs.
QString accountOf(PortFault fault, const QString& systemText, const QString& detail)
{
    QString what;
    switch (fault) {
    case PortFault::CannotOpen: what = QStringLiteral("cannot open"); break;
    case PortFault::SettingsRefused: what = QStringLiteral("cannot apply \"%1\"").arg(detail); break;
    case PortFault::DeviceFailed: what = QStringLiteral("device failed"); break;
    case PortFault::WriteStalled: what = QStringLiteral("write does not complete"); break;
    case PortFault::Closed: what = QStringLiteral("%1 while the port is closed").arg(detail); break;
    case PortFault::InvalidSettings: what = QStringLiteral("invalid port settings \"%1\"").arg(detail); break;
    case PortFault::InvalidPortNumber: what = QStringLiteral("invalid port number"); break;
    case PortFault::PortIsOpen: what = QStringLiteral("port already open"); break;
    }
    // The system's text is appended only when there is one: a refused open with text T reads
    // "cannot open: T", and without text just "cannot open".
    return systemText.isEmpty() ? what : what + QStringLiteral(": ") + systemText;
}

} // namespace

PortError::PortError(PortFault fault, int commPort, const QString& devicePath, const QString& systemText,
                     const QString& detail)
    : std::runtime_error((nameOf(commPort, devicePath) + QStringLiteral(": ") + accountOf(fault, systemText, detail))
                             .toStdString()),
      fault_(fault), commPort_(commPort), devicePath_(devicePath), systemText_(systemText), detail_(detail)
{
}

QString PortError::device() const
{
    return nameOf(commPort_, devicePath_);
}

QString SerialPort::deviceName() const
{
    return nameOf(commPort(), devicePath());
}

PortError SerialPort::error(PortFault fault, const QString& systemText, const QString& detail) const
{
    return PortError(fault, commPort(), devicePath(), systemText, detail);
}

void SerialPort::setCommPort(int port)
{
    // The open check comes first, so an open port refuses any number, valid or not.
    if (isOpen())
        throw error(PortFault::PortIsOpen, QString());
    // This error is built directly rather than through error(), so it names the number that was
    // refused instead of the current one, with no device path.
    if (port < 1)
        throw PortError(PortFault::InvalidPortNumber, port, QString(), QString());
    commPort_ = port;
}

void SerialPort::setSettings(const QString& text)
{
    // The text is parsed before anything is stored, so a malformed text leaves the old settings in
    // force. While the port is closed the settings are only stored, and opening applies them.
    const auto parsed = CommSettings::parse(text);
    if (!parsed)
        throw error(PortFault::InvalidSettings, QString(), text);
    settings_ = *parsed;
    if (isOpen())
        applySettings(settings_);
}

void SerialPort::setPortOpen(bool open)
{
    // Asking for the state the port is already in does nothing, so opening twice never reopens the
    // device.
    if (open == isOpen())
        return;
    if (open) {
        openDevice();
        try {
            applySettings(settings_);
        } catch (...) {
            // A port that cannot take its settings is not usable open.
            closeDevice();
            throw;
        }
    } else {
        closeDevice();
    }
}

void SerialPort::requireOpen(const char* what) const
{
    if (!isOpen())
        throw error(PortFault::Closed, QString(), QLatin1String(what));
}

void SerialPort::setInBufferCount(int zero)
{
    requireOpen("InBufferCount");
    // After the open check, any value other than 0 is ignored.
    if (zero == 0)
        discardInput();
}

void SerialPort::setOutBufferCount(int zero)
{
    requireOpen("OutBufferCount");
    if (zero == 0)
        discardOutput();
}

void SerialPort::output(const QByteArray& bytes)
{
    requireOpen("Output");
    writeBytes(bytes);
}

QByteArray SerialPort::input()
{
    requireOpen("Input");
    // With inputLen_ 0, readBytes returns everything received.
    return readBytes(inputLen_);
}

} // namespace tovu::platform::serial
