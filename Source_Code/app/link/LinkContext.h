#pragma once
// The state of the instrument link, created once by the program and passed by
// reference: the serial port, the continue flag Active, the clock and event pump, the
// item store the link fills, the model table, the string source, and the windows and
// main-window callbacks the link reports to. Tests build their own with fakes.

#include "app/items/ItemStore.h"
#include "app/items/ModelTable.h"
#include "app/items/StringSource.h"
#include "app/link/LeftActions.h"
#include "app/link/LinkClock.h"
#include "app/link/TransferView.h"
#include "platform/serial/SerialPort.h"

#include <QHash>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tovu::link {

// Visibility of the memory menus of the main window after an identification; a menu
// left empty keeps its state.
struct MemoryMenus {
    std::optional<bool> eraseMemory;    // mnuEraseMemory
    std::optional<bool> alogMemSelect;  // mnuAlogMemSelect (eight pages of 100)
    std::optional<bool> alogMemSelect2; // mnuAlogMemSelect2 (thousands)
    bool operator==(const MemoryMenus&) const = default;
};

// A value of a record that did not go out as it stands in the record: nothing was sent for
// it (empty, blanks where a number belongs, a status word), another text went out (a note
// cut to its field, characters outside the instrument's character set), fewer points than
// the record holds, no points because they cannot be converted for the firmware, a setting
// left out with the point list it goes with, which the instrument did not take, or a gate
// level left out because the instrument did not take the detection mode that sets its scale.
// Nothing is also sent for "N/A", the text the program keeps for a setting the item's model
// lacks (NotAvailable), and for a text that is no value of its setting, a status word
// ("NACK") or a control byte where a number belongs (NotAValue).
struct ValueSent {
    enum class Kind { Nothing, Text, Points, NotConverted, WithoutPoints, WithoutDetection, NotAvailable, NotAValue };
    QString command;  // "WGN", "WNL", "WYP"
    Kind kind = Kind::Nothing;
    QString sent;     // Text: what went out; NotAValue: the item's text, which did not
    int points = 0;   // Points: how many went out ...
    int of = 0;       // ... of how many
    // Nothing, NotAvailable: what the slot holds for the setting instead, when known: the
    // instrument's value when the live set-up was read, or the last the program set since;
    // or what the program sent for it on another path for the same item (keptFrom).
    std::optional<QString> kept = std::nullopt;
    // The item's setting (its code, "GR") whose value the program sent for this one on
    // another path (the DAC writer's reference gain for "WGN"): kept is that value.
    QString keptFrom = {};
    // The instrument's own value, which the slot holds instead, could not be read.
    bool keptUnread = false;
    bool operator==(const ValueSent&) const = default;
};

class LinkContext {
public:
    LinkContext(platform::serial::SerialPort& port, Clock& clock, EventPump& pump, items::ItemStore& store,
                const items::StringSource& strings);

    platform::serial::SerialPort& port;  // MSComm1
    Clock& clock;
    EventPump& pump;
    items::ItemStore& store;
    const items::StringSource& strings;

    // The continue flag of every link operation; the transfer dialog's CANCEL clears it.
    bool Active = true;

    // The replies "ACK" the command primitive has received on this context: a count that
    // moved tells that the instrument took at least one command in between.
    std::uint64_t acknowledgedReplies = 0;

    // True once an instrument has been identified: until then the start-up counts
    // (100 panels, 10000 ALogs) stand for no instrument, and the first identification
    // applies the model's counts even when its generation is 0.
    bool GenerationIdentified = false;

    // Commands the instrument refused (after their retry) since an engine last cleared
    // this: reads stored as "N/A", parts left absent, writes not taken (Refusals.h).
    QStringList refused;
    // Of those, the reads whose last reply could not be read (noise, no value of the
    // setting, a list that does not parse), rather than refused with a NAK.
    QStringList unreadable;
    // Writes the instrument did not confirm since an engine last cleared this: sent, but
    // answered (twice) with neither an acknowledgement nor a refusal, so they may or may
    // not have been taken (Refusals.h).
    QStringList unconfirmed;
    // The values that did not go out as they stand, since an engine last cleared this.
    std::vector<ValueSent> sentInstead;

