/*
 * Builds the Word report's control frame: a titled group box holding five square icon buttons
 * whose sizes come from twip measures turned into pixels. The constructor makes the buttons from
 * the kLooks table, places them, disables all but the first and fills the title and tooltips. Each
 * resize places them again, shrinking them together when the frame is narrow. connectReport
 * forwards each button's click to a WordReport handler, and applyCaptions can be called again to
 * change the texts.
 */
#include "app/reports/widgets/ReportFrame.h"

#include "app/reports/WordReport.h"
#include "app/resources/StringIds.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <iterator>

namespace tovu::reports {

namespace {
// Each twip measure below is divided by this to give pixels: 855 twips make a 57-pixel button, 960
// a 64-pixel pitch and 1455 a 97-pixel frame height.
constexpr int kTwipsPerPixel = 15;
constexpr int kButtonTwips = 855;
constexpr int kButtonTopTwips = 360;
constexpr int kFrameHeightTwips = 1455;
// The values step by kButtonPitchTwips. The layout reads only the first one, 16 pixels, as its
// margin and then steps by the pitch.
constexpr std::array<int, 5> kButtonLeftTwips{240, 1200, 2160, 3120, 4080};
constexpr int kButtonPitchTwips = 960;
constexpr int kSmallestButton = 32;  // pixels: the frame shrinks its buttons down to this

namespace ids = resources::ids;

// There is one entry per button, and index i of kLooks gives buttons_[i] its object name, icon and
// tooltip id.
struct ButtonLook {
    const char* name;
    int tipId;
    QStyle::StandardPixmap icon;  // SP_CustomBase: the frame's own picture
};
// The order sets the buttons' left-to-right order and which one stays enabled, because
// setReportButtonsEnabled never touches index 0.
constexpr std::array<ButtonLook, 5> kLooks{{
    {"Btn_WordExport", ids::ReportNew, QStyle::SP_FileDialogNewFolder},
    {"BtnExport_Current", ids::ReportAddShown, QStyle::SP_ArrowDown},
    {"BtnExportMulti", ids::ReportAddSelected, QStyle::SP_FileDialogDetailedView},
    {"Btn_SaveClose", ids::ReportSaveClose, QStyle::SP_DialogSaveButton},
    {"Btn_View_Word", ids::ReportShow, QStyle::SP_CustomBase},
}};

// Show the report: a page of text with an eye over it. Drawn large, so it is only ever
// scaled down to the button's picture size, as the style's pictures of the others are
// (the style's desktop picture has no image that large and was drawn small).
QIcon showReportPicture()
{
    constexpr int kSide = 64;
    QPixmap p(kSide, kSide);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(70, 70, 70), 2));
    g.setBrush(Qt::white);
    const QPointF page[] = {{12, 4}, {42, 4}, {52, 14}, {52, 60}, {12, 60}};
    g.drawPolygon(page, static_cast<int>(std::size(page)));
    g.setPen(QPen(QColor(30, 80, 170), 3, Qt::SolidLine, Qt::RoundCap));
    for (int y = 16; y <= 30; y += 7)
        g.drawLine(18, y, 46, y);
    // Two quadratic curves through (10,46) and (54,46) bulge up to y = 37 and down to y = 55 at x
    // = 32, giving the almond eye over the lower page.
    QPainterPath eye;
    eye.moveTo(10, 46);
    eye.quadTo(32, 28, 54, 46);
    eye.quadTo(32, 64, 10, 46);
    g.setPen(QPen(QColor(40, 40, 40), 2.5));
    g.setBrush(QColor(235, 240, 250));
    g.drawPath(eye);
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(30, 80, 170));
    g.drawEllipse(QPointF(32, 46), 7, 7);
    g.setBrush(QColor(20, 20, 20));
    g.drawEllipse(QPointF(32, 46), 3, 3);
    return QIcon(p);
}

} // namespace

