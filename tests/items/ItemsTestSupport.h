#pragma once
// Helpers shared by the item tests: fixture paths, whole-file reads and writes, and the
// Open command's load with its question scripted.

#include "app/items/FileHandlingModule.h"
#include "app/items/RessourcesModule.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

namespace tovu::items::test {

inline QString fixture(const char* name)
{
    return QStringLiteral(TOVU_FIXTURES_DIR "/items/") + QString::fromLatin1(name);
}

inline QByteArray readBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

inline bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The program's own English texts.
class OwnStrings : public StringSource {
public:
    QString GetResString(int id) const override { return OwnResString(id).value_or(QString()); }
};

// Answers the Open command's question about a damaged file as scripted, and keeps what
// it was asked.
class ScriptedDialogs : public ItemsDialogs {
public:
    explicit ScriptedDialogs(bool answer) : answer(answer) {}
    bool askYesNo(const QString& text, const QString& title) override
    {
        questions << text;
        titles << title;
        return answer;
    }
    bool answer;
    QStringList questions;
    QStringList titles;
};

// The record of the arrays a WorkItems index is distributed into: ALog n at n, panel n at
// MaxALogs + n. The Open clears the first working records after distributing them.
inline const DFDRecord& heldRecord(const ItemStore& s, std::size_t index)
{
    const auto alogs = static_cast<std::size_t>(s.MaxALogs);
    return index <= alogs ? s.ALogs.at(index) : s.Panels.at(index - alogs);
}

// Opens a file as the Open command does, taking what was read from a damaged file.
inline LoadResult openFile(ItemStore& store, const QString& path, int codePage = 1252)
{
    const OwnStrings strings;
    ScriptedDialogs yes(true);
    return OpenItemsFile(store, path, codePage, strings, yes);
}

} // namespace tovu::items::test
