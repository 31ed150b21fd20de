// An enhanced metafile read and played into a small picture, as a document's picture and
// the A-scan picture are drawn. A file the reader takes has records that fill it exactly,
// the header first and an end record last; a picture the player does not play draws
// nothing. Whatever the player leaves goes to the general converter, as a document's
// picture does: one the converter's bounds refuse draws no image, one it draws is drawn at
// the size asked.
#include "fuzz/FuzzTargets.h"
#include "fuzz/FuzzSupport.h"

#include "platform/metafile/EmfConverter.h"
#include "platform/metafile/EmfPlayer.h"
#include "platform/metafile/EmfReader.h"
#include "platform/metafile/EmfWriter.h"

#include <QImage>
#include <QPainter>

namespace tovu::fuzz {

using namespace platform::metafile;

namespace {

std::string structureFault(const EmfDocument& doc)
{
    if (doc.records.empty() || doc.records.front().type != EMR_HEADER || doc.records.back().type != EMR_EOF)
        return "the records do not run from a header to an end record";
    qsizetype next = 0;
    for (const EmfRecord& r : doc.records) {
        if (r.offset != next || r.size < 8 || r.size % 4 != 0)
            return "a record at " + std::to_string(r.offset) + " of " + std::to_string(r.size) + " bytes";
        next += static_cast<qsizetype>(r.size);
    }
    if (next != doc.bytes.size())
        return "the records fill " + std::to_string(next) + " of " + std::to_string(doc.bytes.size()) + " bytes";
    return {};
}

// The picture through the converter: "converted" when it is drawn, else the outcome the
// player gave it.
FuzzOutcome convert(const QByteArray& bytes, const std::string& unconverted)
{
    const QSize size(160, 120);
    const bool refused = !converterRefusal(bytes).isEmpty();
    const QImage image = convertEmf(bytes, size);
    if (refused && !image.isNull())
        return {"", "a picture the converter's bounds refuse was drawn"};
    if (!image.isNull() && image.size() != size)
        return {"", "a converted picture drawn at another size than asked"};
    return {image.isNull() ? unconverted : "converted", {}};
}

} // namespace

FuzzOutcome fuzzEmf(const std::uint8_t* data, std::size_t size)
{
    QString error;
    const QByteArray bytes = bytesOf(data, size);
    const std::optional<EmfDocument> doc = readEmf(bytes, &error);
    if (!doc) {
        if (error.isEmpty())
            return {"", "a picture refused without a reason"};
        return convert(bytes, "refused");
    }
    if (std::string f = structureFault(*doc); !f.empty())
        return {"", f};
    QImage image(160, 120, QImage::Format_RGB32);
    image.fill(Qt::white);
    QImage blank = image;
    bool played = false;
    {
        QPainter painter(&image);
        played = playEmf(*doc, painter, QRectF(0, 0, 160, 120));
    }
    // A picture of records the player knows may still draw nothing: an empty frame.
    if (played && !canPlay(*doc))
        return {"", "a picture played that the player says it cannot play"};
    if (!played && image != blank)
        return {"", "a picture that was not played drew something"};
    if (played)
        return {"played", {}};
    // A picture of records the player knows whose frame holds nothing stays undrawn.
    return canPlay(*doc) ? FuzzOutcome{"not played", {}} : convert(bytes, "not played");
}

} // namespace tovu::fuzz
