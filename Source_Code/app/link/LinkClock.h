#pragma once
// Time as the link sees it. Every wait of the protocol goes through these two
// interfaces, so tests run the 20 s and 35 s timeouts in virtual time and the real
// program waits on the system clock.

#include <cstdint>

namespace tovu::link {

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds on a monotonic clock.
    virtual std::int64_t nowMs() = 0;
    // The system sleep: blocks without letting the event loop run, and ends ms after the
    // call (later only by how late the system wakes the program).
    virtual void sleepMs(int ms) = 0;

    // The instant on nowMs() at which a wait for the instrument's reply, begun at startMs
    // with timeoutMs allowed, runs out. A clock that shortens every wait may give a reply
    // longer than that (SystemClock).
    virtual std::int64_t replyDeadlineMs(std::int64_t startMs, int timeoutMs) { return startMs + timeoutMs; }

    // Microseconds on the same clock, for waits that must end on their deadline rather
    // than on the next whole millisecond. A clock that counts whole milliseconds gives
    // nowMs() in microseconds.
    virtual std::int64_t nowUs() { return nowMs() * 1000; }
    // Blocks, without letting the event loop run, until nowUs() reaches deadlineUs: one
    // sleep on the deadline itself, so a busy system's late wake-up is paid once.
    virtual void sleepUntilUs(std::int64_t deadlineUs)
    {
        const std::int64_t leftUs = deadlineUs - nowUs();
        if (leftUs > 0)
            sleepMs(static_cast<int>((leftUs + 999) / 1000));
    }
};

class EventPump {
public:
    virtual ~EventPump() = default;
    // Lets the event loop handle what is pending, once (a CANCEL click is seen here).
    virtual void doEvents() = 0;
    // Waits ms while letting the event loop run; ends ms after the call, never sooner.
    virtual void waitMs(int ms) = 0;
};

} // namespace tovu::link
