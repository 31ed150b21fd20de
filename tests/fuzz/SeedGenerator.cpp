// Writes the seed corpus of every fuzz target: tovu_fuzz_seeds FOLDER makes FOLDER/<target>/
// with the target's seeds, and FOLDER/items.dict, the saved-items file's keys.
#include "fuzz/FuzzTargets.h"
#include "fuzz/Seeds.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <cstdio>

namespace {

// Writes the whole array or reports failure. Truncate makes a rerun replace an older seed of the
// same name instead of leaving its old tail behind.
bool write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char** argv)
{
    // The offscreen platform is used only when the caller set none, so the tool runs without a
    // display while a chosen platform is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    int written = 0;
    for (const tovu::fuzz::FuzzTarget& target : tovu::fuzz::fuzzTargets()) {
        const QString name = QString::fromLatin1(target.name);
        // mkpath also succeeds when the folder already exists, so rerunning into the same FOLDER
        // works.
        if (!out.mkpath(name)) {
            std::fprintf(stderr, "cannot make %s\n", qPrintable(out.filePath(name)));
            return 1;
        }
        for (const tovu::fuzz::Seed& seed : tovu::fuzz::seedsFor(name)) {
            if (!write(out.filePath(name + QLatin1Char('/') + seed.name), seed.bytes)) {
                std::fprintf(stderr, "cannot write the seed %s of %s\n", qPrintable(seed.name), target.name);
                return 1;
            }
            ++written;
        }
    }
    // The dictionary is written once, after every target's seeds.
    if (!write(out.filePath(QStringLiteral("items.dict")), tovu::fuzz::itemFileDictionary())) {
        std::fprintf(stderr, "cannot write items.dict\n");
        return 1;
    }
    // The count covers the seeds only, not the dictionary.
    std::printf("%d seeds in %s\n", written, argv[1]);
    return 0;
}
