/*
 * Backs the privileges window. PrivilegesState keeps the ALOG limit, panel limit and privilege
 * level as text, with a colour per label derived from each limit; its click handlers change these
 * and enable Apply. mnuSetPrivilege_Click opens the connection, reads the three registers into a
 * fresh state and shows the window. applyPrivileges opens the connection again and writes the
 * three registers back. Both functions call leaveRemoteMode after their exchanges, even after a
 * failure, and report errors and closing notes through the dialogs.
 */
#include "app/link/Privileges.h"

#include "platform/text/NumberText.h"
#include "app/link/CommandPrimitive.h"
#include "app/link/Commands.h"
#include "app/link/Connection.h"
#include "app/link/LinkError.h"
#include "app/link/Refusals.h"
#include "app/link/TransferSupport.h"
#include "app/resources/StringIds.h"

#include <algorithm>

namespace tovu::link {

namespace {

// String ids for the wait message shown while the registers are read, and for the message used
// when the panel limit cannot be read.
constexpr int kCheckingString = 564;
constexpr int kNoPrivilegesString = 565;

// A LinkError shows its source and description on two lines. Any other exception shows "TOVU" and
// what(), read as local 8-bit text.
QString errorText(const std::exception& e)
{
    if (const auto* le = dynamic_cast<const LinkError*>(&e))
        return le->Source() + kCrLf + le->Description();
    return QStringLiteral("TOVU") + kCrLf + QString::fromLocal8Bit(e.what());
}

} // namespace

// Index 0 always keeps the full-access colour. Indices 1..n are restricted, where n is the limit
// rounded and clamped to 0..labels. For example, with 5 labels, a limit read as 3 gives full,
// restricted three times, full, full; a limit of 9 restricts all five.
std::vector<int> restrictionColours(const QString& limit, int labels)
{
    const int n = platform::text::roundClamped(platform::text::valueOfText(limit), 0, labels);
    std::vector<int> colours(static_cast<std::size_t>(labels) + 1, kFullAccessColour);
    for (int i = 1; i <= n; ++i)
        colours[static_cast<std::size_t>(i)] = kRestrictedColour;
    return colours;
}

// The label counts are clamped to 0..kPrivilegePanelLabels and 0..kPrivilegeALogLabels, so each
// colour vector has at most that count plus one entries.
PrivilegesState::PrivilegesState(int maxPanels, int maxALogs)
    : panelLabels_(std::clamp(maxPanels, 0, kPrivilegePanelLabels)),
      alogLabels_(std::clamp(maxALogs, 0, kPrivilegeALogLabels)),
      panelColours_(restrictionColours({}, panelLabels_)),
      alogColours_(restrictionColours({}, alogLabels_))
{
}

// Only stores the texts; the colours follow when Form_Load runs.
void PrivilegesState::setToSend(const QString& panelLimit, const QString& alogLimit, const QString& privilegeLevel)
{
    PanelLimit = panelLimit;
    AlogLimit = alogLimit;
    PrivilegeLevel = privilegeLevel;
}

// A level whose value equals kSupervisorLevel selects option 0. Any other level selects the
// operator option, which OptionPrivilege_Click then stores as "0".
void PrivilegesState::Form_Load()
{
    alogColours_ = restrictionColours(AlogLimit, alogLabels_);
    panelColours_ = restrictionColours(PanelLimit, panelLabels_);
    OptionPrivilege_Click(platform::text::valueOfText(PrivilegeLevel) == kSupervisorLevel ? 0 : 1);
}

// Indices 0..panelLabels_ are accepted, and any other index is ignored. Clicking label 3, for
// example, makes the limit "3" and restricts labels 1 to 3.
void PrivilegesState::PanelLbl_Click(int index)
{
    if (index < 0 || index > panelLabels_)
        return;
    applyEnabled = true;
    PanelLimit = platform::text::numberText(static_cast<long long>(index));
    panelColours_ = restrictionColours(PanelLimit, panelLabels_);
}

void PrivilegesState::AlogLbl_Click(int index)
{
    if (index < 0 || index > alogLabels_)
        return;
    applyEnabled = true;
    AlogLimit = platform::text::numberText(static_cast<long long>(index));
    alogColours_ = restrictionColours(AlogLimit, alogLabels_);
}

// Index 0 means supervisor ("10"); any other index means operator ("0").
void PrivilegesState::OptionPrivilege_Click(int index)
{
    applyEnabled = true;
    option_ = index == 0 ? 0 : 1;
    PrivilegeLevel = option_ == 0 ? QStringLiteral("10") : QStringLiteral("0");
}

// Writes the ALOG limit, the panel limit and the privilege level, in that order. Returns true only
// when the connection opened and every write not skipped was acknowledged.
bool applyPrivileges(LinkContext& ctx, LinkDialogs& dialogs, PrivilegesState& state,
                     const std::function<void(bool)>& setBusy)
{
    ctx.Active = true;
    if (setBusy)
        setBusy(true);
    QString error;
    bool handshake = false;
    // The registers the instrument did not take, by their names in the window.
    QStringList refused, unconfirmed;
    const auto write = [&](const QString& cmd, const QString& value, int nameString) {
        // A register the instrument refused to give is never sent back as "NACK".
        if (value == kNotAvailable)
            return;
        const QString reply = writeSetting(ctx, cmd, value);
        if (reply == kAck)
            return;
        // A NACK or not-available reply counts as refused. Any other reply that is not an ACK
        // counts as unconfirmed.
        const bool notTaken = reply == QLatin1String("NACK") || reply == kNotAvailable;
        (notTaken ? refused : unconfirmed) << ctx.strings.GetResString(nameString);
    };
    try {
        OpenComm(ctx);
        // From here on, leaveRemoteMode is told the handshake took place.
        handshake = true;
        write(command::kWriteALogLimit, state.AlogLimit, kALogsTitleString);
        write(command::kWritePanelLimit, state.PanelLimit, kPanelsTitleString);
        write(command::kWritePrivilegeLevel, state.PrivilegeLevel,
              state.PrivilegeLevel == QLatin1String("10") ? kSupervisorModeString : kOperatorModeString);
    } catch (const std::exception& e) {
        error = errorText(e);
    }
    // Cleanup never raises: remote mode is left on every exit, also after a cancel.
    const ClosingNotes closing = leaveRemoteMode(ctx, handshake);
    if (setBusy)
        setBusy(false);
    if (!error.isEmpty()) {
        dialogs.message(closing.appendedTo(error, ctx.strings, QString()),
                        ctx.strings.GetResString(resources::ids::ApplyButtonError), LinkIcon::Critical);
        return false;
    }
    if (!refused.isEmpty() || !unconfirmed.isEmpty()) {
        // Apply stays enabled, so the user can try again.
        QStringList lines;
        if (!refused.isEmpty())
            lines << items::fill(ctx.strings, resources::ids::PrivilegesRefused, refused.join(QStringLiteral(", ")));
        if (!unconfirmed.isEmpty())
            lines << items::fill(ctx.strings, resources::ids::PrivilegesUnconfirmed, unconfirmed.join(QStringLiteral(", ")));
        dialogs.message(closing.appendedTo(lines.join(QStringLiteral("\r\n")), ctx.strings, QString()),
                        ctx.strings.GetResString(kPrivilegesTitleString), LinkIcon::Exclamation);
        return false;
    }
    // Only a fully applied set disables Apply.
    state.applyEnabled = false;
    tellClosingNotes(dialogs, ctx.strings, closing, ctx.strings.GetResString(kPrivilegesTitleString));
    return true;
}

void mnuSetPrivilege_Click(TransferEnv& env, PrivilegesState& state,
                           const std::function<void(PrivilegesState&)>& showWindow)
{
    LinkContext& ctx = env.link;
    ctx.Active = true;
    env.host.setBusy(true);
    ctx.pump.doEvents();
    env.wait.setMessage(ctx.strings.GetResString(kCheckingString));
    env.wait.showModeless();
    QString rsr;
    QString error;
    bool handshake = false;
    // The state is replaced only after all three reads succeed, so a failed read leaves the
    // previous state untouched. setToSend takes the panel limit before the ALOG limit.
    try {
        OpenComm(ctx);
        handshake = true;
        const QString rar = readSetting(ctx, command::kReadALogLimit);
        rsr = readSetting(ctx, command::kReadPanelLimit);
        const QString rzz = readSetting(ctx, command::kReadPrivilegeLevel);
        state = PrivilegesState(ctx.store.MaxPanels, ctx.store.MaxALogs);
        state.setToSend(rsr, rar, rzz);
    } catch (const std::exception& e) {
        error = errorText(e);
    }
    const ClosingNotes closing = leaveRemoteMode(ctx, handshake);
    env.wait.hide();
    if (!error.isEmpty()) {
        env.dialogs.message(closing.appendedTo(error, ctx.strings, QString()),
                            ctx.strings.GetResString(resources::ids::SetPrivilegesError), LinkIcon::Critical);
        env.host.setBusy(false);
        return;
    }
    env.host.setBusy(false);
    // A panel limit the instrument could not give means the window is not shown. Only that reply
    // is checked here.
    if (rsr == kNotAvailable) {
        env.dialogs.message(closing.appendedTo(ctx.strings.GetResString(kNoPrivilegesString), ctx.strings, QString()),
                            ctx.strings.GetResString(kTitleString), LinkIcon::Information);
        return;
    }
    tellClosingNotes(env.dialogs, ctx.strings, closing, ctx.strings.GetResString(kPrivilegesTitleString));
    // Form_Load runs before the window is shown, so its colours and option match the replies.
    state.Form_Load();
    if (showWindow)
        showWindow(state);
}

} // namespace tovu::link
