// A section break of a foreign file rides on the mark of the section's last paragraph.
// Edits keep it where it is: a replace takes no such mark (as a word processor's search
// takes no section break), a new paragraph split off that paragraph does not copy it, and
// a reset of the paragraph's format keeps it. Only a delete over the mark removes it.
#include "WordTestSupport.h"

#include "platform/office/word/Document.h"
#include "platform/office/word/Paragraphs.h"
#include "platform/zip/ZipArchive.h"
#include "support/DocxPackage.h"

#include <QFile>
#include <QRegularExpression>
#include <functional>
#include <utility>

namespace tovu::platform::word::test {
namespace {

// A document of two sections, the first landscape: "One", "Wide open" (the first
// section's last paragraph), then "Tall" and "End" in the second.
QByteArray twoSections()
{
    const QString body = QStringLiteral(
        "<w:p><w:r><w:t>One</w:t></w:r></w:p>"
        "<w:p><w:pPr><w:sectPr><w:pgSz w:w=\"16838\" w:h=\"11906\" w:orient=\"landscape\"/></w:sectPr></w:pPr>"
        "<w:r><w:t>Wide open</w:t></w:r></w:p>"
        "<w:p><w:r><w:t>Tall</w:t></w:r></w:p>"
        "<w:p><w:r><w:t>End</w:t></w:r></w:p>"
        "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/></w:sectPr>");
    return testing::docxPackage(body);
}

// The sections of a saved copy, in order: the text of each section's paragraphs (marks as
// '|') and whether its page is landscape.
struct SavedSection {
    QString text;
    bool landscape = false;
    bool operator==(const SavedSection&) const = default;
};

std::ostream& operator<<(std::ostream& out, const SavedSection& s)
{
    return out << '{' << s.text.toStdString() << (s.landscape ? ", landscape}" : "}");
}

std::vector<SavedSection> sectionsOf(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    const QString xml = QString::fromUtf8(zip::ZipReader(f.readAll()).read(QStringLiteral("word/document.xml")));
    std::vector<SavedSection> out(1);
    // A section's properties in a paragraph end the section with that paragraph; the body's
    // own end the last section.
    bool inParagraph = false;
    bool endsHere = false;
    static const QRegularExpression piece(
        QStringLiteral("<w:p/>|<w:p(?=[ >])|<w:t(?: [^>]*)?>([^<]*)</w:t>|</w:p>|<w:sectPr\\b.*?</w:sectPr>"));
    for (auto it = piece.globalMatch(xml); it.hasNext();) {
        const auto m = it.next();
        const QString found = m.captured(0);
        if (found == QLatin1String("<w:p/>")) {  // an empty paragraph of no properties
            out.back().text += QLatin1Char('|');
        } else if (found == QLatin1String("<w:p")) {
            inParagraph = true;
        } else if (found.startsWith(QLatin1String("<w:t"))) {
            out.back().text += m.captured(1);
        } else if (found == QLatin1String("</w:p>")) {
            out.back().text += QLatin1Char('|');
            inParagraph = false;
            if (std::exchange(endsHere, false))
                out.emplace_back();
        } else {
            out.back().landscape = found.contains(QLatin1String("w:orient=\"landscape\""));
            endsHere = inParagraph;
            if (!inParagraph)
                out.emplace_back();
        }
    }
    out.pop_back();  // nothing follows the last section's properties
    return out;
}

class SectionBreakTest : public WordTest {
protected:
    std::shared_ptr<Document> openTwoSections(const QString& name)
    {
        QFile f(file(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(twoSections());
        f.close();
        return app->documents().open(f.fileName());
    }
};

void replaceAll(Document& d, const QString& what, const QString& with)
{
    Find find = d.content().find();
    find.setText(what);
    find.replacement().setText(with);
    find.execute(ReplaceMode::All);
}

TEST_F(SectionBreakTest, EditsKeepTheSectionBreakWhereItIs)
{
    struct Case {
        const char* name;
        std::function<void(Document&)> edit;
        std::vector<SavedSection> expected;
    };
    const auto sections = [](const char* first, const char* second) {
        return std::vector<SavedSection>{{QString::fromUtf8(first), true}, {QString::fromUtf8(second), false}};
    };
    const Case cases[] = {
        {"NothingDone", [](Document&) {}, sections("One|Wide open|", "Tall|End|")},
        {"MarksReplacedBySpaces", [](Document& d) { replaceAll(d, QStringLiteral("\r"), QStringLiteral(" ")); },
         sections("One Wide open|", "Tall End|")},
        {"MarksRemoved", [](Document& d) { replaceAll(d, QStringLiteral("\r"), QString()); },
         sections("OneWide open|", "TallEnd|")},
        // A match that would take the section's mark is left as it is.
        {"MatchOverTheBreak", [](Document& d) { replaceAll(d, QStringLiteral("open\rTall"), QStringLiteral("X")); },
         sections("One|Wide open|", "Tall|End|")},
        // New marks in the section's last paragraph end paragraphs of that section, not sections.
        {"BlankReplacedByMark", [](Document& d) { replaceAll(d, QStringLiteral(" "), QStringLiteral("\r")); },
         sections("One|Wide|open|", "Tall|End|")},
        {"BlankSetToMark", [](Document& d) { d.range(8, 9).setText(QStringLiteral("\r")); },
         sections("One|Wide|open|", "Tall|End|")},
        {"ParagraphAdded", [](Document& d) { d.paragraphs().item(2).range().paragraphs().add(); },
         sections("One|Wide open||", "Tall|End|")},
        {"ParagraphAfter", [](Document& d) { d.paragraphs().item(2).range().insertParagraphAfter(); },
         sections("One|Wide open||", "Tall|End|")},
        // A reset takes the paragraph's formatting; a section break is none.
        {"ParagraphReset", [](Document& d) { d.paragraphs().item(2).reset(); },
         sections("One|Wide open|", "Tall|End|")},
        {"FormatOfAllReset", [](Document& d) { d.content().paragraphFormat().reset(); },
         sections("One|Wide open|", "Tall|End|")},
        // A table in place of the section's last paragraph: the section then ends with an
        // empty paragraph after it, as a table cannot carry the break.
        {"TableInTheLastParagraph", [](Document& d) { d.tables().add(d.range(4, 13), 1, 1); },
         sections("One|||", "Tall|End|")},
        // A delete over the mark takes the break, as a word processor's does.
        {"DeletedOverTheBreak", [](Document& d) { d.range(13, 15).deleteText(); },
         {{QStringLiteral("One|Wide openall|End|"), false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = openTwoSections(QStringLiteral("%1.docx").arg(QLatin1String(c.name)));
        ASSERT_EQ(d->content().text(), QStringLiteral("One\rWide open\rTall\rEnd\r"));
        c.edit(*d);
        d->save();
        EXPECT_EQ(sectionsOf(file(QStringLiteral("%1.docx").arg(QLatin1String(c.name)))), c.expected);
    }
}

}  // namespace
}  // namespace tovu::platform::word::test
