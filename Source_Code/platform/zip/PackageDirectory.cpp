/*
 * Reads a zip package's central directory from its bytes in memory and checks it before any entry
 * is used. End records are found by their signature, searching back from the end. `readDirectory`
 * takes the one whose comment reaches exactly to the end of the file and, when a zip64 locator
 * stands before it, uses the zip64 record's values. It then walks the central records, fills
 * 32-bit fields marked all ones from the zip64 extra field, and checks each local header and its
 * data against the start of the directory. Finally it sorts by header offset to refuse entries
 * that overlap. Every offset passes `fits` before `Bytes` reads it.
 */
#include "platform/zip/PackageDirectory.h"

#include "platform/zip/ZipError.h"

#include <QByteArrayView>
#include <QString>
#include <QtEndian>

#include <algorithm>
#include <limits>
#include <numeric>
#include <optional>

namespace tovu::platform::zip {

namespace {

// Fixed sizes of the zip format's records, before their variable-length names, extra fields and
// comments.
constexpr qsizetype kEndRecord = 22;
constexpr qsizetype kLocator = 20;
constexpr qsizetype kEndRecord64 = 56;
// The comment length is a 16-bit field, so the end record can lie this far before the last 22
// bytes.
constexpr qsizetype kMaxComment = 0xFFFF;
constexpr quint32 kEndSignature = 0x06054b50;
constexpr quint32 kLocatorSignature = 0x07064b50;
constexpr quint32 kEnd64Signature = 0x06064b50;
constexpr quint32 kCentralSignature = 0x02014b50;
constexpr quint32 kLocalSignature = 0x04034b50;
constexpr quint64 kCentralHeader = 46;
constexpr quint64 kLocalHeader = 30;

// Whether `length` bytes from `offset` lie inside the first `limit` bytes, for any offset a
// file may state: no sum or difference here can wrap.
bool fits(quint64 offset, quint64 length, quint64 limit)
{
    // With offset 10, length 5 and limit 12: 10 ≤ 12 holds but 5 ≤ 2 fails; the subtraction
    // happens only once offset ≤ limit is known.
    return offset <= limit && length <= limit - offset;
}

class Bytes {
public:
    // Holds a pointer into `data` without owning it and reads without bounds checks, so the array
    // must outlive it and every read must be checked first.
    explicit Bytes(const QByteArray& data) : d_(data.constData()), size_(static_cast<quint64>(data.size())) {}
    quint64 size() const { return size_; }
    // Callers check that the bytes lie inside first.
    quint16 u16(quint64 at) const { return qFromLittleEndian<quint16>(d_ + at); }
    quint32 u32(quint64 at) const { return qFromLittleEndian<quint32>(d_ + at); }
    quint64 u64(quint64 at) const { return qFromLittleEndian<quint64>(d_ + at); }
    QByteArray slice(quint64 at, quint64 length) const
    {
        return QByteArray(d_ + at, static_cast<qsizetype>(length));
    }

private:
    const char* d_;
    quint64 size_;
};

// Where the end records can start, searched for their signature from the end: each found
// is handed to `take` (nearest the end first) until it answers true.
template <typename Take>
void forEachEndRecord(const QByteArray& data, Take take)
{
    const qsizetype size = data.size();
    if (size < kEndRecord)
        return;
    // With a 100-byte file this is 0; with 1 MB it is 1,000,000 − 22 − 65535, the earliest start a
    // record with the longest comment can have.
    const qsizetype lowest = std::max<qsizetype>(0, size - kEndRecord - kMaxComment);
    const QByteArrayView reach = QByteArrayView(data).sliced(lowest);
    const QByteArrayView signature("PK\x05\x06", 4);
    for (qsizetype from = reach.size() - kEndRecord; from >= 0;) {
        const qsizetype found = reach.lastIndexOf(signature, from);
        if (found < 0)
            return;
        // A match at 0 makes `from` −1 and ends the loop.
        from = found - 1;
        if (take(static_cast<quint64>(lowest + found)))
            return;
    }
}

// Whether the zip64 locator stands before an end record at `at`.
bool hasLocator(const Bytes& b, quint64 at)
{
    // `at >= 20` is tested before the read, so the locator's bytes lie inside the data.
    return at >= kLocator && b.u32(at - kLocator) == kLocatorSignature;
}

// The zip64 end record that locator points at; nothing when it points at no such record.
std::optional<quint64> zip64Record(const Bytes& b, quint64 at)
{
    // Called only after `hasLocator`, so these 8 bytes lie inside; the record must also end at or
    // before the locator.
    const quint64 record = b.u64(at - kLocator + 8);
    if (!fits(record, kEndRecord64, at - kLocator) || b.u32(record) != kEnd64Signature)
        return std::nullopt;
    return record;
}

[[noreturn]] void damaged(const char* what)
{
    throw ZipError(QStringLiteral("the package's directory is damaged: %1").arg(QLatin1String(what)));
}

QString shownName(const QByteArray& name)
{
    // Stored NULs are shown as "\0", so the message reveals them instead of cutting the name
    // short.
    return QString::fromUtf8(QByteArray(name).replace('\0', "\\0"));
}

}  // namespace

qint64 declaredEntries(const QByteArray& data)
{
    const Bytes b(data);
    // This stays −1 when no end record is found.
    qint64 most = -1;
    // The lambda always answers false, so every candidate is visited and the largest count any of
    // them states wins.
    forEachEndRecord(data, [&](quint64 at) {
        qint64 entries = std::max(b.u16(at + 8), b.u16(at + 10));
        // A locator pointing at no record leaves the 16-bit count all this record declares.
        if (const auto record = hasLocator(b, at) ? zip64Record(b, at) : std::nullopt) {
            const quint64 count = std::max(b.u64(*record + 24), b.u64(*record + 32));
            // A 64-bit count above the `qint64` range is clamped rather than turned negative.
            entries = static_cast<qint64>(std::min<quint64>(count, std::numeric_limits<qint64>::max()));
        }
        most = std::max(most, entries);
        return false;
    });
    return most;
}

std::vector<DirectoryEntry> readDirectory(const QByteArray& data)
{
    const Bytes b(data);
    std::optional<quint64> end;
    forEachEndRecord(data, [&](quint64 at) {
        // The record is 22 bytes plus its comment, so with a 1000-byte file a record at 978 with
        // no comment qualifies; a signature inside data or a comment rarely lands so exactly.
        // Reading offset 20 stays inside because `at` is at most size − 22.
        if (at + kEndRecord + b.u16(at + 20) != b.size())
            return false;
        end = at;
        return true;
    });
    if (!end)
        throw ZipError(QStringLiteral("the file is not a document package"));
    quint64 entries = b.u16(*end + 10);
    quint64 directorySize = b.u32(*end + 12);
    quint64 directoryAt = b.u32(*end + 16);
    // With zip64 the limit moves back to that record, so the directory can overlap neither set of
    // end records.
    quint64 limit = *end;  // the directory lies before the end records
    if (hasLocator(b, *end)) {
        const auto record = zip64Record(b, *end);
        if (!record)
            throw ZipError(QStringLiteral("the package's zip64 end record is damaged"));
        entries = b.u64(*record + 32);
        directorySize = b.u64(*record + 40);
        directoryAt = b.u64(*record + 48);
        limit = *record;
    }
    if (!fits(directoryAt, directorySize, limit))
        damaged("it lies outside the package");
    const quint64 directoryEnd = directoryAt + directorySize;
    std::vector<DirectoryEntry> out;
    // Capped by how many 46-byte records the directory can hold: a stated 65535 entries in 460
    // bytes reserves 10.
    out.reserve(static_cast<std::size_t>(std::min(entries, directorySize / kCentralHeader)));
    quint64 at = directoryAt;
    for (quint64 i = 0; i < entries; ++i) {
        if (!fits(at, kCentralHeader, directoryEnd) || b.u32(at) != kCentralSignature)
            damaged("an entry's record is cut short");
        quint64 compressed = b.u32(at + 20);
        quint64 size = b.u32(at + 24);
        quint64 header = b.u32(at + 42);
        const quint64 nameLength = b.u16(at + 28), extraLength = b.u16(at + 30), commentLength = b.u16(at + 32);
        const quint64 record = kCentralHeader + nameLength + extraLength + commentLength;
        if (!fits(at, record, directoryEnd))
            damaged("an entry's record is cut short");
        DirectoryEntry e;
        e.name = b.slice(at + kCentralHeader, nameLength);
        // The 64-bit values of the fields that say so, in their order.
        for (quint64 x = at + kCentralHeader + nameLength, xEnd = x + extraLength; x + 4 <= xEnd;) {
            const quint16 id = b.u16(x);
            const quint64 length = b.u16(x + 2);
            if (!fits(x + 4, length, xEnd))
                damaged("an entry's extra field is cut short");
            if (id == 0x0001) {
                quint64 v = x + 4;
                // The zip64 field holds only the values whose 32-bit field is all ones, in this
                // order; if only the compressed size is marked, its first 8 bytes become the
                // compressed size.
                for (quint64* field : {&size, &compressed, &header}) {
                    if (*field != 0xFFFFFFFF)
                        continue;
                    if (!fits(v, 8, x + 4 + length))
                        damaged("an entry's zip64 field is cut short");
                    *field = b.u64(v);
                    v += 8;
                }
            }
            x += 4 + length;
        }
        // Taken as a C string, as libzip hands names out, it would be another name.
        if (e.name.contains('\0'))
            throw ZipError(QStringLiteral("the package holds the entry \"%1\", whose name holds a NUL character").arg(shownName(e.name)));
        // The check also proves the local header's name and extra lengths, at 26 and 28, lie
        // inside before they are read.
        if (!fits(header, kLocalHeader, directoryAt) || b.u32(header) != kLocalSignature)
            damaged("an entry's local header is missing");
        // Two 16-bit lengths added to an offset that fits cannot wrap.
        const quint64 dataAt = header + kLocalHeader + b.u16(header + 26) + b.u16(header + 28);
        if (!fits(dataAt, compressed, directoryAt))
            throw ZipError(QStringLiteral("the entry \"%1\" overlaps the package's directory, which the format does not allow")
                               .arg(shownName(e.name)));
        e.compressedSize = compressed;
        e.headerOffset = header;
        e.dataEnd = dataAt + compressed;
        out.push_back(std::move(e));
        at += record;
    }
    // Only an index array is sorted, so `out` keeps directory order; with A's data ending at 120
    // and B's header at 100, the pair is refused. Two entries sharing one header are refused too,
    // because data always ends at least 30 bytes after its header.
    std::vector<std::size_t> order(out.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(), [&](std::size_t l, std::size_t r) { return out[l].headerOffset < out[r].headerOffset; });
    for (std::size_t k = 1; k < order.size(); ++k) {
        const DirectoryEntry& before = out[order[k - 1]];
        const DirectoryEntry& after = out[order[k]];
        if (before.dataEnd > after.headerOffset)
            throw ZipError(QStringLiteral("the entries \"%1\" and \"%2\" overlap in the package, which the format does not allow")
                               .arg(shownName(before.name), shownName(after.name)));
    }
    return out;
}

}  // namespace tovu::platform::zip
