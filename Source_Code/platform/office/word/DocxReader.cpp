#include "platform/office/word/DocxReader.h"

#include "platform/office/graph/ChartXml.h"

#include "platform/office/word/OoxmlNames.h"
#include "platform/office/word/WordError.h"
#include "platform/office/word/WrappedElements.h"
#include "platform/office/word/XmlPartOutline.h"
#include "platform/zip/PartNames.h"
#include "platform/zip/ZipArchive.h"
#include "platform/zip/ZipError.h"

#include <QBuffer>
#include <QHash>
#include <QSet>
#include <QRegularExpression>
#include <QUrl>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

namespace tovu::platform::word {

using namespace ooxml;

namespace {

struct Rel {
    QString type;
    QString target;  // package part name, or the external target
    bool external = false;
    QString rawTarget;  // as written in the relationships part
};

[[noreturn]] void bad(const QString& why)
{
    throw WordError(QStringLiteral("Documents.Open"), why);
}

QString relsNameOf(const QString& part)
{
    const int slash = part.lastIndexOf(QLatin1Char('/'));
    return part.left(slash + 1) + QStringLiteral("_rels/") + part.mid(slash + 1) + QStringLiteral(".rels");
}

bool onOff(const QXmlStreamReader& x)
{
    const QString v = x.attributes().value(QLatin1String(kW), QStringLiteral("val")).toString();
    return v.isEmpty() || v == QLatin1String("1") || v == QLatin1String("true") || v == QLatin1String("on");
}

// A table or cell border line: none for "nil" and "none", else its style, width and colour.
BorderLine borderLineOf(const QXmlStreamReader& x)
{
    const auto a = x.attributes();
    const QString style = a.value(QLatin1String(kW), QStringLiteral("val")).toString();
    if (style.isEmpty() || style == QLatin1String("nil") || style == QLatin1String("none"))
        return {};
    bool ok = false;
    const int size = a.value(QLatin1String(kW), QStringLiteral("sz")).toInt(&ok);
    return BorderLine{style, ok ? size : 4, wordFromHex(a.value(QLatin1String(kW), QStringLiteral("color")).toString())};
}

// The side a border element names ("start" and "end" are the newer names of left and right).
BorderLine* cellSide(CellBorders& b, QStringView name)
{
    if (name == QLatin1String("top")) return &b.top;
    if (name == QLatin1String("bottom")) return &b.bottom;
    if (name == QLatin1String("left") || name == QLatin1String("start")) return &b.left;
    if (name == QLatin1String("right") || name == QLatin1String("end")) return &b.right;
    return nullptr;
}

BorderLine* tableSide(TableBorders& b, QStringView name)
{
    if (name == QLatin1String("insideH")) return &b.insideH;
    if (name == QLatin1String("insideV")) return &b.insideV;
    if (name == QLatin1String("top")) return &b.top;
    if (name == QLatin1String("bottom")) return &b.bottom;
    if (name == QLatin1String("left") || name == QLatin1String("start")) return &b.left;
    if (name == QLatin1String("right") || name == QLatin1String("end")) return &b.right;
    return nullptr;
}

// A length in points read from the file, refused when it is no number or longer than any
// page could hold (many times the largest page), so that no sum or size drawn from it
// overflows.
double checkedPoints(double points, const char* what)
{
    constexpr double kLongest = 50000;  // points, about 17.6 m
    if (!(std::fabs(points) <= kLongest))
        bad(QStringLiteral("the document holds a %1 of %2 points").arg(QLatin1String(what)).arg(points));
    return points;
}

double twipsAttr(const QXmlStreamReader& x, const char* name, double fallback)
{
    bool ok = false;
    const double v = x.attributes().value(QLatin1String(kW), QLatin1String(name)).toDouble(&ok);
    return ok ? checkedPoints(pointsFromTwips(v), name) : fallback;
}

// The elements a part of the text may have as its root, in the format's namespace: the
// document for the main part, a header or a footer for theirs.
bool isRootOf(const QXmlStreamReader& x, const QString& part, const QString& mainPart)
{
    if (x.namespaceUri() != QLatin1String(kW))
        return false;
    if (part == mainPart)
        return x.name() == QLatin1String("document");
    return x.name() == QLatin1String("hdr") || x.name() == QLatin1String("ftr");
}

// An element's name with its namespace, for a reason given.
QString qualifiedName(const QXmlStreamReader& x)
{
    if (x.tokenType() != QXmlStreamReader::StartElement)
        return QStringLiteral("missing");
    return x.namespaceUri().isEmpty() ? QStringLiteral("\"%1\" in no namespace").arg(x.name())
                                      : QStringLiteral("\"%1\" in the namespace \"%2\"").arg(x.name(), x.namespaceUri());
}

// The last paragraph read becomes the story's own final paragraph.
void endStory(Story& story)
{
    if (story.length() >= 2 && story.at(story.length() - 2).ch == kParagraphMark) {
        const StoryChar last = story.at(story.length() - 2);
        story.remove(story.length() - 2, story.length() - 1);
        story.setFinalMark(last);
    }
}

// Whether the story's last paragraph is a block that is no paragraph of the file: a table,
// or an element kept as the file has it that is not a paragraph.
bool endsOnBlock(const Story& story, const DocumentModel& model)
{
    const int mark = story.length() - 2;
    if (mark < 1 || story.at(mark).ch != kParagraphMark || story.at(mark - 1).ch != kObjectChar ||
        (mark >= 2 && story.at(mark - 2).ch != kParagraphMark))
        return false;
    const int object = story.at(mark - 1).object;
    if (model.objectAs<TableModel>(object))
        return true;
    const CarriedXml* kept = model.objectAs<CarriedXml>(object);
    return kept && kept->block && !kept->isParagraph;
}

// The end of a story a save writes back. A save writes the final mark after a block as a
// paragraph of its own, so a story read to end on a block keeps its final mark as that
// paragraph: else every save would add one.
void endWrittenStory(Story& story, const DocumentModel& model)
{
    if (!endsOnBlock(story, model))
        endStory(story);
}

class Reader {
public:
    // mainText, where given, stands for the text of the package's main part.
    Reader(const QByteArray& package, const DocxReadBounds& bounds)
        : zip_(package, zip::ZipReader::kDefaultMaxPartSize, bounds.maxUnpacked), bounds_(bounds), mainText_(nullptr) {}
    Reader(const zip::ZipWriter& written, const DocxReadBounds& bounds, const QString* mainText)
        : zip_(written, zip::ZipReader::kDefaultMaxPartSize, bounds.maxUnpacked), bounds_(bounds), mainText_(mainText) {}
    std::unique_ptr<DocumentModel> read();

private:
    // A part's bytes, counted against what the read may unpack in all.
    QByteArray unpack(const QString& name);
    // A picture's bytes, unpacked once however often the text shows it, counted each time.
    QByteArray pictureBytes(const QString& name);
    // An XML part's bytes, refused when it carries a document type or nests too deep.
    QByteArray xmlBytes(const QString& name);
    // An XML part read in one pass, refused as xmlBytes refuses: each start element goes to
    // onElement, which may read on to the element's end. False when the part is damaged.
    bool readElements(const QString& name, const std::function<void(QXmlStreamReader&)>& onElement);
    // The same for a part read as text, with its outline for the elements kept from it;
    // utf8 takes the part's bytes.
    QString partText(const QString& name, std::optional<XmlPartOutline>& outline, QByteArray& utf8);
    void refuseFault(XmlPartOutline::Fault fault, const QString& name) const;
    [[noreturn]] void refuseStrict() const;
    // A part of the text being read: its relationships, its text and the text's outline,
    // and the same text as UTF-8 where the parser can read that as it is.
    struct OpenPart {
        std::vector<std::pair<QString, Rel>> rels;
        QString text;
        std::optional<XmlPartOutline> outline;
        QByteArray utf8;
        QBuffer device;
        // Sets the parser to the part: through a device a piece at a time where the part is
        // UTF-8 as its text was made from (the parser then holds no copy of a long part),
        // else from the text.
        void startReading(QXmlStreamReader& x);
    };
    // Starts reading a part of the text into part: its relationships become the ones in
    // force, its text and outline the ones kept elements are taken from.
    void enterPart(const QString& name, OpenPart& part);
    // Steps the reader to the part's root; refuses the part, with damaged before the
    // parser's reason or with what the root is, unless it is the root the part must have.
    void toRoot(QXmlStreamReader& x, const QString& damaged) const;
    std::vector<std::pair<QString, Rel>> readRels(const QString& part, bool required = false);
    void readContentTypes();
    void readBodyPart(const QString& name);
    void readHeaderFooter(const QString& name, HeaderFooterModel& hf);
    void readStoryElements(QXmlStreamReader& x, const QString& text, Story& story, bool body);
    void readStoryElement(QXmlStreamReader& x, const QString& text, Story& story, bool body, qint64 offset,
                          HeaderFooterModel* hf = nullptr);
    void readParagraph(QXmlStreamReader& x, const QString& text, Story& story, bool body, HeaderFooterModel* hf, qint64 offset);
    void keepParagraph(const QString& text, Story& story, int from, qint64 startOffset, qint64 endOffset, std::size_t bookmarksBefore);
    void readRootNamespaces(const QXmlStreamReader& x, std::vector<std::pair<QString, QString>>& namespaces, QString& ignorable);
    bool readRun(QXmlStreamReader& x, Story& story, std::uint16_t link);
    KeptTable readTable(QXmlStreamReader& x, const QString& text, bool& plain);
    void readCell(QXmlStreamReader& x, const QString& text, TableCell& cell, Story& content, bool& plain);
    // While a table cell is read: cleared by whatever the cell holds that a plain table cell
    // cannot (a plain cell holds paragraphs of text runs with tabs), so the table is kept whole.
    bool* plainCell_ = nullptr;
    void cellHolds(bool plainContent)
    {
        if (plainCell_ && !plainContent)
            *plainCell_ = false;
    }
    bool readDrawing(QXmlStreamReader& x, Story& story, std::uint16_t font);
    void readAlternateContent(QXmlStreamReader& x, Story& story, std::uint16_t font);
    bool addPackagePicture(Story& story, std::uint16_t font, const QString& relId, double width, double height, const QString& description);
    void readSectPr(QXmlStreamReader& x);
    void readSectionHeaders();
    void readRunProps(QXmlStreamReader& x, CharFormat& f);
    void readParaProps(QXmlStreamReader& x, ParaFormat& p, CharFormat* mark, QString* frameAlign);
    void readCore();
    QString captureRaw(QXmlStreamReader& x, const QString& text, qint64 startOffset);
    QString keepRaw(const QString& text, qint64 startOffset, qint64 endOffset);
    // Declarations for the element beginning at start of the bindings it was read under
    // that the writer's root will not give it, as text for its start tag.
    QString bindingsToKeep(qsizetype start);
    // An attribute kept to be written on an element of ours, named so that it keeps its
    // namespace there.
    void keepAttribute(const QXmlStreamAttribute& a, std::vector<std::pair<QString, QString>>& kept) const;
    void skip(QXmlStreamReader& x) { x.skipCurrentElement(); }
    void readBookmark(QXmlStreamReader& x, Story& story);

