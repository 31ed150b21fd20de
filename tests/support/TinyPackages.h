// Zip packages built record by record, as small as a package can be: the end records a
// reader looks for first, with whatever offsets and counts a test needs, and every short
// size of a package cut down from its start or its end.
#pragma once

#include <QByteArray>
#include <QtEndian>
#include <QtGlobal>
#include <algorithm>
#include <vector>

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

// A package of one entry, its data as given and its size and checksum as stated: local
// header, central directory, then the end record alone or after the zip64 records.
inline QByteArray oneEntryPackage(const QByteArray& name, quint16 method, const QByteArray& data, quint32 statedSize,
                                  quint32 crc, bool zip64Ends)
{
    const QByteArray common = le<quint16>(0) + le<quint16>(method) + le<quint16>(0) + le<quint16>(0x21) + le<quint32>(crc) +
                              le<quint32>(static_cast<quint32>(data.size())) + le<quint32>(statedSize) +
                              le<quint16>(static_cast<quint16>(name.size()));
    const QByteArray local = le<quint32>(0x04034b50) + le<quint16>(20) + common + le<quint16>(0) + name + data;
    const QByteArray central = le<quint32>(0x02014b50) + le<quint16>(45) + le<quint16>(20) + common + le<quint16>(0) +
                               le<quint16>(0) + le<quint16>(0) + le<quint16>(0) + le<quint32>(0) + le<quint32>(0) + name;
    const auto directoryAt = static_cast<quint64>(local.size());
    const auto directorySize = static_cast<quint64>(central.size());
    if (!zip64Ends)
        return local + central + endRecord(1, static_cast<quint32>(directorySize), static_cast<quint32>(directoryAt));
    return local + central + zip64EndRecord(1, directorySize, directoryAt) + zip64Locator(directoryAt + directorySize) +
           endRecord(0xFFFF, 0xFFFFFFFF, 0xFFFFFFFF);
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
