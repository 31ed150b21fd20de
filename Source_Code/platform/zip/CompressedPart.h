#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <memory>

namespace tovu::platform::zip {

// A part compressed once (raw deflate) with what a package entry records of it, so that
// it can be copied into any number of packages without being compressed again.
struct CompressedPart {
    QByteArray deflated;
    quint32 crc = 0;
    qint64 size = 0;  // uncompressed
};

CompressedPart compressPart(QByteArrayView data);
// The part's bytes again; throws ZipError unless they are whole (see PartCheck).
QByteArray inflatePart(const CompressedPart& part);
// Unpacks the part's stream to check it whole, keeping nothing of what it makes: for a part
// copied into a package unread. Throws ZipError as inflatePart does.
void verifyPart(const CompressedPart& part);

// What a part's bytes must come to, checked as they are made: the size its entry states, no
// more and no less, and the checksum it states. Every reading of a part goes through one:
// it refuses (ZipError with the reason, for the caller to name the part) as soon as the
// bytes pass the size, and at their end unless they are whole.
class PartCheck {
public:
    PartCheck(qint64 size, quint32 crc) : size_(size), crc_(crc) {}
    void add(QByteArrayView bytes);
    void finish() const;
    qint64 made() const { return made_; }

private:
    qint64 size_;
    quint32 crc_;
    qint64 made_ = 0;
    quint32 running_ = 0;
};

// A part that grows between packages by text settled at its end (the body of a document
// that is saved again and again as it is written). Settled text is compressed once; each
// package then compresses only its unsettled tail.
class GrowingPart {
public:
    GrowingPart();
    ~GrowingPart();
    GrowingPart(const GrowingPart&) = delete;
    GrowingPart& operator=(const GrowingPart&) = delete;

    void settle(QByteArrayView text);
    qint64 settledSize() const { return size_; }
    // The settled text followed by tail, compressed; the settled state is left as it was.
    CompressedPart finish(QByteArrayView tail) const;

private:
    struct Stream;
    std::unique_ptr<Stream> stream_;
    QByteArray deflated_;  // what the settled text has produced so far
    quint32 crc_ = 0;
    qint64 size_ = 0;
};

}  // namespace tovu::platform::zip
