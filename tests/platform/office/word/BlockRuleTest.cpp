// Every edit of the Word objects beside a table keeps it alone in its paragraph, doing what
// a word processor does there: text before a table goes into a paragraph of its own before
// it, text behind it into one behind it, a delete that covers the table removes it, one
// that takes only a mark around it leaves the mark. The check of the rule finds a block
// that a document built otherwise holds beside text.
#include "WordTestSupport.h"

#include "platform/office/word/BlockRule.h"
#include "platform/office/word/Document.h"
#include "platform/office/word/MailMerge.h"

#include <functional>

namespace tovu::platform::word::test {
namespace {

const QString kObject{QChar(kObjectChar)};

// "Alpha", a table, "Omega": 'A' at 0, Alpha's mark at 5, the table at 6, its own mark at 7,
// 'O' at 8, the final mark at 13.
class BlockRuleTest : public WordTest {
protected:
    void SetUp() override
    {
        WordTest::SetUp();
        build();
    }
    void build()
    {
        doc->content().setText(QStringLiteral("Alpha\rOmega"));
        doc->tables().add(doc->range(6, 6), 1, 1);
        ASSERT_EQ(text(), QStringLiteral("Alpha\r@\rOmega\r"));
    }
    // The main text, every object as '@'.
    QString text() const
    {
        const Story& body = doc->model().body;
        return body.text(0, body.length()).replace(kObject, QStringLiteral("@"));
    }
};

struct Edit {
    const char* method;
    std::function<void(Document&)> edit;
    const char* text;  // after the edit, every object as '@'
};

TEST_F(BlockRuleTest, EveryEditBesideATableKeepsItAlone)
{
    const QString picture = pngFile();
    const auto para = [](Document& d, int n) { return d.paragraphs().item(n).range(); };
    const Edit edits[] = {
        {"Range.InsertBefore on the table's paragraph", [&](Document& d) { para(d, 2).insertBefore(QStringLiteral("Table 1: ")); },
         "Alpha\rTable 1: \r@\rOmega\r"},
        {"Range.InsertBefore at the table", [](Document& d) { d.range(6, 6).insertBefore(QStringLiteral("Caption")); },
         "Alpha\rCaption\r@\rOmega\r"},
        {"Range.InsertAfter on the paragraph before", [&](Document& d) { para(d, 1).insertAfter(QStringLiteral("Note")); },
         "Alpha\rNote\r@\rOmega\r"},
        {"Range.InsertAfter on the table", [](Document& d) { d.range(6, 7).insertAfter(QStringLiteral("After")); },
         "Alpha\r@\rAfter\rOmega\r"},
        {"Range.InsertAfter a paragraph on the table", [](Document& d) { d.range(6, 7).insertAfter(QStringLiteral("After\r")); },
         "Alpha\r@\rAfter\rOmega\r"},
        {"Range.Text over the mark in front", [](Document& d) { d.range(5, 6).setText(QStringLiteral(" ")); },
         "Alpha \r@\rOmega\r"},
        {"Range.Text over the table's own mark", [](Document& d) { d.range(7, 8).setText(QStringLiteral(" ")); },
         "Alpha\r@\r Omega\r"},
        {"Range.Text over both marks", [](Document& d) { d.range(5, 8).setText(QStringLiteral(" ")); }, "Alpha Omega\r"},
        {"Range.Text over the table", [](Document& d) { d.range(6, 7).setText(QStringLiteral("X")); }, "Alpha\rX\rOmega\r"},
        {"Range.Text of the table's paragraph", [&](Document& d) { para(d, 2).setText(QStringLiteral("X")); },
         "Alpha\rX\rOmega\r"},
        {"Range.Text at the table", [](Document& d) { d.range(6, 6).setText(QStringLiteral("Caption")); },
         "Alpha\rCaption\r@\rOmega\r"},
        {"Range.Text behind the table", [](Document& d) { d.range(7, 7).setText(QStringLiteral("Tail")); },
         "Alpha\r@\rTail\rOmega\r"},
        {"Range.Text over text and a mark", [](Document& d) { d.range(3, 6).setText(QStringLiteral("X")); },
         "AlpX\r@\rOmega\r"},
        {"Range.Delete of the mark in front", [](Document& d) { d.range(5, 6).deleteText(); }, "Alpha\r@\rOmega\r"},
        {"Range.Delete of the table's own mark", [](Document& d) { d.range(7, 8).deleteText(); }, "Alpha\r@\rOmega\r"},
        {"Range.Delete of the mark in front and text", [](Document& d) { d.range(4, 6).deleteText(); }, "Alph\r@\rOmega\r"},
        {"Range.Delete of the table", [](Document& d) { d.range(6, 7).deleteText(); }, "Alpha\rOmega\r"},
        {"Range.Delete across the table", [](Document& d) { d.range(3, 9).deleteText(); }, "Alpmega\r"},
        {"Range.Delete from the start through the table", [](Document& d) { d.range(0, 7).deleteText(); }, "Omega\r"},
        {"Range.InsertBreak over the mark in front", [](Document& d) { d.range(5, 6).insertBreak(); }, "Alpha\f\r@\rOmega\r"},
        {"Range.InsertBreak over the table's own mark", [](Document& d) { d.range(7, 8).insertBreak(); }, "Alpha\r@\r\fOmega\r"},
        {"Range.InsertBreak at the table", [](Document& d) { d.range(6, 6).insertBreak(BreakType::Line); },
         "Alpha\r\v\r@\rOmega\r"},
        {"Range.InsertParagraphAfter on the table", [](Document& d) { d.range(6, 7).insertParagraphAfter(); },
         "Alpha\r@\r\rOmega\r"},
        {"Range.ConvertToTable of the paragraph before", [](Document& d) { d.range(0, 5).convertToTable(); },
         "@\r@\rOmega\r"},
        {"Selection.TypeText at the table",
         [](Document& d) {
             d.selection().setRange(6, 6);
             d.selection().typeText(QStringLiteral("Typed"));
         },
         "Alpha\rTyped\r@\rOmega\r"},
        {"Selection.Text over the mark in front",
         [](Document& d) {
             d.selection().setRange(5, 6);
             d.selection().setText(QStringLiteral("x"));
         },
         "Alphax\r@\rOmega\r"},
        {"Selection.Delete at the table",
         [](Document& d) {
             d.selection().setRange(6, 6);
             d.selection().deleteText();
         },
         "Alpha\rOmega\r"},
        {"Selection.Delete at the mark in front",
         [](Document& d) {
             d.selection().setRange(5, 5);
             d.selection().deleteText();
         },
         "Alpha\r@\rOmega\r"},
        {"Paragraphs.Add on the table", [](Document& d) { d.range(6, 7).paragraphs().add(); }, "Alpha\r@\r\rOmega\r"},
        {"Tables.Add inside a word", [](Document& d) { d.tables().add(d.range(2, 2), 1, 1); }, "Al\r@\rpha\r@\rOmega\r"},
        {"Tables.Add behind the table", [](Document& d) { d.tables().add(d.range(7, 7), 1, 1); }, "Alpha\r@\r@\rOmega\r"},
        {"InlineShapes.AddPicture at the table",
         [&](Document& d) { d.inlineShapes().addPicture(picture, false, true, d.range(6, 6)); }, "Alpha\r@\r@\rOmega\r"},
        {"MailMergeFields.Add behind the table",
         [](Document& d) { MailMerge(d.shared_from_this()).fields().add(d.range(7, 7), QStringLiteral("Name")); },
         "Alpha\r@\r@\rOmega\r"},
        {"Hyperlinks.Add at the table",
         [](Document& d) { d.hyperlinks().add(d.range(6, 6), QStringLiteral("https://example.org/"), {}, QStringLiteral("site")); },
         "Alpha\rsite\r@\rOmega\r"},
    };
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.method);
        doc->close(false);
        doc = app->documents().add();
        build();
        e.edit(*doc);
        EXPECT_EQ(text(), QString::fromLatin1(e.text)) << text().toStdString();
        EXPECT_EQ(blockRuleBreaches(doc->model()), QStringList());
    }
}

