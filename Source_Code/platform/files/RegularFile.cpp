#include "platform/files/RegularFile.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <new>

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
    // The file is read by the size it gives, never by the bound: what is asked for is what
    // the returned bytes keep. It may hold more than it said (it grows, or it is one of the
    // kernel's files, whose size reads 0): what follows is read in steps up to one byte past
    // the bound, which tells a file over it.
    QByteArray bytes;
    bool failed = false;
    const auto readInto = [&](char* to, qint64 length) {
        qint64 got = 0;
        while (got < length) {
            const ssize_t n = ::read(fd, to + got, static_cast<std::size_t>(length - got));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                failed = n < 0;
                break;
            }
            got += n;
        }
        return got;
    };
    try {
        bytes = QByteArray(static_cast<qsizetype>(info.st_size), Qt::Uninitialized);
        const qint64 got = readInto(bytes.data(), bytes.size());
        if (got < bytes.size()) {
            bytes.truncate(static_cast<qsizetype>(got));  // it shrank
        } else {
            char more[16 * 1024];
            while (!failed && bytes.size() <= maxBytes) {
                const qint64 n = readInto(more, std::min<qint64>(sizeof more, maxBytes + 1 - bytes.size()));
                if (n == 0)
                    break;
                bytes.append(more, static_cast<qsizetype>(n));
            }
        }
        bytes.squeeze();
    } catch (const std::bad_alloc&) {
        failed = true;
    }
    ::close(fd);
    if (failed)
        return refuse(QStringLiteral("cannot be read"));
    if (bytes.size() > maxBytes) {  // it grew past the bound after it was looked at
        out.tooLarge = true;
        return refuse(QStringLiteral("is larger than %1 MB").arg(maxBytes >> 20));
    }
    out.bytes = std::move(bytes);
    return out;
}

}  // namespace tovu::platform::files
