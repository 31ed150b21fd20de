/*
 * Keeps a start and an end in the shared state that refer only to the body, and gives them back
 * clamped to the body's length. Edits either go through a Range made over a tracked anchor for
 * those positions, after which the positions are written back from it, or go straight to the body.
 */
#include "platform/office/word/Selection.h"

namespace tovu::platform::word {

int Selection::start() const { state_->enter(QStringLiteral("Selection.Start")); return state_->model->body.clamp(state_->selection->start); }
int Selection::end() const { state_->enter(QStringLiteral("Selection.End")); return state_->model->body.clamp(state_->selection->end); }

void Selection::setRange(int start, int end)
{
    state_->enter(QStringLiteral("Selection.SetRange"), QStringLiteral("%1,%2").arg(start).arg(end));
    Story& body = state_->model->body;
    state_->selection->start = body.clamp(start);
    // End is clamped from max(start, end), so a reversed pair collapses at start.
    state_->selection->end = body.clamp(std::max(start, end));
}

Range Selection::range() const
{
    state_->enter(QStringLiteral("Selection.Range"));
    Story& body = state_->model->body;
    // Each call asks the body to track a fresh anchor for the current positions, so the returned
    // Range follows later edits on its own.
    return Range(state_, &body, body.track(state_->selection->start, state_->selection->end));
}

QString Selection::text() const
{
    state_->enter(QStringLiteral("Selection.Text"));
    const Story& body = state_->model->body;
    const int start = body.clamp(state_->selection->start);
    const int end = body.clamp(state_->selection->end);
    // A collapsed selection yields the one character after it, or nothing at the story's end.
    return body.text(start, end > start ? end : std::min(start + 1, body.length()));
}

void Selection::setText(const QString& text)
{
    state_->enter(QStringLiteral("Selection.SetText"), text);
    Range r = range();
    r.setText(text);
    state_->selection->start = r.start();
    state_->selection->end = r.end();
}

void Selection::deleteText()
{
    state_->enter(QStringLiteral("Selection.Delete"));
    Story& body = state_->model->body;
    const int start = body.clamp(state_->selection->start);
    int end = body.clamp(state_->selection->end);
    // A collapsed selection deletes the next character but never the final mark: at the last
    // position end stays at start and nothing is removed.
    if (end == start)
        end = std::min(start + 1, body.length() - 1);
    const int at = end > start ? body.remove(start, end, Story::BlockMark::Goes).start : start;
    state_->selection->start = state_->selection->end = at;
}

void Selection::typeText(const QString& text)
{
    state_->enter(QStringLiteral("Selection.TypeText"), text);
    Range r = range();
    r.setText(text);
    // Unlike setText, which leaves the selection over the new text, this leaves it collapsed just
    // after the text.
    state_->selection->start = state_->selection->end = r.end();
}

void Selection::typeParagraph() { typeText(QStringLiteral("\r")); }

}  // namespace tovu::platform::word
