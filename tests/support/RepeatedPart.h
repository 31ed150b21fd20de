// Packages with a part far larger than the file: a head, a piece repeated many times and a
// tail, compressed as they are made, so a test builds a part of hundreds of megabytes
// unpacked without ever holding it.
#pragma once

#include "platform/zip/CompressedPart.h"
#include "platform/zip/ZipArchive.h"

#include <QByteArray>
#include <QString>

namespace tovu::testing {

inline platform::zip::CompressedPart repeatedPart(const QByteArray& head, const QByteArray& piece, qint64 times,
                                                  const QByteArray& tail)
{
    platform::zip::GrowingPart part;
    part.settle(head);
    // A few thousand pieces at a time keep the calls few and the memory small.
    constexpr qint64 kBatch = 4096;
    const QByteArray batch = piece.repeated(static_cast<qsizetype>(kBatch));
    qint64 left = times;
    for (; left >= kBatch; left -= kBatch)
        part.settle(batch);
    part.settle(piece.repeated(static_cast<qsizetype>(left)));
    return part.finish(tail);
}

// The package with one part replaced (or added at the end when it has none of that name).
inline QByteArray withPart(const QByteArray& package, const QString& name, const platform::zip::CompressedPart& part)
{
    const platform::zip::ZipReader reader(package);
    platform::zip::ZipWriter writer;
    for (const QString& n : reader.names())
        if (n != name)
            writer.add(n, reader.read(n));
        else
            writer.add(n, part);
    if (!reader.contains(name))
        writer.add(name, part);
    return writer.finish();
}

}  // namespace tovu::testing
