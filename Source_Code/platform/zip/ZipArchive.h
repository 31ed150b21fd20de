#pragma once

#include "platform/zip/CompressedPart.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

struct zip;
struct zip_source;

namespace tovu::platform::zip {

// Builds a zip package in memory (the caller writes the bytes out atomically). Entries
// keep the order they are added in. Throws ZipError. What it holds is in proportion to the
// package: the parts added (compressed, shared with the caller, no spare room kept) and
// the package as it is built, which finish() copies out and lets go of.
class ZipWriter {
public:
    ZipWriter();
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    void add(const QString& name, const QByteArray& data) { add(name, compressPart(data)); }
    // A part compressed earlier goes in as it is.
    void add(const QString& name, const CompressedPart& part);
    // Closes the archive and hands out its bytes.
    QByteArray finish();
    // The entries as the package holds them, in its order: a name added again keeps its
    // place and takes the later part.
    const std::vector<std::pair<QString, CompressedPart>>& entries() const { return entries_; }

private:
    ::zip_source* source_ = nullptr;
    ::zip* archive_ = nullptr;
    std::vector<std::pair<QString, CompressedPart>> entries_;
    QHash<QString, std::size_t> entryIndex_;
};

// Reads the entries of a zip package held in memory. Throws ZipError. Every part taken out
// of it is checked whole (its stated size and checksum, see PartCheck), and counted against
// one bound on all a reading takes: a part unpacked counts its size each time it is; a part
// copied compressed counts its copy and the unpacking that checks it.
class ZipReader {
public:
    // A part larger than this is refused rather than unpacked (a damaged or hostile
    // package can claim any size).
    static constexpr qint64 kDefaultMaxPartSize = 256 * 1024 * 1024;
    static constexpr qint64 kUnbounded = std::numeric_limits<qint64>::max();
    // A package of more entries than this is refused before its directory is read: a few
    // megabytes can declare a million, which take seconds and hundreds of megabytes to list.
    static constexpr qint64 kMaxEntries = 1 << 17;

    // Fails when the bytes are not a zip archive, one of more than kMaxEntries entries, of
    // entries that overlap, or of names no package may hold. maxTotal bounds all the
    // reading takes together.
    explicit ZipReader(QByteArray data, qint64 maxPartSize = kDefaultMaxPartSize, qint64 maxTotal = kUnbounded);
    // The package a writer has just finished, read from the entries it was built from
    // rather than from its directory again: the same names, sizes, checks and bounds, each
    // part read unpacked from the bytes the package holds.
    explicit ZipReader(const ZipWriter& written, qint64 maxPartSize = kDefaultMaxPartSize, qint64 maxTotal = kUnbounded);
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    const QStringList& names() const { return names_; }
    bool contains(const QString& name) const { return index_.contains(name); }
    // Fails for a missing, oversized or damaged entry, and past the bound on all.
    QByteArray read(const QString& name) const;
    // The entry's size unpacked, as the package states it (read() holds it to that); -1
    // for a missing entry.
    qint64 size(const QString& name) const;
    // The entry as the package holds it, deflated, to be copied into another package
    // without being kept unpacked (its size and checksum as the package states them, its
    // stream checked against them); nothing for an entry held otherwise (stored, encrypted,
    // another method), which read() takes. Fails as read() does.
    std::optional<CompressedPart> readCompressed(const QString& name) const;
    // Count a part as read() and readCompressed() would, without taking it: for a part whose
    // bytes the caller holds already, checked when they were made (a save's check has the
    // main text it wrote, and the parts it copied from a package whose reading checked them).
    // Held to the same bounds.
    void countAsRead(const QString& name) const;
    void countAsCopied(const QString& name) const;
    // What the reading has taken so far, as counted against the bound on all.
    qint64 taken() const { return taken_; }

private:
    // An entry as the package states it.
    struct Stated {
        qint64 size = 0;
        qint64 compressed = 0;
        bool deflated = false;  // and held so: to be copied as it is
        quint32 crc = 0;
    };
    Stated stated(const QString& name) const;
    // Counts bytes of the part (and more of it) against the bound on all, refusing them
    // past it.
    void take(const QString& name, qint64 bytes, qint64 more = 0) const;
    // Refuses a part larger than the bound on one.
    void checkPartSize(const QString& name, qint64 size) const;
    QByteArray unpacked(const QString& name, const Stated& st) const;
    // Refuses the names as a package's directory may not hold them.
    void checkNames();
    QByteArray data_;
    qint64 maxPartSize_;
    qint64 maxTotal_;
    mutable qint64 taken_ = 0;
    ::zip* archive_ = nullptr;
    QHash<QString, CompressedPart> written_;  // of a package read from its writer's entries
    QStringList names_;
    QSet<QString> index_;  // the names, found in constant time
};

}  // namespace tovu::platform::zip
