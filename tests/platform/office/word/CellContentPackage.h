#pragma once
// A .docx as another word processor writes it, with a table whose cells hold what a plain
// table cannot: pictures inline and floating, a link, fields, a line break, a bookmark.
#include <QByteArray>
#include <QString>

namespace tovu::platform::word::test {

// The package; its table has one row: "Plain" in the first cell, the rest in the second.
QByteArray cellContentPackage();

// A package whose body is the given elements (between "Before" and "After" paragraphs),
// with the relationships and parts of cellContentPackage().
QByteArray packageWithBody(const QString& bodyXml);

// A one-cell table holding the given cell content (the elements inside w:tc).
QString oneCellTable(const QString& cellXml);

}  // namespace tovu::platform::word::test
