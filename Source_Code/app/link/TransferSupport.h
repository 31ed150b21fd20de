#pragma once
// What the download and upload engines share: saving and restoring the instrument's live
// settings in record 0, the one error box, and the account of what a transfer did.

#include "app/link/ClosingNotes.h"
#include "app/link/LinkError.h"
#include "app/link/Refusals.h"
#include "app/link/TransferSlots.h"

#include <QString>
#include <QStringList>
#include <map>
#include <vector>

namespace tovu::link {

// What one transfer did, slot by slot, for the main window and for tests.
struct TransferReport {
    bool completed = false;          // ran to its end without a link error or cancel
    bool cancelled = false;
    std::vector<int> transferred;    // slots read or stored
    std::vector<int> empty;          // slots found empty (download) or records without an item (upload)
    std::vector<int> kept;           // empty on the instrument while the PC item of that number was kept
    std::vector<int> failed;         // the instrument refused the slot's memory action
    std::vector<int> declined;       // occupied targets the user chose not to overwrite
    QStringList skippedSettings;     // settings a record could not send (upload)
    // Per slot read or stored: the commands the instrument refused for that item (reads
    // stored as "N/A" or parts left absent; writes it did not take).
    std::map<int, QStringList> refused;
    // Of those, per slot read, the reads whose replies could not be read (not refused).
    std::map<int, QStringList> unreadable;
    // Per slot stored: the point lists ("DAC", "TCG") it carries from the instrument
    // because the instrument could not clear them and the item had none.
    std::map<int, QStringList> keptPoints;
    // Slots whose store (upload) or recall (download) the instrument did not confirm: no
    // reply, one after the timeout, or one that was no acknowledgement. It may have been
    // done: a store may have replaced what the slot held; a recall made the item's settings
    // live. Never ticked, never read.
    std::vector<int> unconfirmed;
    // Upload: the PC record sent to each slot tried, for the words on an unconfirmed store.
    std::map<int, int> itemOf;
    // Per slot stored: the writes the instrument did not confirm; they may or may not have
    // been taken, so the slot may hold the instrument's own value for them.
    std::map<int, QStringList> unconfirmedWrites;
    // Per slot stored: the item's values that did not go out as they stand.
    std::map<int, std::vector<ValueSent>> sentInstead;
    // Refused while the live settings were saved or restored, and the settings the restore
    // left out for want of a valid value (a gate level whose detection mode was not read).
    QStringList liveNotRestored;
    // The restore's writes the instrument did not confirm: each may or may not be back.
    QStringList liveUnconfirmed;
    // The point lists ("DAC", "TCG") the live set-up keeps from the item it held, with their
    // mode off, because the instrument cannot clear them.
    QStringList liveKeptPoints;
    // The item each of those came with, where it is not liveSetUpOf's ("DAC" -> "Panel 3").
    std::map<QString, QString> liveKeptPointsOf;
    // The item whose settings the live set-up holds while the transfer works on it
    // ("ALog 11"); empty before the first. Named when an error leaves them there. A recall or
    // a write the instrument may have carried out without confirming it counts.
    QString liveSetUpOf;
    ClosingNotes closing;            // what the closing steps could not do
    QString closingError;            // the link error that stopped them, after a transfer that completed
    // The item whose store the instrument confirmed just before the link failed in the
    // commands that follow a store ("Panel 7"): stored and ticked, and said so (6340).
    QString storedWhenLinkFailed;
    QString errorSource, errorText;  // the error shown, when not completed
};

// "Panel" or "ALog" (strings 152, 153).
QString kindText(const LinkContext& ctx, SlotKind kind);


// The slot texts of the dialog's status line: string 517 / 516, " ", string 152 / 153, " ", n.
QString slotStatus(const TransferEnv& env, int actionString, SlotKind kind, int slot);

// Record 0 receives the live settings, with the wait window (string 562) up meanwhile.
// Returns the reads the instrument refused (those settings cannot be restored).
QStringList saveLiveSettings(TransferEnv& env);
// Writes record 0 back with the wait window (string 563): DAC, TCG and AVG modes and the
// gates' display off first ("WHD", "WDM", "WYM" with "0"), then every group; a setting
// without a valid value is left out alone. Adds to report what it could not put back: the
// writes refused and the commands left out (liveNotRestored), the writes not confirmed
// (liveUnconfirmed), the point lists the instrument could not clear (liveKeptPoints). A link
// error stops it: each setting it had not yet put back is then added by name, found by
// rehearsing the whole restore without the instrument (LinkContext::dryRun) and taking away
// what the instrument took; the error is raised again. anyTaken, when given, tells whether
// the instrument took at least one write.
void restoreLiveSettings(TransferEnv& env, TransferReport& report, bool* anyTaken = nullptr);

// The one closing message of a transfer that ran to its end: the slots that failed, per
// item the settings the instrument refused (strings 6151 read / 6152 stored, by their
// names, RefusalNames.h) and the point lists it kept (6140), those of the live settings
// (6153), the settings an upload could not send, and what the closing steps could not do
// (ClosingNotes.h). Titled errorTitle when a slot failed, else "... completed with notes"
// (6141..6144). Nothing when all went as asked.
void reportRefusals(TransferEnv& env, SlotKind kind, const TransferReport& report, bool upload,
                    const QString& errorTitle);
// The lines of that message, in that order.
QStringList transferNotes(const TransferEnv& env, SlotKind kind, const TransferReport& report, bool upload);
// The lines of that message for an item's refused commands: item, a blank, "read; the
// instrument refused: ..." (6151) or "stored; ..." (6152) with the commands by their names
// for the model of record 0; the reads among them in unreadable get their own line, "read;
// the instrument's reply could not be read: ...".
QStringList refusedLines(const LinkContext& ctx, const QString& item, const QStringList& commands, bool upload,
                         const QStringList& unreadable = {});

// Moves the commands noted as refused since the last call out of ctx (the other notes
// stay: takeNotes moves them all), and those of them whose replies could not be read into
// unreadable when given.
QStringList takeRefusals(LinkContext& ctx, QStringList* unreadable = nullptr);
// Files the notes of the item stored in slot (refused, not confirmed, sent otherwise) and
// the point lists it kept into report.
void fileItemNotes(TransferReport& report, int slot, CommandNotes notes, QStringList keptPoints);
// The same for the point lists noted as kept (LinkContext::keptPoints).
QStringList takeKeptPoints(LinkContext& ctx);

// "WHD", "WDM", "WYM", each with "0".
void switchOffDisplayModes(LinkContext& ctx);

// The closing steps every transfer runs, success or error, with Active True again and the
// dialog unloaded. Each is attempted whatever became of another:
// - location 1 selected ("WPS 1"; "WAS 1") and, for ALogs, the display returned to the live
//   A-scan ("WFP 0", sent once more when refused), once the instrument had answered the
//   opening handshake;
// - the live set-up put back when it was saved (its refusals and what it left out added to
//   liveNotRestored); the upload does this first, the download after the display;
// - remote mode left and the port closed ("ALM").
// After a link error the first step is preceded by a fresh handshake, and a step that meets
// a link error makes the next one handshake again. An instrument that does not answer the
// handshake gets no command but the closing "ALM": a dead link costs one short handshake and
// the "ALM", never a timeout per command. What could not be done goes to report.closing.
struct ClosingSteps {
    SlotKind kind = SlotKind::Panel;
    bool connected = false;     // the opening handshake was acknowledged
    bool liveSaved = false;     // the live set-up was read into record 0
    bool restoreFirst = false;  // the upload's order
    bool linkLost = false;      // the transfer ended in an error
};
void closeTransfer(TransferEnv& env, const ClosingSteps& steps, TransferReport& report) noexcept;

// A command that ends without a box of its own but held a connection: what its closing
// could not do, in one box titled title with an exclamation; no box when all was done.
// (With a box of its own the command appends them: ClosingNotes::appendedTo.)
void tellClosingNotes(LinkDialogs& dialogs, const items::StringSource& strings, const ClosingNotes& closing,
                      const QString& title);

// The error path of every transfer command, after closeTransfer: one critical box with the
// source, CR LF and the description, then everything the closing message would have said
// (transferNotes: slots failed or stored, refusals, the live settings, the closing steps);
// the pointer back to default.
void endTransferWithError(TransferEnv& env, const QString& title, SlotKind kind, bool upload, TransferReport& report);

// Runs body; a LinkError or any other failure is recorded in report (errorSource,
// errorText, cancelled). False when body did not run to its end.
template <typename Body>
bool attemptTransfer(TransferReport& report, Body&& body)
{
    try {
        body();
        return true;
    } catch (const LinkError& e) {
        report.cancelled = e.kind() == LinkErrorKind::Cancelled;
        report.errorSource = e.Source();
        report.errorText = e.Description();
    } catch (const std::exception& e) {
        report.errorSource = QStringLiteral("TOVU");
        report.errorText = QString::fromLocal8Bit(e.what());
    }
    return false;
}

inline const QString kCrLf = QStringLiteral("\r\n");
constexpr int kTitleString = 130;
constexpr int kPanelString = 152;
constexpr int kALogString = 153;
inline constexpr auto kReadRefusedString = resources::sentences::ReadRefused;
inline constexpr auto kStoredRefusedString = resources::sentences::StoredRefused;
inline constexpr auto kLiveNotRestoredString = resources::sentences::LiveNotRestored;
inline constexpr auto kKeptPointsString = resources::sentences::StoredWithOwnPoints;
constexpr int kPanelsReadWithNotesString = 6141;
constexpr int kALogsReadWithNotesString = 6142;
constexpr int kPanelsStoredWithNotesString = 6143;
constexpr int kALogsStoredWithNotesString = 6144;
inline constexpr auto kStoredBeforeLinkFailedString = resources::sentences::StoredBeforeLinkFailed;
constexpr int kLiveReadWithNotesString = 6180;
constexpr int kLiveSettingsItemString = 6181;
inline constexpr auto kLiveUnconfirmedString = resources::sentences::LiveUnconfirmed;
inline constexpr auto kStoredUnconfirmedString = resources::sentences::StoredUnconfirmed;
inline constexpr auto kSentInsteadString = resources::sentences::SentInstead;
inline constexpr auto kNothingSentString = resources::sentences::NothingSent;
inline constexpr auto kSentAsString = resources::sentences::SentAs;
inline constexpr auto kPointsSentString = resources::sentences::PointsSent;
constexpr int kSkippedSettingsString = 6309;
inline constexpr auto kLiveKeptPointsString = resources::sentences::LiveKeptPoints;
inline constexpr auto kNotConvertedString = resources::sentences::NotConverted;
inline constexpr auto kNotStoredString = resources::sentences::NotStored;
inline constexpr auto kNotRecalledString = resources::sentences::NotRecalled;
inline constexpr auto kWithoutPointsString = resources::sentences::WithoutPoints;
inline constexpr auto kWithoutDetectionString = resources::sentences::WithoutDetection;
inline constexpr auto kMayBeStoredString = resources::sentences::MayBeStored;
inline constexpr auto kMayBeRecalledString = resources::sentences::MayBeRecalled;  // a download's slots

} // namespace tovu::link
