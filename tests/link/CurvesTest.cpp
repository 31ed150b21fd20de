/*
 * These tests check the link's reply parsers and curve transfers. wireSample, parsePointList,
 * parseArrayReply and slotListed are tested alone, and kStrings gives them the English texts they
 * need to build a thrown LinkError. The fixture's scripted instrument then serves array reads into
 * records, bounded waveform uploads, the data version taken from a marker, DAC conversion between
 * firmware versions, refused point lists, and the time stamp and readings. Each fixture test opens
 * the port first, and sent() lists the lines it sent.
 */
#include "LinkFixture.h"

#include "app/link/CurvesAndWaveforms.h"
#include "app/link/ParameterGroups.h"
#include "app/link/ReplyParsing.h"

#include <cmath>

using namespace tovu::link;
using namespace tovu::link::test;

namespace {
// The link's own error texts in English, as the program's table has them.
const StringTable kStrings;
} // namespace

TEST(WireSample, WholeNumbersUpTo65535WrapToSixteenBits)
{
    const QString cmd = QStringLiteral("AWT");
    // Values from 32768 to 65535 wrap by subtracting 65536: 65535 gives -1, and 32768 gives
    // -32768.
    EXPECT_EQ(wireSample(kStrings, cmd, QStringLiteral("65535")), -1);
    EXPECT_EQ(wireSample(kStrings, cmd, QStringLiteral("32768")), -32768);
    EXPECT_EQ(wireSample(kStrings, cmd, QStringLiteral("32767")), 32767);
    EXPECT_EQ(wireSample(kStrings, cmd, QStringLiteral("-32768")), -32768);
    EXPECT_EQ(wireSample(kStrings, cmd, QStringLiteral(" 12 ")), 12);
    EXPECT_EQ(wireSample(kStrings, cmd, QStringLiteral("2.5")), 2);  // halves to even
    // Values outside -32768..65535, empty text, non-numbers, exponent forms and nan all throw.
    for (const char* bad : {"65536", "-32769", "", "x", "1e9", "nan"})
        EXPECT_THROW(wireSample(kStrings, cmd, QLatin1String(bad)), LinkError) << bad;
}

TEST(ParsePointList, ShapesOfThePointReply)
{
    const QString cmd = QStringLiteral("RRP");
    EXPECT_FALSE(parsePointList(kStrings, cmd, QStringLiteral("RP,1,2")).present);  // 6 characters: no points
    // A trailing comma is accepted, giving the pairs (10,20) and (30,40).
    const auto two = parsePointList(kStrings, cmd, QStringLiteral("RP,10,20,30,40,"));
    EXPECT_TRUE(two.present);
    ASSERT_EQ(two.points.size(), 2u);
    EXPECT_EQ(two.points[1].second, QStringLiteral("40"));
    // An odd number of values leaves an unpaired x, so it throws.
    EXPECT_THROW(parsePointList(kStrings, cmd, QStringLiteral("RP,10,20,30")), LinkError);
    EXPECT_THROW(parsePointList(kStrings, cmd, QStringLiteral("garbage!!")), LinkError);
    EXPECT_THROW(parsePointList(kStrings, cmd, QStringLiteral("RP,10,X?Z")), LinkError);
    // Eleven pairs are rejected as too many points.
    QString eleven = QStringLiteral("RP");
    for (int i = 0; i < 11; ++i)
        eleven += QStringLiteral(",%1,%2").arg(i).arg(i);
    EXPECT_THROW(parsePointList(kStrings, cmd, eleven), LinkError);
}

