/*
 * Tests the panel and ALog slot primitives against the fixture's scripted instrument, checking
 * which commands go out and in what order. Refusals are queued as NAK replies in instrument.once,
 * and each send of that command uses up one of them. The tests count the resends each refusal
 * earns and check the LinkError, with its kind, source and description, that ends a sequence once
 * its tries run out. SetUp opens the port before each test.
 */
#include "LinkFixture.h"

#include "app/link/SlotOperations.h"

using namespace tovu::link;
using namespace tovu::link::test;

// refuse queues times NAK replies for cmd. With one refusal the command is sent twice.
struct SlotTest : LinkFixture {
    void SetUp() override { openPort(); }
    void refuse(const QByteArray& cmd, int times)
    {
        for (int i = 0; i < times; ++i)
            instrument.once[cmd].push_back(QByteArray(1, NAK) + '\r');
    }
};

// A list reply answers the slot test locally: slot 3 is listed in "APL,3,5", and slot 35 is absent
// from "AWL,3,5".
TEST_F(SlotTest, WithAListNothingIsSent)
{
    EXPECT_TRUE(PanelSlotUsed(ctx, 3, QStringLiteral("APL,3,5")));
    EXPECT_FALSE(ALogSlotUsed(ctx, 35, QStringLiteral("AWL,3,5")));
    EXPECT_TRUE(sent().isEmpty());
}

// Without a usable list, each slot test selects the slot ("WPS"/"WAS") and then reads its status
// ("RST"/"RAT"). The reply "AT,0" makes ALog 12 empty.
TEST_F(SlotTest, WithoutAListTheInstrumentIsAsked)
{
    EXPECT_TRUE(PanelSlotUsed(ctx, 5, QStringLiteral("x")));  // one character counts as no list
    instrument.once["RAT"].push_back("AT,0\r");
    EXPECT_FALSE(ALogSlotUsed(ctx, 12, QString()));
    refuse("WAS", 1);  // a refused selection is asked again, not taken for an empty location
    EXPECT_TRUE(ALogSlotUsed(ctx, 13, QString()));
    EXPECT_EQ(sent(), (QStringList{"WPS 5", "RST", "WAS 12", "RAT", "WAS 13", "WAS 13", "RAT"}));
}

// Two refusals, then success, give three "WPS 7" sends. With ten refusals the test gives up after
// kSelectTries sends.
TEST_F(SlotTest, ThePanelSlotTestGivesUpOnARefusingInstrument)
{
    refuse("WPS", 2);
    EXPECT_TRUE(PanelSlotUsed(ctx, 7, QString()));
    EXPECT_EQ(sent(), (QStringList{"WPS 7", "WPS 7", "WPS 7", "RST"}));
    port.clearTranscript();
    refuse("WPS", 10);
    const LinkError e = expectLinkError([&] { PanelSlotUsed(ctx, 7, QString()); }, LinkErrorKind::NotAcknowledged);
    EXPECT_EQ(e.Source(), QStringLiteral("PanelSlotUsed"));
    EXPECT_EQ(sent().size(), kSelectTries);
}

// Every 97th record plus record 5 has its gate A level set to "mine". The recall reads gate A both
// before and after "WSM 1"/"ADP", yet record 5 keeps its value, so those reads are stored in no
// record.
TEST_F(SlotTest, PanelRecallReadsGateAIntoNoRecordOfMemory)
{
    for (int i = 0; i < static_cast<int>(store.WorkItems.size()); i += 97)
        rec(i).editSettings().Gates[0].Level = QStringLiteral("mine");
    rec(5).editSettings().Gates[0].Level = QStringLiteral("mine");
    PanelMemoryAction(ctx, MemoryAction::RECALL, 5);
    EXPECT_EQ(sent(), (QStringList{"WPS 5", "RLA", "RSA", "RGA", "RWA", "WSM 1", "ADP", "RLA", "RSA", "RGA", "RWA"}));
    EXPECT_EQ(rec(5).settings().Gates[0].Level, QStringLiteral("mine"));
}

