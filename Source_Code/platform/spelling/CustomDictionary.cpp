/*
 * Loads a user's word list into memory and writes it back whole each time a word is added. The
 * constructor refuses anything but a plain, bounded file, picks the encoding from a byte-order
 * mark or from whether the bytes are valid UTF-8, and keeps each trimmed non-empty line. The
 * remembered encoding and word list are shared by `add`, which writes the file in that same
 * encoding unless the code page cannot hold the text. `add` updates both only after the write has
 * succeeded.
 */
#include "platform/spelling/CustomDictionary.h"

#include "platform/files/AtomicFile.h"
#include "platform/files/RegularFile.h"
#include "platform/locale/AnsiCodePage.h"
#include "platform/spelling/SpellingError.h"

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>

namespace tovu::platform::spelling {

namespace {

// Both reading and writing of a list without a mark use this one code page, so a list read in it
// is written back in it.
constexpr int kWesternCodePage = 1252;

} // namespace

// When the file does not exist, `words_` stays empty and `encoding_` keeps its declared default,
// which is what the first `add` will write.
CustomDictionary::CustomDictionary(const QString& fileName)
    : fileName_(fileName)
{
    // Through its links: a dangling link is a list not made yet.
    if (!QFileInfo::exists(fileName))
        return;
    // A regular file of bounded size only: a pipe would keep the read waiting for a writer,
    // a device would be read without end, and a folder is no word list. (Asked first for
    // the cause in the words the writers use; the read itself refuses them too.)
    const auto refuse = [&](const QString& cause) {
        return SpellingError(QStringLiteral("The custom dictionary %1 cannot be read: %2").arg(fileName, cause));
    };
    if (const int error = files::plainFileError(fileName))
        throw refuse(files::writeFailureCause(error));
    const files::ReadResult read = files::readRegularFile(fileName, kMaxCustomDictionaryBytes);
    // An empty `read.bytes` means the read failed; `tooLarge` picks the message, and `>> 20` turns
    // the byte limit into megabytes (8 MiB gives 8).
    if (!read.bytes)
        throw refuse(read.tooLarge ? QStringLiteral("it is larger than %1 MB").arg(kMaxCustomDictionaryBytes >> 20)
                                   : QStringLiteral("it cannot be opened or is no plain file"));
    const QByteArray& bytes = *read.bytes;
    QString text;
    // Each mark is cut off with `mid` before decoding, so it never becomes part of the first word.
    if (bytes.startsWith("\xFF\xFE")) {
        encoding_ = Encoding::Utf16LE;
        text = QStringDecoder(QStringConverter::Utf16LE)(bytes.mid(2));
    } else if (bytes.startsWith("\xFE\xFF")) {
        encoding_ = Encoding::Utf16BE;
        text = QStringDecoder(QStringConverter::Utf16BE)(bytes.mid(2));
    } else if (bytes.startsWith("\xEF\xBB\xBF")) {
        encoding_ = Encoding::Utf8Bom;
        text = QString::fromUtf8(bytes.mid(3));
    } else {
        // Without a mark, UTF-8 is tried first, so a pure ASCII list counts as UTF-8; any invalid
        // sequence re-decodes the whole file in the code page.
        QStringDecoder utf8(QStringConverter::Utf8);
        text = utf8(bytes);
        encoding_ = Encoding::Utf8;
        if (utf8.hasError()) {
            encoding_ = Encoding::Ansi;
            text = locale::decode(bytes, kWesternCodePage);
        }
    }
    // CR LF is replaced before lone CR, so "a\r\nb\rc" gives exactly the lines a, b and c, each
    // break counted once.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        // `trimmed` drops all surrounding white space, tabs included; blank lines are skipped, and
        // a word repeated in the file is kept twice.
        const QString word = line.trimmed();
        if (!word.isEmpty())
            words_ << word;
    }
}

// The form of the entry decides the rule: "paris" is all lower case and matches "paris", "Paris"
// and "PARIS" through `word.toLower()`; "Paris" matches only "Paris" and, through `toUpper`,
// "PARIS".
bool CustomDictionary::contains(const QString& word) const
{
    for (const QString& entry : words_) {
        if (entry == word)
            return true;
        if (entry == entry.toLower() ? entry == word.toLower() : entry.toUpper() == word)
            return true;
    }
    return false;
}

void CustomDictionary::add(const QString& word)
{
    const QString entry = word.trimmed();
    // The duplicate test is exact and case-sensitive, so "paris" can still be added beside
    // "Paris".
    if (entry.isEmpty() || words_.contains(entry))
        return;
    // The list is extended in a copy so that a failed write leaves `words_` as it was; every line
    // is then written with CR LF, the last one included, whatever endings the file had before.
    QStringList words = words_;
    words << entry;
    const QString text = words.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    QByteArray bytes;
    switch (encoding_) {
    case Encoding::Utf16LE:
        bytes = QByteArray("\xFF\xFE", 2) + QByteArray(QStringEncoder(QStringConverter::Utf16LE)(text));
        break;
    case Encoding::Utf16BE:
        bytes = QByteArray("\xFE\xFF", 2) + QByteArray(QStringEncoder(QStringConverter::Utf16BE)(text));
        break;
    case Encoding::Utf8Bom:
        bytes = QByteArray("\xEF\xBB\xBF") + text.toUtf8();
        break;
    case Encoding::Utf8:
        bytes = text.toUtf8();
        break;
    case Encoding::Ansi:
        bytes = locale::encode(text, kWesternCodePage);
        break;
    }
    // A word the code page cannot hold would come back as "?": such a list goes to UTF-16.
    Encoding written = encoding_;
    // Once this switch is saved, `encoding_` becomes UTF-16LE, so later adds no longer try the
    // code page.
    if (encoding_ == Encoding::Ansi && locale::decode(bytes, kWesternCodePage) != text) {
        written = Encoding::Utf16LE;
        bytes = QByteArray("\xFF\xFE", 2) + QByteArray(QStringEncoder(QStringConverter::Utf16LE)(text));
    }
    // A relative file name resolves against the current directory here.
    if (!QDir().mkpath(QFileInfo(fileName_).absolutePath()))
        throw SpellingError(QStringLiteral("The custom dictionary %1 cannot be written: its folder cannot be made").arg(fileName_));
    const files::WriteResult saved = files::writeFileAtomically(fileName_, bytes);
    if (!saved.ok)
        throw SpellingError(QStringLiteral("The custom dictionary cannot be saved. ") + saved.reason);
    // The list and encoding change only after the file has been saved, so a thrown error leaves
    // both as they were before the call.
    words_ = words;
    encoding_ = written;
}

} // namespace tovu::platform::spelling
