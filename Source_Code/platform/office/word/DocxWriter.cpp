#include "platform/office/word/DocxWriter.h"

#include "platform/office/graph/ChartXml.h"
#include "platform/office/word/ChartDrawing.h"
#include "platform/office/word/DocxReader.h"

#include "platform/office/word/OoxmlNames.h"
#include "platform/office/word/TableFormats.h"
#include "platform/office/word/SchemaOrder.h"
#include "platform/office/word/WordError.h"
#include "platform/zip/PartNames.h"
#include "platform/zip/PartText.h"
#include "platform/zip/ZipArchive.h"
#include "platform/zip/ZipError.h"

#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <limits>
#include <QSet>
#include <QStringEncoder>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <algorithm>
#include <functional>
#include <optional>
#include <tuple>
#include <unordered_map>

namespace tovu::platform::word {

using namespace ooxml;

namespace docx {

struct Relationship {
    QString id;
    QString type;
    QString target;
    bool external = false;
};

struct MediaPart {
    QString name;  // word/...
    QByteArray bytes;
    PictureFormat format;
};

}  // namespace docx

using docx::MediaPart;
using docx::Relationship;

// How far the main part's relationships, the media, the chart parts and the drawing numbers
// had got once a number of blocks were written.
struct DocxReach {
    std::size_t blocks = 0;
    std::size_t relationships = 0;
    std::size_t media = 0;
    std::size_t charts = 0;
    qint64 drawingId = 0;
    bool sameCounts(const DocxReach& o) const
    {
        return relationships == o.relationships && media == o.media && charts == o.charts && drawingId == o.drawingId;
    }
};

// What a save wrote, for the next save of the same model: a block (a paragraph, or a table
// with the paragraph it stands in) is written again only from the first change of the
// text, of an object, bookmark or hyperlink it shows; the blocks before it are settled in
// the compressed body; parts and media that come out the same as last time go in with their
// compressed bytes. It holds what a long document's main part holds, once: no copy of the
// text, the blocks' XML in one piece.
struct DocxSaveCache {
    // What the blocks were written from: the main text as marked once written
    // (Story::markUnchanged), and what its blocks show.
    std::uint64_t mark = 0;
    std::vector<std::tuple<QString, int, int>> bookmarks;
    std::vector<Hyperlink> hyperlinks;
    std::vector<std::uint64_t> objectEdits;
    double textWidth = -1;
    QString head;  // the main part up to the first block
    std::size_t carriedRelationships = 0;
    // The blocks, one for each paragraph of the main text, their XML one after the other
    // (UTF-8), and where each ends in it.
    QByteArray blocks;
    std::vector<std::uint32_t> blockEnds;
    // Where the counts moved on: the first for no block, then one for each block that
    // moved any of them, in order.
    std::vector<DocxReach> reaches;
    // The state of the main part once the last block was written.
    std::vector<Relationship> relationships;
    std::vector<MediaPart> media;
    std::vector<std::pair<QString, QByteArray>> charts;  // chart parts, in order
    // The head and blocks [0, settled) compressed.
    std::unique_ptr<zip::GrowingPart> body;
    std::size_t settled = 0;
    // Every part of the last package by name: its bytes and those compressed.
    QHash<QString, std::pair<QByteArray, zip::CompressedPart>> compressed;

    qsizetype blockStart(std::size_t block) const { return block == 0 ? 0 : blockEnds[block - 1]; }
    QByteArrayView blockXml(std::size_t from, std::size_t to) const
    {
        return QByteArrayView(blocks).sliced(blockStart(from), blockStart(to) - blockStart(from));
    }
    // The counts once the first `blocks` blocks were written.
    const DocxReach& reachAfter(std::size_t count) const
    {
        const auto next = std::upper_bound(reaches.begin(), reaches.end(), count,
                                           [](std::size_t n, const DocxReach& r) { return n < r.blocks; });
        return *std::prev(next);
    }
};

namespace {

using zip::xmlText;

// A part is written whole or the save fails: a stream writer that met an error has left
// names and text out of what follows it.
QByteArray checked(const QXmlStreamWriter& x, QByteArray bytes, const QString& part)
{
    if (x.hasError())
        throw WordError(QStringLiteral("Save"), QStringLiteral("the part \"%1\" could not be written").arg(part));
    return bytes;
}

// Text as the stream writer escapes it, the characters markup would take otherwise ('<',
// '>', '&', '"') as references, and in an attribute's value the white space its reader
// would take for blanks too: put into the part as it is, a long text is not copied a
// character at a time.
enum class Escaped { Text, Attribute };
QString escapedText(const QString& text, Escaped where = Escaped::Text)
{
    const auto reference = [where](QChar c) -> QLatin1StringView {
        switch (c.unicode()) {
        case u'<': return QLatin1StringView("&lt;");
        case u'>': return QLatin1StringView("&gt;");
        case u'&': return QLatin1StringView("&amp;");
        case u'"': return QLatin1StringView("&quot;");
        case u'\t': return where == Escaped::Attribute ? QLatin1StringView("&#9;") : QLatin1StringView();
        case u'\n': return where == Escaped::Attribute ? QLatin1StringView("&#10;") : QLatin1StringView();
        case u'\r': return where == Escaped::Attribute ? QLatin1StringView("&#13;") : QLatin1StringView();
        default: return {};
        }
    };
    QString out;
    qsizetype from = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QLatin1StringView r = reference(text.at(i));
        if (r.isEmpty())
            continue;
        if (from == 0)
            out.reserve(text.size() + 16);
        out += QStringView(text).sliced(from, i - from);
        out += r;
        from = i + 1;
    }
    if (from == 0)
        return text;  // the usual case: shared, not copied
    out += QStringView(text).sliced(from);
    return out;
}

// The relationships of one part: those carried from a foreign file, listed first, and
// ours, numbered "tvR<n>" past every id already listed.
struct PartRelationships {
    std::vector<Relationship> list;
    QString add(const char* type, const QString& target, bool external = false)
    {
        // A new id never meets one the part already has, ours or carried.
        const auto taken = [&](const QString& id) {
            return std::any_of(list.begin(), list.end(), [&](const Relationship& r) { return r.id == id; });
        };
        std::size_t n = list.size() + 1;
        while (taken(QStringLiteral("tvR%1").arg(n)))
            ++n;
        const QString id = QStringLiteral("tvR%1").arg(n);
        list.push_back(Relationship{id, QLatin1String(type), target, external});
        return id;
    }
};

// A part's relationships, one element each, as text: the main part's grow with every
// picture a report adds, and are written at every save.
QByteArray relationshipsXml(const std::vector<Relationship>& rels)
{
    QString out = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><Relationships xmlns=\"") +
                  QLatin1String(kPkgRels) + QStringLiteral("\">");
    const auto value = [](const QString& v) { return escapedText(xmlText(v), Escaped::Attribute); };
    for (const auto& r : rels) {
        out += QLatin1StringView("<Relationship Id=\"") + value(r.id) + QLatin1StringView("\" Type=\"") + value(r.type) +
               QLatin1StringView("\" Target=\"") + value(r.target) + QLatin1Char('"');
        if (r.external)
            out += QLatin1StringView(" TargetMode=\"External\"");
        out += QLatin1StringView("/>");
    }
    out += QLatin1StringView("</Relationships>");
    return out.toUtf8();
}

// The styles part of the file a document came from, written back with the styles of ours
// it lacks (by id; a default one only where the file has no default of its kind) added at
// its end. Ours alone when it cannot be read, or does not name the main namespace "w" as
// ours do.
QByteArray mergedStyles(const QByteArray& file, const QByteArray& ours)
{
    QSet<QString> ids, defaults;  // style ids; kinds with a default style
    bool wIsMain = false;
    QXmlStreamReader x(file);
    const QLatin1String main(kW);
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement())
            continue;
        if (x.name() == QLatin1String("styles"))
            for (const auto& ns : x.namespaceDeclarations())
                wIsMain = wIsMain || (ns.prefix() == QLatin1String("w") && ns.namespaceUri() == main);
        else if (x.name() == QLatin1String("style") && x.namespaceUri() == main) {
            const auto a = x.attributes();
            ids.insert(a.value(main, QStringLiteral("styleId")).toString());
            if (a.value(main, QStringLiteral("default")) == QLatin1String("1"))
                defaults.insert(a.value(main, QStringLiteral("type")).toString());
        }
    }
    const qsizetype close = file.lastIndexOf("</w:styles>");
    if (x.hasError() || !wIsMain || close < 0)
        return ours;
    // Ours as the writer above writes them: type, default, id.
    static const QRegularExpression style(
        QStringLiteral("<w:style w:type=\"([^\"]*)\"( w:default=\"1\")? w:styleId=\"([^\"]*)\">.*?</w:style>"),
        QRegularExpression::DotMatchesEverythingOption);
    QByteArray added;
    const QString text = QString::fromUtf8(ours);
    for (auto it = style.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        if (!ids.contains(m.captured(3)) && (m.captured(2).isEmpty() || !defaults.contains(m.captured(1))))
            added += m.captured(0).toUtf8();
    }
    return file.left(close) + added + file.mid(close);
}

// The first number, of those the pattern's first group captures, that no element carried
// as a file had it uses: bookmarks and drawings are numbered from there.
qint64 firstFreeId(const DocumentModel& model, const QRegularExpression& numbered)
{
    qint64 next = 0;
    for (const EmbeddedObject& object : model.objects)
        if (const auto* carried = std::get_if<CarriedXml>(&object))
            for (auto it = numbered.globalMatch(carried->xml); it.hasNext();) {
                bool ok = false;
                const qint64 id = it.next().captured(1).toLongLong(&ok);
                if (ok && id < std::numeric_limits<std::int32_t>::max())
                    next = std::max(next, id + 1);
            }
    return next;
}

