#include "app/link/SystemClock.h"

#include <QCoreApplication>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <ctime>

#ifdef __linux__
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace tovu::link {

namespace {

std::int64_t monotonicNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// Sleeps until the monotonic clock reads ns: an absolute deadline, so neither a signal
// nor the time spent getting here makes the sleep end anywhere else.
void sleepUntilNs(std::int64_t ns)
{
    const timespec until{static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
}

#ifdef __linux__
// The first, fixed part of the kernel's sched_attr (its size 48), which the C library of
// these systems does not declare.
struct SchedAttr {
    std::uint32_t size;
    std::uint32_t policy;
    std::uint64_t flags;
    std::int32_t nice;
    std::uint32_t priority;
    std::uint64_t runtime;  // for the normal class: the slice the thread asks for, in ns
    std::uint64_t deadline;
    std::uint64_t period;
};
static_assert(sizeof(SchedAttr) == 48);

constexpr std::uint64_t kResetOnFork = 0x01;
// Short enough that a woken thread goes before a busy program's default slice of a few
// milliseconds, long enough that the thread, when it does compute, is not switched out
// every few microseconds.
constexpr std::uint64_t kPromptSliceNs = 1'000'000;
#endif

} // namespace

bool promptWakeups(bool on)
{
#ifdef __linux__
    SchedAttr attr{};
    if (syscall(SYS_sched_getattr, 0, &attr, sizeof attr, 0) != 0)
        return false;
    // Only the normal class: a real-time thread needs no request, and a batch or idle
    // one was put there to give way.
    if (attr.policy != SCHED_OTHER)
        return false;
    attr.size = sizeof attr;
    attr.flags &= kResetOnFork;
    attr.runtime = on ? kPromptSliceNs : 0;  // 0: the system's own slice
    attr.deadline = attr.period = 0;
    return syscall(SYS_sched_setattr, 0, &attr, 0) == 0;
#else
    (void)on;
    return false;
#endif
}

SystemClock::SystemClock(double scale, int leastReplyWaitRealMs)
    : scale_(scale > 0 ? scale : 1.0),
      leastReplyWaitMs_(static_cast<std::int64_t>(std::ceil(std::max(leastReplyWaitRealMs, 0) / scale_))),
      startNs_(monotonicNs())
{
    promptWakeups();
}

std::int64_t SystemClock::replyDeadlineMs(std::int64_t startMs, int timeoutMs)
{
    return startMs + std::max<std::int64_t>(timeoutMs, leastReplyWaitMs_);
}

std::int64_t SystemClock::nowMs()
{
    return static_cast<std::int64_t>(std::floor(static_cast<double>(monotonicNs() - startNs_) / 1e6 / scale_));
}

std::int64_t SystemClock::nowUs()
{
    return static_cast<std::int64_t>(std::floor(static_cast<double>(monotonicNs() - startNs_) / 1e3 / scale_));
}

void SystemClock::sleepMs(int ms)
{
    if (ms > 0)
        sleepUntilNs(monotonicNs() + std::llround(ms * 1e6 * scale_));
}

void SystemClock::sleepUntilUs(std::int64_t deadlineUs)
{
    std::int64_t targetNs = startNs_ + static_cast<std::int64_t>(std::ceil(static_cast<double>(deadlineUs) * 1e3 * scale_));
    // A scaled deadline can land a rounding step short of the microsecond it names:
    // then one more nanosecond-sized step.
    while (nowUs() < deadlineUs) {
        sleepUntilNs(targetNs);
        targetNs = std::max(targetNs + 1, monotonicNs() + 1);
    }
}

void QtEventPump::doEvents()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

void QtEventPump::waitMs(int ms)
{
    const std::int64_t end = clock_.nowUs() + std::int64_t{std::max(ms, 0)} * 1000;
    constexpr std::int64_t sliceUs = std::int64_t{kEventSliceMs} * 1000;
    doEvents();
    for (std::int64_t now = clock_.nowUs(); now < end; now = clock_.nowUs()) {
        // A slice only while another whole slice would be left after it, so a slice that
        // wakes up to a slice late still ends before the deadline (and one woken later
        // overshoots by less than its own lateness); the last sleep ends on the deadline.
        clock_.sleepUntilUs(end - now > 2 * sliceUs ? now + sliceUs : end);
        doEvents();
    }
}

} // namespace tovu::link
