// Small .xlsx workbooks for tests, written part by part as a spreadsheet program writes them
// (prefixed namespaces, relationships, shared strings, styles), so that the reader is tried
// on the package's own structure rather than on a shape of our choosing.
#pragma once

#include "platform/zip/ZipArchive.h"
#include "support/RepeatedPart.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <map>
#include <vector>

namespace tovu::testing {

// Collects sheets, cells, number formats and shared strings in memory, and package() turns them
// into zip parts on demand. Calls can come in any order, as long as a sheet is started before its
// cells. Style indexes from format() and builtInFormat() point into cellXfs, where index 0 is
// always General.
class XlsxWriter {
public:
    // Starts a worksheet; the cells that follow go into it.
    XlsxWriter& sheet(const QString& name)
    {
        // cell() and rawRow() always write into the last sheet, so the cells that follow land
        // here, and one sheet must be started before any cell.
        sheets_.push_back({name, false, {}});
        return *this;
    }
    // A chart sheet: a sheet of the workbook that is no worksheet.
    XlsxWriter& chartSheet(const QString& name)
    {
        // Cells written while a chart sheet is last are kept but never written out, because
        // package() gives a chart sheet an empty body.
        sheets_.push_back({name, true, {}});
        return *this;
    }
    // The style index of a cell format with this number format code (a custom one).
    int format(const QString& code)
    {
        // Custom number format ids start at 164 and count up in call order. The first call gets id
        // 164 and style index 1, because cellFormats_ already holds General.
        const int id = 164 + static_cast<int>(customFormats_.size());
        customFormats_.push_back({id, code});
        cellFormats_.push_back(id);
        return static_cast<int>(cellFormats_.size()) - 1;
    }
    // The style index of a cell format with a built-in number format.
    int builtInFormat(int id)
    {
        // The id is not checked, and each call adds a new cell format, so two calls with the same
        // id give two style indexes.
        cellFormats_.push_back(id);
        return static_cast<int>(cellFormats_.size()) - 1;
    }
    XlsxWriter& date1904()
    {
        // Sets date1904 on workbookPr, which makes a reader count date serials from the 1904
        // epoch.
        date1904_ = true;
        return *this;
    }

    XlsxWriter& number(const QString& ref, const QString& value, int style = 0)
    {
        // The value goes in unescaped and without a type attribute, so it is read as a number. A
        // style of 0 leaves out the s attribute.
        return cell(ref, {}, style, QStringLiteral("<x:v>%1</x:v>").arg(value));
    }
    XlsxWriter& shared(const QString& ref, const QString& text, int style = 0)
    {
        // Each call adds a new shared string item, even for a text already in the table;
        // sharedAgain() reuses an existing item instead.
        return sharedRich(ref, QStringLiteral("<x:t xml:space=\"preserve\">%1</x:t>").arg(escaped(text)), style);
    }
    // A cell showing the shared string item of that number again.
    XlsxWriter& sharedAgain(const QString& ref, int item)
    {
        // Adds no item, does not check the index against the table, and always gives the cell
        // style 0.
        return cell(ref, QStringLiteral("s"), 0, QStringLiteral("<x:v>%1</x:v>").arg(item));
    }
    // A shared string item given as its XML (runs, phonetic runs).
    XlsxWriter& sharedRich(const QString& ref, const QString& itemXml, int style = 0)
    {
        // Items are numbered by their place in strings_, starting at 0. itemXml goes in as given,
        // unescaped.
        strings_ << itemXml;
        return cell(ref, QStringLiteral("s"), style, QStringLiteral("<x:v>%1</x:v>").arg(strings_.size() - 1));
    }
    XlsxWriter& inlineString(const QString& ref, const QString& text)
    {
        // The text lives in the cell itself, not in the shared string table.
        return cell(ref, QStringLiteral("inlineStr"), 0,
                    QStringLiteral("<x:is><x:t>%1</x:t></x:is>").arg(escaped(text)));
    }
    XlsxWriter& formulaString(const QString& ref, const QString& formula, const QString& cached)
    {
        // Both the formula and the cached result are escaped, so a formula with < or & still gives
        // well-formed XML.
        return cell(ref, QStringLiteral("str"), 0,
                    QStringLiteral("<x:f>%1</x:f><x:v>%2</x:v>").arg(escaped(formula), escaped(cached)));
    }
    XlsxWriter& boolean(const QString& ref, bool value)
    {
        return cell(ref, QStringLiteral("b"), 0, QStringLiteral("<x:v>%1</x:v>").arg(value ? 1 : 0));
    }
    XlsxWriter& error(const QString& ref, const QString& text)
    {
        // Every error cell carries the formula 1/0, with the error text (such as #DIV/0!) as its
        // cached value, unescaped.
        return cell(ref, QStringLiteral("e"), 0, QStringLiteral("<x:f>1/0</x:f><x:v>%1</x:v>").arg(text));
    }
    // A cell with a style and no value, as a formatted empty cell is stored.
    XlsxWriter& styledEmpty(const QString& ref, int style) { return cell(ref, {}, style, {}); }
    // Raw row XML, for rows and cells written without references.
    XlsxWriter& rawRow(int row, const QString& xml)
    {
        // Row 0 holds XML that is emitted ahead of all numbered rows, with no row element around
        // it. For any other row, the XML is appended after the cells already in that row.
        sheets_.back().rows[row] += xml;
        return *this;
    }

