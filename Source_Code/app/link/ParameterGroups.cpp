/*
 * Reads and writes the instrument's settings in groups, most of them driven by two tables. A read
 * table lists parameter codes; each code is asked as "R" + code, and the reply goes into the
 * matching text field of the record in ctx.store.workItem. A write table lists Wire entries, sent
 * in table order with the field's text or a literal. Readers fill the store's record in place,
 * while writers send from a copy taken by copyOf. Gates, the DAC and TCG point groups and the
 * notes need more than a table and have their own functions.
 */
#include "app/link/ParameterGroups.h"

#include "platform/text/NumberText.h"
#include "app/items/RecordFields.h"
#include "app/link/CommandPrimitive.h"
#include "app/link/Commands.h"
#include "app/link/CurvesAndWaveforms.h"
#include "app/link/LinkError.h"
#include "app/link/Refusals.h"
#include "app/resources/StringIds.h"

#include <array>
#include <charconv>
#include <span>
#include <stdexcept>
#include <string_view>

namespace tovu::link {

namespace {

using items::DFDRecord;
using Codes = std::span<const std::string_view>;

// One command of a writer: the command and either the parameter code whose field it
// carries or a literal argument.
struct Wire {
    std::string_view command;
    std::string_view code;
    // Sent only when code is empty. sendWires then passes an empty code to writeSetting alongside
    // this text.
    std::string_view literal = {};
};
using Wires = std::span<const Wire>;

// Latin-1 is enough here because every table entry is a plain ASCII code or command.
QString qs(std::string_view s) { return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size())); }

// Every code a table names must map to a text field. Any other code is a programming error, thrown
// as std::logic_error when the code is first used. groupParameterCodes lets the codes be checked
// against the fields beforehand.
const items::RecordField& fieldOf(std::string_view code)
{
    const items::RecordField* f = items::fieldByInstrumentCode(code);
    if (!f || !f->isText())
        throw std::logic_error("no record field for parameter code " + std::string(code));
    return *f;
}

// The non-const form edits through editSettings and the const form only reads settings. A writer
// holding a const copy therefore cannot write into it.
QString& text(DFDRecord& r, std::string_view code) { return fieldOf(code).text(r.editSettings()); }
const QString& text(const DFDRecord& r, std::string_view code) { return fieldOf(code).text(r.settings()); }

// Reads in table order and stores each reply as it comes. If a read throws, the fields read before
// it keep their new text and the rest keep their old text.
void readCodes(LinkContext& ctx, DFDRecord& r, Codes codes)
{
    for (const std::string_view code : codes)
        text(r, code) = readSetting(ctx, QLatin1Char('R') + qs(code));
}

// An empty code marks a literal. For {"WDM", "", "0"} the text "0" goes out, and writeSetting is
// given an empty code.
void sendWires(LinkContext& ctx, const DFDRecord& r, Wires wires)
{
    for (const Wire& w : wires)
        writeSetting(ctx, qs(w.command), w.code.empty() ? qs(w.literal) : text(r, w.code), qs(w.code));
}

// A copy, so a writer can never change the record it sends.
DFDRecord copyOf(LinkContext& ctx, int index) { return ctx.store.workItem(index); }

// A write table's order is the order on the wire and may differ from the read order, as in CT.
// Read tables may also name codes no writer sends back, such as FS here, AY, AX and AZ in AV, and
// VA in VA.
constexpr std::string_view kReadCT[] = {"CT", "DT", "FS", "FR", "RJ"};
constexpr Wire kWriteCT[] = {{"WFR", "FR"}, {"WDT", "DT"}, {"WRJ", "RJ"}, {"WCT", "CT"}};
constexpr std::string_view kReadPZ[] = {"PZ", "VL", "RG", "TD", "GR", "GN", "UZ", "UU", "YG", "YH"};
constexpr Wire kWritePZ[] = {{"WRG", "RG"}, {"WTD", "TD"}, {"WPZ", "PZ"}, {"WVL", "VL"},
                             {"WGR", "GR"}, {"WGN", "GN"}, {"WUU", "UU"}, {"WUZ", "UZ"}};
