/*
 * Identifies the connected instrument and fits the program to it. It reads the identification
 * text, picks the model from the model-name table, and for one model reads the firmware as well to
 * tell two models apart. When the memory generation changes it re-creates the item arrays and sets
 * the memory menus. Firmware version 2 or 3 is recorded from the firmware reply.
 */
#include "app/link/ModelIdentification.h"

#include "platform/text/NumberText.h"
#include "app/link/CommandPrimitive.h"
#include "app/link/Commands.h"
#include "app/link/InstrumentIdentity.h"
#include "app/link/LinkError.h"
#include "app/link/ProtocolBytes.h"
#include "app/link/ReplyParsing.h"
#include "app/resources/StringIds.h"

#include <algorithm>

namespace tovu::link {

namespace {

const QString kSource = QStringLiteral("GetInstrumentModel");

LinkError identificationFailed(LinkContext& ctx, LinkErrorKind kind, const QString& cmd)
{
    return LinkError(kind, kSource, items::fill(ctx.strings, kIdentificationFailedString, cmd));
}

// The "AMD" reply: a text, neither empty nor a status byte nor noise.
QString readIdentification(LinkContext& ctx)
{
    const QString cmd = command::kModel;
    bool refused = false;
    // The text is asked for at most twice, and an empty, blank or non-plain reply is retried. The
    // failure counts as a refusal only when the last reply was a lone NAK byte; otherwise it is a
    // bad reply.
    for (int send = 0; send < 2; ++send) {
        const QString ident = WriteCommSpecial(ctx, cmd);
        if (!ident.trimmed().isEmpty() && plainReply(ident))
            return ident;
        refused = ident == QString(QChar(kNakByte));
    }
    throw identificationFailed(ctx, refused ? LinkErrorKind::NotAcknowledged : LinkErrorKind::BadReply, cmd);
}

bool holdsItems(const items::ItemStore& s)
{
    for (const auto* array : {&s.WorkItems, &s.Panels, &s.ALogs})
        for (const auto& r : *array)
            if (r.InUse)
                return true;
    return false;
}

MemoryMenus menusOf(int generation, LinkContext& ctx)
{
    MemoryMenus m;
    switch (generation) {
    case 0:
        m.eraseMemory = false;
        break;
    case 1:
        m.alogMemSelect2 = false;
        m.alogMemSelect = true;
        // Generation 1 shows the erase menu only when the second firmware figure is 3.0 or more;
        // this sends a command.
        m.eraseMemory = firmwareFigure(WriteComm(ctx, command::kSecondFirmware, QString())) >= 3.0;
        break;
    default:
        m.alogMemSelect = false;
        m.alogMemSelect2 = true;
        m.eraseMemory = true;
        break;
    }
    return m;
}

void applyGeneration(LinkContext& ctx, int generation)
{
    // Nothing changes when an instrument was already identified with the same generation. The
    // first identification always applies its generation, even 0.
    if (ctx.GenerationIdentified && generation == ctx.store.MemoryGeneration)
        return;
    if (ctx.transferRunning())
        throw LinkError(LinkErrorKind::InstrumentChanged, kSource,
                        ctx.strings.GetResString(resources::ids::GenerationChangedInTransfer));
    // Arrays holding an in-use item are re-created only when approveDiscard exists and agrees.
    if (holdsItems(ctx.store) && !(ctx.approveDiscard && ctx.approveDiscard(generation)))
        throw LinkError(LinkErrorKind::InstrumentChanged, kSource,
                        ctx.strings.GetResString(resources::ids::OtherGenerationItemsKept));
    ctx.store.RecreateArrays(generation);
    ctx.GenerationIdentified = true;
    const MemoryMenus menus = menusOf(generation, ctx);
    if (ctx.onMemoryMenus)
        ctx.onMemoryMenus(menus);
}

} // namespace

QString readFirmware(LinkContext& ctx)
{
    const QString cmd = command::kFirmware;
    QString reply;
    // There are two tries. A BadReply error or a first token without a digit leads to the second,
    // while other link errors propagate. A last reply equal to kNack makes the failure a refusal.
    for (int send = 0; send < 2; ++send) {
        try {
            reply = WriteComm(ctx, cmd, QString());
        } catch (const LinkError& e) {
            if (e.kind() != LinkErrorKind::BadReply)
                throw;
            continue;  // line noise: no version
        }
        // A version has a digit in its first token; status words and blanks have none.
        const QString token = reply.trimmed().section(QLatin1Char(' '), 0, 0);
        if (std::any_of(token.begin(), token.end(), [](QChar c) { return c.isDigit(); }))
            return reply;
    }
    throw identificationFailed(ctx, reply == kNack ? LinkErrorKind::NotAcknowledged : LinkErrorKind::BadReply, cmd);
}

double NumericValue(const QString& text)
{
    QString kept;
    // Keeps only the characters with codes 46 to 57 ('.', '/' and the digits), so "V3.02a" gives
    // "3.02".
    for (const QChar c : text)
        if (c.unicode() >= 46 && c.unicode() <= 57)
            kept += c;
    return platform::text::valueOfText(kept);
}

double firmwareFigure(const QString& reply)
{
    const QString token = reply.trimmed().section(QLatin1Char(' '), 0, 0);
    return NumericValue(token);
}

int modelOfIdent(const items::ModelNameTable& names, const QString& ident)
{
    int model = 0;
    // The last index from 1 whose name occurs in ident wins, compared case-sensitively. The result
    // is 0 when no name matches.
    for (int i = 1; i < items::kModelCount; ++i)
        if (ident.contains(names[static_cast<std::size_t>(i)], Qt::CaseSensitive))
            model = i;
    return model;
}

InstrumentIdentity identifyInstrument(LinkContext& ctx)
{
    ctx.instrument = identityOf(readIdentification(ctx), ctx.store.ModelNames);
    return *ctx.instrument;
}

int GetInstrumentModel(LinkContext& ctx, int idx)
{
    ctx.store.workItem(idx);  // an index outside the array fails before anything is sent
    const QString ident = readIdentification(ctx);
    ctx.instrument = identityOf(ident, ctx.store.ModelNames);
    ctx.store.workItem(idx).editSettings().IdentText = ident;
    int model = modelOfIdent(ctx.store.ModelNames, ident);
    // A firmware reply without "1." selects the later model, and a 2 ms sleep follows that extra
    // read.
    if (model == kModelWithTwoFirmwares) {
        if (!readFirmware(ctx).contains(QLatin1String("1.")))
            model = kLaterModelOfThatName;
        ctx.clock.sleepMs(2);
    }
    applyGeneration(ctx, items::MemoryGenerationOfModel(model));
    // A re-creation emptied the record: it gets its identification again.
    items::DFDRecord& rec = ctx.store.workItem(idx);
    rec.editSettings().IdentText = ident;
    // The firmware is read again for every model, and a figure of 3.0 or more gives version 3,
    // anything else 2. A failed read throws before the version is set.
    const bool three = firmwareFigure(readFirmware(ctx)) >= 3.0;
    ctx.store.FirmwareVersion = three ? 3 : 2;
    ctx.store.workItem(idx).DataVersion = three ? 3.0 : 2.0;
    return model;
}

} // namespace tovu::link
