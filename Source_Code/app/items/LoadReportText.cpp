#include "app/items/LoadReportText.h"

#include <QDir>

#include <algorithm>
#include <utility>

// Texts are filled with the many-argument arg(), so a "%" in a file name or a value
// is never taken for a place holder.

namespace tovu::items {

namespace {

QString cutPartText(const QString& key, const StringSource& strings)
{
    static const std::pair<const char*, CutPart> kParts[] = {
        {"WS", CutPart::Trace},    {"RP", CutPart::DacPoints}, {"YP", CutPart::TcgPoints}, {"DC", CutPart::DacCurve},
        {"AC", CutPart::AvgCurve}, {"YC", CutPart::TcgCurve},  {"ME", CutPart::Memo},
    };
    CutPart part = CutPart::Line;
    for (const auto& [k, p] : kParts)
        if (key == QLatin1String(k))
            part = p;
    if (part == CutPart::Line)
        return fill(strings, resources::sentences::CutPartLine, key);
    return strings.GetResString(kCutPartTextBase + static_cast<int>(part));
}

} // namespace

QString skipReasonText(const SkippedLines& entry, const StringSource& strings)
{
    if (entry.reason == SkipReason::CutItem)
        return fill(strings, kCutItemText, strings.GetResString(entry.alog ? kALogWordText : kPanelWordText), QString::number(entry.item),
                 cutPartText(entry.detail, strings));
    if (entry.reason == SkipReason::CutLine)
        return strings.GetResString(kCutLineText);
    if (entry.reason == SkipReason::ExtraPoints)
        return entry.kept >= entry.points
                   ? fill(strings, kExtraPointsKeptText, entry.detail, QString::number(entry.points), entry.count)
                   : fill(strings, kExtraPointsLeftText, entry.detail, QString::number(entry.points), entry.count, QString::number(entry.kept));
    namespace said = resources::sentences;
    switch (entry.reason) {
    case SkipReason::BeforeFirstHeader: return strings.GetResString(kBeforeFirstHeaderText);
    case SkipReason::BadHeader: return fill(strings, said::SkipBadHeader, entry.detail, QString::number(entry.limit));
    case SkipReason::DuplicateRecord: return fill(strings, said::SkipRepeatedHeader, entry.detail);
    case SkipReason::UnknownKey: return fill(strings, said::SkipUnknownKey, entry.detail);
    case SkipReason::BadList: return fill(strings, said::SkipShortList, entry.detail);
    case SkipReason::ModelOutOfTable: return fill(strings, said::SkipUnknownModel, entry.detail);
    case SkipReason::BadNumber: return fill(strings, said::SkipNotANumber, entry.detail);
    case SkipReason::CutItem:
    case SkipReason::CutLine:
    case SkipReason::ExtraPoints: break;
    }
    return {};
}

QString loadReportText(const LoadReport& report, const QString& file, const StringSource& strings, int listed)
{
    QString text = fill(strings, kRecordsReadText, QString::number(report.recordsRead), QDir::toNativeSeparators(file));
    text += u'\n' + strings.GetResString(kSkippedLinesText);
    const int shown = std::min(listed, static_cast<int>(report.entries.size()));
    for (int i = 0; i < shown; ++i) {
        const SkippedLines& e = report.entries[static_cast<std::size_t>(i)];
        const QString reason = skipReasonText(e, strings);
        text += u'\n';
        text += e.firstLine == e.lastLine ? fill(strings, kSkippedLineText, QString::number(e.firstLine), reason)
                                          : fill(strings, kSkippedRangeText, QString::number(e.firstLine), QString::number(e.lastLine), reason);
    }
    if (report.count() > shown)
        text += u'\n' + fill(strings, kMoreSkippedText, QString::number(report.count() - shown));
    return text + QStringLiteral("\n\n") + strings.GetResString(kOpenWhatWasReadText);
}

} // namespace tovu::items
