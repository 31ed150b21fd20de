/*
 * Turns failure codes from file writes and reads into the string table's words. A write failure is
 * looked up in a table of causes and string ids. A cause not in the table falls back to the
 * system's text, or to a generic string when there is none. A read failure picks a string by its
 * code, some filled with a number from the result, and the generic ones append the system's text
 * after a colon. fileFailureText joins the what-failed string, the file in native separators and
 * the cause into one message.
 */
#include "app/items/FailureText.h"

#include "app/resources/StringIds.h"

#include <QDir>

namespace tovu::items {

namespace ids = resources::ids;
using platform::files::WriteFailure;

namespace {

// The words of each cause of a failed write.
struct CauseText {
    WriteFailure failure;
    int id;
};

// Searched in order and the first match wins; WriteFailure::Other has no entry, so it always takes
// the fallback.
constexpr CauseText kWriteCauses[] = {
    {WriteFailure::DiskFull, ids::WriteDiskFull},
    {WriteFailure::QuotaUsedUp, ids::WriteQuotaUsedUp},
    {WriteFailure::FileTooLarge, ids::WriteFileTooLarge},
    {WriteFailure::PermissionDenied, ids::WritePermissionDenied},
    {WriteFailure::ReadOnlyDisk, ids::WriteReadOnlyDisk},
    {WriteFailure::NoFolder, ids::WriteNoFolder},
    {WriteFailure::FolderInTheWay, ids::WriteFolderInTheWay},
    {WriteFailure::NameTooLong, ids::WriteNameTooLong},
    {WriteFailure::DiskError, ids::WriteDiskError},
    {WriteFailure::TooManyFiles, ids::WriteTooManyFiles},
    {WriteFailure::FileInUse, ids::WriteFileInUse},
    {WriteFailure::LinkLoop, ids::WriteLinkLoop},
    {WriteFailure::NotAPlainFile, ids::WriteNotAPlainFile},
    {WriteFailure::OwnerNotKept, ids::WriteOwnerNotKept},
    {WriteFailure::Cancelled, ids::WriteCancelled},
};

// The table's words and, when there are any, the system's after a colon.
QString withSystemText(const QString& words, const QString& systemText)
{
    return systemText.isEmpty() ? words : words + QStringLiteral(": ") + systemText;
}

} // namespace

QString writeFailureCause(const StringSource& strings, const platform::files::WriteResult& written)
{
    for (const CauseText& c : kWriteCauses)
        if (c.failure == written.failure)
            return strings.GetResString(c.id);
    // A cause the program has no words for: the system's, else that the file was not written.
    return written.systemText.isEmpty() ? strings.GetResString(ids::WriteFailedOther) : written.systemText;
}

QString loadFailureCause(const StringSource& strings, const LoadResult& loaded)
{
    switch (loaded.failure) {
    case LoadFailure::CodePage:
        // For CodePage, size holds the code page number rather than a byte count, and that number
        // fills the string.
        return fill(strings, ids::CodePageUnsupported, QString::number(loaded.size));
    case LoadFailure::Folder:
        return strings.GetResString(ids::ReadIsFolder);
    case LoadFailure::NotAFile:
        // A file that is no plain file reuses the wording of the write table.
        return strings.GetResString(ids::WriteNotAPlainFile);
    case LoadFailure::CannotOpen:
        return withSystemText(strings.GetResString(ids::ReadNotOpened), loaded.systemText);
    case LoadFailure::TooLarge:
        return fill(strings, ids::ReadTooLarge, QString::number(loaded.size));
    case LoadFailure::CannotRead:
    // These cases, and any code not listed, end in the generic read failure with the system's text
    // appended.
    case LoadFailure::NoRecords:  // worded by the caller with the file's name
    case LoadFailure::None:
        break;
    }
    return withSystemText(strings.GetResString(ids::ReadFailed), loaded.systemText);
}

QString fileFailureText(const StringSource& strings, int whatId, const QString& file, const QString& cause)
{
    return strings.GetResString(whatId) + u' ' + QDir::toNativeSeparators(file) + QStringLiteral(":\n") + cause;
}

} // namespace tovu::items
