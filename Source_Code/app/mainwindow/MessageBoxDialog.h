#pragma once
// The program's message box: the icon, the text and the buttons of a message or question,
// the buttons captioned from the string tables. The text wraps at a width that suits the
// screen; a text taller than the screen scrolls inside the box, and the buttons stay in
// view (the system's message box would grow past the screen's edge instead).

#include "app/items/StringSource.h"
#include "app/mainwindow/UserInteraction.h"

#include <QDialog>
#include <vector>

class QLabel;
class QPushButton;
class QScrollArea;

namespace tovu::mainwindow {

class MessageBoxDialog final : public QDialog {
    Q_OBJECT
public:
    // buttons: the answers offered, in the order Ok, Yes, No, Cancel as given. Without strings
    // the buttons keep the system's own captions.
    MessageBoxDialog(MessageIcon icon, const QString& title, const QString& text, const std::vector<Answer>& buttons,
                     const items::StringSource* strings, QWidget* owner);

    // The button clicked; Escape and the close box give Cancel where it is offered, else No,
    // else Ok.
    Answer answer() const { return answer_; }
    QPushButton* button(Answer which) const;
    QLabel* textLabel() const { return text_; }
    QScrollArea* textArea() const { return area_; }

private:
    void choose(Answer which);

    QLabel* text_;
    QScrollArea* area_;
    std::vector<std::pair<Answer, QPushButton*>> buttons_;
    Answer answer_;
};

} // namespace tovu::mainwindow