    zip::ZipReader zip_;
    const DocxReadBounds bounds_;
    const QString* const mainText_;
    QHash<QString, QByteArray> pictures_;  // by part name
    int tableNesting_ = 0;  // tables being read, one inside the other
    int wrappersOpen_ = 0;  // content controls and custom XML around blocks being read
    // Whether what is being read stands inside a table or a wrapper kept whole, whose XML
    // holds it: then it keeps none of its own, so what is held grows with the file, not its depth.
    bool insideKept() const { return tableNesting_ > 0 || wrappersOpen_ > 0; }
    std::vector<std::tuple<bool, QString, QString>> sectionRefs_;  // header?, type, id
    std::unique_ptr<DocumentModel> m_ = std::make_unique<DocumentModel>();
    QHash<QString, QString> defaults_, overrides_;
    QString mainPart_;
    QHash<QString, Rel> rels_;  // of the part being read
    QString currentPart_;
    const QString* text_ = nullptr;  // XML text of the part being read
    XmlPartOutline* outline_ = nullptr;  // and its outline
    // The bindings the writer's root gives the part's elements, by prefix, and how much the
    // elements kept have had declared beyond those (see bindingsToKeep).
    QHash<QString, QString> writerScope_;
    qint64 keptDeclarations_ = 0;
    QSet<QString> consumedParts_;
    QSet<QString> consumedRelIds_;  // of the main part
    QHash<QString, QSet<QString>> neededRelIds_;  // by part: ids that kept XML refers to
    QSet<QString> neededParts_;
    QSet<QString> relationshipPrefixes_{QStringLiteral("r")};
    std::vector<CarriedRelationship> neededRelationships(const QString& part, const std::vector<std::pair<QString, Rel>>& rels);
    QHash<QString, int> bookmarkStarts_;
    // Complex fields: instruction being gathered, and whether its result is being skipped.
    QString fieldInstr_;
    int fieldDepth_ = 0;
    bool fieldSkipResult_ = false;
    // Set by what the paragraph being read holds that the model cannot (a field other than
    // the page numbers, run content it does not know ...): the paragraph is kept whole.
    bool keepParagraph_ = false;
    bool fieldHeld_ = false;  // the complex field being read is one the model holds
};

QByteArray Reader::unpack(const QString& name)
{
    // A save's check holds the main text it wrote: the part counts as read, held to every
    // bound a reading holds it to, without being unpacked.
    if (mainText_ && name == mainPart_) {
        zip_.countAsRead(name);
        return {};
    }
    return zip_.read(name);
}

QByteArray Reader::pictureBytes(const QString& name)
{
    if (const auto held = pictures_.constFind(name); held != pictures_.constEnd()) {
        zip_.countAsRead(name);
        return *held;
    }
    return *pictures_.insert(name, zip_.read(name));
}

void Reader::refuseFault(XmlPartOutline::Fault fault, const QString& name) const
{
    if (fault == XmlPartOutline::Fault::DocumentType)
        bad(QStringLiteral("the part \"%1\" carries a document type declaration, which a document package may not").arg(name));
    if (fault == XmlPartOutline::Fault::TooDeep)
        bad(QStringLiteral("the part \"%1\" nests elements more than %2 deep").arg(name).arg(bounds_.maxElementDepth));
}

// The strict form of the format names every element, attribute and relationship otherwise
// and writes some values otherwise too; this reader reads and writes the usual form. Read
// as unknown elements the text would show nothing and a save would write the elements back
// inside a document of the usual form that neither form's readers take; refused instead.
void Reader::refuseStrict() const
{
    bad(QStringLiteral("the document is written in the strict form of the format, which is not read here"));
}

void Reader::enterPart(const QString& name, OpenPart& part)
{
    currentPart_ = name;
    rels_.clear();
    part.rels = readRels(name);
    for (const auto& [id, r] : part.rels)
        rels_[id] = r;
    part.text = partText(name, part.outline, part.utf8);
    text_ = &part.text;
    outline_ = &*part.outline;
}

void Reader::toRoot(QXmlStreamReader& x, const QString& damaged) const
{
    while (!x.atEnd() && !x.isStartElement())
        x.readNext();
    if (x.isStartElement() && isRootOf(x, currentPart_, mainPart_))
        return;
    if (x.isStartElement() && x.namespaceUri() == QLatin1String(kWStrict))
        refuseStrict();
    if (x.hasError())
        bad(damaged + x.errorString());
    bad(QStringLiteral("the part \"%1\" is not a %2 of this format: its root is %3")
            .arg(currentPart_, currentPart_ == mainPart_ ? QStringLiteral("document") : QStringLiteral("header or footer"), qualifiedName(x)));
}

QByteArray Reader::xmlBytes(const QString& name)
{
    QByteArray bytes = unpack(name);
    refuseFault(checkXmlBytes(bytes, bounds_.maxElementDepth), name);
    return bytes;
}

bool Reader::readElements(const QString& name, const std::function<void(QXmlStreamReader&)>& onElement)
{
    QXmlStreamReader x(unpack(name));
    int depth = 0;
    while (!x.atEnd()) {
        switch (x.readNext()) {
        case QXmlStreamReader::DTD: refuseFault(XmlPartOutline::Fault::DocumentType, name); break;
        case QXmlStreamReader::StartElement:
            if (++depth > bounds_.maxElementDepth)
                refuseFault(XmlPartOutline::Fault::TooDeep, name);
            onElement(x);
            if (x.isEndElement())
                --depth;
            break;
        case QXmlStreamReader::EndElement: --depth; break;
        default: break;
        }
    }
    return !x.hasError();
}

QString Reader::partText(const QString& name, std::optional<XmlPartOutline>& outline, QByteArray& utf8)
{
    utf8 = unpack(name);
    QString text = QString::fromUtf8(utf8);
    if (mainText_ && name == mainPart_) {
        text = *mainText_;
        utf8 = text.toUtf8();
    }
    outline.emplace(text, bounds_.maxElementDepth);
    refuseFault(outline->fault(), name);
    return text;
}

namespace {

// Whether a parser reading bytes reads them as the text made from them as UTF-8: they are
// UTF-8, and their declaration, if any, names no other encoding (which the parser would
// follow).
bool readsAsUtf8(QByteArrayView bytes)
{
    if (!bytes.isValidUtf8())
        return false;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    if (!bytes.startsWith("<?xml"))
        return true;
    const qsizetype end = bytes.indexOf("?>");
    const QByteArrayView declaration = bytes.first(end < 0 ? bytes.size() : end);
    qsizetype at = declaration.indexOf("encoding");
    if (at < 0)
        return true;
    // encoding = "name", or with single quotes, as the declaration may write it.
    at += 8;
    const auto skipBlanks = [&] {
        while (at < declaration.size() && QChar::isSpace(static_cast<uchar>(declaration.at(at))))
            ++at;
    };
    skipBlanks();
    if (at >= declaration.size() || declaration.at(at) != '=')
        return false;
    ++at;
    skipBlanks();
    if (at >= declaration.size() || (declaration.at(at) != '"' && declaration.at(at) != '\''))
        return false;
    const qsizetype close = declaration.indexOf(declaration.at(at), at + 1);
    return close > at && declaration.sliced(at + 1, close - at - 1).compare("UTF-8", Qt::CaseInsensitive) == 0;
}

}  // namespace

void Reader::OpenPart::startReading(QXmlStreamReader& x)
{
    if (readsAsUtf8(utf8)) {
        device.setBuffer(&utf8);
        device.open(QIODevice::ReadOnly);
        x.setDevice(&device);
        return;
    }
    utf8.clear();
    x.addData(text);
}

std::vector<std::pair<QString, Rel>> Reader::readRels(const QString& part, bool required)
{
    std::vector<std::pair<QString, Rel>> out;
    const QString name = part.isEmpty() ? QStringLiteral("_rels/.rels") : relsNameOf(part);
    if (!zip_.contains(name)) {
        if (required)
            bad(QStringLiteral("the package has no relationships"));
        return out;
    }
    consumedParts_.insert(name);
    const bool whole = readElements(name, [&](QXmlStreamReader& x) {
        if (x.name() != QLatin1String("Relationship"))
            return;
        const auto a = x.attributes();
        Rel r;
        r.type = a.value(QStringLiteral("Type")).toString();
        r.external = a.value(QStringLiteral("TargetMode")) == QLatin1String("External");
        const QString target = a.value(QStringLiteral("Target")).toString();
        r.target = r.external ? target : zip::resolvePartName(part, target);
        r.rawTarget = target;
        out.emplace_back(a.value(QStringLiteral("Id")).toString(), r);
    });
    if (!whole)
        bad(QStringLiteral("damaged relationships in \"%1\"").arg(name));
    return out;
}

void Reader::readContentTypes()
{
    const bool whole = readElements(QStringLiteral("[Content_Types].xml"), [&](QXmlStreamReader& x) {
        const auto a = x.attributes();
        if (x.name() == QLatin1String("Default"))
            defaults_[a.value(QStringLiteral("Extension")).toString().toLower()] = a.value(QStringLiteral("ContentType")).toString();
        else if (x.name() == QLatin1String("Override"))
            overrides_[a.value(QStringLiteral("PartName")).toString().mid(1)] = a.value(QStringLiteral("ContentType")).toString();
    });
    if (!whole)
        bad(QStringLiteral("damaged content types"));
}

std::unique_ptr<DocumentModel> Reader::read()
{
    if (!zip_.contains(QStringLiteral("[Content_Types].xml")))
        bad(QStringLiteral("the file is not a document package"));
    readContentTypes();
    for (const auto& [id, r] : readRels(QString(), true)) {
        if (r.type == QLatin1String(kRelOfficeDocumentStrict))
            refuseStrict();
        if (r.type == QLatin1String(kRelOfficeDocument))
            mainPart_ = r.target;
        else if (r.type == QLatin1String(kRelCore) || r.type == QLatin1String(kRelExtended))
            consumedParts_.insert(r.target);
        else
            m_->carried.packageRelationships.push_back(CarriedRelationship{id, r.type, r.rawTarget, r.external});
    }
    if (mainPart_.isEmpty() || !zip_.contains(mainPart_))
        bad(QStringLiteral("the package holds no document"));
    readCore();
    readBodyPart(mainPart_);
    consumedParts_.insert(mainPart_);
    consumedParts_.insert(QStringLiteral("[Content_Types].xml"));
    // What was not read goes back out unchanged: as the package holds it, compressed, its
    // stream checked but never kept unpacked (a part the package stores otherwise is taken as
    // it is). A save's check of its own package keeps no model: what it copied was checked
    // when it was read, and counts as it will when the saved package is read again.
    for (const QString& name : zip_.names()) {
        if ((consumedParts_.contains(name) && !neededParts_.contains(name)) || name.endsWith(QLatin1Char('/')))
            continue;
        if (mainText_) {
            zip_.countAsCopied(name);
            continue;
        }
        const QString type = overrides_.value(name, defaults_.value(name.section(QLatin1Char('.'), -1).toLower(),
                                                                    QStringLiteral("application/octet-stream")));
        CarriedPart part{name, type, zip_.readCompressed(name), {}};
        if (!part.packed)
            part.data = unpack(name);
        m_->carried.parts.push_back(std::move(part));
    }
    return std::move(m_);
}

void Reader::readCore()
{
    const QString name = QStringLiteral("docProps/core.xml");
    if (!zip_.contains(name))
        return;
    readElements(name, [&](QXmlStreamReader& x) {
        const auto n = x.name();
        if (n == QLatin1String("title")) m_->properties.title = x.readElementText();
        else if (n == QLatin1String("subject")) m_->properties.subject = x.readElementText();
        else if (n == QLatin1String("creator")) m_->properties.author = x.readElementText();
        else if (n == QLatin1String("keywords")) m_->properties.keywords = x.readElementText();
        else if (n == QLatin1String("created")) m_->properties.created = QDateTime::fromString(x.readElementText(), Qt::ISODate);
    });
}

QString Reader::captureRaw(QXmlStreamReader& x, const QString& text, qint64 startOffset)
{
    x.skipCurrentElement();
    return keepRaw(text, startOffset, x.characterOffset());
}

QString Reader::keepRaw(const QString& text, qint64 startOffset, qint64 endOffset)
{
    const qint64 start = elementStart(text, startOffset);
    QString xml = text.mid(start, endOffset - start);
    // Relationships the kept XML refers to must travel with it.
    static const QRegularExpression reference(QStringLiteral("\\b([A-Za-z0-9_]+):[A-Za-z]+=\"([^\"]*)\""));
    for (auto it = reference.globalMatch(xml); it.hasNext();) {
        const auto m = it.next();
        if (relationshipPrefixes_.contains(m.captured(1)) && rels_.contains(m.captured(2)))
            neededRelIds_[currentPart_].insert(m.captured(2));
    }
    // Written back into a part whose root binds our prefixes as ours, the element keeps
    // the bindings it was read under (a file may bind "w" to another namespace, or declare
    // one on an element the element stood in).
    if (const QString declarations = bindingsToKeep(start); !declarations.isEmpty()) {
        qsizetype nameEnd = 1;
        while (nameEnd < xml.size() && !xml.at(nameEnd).isSpace() && xml.at(nameEnd) != QLatin1Char('>') && xml.at(nameEnd) != QLatin1Char('/'))
            ++nameEnd;
        xml.insert(nameEnd, declarations);
    }
    return xml;
}

// By its own name where the writer's root binds its prefix as the file did (or it has
// none), by ours for the main namespace, else by a prefix declared beside it.
void Reader::keepAttribute(const QXmlStreamAttribute& a, std::vector<std::pair<QString, QString>>& kept) const
{
    const QString uri = a.namespaceUri().toString();
    QString prefix = a.prefix().toString();
    if (uri == QLatin1String(kW)) {
        prefix = QStringLiteral("w");
    } else if (!prefix.isEmpty() && prefix != QLatin1String("xml") && writerScope_.value(prefix) != uri) {
        const auto declared = std::find_if(kept.begin(), kept.end(), [&](const auto& k) {
            return k.first.startsWith(QLatin1String("xmlns:")) && k.second == uri;
        });
        if (declared != kept.end()) {
            prefix = declared->first.mid(6);
        } else {
            prefix = QStringLiteral("tvns%1").arg(kept.size() + 1);
            kept.emplace_back(QStringLiteral("xmlns:") + prefix, uri);
        }
    }
    kept.emplace_back(prefix.isEmpty() ? a.name().toString() : prefix + QLatin1Char(':') + a.name().toString(), a.value().toString());
}

QString Reader::bindingsToKeep(qsizetype start)
{
    if (!outline_)
        return {};
    // A few bindings differ where a file does this at all; what is added never more than
    // doubles what was read.
    constexpr int kMaxDiffering = 64;
    const std::optional<QString> declarations = outline_->declarationsToKeep(start, writerScope_, kMaxDiffering);
    if (!declarations)
        bad(QStringLiteral("the document binds more than %1 namespaces otherwise than its root where it keeps an element").arg(kMaxDiffering));
    keptDeclarations_ += declarations->size();
    if (keptDeclarations_ > zip_.taken())
        bad(QStringLiteral("the document binds namespaces otherwise than its root in more places than can be kept"));
    return *declarations;
}

// Marks the parts behind needed relationships as carried, with their own relationships.
std::vector<CarriedRelationship> Reader::neededRelationships(const QString& part, const std::vector<std::pair<QString, Rel>>& rels)
{
    std::vector<CarriedRelationship> out;
    const QSet<QString> needed = neededRelIds_.value(part);
    for (const auto& [id, r] : rels) {
        if (!needed.contains(id))
            continue;
        out.push_back(CarriedRelationship{id, r.type, r.rawTarget, r.external});
        if (!r.external) {
            neededParts_.insert(r.target);
            neededParts_.insert(relsNameOf(r.target));
        }
    }
    return out;
}

void Reader::readBodyPart(const QString& name)
{
    OpenPart part;
    enterPart(name, part);
    const QString& text = part.text;
    const auto& rels = part.rels;
    QXmlStreamReader x;
    part.startReading(x);
    toRoot(x, QStringLiteral("damaged document text: "));
    readRootNamespaces(x, m_->carried.namespaces, m_->carried.ignorable);
    // The text is the root's body; what else the root holds is not read.
    qint64 offset = 0;
    while (nextChild(x, offset)) {
        if (x.namespaceUri() == QLatin1String(kW) && x.name() == QLatin1String("body")) {
            readStoryElements(x, text, m_->body, true);
            break;
        }
        skip(x);
    }
    if (x.hasError())
        bad(QStringLiteral("damaged document text: %1").arg(x.errorString()));
    readSectionHeaders();
    // Relationships the model did not take up travel with the carried elements, and so do
    // those that kept XML refers to, whatever their kind.
    const QSet<QString> needed = neededRelIds_.value(name);
    for (const auto& [id, r] : rels) {
        if (needed.contains(id))
            continue;  // added below, with their parts
        if (consumedRelIds_.contains(id) || r.type == QLatin1String(kRelStyles) || r.type == QLatin1String(kRelSettings) ||
            r.type == QLatin1String(kRelHeader) || r.type == QLatin1String(kRelFooter))
            continue;
        m_->carried.documentRelationships.push_back(CarriedRelationship{id, r.type, r.rawTarget, r.external});
    }
    for (auto& r : neededRelationships(name, rels))
        m_->carried.documentRelationships.push_back(std::move(r));
    for (const auto& [id, r] : rels) {
        if (r.type == QLatin1String(kRelStyles) || r.type == QLatin1String(kRelSettings))
            consumedParts_.insert(r.target);
        if (r.type == QLatin1String(kRelStyles) && zip_.contains(r.target))
            m_->carried.styles = xmlBytes(r.target);
    }
    endWrittenStory(m_->body, *m_);
    text_ = nullptr;
    outline_ = nullptr;
}

// The namespaces a part's root declares, which the elements kept from it may use, and
// so the bindings the writer's root will give them.
void Reader::readRootNamespaces(const QXmlStreamReader& x, std::vector<std::pair<QString, QString>>& namespaces, QString& ignorable)
{
    writerScope_.clear();
    for (const auto& [prefix, uri] : kWriterNamespaces)
        writerScope_.insert(QLatin1String(prefix), QLatin1String(uri));
    QHash<QString, QString> root;
    for (const auto& ns : x.namespaceDeclarations()) {
        namespaces.emplace_back(ns.prefix().toString(), ns.namespaceUri().toString());
        root.insert(ns.prefix().toString(), ns.namespaceUri().toString());
        if (!ns.prefix().isEmpty() && !writerScope_.contains(ns.prefix().toString()))
            writerScope_.insert(ns.prefix().toString(), ns.namespaceUri().toString());
        if (ns.namespaceUri() == QLatin1String(kR))
            relationshipPrefixes_.insert(ns.prefix().toString());
    }
    // A prefix the writer binds otherwise than the file did is no longer the namespace the
    // file meant to be ignorable.
    QStringList kept;
    for (const QString& prefix : x.attributes().value(QLatin1String(kMc), QStringLiteral("Ignorable")).toString().split(QLatin1Char(' '), Qt::SkipEmptyParts))
        if (writerScope_.value(prefix) == root.value(prefix))
            kept << prefix;
    ignorable = kept.join(QLatin1Char(' '));
}

void Reader::readStoryElements(QXmlStreamReader& x, const QString& text, Story& story, bool body)
{
    // A save's check keeps no model: of the main text it holds only the last stretch read,
    // which is all the reading of what follows looks back on, not a second copy of the text.
    constexpr int kCheckedStretch = 1 << 16;
    const bool checking = mainText_ && &story == &m_->body;
    qint64 offset = 0;
    while (nextChild(x, offset)) {
        readStoryElement(x, text, story, body, offset);
        if (checking && story.length() > kCheckedStretch)
            story = Story(m_->pool);
    }
}

// One block of a story (of the main text, or of a table cell), the reader at its start
// element; offset is where the reader stood before it.
void Reader::readStoryElement(QXmlStreamReader& x, const QString& text, Story& story, bool body, qint64 offset,
                              HeaderFooterModel* hf)
{
    const auto n = x.name();
    if (x.namespaceUri() == QLatin1String(kW) && n == QLatin1String("p")) {
        readParagraph(x, text, story, body, hf, offset);
    } else if (x.namespaceUri() == QLatin1String(kW) && n == QLatin1String("tbl")) {
        // Tables nest by the reader's own recursion: a bound keeps the depth from the file.
        if (tableNesting_ >= bounds_.maxTableNesting)
            bad(QStringLiteral("the document nests tables more than %1 deep").arg(bounds_.maxTableNesting));
        // A table the model cannot hold (merged cells, cells holding more than text) is
        // carried as the file has it, with what it holds read for showing it.
        bool plain = true;
        ++tableNesting_;
        KeptTable table = readTable(x, text, plain);
        --tableNesting_;
        int object;
        if (plain) {
            object = m_->addObject(std::move(table.look));
        } else {
            // The outermost element kept carries the XML of all it holds.
            CarriedXml kept{insideKept() ? QString() : keepRaw(text, offset, x.characterOffset()), true};
            if (table.look.rows > 0)
                kept.table = std::make_shared<const KeptTable>(std::move(table));
            object = m_->addObject(std::move(kept));
        }
        story.appendRaw(StoryChar{kObjectChar, 0, 0, 0, object});
        story.appendRaw(StoryChar{});
    } else if (isWrapper(x)) {
        // A content control or custom XML around paragraphs and tables is kept as the file
        // has it, with what it holds read for showing it.
        auto shown = std::make_shared<Story>(m_->pool);
        ++wrappersOpen_;
        readWrapped(x, [&](qint64 blockOffset) { readStoryElement(x, text, *shown, false, blockOffset, hf); });
        --wrappersOpen_;
        endStory(*shown);
        QString xml = insideKept() ? QString() : keepRaw(text, offset, x.characterOffset());
        story.appendRaw(StoryChar{kObjectChar, 0, 0, 0, m_->addObject(CarriedXml{std::move(xml), true, {}, std::move(shown)})});
        story.appendRaw(StoryChar{});
    } else if (body && x.namespaceUri() == QLatin1String(kW) && n == QLatin1String("sectPr")) {
        readSectPr(x);
    } else if (body && x.namespaceUri() == QLatin1String(kW) && (n == QLatin1String("bookmarkStart") || n == QLatin1String("bookmarkEnd"))) {
        readBookmark(x, story);
    } else {
        // Inside a table or a wrapper the element kept carries it.
        QString raw;
        if (insideKept())
            skip(x);
        else
            raw = captureRaw(x, text, offset);
        story.appendRaw(StoryChar{kObjectChar, 0, 0, 0, m_->addObject(CarriedXml{raw, true})});
        story.appendRaw(StoryChar{});
    }
}

// Properties the model reads become formats; the others are kept as XML for a re-save.
void Reader::readParaProps(QXmlStreamReader& x, ParaFormat& p, CharFormat* mark, QString* frameAlign)
{
    qint64 offset = 0;
    while (nextChild(x, offset)) {
        const auto n = x.name();
        if (x.namespaceUri() != QLatin1String(kW)) {
            p.carried << captureRaw(x, *text_, offset);
        } else if (n == QLatin1String("jc")) {
            const QString v = x.attributes().value(QLatin1String(kW), QStringLiteral("val")).toString();
            p.alignment = v == QLatin1String("center") ? Alignment::Center
                        : (v == QLatin1String("right") || v == QLatin1String("end")) ? Alignment::Right
                        : v == QLatin1String("both") ? Alignment::Justify : Alignment::Left;
            skip(x);
        } else if (n == QLatin1String("spacing")) {
            p.spaceBefore = twipsAttr(x, "before", 0);
            p.spaceAfter = twipsAttr(x, "after", 0);
            for (const QXmlStreamAttribute& a : x.attributes())
                if (!(a.namespaceUri() == QLatin1String(kW) && (a.name() == QLatin1String("before") || a.name() == QLatin1String("after"))))
                    keepAttribute(a, p.spacingExtra);
            skip(x);
        } else if (n == QLatin1String("framePr") && frameAlign) {
            *frameAlign = x.attributes().value(QLatin1String(kW), QStringLiteral("xAlign")).toString();
            if (frameAlign->isEmpty())
                *frameAlign = QStringLiteral("left");
            skip(x);
        } else if (n == QLatin1String("rPr")) {
            if (mark)
                readRunProps(x, *mark);
            else
                skip(x);
        } else {
            p.carried << captureRaw(x, *text_, offset);
        }
    }
}

void Reader::readRunProps(QXmlStreamReader& x, CharFormat& f)
{
    qint64 offset = 0;
    while (nextChild(x, offset)) {
        const auto n = x.name();
        const auto val = x.attributes().value(QLatin1String(kW), QStringLiteral("val")).toString();
        const bool w = x.namespaceUri() == QLatin1String(kW);
        if (w && n == QLatin1String("rFonts")) {
            const QString ascii = x.attributes().value(QLatin1String(kW), QStringLiteral("ascii")).toString();
            if (!ascii.isEmpty())
                f.name = ascii;
        } else if (w && n == QLatin1String("b")) f.bold = onOff(x);
        else if (w && n == QLatin1String("i")) f.italic = onOff(x);
        else if (w && n == QLatin1String("strike")) f.strikeThrough = onOff(x);
        else if (w && n == QLatin1String("shadow")) f.shadow = onOff(x);
        else if (w && n == QLatin1String("emboss")) f.emboss = onOff(x);
        else if (w && n == QLatin1String("imprint")) f.engrave = onOff(x);
        else if (w && n == QLatin1String("color")) f.color = wordFromHex(val);
        else if (w && n == QLatin1String("sz")) { bool ok = false; const double h = val.toDouble(&ok); if (ok && h > 0) f.size = checkedPoints(h / 2, "font size"); }
        else if (w && n == QLatin1String("u")) f.underline = !val.isEmpty() && val != QLatin1String("none");
        else if (w && n == QLatin1String("effect")) f.animation = animationFromName(val);
        // The complex-script twins follow their main settings; the link style is ours.
        else if (w && (n == QLatin1String("bCs") || n == QLatin1String("iCs") || n == QLatin1String("szCs") ||
                       (n == QLatin1String("rStyle") && val == QLatin1String("Hyperlink")))) {
        } else {
            f.carried << captureRaw(x, *text_, offset);
            continue;
        }
        skip(x);
    }
}

void Reader::readParagraph(QXmlStreamReader& x, const QString& text, Story& story, bool body, HeaderFooterModel* hf, qint64 offsetBefore)
{
    ParaFormat para;
    CharFormat markFont;
    QString frameAlign;
    const int startLength = story.length();
    const std::size_t bookmarksBefore = m_->bookmarks.size();
    keepParagraph_ = false;
    std::uint16_t link = 0;
    std::vector<int> linkDepth;
    int pageFields = 0;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isEndElement()) {
            if (x.name() == QLatin1String("hyperlink") && !linkDepth.empty()) {
                linkDepth.pop_back();
                link = 0;
                continue;
            }
            if (x.name() == QLatin1String("p") && x.namespaceUri() == QLatin1String(kW))
                break;
            continue;
        }
        if (!x.isStartElement())
            continue;
        const auto n = x.name();
        const bool w = x.namespaceUri() == QLatin1String(kW);
        cellHolds(w && (n == QLatin1String("pPr") || n == QLatin1String("r") || n == QLatin1String("proofErr")));
        if (w && n == QLatin1String("pPr")) {
            readParaProps(x, para, &markFont, hf ? &frameAlign : nullptr);
        } else if (w && n == QLatin1String("r")) {
            // Something in the run is beyond the model: the paragraph is kept whole.
            if (!readRun(x, story, link))
                keepParagraph_ = true;
        } else if (w && n == QLatin1String("hyperlink")) {
            const auto a = x.attributes();
            const QString id = a.value(QLatin1String(kR), QStringLiteral("id")).toString();
            Hyperlink h;
            if (!id.isEmpty() && rels_.contains(id)) {
                h.address = rels_[id].target;
                if (body)
                    consumedRelIds_.insert(id);
            }
            h.subAddress = a.value(QLatin1String(kW), QStringLiteral("anchor")).toString();
            // Links of the main text, and those of a table cell kept whole, which only its
            // pages show (the Hyperlinks collection reads the main text).
            link = (h.address.isEmpty() && h.subAddress.isEmpty()) || (!body && !plainCell_) ? 0 : m_->addHyperlink(h);
            linkDepth.push_back(1);
        } else if (w && n == QLatin1String("fldSimple")) {
            const QString instr = x.attributes().value(QLatin1String(kW), QStringLiteral("instr")).toString().trimmed().section(QLatin1Char(' '), 0, 0).toUpper();
            if (instr == QLatin1String("PAGE") || instr == QLatin1String("NUMPAGES")) {
                ++pageFields;
                story.appendRaw(StoryChar{kObjectChar, story.pool().font(markFont), 0, link, m_->addObject(Field{instr == QLatin1String("PAGE") ? Field::Kind::Page : Field::Kind::NumPages})});
                x.skipCurrentElement();
            } else if (instr == QLatin1String("MERGEFIELD")) {
                const QString name = x.attributes().value(QLatin1String(kW), QStringLiteral("instr")).toString().simplified().section(QLatin1Char(' '), 1, 1).remove(QLatin1Char('"'));
                story.appendRaw(StoryChar{kObjectChar, story.pool().font(markFont), 0, link, m_->addObject(MergeField{name})});
                x.skipCurrentElement();
            } else {
                // Other fields keep their paragraph whole; their result runs show.
                keepParagraph_ = true;
            }
        } else if (w && (n == QLatin1String("bookmarkStart") || n == QLatin1String("bookmarkEnd"))) {
            if (body)
                readBookmark(x, story);
            else
                x.skipCurrentElement();
        } else if (w && n == QLatin1String("proofErr")) {
            x.skipCurrentElement();
        } else if (w && (n == QLatin1String("smartTag") || n == QLatin1String("ins") || n == QLatin1String("moveTo") ||
                         n == QLatin1String("customXml") || n == QLatin1String("sdt") || n == QLatin1String("sdtContent"))) {
            // Smart tags, inserted text, custom mark-up and content controls keep their
            // paragraph whole; the runs inside them show.
            keepParagraph_ = true;
        } else {
            // Their properties, deleted text and anything unknown: kept with the paragraph.
            keepParagraph_ = true;
            x.skipCurrentElement();
        }
    }
    // A field the model does not hold that goes on past this paragraph keeps it too.
    if (keepParagraph_ || (fieldDepth_ > 0 && !fieldHeld_)) {
        keepParagraph_ = false;
        StoryChar mark;
        mark.font = story.pool().font(markFont);
        mark.para = story.pool().para(para);
        story.appendRaw(mark);
        keepParagraph(text, story, startLength - 1, offsetBefore, x.characterOffset(), bookmarksBefore);
        return;
    }
    // A framed paragraph holding only the PAGE field is the header's or footer's page number.
    if (hf && pageFields == 1 && story.length() - startLength == 1 && !frameAlign.isEmpty()) {
        story.remove(startLength - 1, story.length() - 1);
        static const QStringList kAlign = {QStringLiteral("left"), QStringLiteral("center"), QStringLiteral("right"),
                                           QStringLiteral("inside"), QStringLiteral("outside")};
        hf->pageNumber = static_cast<PageNumberAlignment>(std::max<qsizetype>(0, kAlign.indexOf(frameAlign)));
        return;
    }
    StoryChar mark;
    mark.font = story.pool().font(markFont);
    mark.para = story.pool().para(para);
    story.appendRaw(mark);
}

