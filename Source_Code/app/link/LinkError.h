#pragma once
// The numbered errors of the link layer. Each carries the number (object-error base
// plus an offset, as a signed 32-bit value), the source and the description that the
// transfer drivers show in their one message box.

#include "app/items/StringSource.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <exception>
#include <string>

namespace tovu::link {

constexpr std::int32_t kObjectErrorBase = static_cast<std::int32_t>(0x80040000u);

enum class LinkErrorKind : std::int32_t {
    Timeout = 1001,          // no reply within the timeout
    Handshake = 1002,        // "ARM" not acknowledged when opening
    PortFailure = 1003,      // the port cannot be opened or the device went away
    Cancelled = 1004,        // the user pressed CANCEL
    BadReply = 1005,         // a reply that does not have the expected form
    NotAcknowledged = 1006,  // the instrument kept refusing a command
    InstrumentChanged = 1007 // another memory generation appeared, or its items may not be discarded
};

class LinkError : public std::exception {
public:
    LinkError(LinkErrorKind kind, QString source, QString description);

    LinkErrorKind kind() const { return kind_; }
    std::int32_t Number() const { return kObjectErrorBase + static_cast<std::int32_t>(kind_); }
    const QString& Source() const { return source_; }
    const QString& Description() const { return description_; }
    const char* what() const noexcept override { return what_.c_str(); }

private:
    LinkErrorKind kind_;
    QString source_;
    QString description_;
    std::string what_;
};

// The source of the user's cancel: a routine name, shown as it is in every language.
inline const QString kCancelSource = QStringLiteral("Transfer Error:");
// The terminal window raises its timeouts under this source.
inline const QString kTerminalSource = QStringLiteral("TERMINAL Apply Command");

// The link's own errors, their descriptions worded from the string tables in the language
// of strings: "Communication error executing " and the command with its argument; "Transfer
// Interrupted By User "; "Invalid reply to " the command, ": " and why; "Instrument did not
// acknowledge " and what.
LinkError timeoutError(const items::StringSource& strings, const QString& source, const QString& cmd, const QString& arg);
LinkError cancelError(const items::StringSource& strings);
LinkError badReply(const items::StringSource& strings, const QString& source, const QString& cmd, const QString& why);
LinkError notAcknowledged(const items::StringSource& strings, const QString& source, const QString& what);

// A record holds a value the operation cannot use (a detection mode that is no number,
// a DAC height of 0). Not a link failure: the record writer goes on with its next step.
// unsent names the commands left out for it, where the writer knows them ("WLA").
class RecordValueError : public std::exception {
public:
    explicit RecordValueError(QString what, QStringList unsent = {})
        : what_(what.toStdString()), text_(std::move(what)), unsent_(std::move(unsent))
    {
    }
    const QString& text() const { return text_; }
    const QStringList& unsent() const { return unsent_; }
    const char* what() const noexcept override { return what_.c_str(); }

private:
    std::string what_;
    QString text_;
    QStringList unsent_;
};

} // namespace tovu::link