qint64 firstFreeBookmarkId(const DocumentModel& model)
{
    static const QRegularExpression start(QStringLiteral("<w:bookmarkStart\\b[^>]*\\bw:id=\"(\\d+)\""));
    return firstFreeId(model, start);
}

// A drawing's number is its docPr's, whatever the prefix.
qint64 firstFreeDrawingId(const DocumentModel& model)
{
    static const QRegularExpression docPr(QStringLiteral("<(?:[A-Za-z_][\\w.-]*:)?docPr\\b[^>]*\\sid=\"(\\d+)\""));
    return firstFreeId(model, docPr);
}

class Writer {
public:
    Writer(const DocumentModel& model, DocxSaveCache& cache) : m_(model), cache_(cache)
    {
        ourStyles_ = ourStylesXml();
        ownDefaults_ = model.carried.styles.isEmpty() || model.carried.styles == ourStyles_;
    }
    QByteArray build();
    // The main part's text as this save wrote it: the paragraphs taken over from the last
    // save left out.
    const QString& mainTextWritten() const { return mainText_; }
    // The package build() finished, with the entries it was built from.
    const zip::ZipWriter& package() const { return zip_; }

private:
    // One XML part: the stream writer and the relationships it gathers.
    // The stream writes into text, converted once at the end: a large part written
    // piece by piece into a device costs a conversion and a write for every piece.
    struct Part {
        QString text;
        QXmlStreamWriter x{&text};
        PartRelationships rels;
        void raw(QStringView xml)
        {
            x.writeCharacters(QString());  // closes a start tag still open
            text += xml;
        }
        void raw(QLatin1StringView xml)
        {
            x.writeCharacters(QString());
            text += xml;
        }
        // An element of ours without attributes put in as text, where the stream writer
        // would take a character at a time: open answers where its content begins, close
        // ends it, or leaves it empty ("<w:p/>") when nothing went in.
        qsizetype open(QLatin1StringView name)
        {
            x.writeCharacters(QString());
            text += QLatin1Char('<');
            text += name;
            text += QLatin1Char('>');
            return text.size();
        }
        void close(QLatin1StringView name, qsizetype content)
        {
            x.writeCharacters(QString());
            if (text.size() == content) {
                text.chop(1);
                text += QLatin1StringView("/>");
                return;
            }
            text += QLatin1StringView("</");
            text += name;
            text += QLatin1Char('>');
        }
        QByteArray bytes() const { return checked(x, text.toUtf8(), QStringLiteral("XML")); }
    };

    // The root element; a header or footer's also declares the namespaces its kept elements use.
    void startRoot(Part& p, const char* name, bool body, const HeaderFooterModel* hf = nullptr);
    // Elements and attributes of the main namespace by their "w:" names: the root declares
    // the prefix, and a name given with its namespace would be looked up on every call.
    // Each name is made once a save, by the literal it is written from.
    const QString& wName(const char* name)
    {
        auto it = names_.find(name);
        if (it == names_.end())
            it = names_.emplace(name, QStringLiteral("w:") + QLatin1String(name)).first;
        return it->second;
    }
    std::unordered_map<const char*, QString> names_;
    void w(Part& p, const char* name) { p.x.writeStartElement(wName(name)); }
    void wEmpty(Part& p, const char* name) { p.x.writeEmptyElement(wName(name)); }
    void attr(Part& p, const char* name, const QString& value) { p.x.writeAttribute(wName(name), xmlText(value)); }
    void attr(Part& p, const char* name, qint64 value) { attr(p, name, QString::number(value)); }
    void valElement(Part& p, const char* name, const QString& value)
    {
        wEmpty(p, name);
        attr(p, "val", value);
    }

    void writeStory(Part& p, const Story& story, bool body);
    // One paragraph [start, end) of a story, or the table or carried element standing in it;
    // last for the story's last paragraph.
    void writeBlock(Part& p, const Story& story, int start, int end, bool last, bool body);
    // The main text, from the first block that changed since the last save, into the
    // save cache, block after block (doc holds the head and, once done, what follows the
    // blocks); answers the body part compressed, given the XML that follows the blocks.
    struct Body {
        std::size_t reused = 0;  // leading blocks taken from the last save
        qsizetype head = 0;      // the length of the part's text up to the first block
    };
    Body writeBody(Part& doc);
    // Where the cache's counts stand once the blocks written so far are.
    DocxReach reach(const Part& doc) const
    {
        return DocxReach{cache_.blockEnds.size(), doc.rels.list.size(), media_.size(), chartParts_.size(), drawingId_};
    }
    int firstChange() const;
    zip::CompressedPart compressBody(const Part& doc, const Body& body);
    QString writtenMainText(const Body& body, const Part& doc) const;
    const zip::CompressedPart& compressed(const QString& name, const QByteArray& bytes);
    void writeParagraph(Part& p, const Story& story, int start, int end, bool body);
    // The bookmarks of the main text that open or close at pos, as the text is written.
    void writeBookmarksAt(Part& p, int pos);
    struct PropertyItem {
        int order;
        std::function<void()> write;
    };
    void writeOrdered(Part& p, std::vector<PropertyItem>& items, const QStringList& carried, int (*order)(QStringView));
    // A property is written where it differs from the model's default, which the reader
    // takes where it is missing and the styles part declares as the document's: an
    // unchanged paragraph of a long document costs little more than its text ("<w:p/>"
    // when empty). The styles part writes the defaults themselves. A document whose styles
    // part is another's (ownDefaults_ false) may give a missing property another value, by
    // its own defaults or a paragraph's style: there every property is written, as the
    // model holds it.
    enum class Defaults { Left, Written };
    void writeParaProps(Part& p, const ParaFormat& para, const CharFormat* markFont, const char* frameAlign = nullptr,
                        Defaults defaults = Defaults::Left);
    void writeRunProps(Part& p, const CharFormat& f, bool hyperlinkStyle, Defaults defaults = Defaults::Left);
    // The run properties to write, the carried ones left to writeOrdered; each writes to p
    // from f, which must outlive it.
    std::vector<PropertyItem> runProperties(Part& p, const CharFormat& f, bool hyperlinkStyle, Defaults defaults);
    // The same properties from a cache of what they wrote: a document repeats a few
    // formats over thousands of paragraphs, runs and table cells.
    void writeParaPropsCached(Part& p, const ParaFormat& para, const CharFormat* markFont);
    void writeRunPropsCached(Part& p, const CharFormat& f, bool hyperlinkStyle);
    // What a write put into the part, kept by its key for the length of one save: formats
    // compared whole (a few), or by the pool's numbers (as many as a text uses: the same
    // number, the same format).
    template <typename Key>
    struct FewWritten {
        static constexpr std::size_t kMost = 64;
        std::vector<std::pair<Key, QString>> items;
        const QString* find(const Key& key) const
        {
            const auto it = std::find_if(items.begin(), items.end(), [&](const auto& item) { return item.first == key; });
            return it == items.end() ? nullptr : &it->second;
        }
        void insert(const Key& key, const QString& xml) { items.emplace_back(key, xml); }
        std::size_t size() const { return items.size(); }
    };
    struct ManyWritten {
        static constexpr std::size_t kMost = 4096;
        QHash<quint32, QString> items;
        const QString* find(quint32 key) const
        {
            const auto it = items.constFind(key);
            return it == items.constEnd() ? nullptr : &*it;
        }
        void insert(quint32 key, const QString& xml) { items.insert(key, xml); }
        std::size_t size() const { return static_cast<std::size_t>(items.size()); }
    };
    template <typename Written, typename Key, typename Write>
    void writeCached(Part& p, Written& written, const Key& key, Write write);
    void writeRunText(Part& p, const QString& text);
    ManyWritten paraPropsByIndex_, runPropsByIndex_;
    // Where the main text's bookmarks open and close as written, in order, and where their
    // ranges begin and end, which end runs.
    struct BookmarkMark {
        int pos;
        std::size_t bookmark;
        bool end;
        auto operator<=>(const BookmarkMark&) const = default;
    };
    struct BookmarkPlaces {
        std::vector<BookmarkMark> marks;
        std::vector<int> edges;
    };
    std::optional<BookmarkPlaces> bookmarkPlaces_;
    void placeBookmarks();
    void writeObject(Part& p, const EmbeddedObject& object, const CharFormat& font);
    void writeField(Part& p, const char* instr, const CharFormat& font);
    void writeTable(Part& p, const TableModel& table);
    // A table cell's properties: whether the table fits its text, else the cell's width in
    // twips; its own border lines where the table draws them; its shading.
    using CellKey = std::tuple<bool, int, std::optional<CellBorders>, std::int32_t>;
    void writeCellProps(Part& p, const CellKey& cell);
    void writeBorder(Part& p, const char* side, const BorderLine& line);
    void writePicture(Part& p, const PictureData& pic, double width, double height, const FloatingPicture* floating);
    void writeSectPr(Part& p);
    void writeHeaderFooter(bool header, const HeaderFooterModel& hf, const QString& partName);
    QByteArray stylesXml();
    QByteArray ourStylesXml();
    QByteArray settingsXml();
    QByteArray coreXml();
    QByteArray appXml();
    QByteArray contentTypesXml();
    // Whether a part carried from a file gives way to one of ours of the same name, as the
    // format compares names: one package names a part once.
    bool givesWay(const CarriedPart& part) const { return ourNames_.contains(zip::comparedPartName(part.name)); }
    double textWidth() const { return m_.section.page.pageWidth - m_.section.page.leftMargin - m_.section.page.rightMargin; }

