#pragma once
// A file written whole or not at all. The bytes go to a temporary file beside the target;
// every write is checked, the data is flushed to the disk, and only then is the temporary
// file renamed over the target. Any failure on the way removes the temporary file and
// leaves the target as it was. The result says why twice: as a cause code the program words
// in the user's language (WriteFailure, with the system's own text of the error), and as an
// English reason naming the file ("the disk is full", "permission denied") for logs and for
// callers with no string table of their own.
//
// Writes go straight to the system, unbuffered: an error is seen by the write that meets
// it, never later by a close that nobody checks. The first open makes the process ignore
// SIGXFSZ (unless a handler is installed), so a file-size limit fails the write with EFBIG
// instead of ending the program.
//
// What is replaced, and what is refused before a byte is written:
// - A file the user may not write (read-only, another user's, immutable) is refused with
//   "permission denied", as a plain write is, though the folder would allow a rename over
//   it. The check is the system's own (effective ids, ACLs), so root may replace a
//   read-only file, as root's plain write may.
// - The replacement keeps the file's mode, its access ACL, its owner and its group. A file
//   whose owner or group the user cannot give the new file (another user's file the user
//   may write) is refused: replacing it would take it over.
// - Links are followed as a plain open follows them: the file a link names is written and
//   the link stays; a dangling link's file is made.
// - A folder, a device, a pipe or a socket of that name is refused.
// - A file with more than one name (a hard link) is replaced under the name written: that
//   name holds the new bytes, the other names keep the old file.
// - The temporary file is created for its owner alone (or, for a new file, with the mode a
//   plain open gives it) and gets the final owner and mode before a byte is written, so it
//   is never readable by more users than the file it replaces.

#include <QByteArrayView>
#include <QString>

namespace tovu::platform::files {

// Why a write failed, one code per cause the program has words for.
enum class WriteFailure {
    None,              // nothing failed
    DiskFull,          // ENOSPC
    QuotaUsedUp,       // EDQUOT
    FileTooLarge,      // EFBIG
    PermissionDenied,  // EACCES, EPERM
    ReadOnlyDisk,      // EROFS
    NoFolder,          // ENOENT, ENOTDIR
    FolderInTheWay,    // EISDIR
    NameTooLong,       // ENAMETOOLONG
    DiskError,         // EIO
    TooManyFiles,      // EMFILE, ENFILE
    FileInUse,         // EBUSY, ETXTBSY
    LinkLoop,          // ELOOP
    NotAPlainFile,     // kNotAPlainFile
    OwnerNotKept,      // kOwnerNotKept
    Cancelled,         // the writer cancelled the file
    Other,             // any other failure: systemText says what, when the system said anything
};

struct WriteResult {
    bool ok = false;
    QString file;
    QString reason;  // empty when ok
    int error = 0;   // the system's error number of a failure, or a cause below; 0 when none
    WriteFailure failure = WriteFailure::None;
    QString systemText;  // the system's own text of error (in the system's language); empty for the causes below
};

// Causes of a failure that are no system error, in WriteResult::error.
inline constexpr int kNotAPlainFile = -1;  // the target is a device, a pipe or a socket
inline constexpr int kOwnerNotKept = -2;   // the new file cannot keep the target's owner or group

// The code of a system error number or a cause above (Other for any the program has no
// words of its own for), and the system's own text of it (empty for a cause above).
WriteFailure writeFailureOf(int error);
QString systemErrorText(int error);
// A failed result for a file: reason, code and system text all from error.
WriteResult failedWrite(const QString& file, int error);

// Whether commit() waits for the data to reach the disk. Only a file that is rewritten
// at every drawing and can be drawn again skips it.
enum class Durability { Synced, Unsynced };

class AtomicFile {
public:
    explicit AtomicFile(QString path, Durability durability = Durability::Synced);
    ~AtomicFile();  // a file neither committed nor cancelled is cancelled
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Creates the temporary file; false with the reason when it cannot be made.
    bool open();
    // Writes every byte or fails; after a failure the file is cancelled and every later
    // call fails with the first reason.
    bool write(QByteArrayView bytes);
    // Syncs, closes and renames over the target; true only once the rename happened and
    // reached the disk. A folder that fails to sync after the rename is reported too: the
    // new file is then in place, but perhaps not yet on the disk.
    bool commit();
    // Removes the temporary file; the target stays as it was.
    void cancel();

    bool isOpen() const { return fd_ >= 0; }
    const WriteResult& result() const { return result_; }
    const QString& reason() const { return result_.reason; }
    const QString& fileName() const { return result_.file; }

private:
    bool fail(int error);

    QString target_;
    QString temp_;
    Durability durability_;
    int fd_ = -1;
    bool failed_ = false;
    WriteResult result_;
};

// The whole of bytes as the file at path.
WriteResult writeFileAtomically(const QString& path, QByteArrayView bytes,
                                Durability durability = Durability::Synced);

// Why path cannot be read or written as a file: 0 when it names a plain file (through its
// links) or nothing yet, EISDIR for a folder, kNotAPlainFile for a device, pipe or socket.
// Reading a pipe would wait for a writer that never comes, so readers ask first.
int plainFileError(const QString& path);

// Why writing file failed, for a system error number or a cause above: "<file> could not
// be written: the disk is full".
QString writeFailureReason(const QString& file, int error);
// The cause alone, in the same words: "the disk is full".
QString writeFailureCause(int error);

} // namespace tovu::platform::files