TEST(ParseArrayReply, TagsSizesAndPartners)
{
    // An empty reply and a lone control character both mean no array, not an error.
    EXPECT_EQ(parseArrayReply(kStrings, QStringLiteral("AAC"), QString()).target, ArrayTarget::None);
    EXPECT_EQ(parseArrayReply(kStrings, QStringLiteral("AAC"), QStringLiteral("\x07")).target, ArrayTarget::None);
    // The TCG reply carries the short tag "YC", yet the full "RYC" echo is accepted too.
    EXPECT_EQ(parseArrayReply(kStrings, QStringLiteral("AYC"), QStringLiteral("YC,1,2,3")).first.size(), 3u);
    EXPECT_EQ(parseArrayReply(kStrings, QStringLiteral("RYC"), QStringLiteral("RYC,1")).target, ArrayTarget::TcgCurve);
    // A waveform needs whole min/max pairs, and a foreign tag throws.
    EXPECT_THROW(parseArrayReply(kStrings, QStringLiteral("AWT"), QStringLiteral("AWT,1,2,3")), LinkError);
    EXPECT_THROW(parseArrayReply(kStrings, QStringLiteral("AWT"), QStringLiteral("XYZ,1,2")), LinkError);
    // 257 pairs are too many for a DAC reply, and 256 single values are too many for the TCG
    // curve.
    QString big = QStringLiteral("ADC");
    for (int i = 0; i < 257; ++i)
        big += QStringLiteral(",1,2");
    EXPECT_THROW(parseArrayReply(kStrings, QStringLiteral("ADC"), big), LinkError);
    QString tcg = QStringLiteral("YC");
    for (int i = 0; i < 256; ++i)
        tcg += QStringLiteral(",1");
    EXPECT_THROW(parseArrayReply(kStrings, QStringLiteral("AYC"), tcg), LinkError);
}

TEST(SlotListed, MembershipInTheLocationList)
{
    // The match is on whole fields, so 35 does not match 3 or 5.
    const QString list = QStringLiteral("APL,3,5");
    EXPECT_TRUE(slotListed(list, 3));
    EXPECT_TRUE(slotListed(list, 5));  // the last entry counts too
    EXPECT_FALSE(slotListed(list, 35));
    EXPECT_FALSE(slotListed(list, 0));
    EXPECT_TRUE(slotListed(QStringLiteral("APL, 3 , 12,"), 12));
    EXPECT_FALSE(slotListed(QStringLiteral("3,5"), 3));  // the first field is the echo
}

using CurveTest = LinkFixture;

TEST_F(CurveTest, WaveformReplyFillsPairsAndWrapsTheMarker)
{
    openPort();
    // The second pair's 65535 wraps and is stored as -1 in WaveMin[1].
    instrument.once["AWT"].push_back("AWT,1,2,65535,4\r");
    ReadWaveformData(ctx, 1, QStringLiteral("AWT"));
    EXPECT_EQ(rec(1).curves().WaveMin[0], 1);
    EXPECT_EQ(rec(1).curves().WaveMax[0], 2);
    EXPECT_EQ(rec(1).curves().WaveMin[1], -1);
    EXPECT_EQ(rec(1).curves().WaveMax[1], 4);

    // The TCG values fill from index 1 and index 0 stays 0; the stray bytes after the carriage
    // return are drained.
    instrument.once["AYC"].push_back("YC,7,8\rstray");
    ReadWaveformData(ctx, 1, QStringLiteral("AYC"));
    EXPECT_EQ(rec(1).curves().TcgCurve[0], 0);
    EXPECT_EQ(rec(1).curves().TcgCurve[1], 7);
    EXPECT_EQ(rec(1).curves().TcgCurve[2], 8);
    EXPECT_TRUE(port.pendingInput().isEmpty());  // what trailed the TCG reply is gone

    // A reply that is no array is read once more, as a refusal is; twice, it stores nothing.
    const auto keep = rec(1);
    // These are an out-of-range sample, a non-number and an empty list.
    for (const QByteArray& bad : {QByteArray("ADC,1,70000\r"), QByteArray("ADC,1,X?Z\r"), QByteArray("ADC,\r")}) {
        SCOPED_TRACE(bad.toStdString());
        ctx.refused.clear();
        instrument.once["ADC"] = {bad, bad};
        EXPECT_FALSE(ReadWaveformData(ctx, 1, QStringLiteral("ADC")));
        EXPECT_TRUE(rec(1) == keep);
        EXPECT_EQ(ctx.refused, QStringList{"ADC"});
    }
    // A bad first reply followed by a good second reply is stored. The pair 3,4 goes into
    // DacCurveA[0] and DacCurveB[0].
    instrument.once["ADC"] = {"ADC,1,X?Z\r", "ADC,3,4\r"};
    EXPECT_TRUE(ReadWaveformData(ctx, 1, QStringLiteral("ADC")));
    EXPECT_EQ(rec(1).curves().DacCurveB[0], 4);
}

