/*
 * These tests drive OpenComm, CloseComm, LinkSession and the baud-rate scan against the fixture's
 * scripted instrument and in-memory port, then check the port's transcript of opens, sent lines
 * and closes. Opening sends the ARM handshake and closing sends ALM. A refused ARM is retried once
 * after a close and reopen, while a silent one fails at once. The scan steps down from 115200,
 * reports through hooks that log captions, about-box events and status reads, and always leaves
 * the port closed.
 */
#include "LinkFixture.h"

#include "app/link/BaudScan.h"
#include "app/link/CommandPrimitive.h"
#include "app/link/Connection.h"

#include <cerrno>
#include <cstring>

using namespace tovu::link;
using namespace tovu::link::test;

using ConnectionTest = LinkFixture;

TEST_F(ConnectionTest, OpenAndCloseAreARMAndALMAroundThePort)
{
    EXPECT_EQ(OpenComm(ctx), QStringLiteral("SUCCESS"));
    EXPECT_TRUE(port.portOpen());
    // One byte must be waiting in the port's input after a successful open.
    EXPECT_EQ(port.inputLen(), 1);
    // Clearing the recorded waits here means the later check sees only the waits made during
    // CloseComm.
    pump.waits.clear();
    CloseComm(ctx);
    EXPECT_FALSE(port.portOpen());
    EXPECT_EQ(port.transcript(), (QStringList{"open 9600,N,8,1", "> ARM", "> ALM", "close"}));
    EXPECT_EQ(pump.waits, (std::vector<int>{500, 1000}));  // the pre-wait of ALM, then the closing wait
}

TEST_F(ConnectionTest, AFirstRefusedARMIsRetriedAfterClosingAndReopening)
{
    // Only the first ARM gets this refusal, so the retry gets the normal reply; the transcript
    // still shows the failed attempt's ALM and close before the reopen.
    instrument.once["ARM"].push_back(QByteArray(1, NAK) + '\r');
    EXPECT_EQ(OpenComm(ctx), QStringLiteral("SUCCESS"));
    EXPECT_EQ(port.transcript(), (QStringList{"open 9600,N,8,1", "> ARM", "> ALM", "close", "open 9600,N,8,1", "> ARM"}));
}

TEST_F(ConnectionTest, AHandshakeThatNeverSucceedsRaisesString566AndClosesThePort)
{
    // Two refusals cover both the first attempt and its single retry, so the handshake fails for
    // good.
    instrument.once["ARM"] = {QByteArray(1, NAK) + '\r', QByteArray(1, NAK) + '\r'};
    const LinkError e = expectLinkError([&] { OpenComm(ctx); }, LinkErrorKind::Handshake);
    // The error's number, source and table sentence are all pinned exactly.
    EXPECT_EQ(e.Number(), -2147220502);
    EXPECT_EQ(e.Source(), QStringLiteral("OpenComm"));
    EXPECT_EQ(e.Description(), QStringLiteral("string 566"));
    EXPECT_FALSE(port.portOpen());

    // A silent instrument fails at once: no retry.
    port.clearTranscript();
    // With no reply to ARM the port is closed without sending ALM, so ARM is the only line sent.
    instrument.silent << "ARM";
    expectLinkError([&] { OpenComm(ctx); }, LinkErrorKind::Handshake);
    EXPECT_EQ(port.sentLines(), QStringList{QStringLiteral("ARM")});
    EXPECT_FALSE(port.portOpen());
}

TEST_F(ConnectionTest, APortThatCannotBeOpenedIsOneErrorNamingTheDevice)
{
    // The failing port's number appears in brackets in the error's description.
    port.setCommPort(4);
    port.setOpenFails(true);
    const LinkError e = expectLinkError([&] { OpenComm(ctx); }, LinkErrorKind::PortFailure);
    EXPECT_EQ(e.Source(), QStringLiteral("OpenComm"));
    // The table's sentence names the port and its device; the system's own words follow.
    EXPECT_EQ(e.Description(), QStringLiteral("string 6400 [4] [memory]: ") + QString::fromLocal8Bit(std::strerror(ENOENT)));
}

TEST_F(ConnectionTest, CloseOnAClosedPortOpensItToSendALM)
{
    // Nothing was open, yet the port is opened at 9600 just to send ALM and is then closed.
    CloseComm(ctx);
    EXPECT_EQ(port.transcript(), (QStringList{"open 9600,N,8,1", "> ALM", "close"}));
}

TEST_F(ConnectionTest, CloseNeverRaisesAndAlwaysEndsClosed)
{
    // Three failure paths follow: a silent ALM, a port that will not open, and a cancelled
    // context. Each one must end with the port closed and nothing thrown.
    openPort();
    instrument.silent << "ALM";
    CloseComm(ctx);  // a silent instrument
    EXPECT_FALSE(port.portOpen());
    port.setOpenFails(true);
    CloseComm(ctx);  // a port that cannot even be opened
    EXPECT_FALSE(port.portOpen());
    port.setOpenFails(false);
    ctx.Active = false;
    port.clearTranscript();
    CloseComm(ctx);  // cancelled: "ALM" goes out raw
    EXPECT_EQ(port.transcript(), (QStringList{"open 9600,N,8,1", "> ALM", "close"}));
}

TEST_F(ConnectionTest, SessionClosesWhenAnErrorLeavesItsScope)
{
    // The silent RGN makes WriteComm throw, and the session's destructor still sends ALM and
    // closes while the error unwinds.
    instrument.silent << "RGN";
    EXPECT_THROW(
        {
            LinkSession session(ctx);
            WriteComm(ctx, QStringLiteral("RGN"), QString());
        },
        LinkError);
    EXPECT_FALSE(port.portOpen());
    EXPECT_EQ(port.sentLines(), (QStringList{"ARM", "RGN", "ALM"}));
}