constexpr std::string_view kReadPD[] = {"PD", "SD", "PF", "TW", "PV", "PE"};
constexpr Wire kWritePD[] = {{"WPD", "PD"}, {"WSD", "SD"}, {"WPF", "PF"}, {"WTW", "TW"}, {"WPV", "PV"}, {"WPE", "PE"}};
constexpr std::string_view kReadAG[] = {"AG", "BK", "HD", "HS", "MM", "TH", "TM", "MT", "XO"};
constexpr Wire kWriteAG[] = {{"WAG", "AG"}, {"WBK", "BK"}, {"WHD", "HD"}, {"WHS", "HS"}, {"WMM", "MM"},
                             {"WTH", "TH"}, {"WTM", "TM"}, {"WMT", "MT"}, {"WXO", "XO"}};
constexpr std::string_view kReadPM[] = {"PM"};
constexpr Wire kWritePM[] = {{"WPM", "PM"}};
constexpr std::string_view kReadZO[] = {"ZO", "ZT"};
constexpr Wire kWriteZO[] = {{"WZO", "ZO"}, {"WZT", "ZT"}};
constexpr std::string_view kReadYT[] = {"YT", "YA", "YB"};
// YT goes back with "WRT"; YA and YB are sent as arguments of their read commands.
constexpr Wire kWriteYT[] = {{"WRT", "YT"}, {"RYA", "YA"}, {"RYB", "YB"}};
constexpr std::string_view kReadAV[] = {"AY", "AX", "AZ", "AV", "AW"};
constexpr Wire kWriteAV[] = {{"WAV", "AV"}, {"WAW", "AW"}};
constexpr std::string_view kReadE[] = {"EN", "EL", "EB", "EK", "EC", "ED", "EP", "EQ", "ER", "ES", "EF", "EJ", "EH"};
constexpr Wire kWriteE[] = {{"WEK", "EK"}, {"WEL", "EL"}, {"WEB", "EB"}, {"WEC", "EC"}, {"WED", "ED"},
                            {"WEP", "EP"}, {"WEF", "EF"}, {"WEJ", "EJ"}, {"WEH", "EH"}, {"WEQ", "EQ"},
                            {"WER", "ER"}, {"WES", "ES"}, {"WEN", "EN"}};
// Sent by WriteParamsE only when AVG is on. YG and YH themselves are read by the PZ group.
constexpr Wire kAvgOnTail[] = {{"WYG", "YG"}, {"WYH", "YH"}};
constexpr std::string_view kReadSF[] = {"SF", "SE"};
constexpr Wire kWriteSF[] = {{"WSF", "SF"}, {"WSE", "SE"}};
// The UN writer sends the UN text twice: first with ARD, right after the literals, and last with
// WUN, after AA, CL and VS.
constexpr std::string_view kReadUN[] = {"AA", "CL", "VS", "UN"};
// DAC, TCG and AVG off and gates A and B off before anything else of the record goes out.
constexpr Wire kWriteUN[] = {{"WDM", "", "0"}, {"WYM", "", "0"}, {"WEN", "", "0"}, {"WGA", "", "0"},
                             {"WGB", "", "0"}, {"ARD", "UN"},   {"WAA", "AA"},     {"WCL", "CL"},
                             {"WVS", "VS"},     {"WUN", "UN"}};
constexpr std::string_view kReadVA[] = {"VA", "VB", "VC", "VD", "GT"};
constexpr Wire kWriteVA[] = {{"WVB", "VB"}, {"WVC", "VC"}, {"WVD", "VD"}, {"WGT", "GT"}};
constexpr std::string_view kReadPO[] = {"PO", "OA", "OB", "OT"};
constexpr Wire kWritePO[] = {{"WPO", "PO"}, {"WOA", "OA"}, {"WOB", "OB"}, {"WOT", "OT"}};
constexpr std::string_view kReadDacHead[] = {"CV", "DM", "TR"};
constexpr std::string_view kReadDacMiddle[] = {"DH", "HM"};
constexpr std::string_view kReadDacTail[] = {"DR", "DD", "DB"};
// Here WGN carries the GR field, not GN as in the PZ writer. pointGroupWrites leaves WGN out of
// the DAC list.
constexpr Wire kWriteDac[] = {{"WGN", "GR"}, {"WCV", "CV"}, {"WDB", "DB"}, {"WDM", "DM"},
                              {"WDH", "DH"}, {"WHM", "HM"}, {"WTR", "TR"}};
