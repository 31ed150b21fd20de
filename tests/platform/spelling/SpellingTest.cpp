// The spelling layer: hunspell's dictionaries, custom dictionary files, the proofreader
// driven by the scripted dialog, and the dialog window.
#include "platform/spelling/CustomDictionary.h"
#include "platform/spelling/Proofreader.h"
#include "platform/spelling/ScriptedSpellingDialog.h"
#include "platform/spelling/Speller.h"
#include "platform/spelling/SpellingError.h"
#include "platform/spelling/SpellingWindow.h"
#include "support/AppEnvironment.h"
#include "support/QtPrinters.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

// Fontconfig keeps a cache for the life of the process (the dialog window's fonts).
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

namespace tovu::platform::spelling {
namespace {

// A single en_US speller is built once per process and shared by every test; it is const so
// proofreaders can hold it.
std::shared_ptr<const Speller> english()
{
    static const auto speller = std::make_shared<const Speller>(QStringLiteral("en_US"));
    return speller;
}

// Gives an empty array when the file cannot be opened, so a missing file compares like an empty
// one.
QByteArray readAll(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// An ASSERT inside a void helper returns only from the helper; the calling test goes on.
void writeAll(const QString& file, const QByteArray& bytes)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST(Speller, KnowsItsLanguageAndSuggests)
{
    EXPECT_TRUE(english()->check(QStringLiteral("house")));
    // A lower-case dictionary word is also accepted with a capital first letter.
    EXPECT_TRUE(english()->check(QStringLiteral("House")));
    EXPECT_FALSE(english()->check(QStringLiteral("huose")));
    EXPECT_TRUE(english()->suggest(QStringLiteral("huose")).contains(QStringLiteral("house")));

    const Speller german(QStringLiteral("de_DE"));
    EXPECT_TRUE(german.check(QStringLiteral("Straße")));
    EXPECT_FALSE(english()->check(QStringLiteral("Straße")));

    // An unknown language fails when the speller is built, not at the first check.
    EXPECT_THROW(Speller(QStringLiteral("xx_XX")), SpellingError);
    // Different ids can lead to the same dictionary name.
    EXPECT_EQ(Speller::languageOfLcid(0x407), QStringLiteral("de_DE"));
    EXPECT_EQ(Speller::languageOfLcid(0xC07), QStringLiteral("de_DE"));
    EXPECT_EQ(Speller::languageOfLcid(0x809), QStringLiteral("en_US"));
}

TEST(CustomDictionary, ReadsEveryEncodingAndMatchesCapitalsAsTheWordProcessorDoes)
{
    QTemporaryDir dir;
    const QString utf16 = dir.filePath(QStringLiteral("utf16.dic"));
    // The lengths are given because the literals hold zero bytes. After the two-byte mark, 32
    // bytes are 16 UTF-16 units: 10 for the first line and 6 for the second, each with CR LF.
    writeAll(utf16, QByteArray("\xFF\xFE", 2) + QByteArray("s\0o\0n\0o\0t\0e\0s\0t\0\r\0\n\0T\0O\0V\0u\0\r\0\n\0", 32));
    const QString ansi = dir.filePath(QStringLiteral("ansi.dic"));
    // Without a byte-order mark the file is read as ANSI, and a line ended by a lone LF comes out
    // without a stray character.
    writeAll(ansi, "caf\xE9\r\nmultiscan\n");

    const CustomDictionary a(utf16);
    EXPECT_EQ(a.words(), (QStringList{QStringLiteral("sonotest"), QStringLiteral("TOVu")}));
    EXPECT_TRUE(a.contains(QStringLiteral("sonotest")));
    // A lower-case entry matches a capital first letter and all capitals; an entry that has
    // capitals matches itself and all capitals, but not all lower case.
    EXPECT_TRUE(a.contains(QStringLiteral("Sonotest")));
    EXPECT_TRUE(a.contains(QStringLiteral("SONOTEST")));
    EXPECT_TRUE(a.contains(QStringLiteral("TOVu")));
    EXPECT_TRUE(a.contains(QStringLiteral("TOVU")));
    EXPECT_FALSE(a.contains(QStringLiteral("tovu")));

    const CustomDictionary b(ansi);
    EXPECT_EQ(b.words(), (QStringList{QString::fromUtf8("café"), QStringLiteral("multiscan")}));
}

// A word list is read only from a regular file of bounded size: a pipe nobody writes to, a
// device that never ends, a folder or a file past the bound is refused at once with the
// reason; one at the bound is read. A name that holds nothing yet is an empty list.
TEST(CustomDictionary, IsReadOnlyFromARegularFileOfBoundedSize)
{
    QTemporaryDir dir;
    const QString pipe = dir.filePath(QStringLiteral("pipe.dic"));
    // No one writes to the pipe, so opening it to read would block; it must be refused by its
    // kind, and the timer below catches a hang.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // Writes "probe" and then stretches the file to the exact size with zero bytes. Only the file
    // at the bound is expected to be read, so only it yields "probe".
    const auto sized = [&](const char* name, qint64 size) {
        const QString path = dir.filePath(QLatin1String(name));
        writeAll(path, "probe\r\n");
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadWrite) && f.resize(size));  // sparse: no room taken
        return path;
    };
    const QString atBound = sized("at.dic", kMaxCustomDictionaryBytes);
    const QString pastBound = sized("past.dic", kMaxCustomDictionaryBytes + 1);
    QDir(dir.path()).mkdir(QStringLiteral("folder.dic"));
    // A null reason means the path must be read; otherwise the error text must contain the reason.
    const struct {
        const char* what;
        QString path;
        const char* reason;  // none: read
    } cases[] = {
        {"a pipe nobody writes to", pipe, "no plain file"},
        {"an endless device", QStringLiteral("/dev/zero"), "no plain file"},
        {"a folder", dir.filePath(QStringLiteral("folder.dic")), "a folder"},
        {"a file past the bound", pastBound, "larger than 8 MB"},
        {"a file at the bound", atBound, nullptr},
        {"no file yet", dir.filePath(QStringLiteral("new.dic")), nullptr},
    };
    for (const auto& c : cases) {
        QElapsedTimer timer;
        timer.start();
        try {
            const CustomDictionary d(c.path);
            EXPECT_EQ(c.reason, nullptr) << c.what << " was read";
            EXPECT_EQ(d.contains(QStringLiteral("probe")), c.path == atBound) << c.what;
        } catch (const SpellingError& e) {
            EXPECT_NE(c.reason, nullptr) << c.what << ": " << e.what();
            if (c.reason) {
                EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QLatin1String(c.reason))) << c.what << ": " << e.what();
            }
        }
        // Each case, refused or read, must finish within a second, which catches a reader that
        // waits on the pipe or keeps reading the endless device.
        EXPECT_LT(timer.elapsed(), 1000) << c.what;
    }
}

