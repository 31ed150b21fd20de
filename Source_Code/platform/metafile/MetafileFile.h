#pragma once
// Saving and loading picture files. A save goes to a temporary file beside the target
// that is renamed over it, so a reader never sees half a picture.

#include "platform/files/AtomicFile.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace tovu::platform::metafile {

// True when the file now holds bytes; otherwise *error says why and the old file stays.
bool saveMetafile(const QString& path, const QByteArray& bytes, QString* error = nullptr);
// The same save, its result whole (the cause of a failure as a code).
files::WriteResult writeMetafile(const QString& path, const QByteArray& bytes);

// The largest picture file loaded.
inline constexpr qint64 kMaxMetafileBytes = 32LL * 1024 * 1024;

// The file's bytes, or nothing when it cannot be read, is no plain file (a pipe or a device
// put in its place is not waited on) or is larger than kMaxMetafileBytes.
std::optional<QByteArray> loadMetafile(const QString& path);

} // namespace tovu::platform::metafile