constexpr std::string_view kReadTcgHead[] = {"YS", "YM"};
constexpr std::string_view kReadTcgTail[] = {"YR", "YD"};
constexpr Wire kWriteTcg[] = {{"WYS", "YS"}, {"WYG", "YG"}, {"WYH", "YH"}, {"WYM", "YM"}};

// Notes are handled by ReadNotes and WriteNotes rather than by the group tables. The length is
// also the number of blanks sent to clear a note.
struct Note {
    std::string_view code;
    int length;  // the instrument's field length
};
constexpr Note kNotes[] = {{"NL", 8}, {"NO", 25}, {"NC", 25}, {"NP", 25}, {"NN", 75}};

// The pause ReadParamsAG waits before its first read.
constexpr int kMeasurementPauseMs = 100;
// Stored in a curve's own settings when the instrument gave no points for that curve.
const QString kNoCurve = QStringLiteral("-999");

// Reads straight into the record held by ctx.store, so the store sees each reply as soon as it
// arrives.
template <std::size_t N>
void readGroup(LinkContext& ctx, int index, const std::string_view (&codes)[N])
{
    readCodes(ctx, ctx.store.workItem(index), codes);
}

// Sends from a copy of the store's record, never from the stored record itself.
template <std::size_t N>
void writeGroup(LinkContext& ctx, int index, const Wire (&wires)[N])
{
    sendWires(ctx, copyOf(ctx, index), wires);
}

// The bounds come from items::kGateCount; only the message text names 0..3.
void checkGate(int gate)
{
    if (gate < 0 || gate >= items::kGateCount)
        throw std::out_of_range("gate " + std::to_string(gate) + " outside 0..3");
}

} // namespace

// A linear search over kNotes. For example, "NO" gives 25 and an unknown code such as "XX" gives
// 0.
int noteFieldLength(const QString& code)
{
    for (const Note& n : kNotes)
        if (code == qs(n.code))
            return n.length;
    return 0;
}

// Only the letter is chosen here, so gates 2 and 3 share "I". Rejecting out-of-range gates is left
// to checkGate.
QString gateLetter(int gate)
{
    return gate == 0 ? QStringLiteral("A") : gate == 1 ? QStringLiteral("B") : QStringLiteral("I");
}

// For example, if valueOfText reads "-40" as -40, v is 30 and the result is " 30". A level of
// "-120" gives -10, sent as "-10" with no blank. std::to_chars on a float writes the shortest text
// that reads back as the same float.
QString rfGateLevel(const QString& level)
{
    const float v = static_cast<float>((platform::text::valueOfText(level) + 100.0) / 2.0);
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    const QString digits = QString::fromLatin1(buf, static_cast<qsizetype>(res.ptr - buf));
    return v >= 0 ? QLatin1Char(' ') + digits : digits;
}

void ReadParamsCT(LinkContext& ctx, int index) { readGroup(ctx, index, kReadCT); }
void WriteParamsCT(LinkContext& ctx, int index) { writeGroup(ctx, index, kWriteCT); }
void ReadParamsPZ(LinkContext& ctx, int index) { readGroup(ctx, index, kReadPZ); }
void WriteParamsPZ(LinkContext& ctx, int index) { writeGroup(ctx, index, kWritePZ); }
void writeCalibration(LinkContext& ctx, const DFDRecord& rec) { sendWires(ctx, rec, kWritePZ); }
void ReadParamsPD(LinkContext& ctx, int index) { readGroup(ctx, index, kReadPD); }
void WriteParamsPD(LinkContext& ctx, int index) { writeGroup(ctx, index, kWritePD); }
void ReadParamPM(LinkContext& ctx, int index) { readGroup(ctx, index, kReadPM); }
void WriteParamPM(LinkContext& ctx, int index) { writeGroup(ctx, index, kWritePM); }
void ReadParamsZO(LinkContext& ctx, int index) { readGroup(ctx, index, kReadZO); }
void WriteParamsZO(LinkContext& ctx, int index) { writeGroup(ctx, index, kWriteZO); }
void ReadParamsYT(LinkContext& ctx, int index) { readGroup(ctx, index, kReadYT); }
void WriteParamsYT(LinkContext& ctx, int index) { writeGroup(ctx, index, kWriteYT); }
void ReadParamsAV(LinkContext& ctx, int index) { readGroup(ctx, index, kReadAV); }
void WriteParamsAV(LinkContext& ctx, int index) { writeGroup(ctx, index, kWriteAV); }
void ReadParamsE(LinkContext& ctx, int index) { readGroup(ctx, index, kReadE); }
void ReadParamsSF(LinkContext& ctx, int index) { readGroup(ctx, index, kReadSF); }
void WriteParamsSF(LinkContext& ctx, int index) { writeGroup(ctx, index, kWriteSF); }
void ReadParamsUN(LinkContext& ctx, int index) { readGroup(ctx, index, kReadUN); }
void WriteParamsUN(LinkContext& ctx, int index) { writeGroup(ctx, index, kWriteUN); }
void ReadParamsVA(LinkContext& ctx, int index) { readGroup(ctx, index, kReadVA); }
void WriteParamsVA(LinkContext& ctx, int index) { writeGroup(ctx, index, kWriteVA); }
void ReadParamsPO(LinkContext& ctx, int index) { readGroup(ctx, index, kReadPO); }
void WriteParamsPO(LinkContext& ctx, int index) { writeGroup(ctx, index, kWritePO); }