TEST(CustomDictionary, AddedWordsReachTheFileInItsOwnEncoding)
{
    QTemporaryDir dir;
    // A new dictionary, in a folder not there yet: UTF-16 with a byte-order mark, CR LF lines.
    const QString fresh = dir.filePath(QStringLiteral("UProof/CUSTOM.DIC"));
    // A missing file and folder give an empty list; the first add creates both.
    CustomDictionary d(fresh);
    EXPECT_TRUE(d.words().isEmpty());
    d.add(QStringLiteral("ascan"));
    // The word added twice is written once: the 16 bytes are the two-byte mark plus seven UTF-16
    // units for "ascan" and CR LF.
    d.add(QStringLiteral("ascan"));
    EXPECT_EQ(readAll(fresh), QByteArray("\xFF\xFE" "a\0s\0c\0a\0n\0\r\0\n\0", 16));
    EXPECT_EQ(CustomDictionary(fresh).words(), QStringList{QStringLiteral("ascan")});

    // An ANSI file stays ANSI, until a word comes that the code page cannot hold.
    const QString ansi = dir.filePath(QStringLiteral("ansi.dic"));
    writeAll(ansi, "caf\xE9\r\n");
    CustomDictionary e(ansi);
    // A word the code page can hold is appended in ANSI with CR LF.
    e.add(QStringLiteral("gate"));
    EXPECT_EQ(readAll(ansi), QByteArray("caf\xE9\r\ngate\r\n"));
    // A word outside the code page still reaches the file; only the words read back are checked,
    // not the encoding used.
    e.add(QString::fromUtf8("щуп"));
    EXPECT_EQ(CustomDictionary(ansi).words(),
              (QStringList{QString::fromUtf8("café"), QStringLiteral("gate"), QString::fromUtf8("щуп")}));

    // A file that cannot be written keeps the list as it was.
    CustomDictionary blocked(dir.filePath(QStringLiteral("ansi.dic/inside.dic")));
    EXPECT_THROW(blocked.add(QStringLiteral("word")), SpellingError);
    // A failed add leaves no trace in the words held in memory.
    EXPECT_TRUE(blocked.words().isEmpty());
}

