#pragma once

#include "platform/office/word/DocumentModel.h"
#include "platform/office/word/TextSearch.h"

#include <QString>

namespace tovu::platform::word {

// Replace-all inside the objects of a story's stretch [from, to): the cells of tables (at
// every depth), and tables and paragraphs kept as the file has them, whose text runs are
// edited in their XML, everything else they hold kept, and whose shown text follows. A match
// that crosses runs takes the first run's formatting. Answers the number of matches
// replaced; throws WordError, having changed nothing, when what was kept cannot be edited
// as it shows (its XML unreadable, or not what was read of it).
int replaceInObjects(DocumentModel& model, const Story& story, int from, int to, const TextSearch& search,
                     const QString& replacement);

}  // namespace tovu::platform::word
