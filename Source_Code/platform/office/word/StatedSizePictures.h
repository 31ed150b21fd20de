#pragma once
// Pictures in a laid-out text stand at the size their format states, in the text's own
// units. Qt's own image handler scales a stated size by the paint device's resolution over
// the screen's (seven and a half times on the pages' 720 dpi device), and loads every
// picture to do so; this one takes the size as stated and asks for the picture only when it
// is painted.
#include <QObject>
#include <QTextObjectInterface>

class QTextDocument;

namespace tovu::platform::word {

class StatedSizePictures : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    using QObject::QObject;
    QSizeF intrinsicSize(QTextDocument* doc, int position, const QTextFormat& format) override;
    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* doc, int position, const QTextFormat& format) override;
};

// Puts the handler in the place of Qt's on the document's layout, which owns it.
void useStatedPictureSizes(QTextDocument& doc);

}  // namespace tovu::platform::word
