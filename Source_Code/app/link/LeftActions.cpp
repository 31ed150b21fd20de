/*
 * Keeps, for each instrument and memory, the one slot action left unfinished on it, both in memory
 * and in a section of a settings store. records_ holds the current view and stored_ what the store
 * is known to hold. left reads a key from the store once and caches it in both maps; set and its
 * wrappers change only records_; settle writes the differences back. keepIn drops both caches
 * whenever the store changes.
 */
#include "app/link/LeftActions.h"

#include "platform/settings/SettingsError.h"
#include "platform/settings/SettingsStore.h"

#include <QStringList>

namespace tovu::link {

namespace {

const QString kSection = QStringLiteral("LeftActions");
// Action numbers index this table: 0 is store, 1 recall, 2 delete.
const char* const kActionWords[] = {"store", "recall", "delete"};
const QString kTold = QStringLiteral("told");

// "delete 3 told"
QString recordText(const LeftAction& a)
{
    QString text = QLatin1String(kActionWords[a.action]) + u' ' + QString::number(a.slot);
    return a.told ? text + u' ' + kTold : text;
}

// Fewer than two words, an unknown action word, a slot that is not an integer, or a slot below -1
// give no record. A third word other than "told" is ignored.
std::optional<LeftAction> recordOf(const QString& text)
{
    const QStringList words = text.split(u' ', Qt::SkipEmptyParts);
    if (words.size() < 2)
        return std::nullopt;
    LeftAction a;
    a.action = -1;
    for (int i = 0; i < 3; ++i)
        if (words[0] == QLatin1String(kActionWords[i]))
            a.action = i;
    bool number = false;
    a.slot = words[1].toInt(&number);
    if (a.action < 0 || !number || a.slot < -1)  // -1: a location the link did not know
        return std::nullopt;
    a.told = words.size() > 2 && words[2] == kTold;
    return a;
}

} // namespace

void LeftActionBook::keepIn(platform::settings::SettingsStore* store)
{
    store_ = store;
    records_.clear();
    stored_.clear();
}

QString LeftActionBook::keyOf(const InstrumentIdentity& instrument, int memory)
{
    // A settings key holds no path separator: those of the identity go in as %2F and %5C.
    QString id = instrument.key;
    // "%" is escaped first, so the %2F and %5C added after it stay as written: "A/B%" becomes
    // "A%2FB%25".
    id.replace(u'%', QLatin1String("%25")).replace(u'/', QLatin1String("%2F")).replace(u'\\', QLatin1String("%5C"));
    // Any memory other than kPanelMemory gets the "alog " prefix.
    return (memory == kPanelMemory ? QStringLiteral("panel ") : QStringLiteral("alog ")) + id;
}

std::optional<LeftAction> LeftActionBook::left(const InstrumentIdentity& instrument, int memory) const
{
    const QString key = keyOf(instrument, memory);
    if (const auto it = records_.find(key); it != records_.end())
        return it->second;
    std::optional<LeftAction> found;
    // With no store or an empty identity key, an empty record is cached without reading.
    if (store_ && !instrument.key.isEmpty()) {
        try {
            found = recordOf(store_->getSetting(platform::settings::applicationName, kSection, key));
        } catch (const platform::settings::SettingsError&) {
            // A store that cannot be read holds nothing this book can use.
        }
    }
    // The cache is filled even when nothing was found, so the store is read at most once per key
    // until keepIn.
    records_[key] = found;
    stored_[key] = found;
    return found;
}

void LeftActionBook::set(const InstrumentIdentity& instrument, int memory, const std::optional<LeftAction>& record)
{
    left(instrument, memory);  // what the store holds, read before it is changed
    records_[keyOf(instrument, memory)] = record;
}

void LeftActionBook::registered(const InstrumentIdentity& instrument, int memory, int action, int slot)
{
    set(instrument, memory, LeftAction{action, slot, false});
}

void LeftActionBook::ended(const InstrumentIdentity& instrument, int memory)
{
    set(instrument, memory, std::nullopt);
}

void LeftActionBook::told(const InstrumentIdentity& instrument, int memory)
{
    std::optional<LeftAction> record = left(instrument, memory);
    // Does nothing when no record is left or it is already told, so repeated calls change nothing.
    if (!record || record->told)
        return;
    record->told = true;
    set(instrument, memory, record);
}

// Writes only keys whose current value differs from stored_; an empty record deletes the key.
// Every store failure is caught, which keeps the noexcept promise.
void LeftActionBook::settle(const InstrumentIdentity& instrument) noexcept
{
    if (!store_ || instrument.key.isEmpty())
        return;
    for (const int memory : {kPanelMemory, kALogMemory}) {
        const QString key = keyOf(instrument, memory);
        const auto now = records_.find(key);
        if (now == records_.end() || stored_[key] == now->second)
            continue;
        try {
            if (now->second)
                store_->saveSetting(platform::settings::applicationName, kSection, key, recordText(*now->second));
            else
                store_->deleteSetting(platform::settings::applicationName, kSection, key);
            // stored_ is updated only after the store accepted the change, so a failed write still
            // differs on the next settle.
            stored_[key] = now->second;
        } catch (...) {
            // A store that cannot be written keeps the record for this run; the next settle
            // tries again.
        }
    }
}

} // namespace tovu::link
