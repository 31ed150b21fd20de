// The commands that hold a connection of their own besides the transfers: the tree's slot
// commands, the privileges and the thickness log. Each leaves remote mode at its end; when
// the instrument had acknowledged the handshake and then did not acknowledge "ALM" (refused
// twice, or unanswered), the command's one box says it may still be in remote mode (6302):
// appended to the box the command shows anyway, or in a box of its own (exclamation, the
// command's title). A clean run shows no box. In virtual time against the simulator's logic.
#include "TransferFixture.h"

#include "app/link/Privileges.h"
#include "app/link/SlotCommands.h"
#include "app/link/Thickness.h"

#include <gtest/gtest.h>

using namespace tovu;
using namespace tovu::link;
using namespace tovu::link::test;

namespace {

enum class Alm { Acknowledged, Refused, Unanswered };

const char* almName(Alm a)
{
    switch (a) {
    case Alm::Acknowledged: return "ALM acknowledged";
    case Alm::Refused: return "ALM refused twice";
    case Alm::Unanswered: return "ALM unanswered";
    }
    return "";
}

const QString kRemote = QStringLiteral("string 6302");

struct Command : TransferFixture {
    explicit Command(int m) : TransferFixture(m), model(m) {}
    void TestBody() override {}

    // "ALM" answered as asked; before it, the command's own fault when one is set.
    void closeWith(Alm alm)
    {
        instrument.fault = [this, alm](const QByteArray& line, platform::serial::MemoryPort& p) {
            if (line == "ALM") {
                if (alm == Alm::Refused)
                    p.feed(QByteArray(1, NAK) + '\r');
                return alm != Alm::Acknowledged;
            }
            return commandFault && commandFault(line, p);
        };
    }
    // A slot of each kind the instrument holds, and its record marked occupied.
    void occupySlot3()
    {
        instrument.state.panels[3] = instrument.state.panels.at(1);
        store.PanelOccupied[3] = true;
    }
    std::function<bool(const QByteArray&, platform::serial::MemoryPort&)> commandFault;
    int model;
    ThicknessLog log;
    int windows = 0;
};

bool silentOn(const QByteArray& line, const char* cmd) { return line.startsWith(cmd); }

struct Row {
    const char* name;
    int model;
    std::function<void(Command&)> prepare;
    std::function<void(Command&)> run;
    // The box of the run whose "ALM" was acknowledged: none (a clean run) or one starting so.
    bool boxAnyway;
    QString boxStart;
    QString ownTitle;  // the title of a box of its own
    bool handshake;    // the instrument acknowledged the handshake on the connection
};

} // namespace

