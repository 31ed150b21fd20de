// The link end to end against the instrument simulator on a pseudo-terminal.
#include "SimLink.h"
#include "support/AppEnvironment.h"

#include "app/items/RecordFields.h"
#include "platform/text/NumberText.h"
#include "app/link/BaudScan.h"
#include "app/link/CommandPrimitive.h"
#include "app/link/Connection.h"
#include "app/link/CurvesAndWaveforms.h"
#include "app/link/LinkError.h"
#include "app/link/ModelIdentification.h"
#include "app/link/ParameterGroups.h"
#include "app/link/RecordTransfer.h"
#include "app/link/SlotOperations.h"

#include <QElapsedTimer>
#include <random>
#include <utility>
#include <gtest/gtest.h>

using namespace tovu::link;
using namespace tovu::link::test;

// Every test here runs the link's real event pump over a pseudo-terminal; the Qt application
// object that pump works through comes from this macro.
TOVU_TEST_APPLICATION(QCoreApplication)

namespace {

// SimLink applies this factor to the link's clock and to the simulator's own waits alike, but a
// wait for a reply never drops below kLeastReplyWaitMs of real time, so a half-second handshake
// keeps its half second.
constexpr double kScale = 0.1;  // every wait and timeout ten times shorter

// Each test builds its own simulator and link through make(), so no test inherits another's
// instrument memory, faults or transcript.
struct SimTest : ::testing::Test {
    void SetUp() override
    {
        if (externalPort())
            GTEST_SKIP() << "needs the simulator in this process (its fault injection, its memory to compare with); on TOVU_TEST_PORT the OnTheLine test runs the transfers";
    }
    // A simulator that fails to start is only an expectation failure, not a fatal one: the test
    // goes on with a link whose started flag is false, and its later checks fail with the start
    // error already printed.
    std::unique_ptr<SimLink> make(tovu::sim::SimOptions o = {})
    {
        auto link = std::make_unique<SimLink>(std::move(o), kScale);
        EXPECT_TRUE(link->started) << link->startError.toStdString();
        return link;
    }
};

// Takes a rule written as command, kind and numbers separated by colons, as in "RTD:garbage:1:6";
// the parsed optional is dereferenced unchecked, so every text passed here has to parse.
tovu::sim::FaultRule fault(const char* text) { return *tovu::sim::parseFault(text); }

} // namespace

TEST_F(SimTest, TheScanFindsTheOnlyRateTheInstrumentAnswersAt)
{
    tovu::sim::SimOptions o;
    // The simulator answers only at 38400 baud while the port starts at 9600, so the scan has to
    // find the rate rather than keep the one it was given.
    o.baud = 38400;
    // Wrong rates reply with noise instead of silence, so a rate counts only when a real
    // identification comes back, not just any bytes.
    o.mismatch = tovu::sim::MismatchMode::Garbage;  // noise at the wrong rates
    auto link = make(o);
    LinkContext& ctx = *link->ctx;
    link->port->setSettings(QStringLiteral("9600,N,8,1"));
    int model = -1;
    QStringList captions;
    BaudScanHooks hooks;
    hooks.applicationTitle = QStringLiteral("TOVU");
    hooks.setAboutCaption = [&](const QString& c) { captions << c; };
    // The scan calls this hook as its probe at each rate; the model stays -1 unless some probe got
    // an answer.
    hooks.statusRead = [&] {
        OpenComm(ctx);
        model = GetInstrumentModel(ctx, 0);
        CloseComm(ctx);
    };
    scan_baudrate(ctx, hooks);
    // The port is left at the rate that answered, not back at its starting 9600.
    EXPECT_EQ(link->port->settings(), QStringLiteral("38400,N,8,1"));
    EXPECT_EQ(model, 21);
    // One caption per rate tried, fastest first, stopping at 38K4 where the instrument answered;
    // the plain title comes back at the end.
    EXPECT_EQ(captions, (QStringList{"About TOVU... SCANNING 115K2", "About TOVU... SCANNING 57K6",
                                     "About TOVU... SCANNING 38K4", "About TOVU"}));
    EXPECT_FALSE(link->port->portOpen());
    // Identifying model 21 also set the store's ALog limit, so this checks that the scan's probe
    // fed the store and did not just read a model number.
    EXPECT_EQ(ctx.store.MaxALogs, 800);
}