// Waits kMeasurementPauseMs before the AG reads begin.
void ReadParamsAG(LinkContext& ctx, int index)
{
    ctx.store.workItem(index);
    ctx.clock.sleepMs(kMeasurementPauseMs);
    readGroup(ctx, index, kReadAG);
}

void WriteParamsAG(LinkContext& ctx, int index) { writeGroup(ctx, index, kWriteAG); }

// The whole E table goes out first, ending with WEN. The AVG-on tail, if sent, follows after it.
void WriteParamsE(LinkContext& ctx, int index)
{
    const DFDRecord r = copyOf(ctx, index);
    sendWires(ctx, r, kWriteE);
    // AVG on (the text "5") needs the reference gain and height it was set up with.
    if (r.settings().AvgMode == QLatin1String("5"))
        sendWires(ctx, r, kAvgOnTail);
}

// For example, gate 1 asks RLB, RSB, RGB and RWB in that order, storing each reply in Gates[1].
// rec is edited in place; where it lives is up to the caller.
void readGateInto(LinkContext& ctx, DFDRecord& rec, int gate)
{
    checkGate(gate);
    const QString x = gateLetter(gate);
    items::Gate& g = rec.editSettings().Gates[static_cast<std::size_t>(gate)];
    g.Level = readSetting(ctx, QStringLiteral("RL") + x);
    g.Start = readSetting(ctx, QStringLiteral("RS") + x);
    g.State = readSetting(ctx, QStringLiteral("RG") + x);
    g.Width = readSetting(ctx, QStringLiteral("RW") + x);
}

// The gate is checked before workItem is asked, so an out-of-range gate throws before the store is
// touched.
void ReadGate(LinkContext& ctx, int index, int gate)
{
    checkGate(gate);
    readGateInto(ctx, ctx.store.workItem(index), gate);
}