TEST(RemoteModeClosing, EveryCommandSaysWhenTheInstrumentMayStillBeInRemoteMode)
{
    const QString programTitle = QStringLiteral("string 130");
    const QString privilegesTitle = QStringLiteral("string %1").arg(kPrivilegesTitleString);
    const auto deletePanel = [](Command& f) { PopUpmnuDeleteItem_Click(f.env, 4); };
    const auto recallPanel = [](Command& f) { PopUpmnuRecallItem_Click(f.env, 4); };
    // The window opens after the box, where the instrument has privileges.
    const auto readPrivileges = [](Command& f) {
        PrivilegesState state(0, 0);
        mnuSetPrivilege_Click(f.env, state, [&f](PrivilegesState&) { ++f.windows; });
        const bool read = f.dialogs.messages.empty() || f.dialogs.messages[0].icon == LinkIcon::Exclamation;
        EXPECT_EQ(f.windows, read && f.model == 21 ? 1 : 0);
    };
    const auto applyThree = [](Command& f) {
        PrivilegesState s(20, 100);
        s.setToSend(QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("10"));
        applyPrivileges(f.ctx, f.dialogs, s, {});
    };
    const auto thickness = [](Command& f) { downloadThickness(f.ctx, f.dialogs, f.log, QStringLiteral("1"), {}); };
    const auto occupy = [](Command& f) { f.occupySlot3(); };
    const auto none = [](Command&) {};
    const Row rows[] = {
        {"delete panel", 21, occupy, deletePanel, false, {}, programTitle, true},
        {"recall panel", 21, occupy, recallPanel, false, {}, programTitle, true},
        {"delete ALog", 21, none, [](Command& f) { PopUpmnuDeleteItem_Click(f.env, 23); }, false, {}, programTitle, true},
        {"delete of an empty slot", 21, [](Command& f) { f.instrument.state.alogs.erase(5); },
         [](Command& f) { PopUpmnuDeleteItem_Click(f.env, 27); }, false, {}, programTitle, true},
        {"erase panels", 21, none, [](Command& f) { MnuErasePanels_Click(f.env); }, false, {}, QStringLiteral("Panel Memory Erase"), true},
        {"erase ALogs", 21, none, [](Command& f) { MnuEraseALOGS_Click(f.env); }, false, {}, QStringLiteral("ALOG Memory Erase"), true},
        {"read privileges", 21, none, readPrivileges, false, {}, privilegesTitle, true},
        {"read privileges, none on the instrument", 5, none, readPrivileges, true, QStringLiteral("string 565"), {}, true},
        {"apply privileges", 21, none, applyThree, false, {}, privilegesTitle, true},
        {"thickness download", 21, none, thickness, false, {}, QStringLiteral("Thickness Readings"), true},
        // A link error or a cancel: the error's box, with the note after it.
        {"delete panel, WSM unanswered", 21,
         [](Command& f) {
             f.occupySlot3();
             f.commandFault = [](const QByteArray& l, platform::serial::MemoryPort&) { return silentOn(l, "WSM"); };
         },
         deletePanel, true, QStringLiteral("WriteComm\r\nCommunication error executing WSM"), {}, true},
        {"recall panel, link fails after its completion", 21,
         [](Command& f) {
             f.occupySlot3();
             f.commandFault = [done = false](const QByteArray& l, platform::serial::MemoryPort&) mutable {
                 if (done)
                     return true;
                 done = l == "ADP";
                 return false;
             };
         },
         recallPanel, true, QStringLiteral("WriteComm\r\nCommunication error executing "), {}, true},
        {"apply privileges, WSR unanswered", 21,
         [](Command& f) { f.commandFault = [](const QByteArray& l, platform::serial::MemoryPort&) { return silentOn(l, "WSR"); }; },
         applyThree, true, QStringLiteral("WriteComm\r\nCommunication error executing WSR3"), {}, true},
        {"apply privileges, cancelled", 21,
         [](Command& f) {
             f.pump.onYield = [&f, pressed = false](int) mutable {
                 if (!pressed && f.sent().contains(QStringLiteral("WAR4"))) {
                     pressed = true;
                     f.ctx.Active = false;
                 }
             };
         },
         applyThree, true, kCancelSource + QStringLiteral("\r\n") + QStringLiteral("Transfer Interrupted By User "), {}, true},
        {"read privileges, RSR unanswered", 21,
         [](Command& f) { f.commandFault = [](const QByteArray& l, platform::serial::MemoryPort&) { return silentOn(l, "RSR"); }; },
         readPrivileges, true, QStringLiteral("WriteComm\r\nCommunication error executing RSR"), {}, true},
        {"thickness download, WTL0 unanswered", 21,
         [](Command& f) { f.commandFault = [](const QByteArray& l, platform::serial::MemoryPort&) { return silentOn(l, "WTL0"); }; },
         thickness, false, {}, QStringLiteral("Thickness Readings"), true},
        {"thickness download, the log stops", 21,
         [](Command& f) {
             f.commandFault = [](const QByteArray& l, platform::serial::MemoryPort& p) {
                 if (l != "ATT0")
                     return false;
                 p.feed("1,2,1,0,5920,10.2\r");
                 return true;
             };
         },
         thickness, true, QStringLiteral("ERROR"), {}, true},
        // No handshake acknowledged: remote mode was never entered, nothing to say of it.
        {"delete panel, handshake unanswered", 21,
         [](Command& f) {
             f.occupySlot3();
             f.commandFault = [](const QByteArray& l, platform::serial::MemoryPort&) { return silentOn(l, "ARM"); };
         },
         deletePanel, true, QStringLiteral("OpenComm\r\nstring 566"), {}, false},
    };
    for (const Row& row : rows) {
        ScriptedDialogs::Shown base{};
        for (const Alm alm : {Alm::Acknowledged, Alm::Refused, Alm::Unanswered}) {
            SCOPED_TRACE(std::string(row.name) + ", " + almName(alm));
            Command f(row.model);
            f.connect();
            row.prepare(f);
            f.closeWith(alm);
            row.run(f);
            const bool note = alm != Alm::Acknowledged && row.handshake;
            EXPECT_EQ(f.instrument.state.remote, note) << "the simulated instrument is as the box says";
            EXPECT_FALSE(f.port.portOpen());
            const QStringList s = f.sent();
            ASSERT_FALSE(s.isEmpty());
            if (alm == Alm::Refused)
                EXPECT_EQ(s.mid(s.size() - 2), (QStringList{"ALM", "ALM"})) << "a refused ALM is sent once more";
            else
                EXPECT_EQ(s.last(), QStringLiteral("ALM"));
            if (alm == Alm::Acknowledged) {
                EXPECT_EQ(f.dialogs.messages.size(), row.boxAnyway ? 1u : 0u) << "a clean closing adds no box";
                if (f.dialogs.messages.size() != (row.boxAnyway ? 1u : 0u))
                    continue;
                if (row.boxAnyway) {
                    base = f.dialogs.messages[0];
                    EXPECT_TRUE(base.text.startsWith(row.boxStart)) << base.text.toStdString();
                    EXPECT_FALSE(base.text.contains(QStringLiteral("string 6302"))) << base.text.toStdString();
                }
                continue;
            }
            EXPECT_EQ(f.dialogs.messages.size(), row.boxAnyway || note ? 1u : 0u) << "one box at most";
            if (f.dialogs.messages.size() != (row.boxAnyway || note ? 1u : 0u))
                continue;
            if (row.boxAnyway) {
                const ScriptedDialogs::Shown& box = f.dialogs.messages[0];
                EXPECT_EQ(box.text, note ? base.text + QStringLiteral("\r\n\r\n") + kRemote : base.text);
                EXPECT_EQ(box.title, base.title);
                EXPECT_EQ(box.icon, base.icon);
            } else if (note) {
                const ScriptedDialogs::Shown& box = f.dialogs.messages[0];
                EXPECT_EQ(box.text, kRemote);
                EXPECT_EQ(box.title, row.ownTitle);
                EXPECT_EQ(box.icon, LinkIcon::Exclamation);
            }
        }
    }
}
