/*
 * Tests the parameter group readers and writers. Each Read* call sends R-commands for one record
 * and stores each reply text in rec(i)'s settings. Each Write* call sends W-commands built from
 * those texts. Fields that are N/A, empty or blank are left out, and curves, gates and notes have
 * their own rules. Expected lines from W name a command and the field code whose text it should
 * carry. GroupTest fills record 1 with distinct values and snapshots it in `before`, so
 * expectUnchanged proves that a writer left the record as it was. ctx.refused collects refusals;
 * ctx.livePoints and ctx.keptPoints follow curve points across writes.
 */
#include "LinkFixture.h"
#include "RecordFixture.h"

#include "app/link/CommandPrimitive.h"
#include "app/link/ParameterGroups.h"

using namespace tovu::link;
using namespace tovu::link::test;

TEST(ParameterCodes, EveryGroupCodeNamesATextFieldOfTheRecord)
{
    // Every code a group sends must name a record field, and that field must hold text.
    for (const QString& code : groupParameterCodes()) {
        const auto* f = tovu::items::fieldByInstrumentCode(code.toStdString());
        ASSERT_NE(f, nullptr) << code.toStdString();
        EXPECT_TRUE(f->isText()) << code.toStdString();
    }
}

TEST(RfGateLevel, HalvesTheLevelAboveTheCentreLine)
{
    // The level is halved and added to 50: 60 gives 50 + 30 = 80, 55 gives 77.5, and empty text
    // counts as 0 and gives 50. -300 gives 50 - 150 = -100. A non-negative result starts with a
    // blank where the sign would be.
    EXPECT_EQ(rfGateLevel(QStringLiteral("60")), QStringLiteral(" 80"));
    EXPECT_EQ(rfGateLevel(QStringLiteral("55")), QStringLiteral(" 77.5"));
    EXPECT_EQ(rfGateLevel(QStringLiteral(" 33.3")), QStringLiteral(" 66.65"));  // single precision, shortest text
    EXPECT_EQ(rfGateLevel(QStringLiteral("")), QStringLiteral(" 50"));
    EXPECT_EQ(rfGateLevel(QStringLiteral("-300")), QStringLiteral("-100"));
}

struct GroupTest : LinkFixture {
    void SetUp() override
    {
        openPort();
        fillDistinct(rec(1));
        // The snapshot is taken after filling, so expectUnchanged compares against the distinct
        // values.
        before = rec(1);
    }
    void expectUnchanged() { EXPECT_TRUE(rec(1) == before) << "the record sent was changed"; }
    tovu::items::DFDRecord before;
};

TEST_F(GroupTest, ReadersStoreEachReplyTextAsItCame)
{
    instrument.values["CT"] = " 3";
    instrument.values["DT"] = "N/A";
    // An NA reply is stored as "N/A" and not asked again: the next command, RFR, follows at once.
    instrument.once["RFS"].push_back(QByteArray(1, NA) + '\r');
    // This empty reply is followed by a second RRJ, which then reads "2".
    instrument.once["RRJ"].push_back("\r");
    instrument.values["RJ"] = "2";
    ReadParamsCT(ctx, 1);
    // An empty reply is no value of a number: asked once more, as a refusal is.
    EXPECT_EQ(sent(), (QStringList{"RCT", "RDT", "RFS", "RFR", "RRJ", "RRJ"}));
    EXPECT_EQ(rec(1).settings().Contour, QStringLiteral(" 3"));
    EXPECT_EQ(rec(1).settings().Detect, QStringLiteral("N/A"));
    EXPECT_EQ(rec(1).settings().FrequencyText, QStringLiteral("N/A"));
    EXPECT_EQ(rec(1).settings().Reject, QStringLiteral("2"));
}

TEST_F(GroupTest, NAAndEmptyFieldsAreNotSent)
{
    rec(1).editSettings().Delay = QStringLiteral("N/A");
    rec(1).editSettings().ProbeZero = QString();
    // N/A, empty and four-blank fields are all left out of the sent list. Leaving them out is not
    // a refusal, so ctx.refused stays empty.
    rec(1).editSettings().UU = QStringLiteral("    ");  // the text of a reply that carried nothing
    WriteParamsPZ(ctx, 1);
    EXPECT_EQ(sent(), (QStringList{W("WRG", "RG"), W("WVL", "VL"), W("WGR", "GR"), W("WGN", "GN"), W("WUZ", "UZ")}));
    EXPECT_TRUE(ctx.refused.isEmpty());
}

