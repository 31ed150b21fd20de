// Edits through the Word objects beside a block (a table, one kept whole, a content control,
// a paragraph kept whole, custom XML) keep it alone in its paragraph, and then every output
// of the held document writes every word it holds, each block's words apart from the words
// beside them: CreatePDF in both modes, CreateHTML, a print into a file, every text save,
// and the .docx saved and opened again. Where a document holds a block beside text (which
// no edit leaves), each output still writes every word apart, and the .docx save fails.
#include "ShownText.h"

#include "platform/office/word/BlockRule.h"
#include "platform/office/word/DocumentFiles.h"

#include <QProcess>
#include <functional>

namespace tovu::control::testing {
namespace {

struct BlockKind {
    const char* name;
    QString xml;
    QStringList words;  // what the block shows
};
std::ostream& operator<<(std::ostream& os, const BlockKind& c) { return os << c.name; }

const QString kInlineControl = QStringLiteral("<w:sdt><w:sdtPr><w:id w:val=\"3\"/></w:sdtPr><w:sdtContent>%1</w:sdtContent></w:sdt>");

const BlockKind kKinds[] = {
    {"PlainTable", oneCell(p(t("cell words"))), {"cell", "words"}},
    {"KeptTable", oneCell(p(t("kept cell") + kPicture)), {"kept", "cell"}},
    {"ContentControl", blockControl(p(t("control words"))), {"control", "words"}},
    {"KeptParagraph", p(t("lead ") + kInlineControl.arg(t("held words"))), {"lead", "held", "words"}},
    {"CustomXml", customXml(p(t("custom words"))), {"custom", "words"}},
};

// One output of the held document and the words it holds.
struct Output {
    QString name;
    QStringList words;
};

class BlockEditsTest : public ShownTextTest, public ::testing::WithParamInterface<BlockKind> {
protected:
    // The words of every output of the held document, each output written with status 1.
    std::vector<Output> everyOutput()
    {
        std::vector<Output> out;
        for (const bool lineBreaks : {false, true}) {
            const QString pdf = file(QStringLiteral("out%1.pdf").arg(++outputs_));
            EXPECT_EQ(status("CreatePDF", {Variant(pdf), Variant(lineBreaks)}), 1);
            out.push_back({lineBreaks ? QStringLiteral("CreatePDF with line breaks") : QStringLiteral("CreatePDF"),
                           wordsOf(pdfText(bytesOf(pdf)))});
        }
        out.push_back({QStringLiteral("CreateHTML"), wordsOf(htmlText(page()))});
        const QString printed = file(QStringLiteral("printed%1.pdf").arg(++outputs_));
        control.heldDocument()->printOut(printed);
        out.push_back({QStringLiteral("PrintOut into a file"), wordsOf(pdfToText(printed))});
        const word::DocumentModel& model = control.heldDocument()->model();
        for (const auto format : {word::SaveFormat::Text, word::SaveFormat::TextLineBreaks, word::SaveFormat::UnicodeText}) {
            const QString saved = file(QStringLiteral("text%1.txt").arg(++outputs_));
            word::writeDocumentFile(model, saved, format);
            const QByteArray bytes = bytesOf(saved);
            const QString text = format == word::SaveFormat::UnicodeText
                                     ? QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2)
                                     : QString::fromLatin1(bytes);
            out.push_back({QStringLiteral("text save %1").arg(static_cast<int>(format)), wordsOf(text)});
        }
        return out;
    }
    // pdftotext's text of a PDF.
    static QString pdfToText(const QString& pdf)
    {
        QProcess tool;
        tool.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        EXPECT_TRUE(tool.waitForFinished(30000));
        return QString::fromUtf8(tool.readAllStandardOutput());
    }

private:
    int outputs_ = 0;
};

// "Alpha", the block, "Omega": 'A' at 0, Alpha's mark at 5, the block at 6, its own mark at
// 7, 'O' at 8.
struct Sequence {
    const char* name;
    std::function<void(word::Document&)> edit;
    const char* held;   // the text after, the block at '@'
    const char* words;  // of every output, the block's at '@'
};

const Sequence kSequences[] = {
    {"InsertBefore on the block's paragraph", [](word::Document& d) { d.paragraphs().item(2).range().insertBefore(QStringLiteral("Table 1: ")); },
     "Alpha\rTable 1: \r@\rOmega\r", "Alpha Table 1: @ Omega"},
    {"InsertAfter on the block", [](word::Document& d) { d.range(6, 7).insertAfter(QStringLiteral("After")); }, "Alpha\r@\rAfter\rOmega\r",
     "Alpha @ After Omega"},
    {"Delete of the mark in front", [](word::Document& d) { d.range(5, 6).deleteText(); }, "Alpha\r@\rOmega\r", "Alpha @ Omega"},
    {"Delete of the block's own mark", [](word::Document& d) { d.range(7, 8).deleteText(); }, "Alpha\r@\rOmega\r", "Alpha @ Omega"},
    {"Text over the mark in front", [](word::Document& d) { d.range(5, 6).setText(QStringLiteral(" ")); }, "Alpha \r@\rOmega\r",
     "Alpha @ Omega"},
    {"Text over the block's own mark", [](word::Document& d) { d.range(7, 8).setText(QStringLiteral(" ")); }, "Alpha\r@\r Omega\r",
     "Alpha @ Omega"},
    {"InsertBreak over the mark in front", [](word::Document& d) { d.range(5, 6).insertBreak(); }, "Alpha\f\r@\rOmega\r", "Alpha @ Omega"},
    {"InsertBreak over the block's own mark", [](word::Document& d) { d.range(7, 8).insertBreak(); }, "Alpha\r@\r\fOmega\r",
     "Alpha @ Omega"},
    {"Delete across the block", [](word::Document& d) { d.range(3, 9).deleteText(); }, "Alpmega\r", "Alpmega"},
};

TEST_P(BlockEditsTest, EveryOutputWritesEveryWordAfterEditsBesideTheBlock)
{
    const BlockKind& kind = GetParam();
    for (const Sequence& s : kSequences) {
        SCOPED_TRACE(s.name);
        QStringList words;
        for (const QString& word : QString::fromLatin1(s.words).split(QLatin1Char(' ')))
            words += word == QLatin1String("@") ? kind.words : QStringList{word};
        const QString held = QString::fromLatin1(s.held).replace(QLatin1Char('@'), QChar(word::kObjectChar));

        ASSERT_EQ(openPackage(package(p(t("Alpha")) + kind.xml + p(t("Omega")))), 1);
        s.edit(*control.heldDocument());
        EXPECT_EQ(heldText(), held) << heldText().toStdString();
        EXPECT_EQ(word::blockRuleBreaches(control.heldDocument()->model()), QStringList());
        for (const Output& o : everyOutput())
            EXPECT_EQ(o.words, words) << o.name.toStdString() << ": " << o.words.join(QLatin1Char(' ')).toStdString();
        savedBody();
        ASSERT_EQ(openCopyOfSaved(), 1);
        EXPECT_EQ(heldText(), held) << "as our reader reads the file saved: " << heldText().toStdString();
    }
}

// CloseDocument(True) saves the edited document into its own file, every block in it.
TEST_P(BlockEditsTest, CloseDocumentSavesTheEditsBesideTheBlock)
{
    const BlockKind& kind = GetParam();
    for (const Sequence& s : {kSequences[0], kSequences[4], kSequences[7]}) {
        SCOPED_TRACE(s.name);
        ASSERT_EQ(openPackage(package(p(t("Alpha")) + kind.xml + p(t("Omega")))), 1);
        const QString path = control.heldDocument()->fullName();
        s.edit(*control.heldDocument());
        const QString held = heldText();
        ASSERT_EQ(status("CloseDocument", {Variant(true)}), 1);
        ASSERT_EQ(open(path), 1);
        EXPECT_EQ(heldText(), held);
        EXPECT_EQ(heldText().count(QChar(word::kObjectChar)), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, BlockEditsTest, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<BlockKind>& info) { return std::string(info.param.name); });

// A block beside text, as a model built by other means than the edits may hold it: every
// output writes its words apart from the words beside it, and the .docx save, which has no
// place for it, fails and keeps the file.
TEST_P(BlockEditsTest, ABlockBesideTextIsWrittenApartOrTheSaveFails)
{
    const BlockKind& kind = GetParam();
    ASSERT_EQ(openPackage(package(kind.xml + p(t("Omega")))), 1);
    const QString path = file(QStringLiteral("kept.docx"));
    ASSERT_EQ(status("SaveDocument", {Variant(path)}), 1);
    const QByteArray before = bytesOf(path);
    // The block moved behind "Omega", into its paragraph: "Omega@Tail". Edits leave no such
    // text; the story's builder, as a reader uses it, does.
    word::DocumentModel& model = control.heldDocument()->model();
    const int moved = model.addObject(word::EmbeddedObject(model.objects.at(static_cast<std::size_t>(model.body.at(0).object))));
    model.body.remove(0, 2);
    model.body.appendRaw(word::StoryChar{word::kObjectChar, 0, 0, 0, moved});
    for (const QChar c : QStringLiteral("Tail"))
        model.body.appendRaw(word::StoryChar{c.unicode(), 0, 0, 0, -1});
    ASSERT_EQ(heldText(), QStringLiteral("Omega\uFFFCTail\r"));
    ASSERT_EQ(word::blockRuleBreaches(model).size(), 1);

    QStringList words{QStringLiteral("Omega")};
    words += kind.words;
    words += QStringLiteral("Tail");
    for (const Output& o : everyOutput())
        EXPECT_EQ(o.words, words) << o.name.toStdString() << ": " << o.words.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(status("SaveDocument", {Variant(path)}), -3);
    EXPECT_EQ(bytesOf(path), before);
}

}  // namespace
}  // namespace tovu::control::testing
