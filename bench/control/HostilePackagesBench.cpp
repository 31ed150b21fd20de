// What hostile packages cost the readers: each case builds its package (never stored), then
// opens it as OpenDocument and Workbooks.Open do, and saves what opened as SaveDocument
// does. Prints the case's outcome (what opened, what was shown, the reason of a refusal),
// the file's size and the time the open and the save took, min and median over the runs.
// One case a process, so that its peak memory is its own:
//
//   tovu_hostile_packages_bench                          list the cases
//   tovu_hostile_packages_bench CASE                     build its package and run it
//   tovu_hostile_packages_bench CASE --write FILE        build its package into FILE only
//   tovu_hostile_packages_bench CASE --input FILE        run it on FILE, built before
//   /usr/bin/time -v tovu_hostile_packages_bench ...     with its peak memory
//
// Built once and run from the file, a case's peak memory is the reader's alone.
// Run it in an address space of 4 GB (ulimit -v 4194304) to see which cases would exhaust a
// 32-bit process's memory. Targets: every hostile case refused with its reason, within a
// second and a few tens of megabytes.

#include "platform/office/excel/ExcelError.h"
#include "platform/office/excel/XlsxReader.h"
#include "platform/office/word/DocumentFiles.h"
#include "platform/office/word/WordError.h"
#include "platform/zip/ZipArchive.h"
#include "platform/zip/ZipError.h"
#include "support/Figures.h"
#include "support/HostilePackages.h"
#include "support/XlsxWriter.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <map>
#include <new>
#include <string>

using namespace tovu;
namespace hostile = tovu::testing::hostile;
namespace word = tovu::platform::word;
namespace pkg = tovu::platform::zip;

