/*
 * Carries out the UserInteraction calls with Qt. Every message and question goes through the
 * program's MessageBoxDialog with the button set the call names. File choices go to QFileDialog,
 * with the program's pipe-separated filter turned into Qt's form, and text input goes to
 * QInputDialog. Each dialog is parented to the owner set with setOwner. A cancelled file or text
 * dialog comes back as an empty optional rather than an empty string.
 */
#include "app/mainwindow/QtUserInteraction.h"

#include "app/mainwindow/MessageBoxDialog.h"

#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QStringList>

namespace tovu::mainwindow {

namespace {

// Shows the box modally, blocking until it closes, then returns the answer the box recorded;
// strings_ stays null until setStrings is called.
Answer ask(QWidget* owner, const items::StringSource* strings, const QString& text, const QString& title,
           MessageIcon icon, const std::vector<Answer>& buttons)
{
    MessageBoxDialog box(icon, title, text, buttons, strings, owner);
    box.exec();
    return box.answer();
}

// Qt's file dialogs return an empty string on cancel, so an empty name becomes no choice.
std::optional<QString> chosen(const QString& name)
{
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

} // namespace

// Pairs the pipe-separated parts as caption and pattern, so "Text|*.txt;*.log" becomes "Text
// (*.txt *.log)". A trailing part without a pattern is dropped, and an empty filter gives an empty
// string.
QString qtFilterOf(const QString& filter)
{
    const QStringList parts = filter.split(u'|');
    QStringList entries;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        entries << parts[i] + QStringLiteral(" (") + QString(parts[i + 1]).replace(u';', u' ') + u')';
    return entries.join(QStringLiteral(";;"));
}

void QtUserInteraction::message(const QString& text, const QString& title, MessageIcon icon)
{
    ask(owner_, strings_, text, title, icon, {Answer::Ok});
}

Answer QtUserInteraction::askYesNo(const QString& text, const QString& title, MessageIcon icon)
{
    return ask(owner_, strings_, text, title, icon, {Answer::Yes, Answer::No});
}

Answer QtUserInteraction::askYesNoCancel(const QString& text, const QString& title, MessageIcon icon)
{
    return ask(owner_, strings_, text, title, icon, {Answer::Yes, Answer::No, Answer::Cancel});
}

std::optional<QString> QtUserInteraction::openFileName(const CommonDialog& d)
{
    return chosen(QFileDialog::getOpenFileName(owner_, d.DialogTitle, d.InitDir, qtFilterOf(d.Filter)));
}

std::optional<QString> QtUserInteraction::saveFileName(const CommonDialog& d)
{
    // Qt confirms overwriting by default, so confirmation is turned off unless the request's flags
    // carry kOverwritePrompt.
    const QFileDialog::Options options =
        (d.Flags & kOverwritePrompt) ? QFileDialog::Options() : QFileDialog::DontConfirmOverwrite;
    return chosen(QFileDialog::getSaveFileName(owner_, d.DialogTitle, d.InitDir, qtFilterOf(d.Filter), nullptr, options));
}

std::optional<QString> QtUserInteraction::inputBox(const QString& prompt, const QString& title,
                                                   const QString& defaultText)
{
    // ok stays false when the user cancels, which gives no answer; an accepted empty text still
    // comes back as an empty string.
    bool ok = false;
    const QString text = QInputDialog::getText(owner_, title, prompt, QLineEdit::Normal, defaultText, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

void QtUserInteraction::runModal(QDialog& dialog)
{
    dialog.exec();
}

} // namespace tovu::mainwindow
