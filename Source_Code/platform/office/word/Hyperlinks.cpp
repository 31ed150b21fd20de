/*
 * Exposes the links of the main story as a one-based collection. No list of links is stored: each
 * body character carries a link number, and spans() rebuilds the collection on every call by
 * grouping neighbouring characters that share a non-zero number. count and item both rebuild it
 * each time, and add writes a new link number into the covered characters of an anchor range.
 */
#include "platform/office/word/Hyperlinks.h"

namespace tovu::platform::word {

std::vector<std::pair<int, int>> Hyperlinks::spans() const
{
    std::vector<std::pair<int, int>> out;  // start, end of each run of one link number
    const Story& body = state_->model->body;
    // Example: link numbers 0,2,2,0,2 give the spans (1,3) and (4,5), so two entries even though
    // both use link 2.
    for (int i = 0; i < body.length();) {
        const std::uint16_t link = body.at(i).link;
        int j = i + 1;
        // i jumps to the end of each run, so each character is read once.
        while (j < body.length() && body.at(j).link == link)
            ++j;
        // Number 0 marks text that belongs to no link.
        if (link != 0)
            out.emplace_back(i, j);
        i = j;
    }
    return out;
}

int Hyperlinks::count() const
{
    state_->enter(QStringLiteral("Hyperlinks.Count"));
    return static_cast<int>(spans().size());
}

HyperlinkInfo Hyperlinks::item(int index) const
{
    state_->enter(QStringLiteral("Hyperlinks.Item"), QString::number(index));
    const auto all = spans();
    // The index is one-based, so 0 and anything past the count throw.
    if (index < 1 || index > static_cast<int>(all.size()))
        throw WordError(QStringLiteral("Hyperlinks.Item"), QStringLiteral("the requested member of the collection does not exist"));
    const auto [s, e] = all[static_cast<std::size_t>(index - 1)];
    const Story& body = state_->model->body;
    // The address comes from the model's record for the number at the span's start, and the text
    // is the span's own characters.
    const Hyperlink* link = state_->model->hyperlink(body.at(s).link);
    return HyperlinkInfo{link->address, link->subAddress, body.text(s, e)};
}

HyperlinkInfo Hyperlinks::add(Range anchor, const QString& address, const QString& subAddress,
                              const QString& textToDisplay)
{
    state_->enter(QStringLiteral("Hyperlinks.Add"), address);
    // Either an address or a sub-address is enough.
    if (address.isEmpty() && subAddress.isEmpty())
        throw WordError(QStringLiteral("Hyperlinks.Add"), QStringLiteral("no address"));
    // The stories are compared by identity, so a range in any other story is refused.
    if (&anchor.story() != &state_->model->body)
        throw WordError(QStringLiteral("Hyperlinks.Add"), QStringLiteral("links are kept in the main text only"));
    Story& body = anchor.story();
    // Only an empty anchor or an explicit display text gets text written into it; when no display
    // text is given, the address itself is what is shown.
    if (anchor.start() == anchor.end() || !textToDisplay.isEmpty())
        anchor.setText(textToDisplay.isEmpty() ? address : textToDisplay);
    // Each call adds a new link record, even when the address is already used by another link.
    const std::uint16_t number = state_->model->addHyperlink(Hyperlink{address, subAddress});
    int s = anchor.start();
    int e = anchor.end();
    // A link covers text, never the paragraph marks around it nor a table or other block,
    // which stands outside every paragraph's text.
    const auto covered = [&](const StoryChar& c) {
        return c.ch != kParagraphMark && !(c.ch == kObjectChar && state_->model->isBlock(c.object));
    };
    // Paragraph marks and block objects inside the anchor keep whatever link number they had.
    body.forEachChar(s, e, [&](StoryChar& c) {
        if (covered(c))
            c.link = number;
    });
    // The returned text skips the characters that were not covered, so across two paragraphs it
    // holds no mark between their texts.
    QString text;
    for (int i = s; i < e; ++i)
        if (covered(body.at(i)))
            text += QChar(body.at(i).ch);
    return HyperlinkInfo{address, subAddress, text};
}

}  // namespace tovu::platform::word
