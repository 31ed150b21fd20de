#include "platform/office/word/ObjectReplace.h"

#include "platform/office/word/OoxmlNames.h"
#include "platform/office/word/WordError.h"
#include "platform/office/word/WrappedElements.h"
#include "platform/office/word/XmlPartOutline.h"

#include <QXmlStreamReader>
#include <algorithm>
#include <map>
#include <memory>
#include <tuple>

namespace tovu::platform::word {

using namespace ooxml;

namespace {

using Matches = std::vector<std::pair<int, int>>;

const QString kStep = QStringLiteral("Find.Execute");

[[noreturn]] void cannotEdit(const QString& why)
{
    throw WordError(kStep, QStringLiteral("content kept as the file has it cannot be edited: %1").arg(why));
}

// A text element of kept XML: where it stands in the fragment, its prefix and its text.
struct TextElement {
    qint64 start = 0;
    qint64 end = 0;
    QString prefix;
    QString text;
};

// A paragraph of kept XML as the reader takes it into a story: its characters, with object
// characters wherever it may show something other than text, and for each character the
// text element and place it comes from (-1 for characters that come from no text element).
struct XmlParagraph {
    QString chars;
    std::vector<int> element;
    std::vector<int> offset;
};

struct XmlTable;
// A block of a table cell: a paragraph (its number), a table, a content control around
// blocks, or an element showing none of these.
struct XmlBlock {
    int paragraph = -1;
    std::unique_ptr<XmlTable> table;
    std::unique_ptr<std::vector<XmlBlock>> group;
};
struct XmlTable {
    std::vector<std::vector<std::vector<XmlBlock>>> rows;  // rows of cells of blocks
};

struct Fragment {
    QString xml;
    std::vector<TextElement> elements;
    std::vector<XmlParagraph> paragraphs;
    XmlBlock root;
};

// Reads a kept table or paragraph as the document reader reads it for showing, noting
// where each text element stands. The fragment is read inside a root that declares the
// namespaces of the part it came from.
class FragmentReader {
public:
    FragmentReader(const QString& xml, const std::vector<std::pair<QString, QString>>& namespaces, Fragment& out)
        : out_(out)
    {
        out_.xml = xml;
        QString root = QStringLiteral("<tovu-fragment");
        for (const auto& [prefix, uri] : namespaces)
            root += (prefix.isEmpty() ? QStringLiteral(" xmlns=\"") : QStringLiteral(" xmlns:%1=\"").arg(prefix)) + uri.toHtmlEscaped() + QLatin1Char('"');
        root += QLatin1Char('>');
        shift_ = root.size();
        wrapped_ = root + xml + QStringLiteral("</tovu-fragment>");
        x_.addData(wrapped_);
    }

    void read()
    {
        if (!x_.readNextStartElement())
            cannotEdit(QStringLiteral("its XML cannot be read"));
        if (x_.readNextStartElement()) {
            if (isW(u"tbl")) {
                out_.root.table = std::make_unique<XmlTable>();
                table(*out_.root.table);
            } else if (isW(u"p")) {
                out_.root.paragraph = paragraph();
            } else if (isWrapper(x_)) {
                group(out_.root);
            } else {
                x_.skipCurrentElement();
            }
        }
        if (x_.hasError())
            cannotEdit(x_.errorString());
    }

private:
    bool isW(QStringView name) const { return x_.namespaceUri() == QLatin1String(kW) && x_.name() == name; }

    void table(XmlTable& t)
    {
        while (x_.readNextStartElement())
            row(t);
    }

    // A row, or the rows a content control or custom XML wraps; anything else is passed over.
    void row(XmlTable& t)
    {
        if (isWrapper(x_)) {
            readWrapped(x_, [&](qint64) { row(t); });
            return;
        }
        if (x_.name() != QLatin1String("tr")) {
            x_.skipCurrentElement();
            return;
        }
        auto& cells = t.rows.emplace_back();
        while (x_.readNextStartElement())
            rowCell(cells);
    }