    const DocumentModel& m_;
    DocxSaveCache& cache_;
    QByteArray ourStyles_;     // the styles part of a document of ours
    bool ownDefaults_ = true;  // the styles part is ours: a missing property is the model's default
    QString mainText_;
    zip::ZipWriter zip_;
    QHash<QString, std::pair<QByteArray, zip::CompressedPart>> compressed_;  // this package's
    std::vector<QString> chartParts_;  // in the order the body wrote them
    // The XML written for a paragraph format (with its mark's font) and for a run format
    // (with its hyperlink style), for the length of one save.
    using ParaKey = std::pair<ParaFormat, std::optional<CharFormat>>;
    using RunKey = std::pair<CharFormat, bool>;
    FewWritten<ParaKey> paraProps_;
    FewWritten<RunKey> runProps_;
    FewWritten<CellKey> cellProps_;
    std::vector<MediaPart> media_;
    QMap<QString, QByteArray> parts_;        // our XML parts by name
    QSet<QString> ourNames_;                 // every part of ours, as names are compared
    QMap<QString, QString> overrides_;       // part name -> content type
    std::vector<std::pair<QString, QString>> headerRefs_, footerRefs_;  // type, rel id
    // Our drawings are numbered past those that kept elements carry, as bookmarks are.
    qint64 drawingId_ = std::max<qint64>(firstFreeDrawingId(m_), 1) - 1;
    // Our bookmarks are numbered from here, past those that elements kept as a file had
    // them (a table kept whole) carry, so that no two share a number.
    const qint64 bookmarkIdBase_ = firstFreeBookmarkId(m_);
};

void Writer::startRoot(Part& p, const char* name, bool body, const HeaderFooterModel* hf)
{
    p.x.setAutoFormatting(false);
    p.x.writeStartDocument(QStringLiteral("1.0"), true);
    QStringList ours;
    for (const auto& [prefix, uri] : kWriterNamespaces) {
        p.x.writeNamespace(QLatin1String(uri), QLatin1String(prefix));
        ours << QLatin1String(prefix);
    }
    static const std::vector<std::pair<QString, QString>> kNone;
    const auto& namespaces = body ? m_.carried.namespaces : hf ? hf->carriedNamespaces : kNone;
    for (const auto& [prefix, uri] : namespaces)
        if (!ours.contains(prefix) && !prefix.isEmpty())
            p.x.writeNamespace(uri, prefix);
    p.x.writeStartElement(QLatin1String(kW), QLatin1String(name));
    const QString ignorable = body ? m_.carried.ignorable : hf ? hf->ignorable : QString();
    if (!ignorable.isEmpty())
        p.x.writeAttribute(QLatin1String(kMc), QStringLiteral("Ignorable"), ignorable);
}

QByteArray Writer::build()
{
    // Main part.
    Part doc;
    for (const auto& r : m_.carried.documentRelationships)
        doc.rels.list.push_back(Relationship{r.id, r.type, r.target, r.external});
    startRoot(doc, "document", true);
    w(doc, "body");
    const Body body = writeBody(doc);

    // Headers and footers get parts of their own, referenced from the section.
    static constexpr std::array<const char*, 3> kTypes = {"default", "first", "even"};
    int hfNumber = 0;
    for (int i = 0; i < 3; ++i) {
        for (int h = 0; h < 2; ++h) {
            const bool header = h == 0;
            const HeaderFooterModel& hf = header ? m_.section.headers[static_cast<std::size_t>(i)] : m_.section.footers[static_cast<std::size_t>(i)];
            const bool firstNeeded = i == 1 && m_.section.differentFirstPage;
            if (hf.isEmpty() && !firstNeeded)
                continue;
            // Our parts' names never meet those of parts carried from a foreign file.
            const QString name = QStringLiteral("tv%1%2.xml").arg(header ? "header" : "footer").arg(++hfNumber);
            writeHeaderFooter(header, hf, QStringLiteral("word/") + name);
            const QString id = doc.rels.add(header ? kRelHeader : kRelFooter, name);
            (header ? headerRefs_ : footerRefs_).emplace_back(QLatin1String(kTypes[static_cast<std::size_t>(i)]), id);
        }
    }
    writeSectPr(doc);
    doc.x.writeEndElement();  // body
    doc.x.writeEndElement();  // document
    doc.x.writeEndDocument();

    doc.rels.add(kRelStyles, QStringLiteral("styles.xml"));
    doc.rels.add(kRelSettings, QStringLiteral("settings.xml"));
    const QString mainPart = QStringLiteral("word/document.xml");
    overrides_[QStringLiteral("word/document.xml")] = QLatin1String(kCtMain);
    parts_[QStringLiteral("word/_rels/document.xml.rels")] = relationshipsXml(doc.rels.list);
    parts_[QStringLiteral("word/styles.xml")] = stylesXml();
    overrides_[QStringLiteral("word/styles.xml")] = QLatin1String(kCtStyles);
    parts_[QStringLiteral("word/settings.xml")] = settingsXml();
    overrides_[QStringLiteral("word/settings.xml")] = QLatin1String(kCtSettings);
    parts_[QStringLiteral("docProps/core.xml")] = coreXml();
    overrides_[QStringLiteral("docProps/core.xml")] = QLatin1String(kCtCore);
    parts_[QStringLiteral("docProps/app.xml")] = appXml();
    overrides_[QStringLiteral("docProps/app.xml")] = QLatin1String(kCtExtended);

    std::vector<Relationship> pkgRels = {
        {QStringLiteral("tvR1"), QLatin1String(kRelOfficeDocument), QStringLiteral("word/document.xml"), false},
        {QStringLiteral("tvR2"), QLatin1String(kRelCore), QStringLiteral("docProps/core.xml"), false},
        {QStringLiteral("tvR3"), QLatin1String(kRelExtended), QStringLiteral("docProps/app.xml"), false}};
    for (const auto& r : m_.carried.packageRelationships)
        pkgRels.push_back(Relationship{r.id, r.type, r.target, r.external});
    parts_[QStringLiteral("_rels/.rels")] = relationshipsXml(pkgRels);

    const zip::CompressedPart mainBytes = compressBody(doc, body);
    for (const QString& name : {QStringLiteral("[Content_Types].xml"), mainPart})
        ourNames_.insert(zip::comparedPartName(name));
    for (auto it = parts_.cbegin(); it != parts_.cend(); ++it)
        ourNames_.insert(zip::comparedPartName(it.key()));
    for (const auto& mp : media_)
        ourNames_.insert(zip::comparedPartName(mp.name));
    // The content types come first, as readers that stream the package expect.
    zip_.add(QStringLiteral("[Content_Types].xml"), compressed(QStringLiteral("[Content_Types].xml"), contentTypesXml()));
    bool mainWritten = false;
    for (auto it = parts_.cbegin(); it != parts_.cend(); ++it) {
        if (!mainWritten && mainPart < it.key()) {
            zip_.add(mainPart, mainBytes);
            mainWritten = true;
        }
        zip_.add(it.key(), compressed(it.key(), it.value()));
    }
    if (!mainWritten)
        zip_.add(mainPart, mainBytes);
    for (const auto& mp : media_)
        zip_.add(mp.name, compressed(mp.name, mp.bytes));
    for (const auto& cp : m_.carried.parts)
        if (!givesWay(cp))
            zip_.add(cp.name, cp.packed ? *cp.packed : compressed(cp.name, cp.data));
    cache_.compressed = std::move(compressed_);
    mainText_ = writtenMainText(body, doc);
    return zip_.finish();
}

const zip::CompressedPart& Writer::compressed(const QString& name, const QByteArray& bytes)
{
    const auto same = [](const QByteArray& a, const QByteArray& b) {
        return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
    };
    const auto last = cache_.compressed.constFind(name);
    if (last != cache_.compressed.constEnd() && same(last->first, bytes))
        return compressed_.insert(name, *last)->second;
    return compressed_.insert(name, {bytes, zip::compressPart(bytes)})->second;
}

int Writer::firstChange() const
{
    const DocxSaveCache& c = cache_;
    int first = m_.body.unchangedBefore(c.mark);
    // An object changed since: the text changes from the first place it stands.
    bool objectChanged = false;
    for (std::size_t k = 0; k < c.objectEdits.size() && !objectChanged; ++k)
        objectChanged = m_.objectEdit(static_cast<int>(k)) != c.objectEdits[k];
    for (int i = 0; objectChanged && i < first; ++i) {
        const int object = m_.body.at(i).object;
        if (object >= 0 && (static_cast<std::size_t>(object) >= c.objectEdits.size() ||
                            m_.objectEdit(object) != c.objectEdits[static_cast<std::size_t>(object)])) {
            first = i;
            break;
        }
    }
    // A bookmark that came, went or moved changes the blocks from the first place it was or is.
    const std::size_t marks = std::max(m_.bookmarks.size(), c.bookmarks.size());
    for (std::size_t b = 0; b < marks; ++b) {
        const bool was = b < c.bookmarks.size();
        const bool is = b < m_.bookmarks.size();
        const auto now = is ? std::tuple{m_.bookmarks[b].name, m_.bookmarks[b].range->start, m_.bookmarks[b].range->end}
                            : std::tuple<QString, int, int>{};
        if (was && is && now == c.bookmarks[b])
            continue;
        if (was)
            first = std::min({first, std::get<1>(c.bookmarks[b]), std::get<2>(c.bookmarks[b])});
        if (is)
            first = std::min({first, std::get<1>(now), std::get<2>(now)});
    }
    if (!std::equal(c.hyperlinks.begin(), c.hyperlinks.begin() + static_cast<long>(std::min(c.hyperlinks.size(), m_.hyperlinks.size())),
                    m_.hyperlinks.begin()))
        first = 0;
    return std::max(0, first);
}

