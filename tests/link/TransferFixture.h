#pragma once
// The transfer engines in virtual time: the link on the in-memory port, answered line by
// line by the simulator's protocol logic on an instrument state (no pseudo-terminal, no
// real waits), with scripted user answers and a recording main window.

#include "LinkFixture.h"

#include "TransferFakes.h"
#include "instrument-sim/FaultPlan.h"
#include "instrument-sim/ProtocolEngine.h"
#include "platform/settings/SettingsStore.h"

#include <QTemporaryDir>

#include <deque>

namespace tovu::link::test {

// The simulator's instrument logic behind the in-memory port.
struct SimulatedInstrument {
    explicit SimulatedInstrument(sim::InstrumentSetup setup) : state(sim::makeInstrument(setup)), engine(state, options)
    {
        options.fixedClock = "01/02/2025 09:00:00";
    }
    void attach(platform::serial::MemoryPort& port)
    {
        port.setResponder([this](platform::serial::MemoryPort& p, const QByteArray& line) {
            ++commands;
            if (fault && fault(line, p))
                return;
            QByteArray bytes;
            for (const auto& part : engine.handle(line.toStdString()))
                bytes += QByteArray::fromStdString(part.bytes);
            p.feed(bytes);
        });
    }
    sim::ProtocolOptions options;
    sim::InstrumentState state;
    sim::ProtocolEngine engine;
    int commands = 0;
    // Returns true when it answered (or withheld the answer) itself.
    std::function<bool(const QByteArray& line, platform::serial::MemoryPort& port)> fault;
    // The instrument's own answer: the command carried out.
    QByteArray answer(const QByteArray& line)
    {
        QByteArray bytes;
        for (const auto& part : engine.handle(line.toStdString()))
            bytes += QByteArray::fromStdString(part.bytes);
        return bytes;
    }
    // The faults of plan (which the caller keeps) answer the commands they name: silence
    // answers nothing, a refusal NAK, a misheard command `param` bytes of line noise and a
    // CR; the others carry the command out and then lose its reply, send it `param` ms late
    // (on the virtual clock: see deliverDue), send line noise in its place, or spoil it as a
    // garbling kind does; other kinds and other commands get the instrument's own answer.
    void followPlan(sim::FaultPlan& plan)
    {
        fault = [this, &plan](const QByteArray& line, platform::serial::MemoryPort& p) {
            for (const sim::FaultRule& r : plan.take(line.left(3).toStdString())) {
                switch (r.kind) {
                case sim::FaultKind::Silence: return true;
                case sim::FaultKind::Nak: p.feed(QByteArray("\x15\r")); return true;
                case sim::FaultKind::Lost: answer(line); return true;
                case sim::FaultKind::Delay: late.push_back({now() + r.param, answer(line)}); return true;
                case sim::FaultKind::Garbage:
                    answer(line);
                    [[fallthrough]];
                case sim::FaultKind::Misheard:
                    p.feed(QByteArray::fromStdString(sim::lineNoise(r.param, noise)) + '\r');
                    return true;
                default:
                    if (sim::garblesReply(r.kind)) {
                        p.feed(QByteArray::fromStdString(sim::garbledReply(r.kind, answer(line).toStdString())));
                        return true;
                    }
                }
            }
            return false;
        };
    }
    // Late replies that are due by the time now: fed to the port, in order.
    void deliverDue(platform::serial::MemoryPort& port)
    {
        while (!late.empty() && late.front().first <= now()) {
            port.feed(late.front().second);
            late.pop_front();
        }
    }
    std::function<std::int64_t()> now = [] { return std::int64_t{0}; };
    std::deque<std::pair<std::int64_t, QByteArray>> late;  // due time, bytes
    std::uint32_t noise = 0x2545F491u;
    // Every send of cmd answered NAK from now on, or, for a garbling kind, done and answered
    // with its reply spoilt that way.
    void refuseAlways(sim::FaultPlan& plan, const std::string& cmd, sim::FaultKind kind = sim::FaultKind::Nak)
    {
        plan.add({cmd, kind, 0, 0, 0});
        followPlan(plan);
    }
};

// The program's settings live in a folder of the test's own (settingsFolder, when given, is
// another run's: the program started again with the settings it kept).
struct TransferFixture : ::testing::Test {
    explicit TransferFixture(int model = 5) : TransferFixture(setupOf(model)) {}
    explicit TransferFixture(sim::InstrumentSetup setup, const QString& settingsFolder = {})
        : settings(settingsFolder.isEmpty() ? settingsDir.path() : settingsFolder), pump(clock), instrument(setup),
          ctx(port, clock, pump, store, strings), env{ctx, host, dialogs, wait}
    {
        port.setIdleHook([this](int ms) { clock.advance(ms); });
        instrument.now = [this] { return clock.now; };
        clock.onAdvance = [this] { instrument.deliverDue(port); };
        instrument.attach(port);
        ctx.makeTransferView = [this] { return std::make_unique<RecordingTransferView>(dialog); };
        ctx.leftActions.keepIn(&settings);
    }
    static sim::InstrumentSetup setupOf(int model)
    {
        sim::InstrumentSetup s;
        s.model = model;
        s.seed = 3;
        return s;
    }
    QStringList sent() const { return port.sentLines(); }
    // Commands sent from the first one that starts with `from`.
    QStringList sentFrom(const QString& from) const
    {
        const QStringList all = sent();
        for (qsizetype i = 0; i < all.size(); ++i)
            if (all[i].startsWith(from))
                return all.mid(i);
        return {};
    }
    // Identifies the instrument the way the status read does before any transfer.
    void connect()
    {
        OpenCommForTest();
        port.clearTranscript();
    }
    void OpenCommForTest();
    std::vector<int> occupiedPanels() const
    {
        std::vector<int> v;
        for (const auto& [n, item] : instrument.state.panels)
            v.push_back(n);
        return v;
    }
    std::vector<int> occupiedALogs() const
    {
        std::vector<int> v;
        for (const auto& [n, item] : instrument.state.alogs)
            v.push_back(n);
        return v;
    }

    QTemporaryDir settingsDir;
    platform::settings::SettingsStore settings;
    FakeClock clock;
    FakePump pump;
    platform::serial::MemoryPort port;
    items::ItemStore store;
    StringTable strings;
    SimulatedInstrument instrument;
    RecordingTransferView::Log dialog;
    LinkContext ctx;
    RecordingHost host;
    ScriptedDialogs dialogs;
    RecordingWait wait;
    TransferEnv env;
};

} // namespace tovu::link::test