    // A cell of a row, or the cells a content control or custom XML wraps.
    void rowCell(std::vector<std::vector<XmlBlock>>& cells)
    {
        if (isWrapper(x_))
            readWrapped(x_, [&](qint64) { rowCell(cells); });
        else if (x_.name() == QLatin1String("tc"))
            cell(cells.emplace_back());
        else
            x_.skipCurrentElement();
    }

    // What a content control or custom XML wraps, as a cell's blocks.
    void group(XmlBlock& block)
    {
        block.group = std::make_unique<std::vector<XmlBlock>>();
        readWrapped(x_, [&](qint64) { this->block(*block.group); });
    }

    void cell(std::vector<XmlBlock>& blocks)
    {
        while (x_.readNextStartElement()) {
            if (x_.name() == QLatin1String("tcPr"))
                x_.skipCurrentElement();
            else
                block(blocks);
        }
    }

    void block(std::vector<XmlBlock>& blocks)
    {
        if (isWrapper(x_)) {
            group(blocks.emplace_back());
        } else if (isW(u"p")) {
            blocks.emplace_back().paragraph = paragraph();
        } else if (isW(u"tbl")) {
            auto& added = blocks.emplace_back();
            added.table = std::make_unique<XmlTable>();
            table(*added.table);
        } else {
            blocks.emplace_back();
            x_.skipCurrentElement();
        }
    }

    int paragraph()
    {
        const auto number = static_cast<int>(out_.paragraphs.size());
        out_.paragraphs.emplace_back();
        while (!x_.atEnd()) {
            x_.readNext();
            if (x_.isEndElement()) {
                if (isW(u"p"))
                    break;
                continue;
            }
            if (!x_.isStartElement())
                continue;
            const bool w = x_.namespaceUri() == QLatin1String(kW);
            const auto n = x_.name();
            if (w && n == QLatin1String("r")) {
                run(number);
            } else if (w && n == QLatin1String("fldSimple")) {
                const QString instr = x_.attributes().value(QLatin1String(kW), QStringLiteral("instr")).toString().trimmed().section(QLatin1Char(' '), 0, 0).toUpper();
                if (instr == QLatin1String("PAGE") || instr == QLatin1String("NUMPAGES") || instr == QLatin1String("MERGEFIELD")) {
                    add(number, kObjectChar);
                    x_.skipCurrentElement();
                }
            } else if (!(w && (n == QLatin1String("hyperlink") || n == QLatin1String("smartTag") || n == QLatin1String("ins") ||
                               n == QLatin1String("moveTo") || n == QLatin1String("customXml") || n == QLatin1String("sdt") ||
                               n == QLatin1String("sdtContent")))) {
                // Properties, deleted text, anything else: nothing of it shows.
                x_.skipCurrentElement();
            }
        }
        return number;
    }

