#include "app/link/forms/MessageFrm.h"

#include "platform/placement/WindowPlacement.h"

#include <QLabel>
#include <algorithm>
#include <QVBoxLayout>

namespace tovu::link {

MessageFrm::MessageFrm(const items::StringSource& strings, QWidget* parent) : QDialog(parent), label_(new QLabel)
{
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    label_->setAlignment(Qt::AlignCenter);
    label_->setMinimumWidth(kLeastWidth);
    layout->addWidget(label_);
    setWindowTitle(strings.GetResString(130));
    adjustSize();
}

void MessageFrm::setMessage(const QString& text) { label_->setText(text); }

// Each message gets the width it needs, within the screen it shows on; one wider than the
// screen wraps instead of running past the window's edges.
void MessageFrm::fitMessage()
{
    const QRect screen = platform::placement::availableGeometryFor(*this);
    const QMargins margins = layout()->contentsMargins();
    // What the window's frame may take besides the layout's margins.
    constexpr int kFrameAllowance = 16;
    const int room = screen.isValid() ? screen.width() - margins.left() - margins.right() - kFrameAllowance : 640;
    const int needed = label_->fontMetrics().horizontalAdvance(label_->text()) + 8;
    label_->setWordWrap(needed > room);
    label_->setFixedWidth(std::max(std::min(needed, room), std::min(kLeastWidth, room)));
    adjustSize();
}

// Shown again with another message while it is up, it is placed anew for its new size.
void MessageFrm::showModeless()
{
    fitMessage();
    show();
    platform::placement::placeWindow(*this);
}

} // namespace tovu::link
