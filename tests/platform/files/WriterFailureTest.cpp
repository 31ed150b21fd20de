// Every writer of the program and the control, the settings store and the class registry
// among them, made to fail while it writes: in a child process under a file-size limit
// smaller than what it writes, without permission to write the folder or the file, over
// another user's file, on a full disk, on a read-only mount, over a pipe and through a
// link to a folder that does not exist. Each must report failure with the reason in words
// naming the file, leave the file that was there byte for byte as it was, and leave no
// temporary file behind. A dangling link is written through: the link stays and the file
// it names is made. Each writer is first run once unhindered, so the failure is the
// condition's and the file is larger than the limit.
//
// The tests run as root here, where the system lets everything be written: the conditions
// that are about the user's rights run the writer as nobody, in a folder nobody may write.

#include "app/items/AlogExport.h"
#include "app/items/FileHandlingModule.h"
#include "app/link/Thickness.h"
#include "control/DelimitedText.h"
#include "control/HtmlWriter.h"
#include "control/PdfWriter.h"
#include "platform/automation/AutomationError.h"
#include "platform/automation/ClassRegistry.h"
#include "platform/files/AtomicFile.h"
#include "platform/metafile/MetafileFile.h"
#include "platform/office/word/DocumentFiles.h"
#include "platform/office/word/WordError.h"
#include "platform/printing/Printing.h"
#include "platform/settings/SettingsError.h"
#include "platform/settings/SettingsStore.h"
#include "platform/spelling/CustomDictionary.h"
#include "platform/spelling/SpellingError.h"
#include "items/ItemsTestSupport.h"
#include "support/SampleRecords.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <iostream>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

using namespace tovu;
using tovu::items::test::readBytes;
using tovu::items::test::writeBytes;

