/*
 * Tests the link's command primitive: decodeReply turns a status and a data line into answer text,
 * WriteComm sends one command and decodes its reply, and WriteCommSpecial returns the raw reply
 * line. The WriteComm tests run on LinkFixture's memory port and virtual clock. The instrument's
 * once, silent and override_ hooks script the replies, clock.sleeps and pump.waits record the
 * pauses, and sent() and the port's transcript show what went out. Each failure is checked as one
 * LinkError, by kind, number, source and description: cancelling through ctx.Active, silence,
 * endless noise, a late or partial reply, and a lost or closed port.
 */
#include "LinkFixture.h"

#include "app/link/CommandPrimitive.h"

using namespace tovu::link;
using namespace tovu::link::test;

namespace {
// The link's own error texts in English, as the program's table has them.
const StringTable kStrings;
} // namespace

TEST(DecodeReply, StatusBytesAndDataFields)
{
    // One decodeReply call: the status text, the data line, and the text it must return.
    struct Case {
        const char* status;
        const char* data;
        const char* expected;
    };
    // The field after the first comma is the answer, and only up to the next comma: "A,B,C" gives
    // "B". A status shows only when the data has no field. With no field and no status ("AB", "",
    // "GN,") the answer is four spaces.
    const Case cases[] = {
        {"ACK", "", "ACK"},     {"", "X,12.5", "12.5"}, {"", "A,B,C", "B"},   {"", "AB", "    "},
        {"NACK", "AB", "NACK"}, {"", "", "    "},       {"ACK", "GN,40", "40"}, {"", "GN,", "    "},
    };
    const QString cmd = QStringLiteral("RGN");
    for (const Case& c : cases)
        EXPECT_EQ(decodeReply(kStrings, cmd, QString::fromLatin1(c.status), QString::fromLatin1(c.data)), QString::fromLatin1(c.expected))
            << c.status << "|" << c.data;
    // With the trailing true, everything after the first comma is kept, commas included.
    EXPECT_EQ(decodeReply(kStrings, cmd, QString(), QStringLiteral("NN,weld 3, root"), true), QStringLiteral("weld 3, root"));
}

TEST(DecodeReply, NoiseIsABadReply)
{
    const QString cmd = QStringLiteral("RGN");
    // Unlike "AB" above, each of these is refused: a bare number with no key, bytes outside plain
    // text, and a control byte inside the field.
    for (const QString& noise : {QStringLiteral("12.5"), QString::fromLatin1("\x81\xF0\xC3"), QStringLiteral("GN,4\x01" "0")}) {
        try {
            decodeReply(kStrings, cmd, QString(), noise);
            ADD_FAILURE() << noise.toStdString();
        } catch (const LinkError& e) {
            EXPECT_EQ(e.kind(), LinkErrorKind::BadReply);
            EXPECT_EQ(e.Source(), QStringLiteral("WriteComm"));
            EXPECT_TRUE(e.Description().startsWith(QStringLiteral("Invalid reply to RGN: ")));
        }
    }
}

using WriteCommTest = LinkFixture;

std::string MemoryPortPrintable(const QByteArray& bytes)
{
    // Printable form of raw bytes, so a trace can show status bytes.
    return tovu::platform::serial::MemoryPort::printable(bytes).toStdString();
}

TEST_F(WriteCommTest, DecodesEachReplyShape)
{
    openPort();
    // Each reply is queued once for RGN. The status bytes read as "ACK", "NACK" and "N/A", and a
    // bare carriage return reads as four spaces.
    const std::pair<QByteArray, const char*> cases[] = {
        {QByteArray(1, ACK) + '\r', "ACK"},
        {QByteArray(1, NAK) + '\r', "NACK"},
        {QByteArray(1, NA) + '\r', "N/A"},
        {"GN,12.5\r", "12.5"},
        {"\r", "    "},
        {QByteArray(1, NAK) + QByteArray(1, ACK) + '\r', "ACK"},  // the later status byte counts
    };
    for (const auto& [bytes, expected] : cases) {
        instrument.once["RGN"].push_back(bytes);
        EXPECT_EQ(WriteComm(ctx, QStringLiteral("RGN"), QString()), QString::fromLatin1(expected));
    }
}