    // What this connection knows of the instrument's live DAC and TCG point lists (index
    // 0 DAC, 1 TCG): whether it may hold points, and whether it refused the empty list
    // that clears them (then it is not asked again). OpenComm starts both afresh.
    // known: it holds points that this program knows of, read from it or sent and taken (a
    // recall, a refused read or an answer that never came clear leave it unknown); of: the
    // item they came with (itemInWork when they were read or sent), empty for its own.
    struct LivePoints {
        bool mayHold = true;
        bool known = false;
        bool cannotClear = false;
        QString of;
    };
    // The item whose settings are going out or coming in ("Panel 11"); empty while the live
    // set-up itself is saved or restored. Set by the engines (ItemInWork).
    QString itemInWork;
    LivePoints livePoints[2];
    // Point lists ("DAC", "TCG") the instrument kept although the item sent had none,
    // since an engine last took them: what it stores now carries the instrument's own.
    QStringList keptPoints;

    // The instrument's display may show a stored ALog rather than the live A-scan: set when
    // a transfer asks for that ("WFP 1" before a recall) or stores an ALog, cleared when the
    // instrument acknowledges "WFP 0". The transfers start it afresh.
    bool displayMayHold = false;

    // The argument of each write the instrument took since the live set-up was last read:
    // with record 0, what it holds for a setting an item left unsent.
    QHash<QString, QString> lastTaken;
    // The reads of the live set-up ("RGN") the instrument refused, or answered unreadably,
    // when it was last read: record 0 holds "N/A" for them, which says nothing of the
    // instrument's value.
    QStringList liveUnread;

    // The instrument of this connection, once its identification was read (OpenComm forgets
    // it: another may be on the port by then).
    std::optional<InstrumentIdentity> instrument;
    // The location selected in each memory (kPanelMemory, kALogMemory) on this connection,
    // once the instrument took its "WPS"/"WAS": where a registration acts.
    std::optional<int> selected[2];
    // The memory actions this program left registered, by instrument (LeftActions.h),
    // written to the settings as each memory action ends. No command of the program
    // completes one: the erase leaves out its trailing "ADP" while the instrument's record
    // holds a panel action.
    LeftActionBook leftActions;
    // The identity of this connection's instrument, or the empty one while none was read.
    InstrumentIdentity connectedInstrument() const { return instrument.value_or(InstrumentIdentity{}); }

    // A rehearsal: while set, the command primitives send nothing and answer every command
    // "ACK", so a writer can be run to learn which commands it would send (see writeLog).
    bool dryRun = false;
    // While set, every write the instrument took (or has no such setting for) is added to
    // it, as command and argument: the account of what a restore put back.
    QStringList* writeLog = nullptr;

    // Main-window callbacks. approveDiscard is asked before the arrays are re-created
    // while they hold items; without it, or when it says no, nothing is discarded and the
    // identification fails with a link error.
    std::function<void(const MemoryMenus&)> onMemoryMenus;
    std::function<bool(int newGeneration)> approveDiscard;

    // The transfer dialog: created on load, gone after unload. Progress written while no
    // dialog is loaded goes nowhere; it never loads one or touches Active.
    std::function<std::unique_ptr<TransferView>()> makeTransferView;
    TransferView* transferDialog() const { return transfer_.get(); }
    void loadTransferDialog();   // creates it, Active = True, progress 0
    void unloadTransferDialog();
    void setProgress(int value);
    void setStatusText(const QString& text);

    // While a transfer runs the memory generation may not change (the records being
    // transferred live in the arrays a change would re-create).
    bool transferRunning() const { return transferDepth_ > 0; }

private:
    friend class TransferScope;
    std::unique_ptr<TransferView> transfer_;
    int transferDepth_ = 0;
};

// Marks a running transfer for its lifetime. Identify the instrument before opening one.
class TransferScope {
public:
    explicit TransferScope(LinkContext& ctx) : ctx_(ctx) { ++ctx_.transferDepth_; }
    ~TransferScope() { --ctx_.transferDepth_; }
    TransferScope(const TransferScope&) = delete;
    TransferScope& operator=(const TransferScope&) = delete;

private:
    LinkContext& ctx_;
};

// Names the item whose settings go out or come in for its lifetime (LinkContext::itemInWork).
class ItemInWork {
public:
    ItemInWork(LinkContext& ctx, const QString& item) : ctx_(ctx) { ctx_.itemInWork = item; }
    ~ItemInWork() { ctx_.itemInWork.clear(); }
    ItemInWork(const ItemInWork&) = delete;
    ItemInWork& operator=(const ItemInWork&) = delete;

private:
    LinkContext& ctx_;
};

} // namespace tovu::link
