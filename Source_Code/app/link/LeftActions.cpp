#include "app/link/LeftActions.h"

#include "platform/settings/SettingsError.h"
#include "platform/settings/SettingsStore.h"

#include <QStringList>

namespace tovu::link {

namespace {

const QString kSection = QStringLiteral("LeftActions");
const char* const kActionWords[] = {"store", "recall", "delete"};
const QString kTold = QStringLiteral("told");

// "delete 3 told"
QString recordText(const LeftAction& a)
{
    QString text = QLatin1String(kActionWords[a.action]) + u' ' + QString::number(a.slot);
    return a.told ? text + u' ' + kTold : text;
}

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
    if (a.action < 0 || !number || a.slot < 0)
        return std::nullopt;
    a.told = words.size() > 2 && words[2] == kTold;
    return a;
}

} // namespace

void LeftActionBook::keepIn(platform::settings::SettingsStore* store)
{
    store_ = store;
    records_.clear();
}

QString LeftActionBook::keyOf(const InstrumentIdentity& instrument, int memory)
{
    // A settings key holds no path separator: those of the identity go in as %2F and %5C.
    QString id = instrument.key;
    id.replace(u'%', QLatin1String("%25")).replace(u'/', QLatin1String("%2F")).replace(u'\\', QLatin1String("%5C"));
    return (memory == kPanelMemory ? QStringLiteral("panel ") : QStringLiteral("alog ")) + id;
}

std::optional<LeftAction> LeftActionBook::left(const InstrumentIdentity& instrument, int memory) const
{
    const QString key = keyOf(instrument, memory);
    if (const auto it = records_.find(key); it != records_.end())
        return it->second;
    std::optional<LeftAction> found;
    if (store_ && !instrument.key.isEmpty()) {
        try {
            found = recordOf(store_->getSetting(platform::settings::applicationName, kSection, key));
        } catch (const platform::settings::SettingsError&) {
            // A store that cannot be read holds nothing this book can use.
        }
    }
    records_[key] = found;
    return found;
}

void LeftActionBook::write(const InstrumentIdentity& instrument, int memory, const std::optional<LeftAction>& record)
{
    const std::optional<LeftAction> before = left(instrument, memory);
    const QString key = keyOf(instrument, memory);
    records_[key] = record;
    if (!store_ || instrument.key.isEmpty() || before == record)
        return;
    try {
        if (record)
            store_->saveSetting(platform::settings::applicationName, kSection, key, recordText(*record));
        else
            store_->deleteSetting(platform::settings::applicationName, kSection, key);
    } catch (const platform::settings::SettingsError&) {
        // A store that cannot be written keeps the record for this run only.
    }
}

void LeftActionBook::registered(const InstrumentIdentity& instrument, int memory, int action, int slot)
{
    write(instrument, memory, LeftAction{action, slot, false});
}

void LeftActionBook::ended(const InstrumentIdentity& instrument, int memory)
{
    write(instrument, memory, std::nullopt);
}

void LeftActionBook::told(const InstrumentIdentity& instrument, int memory)
{
    std::optional<LeftAction> record = left(instrument, memory);
    if (!record || record->told)
        return;
    record->told = true;
    write(instrument, memory, record);
}

} // namespace tovu::link
