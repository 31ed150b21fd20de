#pragma once
// The saved-items file (".dfd"): one record is a header line ("PS,n" for a panel,
// "AS,n" for an ALog) and its key,value lines in a fixed order; every line ends with
// CR LF; the text is in the ANSI code page (1252, or 1251 for Russian).
//
// Saving writes to a temporary file and renames it over the target. Loading reads
// into staging records and salvages every sound record of a damaged file; what it
// skipped is in the load report. Memory changes only when the staged load is accepted.

#include "app/items/ItemFileReader.h"
#include "app/items/ItemsDialogs.h"
#include "app/items/StringSource.h"
#include "app/items/ItemStore.h"
#include "platform/files/AtomicFile.h"
#include "platform/text/FieldText.h"

#include <QString>
#include <QStringView>
#include <optional>
#include <vector>

namespace tovu::items {

using platform::text::LineBuffer;  // the records are written into the shared line buffer

enum ItemKind : int { PanelKind = 0, ALogKind = 1 };  // any other kind writes no header

// Why a file could not be read, for the window to word in the user's language.
enum class LoadFailure {
    None,
    CodePage,    // the code page to read it in is not supported (LoadResult::size holds it)
    Folder,      // the name is a folder's
    NotAFile,    // a device, a pipe or a socket: never waited on nor read
    CannotOpen,  // the system refused to open it (systemText says why)
    TooLarge,    // larger than the reader takes (LoadResult::size holds its size)
    CannotRead,  // a read failed (systemText says why)
    NoRecords,   // read, but no record in it could be taken
};

struct LoadResult {
    bool ok = false;  // the file was read, holds at least one record, and was taken
    bool noRecords = false;  // the file was read but holds no record that could be taken
    bool declined = false;   // the file was read, but what it held was not taken when asked
    QString file;
    QString reason;     // why nothing could be taken from the file, in English (for logs)
    LoadFailure failure = LoadFailure::None;  // the same as a code
    QString systemText;  // the system's own words for CannotOpen and CannotRead
    qint64 size = 0;     // the file's size for TooLarge, the code page for CodePage
    LoadReport report;  // what was read and what was skipped
    // After an Open: the model code of the last working record in use among records 0 to
    // kOpenScannedRecords - 1 (record 0's when none is), which the copy options follow.
    int lastItemModel = 0;
};

// ok only when the file was written whole and renamed into place.
using SaveResult = platform::files::WriteResult;

// Appends the lines of one record, numbered `number` in its header.
void WriteItemRecord(const DFDRecord& record, int number, int kind, LineBuffer& out);
// The record at `index` of WorkItems, numbered by that index (std::out_of_range outside).
void WriteItemRecord(const ItemStore& store, int index, int kind, LineBuffer& out);

// A file read into staging records laid out like WorkItems, not yet in memory: record 0 is
// WorkItems' own, every other record starts reset as ClearDFDRecord leaves it.
struct StagedLoad {
    LoadResult result;
    std::vector<DFDRecord> records;
};

// Reads the file aside; memory does not change.
StagedLoad ReadItemsFile(const ItemStore& store, const QString& path, int codePage);

// After a load the Open command looks through the first 900 working records (0 to 899)
// for the copy options, then clears the working records 1 to 900; records above keep what
// the file put there.
constexpr int kOpenScannedRecords = 900;

// The Open command's load. The file is read aside; when the load report lists anything
// skipped, the user is asked (in the strings' language) whether to take what was read.
// Only a file read with at least one record and taken changes memory: the records replace
// WorkItems and are distributed, whole and in use or not, into ALogs (1..MaxALogs) and
// Panels (MaxALogs + n to n), FirmwareVersion becomes 0, and the working records are
// looked through and cleared as above. ok only then; declined when the user said No.
LoadResult OpenItemsFile(ItemStore& store, const QString& path, int codePage, const StringSource& strings,
                         ItemsDialogs& dialogs);

// The Save command's file: every panel in use in location order, then every ALog in
// use, each numbered by its location.
SaveResult SaveItemsFile(const ItemStore& store, const QString& path, int codePage);

// One record of WorkItems, with the header of its kind.
SaveResult SaveSingleItem(const ItemStore& store, int index, int kind, const QString& path,
                          int codePage);

} // namespace tovu::items
