/*
 * Downloads a block of the instrument's thickness log and turns its readings into a grid file.
 * downloadThickness opens the link and selects the log and block. Get_Thickness then sends the
 * download command and collects readings line by line into the ThicknessLog, mirroring their count
 * into the store. saveThicknessLog asks for a file name, and Save_Thickness writes the lines of
 * thicknessGrid. That grid starts with zeros in every cell, sized by the largest location and
 * number read, and each reading is placed with Populate_Thickness_Values.
 */
#include "app/link/Thickness.h"

#include "app/items/FailureText.h"
#include "app/resources/StringIds.h"

#include "platform/text/NumberText.h"
#include "app/link/CommandPrimitive.h"
#include "app/link/Commands.h"
#include "app/link/Connection.h"
#include "app/link/LinkError.h"
#include "app/link/PortAccess.h"
#include "app/link/TransferSupport.h"
#include "platform/files/AtomicFile.h"
#include "platform/locale/UserLocale.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace tovu::link {

namespace {

// The line that ends a download.
const QString kComplete = QStringLiteral("complete");
const QString kThicknessSource = QStringLiteral("Get_Thickness");

// Reads one line against the deadline; nothing when the deadline passed.
std::optional<QString> readLine(PortAccess& io, std::int64_t deadline)
{
    QString line;
    for (;;) {
        const int c = io.readChar(deadline);
        // A timeout drops whatever part of the line was already read.
        if (c < 0)
            return std::nullopt;
        if (c == '\r')
            return line;
        // Line feeds are skipped, so lines ended by CR LF and by a bare CR read alike.
        if (c != '\n')
            line += QChar::fromLatin1(static_cast<char>(c));
    }
}

// A whole number from 1 to the bound, or nothing.
std::optional<int> gridIndex(const QString& field)
{
    // Parsed with a point as decimal separator whatever the locale: "3" gives 3, while "2.5", "0"
    // and "1001" give nothing.
    const std::optional<double> v = platform::text::strictValueOfText(field, u".");
    if (!v || *v < 1 || *v > kMaxThicknessIndex || std::floor(*v) != *v)
        return std::nullopt;
    return static_cast<int>(*v);
}

struct Placed {
    int location;
    int number;
};

std::optional<Placed> placeOf(const QString& reading)
{
    const QStringList f = reading.split(QLatin1Char(','));
    // The second and third fields are the location and the number; both must pass gridIndex.
    if (f.size() < kThicknessFields)
        return std::nullopt;
    const auto loc = gridIndex(f[1]);
    const auto num = gridIndex(f[2]);
    if (!loc || !num)
        return std::nullopt;
    return Placed{*loc, *num};
}

// The file's list separator: a comma under a decimal point, else a semicolon.
QString separatorOf(const QString& str_dec) { return str_dec == QLatin1String(".") ? QStringLiteral(",") : QStringLiteral(";"); }

QString rowLabel(int k)
{
    // Rows past the third get no label.
    switch (k) {
    case 1: return QStringLiteral("Thickness ");
    case 2: return QStringLiteral("Numeric ");
    case 3: return QStringLiteral("Mode ");
    default: return {};
    }
}

} // namespace

ThicknessEnd Get_Thickness(LinkContext& ctx, const QString& strToSend, ThicknessLog& log,
                           const std::function<void(const QStringList&)>& onReading)
{
    PortAccess io(ctx, kThicknessSource);
    io.clearBuffers();
    log.ThicknessValues.clear();
    ctx.store.ThicknessCount = 0;
    io.send(strToSend);
    for (;;) {
        // A fresh 15 s for each reading; lines skipped in the loop below do not renew it.
        const std::int64_t deadline = ctx.clock.replyDeadlineMs(ctx.clock.nowMs(), kThicknessWaitMs);
        std::optional<QString> line;
        QStringList fields;
        do {
            line = readLine(io, deadline);
            if (!line)
                return ThicknessEnd::TimedOut;
            if (*line == kComplete)
                return ThicknessEnd::Complete;
            fields = line->split(QLatin1Char(','));
        } while (fields.size() != kThicknessFields);
        log.ThicknessValues << *line;
        // The store's count follows the log after each reading, and events are processed before
        // onReading gets the fields.
        ctx.store.ThicknessCount = log.ThicknessCount();
        ctx.pump.doEvents();
        if (onReading)
            onReading(fields);
    }
}