// Two refusals cost two extra rounds, three refusals fail the action, and "ADP" is never sent
// after the failure.
TEST_F(SlotTest, PanelActionRefusedThreeRoundsIsAnErrorAndNothingMoreIsSent)
{
    refuse("WSM", 2);
    PanelMemoryAction(ctx, MemoryAction::STORE, 2);  // succeeds in the third round
    EXPECT_EQ(sent().filter(QStringLiteral("WSM")).size(), 3);
    port.clearTranscript();
    refuse("WSM", 3);
    const LinkError e = expectLinkError([&] { PanelMemoryAction(ctx, MemoryAction::STORE, 2); },
                                        LinkErrorKind::NotAcknowledged);
    EXPECT_EQ(e.Source(), QStringLiteral("PanelMemoryAction"));
    EXPECT_EQ(e.Description(), QStringLiteral("Instrument did not acknowledge WSM 0 (STORE of panel 2)"));
    EXPECT_FALSE(sent().contains(QStringLiteral("ADP")));
}

// One NAK to "ADP" earns one resend. Two NAKs fail with NotAcknowledged, and a silent "ADP" fails
// the recall with Timeout.
TEST_F(SlotTest, AnUnacknowledgedCompletionIsAFailedStore)
{
    instrument.once["ADP"] = {QByteArray(1, NAK) + '\r'};
    PanelMemoryAction(ctx, MemoryAction::STORE, 1);  // one refusal earns one more send
    EXPECT_EQ(sent().filter(QStringLiteral("ADP")).size(), 2);
    instrument.once["ADP"] = {QByteArray(1, NAK) + '\r', QByteArray(1, NAK) + '\r'};
    expectLinkError([&] { PanelMemoryAction(ctx, MemoryAction::STORE, 1); }, LinkErrorKind::NotAcknowledged);
    instrument.silent << "ADP";
    expectLinkError([&] { PanelMemoryAction(ctx, MemoryAction::RECALL, 1); }, LinkErrorKind::Timeout);
}

// A store selects the slot, sends "WAM 0", uploads the waveform as "AWS", completes with "ADA" and
// then sends "WFP 0". A delete stops after "ADA".
TEST_F(SlotTest, ALogStoreUploadsTheWaveformThenCompletes)
{
    ALogMemoryAction(ctx, MemoryAction::STORE, 9, 1);
    const QStringList s = sent();
    ASSERT_EQ(s.size(), 5);
    EXPECT_EQ(s[0], QStringLiteral("WAS 9"));
    EXPECT_EQ(s[1], QStringLiteral("WAM 0"));
    EXPECT_TRUE(s[2].startsWith(QStringLiteral("AWS,0,0,")));
    EXPECT_EQ(s.mid(3), (QStringList{"ADA", "WFP 0"}));

    port.clearTranscript();
    ALogMemoryAction(ctx, MemoryAction::DELETE, 9, 1);
    EXPECT_EQ(sent(), (QStringList{"WAS 9", "WAM 2", "ADA"}));
}

// Refusing "WAS" or "WAM" three times is reported as a failed "WAM 0" step. Refusing "AWS" six
// times is reported as "AWS".
TEST_F(SlotTest, ALogActionsAreBoundedEverywhere)
{
    struct Case {
        QByteArray refused;
        int times;
        const char* failedStep;
    };
    const Case cases[] = {{"WAS", 3, "WAM 0"}, {"WAM", 3, "WAM 0"}, {"AWS", 6, "AWS"}};
    for (const Case& c : cases) {
        instrument.once.clear();
        refuse(c.refused, c.times);
        const LinkError e = expectLinkError([&] { ALogMemoryAction(ctx, MemoryAction::STORE, 4, 1); },
                                            LinkErrorKind::NotAcknowledged);
        EXPECT_EQ(e.Description(), QStringLiteral("Instrument did not acknowledge %1 (STORE of ALog 4)").arg(QLatin1String(c.failedStep)))
            << c.refused.toStdString();
    }
    // After an acknowledged "ADA" the item is stored: a screen that stays frozen is left to
    // the closing steps, which ask again and say so; no command is an item's value.
    instrument.once.clear();
    // Five refusals of "WFP" come after the item is stored: each is sent, no error is raised,
    // ctx.refused stays empty and displayMayHold stays set.
    refuse("WFP", 5);
    port.clearTranscript();
    ctx.displayMayHold = true;
    ALogMemoryAction(ctx, MemoryAction::STORE, 4, 1);
    EXPECT_EQ(sent().filter(QStringLiteral("WFP")).size(), 5);
    EXPECT_TRUE(ctx.refused.isEmpty());
    EXPECT_TRUE(ctx.displayMayHold);
}
