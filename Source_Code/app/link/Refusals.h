#pragma once
// One rule for a refusal (NAK): the command is sent once more; what the instrument still
// refuses is noted in LinkContext::refused and never becomes a value. A reply that is no
// valid value of its setting (nothing usable, noise, text where a number belongs, a note
// longer than its field) counts as a refusal. A read still refused gives "N/A" (which no
// writer sends back), a raw read still refused gives nothing; so does one whose reply
// cannot be parsed. A write is taken only when acknowledged: a refusal is noted; a reply
// that is neither an acknowledgement nor a refusal (noise, nothing usable, a value) gets
// the same one more send, and when the second is no clearer the write is noted as not
// confirmed (LinkContext::unconfirmed): it may or may not have been taken. What a write
// sends in place of the record's text, or leaves out, is noted too
// (LinkContext::sentInstead). The engines clear the notes before each item and list them in
// their closing message.

#include "app/link/LinkContext.h"
#include "app/link/LinkError.h"

#include <QString>
#include <optional>

namespace tovu::link {

// A reply that is no value of a read: NAK ("NACK"), or an "ACK" where a value belongs.
bool unusableReadReply(const QString& reply);
// A field text that must never go out as the argument of cmd: a status word, or a control
// byte where a number belongs (such texts can only come from an earlier refusal, e.g. an item
// saved long ago). A note's control bytes go out as "?" (wireText).
bool unsendableArgument(const QString& cmd, const QString& text);
// Whether reply can be the value of what cmd reads ("RGN", "RNL", "RST", "ACD"): numeric
// settings take only a whole-field number; "N/A" (no such setting) passes.
bool validValueFor(const QString& cmd, const QString& reply);

// "R" + code and the like: the value, or "N/A" when refused twice (noted). An empty line or
// one or two stray bytes is no value (not an empty one) and counts as a refusal. wholeValue
// keeps the commas of the value (notes).
QString readSetting(LinkContext& ctx, const QString& cmd, bool wholeValue = false);
// Whether text is no value to write: empty, or blanks only where a number belongs (the
// text of a reply that carried nothing). A note's blanks are its value.
bool emptyValueFor(const QString& cmd, const QString& text);
// The text that goes out for text: each character the instrument cannot show (outside
// ISO 8859-1, or one of its control codes, a line break among them) as "?", a note cut to
// its field length.
QString wireText(const QString& cmd, const QString& text);

// How the instrument answered a command meant to change something.
enum class Answer {
    Taken,         // acknowledged
    Refused,       // NAK
    NotAvailable,  // the instrument has no such setting
    Unclear,       // neither: noise, nothing usable, a value; it may or may not have been taken
};
// Sends cmd & arg until the instrument takes it, at most `sends` times. A refusal and an
// unclear answer alike earn the next send; "not available" ends it. The last answer decides.
// A read command sent with an argument ("RYA" with YA) is taken when answered with a value.
// A timeout or a reply of line noise longer than two characters raises, as every exchange
// does, after noting cmd as not confirmed (it may have been carried out). The writes taken
// are added to LinkContext::writeLog while one is set.
Answer sendForAnswer(LinkContext& ctx, const QString& cmd, const QString& arg, int sends,
                     double timeoutSeconds = 0);

// A write: the reply ("ACK", "NACK", "N/A", or four blanks when not confirmed), after one
// more send when refused or unclear (a second refusal is noted in refused, a second
// unclear answer in unconfirmed). "N/A" is not sent (the instrument has no such setting).
// An argument that is a status word or holds a control byte is not sent, nor is an empty
// value: the setting is left as the instrument has it, and that nothing went out is noted
// in sentInstead, with what the instrument holds for it instead where known (the live value
// read into record 0, or the last the program set since: LinkContext::lastTaken). "N/A" is
// noted so too, unless the instrument lacks the setting as well. Another text than the
// argument goes out where wireText says, noted so.
// from: the item's setting (its code) whose value arg is, when it is not the one cmd
// writes ("GR" for the DAC writer's "WGN"): once taken, it is what the slot holds for a
// value of cmd the item left unsent, and that note says so.
QString writeSetting(LinkContext& ctx, const QString& cmd, const QString& arg, const QString& from = {});
// A command that carries no argument by its meaning (the empty point list that clears the
// instrument's points): sent alone, under the same rule of one more send when refused.
QString writeBare(LinkContext& ctx, const QString& cmd);
// A raw read (lists, arrays, time stamp): the reply, or nothing when refused twice
// (noted) or answered "not available". A reply that is not plain ASCII (line noise) is no
// reply: it is read once more, then noted as refused.
std::optional<QString> readSpecial(LinkContext& ctx, const QString& cmd);

// Notes cmd as refused once per item.
void noteRefused(LinkContext& ctx, const QString& cmd);
// Notes a read whose reply could not be read (noise, no value of its setting, a list that
// does not parse) as refused, and among LinkContext::unreadable: its box says so.
void noteUnreadable(LinkContext& ctx, const QString& cmd);
// Notes cmd as not confirmed once per item.
void noteUnconfirmed(LinkContext& ctx, const QString& cmd);
// Notes a value that did not go out as it stands (once per command and item).
void noteSentInstead(LinkContext& ctx, const ValueSent& value);

// A raw read whose reply parse must understand: a reply it rejects as a bad reply counts
// as a refusal (one more read, then nothing, noted). Other errors pass.
template <typename Parse>
auto readSpecialParsed(LinkContext& ctx, const QString& cmd, Parse parse) -> std::optional<decltype(parse(QString()))>
{
    for (int read = 0; read < 2; ++read) {
        const std::optional<QString> raw = readSpecial(ctx, cmd);
        if (!raw)
            return std::nullopt;
        try {
            return parse(*raw);
        } catch (const LinkError& e) {
            if (e.kind() != LinkErrorKind::BadReply)
                throw;
        }
    }
    noteUnreadable(ctx, cmd);
    return std::nullopt;
}

// The notes of the commands sent so far (refused, not confirmed, sent otherwise).
struct CommandNotes {
    QStringList refused;
    QStringList unconfirmed;
    std::vector<ValueSent> sentInstead;
    QStringList unreadable;  // of refused, the reads whose replies could not be read
    bool empty() const { return refused.isEmpty() && unconfirmed.isEmpty() && sentInstead.empty(); }
};
// Moves every note out of ctx.
CommandNotes takeNotes(LinkContext& ctx);

// Keeps the notes of ctx as they are for its lifetime: commands sent for the
// instrument's sake (the gate reads around a memory action) are not the item's.
class RefusalsAside {
public:
    explicit RefusalsAside(LinkContext& ctx)
        : ctx_(ctx), refused_(ctx.refused), unconfirmed_(ctx.unconfirmed), sentInstead_(ctx.sentInstead),
          unreadable_(ctx.unreadable)
    {
    }
    ~RefusalsAside()
    {
        ctx_.refused = refused_;
        ctx_.unconfirmed = unconfirmed_;
        ctx_.sentInstead = sentInstead_;
        ctx_.unreadable = unreadable_;
    }
    RefusalsAside(const RefusalsAside&) = delete;
    RefusalsAside& operator=(const RefusalsAside&) = delete;

private:
    LinkContext& ctx_;
    QStringList refused_;
    QStringList unconfirmed_;
    std::vector<ValueSent> sentInstead_;
    QStringList unreadable_;
};

} // namespace tovu::link
