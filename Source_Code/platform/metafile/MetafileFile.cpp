#include "platform/metafile/MetafileFile.h"

#include "platform/files/AtomicFile.h"
#include "platform/files/RegularFile.h"

namespace tovu::platform::metafile {

bool saveMetafile(const QString& path, const QByteArray& bytes, QString* error)
{
    // Readers see the old picture or the new one, never a part. The picture is redrawn at
    // every display, so it is not synced to disk (a sync costs more than the whole drawing).
    const files::WriteResult written = files::writeFileAtomically(path, bytes, files::Durability::Unsynced);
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
