#pragma once
// What the item commands need of the user: the one question the Open command puts, whether
// to take what was read from a damaged file. The main window answers it with a message
// box; tests script it.

#include <QString>

namespace tovu::items {

class ItemsDialogs {
public:
    virtual ~ItemsDialogs() = default;
    // A Yes/No box with the exclamation icon; true for Yes.
    virtual bool askYesNo(const QString& text, const QString& title) = 0;
};

} // namespace tovu::items
