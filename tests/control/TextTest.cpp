// Text, clipboard text, page breaks, pictures and search-and-replace in the held document.
#include "ControlFixture.h"
#include "control/ClipboardText.h"
#include "platform/office/word/DocumentFiles.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

namespace tovu::control::testing {
namespace {

// Each test gets its own fixture with a blank held document. Helpers read formats from that
// document's model.
class TextTest : public ControlTest {
protected:
    void SetUp() override
    {
        ensureGui();
        ASSERT_EQ(openBlank(), 1);
    }
    // The character's font index is looked up in the body's format pool.
    const word::CharFormat& fontAt(int pos)
    {
        const word::Story& body = control.heldDocument()->model().body;
        return body.pool().font(body.at(pos).font);
    }
    // The format is read from the last character before paragraphEnd(pos), the one that carries
    // the paragraph's para index.
    const word::ParaFormat& paraOf(int pos)
    {
        const word::Story& body = control.heldDocument()->model().body;
        return body.pool().para(body.at(body.paragraphEnd(pos) - 1).para);
    }
    // The file name holds the size, so each size gets its own file. The save result is not
    // checked.
    QString picture(int w, int h)
    {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(Qt::red);
        const QString path = file(QStringLiteral("pic%1x%2.png").arg(w).arg(h));
        image.save(path);
        return path;
    }
};

// These are the Word operations TextToWord goes through. The order test filters the recording by
// this list, and the failure test fails each one in turn.
const QStringList kTextSteps = {
    QStringLiteral("Document.GoTo"),         QStringLiteral("Paragraphs.Add"),
    QStringLiteral("Range.SetText"),         QStringLiteral("Paragraph.Alignment"),
    QStringLiteral("Font.Bold"),             QStringLiteral("Font.Name"),
    QStringLiteral("Font.Size"),             QStringLiteral("Font.Color"),
    QStringLiteral("Font.Italic"),           QStringLiteral("Font.Underline"),
    QStringLiteral("Font.Animation"),        QStringLiteral("Font.Emboss"),
    QStringLiteral("Font.Engrave"),          QStringLiteral("Font.Shadow"),
    QStringLiteral("Font.Strikethrough"),    QStringLiteral("ParagraphFormat.SpaceAfter"),
    QStringLiteral("Range.InsertParagraphAfter"), QStringLiteral("Paragraph.Reset"),
    QStringLiteral("ParagraphFormat.Reset"), QStringLiteral("Font.Reset"),
};

TEST_F(TextTest, TextToWordCallsWordInItsFixedOrder)
{
    // With recording on, each Word call is logged with its arguments, so the order and the values
    // passed can be compared.
    hooks().setRecording(true);
    ASSERT_EQ(status("TextToWord", {Variant(QStringLiteral("Title")), Variant(true), Variant(QStringLiteral("Arial")),
                                    Variant(std::int16_t{18}), Variant(std::int16_t{6}), Variant(std::int32_t{1}),
                                    Variant(std::int32_t{255}), Variant(true), Variant(false), Variant(std::int32_t{2}),
                                    Variant(false), Variant(false), Variant(true), Variant(false),
                                    Variant(std::int32_t{10})}),
              1);
    // The list follows the arguments: 18 goes to Font.Size, the fifth argument 6 to
    // ParagraphFormat.SpaceAfter, the sixth 1 to Paragraph.Alignment, and 255 to Font.Color.
    const QStringList expected = {
        QStringLiteral("Document.GoTo(-1,\\StartOfDoc)"), QStringLiteral("Paragraphs.Add"),
        QStringLiteral("Range.SetText(Title)"),         QStringLiteral("Paragraph.Alignment(1)"),
        QStringLiteral("Font.Bold(true)"),              QStringLiteral("Font.Name(Arial)"),
        QStringLiteral("Font.Size(18)"),                QStringLiteral("Font.Color(255)"),
        QStringLiteral("Font.Italic(true)"),            QStringLiteral("Font.Underline(false)"),
        QStringLiteral("Font.Animation(2)"),            QStringLiteral("Font.Emboss(false)"),
        QStringLiteral("Font.Engrave(false)"),          QStringLiteral("Font.Shadow(true)"),
        QStringLiteral("Font.Strikethrough(false)"),    QStringLiteral("ParagraphFormat.SpaceAfter(6)"),
        QStringLiteral("Range.InsertParagraphAfter"),   QStringLiteral("Paragraph.Reset"),
        QStringLiteral("ParagraphFormat.Reset"),        QStringLiteral("Font.Reset"),
    };
    // Word's own inner calls (a paragraph's alignment and reset go to its format) aside.
    QStringList got;
    // Word's inner ParagraphFormat.Alignment call is dropped, and a call repeated right after
    // itself is kept once.
    for (const QString& c : recorded(kTextSteps))
        if (c != QStringLiteral("ParagraphFormat.Alignment(1)") && (got.isEmpty() || got.back() != c))
            got << c;
    // Both lists are joined into one line, so a mismatch prints both sequences in full.
    EXPECT_EQ(got.join(u' '), expected.join(u' '));
}

TEST_F(TextTest, TextToWordFailingAtAnyStepGivesMinusThree)
{
    for (const QString& step : kTextSteps) {
        // Failures are cleared each round so only the one step fails. Any step of the list gives
        // -3.
        hooks().clearFailures();
        hooks().failOn(step);
        EXPECT_EQ(status("TextToWord", {Variant(QStringLiteral("x"))}), -3) << step.toStdString();
    }
    hooks().clearFailures();
    // A failing Document.Activate comes before all the listed steps and gives -2 instead.
    hooks().failOn(QStringLiteral("Document.Activate"));
    EXPECT_EQ(status("TextToWord", {Variant(QStringLiteral("x"))}), -2);
}

// The first call passes only the text, so every format checked on "first" is a default the method
// applies itself.
TEST_F(TextTest, TextToWordWithOnlyTheTextUsesTheDefaultFormatAtTheEnd)
{
    ASSERT_EQ(status("TextToWord", {Variant(QStringLiteral("first"))}), 1);
    // All 15 arguments are given, missing except the text at index 0 and the insertion point at
    // index 14.
    Args secondArgs(15, Variant::missing());
    secondArgs[0] = Variant(QStringLiteral("second"));
    secondArgs[14] = Variant(std::int32_t{99});
    // Comparing with Variant(std::int16_t{1}) checks the status's type as well as its value.
    ASSERT_EQ(call("TextToWord", secondArgs), Variant(std::int16_t{1}))
        << "an insertion point outside the enumeration means the end";
    const QString text = heldText();
    const int first = text.indexOf(QStringLiteral("first"));
    const int second = text.indexOf(QStringLiteral("second"));
    ASSERT_GE(first, 0);
    EXPECT_GT(second, first);
    const word::CharFormat& f = fontAt(first);
    EXPECT_EQ(f.name, QStringLiteral("Times New Roman"));
    EXPECT_EQ(f.size, 12.0);
    EXPECT_EQ(f.color, 0);
    // None of the character effects may be on.
    EXPECT_FALSE(f.bold || f.italic || f.underline || f.emboss || f.engrave || f.shadow || f.strikeThrough);
    EXPECT_EQ(f.animation, 0);
    EXPECT_EQ(paraOf(first).alignment, word::Alignment::Left);
    EXPECT_EQ(paraOf(first).spaceAfter, 10.0);
}

class FakeClipboard : public ClipboardText {
public:
    // The text is fixed at construction and handed back unchanged, so a test decides exactly what
    // ClipboardTextToWord reads.
    explicit FakeClipboard(QString text) : text_(std::move(text)) {}
    QString text() const override { return text_; }

private:
    QString text_;
};

TEST_F(TextTest, ClipboardTextToWordWritesTheClipboardsTextAsAParagraph)
{
    // setClipboard swaps the control's clipboard source. The first argument true makes the written
    // text bold, as fontAt confirms.
    control.setClipboard(std::make_shared<FakeClipboard>(QStringLiteral("from the clipboard")));
    EXPECT_EQ(status("ClipboardTextToWord", {Variant(true)}), 1);
    const int at = heldText().indexOf(QStringLiteral("from the clipboard"));
    ASSERT_GE(at, 0);
    EXPECT_TRUE(fontAt(at).bold);

    const int before = control.heldDocument()->paragraphs().count();
    // An empty clipboard still gives status 1 and still adds a paragraph.
    control.setClipboard(std::make_shared<FakeClipboard>(QString()));
    EXPECT_EQ(status("ClipboardTextToWord"), 1);
    EXPECT_GT(control.heldDocument()->paragraphs().count(), before);

    // The failure is still set when the call runs, so Font.Size failing gives -3.
    hooks().failOn(QStringLiteral("Font.Size"));
    EXPECT_EQ(status("ClipboardTextToWord"), -3);
}

TEST_F(TextTest, ClipboardTextToWordReadsTheSystemClipboard)
{
    // A new fixture per test means no fake clipboard was set here, so the text comes from the
    // system clipboard.
    QGuiApplication::clipboard()->setText(QStringLiteral("copied settings"));
    EXPECT_EQ(status("ClipboardTextToWord"), 1);
    EXPECT_TRUE(heldText().contains(QStringLiteral("copied settings")));
}

TEST_F(TextTest, PageBreaksGoAtTheEnd)
{
    ASSERT_EQ(status("TextToWord", {Variant(QStringLiteral("one"))}), 1);
    EXPECT_EQ(status("InsertPageBreak"), 1);
    EXPECT_EQ(status("InsertPageBreak"), 1);
    const QString text = heldText();
    EXPECT_EQ(text.count(QChar(word::kPageBreak)), 2);
    EXPECT_GT(text.indexOf(QChar(word::kPageBreak)), text.indexOf(QStringLiteral("one")));
    ASSERT_EQ(status("TextToWord", {Variant(QStringLiteral("last page"))}), 1);
    // NumberOfPages writes the count back into its argument, so pages is kept and read after the
    // call.
    Args pages{Variant(std::int32_t{0})};
    ASSERT_EQ(call("NumberOfPages", pages), Variant(std::int16_t{1}));
    // Two page breaks after "one" split the text into three pages.
    EXPECT_EQ(pages[0].toLong(), 3);
    for (const char* step : {"Bookmarks.Range", "Paragraphs.Add", "Range.InsertBreak"}) {
        hooks().clearFailures();
        hooks().failOn(QString::fromLatin1(step));
        EXPECT_EQ(status("InsertPageBreak"), -3) << step;
    }
}

TEST_F(TextTest, PicturePositionAndSizeGoToWordOnlyWhereGiven)
{
    // 96 by 48 pixels at 96 dpi give 72 by 36 points (96 × 72 / 96 = 72).
    const QString path = picture(96, 48);  // 72 by 36 points at 96 dpi
    const struct {
        float left, top, width, height;
        // Zero width and height take the picture's own size. A negative top, as in (10, -10), sets
        // both left and top to 0.
        double expLeft, expTop, expWidth, expHeight;
    } cases[] = {
        {0, 0, 350, 200, 0, 0, 350, 200},
        {72, 72, 0, 0, 72, 72, 72, 36},
        {10, -10, 0, 0, 0, 0, 72, 36},
        {10, 10, 100, 100, 10, 10, 100, 100},
        {0, 0, 0, 0, 0, 0, 72, 36},
    };
    int n = 0;
    for (const auto& c : cases) {
        ASSERT_EQ(status("InsertPicture", {Variant(path), Variant(c.left), Variant(c.top), Variant(c.width),
                                           Variant(c.height)}),
                  1);
        // Shapes are numbered from 1, and each insertion adds one, so ++n names the shape just
        // added.
        const word::Shape shape = control.heldDocument()->shapes().item(++n);
        EXPECT_DOUBLE_EQ(shape.left(), c.expLeft) << n;
        EXPECT_DOUBLE_EQ(shape.top(), c.expTop) << n;
        EXPECT_NEAR(shape.width(), c.expWidth, 0.01) << n;
        EXPECT_NEAR(shape.height(), c.expHeight, 0.01) << n;
        // Pictures inserted by InsertPicture are not linked. The linked one below is also saved
        // with the document.
        EXPECT_FALSE(shape.picture().picture.linked);
    }
    ASSERT_EQ(status("InsertLinkedPicture", {Variant(path)}), 1);
    const word::Shape linked = control.heldDocument()->shapes().item(++n);
    EXPECT_TRUE(linked.picture().picture.linked);
    EXPECT_TRUE(linked.picture().picture.savedWithDocument);
}

TEST_F(TextTest, UnreadablePictureLeavesTheEmptyParagraphAndGivesMinusThree)
{
    const int before = control.heldDocument()->paragraphs().count();
    // The path names no file, so reading the picture fails.
    EXPECT_EQ(status("InsertPicture", {Variant(file(QStringLiteral("none.png")))}), -3);
    // The paragraph for the picture is added before the picture is read, so it stays when the read
    // fails.
    EXPECT_EQ(control.heldDocument()->paragraphs().count(), before + 1);
    EXPECT_EQ(control.heldDocument()->shapes().count(), 0);
}

TEST_F(TextTest, FindAndReplaceOverTheWholeDocument)
{
    ASSERT_EQ(status("TextToWord", {Variant(QStringLiteral("Gain 20 dB, gain 30 dB"))}), 1);
    // With the third argument true, case counts: "gain" replaces only the lower-case word and
    // "Gain" stays.
    EXPECT_EQ(status("FindInDocumentAndReplace", {Variant(QStringLiteral("gain")), Variant(QStringLiteral("Level")),
                                                  Variant(true)}),
              1);
    EXPECT_TRUE(heldText().contains(QStringLiteral("Gain 20 dB, Level 30 dB")));
    // Without that argument both "dB" are replaced, whatever their case.
    EXPECT_EQ(status("FindInDocumentAndReplace", {Variant(QStringLiteral("dB")), Variant(QStringLiteral("decibel"))}), 1);
    EXPECT_TRUE(heldText().contains(QStringLiteral("Gain 20 decibel, Level 30 decibel")));
    const QString unchanged = heldText();
    // A find that matches nothing is still a success and leaves the text as it was.
    EXPECT_EQ(status("FindInDocumentAndReplace", {Variant(QStringLiteral("absent")), Variant(QStringLiteral("x"))}), 1);
    EXPECT_EQ(heldText(), unchanged);
    hooks().failOn(QStringLiteral("Find.Execute"));
    EXPECT_EQ(status("FindInDocumentAndReplace", {Variant(QStringLiteral("a")), Variant(QStringLiteral("b"))}), -3);
}

// Find by character: a letter beyond the basic plane and a combining mark are parts of
// their words, and a find text holding half a pair matches nothing. The saved copy reads
// back as the document holds it.
TEST_F(TextTest, FindAndReplaceTakesWholeCharacters)
{
    // This letter lies beyond the basic plane, so a QString holds it as two UTF-16 units.
    const QString deseret = QStringLiteral("\U00010428");
    const QString smile = QStringLiteral("\U0001F600");
    struct Case {
        const char* name;
        QString text;
        QString find;
        bool wholeWord;
        QString expected;
    };
    // In the first case the outer "ab" touch the letter and are not whole words, so only the
    // middle one changes. In the accent cases "cafe" followed by U+0301 is not the whole character
    // "cafe", even without whole words. smile.right(1) is the pair's second half alone and matches
    // nothing.
    const Case cases[] = {
        {"LetterBeyondThePlane", deseret + QStringLiteral("ab ab ab") + deseret, QStringLiteral("ab"), true,
         deseret + QStringLiteral("ab X ab") + deseret},
        {"DecomposedAccentWholeWord", QStringLiteral("cafe\u0301 cafe"), QStringLiteral("cafe"), true, QStringLiteral("cafe\u0301 X")},
        {"DecomposedAccent", QStringLiteral("cafe\u0301 cafe"), QStringLiteral("cafe"), false, QStringLiteral("cafe\u0301 X")},
        {"HalfAPair", QStringLiteral("a") + smile + QStringLiteral("b"), smile.right(1), false, QStringLiteral("a") + smile + QStringLiteral("b")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case opens a fresh blank document, so the expected text is only the new paragraph
        // within its marks.
        ASSERT_EQ(openBlank(), 1);
        ASSERT_EQ(status("TextToWord", {Variant(c.text)}), 1);
        EXPECT_EQ(status("FindInDocumentAndReplace", {Variant(c.find), Variant(QStringLiteral("X")), Variant(true), Variant(c.wholeWord)}), 1);
        EXPECT_EQ(heldText(), QStringLiteral("\r") + c.expected + QStringLiteral("\r\r"));
        const QString saved = file(QStringLiteral("%1.docx").arg(QLatin1String(c.name)));
        ASSERT_EQ(status("SaveDocument", {Variant(saved)}), 1);
        // The saved file is read back by the document reader, not by the control, and must hold
        // the same body text.
        const auto again = word::readDocumentFile(saved);
        EXPECT_EQ(again->body.text(0, again->body.length()), QStringLiteral("\r") + c.expected + QStringLiteral("\r\r"));
    }
}

} // namespace
} // namespace tovu::control::testing
