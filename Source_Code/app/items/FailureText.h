#pragma once
// Why a file could not be written or read, in the user's language. The layers below give a
// failure as a code and the system's own text; here the code becomes the string table's
// words, and only a failure the program has no words for shows the system's text (which
// may be in the system's language).

#include "app/items/FileHandlingModule.h"
#include "app/items/StringSource.h"
#include "platform/files/AtomicFile.h"

#include <QString>

namespace tovu::items {

// "the disk is full", "permission denied", ...: the cause of a failed write.
QString writeFailureCause(const StringSource& strings, const platform::files::WriteResult& written);
// "the file cannot be opened: <the system's words>", "it is a folder, not a file", ...: the
// cause of a failed read.
QString loadFailureCause(const StringSource& strings, const LoadResult& loaded);
// What failed, the file and why, as the file commands' boxes show it: the text of whatId
// ("The items could not be saved to"), a blank, the file, a colon and on the next line the
// cause.
QString fileFailureText(const StringSource& strings, int whatId, const QString& file, const QString& cause);

} // namespace tovu::items
