#pragma once
// What the fuzz targets share: a scratch file for the readers that take a path, and the
// fault texts their checks build.

#include "support/PngBytes.h"

#include <QByteArray>
#include <QString>
#include <Qt>
#include <cstddef>
#include <cstdint>
#include <string>

namespace tovu::fuzz {

// The bytes as a file of this name in the process's own scratch folder, written anew
// each time; its path.
QString scratchFile(const char* name, const QByteArray& bytes);
// The path of a scratch file of this name, not written.
QString scratchPath(const char* name);
QByteArray readScratch(const QString& path);

using tovu::testing::pngBytes;

inline QByteArray bytesOf(const std::uint8_t* data, std::size_t size)
{
    return size ? QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)) : QByteArray();
}

inline std::string text(const QString& s)
{
    return s.toStdString();
}

} // namespace tovu::fuzz
