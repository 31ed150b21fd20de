#include "platform/zip/CompressedPart.h"
#include "platform/zip/PartNames.h"
#include "platform/zip/PartText.h"
#include "platform/zip/ZipArchive.h"
#include "platform/zip/ZipError.h"
#include "support/HostilePackages.h"
#include "support/ResourceBounds.h"
#include "support/TinyPackages.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tovu::platform::zip {
namespace {

QByteArray text(int n, char seed)
{
    QByteArray out;
    for (int i = 0; i < n; ++i)
        out += QByteArray("<w:p><w:r><w:t>") + QByteArray::number(i * 7 + seed) + "</w:t></w:r></w:p>";
    return out;
}

TEST(ZipArchiveTest, PartsGivenAsBytesOrCompressedComeBackAsTheyWere)
{
    const QByteArray plain = text(2000, 'a');
    const CompressedPart kept = compressPart(text(500, 'b'));
    const CompressedPart empty = compressPart(QByteArray());
    ZipWriter writer;
    writer.add(QStringLiteral("[Content_Types].xml"), QByteArray("<Types/>"));
    writer.add(QStringLiteral("word/document.xml"), plain);
    writer.add(QStringLiteral("word/media/kept.xml"), kept);
    writer.add(QStringLiteral("word/empty.xml"), empty);
    const QByteArray package = writer.finish();

    ZipReader reader(package);
    EXPECT_EQ(reader.names(), (QStringList{QStringLiteral("[Content_Types].xml"), QStringLiteral("word/document.xml"),
                                           QStringLiteral("word/media/kept.xml"), QStringLiteral("word/empty.xml")}));
    EXPECT_EQ(reader.read(QStringLiteral("word/document.xml")), plain);
    EXPECT_EQ(reader.read(QStringLiteral("word/media/kept.xml")), text(500, 'b'));
    EXPECT_TRUE(reader.read(QStringLiteral("word/empty.xml")).isEmpty());
    // The compressed bytes went in as they were, not compressed again.
    EXPECT_TRUE(package.contains(kept.deflated));

    // An independent reader agrees (sizes, CRCs, the data).
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("p.zip")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(package);
    f.close();
    QProcess unzip;
    unzip.start(QStringLiteral("/usr/bin/python3"),
                {QStringLiteral("-c"), QStringLiteral("import sys,zipfile; z=zipfile.ZipFile(sys.argv[1]); "
                                                      "sys.exit(1 if z.testzip() else 0)"),
                 f.fileName()});
    ASSERT_TRUE(unzip.waitForFinished(30000));
    EXPECT_EQ(unzip.exitCode(), 0) << unzip.readAllStandardError().constData();
}

TEST(ZipArchiveTest, AGrowingPartFinishesToWhatItWasFedWhateverTheTail)
{
    GrowingPart part;
    QByteArray all;
    for (int round = 0; round < 5; ++round) {
        // Each finish leaves the settled text as it was: finishing twice gives the same.
        const QByteArray tail = text(round * 30 + 1, 't');
        const CompressedPart once = part.finish(tail);
        const CompressedPart again = part.finish(tail);
        EXPECT_EQ(inflatePart(once), all + tail) << round;
        EXPECT_EQ(once.deflated, again.deflated) << round;
        EXPECT_EQ(once.size, all.size() + tail.size());
        EXPECT_EQ(once.crc, compressPart(all + tail).crc);
        const QByteArray settled = text(round * 400, static_cast<char>('a' + round));
        part.settle(settled);
        all += settled;
    }
    EXPECT_EQ(part.settledSize(), all.size());
    EXPECT_EQ(inflatePart(part.finish(QByteArray())), all);
}

// A compressed part holds its bytes and no spare room: a save keeps every part of the
// package compressed for the next one, so spare room would be kept once per part.
TEST(ZipArchiveTest, ACompressedPartKeepsNoRoomBeyondItsBytes)
{
    QByteArray noise(70 * 1024, Qt::Uninitialized);  // past one step of the compressor's output
    QRandomGenerator random(34);
    for (char& c : noise)
        c = static_cast<char>(random.bounded(256));
    struct Case {
        const char* what;
        QByteArray data;
    } const cases[] = {
        {"nothing", QByteArray()},
        {"a tiny part", QByteArray("<x>1</x>")},
        {"a small part", text(100, 's')},
        {"a part that does not compress", noise},
        {"a large part", text(40000, 'l')},
    };
    constexpr qsizetype kSlack = 16;
    for (const Case& c : cases) {
        const CompressedPart part = compressPart(c.data);
        EXPECT_EQ(inflatePart(part), c.data) << c.what;
        EXPECT_LE(part.deflated.capacity(), part.deflated.size() + kSlack) << c.what;

        GrowingPart growing;
        growing.settle(c.data);
        const CompressedPart finished = growing.finish(c.data);
        EXPECT_EQ(inflatePart(finished), c.data + c.data) << c.what;
        EXPECT_LE(finished.deflated.capacity(), finished.deflated.size() + kSlack) << c.what;
    }
}

// A document of 100 000 tiny parts (about 11 MB packed) is saved within an address space
// in proportion to it: every part compressed and kept for the next save, the package built.
TEST(ZipArchiveTest, ManyTinyPartsAreSavedWithinAnAddressSpaceInProportion)
{
    if (tovu::testing::kAddressSanitizer)
        GTEST_SKIP() << tovu::testing::kNoAddressLimitUnderSanitizer;
    constexpr int kParts = 100000;
    const auto run = tovu::testing::runWithinAddressSpace(256LL << 20, [] {
        std::vector<std::pair<QString, CompressedPart>> kept;
        kept.reserve(kParts);
        for (int i = 0; i < kParts; ++i)
            kept.emplace_back(QStringLiteral("word/custom/item%1.xml").arg(i),
                              compressPart(QByteArray("<x>") + QByteArray::number(i) + "</x>"));
        ZipWriter writer;
        for (const auto& [name, part] : kept)
            writer.add(name, part);
        const QByteArray package = writer.finish();
        const ZipReader reader(package);
        return reader.names().size() == kParts &&
               reader.read(QStringLiteral("word/custom/item99999.xml")) == QByteArray("<x>99999</x>");
    });
    EXPECT_TRUE(run.finished) << run.failure;
}

// An entry is handed out as the package holds it, to be copied into another package
// without being unpacked: deflated entries as their compressed bytes, others not at all.
TEST(ZipArchiveTest, DeflatedEntriesComeOutAsThePackageHoldsThem)
{
    QTemporaryDir dir;
    const QString made = dir.filePath(QStringLiteral("made.zip"));
    // A package of another maker's: one entry deflated, one stored.
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QStringLiteral("import sys,zipfile; z=zipfile.ZipFile(sys.argv[1],'w'); "
                                                       "z.writestr('deflated.xml', sys.argv[2], zipfile.ZIP_DEFLATED); "
                                                       "z.writestr('stored.bin', sys.argv[2], zipfile.ZIP_STORED); z.close()"),
                  made, QString::fromLatin1(text(300, 's'))});
    ASSERT_TRUE(python.waitForFinished(30000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().constData();
    QFile f(made);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const ZipReader reader(f.readAll());

    const std::optional<CompressedPart> deflated = reader.readCompressed(QStringLiteral("deflated.xml"));
    ASSERT_TRUE(deflated);
    EXPECT_EQ(deflated->size, text(300, 's').size());
    EXPECT_EQ(inflatePart(*deflated), text(300, 's'));
    EXPECT_FALSE(reader.readCompressed(QStringLiteral("stored.bin")));
    EXPECT_EQ(reader.read(QStringLiteral("stored.bin")), text(300, 's'));
    EXPECT_THROW(reader.readCompressed(QStringLiteral("missing.xml")), ZipError);

    // Copied into a package of ours, it is the same entry there.
    ZipWriter writer;
    writer.add(QStringLiteral("copied.xml"), *deflated);
    const QByteArray copied = writer.finish();
    EXPECT_TRUE(copied.contains(deflated->deflated));
    EXPECT_EQ(ZipReader(copied).read(QStringLiteral("copied.xml")), text(300, 's'));
}

TEST(ZipArchiveTest, DamagedPackagesAndPartsAreRefused)
{
    ZipWriter writer;
    writer.add(QStringLiteral("big.xml"), QByteArray(5000, 'x'));
    writer.add(QStringLiteral("small.xml"), QByteArray("<a/>"));
    const QByteArray package = writer.finish();
    EXPECT_THROW(ZipReader(package.left(package.size() / 2)), ZipError);
    EXPECT_THROW(ZipReader(QByteArray("not a package")), ZipError);
    ZipReader limited(package, 4096);
    EXPECT_THROW(limited.read(QStringLiteral("big.xml")), ZipError);
    EXPECT_THROW(limited.read(QStringLiteral("missing.xml")), ZipError);
    EXPECT_EQ(limited.read(QStringLiteral("small.xml")), QByteArray("<a/>"));

    CompressedPart bad = compressPart(QByteArray("some text to keep"));
    bad.crc ^= 1;
    EXPECT_THROW(inflatePart(bad), ZipError);
}

// A save checks the package it has just written as the reader would read it, from the
// entries it was built from: names in the package's order, sizes, parts and their bounds
// answer as from the package's bytes, and a part whose bytes do not make what its entry
// states is refused.
TEST(ZipArchiveTest, APackageReadFromItsWriterAnswersAsItsBytesDo)
{
    CompressedPart damaged = compressPart(text(50, 'd'));
    damaged.crc ^= 1;
    CompressedPart cut = compressPart(text(50, 'c'));
    cut.size += 1;
    ZipWriter writer;
    writer.add(QStringLiteral("[Content_Types].xml"), QByteArray("<Types/>"));
    writer.add(QStringLiteral("word/document.xml"), text(2000, 'a'));
    writer.add(QStringLiteral("word/media/a.png"), QByteArray(10000, 'p'));
    writer.add(QStringLiteral("word/document.xml"), text(100, 'b'));  // replaces the first, in its place
    writer.add(QStringLiteral("word/damaged.xml"), damaged);
    writer.add(QStringLiteral("word/cut.xml"), cut);
    const QByteArray package = writer.finish();
    const ZipReader fromBytes(package, 4096);
    const ZipReader fromWriter(writer, 4096);

    EXPECT_EQ(fromWriter.names(), fromBytes.names());
    EXPECT_EQ(fromWriter.names().at(1), QStringLiteral("word/document.xml"));
    for (const QString& name : fromBytes.names()) {
        EXPECT_TRUE(fromWriter.contains(name)) << name.toStdString();
        EXPECT_EQ(fromWriter.size(name), fromBytes.size(name)) << name.toStdString();
        const auto copied = [&](const ZipReader& reader) {
            try {
                return reader.readCompressed(name)->deflated;
            } catch (const ZipError& e) {
                return QByteArray("refused: ") + e.description().toUtf8();
            }
        };
        EXPECT_EQ(copied(fromWriter), copied(fromBytes)) << name.toStdString();
    }
    EXPECT_EQ(fromWriter.read(QStringLiteral("word/document.xml")), text(100, 'b'));
    EXPECT_EQ(fromWriter.read(QStringLiteral("[Content_Types].xml")), fromBytes.read(QStringLiteral("[Content_Types].xml")));
    EXPECT_EQ(fromWriter.size(QStringLiteral("missing.xml")), -1);
    EXPECT_FALSE(fromWriter.contains(QStringLiteral("missing.xml")));
    for (const char* refused : {"word/media/a.png", "word/cut.xml", "missing.xml"}) {
        EXPECT_THROW(fromBytes.read(QLatin1String(refused)), ZipError) << refused;
        EXPECT_THROW(fromWriter.read(QLatin1String(refused)), ZipError) << refused;
    }
    // Its checksum is checked too, and so is a part's to be copied compressed.
    EXPECT_THROW(fromWriter.read(QStringLiteral("word/damaged.xml")), ZipError);
    for (const char* refused : {"word/damaged.xml", "word/cut.xml", "missing.xml"})
        EXPECT_THROW(fromWriter.readCompressed(QLatin1String(refused)), ZipError) << refused;
}

// A package of more entries than any document holds is refused at once, from the count its
// end record declares, before its directory is read (a few megabytes can declare a million
// parts, and reading their directory took seconds and hundreds of megabytes). Up to the
// bound it opens, and its parts are found by name in constant time.
TEST(ZipArchiveTest, APackageOfMoreEntriesThanTheBoundIsRefusedAtOnce)
{
    const CompressedPart empty = compressPart(QByteArray());
    const auto package = [&](qint64 entries) {
        ZipWriter writer;
        for (qint64 i = 0; i < entries; ++i)
            writer.add(QString::number(i, 36), empty);
        const QByteArray bytes = writer.finish();
        // Read from its writer's entries, it is held to the same bound.
        if (entries > ZipReader::kMaxEntries)
            EXPECT_THROW(ZipReader{writer}, ZipError);
        else
            EXPECT_EQ(ZipReader{writer}.names().size(), entries);
        return bytes;
    };
    for (const qint64 entries : {qint64{3}, ZipReader::kMaxEntries}) {
        const QByteArray bytes = package(entries);
        const ZipReader reader(bytes);
        EXPECT_EQ(reader.names().size(), entries);
        EXPECT_TRUE(reader.contains(QString::number(entries - 1, 36)));
        EXPECT_FALSE(reader.contains(QString::number(entries, 36)));
    }
    const QByteArray past = package(ZipReader::kMaxEntries + 1);
    const tovu::testing::CpuTimer timer;
    try {
        ZipReader{past};
        ADD_FAILURE() << "opened";
    } catch (const ZipError& e) {
        EXPECT_TRUE(e.description().contains(QString::number(ZipReader::kMaxEntries))) << e.description().toStdString();
    }
    EXPECT_LT(timer.elapsed(), 100);
}

// The end records of a package say where the rest of it stands; a package of a few bytes
// can say anything. Each is refused with a reason or read, never read outside its bytes,
// whatever offset its records state and however short it is.
TEST(ZipArchiveTest, PackagesOfAFewBytesAreRefusedWithoutReadingOutsideThem)
{
    namespace tiny = tovu::testing::tiny;
    struct Case {
        const char* what;
        QByteArray bytes;
        const char* entry;  // nullptr: refused
    } const cases[] = {
        {"nothing", QByteArray(), nullptr},
        {"an end record cut short", tiny::endRecord(0, 0, 0).left(21), nullptr},
        {"42 bytes: a locator pointing past the end, then an end record", tiny::locatorThenEnd(42), nullptr},
        {"42 bytes: a locator pointing far away, then an end record", tiny::locatorThenEnd(quint64{1} << 40), nullptr},
        {"42 bytes: a locator pointing at the last byte", tiny::locatorThenEnd(41), nullptr},
        {"42 bytes: a locator pointing at itself", tiny::locatorThenEnd(0), nullptr},
        {"55 bytes: a local header cut short, a locator pointing past the end, an end record",
         tiny::locatorThenEnd(55, tiny::localHeaderStart(13)), nullptr},
        {"55 bytes: a local header cut short, a locator pointing far away, an end record",
         tiny::locatorThenEnd(quint64{1} << 40, tiny::localHeaderStart(13)), nullptr},
        {"56 bytes: a local header cut short, a locator pointing at the start, an end record",
         tiny::locatorThenEnd(0, tiny::localHeaderStart(14)), nullptr},
        {"the zip64 records pointing at each other",
         tiny::zip64EndRecord(0xFFFFFFFF, 0, 0) + tiny::zip64Locator(0) + tiny::endRecord(0xFFFF, 0xFFFFFFFF, 0xFFFFFFFF), nullptr},
        {"one entry ended by the zip64 records", tiny::storedZip64Package(), "a.txt"},
    };
    for (const Case& c : cases) {
        try {
            const ZipReader reader(c.bytes);
            ASSERT_NE(c.entry, nullptr) << c.what << ": read";
            EXPECT_EQ(reader.read(QLatin1String(c.entry)), QByteArray("x")) << c.what;
        } catch (const ZipError& e) {
            EXPECT_EQ(c.entry, nullptr) << c.what << ": " << e.description().toStdString();
            EXPECT_FALSE(e.description().isEmpty()) << c.what;
        }
    }
}

// Every cut of a package, from 0 bytes up, its start or its end kept: refused with a
// reason unless it is the whole package.
TEST(ZipArchiveTest, EveryCutOfAPackageIsRefusedWithAReason)
{
    ZipWriter writer;
    writer.add(QStringLiteral("a.txt"), QByteArray("x"));
    for (const QByteArray& package : {writer.finish(), tovu::testing::tiny::storedZip64Package()}) {
        for (const QByteArray& cut : tovu::testing::tiny::cutsOf(package, package.size() - 1)) {
            try {
                ZipReader{cut};
                ADD_FAILURE() << cut.size() << " bytes of " << package.size() << " read";
            } catch (const ZipError& e) {
                EXPECT_FALSE(e.description().isEmpty()) << cut.size();
            }
        }
        EXPECT_EQ(ZipReader(package).read(QStringLiteral("a.txt")), QByteArray("x"));
    }
}

// A part unpacks to no more than its compressed bytes make: a package of a few dozen bytes
// stating a part of 200 MB is refused when the part is read, without taking room for what
// it states.
TEST(ZipArchiveTest, APartStatingMoreThanItsBytesMakeIsRefusedWithoutRoomForIt)
{
    if (tovu::testing::kAddressSanitizer)
        GTEST_SKIP() << tovu::testing::kNoAddressLimitUnderSanitizer;
    const CompressedPart x = compressPart(QByteArray("x"));
    constexpr quint32 kStated = 200u << 20;
    for (const bool zip64 : {false, true}) {
        const QByteArray package = tovu::testing::tiny::oneEntryPackage("a.txt", 8, x.deflated, kStated, x.crc, zip64);
        const auto run = tovu::testing::runWithinAddressSpace(64LL << 20, [&] {
            const ZipReader reader(package);
            if (reader.size(QStringLiteral("a.txt")) != kStated)
                return false;
            try {
                reader.read(QStringLiteral("a.txt"));
                return false;
            } catch (const ZipError& e) {
                return !e.description().isEmpty();
            }
        });
        EXPECT_TRUE(run.finished) << package.size() << " bytes, zip64 " << zip64 << ": " << run.failure;
    }
}

// Relationship targets resolve against the folder of the part that holds them and never
// leave the package, however many ".." they hold.
TEST(ZipArchiveTest, RelationshipTargetsResolveInsideThePackageOrAreRefused)
{
    struct Case {
        const char* source;
        const char* target;
        const char* part;  // nullptr: refused
    } cases[] = {
        {"word/document.xml", "media/image1.png", "word/media/image1.png"},
        {"word/document.xml", "../customXml/item1.xml", "customXml/item1.xml"},
        {"word/document.xml", "./styles.xml", "word/styles.xml"},
        {"word/document.xml", "/docProps/core.xml", "docProps/core.xml"},
        {"", "word/document.xml", "word/document.xml"},
        {"xl/worksheets/sheet1.xml", "../../xl//sharedStrings.xml", "xl/sharedStrings.xml"},
        {"word/document.xml", "a/../../b.xml", "b.xml"},
        {"word/document.xml", "../../../../../etc/passwd", nullptr},
        {"word/document.xml", "../../x.xml", nullptr},
        {"", "../word/document.xml", nullptr},
        {"word/document.xml", "/../etc/passwd", nullptr},
        {"word/document.xml", "media/../../../x.xml", nullptr},
    };
    for (const Case& c : cases) {
        const QString source = QLatin1String(c.source), target = QLatin1String(c.target);
        if (c.part)
            EXPECT_EQ(resolvePartName(source, target), QLatin1String(c.part)) << c.source << " " << c.target;
        else
            EXPECT_THROW(resolvePartName(source, target), ZipError) << c.source << " " << c.target;
    }
}

// What an XML part can carry: pairs of surrogates and the blanks XML allows stay, the other
// control characters and the non-characters go, a lone surrogate becomes U+FFFD.
TEST(ZipArchiveTest, TextForXmlPartsKeepsWhatXmlCanCarry)
{
    const QString emoji = QStringLiteral("\U0001F600");
    const QChar high(0xD83D), low(0xDE00), replacement(QChar::ReplacementCharacter);
    struct Case {
        QString text, carried;
    } cases[] = {
        {QStringLiteral("plain \u00e9 \u4e2d"), QStringLiteral("plain \u00e9 \u4e2d")},
        {QStringLiteral("a\tb\nc\rd"), QStringLiteral("a\tb\nc\rd")},
        {QStringLiteral("a") + emoji + QStringLiteral("b"), QStringLiteral("a") + emoji + QStringLiteral("b")},
        {QStringLiteral("\x01x\x1f\x0b\x0c") + QChar(0), QStringLiteral("x")},
        {QString(high) + QStringLiteral("x"), QString(replacement) + QStringLiteral("x")},
        {QStringLiteral("x") + low, QStringLiteral("x") + replacement},
        {QString(low) + high, QString(replacement) + replacement},
        {QStringLiteral("x") + high, QStringLiteral("x") + replacement},
        {QStringLiteral("a") + QChar(0xFFFE) + QChar(0xFFFF) + QStringLiteral("b"), QStringLiteral("ab")},
        {QString(), QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(xmlText(c.text), c.carried) << c.text.toStdString();
}

// Entries whose names leave the package wherever it is unpacked are refused with the
// package: a save would carry them on.
TEST(ZipArchiveTest, EntriesNamedOutsideThePackageAreRefused)
{
    struct Case {
        const char* name;
        bool inside;
    } cases[] = {
        {"word/document.xml", true},  {"[Content_Types].xml", true}, {"word\\media\\a.png", true},
        {"a..b/c..xml", true},        {"../evil.xml", false},        {"word/../../evil.xml", false},
        {"/etc/passwd", false},       {"\\evil.xml", false},         {"word\\..\\..\\evil.xml", false},
        {"C:/evil.xml", false},       {"..", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(staysInsidePackage(QLatin1String(c.name)), c.inside) << c.name;
        ZipWriter writer;
        writer.add(QStringLiteral("[Content_Types].xml"), QByteArray("<Types/>"));
        writer.add(QLatin1String(c.name), QByteArray("<x/>"));
        const QByteArray package = writer.finish();
        if (c.inside) {
            EXPECT_NO_THROW(ZipReader{package}) << c.name;
            EXPECT_NO_THROW(ZipReader{writer}) << c.name;
        } else {
            EXPECT_THROW(ZipReader{package}, ZipError) << c.name;
            EXPECT_THROW(ZipReader{writer}, ZipError) << c.name;
        }
    }
}

namespace tiny = tovu::testing::tiny;
namespace hostile = tovu::testing::hostile;

// The outcome of taking a part: its bytes, or the reason it was refused.
template <typename Take>
QString outcome(Take take)
{
    try {
        take();
        return {};
    } catch (const ZipError& e) {
        return e.description().isEmpty() ? QStringLiteral("(no reason)") : e.description();
    }
}

// A part is taken whole or not at all: its bytes must make its stated size, no more and no
// less, and its stated checksum, whether it is unpacked or copied compressed into another
// package (its stream then unpacked once to check it, nothing kept), from a package's bytes
// or from the entries a writer has just written. A refusal names the part and says why.
TEST(ZipArchiveTest, EveryPartIsCheckedWholeWhereverItIsTaken)
{
    const QByteArray text = "<x>the sound text of a part</x>";
    const CompressedPart sound = compressPart(text);
    CompressedPart shorter = sound;
    shorter.size += 4;
    struct Case {
        const char* what;
        CompressedPart part;
        const char* reason;  // nullptr: taken
    } const cases[] = {
        {"a sound part", sound, nullptr},
        {"a part whose checksum is not its bytes'", hostile::withWrongChecksum(sound), "checksum"},
        {"a stream longer than its entry states", hostile::statingLess(text + "<more/>", text.size()), "more than"},
        {"a stream shorter than its entry states", shorter, "damaged"},
    };
    const QString name = QStringLiteral("word/part.xml");
    for (const Case& c : cases) {
        ZipWriter writer;
        writer.add(name, c.part);
        const QByteArray bytes = writer.finish();
        const ZipReader fromBytes(bytes);
        const ZipReader fromWriter(writer);
        for (const ZipReader* reader : {&fromBytes, &fromWriter}) {
            const char* from = reader == &fromBytes ? "from its bytes" : "from its writer";
            const QString read = outcome([&] { EXPECT_EQ(reader->read(name), text) << c.what << ", " << from; });
            const QString copied = outcome([&] { EXPECT_EQ(reader->readCompressed(name)->deflated, c.part.deflated); });
            for (const QString& why : {read, copied}) {
                if (!c.reason) {
                    EXPECT_EQ(why, QString()) << c.what << ", " << from;
                    continue;
                }
                EXPECT_TRUE(why.contains(name) && why.contains(QLatin1String(c.reason))) << c.what << ", " << from << ": " << why.toStdString();
            }
        }
    }
    // A part held as it is (stored), its checksum wrong, is refused too.
    QByteArray body;
    const tiny::Entry stored = tiny::appendEntry(
        body, tiny::Entry{"stored.xml", 0, sound.crc ^ 1u, static_cast<quint32>(text.size()), static_cast<quint32>(text.size()), 0}, text);
    const QString why = outcome([&] { ZipReader(tiny::withDirectory(body, {stored})).read(QStringLiteral("stored.xml")); });
    EXPECT_TRUE(why.contains(QLatin1String("stored.xml")) && why.contains(QLatin1String("checksum"))) << why.toStdString();
}

// Entries whose bytes overlap are no package the format allows, however sound each entry is
// alone: a few kilobytes of them can hand out one core thousands of times. Refused when the
// package is opened, as is an entry whose data runs into the directory.
TEST(ZipArchiveTest, EntriesThatOverlapAreRefused)
{
    const CompressedPart core = compressPart(QByteArray(100000, 'c'));
    const auto chain = [&](int count) {
        QByteArray body;
        std::vector<QByteArray> names;
        for (int i = 0; i < count; ++i)
            names.push_back("part" + QByteArray::number(i) + ".bin");
        return tiny::withDirectory(body, tiny::appendOverlapping(body, names, core.deflated, core.crc, static_cast<quint32>(core.size)));
    };
    const auto apart = [&](quint32 extraCompressed) {
        QByteArray body;
        std::vector<tiny::Entry> entries;
        for (const char* name : {"a.bin", "b.bin"})
            entries.push_back(tiny::appendEntry(
                body, tiny::Entry{name, 8, core.crc, static_cast<quint32>(core.deflated.size()), static_cast<quint32>(core.size), 0},
                core.deflated));
        entries.back().compressedSize += extraCompressed;
        return tiny::withDirectory(body, entries);
    };
    struct Case {
        const char* what;
        QByteArray package;
        bool refused;
    } const cases[] = {
        {"two entries, one quoting the other", chain(2), true},
        {"three entries down to one core", chain(3), true},
        {"one entry alone", chain(1), false},
        {"two entries apart", apart(0), false},
        {"an entry whose data runs into the directory", apart(8), true},
    };
    for (const Case& c : cases) {
        const QString why = outcome([&] {
            const ZipReader reader(c.package);
            for (const QString& name : reader.names())
                EXPECT_EQ(reader.read(name).size(), reader.size(name)) << c.what;
        });
        if (c.refused) {
            EXPECT_TRUE(why.contains(QLatin1String("overlap"))) << c.what << ": " << why.toStdString();
        } else {
            EXPECT_EQ(why, QString()) << c.what;
        }
    }
}

// Everything a reading takes out of a package counts against one bound: each part unpacked
// (as often as it is), each part copied compressed (its copy and the unpacking that checks
// it), each part a caller holds already and counts as read; the first that would pass the
// bound is refused, named, before it is unpacked. The same from a writer's entries.
TEST(ZipArchiveTest, WhatAReadingTakesCountsAgainstOneBound)
{
    const QByteArray kilobytes(10 * 1024, 'k');
    ZipWriter writer;
    writer.add(QStringLiteral("a.xml"), kilobytes);
    writer.add(QStringLiteral("b.xml"), kilobytes);
    const QByteArray bytes = writer.finish();
    const qint64 copied = compressPart(kilobytes).deflated.size();
    for (const bool fromBytes : {true, false}) {
        SCOPED_TRACE(fromBytes ? "from its bytes" : "from its writer");
        const auto reader = [&](qint64 bound) {
            return fromBytes ? std::make_unique<ZipReader>(bytes, ZipReader::kDefaultMaxPartSize, bound)
                             : std::make_unique<ZipReader>(writer, ZipReader::kDefaultMaxPartSize, bound);
        };
        // Read twice, the same part counts twice.
        auto twice = reader(25 * 1024);
        EXPECT_EQ(twice->read(QStringLiteral("a.xml")), kilobytes);
        EXPECT_EQ(twice->read(QStringLiteral("a.xml")), kilobytes);
        EXPECT_EQ(twice->taken(), 20 * 1024);
        const QString why = outcome([&] { twice->read(QStringLiteral("b.xml")); });
        EXPECT_TRUE(why.contains(QLatin1String("b.xml")) && why.contains(QLatin1String("25 kB"))) << why.toStdString();
        // Copied, a part counts its copy and the unpacking that checks it.
        auto copy = reader(20 * 1024 + 2 * copied);
        ASSERT_TRUE(copy->readCompressed(QStringLiteral("a.xml")));
        EXPECT_EQ(copy->taken(), 10 * 1024 + copied);
        copy->countAsCopied(QStringLiteral("b.xml"));
        EXPECT_EQ(copy->taken(), 20 * 1024 + 2 * copied);
        EXPECT_FALSE(outcome([&] { copy->countAsRead(QStringLiteral("a.xml")); }).isEmpty());
        // Counted as read, a part is held to the bound on each part as read() holds it.
        const auto small = fromBytes ? std::make_unique<ZipReader>(bytes, 4096) : std::make_unique<ZipReader>(writer, 4096);
        EXPECT_TRUE(outcome([&] { small->countAsRead(QStringLiteral("a.xml")); }).contains(QLatin1String("too large")));
        EXPECT_TRUE(outcome([&] { small->countAsRead(QStringLiteral("missing.xml")); }).contains(QLatin1String("no part")));
    }
    // A part may state any size: the largest a 64-bit size holds is refused as the bound says,
    // never wrapped in the count.
    const CompressedPart x = compressPart(QByteArray("x"));
    QByteArray body;
    const tiny::Entry huge = tiny::appendEntry(
        body, tiny::Entry{"huge.bin", 8, x.crc, static_cast<quint32>(x.deflated.size()), quint64{0x7FFFFFFFFFFFFFFF}, 0}, x.deflated);
    const QByteArray stating = tiny::withDirectory(body, {huge});
    for (const qint64 bound : {qint64{1} << 30, ZipReader::kUnbounded}) {
        const ZipReader reader(stating, ZipReader::kDefaultMaxPartSize, bound);
        EXPECT_EQ(reader.size(QStringLiteral("huge.bin")), 0x7FFFFFFFFFFFFFFF);
        EXPECT_TRUE(outcome([&] { reader.read(QStringLiteral("huge.bin")); }).contains(QLatin1String("too large")));
        EXPECT_TRUE(outcome([&] { reader.readCompressed(QStringLiteral("huge.bin")); }).contains(QLatin1String("unpacks to more than")));
        EXPECT_TRUE(outcome([&] { reader.countAsCopied(QStringLiteral("huge.bin")); }).contains(QLatin1String("unpacks to more than")));
    }
}

// Part names as the format compares them: without regard to the case of ASCII letters. A
// package naming one part twice so is damaged, and so is one with an empty name or a name
// holding a NUL (which a reader taking names as C strings cuts short).
TEST(ZipArchiveTest, NamesAPackageMayNotHoldAreRefused)
{
    struct Case {
        const char* what;
        std::vector<QByteArray> names;
        const char* reason;  // nullptr: read
    } const cases[] = {
        {"one part twice, its case changed", {"word/document.xml", "word/Document.xml"}, "twice"},
        {"a folder's case changed", {"Word/media/a.png", "word/MEDIA/A.PNG"}, "twice"},
        {"an empty name", {"a.xml", ""}, "empty"},
        {"a name holding a NUL", {"a.xml", QByteArray("b\0c.xml", 7)}, "NUL"},
        {"names that differ beyond ASCII's case", {"\xC3\xA9.xml", "\xC3\x89.xml"}, nullptr},
        {"names that differ", {"word/document.xml", "word/document2.xml"}, nullptr},
    };
    const CompressedPart part = compressPart(QByteArray("<x/>"));
    for (const Case& c : cases) {
        std::vector<hostile::Part> parts;
        for (const QByteArray& name : c.names)
            parts.push_back({name, part});
        const QString why = outcome([&] { ZipReader{hostile::packageOf(parts)}; });
        // What a writer was given is held to the same names.
        ZipWriter writer;
        for (const QByteArray& name : c.names)
            writer.add(QString::fromUtf8(name), part);
        const QString fromWriter = outcome([&] { ZipReader{writer}; });
        if (!c.reason) {
            EXPECT_EQ(why, QString()) << c.what;
            EXPECT_EQ(fromWriter, QString()) << c.what;
            continue;
        }
        EXPECT_TRUE(why.contains(QLatin1String(c.reason))) << c.what << ": " << why.toStdString();
        EXPECT_TRUE(fromWriter.contains(QLatin1String(c.reason))) << c.what << ": " << fromWriter.toStdString();
    }
}

// The zip64 end record is followed wherever its locator stands before the end record, not
// only where the 16-bit count says 0xFFFF: a package whose 64-bit count passes the bound is
// refused at once, before its directory is read, whatever its 16-bit count says.
TEST(ZipArchiveTest, TheZip64CountIsFollowedWhereverItsLocatorStands)
{
    const CompressedPart part = compressPart(QByteArray("<x/>"));
    const auto package = [&](quint64 stated64, quint16 stated16) {
        QByteArray body;
        std::vector<tiny::Entry> entries;
        for (const char* name : {"a.xml", "b.xml", "c.xml"})
            entries.push_back(tiny::appendEntry(
                body, tiny::Entry{name, 8, part.crc, static_cast<quint32>(part.deflated.size()), static_cast<quint32>(part.size), 0},
                part.deflated));
        QByteArray bytes = tiny::withDirectory(body, entries, true);
        const qsizetype record = bytes.size() - 22 - 20 - 56;
        bytes.replace(record + 24, 8, tiny::le<quint64>(stated64));
        bytes.replace(record + 32, 8, tiny::le<quint64>(stated64));
        bytes.replace(bytes.size() - 22 + 8, 2, tiny::le<quint16>(stated16));
        bytes.replace(bytes.size() - 22 + 10, 2, tiny::le<quint16>(stated16));
        return bytes;
    };
    EXPECT_EQ(ZipReader(package(3, 3)).names().size(), 3);
    EXPECT_EQ(ZipReader(package(3, 0xFFFF)).names().size(), 3);
    for (const quint16 stated16 : {quint16{3}, quint16{0xFFFF}, quint16{200000 & 0xFFFF}}) {
        const QString why = outcome([&] { ZipReader{package(200000, stated16)}; });
        EXPECT_TRUE(why.contains(QString::number(ZipReader::kMaxEntries))) << stated16 << ": " << why.toStdString();
    }
}

}  // namespace
}  // namespace tovu::platform::zip