// Collects what the scan's hooks report, so a test can compare captions, show/hide order and the
// number of status reads.
struct ScanLog {
    QStringList captions;
    QStringList events;
    int statusReads = 0;
};

// The hooks capture log by reference, so the log must outlive the scan. The optional status
// callback runs inside each status read, after the count is bumped.
BaudScanHooks hooksFor(ScanLog& log, const std::function<void()>& status = {})
{
    BaudScanHooks h;
    h.applicationTitle = QStringLiteral("TOVU");
    h.showAbout = [&log] { log.events << QStringLiteral("show"); };
    h.hideAbout = [&log] { log.events << QStringLiteral("hide"); };
    h.setAboutCaption = [&log](const QString& c) { log.captions << c; };
    h.statusRead = [&log, status] {
        ++log.statusReads;
        if (status)
            status();
    };
    return h;
}

using BaudScanTest = LinkFixture;

TEST_F(BaudScanTest, AnInstrumentAnsweringOnlyAt38400)
{
    // Only 38400 replies, so 115200 and 57600 must be tried and given up first.
    instrument.answeringRates = {QStringLiteral("38400")};
    ScanLog log;
    // The status read opens and closes its own connection, as the main window's does.
    const ScanOutcome outcome = scan_baudrate(ctx, hooksFor(log, [this] {
                                                   OpenComm(ctx);
                                                   WriteCommSpecial(ctx, QStringLiteral("AMD"));
                                                   CloseComm(ctx);
                                               }));
    EXPECT_EQ(outcome, ScanOutcome::Answered);
    EXPECT_EQ(log.captions, (QStringList{"About TOVU... SCANNING 115K2", "About TOVU... SCANNING 57K6",
                                         "About TOVU... SCANNING 38K4", "About TOVU"}));
    EXPECT_EQ(log.events, (QStringList{"show", "hide"}));
    // The status read happens once, and only at the rate that answered.
    EXPECT_EQ(log.statusReads, 1);
    EXPECT_EQ(port.settings(), QStringLiteral("38400,N,8,1"));
    EXPECT_FALSE(port.portOpen());
    // The wire: at each silent rate an ARM, then the closing ALM; at 38400 the handshake,
    // the short ARM, the status read's own connection, the short ALM (on the port the
    // status read closed, so it fails quietly) and the closing ALM.
    EXPECT_EQ(port.transcript(),
              (QStringList{"open 115200,N,8,1", "> ARM", "close", "open 115200,N,8,1", "> ALM", "close",
                           "open 57600,N,8,1",  "> ARM", "close", "open 57600,N,8,1",  "> ALM", "close",
                           "open 38400,N,8,1",  "> ARM", "> ARM", "> ARM", "> AMD", "> ALM", "close",
                           "open 38400,N,8,1",  "> ALM", "close"}));
}

TEST_F(BaudScanTest, NoInstrumentLeavesTheFallbackRateSilently)
{
    // Scanning 1200 never produces a reply: six captions go by, the fifth naming 9K6, and no
    // status read is made.
    instrument.answeringRates = {QStringLiteral("1200")};
    ScanLog log;
    EXPECT_EQ(scan_baudrate(ctx, hooksFor(log)), ScanOutcome::NoAnswer);
    EXPECT_EQ(log.captions.size(), 6);
    EXPECT_EQ(log.captions[4], QStringLiteral("About TOVU... SCANNING 9K6"));
    EXPECT_EQ(log.statusReads, 0);
    EXPECT_EQ(log.events, (QStringList{"show", "hide"}));
    // When nothing answers, the port is left at 115200.
    EXPECT_EQ(port.settings(), QStringLiteral("115200,N,8,1"));
    EXPECT_FALSE(port.portOpen());
}

TEST_F(BaudScanTest, APortThatCannotOpenIsScannedQuietly)
{
    // A port that cannot open gives PortUnavailable without raising, and no status read is made.
    port.setOpenFails(true);
    ScanLog log;
    EXPECT_EQ(scan_baudrate(ctx, hooksFor(log)), ScanOutcome::PortUnavailable);
    EXPECT_EQ(log.statusReads, 0);
    EXPECT_EQ(port.settings(), QStringLiteral("115200,N,8,1"));
}

TEST_F(BaudScanTest, BaudWritecommGivesUpAfterFifteenPolls)
{
    openPort();
    // An acknowledgement returns "ACK" and a refusal returns a single space. Silence returns
    // "ERROR", or the caller's default when one is given.
    EXPECT_EQ(Baud_Writecomm(ctx, QStringLiteral("ARM"), QString()), QStringLiteral("ACK"));
    instrument.once["ARM"].push_back(QByteArray(1, NAK) + '\r');
    EXPECT_EQ(Baud_Writecomm(ctx, QStringLiteral("ARM"), QString()), QStringLiteral(" "));
    instrument.silent << "ARM";
    EXPECT_EQ(Baud_Writecomm(ctx, QStringLiteral("ARM"), QString()), QStringLiteral("ERROR"));
    EXPECT_EQ(Baud_Writecomm(ctx, QStringLiteral("ARM"), QStringLiteral("N/A")), QStringLiteral("N/A"));
    // A late reply (after fifteen immediate polls) still counts as none; the rate is kept.
    instrument.silent.clear();
    // The override answers every line with twenty filler bytes before the acknowledgement, so the
    // reply lands past the fifteen polls.
    instrument.override_ = [](const QByteArray&) { return QByteArray(20, 'x') + ACK + '\r'; };
    EXPECT_EQ(Baud_Writecomm(ctx, QStringLiteral("ARM"), QString()), QStringLiteral("ERROR"));
}