    void run(int paragraph)
    {
        while (!x_.atEnd()) {
            const qint64 before = x_.characterOffset();
            x_.readNext();
            if (x_.isEndElement())
                return;
            if (!x_.isStartElement())
                continue;
            const auto n = x_.name();
            if (x_.namespaceUri() != QLatin1String(kW)) {
                add(paragraph, kObjectChar);  // pictures of alternative content, or nothing
                x_.skipCurrentElement();
            } else if (n == QLatin1String("t")) {
                const qint64 start = elementStart(wrapped_, before);
                TextElement element{start - shift_, 0, x_.prefix().toString(), x_.readElementText()};
                element.end = x_.characterOffset() - shift_;
                if (fieldDepth_ > 0 && skipResult_)
                    continue;
                const auto number = static_cast<int>(out_.elements.size());
                for (int i = 0; i < element.text.size(); ++i) {
                    const QChar ch = element.text.at(i);
                    add(paragraph, ch == QLatin1Char('\n') || ch == QLatin1Char('\r') ? u' ' : ch.unicode(), number, i);
                }
                out_.elements.push_back(std::move(element));
            } else if (n == QLatin1String("instrText")) {
                instruction_ += x_.readElementText();
            } else {
                fieldChar(n);
                if (n == QLatin1String("tab"))
                    add(paragraph, kTab);
                else if (n == QLatin1String("br"))
                    add(paragraph, x_.attributes().value(QLatin1String(kW), QStringLiteral("type")) == QLatin1String("page") ? kPageBreak : kLineBreak);
                else if (n == QLatin1String("cr"))
                    add(paragraph, kLineBreak);
                else if (n == QLatin1String("noBreakHyphen"))
                    add(paragraph, kNoBreakHyphen);
                else if (n == QLatin1String("softHyphen"))
                    add(paragraph, kSoftHyphen);
                else if (n != QLatin1String("rPr") && n != QLatin1String("lastRenderedPageBreak") && n != QLatin1String("fldChar"))
                    add(paragraph, kObjectChar);  // a picture, or what shows nothing
                x_.skipCurrentElement();
            }
        }
    }

    // Complex fields as the reader follows them: a page number's result shows as its number.
    void fieldChar(QStringView name)
    {
        if (name != QLatin1String("fldChar"))
            return;
        const auto type = x_.attributes().value(QLatin1String(kW), QStringLiteral("fldCharType"));
        if (type == QLatin1String("begin")) {
            ++fieldDepth_;
            instruction_.clear();
        } else if (type == QLatin1String("separate") && fieldDepth_ == 1) {
            const QString instr = instruction_.trimmed().section(QLatin1Char(' '), 0, 0).toUpper();
            if (instr == QLatin1String("PAGE") || instr == QLatin1String("NUMPAGES")) {
                add(static_cast<int>(out_.paragraphs.size()) - 1, kObjectChar);
                skipResult_ = true;
            }
        } else if (type == QLatin1String("end") && fieldDepth_ > 0) {
            if (--fieldDepth_ == 0)
                skipResult_ = false;
        }
    }

    void add(int paragraph, char16_t ch, int element = -1, int offset = 0)
    {
        if (skipResult_ && element < 0 && ch != kObjectChar)
            return;
        XmlParagraph& p = out_.paragraphs[static_cast<std::size_t>(paragraph)];
        p.chars += QChar(ch);
        p.element.push_back(element);
        p.offset.push_back(offset);
    }

