/*
 * Tests model identification: the helpers that turn a reply or ident text into numbers, and
 * GetInstrumentModel run against the fixture's simulated instrument. The fixture supplies ctx,
 * store, instrument, rec(i) and the transcript sent(). IdentifyTest opens the port first and
 * records every MemoryMenus callback. A test can then count how often a new memory generation was
 * applied, apart from the calls that found the same generation again.
 */
#include "LinkFixture.h"

#include "app/link/ModelIdentification.h"

using namespace tovu::link;
using namespace tovu::link::test;

TEST(NumericValue, KeepsOnlyPointSlashAndDigits)
{
    EXPECT_DOUBLE_EQ(NumericValue(QStringLiteral("V2.05")), 2.05);
    // The kept text is "2.10/03", yet the value is 2.1: the slash and what follows it add nothing
    // to the figure.
    EXPECT_DOUBLE_EQ(NumericValue(QStringLiteral("2.10/03")), 2.1);
    EXPECT_DOUBLE_EQ(NumericValue(QStringLiteral("no digits")), 0);
    EXPECT_DOUBLE_EQ(NumericValue(QString()), 0);
    EXPECT_DOUBLE_EQ(NumericValue(QStringLiteral("-3")), 3);  // the sign is not among the kept characters
}

TEST(FirmwareFigure, TakesTheFirstTokenAfterTrimming)
{
    // Only "V3.00" counts; the second token, "2009", is ignored.
    EXPECT_DOUBLE_EQ(firmwareFigure(QStringLiteral("V3.00 2009")), 3.0);
    EXPECT_DOUBLE_EQ(firmwareFigure(QStringLiteral(" V3.00")), 3.0);  // a leading blank is no token
    EXPECT_DOUBLE_EQ(firmwareFigure(QStringLiteral("    ")), 0.0);
}

TEST(ModelOfIdent, HighestMatchingCodeWins)
{
    const auto names = tovu::items::makeModelNames();
    // The text matches more than one model's code; the result, 18, is the highest index among the
    // matches.
    EXPECT_EQ(modelOfIdent(names, QStringLiteral("TL125 LCD V1")), 18);  // holds "TL125" too
    EXPECT_EQ(modelOfIdent(names, QStringLiteral("TOLVANE 125")), 20);
    EXPECT_EQ(modelOfIdent(names, QStringLiteral("nothing known")), 0);
    EXPECT_EQ(modelOfIdent(names, QStringLiteral("veltris d-20")), 0);  // case matters
}

struct IdentifyTest : LinkFixture {
    void SetUp() override
    {
        openPort();
        // Each applied generation calls this once, so menus.size() counts the applications.
        ctx.onMemoryMenus = [this](const MemoryMenus& m) { menus.push_back(m); };
    }
    std::vector<MemoryMenus> menus;
};

TEST_F(IdentifyTest, TheFirstIdentificationAppliesGenerationZeroCounts)
{
    instrument.ident = "KORAVEL 330 V1.0";
    instrument.firmware = "V2.10";
    // Firmware "V2.10" is stored as FirmwareVersion 2 and DataVersion 2.0: only the whole part of
    // the figure is kept.
    EXPECT_EQ(GetInstrumentModel(ctx, 0), 4);
    EXPECT_EQ(store.MaxPanels, 20);
    EXPECT_EQ(store.MaxALogs, 100);
    EXPECT_EQ(store.WorkItems.size(), 121u);
    EXPECT_EQ(store.FirmwareVersion, 2);
    EXPECT_EQ(rec(0).DataVersion, 2.0);
    EXPECT_EQ(rec(0).settings().IdentText, QStringLiteral("KORAVEL 330 V1.0"));
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus[0].eraseMemory, false);
    // Generation zero sends only the two identification commands; generation one adds RMF between
    // them (see the next test).
    EXPECT_EQ(sent(), (QStringList{"AMD", "AMF"}));

    // The same generation again re-creates nothing.
    rec(5).InUse = true;
    // Record 5 is still in use and no second menus callback came, so the store was not rebuilt.
    GetInstrumentModel(ctx, 0);
    EXPECT_TRUE(rec(5).InUse);
    EXPECT_EQ(menus.size(), 1u);
}

TEST_F(IdentifyTest, GenerationOneAsksForTheEraseMenuFigure)
{
    instrument.ident = "VELTRIS 150";
    instrument.firmware = "V3.20";
    EXPECT_EQ(GetInstrumentModel(ctx, 0), 21);
    EXPECT_EQ(store.MaxALogs, 800);
    // RMF is asked only for this generation, and what it answered is passed on in the MemoryMenus
    // callback below.
    EXPECT_EQ(sent(), (QStringList{"AMD", "RMF", "AMF"}));
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus[0], (MemoryMenus{true, true, false}));
}

TEST_F(IdentifyTest, ModelElevenBecomes35WhenItsFirmwareIsNotOneX)
{
    instrument.ident = "VELTRIS 140";
    instrument.firmware = "V1.05";
    // Firmware 1.x keeps model 11; "V2.00" turns the same ident into 35, in generation 1. That is
    // a generation change, so consent is given before the second call.
    EXPECT_EQ(GetInstrumentModel(ctx, 0), 11);
    instrument.firmware = "V2.00";
    ctx.approveDiscard = [](int) { return true; };
    EXPECT_EQ(GetInstrumentModel(ctx, 0), 35);
    EXPECT_EQ(store.MemoryGeneration, 1);
}

