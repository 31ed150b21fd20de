// A workbook opened as Workbooks.Open opens it, its worksheets found by number and by
// name, and its cells read through ranges: each stored cell's value and shown text, and
// the empty cells beside it.
#include "fuzz/FuzzTargets.h"
#include "fuzz/FuzzSupport.h"

#include "platform/office/excel/ExcelError.h"
#include "platform/office/excel/Workbook.h"
#include "platform/office/excel/XlsxReader.h"

#include <utility>
#include <vector>

namespace tovu::fuzz {

using namespace platform::excel;
using platform::automation::Variant;

namespace {

constexpr std::size_t kCellsRead = 4096;  // per sheet: enough to reach every kind of cell

} // namespace

FuzzOutcome fuzzXlsx(const std::uint8_t* data, std::size_t size)
{
    const QString path = scratchFile("book.xlsx", bytesOf(data, size));
    WorkbookData read;
    try {
        read = readXlsx(path);
    } catch (const ExcelError&) {
        return {"refused", {}};
    }
    std::vector<std::vector<std::pair<std::int32_t, std::int32_t>>> stored;
    std::vector<QString> names;
    for (const SheetData& sheet : read.worksheets) {
        names.push_back(sheet.name);
        auto& cells = stored.emplace_back();
        for (const auto& [at, cell] : sheet.cells) {
            if (at.first < 1 || at.first > kLastRow || at.second < 1 || at.second > kLastColumn)
                return {"", "a cell read at (" + std::to_string(at.first) + ", " + std::to_string(at.second) + ")"};
            if (cells.size() < kCellsRead)
                cells.push_back(at);
        }
    }
    Workbook book(path, std::move(read));
    if (book.worksheetCount() != static_cast<int>(names.size()))
        return {"", "the workbook shows another number of worksheets than were read"};
    for (int i = 1; i <= book.worksheetCount(); ++i) {
        const auto sheet = book.worksheet(Variant(std::int32_t(i)));
        // By name, a sheet of that name answers: the first of several that share it.
        const auto named = book.worksheet(Variant(names[static_cast<std::size_t>(i - 1)]));
        if (named->name().compare(sheet->name(), Qt::CaseInsensitive) != 0)
            return {"", "the worksheet named \"" + text(sheet->name()) + "\" answers as \"" + text(named->name()) + "\""};
        for (const auto& [row, column] : stored[static_cast<std::size_t>(i - 1)]) {
            const Range cell = sheet->cells(row, column);
            if (cell.value().isEmpty())
                return {"", "the stored cell (" + std::to_string(row) + ", " + std::to_string(column) + ") reads empty"};
            (void)cell.text();
            if (column < kLastColumn) {
                const Range beside = sheet->cells(row, column + 1);
                (void)beside.value();
                (void)beside.text();
            }
        }
    }
    return {"read", {}};
}

} // namespace tovu::fuzz
