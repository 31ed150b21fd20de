/*
 * Drives a QSerialPort without an event loop. Before each read the device is polled with a
 * zero-length wait so that Qt moves the bytes already received into its own buffer. A write waits
 * in 100 ms steps until the output buffer drains or ten seconds pass. After each poll or wait,
 * raiseIfBroken turns Qt's error state into a PortError and closes the port on resource, read or
 * write errors, so isOpen then reports the port gone. SerialPort checks that the port is open
 * before input, output and the buffer discards.
 */
#include "platform/serial/DevicePort.h"

#include <QElapsedTimer>

namespace tovu::platform::serial {

namespace {

// The settings' parity letter: for example 'E' gives even parity, and any letter not listed here,
// 'N' among them, gives no parity.
QSerialPort::Parity parityOf(char p)
{
    switch (p) {
    case 'E': return QSerialPort::EvenParity;
    case 'O': return QSerialPort::OddParity;
    case 'M': return QSerialPort::MarkParity;
    case 'S': return QSerialPort::SpaceParity;
    default: return QSerialPort::NoParity;
    }
}

// Writes that the device does not take within this time mean it is stuck.
constexpr int kWriteLimitMs = 10000;

} // namespace

DevicePort::DevicePort(PortMap map) : map_(std::move(map)) {}

DevicePort::~DevicePort()
{
    if (port_.isOpen())
        port_.close();
}

QString DevicePort::devicePath() const
{
    return map_.devicePath(commPort());
}

bool DevicePort::isOpen() const { return port_.isOpen(); }

void DevicePort::openDevice()
{
    port_.setPortName(map_.devicePath(commPort()));
    if (!port_.open(QIODevice::ReadWrite))
        throw error(PortFault::CannotOpen, port_.errorString());
    port_.setFlowControl(QSerialPort::NoFlowControl);
}

void DevicePort::closeDevice() { port_.close(); }

void DevicePort::applySettings(const CommSettings& s)
{
    // Each setter runs only if the one before it succeeded, so errorString describes the first
    // setting the device refused. The data bit count is cast straight to the enum, whose values 5
    // to 8 equal the bit counts. Any stop-bit count other than 2 gives one stop bit.
    const bool ok = port_.setBaudRate(s.baud) && port_.setParity(parityOf(s.parity))
        && port_.setDataBits(static_cast<QSerialPort::DataBits>(s.dataBits))
        && port_.setStopBits(s.stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop);
    if (!ok)
        throw error(PortFault::SettingsRefused, port_.errorString(), s.text());
}

void DevicePort::raiseIfBroken()
{
    const auto e = port_.error();
    // A wait that times out leaves TimeoutError behind, and a timeout only means nothing arrived,
    // so it is cleared like no error at all.
    if (e == QSerialPort::NoError || e == QSerialPort::TimeoutError) {
        port_.clearError();
        return;
    }
    // The text is read before clearError resets the port's error state.
    const QString why = port_.errorString();
    port_.clearError();
    // These errors mean the device is gone or unusable, so the port is closed and later calls see
    // it closed.
    if (e == QSerialPort::ResourceError || e == QSerialPort::ReadError || e == QSerialPort::WriteError)
        port_.close();
    throw error(PortFault::DeviceFailed, why);
}

void DevicePort::pump()
{
    // A zero wait polls the device once without blocking.
    port_.waitForReadyRead(0);
    raiseIfBroken();
}

int DevicePort::inBufferCount()
{
    requireOpen("InBufferCount");
    pump();
    return static_cast<int>(port_.bytesAvailable());
}

int DevicePort::outBufferCount()
{
    requireOpen("OutBufferCount");
    return static_cast<int>(port_.bytesToWrite());
}

bool DevicePort::waitForInput(int msecs)
{
    requireOpen("Input");
    // Bytes already in Qt's buffer answer at once without touching the device. A negative wait
    // polls once.
    if (port_.bytesAvailable() > 0)
        return true;
    port_.waitForReadyRead(msecs < 0 ? 0 : msecs);
    raiseIfBroken();
    return port_.bytesAvailable() > 0;
}

void DevicePort::discardInput()
{
    // Polling first makes a device that has gone raise before anything is cleared.
    pump();
    port_.clear(QSerialPort::Input);
    raiseIfBroken();
}

void DevicePort::discardOutput()
{
    port_.clear(QSerialPort::Output);
    raiseIfBroken();
}

void DevicePort::writeBytes(const QByteArray& bytes)
{
    // A short write raises only if the port has an error set; otherwise the draining loop below
    // decides.
    if (port_.write(bytes) != bytes.size())
        raiseIfBroken();
    QElapsedTimer t;
    t.start();
    // The wait is taken in 100 ms steps, each followed by an error check. A device that takes
    // nothing fails after about 100 steps with WriteStalled.
    while (port_.bytesToWrite() > 0) {
        if (!port_.waitForBytesWritten(100))
            raiseIfBroken();
        if (t.elapsed() > kWriteLimitMs)
            throw error(PortFault::WriteStalled, QString());
    }
}

QByteArray DevicePort::readBytes(int max)
{
    // The device is polled only when Qt's buffer is empty. A max of 0 or less returns everything
    // buffered.
    if (port_.bytesAvailable() == 0)
        pump();
    return max > 0 ? port_.read(max) : port_.readAll();
}

} // namespace tovu::platform::serial
