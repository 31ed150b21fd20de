// What a piece of work costs, for the tests that hold readers and writers to their bounds:
// the heap it holds, whether it runs within a limit of address space at all, and the time
// it takes of the processor (which, unlike the clock on the wall, does not grow while a
// busy machine runs other work).
#pragma once

#include <QByteArray>
#include <QFile>
#include <QtGlobal>

#include <cstddef>
#include <cstdio>
#include <exception>
#include <functional>
#include <new>
#include <string>

#include <malloc.h>
#include <time.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's allocator answers this itself (not every compiler ships its header).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#define TOVU_ADDRESS_SANITIZER 1
#else
#define TOVU_ADDRESS_SANITIZER 0
#endif

namespace tovu::testing {

// The address sanitizer reserves terabytes of address space for its shadow, so a process
// under it cannot run within a small RLIMIT_AS: such cases run in the Release build.
inline constexpr bool kAddressSanitizer = TOVU_ADDRESS_SANITIZER;
inline constexpr const char* kNoAddressLimitUnderSanitizer =
    "the address sanitizer cannot run under a small address-space limit; this case runs in the Release build";

// Bytes the process's heap holds allocated now (what malloc handed out and was not freed).
inline qint64 heapInUse()
{
#if TOVU_ADDRESS_SANITIZER
    return static_cast<qint64>(__sanitizer_get_current_allocated_bytes());
#else
    const struct mallinfo2 info = mallinfo2();
    return static_cast<qint64>(info.uordblks + info.hblkhd);
#endif
}

// Processor time this thread has taken, in milliseconds.
inline qint64 threadCpuMillis()
{
    struct timespec t {};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<qint64>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// Processor time taken by this thread since it was made.
class CpuTimer {
public:
    qint64 elapsed() const { return threadCpuMillis() - start_; }

private:
    qint64 start_ = threadCpuMillis();
};

// A line of /proc/self/status in bytes ("VmSize", "VmHWM"); 0 when it cannot be read.
inline qint64 processStatusBytes(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toLongLong() * 1024;
    return 0;
}

struct LimitedRun {
    bool finished = false;    // the child ran to its end and body answered true
    std::string failure;      // else what happened: an exception, a signal, a false answer
    qint64 startResident = 0; // this process's resident set when it forked, bytes
    qint64 peakResident = 0;  // the child's peak resident set (the start included), bytes
    qint64 cpuMillis = 0;     // processor time the child took
};

// Runs body in a forked child whose address space may grow by at most `extra` bytes past
// what this process maps when it forks (no limit when extra is 0: a crash is still the
// child's alone). A body that needs more meets std::bad_alloc (or a crash); either is a
// failure. No limit under the address sanitizer (see above).
inline LimitedRun runWithinAddressSpace(qint64 extra, const std::function<bool()>& body)
{
    LimitedRun run;
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) {
        run.failure = "no pipe";
        return run;
    }
    std::fflush(nullptr);
    run.startResident = processStatusBytes("VmRSS");
    const pid_t child = ::fork();
    if (child < 0) {
        run.failure = "cannot fork";
        return run;
    }
    if (child == 0) {
        ::close(pipeEnds[0]);
        const auto say = [&](const std::string& what) {
            [[maybe_unused]] const ssize_t n = ::write(pipeEnds[1], what.data(), what.size());
        };
        const rlim_t limit = static_cast<rlim_t>(processStatusBytes("VmSize") + extra);
        const struct rlimit r{limit, limit};
        if (extra > 0 && ::setrlimit(RLIMIT_AS, &r) != 0) {
            say("cannot limit the address space");
            ::_exit(2);
        }
        int code = 0;
        std::string why;
        try {
            if (!body()) {
                why = "the work answered false";
                code = 1;
            }
        } catch (const std::bad_alloc&) {
            why = "out of memory (std::bad_alloc)";
            code = 3;
        } catch (const std::exception& e) {
            why = std::string("exception: ") + e.what();
            code = 4;
        } catch (...) {
            why = "an unknown exception";
            code = 4;
        }
        // The peak first, on a line of its own, then why it failed.
        say(std::to_string(processStatusBytes("VmHWM")) + "\n" + why);
        ::_exit(code);
    }
    ::close(pipeEnds[1]);
    std::string said;
    char buffer[256];
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, static_cast<std::size_t>(n));
    ::close(pipeEnds[0]);
    int status = 0;
    struct rusage usage {};
    if (::wait4(child, &status, 0, &usage) != child) {
        run.failure = "the child was lost";
        return run;
    }
    const auto millis = [](const timeval& t) { return static_cast<qint64>(t.tv_sec) * 1000 + t.tv_usec / 1000; };
    run.cpuMillis = millis(usage.ru_utime) + millis(usage.ru_stime);
    if (const std::size_t line = said.find('\n'); line != std::string::npos) {
        run.peakResident = std::stoll(said.substr(0, line));
        said.erase(0, line + 1);
    }
    if (WIFSIGNALED(status))
        run.failure = "killed by signal " + std::to_string(WTERMSIG(status)) + (said.empty() ? "" : ": " + said);
    else if (WEXITSTATUS(status) != 0)
        run.failure = said.empty() ? "exit code " + std::to_string(WEXITSTATUS(status)) : said;
    else
        run.finished = true;
    return run;
}

// The same without a limit: a crash or an exception is still the child's alone.
inline LimitedRun runInChild(const std::function<bool()>& body) { return runWithinAddressSpace(0, body); }

}  // namespace tovu::testing
