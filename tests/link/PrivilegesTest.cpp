// Privileges read, shown and written back, against the simulator's instrument logic.
#include "TransferFixture.h"

#include "app/link/Privileges.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace tovu::link;
using namespace tovu::link::test;

namespace {

struct Privileges : TransferFixture {
    // Instrument model 21 has privileges; NoPrivileges below uses 5, which has none.
    Privileges() : TransferFixture(21) {}
    // Each test starts connected, with the privileges window not yet shown.
    void SetUp() override { connect(); }
    // Returns the 1-based panel or ALog label indices drawn in kRestrictedColour, so they can be
    // compared with upTo(limit).
    std::vector<int> restricted(const PrivilegesState& s, bool panels) const
    {
        std::vector<int> v;
        const int n = panels ? s.panelLabels() : s.alogLabels();
        for (int i = 1; i <= n; ++i)
            if ((panels ? s.panelColour(i) : s.alogColour(i)) == kRestrictedColour)
                v.push_back(i);
        return v;
    }
    static std::vector<int> upTo(int n)
    {
        std::vector<int> v;
        for (int i = 1; i <= n; ++i)
            v.push_back(i);
        return v;
    }
};

} // namespace

TEST_F(Privileges, TheSettingsAreReadShownClampedAndWrittenBack)
{
    instrument.state.panelLimit = 5;
    instrument.state.alogLimit = 20;
    instrument.state.privilegeLevel = 10;
    // The label counts come from the window when it is shown, not from these arguments.
    PrivilegesState state(0, 0);
    int shown = 0;
    mnuSetPrivilege_Click(env, state, [&](PrivilegesState& s) {
        ++shown;
        EXPECT_EQ(s.PanelLimit, QStringLiteral("5"));
        EXPECT_EQ(s.AlogLimit, QStringLiteral("20"));
        EXPECT_EQ(s.PrivilegeLevel, QStringLiteral("10"));
        EXPECT_EQ(s.selectedOption(), 0);
        EXPECT_TRUE(s.applyEnabled);
        // 100 panels and 800 ALogs, but the window holds 20 and 100 labels.
        EXPECT_EQ(s.panelLabels(), 20);
        EXPECT_EQ(s.alogLabels(), 100);
        EXPECT_EQ(restricted(s, true), upTo(5));
        EXPECT_EQ(restricted(s, false), upTo(20));
        s.PanelLbl_Click(7);
        // Clicking label 7 sets the panel limit to " 7", with a leading blank.
        EXPECT_EQ(s.PanelLimit, QStringLiteral(" 7"));
        // Label 0 means a limit of zero, so no ALog label is restricted.
        s.AlogLbl_Click(0);
        EXPECT_TRUE(restricted(s, false).empty());
        // Option 1 is operator, so the level sent is 0.
        s.OptionPrivilege_Click(1);
        EXPECT_TRUE(applyPrivileges(ctx, dialogs, s, {}));
        EXPECT_FALSE(s.applyEnabled);
    });
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(instrument.state.panelLimit, 7);
    EXPECT_EQ(instrument.state.alogLimit, 0);
    EXPECT_EQ(instrument.state.privilegeLevel, 0);
    EXPECT_TRUE(dialogs.messages.empty());
    // The wait window shows message 564, is shown, and is hidden again once the apply is done.
    EXPECT_EQ(wait.log, (QStringList{"message string 564", "show", "hide"}));
    EXPECT_FALSE(port.portOpen());
    const QStringList writes = sent().filter(QRegularExpression(QStringLiteral("^W(AR|SR|ZZ)")));
    // The order is ALog limit, panel limit, then level. The limits carry a leading blank; the
    // level does not.
    EXPECT_EQ(writes, (QStringList{"WAR 0", "WSR 7", "WZZ0"}));
}