// Every table of the text stays where it stood, unless the edit covered it.
TEST_F(BlockRuleTest, ReplaceAndConvertLeaveTheTableWhole)
{
    Find find = doc->content().find();
    find.setText(QStringLiteral("\r"));
    find.replacement().setText(QStringLiteral(" "));
    find.execute(ReplaceMode::All);
    EXPECT_EQ(text(), QStringLiteral("Alpha\r@\rOmega\r"));
    // A cell here holds text only: a range holding the table is not converted, and nothing changes.
    EXPECT_THROW(doc->range(0, 9).convertToTable(), WordError);
    EXPECT_THROW(doc->range(6, 6).convertToTable(), WordError);
    EXPECT_EQ(text(), QStringLiteral("Alpha\r@\rOmega\r"));
    EXPECT_EQ(doc->tables().count(), 1);
    EXPECT_EQ(blockRuleBreaches(doc->model()), QStringList());
}

// The check finds a block that stands beside text in any story, as a model built by other
// means than the edits may hold one, and names the story and the place.
TEST_F(BlockRuleTest, TheCheckFindsABlockBesideText)
{
    DocumentModel& model = doc->model();
    TableModel table;
    table.resize(1, 1);
    const int object = model.addObject(std::move(table));
    model.body.appendRaw(StoryChar{kObjectChar, 0, 0, 0, object});  // behind "Omega"
    model.section.footer(HeaderFooterIndex::Primary).story.appendRaw(StoryChar{u'x', 0, 0, 0, -1});
    model.section.footer(HeaderFooterIndex::Primary).story.appendRaw(StoryChar{kObjectChar, 0, 0, 0, object});
    const QStringList breaches = blockRuleBreaches(model);
    ASSERT_EQ(breaches.size(), 2) << breaches.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(breaches[0].startsWith(QLatin1String("main text: the block at 13 "))) << breaches[0].toStdString();
    EXPECT_TRUE(breaches[1].startsWith(QLatin1String("footer 1: the block at 1 "))) << breaches[1].toStdString();
}

}  // namespace
}  // namespace tovu::platform::word::test
