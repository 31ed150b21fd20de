#pragma once
// The memory actions this program left registered on an instrument: its "WSM"/"WAM" taken
// (or answered unclearly) and no completion ("ADP"/"ADA") acknowledged since. The
// instrument keeps such an action, across connections and whatever the program does, until
// a completion carries it out or another registration takes its place; so the record is
// the instrument's (by its identity, InstrumentIdentity.h) and kept with the program's
// settings: it outlives the program, a crash and a change of instrument. It ends only when
// that instrument acknowledges a completion or a registration in that memory, the user's
// own in the terminal among them.
//
// The record follows the instrument exchange by exchange in memory; it is written to the
// settings when a memory action ends (settle), so before any box can say it, and only
// where it changed: an action done as asked, registered and completed, writes nothing.

#include "app/link/InstrumentIdentity.h"

#include <QString>
#include <map>
#include <optional>

namespace tovu::platform::settings {
class SettingsStore;
}

namespace tovu::link {

constexpr int kPanelMemory = 0;
constexpr int kALogMemory = 1;

// An action left registered on the instrument.
struct LeftAction {
    int action = 0;     // as sent: 0 STORE, 1 RECALL, 2 DELETE
    int slot = 0;       // 0: the whole memory (an erase); -1: a location the link did not know
    bool told = false;  // said in a box
    bool operator==(const LeftAction&) const = default;
};

class LeftActionBook {
public:
    // From now on the records are kept in store (the program's settings): read there at
    // their first use, written there at each change. Without one they last as long as the
    // book. The records of an instrument not identified are never kept: they could be no
    // instrument's.
    void keepIn(platform::settings::SettingsStore* store);

    // The action left registered in memory (kPanelMemory, kALogMemory) on the instrument.
    std::optional<LeftAction> left(const InstrumentIdentity& instrument, int memory) const;
    // The instrument took, or may have taken, a registration of this program's: until a
    // completion it is the one left, in place of any before.
    void registered(const InstrumentIdentity& instrument, int memory, int action, int slot);
    // The instrument acknowledged a completion in that memory, or a registration that was
    // not this program's: nothing of this program's is left registered there.
    void ended(const InstrumentIdentity& instrument, int memory);
    // The action left was said in a box.
    void told(const InstrumentIdentity& instrument, int memory);
    // Writes the instrument's records where they differ from what the settings hold: at the
    // end of every memory action, whatever ended it, and before a box says what was left.
    // A store that cannot be written keeps them for this run (and is tried again).
    void settle(const InstrumentIdentity& instrument) noexcept;

private:
    static QString keyOf(const InstrumentIdentity& instrument, int memory);
    void set(const InstrumentIdentity& instrument, int memory, const std::optional<LeftAction>& record);

    platform::settings::SettingsStore* store_ = nullptr;
    // Every record looked up or changed, and what the settings hold of each: nothing for an
    // instrument that has none left.
    mutable std::map<QString, std::optional<LeftAction>> records_;
    mutable std::map<QString, std::optional<LeftAction>> stored_;
};

} // namespace tovu::link
