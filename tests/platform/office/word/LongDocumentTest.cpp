// A long document costs what it holds: a save writes a paragraph about as long as the file
// had it, properties only where they differ from what a reader takes when they are missing,
// and every property that differs comes back.
#include "WordTestSupport.h"
#include "support/PlainDocx.h"
#include "support/ResourceBounds.h"

#include "platform/office/word/DocxReader.h"
#include "platform/office/word/DocxWriter.h"
#include "platform/office/word/PageLayout.h"
#include "platform/office/word/WordError.h"
#include "platform/zip/ZipArchive.h"

#include <QMap>
#include <QRegularExpression>
#include <functional>
#include <limits>

namespace tovu::platform::word::test {
namespace {

using tovu::testing::plainDocx;
using tovu::testing::plainDocxBody;

qint64 savedMainPart(const QByteArray& package)
{
    return zip::ZipReader(buildDocx(*readDocx(package))).size(QStringLiteral("word/document.xml"));
}

using LongDocumentTest = WordTest;

TEST_F(LongDocumentTest, AParagraphIsWrittenAboutAsLongAsTheFileHadIt)
{
    // Bytes a paragraph may take beyond those read: where a property has a twin the writer
    // adds (bold, and its complex-script bold).
    struct Case {
        const char* name;
        QByteArray paragraph;
        int more;
    } cases[] = {
        {"empty", "<w:p/>", 0},
        {"a line of text", "<w:p><w:r><w:t>Reading 1: gain 40 dB</w:t></w:r></w:p>", 0},
        {"a centred bold line", "<w:p><w:pPr><w:jc w:val=\"center\"/></w:pPr><w:r><w:rPr><w:b/></w:rPr><w:t>Title</w:t></w:r></w:p>", 8},
    };
    for (const Case& c : cases) {
        // What each paragraph more costs, the head and the parts left out.
        const qint64 few = savedMainPart(plainDocxBody(c.paragraph.repeated(100)));
        const qint64 many = savedMainPart(plainDocxBody(c.paragraph.repeated(1100)));
        const double perParagraph = static_cast<double>(many - few) / 1000;
        EXPECT_LE(perParagraph, c.paragraph.size() + c.more) << c.name << ": " << c.paragraph.size() << " bytes read";
    }
}

// The parser reads a main part that is UTF-8 a piece at a time, from its bytes; it must
// read the text the reader takes the part for (its bytes as UTF-8, whatever it declares),
// or the elements kept from it are cut at the wrong places.
TEST_F(LongDocumentTest, TheTextShownAndTheElementsKeptAgreeWhateverThePartDeclares)
{
    const QByteArray body = "<w:body><w:p><w:r><w:t>h\xC3\xA9llo w\xC3\xB6rld \xE2\x9C\x93</w:t></w:r></w:p>"
                            "<w:keptThing w:val=\"k\xC3\xA9pt\"/><w:p><w:r><w:t>end</w:t></w:r></w:p></w:body></w:document>";
    const QByteArray root = "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">";
    struct Case {
        const char* name;
        QByteArray head;  // before the root
        QString shown;    // the first paragraph's text
    } cases[] = {
        {"UTF-8 declared", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>", QStringLiteral(u"h\u00e9llo w\u00f6rld \u2713")},
        {"no declaration", "", QStringLiteral(u"h\u00e9llo w\u00f6rld \u2713")},
        {"a byte order mark", "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>", QStringLiteral(u"h\u00e9llo w\u00f6rld \u2713")},
        {"in single quotes, small letters", "<?xml version='1.0' encoding = 'utf-8'?>", QStringLiteral(u"h\u00e9llo w\u00f6rld \u2713")},
        {"Latin-1 declared", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", QStringLiteral(u"h\u00e9llo w\u00f6rld \u2713")},
        {"an encoding unknown", "<?xml version=\"1.0\" encoding=\"x-none\"?>", QStringLiteral(u"h\u00e9llo w\u00f6rld \u2713")},
    };
    for (const Case& c : cases) {
        const auto model = readDocx(plainDocx(c.head + root + body));
        EXPECT_EQ(model->body.text(0, model->body.paragraphEnd(0) - 1), c.shown) << c.name;
        const QString saved = QString::fromUtf8(zip::ZipReader(buildDocx(*model)).read(QStringLiteral("word/document.xml")));
        EXPECT_TRUE(saved.contains(QStringLiteral(u"<w:keptThing w:val=\"k\u00e9pt\"/><w:p><w:r><w:t>end</w:t>"))) << c.name;
    }
}

// The relationships part and the text are written as text, escaped by the writer itself:
// what they hold comes back as it was, markup characters and white space in values too.
TEST_F(LongDocumentTest, LinkAddressesAndTextComeBackWhateverTheyHold)
{
    const QString texts[] = {
        QStringLiteral("http://example.org/?a=1&b=\"2\"&c='3'"),
        QStringLiteral("http://example.org/<tag>&amp;"),
        QStringLiteral("http://example.org/a\tb\nc\rd"),
        QStringLiteral(u"http://example.org/\u00e9\u2713"),
    };
    for (const QString& address : texts) {
        doc = app->documents().add();
        doc->content().setText(QStringLiteral("Link here"));
        doc->hyperlinks().add(doc->range(0, 4), address);
        doc->content().insertAfter(QStringLiteral(" and ") + address);
        const auto back = readDocx(buildDocx(doc->model()));
        ASSERT_EQ(back->hyperlinks.size(), 1u) << address.toStdString();
        EXPECT_EQ(back->hyperlinks[0].address, address);
        // In the text, the line break and carriage return are a line break and a new paragraph.
        EXPECT_EQ(back->body.text(0, back->body.length()), doc->model().body.text(0, doc->model().body.length())) << address.toStdString();
        doc->close(false);
    }
}

// A paragraph of one run, its formats changed from the defaults in one way each.
TEST_F(LongDocumentTest, EveryFormatThatDiffersFromTheDefaultsComesBack)
{
    struct Case {
        const char* name;
        std::function<void(CharFormat&)> font;
        std::function<void(ParaFormat&)> para;
        std::function<void(CharFormat&)> mark;
    };
    const auto none = [](auto&) {};
    const Case cases[] = {
        {"nothing", none, none, none},
        {"font name", [](CharFormat& f) { f.name = QStringLiteral("Arial"); }, none, none},
        {"size 11", [](CharFormat& f) { f.size = 11; }, none, none},
        {"size 12.5", [](CharFormat& f) { f.size = 12.5; }, none, none},
        {"bold", [](CharFormat& f) { f.bold = true; }, none, none},
        {"italic", [](CharFormat& f) { f.italic = true; }, none, none},
        {"underline", [](CharFormat& f) { f.underline = true; }, none, none},
        {"struck through", [](CharFormat& f) { f.strikeThrough = true; }, none, none},
        {"shadow, emboss, engrave", [](CharFormat& f) { f.shadow = f.emboss = f.engrave = true; }, none, none},
        {"colour", [](CharFormat& f) { f.color = 255; }, none, none},
        {"black", [](CharFormat& f) { f.color = 0; }, none, none},
        {"animation", [](CharFormat& f) { f.animation = 2; }, none, none},
        {"centred", none, [](ParaFormat& p) { p.alignment = Alignment::Center; }, none},
        {"right", none, [](ParaFormat& p) { p.alignment = Alignment::Right; }, none},
        {"justified", none, [](ParaFormat& p) { p.alignment = Alignment::Justify; }, none},
        {"space before", none, [](ParaFormat& p) { p.spaceBefore = 6; }, none},
        {"space after", none, [](ParaFormat& p) { p.spaceAfter = 0.5; }, none},
        {"the mark's font only", none, none, [](CharFormat& f) { f.size = 20; f.bold = true; }},
        {"the mark's font name only", none, none, [](CharFormat& f) { f.name = QStringLiteral("Courier New"); }},
    };
    for (const Case& c : cases) {
        DocumentModel model;
        CharFormat font, mark;
        ParaFormat para;
        c.font(font);
        c.mark(mark);
        c.para(para);
        model.body.insertText(0, QStringLiteral("Text\rmore"), model.pool.font(font));
        ASSERT_EQ(model.body.at(4).ch, kParagraphMark);
        model.body.forEachChar(4, 5, [&](StoryChar& ch) {
            ch.font = model.pool.font(mark);
            ch.para = model.pool.para(para);
        });
        const auto back = readDocx(buildDocx(model));
        ASSERT_EQ(back->body.length(), model.body.length()) << c.name;
        EXPECT_EQ(back->pool.font(back->body.at(0).font), font) << c.name;
        EXPECT_EQ(back->pool.font(back->body.at(4).font), mark) << c.name;
        EXPECT_EQ(back->pool.para(back->body.at(4).para), para) << c.name;
        EXPECT_EQ(back->pool.font(back->body.at(5).font), font) << c.name;
    }
}

// Bookmarks end runs and open and close where they stand, found by place rather than
// asked for at every character: many together, at one place, empty, across a paragraph's
// mark, in a formatted stretch.
TEST_F(LongDocumentTest, BookmarksKeepTheirPlacesThroughASave)
{
    doc->content().setText(QStringLiteral("Alpha beta gamma\rDelta epsilon\rZeta"));
    doc->range(6, 10).font().setBold(true);
    struct Mark {
        const char* name;
        int start;
        int end;
    } marks[] = {
        {"word", 6, 10},    {"same", 6, 10},  {"inside", 7, 9},   {"empty", 3, 3},   {"atStart", 0, 2},
        {"overMark", 11, 20}, {"wholeLine", 17, 31}, {"lastChar", 34, 35}, {"endOfText", 35, 35},
    };
    for (const Mark& m : marks)
        doc->bookmarks().add(QString::fromLatin1(m.name), doc->range(m.start, m.end));
    for (int i = 0; i < 200; ++i)
        doc->bookmarks().add(QStringLiteral("many%1").arg(i), doc->range(i % 30, i % 30 + 3));
    const auto back = readDocx(buildDocx(doc->model()));
    // Read back in the order they open in the text.
    QMap<QString, const Bookmark*> read;
    for (const Bookmark& b : back->bookmarks)
        read.insert(b.name, &b);
    ASSERT_EQ(read.size(), static_cast<qsizetype>(doc->model().bookmarks.size()));
    for (const Bookmark& was : doc->model().bookmarks) {
        ASSERT_TRUE(read.contains(was.name)) << was.name.toStdString();
        const Bookmark& is = *read.value(was.name);
        EXPECT_EQ(is.range->start, was.range->start) << was.name.toStdString();
        // A range that takes a paragraph's mark closes in front of it.
        const bool overMark = was.range->end > was.range->start && doc->model().body.at(was.range->end - 1).ch == kParagraphMark;
        EXPECT_EQ(is.range->end, was.range->end - (overMark ? 1 : 0)) << was.name.toStdString();
    }
    EXPECT_EQ(back->body.text(0, back->body.length()), doc->model().body.text(0, doc->model().body.length()));
    EXPECT_TRUE(back->pool.font(back->body.at(7).font).bold);
    EXPECT_FALSE(back->pool.font(back->body.at(10).font).bold);
}

// A save's check of a long text holds only the last stretch of it that it read: what the
// reader would refuse is refused wherever in the text it stands.
TEST_F(LongDocumentTest, ASaveFailsForWhatTheReaderWouldRefuseFarIntoALongText)
{
    for (const bool atStart : {true, false}) {
        DocumentModel m;
        QString text;
        for (int i = 0; i < 4000; ++i)
            text += QStringLiteral("Line %1 of a long text for the check\r").arg(i);
        m.body.insertText(0, text, 0);
        ASSERT_GT(m.body.length(), 150000);
        // A kept block with a prefix no namespace binds: no reader takes it.
        const int at = atStart ? 0 : m.body.length() - 1;
        m.body.insertObject(at, m.addObject(CarriedXml{QStringLiteral("<zz:block/>"), true}), 0);
        m.body.insertText(at + 1, QStringLiteral("\r"), 0);
        if (!atStart)
            m.body.insertText(at, QStringLiteral("\r"), 0);
        try {
            buildDocx(m);
            ADD_FAILURE() << (atStart ? "at the start" : "at the end") << ": the save reported success";
        } catch (const WordError& e) {
            EXPECT_TRUE(e.description().contains(QLatin1String("would not open again"))) << e.description().toStdString();
        }
    }
}

// A document of paragraphs alike: empty, their marks in a font of the size given.
std::unique_ptr<DocumentModel> paragraphsDocument(int paragraphs, double fontSize)
{
    auto model = std::make_unique<DocumentModel>();
    CharFormat font;
    font.size = fontSize;
    model->body.insertText(0, QString(paragraphs - 1, QChar(kParagraphMark)), model->pool.font(font));
    model->body.setFinalMark(StoryChar{kParagraphMark, model->pool.font(font)});
    return model;
}

// The pages, or why there are none.
struct Pages {
    int count = 0;
    QString refusal;
};
Pages pagesOf(const DocumentModel& model)
{
    try {
        return Pages{PageLayout(model).pageCount(), {}};
    } catch (const WordError& e) {
        return Pages{0, e.description()};
    }
}

// The text layout's coordinates reach about 3.36 million points; past that they wrapped
// round and a document of 5 200 pages counted one. Lines of 100-point type reach it in
// about 29 000 paragraphs, six to a page of A4.
TEST_F(LongDocumentTest, PagesAreCountedRightAsFarAsTheLayoutReachesAndRefusedPastIt)
{
    constexpr double kSize = 100;
    // The paragraphs a page holds, from a short document; pages repeat alike.
    const Pages sample = pagesOf(*paragraphsDocument(600, kSize));
    ASSERT_TRUE(sample.refusal.isEmpty()) << sample.refusal.toStdString();
    ASSERT_GT(sample.count, 60);
    const int perPage = (600 + sample.count - 1) / sample.count;
    ASSERT_EQ(pagesOf(*paragraphsDocument(6000, kSize)).count, (6000 + perPage - 1) / perPage) << "pages not alike";
    struct Case {
        int paragraphs;
        bool counted;
    } cases[] = {{10000, true}, {25000, true}, {28500, true}, {29800, false}, {31000, false}, {60000, false}};
    int mostCounted = 0;
    int fewestRefused = std::numeric_limits<int>::max();
    for (const Case& c : cases) {
        const Pages pages = pagesOf(*paragraphsDocument(c.paragraphs, kSize));
        const int expected = (c.paragraphs + perPage - 1) / perPage;
        if (c.counted) {
            EXPECT_TRUE(pages.refusal.isEmpty()) << c.paragraphs << ": " << pages.refusal.toStdString();
            EXPECT_EQ(pages.count, expected) << c.paragraphs;
            mostCounted = std::max(mostCounted, expected);
            continue;
        }
        EXPECT_EQ(pages.count, 0) << c.paragraphs << " paragraphs counted";
        // The reason states the bound, in pages of the document's size: between the pages
        // counted and those refused.
        static const QRegularExpression bound(QStringLiteral("longer than the (\\d+) pages"));
        const QRegularExpressionMatch m = bound.match(pages.refusal);
        ASSERT_TRUE(m.hasMatch()) << c.paragraphs << ": " << pages.refusal.toStdString();
        EXPECT_GE(m.captured(1).toInt(), mostCounted) << pages.refusal.toStdString();
        fewestRefused = std::min(fewestRefused, expected);
        EXPECT_LT(m.captured(1).toInt(), fewestRefused) << pages.refusal.toStdString();
    }
}

// A text far past the layout's reach is refused before it is laid out: a million empty
// paragraphs would take the text layout some 650 MB and many seconds for nothing.
TEST_F(LongDocumentTest, ATextFarPastTheLayoutsReachIsRefusedBeforeItIsLaidOut)
{
    const auto model = paragraphsDocument(1000000, CharFormat{}.size);
    const tovu::testing::LimitedRun run = tovu::testing::runWithinAddressSpace(256LL << 20, [&] {
        return pagesOf(*model).refusal.contains(QLatin1String("pages"));
    });
    EXPECT_TRUE(run.finished) << run.failure;
}

}  // namespace
}  // namespace tovu::platform::word::test