Writer::Body Writer::writeBody(Part& doc)
{
    doc.raw(QString());  // the body's start tag closed: what follows is blocks
    DocxSaveCache& c = cache_;
    const Story& story = m_.body;
    Body body;
    body.head = doc.text.size();
    const bool sameFrame = c.head == doc.text && c.textWidth == textWidth() &&
                           c.carriedRelationships == m_.carried.documentRelationships.size();
    // Block k is the text's paragraph k: those before the first change are as last written.
    int next = 0;  // where the first paragraph not taken over starts
    if (sameFrame && !c.blockEnds.empty()) {
        // The last block of the last save is written again: the text went on after it.
        const int first = firstChange();
        while (body.reused + 1 < c.blockEnds.size()) {
            const int end = story.paragraphEnd(next);
            if (end > first)
                break;
            next = end;
            ++body.reused;
        }
    }
    if (body.reused > 0) {
        const DocxReach& at = c.reachAfter(body.reused);
        doc.rels.list.assign(c.relationships.begin(), c.relationships.begin() + static_cast<long>(at.relationships));
        media_.assign(c.media.begin(), c.media.begin() + static_cast<long>(at.media));
        for (std::size_t k = 0; k < at.charts; ++k) {
            const auto& [name, xml] = c.charts[k];
            parts_[name] = xml;
            overrides_[name] = QLatin1String(graph::kChartContentType);
            chartParts_.push_back(name);
        }
        drawingId_ = at.drawingId;
    }
    c.blocks.truncate(c.blockStart(body.reused));
    c.blockEnds.resize(body.reused);
    // The counts before any block are this save's own when it writes every block.
    c.reaches.erase(body.reused == 0 ? c.reaches.begin()
                                     : std::upper_bound(c.reaches.begin(), c.reaches.end(), body.reused,
                                                        [](std::size_t n, const DocxReach& r) { return n < r.blocks; }),
                    c.reaches.end());
    if (c.reaches.empty())
        c.reaches.push_back(reach(doc));
    // Each block goes from the part's text into the cache as it is written: the text of a
    // long main part is held once, as UTF-8.
    QStringEncoder utf8(QStringEncoder::Utf8);
    while (next < story.length()) {
        const int end = story.paragraphEnd(next);
        writeBlock(doc, story, next, end, end == story.length(), true);
        doc.raw(QString());
        const QStringView block = QStringView(doc.text).sliced(body.head);
        const qsizetype at = c.blocks.size();
        c.blocks.resize(at + utf8.requiredSpace(block.size()));
        c.blocks.truncate(utf8.appendToBuffer(c.blocks.data() + at, block) - c.blocks.constData());
        doc.text.truncate(body.head);
        if (c.blocks.size() > std::numeric_limits<std::uint32_t>::max())
            throw WordError(QStringLiteral("Save"), QStringLiteral("the main text would take more than 4 GB of XML"));
        c.blockEnds.push_back(static_cast<std::uint32_t>(c.blocks.size()));
        if (const DocxReach now = reach(doc); !now.sameCounts(c.reaches.back()))
            c.reaches.push_back(now);
        next = end;
    }
    // What the blocks were written from, for the next save.
    c.head = doc.text;
    c.textWidth = textWidth();
    c.carriedRelationships = m_.carried.documentRelationships.size();
    // Only the model's own cache marks its text: a save from scratch leaves its mark alone.
    c.mark = m_.docxSaveCache.get() == &c ? story.markUnchanged() : 0;
    c.bookmarks.clear();
    for (const Bookmark& b : m_.bookmarks)
        c.bookmarks.emplace_back(b.name, b.range->start, b.range->end);
    c.hyperlinks = m_.hyperlinks;
    c.objectEdits.resize(m_.objects.size());
    for (std::size_t k = 0; k < m_.objects.size(); ++k)
        c.objectEdits[k] = m_.objectEdit(static_cast<int>(k));
    c.relationships = doc.rels.list;
    c.media = media_;
    c.charts.clear();
    for (const QString& name : chartParts_)
        c.charts.emplace_back(name, parts_.value(name));
    return body;
}

zip::CompressedPart Writer::compressBody(const Part& doc, const Body& body)
{
    DocxSaveCache& c = cache_;
    const std::size_t blocks = c.blockEnds.size();
    // Settled text must not have changed, nor take in the last block, which is written as
    // the tail: else the body is compressed from its start.
    if (!c.body || body.reused == 0 || c.settled > body.reused || c.settled >= blocks) {
        c.body = std::make_unique<zip::GrowingPart>();
        c.body->settle(c.head.toUtf8());
        c.settled = 0;
    }
    // Every block but the last settles: the next save most likely goes on after it.
    if (blocks > 0 && c.settled + 1 < blocks) {
        c.body->settle(c.blockXml(c.settled, blocks - 1));
        c.settled = blocks - 1;
    }
    QByteArray tail = blocks > 0 ? c.blockXml(blocks - 1, blocks).toByteArray() : QByteArray();
    tail += QStringView(doc.text).sliced(body.head).toUtf8();
    return c.body->finish(tail);
}

// The main part's text as this save wrote it: the paragraphs taken over from the last
// save left out.
QString Writer::writtenMainText(const Body& body, const Part& doc) const
{
    const DocxSaveCache& c = cache_;
    const QByteArrayView blocks = c.blockXml(body.reused, c.blockEnds.size());
    QString text;
    text.reserve(doc.text.size() + blocks.size());
    text += QStringView(doc.text).first(body.head);
    text += QString::fromUtf8(blocks);
    text += QStringView(doc.text).sliced(body.head);
    return text;
}

void Writer::writeStory(Part& p, const Story& story, bool body)
{
    for (int start = 0; start < story.length();) {
        const int end = story.paragraphEnd(start);
        writeBlock(p, story, start, end, end == story.length(), body);
        start = end;
    }
}

// Where a bookmark opens and closes in the text as written: before the character at its
// start; one that reaches over a paragraph mark closes in front of that mark.
std::pair<int, int> writtenBookmark(const Story& story, const Bookmark& bm)
{
    const int last = story.length() - 1;
    const int bs = std::min(bm.range->start, last);
    int be = std::min(std::max(bm.range->end, bs), story.length());
    if (be > bs && story.at(be - 1).ch == kParagraphMark)
        --be;
    return {bs, std::min(be, last)};
}

void Writer::writeBlock(Part& p, const Story& story, int s, int e, bool last, bool body)
{
    // A table or a carried body element stands alone in its paragraph.
    if (e - s == 2 && story.at(s).ch == kObjectChar) {
        const int object = story.at(s).object;
        // A block carries no section's set-up: where its mark ends a section, an empty
        // paragraph after it does, as the word processor ends a section after a table.
        const bool endsSection = story.pool().endsSection(story.at(e - 1).para);
        const auto* table = m_.objectAs<TableModel>(object);
        const auto* carried = m_.objectAs<CarriedXml>(object);
        if (table || (carried && carried->block)) {
            // Bookmarks that open or close at the block stand beside it in the body; those
            // at its mark go into the paragraph that follows it, where one does.
            if (body)
                writeBookmarksAt(p, s);
            // The text must not end on a table: the closing paragraph follows it.
            bool closingParagraph = endsSection || last;
            if (table) {
                writeTable(p, *table);
            } else {
                p.raw(carried->xml);
                // A paragraph kept whole may end the text, the final mark its own; but a
                // bookmark of ours at that mark needs a paragraph of ours to stand in.
                const int finalMark = e - 1;
                const auto atFinalMark = [&](const Bookmark& bm) {
                    const auto [bs, be] = writtenBookmark(story, bm);
                    return bs == finalMark || be == finalMark;
                };
                if (!endsSection && carried->isParagraph)
                    closingParagraph = closingParagraph && body && std::any_of(m_.bookmarks.begin(), m_.bookmarks.end(), atFinalMark);
            }
            if (closingParagraph)
                writeParagraph(p, story, e - 1, e, body);
            else if (body)
                writeBookmarksAt(p, e - 1);
            return;
        }
    }
    writeParagraph(p, story, s, e, body);
}

void Writer::writeParagraph(Part& p, const Story& story, int start, int end, bool body)
{
    // The paragraph, its runs and their text are put in as text: a long document is mostly
    // these, which the stream writer would take a character at a time.
    const StoryChar& mark = story.at(end - 1);
    const qsizetype paragraph = p.open(QLatin1StringView("w:p"));
    writeCached(p, paraPropsByIndex_, (quint32{mark.para} << 16) | mark.font,
                [&](Part& out) { writeParaProps(out, story.pool().para(mark.para), &story.pool().font(mark.font)); });
    if (body && !bookmarkPlaces_)
        placeBookmarks();

    auto bookmarksAt = [&](int pos) {
        if (body)
            writeBookmarksAt(p, pos);
    };

    std::uint16_t openLink = 0;
    for (int i = start; i < end - 1;) {
        bookmarksAt(i);
        const StoryChar& c = story.at(i);
        if (c.link != openLink) {
            if (openLink)
                p.x.writeEndElement();  // hyperlink
            openLink = c.link;
            if (openLink) {
                const Hyperlink* link = m_.hyperlink(openLink);
                w(p, "hyperlink");
                if (link && !link->address.isEmpty())
                    p.x.writeAttribute(QLatin1String(kR), QStringLiteral("id"), p.rels.add(kRelHyperlink, link->address, true));
                if (link && !link->subAddress.isEmpty())
                    attr(p, "anchor", link->subAddress);
                attr(p, "history", QStringLiteral("1"));
            }
        }
        if (c.ch == kObjectChar) {
            if (const EmbeddedObject* obj = c.object >= 0 && c.object < static_cast<int>(m_.objects.size()) ? &m_.objects[static_cast<std::size_t>(c.object)] : nullptr)
                writeObject(p, *obj, story.pool().font(c.font));
            ++i;
            continue;
        }
        // One run per stretch of equal formatting and link, up to where a bookmark of the
        // main text begins or ends.
        int stop = end - 1;
        if (body) {
            const auto& edges = bookmarkPlaces_->edges;
            if (const auto edge = std::upper_bound(edges.begin(), edges.end(), i); edge != edges.end())
                stop = std::min(stop, *edge);
        }
        int j = i;
        while (j < stop && story.at(j).font == c.font && story.at(j).link == c.link && story.at(j).ch != kObjectChar)
            ++j;
        QString text(j - i, Qt::Uninitialized);
        for (int k = i; k < j; ++k)
            text[k - i] = QChar(story.at(k).ch);
        const qsizetype run = p.open(QLatin1StringView("w:r"));
        writeCached(p, runPropsByIndex_, (quint32{c.font} << 1) | (c.link != 0 ? 1 : 0),
                    [&](Part& out) { writeRunProps(out, story.pool().font(c.font), c.link != 0); });
        writeRunText(p, text);
        p.close(QLatin1StringView("w:r"), run);
        i = j;
    }
    if (openLink)
        p.x.writeEndElement();
    bookmarksAt(end - 1);
    p.close(QLatin1StringView("w:p"), paragraph);
}