TEST_F(CurveTest, WaveformUploadIsBoundedAndReportsFailure)
{
    openPort();
    rec(1).editCurves().WaveMin[0] = -5;
    rec(1).editCurves().WaveMax[254] = 200;
    rec(1).editCurves().WaveMax[255] = 999;  // never sent
    // Every upload line is refused, so WriteALogWaveform returns false after six lines have gone
    // out.
    instrument.override_ = [](const QByteArray&) { return QByteArray(1, NAK) + '\r'; };
    EXPECT_FALSE(WriteALogWaveform(ctx, 1));
    ASSERT_EQ(sent().size(), 6);
    // There are 255 pairs, indices 0..254, interleaved min then max. Field 1 is WaveMin[0] and
    // field 510 is WaveMax[254].
    const QStringList fields = sent().first().mid(3).split(',');
    EXPECT_EQ(fields.size(), 511);  // a leading comma, then 510 numbers
    EXPECT_EQ(fields[1], QStringLiteral("-5"));
    EXPECT_EQ(fields[510], QStringLiteral("200"));
    instrument.override_ = nullptr;
    EXPECT_TRUE(WriteALogWaveform(ctx, 1));
}

TEST_F(CurveTest, DataVersionFromTheMarkerInTheSecondDacArray)
{
    // With no marker the version is 2. A -1 at DacCurveB[7] gives version 3 and is stored in the
    // record, while a -1 at index 255 is ignored.
    EXPECT_EQ(GetDataVersion(ctx, 1), 2);
    rec(2).editCurves().DacCurveB[7] = -1;
    EXPECT_EQ(GetDataVersion(ctx, 2), 3);
    EXPECT_EQ(rec(2).DataVersion, 3);
    rec(3).editCurves().DacCurveB[255] = -1;  // outside 0..254
    EXPECT_EQ(GetDataVersion(ctx, 3), 2);
}

TEST_F(CurveTest, DacConversionWorksOnTheCopyGivenBothWays)
{
    openPort();
    tovu::items::DFDRecord r;
    r.DacPresent = true;
    r.DataVersion = 2;
    auto& s = r.editSettings();
    s.DacPointCount = QStringLiteral(" 1");
    s.DacY[1] = QStringLiteral("40");
    s.GainRef = QStringLiteral("30");
    s.Gain = QStringLiteral("45");
    // On V3.00 a height of 40 becomes 30 - 20*log10(40/80) = 36.0206. The old Gain 45 moves to YH,
    // and Gain takes GainRef 30.
    instrument.firmware = "V3.00";
    ConvertDACForFirmware(ctx, r);
    EXPECT_NEAR(s.DacY[1].toDouble(), 36.0206, 5e-5);
    EXPECT_EQ(s.YH, QStringLiteral("45"));
    EXPECT_EQ(s.Gain, QStringLiteral("30"));
    EXPECT_EQ(r.DataVersion, 3);
    // The calibration group goes out with the gains; its fields without a value stay out.
    EXPECT_EQ(sent(), (QStringList{"AMF", "WGR30", "WGN30"}));

    tovu::items::DFDRecord g;
    g.DacPresent = true;
    g.DataVersion = 3;
    g.editSettings().DacPointCount = QStringLiteral(" 1");
    g.editSettings().DacY[1] = QStringLiteral("36");
    g.editSettings().GainRef = QStringLiteral("30");
    // On V2.10 the point converts back, and the version returns to 2.
    instrument.firmware = "V2.10";
    ConvertDACForFirmware(ctx, g);
    // 80 * 10^((30 - 36) / 20), unrounded.
    EXPECT_NEAR(g.settings().DacY[1].toDouble(), 40.09498, 5e-5);
    EXPECT_EQ(g.DataVersion, 2);
}

