/*
 * Tests the in-memory serial port, where feed() puts bytes in the input buffer as if a device had
 * sent them. A closed port raises errors that name the device as COMn (memory), and InputLen caps
 * how many bytes each input() returns. A responder callback answers each line ended by a carriage
 * return, and a transcript records opens, settings, lines sent and closes. A wait calls the idle
 * hook only while nothing is buffered, and faultOf checks that each failure tried raises a
 * PortError carrying its PortFault.
 */
#include "platform/serial/MemoryPort.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tovu::platform::serial;

TEST(MemoryPort, UsingAClosedPortFailsNamingTheDevice)
{
    MemoryPort port;
    // The number can be changed while the port is closed, and it shows in the device name of the
    // error.
    port.setCommPort(3);
    try {
        port.output("ARM\r");
        FAIL() << "no error";
    } catch (const PortError& e) {
        EXPECT_EQ(e.device(), QStringLiteral("COM3 (memory)"));
    }
    // Input and clearing the buffer fail on a closed port as well, not only output.
    EXPECT_THROW(port.input(), PortError);
    EXPECT_THROW(port.setInBufferCount(0), PortError);
}

TEST(MemoryPort, InputLenBoundsEachRead)
{
    MemoryPort port;
    port.setPortOpen(true);
    port.feed("AB\r");
    port.setInputLen(1);
    EXPECT_EQ(port.inBufferCount(), 3);
    EXPECT_EQ(port.input(), QByteArray("A"));
    EXPECT_EQ(port.input(), QByteArray("B"));
    // InputLen 0 lifts the cap, so the remaining "\r" comes whole; an empty buffer then gives an
    // empty array, not an error.
    port.setInputLen(0);
    EXPECT_EQ(port.input(), QByteArray("\r"));
    EXPECT_EQ(port.input(), QByteArray());
}

TEST(MemoryPort, ResponderAnswersEachLineAndTheTranscriptKeepsPortChanges)
{
    MemoryPort port;
    // The responder gets the line without its carriage return and the port itself, so it can feed
    // a reply.
    port.setResponder([](MemoryPort& p, const QByteArray& line) {
        if (line == "ARM")
            p.feed("\x06\r");
    });
    // Settings made before opening go into the "open" entry of the transcript, not an entry of
    // their own.
    port.setSettings(QStringLiteral("38400,N,8,1"));
    port.setPortOpen(true);
    port.output("AR");
    EXPECT_EQ(port.inBufferCount(), 0);  // nothing until the carriage return
    port.output("M\r");
    EXPECT_EQ(port.input(), QByteArray("\x06\r"));
    port.setSettings(QStringLiteral("9600,N,8,1"));
    // The control byte 0x15 shows in the transcript and sentLines as <21>, its decimal value.
    port.output(QByteArray("X\x15\r"));
    // Clearing the input buffer leaves no entry in the transcript.
    port.setInBufferCount(0);
    port.setPortOpen(false);
    EXPECT_EQ(port.transcript(), (QStringList{"open 38400,N,8,1", "> ARM", "settings 9600,N,8,1", "> X<21>", "close"}));
    EXPECT_EQ(port.sentLines(), (QStringList{"ARM", "X<21>"}));
}

TEST(MemoryPort, WaitCallsTheIdleHookOnlyWhenNothingWaits)
{
    MemoryPort port;
    port.setPortOpen(true);
    int idled = 0;
    // Trace: the first two waits find nothing, call the hook, and return false with idled at 10
    // and 20. The third reaches 30, feeds "x" and returns true. The fourth sees "x" still unread
    // and skips the hook, so idled stays 30.
    port.setIdleHook([&](int ms) {
        idled += ms;
        if (idled >= 30)
            port.feed("x");
    });
    EXPECT_FALSE(port.waitForInput(10));
    EXPECT_FALSE(port.waitForInput(10));
    EXPECT_TRUE(port.waitForInput(10));
    EXPECT_TRUE(port.waitForInput(10));
    EXPECT_EQ(idled, 30);
}

// The fault of a call that must raise.
PortFault faultOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const PortError& e) {
        return e.fault();
    }
    ADD_FAILURE() << "no PortError";
    return PortFault::WriteStalled;
}

TEST(MemoryPort, EachFailureIsAPortErrorWithItsFault)
{
    MemoryPort port;
    port.setCommPort(2);
    // With opening set to fail, the open raises CannotOpen and the port stays closed.
    port.setOpenFails(true);
    EXPECT_EQ(faultOf([&] { port.setPortOpen(true); }), PortFault::CannotOpen);
    EXPECT_FALSE(port.portOpen());
    EXPECT_EQ(faultOf([&] { port.input(); }), PortFault::Closed);
    port.setOpenFails(false);
    port.setPortOpen(true);
    EXPECT_EQ(faultOf([&] { port.setCommPort(3); }), PortFault::PortIsOpen);
    EXPECT_EQ(faultOf([&] { port.setSettings(QStringLiteral("bad")); }), PortFault::InvalidSettings);
    // After disconnect, the next input raises DeviceFailed and the port counts as closed.
    port.disconnect();
    EXPECT_EQ(faultOf([&] { port.input(); }), PortFault::DeviceFailed);
    EXPECT_FALSE(port.portOpen());
    // Port number 0 is refused, and the number set before, 2, is kept.
    EXPECT_EQ(faultOf([&] { port.setCommPort(0); }), PortFault::InvalidPortNumber);
    EXPECT_EQ(port.commPort(), 2);
}
