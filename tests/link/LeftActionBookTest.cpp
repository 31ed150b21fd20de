// The record of the actions left registered, as the settings keep it: by instrument and
// memory, read back by a program started again, whatever the identification holds; never
// for an instrument not identified; written only where it changed.
#include "app/link/LeftActions.h"
#include "platform/settings/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tovu::link;
using tovu::platform::settings::SettingsStore;

namespace {

// A new SettingsStore on the same folder and a new book: what a program started again would read,
// with nothing carried over from the test's own book.
std::optional<LeftAction> readBack(const QString& folder, const InstrumentIdentity& instrument, int memory)
{
    SettingsStore settings(folder);
    LeftActionBook book;
    book.keepIn(&settings);
    return book.left(instrument, memory);
}

} // namespace

TEST(LeftActionBook, AProgramStartedAgainReadsEachInstrumentsRecordsBack)
{
    QTemporaryDir folder;
    SettingsStore settings(folder.path());
    const InstrumentIdentity identities[] = {
        {QStringLiteral("VELTRIS 150 SN 47213"), true},
        {QStringLiteral("VELTRIS 150 SN 47214"), true},
        {QStringLiteral("TL125 V2.05 03/02/2001 100% \\\\ 7"), false},  // path separators and a percent sign
    };
    LeftActionBook book;
    book.keepIn(&settings);
    book.registered(identities[0], kPanelMemory, 2, 3);
    book.registered(identities[0], kALogMemory, 0, 11);
    // Marks the ALog record as told, which becomes the third field of the record read back.
    book.told(identities[0], kALogMemory);
    book.registered(identities[2], kPanelMemory, 2, 0);
    book.registered(identities[1], kPanelMemory, 1, -1);
    // Records reach the settings only when settle() is called for their instrument.
    for (const InstrumentIdentity& i : identities)
        book.settle(i);

    struct Case {
        int instrument;
        int memory;
        std::optional<LeftAction> kept;
    };
    const Case cases[] = {
        {0, kPanelMemory, LeftAction{2, 3, false}},
        {0, kALogMemory, LeftAction{0, 11, true}},
        {1, kPanelMemory, LeftAction{1, -1, false}},
        {1, kALogMemory, std::nullopt},
        {2, kPanelMemory, LeftAction{2, 0, false}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(readBack(folder.path(), identities[c.instrument], c.memory), c.kept) << c.instrument << " " << c.memory;

    // Ended, the record goes from the settings too.
    book.ended(identities[0], kPanelMemory);
    book.settle(identities[0]);
    EXPECT_EQ(readBack(folder.path(), identities[0], kPanelMemory), std::nullopt);
    EXPECT_EQ(readBack(folder.path(), identities[0], kALogMemory), (LeftAction{0, 11, true}));
}

TEST(LeftActionBook, ARecordIsWrittenWhenSettledAndOnlyWhereItChanged)
{
    QTemporaryDir folder;
    SettingsStore settings(folder.path());
    const InstrumentIdentity instrument{QStringLiteral("VELTRIS 150 SN 1"), true};
    LeftActionBook book;
    book.keepIn(&settings);
    const QString file = QDir(folder.path()).filePath(QStringLiteral("tovu.ini"));

    // Registered and completed before the action ended: nothing to write.
    book.registered(instrument, kPanelMemory, 1, 4);
    // Registered and then ended before any settle(), so there is nothing to write and the file is
    // never created.
    book.ended(instrument, kPanelMemory);
    book.settle(instrument);
    EXPECT_FALSE(QFile::exists(file));

    book.registered(instrument, kPanelMemory, 1, 4);
    EXPECT_EQ(readBack(folder.path(), instrument, kPanelMemory), std::nullopt) << "not yet settled";
    book.settle(instrument);
    EXPECT_EQ(readBack(folder.path(), instrument, kPanelMemory), (LeftAction{1, 4, false}));
}

TEST(LeftActionBook, AnInstrumentNotIdentifiedIsKeptForTheRunOnly)
{
    QTemporaryDir folder;
    SettingsStore settings(folder.path());
    LeftActionBook book;
    book.keepIn(&settings);
    // A default identity is an instrument not identified. Its record is held by this book for the
    // run, but a fresh book reading the same folder finds nothing.
    book.registered(InstrumentIdentity{}, kPanelMemory, 2, 5);
    book.settle(InstrumentIdentity{});
    EXPECT_EQ(book.left(InstrumentIdentity{}, kPanelMemory), (LeftAction{2, 5, false}));
    EXPECT_EQ(readBack(folder.path(), InstrumentIdentity{}, kPanelMemory), std::nullopt);
}

// A settings file edited by hand holds words the book does not know: no record, no fault.
TEST(LeftActionBook, ARecordItCannotReadIsNone)
{
    QTemporaryDir folder;
    SettingsStore settings(folder.path());
    const InstrumentIdentity instrument{QStringLiteral("VELTRIS 150 SN 2"), true};
    for (const char* text : {"", "delete", "erase 3", "store x", "recall -5", "store 3 told"}) {
        // The entry is keyed by the memory's word and the identity's key. Of these texts, only
        // "store 3 told" reads back as a record; an empty text and any malformed one give no
        // record.
        settings.saveSetting(tovu::platform::settings::applicationName, QStringLiteral("LeftActions"),
                             QStringLiteral("panel VELTRIS 150 SN 2"), QLatin1String(text));
        const std::optional<LeftAction> kept = readBack(folder.path(), instrument, kPanelMemory);
        EXPECT_EQ(kept.has_value(), std::string(text) == "store 3 told") << text;
    }
}