TEST_F(SimTest, AWholeRecordReadHoldsWhatTheInstrumentHolds)
{
    auto link = make();
    LinkContext& ctx = *link->ctx;
    // The panel read runs inside a session, and the record transfer inside its own scope, which
    // closes before the comparison starts.
    LinkSession session(ctx);
    GetInstrumentModel(ctx, 0);
    {
        TransferScope transfer(ctx);
        ReadPanelSettings(ctx, 0);
    }
    // A copy of the simulator's live settings, taken after the read, is what each field of work
    // item 0 is compared with.
    const auto live = link->sim->state().live;
    const auto& r = ctx.store.workItem(0);
    int compared = 0;
    // Without points the link marks the point settings as no curve ("-999") and leaves DB.
    const QStringList noCurve = {"DR", "DD", "DB", "YR", "YD"};
    // Codes the simulator holds no value for are skipped, so only parameters both sides know are
    // compared.
    for (const QString& code : groupParameterCodes()) {
        const auto it = live.values.find(code.toStdString());
        if (it == live.values.end())
            continue;
        if (noCurve.contains(code) && (live.dacPoints.empty() || live.tcgPoints.empty()))
            continue;
        const QString got = tovu::items::fieldByInstrumentCode(code.toStdString())->text(r.settings());
        if (code.startsWith(QLatin1Char('N')))  // notes read blank-padded to their field length
            EXPECT_EQ(got.trimmed(), QString::fromStdString(it->second).trimmed()) << code.toStdString();
        else
            EXPECT_EQ(got, QString::fromStdString(it->second)) << code.toStdString();
        ++compared;
    }
    // With many codes skipped, this floor keeps the test from passing on a near-empty comparison.
    EXPECT_GT(compared, 60);
    EXPECT_EQ(r.ModelIndex, 21);
    EXPECT_EQ(r.DataVersion, 3);
    EXPECT_EQ(r.DacPresent, !live.dacPoints.empty());
}

TEST_F(SimTest, ARecordWrittenIsTheInstrumentsSetUpAndReadsBackTheSame)
{
    auto link = make();
    LinkContext& ctx = *link->ctx;
    LinkSession session(ctx);
    ReadPanelSettings(ctx, 0);
    // Work item 1 starts as an exact copy of what was read, so the only differences sent to the
    // instrument are the fields edited below.
    ctx.store.WorkItems[1] = ctx.store.workItem(0);
    auto& s = ctx.store.workItem(1).editSettings();
    s.Gain = QStringLiteral("45.5");
    s.NoteLabel = QStringLiteral("WELD 3");
    s.NoteText = QStringLiteral("root, cap");
    s.Detect = QStringLiteral("3");
    s.Gates[0].Level = QStringLiteral("60");
    // An empty result from the write means no error was reported.
    EXPECT_TRUE(WritePanelSettings(ctx, 1).isEmpty());
    const auto live = link->sim->state().live;
    EXPECT_EQ(live.value("GN"), "45.5");
    EXPECT_EQ(live.value("NL"), "WELD 3");
    // Reading into work item 2, not 1, makes the round trip go through the instrument instead of
    // comparing the edited copy with itself.
    ReadPanelSettings(ctx, 2);
    const auto& back = ctx.store.workItem(2).settings();
    EXPECT_EQ(back.Gain, QStringLiteral("45.5"));
    EXPECT_EQ(back.NoteLabel.trimmed(), QStringLiteral("WELD 3"));
    EXPECT_EQ(back.NoteText.trimmed(), QStringLiteral("root, cap"));
    // The level is compared as a number because the text read back need not be spelled the way
    // "60" was written.
    EXPECT_DOUBLE_EQ(tovu::platform::text::valueOfText(back.Gates[0].Level), 60.0);  // the RF scale went there and back
}