// The answers are queued in the scripted dialog in order; asked lists the words the dialog was
// shown, and cancelled is the flag the result must carry.
struct ProofCase {
    const char* name;
    QString text;
    std::vector<Decision> answers;
    QString expected;
    QStringList asked;
    bool cancelled;
};

TEST(Proofreader, CarriesOutTheAnswers)
{
    const std::vector<ProofCase> cases = {
        {"change", QStringLiteral("The huose is old."), {Decision::change(QStringLiteral("house"))},
         QStringLiteral("The house is old."), {QStringLiteral("huose")}, false},
        {"ignore once asks again", QStringLiteral("teh and teh"), {Decision::ignore(), Decision::change(QStringLiteral("the"))},
         QStringLiteral("teh and the"), {QStringLiteral("teh"), QStringLiteral("teh")}, false},
        {"ignore all", QStringLiteral("teh and teh"), {Decision::ignoreAll()}, QStringLiteral("teh and teh"),
         {QStringLiteral("teh")}, false},
        {"change all", QStringLiteral("teh, teh; teh"), {Decision::changeAll(QStringLiteral("the"))},
         QStringLiteral("the, the; the"), {QStringLiteral("teh")}, false},
        {"change to a longer word moves on behind it", QStringLiteral("a wrld here"), {Decision::change(QStringLiteral("world wide"))},
         QStringLiteral("a world wide here"), {QStringLiteral("wrld")}, false},
        {"cancel keeps the changes made before", QStringLiteral("teh cat sat on teh mat"),
         {Decision::change(QStringLiteral("the")), Decision::cancel()}, QStringLiteral("the cat sat on teh mat"),
         {QStringLiteral("teh"), QStringLiteral("teh")}, true},
        {"numbers, capitals and quotes", QStringLiteral("Gate A2 at 12mm, DAC and TCG 'curvs'"), {},
         QStringLiteral("Gate A2 at 12mm, DAC and TCG 'curvs'"), {QStringLiteral("curvs")}, false},
        {"nothing to ask", QStringLiteral("All words are right."), {}, QStringLiteral("All words are right."), {}, false},
    };
    // A fresh proofreader for each case keeps an Ignore All from one case out of the next.
    for (const ProofCase& c : cases) {
        SCOPED_TRACE(c.name);
        Proofreader reader(english());
        ScriptedSpellingDialog dialog;
        for (const Decision& d : c.answers)
            dialog.answer(d);
        StringProofText text(c.text);
        const ProofResult result = reader.check(text, dialog);
        EXPECT_EQ(text.text(), c.expected);
        EXPECT_EQ(dialog.askedWords(), c.asked);
        EXPECT_EQ(result.cancelled, c.cancelled);
    }
}

