#include "platform/files/RegularFile.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tovu::platform::files {

ReadResult readRegularFile(const QString& path, qint64 maxBytes)
{
    ReadResult out;
    const auto refuse = [&](const QString& why) {
        out.reason = QStringLiteral("\"%1\" %2").arg(path, why);
        return out;
    };
    if (path.isEmpty())
        return refuse(QStringLiteral("names no file"));
    // Without waiting: a pipe nobody writes to would hold the open itself.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return refuse(QStringLiteral("cannot be opened"));
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return refuse(QStringLiteral("is not a file"));
    }
    if (info.st_size > maxBytes) {
        ::close(fd);
        out.tooLarge = true;
        return refuse(QStringLiteral("is larger than %1 MB").arg(maxBytes >> 20));
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return refuse(QStringLiteral("cannot be read"));
    }
    QByteArray bytes = file.read(maxBytes + 1);
    if (bytes.size() > maxBytes) {  // it grew after it was looked at
        out.tooLarge = true;
        return refuse(QStringLiteral("is larger than %1 MB").arg(maxBytes >> 20));
    }
    if (file.error() != QFileDevice::NoError)
        return refuse(QStringLiteral("cannot be read"));
    out.bytes = std::move(bytes);
    return out;
}

}  // namespace tovu::platform::files
