/*
 * Shows a message box whose text sits in a scroll area sized to the text, with buttons made from a
 * fixed table of four answers. The constructor wraps the text at a width chosen from the font and
 * the screen, adds an icon when the kind has one, adds a button for each answer asked for,
 * captioned from the string tables when they are given, and works out what Escape answers. A click
 * stores its answer and accepts; a rejection restores the Escape answer, so answer() is read after
 * the dialog ends.
 */
#include "app/mainwindow/MessageBoxDialog.h"

#include "app/resources/StringIds.h"
#include "platform/placement/WindowPlacement.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>

namespace tovu::mainwindow {

namespace {

namespace ids = resources::ids;

struct ButtonKind {
    Answer answer;
    QDialogButtonBox::StandardButton standard;
    int caption;
};
// Buttons are added in this table's order, whatever order the caller lists them in.
constexpr ButtonKind kButtons[] = {{Answer::Ok, QDialogButtonBox::Ok, ids::ButtonOk},
                                   {Answer::Yes, QDialogButtonBox::Yes, ids::ButtonYes},
                                   {Answer::No, QDialogButtonBox::No, ids::ButtonNo},
                                   {Answer::Cancel, QDialogButtonBox::Cancel, ids::ButtonCancel}};

QStyle::StandardPixmap pictureOf(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information: return QStyle::SP_MessageBoxInformation;
    case MessageIcon::Exclamation: return QStyle::SP_MessageBoxWarning;
    case MessageIcon::Critical: return QStyle::SP_MessageBoxCritical;
    case MessageIcon::Question: return QStyle::SP_MessageBoxQuestion;
    case MessageIcon::None: break;
    }
    // SP_CustomBase marks no icon; the constructor then leaves column 0 empty.
    return QStyle::SP_CustomBase;
}

// The lines of a message end in CR LF, as the system's messages do; the label breaks at LF.
QString shownText(QString text)
{
    // CR LF pairs are replaced first, then any lone CR, so "a\r\nb\rc" becomes three lines with no
    // doubled breaks.
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
}

// Where the text wraps: at its longest line, within a readable width that the screen allows.
int wrapWidth(const QFontMetrics& fm, const QString& text, const QRect& screen)
{
    int longest = 0;
    for (const QString& line : text.split(u'\n'))
        longest = std::max(longest, fm.horizontalAdvance(line));
    // Example: with an average character of 7 pixels on a 1920-pixel screen, least is 140,
    // readable is 960 and most is 960, so a 300-pixel longest line wraps at 302.
    const int least = 20 * fm.averageCharWidth();
    const int readable = std::max(60 * fm.averageCharWidth(), screen.width() / 2);
    const int most = std::max(least, std::min(readable, screen.width() - 20 * fm.averageCharWidth()));
    return std::clamp(longest + 2, least, most);
}

// Holds the text. It asks for the whole text's height, so the box is as tall as its text
// where the screen allows, and for a few lines at least, so the box can be made smaller.
class TextArea final : public QScrollArea {
public:
    explicit TextArea(QLabel* text, int width) : width_(width)
    {
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setWidget(text);
        // The minimum width leaves room for the vertical scroll bar, so the text keeps its wrap
        // width when the bar appears.
        setMinimumWidth(width_ + verticalScrollBar()->sizeHint().width());
    }
    QSize sizeHint() const override
    {
        return {minimumWidth(), widget()->heightForWidth(width_) + 2 * frameWidth()};
    }
    QSize minimumSizeHint() const override
    {
        // The minimum is at most four lines tall, or less for a shorter text, so the box can
        // shrink and scroll.
        return {minimumWidth(), std::min(sizeHint().height(), 4 * fontMetrics().lineSpacing())};
    }

private:
    int width_;
};

} // namespace

MessageBoxDialog::MessageBoxDialog(MessageIcon icon, const QString& title, const QString& text,
                                   const std::vector<Answer>& buttons, const items::StringSource* strings,
                                   QWidget* owner)
    : QDialog(owner), text_(new QLabel(shownText(text))), area_(nullptr), answer_(Answer::Ok)
{
    setObjectName(QStringLiteral("MessageBox"));
    setWindowTitle(title);
    text_->setObjectName(QStringLiteral("MessageText"));
    text_->setTextFormat(Qt::PlainText);
    text_->setWordWrap(true);
    text_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    area_ = new TextArea(text_, wrapWidth(text_->fontMetrics(), text_->text(), platform::placement::availableGeometryFor(*this)));

    auto* grid = new QGridLayout(this);
    grid->setSizeConstraint(QLayout::SetDefaultConstraint);
    if (const QStyle::StandardPixmap picture = pictureOf(icon); picture != QStyle::SP_CustomBase) {
        auto* iconLabel = new QLabel;
        iconLabel->setObjectName(QStringLiteral("MessageIcon"));
        const int side = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
        iconLabel->setPixmap(style()->standardIcon(picture, nullptr, this).pixmap(side, side));
        grid->addWidget(iconLabel, 0, 0, Qt::AlignTop);
    }
    grid->addWidget(area_, 0, 1);
    grid->setRowStretch(0, 1);
    grid->setColumnStretch(1, 1);

    auto* box = new QDialogButtonBox;
    for (const ButtonKind& kind : kButtons) {
        if (std::find(buttons.begin(), buttons.end(), kind.answer) == buttons.end())
            continue;
        QPushButton* b = box->addButton(kind.standard);
        if (strings)
            b->setText(strings->GetResString(kind.caption));
        connect(b, &QPushButton::clicked, this, [this, a = kind.answer] { choose(a); });
        buttons_.emplace_back(kind.answer, b);
    }
    grid->addWidget(box, 1, 0, 1, 2);
    // The default and focused button is the caller's first answer, not the first in the table.
    if (!buttons.empty())
        if (QPushButton* first = button(buttons.front())) {
            first->setDefault(true);
            first->setFocus();
        }
    // What Escape and the close box answer.
    for (const Answer a : {Answer::Cancel, Answer::No, Answer::Ok})
        if (button(a)) {
            answer_ = a;
            break;
        }
    // The escape answer is captured now; rejected fires on Escape and the close box and overrides
    // whatever answer_ held.
    connect(this, &QDialog::rejected, this, [this, escape = answer_] { answer_ = escape; });
}

QPushButton* MessageBoxDialog::button(Answer which) const
{
    for (const auto& [answer, b] : buttons_)
        if (answer == which)
            return b;
    return nullptr;
}

void MessageBoxDialog::choose(Answer which)
{
    answer_ = which;
    accept();
}

} // namespace tovu::mainwindow
