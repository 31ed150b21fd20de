// How late the link's waits end on this machine, as it is loaded now: the command gap
// (the system sleep of 50 ms before every command), the pre-wait of 0.5 s while the event
// loop runs, and the same wait made of 1 ms sleeps until the clock passes its end, as a
// reference under the same load. Each is taken many times and shown as the spread of its
// overshoot past the deadline (min, median, 90th and 99th percentile, max), in ms; a
// negative min is a wait that ended early. The machine's load averages are printed before
// and after, since the figures mean nothing without them.
//
//   tovu_wait_bench [--gaps N] [--waits N] [--no-prompt]
//     N gaps of 50 ms (200) and waits of 0.5 s (20); --no-prompt leaves out the request
//     for prompt wake-ups, to see what it brings.
// Exit status 1 when a wait of the link ends early, or half of them end more than 2 ms late.

#include "app/link/SystemClock.h"
#include "support/Figures.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QThread>
#include <cstdio>
#include <functional>

using namespace tovu;

namespace {

// Overshoots in ms of `wait`, which should take ms; a short pause between takes, as the
// link does other work between its waits.
bench::Figures overshoots(int takes, int ms, const std::function<void()>& wait)
{
    bench::Figures f;
    QElapsedTimer t;
    for (int i = 0; i < takes; ++i) {
        QThread::usleep(300);
        t.start();
        wait();
        f.add(static_cast<double>(t.nsecsElapsed()) / 1e6 - ms);
    }
    return f;
}

bool print(const char* what, const bench::Figures& f, bool judged)
{
    const bool ok = f.min() >= 0 && f.median() <= 2.0;
    std::printf("%-40s overshoot min %7.3f  median %7.3f  p90 %7.3f  p99 %7.3f  max %8.3f ms  (%zu)%s\n", what, f.min(),
                f.median(), f.percentile(0.9), f.percentile(0.99), f.max(), f.samples.size(),
                judged ? (ok ? "  ok" : "  LATE") : "");
    return ok || !judged;
}

// The wait as the pump made it before: 1 ms sleeps until the clock has passed the end.
void waitInMillisecondSleeps(link::Clock& clock, link::EventPump& pump, int ms)
{
    const std::int64_t end = clock.nowMs() + ms;
    pump.doEvents();
    while (clock.nowMs() < end) {
        QThread::usleep(1000);
        pump.doEvents();
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int gaps = 200;
    int waits = 20;
    bool prompt = true;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--gaps") && i + 1 < args.size())
            gaps = args[++i].toInt();
        else if (args[i] == QLatin1String("--waits") && i + 1 < args.size())
            waits = args[++i].toInt();
        else if (args[i] == QLatin1String("--no-prompt"))
            prompt = false;
    }
    std::printf("load average %s\n", bench::loadAverage().c_str());
    link::SystemClock clock;  // asks for prompt wake-ups
    link::QtEventPump pump(clock);
    if (!prompt) {
        link::promptWakeups(false);
        std::printf("without the request for prompt wake-ups\n");
    }
    bool ok = print("command gap: sleepMs(50)", overshoots(gaps, 50, [&] { clock.sleepMs(50); }), true);
    ok &= print("pre-wait: waitMs(500)", overshoots(waits, 500, [&] { pump.waitMs(500); }), true);
    print("reference: 0.5 s in 1 ms sleeps", overshoots(waits, 500, [&] { waitInMillisecondSleeps(clock, pump, 500); }),
          false);
    std::printf("load average %s\n", bench::loadAverage().c_str());
    return ok ? 0 : 1;
}