// The paragraph read from position from onwards is kept as the file has it (from
// startOffset to where the reader stands): what was read of it is moved into the kept
// element for showing it, and bookmarks begun in it stay in its XML only.
void Reader::keepParagraph(const QString& text, Story& story, int from, qint64 startOffset, qint64 endOffset, std::size_t bookmarksBefore)
{
    auto shown = std::make_shared<Story>(story.pool());
    for (int i = from; i < story.length() - 1; ++i)
        shown->appendRaw(story.at(i));
    endStory(*shown);
    story.remove(from, story.length() - 1);
    m_->bookmarks.resize(bookmarksBefore);
    for (auto it = bookmarkStarts_.begin(); it != bookmarkStarts_.end();)
        it = it.value() >= static_cast<int>(bookmarksBefore) ? bookmarkStarts_.erase(it) : std::next(it);
    // A plain cell cannot hold it: its table is kept whole and carries it.
    cellHolds(false);
    CarriedXml kept{insideKept() ? QString() : keepRaw(text, startOffset, endOffset), true, {}, std::move(shown)};
    kept.isParagraph = true;
    story.appendRaw(StoryChar{kObjectChar, 0, 0, 0, m_->addObject(std::move(kept))});
    story.appendRaw(StoryChar{});
}

// Bookmarks start or end before the next character to be read.
void Reader::readBookmark(QXmlStreamReader& x, Story& story)
{
    const auto a = x.attributes();
    const QString id = a.value(QLatin1String(kW), QStringLiteral("id")).toString();
    const int pos = story.length() - 1;
    if (x.name() == QLatin1String("bookmarkStart")) {
        m_->bookmarks.push_back(Bookmark{a.value(QLatin1String(kW), QStringLiteral("name")).toString(), story.track(pos, pos)});
        bookmarkStarts_[id] = static_cast<int>(m_->bookmarks.size()) - 1;
    } else if (bookmarkStarts_.contains(id)) {
        m_->bookmarks[static_cast<std::size_t>(bookmarkStarts_.take(id))].range->end = pos;
    }
    x.skipCurrentElement();
}