    // Builds the whole package from the state collected so far without changing the builder, so it
    // can be called again after more cells are added.
    QByteArray package() const
    {
        const QString main = QStringLiteral("http://schemas.openxmlformats.org/spreadsheetml/2006/main");
        const QString rel = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
        const QString pkg = QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships");
        platform::zip::ZipWriter zip;
        QString types = QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
            "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
            "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
            "<Default Extension=\"xml\" ContentType=\"application/xml\"/></Types>");
        // Only Default content types by extension are declared, with no Override for any part.
        zip.add(QStringLiteral("[Content_Types].xml"), types.toUtf8());
        zip.add(QStringLiteral("_rels/.rels"),
                QStringLiteral("<?xml version=\"1.0\"?><Relationships xmlns=\"%1\"><Relationship Id=\"rId1\" "
                               "Type=\"%2/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>")
                    .arg(pkg, rel)
                    .toUtf8());
        // Sheet i (counted from 0) becomes sheetId i+1, with relationship rId(i+1) and part
        // sheet(i+1).xml under chartsheets or worksheets. Styles and shared strings then take the
        // next two relationship ids.
        QString sheetList, rels;
        for (std::size_t i = 0; i < sheets_.size(); ++i) {
            const Sheet& s = sheets_[i];
            const QString id = QStringLiteral("rId%1").arg(i + 1);
            const QString part = s.chart ? QStringLiteral("chartsheets/sheet%1.xml").arg(i + 1)
                                         : QStringLiteral("worksheets/sheet%1.xml").arg(i + 1);
            sheetList += QStringLiteral("<x:sheet name=\"%1\" sheetId=\"%2\" r:id=\"%3\"/>").arg(escaped(s.name)).arg(i + 1).arg(id);
            rels += QStringLiteral("<Relationship Id=\"%1\" Type=\"%2/%3\" Target=\"%4\"/>")
                        .arg(id, rel, s.chart ? QStringLiteral("chartsheet") : QStringLiteral("worksheet"), part);
            QString body;
            if (s.chart) {
                body = QStringLiteral("<x:chartsheet xmlns:x=\"%1\"><x:sheetViews/></x:chartsheet>").arg(main);
            } else {
                QString rows;
                // std::map keeps rows in ascending order, so row 0 (raw XML) comes first and
                // numbered rows follow sorted, whatever order they were written in. Within a row,
                // cells keep their call order.
                for (const auto& [row, cells] : s.rows)
                    rows += row > 0 ? QStringLiteral("<x:row r=\"%1\">%2</x:row>").arg(row).arg(cells)
                                    : cells;  // raw rows without a reference
                // The dimension is always A1, whatever range the cells cover.
                body = QStringLiteral("<x:worksheet xmlns:x=\"%1\" xmlns:r=\"%2\"><x:dimension ref=\"A1\"/>"
                                      "<x:sheetData>%3</x:sheetData></x:worksheet>")
                           .arg(main, rel, rows);
            }
            zip.add(QStringLiteral("xl/") + part, (QStringLiteral("<?xml version=\"1.0\"?>") + body).toUtf8());
        }
        const std::size_t n = sheets_.size();
        rels += QStringLiteral("<Relationship Id=\"rId%1\" Type=\"%2/styles\" Target=\"styles.xml\"/>").arg(n + 1).arg(rel);
        // This target is an absolute path from the package root, while the other targets are
        // relative to xl/.
        rels += QStringLiteral("<Relationship Id=\"rId%1\" Type=\"%2/sharedStrings\" Target=\"/xl/sharedStrings.xml\"/>")
                    .arg(n + 2)
                    .arg(rel);
        zip.add(QStringLiteral("xl/workbook.xml"),
                QStringLiteral("<?xml version=\"1.0\"?><x:workbook xmlns:x=\"%1\" xmlns:r=\"%2\">"
                               "<x:workbookPr%3/><x:sheets>%4</x:sheets></x:workbook>")
                    .arg(main, rel, date1904_ ? QStringLiteral(" date1904=\"1\"") : QString(), sheetList)
                    .toUtf8());
        zip.add(QStringLiteral("xl/_rels/workbook.xml.rels"),
                QStringLiteral("<?xml version=\"1.0\"?><Relationships xmlns=\"%1\">%2</Relationships>").arg(pkg, rels).toUtf8());
        // styles.xml and sharedStrings.xml are written even when nothing was added to them;
        // numFmts is then empty with count 0.
        QString formats, xfs;
        for (const auto& [id, code] : customFormats_)
            formats += QStringLiteral("<x:numFmt numFmtId=\"%1\" formatCode=\"%2\"/>").arg(id).arg(escaped(code));
        // Each cell format sets only its number format; font, fill and border always point at the
        // first entry.
        for (int id : cellFormats_)
            xfs += QStringLiteral("<x:xf numFmtId=\"%1\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>").arg(id);
        zip.add(QStringLiteral("xl/styles.xml"),
                QStringLiteral("<?xml version=\"1.0\"?><x:styleSheet xmlns:x=\"%1\"><x:numFmts count=\"%2\">%3</x:numFmts>"
                               "<x:cellStyleXfs count=\"1\"><x:xf numFmtId=\"0\"/></x:cellStyleXfs>"
                               "<x:cellXfs count=\"%4\">%5</x:cellXfs></x:styleSheet>")
                    .arg(main)
                    .arg(customFormats_.size())
                    .arg(formats)
                    .arg(cellFormats_.size())
                    .arg(xfs)
                    .toUtf8());
        QString items;
        for (const QString& s : strings_)
            items += QStringLiteral("<x:si>%1</x:si>").arg(s);
        zip.add(QStringLiteral("xl/sharedStrings.xml"),
                QStringLiteral("<?xml version=\"1.0\"?><x:sst xmlns:x=\"%1\" count=\"%2\">%3</x:sst>")
                    .arg(main)
                    .arg(strings_.size())
                    .arg(items)
                    .toUtf8());
        return zip.finish();
    }

