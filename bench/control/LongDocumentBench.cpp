// Figures for long documents opened and saved as a host does it (OpenDocument, then
// SaveDocument under a new name), each case in a process of its own under a 4 GB
// address-space limit, so that its peak memory is its own: a report of short lines at
// 100 000, 300 000 and 640 000 lines, one of 50 000 lines with a bookmark on each, and
// documents of nothing but empty paragraphs (1.4 and 9.3 million, 8.4 and 56 MB of text).
// Prints, per case, the file's size, the seconds to open and to save, the saved main part's
// size and the peak memory, as min and median over the runs (TOVU_BENCH_RUNS, default 3).
// Targets: the 300 000-line report opened and saved in under 3 s at under 400 MB, the
// 640 000-line report saved, and every empty-paragraph document either saved (its main part
// within the reader's bound) or refused with a reason, never out of memory. Arguments:
// "report N", "bookmarks N" or "empty N" run those cases alone.

#include "control/VerboltObject.h"
#include "platform/office/word/WordEnvironment.h"
#include "platform/zip/ZipArchive.h"
#include "support/Figures.h"
#include "support/PlainDocx.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace tovu;
namespace automation = tovu::platform::automation;
namespace pkg = tovu::platform::zip;

namespace {

constexpr rlim_t kAddressSpace = 4ULL << 30;
constexpr double kTargetSeconds = 3.0;
constexpr double kTargetMegabytes = 400.0;

struct Case {
    std::string kind;  // "report", "bookmarks" or "empty"
    int count = 0;
};

// The package of a document: its main part holds count paragraphs, short lines of a report
// (each in a bookmark of its own, or not) or empty ones.
QByteArray documentPackage(const Case& c)
{
    QByteArray body;
    body.reserve(c.kind == "empty" ? c.count * 7 : c.count * 140);
    for (int i = 1; i <= c.count; ++i) {
        const QByteArray line = "<w:r><w:t>Reading " + QByteArray::number(i) + ": gain " + QByteArray::number(40 + i % 23) +
                                " dB, range " + QByteArray::number(100 + i % 97) + " mm</w:t></w:r>";
        const QByteArray id = QByteArray::number(i);
        if (c.kind == "report")
            body += "<w:p>" + line + "</w:p>";
        else if (c.kind == "bookmarks")
            body += "<w:p><w:bookmarkStart w:id=\"" + id + "\" w:name=\"line" + id + "\"/>" + line + "<w:bookmarkEnd w:id=\"" + id +
                    "\"/></w:p>";
        else
            body += "<w:p/>";
    }
    return testing::plainDocxBody(body);
}

std::int32_t call(control::VerboltObject& object, const char* method, std::vector<automation::Variant> args)
{
    return object.invoke(object.dispIdOfName(QString::fromLatin1(method)), args).toInteger();
}

// The child's side: opens the file, saves it under a new name and writes one line of figures
// to out: "status-open status-save open-seconds save-seconds saved-bytes main-part-bytes".
int openAndSave(const QString& file, const QString& saved, int out)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "tovu_long_document_bench";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    platform::word::LocalActiveObjectTable table;
    platform::word::WordEnvironment environment(table);
    const std::shared_ptr<control::VerboltObject> object = control::createVerbolt(environment);
    QElapsedTimer t;
    t.start();
    const int opened = call(*object, "OpenDocument", {automation::Variant(file), automation::Variant(false), automation::Variant(QString()),
                                                     automation::Variant(QString()), automation::Variant(QString()), automation::Variant(true)});
    const double openSeconds = static_cast<double>(t.nsecsElapsed()) / 1e9;
    int savedStatus = 0;
    double saveSeconds = 0;
    if (opened == 1) {
        t.restart();
        savedStatus = call(*object, "SaveDocument", {automation::Variant(saved)});
        saveSeconds = static_cast<double>(t.nsecsElapsed()) / 1e9;
    }
    qint64 mainPart = -1;
    if (savedStatus == 1) {
        QFile f(saved);
        if (f.open(QIODevice::ReadOnly))
            mainPart = pkg::ZipReader(f.readAll()).size(QStringLiteral("word/document.xml"));
    }
    const std::string line = std::to_string(opened) + ' ' + std::to_string(savedStatus) + ' ' + std::to_string(openSeconds) + ' ' +
                             std::to_string(saveSeconds) + ' ' + std::to_string(QFileInfo(saved).size()) + ' ' +
                             std::to_string(mainPart) + '\n';
    return write(out, line.data(), line.size()) == static_cast<ssize_t>(line.size()) ? 0 : 1;
}

