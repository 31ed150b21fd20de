#include "platform/metafile/MetafileFile.h"

#include "platform/files/AtomicFile.h"
#include "platform/files/RegularFile.h"

namespace tovu::platform::metafile {

files::WriteResult writeMetafile(const QString& path, const QByteArray& bytes)
{
    // Readers see the old picture or the new one, never a part. The picture is redrawn at
    // every display, so it is not synced to disk (a sync costs more than the whole drawing).
    return files::writeFileAtomically(path, bytes, files::Durability::Unsynced);
}

bool saveMetafile(const QString& path, const QByteArray& bytes, QString* error)
{
    const files::WriteResult written = writeMetafile(path, bytes);
    if (!written.ok && error)
        *error = written.reason;
    return written.ok;
}

std::optional<QByteArray> loadMetafile(const QString& path)
{
    // The picture beside the program is ours, but anyone may put something else in its place.
    return files::readRegularFile(path, kMaxMetafileBytes).bytes;
}

} // namespace tovu::platform::metafile