TEST_F(WriteCommTest, AnArgumentNAIsNeverSent)
{
    openPort();
    // The "N/A" argument comes straight back as the answer, so only the second WGN appears in
    // sent().
    EXPECT_EQ(WriteComm(ctx, QStringLiteral("WGN"), QStringLiteral("N/A")), QStringLiteral("N/A"));
    EXPECT_EQ(WriteComm(ctx, QStringLiteral("WGN"), QString()), QStringLiteral("ACK"));
    EXPECT_EQ(sent(), QStringList{QStringLiteral("WGN")});
}

TEST_F(WriteCommTest, WaitsBeforeCommandsAsTheInstrumentNeeds)
{
    openPort();
    // An ordinary command is preceded by a 50 ms clock sleep and no pump wait.
    WriteComm(ctx, QStringLiteral("RGN"), QString());
    EXPECT_TRUE(pump.waits.empty());
    EXPECT_EQ(clock.sleeps, std::vector<int>{50});
    for (const char* cmd : {"ARM", "ALM", "AMF"}) {
        // Cleared each time, so the list holds exactly the one 500 ms wait of this command.
        pump.waits.clear();
        WriteComm(ctx, QString::fromLatin1(cmd), QString());
        EXPECT_EQ(pump.waits, std::vector<int>{500}) << cmd;
    }
}

// A reply an earlier command got after its timeout may arrive while the link pauses before
// the next command: it is discarded, never read as the next command's answer.
TEST_F(WriteCommTest, BytesArrivingInThePauseBeforeACommandAreNotItsReply)
{
    openPort();
    for (const QByteArray& late : {QByteArray("GN,40.0\r"), QByteArray(1, NAK) + '\r', QByteArray(1, ACK) + '\r'}) {
        SCOPED_TRACE(MemoryPortPrintable(late));
        bool fed = false;
        // Feeds the stale reply at the first clock advance, which falls in the pause before RVL
        // goes out. The fed flag keeps it to one feed per case.
        clock.onAdvance = [&] {
            if (!fed) {
                fed = true;
                port.feed(late);
            }
        };
        instrument.once["RVL"].push_back("VL,5920\r");
        EXPECT_EQ(WriteComm(ctx, QStringLiteral("RVL"), QString()), QStringLiteral("5920"));
        clock.onAdvance = nullptr;
        EXPECT_TRUE(fed) << "fed while the link paused";
    }
}

TEST_F(WriteCommTest, SilenceRaisesTheTimeoutWithExactSourceAndText)
{
    openPort();
    instrument.silent << "RGN" << "WGN";
    const auto start = clock.now;
    const LinkError e = expectLinkError([&] { WriteComm(ctx, QStringLiteral("RGN"), QString()); }, LinkErrorKind::Timeout);
    // Silence on RGN ends after the 20 s timeout, allowing 100 ms of slack.
    EXPECT_EQ(e.Number(), -2147220503);
    EXPECT_EQ(e.Source(), QStringLiteral("WriteComm"));
    EXPECT_EQ(e.Description(), QStringLiteral("Communication error executing RGN"));
    EXPECT_GE(clock.now - start, 20000);
    EXPECT_LT(clock.now - start, 20100);

    const auto start2 = clock.now;
    // The 0.5 given to WGN brings the wait under 700 ms. The description joins the command and its
    // trimmed argument: " 40" becomes "WGN 40".
    const LinkError e2 = expectLinkError([&] { WriteComm(ctx, QStringLiteral("WGN"), QStringLiteral(" 40"), 0.5); },
                                         LinkErrorKind::Timeout);
    EXPECT_EQ(e2.Description(), QStringLiteral("Communication error executing WGN 40"));
    EXPECT_LT(clock.now - start2, 700);
}

TEST_F(WriteCommTest, EndlessNoiseRunsOutOfTimeLikeSilence)
{
    openPort();
    // Every idle step adds three more bytes without a carriage return. The read must still end at
    // its timeout rather than keep reading.
    instrument.override_ = [this](const QByteArray&) {
        // A stream without carriage returns that keeps coming while the link waits.
        port.setIdleHook([this](int ms) {
            clock.advance(ms);
            port.feed("\x55\xAA\x13");
        });
        return QByteArray("\xFF\xFE");
    };
    expectLinkError([&] { WriteComm(ctx, QStringLiteral("RGN"), QString()); }, LinkErrorKind::Timeout);
}

