/*
 * Implements the Document object over shared state: each public call first reports itself through
 * enter, then reads or changes state_ and its model. Saving goes through writeDocumentFile, and a
 * save that adopts the file records the model's revision as the saved one. Ranges are spans that
 * the body story tracks. The application is reached through a weak reference and is usable only
 * while it is running.
 */
#include "platform/office/word/Document.h"

#include "platform/office/word/Application.h"
#include "platform/office/word/DocumentFiles.h"
#include "platform/office/word/PageLayout.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace tovu::platform::word {

void Document::enter(const char* operation, const QString& arguments) const
{
    // Operation names get the "Document." prefix, so enter("Save") reports "Document.Save".
    state_->enter(QStringLiteral("Document.") + QLatin1String(operation), arguments);
}

std::shared_ptr<Application> Document::application() const
{
    // The weak reference comes back empty once the application is gone. In that case, as when it
    // is not running, the call fails.
    auto app = state_->application.lock();
    if (!app || !app->isRunning())
        throw WordError(QStringLiteral("Document.Application"), QStringLiteral("the application is not running"));
    return app;
}

QString Document::name() const { enter("Name"); return state_->name; }
QString Document::path() const { enter("Path"); return state_->path; }

QString Document::fullName() const
{
    enter("FullName");
    // For example, path "/docs" and name "a.docx" give "/docs/a.docx". Before the first save the
    // path is empty and the name alone is returned.
    return state_->path.isEmpty() ? state_->name : QDir(state_->path).filePath(state_->name);
}

bool Document::saved() const { enter("Saved"); return state_->saved(); }

void Document::activate()
{
    enter("Activate");
    application()->makeActive(shared_from_this());
}

void Document::save()
{
    enter("Save");
    if (state_->path.isEmpty())
        throw WordError(QStringLiteral("Document.Save"), QStringLiteral("the document has no file name yet"));
    // fileFormat is the format the last saveAs adopted. A document that was opened keeps the
    // format it was read in.
    writeDocumentFile(*state_->model, QDir(state_->path).filePath(state_->name), state_->fileFormat);
    state_->savedRevision = state_->model->revision();
}

void Document::saveAs(const QString& fileName, SaveFormat format, const QString& password, const QString& writePassword)
{
    enter("SaveAs", fileName + QLatin1Char(',') + QString::number(static_cast<int>(format)));
    // Both checks come before any writing, so a refused call leaves no file behind.
    if (!password.isEmpty() || !writePassword.isEmpty())
        throw WordError(QStringLiteral("Document.SaveAs"),
                        QStringLiteral("password protection is not available; the document was not saved"));
    if (fileName.trimmed().isEmpty())
        throw WordError(QStringLiteral("Document.SaveAs"), QStringLiteral("no file name"));
    const QFileInfo info(fileName);
    writeDocumentFile(*state_->model, info.absoluteFilePath(), format);
    // Returning here leaves name, path, format and saved revision untouched, so saved() answers as
    // before the export.
    if (format == SaveFormat::Pdf)
        return;  // an export: the document keeps its own file
    state_->name = info.fileName();
    state_->path = info.absolutePath();
    // OpenXml is kept as Default; both build the same docx in writeDocumentFile.
    state_->fileFormat = format == SaveFormat::OpenXml ? SaveFormat::Default : format;
    state_->savedRevision = state_->model->revision();
}

void Document::saveCopyAs(const QString& fileName, SaveFormat format)
{
    enter("SaveCopyAs", fileName + QLatin1Char(',') + QString::number(static_cast<int>(format)));
    if (fileName.trimmed().isEmpty())
        throw WordError(QStringLiteral("Document.SaveCopyAs"), QStringLiteral("no file name"));
    // Unlike saveAs, no state changes here: the document keeps its name, format and saved
    // revision.
    writeDocumentFile(*state_->model, QFileInfo(fileName).absoluteFilePath(), format);
}

void Document::close(bool saveChanges)
{
    enter("Close", saveChanges ? QStringLiteral("true") : QStringLiteral("false"));
    // save throws for a document never saved, so close(true) on such a document fails before it is
    // marked closed.
    if (saveChanges && !state_->saved())
        save();
    state_->closed = true;
    if (auto app = state_->application.lock())
        app->detach(this);
}