namespace {

constexpr rlim_t kSizeLimit = 1024;  // bytes; every writer below writes more

struct Written {
    bool ok = false;
    QString reason;
};

Written fromResult(const platform::files::WriteResult& r) { return {r.ok, r.reason}; }

// Runs a writer that raises its own error type, the reason being the error's text.
template <typename F>
Written raising(F&& write)
{
    try {
        write();
        return {true, {}};
    } catch (const platform::automation::AutomationError& e) {
        return {false, e.description()};
    } catch (const platform::word::WordError& e) {
        return {false, e.description()};
    } catch (const std::exception& e) {
        return {false, QString::fromUtf8(e.what())};
    }
}

class EnglishLabels : public items::StringSource {
public:
    QString GetResString(int id) const override { return QStringLiteral("label %1").arg(id); }
};

items::ItemStore& storeOfFiveALogs()
{
    static items::ItemStore store = [] {
        items::ItemStore s;
        for (int i = 1; i <= 5; ++i) {
            s.ALogs[static_cast<std::size_t>(i)] = test::fullItem(i, true);
            s.ALogs[static_cast<std::size_t>(i)].InUse = true;
            s.WorkItems[static_cast<std::size_t>(i)] = s.ALogs[static_cast<std::size_t>(i)];
        }
        return s;
    }();
    return store;
}

platform::word::DocumentModel& longDocument()
{
    static const std::unique_ptr<platform::word::DocumentModel> model = [] {
        auto m = std::make_unique<platform::word::DocumentModel>();
        QString text;
        for (int i = 0; i < 400; ++i)
            text += QStringLiteral("Line %1 of the report, reading %2 mm.\r").arg(i).arg(i * 37 % 1000);
        m->body.insertText(0, text, 0);
        return m;
    }();
    return *model;
}

QStringList manyLines()
{
    QStringList lines;
    for (int i = 0; i < 300; ++i)
        lines << QStringLiteral("%1,reading,%2").arg(i).arg(i * 13 % 977);
    return lines;
}

struct Writer {
    const char* name;
    const char* fileName;
    std::function<Written(const QString& path)> write;
};

std::vector<Writer> writers(const QString& scratch)
{
    return {
        {"saved-items file", "items.dfd",
         [](const QString& p) { return fromResult(items::SaveItemsFile(storeOfFiveALogs(), p, 1252)); }},
        {"single item", "one.dfd",
         [](const QString& p) { return fromResult(items::SaveSingleItem(storeOfFiveALogs(), 3, items::ALogKind, p, 1252)); }},
        {"ALog CSV export", "trace.csv",
         [](const QString& p) {
             const items::ExportResult r = items::ExportAlogCsv(storeOfFiveALogs(), 2, p, EnglishLabels(), 1252);
             return Written{r.status == items::ExportStatus::Written, r.reason};
         }},
        {"ALog Matlab export", "trace.dat",
         [](const QString& p) {
             const items::ExportResult r = items::ExportAlogMatlab(storeOfFiveALogs(), 2, p, 1252);
             return Written{r.status == items::ExportStatus::Written, r.reason};
         }},
        {"thickness log", "thickness.csv",
         [](const QString& p) {
             platform::files::WriteResult written;
             const bool ok = link::Save_Thickness(p, QStringLiteral("."), {QStringLiteral("1,40,40,0,5920,1.0")}, &written);
             return Written{ok, written.reason};
         }},
        {"Word document", "report.docx",
         [](const QString& p) { return raising([&] { platform::word::writeDocumentFile(longDocument(), p, platform::word::SaveFormat::Default); }); }},
        {"Word text", "report.txt",
         [](const QString& p) { return raising([&] { platform::word::writeDocumentFile(longDocument(), p, platform::word::SaveFormat::Text); }); }},
        {"Word HTML", "report.htm",
         [](const QString& p) { return raising([&] { platform::word::writeDocumentFile(longDocument(), p, platform::word::SaveFormat::Html); }); }},
        {"Word PDF", "report.pdf",
         [](const QString& p) { return raising([&] { platform::word::writeDocumentFile(longDocument(), p, platform::word::SaveFormat::Pdf); }); }},
        {"Word print into a PDF file", "printout.pdf",
         [](const QString& p) {
             return raising([&] {
                 platform::printing::PdfPrinting printers;
                 platform::word::printDocument(longDocument(), printers, QString(), p);
             });
         }},
        {"control HTML", "table.htm",
         [](const QString& p) { return raising([&] { control::writeHtmlFile(p, manyLines().join(QStringLiteral("<br>\r\n"))); }); }},
        {"control text file", "lines.txt",
         [](const QString& p) { return raising([&] { control::writeTextFileLines(p, manyLines()); }); }},
        {"control PDF", "text.pdf",
         [scratch](const QString& p) {
             return raising([&] {
                 const QString source = scratch + QStringLiteral("/source.txt");
                 QFile f(source);
                 if (!f.exists() && !(f.open(QIODevice::WriteOnly) && f.write(manyLines().join(QStringLiteral("\r\n")).toLatin1()) > 0))
                     throw std::runtime_error("no source text");
                 f.close();
                 control::PdfWriter pdf;
                 pdf.PDFSetup(QStringLiteral("Courier"), 10, 0, 8.5f, 11.0f);
                 pdf.SourceTextFile = source;
                 pdf.PDFFile = p;
                 pdf.PDFWriteHeader();
                 pdf.PDFWriteInfoAndFont();
                 pdf.PDFWriteTextPages();
                 pdf.PDFWriteCatalogAndXref();
             });
         }},
        {"custom dictionary", "custom.dic",
         [](const QString& p) {
             try {
                 platform::spelling::CustomDictionary dictionary(p);
                 dictionary.add(QStringLiteral("ultrasonics"));
                 return Written{true, {}};
             } catch (const platform::spelling::SpellingError& e) {
                 return Written{false, e.description()};
             }
         }},
        {"settings store", "tovu.ini",
         [](const QString& p) {
             try {
                 const QFileInfo info(p);
                 platform::settings::SettingsStore store(info.absolutePath());
                 store.saveSetting(info.completeBaseName(), QStringLiteral("Application"), QStringLiteral("Path"),
                                   QStringLiteral("/home/user/items"));
                 return Written{true, {}};
             } catch (const platform::settings::SettingsError& e) {
                 return Written{false, e.description()};
             }
         }},
        {"class registry", "classes.ini",
         [](const QString& p) {
             return raising([&] {
                 platform::automation::ClassRegistry registry(p);
                 registry.add({QStringLiteral("Verbolt.Document"), QStringLiteral("Verbolt.Table")},
                              QStringLiteral("/usr/lib/tovu/libverbolt.so"));
             });
         }},
        {"A-scan picture", "MetaTest.emf",
         [](const QString& p) {
             QString error;
             const bool ok = platform::metafile::saveMetafile(p, QByteArray(6000, '\x01'), &error);
             return Written{ok, error};
         }},
    };
}

// The file a failed write must leave alone: lines that are a word list for the dictionary
// and settings for the store.
QByteArray oldBytes()
{
    QByteArray b;
    for (int i = 0; i < 400; ++i)
        b += "previous" + QByteArray::number(i) + "=" + QByteArray::number(i) + "\r\n";
    return b;
}

struct ChildOutcome {
    Written written;
    std::string ended;  // how the child ended when it did not report
};

// The writer in a child process, after `hinder` set the condition up there.
ChildOutcome inChild(const std::function<void()>& hinder, const std::function<Written()>& write)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return {{}, "no pipe"};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        hinder();
        const Written w = write();
        const QByteArray msg = QByteArray(w.ok ? "1" : "0") + w.reason.toUtf8();
        [[maybe_unused]] const ssize_t n = ::write(fds[1], msg.constData(), static_cast<std::size_t>(msg.size()));
        ::_exit(0);
    }
    ::close(fds[1]);
    QByteArray msg;
    char buf[4096];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;)
        msg.append(buf, n);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (msg.isEmpty())
        return {{}, WIFSIGNALED(status) ? "killed by signal " + std::to_string(WTERMSIG(status)) : "no report"};
    return {{msg.startsWith('1'), QString::fromUtf8(msg.mid(1))}, {}};
}

QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

enum class Condition {
    SizeLimit,
    NoPermission,            // the folder may not be written
    DiskFull,
    ReadOnlyTarget,          // the user's own file, mode 0444, in a folder the user may write
    OtherUsersFile,          // another user's file (0644) in a folder the user may write
    OtherUsersWritableFile,  // another user's file the user may write (0666): its owner cannot be kept
    ImmutableTarget,         // the file has the immutable attribute
    ReadOnlyBind,            // the folder is a read-only bind of itself
    FolderWithoutSearch,     // the folder may be read and written but not searched (mode 0666)
    Pipe,                    // a named pipe of the file's name
    DanglingLinkNoFolder,    // a link to a file in a folder that does not exist
    DanglingLink,            // a link to a file not there yet: written through, no failure
};

struct ConditionCase {
    Condition condition;
    const char* name;
    const char* words;  // what the reason must say; null when the write succeeds
};

bool asNobody(Condition c)
{
    switch (c) {
    case Condition::NoPermission:
    case Condition::ReadOnlyTarget:
    case Condition::OtherUsersFile:
    case Condition::OtherUsersWritableFile:
    case Condition::FolderWithoutSearch:
        return true;
    default:
        return false;
    }
}

bool needsRoot(Condition c)
{
    switch (c) {
    case Condition::DiskFull:  // mounts a small file system
    case Condition::OtherUsersFile:
    case Condition::OtherUsersWritableFile:
    case Condition::ImmutableTarget:
    case Condition::ReadOnlyBind:
        return true;
    default:
        return false;
    }
}

constexpr uid_t kNobody = 65534;

