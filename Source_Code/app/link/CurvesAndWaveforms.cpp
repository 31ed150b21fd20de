/*
 * Moves a record's array data over the link and converts DAC points between firmware generations.
 * A PointFields table, chosen by CurveKind, lets one body of code serve both DAC and TCG through
 * member pointers into RecordSettings and DFDRecord. Reads and writes of point lists keep
 * LinkContext::livePoints in step with what the instrument's live set-up may hold or is known to
 * hold. clearCurvePoints uses that state to decide whether an empty list must be sent. The readers
 * touch ctx.store.workItem(idx) before the link call and fetch the record again afterwards to
 * store what came back.
 */
#include "app/link/CurvesAndWaveforms.h"

#include "platform/text/NumberText.h"
#include "app/link/CommandPrimitive.h"
#include "app/link/Commands.h"
#include "app/link/LinkError.h"
#include "app/link/ModelIdentification.h"
#include "app/link/ParameterGroups.h"
#include "app/link/PortAccess.h"
#include "app/link/Refusals.h"
#include "app/link/ReplyParsing.h"
#include "app/resources/StringIds.h"

#include <cmath>

namespace tovu::link {

namespace {

using items::DFDRecord;

// Member pointers and command words for one curve kind: the X and Y arrays, the count text and the
// present flag, the read and write commands, the two settings sent after a taken list, and the
// most points that may go out. fieldsOf gives one static instance per kind.
struct PointFields {
    items::PointList items::RecordSettings::*x;
    items::PointList items::RecordSettings::*y;
    QString items::RecordSettings::*count;
    bool DFDRecord::*present;
    QLatin1String readCmd;
    QLatin1String writeCmd;
    QLatin1String rangeCmd;  // the two settings sent after the points
    QLatin1String distanceCmd;
    QString items::RecordSettings::*range;
    QString items::RecordSettings::*distance;
    int maxSent;
};

const PointFields& fieldsOf(CurveKind kind)
{
    using S = items::RecordSettings;
    // DAC sends its range and distance from DR and DD, and may send up to kMaxPoints points. TCG
    // uses YR and YD and sends one point fewer.
    static const PointFields dac{&S::DacX, &S::DacY, &S::DacPointCount, &DFDRecord::DacPresent,
                                 command::kReadDacPoints, command::kWriteDacPoints, command::kWriteDacRange,
                                 command::kWriteDacDistance, &S::DR, &S::DD, items::kMaxPoints};
    // The instrument takes at most 9 TCG points.
    static const PointFields tcg{&S::TcgX, &S::TcgY, &S::TcgPointCount, &DFDRecord::TcgPresent,
                                 command::kReadTcgPoints, command::kWriteTcgPoints, command::kWriteTcgRange,
                                 command::kWriteTcgDistance, &S::YR, &S::YD, items::kMaxPoints - 1};
    // Any kind other than DAC gets the TCG table.
    return kind == CurveKind::DAC ? dac : tcg;
}

// Reads the record's count text, trims it and rounds it: " 3" gives 3. Text that is not a number,
// a value roundToInt32 cannot give, a negative count or one above kMaxPoints throws
// RecordValueError, with the text filled into the PointCountNotANumber message.
int pointCount(const items::StringSource& strings, const DFDRecord& rec, const PointFields& f)
{
    const QString& t = rec.settings().*f.count;
    bool ok = false;
    const double v = t.trimmed().toDouble(&ok);
    const auto n = ok ? platform::text::roundToInt32(v) : std::nullopt;
    if (!n || *n < 0 || *n > items::kMaxPoints)
        throw RecordValueError(items::fill(strings, resources::ids::PointCountNotANumber, t));
    return *n;
}

// Copies a parsed reply's arrays into the record's curves, chosen by the reply's tag. Waveform
// min/max, DAC A/B and AVG A/B are pairs indexed from 0. TCG is a single array stored from index
// 1, so reply value 0 lands in TcgCurve[1]. A None tag changes nothing.
void storeArrays(DFDRecord& rec, const ArrayReply& a)
{
    items::RecordCurves& c = rec.editCurves();
    items::Curve* first = nullptr;
    items::Curve* second = nullptr;
    switch (a.target) {
    case ArrayTarget::Waveform: first = &c.WaveMin, second = &c.WaveMax; break;
    case ArrayTarget::DacCurve: first = &c.DacCurveA, second = &c.DacCurveB; break;
    case ArrayTarget::AvgCurve: first = &c.AvgCurveA, second = &c.AvgCurveB; break;
    case ArrayTarget::TcgCurve:
        for (std::size_t i = 0; i < a.first.size(); ++i)
            c.TcgCurve[i + 1] = a.first[i];
        return;
    case ArrayTarget::None: return;
    }
    // Copies as many values as the first array holds, for both arrays of the pair. Entries past
    // that count keep their earlier values.
    for (std::size_t k = 0; k < a.first.size(); ++k) {
        (*first)[k] = a.first[k];
        (*second)[k] = a.second[k];
    }
}

// Slot 0 of livePoints belongs to DAC, slot 1 to TCG.
LinkContext::LivePoints& livePointsOf(LinkContext& ctx, CurveKind kind)
{
    return ctx.livePoints[kind == CurveKind::DAC ? 0 : 1];
}

} // namespace

// Base-10 logarithm, the natural log divided by ln 10: Log10(100) is 2.
double Log10(double x) { return std::log(x) / 2.30258509299405; }

// Reply point k goes into X[k+1] and Y[k+1], so the arrays are used from index 1, and the count
// text becomes the number of points read. Absent points store count 0 and clear the present flag;
// earlier X/Y entries are left as they were.
void ReadCurvePoints(LinkContext& ctx, int idx, CurveKind kind)
{
    const PointFields& f = fieldsOf(kind);
    ctx.store.workItem(idx);
    const QString cmd = f.readCmd;
    // A refused list is no list: the points are absent, as on an instrument without them.
    const std::optional<PointListReply> parsed =
        readSpecialParsed(ctx, cmd, [&](const QString& raw) { return parsePointList(ctx.strings, cmd, raw); });
    const PointListReply reply = parsed.value_or(PointListReply());
    // The read answers for the live set-up; a refused read leaves it unknown.
    LinkContext::LivePoints& live = livePointsOf(ctx, kind);
    // With no parsed list, the live set-up may still hold points only if the command is in
    // ctx.refused. After a parsed reply, it may hold them exactly when the reply reported points.
    live.mayHold = parsed ? reply.present : ctx.refused.contains(cmd);
    live.known = parsed && reply.present;
    // Names the item the known points belong to; empty when they are not known.
    live.of = live.known ? ctx.itemInWork : QString();
    DFDRecord& rec = ctx.store.workItem(idx);
    items::RecordSettings& s = rec.editSettings();
    if (!reply.present) {
        s.*f.count = platform::text::numberText(0LL);
        rec.*f.present = false;
        return;
    }
    for (std::size_t k = 0; k < reply.points.size(); ++k) {
        (s.*f.x)[k + 1] = reply.points[k].first;
        (s.*f.y)[k + 1] = reply.points[k].second;
    }
    s.*f.count = platform::text::numberText(static_cast<long long>(reply.points.size()));
    rec.*f.present = true;
}

// Builds ",x1,y1,x2,y2…" from entries 1..count, where count is the record's count capped at
// maxSent. A TCG record holding 10 points sends 9 and notes the 10 held through noteSentInstead.
// Zero points send nothing at all.
void writeCurvePoints(LinkContext& ctx, const DFDRecord& rec, CurveKind kind)
{
    const PointFields& f = fieldsOf(kind);
    const int held = pointCount(ctx.strings, rec, f);
    const int count = std::min(held, f.maxSent);
    if (count == 0)
        return;
    if (count < held)
        noteSentInstead(ctx, {f.writeCmd, ValueSent::Kind::Points, {}, count, held});
    const items::RecordSettings& s = rec.settings();
    QString list;
    for (int k = 1; k <= count; ++k)
        list += QLatin1Char(',') + (s.*f.x)[static_cast<std::size_t>(k)] + QLatin1Char(',') + (s.*f.y)[static_cast<std::size_t>(k)];
    const QString cmd = f.writeCmd;
    // Taken or not, the instrument may hold points from here on.
    livePointsOf(ctx, kind).mayHold = true;
    // sendForAnswer tries up to kPointRounds times. Only a taken list marks the points as known
    // and as this item's, and sends range and distance.
    switch (sendForAnswer(ctx, cmd, list, kPointRounds)) {
    case Answer::Taken:
        livePointsOf(ctx, kind).known = true;
        livePointsOf(ctx, kind).of = ctx.itemInWork;
        writeSetting(ctx, f.rangeCmd, s.*f.range);
        writeSetting(ctx, f.distanceCmd, s.*f.distance);
        return;
    case Answer::NotAvailable: return;  // no such points on this instrument
    // Refused and unclear answers are noted, then fall through to note the two follow-up settings
    // as not sent.
    case Answer::Refused: noteRefused(ctx, cmd); break;
    case Answer::Unclear: noteUnconfirmed(ctx, cmd); break;
    }
    // The two settings that follow a list go out only once it is taken.
    for (const auto& [sent, value] : {std::pair(f.rangeCmd, s.*f.range), std::pair(f.distanceCmd, s.*f.distance)})
        if (value != kNotAvailable)
            noteSentInstead(ctx, {sent, ValueSent::Kind::WithoutPoints, {}});
}

// Sends the kind's write command with no list, and only while the live set-up may hold points. An
// acknowledgement or N/A clears mayHold and known. Any other reply sets cannotClear, so this call
// and later ones skip the send and go on to the keptPoints note.
void clearCurvePoints(LinkContext& ctx, CurveKind kind)
{
    LinkContext::LivePoints& live = livePointsOf(ctx, kind);
    if (!live.mayHold)
        return;
    if (!live.cannotClear) {
        QString reply;
        {
            // Not a refusal of the item: what it costs the item is noted below.
            const RefusalsAside aside(ctx);
            reply = writeBare(ctx, fieldsOf(kind).writeCmd);
        }
        // N/A: an instrument without such a curve holds no such points.
        if (reply == kAck || reply == kNotAvailable) {
            live.mayHold = false;
            live.known = false;
            return;
        }
        live.cannotClear = true;
    }
    // Said only of points known to be there: read from the live set-up, or sent and taken.
    // Points it may or may not hold (after a recall, a refused read) are not guessed at.
    if (!live.known)
        return;
    // Each kind's name is listed in keptPoints only once, however many items run into it.
    const QString name = kind == CurveKind::DAC ? QStringLiteral("DAC") : QStringLiteral("TCG");
    if (!ctx.keptPoints.contains(name))
        ctx.keptPoints << name;
}

void WriteCurvePoints(LinkContext& ctx, int idx, CurveKind kind)
{
    // The write works on a copy of WorkItems(idx), not on the stored record.
    const DFDRecord copy = ctx.store.workItem(idx);
    writeCurvePoints(ctx, copy, kind);
}

// Sends samples 0..254 as ",min,max" pairs in one text; the reserve of 12 characters per sample is
// only a size hint. Returns true only when the answer is Taken within kWaveformSends sends.
bool WriteALogWaveform(LinkContext& ctx, int idx)
{
    const items::RecordCurves& c = ctx.store.workItem(idx).curves();
    QString text;
    text.reserve(kWaveformSamplesSent * 12);
    for (int i = 0; i < kWaveformSamplesSent; ++i)
        text += QLatin1Char(',') + QString::number(c.WaveMin[static_cast<std::size_t>(i)]) + QLatin1Char(',')
            + QString::number(c.WaveMax[static_cast<std::size_t>(i)]);
    return sendForAnswer(ctx, command::kWriteWaveform, text, kWaveformSends) == Answer::Taken;
}

// A refused or not-available read returns false and leaves the record untouched.
bool ReadWaveformData(LinkContext& ctx, int idx, const QString& cmd)
{
    ctx.store.workItem(idx);
    const std::optional<ArrayReply> parsed = readSpecialParsed(ctx, cmd, [&](const QString& raw) {
        ArrayReply a = parseArrayReply(ctx.strings, cmd, raw);
        // A tag without values (a reply cut short) is no array.
        if (a.target != ArrayTarget::None && a.first.empty())
            throw badReply(ctx.strings, QStringLiteral("ReadWaveformData"), cmd,
                           ctx.strings.GetResString(resources::ids::ReplyNoValues));
        return a;
    });
    if (!parsed)
        return false;
    const ArrayReply& reply = *parsed;
    storeArrays(ctx.store.workItem(idx), reply);
    if (reply.target == ArrayTarget::TcgCurve) {
        // The TCG reply may trail bytes the next command must not see.
        try {
            // Emptying the input buffer can fail. A port failure here becomes a PortFailure
            // LinkError that names the lost instrument.
            ctx.port.setInBufferCount(0);
        } catch (const platform::serial::PortError& e) {
            throw LinkError(LinkErrorKind::PortFailure, QStringLiteral("ReadWaveformData"), lostInstrumentText(ctx, e.device()));
        }
    }
    // A None tag stored nothing, so it counts as nothing filled.
    return reply.target != ArrayTarget::None;
}

void ReadParamTS(LinkContext& ctx, int idx)
{
    ctx.store.workItem(idx);
    // A refused read stores an empty TimeStamp.
    QString ts = readSpecial(ctx, command::kReadTimeStamp).value_or(QString());
    // Some instruments put the command in front of the raw reply.
    if (ts.startsWith(QLatin1String("ATS,")))
        ts.remove(0, 4);
    ctx.store.workItem(idx).editSettings().TimeStamp = ts;
}

// Both readings are read before either is stored.
void ReadParamsCDSH(LinkContext& ctx, int idx)
{
    ctx.store.workItem(idx);
    // A reading the instrument refused is no reading: the field keeps its reset value.
    const auto reading = [&](QLatin1String cmd) {
        const QString v = readSetting(ctx, cmd);
        // An "N/A" for a command not in ctx.refused is kept as "N/A".
        return v == kNotAvailable && ctx.refused.contains(cmd) ? QString() : v;
    };
    const QString distance = reading(command::kReadDistance);
    const QString peak = reading(command::kReadPeak);
    DFDRecord& r = ctx.store.workItem(idx);
    r.editSettings().Distance = distance;
    r.editSettings().Peak = peak;
}

bool SameModelAsRecord0(LinkContext& ctx, int idx)
{
    // Record 0 holds the live set-up, so this compares the item's ModelIndex with the model of the
    // set-up read from the instrument.
    return ctx.store.workItem(idx).ModelIndex == ctx.store.workItem(0).ModelIndex;
}

double dataVersionOf(const DFDRecord& rec)
{
    // A DataVersion of 0 or below counts as unset and is derived from the curve instead.
    if (rec.DataVersion > 0)
        return rec.DataVersion;
    const items::Curve& b = rec.curves().DacCurveB;
    for (int i = 0; i < kWaveformSamplesSent; ++i)
        if (b[static_cast<std::size_t>(i)] == -1)
            return 3;
    return 2;
}

double GetDataVersion(LinkContext& ctx, int idx)
{
    DFDRecord& r = ctx.store.workItem(idx);
    // The derived version is stored in the record, so later calls return it unchanged.
    r.DataVersion = dataVersionOf(r);
    return r.DataVersion;
}

void ConvertDACForFirmware(LinkContext& ctx, DFDRecord& rec)
{
    if (!rec.DacPresent)
        return;
    // A firmware figure that cannot be rounded becomes 0 and is handled as before generation 3; a
    // DataVersion that cannot be rounded becomes 0 the same way.
    const int firmware = platform::text::roundToInt32(firmwareFigure(readFirmware(ctx))).value_or(0);
    const int version = platform::text::roundToInt32(rec.DataVersion).value_or(0);
    items::RecordSettings& s = rec.editSettings();
    const int count = pointCount(ctx.strings, rec, fieldsOf(CurveKind::DAC));
    const double gainRef = platform::text::valueOfText(s.GainRef);
    // Heights to gains: height h becomes GainRef + 20·log10(80/h). With GainRef 40 and h 40, the
    // gain is 40 + 20·log10 2 ≈ 46.02, and converting back gives 80·10^(−6.02/20) ≈ 40, which
    // matches. A point whose rounded round trip does not match its rounded numeric value clears
    // DacPresent, but the loop still goes on.
    if (firmware >= 3 && version < 3) {
        for (int k = 1; k <= count; ++k) {
            QString& y = s.DacY[static_cast<std::size_t>(k)];
            const double height = platform::text::valueOfText(y);
            if (!(height > 0))
                throw RecordValueError(
                    items::fill(ctx.strings, resources::ids::DacHeightNoGain, QString::number(k), y));
            const double gain = gainRef + 20.0 * Log10(kReferenceHeight / height);
            const double back = kReferenceHeight * std::pow(10.0, (gainRef - gain) / 20.0);
            if (platform::text::roundToInt32(back) == platform::text::roundToInt32(NumericValue(y)))
                y = platform::text::plainNumber(gain);
            else
                rec.DacPresent = false;
        }
        // After the loop Gain moves into YH, Gain takes GainRef, and the calibration group is
        // written with version 3 already set.
        s.YH = s.Gain;
        s.Gain = s.GainRef;
        rec.DataVersion = 3;
        writeCalibration(ctx, rec);
    } else if (firmware < 3 && version >= 3) {
        for (int k = 1; k <= count; ++k) {
            QString& y = s.DacY[static_cast<std::size_t>(k)];
            y = platform::text::plainNumber(kReferenceHeight * std::pow(10.0, (gainRef - platform::text::valueOfText(y)) / 20.0));
        }
        rec.DataVersion = 2;
    }
}

} // namespace tovu::link