bool Reader::readRun(QXmlStreamReader& x, Story& story, std::uint16_t link)
{
    CharFormat font;
    std::uint16_t f = story.pool().font(font);
    auto add = [&](char16_t ch) {
        if (!fieldSkipResult_)
            story.appendRaw(StoryChar{ch, f, 0, link, -1});
    };
    bool understood = true;
    while (x.readNextStartElement()) {
        const auto n = x.name();
        cellHolds(x.namespaceUri() == QLatin1String(kW) &&
                  (n == QLatin1String("rPr") || n == QLatin1String("t") || n == QLatin1String("tab") ||
                   n == QLatin1String("lastRenderedPageBreak")));
        if (x.namespaceUri() == QLatin1String(kMc) && n == QLatin1String("AlternateContent")) {
            // Kept as the file has it; the pictures it holds show where it stands.
            understood = false;
            readAlternateContent(x, story, f);
        } else if (x.namespaceUri() != QLatin1String(kW)) {
            understood = false;
            skip(x);
        } else if (n == QLatin1String("rPr")) {
            readRunProps(x, font);
            f = story.pool().font(font);
        } else if (n == QLatin1String("t")) {
            const QString t = x.readElementText();
            if (fieldDepth_ > 0 && fieldSkipResult_)
                continue;
            for (QChar ch : t)
                add(ch == QLatin1Char('\n') || ch == QLatin1Char('\r') ? u' ' : ch.unicode());
        } else if (n == QLatin1String("tab")) {
            add(kTab);
            skip(x);
        } else if (n == QLatin1String("br")) {
            const auto type = x.attributes().value(QLatin1String(kW), QStringLiteral("type"));
            add(type == QLatin1String("page") ? kPageBreak : kLineBreak);
            skip(x);
        } else if (n == QLatin1String("cr")) {
            add(kLineBreak);
            skip(x);
        } else if (n == QLatin1String("noBreakHyphen")) {
            add(kNoBreakHyphen);
            skip(x);
        } else if (n == QLatin1String("softHyphen")) {
            add(kSoftHyphen);
            skip(x);
        } else if (n == QLatin1String("lastRenderedPageBreak")) {
            skip(x);
        } else if (n == QLatin1String("drawing")) {
            if (!readDrawing(x, story, f))
                understood = false;
        } else if (n == QLatin1String("fldChar")) {
            const auto type = x.attributes().value(QLatin1String(kW), QStringLiteral("fldCharType"));
            if (type == QLatin1String("begin")) {
                if (++fieldDepth_ == 1)
                    fieldHeld_ = false;
                fieldInstr_.clear();
            } else if (type == QLatin1String("separate") && fieldDepth_ == 1) {
                const QString instr = fieldInstr_.trimmed().section(QLatin1Char(' '), 0, 0).toUpper();
                if (instr == QLatin1String("PAGE") || instr == QLatin1String("NUMPAGES")) {
                    story.appendRaw(StoryChar{kObjectChar, f, 0, link, m_->addObject(Field{instr == QLatin1String("PAGE") ? Field::Kind::Page : Field::Kind::NumPages})});
                    fieldSkipResult_ = true;
                    fieldHeld_ = true;
                } else {
                    // Any other field keeps its paragraphs whole; its result shows.
                    keepParagraph_ = true;
                }
            } else if (type == QLatin1String("end") && fieldDepth_ > 0) {
                if (--fieldDepth_ == 0) {
                    fieldSkipResult_ = false;
                    keepParagraph_ = keepParagraph_ || !fieldHeld_;
                }
            }
            skip(x);
        } else if (n == QLatin1String("instrText")) {
            fieldInstr_ += x.readElementText();
        } else {
            understood = false;
            skip(x);
        }
    }
    return understood;
}

