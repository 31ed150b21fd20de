#include "fuzz/FuzzSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <stdexcept>

namespace tovu::fuzz {

namespace {

const QTemporaryDir& scratchDir()
{
    // One folder per process, removed when it ends; the fuzz script points TMPDIR at
    // memory so that the file a target reads costs no disk.
    static const QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/tovu-fuzz-XXXXXX"));
    if (!dir.isValid())
        throw std::runtime_error("no scratch folder for the fuzz targets");
    return dir;
}

} // namespace

QString scratchPath(const char* name)
{
    return scratchDir().filePath(QString::fromLatin1(name));
}

QString scratchFile(const char* name, const QByteArray& bytes)
{
    const QString path = scratchPath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw std::runtime_error("the scratch file cannot be written");
    return path;
}

QByteArray readScratch(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}


} // namespace tovu::fuzz
