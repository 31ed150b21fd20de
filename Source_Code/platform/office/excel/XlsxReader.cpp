/*
 * Turns the bytes of an .xlsx file into WorkbookData. readXlsx loads the file and opens it as a
 * package whose unpacked parts share one byte bound. It follows the package relationships to the
 * workbook part, and that part's relationships to its styles, shared strings and worksheets,
 * reading the styles and strings first because each sheet's cells need them. One Budget, passed to
 * every reader, counts cells, text units and list items across all parts and fails the whole open
 * once any bound is passed. Every token goes through next, and every failure leaves as an
 * ExcelError for Workbooks.Open.
 */
#include "platform/office/excel/XlsxReader.h"

#include "platform/files/RegularFile.h"

#include "platform/office/excel/ExcelError.h"
#include "platform/zip/ZipArchive.h"
#include "platform/zip/PartNames.h"
#include "platform/zip/ZipError.h"

#include <QFile>
#include <QHash>
#include <QLocale>
#include <QXmlStreamReader>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <memory>

namespace tovu::platform::excel {

using zip::ZipError;
using zip::ZipReader;

namespace {

// Every error raised while reading is reported under this operation, whichever part caused it.
const QString kOpen = QStringLiteral("Workbooks.Open");

// Declared noreturn, so callers can use it where a value would otherwise have to be returned, as
// at the end of readXlsx.
[[noreturn]] void fail(const QString& description)
{
    throw ExcelError(kOpen, description);
}

// Strings in the package escape characters XML cannot carry as _xHHHH_.
QString unescapeXString(const QString& text)
{
    // Most strings carry no escape and are returned without a character-by-character copy.
    if (!text.contains(QLatin1String("_x")))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // An escape takes seven characters, i to i + 6, with four hex digits between "_x" and the
        // closing "_": "_x0041_" becomes 'A'. When the four are not hex, the underscore is copied
        // as it stands and the scan goes on from the next character.
        if (text[i] == QLatin1Char('_') && i + 6 < text.size() && text[i + 1] == QLatin1Char('x') &&
            text[i + 6] == QLatin1Char('_')) {
            bool ok = false;
            const ushort code = text.mid(i + 2, 4).toUShort(&ok, 16);
            if (ok) {
                out += QChar(code);
                // Together with the loop's own step, this moves past the closing underscore.
                i += 6;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// The text of the element the reader stands on, with the texts of every <t> inside it
// except those of phonetic runs; the reader ends on the element's end.
QString stringItemText(QXmlStreamReader& xml)
{
    QString text;
    // The walk stops at the first end tag with the starting element's name, so an <si> or an <is>
    // is read to its own end.
    const QString outer = xml.name().toString();
    // A depth rather than a flag, so text stays skipped until every open <rPh> has closed.
    int phonetic = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("rPh"))
                ++phonetic;
            else if (xml.name() == QLatin1String("t") && phonetic == 0)
                text += xml.readElementText();
        } else if (xml.isEndElement()) {
            if (xml.name() == QLatin1String("rPh"))
                --phonetic;
            else if (xml.name() == outer)
                break;
        }
    }
    // Escapes are undone once, over the joined runs.
    return unescapeXString(text);
}

void checked(const QXmlStreamReader& xml, const QString& part)
{
    // QXmlStreamReader reports atEnd once it meets an error, so the parsing loops stop there; this
    // turns the error into the failure of the open.
    if (xml.hasError())
        fail(QStringLiteral("%1 is damaged: %2").arg(part, xml.errorString()));
}

// The next token of a part. A part that declares a document type is no part of a workbook,
// and its entities could make text and elements the part does not hold.
void next(QXmlStreamReader& xml, const QString& part)
{
    xml.readNext();
    if (xml.tokenType() == QXmlStreamReader::DTD)
        fail(QStringLiteral("%1 holds a document type declaration, which no part of a workbook holds").arg(part));
}

// How many start tags in the bytes are named one of names (with any prefix), counted up to
// one past stopAfter without parsing them: how much a part holds is told before the slow
// work of parsing it. Comments and character data can only add to the count, and entities
// that could make elements are refused with the part.
qint64 countStartTags(const QByteArray& xml, std::initializer_list<QLatin1String> names, qint64 stopAfter)
{
    // A name ends at whitespace, at the '/' of an empty tag, or at '>'.
    const auto endsName = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '/' || c == '>'; };
    qint64 count = 0;
    const char* p = xml.constData();
    const char* const end = p + xml.size();
    // Counting stops as soon as it passes stopAfter, since stopAfter + 1 is enough for the caller
    // to see the bound passed. With stopAfter 2 and five matching tags, the result is 3 and the
    // rest of the bytes are not scanned.
    while (count <= stopAfter && p < end) {
        p = static_cast<const char*>(std::memchr(p, '<', static_cast<std::size_t>(end - p)));
        if (!p)
            break;
        // p now points past the '<', so after a skipped tag the next memchr searches on from
        // there.
        const char* name = ++p;
        if (p < end && (*p == '/' || *p == '?' || *p == '!'))
            continue;  // an end tag, a declaration or a comment
        while (p < end && !endsName(*p))
            ++p;
        // The prefix is dropped by moving name past the last colon within the tag name: "x:si"
        // counts as "si".
        for (const char* c = p; c > name; --c)
            if (c[-1] == ':') {
                name = c;
                break;
            }
        const QLatin1String local(name, p - name);
        for (const QLatin1String& n : names)
            if (local == n) {
                ++count;
                break;
            }
    }
    return count;
}

// What has been read of the workbook, held to its limits (what its parts unpack to is held to
// its bound where the package is read).
class Budget {
public:
    explicit Budget(const WorkbookLimits& limits) : limits_(limits) {}

