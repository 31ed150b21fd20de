// Figures for the document's search and replace-all over one long paragraph (131 072
// characters), as FindInDocumentAndReplace runs it: a find text of 1 K, 4 K and 16 K
// characters that does not occur, with and without regard to case; a find text that
// almost occurs everywhere ("aa...ab" in a run of "a"); and a short word that occurs a
// thousand times. Prints min and median per case, and how the cost grows with the find
// text (16 K against 1 K: about 1 where the search is linear in the text, 16 where it
// costs the text's length times the find text's). Target: every case well under a second.

#include "platform/office/word/Application.h"
#include "platform/office/word/Document.h"
#include "platform/office/word/Find.h"
#include "platform/office/word/WordEnvironment.h"
#include "support/Figures.h"

#include <QElapsedTimer>
#include <QGuiApplication>

#include <cstdio>

using namespace tovu;
namespace word = tovu::platform::word;

namespace {

constexpr int kParagraph = 131072;

struct Case {
    const char* label;
    QString paragraph;
    QString find;
    bool matchCase = false;
};

// One replace-all over a fresh document holding the paragraph; milliseconds.
double replaceAll(word::WordEnvironment& env, const Case& c)
{
    auto app = env.createApplication();
    auto doc = app->documents().add();
    doc->content().setText(c.paragraph);
    word::Find find = doc->content().find();
    find.setText(c.find);
    find.setMatchCase(c.matchCase);
    find.replacement().setText(QStringLiteral("x"));
    QElapsedTimer timer;
    timer.start();
    find.execute(word::ReplaceMode::All);
    const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    doc->close(false);
    app->quit();
    return ms;
}

// Text of the given length from a few words, so that a find text made of the same words
// meets many partial matches.
QString words(int length, const QString& tail = {})
{
    const QString pattern = QStringLiteral("gain range delay ");
    QString out;
    while (out.size() < length - tail.size())
        out += pattern;
    out.truncate(length - tail.size());
    return out + tail;
}

}  // namespace

int main(int argc, char** argv)
{
    QGuiApplication qapp(argc, argv);
    word::LocalActiveObjectTable table;
    word::WordEnvironment env(table);
    const int repeats = bench::runs(5);
    const QString text = words(kParagraph);
    const QString as(kParagraph, QLatin1Char('a'));
    std::vector<Case> cases;
    for (const int n : {1024, 4096, 16384})
        cases.push_back({n == 1024 ? "absent, 1 K find text" : n == 4096 ? "absent, 4 K find text" : "absent, 16 K find text", text,
                         words(n, QStringLiteral("#"))});
    cases.push_back({"absent, 16 K find text, match case", text, words(16384, QStringLiteral("#")), true});
    cases.push_back({"near miss, 16 K \"a..ab\" in \"a..a\"", as, QString(16383, QLatin1Char('a')) + QLatin1Char('b'), true});
    cases.push_back({"1 024 matches of a word, replaced", (QStringLiteral("gain ") + QString(123, QLatin1Char('-'))).repeated(1024),
                     QStringLiteral("gain")});
    std::printf("find over a paragraph of %d characters; load %s\n", kParagraph, bench::loadAverage().c_str());
    std::vector<bench::Figures> figures(cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        for (int r = 0; r < repeats; ++r)
            figures[i].add(replaceAll(env, cases[i]));
        bench::printFigures(cases[i].label, figures[i], "ms");
        std::printf("\n");
    }
    std::printf("16 K against 1 K find text (median): %.2f\n", figures[2].median() / std::max(figures[0].median(), 1e-3));
    return 0;
}
