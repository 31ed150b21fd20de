// Sequences of edits, spelt by the input's bytes, played on a small document that holds a
// plain table, a table kept whole, a block content control, a picture, a page-number
// field, a paragraph kept whole for its field, and two sections. Between edits, and after
// the last, the document is written out; every output must write the words the document
// holds (DocumentWords.h), the saved copy must read back with them, every block must stand
// alone in its paragraph after every edit, and no edit may add a section or take one it
// did not cover.
#include "fuzz/DocumentWords.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzTargets.h"

#include "control/DocumentPdf.h"
#include "control/InsertionPoint.h"
#include "control/ParagraphWriter.h"
#include "control/TableWriter.h"
#include "platform/automation/AutomationError.h"
#include "platform/office/word/Application.h"
#include "platform/office/word/BlockRule.h"
#include "platform/office/word/DocumentFiles.h"
#include "platform/office/word/Find.h"
#include "platform/office/word/WordError.h"
#include "support/DocxPackage.h"


#include <algorithm>
#include <array>
#include <functional>
#include <memory>

namespace tovu::fuzz {

using namespace platform::word;
namespace automation = platform::automation;

namespace {

QString paragraph(const QString& runs, const QString& properties = {})
{
    return QStringLiteral("<w:p>%1%2</w:p>").arg(properties, runs);
}

QString run(const QString& text)
{
    return QStringLiteral("<w:r><w:t xml:space=\"preserve\">%1</w:t></w:r>").arg(text);
}

QString table(const QStringList& cells)
{
    QString out = QStringLiteral("<w:tbl><w:tblPr><w:tblW w:w=\"0\" w:type=\"auto\"/></w:tblPr><w:tblGrid>");
    for (qsizetype i = 0; i < cells.size(); ++i)
        out += QStringLiteral("<w:gridCol w:w=\"3000\"/>");
    out += QStringLiteral("</w:tblGrid><w:tr>");
    for (const QString& cell : cells)
        out += QStringLiteral("<w:tc>%1</w:tc>").arg(cell);
    return out + QStringLiteral("</w:tr></w:tbl>");
}

// The documents a sequence starts from: one order of the same blocks each, so that every
// kind of block stands first in one of them (variant 0 to 6).
QByteArray startingDocument(unsigned variant)
{
    const QString picture = QStringLiteral(
        "<w:r><w:drawing><wp:inline><wp:extent cx=\"152400\" cy=\"101600\"/><wp:docPr id=\"1\" name=\"Picture 1\"/>"
        "<a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><pic:pic>"
        "<pic:nvPicPr><pic:cNvPr id=\"1\" name=\"p.png\"/><pic:cNvPicPr/></pic:nvPicPr>"
        "<pic:blipFill><a:blip r:embed=\"rId1\"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill>"
        "<pic:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"152400\" cy=\"101600\"/></a:xfrm><a:prstGeom prst=\"rect\"/></pic:spPr>"
        "</pic:pic></a:graphicData></a:graphic></wp:inline></w:drawing></w:r>");
    QStringList blocks = {
        paragraph(run(QStringLiteral("Alpha bravo"))),
        table({paragraph(run(QStringLiteral("Charlie"))), paragraph(run(QStringLiteral("Delta")))}),
        paragraph(run(QStringLiteral("Echo ")) + picture + run(QStringLiteral(" foxtrot"))),
        // A line break in a cell keeps the table whole, as the file has it.
        table({QStringLiteral("<w:p><w:r><w:t>Golf</w:t><w:br/><w:t>hotel</w:t></w:r></w:p>"), paragraph(run(QStringLiteral("India")))}),
        QStringLiteral("<w:sdt><w:sdtPr/><w:sdtContent>%1</w:sdtContent></w:sdt>").arg(paragraph(run(QStringLiteral("Juliet kilo")))),
        paragraph(run(QStringLiteral("Lima ")) + QStringLiteral("<w:fldSimple w:instr=\" PAGE \">%1</w:fldSimple>").arg(run(QStringLiteral("1"))) +
                  run(QStringLiteral(" mike"))),
        // A field other than a page number keeps its paragraph whole.
        paragraph(run(QStringLiteral("November ")) + QStringLiteral("<w:fldSimple w:instr=\" AUTHOR \">%1</w:fldSimple>").arg(run(QStringLiteral("Oscar")))),
    };
    std::rotate(blocks.begin(), blocks.begin() + variant % blocks.size(), blocks.end());
    const QString body =
        blocks.join(QString()) +
        paragraph(run(QStringLiteral("Papa quebec")),
                  QStringLiteral("<w:pPr><w:sectPr><w:pgSz w:w=\"16838\" w:h=\"11906\" w:orient=\"landscape\"/></w:sectPr></w:pPr>")) +
        paragraph(run(QStringLiteral("Romeo"))) + QStringLiteral("<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/></w:sectPr>");
    return testing::docxPackage(body, {{QStringLiteral("p.png"), pngBytes(12, 8, Qt::darkGreen)}});
}

// The bytes of the input, read one at a time; past the end every read is 0.
class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool done() const { return at_ >= size_; }
    unsigned next() { return at_ < size_ ? data_[at_++] : 0u; }
    template <typename T, std::size_t N>
    const T& pick(const std::array<T, N>& from) { return from[next() % N]; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

const std::array<QString, 10> kTexts = {QString(), QStringLiteral("kilo"), QStringLiteral("lima mike"), QStringLiteral("\r"),
                                        QStringLiteral("nova\r"), QStringLiteral("\rpapa"), QStringLiteral("quid\r\r"),
                                        QStringLiteral("\t"), QStringLiteral("rex\vsol"), QStringLiteral("tau ")};
const std::array<QString, 10> kFinds = {QStringLiteral("\r"), QStringLiteral(" "), QStringLiteral("a"), QStringLiteral("alpha"),
                                        QStringLiteral("o\r"), QStringLiteral("\r\r"), QStringLiteral("e "), QStringLiteral("Bravo"),
                                        QStringLiteral("o"), QStringLiteral("\rP")};
const std::array<QString, 6> kReplacements = {QString(), QStringLiteral(" "), QStringLiteral("\r"), QStringLiteral("X"),
                                              QStringLiteral("x\ry"), QStringLiteral("\r\r")};
// Table texts, with and without a final line end.
const std::array<QString, 5> kTableTexts = {QStringLiteral("ha\thi"), QStringLiteral("ha\thi\r\n"), QStringLiteral("um\tvo\r\nwe\tyu"),
                                            QStringLiteral("zed"), QStringLiteral("ab\tcd\tef\r\n")};

// The outputs a sequence is checked with.
enum class Output { Html, Pdf, PdfLines, Text, UnicodeText, TextLines, Print, Docx, Count };

class Player {
public:
    Player(Application& app, const QString& startFile) : app_(app), doc_(app.documents().open(startFile)) {}
    ~Player()
    {
        try {
            doc_->close(false);
        } catch (const WordError&) {
        }
    }

    // Plays the input: edits, and outputs between them, then every output; the first broken
    // promise is the fault.
    FuzzOutcome play(Bytes& in)
    {
        sections_ = sectionCount(model());
        for (int step = 0; step < 24 && !in.done() && fault_.empty(); ++step)
            playStep(in);
        for (int output = 0; output < static_cast<int>(Output::Count) && fault_.empty(); ++output)
            check(static_cast<Output>(output));
        return fault_.empty() ? FuzzOutcome{"played", {}} : FuzzOutcome{"", fault_};
    }

private:
    DocumentModel& model() { return doc_->model(); }
    int position(Bytes& in)
    {
        const unsigned high = in.next();
        const unsigned at = high << 8 | in.next();
        return static_cast<int>(at % static_cast<unsigned>(model().body.length() + 1));
    }
    bool holdsSectionEnd(int from, int to)
    {
        const Story& body = model().body;
        for (int i = std::max(0, from); i < std::min(to, body.length()); ++i)
            if (body.at(i).ch == kParagraphMark && body.pool().endsSection(body.at(i).para))
                return true;
        return false;
    }

    void playStep(Bytes& in)
    {
        const unsigned op = in.next() % 9;
        std::string what;
        bool mayTakeSection = false;  // the step removes a stretch that holds a section's end
        const auto edit = [&](const std::function<void()>& change) {
            try {
                change();
            } catch (const WordError&) {
            } catch (const automation::AutomationError&) {
            }
        };
        switch (op) {
        case 0:
        case 1: {  // a Range edit, on a stretch of the text or on a paragraph's own range
            Range range = doc_->content();
            if (op == 0) {
                const int a = position(in), b = position(in);
                range = doc_->range(std::min(a, b), std::max(a, b));
            } else {
                const int count = doc_->paragraphs().count();
                range = doc_->paragraphs().item(static_cast<int>(in.next() % static_cast<unsigned>(count)) + 1).range();
            }
            const unsigned kind = in.next() % 6;
            const QString& text = in.pick(kTexts);
            what = "Range(" + std::to_string(range.start()) + "," + std::to_string(range.end()) + ")." +
                   std::array<const char*, 6>{"Delete", "SetText", "InsertBefore", "InsertAfter", "InsertParagraphAfter", "InsertBreak"}[kind];
            mayTakeSection = (kind == 0 || kind == 1 || kind == 5) && holdsSectionEnd(range.start(), range.end());
            edit([&] {
                switch (kind) {
                case 0: range.deleteText(); break;
                case 1: range.setText(text); break;
                case 2: range.insertBefore(text); break;
                case 3: range.insertAfter(text); break;
                case 4: range.insertParagraphAfter(); break;
                default: range.insertBreak(in.next() % 2 ? BreakType::Page : BreakType::Line); break;
                }
            });
            break;
        }
        case 2: {  // a replace over the whole document
            Find find = doc_->content().find();
            find.setText(in.pick(kFinds));
            find.replacement().setText(in.pick(kReplacements));
            find.setMatchCase(in.next() % 2);
            find.setMatchWholeWord(in.next() % 2);
            what = "Find.Execute(\"" + text(find.text()) + "\" -> \"" + text(find.replacement().text()) + "\")";
            edit([&] { find.execute(ReplaceMode::All); });
            break;
        }
        case 3: {  // Tables.Add over a stretch
            const int a = position(in), b = position(in);
            const int rows = static_cast<int>(in.next() % 3) + 1, columns = static_cast<int>(in.next() % 3) + 1;
            what = "Tables.Add(" + std::to_string(std::min(a, b)) + "," + std::to_string(std::max(a, b)) + ")";
            mayTakeSection = holdsSectionEnd(std::min(a, b), std::max(a, b));
            edit([&] { doc_->tables().add(doc_->range(std::min(a, b), std::max(a, b)), rows, columns); });
            break;
        }
        case 4: {  // a table writer at an insertion point
            control::TableArgs args;
            args.tableType = static_cast<std::int32_t>(in.next() % 43);
            args.insertionPoint = static_cast<std::int32_t>(in.next() % 12);
            const QString& table = in.pick(kTableTexts);
            what = "writeWordTable(\"" + text(table) + "\", " + std::to_string(args.insertionPoint) + ")";
            // The text goes in place of what the insertion point's bookmark covers.
            edit([&] {
                const Range covered = doc_->bookmarks().range(control::GetInsertionPointBookmark(args.insertionPoint));
                mayTakeSection = holdsSectionEnd(covered.start(), covered.end());
            });
            edit([&] { control::writeWordTable(*doc_, table, args); });
            break;
        }
        case 5: {  // a paragraph at an insertion point
            control::TextFormat format;
            format.insertionPoint = static_cast<std::int32_t>(in.next() % 12);
            const QString& paragraphText = in.pick(kTexts);
            what = "writeParagraph(\"" + text(paragraphText) + "\", " + std::to_string(format.insertionPoint) + ")";
            edit([&] { control::writeParagraph(*doc_, paragraphText, format); });
            break;
        }
        case 6: {  // the selection the insertion points go by
            const int a = position(in), b = position(in);
            what = "Range.Select";
            edit([&] { doc_->range(std::min(a, b), std::max(a, b)).select(); });
            break;
        }
        default:  // an output between edits
            if (++outputs_ <= 4)
                check(static_cast<Output>(in.next() % static_cast<unsigned>(Output::Count)));
            return;
        }
        steps_ += what + "; ";
        if (const QStringList breaches = blockRuleBreaches(model()); !breaches.isEmpty())
            fail("a block does not stand alone: " + text(breaches.join(QStringLiteral("; "))));
        const int sections = sectionCount(model());
        if (sections > sections_ || (sections < sections_ && !mayTakeSection))
            fail("the sections went from " + std::to_string(sections_) + " to " + std::to_string(sections));
        sections_ = sections;
    }

    // The main text as a fault shows it: marks as '|' ('$' where a section ends), objects as
    // '#' (a block) or '*'.
    QString shownText()
    {
        const Story& body = model().body;
        QString out;
        for (const StoryChar& c : body.chars())
            out += c.ch == kParagraphMark ? QChar(body.pool().endsSection(c.para) ? u'$' : u'|')
                 : c.ch == kObjectChar   ? QChar(model().isBlock(c.object) ? u'#' : u'*')
                                         : QChar(c.ch);
        return out;
    }

    void fail(const std::string& why)
    {
        if (fault_.empty())
            fault_ = why + " after " + (steps_.empty() ? std::string("no edit") : steps_) + "text \"" + text(shownText()) + "\"";
    }

    void expectWords(const char* output, const QStringList& written)
    {
        const QStringList held = heldWords(model());
        if (written != held)
            fail(std::string(output) + " writes other words than the document holds, " + firstDifference(held, written));
    }
    // Outputs whose lines are cut at a width may cut a long word: their letters are held to
    // the document's, in order.
    void expectLetters(const char* output, const QString& written)
    {
        const QStringList held = heldWords(model());
        if (wordsOf(written).join(QString()) != held.join(QString()))
            fail(std::string(output) + " writes other letters than the document holds, " + firstDifference(held, wordsOf(written)));
    }

    void check(Output output)
    {
        try {
            switch (output) {
            case Output::Html: {
                const QString page = scratchPath("page.htm");
                doc_->saveAs(page, SaveFormat::Html);
                expectWords("the HTML page", htmlWords(readScratch(page)));
                break;
            }
            case Output::Pdf:
            case Output::PdfLines: {
                const QString pdf = scratchPath("text.pdf");
                control::writeDocumentPdf(*doc_, pdf, output == Output::PdfLines, {});
                expectLetters(output == Output::Pdf ? "the PDF" : "the PDF with line breaks", pdfWriterText(readScratch(pdf)));
                break;
            }
            case Output::Text:
            case Output::UnicodeText:
            case Output::TextLines: {
                const QString file = scratchPath("text.txt");
                const SaveFormat format = output == Output::Text ? SaveFormat::Text
                                        : output == Output::UnicodeText ? SaveFormat::UnicodeText : SaveFormat::TextLineBreaks;
                doc_->saveCopyAs(file, format);
                if (output == Output::TextLines)
                    expectLetters("the text with line breaks", savedText(readScratch(file)));
                else
                    expectWords(output == Output::Text ? "the text" : "the Unicode text", wordsOf(savedText(readScratch(file))));
                break;
            }
            case Output::Print: {
                const QString pdf = scratchPath("print.pdf");
                doc_->printOut(pdf);
                if (readScratch(pdf).isEmpty())
                    fail("the print into a file wrote nothing");
                break;
            }
            case Output::Docx:
            default: {
                const QString docx = scratchPath("saved.docx");
                doc_->saveAs(docx, SaveFormat::Default);
                const auto again = readDocumentFile(docx);
                expectWords("the saved copy read again", heldWords(*again));
                if (sectionCount(*again) != sections_)
                    fail("the saved copy has " + std::to_string(sectionCount(*again)) + " sections, the document " + std::to_string(sections_));
                break;
            }
            }
        } catch (const WordError& e) {
            fail(std::string("an output failed: ") + e.what());
        } catch (const std::runtime_error& e) {
            fail(std::string("an output failed: ") + e.what());
        }
    }

    Application& app_;
    std::shared_ptr<Document> doc_;
    int sections_ = 0;
    int outputs_ = 0;
    std::string steps_;
    std::string fault_;
};

// One running word processor for the process, as the program has.
Application& application()
{
    static LocalActiveObjectTable table;
    static WordEnvironment environment(table);
    static const std::shared_ptr<Application> app = environment.createApplication();
    return *app;
}

} // namespace

FuzzOutcome fuzzEditSequence(const std::uint8_t* data, std::size_t size)
{
    constexpr unsigned kVariants = 7;
    static const std::vector<QString> starts = [] {
        std::vector<QString> out;
        for (unsigned v = 0; v < kVariants; ++v)
            out.push_back(scratchFile(("start" + std::to_string(v) + ".docx").c_str(), startingDocument(v)));
        return out;
    }();
    Bytes in(data, size);
    Player player(application(), starts[in.next() % kVariants]);
    return player.play(in);
}

} // namespace tovu::fuzz
