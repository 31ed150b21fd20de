// A zip package opened, its entries listed and read. Every entry it lists stays inside the
// package, every size read is the size stated, and the parts read go into a new package
// that reads back the same. The fuzz program mutates the raw bytes (no unpacking and
// packing around each input): most inputs end in the reader's first checks, which is where
// the sizes and offsets a package states are taken.
#include "fuzz/FuzzTargets.h"
#include "fuzz/FuzzSupport.h"

#include "platform/zip/PartNames.h"
#include "platform/zip/ZipArchive.h"
#include "platform/zip/ZipError.h"

#include <QSet>
#include <memory>
#include <utility>
#include <vector>

namespace tovu::fuzz {

using namespace platform::zip;

namespace {

constexpr qint64 kRewrittenBytes = 32 * 1024 * 1024;  // parts read that go into the new package

} // namespace

FuzzOutcome fuzzZip(const std::uint8_t* data, std::size_t size)
{
    std::unique_ptr<ZipReader> reader;
    try {
        // The input's own bytes, not a copy: nothing past them is readable, so a read
        // one byte outside the package is caught, and no copy slows the run.
        reader = std::make_unique<ZipReader>(
            QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    } catch (const ZipError&) {
        return {"refused", {}};
    }
    std::vector<std::pair<QString, QByteArray>> parts;
    QSet<QString> seen;
    qint64 total = 0;
    for (const QString& name : reader->names()) {
        if (!staysInsidePackage(name))
            return {"", "the entry \"" + text(name) + "\" lies outside the package"};
        try {
            (void)resolvePartName(QString(), name);
        } catch (const ZipError&) {
            return {"", "the entry \"" + text(name) + "\" names no part of the package"};
        }
        const qint64 stated = reader->size(name);
        QByteArray bytes;
        try {
            bytes = reader->read(name);
        } catch (const ZipError&) {
            continue;  // damaged or too large: refused, as promised
        }
        if (bytes.size() != stated)
            return {"", "the part \"" + text(name) + "\" reads " + std::to_string(bytes.size()) + " bytes of " +
                            std::to_string(stated)};
        // A second entry of the same name reads as the first.
        if (seen.contains(name) || total + bytes.size() > kRewrittenBytes)
            continue;
        seen.insert(name);
        total += bytes.size();
        parts.emplace_back(name, std::move(bytes));
    }
    // libzip writes no package without an entry, and nothing writes one.
    if (parts.empty())
        return {"read", {}};
    QByteArray rewritten;
    try {
        ZipWriter writer;
        for (const auto& [name, bytes] : parts)
            writer.add(name, bytes);
        rewritten = writer.finish();
    } catch (const ZipError& e) {
        return {"", "the parts read cannot be written again: " + std::string(e.what())};
    }
    try {
        const ZipReader again(rewritten);
        if (again.names().size() != static_cast<qsizetype>(parts.size()))
            return {"", "the package written again holds " + std::to_string(again.names().size()) + " entries of " +
                            std::to_string(parts.size())};
        for (const auto& [name, bytes] : parts)
            if (again.read(name) != bytes)
                return {"", "the part \"" + text(name) + "\" reads otherwise from the package written again"};
    } catch (const ZipError& e) {
        return {"", "the package written again is refused: " + std::string(e.what())};
    }
    return {"read", {}};
}

} // namespace tovu::fuzz
