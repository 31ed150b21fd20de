// Picture files saved whole and loaded back only when they are pictures' files: a pipe, an
// endless device, a folder or a file past the bound put in a picture's place is refused at
// once, never waited on nor read without end.
#include "platform/metafile/MetafileFile.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

using namespace tovu::platform::metafile;

TEST(MetafileFile, OnlyAPictureFileWithinTheBoundIsLoaded)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString picture = dir.filePath(QStringLiteral("MetaTest.emf"));
    ASSERT_TRUE(saveMetafile(picture, QByteArray("picture bytes")));
    const QString pipe = dir.filePath(QStringLiteral("pipe.emf"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString large = dir.filePath(QStringLiteral("large.emf"));
    {
        QFile f(large);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(kMaxMetafileBytes + 1));  // sparse: past the bound without taking the room
    }
    struct Case {
        const char* what;
        QString path;
        std::optional<QByteArray> bytes;
    } const cases[] = {
        {"the picture", picture, QByteArray("picture bytes")},
        {"a pipe nobody writes", pipe, std::nullopt},
        {"an endless device", QStringLiteral("/dev/zero"), std::nullopt},
        {"a folder", dir.path(), std::nullopt},
        {"a file past the bound", large, std::nullopt},
        {"a missing file", dir.filePath(QStringLiteral("missing.emf")), std::nullopt},
    };
    for (const Case& c : cases) {
        QElapsedTimer timer;
        timer.start();
        EXPECT_EQ(loadMetafile(c.path), c.bytes) << c.what;
        EXPECT_LT(timer.elapsed(), 1000) << c.what;
    }
}
