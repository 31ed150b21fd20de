// An enhanced metafile read and played into a small picture, as a document's picture and
// the A-scan picture are drawn. A file the reader takes has records that fill it exactly,
// the header first and an end record last; a picture the player does not play draws
// nothing.
#include "fuzz/FuzzTargets.h"
#include "fuzz/FuzzSupport.h"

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

} // namespace

FuzzOutcome fuzzEmf(const std::uint8_t* data, std::size_t size)
{
    QString error;
    const std::optional<EmfDocument> doc = readEmf(bytesOf(data, size), &error);
    if (!doc) {
        if (error.isEmpty())
            return {"", "a picture refused without a reason"};
        return {"refused", {}};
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
    return {played ? "played" : "not played", {}};
}

} // namespace tovu::fuzz