TEST_F(GroupTest, NoWriterSendsAnEmptyValueAsABareCommand)
{
    // A field without a value is left out, and nothing is noted (the DAC's empty YG goes
    // out as 0 and an empty note as blanks, elsewhere). Each writer with its widest branch
    // taken; a gate level has no value to rescale in RF detection either.
    struct Case {
        const char* code;
        const char* command;
        void (*write)(LinkContext&, int);
    };
    const Case cases[] = {
        {"DB", "WDB", WriteDACSettings},  {"DR", "WDR", WriteDACSettings}, {"YG", "WYG", WriteTCGSettings},
        {"YG", "WYG", WriteParamsE},      {"UN", "ARD", WriteParamsUN},    {"UN", "WUN", WriteParamsUN},
        {"YA", "RYA", WriteParamsYT},     {"SA", "WSA", [](LinkContext& c, int i) { WriteGate(c, i, 0); }},
        {"LA", "WLA", [](LinkContext& c, int i) { WriteGate(c, i, 0); }},  // in RF detection too
        {"OT", "WOT", WriteParamsPO},
    };
    for (const Case& c : cases) {
        for (const QString& empty : {QString(), QStringLiteral("    ")}) {
            SCOPED_TRACE(std::string(c.command) + " with \"" + empty.toStdString() + "\"");
            fillDistinct(rec(1));
            auto& s = rec(1).editSettings();
            // This setup takes each writer's widest branch: model 11, both curves present, data
            // and firmware version 3, one point, AvgMode 5 so the gains go out, and Detect 3 (RF
            // detection).
            rec(1).ModelIndex = 11;
            rec(1).DacPresent = rec(1).TcgPresent = true;
            rec(1).DataVersion = 3;
            store.FirmwareVersion = 3;
            s.DacPointCount = s.TcgPointCount = QStringLiteral(" 1");
            s.DacX[1] = s.TcgX[1] = QStringLiteral("10");
            s.DacY[1] = s.TcgY[1] = QStringLiteral("20");
            s.AvgMode = QStringLiteral("5");
            s.Detect = QStringLiteral("3");
            // Only the field under test is emptied, after the record has been refilled.
            tovu::items::fieldByInstrumentCode(c.code)->text(s) = empty;
            port.clearTranscript();
            ctx.refused.clear();
            c.write(ctx, 1);
            // The writer must still send its other commands, so a missing command is a choice and
            // not silence from the whole writer.
            ASSERT_FALSE(sent().isEmpty());
            // The field is the command's only source here: the command does not go out at all.
            for (const QString& line : sent())
                EXPECT_FALSE(line.startsWith(QLatin1String(c.command))) << line.toStdString();
            EXPECT_TRUE(ctx.refused.isEmpty()) << ctx.refused.join(u' ').toStdString();
        }
    }
}

TEST_F(GroupTest, GateLevelIsRescaledForTheWireOnlyInRFDetection)
{
    rec(1).editSettings().Gates[0].Level = QStringLiteral("60");
    rec(1).editSettings().Detect = QStringLiteral("3");
    before = rec(1);
    WriteGate(ctx, 1, 0);
    rec(1).editSettings().Detect = QStringLiteral("2");
    WriteGate(ctx, 1, 0);
    // With Detect 3 the level 60 goes out as "WLA 80". With Detect 2 it goes out unchanged as
    // "WLA60". The record keeps "60" either way.
    EXPECT_EQ(sent(), (QStringList{"WLA 80", W("WSA", "SA"), W("WWA", "WA"), W("WGA", "GA"), "WLA60", W("WSA", "SA"),
                                   W("WWA", "WA"), W("WGA", "GA")}));
    EXPECT_EQ(rec(1).settings().Gates[0].Level, QStringLiteral("60"));
}