Range Document::content() const
{
    enter("Content");
    Story& body = state_->model->body;
    return Range(state_, &body, body.track(0, body.length()));
}

Range Document::range(int start, int end) const
{
    enter("Range", QStringLiteral("%1,%2").arg(start).arg(end));
    Story& body = state_->model->body;
    // An empty range is allowed when start equals end. For example, range(5,5) in a 10-character
    // body passes, while range(5,11) fails.
    if (start < 0 || end < start || end > body.length())
        throw WordError(QStringLiteral("Document.Range"), QStringLiteral("the range lies outside the document"));
    return Range(state_, &body, body.track(start, end));
}

Range Document::goTo(int what, const QString& name)
{
    enter("GoTo", QStringLiteral("%1,%2").arg(what).arg(name));
    if (what != -1)
        throw WordError(QStringLiteral("Document.GoTo"), QStringLiteral("only bookmarks can be gone to"));
    Range target = bookmarks().range(name);
    // The selection is collapsed onto the bookmark's start, and the returned range is collapsed as
    // well.
    state_->selection->start = state_->selection->end = target.start();
    target.collapse(true);
    return target;
}

void Document::repaginate()
{
    enter("Repaginate");
    PageLayout layout(*state_->model);
    (void)layout.pageCount();
}

int Document::computeStatistics(Statistic statistic) const
{
    enter("ComputeStatistics", QString::number(static_cast<int>(statistic)));
    const Story& body = state_->model->body;
    const QString text = body.text(0, body.length());
    switch (statistic) {
    case Statistic::Pages:
        // Pages and lines each lay out the whole document anew on every call.
        return PageLayout(*state_->model).pageCount();
    case Statistic::Lines:
        return PageLayout(*state_->model).lineCount();
    case Statistic::Paragraphs: {
        int n = 0;
        for (auto [s, e] : body.paragraphs())
            if (!body.text(s, e - 1).trimmed().isEmpty())
                ++n;
        return n;
    }
    case Statistic::Words:
        // The object character U+FFFC separates words like whitespace does, and SkipEmptyParts
        // keeps it from counting as a word.
        return static_cast<int>(text.split(QRegularExpression(QStringLiteral("[\\s\\x{FFFC}]+")), Qt::SkipEmptyParts).size());
    case Statistic::Characters:
    case Statistic::CharactersWithSpaces: {
        int n = 0;
        for (QChar c : text) {
            // Paragraph marks, object characters and page breaks are never counted. Characters
            // also skips whitespace, while CharactersWithSpaces keeps it.
            if (c == QChar(kParagraphMark) || c == QChar(kObjectChar) || c == QChar(kPageBreak))
                continue;
            if (statistic == Statistic::Characters && c.isSpace())
                continue;
            ++n;
        }
        return n;
    }
    }
    // This is reached only for a value outside the enum, such as one cast from an int.
    throw WordError(QStringLiteral("Document.ComputeStatistics"), QStringLiteral("unknown statistic"));
}

void Document::printOut(const QString& outputFileName)
{
    enter("PrintOut", outputFileName);
    const auto app = application();
    const QString printer = app->activePrinter();
    // A file printer takes the job into its file as any print to a file would.
    const QString output = outputFileName.isEmpty() ? app->environment().filePrinterOutput(printer) : outputFileName;
    printDocument(*state_->model, app->environment().printing(), printer, output);
}

void Document::printPreview()
{
    enter("PrintPreview");
    auto app = application();
    ApplicationView* view = app->view();
    // With no view yet, making the application visible may create one. The second check catches
    // the case where it does not.
    if (!view) {
        app->setVisible(true);
        view = app->view();
    }
    if (!view)
        throw WordError(QStringLiteral("Document.PrintPreview"), QStringLiteral("no window can be shown"));
    view->showPreview(shared_from_this());
    view->raiseView();
}

void Document::checkSpelling()
{
    enter("CheckSpelling");
    // A checker the program installs goes first; else the installation's spelling dialog.
    const SpellingChecker& checker = application()->environment().spellingChecker();
    if (checker)
        checker(*this);
    else
        proofreadDocument(*this);
}

void Document::checkGrammar()
{
    enter("CheckGrammar");
    throw WordError(QStringLiteral("Document.CheckGrammar"), QStringLiteral("no grammar checker is available"));
}

}  // namespace tovu::platform::word