void Writer::placeBookmarks()
{
    BookmarkPlaces places;
    for (std::size_t b = 0; b < m_.bookmarks.size(); ++b) {
        const Bookmark& bm = m_.bookmarks[b];
        const auto [bs, be] = writtenBookmark(m_.body, bm);
        places.marks.push_back({bs, b, false});
        places.marks.push_back({be, b, true});
        places.edges.push_back(bm.range->start);
        places.edges.push_back(bm.range->end);
    }
    // At one place, bookmark after bookmark, each opened before it is closed.
    std::sort(places.marks.begin(), places.marks.end());
    std::sort(places.edges.begin(), places.edges.end());
    places.edges.erase(std::unique(places.edges.begin(), places.edges.end()), places.edges.end());
    bookmarkPlaces_ = std::move(places);
}

void Writer::writeBookmarksAt(Part& p, int pos)
{
    if (!bookmarkPlaces_)
        placeBookmarks();
    const auto& marks = bookmarkPlaces_->marks;
    for (auto it = std::lower_bound(marks.begin(), marks.end(), BookmarkMark{pos, 0, false}); it != marks.end() && it->pos == pos; ++it) {
        const qint64 id = bookmarkIdBase_ + static_cast<qint64>(it->bookmark);
        wEmpty(p, it->end ? "bookmarkEnd" : "bookmarkStart");
        attr(p, "id", id);
        if (!it->end)
            attr(p, "name", m_.bookmarks[it->bookmark].name);
    }
}

void Writer::writeRunText(Part& p, const QString& text)
{
    // The characters XML cannot carry are left out rather than break the part; the others
    // go into the part's text as they are, but for those XML escapes.
    QString pending;
    auto flush = [&] {
        if (pending.isEmpty())
            return;
        p.raw(pending.front().isSpace() || pending.back().isSpace() ? QLatin1StringView("<w:t xml:space=\"preserve\">")
                                                                    : QLatin1StringView("<w:t>"));
        p.text += escapedText(xmlText(pending));
        p.text += QLatin1StringView("</w:t>");
        pending.clear();
    };
    qsizetype from = 0;  // the stretch of plain characters not yet taken into pending
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t ch = text.at(i).unicode();
        if ((ch >= 0x20 && ch != kSoftHyphen && ch != kNoBreakHyphen) || ch == u'\n')
            continue;
        pending += QStringView(text).sliced(from, i - from);
        from = i + 1;
        switch (ch) {
        case kTab: flush(); p.raw(QLatin1StringView("<w:tab/>")); break;
        case kPageBreak: flush(); p.raw(QLatin1StringView("<w:br w:type=\"page\"/>")); break;
        case kLineBreak: flush(); p.raw(QLatin1StringView("<w:br/>")); break;
        case kSoftHyphen: flush(); p.raw(QLatin1StringView("<w:softHyphen/>")); break;
        case kNoBreakHyphen: flush(); p.raw(QLatin1StringView("<w:noBreakHyphen/>")); break;
        default: break;  // left out
        }
    }
    if (from == 0)
        pending = text;
    else
        pending += QStringView(text).sliced(from);
    flush();
}

// Property elements are written in the schema's order, the ones carried from a foreign
// file put in their places among ours.
void Writer::writeOrdered(Part& p, std::vector<PropertyItem>& items, const QStringList& carried,
                          int (*order)(QStringView))
{
    for (const QString& xml : carried) {
        const QString name = ooxml::fragmentLocalName(xml);
        items.push_back(PropertyItem{order(name), [&p, xml] { p.raw(xml); }});
    }
    std::stable_sort(items.begin(), items.end(), [](const PropertyItem& a, const PropertyItem& b) { return a.order < b.order; });
    for (const auto& item : items)
        item.write();
}

void Writer::writeParaProps(Part& p, const ParaFormat& para, const CharFormat* markFont, const char* frameAlign, Defaults defaults)
{
    using ooxml::paragraphPropertyOrder;
    const bool all = defaults == Defaults::Written || !ownDefaults_;
    std::vector<PropertyItem> items;
    if (frameAlign)
        items.push_back({paragraphPropertyOrder(u"framePr"), [&] {
                             wEmpty(p, "framePr");
                             attr(p, "wrap", QStringLiteral("around"));
                             attr(p, "vAnchor", QStringLiteral("text"));
                             attr(p, "hAnchor", QStringLiteral("margin"));
                             attr(p, "xAlign", QLatin1String(frameAlign));
                             attr(p, "y", QStringLiteral("1"));
                         }});
    if (all || twips(para.spaceBefore) != 0 || twips(para.spaceAfter) != 0 || !para.spacingExtra.empty())
        items.push_back({paragraphPropertyOrder(u"spacing"), [&] {
                             wEmpty(p, "spacing");
                             attr(p, "before", twips(para.spaceBefore));
                             attr(p, "after", twips(para.spaceAfter));
                             for (const auto& [name, value] : para.spacingExtra)
                                 p.x.writeAttribute(name, value);
                         }});
    static constexpr std::array<const char*, 4> kJc = {"left", "center", "right", "both"};
    const std::size_t jc = static_cast<std::size_t>(std::clamp(static_cast<int>(para.alignment), 0, 3));
    if (all || jc != 0)
        items.push_back({paragraphPropertyOrder(u"jc"), [&] { valElement(p, "jc", QLatin1String(kJc[jc])); }});
    if (markFont && (all || !runProperties(p, *markFont, false, defaults).empty() || !markFont->carried.isEmpty()))
        items.push_back({paragraphPropertyOrder(u"rPr"), [&] { writeRunProps(p, *markFont, false, defaults); }});
    if (items.empty() && para.carried.isEmpty())
        return;
    w(p, "pPr");
    writeOrdered(p, items, para.carried, &ooxml::paragraphPropertyOrder);
    p.x.writeEndElement();
}

template <typename Written, typename Key, typename Write>
void Writer::writeCached(Part& p, Written& written, const Key& key, Write write)
{
    // Nothing written leaves an element empty: "<w:p/>", not "<w:p></w:p>".
    const auto put = [&p](const QString& xml) {
        if (!xml.isEmpty())
            p.raw(xml);
    };
    if (const QString* xml = written.find(key)) {
        put(*xml);
        return;
    }
    if (written.size() >= Written::kMost) {
        write(p);
        return;
    }
    Part scratch;
    write(scratch);
    written.insert(key, scratch.text);
    put(scratch.text);
}

void Writer::writeParaPropsCached(Part& p, const ParaFormat& para, const CharFormat* markFont)
{
    const ParaKey key{para, markFont ? std::optional<CharFormat>(*markFont) : std::nullopt};
    writeCached(p, paraProps_, key, [&](Part& out) { writeParaProps(out, para, markFont); });
}

void Writer::writeRunPropsCached(Part& p, const CharFormat& f, bool hyperlinkStyle)
{
    writeCached(p, runProps_, RunKey{f, hyperlinkStyle}, [&](Part& out) { writeRunProps(out, f, hyperlinkStyle); });
}

std::vector<Writer::PropertyItem> Writer::runProperties(Part& p, const CharFormat& f, bool hyperlinkStyle, Defaults defaults)
{
    using ooxml::runPropertyOrder;
    const bool all = defaults == Defaults::Written || !ownDefaults_;
    static const CharFormat kDefault;
    std::vector<PropertyItem> items;
    auto add = [&](const char16_t* name, std::function<void()> write) {
        items.push_back({runPropertyOrder(QStringView(name)), std::move(write)});
    };
    auto toggle = [&](const char16_t* name, const char* element, bool on) {
        if (on)
            add(name, [&p, this, element] { wEmpty(p, element); });
    };
    if (hyperlinkStyle)
        add(u"rStyle", [&p, this] { valElement(p, "rStyle", QStringLiteral("Hyperlink")); });
    if (all || f.name != kDefault.name)
        add(u"rFonts", [&p, &f, this] {
            wEmpty(p, "rFonts");
            attr(p, "ascii", f.name);
            attr(p, "hAnsi", f.name);
            attr(p, "cs", f.name);
        });
    toggle(u"b", "b", f.bold);
    toggle(u"bCs", "bCs", f.bold);
    toggle(u"i", "i", f.italic);
    toggle(u"iCs", "iCs", f.italic);
    toggle(u"strike", "strike", f.strikeThrough);
    toggle(u"shadow", "shadow", f.shadow);
    toggle(u"emboss", "emboss", f.emboss);
    toggle(u"imprint", "imprint", f.engrave);
    if (f.color != kColorAutomatic)
        add(u"color", [&p, &f, this] { valElement(p, "color", hexFromWord(f.color)); });
    const int half = qRound(f.size * 2);
    if (all || half != qRound(kDefault.size * 2)) {
        add(u"sz", [&p, this, half] { valElement(p, "sz", QString::number(half)); });
        add(u"szCs", [&p, this, half] { valElement(p, "szCs", QString::number(half)); });
    }
    if (f.underline)
        add(u"u", [&p, this] { valElement(p, "u", QStringLiteral("single")); });
    if (f.animation > 0)
        add(u"effect", [&p, &f, this] { valElement(p, "effect", animationName(f.animation)); });
    return items;
}

