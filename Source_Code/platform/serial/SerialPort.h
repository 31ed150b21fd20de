#pragma once
// The serial-port control the link drives: the properties it uses of the control
// (CommPort, Settings, PortOpen, InBufferCount, OutBufferCount, InputLen, Output,
// Input), polled, with no events. Two ports implement it: DevicePort on a real device
// and MemoryPort for tests.
//
// Beyond the control's properties there is one addition, waitForInput, so a polling
// loop can sleep on the device instead of spinning.

#include "platform/serial/CommSettings.h"

#include <QByteArray>
#include <QString>
#include <stdexcept>

namespace tovu::platform::serial {

// What went wrong with the port, one code per cause, for the caller to word in the user's
// language; the system's own text of the failure comes with it.
enum class PortFault {
    CannotOpen,         // the device cannot be opened: missing, busy, no serial device, not allowed
    SettingsRefused,    // the device does not take the rate, parity, data or stop bits
    DeviceFailed,       // the device reported a failure while in use: it went away, a read or write failed
    WriteStalled,       // written bytes were not taken in time
    Closed,             // the port was used while closed
    InvalidSettings,    // a settings text that is no setting
    InvalidPortNumber,  // a port number below 1
    PortIsOpen,         // the port number was changed while the port is open
};

// A failure of the port itself: it cannot be opened, it is used while closed, or the
// device went away. It names the port and the device; what() is the English account for
// logs, the fault and the system's own text are what a message is built from.
class PortError : public std::runtime_error {
public:
    PortError(PortFault fault, int commPort, const QString& devicePath, const QString& systemText,
              const QString& detail = QString());

    PortFault fault() const { return fault_; }
    int commPort() const { return commPort_; }
    // The device the port number resolved to ("/dev/ttyS0").
    const QString& devicePath() const { return devicePath_; }
    // What the system (the device driver, Qt) said of the failure, in its own language; may
    // be empty.
    const QString& systemText() const { return systemText_; }
    // The settings text of the settings faults.
    const QString& detail() const { return detail_; }
    // The port as it names itself: "COM1 (/dev/ttyS0)".
    QString device() const;

private:
    PortFault fault_;
    int commPort_;
    QString devicePath_;
    QString systemText_;
    QString detail_;
};

class SerialPort {
public:
    virtual ~SerialPort() = default;

    int commPort() const { return commPort_; }
    // Refused while the port is open, as the control refuses it.
    void setCommPort(int port);

    QString settings() const { return settings_.text(); }
    const CommSettings& commSettings() const { return settings_; }
    // Applied at once when the port is open. A malformed text is refused (PortError).
    void setSettings(const QString& text);

    bool portOpen() const { return isOpen(); }
    // Opening a port that cannot be opened raises PortError naming the device.
    void setPortOpen(bool open);

    // Bytes received and not yet read; setting 0 discards them.
    virtual int inBufferCount() = 0;
    void setInBufferCount(int zero);
    // Bytes written and not yet sent; setting 0 discards them.
    virtual int outBufferCount() = 0;
    void setOutBufferCount(int zero);

    // How many bytes one read of input() returns at most; 0 means everything received.
    int inputLen() const { return inputLen_; }
    void setInputLen(int n) { inputLen_ = n < 0 ? 0 : n; }

    void output(const QByteArray& bytes);
    // At most inputLen() bytes, or an empty array when nothing has arrived.
    QByteArray input();

    // Blocks until input can be read or msecs pass; true when input is waiting.
    virtual bool waitForInput(int msecs) = 0;

    // The device the port number resolves to ("/dev/ttyS0"), and the port as it names
    // itself for messages ("COM1 (/dev/ttyS0)").
    virtual QString devicePath() const = 0;
    QString deviceName() const;

protected:
    virtual bool isOpen() const = 0;
    virtual void openDevice() = 0;  // raises PortError
    virtual void closeDevice() = 0;
    virtual void applySettings(const CommSettings& s) = 0;
    virtual void discardInput() = 0;
    virtual void discardOutput() = 0;
    virtual void writeBytes(const QByteArray& bytes) = 0;
    virtual QByteArray readBytes(int max) = 0;  // max 0 = all

    void requireOpen(const char* what) const;
    // The error of this port for a fault.
    PortError error(PortFault fault, const QString& systemText, const QString& detail = QString()) const;

private:
    int commPort_ = 1;
    CommSettings settings_;
    int inputLen_ = 0;
};

} // namespace tovu::platform::serial