TEST_F(GroupTest, GateWithADetectionThatIsNoNumberLeavesOutItsLevelAlone)
{
    // The level's scale depends on the detection mode; start, width and state do not.
    for (const char* detect : {"", "  ", "N/A"}) {
        port.clearTranscript();
        rec(1).editSettings().Detect = QLatin1String(detect);
        try {
            // Gate 1 uses letter B. Start, width and state go out first, then RecordValueError
            // names WLB as the one command not sent.
            WriteGate(ctx, 1, 1);
            ADD_FAILURE() << "the level left out is not told: " << detect;
        } catch (const RecordValueError& e) {
            EXPECT_EQ(e.unsent(), QStringList{QStringLiteral("WLB")}) << detect;
        }
        EXPECT_EQ(sent(), (QStringList{W("WSB", "SB"), W("WWB", "WB"), W("WGB", "GB")})) << detect;
    }
}

TEST_F(GroupTest, GateLettersAndBounds)
{
    ReadGate(ctx, 1, 2);
    ReadGate(ctx, 1, 3);
    // Gate indices 2 and 3 both use letter I.
    EXPECT_EQ(sent(), (QStringList{"RLI", "RSI", "RGI", "RWI", "RLI", "RSI", "RGI", "RWI"}));
    EXPECT_THROW(ReadGate(ctx, 1, 4), std::out_of_range);
    EXPECT_THROW(WriteGate(ctx, 1, -1), std::out_of_range);
    EXPECT_THROW(ReadParamsCT(ctx, 100000), std::out_of_range);
    // Gate 4, gate -1 and record 100000 throw before sending anything: the transcript still holds
    // only the 8 reads.
    EXPECT_EQ(sent().size(), 8);
}

TEST_F(GroupTest, MeasurementReaderPausesFirstAndWriterDoesNot)
{
    ReadParamsAG(ctx, 1);
    // The reader's first pause is 100; the writer's first pause is 50.
    EXPECT_EQ(clock.sleeps.front(), 100);
    clock.sleeps.clear();
    WriteParamsAG(ctx, 1);
    EXPECT_EQ(clock.sleeps.front(), 50);
    EXPECT_EQ(sent()[9], QStringLiteral("WAG0"));  // the value just read
}

TEST_F(GroupTest, UtilityWriteSwitchesCurvesAndGatesOffFirst)
{
    WriteParamsUN(ctx, 1);
    // Curves and gates are switched off (WDM0, WYM0, WEN0, WGA0, WGB0) before any utility value
    // goes out.
    EXPECT_EQ(sent(), (QStringList{"WDM0", "WYM0", "WEN0", "WGA0", "WGB0", W("ARD", "UN"), W("WAA", "AA"), W("WCL", "CL"),
                                   W("WVS", "VS"), W("WUN", "UN")}));
}

TEST_F(GroupTest, AvgWriteEndsWithItsModeAndTheGainsOnlyWhenOn)
{
    WriteParamsE(ctx, 1);
    // With the filled AvgMode, WEN is the last line: no gains follow.
    EXPECT_EQ(sent().last(), W("WEN", "EN"));
    port.clearTranscript();
    rec(1).editSettings().AvgMode = QStringLiteral("5");
    WriteParamsE(ctx, 1);
    // With AvgMode "5" the two gains YG and YH follow WEN.
    EXPECT_EQ(sent().mid(12), (QStringList{"WEN5", W("WYG", "YG"), W("WYH", "YH")}));
    port.clearTranscript();
    rec(1).editSettings().AvgMode = QStringLiteral("5.0");  // the test is on the text
    WriteParamsE(ctx, 1);
    // "5.0" is not the text "5", so no gains follow, even though it is the same number.
    EXPECT_EQ(sent().last(), QStringLiteral("WEN5.0"));
}

TEST_F(GroupTest, YTWriteUsesWRTAndTheReadCommandsForYAAndYB)
{
    WriteParamsYT(ctx, 1);
    EXPECT_EQ(sent(), (QStringList{W("WRT", "YT"), W("RYA", "YA"), W("RYB", "YB")}));
}