    Fragment& out_;
    QString wrapped_;
    qint64 shift_ = 0;
    QXmlStreamReader x_;
    QString instruction_;
    int fieldDepth_ = 0;
    bool skipResult_ = false;
};

QString escaped(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        if (ch == QLatin1Char('&'))
            out += QStringLiteral("&amp;");
        else if (ch == QLatin1Char('<'))
            out += QStringLiteral("&lt;");
        else if (ch == QLatin1Char('>'))
            out += QStringLiteral("&gt;");
        else
            out += ch;
    }
    return out;
}

// The replacement as kept content takes it: new lines become line breaks (a run cannot
// begin a paragraph), and characters no text may hold are left out.
QString keptReplacement(QString text)
{
    text.replace(QStringLiteral("\r\n"), QString(QChar(kLineBreak)));
    text.replace(QLatin1Char('\r'), QChar(kLineBreak)).replace(QLatin1Char('\n'), QChar(kLineBreak));
    text.removeIf([](QChar ch) {
        return (ch.unicode() < 0x20 && ch != QChar(kTab) && ch != QChar(kLineBreak) && ch != QChar(kPageBreak)) || ch == QChar(kObjectChar) ||
               ch.isNonCharacter();
    });
    return text;
}

// A text element with edits [from, to) -> text applied; the edits' own tabs and breaks
// become elements of the run beside it.
QString editedElement(const TextElement& e, std::vector<std::tuple<int, int, QString>> edits)
{
    std::sort(edits.begin(), edits.end());
    const QString p = e.prefix.isEmpty() ? QString() : e.prefix + QLatin1Char(':');
    QString out;
    QString text;
    const auto flush = [&] {
        if (!text.isEmpty())
            out += QStringLiteral("<%1t xml:space=\"preserve\">%2</%1t>").arg(p, text);
        text.clear();
    };
    int cursor = 0;
    for (const auto& [from, to, replacement] : edits) {
        text += escaped(QStringView(e.text).mid(cursor, from - cursor));
        for (const QChar ch : replacement) {
            if (ch == QChar(kTab)) {
                flush();
                out += QStringLiteral("<%1tab/>").arg(p);
            } else if (ch == QChar(kLineBreak)) {
                flush();
                out += QStringLiteral("<%1br/>").arg(p);
            } else if (ch == QChar(kPageBreak)) {
                flush();
                out += QStringLiteral("<%1br %1type=\"page\"/>").arg(p);
            } else {
                text += escaped(QStringView(&ch, 1));
            }
        }
        cursor = to;
    }
    text += escaped(QStringView(e.text).mid(cursor));
    flush();
    return out.isEmpty() ? QStringLiteral("<%1t/>").arg(p) : out;
}

// Every match of every paragraph of a fragment; only text-element characters match.
std::vector<Matches> findIn(const Fragment& f, const TextSearch& search)
{
    std::vector<Matches> out;
    for (const XmlParagraph& p : f.paragraphs)
        out.push_back(search.matches(p.chars, [&](int i) { return p.element[static_cast<std::size_t>(i)] >= 0; }));
    return out;
}

// The fragment's XML with every match replaced, the replacement in the text element where
// the match begins (so in its run's formatting), the rest of the match taken out of the
// elements it reaches into.
QString editedXml(const Fragment& f, const std::vector<Matches>& matches, const QString& replacement)
{
    std::map<int, std::vector<std::tuple<int, int, QString>>> edits;  // by text element
    for (std::size_t k = 0; k < f.paragraphs.size(); ++k) {
        const XmlParagraph& p = f.paragraphs[k];
        for (const auto& [a, b] : matches[k]) {
            const int first = p.element[static_cast<std::size_t>(a)];
            const int last = p.element[static_cast<std::size_t>(b - 1)];
            const int from = p.offset[static_cast<std::size_t>(a)];
            const int to = p.offset[static_cast<std::size_t>(b - 1)] + 1;
            if (first == last) {
                edits[first].emplace_back(from, to, replacement);
                continue;
            }
            edits[first].emplace_back(from, static_cast<int>(f.elements[static_cast<std::size_t>(first)].text.size()), replacement);
            for (int e = first + 1; e < last; ++e)
                edits[e].emplace_back(0, static_cast<int>(f.elements[static_cast<std::size_t>(e)].text.size()), QString());
            edits[last].emplace_back(0, to, QString());
        }
    }
    QString xml = f.xml;
    for (auto it = edits.rbegin(); it != edits.rend(); ++it) {
        const TextElement& e = f.elements[static_cast<std::size_t>(it->first)];
        xml.replace(e.start, e.end - e.start, editedElement(e, it->second));
    }
    return xml;
}

bool anyMatch(const std::vector<Matches>& matches)
{
    return std::any_of(matches.begin(), matches.end(), [](const Matches& m) { return !m.empty(); });
}

// The text of a paragraph without its object characters, and where each character of that
// text stands in the paragraph.
std::pair<QString, std::vector<int>> textOf(QStringView chars)
{
    std::pair<QString, std::vector<int>> out;
    for (int i = 0; i < chars.size(); ++i)
        if (chars.at(i) != QChar(kObjectChar)) {
            out.first += chars.at(i);
            out.second.push_back(i);
        }
    return out;
}

// A replace-all planned over the objects of a story: what each object becomes, checked in
// full before any of it is put in place.
class Plan {
public:
    Plan(const DocumentModel& model, const std::vector<std::pair<QString, QString>>& namespaces, const TextSearch& search,
         const QString& replacement)
        : m_(model), namespaces_(namespaces), search_(search), kept_(keptReplacement(replacement)),
          plain_(QString(kept_).replace(QChar(kLineBreak), QChar(kParagraphMark)).replace(QChar(kPageBreak), QChar(kParagraphMark)))
    {
    }