bool Reader::readDrawing(QXmlStreamReader& x, Story& story, std::uint16_t font)
{
    bool floating = false;
    double cx = 0, cy = 0, left = 0, top = 0;
    QString embed, link, fallback;  // relationship ids
    QString description;
    bool picture = false;
    bool aligned = false;
    QString axis;
    QString chartId;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isEndElement() && x.name() == QLatin1String("drawing"))
            break;
        if (!x.isStartElement())
            continue;
        const auto n = x.name();
        const auto a = x.attributes();
        if (n == QLatin1String("anchor") && x.namespaceUri() == QLatin1String(kWp)) floating = true;
        else if (n == QLatin1String("extent") && x.namespaceUri() == QLatin1String(kWp)) {
            cx = checkedPoints(a.value(QStringLiteral("cx")).toDouble() / kEmuPerPoint, "picture width");
            cy = checkedPoints(a.value(QStringLiteral("cy")).toDouble() / kEmuPerPoint, "picture height");
        } else if (n == QLatin1String("docPr") && x.namespaceUri() == QLatin1String(kWp)) {
            description = a.value(QStringLiteral("descr")).toString();
        } else if (n == QLatin1String("positionH") || n == QLatin1String("positionV")) axis = n.toString();
        else if (n == QLatin1String("posOffset")) {
            const double v = checkedPoints(x.readElementText().toDouble() / kEmuPerPoint, "picture position");
            (axis == QLatin1String("positionH") ? left : top) = v;
        } else if (n == QLatin1String("align")) aligned = true;  // aligned shapes: beyond the model
        else if (n == QLatin1String("graphicData")) picture = a.value(QStringLiteral("uri")) == QLatin1String(kPic);
        else if (n == QLatin1String("chart") && x.namespaceUri() == QLatin1String(graph::kChartNamespace))
            chartId = a.value(QLatin1String(kR), QStringLiteral("id")).toString();
        else if (n == QLatin1String("blip")) {
            embed = a.value(QLatin1String(kR), QStringLiteral("embed")).toString();
            link = a.value(QLatin1String(kR), QStringLiteral("link")).toString();
        } else if (n == QLatin1String("fallback") && x.namespaceUri() == QLatin1String(kTv))
            fallback = a.value(QLatin1String(kR), QStringLiteral("embed")).toString();
    }
    if (!chartId.isEmpty()) {
        // A floating chart in the main text whose part stands alone, as ours do, becomes a
        // chart again; any other chart stays as the file has it.
        const Rel* r = rels_.contains(chartId) ? &rels_[chartId] : nullptr;
        if (aligned || !floating || &story != &m_->body || !r || r->external || !zip_.contains(r->target) ||
            zip_.contains(r->target.section(QLatin1Char('/'), 0, -2) + QStringLiteral("/_rels/") +
                          r->target.section(QLatin1Char('/'), -1) + QStringLiteral(".rels")))
            return false;
        const std::optional<graph::ChartModel> chart = graph::readChartPart(xmlBytes(r->target));
        if (!chart)
            return false;
        consumedRelIds_.insert(chartId);
        consumedParts_.insert(r->target);
        story.appendRaw(StoryChar{kObjectChar, font, 0, 0, m_->addObject(FloatingChart{*chart, left, top, cx, cy})});
        return true;
    }
    if (!picture || (embed.isEmpty() && link.isEmpty()))
        return false;
    if (aligned) {
        // A picture placed by alignment is beyond the model: its run is kept as the file has
        // it, and the picture of the package shows in the line where it is anchored.
        if (fallback.isEmpty() && link.isEmpty())
            addPackagePicture(story, font, embed, cx, cy, description);
        return false;
    }
    // Pictures are read from the package only, each up to the picture limit; a link stays a
    // link, never followed. A picture otherwise made (a part too large or missing, a link
    // that is no external one) keeps its run as the file has it.
    const auto packagePicture = [&](const QString& id) {
        const auto r = rels_.constFind(id);
        return r != rels_.cend() && !r->external && zip_.contains(r->target) && zip_.size(r->target) <= kMaxPictureBytes;
    };
    if ((!embed.isEmpty() && !packagePicture(embed)) || (!fallback.isEmpty() && !packagePicture(fallback)) ||
        (!link.isEmpty() && !(rels_.contains(link) && rels_[link].external)))
        return false;
    const bool body = &story == &m_->body;
    auto take = [&](const QString& id) -> const Rel& {
        if (body)
            consumedRelIds_.insert(id);
        const Rel& r = rels_[id];
        if (!r.external)
            consumedParts_.insert(r.target);
        return r;
    };
    PictureData pic;
    pic.description = description;
    pic.savedWithDocument = !embed.isEmpty();
    if (!embed.isEmpty())
        pic.bytes = pictureBytes(take(embed).target);
    if (!link.isEmpty()) {
        pic.linkTarget = take(link).rawTarget;
        pic.linked = true;
    }
    if (!fallback.isEmpty())
        pic.fallbackPng = pictureBytes(take(fallback).target);
    pic.format = detectPictureFormat(pic.bytes);
    if (pic.format == PictureFormat::Unknown)
        pic.format = pictureFormatFromExtension(QUrl(pic.linkTarget).path().section(QLatin1Char('.'), -1));
    int object;
    if (floating)
        object = m_->addObject(FloatingPicture{pic, left, top, cx, cy});
    else
        object = m_->addObject(InlinePicture{pic, cx, cy});
    story.appendRaw(StoryChar{kObjectChar, font, 0, 0, object});
    return true;
}