int downloadThickness(LinkContext& ctx, LinkDialogs& dialogs, ThicknessLog& log, const QString& block,
                      const ThicknessHooks& hooks)
{
    ctx.Active = true;
    namespace ids = resources::ids;
    const QString title = ctx.strings.GetResString(ids::ThicknessTitle);
    if (hooks.setInfo)
        hooks.setInfo(ctx.strings.GetResString(ids::ThicknessDownloading));
    // Set only once OpenComm has returned, so leaveRemoteMode knows whether the handshake took
    // place.
    bool handshake = false;
    ThicknessEnd end = ThicknessEnd::Complete;
    try {
        OpenComm(ctx);
        handshake = true;
        WriteComm(ctx, command::kThicknessLog, QString());
        WriteComm(ctx, command::kThicknessBlock + block, QString());
        end = Get_Thickness(ctx, command::kThicknessDownload, log, hooks.onReading);
    } catch (const std::exception&) {
        const ClosingNotes closing = leaveRemoteMode(ctx, handshake);
        log.ThicknessValues.clear();
        ctx.store.ThicknessCount = 0;
        if (hooks.setInfo)
            hooks.setInfo(ctx.strings.GetResString(ids::ThicknessDownloadFailed));
        tellClosingNotes(dialogs, ctx.strings, closing, title);
        return 0;
    }
    // Remote mode is left before the box, so the instrument is not held while it is up.
    const ClosingNotes closing = leaveRemoteMode(ctx, handshake);
    // A timeout keeps the readings so far; its box shows the error title text as the message, with
    // any closing notes appended, and the info text still ends as complete.
    if (end == ThicknessEnd::TimedOut)
        dialogs.message(closing.appendedTo(ctx.strings.GetResString(ids::ErrorTitle), ctx.strings, QString()), QString(),
                        LinkIcon::None);
    else
        tellClosingNotes(dialogs, ctx.strings, closing, title);
    if (hooks.resetValues)
        hooks.resetValues();
    if (hooks.setInfo)
        hooks.setInfo(ctx.strings.GetResString(ids::ThicknessDownloadComplete));
    return log.ThicknessCount();
}

QString GetCurrencySymbol()
{
    const QString sep = platform::locale::decimalSeparator();
    // With no NUL the separator is kept whole.
    const qsizetype nul = sep.indexOf(QChar(0));
    return nul < 0 ? sep : sep.left(nul);
}

QStringList Populate_Thickness_Values(QStringList ArraySent, int ASIZE, const QString& strSent,
                                      const QString& File_sep)
{
    QString reading = strSent;
    // The reading's commas become the file's separator, so one split serves both.
    if (File_sep != QLatin1String(","))
        reading.replace(QLatin1Char(','), File_sep);
    const QStringList f = reading.split(File_sep);
    if (f.size() < kThicknessFields)
        return ArraySent;
    // Everything from the sixth field on is the thickness, rejoined with the separator.
    const QString thickness = f.mid(kThicknessFields - 1).join(File_sep);
    const auto location = gridIndex(f[1]);
    const auto number = gridIndex(f[2]);
    const int row = number ? *number + 1 : -1;
    if (!location || row >= std::min<qsizetype>(ASIZE, ArraySent.size()))
        return ArraySent;
    const QString& line = ArraySent[row];
    // The first two cells, label and number, are copied unchanged.
    const qsizetype first = line.indexOf(File_sep);
    const qsizetype second = first < 0 ? -1 : line.indexOf(File_sep, first + 1);
    if (second < 0)
        return ArraySent;
    QString out = line.left(second + 1);
    QString rest = line.mid(second + 1);
    // Walks the cells up to the location and replaces that one. With ";", line "Thickness ;1;0;0"
    // and location 1 give "Thickness ;1;T;0"; location 2 gives "Thickness ;1;0;T;". Cells missing
    // before the location come out empty.
    for (int i = 1; i <= *location; ++i) {
        const qsizetype p = rest.indexOf(File_sep);
        QString cell;
        if (p < 0) {
            rest.clear();
        } else {
            cell = rest.left(p);
            rest = rest.mid(p + File_sep.size());
        }
        out += (i == *location ? thickness : cell) + File_sep;
    }
    ArraySent[row] = out + rest;
    return ArraySent;
}

