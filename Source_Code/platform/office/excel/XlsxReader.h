#pragma once
// Reads the cells of an .xlsx workbook: the worksheets in workbook order with their names,
// and per cell its stored value (number, shared or inline string, Boolean, error) and the
// number format its style gives it. Formulas are not evaluated: a formula cell holds the
// value the file cached for it. Chart sheets and other parts are not read.

#include <QString>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace tovu::platform::excel {

// The last row and column of a worksheet.
inline constexpr std::int32_t kLastRow = 1048576;
inline constexpr std::int32_t kLastColumn = 16384;

struct CellData {
    enum class Kind { Number, String, Boolean, Error };
    Kind kind = Kind::Number;
    double number = 0.0;   // Number; Boolean as 0 or 1
    QString text;          // String; Error as its text ("#DIV/0!")
    QString formatCode;    // the number format of the cell's style ("General" when none)
};

struct SheetData {
    QString name;
    // Keyed by (row, column), both 1-based.
    std::map<std::pair<std::int32_t, std::int32_t>, CellData> cells;
};

struct WorkbookData {
    bool date1904 = false;
    std::vector<SheetData> worksheets;
};

// What the reader holds of one workbook at most: a file of a few hundred kilobytes can
// unpack to gigabytes of XML and millions of cells. A workbook beyond any of these is
// refused whole, with the bound it passed named, before it is parsed where that can be
// told (the unpacked sizes, the cells and the shared strings are counted first).
struct WorkbookLimits {
    // The parts read (relationships, workbook, styles, shared strings, worksheets), unpacked,
    // together.
    qint64 xmlBytes = 64LL * 1024 * 1024;
    // Cells holding a value, in all worksheets together: the rows of a whole column.
    qint64 cells = 1LL << 20;
    qint64 sharedStrings = 1LL << 20;
    // The text of the shared strings, the strings stored in cells and the number formats,
    // in UTF-16 units.
    qint64 textUnits = 16LL << 20;
    // Cell formats, number formats, worksheets and the relationships of a part, each.
    qint64 items = 65536;
};

// Throws ExcelError when the file cannot be read, is not a workbook or passes a limit.
WorkbookData readXlsx(const QString& path, const WorkbookLimits& limits = {});

// The code of a built-in number format by its id (General for unknown ids).
QString builtInFormatCode(int id);

}  // namespace tovu::platform::excel
