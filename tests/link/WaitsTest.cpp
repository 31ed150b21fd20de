// The link's real waits. The program's event pump on a clock whose sleeps end late, as a
// busy system wakes a sleeper after its deadline: a wait must never end early, must end
// within one late wake-up of its deadline however long it is, must not wake the system
// once a millisecond, and must let the event loop run throughout. And the request for
// prompt wake-ups, which must leave the rest of the thread's scheduling alone.
#include "app/link/SystemClock.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <gtest/gtest.h>
#include <thread>

#ifdef __linux__
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

using tovu::link::Clock;
using tovu::link::QtEventPump;

namespace {

// Time in microseconds; every sleep ends `latencyUs` after the instant it was asked to
// end. Each sleep posts an event, so the test can tell whether the pump handled the
// events posted before it slept again.
class LateClock final : public Clock {
public:
    LateClock(std::int64_t startUs, std::int64_t latencyUs) : nowUs_(startUs), latencyUs_(latencyUs) {}

    std::int64_t nowMs() override { return nowUs_ / 1000; }
    void sleepMs(int ms) override { sleepToUs(nowUs_ + std::int64_t(ms) * 1000); }
    std::int64_t nowUs() override { return nowUs_; }
    void sleepUntilUs(std::int64_t deadlineUs) override { sleepToUs(std::max(deadlineUs, nowUs_)); }

    std::int64_t now() const { return nowUs_; }
    int sleeps = 0;
    int unhandledAtSleep = 0;      // events still waiting when the pump slept again
    std::int64_t longestSleepUs = 0;
    int posted = 0;
    int handled = 0;

private:
    void sleepToUs(std::int64_t targetUs)
    {
        ++sleeps;
        unhandledAtSleep += posted - handled;
        const std::int64_t end = targetUs + latencyUs_;
        longestSleepUs = std::max(longestSleepUs, end - nowUs_);
        nowUs_ = end;
        ++posted;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [this] { ++handled; }, Qt::QueuedConnection);
    }

    std::int64_t nowUs_;
    std::int64_t latencyUs_;
};

} // namespace

TEST(QtEventPump, WaitEndsOnItsDeadlineHoweverLateTheSystemWakes)
{
    ASSERT_NE(QCoreApplication::instance(), nullptr);
    // The start inside a millisecond matters: a deadline counted in whole milliseconds
    // ends the wait early.
    const std::int64_t startsUs[] = {5'000'000, 5'000'400, 5'000'999};
    const int waitsMs[] = {1, 9, 10, 21, 50, 500, 1000};
    const std::int64_t latenciesUs[] = {0, 60, 300, 4'000, 15'000};
    for (const std::int64_t startUs : startsUs)
        for (const int ms : waitsMs)
            for (const std::int64_t latencyUs : latenciesUs) {
                LateClock clock(startUs, latencyUs);
                QtEventPump pump(clock);
                pump.waitMs(ms);
                const std::int64_t waitedUs = clock.now() - startUs;
                const std::string where = "start " + std::to_string(startUs) + " us, wait " + std::to_string(ms)
                    + " ms, late by " + std::to_string(latencyUs) + " us";
                EXPECT_GE(waitedUs, ms * 1000LL) << where;
                // One late wake-up at the end, not one per slice of the wait.
                EXPECT_LE(waitedUs, ms * 1000LL + latencyUs) << where;
                // The system is not woken every millisecond...
                EXPECT_LE(clock.sleeps, ms / 10 + 2) << where;
                // ...and a click is seen within a couple of hundredths of a second.
                EXPECT_LE(clock.longestSleepUs, 20'000 + latencyUs) << where;
                EXPECT_EQ(clock.unhandledAtSleep, 0) << where;
                EXPECT_EQ(clock.handled, clock.posted) << where;
            }
}

TEST(QtEventPump, NoWaitStillLetsTheEventLoopRun)
{
    for (const int ms : {0, -5}) {
        LateClock clock(1'000'000, 4'000);
        bool ran = false;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [&] { ran = true; }, Qt::QueuedConnection);
        QtEventPump pump(clock);
        pump.waitMs(ms);
        EXPECT_TRUE(ran) << ms;
        EXPECT_EQ(clock.sleeps, 0) << ms;
        EXPECT_EQ(clock.now(), 1'000'000) << ms;
    }
}

#ifdef __linux__
// The request for prompt wake-ups changes the thread's slice only: a thread the user
// started nicer stays as nice, and one in another scheduling class stays there.
TEST(PromptWakeups, KeepsTheThreadsNiceValueAndClass)
{
    struct Case {
        int policy;
        int nice;
    };
    const Case cases[] = {{SCHED_OTHER, 0}, {SCHED_OTHER, 7}, {SCHED_BATCH, 0}, {SCHED_IDLE, 0}};
    for (const Case& c : cases) {
        int policyAfter = -1;
        int niceAfter = -100;
        bool took = false;
        bool setUp = false;
        std::thread t([&] {
            const auto tid = static_cast<id_t>(syscall(SYS_gettid));
            const sched_param none{};
            setUp = sched_setscheduler(0, c.policy, &none) == 0 && setpriority(PRIO_PROCESS, tid, c.nice) == 0;
            took = tovu::link::promptWakeups();
            policyAfter = sched_getscheduler(0);
            errno = 0;
            niceAfter = getpriority(PRIO_PROCESS, tid);
        });
        t.join();
        if (!setUp)
            continue;  // a system that refuses even this leaves nothing to compare
        EXPECT_EQ(policyAfter, c.policy) << c.policy << " " << c.nice;
        EXPECT_EQ(niceAfter, c.nice) << c.policy << " " << c.nice;
        if (c.policy != SCHED_OTHER) {
            EXPECT_FALSE(took) << c.policy;
        }
    }
}

// The slice the system reports for the calling thread, or 0.
std::uint64_t reportedSlice()
{
    struct {
        std::uint32_t size, policy;
        std::uint64_t flags;
        std::int32_t nice;
        std::uint32_t priority;
        std::uint64_t runtime, deadline, period;
    } attr{};
    return syscall(SYS_sched_getattr, 0, &attr, sizeof attr, 0) == 0 ? attr.runtime : 0;
}

TEST(PromptWakeups, CanBeTakenBack)
{
    std::uint64_t asked = 0, back = 0, before = 0;
    std::thread t([&] {
        before = reportedSlice();
        tovu::link::promptWakeups(true);
        asked = reportedSlice();
        tovu::link::promptWakeups(false);
        back = reportedSlice();
    });
    t.join();
    if (asked == before)
        GTEST_SKIP() << "this system reports no slice of its own per thread";
    EXPECT_EQ(asked, 1'000'000u);
    EXPECT_EQ(back, before);
}
#endif