    const WorkbookLimits& limits() const { return limits_; }

    // Cells holding a value, counted before a sheet is parsed (an upper bound) and as it is.
    qint64 cellsLeft() const { return limits_.cells - cells_; }
    void tooManyCells() const
    {
        fail(QStringLiteral("the workbook holds more than %1 cells with a value, more than this program reads")
                 .arg(limits_.cells));
    }
    void addCell()
    {
        // Incremented before the test, so the cell that brings the count to limits.cells + 1 is
        // the one refused.
        if (++cells_ > limits_.cells)
            tooManyCells();
    }
    void tooManySharedStrings() const
    {
        fail(QStringLiteral("the workbook holds more than %1 shared strings, more than this program reads")
                 .arg(limits_.sharedStrings));
    }
    void addText(const QString& text)
    {
        // A running total over every string added, shared or not, in QString units.
        text_ += text.size();
        if (text_ > limits_.textUnits)
            fail(QStringLiteral("the workbook holds more than %1 characters of text, more than this program reads")
                     .arg(limits_.textUnits));
    }
    // Refuses a part whose list (formats, worksheets, relationships) grew past the bound.
    void checkItems(qint64 count, const QString& part, const char* what) const
    {
        if (count > limits_.items)
            fail(QStringLiteral("%1 holds more than %2 %3, more than this program reads")
                     .arg(part)
                     .arg(limits_.items)
                     .arg(QLatin1String(what)));
    }

private:
    // Held by reference, so a Budget must not outlive the limits it was made from. readXlsx keeps
    // to this by building it from its own argument.
    const WorkbookLimits& limits_;
    qint64 cells_ = 0;
    qint64 text_ = 0;
};

// A part's relationships live in a _rels folder beside it: "xl/workbook.xml" gives
// "xl/_rels/workbook.xml.rels". An empty part has no slash and gives "_rels/.rels", the package's
// own relationships.
QString relationshipsPartOf(const QString& part)
{
    const qsizetype slash = part.lastIndexOf(QLatin1Char('/'));
    return part.left(slash + 1) + QStringLiteral("_rels/") + part.mid(slash + 1) + QStringLiteral(".rels");
}

struct Relationship {
    QString type;
    QString target;
};

// Walks every start element of a part, calling f with the reader on it.
template <typename F>
void forEachElement(const QByteArray& data, const QString& part, F&& f)
{
    // The callback may read further into the element; the walk carries on from wherever it leaves
    // the reader.
    QXmlStreamReader xml(data);
    while (!xml.atEnd()) {
        next(xml, part);
        if (xml.isStartElement())
            f(xml);
    }
    checked(xml, part);
}

// Returns an empty map when the part has no relationships part. Entries are keyed by Id, and a
// later duplicate Id replaces an earlier one. Targets are resolved against the part that owns
// them.
QHash<QString, Relationship> readRelationships(const ZipReader& zip, Budget& budget, const QString& part)
{
    QHash<QString, Relationship> rels;
    const QString relsPart = relationshipsPartOf(part);
    if (!zip.contains(relsPart))
        return rels;
    qint64 count = 0;
    forEachElement(zip.read(relsPart), relsPart, [&](QXmlStreamReader& xml) {
        if (xml.name() != QLatin1String("Relationship"))
            return;
        // External relationships count toward the bound too, though they are not kept.
        budget.checkItems(++count, relsPart, "relationships");
        const auto a = xml.attributes();
        if (a.value(QLatin1String("TargetMode")) != QLatin1String("External"))
            rels.insert(a.value(QLatin1String("Id")).toString(),
                        {a.value(QLatin1String("Type")).toString(),
                         zip::resolvePartName(part, a.value(QLatin1String("Target")).toString())});
    });
    return rels;
}

// Only the end of the type is compared, so any type ending in "/styles" matches "styles".
bool endsWithType(const QString& type, const char* last)
{
    return type.endsWith(QLatin1Char('/') + QLatin1String(last));
}

// A row number as the file gives it: digits only, 1 to the sheet's last row; 0 for
// anything else.
std::int32_t rowNumber(QStringView digits)
{
    // The seven-digit cap is checked before any arithmetic, so r cannot overflow. "0012" reads as
    // 12; "0" reads as 0 and is refused like bad input.
    if (digits.isEmpty() || digits.size() > 7)
        return 0;
    std::int32_t r = 0;
    for (const QChar ch : digits) {
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return 0;
        r = r * 10 + (ch.unicode() - '0');
    }
    return r <= kLastRow ? r : 0;
}

// "B12" -> (12, 2); false for anything that is no cell reference within the sheet.
bool parseReference(QStringView ref, std::int32_t& row, std::int32_t& col)
{
    qsizetype i = 0;
    std::int64_t c = 0;
    // Only ASCII letters, in either case, form the column. The value is checked at each letter, so
    // "XFD" (16384) passes and anything larger is refused at once. A leading '$' or digit means no
    // letters, and the result is false.
    while (i < ref.size() && ref[i].isLetter() && ref[i].unicode() < 128) {
        c = c * 26 + (ref[i].toUpper().unicode() - 'A' + 1);
        if (c > kLastColumn)
            return false;
        ++i;
    }
    if (i == 0)
        return false;
    const std::int32_t r = rowNumber(ref.mid(i));
    if (r == 0)
        return false;
    row = r;
    col = static_cast<std::int32_t>(c);
    return true;
}

struct Styles {
    QHash<int, QString> customFormats;
    std::vector<int> cellFormatIds;  // numFmtId of each cellXfs entry

