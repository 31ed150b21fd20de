// Files named from outside are read only when they are regular files within the bound: a
// pipe nobody writes, an endless device, a folder or a file past the bound is refused at once.
#include "platform/files/RegularFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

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

}  // namespace
}  // namespace tovu::platform::files
