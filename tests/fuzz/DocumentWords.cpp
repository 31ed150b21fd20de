/*
 * Turns a document model and each of its written outputs (HTML, PDF lines, text saves) into lists
 * of words that can be compared. storyText walks a story character by character and hands each
 * object character to objectText, which recurses into cells and kept paragraphs and adds
 * separating spaces. wordsOf then cuts the flattened text into runs of ASCII letters. The HTML and
 * PDF readers strip markup with regular expressions before the same cut, and firstDifference
 * reports where two lists first diverge.
 */
#include "fuzz/DocumentWords.h"

#include "platform/locale/AnsiCodePage.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <functional>

namespace tovu::fuzz {

using namespace platform::word;

namespace {

constexpr QChar kApart = QLatin1Char(' ');

// Declared ahead because objectText and storyText call each other.
void storyText(const DocumentModel& model, const Story& story, QString& out);

// What an object of the text adds to it: a block or a field stands apart, a picture adds
// nothing.
void objectText(const DocumentModel& model, int object, QString& out)
{
    const KeptTable* kept = nullptr;
    if (const TableModel* table = model.tableAt(object, &kept)) {
        out += kApart;
        // A space goes before the first cell and after each one, so a 1 by 2 table of "ab" and
        // "cd" adds " ab cd ". No cell text joins its neighbour or the words around the table.
        for (int cell = 0; cell < table->rows * table->columns; ++cell) {
            if (kept && static_cast<std::size_t>(cell) < kept->cells.size())
                storyText(model, kept->cells[static_cast<std::size_t>(cell)], out);
            else
                out += table->cells.at(static_cast<std::size_t>(cell)).text;
            out += kApart;
        }
        return;
    }
    if (const auto* carried = model.objectAs<CarriedXml>(object)) {
        if (carried->block)
            out += kApart;
        if (carried->paragraph)
            storyText(model, *carried->paragraph, out);
        if (carried->block)
            out += kApart;
        return;
    }
    if (const auto* merge = model.objectAs<MergeField>(object)) {
        out += kApart + merge->name + kApart;
        return;
    }
    // A field adds only a space, not its shown text. Any other object, such as a picture, adds
    // nothing, so "ab", a picture and then "cd" read as the single word "abcd".
    if (model.objectAs<Field>(object))
        out += kApart;
}

void storyText(const DocumentModel& model, const Story& story, QString& out)
{
    for (const StoryChar& c : story.chars()) {
        if (c.ch == kObjectChar)
            objectText(model, c.object, out);
        else
            out += QChar(c.ch);
    }
}

// Tags that stand inside a line of text: they part no words.
bool inlineTag(const QString& name)
{
    static const QSet<QString> names = {
        QStringLiteral("span"), QStringLiteral("a"),      QStringLiteral("b"),     QStringLiteral("i"),
        QStringLiteral("u"),    QStringLiteral("s"),      QStringLiteral("strike"), QStringLiteral("em"),
        QStringLiteral("strong"), QStringLiteral("sub"),  QStringLiteral("sup"),   QStringLiteral("font"),
        QStringLiteral("small"), QStringLiteral("big"),   QStringLiteral("img"),   QStringLiteral("wbr")};
    return names.contains(name);
}

// The text with every match of pattern put as with gives it.
QString replaced(const QString& text, const QRegularExpression& pattern, const std::function<QString(const QRegularExpressionMatch&)>& with)
{
    QString out;
    qsizetype from = 0;
    for (auto it = pattern.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        out += QStringView(text).mid(from, m.capturedStart() - from);
        out += with(m);
        from = m.capturedEnd();
    }
    out += QStringView(text).mid(from);
    return out;
}

QString decodedEntities(const QString& text)
{
    // Only one pass is made, so "&amp;lt;" becomes "&lt;" and is not decoded again. A numeric code
    // too large for toUInt fails to parse and, matching no name, becomes a space.
    static const QRegularExpression entity(QStringLiteral("&(#x[0-9A-Fa-f]+|#[0-9]+|[A-Za-z]+);"));
    return replaced(text, entity, [](const QRegularExpressionMatch& m) {
        const QString name = m.captured(1);
        bool ok = false;
        char32_t code = 0;
        if (name.startsWith(QLatin1String("#x")))
            code = name.mid(2).toUInt(&ok, 16);
        else if (name.startsWith(QLatin1Char('#')))
            code = name.mid(1).toUInt(&ok, 10);
        if (ok)
            return QString::fromUcs4(&code, 1);
        if (name == QLatin1String("amp"))
            return QStringLiteral("&");
        if (name == QLatin1String("lt"))
            return QStringLiteral("<");
        if (name == QLatin1String("gt"))
            return QStringLiteral(">");
        return QString(kApart);  // quot, nbsp and the like: no letter
    });
}

} // namespace

QStringList heldWords(const DocumentModel& model)
{
    QString text;
    storyText(model, model.body, text);
    return wordsOf(text);
}

int sectionCount(const DocumentModel& model)
{
    const Story& body = model.body;
    // There is always at least one section. Each body paragraph mark whose paragraph the pool
    // reports as ending a section adds one, so a body with one such mark counts 2.
    return 1 + static_cast<int>(std::count_if(body.chars().begin(), body.chars().end(), [&](const StoryChar& c) {
               return c.ch == kParagraphMark && body.pool().endsSection(c.para);
           }));
}

QStringList wordsOf(const QString& text)
{
    QStringList out;
    QString word;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Only ASCII letters build a word: "e-mail 2x" gives "e", "mail" and "x". An accented
        // letter parts a word, just as a digit does.
        if ((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z')) {
            word += c;
        } else if (!word.isEmpty()) {
            out << word;
            word.clear();
        }
    }
    if (!word.isEmpty())
        out << word;
    return out;
}

QStringList htmlWords(const QByteArray& page)
{
    QString html = QString::fromUtf8(page);
    // Comments and whole head, style and script elements are removed first. Each is matched lazily
    // up to the closing tag of the same name, so their text never reaches the words.
    static const QRegularExpression unread(QStringLiteral("<!--.*?-->|<(head|style|script)\\b.*?</\\1\\s*>"),
                                           QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    html.remove(unread);
    static const QRegularExpression tag(QStringLiteral("<\\s*/?\\s*([A-Za-z0-9]*)[^>]*>"));
    // A tag with no name, such as a doctype, also becomes a space. Entities are decoded only after
    // the tags are gone, so "&lt;b&gt;" gives the word "b" rather than a tag.
    const QString text = replaced(html, tag, [](const QRegularExpressionMatch& m) {
        return inlineTag(m.captured(1).toLower()) ? QString() : QString(kApart);
    });
    return wordsOf(decodedEntities(text));
}

QString pdfWriterText(const QByteArray& pdf)
{
    const QString text = platform::locale::decode(pdf, 1252);
    // Each match is the text between "T* (" and the first CR LF that is followed by ") Tj". Every
    // line found ends with one newline in the result.
    static const QRegularExpression line(QStringLiteral("T\\* \\((.*?)\\r\\n\\) Tj"), QRegularExpression::DotMatchesEverythingOption);
    QString out;
    for (auto it = line.globalMatch(text); it.hasNext();) {
        // The writer escapes a backslash and the brackets with a backslash.
        static const QRegularExpression escaped(QStringLiteral("\\\\(.)"));
        out += it.next().captured(1).replace(escaped, QStringLiteral("\\1")) + QLatin1Char('\n');
    }
    return out;
}

QString savedText(const QByteArray& bytes)
{
    // The bytes after the mark are read as UTF-16 code units; an odd trailing byte is dropped by
    // the halving.
    if (bytes.startsWith("\xFF\xFE"))
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    return platform::locale::decode(bytes, 1252);
}

std::string firstDifference(const QStringList& expected, const QStringList& found)
{
    qsizetype at = 0;
    // at ends as the length of the common prefix. For held "a b c d e f" and written "a b X", at
    // is 2, and each side shows up to five words from index 0: "a b c d e" and "a b X".
    while (at < expected.size() && at < found.size() && expected[at] == found[at])
        ++at;
    const auto around = [&](const QStringList& words) {
        return words.mid(std::max<qsizetype>(0, at - 2), 5).join(QLatin1Char(' ')).toStdString();
    };
    return "at word " + std::to_string(at) + " of " + std::to_string(expected.size()) + "/" + std::to_string(found.size()) +
           ": held \"" + around(expected) + "\", written \"" + around(found) + "\"";
}

} // namespace tovu::fuzz
