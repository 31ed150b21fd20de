/*
 * Scans an XML part's text once, ahead of the parser, for a document type declaration or nesting
 * past a bound, and records each element that declares namespaces with its span and nearest
 * declaring ancestor. declarationsToKeep walks that record in text order. It keeps a chain of the
 * declaring elements the last element asked for stood in, and turns it into the xmlns attributes
 * an element copied as text needs under a reference set of bindings. checkXmlBytes makes the same
 * two checks with the real parser for byte input. elementStart finds where a stream reader's
 * element begins.
 */
#include "platform/office/word/XmlPartOutline.h"

#include <QXmlStreamReader>
#include <algorithm>

namespace tovu::platform::word {

namespace {

bool isSpace(QChar c)
{
    // These four are XML's white-space characters.
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

// An attribute's value as the parser gives it: references replaced, white space as spaces.
QString attributeValue(QStringView raw)
{
    QString out;
    out.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw[i];
        if (c != QLatin1Char('&')) {
            // Each white-space character becomes one space, so "a\tb" gives "a b".
            out += isSpace(c) ? QLatin1Char(' ') : c;
            continue;
        }
        const qsizetype semicolon = raw.indexOf(QLatin1Char(';'), i);
        if (semicolon < 0) {
            // An '&' with no ';' after it is copied as it stands, together with the rest of the
            // value.
            out += raw.mid(i);
            break;
        }
        const QStringView name = raw.mid(i + 1, semicolon - i - 1);
        if (name == QLatin1String("lt")) out += QLatin1Char('<');
        else if (name == QLatin1String("gt")) out += QLatin1Char('>');
        else if (name == QLatin1String("amp")) out += QLatin1Char('&');
        else if (name == QLatin1String("quot")) out += QLatin1Char('"');
        else if (name == QLatin1String("apos")) out += QLatin1Char('\'');
        else if (name.startsWith(QLatin1Char('#'))) {
            bool ok = false;
            // "#x41" is read in base 16 and "#65" in base 10, and both give 'A'. A number that
            // fails to parse or lies past U+10FFFF adds nothing.
            const char32_t code = name.startsWith(QLatin1String("#x")) ? name.mid(2).toUInt(&ok, 16) : name.mid(1).toUInt(&ok, 10);
            if (ok && code <= 0x10FFFF)
                out += QString::fromUcs4(&code, 1);
        } else {
            out += raw.mid(i, semicolon - i + 1);  // no other entity exists without a document type
        }
        // The loop's ++i then steps past the ';'.
        i = semicolon;
    }
    return out;
}

}  // namespace

XmlPartOutline::XmlPartOutline(QStringView text, int maxDepth)
{
    const qsizetype n = text.size();
    const auto startsAt = [&](qsizetype at, QLatin1String s) { return text.mid(at).startsWith(s); };
    // Past the next occurrence of end from at; n when there is none.
    const auto past = [&](qsizetype at, QLatin1String end) {
        const qsizetype found = text.indexOf(end, at);
        return found < 0 ? n : found + end.size();
    };
    // depth counts the non-empty elements still open. open holds the declaring elements still
    // open, each with the depth it opened at.
    int depth = 0;
    std::vector<std::pair<int, int>> open;  // declaring elements not yet ended: index, depth
    qsizetype i = 0;
    while ((i = text.indexOf(QLatin1Char('<'), i)) >= 0) {
        // Most tags are start tags: the character after '<' tells the others apart.
        const QChar next = i + 1 < n ? text[i + 1] : QChar();
        // Any "<!" that starts neither a comment nor a CDATA section is taken as a declaration,
        // and the pass ends with that fault.
        if (next == QLatin1Char('!')) {
            if (startsAt(i, QLatin1String("<!--"))) {
                // An unterminated comment gives n, and the search for the next '<' then finds
                // none.
                i = past(i + 4, QLatin1String("-->"));
                continue;
            }
            if (startsAt(i, QLatin1String("<![CDATA["))) {
                i = past(i + 9, QLatin1String("]]>"));
                continue;
            }
            fault_ = Fault::DocumentType;
            return;
        }
        if (next == QLatin1Char('?')) {
            // Processing instructions and the XML declaration hold no elements and are passed
            // over.
            i = past(i + 2, QLatin1String("?>"));
            continue;
        }
        if (next == QLatin1Char('/')) {
            const qsizetype close = text.indexOf(QLatin1Char('>'), i);
            // An end tag with no '>' ends the pass without a fault.
            if (close < 0)
                return;
            // Only an end tag at the depth where the innermost declaring element opened closes it.
            // A declaring element opened at depth 2 stays open when its depth-3 child ends,
            // because depth is still 3 then.
            if (!open.empty() && open.back().second == depth) {
                declaring_[static_cast<std::size_t>(open.back().first)].end = close + 1;
                open.pop_back();
            }
            --depth;
            i = close + 1;
            continue;
        }
        // A start tag: its name, then its attributes; a tag it cannot make out ends the pass.
        const qsizetype start = i;
        qsizetype k = i + 1;
        while (k < n && !isSpace(text[k]) && text[k] != QLatin1Char('>') && text[k] != QLatin1Char('/'))
            ++k;
        std::vector<NamespaceBinding> bindings;
        bool empty = false;
        for (;;) {
            while (k < n && isSpace(text[k]))
                ++k;
            // Text that ends inside a tag ends the pass without a fault.
            if (k >= n)
                return;
            if (text[k] == QLatin1Char('>'))
                break;
            if (text[k] == QLatin1Char('/')) {
                if (k + 1 >= n || text[k + 1] != QLatin1Char('>'))
                    return;
                empty = true;
                // k is left on the '>', so i = k + 1 lands after it, as it does for '>'.
                ++k;
                break;
            }
            const qsizetype nameStart = k;
            while (k < n && !isSpace(text[k]) && text[k] != QLatin1Char('=') && text[k] != QLatin1Char('>') && text[k] != QLatin1Char('/'))
                ++k;
            const QStringView name = text.mid(nameStart, k - nameStart);
            while (k < n && isSpace(text[k]))
                ++k;
            if (k >= n || text[k] != QLatin1Char('='))
                return;
            ++k;
            while (k < n && isSpace(text[k]))
                ++k;
            if (k >= n || (text[k] != QLatin1Char('"') && text[k] != QLatin1Char('\'')))
                return;
            // The value runs to the next quote of the same kind, so a double-quoted value may hold
            // an apostrophe.
            const qsizetype valueEnd = text.indexOf(text[k], k + 1);
            if (valueEnd < 0)
                return;
            const QStringView value = text.mid(k + 1, valueEnd - k - 1);
            // Only default and prefixed namespace declarations are kept, their values read as
            // attributeValue gives them.
            if (name == QLatin1String("xmlns"))
                bindings.emplace_back(QString(), attributeValue(value));
            else if (name.startsWith(QLatin1String("xmlns:")))
                bindings.emplace_back(name.mid(6).toString(), attributeValue(value));
            k = valueEnd + 1;
        }
        // An empty element nests nothing, so only start tags that can hold children count. With
        // maxDepth 256, the 257th open element gives TooDeep.
        if (!empty && ++depth > maxDepth) {
            fault_ = Fault::TooDeep;
            return;
        }
        if (!bindings.empty()) {
            // Entries are pushed as their start tags are met, so declaring_ stays ordered by
            // start, which the binary searches need. An empty element's end is known now, just
            // past "/>". parent is the innermost declaring element still open.
            declaring_.push_back(Declaring{start, empty ? k + 1 : -1, open.empty() ? -1 : open.back().first, std::move(bindings)});
            if (!empty)
                open.emplace_back(static_cast<int>(declaring_.size()) - 1, depth);
        }
        i = k + 1;
    }
}

// The last declaring element to begin before offset, or the nearest of its own that is
// still open there.
int XmlPartOutline::scopeAt(qsizetype offset) const
{
    // The first declaring element that starts at or after offset; the one before it is the last to
    // begin earlier.
    const auto after = std::lower_bound(declaring_.begin(), declaring_.end(), offset,
                                        [](const Declaring& d, qsizetype at) { return d.start < at; });
    int c = static_cast<int>(after - declaring_.begin()) - 1;
    // That element may have ended already; its parents are tried outward until one still holds
    // offset, or -1.
    while (c >= 0 && !encloses(c, offset))
        c = declaring_[static_cast<std::size_t>(c)].parent;
    return c;
}

bool XmlPartOutline::encloses(int declaring, qsizetype offset) const
{
    const Declaring& d = declaring_[static_cast<std::size_t>(declaring)];
    // The start must lie strictly before offset, so an element never encloses itself; its own
    // declarations are handled in declarationsToKeep.
    return d.start < offset && (d.end < 0 || d.end > offset);
}

std::optional<QString> XmlPartOutline::declarationsToKeep(qsizetype offset, const QHash<QString, QString>& reference,
                                                         int maxDiffering)
{
    // The chain of the last element asked for, cut to what this one stands in too, then
    // grown down to its own innermost declaring element.
    while (!chain_.empty() && !encloses(chain_.back().declaring, offset))
        chain_.pop_back();
    // Walks from the innermost enclosing declaring element outward and stops where the cut chain
    // already ends, so only newly entered elements are worked out.
    std::vector<int> entered;
    for (int c = scopeAt(offset); c >= 0 && (chain_.empty() || c != chain_.back().declaring); c = declaring_[static_cast<std::size_t>(c)].parent)
        entered.push_back(c);
    // The xml prefix, or a binding equal to the reference, leaves the set; any other binding is
    // added or replaces the outer one. With reference w→X, a nested declaration of w→Y makes w
    // differ.
    const auto apply = [&](QMap<QString, QString>& differing, const std::vector<NamespaceBinding>& bindings) {
        for (const auto& [prefix, uri] : bindings) {
            if (prefix == QLatin1String("xml") || reference.value(prefix) == uri)
                differing.remove(prefix);
            else
                differing.insert(prefix, uri);
        }
        return static_cast<int>(differing.size()) <= maxDiffering;
    };
    // Outermost first: each entry starts from its parent's set, so every chain entry holds the
    // full differing set in force inside it.
    for (auto it = entered.rbegin(); it != entered.rend(); ++it) {
        QMap<QString, QString> differing = chain_.empty() ? QMap<QString, QString>() : chain_.back().bindings;
        if (!apply(differing, declaring_[static_cast<std::size_t>(*it)].bindings))
            return std::nullopt;
        chain_.push_back(Differing{*it, std::move(differing)});
    }
    QMap<QString, QString> differing = chain_.empty() ? QMap<QString, QString>() : chain_.back().bindings;
    // Its own declarations stand in its text already.
    const auto own = std::lower_bound(declaring_.begin(), declaring_.end(), offset,
                                      [](const Declaring& d, qsizetype o) { return d.start < o; });
    // If a declaring element starts exactly here, it is the asked-for element itself.
    if (own != declaring_.end() && own->start == offset)
        for (const auto& binding : own->bindings)
            differing.remove(binding.first);
    QString out;
    for (auto it = differing.cbegin(); it != differing.cend(); ++it) {
        QString uri = it.value();
        // The URI is escaped for an attribute in double quotes.
        uri.replace(QLatin1Char('&'), QLatin1String("&amp;")).replace(QLatin1Char('<'), QLatin1String("&lt;")).replace(QLatin1Char('"'), QLatin1String("&quot;"));
        // QMap keeps prefixes sorted, so the text comes out in prefix order, e.g. ` xmlns:a="u1"
        // xmlns:w="u2"`.
        out += (it.key().isEmpty() ? QStringLiteral(" xmlns=\"") : QStringLiteral(" xmlns:%1=\"").arg(it.key())) + uri + QLatin1Char('"');
    }
    return out;
}

XmlPartOutline::Fault checkXmlBytes(const QByteArray& bytes, int maxDepth)
{
    // The reader works out the encoding from the bytes themselves.
    QXmlStreamReader x(bytes);
    int depth = 0;
    while (!x.atEnd()) {
        switch (x.readNext()) {
        case QXmlStreamReader::DTD: return XmlPartOutline::Fault::DocumentType;
        case QXmlStreamReader::StartElement:
            if (++depth > maxDepth)
                return XmlPartOutline::Fault::TooDeep;
            break;
        case QXmlStreamReader::EndElement: --depth; break;
        default: break;
        }
    }
    // A reader error also ends the loop, because atEnd is true then. Only the two faults are
    // reported here, and other errors are left to the parse.
    return XmlPartOutline::Fault::None;
}

qsizetype elementStart(QStringView text, qsizetype offset)
{
    // Three cases: '<' stands at offset; it stands just before offset because the reader has
    // already taken it; or it is the next '<' after offset, with offset itself when none follows.
    if (offset < text.size() && text.at(offset) == QLatin1Char('<'))
        return offset;
    if (offset > 0 && offset <= text.size() && text.at(offset - 1) == QLatin1Char('<'))
        return offset - 1;
    const qsizetype next = text.indexOf(QLatin1Char('<'), offset);
    return next < 0 ? offset : next;
}

}  // namespace tovu::platform::word