// All values come from a copy of the record. The order is level (when it goes out), then start,
// width and state. Detect is parsed once from its trimmed text; whether it parsed (ok) decides
// every branch below.
void WriteGate(LinkContext& ctx, int index, int gate)
{
    checkGate(gate);
    const DFDRecord r = copyOf(ctx, index);
    const items::Gate& g = r.settings().Gates[static_cast<std::size_t>(gate)];
    const QString x = gateLetter(gate);
    bool ok = false;
    const double detect = r.settings().Detect.trimmed().toDouble(&ok);
    // In RF detection the instrument's level scale starts at the centre line. A level the
    // instrument did not give, or none at all, is not sent, rescaled or not; nor is one whose
    // scale the detection mode cannot tell, nor one the instrument would read on the scale of
    // a mode it still has (it did not take the record's). The gate's other settings go out
    // all the same.
    const QString detectWrite = QStringLiteral("WDT");
    // While WDT was refused or left unconfirmed, the level is not sent. It is noted as sent
    // without detection, but only when the instrument had given a level.
    if (ok && (ctx.refused.contains(detectWrite) || ctx.unconfirmed.contains(detectWrite))) {
        if (g.Level != kNotAvailable)
            noteSentInstead(ctx, {QStringLiteral("WL") + x, ValueSent::Kind::WithoutDetection, {}});
    } else if (ok) {
        // Rescaling happens only when Detect reads as 3 and the level passes all three checks. For
        // example, Detect "3" with level "-40" sends " 30" with WLA. In any other mode, the level
        // text goes out unchanged.
        const bool rescale = detect == 3 && !unsendableArgument(QStringLiteral("WL") + x, g.Level) && g.Level != kNotAvailable
                             && !emptyValueFor(QStringLiteral("WL") + x, g.Level);
        writeSetting(ctx, QStringLiteral("WL") + x, rescale ? rfGateLevel(g.Level) : g.Level);
    }
    writeSetting(ctx, QStringLiteral("WS") + x, g.Start);
    writeSetting(ctx, QStringLiteral("WW") + x, g.Width);
    writeSetting(ctx, QStringLiteral("WG") + x, g.State);
    // Thrown last, so start, width and state have already gone out.
    if (!ok)
        throw RecordValueError(items::fill(ctx.strings, resources::ids::DetectionNotANumber, r.settings().Detect, x),
                               {QStringLiteral("WL") + x});
}

namespace {

// The DAC and TCG readers: settings, the point list, more settings, and the curve's own
// settings only when points came; without points those read as "no curve".
struct PointGroupRead {
    Codes head;
    CurveKind kind;
    Codes middle;
    Codes tail;
    // A member pointer to the record's flag for this curve, e.g. &DFDRecord::DacPresent. It is
    // looked at only after the points are read.
    bool DFDRecord::*present;
    // The two codes set to kNoCurve when the record has no points.
    std::string_view noCurve[2];
};

// The store's record is held by reference, while ReadCurvePoints is given the index. The present
// flag is checked only after the points and the middle codes are read. Without points, the tail is
// never asked.
void readPointGroup(LinkContext& ctx, int index, const PointGroupRead& g)
{
    DFDRecord& r = ctx.store.workItem(index);
    readCodes(ctx, r, g.head);
    ReadCurvePoints(ctx, index, g.kind);
    readCodes(ctx, r, g.middle);
    if (!(r.*g.present)) {
        for (const std::string_view code : g.noCurve)
            text(r, code) = kNoCurve;
        return;
    }
    readCodes(ctx, r, g.tail);
}

} // namespace

// The order on the wire is CV, DM, TR, the DAC points, DH, HM, then DR, DD, DB. Without points, DR
// and DD become "-999" and DB is not read.
void ReadDACSettings(LinkContext& ctx, int index)
{
    readPointGroup(ctx, index, {kReadDacHead, CurveKind::DAC, kReadDacMiddle, kReadDacTail, &DFDRecord::DacPresent, {"DR", "DD"}});
}

// Whether to clear is decided from the store's record. The points sent come from a copy, converted
// only when the record's data version differs from the store's FirmwareVersion.
void WriteDACSettings(LinkContext& ctx, int index)
{
    if (!ctx.store.workItem(index).DacPresent) {
        clearCurvePoints(ctx, CurveKind::DAC);
        return;
    }
    const double version = GetDataVersion(ctx, index);
    DFDRecord wire = copyOf(ctx, index);
    if (version != ctx.store.FirmwareVersion) {
        ConvertDACForFirmware(ctx, wire);
        if (!wire.DacPresent) {
            // The points would not survive the conversion: none go out, and that is said.
            noteSentInstead(ctx, {QString(command::kWriteDacPoints), ValueSent::Kind::NotConverted, {}});
            return;
        }
    }
    writeCurvePoints(ctx, wire, CurveKind::DAC);
    sendWires(ctx, wire, kWriteDac);
    const QString& yg = wire.settings().YG;
    // An empty YG goes out as "0" and is noted as sent instead. YH is sent as it stands.
    if (yg.isEmpty())
        noteSentInstead(ctx, {QString(command::kWriteYG), ValueSent::Kind::Text, QStringLiteral("0")});
    writeSetting(ctx, command::kWriteYG, yg.isEmpty() ? QStringLiteral("0") : yg);
    writeSetting(ctx, command::kWriteYH, wire.settings().YH);
}

