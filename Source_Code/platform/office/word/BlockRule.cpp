/*
 * Reports where the document breaks the rule that a block stands alone in its paragraph, checking
 * the main text and three header and three footer stories. Each breaking story gives one line.
 */
#include "platform/office/word/BlockRule.h"

namespace tovu::platform::word {

namespace {

void checkStory(const Story& story, const QString& name, QStringList& out)
{
    const int at = story.blockNotAlone();
    if (at < 0)
        return;
    // The quoted excerpt spans eight characters before the block and eight after, clipped to the
    // story. For example, at = 3 in a 10-character story takes characters 0 to 10.
    QString around = story.text(std::max(0, at - 8), std::min(story.length(), at + 9));
    around.replace(QChar(kParagraphMark), QLatin1String("\\r"));
    out << QStringLiteral("%1: the block at %2 does not stand alone in its paragraph (\"%3\")").arg(name).arg(at).arg(around);
}

}  // namespace

QStringList blockRuleBreaches(const DocumentModel& model)
{
    QStringList out;
    checkStory(model.body, QStringLiteral("main text"), out);
    for (int i = 0; i < 3; ++i) {
        const auto index = static_cast<std::size_t>(i);
        checkStory(model.section.headers.at(index).story, QStringLiteral("header %1").arg(i + 1), out);
        checkStory(model.section.footers.at(index).story, QStringLiteral("footer %1").arg(i + 1), out);
    }
    return out;
}

}  // namespace tovu::platform::word
