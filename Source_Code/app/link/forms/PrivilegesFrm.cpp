/*
 * The dialog shows panel and ALog locations as clickable boxes, coloured from a PrivilegesState,
 * and offers two mode options and an Apply button. Each click goes to the state object, and then
 * refresh() repaints the visible boxes, the options and Apply from that state, so the form holds
 * no privilege data of its own. Colours move between form and state as one int, with red in the
 * low byte, green in the next and blue above. Apply runs the function given at construction under
 * a wait cursor, then repaints.
 */
#include "app/link/forms/PrivilegesFrm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tovu::link {

namespace {

constexpr int kFullAccessText = 583;
constexpr int kRestrictedText = 584;
constexpr int kApplyText = 587;
constexpr int kLabelsPerRow = 20;

// Unpacks the int into the label's background: red from bits 0–7, green from 8–15 and blue from
// 16–23, so 0x0000FF paints pure red. The colour shows only because locationLabel turns on
// autoFillBackground.
void paintValue(QLabel* l, int value)
{
    QPalette p = l->palette();
    p.setColor(QPalette::Window, QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF));
    l->setPalette(p);
}

// Every location box is fixed at 30 by 17 pixels and fills its own background, so the palette
// colour set by paintValue is what the user sees.
ClickLabel* locationLabel(const QString& caption)
{
    auto* l = new ClickLabel(caption);
    l->setAlignment(Qt::AlignCenter);
    l->setFrameShape(QFrame::Box);
    l->setFixedSize(30, 17);
    l->setAutoFillBackground(true);
    return l;
}

// The packed value for white, which is only used for the two boxes numbered 0.
constexpr int kWhite = 0xFFFFFF;

} // namespace

// The base handler runs first, then clicked is emitted, so the form reacts on the press rather
// than on the release.
void ClickLabel::mousePressEvent(QMouseEvent* e)
{
    QLabel::mousePressEvent(e);
    emit clicked();
}

// Packs the background colour back the way paintValue unpacked it, so white reads back as
// 0xFFFFFF.
int PrivilegesFrm::colourValue(const QLabel* label)
{
    const QColor c = label->palette().color(QPalette::Window);
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}