void ReadTCGSettings(LinkContext& ctx, int index)
{
    readPointGroup(ctx, index, {kReadTcgHead, CurveKind::TCG, {}, kReadTcgTail, &DFDRecord::TcgPresent, {"YR", "YD"}});
}

// Models below kTcgWriteFromModel get nothing, not even a clearing of points. For all other
// models, the points go out before the TCG wires.
void WriteTCGSettings(LinkContext& ctx, int index)
{
    const DFDRecord r = copyOf(ctx, index);
    if (r.ModelIndex < kTcgWriteFromModel)
        return;
    if (!r.TcgPresent) {
        clearCurvePoints(ctx, CurveKind::TCG);
        return;
    }
    writeCurvePoints(ctx, r, CurveKind::TCG);
    sendWires(ctx, r, kWriteTcg);
}

void ReadNotes(LinkContext& ctx, int index)
{
    DFDRecord& r = ctx.store.workItem(index);
    // A note is the user's text: commas in it are part of it.
    for (const Note& n : kNotes)
        text(r, n.code) = readSetting(ctx, QLatin1Char('R') + qs(n.code), true);
}

void WriteNotes(LinkContext& ctx, int index)
{
    const DFDRecord r = copyOf(ctx, index);
    // Clear every note on the instrument first, then send each; an empty note goes out
    // as blanks of its field length.
    for (const Note& n : kNotes)
        writeSetting(ctx, QLatin1Char('W') + qs(n.code), QString(n.length, QLatin1Char(' ')));
    // The second pass sends each note. A non-empty text goes out as it stands, unpadded; an empty
    // "NL", for example, goes out as eight blanks.
    for (const Note& n : kNotes) {
        const QString& t = text(r, n.code);
        writeSetting(ctx, QLatin1Char('W') + qs(n.code), t.isEmpty() ? QString(n.length, QLatin1Char(' ')) : t);
    }
}

// For DAC: the range and distance commands, then kWriteDac's commands in table order, leaving out
// WGN and the commands equal to command::kWriteYG or kWriteYH. TCG is built the same way from
// kWriteTcg, where only the YG and YH commands are left out.
QStringList pointGroupWrites(bool dac)
{
    QStringList out = dac ? QStringList{QString(command::kWriteDacRange), QString(command::kWriteDacDistance)}
                          : QStringList{QString(command::kWriteTcgRange), QString(command::kWriteTcgDistance)};
    for (const Wire& w : dac ? Wires(kWriteDac) : Wires(kWriteTcg)) {
        const QString cmd = qs(w.command);
        if (cmd != command::kWriteYG && cmd != command::kWriteYH && !(dac && cmd == u"WGN"))
            out << cmd;
    }
    return out;
}

// Collects the read codes, then the wires' codes with literals left out, then the note codes. A
// code named in several tables appears once per table.
QStringList groupParameterCodes()
{
    QStringList out;
    const auto add = [&](Codes codes) {
        for (const auto c : codes)
            out << qs(c);
    };
    const auto addWires = [&](Wires wires) {
        for (const auto& w : wires)
            if (!w.code.empty())
                out << qs(w.code);
    };
    for (Codes c : {Codes(kReadCT), Codes(kReadPZ), Codes(kReadPD), Codes(kReadAG), Codes(kReadPM), Codes(kReadZO),
                    Codes(kReadYT), Codes(kReadAV), Codes(kReadE), Codes(kReadSF), Codes(kReadUN), Codes(kReadVA),
                    Codes(kReadPO), Codes(kReadDacHead), Codes(kReadDacMiddle), Codes(kReadDacTail),
                    Codes(kReadTcgHead), Codes(kReadTcgTail)})
        add(c);
    for (Wires w : {Wires(kWriteCT), Wires(kWritePZ), Wires(kWritePD), Wires(kWriteAG), Wires(kWritePM),
                    Wires(kWriteZO), Wires(kWriteYT), Wires(kWriteAV), Wires(kWriteE), Wires(kAvgOnTail),
                    Wires(kWriteSF), Wires(kWriteUN), Wires(kWriteVA), Wires(kWritePO), Wires(kWriteDac),
                    Wires(kWriteTcg)})
        addWires(w);
    for (const Note& n : kNotes)
        out << qs(n.code);
    return out;
}

} // namespace tovu::link
