// Erase, delete and recall against the simulator's instrument logic, and their failures.
#include "TransferFixture.h"

#include "app/items/RessourcesModule.h"

#include "app/link/SlotCommands.h"

#include <gtest/gtest.h>

using namespace tovu::link;
using namespace tovu::link::test;

namespace {

// Each test gets a model-21 fixture, and SetUp calls connect() before the body runs. The tests
// then drive the menu handlers through env and read back the simulator's state, the host's greyed
// nodes and the scripted dialogs.
struct SlotCommands : TransferFixture {
    SlotCommands() : TransferFixture(21) {}
    void SetUp() override { connect(); }
};

} // namespace

// A "no" to the erase question ends the command before any link work. The handler returns false,
// the port transcript stays empty and the ALog memory keeps its items.
TEST_F(SlotCommands, EraseAnsweredNoSendsNothing)
{
    dialogs.answers = {false};
    EXPECT_FALSE(MnuEraseALOGS_Click(env));
    ASSERT_EQ(dialogs.questions.size(), 1u);
    EXPECT_EQ(dialogs.questions[0].text, QStringLiteral("string %1").arg(kEraseQuestionString));
    // Asked in every language by the program's added id, whose English is the tables' own 129.
    EXPECT_EQ(tovu::items::OwnResString(kEraseQuestionString), tovu::items::OwnResString(129));
    EXPECT_EQ(dialogs.questions[0].title, QStringLiteral("ALOG Memory Erase"));
    EXPECT_TRUE(port.transcript().isEmpty());
    EXPECT_FALSE(instrument.state.alogs.empty());
}

// The ALog map is copied first, so the test can prove that erasing panels leaves it untouched.
// Success shows no message box and leaves the port closed.
TEST_F(SlotCommands, EraseEmptiesTheMemoryOfItsKindOnly)
{
    const auto alogs = instrument.state.alogs;
    ASSERT_TRUE(MnuErasePanels_Click(env));
    EXPECT_EQ(dialogs.questions[0].title, QStringLiteral("Panel Memory Erase"));
    EXPECT_TRUE(instrument.state.panels.empty());
    EXPECT_EQ(instrument.state.alogs, alogs);
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_FALSE(port.portOpen());
}

// With panelPage 2, node 4 (position 3 on that page) must act on slot 23. Slot 1 holds the same
// panel, so it shows the delete reached only the shown page's slot. The node is greyed and the
// store's occupied flag is cleared.
TEST_F(SlotCommands, DeleteActsOnTheSlotOfTheShownPageAndGreysTheNode)
{
    host.panelPage = 2;
    instrument.state.panels[23] = instrument.state.panels.at(1);
    store.PanelOccupied[23] = true;
    ASSERT_TRUE(PopUpmnuDeleteItem_Click(env, 4));  // node 4: position 3 on page 2
    EXPECT_EQ(instrument.state.panels.count(23), 0u);
    EXPECT_EQ(instrument.state.panels.count(1), 1u);
    EXPECT_EQ(host.emptied, (std::vector<int>{4}));
    EXPECT_FALSE(store.PanelOccupied[23]);
}

// The simulator's ALog slot 5 is emptied first. The delete still succeeds and greys node 27, but
// the slot test finds nothing there, so no "WAM" action is sent.
TEST_F(SlotCommands, DeleteOfAnEmptySlotSendsNoActionButGreysTheNode)
{
    instrument.state.alogs.erase(5);
    ASSERT_TRUE(PopUpmnuDeleteItem_Click(env, 27));  // ALog position 5
    EXPECT_TRUE(sent().filter(QStringLiteral("WAM")).isEmpty());
    EXPECT_EQ(host.emptied, (std::vector<int>{27}));
}

// A recall copies the slot's settings into the instrument's live set (GN 55.5 here) and greys no
// node. Node 1 is the PANELS heading, not a slot, so recalling it returns false.
TEST_F(SlotCommands, RecallMakesTheSlotLiveAndLeavesTheTree)
{
    instrument.state.panels[3] = instrument.state.panels.at(1);
    instrument.state.panels[3].settings.values["GN"] = "55.5";
    ASSERT_TRUE(PopUpmnuRecallItem_Click(env, 4));
    EXPECT_EQ(instrument.state.live.value("GN"), "55.5");
    EXPECT_TRUE(host.emptied.empty());
    EXPECT_TRUE(PopUpmnuRecallItem_Click(env, 1) == false);  // PANELS is no slot
}

// Once "WSM" goes unanswered, the command must stop within 30000 units of virtual clock. It shows
// one Critical box, closes the port, leaves node and panel 3 as they were, and adds a note that
// the instrument may still hold the delete.
TEST_F(SlotCommands, ASilentInstrumentGivesOneBoxClosesTheLinkAndDoesNotHang)
{
    instrument.state.panels[3] = instrument.state.panels.at(1);
    instrument.fault = [](const QByteArray& line, tovu::platform::serial::MemoryPort&) { return line.startsWith("WSM"); };
    const std::int64_t start = clock.now;
    EXPECT_FALSE(PopUpmnuDeleteItem_Click(env, 4));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].icon, LinkIcon::Critical);
    // The delete may have been registered, its answer lost: the instrument may still hold it.
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("WriteComm\r\nCommunication error executing WSM 2\r\n\r\n"
                                                       "string 6350 [string 152 3] string 6370 [string 152]"));
    EXPECT_TRUE(host.emptied.empty());
    EXPECT_EQ(instrument.state.panels.count(3), 1u);
    EXPECT_FALSE(port.portOpen());
    EXPECT_LT(clock.now - start, 30000);
}

