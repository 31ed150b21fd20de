// The control's own PDF writer run over a text file, and over the held document's text:
// what CreatePDF and CreatePDFFromFile do once their documents are at hand.
#pragma once

#include "platform/office/word/Document.h"

#include <QString>
#include <cstdint>

namespace tovu::control {

namespace word = tovu::platform::word;

// The page and the document information of a PDF the writer makes.
struct PdfOptions {
    QString font = QStringLiteral("Courier");
    std::int16_t size = 10;
    std::int16_t rotation = 0;
    float width = 8.5f;   // inches
    float height = 11.0f;
    QString author, creator, keywords, subject, title;
};

// The writer's run over one text file. The PDF replaces an existing file only when it is
// complete: a failing step raises, leaving no partial PDF and the old file as it was.
void writeTextPdf(const QString& textFile, const QString& pdfFile, const PdfOptions& options);

// The document's text, as paragraphs or with the line breaks of its pages, into a PDF: the
// text goes through a file of its own in the temporary folder, under a name no other run
// shares, readable by this user only, removed however the call ends. The document is
// written as a copy and stays the file it was.
void writeDocumentPdf(word::Document& document, const QString& pdfFile, bool lineBreaks, const PdfOptions& options);

} // namespace tovu::control