TEST_F(SimTest, StoredSlotsAppearInTheListsAndAnALogKeepsItsWaveform)
{
    tovu::sim::SimOptions o;
    // With memory unseeded, slot 7 can be listed only because of the store just made.
    o.instrument.seedMemory = false;
    auto link = make(o);
    LinkContext& ctx = *link->ctx;
    LinkSession session(ctx);
    GetInstrumentModel(ctx, 0);
    PanelMemoryAction(ctx, MemoryAction::STORE, 7);
    const QString panels = WriteCommSpecial(ctx, QStringLiteral("APL"));
    EXPECT_TRUE(PanelSlotUsed(ctx, 7, panels)) << panels.toStdString();
    EXPECT_FALSE(PanelSlotUsed(ctx, 8, panels));

    auto& c = ctx.store.workItem(1).editCurves();
    // Each sample differs by index (min i % 50, max 100 + i % 60; sample 55 has min 5, max 155),
    // so samples that come back shifted or swapped fail the comparison.
    for (int i = 0; i < 256; ++i)
        c.WaveMin[i] = static_cast<std::int16_t>(i % 50), c.WaveMax[i] = static_cast<std::int16_t>(100 + i % 60);
    // Stores ALog 9 from work item 1's curves; recalling it and reading the waveform into work
    // item 3 brings them back through the instrument.
    ALogMemoryAction(ctx, MemoryAction::STORE, 9, 1);
    EXPECT_TRUE(ALogSlotUsed(ctx, 9, WriteCommSpecial(ctx, QStringLiteral("AWL"))));
    ALogMemoryAction(ctx, MemoryAction::RECALL, 9, 1);
    ReadWaveformData(ctx, 3, QStringLiteral("AWT"));
    for (int i = 0; i < 255; ++i) {
        ASSERT_EQ(ctx.store.workItem(3).curves().WaveMin[i], c.WaveMin[i]) << i;
        ASSERT_EQ(ctx.store.workItem(3).curves().WaveMax[i], c.WaveMax[i]) << i;
    }
    EXPECT_TRUE(link->sim->state().alogs.count(9));
}

// A program stalled between sending a command and reading its answer (its event loop busy,
// the machine loaded) finds the whole reply waiting in the system's buffer: that answers the
// command, however far past its deadline the reader comes to it.
TEST_F(SimTest, AReplyWaitingInTheSystemsBufferAnswersAStalledReader)
{
    auto link = make();
    LinkContext& ctx = *link->ctx;
    LinkSession session(ctx);
    // Waiting for the handshake's entry makes the next index the command under test's own.
    ASSERT_TRUE(link->sim->waitForTranscript(1, 10000));  // the handshake
    // The transcript entry that appears once the simulator has answered the next command.
    const std::size_t answered = link->sim->transcript().size() + 1;
    bool stalled = false;
    link->pump.onYield = [&](int) {
        // Only the first yield after sending stalls; later yields pass straight through.
        if (std::exchange(stalled, true))
            return;
        // The yield right after the command went out: until the simulator has answered,
        // then on past the deadline (half a second of the link's time, five at this scale).
        EXPECT_TRUE(link->sim->waitForTranscript(answered, 10000));
        // 2 × 500 / 0.1 = 10000 of the clock's milliseconds, that is 1000 real ms at this scale,
        // twice the least reply wait, so the deadline is surely past before the reader looks.
        link->clock.sleepMs(2 * static_cast<int>(kLeastReplyWaitMs / kScale));
    };
    // The reply must still be accepted: it equals the simulator's gain even though it is read
    // late.
    EXPECT_EQ(WriteComm(ctx, QStringLiteral("RGN"), QString(), 0.5), QString::fromStdString(link->sim->state().live.value("GN")));
    // Confirms the stall really happened, so the test cannot pass without exercising it.
    EXPECT_TRUE(stalled);
}

TEST_F(SimTest, ARefusedFirstARMIsRetriedOnce)
{
    tovu::sim::SimOptions o;
    o.faults.push_back(fault("ARM:nak:1"));
    auto link = make(o);
    // One refused ARM must still end in success.
    EXPECT_EQ(OpenComm(*link->ctx), QStringLiteral("SUCCESS"));
    CloseComm(*link->ctx);
    link->sim->waitForTranscript(4, 10000);  // the simulator files an exchange after its reply
    // ALM follows each ARM, the refused one included, and ARM goes out exactly twice: one retry,
    // no more.
    EXPECT_EQ(link->received(), (QStringList{"ARM", "ALM", "ARM", "ALM"}));
}