// A NAK to "WSM" is reported as a PanelMemoryAction error. ctx.Active stays true, so a refusal is
// not treated as a cancel.
TEST_F(SlotCommands, ARefusedRecallIsReported)
{
    instrument.state.panels[3] = instrument.state.panels.at(1);
    instrument.fault = [](const QByteArray& line, tovu::platform::serial::MemoryPort& p) {
        if (!line.startsWith("WSM"))
            return false;
        p.feed(QByteArray(1, NAK) + '\r');
        return true;
    };
    EXPECT_FALSE(PopUpmnuRecallItem_Click(env, 4));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].text.startsWith(QLatin1String("PanelMemoryAction\r\n")));
    EXPECT_TRUE(ctx.Active);
}

TEST(SlotCommandsAfterTheAction, AnActionTheInstrumentConfirmedCountsWhenTheLinkFailsAfterIt)
{
    // The line goes silent just after the instrument confirmed the action (its completion
    // answered): the gate A read of a panel, or the erase's own closing "ADP", then fail.
    // (An ALog delete or recall sends nothing after its completion.)
    enum class Command { DeletePanel, RecallPanel, ErasePanels, EraseALogs };
    // Each case names the reply after which the line goes silent, and the note the box must end
    // with before the remote-mode line.
    struct Case {
        const char* name;
        Command command;
        const char* completion;
        QString note;
    };
    const Case cases[] = {
        {"delete panel", Command::DeletePanel, "ADP", QStringLiteral("string 6341 [string 152 3]")},
        {"recall panel", Command::RecallPanel, "ADP", QStringLiteral("string 6342 [string 152 3]")},
        {"erase panels", Command::ErasePanels, "ADP", QStringLiteral("string 6343")},
        {"erase ALogs", Command::EraseALogs, "ADA", QStringLiteral("string 6343")},
    };
    // This is a plain TEST, so each case builds a local fixture with an empty TestBody and calls
    // SetUp itself. That gives every case a fresh connection and simulator.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        struct Fixture : SlotCommands {
            void TestBody() override {}
        } f;
        f.SetUp();
        f.instrument.state.panels[3] = f.instrument.state.panels.at(1);
        f.instrument.state.panels[3].settings.values["GN"] = "55.5";
        f.store.PanelOccupied[3] = true;
        bool silent = false;
        // The completion line itself is still answered, because silent is set only after the
        // check. Every later line, "ALM" included, is then left unanswered.
        f.instrument.fault = [&](const QByteArray& line, tovu::platform::serial::MemoryPort&) {
            if (silent)
                return true;
            silent = line == c.completion;
            return false;
        };
        bool result = false;
        switch (c.command) {
        case Command::DeletePanel: result = PopUpmnuDeleteItem_Click(f.env, 4); break;
        case Command::RecallPanel: result = PopUpmnuRecallItem_Click(f.env, 4); break;
        case Command::ErasePanels: result = MnuErasePanels_Click(f.env); break;
        case Command::EraseALogs: result = MnuEraseALOGS_Click(f.env); break;
        }
        // If the completion was never sent, the later checks would test a different failure, so
        // the test stops here.
        ASSERT_TRUE(silent);
        EXPECT_TRUE(result) << "the action is done on the instrument";
        ASSERT_EQ(f.dialogs.messages.size(), 1u);
        const QString& text = f.dialogs.messages[0].text;
        EXPECT_EQ(f.dialogs.messages[0].icon, LinkIcon::Critical);
        EXPECT_TRUE(text.startsWith(QLatin1String("WriteComm\r\nCommunication error executing "))) << text.toStdString();
        // The line stays silent, "ALM" too: the instrument may still be in remote mode.
        const QString remote = QStringLiteral("\r\n\r\nstring 6302");
        // The box keeps the error first, then the action note, then the remote-mode note, each
        // separated by a blank line.
        EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n\r\n") + c.note + remote))
            << text.toStdString();
        EXPECT_FALSE(f.port.portOpen());
        // A confirmed delete is applied in full despite the later failure: the node is greyed, the
        // flag is cleared and the slot is gone. A confirmed recall has already set the live gain.
        if (c.command == Command::DeletePanel) {
            EXPECT_EQ(f.host.emptied, (std::vector<int>{4}));
            EXPECT_FALSE(f.store.PanelOccupied[3]);
            EXPECT_EQ(f.instrument.state.panels.count(3), 0u);
        } else if (c.command == Command::RecallPanel) {
            EXPECT_EQ(f.instrument.state.live.value("GN"), "55.5");
            EXPECT_TRUE(f.host.emptied.empty());
        }
    }
}