TEST(PrivilegeColours, LimitsBeyondTheLabelsAreHeldToThem)
{
    struct Case {
        const char* limit;
        int labels;
        int red;
    } cases[] = {{"0", 20, 0}, {"20", 20, 20}, {"5", 20, 5}, {"250", 100, 100}, {"-3", 20, 0},
                 {"N/A", 20, 0}, {"2.5", 20, 2}, {"3.5", 20, 4}, {"", 100, 0}};
    for (const Case& c : cases) {
        const std::vector<int> colours = restrictionColours(QLatin1String(c.limit), c.labels);
        // The vector has one slot per label plus slot 0, which is not counted.
        ASSERT_EQ(colours.size(), static_cast<std::size_t>(c.labels) + 1) << c.limit;
        const auto red = std::count(colours.begin() + 1, colours.end(), kRestrictedColour);
        EXPECT_EQ(red, c.red) << c.limit;
        for (int i = 1; i <= c.red; ++i)
            EXPECT_EQ(colours[static_cast<std::size_t>(i)], kRestrictedColour) << c.limit << " " << i;
    }
}

TEST(PrivilegeLevels, TenIsSupervisorEverythingElseOperatorStoredAsZero)
{
    for (const char* level : {"10", "0", "5", "N/A"}) {
        PrivilegesState s(20, 100);
        s.setToSend(QStringLiteral("0"), QStringLiteral("0"), QLatin1String(level));
        s.Form_Load();
        // Only "10" is supervisor (option 0); every other level, "N/A" included, selects operator
        // and is stored as "0".
        const bool supervisor = QLatin1String(level) == QLatin1String("10");
        EXPECT_EQ(s.selectedOption(), supervisor ? 0 : 1) << level;
        EXPECT_EQ(s.PrivilegeLevel, supervisor ? QStringLiteral("10") : QStringLiteral("0")) << level;
    }
}

namespace {

struct NoPrivileges : TransferFixture {
    NoPrivileges() : TransferFixture(5) {}
};

} // namespace

TEST_F(NoPrivileges, AnInstrumentWithoutThemGetsTheMessageAndNoWindow)
{
    connect();
    PrivilegesState state(0, 0);
    bool shown = false;
    // The read finds no privileges: an information box appears, no window is shown, and the port
    // is closed.
    mnuSetPrivilege_Click(env, state, [&](PrivilegesState&) { shown = true; });
    EXPECT_FALSE(shown);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("string 565"));
    EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("string 130"));
    EXPECT_EQ(dialogs.messages[0].icon, LinkIcon::Information);
    EXPECT_FALSE(port.portOpen());
}

TEST_F(Privileges, AFailedApplyShowsItsBoxClosesTheLinkAndKeepsApplyEnabled)
{
    PrivilegesState s(20, 100);
    s.setToSend(QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("10"));
    s.Form_Load();
    // Any WSR line faults, so the apply fails on "WSR3".
    instrument.fault = [](const QByteArray& line, tovu::platform::serial::MemoryPort&) { return line.startsWith("WSR"); };
    EXPECT_FALSE(applyPrivileges(ctx, dialogs, s, {}));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("ApplyButtonError"));
    // The box title and text name the failing command; Apply stays enabled so the user can try
    // again.
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("WriteComm\r\nCommunication error executing WSR3"));
    EXPECT_TRUE(s.applyEnabled);
    EXPECT_FALSE(port.portOpen());
}

TEST_F(Privileges, ACancelDuringApplyEndsQuietlyWithOneBox)
{
    PrivilegesState s(20, 100);
    s.setToSend(QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("10"));
    bool pressed = false;
    // Once WAR4 has gone out, clearing ctx.Active acts as a user cancel during the apply.
    pump.onYield = [&](int) {
        if (!pressed && sent().contains(QStringLiteral("WAR4"))) {
            pressed = true;
            ctx.Active = false;
        }
    };
    // The cancel returns false without throwing, shows one interruption box, closes the port, and
    // sets ctx.Active back to true.
    EXPECT_NO_THROW(EXPECT_FALSE(applyPrivileges(ctx, dialogs, s, {})));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("Transfer Error:\r\nTransfer Interrupted By User "));
    EXPECT_FALSE(port.portOpen());
    EXPECT_TRUE(ctx.Active);
}

