// The rule every edit of a document keeps, read over a whole document: each block (a table,
// a table kept whole, a content control or custom XML around blocks, a paragraph kept whole)
// stands alone in its paragraph, in the main text and in every header and footer. The
// stories keep it as they are edited (Story), and the checking builds stop at the first
// edit that breaks it; this reads a document for it after any sequence of edits.
#pragma once

#include "platform/office/word/DocumentModel.h"

#include <QStringList>

namespace tovu::platform::word {

// Where the document breaks the rule, one line per story that does, naming the story, the
// block's position and the text around it; empty where the rule holds.
QStringList blockRuleBreaches(const DocumentModel& model);

}  // namespace tovu::platform::word
