// A .docx as another program writes it at its plainest: content types, the package's
// relationships and the main part, nothing else (no styles, no settings). For the tests and
// benchmarks that build documents of a shape and length of their own.
#pragma once

#include "platform/zip/ZipArchive.h"

#include <QByteArray>
#include <QString>

namespace tovu::testing {

// The package holding the main part as given.
inline QByteArray plainDocx(const QByteArray& mainPart)
{
    platform::zip::ZipWriter package;
    package.add(QStringLiteral("[Content_Types].xml"),
                QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
                           "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                           "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                           "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                           "<Override PartName=\"/word/document.xml\" ContentType=\"application/"
                           "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/></Types>"));
    package.add(QStringLiteral("_rels/.rels"),
                QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
                           "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                           "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                           "relationships/officeDocument\" Target=\"word/document.xml\"/></Relationships>"));
    package.add(QStringLiteral("word/document.xml"), mainPart);
    return package.finish();
}

// The package whose main text is the given body elements.
inline QByteArray plainDocxBody(const QByteArray& body)
{
    return plainDocx("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
                     "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>" +
                     body + "</w:body></w:document>");
}

}  // namespace tovu::testing
