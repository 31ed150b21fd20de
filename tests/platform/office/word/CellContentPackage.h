#pragma once
// A .docx as another word processor writes it, with a table whose cells hold what a plain
// table cannot: pictures inline and floating, a link, fields, a line break, a bookmark.
#include "platform/office/word/DocumentModel.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tovu::platform::word::test {

// The package; its table has one row: "Plain" in the first cell, the rest in the second.
QByteArray cellContentPackage();

// A package whose body is the given elements (between "Before" and "After" paragraphs),
// with the relationships and parts of cellContentPackage().
QByteArray packageWithBody(const QString& bodyXml);

// The same with a primary header whose part holds the given elements; the header part has
// relationships of its own to the inline picture (rId5) and the link (rId6), and its root
// declares the namespace of the newer word processors' extensions (w14), as theirs do.
QByteArray packageWithHeader(const QString& bodyXml, const QString& headerXml);

// A run holding a picture of the package (rId5 inline, rId7 floating), numbered id.
QString picture(const QString& relId, int id, bool floating);

// A one-cell table holding the given cell content (the elements inside w:tc).
QString oneCellTable(const QString& cellXml);

// What the stand-in's reader sees in the cells of the tables kept whole in a document.
struct KeptCellContent {
    int tables = 0;
    int inlinePictures = 0;
    int floatingPictures = 0;
    int pictureBytes = 0;  // of all the pictures together
    QStringList links;      // addresses
    int fields = 0;
    int lineBreaks = 0;
    QString text;           // the cells' text, cell after cell, without objects
    bool operator==(const KeptCellContent&) const = default;
};
KeptCellContent keptCellContent(const DocumentModel& model);
std::ostream& operator<<(std::ostream& out, const KeptCellContent& c);

}  // namespace tovu::platform::word::test