// Sets or clears the immutable attribute; false where the file system or the user cannot.
bool setImmutable(const QString& path, bool on)
{
    const int fd = ::open(path.toLocal8Bit().constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
}

// The folder made a read-only bind of itself while the object lives. Needs the right to mount.
class ReadOnlyBind {
public:
    explicit ReadOnlyBind(const QString& folder) : folder_(folder.toLocal8Bit())
    {
        mounted_ = ::mount(folder_.constData(), folder_.constData(), nullptr, MS_BIND, nullptr) == 0;
        readOnly_ = mounted_
                    && ::mount(nullptr, folder_.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
    }
    ~ReadOnlyBind()
    {
        if (mounted_)
            ::umount2(folder_.constData(), MNT_DETACH);
    }
    bool readOnly() const { return readOnly_; }

private:
    QByteArray folder_;
    bool mounted_ = false;
    bool readOnly_ = false;
};

// A small file system of its own, filled to the last byte. Needs the right to mount.
class FullDisk {
public:
    explicit FullDisk(const QString& folder) : folder_(folder)
    {
        QDir().mkpath(folder);
        mounted_ = ::mount("tmpfs", folder.toLocal8Bit().constData(), "tmpfs", 0, "size=256k") == 0;
    }
    ~FullDisk()
    {
        if (mounted_)
            ::umount2(folder_.toLocal8Bit().constData(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    // Fills what is left after the old file, all of it or all but about `leave` bytes.
    bool fill(qint64 leave = 0) const
    {
        const QString reserve = folder_ + QStringLiteral("/reserve");
        if (leave > 0 && !writeBytes(reserve, QByteArray(leave, 'r')))
            return false;
        QFile filler(folder_ + QStringLiteral("/filler"));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return false;
        const QByteArray block(4096, 'f');
        while (filler.write(block) == block.size()) {
        }
        const QByteArray byte(1, 'f');
        while (filler.write(byte) == 1) {
        }
        struct statvfs fs {};
        if (::statvfs(folder_.toLocal8Bit().constData(), &fs) != 0 || fs.f_bavail != 0)
            return false;
        return leave == 0 || QFile::remove(reserve);
    }

private:
    QString folder_;
    bool mounted_ = false;
};

class WriterFailure : public ::testing::TestWithParam<ConditionCase> {};

} // namespace

TEST_P(WriterFailure, KeepsTheOldFileAndSaysWhy)
{
    const ConditionCase c = GetParam();
    const bool root = ::geteuid() == 0;
    if (needsRoot(c.condition) && !root)
        GTEST_SKIP() << "needs root here (to mount, to own files as another user or to set attributes)";
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    // As root the child writes as nobody, who may read the scratch folder but write none of it.
    if (root) {
        ASSERT_EQ(::chmod(scratch.path().toLocal8Bit().constData(), 0755), 0);
    }
    const bool link = c.condition == Condition::DanglingLink || c.condition == Condition::DanglingLinkNoFolder;
    int checked = 0;
    for (const Writer& w : writers(scratch.path())) {
        SCOPED_TRACE(w.name);
        // Unhindered first: the writer works, and writes more than the size limit.
        const QString probe = scratch.filePath(QStringLiteral("probe-") + QString::fromLatin1(w.fileName));
        ASSERT_TRUE(writeBytes(probe, oldBytes()));
        const Written free = w.write(probe);
        ASSERT_TRUE(free.ok) << free.reason.toStdString();
        ASSERT_GT(QFileInfo(probe).size(), static_cast<qint64>(kSizeLimit));

        const QString folder = scratch.filePath(QStringLiteral("target-") + QString::number(checked));
        const QByteArray folderName = folder.toLocal8Bit();
        std::unique_ptr<FullDisk> disk;
        if (c.condition == Condition::DiskFull) {
            disk = std::make_unique<FullDisk>(folder);
            if (!disk->mounted())
                GTEST_SKIP() << "a small file system cannot be mounted here";
        } else {
            ASSERT_TRUE(QDir().mkpath(folder));
        }
        const QString target = folder + u'/' + QString::fromLatin1(w.fileName);
        const QByteArray targetName = target.toLocal8Bit();
        // A link's file, relative to the link as a user would make it.
        const QString linked = c.condition == Condition::DanglingLinkNoFolder ? QStringLiteral("missing/real-") + QString::fromLatin1(w.fileName)
                                                                              : QStringLiteral("real-") + QString::fromLatin1(w.fileName);
        if (link) {
            ASSERT_EQ(::symlink(linked.toLocal8Bit().constData(), targetName.constData()), 0);
        } else if (c.condition == Condition::Pipe) {
            ASSERT_EQ(::mkfifo(targetName.constData(), 0644), 0);
        } else {
            ASSERT_TRUE(writeBytes(target, oldBytes()));
        }
        if (disk) {
            ASSERT_TRUE(disk->fill());
        }
        const QStringList before = entriesOf(folder);
        // The folder nobody may write, and the file nobody may not.
        if (root && asNobody(c.condition) && c.condition != Condition::NoPermission) {
            ASSERT_EQ(::chown(folderName.constData(), kNobody, kNobody), 0);
        }
        switch (c.condition) {
        case Condition::NoPermission:
            if (!root) {
                ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
            }
            break;
        case Condition::ReadOnlyTarget:
            if (root) {
                ASSERT_EQ(::chown(targetName.constData(), kNobody, kNobody), 0);
            }
            ASSERT_EQ(::chmod(targetName.constData(), 0444), 0);
            break;
        case Condition::OtherUsersWritableFile:
            ASSERT_EQ(::chmod(targetName.constData(), 0666), 0);
            break;
        case Condition::ImmutableTarget:
            if (!setImmutable(target, true))
                GTEST_SKIP() << "the immutable attribute cannot be set here";
            break;
        case Condition::FolderWithoutSearch:
            ASSERT_EQ(::chmod(folderName.constData(), 0666), 0);
            break;
        default:
            break;
        }
        std::unique_ptr<ReadOnlyBind> bind;
        if (c.condition == Condition::ReadOnlyBind) {
            bind = std::make_unique<ReadOnlyBind>(folder);
            if (!bind->readOnly())
                GTEST_SKIP() << "a read-only bind cannot be mounted here";
        }

        const auto hinder = [&] {
            if (c.condition == Condition::SizeLimit) {
                const rlimit limit{kSizeLimit, kSizeLimit};
                ::setrlimit(RLIMIT_FSIZE, &limit);
            } else if (root && asNobody(c.condition)) {
                [[maybe_unused]] const int g = ::setgid(kNobody);
                [[maybe_unused]] const int u = ::setuid(kNobody);
            }
        };
        const ChildOutcome out = inChild(hinder, [&] { return w.write(target); });
        bind.reset();
        if (c.condition == Condition::ImmutableTarget) {
            ASSERT_TRUE(setImmutable(target, false));
        }
        ASSERT_EQ(::chmod(folderName.constData(), 0755), 0);

        ASSERT_TRUE(out.ended.empty()) << "the writer " << out.ended;
        if (!c.words) {
            // Written through the link: the link stays and names the file now made.
            EXPECT_TRUE(out.written.ok) << out.written.reason.toStdString();
            EXPECT_TRUE(QFileInfo(target).isSymLink()) << "the link was replaced";
            EXPECT_EQ(QFile::symLinkTarget(target), folder + u'/' + linked);
            EXPECT_GT(QFileInfo(folder + u'/' + linked).size(), 0);
            QStringList made = QStringList(before) << linked;
            made.sort();
            EXPECT_EQ(entriesOf(folder), made) << "not the link's file alone was made";
        } else {
            EXPECT_FALSE(out.written.ok) << "reported success";
            EXPECT_TRUE(out.written.reason.contains(QLatin1String(c.words))) << out.written.reason.toStdString();
            EXPECT_TRUE(out.written.reason.contains(QDir::toNativeSeparators(target))) << out.written.reason.toStdString();
            if (link) {
                EXPECT_EQ(QFile::symLinkTarget(target), folder + u'/' + linked) << "the link changed";
            } else if (c.condition == Condition::Pipe) {
                struct stat st {};
                EXPECT_TRUE(::lstat(targetName.constData(), &st) == 0 && S_ISFIFO(st.st_mode)) << "the pipe was replaced";
            } else {
                EXPECT_EQ(readBytes(target), oldBytes()) << "the old file changed";
            }
            EXPECT_EQ(entriesOf(folder), before) << "a temporary file was left";
        }
        // One row of the table the test checks, for the record of a run.
        const bool intact = link ? QFile::symLinkTarget(target) == folder + u'/' + linked
                                 : c.condition == Condition::Pipe ? !QFileInfo(target).isFile() : readBytes(target) == oldBytes();
        QStringList extra = entriesOf(folder);
        for (const QString& n : before)
            extra.removeOne(n);
        if (!c.words)
            extra.removeOne(linked);
        std::cout << "[table] " << c.name << " | " << w.name << " | " << (out.written.ok ? "written" : "refused")
                  << " | old " << (intact ? "intact" : "CHANGED") << " | temp " << (extra.isEmpty() ? "none" : "LEFT") << " | "
                  << out.written.reason.toStdString() << '\n';
        if (c.condition == Condition::ReadOnlyTarget || c.condition == Condition::OtherUsersFile
            || c.condition == Condition::OtherUsersWritableFile) {
            struct stat st {};
            ASSERT_EQ(::stat(targetName.constData(), &st), 0);
            EXPECT_EQ(st.st_uid, root && c.condition == Condition::ReadOnlyTarget ? kNobody : ::geteuid()) << "the owner changed";
        }
        ++checked;
    }
    EXPECT_EQ(checked, static_cast<int>(writers(scratch.path()).size()));
}

INSTANTIATE_TEST_SUITE_P(
    EveryWriter, WriterFailure,
    ::testing::Values(ConditionCase{Condition::SizeLimit, "SizeLimit", "the file is larger than this system allows"},
                      ConditionCase{Condition::NoPermission, "NoPermission", "permission denied"},
                      ConditionCase{Condition::DiskFull, "DiskFull", "the disk is full"},
                      ConditionCase{Condition::ReadOnlyTarget, "ReadOnlyTarget", "permission denied"},
                      ConditionCase{Condition::OtherUsersFile, "OtherUsersFile", "permission denied"},
                      ConditionCase{Condition::OtherUsersWritableFile, "OtherUsersWritableFile", "its owner or group cannot be kept"},
                      ConditionCase{Condition::ImmutableTarget, "ImmutableTarget", "permission denied"},
                      ConditionCase{Condition::ReadOnlyBind, "ReadOnlyBind", "the disk is read-only"},
                      ConditionCase{Condition::FolderWithoutSearch, "FolderWithoutSearch", "permission denied"},
                      ConditionCase{Condition::Pipe, "Pipe", "no plain file"},
                      ConditionCase{Condition::DanglingLinkNoFolder, "DanglingLinkNoFolder", "the folder does not exist"},
                      ConditionCase{Condition::DanglingLink, "DanglingLink", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// The atomic write itself: what a success keeps and what a cancel leaves.
TEST(AtomicFile, SuccessKeepsTheFilesPermissionsAndFollowsALink)
{
    QTemporaryDir dir;
    const QString real = dir.filePath(QStringLiteral("real.txt"));
    const QString link = dir.filePath(QStringLiteral("link.txt"));
    ASSERT_TRUE(writeBytes(real, "old"));
    ASSERT_TRUE(QFile::setPermissions(real, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
    ASSERT_TRUE(QFile::link(real, link));
    const platform::files::WriteResult r = platform::files::writeFileAtomically(link, "new bytes");
    ASSERT_TRUE(r.ok) << r.reason.toStdString();
    EXPECT_TRUE(r.reason.isEmpty());
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readBytes(real), "new bytes");
    struct stat st {};
    ASSERT_EQ(::stat(real.toLocal8Bit().constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(entriesOf(dir.path()), (QStringList{"link.txt", "real.txt"}));
}

TEST(AtomicFile, NothingIsRenamedUnlessCommitted)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f.txt"));
    ASSERT_TRUE(writeBytes(path, "old"));
    {
        platform::files::AtomicFile file(path);
        ASSERT_TRUE(file.open());
        ASSERT_TRUE(file.write("half of it"));
        EXPECT_EQ(entriesOf(dir.path()).size(), 2);  // the temporary file beside it
    }  // dropped without commit
    EXPECT_EQ(readBytes(path), "old");
    EXPECT_EQ(entriesOf(dir.path()), QStringList{"f.txt"});

    platform::files::AtomicFile cancelled(path);
    ASSERT_TRUE(cancelled.write("more"));
    cancelled.cancel();
    EXPECT_FALSE(cancelled.commit());  // a cancelled file is never committed later
    EXPECT_EQ(readBytes(path), "old");
    EXPECT_EQ(entriesOf(dir.path()), QStringList{"f.txt"});
}

TEST(AtomicFile, UnwritablePlacesAreReportedInWords)
{
    QTemporaryDir dir;
    const struct {
        QString path;
        const char* words;
    } cases[] = {
        {dir.filePath(QStringLiteral("no/such/folder/f.txt")), "the folder does not exist"},
        {dir.path(), "a folder of that name is in the way"},
        {QString(), "the folder does not exist"},
    };
    for (const auto& c : cases) {
        const platform::files::WriteResult r = platform::files::writeFileAtomically(c.path, "x");
        EXPECT_FALSE(r.ok) << c.words;
        EXPECT_TRUE(r.reason.contains(QLatin1String(c.words))) << r.reason.toStdString();
    }
    EXPECT_EQ(entriesOf(dir.path()), QStringList{});
}

// A failure carries its cause as a code, which the program words in the user's language,
// and what the system said of it in the system's own words (none for the causes that are
// no system error).
TEST(AtomicFile, EachFailureCarriesItsCodeAndTheSystemsOwnWords)
{
    using platform::files::WriteFailure;
    QTemporaryDir dir;
    const QString loop = dir.filePath(QStringLiteral("loop"));
    ASSERT_TRUE(QFile::link(loop, loop));
    const auto systems = [](int e) { return QString::fromLocal8Bit(std::strerror(e)); };
    const struct {
        const char* name;
        QString path;
        WriteFailure failure;
        QString systemText;
    } cases[] = {
        {"a missing folder", dir.filePath(QStringLiteral("no/f.txt")), WriteFailure::NoFolder, systems(ENOENT)},
        {"a folder", dir.path(), WriteFailure::FolderInTheWay, systems(EISDIR)},
        {"a device", QStringLiteral("/dev/null"), WriteFailure::NotAPlainFile, QString()},
        {"a loop of links", loop, WriteFailure::LinkLoop, systems(ELOOP)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const platform::files::WriteResult r = platform::files::writeFileAtomically(c.path, "x");
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.failure, c.failure);
        EXPECT_EQ(r.systemText, c.systemText);
    }
    platform::files::AtomicFile cancelled(dir.filePath(QStringLiteral("c.txt")));
    ASSERT_TRUE(cancelled.write("x"));
    cancelled.cancel();
    EXPECT_EQ(cancelled.result().failure, WriteFailure::Cancelled);

    // Every system error the program has words for has its code; any other is Other, with
    // the system's words.
    const std::pair<int, WriteFailure> codes[] = {
        {ENOSPC, WriteFailure::DiskFull},      {EDQUOT, WriteFailure::QuotaUsedUp},   {EFBIG, WriteFailure::FileTooLarge},
        {EACCES, WriteFailure::PermissionDenied}, {EPERM, WriteFailure::PermissionDenied}, {EROFS, WriteFailure::ReadOnlyDisk},
        {ENOENT, WriteFailure::NoFolder},      {ENOTDIR, WriteFailure::NoFolder},     {EISDIR, WriteFailure::FolderInTheWay},
        {ENAMETOOLONG, WriteFailure::NameTooLong}, {EIO, WriteFailure::DiskError},    {EMFILE, WriteFailure::TooManyFiles},
        {ENFILE, WriteFailure::TooManyFiles},  {EBUSY, WriteFailure::FileInUse},      {ETXTBSY, WriteFailure::FileInUse},
        {ELOOP, WriteFailure::LinkLoop},       {platform::files::kNotAPlainFile, WriteFailure::NotAPlainFile},
        {platform::files::kOwnerNotKept, WriteFailure::OwnerNotKept}, {EXDEV, WriteFailure::Other},
    };
    for (const auto& [error, failure] : codes) {
        EXPECT_EQ(platform::files::writeFailureOf(error), failure) << error;
        EXPECT_EQ(platform::files::systemErrorText(error), error > 0 ? systems(error) : QString()) << error;
    }
}

// A replaced file keeps its owner, group and mode; the temporary file has them from the
// moment it is opened, before a byte is in it.
TEST(AtomicFile, ReplacementKeepsOwnerGroupAndMode)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to make a file of another owner";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("shared.txt"));
    const QByteArray name = path.toLocal8Bit();
    ASSERT_TRUE(writeBytes(path, "old"));
    ASSERT_EQ(::chown(name.constData(), kNobody, kNobody), 0);
    ASSERT_EQ(::chmod(name.constData(), 0640), 0);
    const mode_t oldMask = ::umask(0);  // a temporary file made with 0666 would show it
    {
        platform::files::AtomicFile file(path);
        ASSERT_TRUE(file.open()) << file.reason().toStdString();
        QStringList names = entriesOf(dir.path());
        names.removeAll(QStringLiteral("shared.txt"));
        ASSERT_EQ(names.size(), 1);
        struct stat temp {};
        ASSERT_EQ(::stat(dir.filePath(names[0]).toLocal8Bit().constData(), &temp), 0);
        EXPECT_EQ(temp.st_mode & 07777, 0640u);
        EXPECT_EQ(temp.st_uid, kNobody);
        EXPECT_EQ(temp.st_gid, kNobody);
        ASSERT_TRUE(file.write("new"));
        ASSERT_TRUE(file.commit()) << file.reason().toStdString();
    }
    ::umask(oldMask);
    struct stat st {};
    ASSERT_EQ(::stat(name.constData(), &st), 0);
    EXPECT_EQ(st.st_uid, kNobody);
    EXPECT_EQ(st.st_gid, kNobody);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(readBytes(path), "new");
}

// As root the system lets a read-only file be written, and so does the program: root's
// plain write would replace its bytes too. The mode stays read-only.
TEST(AtomicFile, RootReplacesAReadOnlyFileAsItsPlainWriteWould)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "about root";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ro.txt"));
    ASSERT_TRUE(writeBytes(path, "old"));
    ASSERT_EQ(::chmod(path.toLocal8Bit().constData(), 0444), 0);
    const platform::files::WriteResult r = platform::files::writeFileAtomically(path, "new");
    ASSERT_TRUE(r.ok) << r.reason.toStdString();
    EXPECT_EQ(readBytes(path), "new");
    struct stat st {};
    ASSERT_EQ(::stat(path.toLocal8Bit().constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0444u);
}

// What is not a plain file is never replaced by one: a device (the write runs as nobody,
// who may not make files in /dev, so nothing there can change), a folder, a link loop.
TEST(AtomicFile, NoPlainFileIsRefusedUntouched)
{
    const ChildOutcome device = inChild(
        [] {
            if (::geteuid() == 0) {
                [[maybe_unused]] const int g = ::setgid(kNobody);
                [[maybe_unused]] const int u = ::setuid(kNobody);
            }
        },
        [] { return fromResult(platform::files::writeFileAtomically(QStringLiteral("/dev/null"), "bytes")); });
    ASSERT_TRUE(device.ended.empty()) << device.ended;
    EXPECT_FALSE(device.written.ok);
    EXPECT_EQ(device.written.reason, QStringLiteral("/dev/null could not be written: it is no plain file (a device, a pipe or a socket)"));

    QTemporaryDir dir;
    const QString loop = dir.filePath(QStringLiteral("loop"));
    ASSERT_TRUE(QFile::link(QStringLiteral("loop"), loop));
    const platform::files::WriteResult r = platform::files::writeFileAtomically(loop, "x");
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.reason.contains(QLatin1String("the name is a loop of links"))) << r.reason.toStdString();
    EXPECT_EQ(QFile::symLinkTarget(loop), loop);
    EXPECT_EQ(entriesOf(dir.path()), QStringList{"loop"});
}

// A file with a second name is replaced under the name written: that name holds the new
// bytes and the other keeps the old file, as for every replacement that is written whole.
TEST(AtomicFile, AHardLinkedFileIsReplacedUnderTheNameWritten)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.txt"));
    const QString other = dir.filePath(QStringLiteral("b.txt"));
    ASSERT_TRUE(writeBytes(path, "old"));
    ASSERT_EQ(::link(path.toLocal8Bit().constData(), other.toLocal8Bit().constData()), 0);
    const platform::files::WriteResult r = platform::files::writeFileAtomically(path, "new");
    ASSERT_TRUE(r.ok) << r.reason.toStdString();
    EXPECT_EQ(readBytes(path), "new");
    EXPECT_EQ(readBytes(other), "old");
}

// The settings writer on a disk with room for a copy of the old file but not for the
// changed one says the disk is full, not only that the file cannot be written.
TEST(SettingsWriter, AFullDiskIsNamedWhenACopyOfTheOldFileStillFits)
{
    QTemporaryDir scratch;
    const QString folder = scratch.filePath(QStringLiteral("settings"));
    FullDisk disk(folder);
    if (!disk.mounted())
        GTEST_SKIP() << "a small file system cannot be mounted here (needs root)";
    const QString file = folder + QStringLiteral("/tovu.ini");
    const QByteArray old = "[Application]\r\n" + oldBytes();
    ASSERT_TRUE(writeBytes(file, old));
    ASSERT_TRUE(disk.fill(3 * 4096));  // one more copy of the old file fits, twice as much does not
    platform::settings::SettingsStore store(folder);
    try {
        store.saveSetting(QStringLiteral("tovu"), QStringLiteral("Application"), QStringLiteral("Notes"),
                          QString(16000, u'n'));
        ADD_FAILURE() << "reported success";
    } catch (const platform::settings::SettingsError& e) {
        EXPECT_TRUE(e.description().contains(QLatin1String("the disk is full"))) << e.description().toStdString();
        EXPECT_TRUE(e.description().contains(file)) << e.description().toStdString();
    }
    EXPECT_EQ(readBytes(file), old);
    EXPECT_EQ(entriesOf(folder), (QStringList{"filler", "tovu.ini"}));
}

// A replaced file keeps its access ACL: a user the ACL lets read the file still may.
TEST(AtomicFile, ReplacementKeepsTheAccessAcl)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("acl.txt"));
    const QByteArray name = path.toLocal8Bit();
    ASSERT_TRUE(writeBytes(path, "old"));
    // The system's ACL format: a version, then (tag, permissions, id) entries in tag order:
    // owner rw, user nobody r, group r, mask r, others nothing.
    QByteArray acl;
    const auto put = [&acl](quint32 v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            acl += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    put(2, 4);
    const quint32 entries[][3] = {{0x01, 6, 0xFFFFFFFF}, {0x02, 4, kNobody}, {0x04, 4, 0xFFFFFFFF}, {0x10, 4, 0xFFFFFFFF}, {0x20, 0, 0xFFFFFFFF}};
    for (const auto& e : entries) {
        put(e[0], 2);
        put(e[1], 2);
        put(e[2], 4);
    }
    if (::setxattr(name.constData(), "system.posix_acl_access", acl.constData(), static_cast<std::size_t>(acl.size()), 0) != 0)
        GTEST_SKIP() << "ACLs cannot be set here";
    const platform::files::WriteResult r = platform::files::writeFileAtomically(path, "new");
    ASSERT_TRUE(r.ok) << r.reason.toStdString();
    QByteArray kept(256, '\0');
    const ssize_t n = ::getxattr(name.constData(), "system.posix_acl_access", kept.data(), static_cast<std::size_t>(kept.size()));
    ASSERT_GT(n, 0) << "the ACL was lost";
    kept.resize(n);
    EXPECT_EQ(kept, acl);
    struct stat st {};
    ASSERT_EQ(::stat(name.constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}
