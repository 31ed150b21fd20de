#include "platform/files/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace tovu::platform::files {

namespace {

// A write past the process's file-size limit raises SIGXFSZ, which by default ends the
// process with everything in memory. Ignored, the write fails with EFBIG instead and is
// reported like a full disk. A handler the host installed is left in place.
void ignoreFileSizeSignal()
{
    static const bool done = [] {
        struct sigaction current {};
        if (::sigaction(SIGXFSZ, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
            struct sigaction ignore {};
            ignore.sa_handler = SIG_IGN;
            ::sigemptyset(&ignore.sa_mask);
            ::sigaction(SIGXFSZ, &ignore, nullptr);
        }
        return true;
    }();
    (void)done;
}

// One row per cause: its code, the system errors it stands for, and its English words.
struct Cause {
    WriteFailure failure;
    int errors[2];
    const char* words;
};

constexpr Cause kCauses[] = {
    {WriteFailure::DiskFull, {ENOSPC, ENOSPC}, "the disk is full"},
    {WriteFailure::QuotaUsedUp, {EDQUOT, EDQUOT}, "the disk space allowed to you is used up"},
    {WriteFailure::FileTooLarge, {EFBIG, EFBIG}, "the file is larger than this system allows"},
    {WriteFailure::PermissionDenied, {EACCES, EPERM}, "permission denied"},
    {WriteFailure::ReadOnlyDisk, {EROFS, EROFS}, "the disk is read-only"},
    {WriteFailure::NoFolder, {ENOENT, ENOTDIR}, "the folder does not exist"},
    {WriteFailure::FolderInTheWay, {EISDIR, EISDIR}, "a folder of that name is in the way"},
    {WriteFailure::NameTooLong, {ENAMETOOLONG, ENAMETOOLONG}, "the name is too long"},
    {WriteFailure::DiskError, {EIO, EIO}, "the disk reported an error"},
    {WriteFailure::TooManyFiles, {EMFILE, ENFILE}, "too many files are open"},
    {WriteFailure::FileInUse, {EBUSY, ETXTBSY}, "the file is in use"},
    {WriteFailure::LinkLoop, {ELOOP, ELOOP}, "the name is a loop of links"},
    {WriteFailure::NotAPlainFile, {kNotAPlainFile, kNotAPlainFile}, "it is no plain file (a device, a pipe or a socket)"},
    {WriteFailure::OwnerNotKept, {kOwnerNotKept, kOwnerNotKept},
     "it belongs to another user or group, and its owner or group cannot be kept"},
};

const Cause* causeOf(int error)
{
    for (const Cause& c : kCauses)
        if (c.errors[0] == error || c.errors[1] == error)
            return &c;
    return nullptr;
}

QString wordsFor(int error)
{
    if (const Cause* c = causeOf(error))
        return QLatin1String(c->words);
    return systemErrorText(error);
}

QByteArray encoded(const QString& path)
{
    return QFile::encodeName(path);
}

// The file a path names once its links are followed, as a plain open follows them: a
// dangling link names the file an open would make. Empty with error set when the links
// cannot be followed (a loop, a link that cannot be read).
QString followLinks(const QString& path, int& error)
{
    constexpr int kMaxLinks = 40;  // as the system counts a loop
    QString at = path;
    for (int links = 0; links <= kMaxLinks; ++links) {
        const QByteArray name = encoded(at);
        struct stat st {};
        if (::lstat(name.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return at;  // the file itself, or nothing there yet
        std::vector<char> buffer(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
        ssize_t n = 0;
        while ((n = ::readlink(name.constData(), buffer.data(), buffer.size())) == static_cast<ssize_t>(buffer.size()))
            buffer.resize(buffer.size() * 2);
        if (n < 0) {
            error = errno;
            return {};
        }
        const QString next = QFile::decodeName(QByteArray(buffer.data(), n));
        // A relative link is relative to its own folder; the path is kept as written, so
        // ".." after a linked folder means what the system makes of it.
        at = next.startsWith(u'/') ? next : QFileInfo(at).absolutePath() + u'/' + next;
    }
    error = ELOOP;
    return {};
}

// The access ACL of the file at path onto fd; true when there is none to copy.
bool copyAccessAcl(const QByteArray& path, int fd, int& error)
{
    static const char kAcl[] = "system.posix_acl_access";
    const ssize_t size = ::getxattr(path.constData(), kAcl, nullptr, 0);
    if (size < 0)
        return errno == ENODATA || errno == ENOTSUP || (error = errno, false);
    std::vector<char> acl(static_cast<std::size_t>(size));
    const ssize_t n = ::getxattr(path.constData(), kAcl, acl.data(), acl.size());
    if (n < 0)
        return errno == ENODATA || (error = errno, false);
    if (::fsetxattr(fd, kAcl, acl.data(), static_cast<std::size_t>(n), 0) != 0) {
        error = errno;
        return false;
    }
    return true;
}

} // namespace

int plainFileError(const QString& path)
{
    struct stat st {};
    if (::stat(encoded(path).constData(), &st) != 0)
        return 0;
    if (S_ISDIR(st.st_mode))
        return EISDIR;
    return S_ISREG(st.st_mode) ? 0 : kNotAPlainFile;
}

WriteFailure writeFailureOf(int error)
{
    if (const Cause* c = causeOf(error))
        return c->failure;
    return WriteFailure::Other;
}

QString systemErrorText(int error)
{
    return error > 0 ? QString::fromLocal8Bit(std::strerror(error)) : QString();
}

WriteResult failedWrite(const QString& file, int error)
{
    return WriteResult{false, file, writeFailureReason(file, error), error, writeFailureOf(error), systemErrorText(error)};
}

QString writeFailureCause(int error)
{
    return wordsFor(error);
}

QString writeFailureReason(const QString& file, int error)
{
    return QStringLiteral("%1 could not be written: %2").arg(QDir::toNativeSeparators(file), wordsFor(error));
}

AtomicFile::AtomicFile(QString path, Durability durability) : target_(std::move(path)), durability_(durability)
{
    result_.file = target_;
}

AtomicFile::~AtomicFile()
{
    if (fd_ >= 0 || !temp_.isEmpty())
        cancel();
}

bool AtomicFile::fail(int error)
{
    if (!failed_) {
        failed_ = true;
        result_ = failedWrite(result_.file, error);
    }
    cancel();
    return false;
}

bool AtomicFile::open()
{
    if (failed_ || fd_ >= 0)
        return !failed_;
    ignoreFileSizeSignal();
    if (target_.isEmpty())
        return fail(ENOENT);
    // A link is followed, so the file it names is written and the link stays.
    int linkError = 0;
    target_ = followLinks(target_, linkError);
    if (target_.isEmpty())
        return fail(linkError);
    const QByteArray target = encoded(target_);
    struct stat old {};
    const bool replacing = ::stat(target.constData(), &old) == 0;
    if (!replacing && errno != ENOENT)
        return fail(errno);  // a folder on the way that may not be searched, or is no folder
    if (replacing) {
        if (S_ISDIR(old.st_mode))
            return fail(EISDIR);
        if (!S_ISREG(old.st_mode))
            return fail(kNotAPlainFile);
        // The folder allowing a rename is not enough: the file itself must be writable,
        // by the system's rule for this user.
        if (::faccessat(AT_FDCWD, target.constData(), W_OK, AT_EACCESS) != 0)
            return fail(errno);
    }
    // Beside the target, so that the rename stays on one file system. A replacement is
    // made for its owner alone and opened up below; a new file gets what a plain open
    // gives it (the umask and the folder's default ACL applied).
    const mode_t createMode = replacing ? (old.st_mode & 0600) : 0666;
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp_ = target_ + QStringLiteral(".tmp-") + QString::number(QRandomGenerator::global()->generate(), 36);
        fd_ = ::open(encoded(temp_).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, createMode);
        if (fd_ >= 0)
            break;
        if (errno != EEXIST) {
            const int error = errno;
            temp_.clear();
            return fail(error);
        }
    }
    if (fd_ < 0) {
        temp_.clear();
        return fail(EEXIST);
    }
    if (!replacing)
        return true;
    // The replaced file's owner and group, then its mode (a change of owner clears the
    // set-id bits) and its ACL, all before a byte is written.
    struct stat made {};
    if (::fstat(fd_, &made) != 0)
        return fail(errno);
    if (made.st_uid != old.st_uid || made.st_gid != old.st_gid) {
        const uid_t uid = made.st_uid != old.st_uid ? old.st_uid : static_cast<uid_t>(-1);
        const gid_t gid = made.st_gid != old.st_gid ? old.st_gid : static_cast<gid_t>(-1);
        if (::fchown(fd_, uid, gid) != 0)
            return fail(errno == EPERM ? kOwnerNotKept : errno);
    }
    if (::fchmod(fd_, old.st_mode & 07777) != 0)
        return fail(errno);
    int aclError = 0;
    if (!copyAccessAcl(target, fd_, aclError))
        return fail(aclError);
    return true;
}

bool AtomicFile::write(QByteArrayView bytes)
{
    if (failed_)
        return false;
    if (fd_ < 0 && !open())
        return false;
    const char* p = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd_, p, static_cast<std::size_t>(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail(errno);
        }
        if (n == 0)
            return fail(EIO);
        p += n;
        left -= n;
    }
    return true;
}

bool AtomicFile::commit()
{
    if (failed_)
        return false;
    if (fd_ < 0 && !open())
        return false;
    // A file system that cannot sync (EINVAL) keeps what it was given; every other failure
    // means the bytes may not be on the disk.
    if (durability_ == Durability::Synced && ::fsync(fd_) != 0 && errno != EINVAL)
        return fail(errno);
    const int fd = fd_;
    fd_ = -1;
    // The descriptor is gone after a close, even one interrupted (EINTR).
    if (::close(fd) != 0 && errno != EINTR)
        return fail(errno);
    if (::rename(encoded(temp_).constData(), encoded(target_).constData()) != 0)
        return fail(errno);
    temp_.clear();
    if (durability_ == Durability::Synced) {
        // The rename itself reaches the disk with its folder. A folder the user may write
        // but not read cannot be opened to sync; the rename is done all the same.
        const int dir = ::open(encoded(QFileInfo(target_).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir < 0 && errno != EACCES)
            return fail(errno);
        if (dir >= 0) {
            const bool synced = ::fsync(dir) == 0 || errno == EINVAL;
            const int syncError = errno;
            const bool closed = ::close(dir) == 0 || errno == EINTR;
            if (!synced || !closed)
                return fail(synced ? errno : syncError);
        }
    }
    result_.ok = true;
    result_.reason.clear();
    return true;
}

void AtomicFile::cancel()
{
    // What is thrown away needs no checking: a failing close or unlink of the temporary
    // file changes nothing the user keeps.
    if (fd_ >= 0) {
        (void)::close(fd_);
        fd_ = -1;
    }
    if (!temp_.isEmpty()) {
        (void)::unlink(encoded(temp_).constData());
        temp_.clear();
    }
    // A cancelled file is never committed later.
    if (!failed_) {
        failed_ = true;
        result_.reason = QStringLiteral("%1 was not written: writing was cancelled").arg(QDir::toNativeSeparators(result_.file));
        result_.failure = WriteFailure::Cancelled;
    }
    result_.ok = false;
}

WriteResult writeFileAtomically(const QString& path, QByteArrayView bytes, Durability durability)
{
    AtomicFile file(path, durability);
    if (file.open() && file.write(bytes))
        file.commit();
    return file.result();
}

} // namespace tovu::platform::files