    QString formatOfStyle(int style) const
    {
        // A style index outside cellXfs, including a negative one, gets General. So does every
        // style when the styles part is absent.
        if (style < 0 || static_cast<std::size_t>(style) >= cellFormatIds.size())
            return QStringLiteral("General");
        const int id = cellFormatIds[static_cast<std::size_t>(style)];
        // A format defined in the styles part takes precedence over the built-in code with the
        // same id.
        return customFormats.contains(id) ? customFormats.value(id) : builtInFormatCode(id);
    }
};

Styles readStyles(const ZipReader& zip, Budget& budget, const QString& part)
{
    Styles styles;
    if (part.isEmpty() || !zip.contains(part))
        return styles;
    // xf elements also appear outside cellXfs. Only those inside are cell formats, and their order
    // gives the index that a cell's s attribute names.
    bool inCellXfs = false;
    qint64 formats = 0;
    QXmlStreamReader xml(zip.read(part));
    while (!xml.atEnd()) {
        next(xml, part);
        if (xml.isStartElement()) {
            const auto a = xml.attributes();
            if (xml.name() == QLatin1String("numFmt")) {
                budget.checkItems(++formats, part, "number formats");
                const QString code = a.value(QLatin1String("formatCode")).toString();
                budget.addText(code);
                // An id that does not read as a number becomes 0. A later numFmt with the same id
                // replaces the earlier one.
                styles.customFormats.insert(a.value(QLatin1String("numFmtId")).toInt(), code);
            } else if (xml.name() == QLatin1String("cellXfs")) {
                inCellXfs = true;
            } else if (inCellXfs && xml.name() == QLatin1String("xf")) {
                // The count passed includes the entry about to be added.
                budget.checkItems(static_cast<qint64>(styles.cellFormatIds.size()) + 1, part, "cell formats");
                styles.cellFormatIds.push_back(a.value(QLatin1String("numFmtId")).toInt());
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("cellXfs")) {
            inCellXfs = false;
        }
    }
    checked(xml, part);
    return styles;
}

std::vector<QString> readSharedStrings(const ZipReader& zip, Budget& budget, const QString& part)
{
    std::vector<QString> strings;
    if (part.isEmpty() || !zip.contains(part))
        return strings;
    const QByteArray bytes = zip.read(part);
    // Counted before parsing with the bound as stopAfter, so an oversized table fails before any
    // XML work. The count, by then within the bound, sizes the reservation.
    const qint64 items = countStartTags(bytes, {QLatin1String("si")}, budget.limits().sharedStrings);
    if (items > budget.limits().sharedStrings)
        budget.tooManySharedStrings();
    strings.reserve(static_cast<std::size_t>(items));
    forEachElement(bytes, part, [&](QXmlStreamReader& xml) {
        if (xml.name() != QLatin1String("si"))
            return;
        // Checked again while parsing, because the parsed count can differ from the raw tag count.
        // Each string's position in the vector is the index that cells use.
        if (static_cast<qint64>(strings.size()) >= budget.limits().sharedStrings)
            budget.tooManySharedStrings();
        strings.push_back(stringItemText(xml));
        budget.addText(strings.back());
    });
    return strings;
}

void readSheet(const ZipReader& zip, Budget& budget, const QString& part, const std::vector<QString>& shared,
               const Styles& styles, SheetData& sheet)
{
    const QByteArray bytes = zip.read(part);
    // A cell holds its value in a <v> or an <is>: counted first, a sheet of more cells
    // than are left is refused before it is parsed.
    if (countStartTags(bytes, {QLatin1String("v"), QLatin1String("is")}, budget.cellsLeft()) > budget.cellsLeft())
        budget.tooManyCells();
    QXmlStreamReader xml(bytes);
    std::int32_t row = 0;
    std::int32_t col = 0;
    while (!xml.atEnd()) {
        next(xml, part);
        if (!xml.isStartElement())
            continue;
        const auto a = xml.attributes();
        if (xml.name() == QLatin1String("row")) {
            // Rows and cells without a reference follow the one before, within the sheet.
            const auto number = a.value(QLatin1String("r"));
            // A row without r follows the previous one. An r that is not a valid row reads as 0
            // and is refused just below.
            row = number.isEmpty() ? row + 1 : rowNumber(number);
            if (row < 1 || row > kLastRow)
                fail(QStringLiteral("%1 holds a row outside the sheet").arg(part));
            // Resetting the column makes the first unreferenced cell of a row column 1.
            col = 0;
            continue;
        }
        if (xml.name() != QLatin1String("c"))
            continue;
        // A cell without r goes right after the previous cell: after "C3" the next cell is D3, (3,
        // 4). A cell with r sets both row and column, and later cells follow it.
        std::int32_t r = row;
        std::int32_t c = col + 1;
        const auto ref = a.value(QLatin1String("r"));
        if (!ref.isEmpty() && !parseReference(ref, r, c))
            fail(QStringLiteral("%1 holds a bad cell reference").arg(part));
        // r is below 1 only when an unreferenced cell comes before any row. c passes the last
        // column only when unreferenced cells run past it.
        if (r < 1 || c > kLastColumn)
            fail(QStringLiteral("%1 holds a cell outside the sheet").arg(part));
        row = r;
        col = c;
        const QString type = a.value(QLatin1String("t")).toString();
        CellData cell;
        // A missing s attribute reads as 0 and gets style 0's format.
        cell.formatCode = styles.formatOfStyle(a.value(QLatin1String("s")).toInt());
        QString value;
        bool hasValue = false;
        // Scans the cell's children up to its end. A formula's <f> is passed over, so only the
        // cached value is kept; when both <v> and <is> appear, the later one wins.
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == QLatin1String("v")) {
                value = xml.readElementText();
                hasValue = true;
            } else if (xml.isStartElement() && xml.name() == QLatin1String("is")) {
                value = stringItemText(xml);
                hasValue = true;
            } else if (xml.isEndElement() && xml.name() == QLatin1String("c")) {
                break;
            }
        }
        // Such a cell is not stored and takes nothing from the cell bound.
        if (!hasValue)
            continue;  // a cell with a style only is empty
        bool ok = true;
        if (type == QLatin1String("s")) {
            const long long index = value.toLongLong(&ok);
            // The index must lie within the table read from the shared strings part; with no such
            // part, every index fails.
            if (!ok || index < 0 || static_cast<std::size_t>(index) >= shared.size())
                fail(QStringLiteral("%1 refers to a shared string that does not exist").arg(part));
            cell.kind = CellData::Kind::String;
            // Shared text was already counted against the text bound when it was read, so it is
            // not added again.
            cell.text = shared[static_cast<std::size_t>(index)];
        } else if (type == QLatin1String("inlineStr") || type == QLatin1String("str")) {
            cell.kind = CellData::Kind::String;
            // Inline strings were already unescaped by stringItemText. A str value comes from <v>,
            // so it is unescaped here.
            cell.text = type == QLatin1String("str") ? unescapeXString(value) : value;
            budget.addText(cell.text);
        } else if (type == QLatin1String("b")) {
            cell.kind = CellData::Kind::Boolean;
            // Only "1", after trimming, is true; "true" or any other text reads as false.
            cell.number = value.trimmed() == QLatin1String("1") ? 1.0 : 0.0;
        } else if (type == QLatin1String("e")) {
            cell.kind = CellData::Kind::Error;
            cell.text = value.trimmed();
            budget.addText(cell.text);
        } else {
            // The file format has no infinities and no "not a number".
            cell.number = value.trimmed().toDouble(&ok);
            // Covers both text that does not parse and a result that is infinite or not a number.
            if (!ok || !std::isfinite(cell.number))
                fail(QStringLiteral("%1 holds a number that cannot be read").arg(part));
        }
        // A cell repeated at the same reference replaces the earlier one and is counted only once.
        const auto [at, added] = sheet.cells.insert_or_assign({r, c}, std::move(cell));
        if (added)
            budget.addCell();
    }
    checked(xml, part);
}

}  // namespace