    int count = 0;

    void object(int index)
    {
        if (const auto* table = m_.objectAs<TableModel>(index)) {
            TableModel edited = *table;
            int found = 0;
            for (TableCell& cell : edited.cells) {
                QStringList paragraphs = cell.text.split(QChar(kParagraphMark));
                for (QString& p : paragraphs) {
                    const Matches matches = search_.matches(p, [](int) { return true; });
                    for (auto it = matches.rbegin(); it != matches.rend(); ++it)
                        p.replace(it->first, it->second - it->first, plain_);
                    found += static_cast<int>(matches.size());
                }
                cell.text = paragraphs.join(QChar(kParagraphMark));
            }
            if (found > 0)
                plainTables_[index] = std::move(edited);
            count += found;
            return;
        }
        const auto* carried = m_.objectAs<CarriedXml>(index);
        if (!carried || (!carried->table && !carried->paragraph))
            return;
        Fragment f;
        FragmentReader(carried->xml, namespaces_, f).read();
        const std::vector<Matches> matches = findIn(f, search_);
        if (!anyMatch(matches))
            return;
        for (const Matches& m : matches)
            count += static_cast<int>(m.size());
        xml_[index] = editedXml(f, matches, kept_);
        shown(index, f.root, f, matches);
    }

    void commit(DocumentModel& model)
    {
        for (auto& [index, table] : plainTables_)
            *model.objectAs<TableModel>(index) = std::move(table);
        for (auto& [index, xml] : xml_) {
            CarriedXml* carried = model.objectAs<CarriedXml>(index);
            carried->xml = std::move(xml);
            if (const auto t = tables_.find(index); t != tables_.end())
                carried->table = std::move(t->second);
            if (const auto p = paragraphs_.find(index); p != paragraphs_.end())
                carried->paragraph = std::move(p->second);
        }
    }

private:
    // What a kept object shows, edited as its XML block was; its own XML follows.
    void shown(int index, const XmlBlock& block, const Fragment& f, const std::vector<Matches>& matches)
    {
        const auto* carried = m_.objectAs<CarriedXml>(index);
        if (carried->table && block.table) {
            auto table = std::make_shared<KeptTable>(*carried->table);
            keptTable(*table, *block.table, f, matches);
            tables_[index] = std::move(table);
        } else if (carried->paragraph && block.group) {
            auto content = std::make_shared<Story>(*carried->paragraph);
            blocks(*content, *block.group, f, matches);
            paragraphs_[index] = std::move(content);
        } else if (carried->paragraph && block.paragraph >= 0) {
            auto paragraph = std::make_shared<Story>(*carried->paragraph);
            if (paragraph->paragraphs().size() != 1)
                cannotEdit(QStringLiteral("a paragraph shows as several"));
            paragraphText(*paragraph, 0, paragraph->length(), f, block.paragraph, matches);
            paragraphs_[index] = std::move(paragraph);
        } else {
            cannotEdit(QStringLiteral("it is not what was read of it"));
        }
        if (!xml_.count(index)) {
            // Nested in another kept element, whose XML holds it too: its own XML is edited alike.
            Fragment own;
            FragmentReader(carried->xml, namespaces_, own).read();
            xml_[index] = editedXml(own, findIn(own, search_), kept_);
        }
    }