TEST_F(SimTest, BadLinesEndInOneClearLinkError)
{
    struct Case {
        const char* fault;
        LinkErrorKind kind;
    };
    // Silence and a reply without its CR both end as timeouts, garbage as a bad reply, and a line
    // closed mid-reply as a port failure.
    const Case cases[] = {
        {"RGN:silence:1", LinkErrorKind::Timeout},
        {"RTD:garbage:1:6", LinkErrorKind::BadReply},
        {"RRP:nocr:1", LinkErrorKind::Timeout},
        {"RPZ:close:1:2", LinkErrorKind::PortFailure},
    };
    for (const Case& c : cases) {
        tovu::sim::SimOptions o;
        o.faults.push_back(fault(c.fault));
        auto link = make(o);
        LinkContext& ctx = *link->ctx;
        QElapsedTimer t;
        t.start();
        try {
            // The session is inside the try, so it ends while the error unwinds; the checks after
            // the catch see what that ending left.
            LinkSession session(ctx);
            ReadPanelSettings(ctx, 0);
            ADD_FAILURE() << c.fault << ": no error";
        } catch (const LinkError& e) {
            EXPECT_EQ(e.kind(), c.kind) << c.fault << ": " << e.what();
            // Only the silent RGN case also pins the message text the user sees.
            if (c.kind == LinkErrorKind::Timeout && QLatin1String(c.fault).startsWith(QLatin1String("RGN"))) {
                EXPECT_EQ(e.Description(), QStringLiteral("Communication error executing RGN"));
            }
        }
        // Whatever the error, the port must end up closed, and within 15 s of wall time.
        EXPECT_FALSE(link->port->portOpen()) << c.fault;
        EXPECT_LT(t.elapsed(), 15000) << c.fault;
    }
}

TEST_F(SimTest, SeededFaultsOnTheLineNeverCrashOrHang)
{
    const char* kinds[] = {"nak", "silence", "delay", "garbage", "noise", "dribble", "nocr", "close"};
    const char* commands[] = {"AMD", "AMF", "RRP", "RGN", "RLA", "RNN", "REN", "RYP", "*"};
    // A fixed seed gives the same 14 rules on every run, so a failure can be reproduced.
    std::mt19937 rng(1205);
    int failed = 0;
    for (int round = 0; round < 14; ++round) {
        const std::string kind = kinds[rng() % std::size(kinds)];
        const std::string cmd = commands[rng() % std::size(commands)];
        const int param = kind == "delay" ? 300 : kind == "dribble" ? 2 : static_cast<int>(rng() % 12);
        // The count drawn is 1 to 3 and the last number the parameter, giving rules such as
        // "RGN:delay:2:300".
        const std::string rule = cmd + ":" + kind + ":" + std::to_string(1 + rng() % 3) + ":" + std::to_string(param);
        tovu::sim::SimOptions o;
        o.faults.push_back(fault(rule.c_str()));
        auto link = make(o);
        LinkContext& ctx = *link->ctx;
        QElapsedTimer t;
        t.start();
        try {
            LinkSession session(ctx);
            ReadPanelSettings(ctx, 0);
        } catch (const LinkError&) {
            ++failed;  // any other exception fails the test
        }
        EXPECT_FALSE(link->port->portOpen()) << rule;
        EXPECT_LT(t.elapsed(), 20000) << rule;
    }
    // Both bounds matter: some rules must break the read, and some must be survived.
    EXPECT_GT(failed, 0);
    EXPECT_LT(failed, 14);  // late, dribbled or refused replies still give a record
}

TEST_F(SimTest, CancelLeavesRemoteModeAndSendsNothingMore)
{
    auto link = make();
    LinkContext& ctx = *link->ctx;
    OpenComm(ctx);
    // The simulator notes a command after its reply has gone out: wait for the ARM's entry,
    // or it lands after the clear.
    ASSERT_TRUE(link->sim->waitForTranscript(1, 10000));
    // Clearing after the ARM's entry leaves only the read's commands to check.
    link->sim->clearTranscript();
    // Resetting the count makes n count the read's own yields from 1.
    link->pump.yields = 0;
    // The user clicks CANCEL while the fourth command's reply is awaited.
    link->pump.onYield = [&](int n) {
        if (n == 4)
            ctx.Active = false;
    };
    try {
        ReadPanelSettings(ctx, 0);
        ADD_FAILURE() << "not cancelled";
    } catch (const LinkError& e) {
        EXPECT_EQ(e.kind(), LinkErrorKind::Cancelled);
        EXPECT_EQ(e.Description(), QStringLiteral("Transfer Interrupted By User "));
    }
    link->sim->waitForTranscript(5, 10000);
    // The first identification of this banked instrument asks "RMF" too.
    EXPECT_EQ(link->received(), (QStringList{"AMD", "RMF", "AMF", "RCV", "ALM"}));
    // The port is closed and the instrument is out of remote mode, so the link still ended the
    // session properly after the cancel.
    EXPECT_FALSE(link->port->portOpen());
    EXPECT_FALSE(link->sim->state().remote);
}