QString builtInFormatCode(int id)
{
    // Ids not listed here give General. Custom codes from the styles part take precedence over
    // these through formatOfStyle.
    switch (id) {
    case 1: return QStringLiteral("0");
    case 2: return QStringLiteral("0.00");
    case 3: return QStringLiteral("#,##0");
    case 4: return QStringLiteral("#,##0.00");
    case 5: return QStringLiteral("\"$\"#,##0_);\\(\"$\"#,##0\\)");
    case 6: return QStringLiteral("\"$\"#,##0_);[Red]\\(\"$\"#,##0\\)");
    case 7: return QStringLiteral("\"$\"#,##0.00_);\\(\"$\"#,##0.00\\)");
    case 8: return QStringLiteral("\"$\"#,##0.00_);[Red]\\(\"$\"#,##0.00\\)");
    case 9: return QStringLiteral("0%");
    case 10: return QStringLiteral("0.00%");
    case 11: return QStringLiteral("0.00E+00");
    case 12: return QStringLiteral("# ?/?");
    case 13: return QStringLiteral("# ?\?/?\?");
    case 14: return QStringLiteral("m/d/yyyy");
    case 15: return QStringLiteral("d-mmm-yy");
    case 16: return QStringLiteral("d-mmm");
    case 17: return QStringLiteral("mmm-yy");
    case 18: return QStringLiteral("h:mm AM/PM");
    case 19: return QStringLiteral("h:mm:ss AM/PM");
    case 20: return QStringLiteral("h:mm");
    case 21: return QStringLiteral("h:mm:ss");
    case 22: return QStringLiteral("m/d/yyyy h:mm");
    case 37: return QStringLiteral("#,##0 ;(#,##0)");
    case 38: return QStringLiteral("#,##0 ;[Red](#,##0)");
    case 39: return QStringLiteral("#,##0.00;(#,##0.00)");
    case 40: return QStringLiteral("#,##0.00;[Red](#,##0.00)");
    case 41: return QStringLiteral("_(* #,##0_);_(* \\(#,##0\\);_(* \"-\"_);_(@_)");
    case 42: return QStringLiteral("_(\"$\"* #,##0_);_(\"$\"* \\(#,##0\\);_(\"$\"* \"-\"_);_(@_)");
    case 43: return QStringLiteral("_(* #,##0.00_);_(* \\(#,##0.00\\);_(* \"-\"??_);_(@_)");
    case 44: return QStringLiteral("_(\"$\"* #,##0.00_);_(\"$\"* \\(#,##0.00\\);_(\"$\"* \"-\"??_);_(@_)");
    case 45: return QStringLiteral("mm:ss");
    case 46: return QStringLiteral("[h]:mm:ss");
    case 47: return QStringLiteral("mm:ss.0");
    case 48: return QStringLiteral("##0.0E+0");
    case 49: return QStringLiteral("@");
    default: return QStringLiteral("General");
    }
}

