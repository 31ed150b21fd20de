/*
 * Splits instrument replies on commas, drops the leading echo field, and turns the remaining
 * fields into point pairs, 16-bit samples or slot-number checks. When a reply breaks a rule, the
 * function throws a LinkError built by Faults. parsePointList and parseArrayReply both take their
 * fields from dataFields, and parseArrayReply passes each field through wireSample. The functions
 * share no state and read only their arguments.
 */
#include "app/link/ReplyParsing.h"

#include "platform/text/FieldText.h"
#include "platform/text/NumberText.h"
#include "app/link/Commands.h"
#include "app/link/LinkError.h"
#include "app/resources/StringIds.h"

#include <algorithm>
#include <cmath>

namespace tovu::link {

namespace {

namespace ids = resources::ids;

// One parser's faults: each names the parser as its source and the command whose reply it
// read, and words why from the tables.
class Faults {
public:
    // Faults holds references to strings and cmd, so it must not outlive the call that built it;
    // each parser builds one on its own stack.
    Faults(const items::StringSource& strings, const char* source, const QString& cmd)
        : strings_(strings), source_(QLatin1String(source)), cmd_(cmd)
    {
    }
    LinkError operator()(int whyId) const { return badReply(strings_, source_, cmd_, strings_.GetResString(whyId)); }
    // This overload fills the sentence's words from args before wording the fault, while the int
    // overload uses the table string as it stands.
    template <int Words, typename... Args>
    LinkError operator()(resources::Sentence<Words> whyId, const Args&... args) const
    {
        return badReply(strings_, source_, cmd_, items::fill(strings_, whyId, args...));
    }

private:
    const items::StringSource& strings_;
    QString source_;
    const QString& cmd_;
};

ArrayTarget targetOfTag(const QString& cmd, const QString& tag)
{
    const QString t = tag.trimmed();
    if (t == command::kReadWaveform)
        return ArrayTarget::Waveform;
    if (t == command::kReadDacCurve)
        return ArrayTarget::DacCurve;
    if (t == command::kReadAvgCurve)
        return ArrayTarget::AvgCurve;
    // cmd is not read here; any tag not matched above gives None, which parseArrayReply turns into
    // an unknown-tag fault.
    if (t == QLatin1String("YC") || t == command::kReadALogTcgCurve || t == command::kReadPanelTcgCurve)
        return ArrayTarget::TcgCurve;
    Q_UNUSED(cmd);
    return ArrayTarget::None;
}

} // namespace

QStringList dataFields(const QString& reply)
{
    // split always yields at least one field, the echo, so removeFirst has one to drop: "RRP,1,2,"
    // gives ["1","2",""], then ["1","2"].
    QStringList f = reply.split(QLatin1Char(','));
    f.removeFirst();
    if (!f.isEmpty() && f.last().trimmed().isEmpty())
        f.removeLast();
    return f;
}

PointListReply parsePointList(const items::StringSource& strings, const QString& cmd, const QString& reply)
{
    const Faults bad(strings, "parsePointList", cmd);
    PointListReply out;
    // Replies under 7 characters return present as false without any fault.
    if (reply.size() < 7)
        return out;
    if (!reply.contains(QLatin1Char(',')))
        throw bad(ids::ReplyNoPointList);
    const QStringList f = dataFields(reply);
    if (f.size() % 2 != 0)
        throw bad(ids::ReplyPointUnpaired);
    // For example, 22 fields make 11 pairs and fault when kMaxPoints is smaller.
    if (f.size() / 2 > items::kMaxPoints)
        throw bad(ids::ReplyTooManyPoints, QString::number(f.size() / 2), QString::number(items::kMaxPoints));
    for (qsizetype i = 0; i + 1 < f.size(); i += 2) {
        // Both values must pass strictDouble before the pair is stored, still as text.
        for (const QString& v : {f[i], f[i + 1]})
            if (!platform::text::strictDouble(v))
                throw bad(ids::ReplyPointNotANumber, v.left(20));
        out.points.emplace_back(f[i], f[i + 1]);
    }
    out.present = !out.points.empty();
    return out;
}

std::int16_t wireSample(const items::StringSource& strings, const QString& cmd, const QString& field)
{
    const Faults bad(strings, "wireSample", cmd);
    bool ok = false;
    const double v = field.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        throw bad(ids::ReplyNotANumber, field.left(20));
    const auto r = platform::text::roundToInt32(v);
    // An empty result means the rounded value did not fit in 32 bits.
    if (!r || *r < -32768 || *r > 65535)
        throw bad(ids::ReplyBeyond16Bits, field.left(20));
    // Keeping the low 16 bits maps 65535 to -1 and 40000 to -25536, while -5 stays -5.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(*r & 0xFFFF));
}

ArrayReply parseArrayReply(const items::StringSource& strings, const QString& cmd, const QString& reply)
{
    const Faults bad(strings, "parseArrayReply", cmd);
    ArrayReply out;
    // An empty reply or a single status character gives target None without faulting.
    if (reply.size() <= 1)
        return out;
    const QString tag = reply.section(QLatin1Char(','), 0, 0);
    out.target = targetOfTag(cmd, tag);
    if (out.target == ArrayTarget::None)
        throw bad(ids::ReplyUnknownTag, tag.left(20));
    const QStringList f = dataFields(reply);
    if (out.target == ArrayTarget::TcgCurve) {
        // TCG replies are one flat list, so every value goes into first.
        if (f.size() > items::kCurveLength - 1)
            throw bad(ids::ReplyTooManyValues, QString::number(f.size()), QString::number(items::kCurveLength - 1));
        for (const QString& v : f)
            out.first.push_back(wireSample(strings, cmd, v));
        return out;
    }
    if (f.size() % 2 != 0)
        throw bad(ids::ReplySampleUnpaired);
    if (f.size() / 2 > items::kCurveLength)
        throw bad(ids::ReplyTooManyPairs, QString::number(f.size() / 2), QString::number(items::kCurveLength));
    // The remaining fields alternate, so even indices fill first and odd indices fill second.
    for (qsizetype i = 0; i + 1 < f.size(); i += 2) {
        out.first.push_back(wireSample(strings, cmd, f[i]));
        out.second.push_back(wireSample(strings, cmd, f[i + 1]));
    }
    return out;
}

bool plainReply(const QString& reply)
{
    // Each character must be printable ASCII, so CR, LF and tabs fail, while an empty string
    // passes.
    return std::all_of(reply.begin(), reply.end(), [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7F; });
}

bool wellFormedSlotList(const QString& list)
{
    if (!plainReply(list))
        return false;
    const QStringList f = list.split(QLatin1Char(','));
    // Field 0 is the echo, so a bare "APL" passes, but "APL," fails because its empty field does
    // not parse.
    for (qsizetype i = 1; i < f.size(); ++i) {
        bool ok = false;
        if (f[i].trimmed().toInt(&ok) < 0 || !ok)
            return false;
    }
    return true;
}

bool slotListed(const QString& list, int n)
{
    if (list.size() <= 1)
        return false;
    const QStringList f = list.split(QLatin1Char(','));
    for (qsizetype i = 1; i < f.size(); ++i) {
        bool ok = false;
        const int v = f[i].trimmed().toInt(&ok);
        // Fields that do not parse are skipped rather than failing the search.
        if (ok && v == n)
            return true;
    }
    return false;
}

} // namespace tovu::link