// Takes a picture of the package into the story as a picture in the line, when the
// relationship names a part of the package within the picture limit; false otherwise.
bool Reader::addPackagePicture(Story& story, std::uint16_t font, const QString& relId, double width, double height, const QString& description)
{
    const auto r = rels_.constFind(relId);
    if (r == rels_.cend() || r->external || !zip_.contains(r->target) || zip_.size(r->target) > kMaxPictureBytes)
        return false;
    if (&story == &m_->body)
        consumedRelIds_.insert(relId);
    consumedParts_.insert(r->target);
    PictureData pic;
    pic.description = description;
    pic.savedWithDocument = true;
    pic.bytes = pictureBytes(r->target);
    pic.format = detectPictureFormat(pic.bytes);
    story.appendRaw(StoryChar{kObjectChar, font, 0, 0, m_->addObject(InlinePicture{pic, width, height})});
    return true;
}

namespace {

// A size of a VML shape's style ("width:30pt;height:20.5pt"), in points; 0 when not given.
double vmlLength(const QString& style, const QString& name)
{
    static const QRegularExpression length(QStringLiteral("^\\s*([0-9.]+)\\s*(pt|px|in|cm|mm)?\\s*$"));
    for (const QString& item : style.split(QLatin1Char(';'))) {
        if (item.section(QLatin1Char(':'), 0, 0).trimmed().compare(name, Qt::CaseInsensitive) != 0)
            continue;
        const auto m = length.match(item.section(QLatin1Char(':'), 1));
        if (!m.hasMatch())
            return 0;
        const double value = m.captured(1).toDouble();
        const QString unit = m.captured(2);
        const double points = unit == QLatin1String("px") ? value * 0.75
                            : unit == QLatin1String("in") ? value * 72
                            : unit == QLatin1String("cm") ? value * 72 / 2.54
                            : unit == QLatin1String("mm") ? value * 72 / 25.4 : value;
        return std::isfinite(points) && points > 0 && points < 1e5 ? points : 0;
    }
    return 0;
}

}  // namespace

