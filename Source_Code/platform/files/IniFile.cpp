#include "platform/files/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace tovu::platform::files {

namespace {

QVariantMap contentsOf(QSettings& settings)
{
    QVariantMap values;
    for (const QString& key : settings.allKeys())
        values.insert(key, settings.value(key));
    return values;
}

} // namespace

WriteResult changeIniFile(const QString& path, const std::function<void(QSettings&)>& change)
{
    const QString shown = QDir::toNativeSeparators(path);
    const auto failed = [&](const QString& reason) { return WriteResult{false, path, reason, 0}; };
    // A failure of the working copy names the file the user knows and where the copy was.
    QTemporaryDir work;
    const auto failedInWork = [&](const QString& why, int error) {
        return WriteResult{false, path,
                           QStringLiteral("%1 could not be written: its working copy in %2 could not be made: %3")
                               .arg(shown, QDir::toNativeSeparators(work.path()), why),
                           error};
    };
    // A pipe would keep the read below waiting for a writer.
    if (const int error = plainFileError(path))
        return WriteResult{false, path, writeFailureReason(path, error), error};
    QByteArray old;
    // Through its links: a dangling link is a file not there yet (QFile::exists() is true
    // for the link itself).
    if (QFile f(path); QFileInfo::exists(path)) {
        if (!f.open(QIODevice::ReadOnly))
            return failed(QStringLiteral("%1 cannot be read: %2").arg(shown, f.errorString()));
        old = f.readAll();
    }
    if (!work.isValid())
        return failedInWork(work.errorString(), 0);
    const QString scratch = work.filePath(QStringLiteral("edit.ini"));
    if (const WriteResult copied = writeFileAtomically(scratch, old, Durability::Unsynced); !copied.ok)
        return failedInWork(copied.error ? writeFailureCause(copied.error) : copied.reason, copied.error);
    QVariantMap meant;
    {
        QSettings edited(scratch, QSettings::IniFormat);
        change(edited);
        edited.sync();
        if (edited.status() != QSettings::NoError)
            return failedInWork(QStringLiteral("the settings could not be stored"), 0);
        meant = contentsOf(edited);
    }
    QSettings back(scratch, QSettings::IniFormat);
    if (contentsOf(back) != meant || back.status() != QSettings::NoError)
        return failedInWork(QStringLiteral("the settings did not read back as stored"), 0);
    QFile written(scratch);
    if (!written.open(QIODevice::ReadOnly))
        return failedInWork(written.errorString(), 0);
    // The one write on the file's own disk: its failure says why in the file's name.
    return writeFileAtomically(path, written.readAll());
}

} // namespace tovu::platform::files
