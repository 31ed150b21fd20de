// Files named from outside are read only when they are regular files within the bound: a
// pipe nobody writes, an endless device, a folder or a file past the bound is refused at once.
#include "platform/files/RegularFile.h"
#include "support/ResourceBounds.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace tovu::platform::files {
namespace {

TEST(RegularFileTest, OnlyRegularFilesWithinTheBoundAreRead)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString text = dir.filePath(QStringLiteral("text.txt"));
    const QString empty = dir.filePath(QStringLiteral("empty.txt"));
    const QString pipe = dir.filePath(QStringLiteral("pipe"));
    const QString large = dir.filePath(QStringLiteral("large.bin"));
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("abc");
        QFile e(empty);
        ASSERT_TRUE(e.open(QIODevice::WriteOnly));
        // Past the default bound, without taking the room: a sparse file.
        QFile l(large);
        ASSERT_TRUE(l.open(QIODevice::WriteOnly));
        ASSERT_TRUE(l.resize(kMaxReadFileBytes + 1));
    }
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);

    struct Case {
        const char* what;
        QString path;
        qint64 bound;
        std::optional<QByteArray> bytes;
        bool tooLarge;
    } cases[] = {
        {"a text file", text, kMaxReadFileBytes, QByteArray("abc"), false},
        {"an empty file", empty, kMaxReadFileBytes, QByteArray(), false},
        {"a file as large as the bound", text, 3, QByteArray("abc"), false},
        {"a file one byte past the bound", text, 2, std::nullopt, true},
        {"a file past the default bound", large, kMaxReadFileBytes, std::nullopt, true},
        {"a pipe nobody writes", pipe, kMaxReadFileBytes, std::nullopt, false},
        {"an endless device", QStringLiteral("/dev/zero"), kMaxReadFileBytes, std::nullopt, false},
        {"a folder", dir.path(), kMaxReadFileBytes, std::nullopt, false},
        {"a missing file", dir.filePath(QStringLiteral("missing")), kMaxReadFileBytes, std::nullopt, false},
        {"no name", QString(), kMaxReadFileBytes, std::nullopt, false},
    };
    for (const Case& c : cases) {
        const ReadResult read = readRegularFile(c.path, c.bound);
        EXPECT_EQ(read.bytes, c.bytes) << c.what;
        EXPECT_EQ(read.tooLarge, c.tooLarge) << c.what;
        EXPECT_EQ(read.reason.isEmpty(), c.bytes.has_value()) << c.what;
        if (!c.path.isEmpty() && !c.bytes) {
            EXPECT_TRUE(read.reason.contains(c.path)) << c.what << ": " << read.reason.toStdString();
        }
    }
}

// Files of a few sizes, each with its bytes.
struct SizedFiles {
    QTemporaryDir dir;
    std::vector<std::pair<QString, QByteArray>> files;

    SizedFiles()
    {
        for (const qint64 size : {qint64{0}, qint64{6 * 1024}, qint64{3 * 1024 * 1024 + 7}}) {
            QByteArray bytes(size, Qt::Uninitialized);
            for (qint64 i = 0; i < size; ++i)
                bytes[i] = static_cast<char>('a' + i % 26);
            const QString path = dir.filePath(QStringLiteral("file of %1 bytes").arg(size));
            QFile f(path);
            if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != size)
                ADD_FAILURE() << "cannot write " << path.toStdString();
            files.emplace_back(path, bytes);
        }
    }
};

// A file is read by its size: the bytes come back holding no more room than they need,
// whatever the bound of what may be read.
TEST(RegularFileTest, AFileIsReadByItsSizeNotByTheBound)
{
    const SizedFiles sized;
    for (const auto& [path, bytes] : sized.files) {
        const ReadResult read = readRegularFile(path);
        ASSERT_TRUE(read.bytes) << read.reason.toStdString();
        EXPECT_EQ(*read.bytes, bytes) << path.toStdString();
        EXPECT_LE(read.bytes->capacity(), bytes.size() + 16) << path.toStdString();
    }
}

// So a small file is read within a small address space (a 6 KB document once needed 512 MB).
TEST(RegularFileTest, ASmallFileIsReadWithinASmallAddressSpace)
{
    if (tovu::testing::kAddressSanitizer)
        GTEST_SKIP() << tovu::testing::kNoAddressLimitUnderSanitizer;
    const SizedFiles sized;
    for (const auto& [path, bytes] : sized.files) {
        const auto run = tovu::testing::runWithinAddressSpace(64LL << 20, [&] { return readRegularFile(path).bytes == bytes; });
        EXPECT_TRUE(run.finished) << path.toStdString() << ": " << run.failure;
    }
}

// A file that holds more than its size said when it was opened (it grew, or it is one of
// the kernel's files, whose size reads 0) is read to its end, and never past the bound.
TEST(RegularFileTest, AFileHoldingMoreThanItsSizeSaidIsReadWithinTheBound)
{
    const QString path = QStringLiteral("/proc/self/status");
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    ASSERT_TRUE(S_ISREG(info.st_mode));
    ASSERT_EQ(info.st_size, 0);

    const ReadResult whole = readRegularFile(path);
    ASSERT_TRUE(whole.bytes) << whole.reason.toStdString();
    EXPECT_TRUE(whole.bytes->startsWith("Name:")) << whole.bytes->left(40).constData();
    EXPECT_TRUE(whole.bytes->contains("\nVmSize:"));

    for (const qint64 bound : {qint64{0}, qint64{10}, whole.bytes->size() / 2}) {
        const ReadResult read = readRegularFile(path, bound);
        EXPECT_FALSE(read.bytes) << bound;
        EXPECT_TRUE(read.tooLarge) << bound;
        EXPECT_TRUE(read.reason.contains(path)) << read.reason.toStdString();
    }
}

}  // namespace
}  // namespace tovu::platform::files