TEST_F(GroupTest, NotesAreClearedThenSentWithBlanksForEmptyOnesAndTheRecordKeepsItsTexts)
{
    rec(1).editSettings().NoteLabel.clear();
    before = rec(1);
    WriteNotes(ctx, 1);
    const QString b8(8, QLatin1Char(' ')), b25(25, QLatin1Char(' ')), b75(75, QLatin1Char(' '));
    // First a clearing pass of blanks (8, 25, 25, 25 and 75 wide), then the real texts. The empty
    // label goes out as 8 blanks both times.
    EXPECT_EQ(sent(), (QStringList{"WNL" + b8, "WNO" + b25, "WNC" + b25, "WNP" + b25, "WNN" + b75, "WNL" + b8,
                                   W("WNO", "NO"), W("WNC", "NC"), W("WNP", "NP"), W("WNN", "NN")}));
    expectUnchanged();
}

TEST_F(GroupTest, NoteTextsKeepTheirCommas)
{
    instrument.once["RNN"].push_back("NN,weld 3, root pass\r");
    instrument.once["RNL"].push_back("NL,        \r");
    ReadNotes(ctx, 1);
    // The reply is split only at its first comma, so the commas in the note survive.
    EXPECT_EQ(rec(1).settings().NoteText, QStringLiteral("weld 3, root pass"));
    // The label's blanks are kept as they came, not trimmed.
    EXPECT_EQ(rec(1).settings().NoteLabel, QString(8, QLatin1Char(' ')));
}

TEST_F(GroupTest, DacReadWithoutPointsMarksNoCurveAndSkipsItsTail)
{
    rec(1).editSettings().DB = QStringLiteral("keep");
    ReadDACSettings(ctx, 1);
    // With no points, the reads stop after RHM: RDR, RDD and RDB are not sent, so DB keeps "keep".
    EXPECT_EQ(sent(), (QStringList{"RCV", "RDM", "RTR", "RRP", "RDH", "RHM"}));
    // DR and DD are marked "-999" for the missing curve.
    EXPECT_EQ(rec(1).settings().DR, QStringLiteral("-999"));
    EXPECT_EQ(rec(1).settings().DD, QStringLiteral("-999"));
    EXPECT_EQ(rec(1).settings().DB, QStringLiteral("keep"));
    EXPECT_FALSE(rec(1).DacPresent);
    EXPECT_EQ(rec(1).settings().DacPointCount, QStringLiteral(" 0"));

    port.clearTranscript();
    instrument.dacPoints = "RP,10,20,30,40";
    ReadDACSettings(ctx, 1);
    EXPECT_EQ(sent().mid(6), (QStringList{"RDR", "RDD", "RDB"}));
    EXPECT_TRUE(rec(1).DacPresent);
    // The four numbers are x,y pairs, so there are 2 points, and the count is written with a
    // leading blank.
    EXPECT_EQ(rec(1).settings().DacPointCount, QStringLiteral(" 2"));
    EXPECT_EQ(rec(1).settings().DacX[2], QStringLiteral("30"));
    EXPECT_EQ(rec(1).settings().DacY[2], QStringLiteral("40"));
}