void Writer::writeRunProps(Part& p, const CharFormat& f, bool hyperlinkStyle, Defaults defaults)
{
    std::vector<PropertyItem> items = runProperties(p, f, hyperlinkStyle, defaults);
    if (items.empty() && f.carried.isEmpty())
        return;
    w(p, "rPr");
    writeOrdered(p, items, f.carried, &ooxml::runPropertyOrder);
    p.x.writeEndElement();
}

void Writer::writeField(Part& p, const char* instr, const CharFormat& font)
{
    w(p, "fldSimple");
    attr(p, "instr", QLatin1String(instr));
    w(p, "r");
    writeRunProps(p, font, false);
    w(p, "t");
    p.x.writeCharacters(QStringLiteral("1"));
    p.x.writeEndElement();
    p.x.writeEndElement();
    p.x.writeEndElement();
}

void Writer::writeObject(Part& p, const EmbeddedObject& object, const CharFormat& font)
{
    // A table or a body element stands alone in its paragraph (writeBlock); inside running
    // text the format has no place for it, and a save that left it out would lose it.
    const auto* carriedBlock = std::get_if<CarriedXml>(&object);
    if (std::holds_alternative<TableModel>(object) || (carriedBlock && carriedBlock->block))
        throw WordError(QStringLiteral("Save"), QStringLiteral("a table or a block kept as the file has it stands inside a paragraph of text"));
    if (const auto* pic = std::get_if<InlinePicture>(&object)) {
        w(p, "r");
        writeRunProps(p, font, false);
        writePicture(p, pic->picture, pic->width, pic->height, nullptr);
        p.x.writeEndElement();
    } else if (const auto* fl = std::get_if<FloatingPicture>(&object)) {
        w(p, "r");
        writeRunProps(p, font, false);
        writePicture(p, fl->picture, fl->width, fl->height, fl);
        p.x.writeEndElement();
    } else if (const auto* field = std::get_if<Field>(&object)) {
        writeField(p, field->kind == Field::Kind::Page ? " PAGE " : " NUMPAGES ", font);
    } else if (const auto* carried = std::get_if<CarriedXml>(&object)) {
        p.raw(carried->xml);
    } else if (const auto* chart = std::get_if<FloatingChart>(&object)) {
        // A chart part of its own; name and relationship never meet those carried from a file.
        const qint64 id = ++drawingId_;
        const auto taken = [&](const QString& name, const QString& rel) {
            for (const auto& cp : m_.carried.parts)
                if (cp.name == QStringLiteral("word/") + name)
                    return true;
            for (const auto& r : m_.carried.documentRelationships)
                if (r.id == rel)
                    return true;
            return parts_.contains(QStringLiteral("word/") + name);
        };
        QString name = QStringLiteral("charts/tvchart%1.xml").arg(id);
        QString rel = QStringLiteral("tvChart%1").arg(id);
        for (int k = 1; taken(name, rel); ++k) {
            name = QStringLiteral("charts/tvchart%1-%2.xml").arg(id).arg(k);
            rel = QStringLiteral("tvChart%1-%2").arg(id).arg(k);
        }
        QByteArray chartXml = graph::chartPartXml(chart->chart);
        if (chartXml.isEmpty())
            throw WordError(QStringLiteral("Save"), QStringLiteral("the chart part \"%1\" could not be written").arg(name));
        parts_[QStringLiteral("word/") + name] = std::move(chartXml);
        chartParts_.push_back(QStringLiteral("word/") + name);
        overrides_[QStringLiteral("word/") + name] = QLatin1String(graph::kChartContentType);
        p.rels.list.push_back(Relationship{rel, QLatin1String(graph::kChartRelationship), name, false});
        w(p, "r");
        writeRunProps(p, font, false);
        writeChartDrawing(p.x, *chart, id, rel);
        p.x.writeEndElement();
    } else if (const auto* merge = std::get_if<MergeField>(&object)) {
        w(p, "fldSimple");
        attr(p, "instr", QStringLiteral(" MERGEFIELD %1 ").arg(merge->name));
        w(p, "r");
        writeRunProps(p, font, false);
        writeRunText(p, QStringLiteral("\u00AB%1\u00BB").arg(merge->name));
        p.x.writeEndElement();
        p.x.writeEndElement();
    }
}

void Writer::writePicture(Part& p, const PictureData& pic, double width, double height, const FloatingPicture* floating)
{
    QString embedId;
    QString linkId;
    QString fallbackId;
    const QString base = QStringLiteral("tvimage%1").arg(media_.size() + 1);
    if (pic.savedWithDocument && !pic.bytes.isEmpty()) {
        const QString name = QStringLiteral("media/%1.%2").arg(base, pictureExtension(pic.format));
        media_.push_back(MediaPart{QStringLiteral("word/") + name, pic.bytes, pic.format});
        embedId = p.rels.add(kRelImage, name);
    }
    if (const QString link = pic.linkAddress(); !link.isEmpty())
        linkId = p.rels.add(kRelImage, link, true);
    if (!pic.fallbackPng.isEmpty()) {
        const QString name = QStringLiteral("media/%1-fallback.png").arg(base);
        media_.push_back(MediaPart{QStringLiteral("word/") + name, pic.fallbackPng, PictureFormat::Png});
        fallbackId = p.rels.add(kRelImage, name);
    }
    const qint64 cx = static_cast<qint64>(width * kEmuPerPoint + 0.5);
    const qint64 cy = static_cast<qint64>(height * kEmuPerPoint + 0.5);
    const qint64 id = ++drawingId_;
    const QString name = QStringLiteral("Picture %1").arg(id);
    QXmlStreamWriter& x = p.x;
    auto wp = [&](const char* n) { x.writeStartElement(QLatin1String(kWp), QLatin1String(n)); };
    auto a = [&](const char* n) { x.writeStartElement(QLatin1String(kA), QLatin1String(n)); };
    auto pc = [&](const char* n) { x.writeStartElement(QLatin1String(kPic), QLatin1String(n)); };
    auto end = [&] { x.writeEndElement(); };
    auto extent = [&](const char* ns, const char* n) {
        x.writeEmptyElement(QLatin1String(ns), QLatin1String(n));
        x.writeAttribute(QStringLiteral("cx"), QString::number(cx));
        x.writeAttribute(QStringLiteral("cy"), QString::number(cy));
    };

    w(p, "drawing");
    if (floating) {
        wp("anchor");
        for (const char* d : {"distT", "distB"})
            x.writeAttribute(QLatin1String(d), QStringLiteral("0"));
        for (const char* d : {"distL", "distR"})
            x.writeAttribute(QLatin1String(d), QStringLiteral("114300"));
        x.writeAttribute(QStringLiteral("simplePos"), QStringLiteral("0"));
        x.writeAttribute(QStringLiteral("relativeHeight"), QString::number(251658240 + id));
        x.writeAttribute(QStringLiteral("behindDoc"), QStringLiteral("0"));
        x.writeAttribute(QStringLiteral("locked"), QStringLiteral("0"));
        x.writeAttribute(QStringLiteral("layoutInCell"), QStringLiteral("1"));
        x.writeAttribute(QStringLiteral("allowOverlap"), QStringLiteral("1"));
        x.writeEmptyElement(QLatin1String(kWp), QStringLiteral("simplePos"));
        x.writeAttribute(QStringLiteral("x"), QStringLiteral("0"));
        x.writeAttribute(QStringLiteral("y"), QStringLiteral("0"));
        wp("positionH");
        x.writeAttribute(QStringLiteral("relativeFrom"), QStringLiteral("column"));
        x.writeTextElement(QLatin1String(kWp), QStringLiteral("posOffset"), QString::number(qRound64(floating->left * kEmuPerPoint)));
        end();
        wp("positionV");
        x.writeAttribute(QStringLiteral("relativeFrom"), QStringLiteral("paragraph"));
        x.writeTextElement(QLatin1String(kWp), QStringLiteral("posOffset"), QString::number(qRound64(floating->top * kEmuPerPoint)));
        end();
    } else {
        wp("inline");
        for (const char* d : {"distT", "distB", "distL", "distR"})
            x.writeAttribute(QLatin1String(d), QStringLiteral("0"));
    }
    extent(kWp, "extent");
    x.writeEmptyElement(QLatin1String(kWp), QStringLiteral("effectExtent"));
    for (const char* d : {"l", "t", "r", "b"})
        x.writeAttribute(QLatin1String(d), QStringLiteral("0"));
    if (floating)
        x.writeEmptyElement(QLatin1String(kWp), QStringLiteral("wrapNone"));
    x.writeEmptyElement(QLatin1String(kWp), QStringLiteral("docPr"));
    x.writeAttribute(QStringLiteral("id"), QString::number(id));
    x.writeAttribute(QStringLiteral("name"), xmlText(name));
    if (!pic.description.isEmpty())
        x.writeAttribute(QStringLiteral("descr"), xmlText(pic.description));
    wp("cNvGraphicFramePr");
    x.writeEmptyElement(QLatin1String(kA), QStringLiteral("graphicFrameLocks"));
    x.writeAttribute(QStringLiteral("noChangeAspect"), QStringLiteral("1"));
    end();
    a("graphic");
    a("graphicData");
    x.writeAttribute(QStringLiteral("uri"), QLatin1String(kPic));
    pc("pic");
    pc("nvPicPr");
    x.writeEmptyElement(QLatin1String(kPic), QStringLiteral("cNvPr"));
    x.writeAttribute(QStringLiteral("id"), QStringLiteral("0"));
    x.writeAttribute(QStringLiteral("name"), xmlText(pic.sourcePath.isEmpty() ? name : pic.sourcePath.section(QLatin1Char('/'), -1)));
    x.writeEmptyElement(QLatin1String(kPic), QStringLiteral("cNvPicPr"));
    end();
    pc("blipFill");
    a("blip");
    if (!embedId.isEmpty())
        x.writeAttribute(QLatin1String(kR), QStringLiteral("embed"), embedId);
    if (!linkId.isEmpty())
        x.writeAttribute(QLatin1String(kR), QStringLiteral("link"), linkId);
    if (!fallbackId.isEmpty()) {
        a("extLst");
        a("ext");
        x.writeAttribute(QStringLiteral("uri"), QLatin1String(kFallbackExtUri));
        x.writeEmptyElement(QLatin1String(kTv), QStringLiteral("fallback"));
        x.writeAttribute(QLatin1String(kR), QStringLiteral("embed"), fallbackId);
        end();
        end();
    }
    end();  // blip
    a("stretch");
    x.writeEmptyElement(QLatin1String(kA), QStringLiteral("fillRect"));
    end();
    end();  // blipFill
    pc("spPr");
    a("xfrm");
    x.writeEmptyElement(QLatin1String(kA), QStringLiteral("off"));
    x.writeAttribute(QStringLiteral("x"), QStringLiteral("0"));
    x.writeAttribute(QStringLiteral("y"), QStringLiteral("0"));
    extent(kA, "ext");
    end();
    a("prstGeom");
    x.writeAttribute(QStringLiteral("prst"), QStringLiteral("rect"));
    x.writeEmptyElement(QLatin1String(kA), QStringLiteral("avLst"));
    end();
    end();  // spPr
    end();  // pic
    end();  // graphicData
    end();  // graphic
    end();  // inline / anchor
    end();  // drawing
}