    void save(const QString& path) const
    {
        QFile file(path);
        // Throws when the file cannot be opened or the write reports an error.
        if (!file.open(QIODevice::WriteOnly) || file.write(package()) < 0)
            throw std::runtime_error("the test workbook cannot be written");
    }

    // Qt's toHtmlEscaped replaces &, <, > and the double quote, so the result fits both element
    // text and double-quoted attribute values.
    static QString escaped(const QString& text) { return text.toHtmlEscaped(); }

private:
    // rows maps a row number to the concatenated XML of that row's cells.
    struct Sheet {
        QString name;
        bool chart;
        std::map<int, QString> rows;
    };
    std::vector<Sheet> sheets_;
    QStringList strings_;
    std::vector<std::pair<int, QString>> customFormats_;
    // Holds the numFmtId of each cell format; a format's index in this vector is the style index a
    // cell uses.
    std::vector<int> cellFormats_{0};  // style 0: General
    bool date1904_ = false;

    XlsxWriter& cell(const QString& ref, const QString& type, int style, const QString& inner)
    {
        // The row number is made from all digits of the reference read in order, so "B12" gives 12
        // and "AA3" gives 3. A reference without digits gives row 0 and lands among the raw rows.
        int row = 0;
        for (QChar c : ref)
            if (c.isDigit())
                row = row * 10 + c.digitValue();
        // Attributes come in the order r, then s only for a nonzero style, then t only when a type
        // is given. For example, ref "C2" with style 1 and type "s" gives r="C2" s="1" t="s".
        QString attrs = QStringLiteral(" r=\"%1\"").arg(ref);
        if (style)
            attrs += QStringLiteral(" s=\"%1\"").arg(style);
        if (!type.isEmpty())
            attrs += QStringLiteral(" t=\"%1\"").arg(type);
        // An empty inner gives a self-closing element, which is how styledEmpty() stores a cell
        // without a value.
        sheets_.back().rows[row] += inner.isEmpty() ? QStringLiteral("<x:c%1/>").arg(attrs)
                                                    : QStringLiteral("<x:c%1>%2</x:c>").arg(attrs, inner);
        return *this;
    }
};

// A worksheet part of `cells` cells holding the number 1, in the fewest bytes a cell takes:
// full rows of 16384 cells without references, then what is left in one more row. Millions
// of cells pack into a few hundred kilobytes.
inline platform::zip::CompressedPart worksheetOfCells(qint64 cells)
{
    // 16384 is the number of columns in a worksheet, so each full row fills every column.
    constexpr qint64 kRow = 16384;
    const QByteArray cell = "<c><v>1</v></c>";
    // Example: 40000 cells give 2 full rows (32768 cells) and a last row of 7232. A multiple of
    // 16384 adds no last row, and 0 cells leave sheetData empty. The cells carry no r attribute,
    // and the part uses a default namespace, not a prefix.
    return repeatedPart("<?xml version=\"1.0\"?><worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                        "<sheetData>",
                        "<row>" + cell.repeated(kRow) + "</row>", cells / kRow,
                        (cells % kRow ? "<row>" + cell.repeated(cells % kRow) + "</row>" : QByteArray()) +
                            "</sheetData></worksheet>");
}

}  // namespace tovu::testing
