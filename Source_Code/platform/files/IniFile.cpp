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
    // A failure of the working copy names the file the user knows and where the copy was;
    // its cause is the copy's, or the system's own words when there is no cause to name.
    QTemporaryDir work;
    const auto failedInWork = [&](const QString& why, int error, const QString& systemText) {
        return WriteResult{false, path,
                           QStringLiteral("%1 could not be written: its working copy in %2 could not be made: %3")
                               .arg(shown, QDir::toNativeSeparators(work.path()), why),
                           error, error ? writeFailureOf(error) : WriteFailure::Other, systemText};
    };
    // A pipe would keep the read below waiting for a writer.
    if (const int error = plainFileError(path))
        return failedWrite(path, error);
    QByteArray old;
    // Through its links: a dangling link is a file not there yet (QFile::exists() is true
    // for the link itself).
    if (QFile f(path); QFileInfo::exists(path)) {
        if (!f.open(QIODevice::ReadOnly))
            return WriteResult{false, path, QStringLiteral("%1 cannot be read: %2").arg(shown, f.errorString()), 0,
                               WriteFailure::Other, f.errorString()};
        old = f.readAll();
    }
    if (!work.isValid())
        return failedInWork(work.errorString(), 0, work.errorString());
    const QString scratch = work.filePath(QStringLiteral("edit.ini"));
    if (const WriteResult copied = writeFileAtomically(scratch, old, Durability::Unsynced); !copied.ok)
        return failedInWork(copied.error ? writeFailureCause(copied.error) : copied.reason, copied.error, copied.systemText);
    QVariantMap meant;
    {
        QSettings edited(scratch, QSettings::IniFormat);
        change(edited);
        edited.sync();
        if (edited.status() != QSettings::NoError)
            return failedInWork(QStringLiteral("the settings could not be stored"), 0, QString());
        meant = contentsOf(edited);
    }
    QSettings back(scratch, QSettings::IniFormat);
    if (contentsOf(back) != meant || back.status() != QSettings::NoError)
        return failedInWork(QStringLiteral("the settings did not read back as stored"), 0, QString());
    QFile written(scratch);
    if (!written.open(QIODevice::ReadOnly))
        return failedInWork(written.errorString(), 0, written.errorString());
    // The one write on the file's own disk: its failure says why in the file's name.
    return writeFileAtomically(path, written.readAll());
}

} // namespace tovu::platform::files