QStringList thicknessGrid(const QStringList& readings, const QString& str_dec)
{
    const QString s = separatorOf(str_dec);
    int locations = 0;
    int numbers = 0;
    for (const QString& r : readings)
        if (const auto p = placeOf(r)) {
            locations = std::max(locations, p->location);
            numbers = std::max(numbers, p->number);
        }
    // The block is the first comma-separated field of the last reading; with no readings it is
    // empty and the grid has only its two header lines.
    const QString block = readings.isEmpty() ? QString() : readings.last().section(QLatin1Char(','), 0, 0);
    QStringList lines;
    // With ";", block 3 and two locations, the first lines are "BLOCK 3;;LOCATIONS" and ";;1;2;".
    lines << QStringLiteral("BLOCK ") + block + s + s + QStringLiteral("LOCATIONS");
    QString header = s + s;
    for (int l = 1; l <= locations; ++l)
        header += QString::number(l) + s;
    lines << header;
    for (int k = 1; k <= numbers; ++k) {
        QString row = rowLabel(k) + s + QString::number(k);
        for (int l = 1; l <= locations; ++l)
            row += s + QStringLiteral("0");
        lines << row;
    }
    for (const QString& r : readings)
        if (placeOf(r))
            lines = Populate_Thickness_Values(lines, static_cast<int>(lines.size()), r, s);
    return lines;
}

bool Save_Thickness(const QString& FILENAME, const QString& str_dec, const QStringList& readings,
                    platform::files::WriteResult* written)
{
    QByteArray bytes;
    for (const QString& line : thicknessGrid(readings, str_dec))
        bytes += line.toLatin1() + "\r\n";
    const platform::files::WriteResult result = platform::files::writeFileAtomically(FILENAME, bytes);
    // The write's result is passed out whenever it is asked for, on success too.
    if (written)
        *written = result;
    return result.ok;
}

bool saveThicknessLog(LinkDialogs& dialogs, const items::StringSource& strings, const ThicknessLog& log,
                      const QString& decimalSeparator, const std::function<QString(const QString& filter)>& chooseFile)
{
    // Without readings no file dialog is shown.
    if (log.ThicknessCount() < 1) {
        dialogs.message(strings.GetResString(resources::ids::ThicknessNoReadings), strings.GetResString(resources::ids::ErrorTitle),
                        LinkIcon::Critical);
        return false;
    }
    const QString filter = decimalSeparator == QLatin1String(".") ? kCsvFilter : kSkvFilter;
    const QString name = chooseFile ? chooseFile(filter) : QString();
    // An empty name, from a cancel or from a missing chooseFile, ends with false and no message.
    if (name.isEmpty())
        return false;
    platform::files::WriteResult written;
    if (!Save_Thickness(name, decimalSeparator, log.ThicknessValues, &written)) {
        dialogs.message(strings.GetResString(resources::ids::ThicknessNotSaved) + kCrLf + name + kCrLf
                            + items::writeFailureCause(strings, written),
                        QString(), LinkIcon::None);
        return false;
    }
    return true;
}

} // namespace tovu::link
