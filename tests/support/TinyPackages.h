// Zip packages built record by record, as small as a package can be: the end records a
// reader looks for first, with whatever offsets and counts a test needs, and every short
// size of a package cut down from its start or its end.
#pragma once

#include <QByteArray>
#include <QtEndian>
#include <QtGlobal>
#include <algorithm>
#include <vector>

#include <zlib.h>

namespace tovu::testing::tiny {

template <typename T>
QByteArray le(T value)
{
    QByteArray out(static_cast<qsizetype>(sizeof(T)), '\0');
    qToLittleEndian(value, out.data());
    return out;
}

// The end of central directory record (22 bytes and its comment).
inline QByteArray endRecord(quint16 entries, quint32 directorySize, quint32 directoryOffset, const QByteArray& comment = {})
{
    return le<quint32>(0x06054b50) + le<quint16>(0) + le<quint16>(0) + le<quint16>(entries) + le<quint16>(entries) +
           le<quint32>(directorySize) + le<quint32>(directoryOffset) + le<quint16>(static_cast<quint16>(comment.size())) +
           comment;
}

// The zip64 end of central directory locator (20 bytes): where the 64-bit end record stands.
inline QByteArray zip64Locator(quint64 recordOffset)
{
    return le<quint32>(0x07064b50) + le<quint32>(0) + le<quint64>(recordOffset) + le<quint32>(1);
}

// The zip64 end of central directory record (56 bytes).
inline QByteArray zip64EndRecord(quint64 entries, quint64 directorySize, quint64 directoryOffset)
{
    return le<quint32>(0x06064b50) + le<quint64>(44) + le<quint16>(45) + le<quint16>(45) + le<quint32>(0) +
           le<quint32>(0) + le<quint64>(entries) + le<quint64>(entries) + le<quint64>(directorySize) +
           le<quint64>(directoryOffset);
}

// A zip64 locator pointing at recordOffset, then an end record whose counts (0xFFFF) send a
// reader to it: 42 bytes, after the lead.
inline QByteArray locatorThenEnd(quint64 recordOffset, const QByteArray& lead = {})
{
    return lead + zip64Locator(recordOffset) + endRecord(0xFFFF, 0xFFFFFFFF, 0xFFFFFFFF);
}

// The first n bytes of a local header: what makes a file a package to a reader that looks
// at its start.
inline QByteArray localHeaderStart(qsizetype n)
{
    return (le<quint32>(0x04034b50) + QByteArray(26, '\0')).left(n);
}

// Packages of 42 to 55 bytes whose locator sends a reader that trusts it outside them: the
// locator pointing past the end or far away, at the start of the file (42 bytes) or
// after 13 bytes of a local header (55 bytes, the largest package the 64-bit end record
// cannot fit in).
inline std::vector<QByteArray> locatorsPointingOutside()
{
    const quint64 far = quint64{1} << 40;
    return {locatorThenEnd(64), locatorThenEnd(far), locatorThenEnd(80, localHeaderStart(13)),
            locatorThenEnd(far, localHeaderStart(13))};
}

// An entry as a package's headers state it: its name, how its data is held, the checksum
// and sizes it claims (whatever its data makes) and where its local header stands.
struct Entry {
    QByteArray name;
    quint16 method = 8;  // 0 stored, 8 deflated
    quint32 crc = 0;
    quint32 compressedSize = 0;
    quint64 size = 0;  // past 32 bits, stated in a zip64 extra field
    quint32 offset = 0;
};

// The zip64 extra field stating an entry's size, where 32 bits cannot.
inline QByteArray zip64Extra(const Entry& e)
{
    return e.size > 0xFFFFFFFFu ? le<quint16>(1) + le<quint16>(8) + le<quint64>(e.size) : QByteArray();
}

// What the local and the central header share, from the flags to the name's length.
inline QByteArray commonFields(const Entry& e)
{
    return le<quint16>(0) + le<quint16>(e.method) + le<quint16>(0) + le<quint16>(0x21) + le<quint32>(e.crc) +
           le<quint32>(e.compressedSize) + le<quint32>(static_cast<quint32>(std::min<quint64>(e.size, 0xFFFFFFFFu))) +
           le<quint16>(static_cast<quint16>(e.name.size()));
}

// The local header (30 bytes, the name and any extra field) that stands before the entry's data.
inline QByteArray localHeader(const Entry& e)
{
    const QByteArray extra = zip64Extra(e);
    return le<quint32>(0x04034b50) + le<quint16>(20) + commonFields(e) + le<quint16>(static_cast<quint16>(extra.size())) + e.name +
           extra;
}

// The entry's record in the central directory (46 bytes, the name and any extra field).
inline QByteArray centralHeader(const Entry& e)
{
    const QByteArray extra = zip64Extra(e);
    return le<quint32>(0x02014b50) + le<quint16>(45) + le<quint16>(20) + commonFields(e) +
           le<quint16>(static_cast<quint16>(extra.size())) + le<quint16>(0) + le<quint16>(0) + le<quint16>(0) + le<quint32>(0) +
           le<quint32>(e.offset) + e.name + extra;
}

// Appends an entry's local header and data to the bytes of a package being built.
inline Entry appendEntry(QByteArray& body, const Entry& stated, const QByteArray& data)
{
    Entry e = stated;
    e.offset = static_cast<quint32>(body.size());
    body += localHeader(e) + data;
    return e;
}

// The bytes of the entries, then the central directory listing them, then the end record
// alone or after the zip64 records.
inline QByteArray withDirectory(const QByteArray& body, const std::vector<Entry>& entries, bool zip64Ends = false)
{
    QByteArray central;
    for (const Entry& e : entries)
        central += centralHeader(e);
    const auto directoryAt = static_cast<quint64>(body.size());
    const auto directorySize = static_cast<quint64>(central.size());
    const auto count = static_cast<quint16>(std::min<std::size_t>(entries.size(), 0xFFFF));
    if (!zip64Ends)
        return body + central + endRecord(count, static_cast<quint32>(directorySize), static_cast<quint32>(directoryAt));
    return body + central + zip64EndRecord(entries.size(), directorySize, directoryAt) +
           zip64Locator(directoryAt + directorySize) + endRecord(0xFFFF, 0xFFFFFFFF, 0xFFFFFFFF);
}

// A package of one entry, its data as given and its size and checksum as stated: local
// header, central directory, then the end record alone or after the zip64 records.
inline QByteArray oneEntryPackage(const QByteArray& name, quint16 method, const QByteArray& data, quint32 statedSize,
                                  quint32 crc, bool zip64Ends)
{
    QByteArray body;
    const Entry e = appendEntry(body, Entry{name, method, crc, static_cast<quint32>(data.size()), statedSize, 0}, data);
    return withDirectory(body, {e}, zip64Ends);
}

// Entries whose data overlap, laid out as a zip bomb lays them out: each one's data is a
// stored block of deflate quoting the next one's local header and goes on into that one's
// data; the last one's data is core, a raw deflate stream that makes coreSize bytes of
// checksum coreCrc. Every size and checksum is what the entry's bytes make, so only where
// they lie tells that they overlap. Appended to body; the entries, first to last.
inline std::vector<Entry> appendOverlapping(QByteArray& body, const std::vector<QByteArray>& names, const QByteArray& core,
                                            quint32 coreCrc, quint32 coreSize)
{
    const std::size_t n = names.size();
    std::vector<Entry> entries(n);
    std::vector<QByteArray> headers(n);
    entries[n - 1] = Entry{names[n - 1], 8, coreCrc, static_cast<quint32>(core.size()), coreSize, 0};
    headers[n - 1] = localHeader(entries[n - 1]);
    // A stored block (not the last) takes 5 bytes before what it quotes.
    constexpr quint32 kStoredBlockHeader = 5;
    for (std::size_t i = n - 1; i-- > 0;) {
        const QByteArray& quoted = headers[i + 1];
        const Entry& next = entries[i + 1];
        const uLong quotedCrc = crc32(0, reinterpret_cast<const Bytef*>(quoted.constData()), static_cast<uInt>(quoted.size()));
        entries[i] = Entry{names[i], 8, static_cast<quint32>(crc32_combine(quotedCrc, next.crc, static_cast<z_off_t>(next.size))),
                           kStoredBlockHeader + static_cast<quint32>(quoted.size()) + next.compressedSize,
                           static_cast<quint32>(quoted.size()) + next.size, 0};
        headers[i] = localHeader(entries[i]);
    }
    for (std::size_t i = 0; i < n; ++i) {
        entries[i].offset = static_cast<quint32>(body.size());
        body += headers[i];
        if (i + 1 < n) {
            const auto length = static_cast<quint16>(headers[i + 1].size());
            body += QByteArray(1, '\0') + le<quint16>(length) + le<quint16>(static_cast<quint16>(~length));
        }
    }
    body += core;
    return entries;
}

// A sound package of one stored entry, "a.txt" holding "x", that ends with the zip64
// records: local header, central directory, zip64 end record, locator, end record.
inline QByteArray storedZip64Package()
{
    return oneEntryPackage("a.txt", 0, "x", 1, 0x8CDC1683, true);  // the CRC-32 of "x"
}

// Every cut of the package to sizes 0 up to upTo (or its own size): its first n bytes and
// its last n bytes, the end records a reader looks for kept in the second.
inline std::vector<QByteArray> cutsOf(const QByteArray& package, qsizetype upTo)
{
    std::vector<QByteArray> out;
    for (qsizetype n = 0; n <= std::min(upTo, package.size()); ++n) {
        out.push_back(package.left(n));
        out.push_back(package.right(n));
    }
    return out;
}

}  // namespace tovu::testing::tiny
