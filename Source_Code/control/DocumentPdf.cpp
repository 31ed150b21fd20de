#include "control/DocumentPdf.h"

#include "control/PdfWriter.h"

#include <QDir>
#include <QTemporaryFile>
#include <memory>
#include <stdexcept>

namespace tovu::control {

namespace {

std::unique_ptr<QTemporaryFile> privateTextFile()
{
    auto file = std::make_unique<QTemporaryFile>(QDir(QDir::tempPath()).filePath(QStringLiteral("_dummy_XXXXXX.txt")));
    if (!file->open())
        throw std::runtime_error("no temporary text file can be made");
    file->close();  // the name stays reserved; the word processor writes the text under it
    return file;
}

} // namespace

void writeTextPdf(const QString& textFile, const QString& pdfFile, const PdfOptions& o)
{
    PdfWriter writer;
    writer.PDFSetup(o.font, o.size, o.rotation, o.width, o.height);
    writer.Author = o.author;
    writer.Creator = o.creator;
    writer.Keywords = o.keywords;
    writer.Subject = o.subject;
    writer.Title = o.title;
    writer.SourceTextFile = textFile;
    writer.PDFFile = pdfFile;
    writer.PDFWriteHeader();
    writer.PDFWriteInfoAndFont();
    writer.PDFWriteTextPages();
    writer.PDFWriteCatalogAndXref();
}

void writeDocumentPdf(word::Document& document, const QString& pdfFile, bool lineBreaks, const PdfOptions& options)
{
    const auto textFile = privateTextFile();
    // A copy: the document stays the file the user opened, and a later save goes there, in
    // its own format, not into the private file removed here.
    document.saveCopyAs(textFile->fileName(), lineBreaks ? word::SaveFormat::TextLineBreaks : word::SaveFormat::Text);
    writeTextPdf(textFile->fileName(), pdfFile, options);
}

} // namespace tovu::control
