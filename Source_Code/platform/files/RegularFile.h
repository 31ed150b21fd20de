#pragma once
// A file named from outside (by a host, a caller, a document) read whole, safely: only a
// regular file is read, and only up to a bound. A pipe, a device or a folder given in its
// place is never waited on nor read without end.

#include <QByteArray>
#include <QString>

#include <optional>

namespace tovu::platform::files {

// The largest document, workbook or text file read whole.
inline constexpr qint64 kMaxReadFileBytes = 256LL * 1024 * 1024;

struct ReadResult {
    std::optional<QByteArray> bytes;  // the file's bytes; none when refused
    bool tooLarge = false;            // refused for its size (else it could not be opened or is no file)
    QString reason;                   // why it was refused, naming the file
};

// Reads the file at path when it is a regular file of at most maxBytes. The kind of file and
// its size are asked of the opened file itself, and the opening does not wait.
ReadResult readRegularFile(const QString& path, qint64 maxBytes = kMaxReadFileBytes);

}  // namespace tovu::platform::files
