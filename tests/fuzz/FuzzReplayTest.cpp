// The inputs the fuzz targets found faults with, kept under tests/fixtures/fuzz/<target>/,
// replayed through the same entry functions: each returns within generous bounds of time
// and memory with no broken promise, and with the outcome its side file (<input>.outcome)
// documents. The folder pending/ holds inputs whose fixes have not landed yet; it is not
// replayed unless TOVU_FUZZ_REPLAY_PENDING is set (then alone, to see which a fix has
// settled). Beside them, the targets' own seeds go all the way, and empty and foreign
// input stops where it should: the outcomes the kept inputs are held to mean what they say.
#include "fuzz/FuzzTargets.h"
#include "fuzz/Seeds.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <cctype>
#include <sys/resource.h>
#include <map>
#include <set>
#include <ostream>
#include <string>

namespace tovu::fuzz {
namespace {

constexpr qint64 kBoundMs = 10000;       // the fuzz runs' own timeout per input
constexpr long kBoundKb = 1024 * 1024;   // a gigabyte more at the peak, half the fuzz runs' limit

struct KeptInput {
    std::string target;
    QString path;
};

void PrintTo(const KeptInput& in, std::ostream* os)
{
    *os << in.target << " " << in.path.toStdString();
}

const FuzzTarget& targetNamed(const std::string& name)
{
    for (const FuzzTarget& t : fuzzTargets())
        if (name == t.name)
            return t;
    throw std::out_of_range("no fuzz target " + name);
}

// The kept inputs; with TOVU_FUZZ_REPLAY_PENDING set, those of pending/ instead.
std::vector<KeptInput> keptInputs()
{
    const QString folder = qEnvironmentVariableIsSet("TOVU_FUZZ_REPLAY_PENDING") ? QStringLiteral("/fuzz/pending/")
                                                                                : QStringLiteral("/fuzz/");
    std::vector<KeptInput> out;
    for (const FuzzTarget& t : fuzzTargets()) {
        const QDir dir(QStringLiteral(TOVU_FIXTURES_DIR) + folder + QLatin1String(t.name));
        for (const QString& name : dir.entryList(QDir::Files, QDir::Name))
            if (!name.endsWith(QLatin1String(".outcome")))
                out.push_back({t.name, dir.filePath(name)});
    }
    return out;
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct Timed {
    FuzzOutcome result;
    qint64 ms = 0;
    long peakGrowthKb = 0;  // how far the process's peak memory rose while it ran
};

long peakKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

Timed run(const FuzzTarget& target, const QByteArray& bytes)
{
    const long peakBefore = peakKb();
    QElapsedTimer timer;
    timer.start();
    Timed t;
    try {
        t.result = target.entry(reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size()));
    } catch (const std::exception& e) {
        t.result.fault = std::string("an exception left the reader: ") + e.what();
    }
    t.ms = timer.elapsed();
    t.peakGrowthKb = peakKb() - peakBefore;
    return t;
}

class KeptInputReplay : public ::testing::TestWithParam<KeptInput> {};

TEST_P(KeptInputReplay, ReturnsInTimeWithItsOutcome)
{
    const KeptInput& in = GetParam();
    const QByteArray bytes = fileBytes(in.path);
    const Timed t = run(targetNamed(in.target), bytes);
    EXPECT_EQ(t.result.fault, "");
    EXPECT_LT(t.ms, kBoundMs);
    EXPECT_LT(t.peakGrowthKb, kBoundKb);
    const QString outcomeFile = in.path + QStringLiteral(".outcome");
    if (QFile::exists(outcomeFile)) {
        EXPECT_EQ(t.result.outcome, fileBytes(outcomeFile).trimmed().toStdString());
    }
}

std::string caseName(const ::testing::TestParamInfo<KeptInput>& info)
{
    std::string name = info.param.target + "_" + QFileInfo(info.param.path).fileName().toStdString();
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Kept, KeptInputReplay, ::testing::ValuesIn(keptInputs()), caseName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(KeptInputReplay);

// What a sound input of each format comes to (a picture: played by the program's player,
// or drawn through the general converter).
const std::map<std::string, std::set<std::string>> kSoundOutcome = {
    {"items", {"read"}}, {"docx_open_save", {"saved"}},          {"docx_layout", {"laid out"}},
    {"xlsx", {"read"}},  {"emf", {"played", "converted"}}, {"zip", {"read"}},
    {"edits", {"played"}},
};

TEST(FuzzTargetSeeds, EverySeedGoesAllTheWay)
{
    for (const FuzzTarget& target : fuzzTargets()) {
        const std::vector<Seed> seeds = seedsFor(QString::fromLatin1(target.name));
        EXPECT_GE(seeds.size(), 2u) << target.name;
        for (const Seed& seed : seeds) {
            SCOPED_TRACE(std::string(target.name) + " " + seed.name.toStdString());
            const Timed t = run(target, seed.bytes);
            EXPECT_EQ(t.result.fault, "");
            // A cut package is refused, or read for what is left of it.
            EXPECT_TRUE(kSoundOutcome.at(target.name).count(t.result.outcome) || (!seed.whole && t.result.outcome == "refused"))
                << t.result.outcome;
        }
    }
}

// Input each target must stop at, and where: nothing, an empty package, a picture's
// header alone, a saved-items file without a record, the text of a document.
TEST(FuzzTargetSeeds, ForeignInputStopsWhereItShould)
{
    const QByteArray emptyZip = QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0');
    const QByteArray emfHeaderOnly = seedsFor(QStringLiteral("emf")).back().bytes.left(88);
    const QByteArray noRecord = "NN,notes before any header\r\nGN,42\r\n";
    const QByteArray plainText = "A document of plain text.\r\n";
    struct Case {
        const char* target;
        QByteArray input;
        const char* outcome;
    };
    const Case cases[] = {
        {"items", QByteArray(), "refused"},       {"items", noRecord, "refused"},
        {"items", emptyZip, "refused"},           {"docx_open_save", QByteArray(), "refused"},
        {"docx_open_save", emptyZip, "refused"},  {"docx_open_save", plainText, "refused"},
        {"docx_layout", emptyZip, "refused"},     {"docx_layout", plainText, "refused"},
        {"xlsx", QByteArray(), "refused"},        {"xlsx", emptyZip, "refused"},
        {"emf", QByteArray(), "refused"},         {"emf", emfHeaderOnly, "refused"},
        {"emf", plainText, "refused"},            {"zip", plainText, "refused"},
        {"zip", emptyZip, "read"},        {"edits", QByteArray(), "played"},
    };
    for (const Case& c : cases) {
        const Timed t = run(targetNamed(c.target), c.input);
        EXPECT_EQ(t.result.fault, "") << c.target << " " << c.input.left(20).toStdString();
        EXPECT_EQ(t.result.outcome, c.outcome) << c.target << " " << c.input.left(20).toStdString();
    }
}

} // namespace
} // namespace tovu::fuzz
