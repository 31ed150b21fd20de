// Figures for the HTML page of a document holding one long unbroken word: CreateHTML as a host
// calls it, for words of 128 K, 512 K and 1 M characters (or the lengths given as arguments),
// each the minimum and median of a few runs, and the cost per character against the
// shortest. Targets: a page of a 1 M-character word in under a second, and the cost per
// character of the longest word under twice that of the shortest (the page grows linearly).

#include "control/VerboltObject.h"
#include "platform/office/word/Document.h"
#include "platform/office/word/Range.h"
#include "platform/office/word/WordEnvironment.h"
#include "support/Figures.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

using namespace tovu;
namespace automation = tovu::platform::automation;

namespace {

// Seconds CreateHTML takes for a held document of one word of length characters.
double pageSeconds(int length, const QString& file)
{
    platform::word::LocalActiveObjectTable table;
    platform::word::WordEnvironment environment(table);
    const std::shared_ptr<control::VerboltObject> object = control::createVerbolt(environment);
    const auto call = [&](const char* method, std::vector<automation::Variant> args) {
        return object->invoke(object->dispIdOfName(QString::fromLatin1(method)), args).toInteger();
    };
    if (call("OpenDocument", {automation::Variant(QString()), automation::Variant(false), automation::Variant(QString()),
                              automation::Variant(QString()), automation::Variant(QString()), automation::Variant(true)}) != 1)
        return -1;
    QString word;
    word.reserve(length);
    for (int i = 0; i < length; ++i)
        word += QChar(u'a' + i % 26);
    object->control().heldDocument()->content().insertAfter(word);
    QElapsedTimer t;
    t.start();
    const int status = call("CreateHTML", {automation::Variant(file)});
    const double seconds = static_cast<double>(t.nsecsElapsed()) / 1e9;
    call("CloseWord", {automation::Variant(false)});
    return status == 1 ? seconds : -1;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    std::vector<int> lengths;
    for (int i = 1; i < argc; ++i)
        lengths.push_back(QString::fromLocal8Bit(argv[i]).toInt());
    if (lengths.empty())
        lengths = {128 * 1024, 512 * 1024, 1024 * 1024};
    const int runs = bench::runs(3);
    QTemporaryDir dir;
    std::printf("CreateHTML of one unbroken word, %d runs each\n", runs);
    double firstPerChar = 0;
    double lastPerChar = 0;
    double lastMedian = 0;
    for (const int length : lengths) {
        bench::Figures f;
        for (int r = 0; r < runs; ++r) {
            const double s = pageSeconds(length, dir.filePath(QStringLiteral("page.htm")));
            if (s < 0) {
                std::fprintf(stderr, "CreateHTML failed for a word of %d characters\n", length);
                return 1;
            }
            f.add(s);
        }
        const double perChar = f.median() / length * 1e9;
        if (firstPerChar == 0)
            firstPerChar = perChar;
        lastPerChar = perChar;
        lastMedian = f.median();
        std::printf("%8d characters   min %8.3f s   median %8.3f s   %7.1f ns a character\n", length, f.min(), f.median(), perChar);
    }
    const bool fast = lastMedian < 1.0;
    const bool linear = lastPerChar < 2 * firstPerChar;
    std::printf("targets (medians): longest under 1 s %s, cost per character of the longest under twice the shortest's %s\n",
                fast ? "holds" : "MISSED", linear ? "holds" : "MISSED");
    return fast && linear ? 0 : 2;
}