TEST(Proofreader, CancelStopsBehindTheWordShownAndSuggestionsComeWithTheQuestion)
{
    Proofreader reader(english());
    ScriptedSpellingDialog dialog;
    dialog.answer(Decision::cancel());
    StringProofText text(QStringLiteral("one huose, two"));
    const ProofResult result = reader.check(text, dialog);
    EXPECT_TRUE(result.cancelled);
    // "huose" starts at 4 and has 5 letters, so the check stops at 4 + 5 = 9, just past the word
    // shown.
    EXPECT_EQ(result.stoppedAt, 9);
    ASSERT_EQ(dialog.asked().size(), 1u);
    EXPECT_EQ(dialog.asked()[0].start, 4);
    EXPECT_TRUE(dialog.asked()[0].suggestions.contains(QStringLiteral("house")));
}

TEST(Proofreader, AddToDictionaryWritesTheActiveDictionaryAndIgnoreAllLastsTheSession)
{
    QTemporaryDir dir;
    auto custom = std::make_shared<CustomDictionary>(dir.filePath(QStringLiteral("CUSTOM.DIC")));
    Proofreader reader(english());
    // The second argument is the dictionary that Add to Dictionary writes to.
    reader.setCustomDictionaries({custom}, custom);
    ScriptedSpellingDialog dialog;
    // The answers are used in order: "ultrasonix" is added, then "zorked" is ignored for the
    // session; "probes" is never asked.
    dialog.answer(Decision::addToDictionary());
    dialog.answer(Decision::ignoreAll());
    StringProofText first(QStringLiteral("ultrasonix probes are zorked"));
    reader.check(first, dialog);
    EXPECT_EQ(CustomDictionary(custom->fileName()).words(), QStringList{QStringLiteral("ultrasonix")});

    // Neither word is asked about again: one is in the dictionary, the other ignored.
    StringProofText second(QStringLiteral("Ultrasonix zorked"));
    // The second text asks nothing new: the capitalised word matches the added lower-case entry,
    // and the other word is still ignored.
    reader.check(second, dialog);
    EXPECT_EQ(dialog.askedWords(), (QStringList{QStringLiteral("ultrasonix"), QStringLiteral("zorked")}));

    // A new proofreader (another session) still knows the added word, not the ignored one.
    Proofreader next(english());
    // With no active dictionary, this proofreader can read the words but has nowhere to add new
    // ones.
    next.setCustomDictionaries({std::make_shared<CustomDictionary>(custom->fileName())}, nullptr);
    EXPECT_TRUE(next.knows(QStringLiteral("ultrasonix")));
    EXPECT_FALSE(next.knows(QStringLiteral("zorked")));
}

TEST(SpellingWindow, AnswersWithTheChosenSuggestionOrCancel)
{
    // The window is a widget, so a QApplication must exist before it is made.
    tovu::test::ensureApplication<QApplication>();
    SpellingWindow window;
    const Misspelling m{QStringLiteral("The huose is old"), 4, 5, {QStringLiteral("house"), QStringLiteral("hose")}};
    window.present(m);
    EXPECT_TRUE(window.contextView()->toPlainText() == m.text);
    EXPECT_EQ(window.suggestionList()->count(), 2);
    // The change field starts with the first suggestion.
    EXPECT_EQ(window.changeField()->text(), QStringLiteral("house"));
    // Picking the second row makes Change answer with "hose" instead.
    window.suggestionList()->setCurrentRow(1);
    window.button(Decision::Kind::Change)->click();
    EXPECT_EQ(window.decision().kind, Decision::Kind::Change);
    EXPECT_EQ(window.decision().replacement, QStringLiteral("hose"));

    window.present(m);
    window.button(Decision::Kind::Cancel)->click();
    EXPECT_EQ(window.decision().kind, Decision::Kind::Cancel);
    // Cancel also hides the window.
    EXPECT_FALSE(window.isVisible());

    window.present(Misspelling{QStringLiteral("xqzv"), 0, 4, {}});
    // With no suggestions, the change field holds the word itself.
    EXPECT_EQ(window.changeField()->text(), QStringLiteral("xqzv"));
    window.button(Decision::Kind::IgnoreAll)->click();
    EXPECT_EQ(window.decision().kind, Decision::Kind::IgnoreAll);
}

} // namespace
} // namespace tovu::platform::spelling