// The program can stall between sending a command and reading its reply (a long repaint,
// a machine busy with other programs). A reply that had arrived whole meanwhile answers the
// command, however far past its timeout the reader comes to it; one whose carriage return
// had not arrived has run out of time.
TEST_F(WriteCommTest, AReplyThatHadArrivedWholeCountsHoweverLateItIsRead)
{
    struct Case {
        const char* name;
        QByteArray reply;                // fed as the command goes out
        std::function<QString()> exchange;
        const char* expected;            // nullptr: a timeout
    };
    const Case cases[] = {
        {"data reply", "GN,40.5\r", [&] { return WriteComm(ctx, QStringLiteral("RGN"), QString()); }, "40.5"},
        {"status byte", QByteArray(1, ACK) + '\r', [&] { return WriteComm(ctx, QStringLiteral("ARM"), QString(), 0.5); }, "ACK"},
        {"completion", QByteArray(1, ACK) + '\r', [&] { return WriteComm(ctx, QStringLiteral("ADP"), QString()); }, "ACK"},
        {"raw list", "RP,10,20,30,40\r", [&] { return WriteCommSpecial(ctx, QStringLiteral("RRP")); }, "RP,10,20,30,40"},
        {"no line end", "GN,40.5", [&] { return WriteComm(ctx, QStringLiteral("RGN"), QString()); }, nullptr},
        {"raw, no line end", "RP,10,20", [&] { return WriteCommSpecial(ctx, QStringLiteral("RRP")); }, nullptr},
    };
    openPort();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Captures this case by reference, and the case outlives its own exchange.
        instrument.override_ = [&](const QByteArray&) { return c.reply; };
        // The yield right after the command went out stalls a minute: past every timeout.
        pump.onYield = [&](int) { clock.advance(60000); };
        if (c.expected)
            EXPECT_EQ(c.exchange(), QString::fromLatin1(c.expected));
        else
            expectLinkError([&] { c.exchange(); }, LinkErrorKind::Timeout);
        pump.onYield = nullptr;
    }
}

TEST_F(WriteCommTest, CompletionCommandsGetGraceButOnlyAReplyCountsAsDone)
{
    openPort();
    // A late acknowledgement inside the grace is accepted.
    instrument.silent << "ADP";
    int idle = 0;
    // ADP gets no reply. The ACK is fed in the one idle step whose running total first reaches 25
    // s: past the 20 s of an ordinary command, inside the completion grace.
    port.setIdleHook([&](int ms) {
        clock.advance(ms);
        idle += ms;
        if (idle >= 25000 && idle < 25000 + ms)
            port.feed(QByteArray(1, ACK) + '\r');
    });
    EXPECT_EQ(WriteComm(ctx, QStringLiteral("ADP"), QString()), QStringLiteral("ACK"));

    // No reply at all is a timeout after 30 s, not an acknowledgement.
    port.setIdleHook([&](int ms) { clock.advance(ms); });
    instrument.silent << "ADA";
    const auto start = clock.now;
    const LinkError e = expectLinkError([&] { WriteComm(ctx, QStringLiteral("ADA"), QString()); }, LinkErrorKind::Timeout);
    EXPECT_EQ(e.Description(), QStringLiteral("Communication error executing ADA"));
    EXPECT_GE(clock.now - start, 30000);
    EXPECT_LT(clock.now - start, 30100);
}

TEST_F(WriteCommTest, CancelSendsALMClosesThePortAndSendsNothingElse)
{
    openPort();
    // Cleared before the call: the command is never sent. Only ALM goes out, and the port is
    // closed.
    ctx.Active = false;
    const LinkError e = expectLinkError([&] { WriteComm(ctx, QStringLiteral("RGN"), QString()); }, LinkErrorKind::Cancelled);
    EXPECT_EQ(e.Number(), -2147220500);
    EXPECT_EQ(e.Source(), QStringLiteral("Transfer Error:"));
    EXPECT_EQ(e.Description(), QStringLiteral("Transfer Interrupted By User "));
    EXPECT_EQ(sent(), QStringList{QStringLiteral("ALM")});
    EXPECT_FALSE(port.portOpen());
    EXPECT_EQ(port.transcript().last(), QStringLiteral("close"));
}