namespace {

struct Case {
    const char* about;
    std::function<QByteArray()> make;  // the file's bytes
    bool save = false;                 // saved as .docx after it opened
    bool workbook = false;             // opened as a workbook, its first cells shown
    bool package = false;              // opened as a bare package, its entries read
};

QByteArray pictures(hostile::PicturePath path)
{
    return hostile::packageOf(hostile::documentParts(hostile::mainPart(hostile::pictureParagraph(path, 160)),
                                                     hostile::largePicture(32LL << 20)));
}

QByteArray textWithCarried(const std::vector<hostile::Part>& carried)
{
    std::vector<hostile::Part> parts = hostile::documentParts(hostile::mainPart("<w:p><w:r><w:t>sound text</w:t></w:r></w:p>"));
    parts.insert(parts.end(), carried.begin(), carried.end());
    return hostile::packageOf(parts);
}

QByteArray manyEntriesZip64(int count)
{
    QByteArray body;
    std::vector<testing::tiny::Entry> entries;
    const hostile::CompressedPart empty = pkg::compressPart(QByteArray());
    for (int i = 0; i < count; ++i)
        entries.push_back(testing::tiny::appendEntry(
            body, testing::tiny::Entry{QByteArray::number(i, 36), 8, empty.crc, static_cast<quint32>(empty.deflated.size()), 0, 0},
            empty.deflated));
    QByteArray package = testing::tiny::withDirectory(body, entries, true);
    // The 16-bit counts state the low bits of the count, not that the zip64 record holds it.
    const auto low = testing::tiny::le<quint16>(static_cast<quint16>(count & 0xFFFF));
    package.replace(package.size() - 22 + 8, 2, low);
    package.replace(package.size() - 22 + 10, 2, low);
    return package;
}

QByteArray workbook()
{
    testing::XlsxWriter w;
    w.sheet(QStringLiteral("S")).number(QStringLiteral("A1"), QStringLiteral("-1234.5"));
    return w.package();
}

const std::map<std::string, Case>& cases()
{
    using hostile::PicturePath;
    static const std::map<std::string, Case> all = {
        {"long-document-save",
         {"8.4 MB of empty paragraphs (1.4 M), opened and saved",
          [] { return hostile::packageOf(hostile::documentParts(hostile::repeatedMainPart("<w:p/>", 1'400'000))); }, true}},
        {"picture-inline-160", {"a 32 MB picture shown 160 times in the line", [] { return pictures(PicturePath::Inline); }}},
        {"picture-floating-160", {"a 32 MB picture floating 160 times", [] { return pictures(PicturePath::Floating); }}},
        {"picture-aligned-160", {"a 32 MB picture anchored and aligned 160 times", [] { return pictures(PicturePath::Aligned); }}},
        {"picture-alternate-160",
         {"a 32 MB picture in 160 alternatives' drawings", [] { return pictures(PicturePath::AlternateDrawing); }}},
        {"picture-vml-160", {"a 32 MB picture in 160 older shapes", [] { return pictures(PicturePath::AlternateVml); }}},
        {"overlap-8000",
         {"8 000 entries overlapping one core of 200 MB",
          [] {
              return hostile::packageWithOverlap(hostile::documentParts(hostile::mainPart("<w:p/>")), 8000,
                                                 hostile::largePicture(200LL << 20));
          }}},
        {"overlap-1000-save",
         {"1 000 entries overlapping one core of 200 MB, saved",
          [] {
              return hostile::packageWithOverlap(hostile::documentParts(hostile::mainPart("<w:p/>")), 1000,
                                                 hostile::largePicture(200LL << 20));
          },
          true}},
        {"damaged-text",
         {"the main part's text changed after its checksum was taken",
          [] {
              return hostile::damagedAfterChecksum(textWithCarried({}), QStringLiteral("word/document.xml"), "sound", "SOUND");
          }}},
        {"damaged-carried-save",
         {"a carried part whose checksum is wrong, saved",
          [] { return textWithCarried({{"custom/item.xml", hostile::withWrongChecksum(pkg::compressPart("<item>kept</item>"))}}); },
          true}},
        {"longer-than-stated",
         {"a main part whose stream makes more than its entry states",
          [] {
              const QByteArray xml = hostile::documentHead() + "<w:p><w:r><w:t>sound text</w:t></w:r></w:p>" + hostile::documentTail();
              std::vector<hostile::Part> parts = hostile::documentParts(hostile::mainPart("<w:p/>"));
              parts[3].data = hostile::statingLess(xml + "<!-- and more -->", xml.size());
              return hostile::packageOf(parts);
          }}},
        {"workbook-damaged",
         {"a worksheet holding -1234.5 changed to -9234.5 after its checksum was taken",
          [] { return hostile::damagedAfterChecksum(workbook(), QStringLiteral("xl/worksheets/sheet1.xml"), "-1234.5", "-9234.5"); },
          false, true}},
        {"zip64-200011",
         {"200 011 entries, the 16-bit count not 0xFFFF, the zip64 record holding the count",
          [] { return manyEntriesZip64(200011); }, false, false, true}},
        {"case-duplicate",
         {"word/Document.xml beside word/document.xml, saved",
          [] { return textWithCarried({{"word/Document.xml", hostile::mainPart("<w:p><w:r><w:t>other</w:t></w:r></w:p>")}}); },
          true}},
        {"nul-name",
         {"a carried part whose name holds a NUL, saved",
          [] { return textWithCarried({{QByteArray("custom/a\0b.xml", 14), pkg::compressPart("<x/>")}}); }, true}},
        {"empty-name",
         {"a carried entry with an empty name, saved", [] { return textWithCarried({{QByteArray(), pkg::compressPart("<x/>")}}); },
          true}},
    };
    return all;
}

// What opened, shown short: the first characters of the text.
QString shown(const word::DocumentModel& m)
{
    return m.body.text(0, std::min(m.body.length(), 40)).replace(QChar(u'\r'), QLatin1Char('|'));
}

std::string runOnce(const Case& c, const QString& path, const QString& saved, double& openMs, double& saveMs)
{
    QElapsedTimer t;
    t.start();
    openMs = saveMs = 0;
    try {
        if (c.package) {
            QFile f(path);
            f.open(QIODevice::ReadOnly);
            const pkg::ZipReader reader(f.readAll());
            openMs = static_cast<double>(t.nsecsElapsed()) / 1e6;
            return "listed " + std::to_string(reader.names().size()) + " entries";
        }
        if (c.workbook) {
            const platform::excel::WorkbookData book = platform::excel::readXlsx(path);
            openMs = static_cast<double>(t.nsecsElapsed()) / 1e6;
            return "read; A1 = " + std::to_string(book.worksheets.at(0).cells.begin()->second.number);
        }
        const auto m = word::readDocumentFile(path);
        openMs = static_cast<double>(t.nsecsElapsed()) / 1e6;
        std::string outcome = "opened, showing \"" + shown(*m).toStdString() + "\"";
        if (!c.save)
            return outcome;
        t.restart();
        try {
            word::writeDocumentFile(*m, saved, word::SaveFormat::OpenXml);
            saveMs = static_cast<double>(t.nsecsElapsed()) / 1e6;
            return outcome + "; saved, " + std::to_string(QFile(saved).size()) + " bytes";
        } catch (const word::WordError& e) {
            saveMs = static_cast<double>(t.nsecsElapsed()) / 1e6;
            return outcome + "; the save refused: " + e.description().toStdString();
        }
    } catch (const word::WordError& e) {
        openMs = static_cast<double>(t.nsecsElapsed()) / 1e6;
        return "refused: " + e.description().toStdString();
    } catch (const platform::excel::ExcelError& e) {
        openMs = static_cast<double>(t.nsecsElapsed()) / 1e6;
        return "refused: " + e.description().toStdString();
    } catch (const pkg::ZipError& e) {
        openMs = static_cast<double>(t.nsecsElapsed()) / 1e6;
        return "refused: " + e.description().toStdString();
    } catch (const std::bad_alloc&) {
        return "out of memory (std::bad_alloc)";
    }
}

}  // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        for (const auto& [name, c] : cases())
            std::printf("%-24s %s\n", name.c_str(), c.about);
        return 0;
    }
    const auto found = cases().find(argv[1]);
    if (found == cases().end()) {
        std::fprintf(stderr, "no case %s\n", argv[1]);
        return 2;
    }
    const Case& c = found->second;
    const QString option = argc >= 4 ? QString::fromLocal8Bit(argv[2]) : QString();
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("input"));
    if (option == QLatin1String("--input")) {
        path = QString::fromLocal8Bit(argv[3]);
    } else {
        if (option == QLatin1String("--write"))
            path = QString::fromLocal8Bit(argv[3]);
        const QByteArray bytes = c.make();
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
            std::fprintf(stderr, "cannot write the input\n");
            return 1;
        }
        if (option == QLatin1String("--write"))
            return 0;
    }
    std::printf("%s: %s (%lld bytes)\n", argv[1], c.about, static_cast<long long>(QFile(path).size()));
    bench::Figures open, save;
    std::string outcome;
    for (int run = 0; run < bench::runs(1); ++run) {
        double openMs = 0, saveMs = 0;
        outcome = runOnce(c, path, dir.filePath(QStringLiteral("saved.docx")), openMs, saveMs);
        open.add(openMs);
        save.add(saveMs);
    }
    std::printf("  %s\n  open %.1f ms (median %.1f)", outcome.c_str(), open.min(), open.median());
    if (c.save)
        std::printf(", save %.1f ms (median %.1f)", save.min(), save.median());
    std::printf("\n");
    return 0;
}
