// How close a whole-record transfer comes to the protocol's own floor: the waits the
// protocol mandates (50 ms before every command exchange, 0.5 s before "ARM", "ALM" and
// "AMF", 100 ms before the measurement group) plus every byte on the wire at the baud
// rate (10 bit times each way). The simulator paces its bytes at that rate and keeps a
// transcript; the floor is counted from the exchanges in it that the protocol's own
// sequence for the record needs (DownloadSequence.h), so a command sent twice, one sent
// beyond the sequence, or one the instrument refused costs time without raising the
// floor. The link's own clock plays no part in it. The simulator hands a paced byte over
// at the start of its ten bit times, so at low rates a transfer can come in just under
// the floor (by up to one byte time per reply).
//
// The simulator stands in for an instrument, whose timing a busy computer does not slow:
// its thread is started after promptWakeups, so it wakes as promptly as the link does.
// Figures taken beside other work are printed with the machine's load averages.
//
//   tovu_link_bench [--rates 115200,9600] [--rounds N]   (N also from TOVU_BENCH_RUNS; 3)
// Exit status 1 when a transfer costs more than the floor plus 5 %, or sends other
// commands than the protocol's sequence (the difference is printed).

#include "app/items/ItemStore.h"
#include "app/items/RessourcesModule.h"
#include "app/link/Connection.h"
#include "app/link/LinkContext.h"
#include "app/link/ModelIdentification.h"
#include "app/link/RecordTransfer.h"
#include "app/link/SystemClock.h"
#include "instrument-sim/InstrumentSimulator.h"
#include "platform/serial/DevicePort.h"
#include "DownloadSequence.h"
#include "support/Figures.h"
#include "support/ProtocolFloor.h"
#include "support/SequenceDiff.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <string>

using namespace tovu;

namespace {

struct Result {
    double measuredMs;
    bench::Floor floor;
    int refused;   // exchanges the instrument refused, left out of the floor
    int extra;     // commands beyond the protocol's sequence, left out of the floor
    QString diff;  // how what was sent differs from the protocol's sequence
};

template <typename Op>
Result measure(sim::InstrumentSimulator& sim, int baud, const QStringList& expected, Op&& op)
{
    // The simulator files an exchange once its reply has gone out: let it catch up before
    // and after, outside the measured time.
    QThread::msleep(200);
    sim.clearTranscript();
    QElapsedTimer t;
    t.start();
    op();
    const double ms = static_cast<double>(t.nsecsElapsed()) / 1e6;
    QThread::msleep(200);
    const auto transcript = sim.transcript();
    const bench::NeededExchanges needed = bench::neededExchanges(expected, transcript, &bench::matches);
    QStringList sent;
    for (const auto& e : transcript)
        sent << QString::fromStdString(e.received);
    return {ms, bench::floorOf(needed.entries, baud), needed.refused, needed.extra,
            bench::sequenceDiff(expected, sent, &bench::matches)};
}

// The runs of one transfer: every run must send the protocol's sequence (so no command
// can hide in a floor of its own), and the fastest run is held to the floor plus 5 %.
bool report(const char* what, int baud, const std::vector<Result>& runs)
{
    const Result& first = runs.front();
    const bench::Floor& floor = first.floor;
    if (qEnvironmentVariableIsSet("TOVU_BENCH_VERBOSE"))
        std::printf("%s\n", floor.listing.c_str());
    bench::Figures ms;
    QString diff;
    int refused = 0;
    for (const Result& r : runs) {
        ms.add(r.measuredMs);
        if (diff.isEmpty())
            diff = r.diff;
        refused = std::max(refused, r.refused);
    }
    const double ratio = ms.min() / floor.total();
    const bool ok = ratio <= 1.05 && diff.isEmpty();
    std::printf("%-6s %7d baud  %4d commands (%s, %d refused left out) %6ld bytes  floor %8.1f ms (waits %7.1f + wire %7.1f)  "
                "measured min %8.1f ms median %8.1f ms (%zu runs)  +%5.2f %%  %s\n",
                what, baud, floor.commands, diff.isEmpty() ? "the protocol's sequence" : "WRONG SEQUENCE", refused,
                floor.bytes, floor.total(), floor.waitsMs, floor.wireMs, ms.min(), ms.median(), ms.samples.size(),
                (ratio - 1.0) * 100.0, ok ? "ok" : "OVER");
    if (!diff.isEmpty())
        std::printf("%s", diff.toLocal8Bit().constData());
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList rates = {QStringLiteral("115200"), QStringLiteral("9600")};
    int rounds = bench::runs(3);
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--rates"))
            rates = args[i + 1].split(QLatin1Char(','));
        if (args[i] == QLatin1String("--rounds"))
            rounds = args[i + 1].toInt();
    }
    // Before the simulator's thread starts, which inherits the request.
    link::promptWakeups();
    std::printf("load average %s\n", bench::loadAverage().c_str());
    bool allOk = true;
    for (const QString& rateText : rates) {
        const int baud = rateText.toInt();
        sim::SimOptions o;
        o.baud = baud;
        o.paceAtBaud = true;
        o.instrument.model = 36;
        o.quiet = true;
        sim::InstrumentSimulator sim(o);
        std::string error;
        if (!sim.start(&error)) {
            std::fprintf(stderr, "simulator: %s\n", error.c_str());
            return 2;
        }
        const QString path = QString::fromStdString(sim.slavePath());
        platform::serial::DevicePort port(platform::serial::PortMap(
            [&](const QString&, const QString& key) { return key == QLatin1String("COM1") ? path : QString(); }));
        port.setSettings(rateText + QStringLiteral(",N,8,1"));
        link::SystemClock clock;
        link::QtEventPump pump(clock);
        items::ItemStore store;
        // No language library: the boxes read in the program's own English.
        items::LanguageContext strings([](const QString&) { return platform::automation::DispatchRef(); });
        link::LinkContext ctx(port, clock, pump, store, strings);
        link::OpenComm(ctx);
        link::GetInstrumentModel(ctx, 0);
        // The record read is the instrument's set-up, and the same record is written back.
        const sim::InstrumentState state = sim.state();
        const QStringList readSequence = bench::expectedRecordRead(state.live);
        const QStringList writeSequence = bench::expectedRecordWrite(state.live, state.model);
        std::vector<Result> reads;
        std::vector<Result> writes;
        for (int round = 0; round < rounds; ++round) {
            link::TransferScope transfer(ctx);
            reads.push_back(measure(sim, baud, readSequence, [&] { link::ReadPanelSettings(ctx, 0); }));
            store.WorkItems[1] = store.WorkItems[0];
            writes.push_back(measure(sim, baud, writeSequence, [&] { link::WritePanelSettings(ctx, 1); }));
        }
        allOk &= report("read", baud, reads);
        allOk &= report("write", baud, writes);
        std::printf("load average %s\n", bench::loadAverage().c_str());
        link::CloseComm(ctx);
        sim.stop();
    }
    return allOk ? 0 : 1;
}
