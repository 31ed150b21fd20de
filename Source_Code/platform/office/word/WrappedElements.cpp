/*
 * Lets the elements that w:sdt and w:customXml wrap be read as if they stood in the wrapper's
 * place. nextChild steps the reader from child start to child start and notes the offset just
 * before each one. readWrapped passes each wrapped element to the callback, going one level into
 * w:sdtContent.
 */
#include "platform/office/word/WrappedElements.h"

#include "platform/office/word/OoxmlNames.h"

namespace tovu::platform::word {

bool nextChild(QXmlStreamReader& x, qint64& offset)
{
    while (!x.atEnd()) {
        // Taken before readNext, so the offset lies ahead of whatever token comes next, the
        // child's start tag included.
        offset = x.characterOffset();
        x.readNext();
        if (x.isEndElement())
            return false;
        if (x.isStartElement())
            return true;
    }
    return false;
}

namespace {

bool isW(const QXmlStreamReader& x, QLatin1StringView name)
{
    return x.namespaceUri() == QLatin1String(ooxml::kW) && x.name() == name;
}

}  // namespace

bool isWrapper(const QXmlStreamReader& x)
{
    return isW(x, QLatin1StringView("sdt")) || isW(x, QLatin1StringView("customXml"));
}

void readWrapped(QXmlStreamReader& x, const std::function<void(qint64 offset)>& read)
{
    const bool control = isW(x, QLatin1StringView("sdt"));
    qint64 offset = 0;
    while (nextChild(x, offset)) {
        if (control && isW(x, QLatin1StringView("sdtContent"))) {
            qint64 inner = 0;
            // This inner loop ends on sdtContent's own end tag, and the outer loop then goes on
            // with the control's next child.
            while (nextChild(x, inner))
                read(inner);
        } else if (!control && !isW(x, QLatin1StringView("customXmlPr"))) {
            read(offset);
        } else {
            x.skipCurrentElement();  // the control's properties and what ends it
        }
    }
}

}  // namespace tovu::platform::word
