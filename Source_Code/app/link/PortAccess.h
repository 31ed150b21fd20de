#pragma once
// The port as one exchange uses it: clearing, sending a command line, and reading one
// character at a time until a deadline. A failure of the port itself becomes one link
// error naming the device, and the port is closed so nothing is left half open.

#include "app/link/LinkContext.h"
#include "app/link/LinkError.h"

namespace tovu::link {

class PortAccess {
public:
    PortAccess(LinkContext& ctx, QString source) : ctx_(ctx), source_(std::move(source)) {}

    void clearBuffers();
    void send(const QString& line);  // the line and a carriage return
    // The next character, or -1 when the deadline (on ctx.clock) has passed. A reply is
    // judged by what has arrived: past the deadline, a line whose carriage return is among
    // the bytes received (by the port or still in the system's buffer) is handed out whole,
    // however late the reader comes to it; a line not ended by then has run out of time.
    int readChar(std::int64_t deadline);

private:
    [[noreturn]] void fail(const platform::serial::PortError& e);
    int takeChar();
    int lateChar();
    void takeReceived();

    LinkContext& ctx_;
    QString source_;
    QByteArray pending_;       // read but not yet handed out
    bool lineEnded_ = false;   // pending_ holds a carriage return
};

// "The instrument on COM n no longer answers (device ...)" for a port that failed in use.
inline constexpr auto kInstrumentGoneString = resources::sentences::InstrumentGone;
QString lostInstrumentText(LinkContext& ctx, const QString& device);
// A port that could not be opened (or configured) in the user's language: the port, the
// device and the system's own words, "The serial port COM 1 (device /dev/ttyS0) cannot be
// opened: No such file or directory"; any other fault of the port as a lost instrument.
QString portFailureText(LinkContext& ctx, const platform::serial::PortError& e);

// How long one idle poll may sleep on the device before the clock is looked at again.
constexpr int kPollSliceMs = 2;

} // namespace tovu::link
