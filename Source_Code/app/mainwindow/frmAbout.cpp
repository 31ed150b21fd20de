#include "app/mainwindow/frmAbout.h"

#include "app/mainwindow/Icons.h"
#include "app/resources/StringIds.h"
#include "platform/placement/WindowPlacement.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#ifndef TOVU_VERSION_TEXT
#define TOVU_VERSION_TEXT "2.0.0"
#endif

namespace tovu::mainwindow {

namespace ids = resources::ids;

namespace {

QLabel* label(const QString& name, QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setWordWrap(true);
    return l;
}

QFrame* line(QWidget* parent)
{
    auto* f = new QFrame(parent);
    f->setFrameShape(QFrame::HLine);
    f->setFrameShadow(QFrame::Sunken);
    return f;
}

} // namespace

QString frmAbout::versionText(const items::StringSource& strings)
{
    return strings.GetResString(ids::VersionCaption) + QStringLiteral(TOVU_VERSION_TEXT);
}

frmAbout::frmAbout(const items::StringSource& strings, const QString& title, QWidget* parent)
    : QDialog(parent),
      lblTitle_(label(QStringLiteral("lblTitle"), this)),
      lblVersion_(label(QStringLiteral("lblVersion"), this)),
      lblDescription_(label(QStringLiteral("lblDescription"), this)),
      lblDisclaimer_(label(QStringLiteral("lblDisclaimer"), this)),
      baudData_(label(QStringLiteral("BaudData"), this)),
      cmdOK_(new QPushButton(strings.GetResString(ids::ButtonOk), this))
{
    setObjectName(QStringLiteral("frmAbout"));
    cmdOK_->setObjectName(QStringLiteral("cmdOK"));
    QFont big = lblTitle_->font();
    big.setPointSizeF(big.pointSizeF() * 1.5);
    big.setBold(true);
    lblTitle_->setFont(big);

    auto* picture = new QLabel(this);
    picture->setPixmap(iconResource(IconResource::Detector).pixmap(32, 32));
    auto* head = new QHBoxLayout;
    head->addWidget(picture, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->addWidget(lblTitle_);
    texts->addWidget(lblVersion_);
    texts->addWidget(lblDescription_);
    head->addLayout(texts, 1);
    auto* all = new QVBoxLayout(this);
    all->addLayout(head);
    all->addWidget(line(this));
    all->addWidget(lblDisclaimer_);
    all->addWidget(baudData_);
    all->addWidget(cmdOK_, 0, Qt::AlignRight);
    connect(cmdOK_, &QPushButton::clicked, this, &QDialog::accept);

    // Form_Load
    setWindowTitle(strings.GetResString(ids::AboutCaption) + title);
    lblVersion_->setText(versionText(strings));
    lblTitle_->setText(title);
    lblDescription_->setText(strings.GetResString(ids::AboutDescription1) + u'\n' + strings.GetResString(ids::AboutDescription2) + u'\n'
                             + strings.GetResString(ids::AboutDescription3));
    lblDisclaimer_->setText(strings.GetResString(ids::AboutMaker) + u'\n' + strings.GetResString(ids::AboutComments) + strings.GetResString(ids::AboutAddress));
    // As designed: the scan shows the box without these two.
    cmdOK_->setVisible(false);
    baudData_->setVisible(false);
    setMinimumWidth(420);
}

// The texts come in lines as the string tables give them ("... über eine serielle
// Verbindung" is one line): each label is made as wide as its longest line, so no line
// breaks inside, as far as the screen allows. Only a line wider than the screen wraps.
void frmAbout::fitLines()
{
    const QRect screen = platform::placement::availableGeometryFor(*this);
    // What the window's frame, margins and the picture beside the description take.
    constexpr int kBesideText = 120;
    const int room = screen.isValid() ? screen.width() - kBesideText : 640;
    for (QLabel* l : {lblTitle_, lblVersion_, lblDescription_, lblDisclaimer_, baudData_}) {
        int widest = 0;
        for (const QString& line : l->text().split(u'\n'))
            widest = std::max(widest, l->fontMetrics().horizontalAdvance(line));
        l->setMinimumWidth(std::min(widest + 2, room));
    }
    adjustSize();
}

void frmAbout::showEvent(QShowEvent* event)
{
    fitLines();
    QDialog::showEvent(event);
}

} // namespace tovu::mainwindow
