#pragma once

#include "platform/zip/CompressedPart.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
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

// Reads the entries of a zip package held in memory. Throws ZipError.
class ZipReader {
public:
    // A part larger than this is refused rather than unpacked (a damaged or hostile
    // package can claim any size).
    static constexpr qint64 kDefaultMaxPartSize = 256 * 1024 * 1024;
    // A package of more entries than this is refused before its directory is read: a few
    // megabytes can declare a million, which take seconds and hundreds of megabytes to list.
    static constexpr qint64 kMaxEntries = 1 << 17;

    // Fails when the bytes are not a zip archive, or one of more than kMaxEntries entries.
    explicit ZipReader(QByteArray data, qint64 maxPartSize = kDefaultMaxPartSize);
    // The package a writer has just finished, read from the entries it was built from
    // rather than from its directory again: the same names, sizes and bounds, each part read
    // unpacked from the bytes the package holds and checked against its size and CRC.
    explicit ZipReader(const ZipWriter& written, qint64 maxPartSize = kDefaultMaxPartSize);
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    const QStringList& names() const { return names_; }
    bool contains(const QString& name) const { return index_.contains(name); }
    // Fails for a missing, oversized or damaged entry.
    QByteArray read(const QString& name) const;
    // The entry's size unpacked, as the package states it (read() holds it to that); -1
    // for a missing entry.
    qint64 size(const QString& name) const;
    // The entry as the package holds it, deflated, to be copied into another package
    // without unpacking it (its size and checksum as the package states them); nothing for
    // an entry held otherwise (stored, encrypted, another method). Fails for a missing or
    // damaged entry.
    std::optional<CompressedPart> readCompressed(const QString& name) const;

private:
    // Refuses the names as a package's directory may not hold them.
    void checkNames();
    QByteArray data_;
    qint64 maxPartSize_;
    ::zip* archive_ = nullptr;
    QHash<QString, CompressedPart> written_;  // of a package read from its writer's entries
    QStringList names_;
    QSet<QString> index_;  // the names, found in constant time
};

}  // namespace tovu::platform::zip