ReportFrame::ReportFrame(const items::StringSource& strings, QWidget* parent)
    : QGroupBox(parent)
{
    setObjectName(QStringLiteral("Frm_Export"));
    setMinimumHeight(kFrameHeightTwips / kTwipsPerPixel);
    const int side = kButtonTwips / kTwipsPerPixel;
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        auto* button = new QPushButton(this);
        button->setObjectName(QString::fromLatin1(kLooks[i].name));
        // SP_CustomBase marks the one button that has no style picture, so it gets the drawn one
        // instead.
        button->setIcon(kLooks[i].icon == QStyle::SP_CustomBase ? showReportPicture() : style()->standardIcon(kLooks[i].icon));
        // The icon takes two thirds of the side, which is 57 * 2 / 3 = 38 pixels at design size.
        // layOutButtons sets this again whenever the side changes.
        button->setIconSize(QSize(side * 2 / 3, side * 2 / 3));
        buttons_[i] = button;
    }
    layOutButtons();
    // Leaves only the first button enabled until a caller enables the rest.
    setReportButtonsEnabled(false);
    applyCaptions(strings);
}

// The buttons stand at their design places while the frame is wide enough; in a narrower
// frame they shrink in step so that all five stay inside it.
void ReportFrame::layOutButtons()
{
    const int margin = kButtonLeftTwips[0] / kTwipsPerPixel;
    const int designPitch = kButtonPitchTwips / kTwipsPerPixel;
    const int designSide = kButtonTwips / kTwipsPerPixel;
    const int room = width() - 2 * margin;
    // The pitch is the design 64 pixels while the room allows it; otherwise it is a fifth of the
    // room plus the 7-pixel gap, with a floor of 34. At width 352 the room is 320, (320 + 7) / 5 =
    // 65, so the pitch is 64. At width 200 the room is 168, 175 / 5 = 35, so the pitch is 35.
    const int pitch = std::max(kSmallestButton + 2, std::min(designPitch, (room + designPitch - designSide) / 5));
    // The side keeps the design ratio of gap to pitch (7 of 64). Pitch 64 gives 64 - 7 = 57, and
    // pitch 35 gives 35 - 245 / 64 = 35 - 3 = 32. The side is never more than 57.
    const int side = std::min(designSide, pitch - (designPitch - designSide) * pitch / designPitch);
    // The top is 24 pixels, or less when the frame is too short to show a button of this side with
    // 4 pixels below it. It is never negative.
    const int top = std::min(kButtonTopTwips / kTwipsPerPixel, std::max(0, height() - side - 4));
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        buttons_[i]->setGeometry(margin + static_cast<int>(i) * pitch, top, side, side);
        buttons_[i]->setIconSize(QSize(side * 2 / 3, side * 2 / 3));
    }
}

QSize ReportFrame::minimumSizeHint() const
{
    const int margin = kButtonLeftTwips[0] / kTwipsPerPixel;
    // This is the narrowest width that still gets the floor pitch of 34: 2 * 16 + 5 * 34 = 202
    // pixels wide, by the frame's 97-pixel height.
    return {2 * margin + 5 * (kSmallestButton + 2), kFrameHeightTwips / kTwipsPerPixel};
}

void ReportFrame::resizeEvent(QResizeEvent* event)
{
    QGroupBox::resizeEvent(event);
    layOutButtons();
}

void ReportFrame::connectReport(WordReport& report)
{
    // The lambdas hold report by reference, so the report must outlive these connections. Passing
    // this as the context drops them when the frame is destroyed. Each call adds new connections,
    // so a second call makes every click run its handler twice.
    connect(Btn_WordExport(), &QPushButton::clicked, this, [&report] { report.Btn_WordExport_Click(); });
    connect(BtnExport_Current(), &QPushButton::clicked, this, [&report] { report.BtnExport_Current_Click(); });
    connect(BtnExportMulti(), &QPushButton::clicked, this, [&report] { report.BtnExportMulti_Click(); });
    connect(Btn_SaveClose(), &QPushButton::clicked, this, [&report] { report.Btn_SaveClose_Click(); });
    connect(Btn_View_Word(), &QPushButton::clicked, this, [&report] { report.Btn_View_Word_Click(); });
}

void ReportFrame::applyCaptions(const items::StringSource& strings)
{
    setTitle(strings.GetResString(ids::ReportControls));
    for (std::size_t i = 0; i < buttons_.size(); ++i)
        buttons_[i]->setToolTip(strings.GetResString(kLooks[i].tipId));
}

void ReportFrame::setReportButtonsEnabled(bool enabled)
{
    // Starts at 1, so the first button keeps whatever state it has.
    for (std::size_t i = 1; i < buttons_.size(); ++i)
        buttons_[i]->setEnabled(enabled);
}

} // namespace tovu::reports