// Content in alternative forms (a newer drawing, and an older one for programs that cannot
// show it), the reader at its start: the pictures of the first form that holds any, taken
// into the story; a text box's own text is not taken.
void Reader::readAlternateContent(QXmlStreamReader& x, Story& story, std::uint16_t font)
{
    struct Found {
        QString relId;
        double width = 0;
        double height = 0;
        QString description;
    };
    std::vector<Found> choice, fallback;
    std::vector<Found>* branch = nullptr;
    Found pending;
    double extentCx = 0, extentCy = 0;
    QString docDescription;
    int depth = 1;
    while (depth > 0 && !x.atEnd()) {
        x.readNext();
        if (x.isEndElement()) {
            --depth;
            if (x.namespaceUri() == QLatin1String(kPic) && x.name() == QLatin1String("pic") && branch && !pending.relId.isEmpty()) {
                if (pending.width <= 0 || pending.height <= 0) {
                    pending.width = extentCx;
                    pending.height = extentCy;
                }
                if (pending.description.isEmpty())
                    pending.description = docDescription;
                branch->push_back(pending);
            }
            continue;
        }
        if (!x.isStartElement())
            continue;
        ++depth;
        const auto n = x.name();
        const auto ns = x.namespaceUri();
        const auto a = x.attributes();
        if (ns == QLatin1String(kMc) && (n == QLatin1String("Choice") || n == QLatin1String("Fallback"))) {
            branch = n == QLatin1String("Choice") ? &choice : &fallback;
            if (branch == &choice && !choice.empty())
                branch = nullptr;  // a second choice: the first one is what the writer shows
        } else if (!branch) {
        } else if (ns == QLatin1String(kWp) && n == QLatin1String("extent")) {
            extentCx = checkedPoints(a.value(QStringLiteral("cx")).toDouble() / kEmuPerPoint, "picture width");
            extentCy = checkedPoints(a.value(QStringLiteral("cy")).toDouble() / kEmuPerPoint, "picture height");
        } else if (ns == QLatin1String(kWp) && n == QLatin1String("docPr")) {
            docDescription = a.value(QStringLiteral("descr")).toString();
        } else if (ns == QLatin1String(kPic) && n == QLatin1String("pic")) {
            pending = Found{};
        } else if (ns == QLatin1String(kPic) && n == QLatin1String("cNvPr")) {
            pending.description = a.value(QStringLiteral("descr")).toString();
        } else if (ns == QLatin1String(kA) && n == QLatin1String("blip")) {
            pending.relId = a.value(QLatin1String(kR), QStringLiteral("embed")).toString();
        } else if (ns == QLatin1String(kA) && n == QLatin1String("ext") && !pending.relId.isEmpty()) {
            pending.width = checkedPoints(a.value(QStringLiteral("cx")).toDouble() / kEmuPerPoint, "picture width");
            pending.height = checkedPoints(a.value(QStringLiteral("cy")).toDouble() / kEmuPerPoint, "picture height");
        } else if (ns == QLatin1String(kVml) && n != QLatin1String("imagedata") && a.hasAttribute(QStringLiteral("style"))) {
            pending = Found{};
            pending.width = vmlLength(a.value(QStringLiteral("style")).toString(), QStringLiteral("width"));
            pending.height = vmlLength(a.value(QStringLiteral("style")).toString(), QStringLiteral("height"));
        } else if (ns == QLatin1String(kVml) && n == QLatin1String("imagedata")) {
            Found image = pending;
            image.relId = a.value(QLatin1String(kR), QStringLiteral("id")).toString();
            if (image.relId.isEmpty())
                image.relId = a.value(QLatin1String(kR), QStringLiteral("embed")).toString();
            image.description = a.value(QStringLiteral("title")).toString();
            if (!image.relId.isEmpty())
                branch->push_back(image);
        }
    }
    // The first form whose every picture lies in the package is the one shown.
    const auto showable = [&](const std::vector<Found>& form) {
        return !form.empty() && std::all_of(form.begin(), form.end(), [&](const Found& f) {
            const auto r = rels_.constFind(f.relId);
            return r != rels_.cend() && !r->external && zip_.contains(r->target) && zip_.size(r->target) <= kMaxPictureBytes;
        });
    };
    const std::vector<Found>& shown = showable(choice) ? choice : showable(fallback) ? fallback : std::vector<Found>{};
    for (const Found& f : shown)
        addPackagePicture(story, font, f.relId, f.width > 0 ? f.width : 72, f.height > 0 ? f.height : 72, f.description);
}

// Whether a plain cell holds what was read: text and tabs in paragraphs of one format, in
// one font, nothing else.
bool plainCellContent(const Story& content)
{
    std::optional<std::uint16_t> font;
    for (const StoryChar& c : content.chars()) {
        if (c.ch == kParagraphMark) {
            if (c.para != content.at(content.length() - 1).para)
                return false;
            continue;
        }
        if (c.ch == kObjectChar || c.ch == kLineBreak || c.ch == kPageBreak || c.link != 0 || (font && *font != c.font))
            return false;
        font = c.font;
    }
    return true;
}

// A cell: its properties into cell, what it holds read as a story of its own into content
// and, where a plain cell can hold it, into cell as its text, font and paragraph format.
void Reader::readCell(QXmlStreamReader& x, const QString& text, TableCell& cell, Story& content, bool& plain)
{
    bool plainCell = true;
    bool* const outer = plainCell_;
    plainCell_ = &plainCell;
    qint64 offset = 0;
    while (nextChild(x, offset)) {
        if (x.name() != QLatin1String("tcPr")) {
            // Paragraphs are what a plain cell holds; their contents are checked as read.
            cellHolds(x.namespaceUri() == QLatin1String(kW) && x.name() == QLatin1String("p"));
            readStoryElement(x, text, content, false, offset);
            continue;
        }
        while (x.readNextStartElement()) {
            const auto cn = x.name();
            if (cn == QLatin1String("tcBorders")) {
                while (x.readNextStartElement()) {
                    if (BorderLine* side = cellSide(cell.edges, x.name()))
                        *side = borderLineOf(x);
                    skip(x);
                }
                continue;
            }
            if (cn == QLatin1String("shd")) {
                const QString fill = x.attributes().value(QLatin1String(kW), QStringLiteral("fill")).toString();
                cell.shading = wordFromHex(fill);
            } else if (cn == QLatin1String("gridSpan") || cn == QLatin1String("vMerge") || cn == QLatin1String("hMerge")) {
                plain = false;
            }
            skip(x);
        }
    }
    plainCell_ = outer;
    endStory(content);
    plain = plain && plainCell && plainCellContent(content);
    cell.text = keptCellText(content);
    cell.para = content.pool().para(content.at(content.paragraphEnd(0) - 1).para);
    for (const StoryChar& c : content.chars())
        if (c.ch != kParagraphMark) {
            cell.font = content.pool().font(c.font);
            break;
        }
}

