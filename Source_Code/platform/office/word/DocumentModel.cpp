/*
 * Keeps the document model's bookkeeping. Objects and hyperlinks are appended and then addressed
 * by index or by 1-based number, and each append raises settingsRevision so that revision() sees
 * it. The block queries look up the object under a story's object character to decide which
 * paragraph marks an edit must leave in place. stories() and revision() walk the body, then the
 * three headers and the three footers.
 */
#include "platform/office/word/DocumentModel.h"

#include "platform/office/word/WordError.h"

#include <limits>

namespace tovu::platform::word {

int DocumentModel::addObject(EmbeddedObject object)
{
    objects.push_back(std::move(object));
    // objectEdits_ stays parallel to objects; the new object takes a fresh stamp from the same
    // counter that objectAs bumps on mutable access.
    objectEdits_.push_back(++edits_);
    ++settingsRevision;
    // The new object's index: the third object added returns 2.
    return static_cast<int>(objects.size()) - 1;
}

std::uint16_t DocumentModel::addHyperlink(Hyperlink link)
{
    // The text numbers links from 1; past what it can number a link would take another's.
    if (hyperlinks.size() >= std::numeric_limits<std::uint16_t>::max())
        throw WordError(QStringLiteral("Hyperlinks.Add"), QStringLiteral("the document holds more than %1 hyperlinks")
                                                              .arg(std::numeric_limits<std::uint16_t>::max()));
    hyperlinks.push_back(std::move(link));
    ++settingsRevision;
    // The number is the new size, so the first link is 1 and link n sits at index n - 1.
    return static_cast<std::uint16_t>(hyperlinks.size());
}

const Hyperlink* DocumentModel::hyperlink(std::uint16_t number) const
{
    // 0 is never a link number, and numbers past the count give null.
    if (number == 0 || number > hyperlinks.size())
        return nullptr;
    return &hyperlinks[number - 1];
}

QString keptCellText(const Story& content)
{
    QString out;
    // i + 1 < length leaves out the story's final mark, so a story "ab" plus its mark yields "ab";
    // inner marks are copied as they are.
    for (int i = 0; i + 1 < content.length(); ++i) {
        const char16_t ch = content.at(i).ch;
        if (ch == kObjectChar)
            continue;
        out += ch == kLineBreak || ch == kPageBreak ? QChar(kParagraphMark) : QChar(ch);
    }
    return out;
}

const TableModel* DocumentModel::tableAt(int object, const KeptTable** kept) const
{
    if (kept)
        *kept = nullptr;
    // Only a CarriedXml holding a kept table sets *kept; a plain table leaves it null.
    if (const auto* table = objectAs<TableModel>(object))
        return table;
    const auto* carried = objectAs<CarriedXml>(object);
    if (!carried || !carried->table)
        return nullptr;
    if (kept)
        *kept = carried->table.get();
    return &carried->table->look;
}

bool DocumentModel::isBlock(int object) const
{
    if (objectAs<TableModel>(object))
        return true;
    const auto* carried = objectAs<CarriedXml>(object);
    return carried && carried->block;
}

bool DocumentModel::boundsBlock(const Story& story, int pos) const
{
    if (pos < 0 || pos >= story.length() || story.at(pos).ch != kParagraphMark)
        return false;
    const auto blockAt = [&](int at) {
        return at >= 0 && at < story.length() && story.at(at).ch == kObjectChar && isBlock(story.at(at).object);
    };
    // The block either ends the paragraph whose mark is at pos, or opens the next one.
    return blockAt(pos - 1) || blockAt(pos + 1);
}

bool DocumentModel::replaceKeepsMark(const Story& story, int pos) const
{
    if (pos < 0 || pos >= story.length() || story.at(pos).ch != kParagraphMark)
        return false;
    return pos == story.length() - 1 || boundsBlock(story, pos) || story.pool().endsSection(story.at(pos).para);
}

std::vector<Story*> DocumentModel::stories()
{
    std::vector<Story*> out{&body};
    for (auto& h : section.headers)
        out.push_back(&h.story);
    for (auto& f : section.footers)
        out.push_back(&f.story);
    return out;
}

std::uint64_t DocumentModel::revision() const
{
    // Sums the body, the settings and all six header and footer revisions.
    std::uint64_t r = body.revision() + settingsRevision;
    for (const auto& h : section.headers)
        r += h.story.revision();
    for (const auto& f : section.footers)
        r += f.story.revision();
    return r;
}

}  // namespace tovu::platform::word
