// The device port on a pseudo-terminal: the master side stands in for the instrument.
#include "platform/serial/DevicePort.h"

#include <gtest/gtest.h>

#include "support/AppEnvironment.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

using namespace tovu::platform::serial;

TOVU_TEST_APPLICATION(QCoreApplication)

namespace {

// Opens a pseudo-terminal pair and puts the slave side in raw mode, so bytes pass without line
// editing or carriage-return translation. It then closes the slave and keeps only its path for the
// port to open. If openpty fails, master stays -1, which each test checks before going on.
struct Pty {
    int master = -1;
    QString slavePath;
    Pty()
    {
        int slave = -1;
        char name[256] = {};
        if (openpty(&master, &slave, name, nullptr, nullptr) != 0)
            return;
        termios t{};
        tcgetattr(slave, &t);
        cfmakeraw(&t);
        tcsetattr(slave, TCSANOW, &t);
        ::close(slave);  // the port opens its own descriptor; the master keeps the pty alive
        slavePath = QString::fromLocal8Bit(name);
        // A nonblocking master makes read return at once when nothing waits, so readAll can poll
        // instead of hanging.
        fcntl(master, F_SETFL, O_NONBLOCK);
    }
    ~Pty() { closeMaster(); }
    // Setting master to -1 makes a second call, and the destructor after an early close, do
    // nothing.
    void closeMaster()
    {
        if (master >= 0)
            ::close(master);
        master = -1;
    }
    QByteArray readAll()
    {
        QByteArray out;
        char buf[256];
        // Always polls 50 times and does not stop at the first bytes, so a reply written in pieces
        // is still gathered whole; an empty wait costs about 100 ms.
        for (int i = 0; i < 50; ++i) {
            const ssize_t n = ::read(master, buf, sizeof buf);
            if (n > 0)
                out.append(buf, n);
            else
                usleep(2000);
        }
        return out;
    }
};

// Only the lookup of key COM1 in section Ports yields the device path; every other lookup gets an
// empty string.
PortMap mapTo(const QString& path)
{
    return PortMap([path](const QString& section, const QString& key) {
        return section == QLatin1String("Ports") && key == QLatin1String("COM1") ? path : QString();
    });
}

} // namespace

TEST(DevicePortPty, TalksBothWaysThroughTheMappedDevice)
{
    Pty pty;
    ASSERT_GE(pty.master, 0);
    // The port keeps its default number, which the error test shows is 1, so the COM1 entry above
    // is the one used.
    DevicePort port(mapTo(pty.slavePath));
    port.setSettings(QStringLiteral("38400,N,8,1"));
    port.setPortOpen(true);
    ASSERT_TRUE(port.portOpen());

    termios t{};
    ASSERT_EQ(tcgetattr(pty.master, &t), 0);
    // Reading the speed back from the master side shows that the settings string reached the
    // terminal attributes.
    EXPECT_EQ(cfgetospeed(&t), static_cast<speed_t>(B38400));

    port.output("ARM\r");
    EXPECT_EQ(pty.readAll(), QByteArray("ARM\r"));

    ASSERT_EQ(::write(pty.master, "\x06\r", 2), 2);
    // With InputLen 1 each input() returns at most one byte, so the loop gathers the two bytes one
    // call at a time, giving up after 2 s.
    port.setInputLen(1);
    ASSERT_TRUE(port.waitForInput(1000));
    QByteArray got;
    QElapsedTimer timer;
    timer.start();
    while (got.size() < 2 && timer.elapsed() < 2000)
        got += port.input();
    EXPECT_EQ(got, QByteArray("\x06\r"));

    // Settings changed while the port is open are applied to the terminal at once, not at the next
    // open.
    port.setSettings(QStringLiteral("9600,N,8,1"));
    ASSERT_EQ(tcgetattr(pty.master, &t), 0);
    EXPECT_EQ(cfgetospeed(&t), static_cast<speed_t>(B9600));
    port.setPortOpen(false);
    EXPECT_FALSE(port.portOpen());
}

TEST(DevicePortPty, ADeviceThatCannotBeOpenedGivesOneErrorNamingItWithTheSystemsWords)
{
    // A missing device, and a device that is no serial port: both refuse to open, and the
    // error carries the port, the device and what the system said, for a message to word.
    for (const QString& path : {QStringLiteral("/dev/tovu-no-such-port"), QStringLiteral("/dev/null")}) {
        SCOPED_TRACE(path.toStdString());
        DevicePort port(mapTo(path));
        try {
            port.setPortOpen(true);
            FAIL() << "opened";
        } catch (const PortError& e) {
            EXPECT_EQ(e.fault(), PortFault::CannotOpen);
            EXPECT_EQ(e.commPort(), 1);
            EXPECT_EQ(e.devicePath(), path);
            EXPECT_EQ(e.device(), QStringLiteral("COM1 (%1)").arg(path));
            EXPECT_FALSE(e.systemText().isEmpty());
            EXPECT_TRUE(QString::fromStdString(e.what()).contains(e.systemText()));
        }
        EXPECT_FALSE(port.portOpen());
    }
}

// Once the master is closed the slave side fails, so the loop must end in a DeviceFailed PortError
// within 3 s; if it never raises, raised stays false.
TEST(DevicePortPty, AClosedFarEndIsAPortErrorNotAHang)
{
    Pty pty;
    ASSERT_GE(pty.master, 0);
    DevicePort port(mapTo(pty.slavePath));
    port.setPortOpen(true);
    pty.closeMaster();
    QElapsedTimer timer;
    timer.start();
    bool raised = false;
    try {
        while (timer.elapsed() < 3000) {
            port.waitForInput(50);
            port.input();
        }
    } catch (const PortError& e) {
        raised = true;
        EXPECT_EQ(e.fault(), PortFault::DeviceFailed) << e.what();
    }
    EXPECT_TRUE(raised);
}
