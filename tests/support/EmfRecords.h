// Records of enhanced metafiles that the program's writer never writes, put into a
// picture it wrote: for the tests of what the general converter is handed and draws.
#pragma once

#include "platform/metafile/EmfReader.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QtEndian>

#include <algorithm>

#include <cstdint>
#include <initializer_list>

namespace tovu::testing::emf {

// 32-bit little-endian fields, in order.
inline QByteArray fields(std::initializer_list<std::int64_t> values)
{
    QByteArray out;
    for (const std::int64_t v : values) {
        char b[4];
        qToLittleEndian<quint32>(static_cast<quint32>(v), b);
        out.append(b, 4);
    }
    return out;
}

// A record of a type with its payload (after type and size), padded to four bytes.
inline QByteArray record(std::uint32_t type, QByteArray payload = {})
{
    payload.append(QByteArray((4 - payload.size() % 4) % 4, '\0'));
    return fields({type, payload.size() + 8}) + payload;
}

// The picture with records put in before its end record, its header counting them.
inline QByteArray withRecords(const QByteArray& picture, const QByteArray& records, int count)
{
    const auto document = platform::metafile::readEmf(picture);
    const qsizetype end = document ? document->records.back().offset : picture.size();
    QByteArray out = picture.left(end) + records + picture.mid(end);
    qToLittleEndian<quint32>(static_cast<quint32>(out.size()), out.data() + 48);
    qToLittleEndian<quint32>(qFromLittleEndian<quint32>(out.constData() + 52) + static_cast<quint32>(count), out.data() + 52);
    return out;
}

// An ellipse in a box (a record the program's player leaves to the converter).
inline QByteArray ellipse(int left, int top, int right, int bottom)
{
    return record(42, fields({left, top, right, bottom}));
}

// A bitmap stretched over a box: a header of the width, height, bits per pixel and
// compression given with a grey colour table where the depth has one, then bits bytes of
// pixel data.
inline QByteArray stretchedBitmap(std::int32_t width, std::int32_t height, int bitsPerPixel, int compression, qsizetype bits)
{
    QByteArray header = fields({40, width, height}).left(12) +
                        QByteArray::fromRawData("\x01\x00", 2) +  // planes
                        QByteArray(1, char(bitsPerPixel)) + QByteArray(1, '\0') +
                        fields({compression, bits, 0, 0, 0, 0});
    const int colours = bitsPerPixel <= 8 ? 1 << bitsPerPixel : 0;
    for (int i = 0; i < colours; ++i)
        header += fields({(i * 255 / std::max(1, colours - 1)) * 0x010101});
    const qsizetype headerAt = 80;
    const QByteArray fixed = fields({0, 0, 100, 100, 0, 0, 0, 0, width, height, headerAt, header.size(),
                                     headerAt + header.size(), bits, 0, 0xCC0020, 100, 100});
    return record(81, fixed + header + QByteArray(bits, '\x55'));
}

// Text at a point, each character 5 units on, with the options given (a record the player
// draws itself).
inline QByteArray text(const QString& s, std::uint32_t options = 0)
{
    const qsizetype chars = s.size();
    const qsizetype textAt = 76;
    const qsizetype textBytes = (chars * 2 + 3) / 4 * 4;
    QByteArray payload = fields({0, 0, 100, 100, 1, 0x3F800000, 0x3F800000, 10, 10, chars, textAt, options, 0, 0, 0, 0,
                                 textAt + textBytes});
    QByteArray utf16(reinterpret_cast<const char*>(s.utf16()), chars * 2);
    utf16.append(QByteArray(textBytes - chars * 2, '\0'));
    payload += utf16;
    for (qsizetype i = 0; i < chars; ++i)
        payload += fields({5});
    return record(84, payload);
}

// Whether a picture drawn on white shows anything dark: that the drawing reached the image.
inline bool anyDark(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                return true;
    return false;
}

}  // namespace tovu::testing::emf