void Writer::writeBorder(Part& p, const char* side, const BorderLine& line)
{
    // "nil" where no line is drawn.
    wEmpty(p, side);
    attr(p, "val", line.isNone() ? QStringLiteral("nil") : line.style);
    if (!line.isNone()) {
        attr(p, "sz", line.size);
        attr(p, "space", QStringLiteral("0"));
        attr(p, "color", hexFromWord(line.color));
    }
}

void Writer::writeCellProps(Part& p, const CellKey& cell)
{
    const auto& [autoFit, width, edges, shading] = cell;
    w(p, "tcPr");
    wEmpty(p, "tcW");
    attr(p, "w", autoFit ? 0 : width);
    attr(p, "type", autoFit ? QStringLiteral("auto") : QStringLiteral("dxa"));
    if (edges) {
        w(p, "tcBorders");
        for (const auto& [side, line] : {std::pair{"top", &edges->top}, {"left", &edges->left}, {"bottom", &edges->bottom},
                                         {"right", &edges->right}})
            if (!line->isNone())
                writeBorder(p, side, *line);
        p.x.writeEndElement();
    }
    if (shading != kColorAutomatic) {
        wEmpty(p, "shd");
        attr(p, "val", QStringLiteral("clear"));
        attr(p, "color", QStringLiteral("auto"));
        attr(p, "fill", hexFromWord(shading));
    }
    p.x.writeEndElement();  // tcPr
}

void Writer::writeTable(Part& p, const TableModel& t)
{
    const double width = t.columnWidth > 0 ? t.columnWidth : textWidth() / std::max(1, t.columns);
    w(p, "tbl");
    w(p, "tblPr");
    wEmpty(p, "tblW");
    attr(p, "w", t.autoFit ? 0 : twips(width * t.columns));
    attr(p, "type", t.autoFit ? QStringLiteral("auto") : QStringLiteral("dxa"));
    // "nil" where no line is drawn.
    const TableBorders l = drawnTableLines(t);
    w(p, "tblBorders");
    for (const auto& [side, line] : {std::pair{"top", &l.top}, {"left", &l.left}, {"bottom", &l.bottom},
                                     {"right", &l.right}, {"insideH", &l.insideH}, {"insideV", &l.insideV}})
        writeBorder(p, side, *line);
    p.x.writeEndElement();
    wEmpty(p, "tblLayout");
    attr(p, "type", t.autoFit ? QStringLiteral("autofit") : QStringLiteral("fixed"));
    // Margins other than those of the table style the styles part declares.
    if (t.cellMargins != CellMargins{}) {
        w(p, "tblCellMar");
        for (const auto& [side, points] : {std::pair{"top", t.cellMargins.top}, {"left", t.cellMargins.left},
                                           {"bottom", t.cellMargins.bottom}, {"right", t.cellMargins.right}}) {
            wEmpty(p, side);
            attr(p, "w", twips(points));
            attr(p, "type", QStringLiteral("dxa"));
        }
        p.x.writeEndElement();
    }
    wEmpty(p, "tblLook");
    attr(p, "val", QStringLiteral("0000"));
    attr(p, "firstRow", t.headingRows > 0 ? QStringLiteral("1") : QStringLiteral("0"));
    attr(p, "lastRow", QStringLiteral("0"));
    attr(p, "firstColumn", QStringLiteral("0"));
    attr(p, "lastColumn", QStringLiteral("0"));
    attr(p, "noHBand", QStringLiteral("1"));
    attr(p, "noVBand", QStringLiteral("1"));
    p.x.writeEndElement();  // tblPr
    w(p, "tblGrid");
    for (int c = 0; c < t.columns; ++c) {
        wEmpty(p, "gridCol");
        attr(p, "w", twips(width));
    }
    p.x.writeEndElement();
    // Rows, cells and their paragraphs, many in a report, go in as text as the main text's do.
    for (int r = 0; r < t.rows; ++r) {
        const qsizetype row = p.open(QLatin1StringView("w:tr"));
        if (r < t.headingRows || t.rowHeight > 0) {
            w(p, "trPr");
            if (t.rowHeight > 0) {
                wEmpty(p, "trHeight");
                attr(p, "val", twips(t.rowHeight));
                attr(p, "hRule", QStringLiteral("exact"));
            }
            if (r < t.headingRows)
                wEmpty(p, "tblHeader");
            p.x.writeEndElement();
        }
        for (int c = 0; c < t.columns; ++c) {
            const TableCell& cell = t.cell(r, c);
            const qsizetype tc = p.open(QLatin1StringView("w:tc"));
            const CellKey key{t.autoFit, twips(width), t.borders && cell.edges.any() ? std::optional(cell.edges) : std::nullopt,
                              cell.shading};
            writeCached(p, cellProps_, key, [&](Part& out) { writeCellProps(out, key); });
            // A cell holds at least one paragraph.
            for (const QString& line : cell.text.split(QLatin1Char('\r'))) {
                const qsizetype paragraph = p.open(QLatin1StringView("w:p"));
                writeParaPropsCached(p, cell.para, nullptr);
                if (!line.isEmpty()) {
                    const qsizetype run = p.open(QLatin1StringView("w:r"));
                    writeRunPropsCached(p, cellRunFormat(cell), false);
                    writeRunText(p, line);
                    p.close(QLatin1StringView("w:r"), run);
                }
                p.close(QLatin1StringView("w:p"), paragraph);
            }
            p.close(QLatin1StringView("w:tc"), tc);
        }
        p.close(QLatin1StringView("w:tr"), row);
    }
    p.x.writeEndElement();  // tbl
}

void Writer::writeSectPr(Part& p)
{
    const PageSetupModel& pg = m_.section.page;
    w(p, "sectPr");
    for (const auto& [type, id] : headerRefs_) {
        wEmpty(p, "headerReference");
        attr(p, "type", type);
        p.x.writeAttribute(QLatin1String(kR), QStringLiteral("id"), id);
    }
    for (const auto& [type, id] : footerRefs_) {
        wEmpty(p, "footerReference");
        attr(p, "type", type);
        p.x.writeAttribute(QLatin1String(kR), QStringLiteral("id"), id);
    }
    wEmpty(p, "pgSz");
    attr(p, "w", twips(pg.pageWidth));
    attr(p, "h", twips(pg.pageHeight));
    if (pg.orientation == Orientation::Landscape)
        attr(p, "orient", QStringLiteral("landscape"));
    wEmpty(p, "pgMar");
    attr(p, "top", twips(pg.topMargin));
    attr(p, "right", twips(pg.rightMargin));
    attr(p, "bottom", twips(pg.bottomMargin));
    attr(p, "left", twips(pg.leftMargin));
    attr(p, "header", twips(pg.headerDistance));
    attr(p, "footer", twips(pg.footerDistance));
    attr(p, "gutter", QStringLiteral("0"));
    wEmpty(p, "cols");
    attr(p, "space", QStringLiteral("708"));
    if (m_.section.differentFirstPage)
        wEmpty(p, "titlePg");
    wEmpty(p, "docGrid");
    attr(p, "linePitch", QStringLiteral("360"));
    p.x.writeEndElement();
}