// A table as the model holds it (plain stays true), or, for one kept whole, what it holds.
KeptTable Reader::readTable(QXmlStreamReader& x, const QString& text, bool& plain)
{
    TableModel t;
    bool borders = false;
    bool autoFit = true;
    std::vector<double> grid;
    std::vector<std::vector<TableCell>> rows;
    std::vector<std::vector<Story>> contents;  // by row and cell
    int headingRows = 0;
    double rowHeight = 0;
    bool headingRun = true;
    // A cell, or the cells a content control or custom XML wraps in a row: the table is
    // kept whole then, the wrapper written back as it was.
    std::vector<TableCell> row;
    std::vector<Story> contentRow;
    std::function<void()> readRowCell = [&] {
        if (isWrapper(x)) {
            plain = false;
            readWrapped(x, [&](qint64) { readRowCell(); });
        } else if (x.name() == QLatin1String("tc")) {
            TableCell cell;
            Story content(m_->pool);
            readCell(x, text, cell, content, plain);
            row.push_back(std::move(cell));
            contentRow.push_back(std::move(content));
        } else {
            skip(x);
        }
    };
    // A row, or the rows a content control or custom XML wraps.
    std::function<void()> readRow = [&] {
        if (isWrapper(x)) {
            plain = false;
            readWrapped(x, [&](qint64) { readRow(); });
            return;
        }
        if (x.name() != QLatin1String("tr")) {
            skip(x);
            return;
        }
        row.clear();
        contentRow.clear();
        bool header = false;
        double height = 0;  // an exact height; rows as tall as their text have none
        while (x.readNextStartElement()) {
            if (x.name() == QLatin1String("trPr")) {
                while (x.readNextStartElement()) {
                    header = header || x.name() == QLatin1String("tblHeader");
                    // A least height is a minimum the text outgrows anyway; only an exact one is kept.
                    if (x.name() == QLatin1String("trHeight")
                        && x.attributes().value(QLatin1String(kW), QStringLiteral("hRule")) == QLatin1String("exact"))
                        height = twipsAttr(x, "val", 0);
                    skip(x);
                }
            } else {
                readRowCell();
            }
        }
        if (header && headingRun)
            ++headingRows;
        else
            headingRun = false;
        // The model holds one exact height for every row.
        if (rows.empty())
            rowHeight = height;
        else if (height != rowHeight)
            plain = false;
        rows.push_back(std::move(row));
        contents.push_back(std::move(contentRow));
    };
    while (x.readNextStartElement()) {
        const auto n = x.name();
        if (n == QLatin1String("tblPr")) {
            while (x.readNextStartElement()) {
                if (x.name() == QLatin1String("tblBorders")) {
                    while (x.readNextStartElement()) {
                        const BorderLine line = borderLineOf(x);
                        borders = borders || !line.isNone();
                        if (BorderLine* side = tableSide(t.lines, x.name()))
                            *side = line;
                        skip(x);
                    }
                } else if (x.name() == QLatin1String("tblCellMar")) {
                    while (x.readNextStartElement()) {
                        const auto side = x.name();
                        const double points = twipsAttr(x, "w", 0);
                        if (side == QLatin1String("top"))
                            t.cellMargins.top = points;
                        else if (side == QLatin1String("bottom"))
                            t.cellMargins.bottom = points;
                        else if (side == QLatin1String("left") || side == QLatin1String("start"))
                            t.cellMargins.left = points;
                        else if (side == QLatin1String("right") || side == QLatin1String("end"))
                            t.cellMargins.right = points;
                        skip(x);
                    }
                } else if (x.name() == QLatin1String("tblLayout")) {
                    autoFit = x.attributes().value(QLatin1String(kW), QStringLiteral("type")) != QLatin1String("fixed");
                    skip(x);
                } else {
                    skip(x);
                }
            }
        } else if (n == QLatin1String("tblGrid")) {
            while (x.readNextStartElement()) {
                grid.push_back(twipsAttr(x, "w", 0));
                skip(x);
            }
        } else if (n == QLatin1String("tr") || isWrapper(x)) {
            readRow();
        } else {
            skip(x);
        }
    }
    KeptTable read;
    if (rows.empty()) {
        plain = false;
        return read;
    }
    int columns = 0;
    for (const auto& r : rows)
        columns = std::max(columns, static_cast<int>(r.size()));
    // Rows of fewer cells (cells merged across columns) are filled up with empty ones.
    plain = plain && std::all_of(rows.begin(), rows.end(), [&](const auto& r) { return static_cast<int>(r.size()) == columns; });
    t.resize(static_cast<int>(rows.size()), columns);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            t.cell(static_cast<int>(r), static_cast<int>(c)) = rows[r][c];
            read.cells.push_back(std::move(contents[r][c]));
        }
        for (int c = static_cast<int>(rows[r].size()); c < columns; ++c)
            read.cells.emplace_back(m_->pool);
    }
    // A table format may rule only some cell edges, with no line of the table's own.
    t.borders = borders || std::any_of(t.cells.begin(), t.cells.end(), [](const TableCell& c) { return c.edges.any(); });
    t.autoFit = autoFit;
    t.headingRows = headingRows;
    t.rowHeight = rowHeight;
    if (!autoFit && !grid.empty())
        t.columnWidth = grid.front();
    read.look = std::move(t);
    if (plain)
        read.cells.clear();
    return read;
}

// The main text's section properties: page setup and which headers and footers it has.
// A file may repeat them (once is what the format allows): the last ones stand, and the
// headers are read once, for those, when the text has been read.
void Reader::readSectPr(QXmlStreamReader& x)
{
    SectionModel& s = m_->section;
    PageSetupModel& pg = s.page;
    sectionRefs_.clear();
    while (x.readNextStartElement()) {
        const auto n = x.name();
        const auto a = x.attributes();
        if (n == QLatin1String("headerReference") || n == QLatin1String("footerReference")) {
            sectionRefs_.emplace_back(n == QLatin1String("headerReference"), a.value(QLatin1String(kW), QStringLiteral("type")).toString(),
                                      a.value(QLatin1String(kR), QStringLiteral("id")).toString());
        } else if (n == QLatin1String("pgSz")) {
            pg.pageWidth = twipsAttr(x, "w", pg.pageWidth);
            pg.pageHeight = twipsAttr(x, "h", pg.pageHeight);
            pg.orientation = a.value(QLatin1String(kW), QStringLiteral("orient")) == QLatin1String("landscape") ? Orientation::Landscape : Orientation::Portrait;
        } else if (n == QLatin1String("pgMar")) {
            pg.topMargin = std::abs(twipsAttr(x, "top", pg.topMargin));
            pg.bottomMargin = std::abs(twipsAttr(x, "bottom", pg.bottomMargin));
            pg.leftMargin = twipsAttr(x, "left", pg.leftMargin);
            pg.rightMargin = twipsAttr(x, "right", pg.rightMargin);
            pg.headerDistance = twipsAttr(x, "header", pg.headerDistance);
            pg.footerDistance = twipsAttr(x, "footer", pg.footerDistance);
        } else if (n == QLatin1String("titlePg")) {
            s.differentFirstPage = onOff(x);
        }
        skip(x);
    }
}

// The headers and footers the main text's section properties name, with the main part's
// relationships.
void Reader::readSectionHeaders()
{
    SectionModel& s = m_->section;
    const QHash<QString, Rel> keep = rels_;
    const QString part = currentPart_;
    const QString* partText = text_;
    XmlPartOutline* outline = outline_;
    const QHash<QString, QString> scope = writerScope_;
    for (const auto& [header, type, id] : sectionRefs_) {
        if (!keep.contains(id))
            continue;
        const HeaderFooterIndex index = type == QLatin1String("first") ? HeaderFooterIndex::FirstPage
                                      : type == QLatin1String("even") ? HeaderFooterIndex::EvenPages : HeaderFooterIndex::Primary;
        readHeaderFooter(keep[id].target, header ? s.header(index) : s.footer(index));
    }
    rels_ = keep;
    currentPart_ = part;
    text_ = partText;
    outline_ = outline;
    writerScope_ = scope;
}

void Reader::readHeaderFooter(const QString& name, HeaderFooterModel& hf)
{
    if (!zip_.contains(name))
        return;
    consumedParts_.insert(name);
    OpenPart part;
    enterPart(name, part);
    const QString& text = part.text;
    const auto& rels = part.rels;
    QXmlStreamReader x;
    part.startReading(x);
    toRoot(x, QStringLiteral("damaged header or footer \"%1\": ").arg(name));
    readRootNamespaces(x, hf.carriedNamespaces, hf.ignorable);
    // Its paragraphs and tables as the main text's; what else it holds is kept as it is.
    qint64 offset = 0;
    while (nextChild(x, offset))
        readStoryElement(x, text, hf.story, false, offset, &hf);
    if (x.hasError())
        bad(QStringLiteral("damaged header or footer \"%1\": %2").arg(name, x.errorString()));
    hf.carriedRelationships = neededRelationships(name, rels);
    endWrittenStory(hf.story, *m_);
}

}  // namespace

std::unique_ptr<DocumentModel> readDocx(const QByteArray& package, const DocxReadBounds& bounds)
{
    try {
        return Reader(package, bounds).read();
    } catch (const zip::ZipError& e) {
        throw WordError(QStringLiteral("Zip"), e.description());
    }
}

void checkDocx(const zip::ZipWriter& written, const QString* mainText)
{
    try {
        Reader(written, DocxReadBounds{}, mainText).read();
    } catch (const zip::ZipError& e) {
        throw WordError(QStringLiteral("Zip"), e.description());
    }
}

}  // namespace tovu::platform::word
