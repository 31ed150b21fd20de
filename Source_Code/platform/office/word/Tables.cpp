/*
 * Table is a handle holding the state and an object number, and every call looks the object up
 * again through the model, so a table that is gone throws rather than leaving a stale reference.
 * Reads go through look(), which accepts any table, including one kept whole. Changes go through
 * get(), which accepts only a table it can change and throws otherwise. Each public call first
 * registers itself with state_->enter, and each change ends with touch(). Tables numbers tables by
 * scanning the main text afresh on every call, so numbers follow the current text order.
 */
#include "platform/office/word/Tables.h"

#include "platform/office/word/Shapes.h"

namespace tovu::platform::word {

namespace {

// The tables of the main text in text order (position, object), those kept whole among them.
std::vector<std::pair<int, int>> tablePositions(const DocumentState& state)
{
    // Linear in the length of the main text; count and item each repeat the scan.
    std::vector<std::pair<int, int>> out;
    const Story& body = state.model->body;
    for (int i = 0; i < body.length(); ++i)
        if (body.at(i).ch == kObjectChar && state.model->tableAt(body.at(i).object))
            out.emplace_back(i, body.at(i).object);
    return out;
}

void checkCell(const TableModel& t, int row, int column, const char* operation)
{
    // Bounds are 1-based and inclusive: on a 3 x 2 table, (3,2) passes while (0,1) and (4,1)
    // throw.
    if (row < 1 || row > t.rows || column < 1 || column > t.columns)
        throw WordError(QLatin1String(operation), QStringLiteral("the requested member of the collection does not exist"));
}

}  // namespace

const TableModel& Table::look() const
{
    const TableModel* t = state_->model->tableAt(object_);
    if (!t)
        throw WordError(QStringLiteral("Table"), QStringLiteral("the table no longer exists"));
    return *t;
}

// A table kept whole (its cells hold pictures, links, fields, merged cells ...) is read, never
// changed: what it holds would be lost, so a change is refused and the table stays as it was.
TableModel& Table::get(const char* operation) const
{
    // Null here means either that the table is gone or that it is kept whole. Calling look() below
    // separates the two cases, because it throws its own error when the table is gone.
    auto* t = state_->model->objectAs<TableModel>(object_);
    if (t)
        return *t;
    look();  // gone altogether
    throw WordError(QLatin1String(operation),
                    QStringLiteral("the table holds pictures, links, fields or merged cells that cannot be changed here; "
                                   "it is kept as the file has it"));
}

TableCell& Table::cell(int row, int column, const char* operation) const
{
    TableModel& t = get(operation);
    checkCell(t, row, column, operation);
    // Converts Word's 1-based numbering to the model's 0-based cells.
    return t.cell(row - 1, column - 1);
}

int Table::rows() const { state_->enter(QStringLiteral("Table.Rows")); return look().rows; }
int Table::columns() const { state_->enter(QStringLiteral("Table.Columns")); return look().columns; }

QString Table::cellText(int row, int column) const
{
    state_->enter(QStringLiteral("Table.Cell"), QStringLiteral("%1,%2").arg(row).arg(column));
    const TableModel& t = look();
    checkCell(t, row, column, "Table.Cell");
    return t.cell(row - 1, column - 1).text;
}

void Table::setCellText(int row, int column, const QString& text)
{
    state_->enter(QStringLiteral("Table.SetCellText"), QStringLiteral("%1,%2").arg(row).arg(column));
    QString clean = text;
    // CR LF is replaced before a lone LF, so "a\r\nb" becomes "a\rb" with one mark rather than
    // two.
    clean.replace(QStringLiteral("\r\n"), QStringLiteral("\r")).replace(u'\n', u'\r');
    cell(row, column, "Table.SetCellText").text = clean;
    state_->touch();
}

void Table::setCellShading(int row, int column, std::int32_t color)
{
    state_->enter(QStringLiteral("Table.SetCellShading"), QStringLiteral("%1,%2").arg(row).arg(column));
    cell(row, column, "Table.SetCellShading").shading = color;
    state_->touch();
}

bool Table::borders() const { state_->enter(QStringLiteral("Table.Borders")); return look().borders; }

void Table::setBorders(bool enable)
{
    state_->enter(QStringLiteral("Table.SetBorders"), enable ? QStringLiteral("true") : QStringLiteral("false"));
    get("Table.SetBorders").borders = enable;
    state_->touch();
}

void Table::setHeadingRows(int rows)
{
    state_->enter(QStringLiteral("Table.SetHeadingRows"), QString::number(rows));
    TableModel& t = get("Table.SetHeadingRows");
    // Clamping keeps the heading rows within the table: asking for 5 on a 3-row table sets 3, and
    // a negative count sets 0.
    t.headingRows = std::clamp(rows, 0, t.rows);
    state_->touch();
}

void Table::setAutoFit(bool contents)
{
    state_->enter(QStringLiteral("Table.AutoFit"));
    get("Table.AutoFit").autoFit = contents;
    state_->touch();
}

const TableModel& Table::model() const { return look(); }

int Tables::count() const
{
    state_->enter(QStringLiteral("Tables.Count"));
    return static_cast<int>(tablePositions(*state_).size());
}

Table Tables::item(int index) const
{
    state_->enter(QStringLiteral("Tables.Item"), QString::number(index));
    const auto all = tablePositions(*state_);
    if (index < 1 || index > static_cast<int>(all.size()))
        throw WordError(QStringLiteral("Tables.Item"), QStringLiteral("the requested member of the collection does not exist"));
    // The handle keeps the object number rather than the position, so it still finds its table
    // after text before it moves.
    return Table(state_, all[static_cast<std::size_t>(index - 1)].second);
}

Table Tables::add(Range range, int rows, int columns)
{
    state_->enter(QStringLiteral("Tables.Add"), QStringLiteral("%1,%2").arg(rows).arg(columns));
    // All checks come before the story is touched, so a refused call changes nothing.
    if (rows < 1 || columns < 1 || columns > 63)
        throw WordError(QStringLiteral("Tables.Add"), QStringLiteral("a table needs 1 or more rows and 1 to 63 columns"));
    if (&range.story() != &state_->model->body)
        throw WordError(QStringLiteral("Tables.Add"), QStringLiteral("tables go in the main text only"));
    TableModel table;
    table.resize(rows, columns);
    // The start of the removed span is where the following text now stands, and the table goes in
    // there.
    const int s = range.story().remove(range.start(), range.end()).start;
    const int pos = insertTableObject(*state_, range.story(), s, std::move(table));
    // pos is the object's own position, which can lie behind a paragraph mark the story added to
    // keep the table apart.
    return Table(state_, range.story().at(pos).object);
}

int insertTableObject(DocumentState& state, Story& story, int pos, TableModel table)
{
    // The story splits the paragraph around it as needed: a table stands alone in its own.
    const std::uint16_t font = story.at(std::min(pos, story.length() - 1)).font;
    return story.insertObject(pos, state.model->addObject(std::move(table)), font);
}

}  // namespace tovu::platform::word