WorkbookData readXlsx(const QString& path, const WorkbookLimits& limits)
{
    // A regular file of bounded size only, never a pipe or a device.
    const files::ReadResult read = files::readRegularFile(path);
    // read.bytes tests false when the file could not be read or was refused, and read.reason says
    // why.
    if (!read.bytes)
        fail(QStringLiteral("the workbook cannot be opened: %1").arg(read.reason));
    std::unique_ptr<ZipReader> zip;
    // A package the zip reader refuses when opening becomes an ExcelError that names the file.
    try {
        // What the parts read unpack to counts against one bound, at the package's reading.
        zip = std::make_unique<ZipReader>(*read.bytes, ZipReader::kDefaultMaxPartSize, limits.xmlBytes);
    } catch (const ZipError& e) {
        fail(QStringLiteral("\"%1\" is not a workbook this program can read: %2").arg(path, e.description()));
    }
    // One budget for the whole workbook, so cells and text from every sheet count together.
    Budget budget(limits);
    try {
        QString workbookPart = QStringLiteral("xl/workbook.xml");
        // The package relationships, read for the empty part name, may name the workbook part. The
        // last officeDocument relationship wins, and the usual name is kept when there is none.
        for (const Relationship& rel : readRelationships(*zip, budget, QString()))
            if (endsWithType(rel.type, "officeDocument"))
                workbookPart = rel.target;
        if (!zip->contains(workbookPart))
            fail(QStringLiteral("\"%1\" holds no workbook").arg(path));

        // These relationships give the styles and shared strings parts here and each sheet's part
        // below. A missing styles or strings relationship leaves the name empty, and its reader
        // then returns defaults.
        const auto rels = readRelationships(*zip, budget, workbookPart);
        QString stylesPart, stringsPart;
        for (const Relationship& rel : rels) {
            if (endsWithType(rel.type, "styles"))
                stylesPart = rel.target;
            else if (endsWithType(rel.type, "sharedStrings"))
                stringsPart = rel.target;
        }
        // Both are read before any sheet, because readSheet resolves each cell's format and string
        // index against them.
        const Styles styles = readStyles(*zip, budget, stylesPart);
        const std::vector<QString> shared = readSharedStrings(*zip, budget, stringsPart);

        WorkbookData book;
        std::vector<std::pair<QString, QString>> sheets;  // name, part
        forEachElement(zip->read(workbookPart), workbookPart, [&](QXmlStreamReader& xml) {
            const auto a = xml.attributes();
            if (xml.name() == QLatin1String("workbookPr")) {
                const auto v = a.value(QLatin1String("date1904"));
                book.date1904 = v == QLatin1String("1") || v == QLatin1String("true");
            } else if (xml.name() == QLatin1String("sheet")) {
                QString id;
                // The relationship id is matched by local name, whatever namespace prefix it
                // carries.
                for (const auto& attr : a)
                    if (attr.name() == QLatin1String("id"))
                        id = attr.value().toString();
                // A sheet whose id resolves to no relationship is skipped rather than refused.
                const auto rel = rels.constFind(id);
                // Chart sheets are sheets but not worksheets.
                if (rel != rels.constEnd() && endsWithType(rel->type, "worksheet")) {
                    budget.checkItems(static_cast<qint64>(sheets.size()) + 1, workbookPart, "worksheets");
                    sheets.emplace_back(a.value(QLatin1String("name")).toString(), rel->target);
                }
            }
        });
        // Sheets are read only after the whole workbook part has been walked, so they keep the
        // workbook's order and their number is bounded before any is parsed.
        for (const auto& [name, part] : sheets) {
            SheetData sheet;
            sheet.name = name;
            if (!zip->contains(part))
                fail(QStringLiteral("the sheet \"%1\" is missing from the file").arg(name));
            readSheet(*zip, budget, part, shared, styles, sheet);
            book.worksheets.push_back(std::move(sheet));
        }
        return book;
    } catch (const ZipError& e) {
        // Any ZipError raised while reading a part, after the package has opened, leaves as an
        // ExcelError carrying its description.
        fail(e.description());
    }
}

}  // namespace tovu::platform::excel
