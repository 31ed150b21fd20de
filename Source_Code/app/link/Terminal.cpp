#include "app/link/Terminal.h"

#include "app/link/Connection.h"
#include "app/link/LinkError.h"
#include "app/link/MemoryActionTrace.h"
#include "app/link/ModelIdentification.h"
#include "app/link/PortAccess.h"
#include "app/link/ProtocolBytes.h"

namespace tovu::link {

namespace {

// The user's own completion or registration in a memory, acknowledged, ends what this
// program left registered there, on the instrument that took it: its identification is read
// to know which. An instrument that does not give it keeps its record.
void endLeftActionByUser(LinkContext& ctx, const QString& typed, const QString& reply)
{
    const QString cmd = typed.trimmed().left(3);
    const int memory = memoryOfCommand(cmd);
    if (memory < 0 || !endsLeftAction(cmd) || reply != QString(QChar(kAckByte)))
        return;
    try {
        const InstrumentIdentity instrument = identifyInstrument(ctx);
        ctx.leftActions.ended(instrument, memory);
        ctx.leftActions.settle(instrument);
    } catch (const LinkError&) {
    }
}

} // namespace

TerminalReply applyTerminalCommand(LinkContext& ctx, const QString& text)
{
    try {
        if (!ctx.port.portOpen())
            ctx.port.setPortOpen(true);
        ctx.port.setInputLen(1);
        PortAccess io(ctx, kTerminalSource);
        io.clearBuffers();
        const std::int64_t deadline = ctx.clock.replyDeadlineMs(ctx.clock.nowMs(), kTerminalTimeoutMs);
        io.send(text);
        ctx.pump.doEvents();
        QString reply;
        for (;;) {
            const int c = io.readChar(deadline);
            if (c == '\r')
                break;
            if (c < 0)
                throw timeoutError(ctx.strings, kTerminalSource, text, QString());
            reply += QChar::fromLatin1(static_cast<char>(c));
        }
        endLeftActionByUser(ctx, text, reply);
        closePortQuietly(ctx);
        return {reply, reply.isEmpty() ? kEmptyReplyText : QString::number(reply.at(0).unicode())};
    } catch (const platform::serial::PortError& e) {
        closePortQuietly(ctx);
        throw LinkError(LinkErrorKind::PortFailure, kTerminalSource, portFailureText(ctx, e));
    } catch (...) {
        closePortQuietly(ctx);
        throw;
    }
}

} // namespace tovu::link
