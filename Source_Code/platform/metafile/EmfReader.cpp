/*
 * Reads an enhanced metafile's bytes into an EmfDocument and checks the parts the player relies
 * on. The header must have its type and signature, and its byte count must match the file. The
 * bytes are split into records by each one's size, and the end record must close the file exactly.
 * The header's record count must then agree, and the text and polygon counts and offsets and the
 * handle rules are checked last. The record accessors give zero or empty for a field past its
 * record's end, and any failure gives no document, with the reason in error when asked.
 */
#include "platform/metafile/EmfReader.h"

#include "platform/metafile/EmfWriter.h"

#include <QtEndian>
#include <set>

namespace tovu::platform::metafile {

namespace {
std::uint32_t at32(const QByteArray& b, qsizetype pos)
{
    // Unchecked: callers keep four bytes at pos, as the 88-byte header check and the record loop's
    // 8-byte check do.
    return qFromLittleEndian<std::uint32_t>(b.constData() + pos);
}

bool fail(QString* error, const QString& why)
{
    if (error)
        *error = why;
    // Always false, so readEmf can return fail(...), std::nullopt through the comma operator.
    return false;
}

QString utf16At(const QByteArray& b, qsizetype pos, qsizetype units)
{
    QString s;
    // Stops at the last whole unit inside the bytes, so a count running past the end gives a
    // shorter string, never a read beyond it.
    for (qsizetype i = 0; i < units && pos + 2 * i + 1 < b.size(); ++i)
        s.append(QChar(qFromLittleEndian<std::uint16_t>(b.constData() + pos + 2 * i)));
    return s;
}

// Whether count items of the given size from offset lie inside the record.
bool withinRecord(const EmfRecord& r, std::uint64_t offset, std::uint64_t count, std::uint64_t size)
{
    // In 64 bits no 32-bit count times an item size wraps round. For example, offset 76 with 10
    // units of 2 needs a record of at least 96 bytes.
    return offset + count * size <= r.size;
}

// The counts and offsets of the records the player reads point inside their records: the
// text and its advances, the polygon's points.
bool checkRecordContents(const EmfDocument& doc, QString* error)
{
    for (const EmfRecord& r : doc.records) {
        bool inside = true;
        if (r.type == EMR_EXTTEXTOUTW) {
            const std::uint32_t n = doc.u32(r, 44);
            const std::uint32_t dx = doc.u32(r, 72);
            // The record must reach past the advances' offset at 72. A zero offset means no
            // advances, and the player then measures each character with the font.
            inside = r.size >= 76 && withinRecord(r, doc.u32(r, 48), n, 2) && (dx == 0 || withinRecord(r, dx, n, 4));
        } else if (r.type == EMR_POLYGON16) {
            // Points start at 28, four bytes each: two 16-bit coordinates, as the player reads
            // them.
            inside = r.size >= 28 && withinRecord(r, 28, doc.u32(r, 24), 4);
        }
        if (!inside)
            return fail(error, QStringLiteral("record at %1 counts past its end").arg(r.offset));
    }
    return true;
}

// Handle rules: created into a free slot, selected or deleted only while alive.
bool checkHandles(const EmfDocument& doc, QString* error, int* left)
{
    std::set<std::uint32_t> alive;
    for (const EmfRecord& r : doc.records) {
        switch (r.type) {
        case EMR_CREATEPEN:
        case EMR_CREATEBRUSHINDIRECT:
        case EMR_EXTCREATEFONTINDIRECTW: {
            const std::uint32_t h = doc.u32(r, 8);
            // Handle 0 and any handle at or past the header's table size are refused.
            if (h == 0 || h >= doc.header.handles)
                return fail(error, QStringLiteral("handle %1 outside the table").arg(h));
            if (!alive.insert(h).second)
                return fail(error, QStringLiteral("handle %1 created twice").arg(h));
            break;
        }
        case EMR_SELECTOBJECT: {
            const std::uint32_t h = doc.u32(r, 8);
            // Stock objects, with the top bit set, need no creation.
            if (!(h & 0x80000000u) && !alive.count(h))
                return fail(error, QStringLiteral("handle %1 selected while not alive").arg(h));
            break;
        }
        case EMR_DELETEOBJECT: {
            const std::uint32_t h = doc.u32(r, 8);
            // Deleting a stock handle also fails, since none is ever in alive.
            if (!alive.erase(h))
                return fail(error, QStringLiteral("handle %1 deleted while not alive").arg(h));
            break;
        }
        default:
            break;
        }
    }
    *left = static_cast<int>(alive.size());
    return true;
}
} // namespace

std::uint32_t EmfDocument::u32(const EmfRecord& r, int at) const
{
    // Compared in 64 bits so at + 4 cannot overflow; a field outside the record reads as 0.
    if (at < 0 || std::int64_t{at} + 4 > std::int64_t{r.size})
        return 0;
    return at32(bytes, r.offset + at);
}

QString EmfDocument::text(const EmfRecord& r) const
{
    if (r.type != EMR_EXTTEXTOUTW)
        return {};
    const std::uint32_t n = u32(r, 44);
    const std::uint32_t off = u32(r, 48);
    if (!withinRecord(r, off, n, 2))
        return {};
    return utf16At(bytes, r.offset + off, n);
}

QString EmfDocument::fontFace(const EmfRecord& r) const
{
    if (r.type != EMR_EXTCREATEFONTINDIRECTW || r.size < 12 + 92)
        return {};
    // The face name is 32 UTF-16 units at 28 into the logical font, which follows the 12 bytes of
    // type, size and handle; it is cut at its first NUL.
    QString face = utf16At(bytes, r.offset + 12 + 28, 32);
    const qsizetype nul = face.indexOf(QChar(0));
    return nul < 0 ? face : face.left(nul);
}

int EmfDocument::count(std::uint32_t type) const
{
    int n = 0;
    for (const auto& r : records)
        n += r.type == type ? 1 : 0;
    return n;
}

std::optional<EmfDocument> readEmf(const QByteArray& bytes, QString* error)
{
    EmfDocument doc;
    doc.bytes = bytes;
    // 88 bytes reach the last header field read, at 84.
    if (bytes.size() < 88)
        return fail(error, QStringLiteral("too short for a header")), std::nullopt;
    if (at32(bytes, 0) != EMR_HEADER)
        return fail(error, QStringLiteral("first record is not a header")), std::nullopt;
    if (at32(bytes, 40) != 0x464D4520)
        return fail(error, QStringLiteral("signature missing")), std::nullopt;
    EmfHeader& h = doc.header;
    for (int i = 0; i < 4; ++i) {
        h.bounds[i] = static_cast<std::int32_t>(at32(bytes, 8 + 4 * i));
        h.frame[i] = static_cast<std::int32_t>(at32(bytes, 24 + 4 * i));
    }
    h.bytes = at32(bytes, 48);
    h.records = at32(bytes, 52);
    h.handles = qFromLittleEndian<std::uint16_t>(bytes.constData() + 56);
    const std::uint32_t nDesc = at32(bytes, 60);
    const std::uint32_t offDesc = at32(bytes, 64);
    h.deviceWidth = static_cast<std::int32_t>(at32(bytes, 72));
    h.deviceHeight = static_cast<std::int32_t>(at32(bytes, 76));
    h.millimetresWidth = static_cast<std::int32_t>(at32(bytes, 80));
    h.millimetresHeight = static_cast<std::int32_t>(at32(bytes, 84));
    if (h.bytes != static_cast<std::uint32_t>(bytes.size()))
        return fail(error, QStringLiteral("header byte count %1, file %2").arg(h.bytes).arg(bytes.size())),
               std::nullopt;
    // The description must lie within the header record's own size, at two bytes a unit.
    if (nDesc && std::uint64_t{offDesc} + 2 * std::uint64_t{nDesc} <= at32(bytes, 4)) {
        QString d = utf16At(bytes, offDesc, nDesc);
        while (d.endsWith(QChar(0)))
            d.chop(1);
        // Trailing NULs are dropped and the NULs between strings are shown as '|'.
        h.description = d.replace(QChar(0), QLatin1Char('|'));
    }

    qsizetype pos = 0;
    while (pos < bytes.size()) {
        if (pos + 8 > bytes.size())
            return fail(error, QStringLiteral("record header cut at %1").arg(pos)), std::nullopt;
        EmfRecord r{at32(bytes, pos), at32(bytes, pos + 4), pos};
        if (r.size < 8 || r.size % 4 != 0 || pos + r.size > bytes.size())
            return fail(error, QStringLiteral("record at %1 has size %2").arg(pos).arg(r.size)), std::nullopt;
        doc.records.push_back(r);
        pos += r.size;
        // An end record before the last byte leaves trailing bytes, which are refused.
        if (r.type == EMR_EOF && pos != bytes.size())
            return fail(error, QStringLiteral("bytes after the end record")), std::nullopt;
    }
    // The loop has run at least once on 88 or more bytes, so records is not empty here.
    if (doc.records.back().type != EMR_EOF)
        return fail(error, QStringLiteral("no end record")), std::nullopt;
    if (doc.records.size() != h.records)
        return fail(error, QStringLiteral("header says %1 records, file holds %2")
                               .arg(h.records)
                               .arg(doc.records.size())),
               std::nullopt;
    // Run once the whole record list is known, since handle rules depend on record order.
    if (!checkRecordContents(doc, error) || !checkHandles(doc, error, &doc.handlesLeftUndeleted))
        return std::nullopt;
    return doc;
}

} // namespace tovu::platform::metafile
