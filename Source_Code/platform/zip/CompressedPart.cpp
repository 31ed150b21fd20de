#include "platform/zip/CompressedPart.h"

#include "platform/zip/ZipError.h"

#include <QScopeGuard>

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <memory>

namespace tovu::platform::zip {

namespace {

constexpr int kRawDeflate = -15;  // window bits of a raw stream, as zip entries hold it
constexpr int kLevel = 6;         // zlib's default
constexpr int kChunk = 64 * 1024;
constexpr uLong kHeldBack = 1024;

void initDeflate(z_stream& z)
{
    z = z_stream{};
    if (deflateInit2(&z, kLevel, Z_DEFLATED, kRawDeflate, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw ZipError(QStringLiteral("cannot start compressing a part"));
}

// Feeds data through the stream, appending what comes out; Z_FINISH ends the stream.
// The output grows by about what the input can make of it (with room for what the stream
// still holds back), never by a whole step for a few bytes.
void pump(z_stream& z, QByteArrayView data, int flush, QByteArray& out)
{
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    for (;;) {
        const qsizetype before = out.size();
        const auto step = static_cast<uInt>(std::min<uLong>(kChunk, deflateBound(&z, z.avail_in) + kHeldBack));
        out.resize(before + step);
        z.next_out = reinterpret_cast<Bytef*>(out.data() + before);
        z.avail_out = step;
        const int rc = deflate(&z, flush);
        out.resize(before + step - static_cast<qsizetype>(z.avail_out));
        if (rc == Z_STREAM_END)
            return;
        if (rc != Z_OK && rc != Z_BUF_ERROR)
            throw ZipError(QStringLiteral("cannot compress a part"));
        if (flush == Z_NO_FLUSH && z.avail_in == 0 && z.avail_out > 0)
            return;
    }
}

quint32 crcOf(quint32 crc, QByteArrayView data)
{
    // zlib answers the initial value, not crc, for no data at all.
    if (data.isEmpty())
        return crc;
    return static_cast<quint32>(crc32_z(crc, reinterpret_cast<const Bytef*>(data.data()), static_cast<z_size_t>(data.size())));
}

}  // namespace

// A whole part is compressed in one go by libdeflate, at the level zlib uses by default: its
// output is about as small (pictures smaller) and comes three to four times as fast. Each
// thread keeps its compressor, whose tables are large.
CompressedPart compressPart(QByteArrayView data)
{
    thread_local const std::unique_ptr<libdeflate_compressor, decltype(&libdeflate_free_compressor)> compressor(
        libdeflate_alloc_compressor(kLevel), &libdeflate_free_compressor);
    if (!compressor)
        throw ZipError(QStringLiteral("cannot start compressing a part"));
    const auto size = static_cast<std::size_t>(data.size());
    CompressedPart part;
    part.deflated.resize(static_cast<qsizetype>(libdeflate_deflate_compress_bound(compressor.get(), size)));
    const std::size_t written = libdeflate_deflate_compress(compressor.get(), data.data(), size, part.deflated.data(),
                                                            static_cast<std::size_t>(part.deflated.size()));
    if (written == 0 && size > 0)
        throw ZipError(QStringLiteral("cannot compress a part"));
    // A save keeps every part compressed for the next one: no spare room is kept with it.
    part.deflated.resize(static_cast<qsizetype>(written));
    part.deflated.squeeze();
    part.crc = crcOf(0, data);
    part.size = data.size();
    return part;
}

void PartCheck::add(QByteArrayView bytes)
{
    if (bytes.size() > size_ - made_)
        throw ZipError(QStringLiteral("it unpacks to more than its stated %1 bytes").arg(size_));
    running_ = crcOf(running_, bytes);
    made_ += bytes.size();
}

void PartCheck::finish() const
{
    if (made_ != size_)
        throw ZipError(QStringLiteral("it unpacks to %1 bytes, less than its stated %2").arg(made_).arg(size_));
    if (running_ != crc_)
        throw ZipError(QStringLiteral("its checksum does not match its data"));
}

namespace {

// Unpacks the part's stream whole through a check: into out (room for its stated size) or,
// without out, through a small window whose bytes are let go. One byte past the stated size
// is always asked for, so a stream that goes on is seen.
void inflateChecked(const CompressedPart& part, char* out)
{
    z_stream z{};
    if (inflateInit2(&z, kRawDeflate) != Z_OK)
        throw ZipError(QStringLiteral("cannot start reading a part"));
    const auto end = qScopeGuard([&] { inflateEnd(&z); });
    PartCheck check(part.size, part.crc);
    char window[16 * 1024];
    // zlib counts in 32 bits: input and output go to it a gigabyte at a time.
    constexpr qint64 kStep = 1LL << 30;
    const char* in = part.deflated.constData();
    qint64 inLeft = part.deflated.size();
    for (int rc = Z_OK; rc != Z_STREAM_END;) {
        if (z.avail_in == 0 && inLeft > 0) {
            const qint64 n = std::min(inLeft, kStep);
            z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in));
            z.avail_in = static_cast<uInt>(n);
            in += n;
            inLeft -= n;
        }
        const bool into = out && check.made() < part.size;
        char* at = into ? out + check.made() : window;
        const qint64 room = into ? std::min(part.size - check.made(), kStep) : qint64{sizeof window};
        z.next_out = reinterpret_cast<Bytef*>(at);
        z.avail_out = static_cast<uInt>(room);
        rc = inflate(&z, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END)
            throw ZipError(rc == Z_BUF_ERROR ? QStringLiteral("its compressed data ends before its stream does")
                                             : QStringLiteral("its compressed data cannot be unpacked"));
        check.add(QByteArrayView(at, room - static_cast<qint64>(z.avail_out)));
    }
    check.finish();
}

}  // namespace

QByteArray inflatePart(const CompressedPart& part)
{
    // The room is what the part states; a part stating more than its bytes could make is
    // refused by the caller's bound on a part before it gets here.
    QByteArray out(part.size, Qt::Uninitialized);
    inflateChecked(part, out.data());
    return out;
}

void verifyPart(const CompressedPart& part)
{
    inflateChecked(part, nullptr);
}

struct GrowingPart::Stream {
    z_stream z;
};

GrowingPart::GrowingPart() : stream_(std::make_unique<Stream>())
{
    initDeflate(stream_->z);
}

GrowingPart::~GrowingPart()
{
    deflateEnd(&stream_->z);
}

void GrowingPart::settle(QByteArrayView text)
{
    pump(stream_->z, text, Z_NO_FLUSH, deflated_);
    crc_ = crcOf(crc_, text);
    size_ += text.size();
}

CompressedPart GrowingPart::finish(QByteArrayView tail) const
{
    // A copy of the stream carries the input it still holds back; the original goes on
    // settling text for the next package.
    z_stream copy;
    if (deflateCopy(&copy, &stream_->z) != Z_OK)
        throw ZipError(QStringLiteral("cannot compress a part"));
    CompressedPart part{deflated_, 0, 0};
    try {
        pump(copy, tail, Z_FINISH, part.deflated);
    } catch (...) {
        deflateEnd(&copy);
        throw;
    }
    deflateEnd(&copy);
    part.deflated.squeeze();
    part.crc = crcOf(crc_, tail);
    part.size = size_ + tail.size();
    return part;
}

}  // namespace tovu::platform::zip
