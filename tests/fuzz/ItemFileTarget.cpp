// The saved-items file as the Open command reads it. Whatever the bytes: every report
// entry names lines the file has, the live settings (record 0) are never written, a
// refused file leaves memory as it was, every record taken has its header in range and
// its counts within bounds, and what was taken saves to a file that reads back without a
// report and saves again to the same bytes.
#include "fuzz/FuzzTargets.h"
#include "fuzz/FuzzSupport.h"

#include "app/items/FileHandlingModule.h"
#include "app/items/RessourcesModule.h"
#include "platform/text/NumberText.h"

namespace tovu::fuzz {

using namespace items;

namespace {

class OwnStrings : public StringSource {
public:
    QString GetResString(int id) const override { return OwnResString(id).value_or(QString()); }
};

// Takes what was read from a damaged file, as a user answering Yes does.
class AnswerYes : public ItemsDialogs {
public:
    bool askYesNo(const QString& text, const QString&) override
    {
        ++asked;
        questionEmpty = text.isEmpty();
        return true;
    }
    int asked = 0;
    bool questionEmpty = false;
};

// Lines as the reader splits them: at CR LF when the file holds one, else at LF.
int lineCount(const QByteArray& bytes)
{
    return 1 + static_cast<int>(bytes.contains("\r\n") ? bytes.count("\r\n") : bytes.count('\n'));
}

std::string recordFault(const DFDRecord& r, int number, int limit, const char* kind)
{
    if (!r.InUse)
        return {};
    const std::string where = std::string(kind) + " " + std::to_string(number);
    if (r.settings().SlotText != QString::number(number) || number > limit)
        return where + " has header " + text(r.settings().SlotText);
    if (r.ModelIndex < 0 || r.ModelIndex >= kModelCount)
        return where + " has model " + std::to_string(r.ModelIndex);
    for (const QString* count : {&r.settings().DacPointCount, &r.settings().TcgPointCount})
        if (platform::text::valueOfText(*count) > kMaxPoints)
            return where + " has point count " + text(*count);
    return {};
}

// A store of the smallest memory (20 panels, 100 ALogs), so that each run copies little.
const ItemStore& emptyStore()
{
    static const ItemStore store = [] {
        ItemStore s;
        s.RecreateArrays(0);
        return s;
    }();
    return store;
}

FuzzOutcome check(const QByteArray& bytes)
{
    const ItemStore& empty = emptyStore();
    const OwnStrings strings;
    const QString path = scratchFile("items.dfd", bytes);
    ItemStore s = empty;
    AnswerYes yes;
    const LoadResult res = OpenItemsFile(s, path, 1252, strings, yes);
    const auto fault = [](std::string what) { return FuzzOutcome{"", std::move(what)}; };

    const int lines = lineCount(bytes);
    for (const SkippedLines& e : res.report.entries)
        if (e.firstLine < 1 || e.firstLine > e.lastLine || e.lastLine > lines)
            return fault("the report names lines " + std::to_string(e.firstLine) + " to " +
                         std::to_string(e.lastLine) + " of a file of " + std::to_string(lines));
    if (res.report.entries.size() > LoadReport::kMaxEntries)
        return fault("the report holds more entries than its bound");
    if (!(s.WorkItems[0] == empty.WorkItems[0]))
        return fault("the live settings were written");
    if (yes.asked != (res.report.empty() || res.report.recordsRead == 0 ? 0 : 1) || yes.questionEmpty)
        return fault("the question about a damaged file was asked " + std::to_string(yes.asked) +
                     " times for a report of " + std::to_string(res.report.count()) + " entries");
    if (!res.ok) {
        if (res.report.recordsRead != 0 || res.reason.isEmpty())
            return fault("a refusal with " + std::to_string(res.report.recordsRead) + " records read and reason \"" +
                         text(res.reason) + "\"");
        if (!(s.WorkItems == empty.WorkItems) || !(s.ALogs == empty.ALogs) || !(s.Panels == empty.Panels))
            return fault("a refused file changed memory");
        return {"refused", {}};
    }
    for (int i = 1; i < static_cast<int>(s.ALogs.size()); ++i)
        if (std::string f = recordFault(s.ALogs[static_cast<std::size_t>(i)], i, s.MaxALogs, "ALog"); !f.empty())
            return fault(f);
    for (int i = 1; i < static_cast<int>(s.Panels.size()); ++i)
        if (std::string f = recordFault(s.Panels[static_cast<std::size_t>(i)], i, s.MaxPanels, "panel"); !f.empty())
            return fault(f);

    // What was taken saves, reads back without a report, and that save is a fixed point.
    const QString first = scratchPath("saved1.dfd");
    const QString second = scratchPath("saved2.dfd");
    if (const SaveResult saved = SaveItemsFile(s, first, 1252); !saved.ok)
        return fault("what was read cannot be saved: " + text(saved.reason));
    ItemStore again = empty;
    AnswerYes unasked;
    const LoadResult back = OpenItemsFile(again, first, 1252, strings, unasked);
    if (!back.ok)
        return fault("the saved file cannot be read: " + text(back.reason));
    if (!back.report.empty())
        return fault("the saved file reads with a report, line " +
                     std::to_string(back.report.entries.empty() ? 0 : back.report.entries[0].firstLine));
    if (const SaveResult saved = SaveItemsFile(again, second, 1252); !saved.ok)
        return fault("the file read back cannot be saved: " + text(saved.reason));
    if (readScratch(first) != readScratch(second))
        return fault("the file read back saves to other bytes");
    return {res.report.empty() ? "read" : "salvaged", {}};
}

} // namespace

FuzzOutcome fuzzItemFile(const std::uint8_t* data, std::size_t size)
{
    return check(bytesOf(data, size));
}

} // namespace tovu::fuzz
