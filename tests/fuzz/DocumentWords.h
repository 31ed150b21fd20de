#pragma once
// The words of a document as its model holds them and as each output writes them, read
// independently of the writers, so that one can be held to the other. A word is a run of
// letters (a-z, A-Z); everything else parts words, but for an inline picture, which stands
// in its text without any. A block (a table, a kept table, a block content control, a kept
// paragraph) and a field stand apart from the words beside them.

#include "platform/office/word/DocumentModel.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tovu::fuzz {

// The words of the main text, in reading order: table cells row by row, what a kept
// element shows, in its place.
QStringList heldWords(const platform::word::DocumentModel& model);
// The number of sections: one, and one more for every paragraph mark of the main text
// that ends one.
int sectionCount(const platform::word::DocumentModel& model);

QStringList wordsOf(const QString& text);
// Of an HTML page: its body's text, block-level tags parting words, inline ones not.
QStringList htmlWords(const QByteArray& page);
// Of a PDF made by the control's own writer: the text of its lines (Windows-1252).
QString pdfWriterText(const QByteArray& pdf);
// Of a text save: UTF-16 with its byte order mark, else the Windows ANSI code page.
QString savedText(const QByteArray& bytes);

// Where two lists of words part first, for a fault's text: "at word n: ... | ...".
std::string firstDifference(const QStringList& expected, const QStringList& found);

} // namespace tovu::fuzz
