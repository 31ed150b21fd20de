/*
 * A window that downloads thickness readings for a chosen block into a ThicknessLog and shows the
 * latest reading's six fields. A download hands downloadThickness three hooks, which let it write
 * the information text, fill the value labels in caption order and reset them to "0". Save passes
 * the same log to saveThicknessLog, together with the file-choosing function given at
 * construction.
 */
#include "app/link/forms/frmThickness.h"

#include "app/resources/StringIds.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace tovu::link {

namespace {

// The order here must match the order of the reading's fields, because onReading puts field i
// under caption i.
constexpr const char* kCaptions[kThicknessFields] = {"BLOCK", "LOCATION", "NUMBER", "ZERO", "VELOCITY", "THICKNESS"};
constexpr int kBlocks = 14;

} // namespace

frmThickness::frmThickness(LinkContext& ctx, LinkDialogs& dialogs, ThicknessLog& log,
                           std::function<QString(const QString&)> chooseFile, QWidget* parent)
    : QDialog(parent), ctx_(ctx), dialogs_(dialogs), log_(log), chooseFile_(std::move(chooseFile))
{
    // Titled as its boxes are; the labels below are the window's own, as the instrument names them.
    setWindowTitle(ctx_.strings.GetResString(resources::ids::ThicknessTitle));
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QMenuBar(this);
    save_ = bar->addAction(QStringLiteral("Save"));
    exit_ = bar->addAction(QStringLiteral("Exit"));
    layout->setMenuBar(bar);
    connect(save_, &QAction::triggered, this, &frmThickness::mnuSave_Click);
    connect(exit_, &QAction::triggered, this, &frmThickness::mnuExit_Click);

    auto* top = new QHBoxLayout;
    combo_ = new QComboBox;
    for (int b = 1; b <= kBlocks; ++b)
        combo_->addItem(QString::number(b));
    // The list offers blocks 1 to 14, but the box is editable, so whatever text is typed goes to
    // downloadThickness without being checked here.
    combo_->setEditable(true);
    combo_->setCurrentText(QStringLiteral("1"));
    command1_ = new QPushButton(QStringLiteral("START DOWNLOAD"));
    top->addWidget(combo_);
    top->addWidget(command1_);
    layout->addLayout(top);
    connect(command1_, &QPushButton::clicked, this, &frmThickness::Command1_Click);

    auto* frame = new QGroupBox(QStringLiteral("DOWNLOAD INFORMATION"));
    auto* frameLayout = new QVBoxLayout(frame);
    info_ = new QLabel;
    frameLayout->addWidget(info_);
    layout->addWidget(frame);

    auto* grid = new QGridLayout;
    for (int i = 0; i < kThicknessFields; ++i) {
        captions_[static_cast<std::size_t>(i)] = new QLabel(QLatin1String(kCaptions[i]));
        values_[static_cast<std::size_t>(i)] = new QLabel(QStringLiteral("0"));
        grid->addWidget(captions_[static_cast<std::size_t>(i)], 0, i);
        grid->addWidget(values_[static_cast<std::size_t>(i)], 1, i);
    }
    layout->addLayout(grid);
}

void frmThickness::Command1_Click()
{
    ThicknessHooks hooks;
    hooks.setInfo = [this](const QString& t) { info_->setText(t); };
    // At most kThicknessFields fields are copied. A shorter reading leaves the remaining labels
    // with their earlier values, and extra fields are ignored.
    hooks.onReading = [this](const QStringList& f) {
        for (int i = 0; i < kThicknessFields && i < f.size(); ++i)
            values_[static_cast<std::size_t>(i)]->setText(f[i]);
    };
    hooks.resetValues = [this] {
        for (QLabel* l : values_)
            l->setText(QStringLiteral("0"));
    };
    // The hooks capture this and update the window's labels while downloadThickness runs.
    downloadThickness(ctx_, dialogs_, log_, combo_->currentText(), hooks);
}

void frmThickness::mnuSave_Click()
{
    // The file name comes from chooseFile_, and the currency symbol is passed along to
    // saveThicknessLog as it stands.
    saveThicknessLog(dialogs_, ctx_.strings, log_, GetCurrencySymbol(), chooseFile_);
}

} // namespace tovu::link