    void keptTable(KeptTable& table, const XmlTable& xml, const Fragment& f, const std::vector<Matches>& matches)
    {
        if (static_cast<int>(xml.rows.size()) != table.look.rows)
            cannotEdit(QStringLiteral("a table's rows are not those read"));
        for (int r = 0; r < table.look.rows; ++r) {
            const auto& row = xml.rows[static_cast<std::size_t>(r)];
            if (static_cast<int>(row.size()) > table.look.columns)
                cannotEdit(QStringLiteral("a table's cells are not those read"));
            for (int c = 0; c < static_cast<int>(row.size()); ++c) {
                Story& cell = table.cells.at(static_cast<std::size_t>(r * table.look.columns + c));
                blocks(cell, row[static_cast<std::size_t>(c)], f, matches);
                table.look.cell(r, c).text = keptCellText(cell);
            }
        }
    }

    // The blocks of a cell, one to each paragraph of its story.
    void blocks(Story& story, const std::vector<XmlBlock>& blocks, const Fragment& f, const std::vector<Matches>& matches)
    {
        if (blocks.empty())
            return;
        const auto paragraphs = story.paragraphs();
        if (paragraphs.size() != blocks.size())
            cannotEdit(QStringLiteral("a cell's paragraphs are not those read"));
        // From the last, so the places of those before it hold.
        for (std::size_t k = paragraphs.size(); k-- > 0;) {
            const auto [s, e] = paragraphs[k];
            const XmlBlock& block = blocks[k];
            const int object = e - s == 2 && story.at(s).ch == kObjectChar ? story.at(s).object : -1;
            if (block.table) {
                if (const auto* plain = m_.objectAs<TableModel>(object))
                    plainTable(object, *plain, *block.table, f, matches);
                else if (const auto* carried = m_.objectAs<CarriedXml>(object); carried && carried->table)
                    shown(object, block, f, matches);
                else
                    cannotEdit(QStringLiteral("a nested table is not the one read"));
            } else if (block.group) {
                if (const auto* carried = m_.objectAs<CarriedXml>(object); carried && carried->paragraph)
                    shown(object, block, f, matches);
                else
                    cannotEdit(QStringLiteral("a content control is not the one read"));
            } else if (block.paragraph >= 0) {
                if (const auto* carried = m_.objectAs<CarriedXml>(object); carried && carried->paragraph)
                    shown(object, block, f, matches);
                else
                    paragraphText(story, s, e, f, block.paragraph, matches);
            }
        }
    }

    // A plain table nested in a kept one: its cells' paragraphs follow its XML's.
    void plainTable(int index, const TableModel& table, const XmlTable& xml, const Fragment& f, const std::vector<Matches>& matches)
    {
        TableModel edited = table;
        bool changed = false;
        for (int r = 0; r < std::min(edited.rows, static_cast<int>(xml.rows.size())); ++r) {
            const auto& row = xml.rows[static_cast<std::size_t>(r)];
            for (int c = 0; c < std::min(edited.columns, static_cast<int>(row.size())); ++c) {
                const auto& cellBlocks = row[static_cast<std::size_t>(c)];
                QStringList paragraphs = edited.cell(r, c).text.split(QChar(kParagraphMark));
                if (cellBlocks.empty())
                    continue;
                if (paragraphs.size() != static_cast<qsizetype>(cellBlocks.size()))
                    cannotEdit(QStringLiteral("a cell's paragraphs are not those read"));
                for (std::size_t k = 0; k < cellBlocks.size(); ++k) {
                    const int number = cellBlocks[k].paragraph;
                    if (number < 0 || matches[static_cast<std::size_t>(number)].empty())
                        continue;
                    QString& text = paragraphs[static_cast<qsizetype>(k)];
                    const auto places = follow(text, f, number);
                    for (auto it = matches[static_cast<std::size_t>(number)].rbegin(); it != matches[static_cast<std::size_t>(number)].rend(); ++it) {
                        const auto [at, length] = places(*it);
                        text.replace(at, length, plain_);
                    }
                    changed = true;
                }
                edited.cell(r, c).text = paragraphs.join(QChar(kParagraphMark));
            }
        }
        if (changed)
            plainTables_[index] = std::move(edited);
    }