TEST_F(Privileges, AReadFailureShowsSetPrivesError)
{
    // Failing the RSR read ends with the Set Prives Error box, the wait window hidden, the port
    // closed and the host idle.
    instrument.fault = [](const QByteArray& line, tovu::platform::serial::MemoryPort&) { return line.startsWith("RSR"); };
    PrivilegesState state(0, 0);
    bool shown = false;
    mnuSetPrivilege_Click(env, state, [&](PrivilegesState&) { shown = true; });
    EXPECT_FALSE(shown);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("Set Prives Error"));
    EXPECT_EQ(wait.log.last(), QStringLiteral("hide"));
    EXPECT_FALSE(port.portOpen());
    EXPECT_EQ(host.events.last(), QStringLiteral("idle"));
}

// Apply looks at what the instrument answered: a register it refused, or whose answer never
// came clear, is named in one box, and Apply stays enabled; what it took is not named.
TEST_F(Privileges, ARegisterNotTakenIsNamedAndApplyStaysEnabled)
{
    struct Case {
        const char* name;
        const char* command;
        tovu::sim::FaultKind kind;
        int param;
        const char* sentence;  // the box's sentence, by string id
        const char* named;     // the register it names
        bool instrumentChanged;
    } const cases[] = {
        {"panel limit refused", "WSR", tovu::sim::FaultKind::Nak, 0, "string 6455", "string 150", false},
        {"ALog limit refused", "WAR", tovu::sim::FaultKind::Nak, 0, "string 6455", "string 151", false},
        {"mode answered with noise, not done", "WZZ", tovu::sim::FaultKind::Misheard, 2, "string 6456", "string 586", false},
        {"panel limit done, answered with noise", "WSR", tovu::sim::FaultKind::Garbage, 2, "string 6456", "string 150", true},
    };
    tovu::sim::FaultPlan plan;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        instrument.state.panelLimit = 3;
        instrument.state.alogLimit = 4;
        instrument.state.privilegeLevel = 10;
        dialogs.messages.clear();
        plan.clear();
        plan.add({c.command, c.kind, 0, 0, c.param});
        instrument.followPlan(plan);
        PrivilegesState s(20, 100);
        s.setToSend(QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("10"));
        s.Form_Load();
        // All three registers are asked to change: panel 3→7, ALog 4→9, level 10→0.
        s.PanelLbl_Click(7);
        s.AlogLbl_Click(9);
        s.OptionPrivilege_Click(1);
        EXPECT_FALSE(applyPrivileges(ctx, dialogs, s, {}));
        EXPECT_TRUE(s.applyEnabled);
        ASSERT_EQ(dialogs.messages.size(), 1u);
        const auto& box = dialogs.messages[0];
        EXPECT_EQ(box.title, QStringLiteral("string 582"));
        EXPECT_EQ(box.icon, LinkIcon::Exclamation);
        EXPECT_TRUE(box.text.startsWith(QLatin1String(c.sentence))) << box.text.toStdString();
        EXPECT_TRUE(box.text.contains(QLatin1String(c.named))) << box.text.toStdString();
        // Only the register not taken is named.
        for (const char* other : {"string 150", "string 151", "string 586"}) {
            if (QLatin1String(other) != QLatin1String(c.named)) {
                EXPECT_FALSE(box.text.contains(QLatin1String(other))) << other << ": " << box.text.toStdString();
            }
        }
        const bool panelChanged = instrument.state.panelLimit == 7;
        const bool alogChanged = instrument.state.alogLimit == 9;
        const bool modeChanged = instrument.state.privilegeLevel == 0;
        const std::string cmd = c.command;
        // The faulty register changed only when the case says the instrument took it.
        EXPECT_EQ(cmd == "WSR" ? panelChanged : cmd == "WAR" ? alogChanged : modeChanged, c.instrumentChanged);
        // The registers that were taken were written.
        EXPECT_TRUE(cmd == "WSR" || panelChanged);
        EXPECT_TRUE(cmd == "WAR" || alogChanged);
        EXPECT_TRUE(cmd == "WZZ" || modeChanged);
        EXPECT_FALSE(port.portOpen());
    }
}
