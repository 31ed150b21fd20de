// The real clock at a scale: waits shrink by the factor, elapsed time reads in the
// link's own (unscaled) milliseconds, so timeouts shrink with the waits.
#include "app/link/SystemClock.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

using tovu::link::QtEventPump;
using tovu::link::SystemClock;

TEST(SystemClock, ScaledWaitsAndElapsedTimeAgree)
{
    SystemClock clock(0.02);
    QElapsedTimer real;
    real.start();
    const auto start = clock.nowMs();
    clock.sleepMs(1000);  // 20 ms of real time
    const auto slept = clock.nowMs() - start;
    EXPECT_GE(slept, 1000);
    // Unscaled, the sleep would last a second (50000 of the clock's milliseconds); a busy
    // machine may wake the thread late by some tens of milliseconds.
    EXPECT_LT(slept, 20000);
    EXPECT_LT(real.elapsed(), 500);

    QtEventPump pump(clock);
    const auto before = clock.nowMs();
    pump.waitMs(500);
    EXPECT_GE(clock.nowMs() - before, 500);
}

// A deadline in the link's microseconds, at any scale, is slept to and not short of it:
// the scaled instant is rounded up, never down.
TEST(SystemClock, ScaledDeadlinesAreNeverCutShort)
{
    for (const double scale : {1.0, 0.1, 0.05, 0.02, 0.3}) {
        SystemClock clock(scale);
        for (const std::int64_t stepUs : {1, 7, 333, 1000, 2501}) {
            const std::int64_t deadline = clock.nowUs() + stepUs;
            clock.sleepUntilUs(deadline);
            EXPECT_GE(clock.nowUs(), deadline) << scale << " " << stepUs;
            EXPECT_GE(clock.nowMs(), deadline / 1000) << scale << " " << stepUs;
        }
        QtEventPump pump(clock);
        const auto before = clock.nowUs();
        pump.waitMs(30);
        EXPECT_GE(clock.nowUs() - before, 30'000) << scale;
    }
}

// A wait for a reply is scaled like every wait, but never shorter than the least real time
// the clock was given: at a tenth, the half-second handshake keeps half a second.
TEST(SystemClock, AReplyWaitKeepsItsLeastRealLength)
{
    SystemClock tenth(0.1, 500);
    EXPECT_EQ(tenth.replyDeadlineMs(1000, 500), 1000 + 5000);
    EXPECT_EQ(tenth.replyDeadlineMs(1000, 20000), 1000 + 20000);  // 2 s of real time already
    SystemClock real;
    EXPECT_EQ(real.replyDeadlineMs(1000, 500), 1000 + 500);
}
