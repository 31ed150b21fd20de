#include "app/link/Refusals.h"

#include "platform/text/FieldText.h"
#include "app/link/CommandPrimitive.h"
#include "app/link/Commands.h"
#include "app/link/ParameterGroups.h"
#include "app/link/ProtocolBytes.h"
#include "app/link/ReplyParsing.h"
#include "app/items/RecordFields.h"

#include <algorithm>

namespace tovu::link {

namespace {

bool hasControlByte(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
}

// The two-letter setting a read or write command carries: "RGN" and "WGN" carry GN,
// "RYA" (YA is written with its read command) carries YA, "ACD" and "ASH" their readings.
// Empty for other commands.
QString settingOf(const QString& cmd)
{
    // The stored readings: distance and peak.
    if (cmd == command::kReadDistance || cmd == command::kReadPeak)
        return cmd.mid(1);
    if (cmd.size() != 3 || !(cmd[0] == u'R' || cmd[0] == u'W'))
        return {};
    return cmd.mid(1);
}

// Settings whose value is a text rather than a number: the notes and the frequency's
// name ("WIDE").
bool isTextSetting(const QString& code) { return noteFieldLength(code) > 0 || code == u"FS"; }

} // namespace

bool unusableReadReply(const QString& reply) { return reply == kNack || reply == kAck; }

bool validValueFor(const QString& cmd, const QString& reply)
{
    if (unusableReadReply(reply) || hasControlByte(reply))
        return false;
    if (reply == kNotAvailable)
        return true;  // the model has no such setting; nothing was refused
    const QString code = settingOf(cmd);
    if (code.isEmpty())
        return true;
    if (const int length = noteFieldLength(code); length > 0)
        return reply.size() <= length;  // the instrument pads a note to its field, never beyond
    if (isTextSetting(code))
        return true;
    return platform::text::strictDouble(reply).has_value();
}

bool unsendableArgument(const QString& cmd, const QString& text)
{
    // A note takes any text: its control bytes go out as "?" (wireText).
    return text == kNack || text == kAck || (hasControlByte(text) && noteFieldLength(settingOf(cmd)) == 0);
}

bool emptyValueFor(const QString& cmd, const QString& text)
{
    return text.isEmpty() || (text.trimmed().isEmpty() && !isTextSetting(settingOf(cmd)));
}

QString wireText(const QString& cmd, const QString& text)
{
    QString out;
    for (const char32_t u : text.toUcs4())
        out += u < 0x20 || (u >= 0x7F && u < 0xA0) || u > 0xFF ? QChar(u'?') : QChar(static_cast<char16_t>(u));
    if (const int length = noteFieldLength(settingOf(cmd)); length > 0 && out.size() > length)
        out.truncate(length);
    return out;
}

void noteRefused(LinkContext& ctx, const QString& cmd)
{
    if (!ctx.refused.contains(cmd))
        ctx.refused << cmd;
}

void noteUnreadable(LinkContext& ctx, const QString& cmd)
{
    noteRefused(ctx, cmd);
    if (!ctx.unreadable.contains(cmd))
        ctx.unreadable << cmd;
}

void noteUnconfirmed(LinkContext& ctx, const QString& cmd)
{
    if (!ctx.unconfirmed.contains(cmd))
        ctx.unconfirmed << cmd;
}

void noteSentInstead(LinkContext& ctx, const ValueSent& value)
{
    const auto same = [&](const ValueSent& v) { return v.command == value.command; };
    if (std::none_of(ctx.sentInstead.begin(), ctx.sentInstead.end(), same))
        ctx.sentInstead.push_back(value);
}

CommandNotes takeNotes(LinkContext& ctx)
{
    CommandNotes out;
    out.refused.swap(ctx.refused);
    out.unconfirmed.swap(ctx.unconfirmed);
    out.sentInstead.swap(ctx.sentInstead);
    out.unreadable.swap(ctx.unreadable);
    return out;
}

QString readSetting(LinkContext& ctx, const QString& cmd, bool wholeValue)
{
    bool refusal = false;  // the last reply a NAK, not one that could not be read
    for (int send = 0; send < 2; ++send) {
        const RawReply raw = exchangeReply(ctx, cmd, QString());
        refusal = false;
        // An empty line or one or two stray bytes carry nothing: no value, not an empty one.
        // (Line noise of some length raises: the line itself is in trouble.)
        if (raw.status.isEmpty() && !carriesData(raw))
            continue;
        const QString reply = decodeReply(ctx.strings, cmd, raw.status, raw.data, wholeValue);
        if (validValueFor(cmd, reply))
            return reply;
        refusal = reply == kNack;
    }
    if (refusal)
        noteRefused(ctx, cmd);
    else
        noteUnreadable(ctx, cmd);
    return kNotAvailable;
}

namespace {

Answer answerOf(const QString& cmd, const QString& reply)
{
    if (reply == kAck)
        return Answer::Taken;
    if (reply == kNack)
        return Answer::Refused;
    if (reply == kNotAvailable)
        return Answer::NotAvailable;
    // "RYA" and "RYB" carry YA and YB as arguments; the instrument answers with the value.
    if (cmd.startsWith(QLatin1Char('R')) && reply != kNoReply)
        return Answer::Taken;
    return Answer::Unclear;
}

QString writeWithResend(LinkContext& ctx, const QString& cmd, const QString& arg)
{
    switch (sendForAnswer(ctx, cmd, arg, 2)) {
    case Answer::Taken: return kAck;
    case Answer::NotAvailable: return kNotAvailable;
    case Answer::Refused: noteRefused(ctx, cmd); return kNack;
    case Answer::Unclear: break;
    }
    noteUnconfirmed(ctx, cmd);
    return kNoReply;
}

// Trailing blanks are no part of a note: the instrument fills its field with them.
QString withoutTrailingBlanks(QString text)
{
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

} // namespace

Answer sendForAnswer(LinkContext& ctx, const QString& cmd, const QString& arg, int sends, double timeoutSeconds)
{
    Answer last = Answer::Unclear;
    for (int send = 0; send < sends; ++send) {
        QString reply;
        try {
            reply = WriteComm(ctx, cmd, arg, timeoutSeconds);
        } catch (const LinkError& e) {
            // No answer, or line noise of some length (the line itself is in trouble): the
            // command may have been carried out all the same.
            if (e.kind() == LinkErrorKind::Timeout || e.kind() == LinkErrorKind::BadReply)
                noteUnconfirmed(ctx, cmd);
            throw;
        }
        last = answerOf(cmd, reply);
        if (last == Answer::Taken && !ctx.dryRun)
            ctx.lastTaken.insert(cmd, arg);
        if (last == Answer::Taken || last == Answer::NotAvailable) {
            if (ctx.writeLog)
                *ctx.writeLog << cmd + arg;
            return last;
        }
    }
    return last;
}

namespace {

// What the instrument holds for the setting cmd writes, where a value of an item is left
// unsent: the last value the program set since the live set-up was read, else the live value
// read into record 0. Its "N/A" is an instrument without that setting, or a read refused.
struct HeldValue {
    std::optional<QString> value;  // nothing when neither is known
    bool lacksSetting = false;     // the instrument has no such setting: it holds nothing for it
    bool unread = false;           // its value could not be read
};

HeldValue instrumentValue(const LinkContext& ctx, const QString& cmd)
{
    if (const auto it = ctx.lastTaken.constFind(cmd); it != ctx.lastTaken.constEnd())
        return {*it};
    const QString code = settingOf(cmd);
    const items::RecordField* field = code.isEmpty() ? nullptr : items::fieldByInstrumentCode(code.toStdString());
    if (!field || !field->isText() || !ctx.store.WorkItems.size())
        return {};
    const QString live = field->text(ctx.store.WorkItems.front().settings());
    if (live != kNotAvailable)
        return {live};
    if (ctx.liveUnread.contains(QLatin1Char('R') + code))
        return {std::nullopt, false, true};
    return {std::nullopt, true, false};
}

// A value the item left unsent, noted with what the slot holds instead.
void noteLeftUnsent(LinkContext& ctx, const QString& cmd, ValueSent::Kind kind)
{
    const HeldValue held = instrumentValue(ctx, cmd);
    // Where the instrument lacks the setting too, a model's "N/A" changes nothing.
    if (kind == ValueSent::Kind::NotAvailable && held.lacksSetting)
        return;
    ValueSent v;
    v.command = cmd;
    v.kind = kind;
    v.kept = held.value;
    v.keptUnread = held.unread;
    noteSentInstead(ctx, v);
}

// A value the program sent for cmd on another path (from, the item's setting it belongs to)
// is what the slot holds for a value of cmd the item left unsent.
void sentOnAnotherPath(LinkContext& ctx, const QString& cmd, const QString& value, const QString& from)
{
    for (ValueSent& v : ctx.sentInstead)
        if (v.command == cmd && (v.kind == ValueSent::Kind::Nothing || v.kind == ValueSent::Kind::NotAvailable)) {
            v.kept = value;
            v.keptFrom = from;
            v.keptUnread = false;
        }
}

} // namespace

QString writeSetting(LinkContext& ctx, const QString& cmd, const QString& arg, const QString& from)
{
    if (arg == kNotAvailable) {
        // The text the program keeps for a setting the item's model lacks: not sent, so the
        // instrument keeps its own value, which is said unless it lacks the setting too.
        noteLeftUnsent(ctx, cmd, ValueSent::Kind::NotAvailable);
        return kNotAvailable;
    }
    if (unsendableArgument(cmd, arg)) {
        noteSentInstead(ctx, {cmd, ValueSent::Kind::NotAValue, arg});
        return kNotAvailable;
    }
    if (emptyValueFor(cmd, arg)) {
        noteLeftUnsent(ctx, cmd, ValueSent::Kind::Nothing);
        return kNotAvailable;
    }
    const QString wire = wireText(cmd, arg);
    if (withoutTrailingBlanks(wire) != withoutTrailingBlanks(arg))
        noteSentInstead(ctx, {cmd, ValueSent::Kind::Text, wire});
    const QString reply = writeWithResend(ctx, cmd, wire);
    if (reply == kAck && !from.isEmpty() && from != settingOf(cmd))
        sentOnAnotherPath(ctx, cmd, wire, from);
    return reply;
}

QString writeBare(LinkContext& ctx, const QString& cmd) { return writeWithResend(ctx, cmd, QString()); }

std::optional<QString> readSpecial(LinkContext& ctx, const QString& cmd)
{
    bool refusal = false;
    for (int send = 0; send < 2; ++send) {
        const QString reply = WriteCommSpecial(ctx, cmd);
        if (reply.size() == 1 && reply[0].unicode() == kNotAvailableByte)
            return std::nullopt;
        refusal = reply.size() == 1 && reply[0].unicode() == kNakByte;
        if (!refusal && plainReply(reply))
            return reply;
    }
    if (refusal)
        noteRefused(ctx, cmd);
    else
        noteUnreadable(ctx, cmd);
    return std::nullopt;
}

} // namespace tovu::link