TEST_F(IdentifyTest, DiscardingHeldItemsNeedsTheCallersConsent)
{
    store.ALogs[7].InUse = true;
    instrument.ident = "VELTRIS D-10";
    // With no approveDiscard set, the change throws InstrumentChanged from GetInstrumentModel. The
    // held ALog stays, and the generation is not marked identified.
    const LinkError e = expectLinkError([&] { GetInstrumentModel(ctx, 0); }, LinkErrorKind::InstrumentChanged);
    EXPECT_EQ(e.Source(), QStringLiteral("GetInstrumentModel"));
    EXPECT_TRUE(store.ALogs[7].InUse);  // kept
    EXPECT_FALSE(ctx.GenerationIdentified);

    int asked = -1;
    ctx.approveDiscard = [&](int g) {
        asked = g;
        return true;
    };
    EXPECT_EQ(GetInstrumentModel(ctx, 0), 36);
    // approveDiscard is asked with the new generation, 2; after consent the held ALog is freed and
    // the new counts apply.
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(store.ALogs[7].InUse);
    EXPECT_EQ(store.MaxALogs, 10000);
}

TEST_F(IdentifyTest, AGenerationChangeInsideATransferAbortsIt)
{
    GetInstrumentModel(ctx, 0);  // generation 2, before the transfer
    TransferScope transfer(ctx);
    EXPECT_EQ(GetInstrumentModel(ctx, 0), 37);  // same generation: fine
    instrument.ident = "QMR400";
    rec(3).InUse = true;
    // Inside a TransferScope a different generation throws even for index 3. Record 3 stays held
    // and MemoryGeneration stays 2.
    expectLinkError([&] { GetInstrumentModel(ctx, 3); }, LinkErrorKind::InstrumentChanged);
    EXPECT_TRUE(rec(3).InUse);
    EXPECT_EQ(store.MemoryGeneration, 2);
}

TEST_F(IdentifyTest, FirmwareFromTheAMFReply)
{
    // " V3.00" is trimmed; "V2.99" gives 2, so the figure is cut down, not rounded; a bare "3" is
    // read as it is.
    const std::pair<const char*, int> cases[] = {{"V3.00", 3}, {" V3.00", 3}, {"V2.99", 2}, {"3", 3}};
    for (const auto& [reply, version] : cases) {
        instrument.firmware = reply;
        GetInstrumentModel(ctx, 0);
        EXPECT_EQ(store.FirmwareVersion, version) << reply;
        EXPECT_EQ(rec(0).DataVersion, version) << reply;
    }
    // One refusal or one empty answer is asked again.
    instrument.once["AMF"].push_back(QByteArray(1, NAK) + '\r');
    // One NAK on each identification command is met by a single resend, and the model comes out
    // the same.
    instrument.once["AMD"].push_back(QByteArray(1, NAK) + '\r');
    const int model = GetInstrumentModel(ctx, 0);
    EXPECT_EQ(GetInstrumentModel(ctx, 0), model) << "the same model as when nothing was refused";
    // One empty AMF reply is also sent again; the resend reads firmware "3", left by the last
    // case.
    instrument.once["AMF"].push_back("\r");
    GetInstrumentModel(ctx, 0);
    EXPECT_EQ(store.FirmwareVersion, 3);
}

TEST_F(IdentifyTest, ARefusedOrUnreadableIdentificationIsNoGuess)
{
    struct Case {
        const char* cmd;
        QByteArray reply;  // given twice
        LinkErrorKind kind;
    };
    const Case cases[] = {
        {"AMD", QByteArray(1, NAK), LinkErrorKind::NotAcknowledged},
        {"AMD", "", LinkErrorKind::BadReply},
        {"AMD", QByteArray("\x01\x02"), LinkErrorKind::BadReply},
        {"AMF", QByteArray(1, NAK), LinkErrorKind::NotAcknowledged},
        {"AMF", "", LinkErrorKind::BadReply},                        // four blanks
        {"AMF", QByteArray(1, NA), LinkErrorKind::BadReply},
        {"AMF", "MF,VERSION", LinkErrorKind::BadReply},              // no figure in it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cmd + std::string(" ") + c.reply.toHex().toStdString());
        store.FirmwareVersion = 3;
        // Two equal replies are queued, so the single resend meets the same fault and the error
        // goes through.
        instrument.once[c.cmd] = {c.reply + '\r', c.reply + '\r'};
        const LinkError e = expectLinkError([&] { GetInstrumentModel(ctx, 0); }, c.kind);
        EXPECT_EQ(e.Description(), QStringLiteral("string 6154 [%1]").arg(QLatin1String(c.cmd)));
        // FirmwareVersion is preset to 3; it must still be 3 after the failure, so a failed read
        // stores nothing.
        EXPECT_EQ(store.FirmwareVersion, 3) << "no firmware guessed";
        instrument.once.clear();
    }
}