    // How a match in paragraph number of the fragment lands in a shown text of the same
    // characters (object characters aside): its place and length there.
    std::function<std::pair<int, int>(std::pair<int, int>)> follow(QStringView shown, const Fragment& f, int number) const
    {
        const XmlParagraph& p = f.paragraphs[static_cast<std::size_t>(number)];
        auto [xmlText, xmlPlaces] = textOf(p.chars);
        auto [shownText, shownPlaces] = textOf(shown);
        if (xmlText != shownText)
            cannotEdit(QStringLiteral("a paragraph does not show what its XML holds"));
        std::vector<int> rank(static_cast<std::size_t>(p.chars.size()), -1);
        for (std::size_t k = 0; k < xmlPlaces.size(); ++k)
            rank[static_cast<std::size_t>(xmlPlaces[k])] = static_cast<int>(k);
        return [rank = std::move(rank), shownPlaces = std::move(shownPlaces)](std::pair<int, int> match) {
            const int first = rank[static_cast<std::size_t>(match.first)];
            const int last = rank[static_cast<std::size_t>(match.second - 1)];
            const int at = shownPlaces[static_cast<std::size_t>(first)];
            if (shownPlaces[static_cast<std::size_t>(last)] - at != last - first)
                cannotEdit(QStringLiteral("a match stands apart in what shows"));
            return std::pair<int, int>(at, last - first + 1);
        };
    }

    // A shown paragraph [s, e) of a story, edited as paragraph number of the fragment: the
    // replacement in the formatting and link of the match's first character.
    void paragraphText(Story& story, int s, int e, const Fragment& f, int number, const std::vector<Matches>& matches)
    {
        const Matches& found = matches[static_cast<std::size_t>(number)];
        if (found.empty())
            return;
        const QString text = story.text(s, e - 1);
        const auto places = follow(text, f, number);
        for (auto it = found.rbegin(); it != found.rend(); ++it) {
            const auto [at, length] = places(*it);
            const StoryChar first = story.at(s + at);
            story.remove(s + at, s + at + length);
            story.insertText(s + at, kept_, first.font, first.link);
        }
    }

    const DocumentModel& m_;
    const std::vector<std::pair<QString, QString>>& namespaces_;
    const TextSearch& search_;
    QString kept_;   // the replacement in kept content
    QString plain_;  // in a plain table's cell
    std::map<int, QString> xml_;
    std::map<int, std::shared_ptr<const KeptTable>> tables_;
    std::map<int, std::shared_ptr<const Story>> paragraphs_;
    std::map<int, TableModel> plainTables_;
};

// The namespaces of the part a story's kept elements come from.
const std::vector<std::pair<QString, QString>>& namespacesOf(const DocumentModel& model, const Story& story)
{
    for (const auto* parts : {&model.section.headers, &model.section.footers})
        for (const HeaderFooterModel& hf : *parts)
            if (&hf.story == &story)
                return hf.carriedNamespaces;
    return model.carried.namespaces;
}

}  // namespace

int replaceInObjects(DocumentModel& model, const Story& story, int from, int to, const TextSearch& search, const QString& replacement)
{
    if (search.text.isEmpty())
        return 0;
    Plan plan(model, namespacesOf(model, story), search, replacement);
    std::vector<int> seen;
    for (int i = std::max(0, from); i < std::min(to, story.length()); ++i) {
        const int object = story.at(i).ch == kObjectChar ? story.at(i).object : -1;
        if (object < 0 || std::find(seen.begin(), seen.end(), object) != seen.end())
            continue;
        seen.push_back(object);
        plan.object(object);
    }
    plan.commit(model);
    return plan.count;
}

}  // namespace tovu::platform::word
