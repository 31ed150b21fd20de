/*
 * Turns relationship targets into part names, tells whether an entry name stays inside the folder
 * it is unpacked into, and folds ASCII case so part names can be compared. resolvePartName keeps a
 * stack of folders, pushing each plain piece of the target and popping one for each "..", and
 * throws ZipError when a ".." finds the stack empty.
 */
#include "platform/zip/PartNames.h"

#include "platform/zip/ZipError.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace tovu::platform::zip {

QString resolvePartName(const QString& sourcePart, const QString& target)
{
    QStringList parts;
    if (!target.startsWith(QLatin1Char('/'))) {
        parts = sourcePart.split(QLatin1Char('/'));
        // Example: source "word/document.xml" and target "../media/a.png" give ["word"], the ".."
        // pops it, and the result is "media/a.png". A source of "" splits to [""] and leaves an
        // empty stack.
        parts.removeLast();  // the source part's own name; its folders stay
    }
    for (const QString& piece : target.split(QLatin1Char('/'))) {
        if (piece == QLatin1String("..")) {
            if (parts.isEmpty())
                throw ZipError(QStringLiteral("the relationship target \"%1\" of \"%2\" lies outside the package")
                                   .arg(target, sourcePart.isEmpty() ? QStringLiteral("the package") : sourcePart));
            parts.removeLast();
        } else if (!piece.isEmpty() && piece != QLatin1String(".")) {
            parts << piece;
        }
    }
    return parts.join(QLatin1Char('/'));
}

bool staysInsidePackage(const QString& entryName)
{
    // A drive is any letter followed by a colon, such as "C:x", whether or not a separator
    // follows.
    if (entryName.startsWith(QLatin1Char('/')) || entryName.startsWith(QLatin1Char('\\')) ||
        (entryName.size() >= 2 && entryName.at(0).isLetter() && entryName.at(1) == QLatin1Char(':')))
        return false;
    static const QRegularExpression separator(QStringLiteral("[/\\\\]"));
    return !entryName.split(separator).contains(QStringLiteral(".."));
}

QString comparedPartName(const QString& name)
{
    const auto upper = [](QChar c) { return c.unicode() >= u'A' && c.unicode() <= u'Z'; };
    if (std::none_of(name.cbegin(), name.cend(), upper))
        return name;  // the usual case: shared, not copied
    QString out = name;
    // Only A to Z are folded; other letters keep their case.
    for (QChar& c : out)
        if (upper(c))
            c = QChar(c.unicode() + (u'a' - u'A'));
    return out;
}

}  // namespace tovu::platform::zip