TEST_F(WriteCommTest, CancelStopsARawExchangeToo)
{
    openPort();
    ctx.Active = false;
    expectLinkError([&] { WriteCommSpecial(ctx, QStringLiteral("RRP")); }, LinkErrorKind::Cancelled);
    EXPECT_EQ(sent(), QStringList{QStringLiteral("ALM")});
    EXPECT_FALSE(port.portOpen());
}

TEST_F(WriteCommTest, CancelClickedDuringAnExchangeStopsTheNextCommand)
{
    openPort();
    // The command already on the wire still returns its answer. The cancel only takes effect at
    // the next WriteComm.
    pump.onYield = [&](int) { ctx.Active = false; };  // the user clicks while the reply is awaited
    EXPECT_EQ(WriteComm(ctx, QStringLiteral("RGN"), QString()), QStringLiteral("0"));
    pump.onYield = nullptr;
    expectLinkError([&] { WriteComm(ctx, QStringLiteral("RDT"), QString()); }, LinkErrorKind::Cancelled);
    // RDT never reaches the port: after RGN only the closing ALM is sent.
    EXPECT_EQ(sent(), (QStringList{QStringLiteral("RGN"), QStringLiteral("ALM")}));
}

TEST_F(WriteCommTest, SpecialReturnsTheRawLineAndTimesOutEvenForLists)
{
    openPort();
    // The raw line keeps the NAK byte inside it. Only the carriage return is dropped.
    instrument.once["AMD"].push_back(QByteArray("ID") + NAK + "X\r");
    EXPECT_EQ(WriteCommSpecial(ctx, QStringLiteral("AMD")), QStringLiteral("ID\x15X"));
    EXPECT_TRUE(clock.sleeps.empty());  // no command gap for the raw exchange

    // A list cut short is no list: the slot tests would take missing slots for empty ones.
    instrument.once["APL"].push_back("APL,1,2,3");  // no carriage return ever comes
    const auto start = clock.now;
    const LinkError e = expectLinkError([&] { WriteCommSpecial(ctx, QStringLiteral("APL")); }, LinkErrorKind::Timeout);
    EXPECT_EQ(e.Source(), QStringLiteral("WriteCommSpecial"));
    EXPECT_EQ(e.Description(), QStringLiteral("Communication error executing APL"));
    EXPECT_GE(clock.now - start, 35000);

    instrument.silent << "AMD";
    // The argument's leading space is trimmed in the description, as with WriteComm.
    const LinkError e2 = expectLinkError([&] { WriteCommSpecial(ctx, QStringLiteral("AMD"), QStringLiteral(" x")); },
                                         LinkErrorKind::Timeout);
    EXPECT_EQ(e2.Description(), QStringLiteral("Communication error executing AMD x"));
}

TEST_F(WriteCommTest, ALostDeviceIsOneLinkErrorAndThePortIsClosed)
{
    openPort();
    // The device is lost as the command is received: one PortFailure, and the port ends closed.
    instrument.override_ = [this](const QByteArray&) {
        port.disconnect();
        return QByteArray();
    };
    const LinkError e = expectLinkError([&] { WriteComm(ctx, QStringLiteral("RGN"), QString()); }, LinkErrorKind::PortFailure);
    EXPECT_EQ(e.Source(), QStringLiteral("WriteComm"));
    // The instrument and its device, not the system's words for the failure.
    EXPECT_EQ(e.Description(), QStringLiteral("string 6150 [1] [memory]"));
    EXPECT_FALSE(port.portOpen());
}

TEST_F(WriteCommTest, AClosedPortIsALinkErrorNotACrash)
{
    // openPort was never called. Both primitives raise PortFailure with the same device text.
    const LinkError e = expectLinkError([&] { WriteComm(ctx, QStringLiteral("RGN"), QString()); }, LinkErrorKind::PortFailure);
    EXPECT_EQ(e.Description(), QStringLiteral("string 6150 [1] [memory]"));
    expectLinkError([&] { WriteCommSpecial(ctx, QStringLiteral("AMD")); }, LinkErrorKind::PortFailure);
}