PrivilegesFrm::PrivilegesFrm(const items::StringSource& strings, PrivilegesState& state, std::function<bool()> apply,
                             QWidget* parent)
    : QDialog(parent), state_(state), applyWork_(std::move(apply))
{
    setWindowTitle(strings.GetResString(kPrivilegesTitleString));
    auto* layout = new QVBoxLayout(this);
    alogTitle_ = new QLabel(strings.GetResString(kALogsTitleString));
    panelTitle_ = new QLabel(strings.GetResString(kPanelsTitleString));

    layout->addWidget(panelTitle_);
    auto* panelRow = new QHBoxLayout;
    // The loop includes kPrivilegePanelLabels, so panel_ needs one entry more than that count. Box
    // 0 is captioned "0" here, and the other captions are set further down.
    for (int i = 0; i <= kPrivilegePanelLabels; ++i) {
        panel_[static_cast<std::size_t>(i)] = locationLabel(i == 0 ? QStringLiteral("0") : QString());
        panelRow->addWidget(panel_[static_cast<std::size_t>(i)]);
        connect(panel_[static_cast<std::size_t>(i)], &ClickLabel::clicked, this, [this, i] { PanelLbl_Click(i); });
    }
    layout->addLayout(panelRow);

    layout->addWidget(alogTitle_);
    auto* grid = new QGridLayout;
    for (int i = 0; i <= kPrivilegeALogLabels; ++i) {
        alog_[static_cast<std::size_t>(i)] = locationLabel(i == 0 ? QStringLiteral("0") : QString());
        // Box 0 sits alone at row 0, column 0. Box i from 1 on goes to row (i-1)/20 and column
        // (i-1)%20+1, so box 21 starts row 1 in column 1.
        const int row = i == 0 ? 0 : (i - 1) / kLabelsPerRow;
        const int col = i == 0 ? 0 : (i - 1) % kLabelsPerRow + 1;
        grid->addWidget(alog_[static_cast<std::size_t>(i)], row, col);
        connect(alog_[static_cast<std::size_t>(i)], &ClickLabel::clicked, this, [this, i] { AlogLbl_Click(i); });
    }
    layout->addLayout(grid);

    // Legend: the swatches are no locations and take no clicks.
    auto* legendRow = new QHBoxLayout;
    // The swatches use alog_ entries 101 and 102 and are painted once with the two fixed colours.
    // refresh never repaints them because it stops at the state's ALog count.
    alog_[101] = locationLabel({});
    alog_[102] = locationLabel({});
    paintValue(alog_[101], kFullAccessColour);
    paintValue(alog_[102], kRestrictedColour);
    // The legend reads left to right as the restricted swatch and its text, then the full-access
    // swatch and its text.
    legend_[0] = new QLabel(strings.GetResString(kRestrictedText));
    legend_[1] = new QLabel(strings.GetResString(kFullAccessText));
    legendRow->addWidget(alog_[102]);
    legendRow->addWidget(legend_[0]);
    legendRow->addWidget(alog_[101]);
    legendRow->addWidget(legend_[1]);
    legendRow->addStretch();
    layout->addLayout(legendRow);

    auto* optionRow = new QHBoxLayout;
    options_[0] = new QRadioButton(strings.GetResString(kSupervisorModeString));
    options_[1] = new QRadioButton(strings.GetResString(kOperatorModeString));
    // Index 0 is the supervisor option and 1 the operator option. Their ticks are reset from
    // state_.selectedOption() in refresh, so the ticks always show what the state holds after the
    // click.
    for (int i = 0; i < 2; ++i) {
        optionRow->addWidget(options_[static_cast<std::size_t>(i)]);
        connect(options_[static_cast<std::size_t>(i)], &QRadioButton::clicked, this, [this, i] { OptionPrivilege_Click(i); });
    }
    layout->addLayout(optionRow);

    auto* buttons = new QHBoxLayout;
    apply_ = new QPushButton(strings.GetResString(kApplyText));
    ok_ = new QPushButton(QStringLiteral("OK"));
    buttons->addStretch();
    buttons->addWidget(apply_);
    buttons->addWidget(ok_);
    layout->addLayout(buttons);
    connect(apply_, &QPushButton::clicked, this, &PrivilegesFrm::ApplyButton_Click);
    connect(ok_, &QPushButton::clicked, this, &PrivilegesFrm::OKButton_Click);

    // Form_Load: captions 1..count of the labels the window holds, then the colours.
    for (int i = 1; i <= kPrivilegePanelLabels; ++i) {
        panel_[static_cast<std::size_t>(i)]->setText(QString::number(i));
        panel_[static_cast<std::size_t>(i)]->setVisible(i <= state_.panelLabels());
    }
    for (int i = 1; i <= kPrivilegeALogLabels; ++i) {
        alog_[static_cast<std::size_t>(i)]->setText(QString::number(i));
        alog_[static_cast<std::size_t>(i)]->setVisible(i <= state_.alogLabels());
    }
    // The boxes numbered 0 stay white, because refresh paints only from 1 upward.
    paintValue(panel_[0], kWhite);
    paintValue(alog_[0], kWhite);
    refresh();
}

void PrivilegesFrm::refresh()
{
    for (int i = 1; i <= state_.panelLabels(); ++i)
        paintValue(panel_[static_cast<std::size_t>(i)], state_.panelColour(i));
    for (int i = 1; i <= state_.alogLabels(); ++i)
        paintValue(alog_[static_cast<std::size_t>(i)], state_.alogColour(i));
    // Each radio button is set explicitly, so a selectedOption outside 0 and 1 leaves both
    // unticked.
    options_[0]->setChecked(state_.selectedOption() == 0);
    options_[1]->setChecked(state_.selectedOption() == 1);
    apply_->setEnabled(state_.applyEnabled);
}

void PrivilegesFrm::PanelLbl_Click(int index)
{
    state_.PanelLbl_Click(index);
    refresh();
}

void PrivilegesFrm::AlogLbl_Click(int index)
{
    state_.AlogLbl_Click(index);
    refresh();
}

void PrivilegesFrm::OptionPrivilege_Click(int index)
{
    state_.OptionPrivilege_Click(index);
    refresh();
}

void PrivilegesFrm::ApplyButton_Click()
{
    // The wait cursor covers only this dialog. With no apply function set, the click still ends in
    // refresh, which shows whatever the state now holds.
    setCursor(Qt::WaitCursor);
    if (applyWork_)
        applyWork_();
    unsetCursor();
    refresh();
}

// OK only closes the dialog with accept(); it does not run the apply function.
void PrivilegesFrm::OKButton_Click() { accept(); }

} // namespace tovu::link
