// A .docx as another word processor writes it, for tests that need a document the
// program's own writer would not make: the given body in the main part, whose root
// declares the namespaces of text, relationships, drawings and pictures, and the pictures
// given, each a part word/media/<name> related to the main part as rId1, rId2 ... in order.
#pragma once

#include "platform/zip/ZipArchive.h"

#include <QByteArray>
#include <QString>
#include <utility>
#include <vector>

namespace tovu::testing {

inline QByteArray docxPackage(const QString& bodyXml, const std::vector<std::pair<QString, QByteArray>>& media = {})
{
    QString relationships;
    for (std::size_t i = 0; i < media.size(); ++i)
        relationships += QStringLiteral("<Relationship Id=\"rId%1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image\" "
                                        "Target=\"media/%2\"/>")
                             .arg(i + 1)
                             .arg(media[i].first);
    platform::zip::ZipWriter zip;
    zip.add(QStringLiteral("[Content_Types].xml"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
            "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
            "<Default Extension=\"xml\" ContentType=\"application/xml\"/><Default Extension=\"png\" ContentType=\"image/png\"/>"
            "<Override PartName=\"/word/document.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/></Types>");
    zip.add(QStringLiteral("_rels/.rels"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
            "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"word/document.xml\"/></Relationships>");
    zip.add(QStringLiteral("word/_rels/document.xml.rels"),
            (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">") +
             relationships + QStringLiteral("</Relationships>"))
                .toUtf8());
    zip.add(QStringLiteral("word/document.xml"),
            (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:document "
                            "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
                            "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
                            "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" "
                            "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
                            "xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><w:body>") +
             bodyXml + QStringLiteral("</w:body></w:document>"))
                .toUtf8());
    for (const auto& [name, bytes] : media)
        zip.add(QStringLiteral("word/media/") + name, bytes);
    return zip.finish();
}

} // namespace tovu::testing
