/*
 * Exposes the parsed workbook data through automation-style objects. Workbook wraps the
 * WorkbookData in a shared, read-only block and makes one Worksheet per sheet. Worksheet::cells
 * hands out Range objects that share that block and point at one cell. A Range finds its cell
 * once, when it is made, and turns it into a Variant or into its displayed text; numbers go
 * through the cell's NumberFormat to become dates, currency amounts or doubles. Worksheets.Item
 * and Close fail with ExcelError once the workbook is closed.
 */
#include "platform/office/excel/Workbook.h"

#include "platform/office/excel/ExcelError.h"
#include "platform/office/excel/NumberFormat.h"

namespace tovu::platform::excel {

namespace {

// 1 January 100, the first day an automation date holds.
constexpr double kFirstAutomationDay = -657434.0;

// The value a cell holding an error shows as an Error value, by its text.
std::int32_t errorCodeOf(const QString& text)
{
    static const std::pair<const char*, std::int32_t> codes[] = {
        {"#NULL!", 2000}, {"#DIV/0!", 2007}, {"#VALUE!", 2015}, {"#REF!", 2023},
        {"#NAME?", 2029}, {"#NUM!", 2036},   {"#N/A", 2042},
    };
    for (const auto& [name, code] : codes)
        if (text == QLatin1String(name))
            return code;
    // Any text not in the table gets 2015, the same code as "#VALUE!".
    return 2015;
}

}  // namespace

// The cell is looked up once. cell_ points into the sheet's map, which does not change because the
// data is held const and book_ keeps it alive. A cell the file did not store leaves cell_ null.
Range::Range(std::shared_ptr<const WorkbookData> book, const SheetData* sheet, std::int32_t row, std::int32_t column)
    : book_(std::move(book))
{
    const auto found = sheet->cells.find({row, column});
    if (found != sheet->cells.end())
        cell_ = &found->second;
}

automation::Variant Range::value() const
{
    // An empty cell gives an empty Variant here, and an empty string from text().
    if (!cell_)
        return {};
    switch (cell_->kind) {
    case CellData::Kind::String:
        return automation::Variant(cell_->text);
    case CellData::Kind::Boolean:
        // Booleans are stored in number as 0 or 1.
        return automation::Variant(cell_->number != 0.0);
    case CellData::Kind::Error:
        return automation::Variant(automation::ErrorValue{errorCodeOf(cell_->text)});
    case CellData::Kind::Number:
        break;
    }
    // Only numbers consult the format: a date format gives a Date, a currency format a Currency,
    // and anything else a Double.
    const NumberFormat format(cell_->formatCode);
    if (format.isDate()) {
        // A time alone is a time of day 0 in either date system, not one of 1 January 1904.
        const double serial = cell_->number;
        // Example: 0.75 under "h:mm" becomes Date 0.75 whether or not the workbook uses the 1904
        // system.
        if (format.isTimeOnly() && serial >= 0.0 && serial < 1.0)
            return automation::Variant(automation::Date{serial});
        // A serial outside the years 100 to 9999 is a number, not a date.
        const double days = automationDateOfSerial(serial, book_->date1904);
        // The upper bound is one past the 1900-system serial of 31 December 9999, so times on that
        // day are still accepted.
        if (days >= kFirstAutomationDay && days < lastSerialDay(false) + 1.0)
            return automation::Variant(automation::Date{days});
    }
    // A date serial outside those years falls through to the checks below.
    if (format.isCurrency()) {
        try {
            return automation::Variant(automation::Currency::fromDouble(cell_->number));
        } catch (const automation::AutomationError&) {
            // Too large for a currency amount: the number as it is.
        }
    }
    return automation::Variant(cell_->number);
}

QString Range::text() const
{
    if (!cell_)
        return {};
    switch (cell_->kind) {
    case CellData::Kind::String:
        // String cells are shown through the format's text section, and this can throw ExcelError.
        return NumberFormat(cell_->formatCode).formatText(cell_->text);
    case CellData::Kind::Boolean:
        return cell_->number != 0.0 ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case CellData::Kind::Error:
        return cell_->text;
    case CellData::Kind::Number:
        break;
    }
    // Numbers, dates included, are formatted with the workbook's date system.
    return NumberFormat(cell_->formatCode).format(cell_->number, book_->date1904);
}

QString Worksheet::name() const { return book_->worksheets[index_].name; }

void Worksheet::activate() { active_ = true; }

Range Worksheet::cells(std::int32_t row, std::int32_t column) const
{
    // Rows and columns are 1-based. (0, 1) or (1, 16385) throws rather than giving an empty Range.
    if (row < 1 || row > kLastRow || column < 1 || column > kLastColumn)
        throw ExcelError(QStringLiteral("Worksheet.Cells"), QStringLiteral("there is no cell (%1, %2)").arg(row).arg(column));
    return Range(book_, &book_->worksheets[index_], row, column);
}

Workbook::Workbook(QString fullName, WorkbookData data)
    : fullName_(std::move(fullName)), data_(std::make_shared<const WorkbookData>(std::move(data)))
{
    // Worksheets are made once, here, in the data's order, so worksheet() returns the same object
    // on each call.
    for (std::size_t i = 0; i < data_->worksheets.size(); ++i)
        sheets_.push_back(std::make_shared<Worksheet>(data_, i));
}

void Workbook::checkOpen(const QString& operation) const
{
    if (closed_)
        throw ExcelError(operation, QStringLiteral("the workbook is closed"));
}

int Workbook::worksheetCount() const { return static_cast<int>(sheets_.size()); }

std::shared_ptr<Worksheet> Workbook::worksheet(const automation::Variant& index)
{
    const QString op = QStringLiteral("Worksheets.Item");
    checkOpen(op);
    // A name matches case-insensitively, and the first sheet with that name is returned.
    if (index.isString()) {
        const QString name = index.toString();
        for (const auto& sheet : sheets_)
            if (sheet->name().compare(name, Qt::CaseInsensitive) == 0)
                return sheet;
        throw ExcelError(op, QStringLiteral("there is no worksheet \"%1\"").arg(name));
    }
    switch (index.type()) {
    case automation::VarType::Integer:
    case automation::VarType::Long:
    case automation::VarType::Single:
    case automation::VarType::Double: {
        const double n = index.toDouble();
        // A number that is not whole is truncated after the range check. With three sheets, 2.7
        // gives the second sheet, while 0.5 is refused.
        if (n >= 1 && n <= static_cast<double>(sheets_.size()))
            return sheets_[static_cast<std::size_t>(n) - 1];
        throw ExcelError(op, QStringLiteral("there is no worksheet %1").arg(n));
    }
    default:
        throw ExcelError(op, QStringLiteral("a worksheet is named by a text or a number"));
    }
}

// The argument is ignored. Closing twice throws, because checkOpen runs before closed_ is set.
void Workbook::close(std::optional<bool>)
{
    checkOpen(QStringLiteral("Workbook.Close"));
    closed_ = true;
}

}  // namespace tovu::platform::excel
