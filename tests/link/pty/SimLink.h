#pragma once
// The link on a pseudo-terminal against the instrument simulator, or against the serial
// device TOVU_TEST_PORT names. Real waits, scaled down by the factor the test chooses.

#include "app/items/ItemStore.h"
#include "app/items/StringSource.h"
#include "app/link/LinkContext.h"
#include "app/link/SystemClock.h"
#include "../LinkOwnTexts.h"
#include "WireLog.h"
#include "instrument-sim/InstrumentSimulator.h"
#include "platform/serial/DevicePort.h"

#include <QCoreApplication>
#include <QFile>
#include <QString>
#include <functional>
#include <map>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace tovu::link::test {

struct PlainStrings : items::StringSource {
    QString GetResString(int id) const override
    {
        if (const std::optional<QString> own = linkOwnText(id))
            return *own;
        const QString s = QStringLiteral("string ") + QString::number(id);
        return (id >= 6140 && id < 6200) || (id >= 6300 && id < 6340) ? s + QStringLiteral(" [%1] [%2]") : s;
    }
};

// The device named by TOVU_TEST_PORT, or nothing.
inline std::optional<QString> externalPort()
{
    const QByteArray env = qgetenv("TOVU_TEST_PORT");
    if (env.isEmpty())
        return std::nullopt;
    return QString::fromLocal8Bit(env);
}

// What a program left on the instrument, as the simulator tells it (endStateText): remote
// mode, the display, the live settings and point lists.
struct InstrumentEndState {
    bool remote = false;
    bool frozen = false;
    std::map<QString, QString> live;
    QString dac, tcg;

    static std::optional<InstrumentEndState> parse(const QString& text)
    {
        InstrumentEndState s;
        bool remote = false, display = false;
        for (const QString& line : text.split(u'\n', Qt::SkipEmptyParts)) {
            const qsizetype blank = line.indexOf(u' ');
            const QString word = line.left(blank);
            const QString rest = blank < 0 ? QString() : line.mid(blank + 1);
            if (word == u"remote")
                s.remote = rest == u"1", remote = true;
            else if (word == u"display")
                s.frozen = rest == u"frozen", display = true;
            else if (word == u"live")
                s.live[rest.section(u' ', 0, 0)] = rest.section(u' ', 1);
            else if (word == u"dac")
                s.dac = rest;
            else if (word == u"tcg")
                s.tcg = rest;
        }
        return remote && display ? std::optional<InstrumentEndState>(s) : std::nullopt;
    }
};

// An event pump that can run a test's action at a given yield.
class HookedPump final : public EventPump {
public:
    explicit HookedPump(Clock& c) : real_(c) {}
    void doEvents() override
    {
        ++yields;
        if (onYield)
            onYield(yields);
        real_.doEvents();
    }
    void waitMs(int ms) override { real_.waitMs(ms); }
    int yields = 0;
    std::function<void(int)> onYield;

private:
    QtEventPump real_;
};

// The least time, in real milliseconds, the link waits for any reply however far its waits
// are scaled down: the program's own shortest, the handshake's half second. A machine busy
// with other programs may hold the simulator's answer back for tens of milliseconds, more
// than a handshake timeout at a tenth (50 ms) allows; a reply that comes costs no more for
// it, only a wait that runs out does.
constexpr int kLeastReplyWaitMs = 500;

class SimLink {
public:
    // scale: factor on every wait and timeout of the link (and the simulator's own waits),
    // every wait for a reply lasting kLeastReplyWaitMs at least.
    // logWire: the link runs on `wire`, which keeps every exchange.
    explicit SimLink(sim::SimOptions options, double scale, const QString& device = {}, bool logWire = false)
        : clock(scale, kLeastReplyWaitMs), pump(clock)
    {
        if (device.isEmpty()) {
            options.timeScale = scale;
            sim = std::make_unique<sim::InstrumentSimulator>(options);
            std::string error;
            started = sim->start(&error);
            startError = QString::fromStdString(error);
            path = QString::fromStdString(sim->slavePath());
        } else {
            started = true;
            path = device;
        }
        port = std::make_unique<platform::serial::DevicePort>(platform::serial::PortMap(
            [this](const QString& section, const QString& key) {
                return section == QLatin1String("Ports") && key == QLatin1String("COM1") ? path : QString();
            }));
        port->setSettings(QStringLiteral("%1,N,8,1").arg(options.baud));
        if (logWire) {
            wire = std::make_unique<WireLog>(*port);
            wire->setSettings(port->settings());
        }
        ctx = std::make_unique<LinkContext>(wire ? static_cast<platform::serial::SerialPort&>(*wire) : *port, clock,
                                            pump, store, strings);
    }
    ~SimLink()
    {
        ctx.reset();
        wire.reset();
        port.reset();
        if (sim)
            sim->stop();
    }

    // The state the program left on the instrument: the simulator's in this process, or the
    // file a simulator started on its own writes (--state FILE) when TOVU_TEST_SIM_STATE
    // names it; nothing on a real instrument.
    std::optional<InstrumentEndState> endState() const
    {
        if (sim)
            return InstrumentEndState::parse(QString::fromStdString(sim::endStateText(sim->state())));
        const QString path = qEnvironmentVariable("TOVU_TEST_SIM_STATE");
        if (path.isEmpty())
            return std::nullopt;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        return InstrumentEndState::parse(QString::fromUtf8(file.readAll()));
    }

    // Commands the instrument received, in order.
    QStringList received() const
    {
        QStringList out;
        for (const auto& e : sim->transcript())
            out << QString::fromLatin1(e.received.c_str());
        return out;
    }

    SystemClock clock;
    HookedPump pump;
    std::unique_ptr<sim::InstrumentSimulator> sim;
    bool started = false;
    QString startError;
    QString path;
    std::unique_ptr<platform::serial::DevicePort> port;
    std::unique_ptr<WireLog> wire;
    items::ItemStore store;
    PlainStrings strings;
    std::unique_ptr<LinkContext> ctx;
};

} // namespace tovu::link::test
