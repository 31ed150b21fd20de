// Every method's status codes, walked with the word processor made to fail at each step,
// and no method (but AboutBox) raising to the host whatever Word does.
#include "ControlFixture.h"
#include "control/VerboltMethods.h"

#include <QImage>
#include <set>

namespace tovu::control::testing {
namespace {

// One row of the status table: the method called, the step made to fail, and the status the method
// must return when that step fails.
struct FailureCase {
    // The method's name as the control publishes it. It is passed to call() and printed by
    // PrintTo.
    const char* method;
    // The arguments in order. The strings "@picture" and "@other" are swapped for real paths
    // before the call.
    std::vector<Variant> args;
    // The Word operation name handed to hooks().failOn for this case.
    const char* failingStep;
    // The status the method must return. Some rows expect 1, such as Application.Version failing
    // during OpenDocument, where the step's failure does not stop the method.
    std::int16_t expected;
};

// gtest finds this PrintTo by argument lookup, so a failing case is reported as "method failing at
// step" rather than as raw bytes.
void PrintTo(const FailureCase& c, std::ostream* os)
{
    *os << c.method << " failing at " << c.failingStep;
}

// A control holding a saved document in a hidden Word it started; a picture beside it.
class StatusTest : public ControlTest, public ::testing::WithParamInterface<FailureCase> {
protected:
    // Every case starts from a blank document that must open with status 1.
    void SetUp() override
    {
        ensureGui();
        ASSERT_EQ(openBlank(), 1);
        // Saving to held.docx gives the held document a file before any case runs.
        ASSERT_EQ(status("SaveDocument", {Variant(file(QStringLiteral("held.docx")))}), 1);
        // The held text holds a 't', which the FindInDocumentAndReplace cases search for.
        ASSERT_EQ(status("TextToWord", {Variant(QStringLiteral("text"))}), 1);
        // A 16 by 16 picture is written into the test's files so the "@picture" placeholder has a
        // readable image to point at.
        QImage image(16, 16, QImage::Format_RGB32);
        image.fill(Qt::green);
        ASSERT_TRUE(image.save(file(QStringLiteral("p.png"))));
    }
};

TEST_P(StatusTest, FailingStepGivesItsStatus)
{
    // The case is copied into args because the placeholders are rewritten below and the parameter
    // itself is const.
    const FailureCase& c = GetParam();
    Args args = c.args;
    // Paths come from the fixture's file(), which only exists once a test runs, so the static
    // table carries placeholders that are replaced here.
    for (Variant& a : args)
        if (a.isString() && a.toString() == QStringLiteral("@picture"))
            a = Variant(file(QStringLiteral("p.png")));
        else if (a.isString() && a.toString() == QStringLiteral("@other"))
            a = Variant(makeDocx(QStringLiteral("other.docx")));
    // Only this one step is made to fail. SetUp ran before this line, so its own calls were not
    // affected.
    hooks().failOn(QString::fromLatin1(c.failingStep));
    // toLong() compares the returned status by value, whatever integer type the Variant holds.
    EXPECT_EQ(call(c.method, args).toLong(), c.expected);
}

// Missing marks an optional argument as left out. It pads the argument list so that a given value
// lands at a later position.
const Variant kNone = Variant::missing();
const Variant kPicture = Variant(QStringLiteral("@picture"));
const Variant kOther = Variant(QStringLiteral("@other"));
const Variant kTrue = Variant(true);
// These helpers fix the Variant's exact type: 16-bit, 32-bit or float. The overload is then chosen
// on purpose, not by literal promotion.
Variant i16(std::int16_t v) { return Variant(v); }
Variant i32(std::int32_t v) { return Variant(v); }
Variant sng(float v) { return Variant(v); }
Variant linkTable()
{
    // The table is a two-dimensional safe array with one row of two cells, at indexes {0,0} and
    // {0,1}.
    automation::SafeArray table(std::vector<automation::Bounds>{{0, 0}, {0, 1}});
    table.set({0, 0}, Variant(QStringLiteral("t")));
    table.set({0, 1}, Variant(QStringLiteral("http://t/")));
    // A fresh array is built for each use, so no two cases share one.
    return Variant(table);
}

// Each FailureCase becomes its own test instance. In the page setup rows of OpenDocument, sng(20)
// lands at index 7 and sng(700) at index 11, with kNone filling the positions before them.
INSTANTIATE_TEST_SUITE_P(
    EveryMethod, StatusTest,
    ::testing::Values(
        // Word connection and documents.
        FailureCase{"OpenDocument", {kOther}, "Application.Documents.Open", -2},
        FailureCase{"OpenDocument", {kOther}, "PageSetup.Orientation", -3},
        FailureCase{"OpenDocument", {kOther, kNone, kNone, kNone, kNone, kNone, kNone, sng(20)}, "PageSetup.TopMargin",
                    -3},
        FailureCase{"OpenDocument", {kOther, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone,
                                     sng(700)},
                    "PageSetup.PageHeight", -3},
        FailureCase{"OpenDocument", {kOther, kTrue}, "Application.Activate", -3},
        FailureCase{"OpenDocument", {kOther}, "Application.Version", 1},
        FailureCase{"OpenDocument", {Variant(QString()), kTrue}, "Application.Activate", 1},
        FailureCase{"ActivateDocument", {i16(1)}, "Application.Documents.Item", -2},
        FailureCase{"ActivateDocument", {}, "Application.ActiveDocument", -2},
        FailureCase{"ActivateDocument", {}, "Document.Activate", 1},
        FailureCase{"AddDocument", {}, "Application.Documents.Add", -2},
        FailureCase{"SaveDocument", {}, "Document.Activate", -2},
        FailureCase{"SaveDocument", {}, "Document.Save", -3},
        FailureCase{"SaveDocument", {Variant(QStringLiteral("@picture"))}, "Document.SaveAs", -3},
        FailureCase{"CloseDocument", {Variant(false)}, "Document.Close", -2},
        FailureCase{"CloseDocument", {Variant(false)}, "Application.SetDisplayAlerts", -2},
        FailureCase{"HideWord", {}, "Application.SetVisible", -2},
        FailureCase{"UnhideWord", {}, "Application.SetVisible", -2},
        FailureCase{"DocumentCount", {}, "Document.Activate", -2},
        FailureCase{"DocumentCount", {}, "Application.Documents.Count", -2},
        FailureCase{"GetDocumentObject", {Variant::nothing()}, "Document.Activate", -2},
        FailureCase{"GetDocumentNames", {Variant()}, "Application.ActiveDocument", -2},
        FailureCase{"GetDocumentNames", {Variant()}, "Application.Documents.Count", -3},
        FailureCase{"SwitchToWord", {}, "Application.Caption", -2},
        // Text, pictures, page breaks, search and replace.
        FailureCase{"TextToWord", {Variant(QStringLiteral("t"))}, "Document.Activate", -2},
        FailureCase{"TextToWord", {Variant(QStringLiteral("t"))}, "Font.Strikethrough", -3},
        FailureCase{"ClipboardTextToWord", {}, "Document.Activate", -2},
        FailureCase{"ClipboardTextToWord", {}, "Range.SetText", -3},
        FailureCase{"InsertPageBreak", {}, "Document.Activate", -2},
        FailureCase{"InsertPageBreak", {}, "Range.InsertBreak", -3},
        FailureCase{"InsertPicture", {kPicture}, "Document.Activate", -2},
        FailureCase{"InsertPicture", {kPicture}, "Bookmarks.Range", -3},
        FailureCase{"InsertPicture", {kPicture}, "Paragraphs.Add", -3},
        FailureCase{"InsertPicture", {kPicture}, "Shapes.AddPicture", -3},
        FailureCase{"InsertLinkedPicture", {kPicture}, "Shapes.AddPicture", -3},
        FailureCase{"FindInDocumentAndReplace", {Variant(QStringLiteral("t")), Variant(QStringLiteral("u"))},
                    "Document.Activate", -2},
        FailureCase{"FindInDocumentAndReplace", {Variant(QStringLiteral("t")), Variant(QStringLiteral("u"))},
                    "Find.ClearFormatting", -3},
        // Hyperlinks and blank lines.
        FailureCase{"InsertHyperlink", {Variant(QStringLiteral("t")), Variant(QStringLiteral("http://t/"))},
                    "Document.Activate", -2},
        FailureCase{"InsertHyperlink", {Variant(QStringLiteral("t")), Variant(QStringLiteral("http://t/"))},
                    "ParagraphFormat.SpaceAfter", -3},
        FailureCase{"InsertHyperlinks", {linkTable()}, "Document.Activate", -2},
        FailureCase{"InsertHyperlinks", {linkTable()}, "Document.GoTo", -4},
        FailureCase{"InsertHyperlinks", {linkTable()}, "Range.SetText", -4},
        FailureCase{"InsertHyperlinks", {linkTable()}, "Range.InsertParagraphAfter", -4},
        FailureCase{"InsertBlankLines", {i16(3)}, "Document.Activate", -2},
        FailureCase{"InsertBlankLines", {i16(3)}, "Range.SetText", -4},
        // Page setup and page count.
        FailureCase{"SetPageOrientation", {i32(1)}, "Document.Activate", -2},
        FailureCase{"SetPageLeftMargin", {sng(30)}, "PageSetup.LeftMargin", -3},
        FailureCase{"SetPageRightMargin", {sng(30)}, "PageSetup.RightMargin", -3},
        FailureCase{"SetPageTopMargin", {sng(30)}, "PageSetup.TopMargin", -3},
        FailureCase{"SetPageBottomMargin", {sng(30)}, "PageSetup.BottomMargin", -3},
        FailureCase{"SetPageWidth", {sng(500)}, "PageSetup.PageWidth", -3},
        FailureCase{"SetPageHeight", {sng(700)}, "PageSetup.PageHeight", -3},
        FailureCase{"SetPageNumberInHeader", {i32(1)}, "Section.Headers", -3},
        FailureCase{"SetPageNumberInFooter", {i32(1)}, "Section.Footers", -3},
        FailureCase{"NumberOfPages", {i32(0)}, "Document.Repaginate", -3},
        FailureCase{"NumberOfPages", {i32(0), kOther}, "Application.Documents.Open", -3},
        FailureCase{"NumberOfPages", {i32(0), kOther}, "Sections.Count", -3}));

// The test needs no fixture of its own beyond ControlTest. It drives every published method
// itself.
class NeverRaisesTest : public ControlTest {};

TEST_F(NeverRaisesTest, NoMethodButAboutBoxRaisesWhateverWordDoes)
{
    ensureGui();
    // Every operation Word offers the control, made to fail on every call.
    const char* const operations[] = {
        "Application.Create", "Application.Version", "Application.Caption", "Application.SetVisible",
        "Application.Activate", "Application.SetDisplayAlerts", "Application.ActiveDocument",
        "Application.Quit", "Application.Documents.Add", "Application.Documents.Count",
        "Application.Documents.Item", "Application.Documents.Open", "Document.Activate", "Document.Save",
        "Document.SaveAs", "Document.SaveCopyAs", "Document.Close", "Document.GoTo", "Document.Repaginate", "Document.Name",
        "Document.Path", "Document.FullName", "Document.Content", "Paragraphs.Add", "Paragraph.Range",
        "Paragraph.Alignment", "Paragraph.Reset", "ParagraphFormat.SpaceAfter", "ParagraphFormat.Reset",
        "Range.SetText", "Range.InsertParagraphAfter", "Range.InsertBreak", "Range.Information",
        "Font.Bold", "Font.Name", "Font.Size", "Font.Reset", "Bookmarks.Range", "Shapes.AddPicture",
        "Hyperlinks.Add", "Find.ClearFormatting", "Find.Execute", "Sections.Count", "Sections.Item",
        "Section.Range", "Section.Headers", "Section.Footers", "PageNumbers.Add", "PageSetup.Orientation",
        "PageSetup.LeftMargin", "PageSetup.TopMargin"};
    // Each method is called once with a Variant for each parameter: empty for required ones,
    // missing for optional ones. The call must not throw, and the state label names the setting
    // when it does.
    const auto everyMethod = [&](const char* state) {
        for (const MethodEntry& entry : verboltMethods()) {
            // AboutBox is left out, so it is the one method allowed to raise.
            if (QLatin1String(entry.name) == QLatin1String("AboutBox"))
                continue;
            Args args(entry.params.size(), Variant());
            for (std::size_t i = 0; i < entry.params.size(); ++i)
                if (entry.params[i].optional)
                    args[i] = Variant::missing();
            // Methods are invoked by dispid through the object, as a host would call them, not by
            // name.
            EXPECT_NO_THROW(object->invoke(entry.dispid, args)) << entry.name << " " << state;
        }
    };
    // The first pass runs before any document is opened.
    everyMethod("without Word");
    // CloseWord among the methods lets Word go: each state starts from a fresh document.
    ASSERT_EQ(openBlank(), 1);
    everyMethod("with a document");
    // openBlank runs before the failures are set, because with them set its own calls would fail
    // too.
    ASSERT_EQ(openBlank(), 1);
    for (const char* op : operations)
        hooks().failOn(QString::fromLatin1(op), 0);
    everyMethod("with Word failing everywhere");
    // The failures are cleared before the next openBlank for the same reason.
    hooks().clearFailures();
    ASSERT_EQ(openBlank(), 1);
    // The held document is closed directly, not through the control. The methods then find the
    // document they hold already gone.
    control.heldDocument()->close(false);
    everyMethod("with the held document closed");
    ASSERT_EQ(openBlank(), 1);
    // Word quits under the control while it still holds its application and document.
    control.heldApplication()->quit(false);
    everyMethod("after Word quit");
}

} // namespace
} // namespace tovu::control::testing