struct Run {
    bool finished = false;  // the child ended normally, not by a signal
    int opened = 0;
    int saved = 0;
    double openSeconds = 0;
    double saveSeconds = 0;
    long long savedBytes = 0;
    long long mainPart = 0;
    double peakMegabytes = 0;
};

// One case in a child process of its own, which runs this program again.
Run runChild(const char* self, const QString& file, const QString& saved)
{
    Run run;
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return run;
    const pid_t pid = fork();
    if (pid == 0) {
        close(pipeEnds[0]);
        const rlimit limit{kAddressSpace, kAddressSpace};
        setrlimit(RLIMIT_AS, &limit);
        const std::string fd = std::to_string(pipeEnds[1]);
        execl(self, self, "--child", file.toLocal8Bit().constData(), saved.toLocal8Bit().constData(), fd.c_str(), nullptr);
        _exit(127);
    }
    close(pipeEnds[1]);
    std::string text;
    char buffer[256];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    close(pipeEnds[0]);
    int status = 0;
    rusage usage{};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid)
        return run;
    run.finished = WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
                   std::sscanf(text.c_str(), "%d %d %lf %lf %lld %lld", &run.opened, &run.saved, &run.openSeconds, &run.saveSeconds,
                               &run.savedBytes, &run.mainPart) == 6;
    run.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;
    if (!run.finished)
        std::printf("  the child ended %s %d\n", WIFSIGNALED(status) ? "by signal" : "with status",
                    WIFSIGNALED(status) ? WTERMSIG(status) : WEXITSTATUS(status));
    return run;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 5 && std::strcmp(argv[1], "--child") == 0)
        return openAndSave(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), std::atoi(argv[4]));
    std::vector<Case> cases;
    for (int i = 1; i + 1 < argc; i += 2)
        cases.push_back(Case{argv[i], std::atoi(argv[i + 1])});
    if (cases.empty())
        cases = {{"report", 100000}, {"report", 300000}, {"report", 640000}, {"bookmarks", 50000}, {"empty", 1400000}, {"empty", 9333333}};
    const int runs = bench::runs(3);
    QTemporaryDir dir;
    std::printf("long documents opened and saved, each run a process of its own under a %llu GB address-space limit, %d runs; load %s\n",
                static_cast<unsigned long long>(kAddressSpace >> 30), runs, bench::loadAverage().c_str());
    bool holds = true;
    for (const Case& c : cases) {
        const QString file = dir.filePath(QStringLiteral("long.docx"));
        const QString saved = dir.filePath(QStringLiteral("long saved.docx"));
        {
            QFile f(file);
            if (!f.open(QIODevice::WriteOnly) || f.write(documentPackage(c)) < 0)
                return 1;
        }
        const char* what = c.kind == "report" ? "a report" : c.kind == "bookmarks" ? "a report with a bookmark on every line" : "empty paragraphs";
        std::printf("%s of %d paragraphs, a file of %lld KB\n", what, c.count, QFileInfo(file).size() / 1024);
        bench::Figures open, save, peak;
        Run last;
        for (int r = 0; r < runs; ++r) {
            QFile::remove(saved);
            last = runChild(argv[0], file, saved);
            if (!last.finished)
                break;
            open.add(last.openSeconds);
            save.add(last.saveSeconds);
            peak.add(last.peakMegabytes);
        }
        if (!last.finished) {
            std::printf("  FAILED: out of memory or a crash\n");
            holds = false;
            continue;
        }
        bench::printFigures("  open", open, "s ");
        std::printf("\n");
        bench::printFigures("  save", save, "s ");
        std::printf("\n");
        bench::printFigures("  peak memory", peak, "MB");
        std::printf("\n  OpenDocument %d, SaveDocument %d; saved %lld KB, its main part %lld KB\n", last.opened, last.saved,
                    last.savedBytes / 1024, last.mainPart / 1024);
        if (c.kind == "report" && c.count == 300000) {
            const bool fast = open.min() + save.min() < kTargetSeconds && peak.min() < kTargetMegabytes && last.saved == 1;
            std::printf("  target: opened and saved in under %.0f s at under %.0f MB %s\n", kTargetSeconds, kTargetMegabytes,
                        fast ? "holds" : "MISSED");
            holds = holds && fast;
        }
        if (c.kind == "report" && last.saved != 1) {
            std::printf("  target: the report saves MISSED\n");
            holds = false;
        }
    }
    return holds ? 0 : 2;
}
