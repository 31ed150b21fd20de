#pragma once
// The real clock and event pump. A scale below 1 makes every wait and timeout that
// many times shorter, for the pseudo-terminal tests; the program runs at scale 1. Such a
// test may also give every wait for a reply a least length in real time: a machine busy
// with other programs can hold an answer back longer than a scaled handshake timeout
// (50 ms at a tenth) allows, and a timeout only reached on failure costs nothing when
// it is long.
//
// Every wait sleeps on its deadline, so it ends as soon as the system wakes the program
// after it: a loaded machine makes a wait late by one wake-up, not by one per slice.

#include "app/link/LinkClock.h"

namespace tovu::link {

class SystemClock final : public Clock {
public:
    // Also asks the system to wake the constructing thread promptly (promptWakeups).
    explicit SystemClock(double scale = 1.0, int leastReplyWaitRealMs = 0);
    std::int64_t nowMs() override;
    void sleepMs(int ms) override;
    std::int64_t replyDeadlineMs(std::int64_t startMs, int timeoutMs) override;
    std::int64_t nowUs() override;
    void sleepUntilUs(std::int64_t deadlineUs) override;
    double scale() const { return scale_; }

private:
    double scale_;
    std::int64_t leastReplyWaitMs_;  // in the clock's own milliseconds
    std::int64_t startNs_;  // on the system's monotonic clock
};

// Asks the system to run the calling thread at once when it wakes (a wait's deadline, a
// reply on the port) instead of after the slice of a busy program beside it: a short
// scheduling slice, which costs nothing while the thread sleeps. Threads started from it
// afterwards inherit the request; `on` false takes it back. The thread's nice value and
// scheduling class stay as they are; where the system has no such request, nothing
// changes. True when the system took it.
bool promptWakeups(bool on = true);

// How long the pump sleeps at most between two turns of the event loop while it waits,
// so the transfer dialog's CANCEL is seen and the windows repaint.
constexpr int kEventSliceMs = 10;

class QtEventPump final : public EventPump {
public:
    explicit QtEventPump(Clock& clock) : clock_(clock) {}
    void doEvents() override;
    void waitMs(int ms) override;

private:
    Clock& clock_;
};

} // namespace tovu::link
