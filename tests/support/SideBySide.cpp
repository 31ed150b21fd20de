/*
 * Runs LibreOffice and pdftotext as child processes so that tests can compare pages.
 * otherWordProcessor checks that both programs are installed, convertTo has LibreOffice convert a
 * .docx, and wordsOf reads each word with its page and place from pdftotext's bounding-box output.
 */
#include "support/SideBySide.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace tovu::test {

namespace {

// Output and errors come back merged in one text. A program that does not start within 10 seconds,
// or that crashes, answers -1.
int run(const QString& program, const QStringList& args, QString* output, int timeoutMs)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForStarted(10000))
        return -1;
    p.waitForFinished(timeoutMs);
    if (output)
        *output = QString::fromUtf8(p.readAll());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

}  // namespace

QString otherWordProcessor(QString* why)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
        *why = QStringLiteral("pdftotext (poppler-utils) is not installed");
        return {};
    }
    // soffice is tried before libreoffice, and the first one found is used.
    for (const char* name : {"soffice", "libreoffice"})
        if (const QString path = QStandardPaths::findExecutable(QLatin1String(name)); !path.isEmpty())
            return path;
    *why = QStringLiteral("LibreOffice (soffice) is not installed: install libreoffice-writer-nogui to compare pages");
    return {};
}

QString convertToPdf(const QString& office, const QString& docx, const QString& outDir, QString* log)
{
    return convertTo(office, docx, QStringLiteral("pdf"), outDir, log);
}

QString convertTo(const QString& office, const QString& docx, const QString& format, const QString& outDir, QString* log)
{
    QDir().mkpath(outDir);
    // The exit code is not checked. Only whether the expected file exists decides success, and
    // *log keeps the program's output.
    run(office,
        {QStringLiteral("-env:UserInstallation=file://") + QDir(outDir).filePath(QStringLiteral("profile")),
         QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--convert-to"), format,
         QStringLiteral("--outdir"), outDir, docx},
        log, 240000);
    // The output is named after the complete base name, so "a.b.docx" converted to pdf becomes
    // "a.b.pdf".
    const QString out = QDir(outDir).filePath(QFileInfo(docx).completeBaseName() + QLatin1Char('.') + format);
    return QFileInfo::exists(out) ? out : QString();
}

PdfWords wordsOf(const QString& pdf)
{
    QString boxes;
    PdfWords out;
    if (run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")}, &boxes, 60000) != 0)
        return out;
    // The first alternative counts pages, and the second captures a word's xMin, yMin and text.
    static const QRegularExpression tag(QStringLiteral(R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)"[^>]*>([^<]*)</word>)re"));
    for (auto it = tag.globalMatch(boxes); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            ++out.pages;
            continue;
        }
        // The page is the count of page tags seen so far, so words on the first page get page 1.
        out.words.push_back(PlacedWord{m.captured(3), out.pages, m.captured(1).toDouble(), m.captured(2).toDouble()});
    }
    return out;
}

}  // namespace tovu::test
