#pragma once
// The load report as the user reads it: how many records were read, the skipped lines
// (file line and reason) up to a limit and a count of the rest, in the chosen language.

#include "app/items/ItemFileReader.h"
#include "app/items/StringSource.h"

#include <QString>

namespace tovu::items {

// String ids of the texts of a load report; the sentences among them (filled with words of
// the report) are resources::sentences (Sentences.h).
enum LoadReportText : int {
    kSkippedLinesText = 6101,     // "These lines were skipped:"
    kOpenWhatWasReadText = 6105,  // the question
    kBeforeFirstHeaderText = 6110,
    kCutLineText = 6121,          // "the file ends inside this line; ..."
    kPanelWordText = 6122,        // "Panel"
    kALogWordText = 6123,         // "ALog"
    kCutPartTextBase = 6124,      // + CutPart: what of the item is missing, up to CutPart::Memo
};
inline constexpr auto kRecordsReadText = resources::sentences::LoadRecordsRead;    // "%1 records were read from %2."
inline constexpr auto kSkippedLineText = resources::sentences::LoadSkippedLine;    // "Line %1: %2"
inline constexpr auto kSkippedRangeText = resources::sentences::LoadSkippedLines;  // "Lines %1 to %2: %3"
inline constexpr auto kMoreSkippedText = resources::sentences::LoadMoreSkipped;    // "... and %1 more."
inline constexpr auto kNoRecordText = resources::sentences::LoadNoRecord;          // "%1 holds no panel or ALog record ..."
inline constexpr auto kCutItemText = resources::sentences::LoadCutItem;            // "%1 %2: the file ends inside this item; %3 ..."
inline constexpr auto kExtraPointsKeptText = resources::sentences::ExtraPointsKept;
inline constexpr auto kExtraPointsLeftText = resources::sentences::ExtraPointsLeft;

// The parts of an item a cut names in words; any other line is named by its key.
enum class CutPart : int { Trace, DacPoints, TcgPoints, DacCurve, AvgCurve, TcgCurve, Memo, Line };

constexpr int kListedSkips = 20;

QString skipReasonText(const SkippedLines& entry, const StringSource& strings);

// The whole text of the question asked before a load with a report is accepted.
QString loadReportText(const LoadReport& report, const QString& file, const StringSource& strings,
                       int listed = kListedSkips);

} // namespace tovu::items
