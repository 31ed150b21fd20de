#pragma once

#include <QXmlStreamReader>
#include <functional>

namespace tovu::platform::word {

// Steps to the next child element of the current one, noting where the reader stood
// before it; false at the current element's end.
bool nextChild(QXmlStreamReader& x, qint64& offset);

// Content controls (w:sdt) and custom XML (w:customXml) wrap elements of the level they
// stand at: rows of a table, cells of a row, blocks of a cell or of the text. What they
// wrap reads as if it stood in their place.
bool isWrapper(const QXmlStreamReader& x);

// The reader on a wrapper's start element: calls read for each element it wraps, with the
// reader on that element's start and the offset it stood at before it; read reads the
// element to its end. The wrapper's own properties are passed over. Ends on the wrapper's end.
void readWrapped(QXmlStreamReader& x, const std::function<void(qint64 offset)>& read);

}  // namespace tovu::platform::word
