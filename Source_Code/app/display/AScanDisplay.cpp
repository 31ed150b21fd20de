/*
 * Draws one work item's A-scan into a recorded drawing and writes it as a metafile picture after
 * each drawing. DrawAScan builds the scene from the chosen item, the item drawn before it, the
 * view and the colours read from settings. It then writes the file and signals pictureChanged.
 * metafileBytes replays the same drawing on demand. A failed write is shown to the user once, and
 * again only after a write has succeeded.
 */
#include "app/display/AScanDisplay.h"

#include "app/display/AScanPainter.h"
#include "app/display/EmfCanvas.h"
#include "app/items/FailureText.h"
#include "app/resources/StringIds.h"
#include "platform/locale/UserLocale.h"
#include "platform/metafile/MetafileFile.h"

#include <QDir>
#include <QFileInfo>

namespace tovu::display {

AScanDisplay::AScanDisplay(const items::ItemStore& store, const items::StringSource& strings,
                           SettingsAccess& settings, DisplayMessages& messages, QObject* parent)
    : QObject(parent), decimalSeparator(platform::locale::decimalSeparator()), store_(store), strings_(strings),
      settings_(settings), messages_(messages)
{
}

bool AScanDisplay::DrawAScan(int index)
{
    const auto& items = store_.WorkItems;
    const int count = static_cast<int>(items.size());
    drawing_.clear();
    // An index outside WorkItems still clears the drawing and signals the change, so the signalled
    // picture is empty.
    if (index < 0 || index >= count) {
        emit pictureChanged();
        return false;
    }
    // The arrays may have been re-created smaller since the previous drawing.
    const items::DFDRecord* second = previousItem_ >= 0 && previousItem_ < count ? &items[previousItem_] : nullptr;
    const AScanScene scene{items[index], second, view, readColours(settings_), strings_, decimalSeparator};
    tovu::display::DrawAScan(scene, drawing_);
    // Remembered after drawing, so the next drawing gets this item as its second record.
    previousItem_ = index;
    writePictureFile();
    emit pictureChanged();
    return true;
}

QByteArray AScanDisplay::metafileBytes() const
{
    EmfCanvas emf(referenceDevice);
    drawing_.replay(emf);
    return emf.finish();
}

void AScanDisplay::writePictureFile()
{
    const QString path = picturePath();
    // Starts as a failure of cause Other, so an exception before writeMetafile returns still
    // counts as a failed write, with the exception's text as its reason.
    platform::files::WriteResult written{false, path, QString(), 0, platform::files::WriteFailure::Other, {}};
    try {
        QDir().mkpath(QFileInfo(path).absolutePath());
        written = platform::metafile::writeMetafile(path, metafileBytes());
    } catch (const std::exception& e) {
        written.reason = QString::fromUtf8(e.what());
    }
    written_ = written.ok;
    if (written_) {
        failureReported_ = false;
        return;
    }
    // failureReported_ holds across calls and is reset only by a successful write.
    if (!failureReported_) {
        failureReported_ = true;
        messages_.showCritical(strings_.GetResString(resources::ids::MetafileNotCreated) + QDir::toNativeSeparators(path)
                               + u'\n' + items::writeFailureCause(strings_, written));
    }
}

} // namespace tovu::display