TEST_F(CurveTest, AHeightOfZeroCannotBecomeAGain)
{
    openPort();
    tovu::items::DFDRecord r;
    r.DacPresent = true;
    r.DataVersion = 2;
    r.editSettings().DacPointCount = QStringLiteral(" 1");
    // A zero height has no logarithm, so the conversion throws RecordValueError instead of sending
    // anything.
    r.editSettings().DacY[1] = QStringLiteral("0");
    EXPECT_THROW(ConvertDACForFirmware(ctx, r), RecordValueError);
}

TEST_F(CurveTest, WritingDacForOtherFirmwareLeavesTheStoredRecordAlone)
{
    openPort();
    auto& r = rec(1);
    r.DacPresent = true;
    r.DataVersion = 2;
    auto& s = r.editSettings();
    s.DacPointCount = QStringLiteral(" 1");
    s.DacX[1] = QStringLiteral("10");
    s.DacY[1] = QStringLiteral("40");
    s.GainRef = QStringLiteral("30");
    // With firmware version 3 the sent point is converted to 36.02, but the stored record compares
    // equal to its copy.
    store.FirmwareVersion = 3;
    const auto before = r;
    WriteDACSettings(ctx, 1);
    EXPECT_TRUE(rec(1) == before);
    const QStringList points = sent().filter(QStringLiteral("WRP"));
    ASSERT_EQ(points.size(), 1);
    EXPECT_TRUE(points[0].startsWith(QStringLiteral("WRP,10,36.02"))) << points[0].toStdString();
}

TEST_F(CurveTest, PointListsRefusedThreeTimesAreNotedAsRefused)
{
    openPort();
    auto& s = rec(1).editSettings();
    s.DacPointCount = QStringLiteral(" 1");
    s.DacX[1] = "1", s.DacY[1] = "2";
    // Each refusal resends the same list, three times in all, and the command is then noted once
    // in ctx.refused. A count that is not a number throws instead.
    instrument.override_ = [](const QByteArray&) { return QByteArray(1, NAK) + '\r'; };
    WriteCurvePoints(ctx, 1, CurveKind::DAC);
    EXPECT_EQ(sent(), (QStringList{"WRP,1,2", "WRP,1,2", "WRP,1,2"}));
    EXPECT_EQ(ctx.refused, QStringList{"WRP"});
    s.DacPointCount = QStringLiteral("x");
    EXPECT_THROW(WriteCurvePoints(ctx, 1, CurveKind::DAC), RecordValueError);
}

TEST_F(CurveTest, TimeStampAndReadings)
{
    openPort();
    // ATS has no scripted reply, so the time stamp comes from the instrument's default answer.
    instrument.once["ACD"].push_back("ACD,12.40\r");
    instrument.once["ASH"].push_back("ASH,63\r");
    ReadParamTS(ctx, 2);
    ReadParamsCDSH(ctx, 2);
    EXPECT_EQ(rec(2).settings().TimeStamp, QStringLiteral("12/05/2009 10:11"));
    EXPECT_EQ(rec(2).settings().Distance, QStringLiteral("12.40"));
    EXPECT_EQ(rec(2).settings().Peak, QStringLiteral("63"));
    EXPECT_EQ(sent(), (QStringList{"ATS", "ACD", "ASH"}));
    // Only ModelIndex decides whether a record matches record 0.
    rec(0).ModelIndex = 5;
    rec(2).ModelIndex = 5;
    EXPECT_TRUE(SameModelAsRecord0(ctx, 2));
    rec(2).ModelIndex = 6;
    EXPECT_FALSE(SameModelAsRecord0(ctx, 2));
}