TEST_F(GroupTest, DacWriteClearsThePointsWithoutPointsAndSendsTheReferenceGainWithThem)
{
    rec(1).DacPresent = false;
    WriteDACSettings(ctx, 1);
    EXPECT_EQ(sent(), QStringList{"WRP"}) << "nothing known of the live points yet: the empty list, so none stay";
    WriteDACSettings(ctx, 1);
    EXPECT_EQ(sent(), QStringList{"WRP"}) << "the instrument holds none now: nothing to clear";
    ctx.livePoints[0].mayHold = true;
    // An NA to WRP means there is no such curve, so mayHold is cleared and nothing is noted as
    // refused or kept.
    instrument.once["WRP"].push_back(QByteArray(1, NA) + '\r');  // no such curve: nothing to clear
    WriteDACSettings(ctx, 1);
    EXPECT_TRUE(ctx.refused.isEmpty() && ctx.keptPoints.isEmpty());
    EXPECT_FALSE(ctx.livePoints[0].mayHold);
    // An instrument that refuses the empty list keeps its points; the item is told, not
    // the refusals, and the instrument is not asked again on this connection. Points it only
    // may hold (none known: after a recall, a refused read) are not said to be there.
    ctx.livePoints[0].mayHold = true;
    instrument.once["WRP"] = {QByteArray(1, NAK) + '\r', QByteArray(1, NAK) + '\r'};
    port.clearTranscript();
    WriteDACSettings(ctx, 1);
    EXPECT_TRUE(ctx.keptPoints.isEmpty()) << "no points known to be there";
    ctx.livePoints[0].known = true;  // read from the instrument, or sent and taken
    WriteDACSettings(ctx, 1);
    // The two WRP lines are the refused send and its single resend. The later call sends no WRP,
    // but because known is set it reports DAC in keptPoints rather than in ctx.refused.
    EXPECT_EQ(sent(), (QStringList{"WRP", "WRP"})) << "one more send, as for any refusal, then never again";
    EXPECT_TRUE(ctx.refused.isEmpty());
    EXPECT_EQ(ctx.keptPoints, QStringList{"DAC"});
    ctx.keptPoints.clear();
    port.clearTranscript();

    auto& s = rec(1).editSettings();
    rec(1).DacPresent = true;
    rec(1).DataVersion = 3;
    store.FirmwareVersion = 3;
    s.DacPointCount = QStringLiteral(" 2");
    s.DacX[1] = "1", s.DacY[1] = "2", s.DacX[2] = "3", s.DacY[2] = "4";
    s.YG.clear();
    before = rec(1);
    WriteDACSettings(ctx, 1);
    // The points go out as one WRP line. The reference gain is written with WGN using the GR text,
    // and the empty YG goes out as WYG0.
    EXPECT_EQ(sent(), (QStringList{"WRP,1,2,3,4", W("WDR", "DR"), W("WDD", "DD"), W("WGN", "GR"), W("WCV", "CV"),
                                   W("WDB", "DB"), W("WDM", "DM"), W("WDH", "DH"), W("WHM", "HM"), W("WTR", "TR"),
                                   "WYG0", W("WYH", "YH")}));
    expectUnchanged();  // the empty YG went out as "0" but stays empty
}

TEST_F(GroupTest, TcgWriteNeedsModelElevenAndPointsAndSendsAtMostNine)
{
    auto& s = rec(1).editSettings();
    rec(1).TcgPresent = true;
    s.TcgPointCount = QStringLiteral("10");
    for (int k = 1; k <= 10; ++k)
        s.TcgX[k] = QString::number(k), s.TcgY[k] = QString::number(10 * k);
    rec(1).ModelIndex = 10;
    before = rec(1);
    WriteTCGSettings(ctx, 1);
    // Model 10 sends nothing, even with points present.
    EXPECT_TRUE(sent().isEmpty());
    rec(1).TcgPresent = false;
    rec(1).ModelIndex = 11;
    WriteTCGSettings(ctx, 1);
    // Model 11 without a TCG sends a bare WYP, which clears the points.
    EXPECT_EQ(sent(), QStringList{"WYP"});
    port.clearTranscript();
    rec(1).TcgPresent = true;

    rec(1).ModelIndex = 11;
    before = rec(1);
    WriteTCGSettings(ctx, 1);
    // Ten points are held but only the first nine are sent.
    EXPECT_EQ(sent(), (QStringList{"WYP,1,10,2,20,3,30,4,40,5,50,6,60,7,70,8,80,9,90", W("WYR", "YR"), W("WYD", "YD"),
                                   W("WYS", "YS"), W("WYG", "YG"), W("WYH", "YH"), W("WYM", "YM")}));
    expectUnchanged();  // the count stays 10
}

TEST_F(GroupTest, TcgReadWithoutPointsMarksNoCurve)
{
    ReadTCGSettings(ctx, 1);
    EXPECT_EQ(sent(), (QStringList{"RYS", "RYM", "RYP"}));
    // With no points only three reads go out, and YR and YD are marked "-999".
    EXPECT_EQ(rec(1).settings().YR, QStringLiteral("-999"));
    EXPECT_EQ(rec(1).settings().YD, QStringLiteral("-999"));
}