void Writer::writeHeaderFooter(bool header, const HeaderFooterModel& hf, const QString& partName)
{
    Part part;
    for (const auto& r : hf.carriedRelationships)
        part.rels.list.push_back(Relationship{r.id, r.type, r.target, r.external});
    startRoot(part, header ? "hdr" : "ftr", false, &hf);
    if (hf.pageNumber) {
        static constexpr std::array<const char*, 5> kAlign = {"left", "center", "right", "inside", "outside"};
        const CharFormat font;
        w(part, "p");
        writeParaProps(part, ParaFormat{}, nullptr, kAlign[static_cast<std::size_t>(*hf.pageNumber)]);
        writeField(part, " PAGE ", font);
        part.x.writeEndElement();
    }
    writeStory(part, hf.story, false);
    part.x.writeEndElement();
    part.x.writeEndDocument();
    parts_[partName] = part.bytes();
    overrides_[partName] = QLatin1String(header ? kCtHeader : kCtFooter);
    if (!part.rels.list.empty()) {
        const QString file = partName.section(QLatin1Char('/'), -1);
        parts_[QStringLiteral("word/_rels/%1.rels").arg(file)] = relationshipsXml(part.rels.list);
    }
}

QByteArray Writer::stylesXml()
{
    return m_.carried.styles.isEmpty() ? ourStyles_ : mergedStyles(m_.carried.styles, ourStyles_);
}

// The styles part of a document of ours: the defaults the model takes for what a paragraph
// or run leaves out, and the styles the writer names.
QByteArray Writer::ourStylesXml()
{
    Part p;
    startRoot(p, "styles", false);
    const CharFormat defaults;
    w(p, "docDefaults");
    w(p, "rPrDefault");
    writeRunProps(p, defaults, false, Defaults::Written);
    p.x.writeEndElement();
    w(p, "pPrDefault");
    writeParaProps(p, ParaFormat{}, nullptr, nullptr, Defaults::Written);
    p.x.writeEndElement();
    p.x.writeEndElement();
    auto style = [&](const char* type, const char* id, const char* name, bool isDefault) {
        w(p, "style");
        attr(p, "type", QLatin1String(type));
        if (isDefault)
            attr(p, "default", QStringLiteral("1"));
        attr(p, "styleId", QLatin1String(id));
        valElement(p, "name", QLatin1String(name));
    };
    style("paragraph", "Normal", "Normal", true);
    wEmpty(p, "qFormat");
    p.x.writeEndElement();
    style("character", "DefaultParagraphFont", "Default Paragraph Font", true);
    wEmpty(p, "uiPriority");
    attr(p, "val", QStringLiteral("1"));
    wEmpty(p, "semiHidden");
    p.x.writeEndElement();
    style("table", "TableNormal", "Normal Table", true);
    wEmpty(p, "semiHidden");
    w(p, "tblPr");
    w(p, "tblCellMar");
    for (const char* side : {"top", "left", "bottom", "right"}) {
        wEmpty(p, side);
        attr(p, "w", (side[0] == 'l' || side[0] == 'r') ? QStringLiteral("108") : QStringLiteral("0"));
        attr(p, "type", QStringLiteral("dxa"));
    }
    p.x.writeEndElement();
    p.x.writeEndElement();
    p.x.writeEndElement();
    style("character", "Hyperlink", "Hyperlink", false);
    valElement(p, "basedOn", QStringLiteral("DefaultParagraphFont"));
    w(p, "rPr");
    valElement(p, "color", QStringLiteral("0000FF"));
    valElement(p, "u", QStringLiteral("single"));
    p.x.writeEndElement();
    p.x.writeEndElement();
    p.x.writeEndElement();  // styles
    p.x.writeEndDocument();
    return p.bytes();
}

QByteArray Writer::settingsXml()
{
    Part p;
    startRoot(p, "settings", false);
    valElement(p, "defaultTabStop", QStringLiteral("720"));
    valElement(p, "characterSpacingControl", QStringLiteral("doNotCompress"));
    // The current compatibility mode: without it Word opens the file in the mode of its
    // oldest format and says so in the title bar.
    w(p, "compat");
    wEmpty(p, "compatSetting");
    attr(p, "name", QStringLiteral("compatibilityMode"));
    attr(p, "uri", QStringLiteral("http://schemas.microsoft.com/office/word"));
    attr(p, "val", QStringLiteral("15"));
    p.x.writeEndElement();
    p.x.writeEndElement();
    p.x.writeEndDocument();
    return p.bytes();
}

QByteArray Writer::coreXml()
{
    QByteArray out;
    QXmlStreamWriter x(&out);
    x.writeStartDocument(QStringLiteral("1.0"), true);
    x.writeNamespace(QLatin1String(kCoreProps), QStringLiteral("cp"));
    x.writeNamespace(QLatin1String(kDc), QStringLiteral("dc"));
    x.writeNamespace(QLatin1String(kDcTerms), QStringLiteral("dcterms"));
    x.writeNamespace(QLatin1String(kXsi), QStringLiteral("xsi"));
    x.writeStartElement(QLatin1String(kCoreProps), QStringLiteral("coreProperties"));
    const DocumentProperties& pr = m_.properties;
    auto text = [&](const char* ns, const char* name, const QString& value) {
        if (!value.isEmpty())
            x.writeTextElement(QLatin1String(ns), QLatin1String(name), xmlText(value));
    };
    text(kDc, "title", pr.title);
    text(kDc, "subject", pr.subject);
    text(kDc, "creator", pr.author);
    text(kCoreProps, "keywords", pr.keywords);
    const QDateTime created = pr.created.isValid() ? pr.created : QDateTime::currentDateTimeUtc();
    x.writeStartElement(QLatin1String(kDcTerms), QStringLiteral("created"));
    x.writeAttribute(QLatin1String(kXsi), QStringLiteral("type"), QStringLiteral("dcterms:W3CDTF"));
    x.writeCharacters(created.toUTC().toString(Qt::ISODate));
    x.writeEndElement();
    x.writeStartElement(QLatin1String(kDcTerms), QStringLiteral("modified"));
    x.writeAttribute(QLatin1String(kXsi), QStringLiteral("type"), QStringLiteral("dcterms:W3CDTF"));
    x.writeCharacters(QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
    x.writeEndElement();
    x.writeEndElement();
    x.writeEndDocument();
    return checked(x, out, QStringLiteral("docProps/core.xml"));
}

QByteArray Writer::appXml()
{
    QByteArray out;
    QXmlStreamWriter x(&out);
    x.writeStartDocument(QStringLiteral("1.0"), true);
    x.writeDefaultNamespace(QLatin1String(kExtProps));
    x.writeStartElement(QLatin1String(kExtProps), QStringLiteral("Properties"));
    x.writeTextElement(QLatin1String(kExtProps), QStringLiteral("Application"), QStringLiteral("TOVU"));
    x.writeEndElement();
    x.writeEndDocument();
    return checked(x, out, QStringLiteral("docProps/app.xml"));
}

QByteArray Writer::contentTypesXml()
{
    QMap<QString, QString> defaults;
    defaults[QStringLiteral("rels")] = QLatin1String(kCtRels);
    defaults[QStringLiteral("xml")] = QStringLiteral("application/xml");
    for (const auto& mp : media_)
        defaults[mp.name.section(QLatin1Char('.'), -1)] = pictureMimeType(mp.format);
    QMap<QString, QString> overrides = overrides_;
    for (const auto& cp : m_.carried.parts) {
        if (givesWay(cp))
            continue;
        const QString ext = cp.name.section(QLatin1Char('.'), -1).toLower();
        if (defaults.value(ext) != cp.contentType)
            overrides[cp.name] = cp.contentType;
    }
    QByteArray out;
    QXmlStreamWriter x(&out);
    x.writeStartDocument(QStringLiteral("1.0"), true);
    x.writeDefaultNamespace(QLatin1String(kContentTypes));
    x.writeStartElement(QLatin1String(kContentTypes), QStringLiteral("Types"));
    for (auto it = defaults.cbegin(); it != defaults.cend(); ++it) {
        x.writeEmptyElement(QLatin1String(kContentTypes), QStringLiteral("Default"));
        x.writeAttribute(QStringLiteral("Extension"), it.key());
        x.writeAttribute(QStringLiteral("ContentType"), it.value());
    }
    for (auto it = overrides.cbegin(); it != overrides.cend(); ++it) {
        x.writeEmptyElement(QLatin1String(kContentTypes), QStringLiteral("Override"));
        x.writeAttribute(QStringLiteral("PartName"), QLatin1Char('/') + it.key());
        x.writeAttribute(QStringLiteral("ContentType"), it.value());
    }
    x.writeEndElement();
    x.writeEndDocument();
    return checked(x, out, QStringLiteral("[Content_Types].xml"));
}

}  // namespace

namespace {

// A package our own reader would refuse is no save: the reason says why.
QByteArray checkedPackage(Writer& writer)
{
    QByteArray package = writer.build();
    try {
        checkDocx(writer.package(), &writer.mainTextWritten());
    } catch (const WordError& e) {
        throw WordError(QStringLiteral("Save"), QStringLiteral("the document as written would not open again: %1").arg(e.description()));
    }
    return package;
}

}  // namespace

QByteArray buildDocx(const DocumentModel& model, SaveCache use)
{
    try {
        if (use == SaveCache::Ignore) {
            DocxSaveCache fresh;
            Writer writer(model, fresh);
            return checkedPackage(writer);
        }
        if (!model.docxSaveCache)
            model.docxSaveCache = std::make_shared<DocxSaveCache>();
        // A save that fails part way, or whose package fails the check, leaves no cache
        // behind: what the next save takes over from it has been checked.
        try {
            Writer writer(model, *model.docxSaveCache);
            return checkedPackage(writer);
        } catch (...) {
            model.docxSaveCache.reset();
            throw;
        }
    } catch (const zip::ZipError& e) {
        throw WordError(QStringLiteral("Zip"), e.description());
    }
}

}  // namespace tovu::platform::word
