#include "platform/zip/ZipArchive.h"

#include "platform/zip/PartNames.h"
#include "platform/zip/ZipError.h"

#include <QtEndian>

#include <zip.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace tovu::platform::zip {

namespace {

[[noreturn]] void fail(const char* what)
{
    throw ZipError(QLatin1String(what));
}

// A libzip source that hands out a part already deflated, with its size and CRC: libzip
// copies such data into the package without compressing it again.
struct DeflatedSource {
    CompressedPart part;
    qsizetype offset = 0;
    zip_error_t error;
};

zip_int64_t deflatedSource(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command)
{
    auto* s = static_cast<DeflatedSource*>(state);
    switch (command) {
    case ZIP_SOURCE_OPEN: s->offset = 0; return 0;
    case ZIP_SOURCE_READ: {
        const auto n = static_cast<qsizetype>(std::min<zip_uint64_t>(length, static_cast<zip_uint64_t>(s->part.deflated.size() - s->offset)));
        std::memcpy(data, s->part.deflated.constData() + s->offset, static_cast<std::size_t>(n));
        s->offset += n;
        return n;
    }
    case ZIP_SOURCE_CLOSE: return 0;
    case ZIP_SOURCE_STAT: {
        auto* st = static_cast<zip_stat_t*>(data);
        zip_stat_init(st);
        st->size = static_cast<zip_uint64_t>(s->part.size);
        st->comp_size = static_cast<zip_uint64_t>(s->part.deflated.size());
        st->comp_method = ZIP_CM_DEFLATE;
        st->crc = s->part.crc;
        st->encryption_method = ZIP_EM_NONE;
        st->valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC | ZIP_STAT_ENCRYPTION_METHOD;
        return sizeof(*st);
    }
    case ZIP_SOURCE_ERROR: return zip_error_to_data(&s->error, data, length);
    case ZIP_SOURCE_FREE: zip_error_fini(&s->error); delete s; return 0;
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default: zip_error_set(&s->error, ZIP_ER_OPNOTSUPP, 0); return -1;
    }
}

// Whether `length` bytes from `offset` lie inside a buffer of `size` bytes, for any offset
// a file may state: no sum or difference here can wrap.
bool fits(quint64 offset, quint64 length, qsizetype size)
{
    const auto total = static_cast<quint64>(std::max<qsizetype>(size, 0));
    return offset <= total && length <= total - offset;
}

// The number of entries a package's end records declare: the largest of every end record
// in reach of the end (a reader may take any of them), the 64-bit one where the 16-bit
// count says to look there; -1 when there is none. Every offset the records state is
// checked against the package before it is followed, whatever the package's size.
qint64 declaredEntries(const QByteArray& data)
{
    constexpr qsizetype kEndRecord = 22;
    constexpr qsizetype kLocator = 20;
    constexpr qsizetype kEndRecord64 = 56;
    constexpr qsizetype kMaxComment = 0xFFFF;
    const qsizetype size = data.size();
    if (size < kEndRecord)
        return -1;
    const char* const d = data.constData();
    const auto u16 = [&](qsizetype at) { return qint64{qFromLittleEndian<quint16>(d + at)}; };
    const auto u32 = [&](qsizetype at) { return qFromLittleEndian<quint32>(d + at); };
    const auto u64 = [&](qsizetype at) { return qFromLittleEndian<quint64>(d + at); };
    qint64 most = -1;
    // The bytes an end record can start in, searched for its signature from the end.
    const qsizetype lowest = std::max<qsizetype>(0, size - kEndRecord - kMaxComment);
    const QByteArrayView reach = QByteArrayView(data).sliced(lowest);
    const QByteArrayView signature("PK\x05\x06", 4);
    for (qsizetype from = reach.size() - kEndRecord; from >= 0;) {
        const qsizetype found = reach.lastIndexOf(signature, from);
        if (found < 0)
            break;
        from = found - 1;
        const qsizetype at = lowest + found;
        qint64 entries = std::max(u16(at + 8), u16(at + 10));
        if (entries == 0xFFFF && at >= kLocator && u32(at - kLocator) == 0x07064b50) {
            const quint64 record = u64(at - kLocator + 8);
            if (fits(record, kEndRecord64, size) && u32(static_cast<qsizetype>(record)) == 0x06064b50) {
                const quint64 count = std::max(u64(static_cast<qsizetype>(record) + 24), u64(static_cast<qsizetype>(record) + 32));
                entries = static_cast<qint64>(std::min<quint64>(count, std::numeric_limits<qint64>::max()));
            }
        }
        most = std::max(most, entries);
    }
    return most;
}

}  // namespace

ZipWriter::ZipWriter()
{
    zip_error_t error;
    zip_error_init(&error);
    source_ = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_error_fini(&error);
    if (!source_)
        fail("cannot create the package buffer");
    zip_error_init(&error);
    archive_ = zip_open_from_source(source_, ZIP_TRUNCATE, &error);
    zip_error_fini(&error);
    if (!archive_) {
        zip_source_free(source_);
        source_ = nullptr;
        fail("cannot create the package");
    }
    zip_source_keep(source_);  // we read the bytes back after closing
}

ZipWriter::~ZipWriter()
{
    if (archive_)
        zip_discard(archive_);
    if (source_)
        zip_source_free(source_);
}

void ZipWriter::add(const QString& name, const CompressedPart& part)
{
    auto* state = new DeflatedSource{part, 0, {}};
    zip_error_init(&state->error);
    zip_source_t* s = zip_source_function(archive_, deflatedSource, state);
    if (!s) {
        zip_error_fini(&state->error);
        delete state;
        fail("cannot add a part");
    }
    if (zip_file_add(archive_, name.toUtf8().constData(), s, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
        zip_source_free(s);
        fail("cannot add a part");
    }
    if (const auto at = entryIndex_.constFind(name); at != entryIndex_.constEnd()) {
        entries_[*at].second = part;
    } else {
        entryIndex_.insert(name, entries_.size());
        entries_.emplace_back(name, part);
    }
}

QByteArray ZipWriter::finish()
{
    if (zip_close(archive_) != 0)
        fail("cannot write the package");
    archive_ = nullptr;
    QByteArray out;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_source_stat(source_, &st) != 0 || zip_source_open(source_) != 0)
        fail("cannot read the package back");
    out.resize(static_cast<qsizetype>(st.size));
    const zip_int64_t n = zip_source_read(source_, out.data(), st.size);
    zip_source_close(source_);
    // The package is held once, as its bytes: the entries stay for reading it again.
    zip_source_free(source_);
    source_ = nullptr;
    if (n < 0 || static_cast<zip_uint64_t>(n) != st.size)
        fail("cannot read the package back");
    return out;
}

ZipReader::ZipReader(QByteArray data, qint64 maxPartSize) : data_(std::move(data)), maxPartSize_(maxPartSize)
{
    // Shorter than the record that ends every package (an empty file among them): libzip would
    // take it for a package with no parts.
    constexpr qsizetype kEndRecordSize = 22;
    if (data_.size() < kEndRecordSize)
        fail("the file is not a document package");
    const QString tooMany = QStringLiteral("the package holds more than %1 parts, more than any document").arg(kMaxEntries);
    if (declaredEntries(data_) > kMaxEntries)
        throw ZipError(tooMany);
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(data_.constData(), static_cast<zip_uint64_t>(data_.size()), 0, &error);
    if (!source) {
        zip_error_fini(&error);
        fail("cannot read the package");
    }
    archive_ = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    zip_error_fini(&error);
    if (!archive_) {
        zip_source_free(source);
        fail("the file is not a document package");
    }
    const zip_int64_t n = zip_get_num_entries(archive_, 0);
    if (n > kMaxEntries) {
        zip_discard(archive_);
        archive_ = nullptr;
        throw ZipError(tooMany);
    }
    for (zip_int64_t i = 0; i < n; ++i)
        if (const char* name = zip_get_name(archive_, static_cast<zip_uint64_t>(i), 0))
            names_ << QString::fromUtf8(name);
    try {
        checkNames();
    } catch (...) {
        zip_discard(archive_);
        archive_ = nullptr;
        throw;
    }
}

ZipReader::ZipReader(const ZipWriter& written, qint64 maxPartSize) : maxPartSize_(maxPartSize)
{
    if (static_cast<qint64>(written.entries().size()) > kMaxEntries)
        throw ZipError(QStringLiteral("the package holds more than %1 parts, more than any document").arg(kMaxEntries));
    for (const auto& [name, part] : written.entries()) {
        names_ << name;
        written_.insert(name, part);
    }
    checkNames();
}

void ZipReader::checkNames()
{
    index_ = QSet<QString>(names_.cbegin(), names_.cend());
    // Such an entry would be carried into the packages saved from this one.
    for (const QString& name : names_)
        if (!staysInsidePackage(name))
            throw ZipError(QStringLiteral("the package holds the entry \"%1\", which lies outside it").arg(name));
}

ZipReader::~ZipReader()
{
    if (archive_)
        zip_discard(archive_);
}

qint64 ZipReader::size(const QString& name) const
{
    if (!archive_) {
        const auto part = written_.constFind(name);
        return part == written_.constEnd() ? -1 : part->size;
    }
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat(archive_, name.toUtf8().constData(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        return -1;
    return st.size > static_cast<zip_uint64_t>(std::numeric_limits<qint64>::max()) ? std::numeric_limits<qint64>::max()
                                                                                  : static_cast<qint64>(st.size);
}

std::optional<CompressedPart> ZipReader::readCompressed(const QString& name) const
{
    if (!archive_) {
        const auto part = written_.constFind(name);
        if (part == written_.constEnd())
            throw ZipError(QStringLiteral("the package has no part \"%1\"").arg(name));
        return *part;
    }
    zip_stat_t st;
    zip_stat_init(&st);
    const QByteArray n = name.toUtf8();
    if (zip_stat(archive_, n.constData(), 0, &st) != 0)
        throw ZipError(QStringLiteral("the package has no part \"%1\"").arg(name));
    const zip_uint64_t needed = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC | ZIP_STAT_ENCRYPTION_METHOD;
    if ((st.valid & needed) != needed || st.comp_method != ZIP_CM_DEFLATE || st.encryption_method != ZIP_EM_NONE)
        return std::nullopt;
    // The compressed bytes lie in the package itself, so they are no more than it holds.
    if (st.comp_size > static_cast<zip_uint64_t>(data_.size()) || st.size > static_cast<zip_uint64_t>(std::numeric_limits<qint64>::max()))
        throw ZipError(QStringLiteral("the part \"%1\" is damaged").arg(name));
    zip_file_t* f = zip_fopen(archive_, n.constData(), ZIP_FL_COMPRESSED);
    if (!f)
        throw ZipError(QStringLiteral("cannot open the part \"%1\"").arg(name));
    CompressedPart part;
    part.deflated.resize(static_cast<qsizetype>(st.comp_size));
    const zip_int64_t got = zip_fread(f, part.deflated.data(), st.comp_size);
    zip_fclose(f);
    if (got < 0 || static_cast<zip_uint64_t>(got) != st.comp_size)
        throw ZipError(QStringLiteral("the part \"%1\" is damaged").arg(name));
    part.crc = st.crc;
    part.size = static_cast<qint64>(st.size);
    return part;
}

QByteArray ZipReader::read(const QString& name) const
{
    if (!archive_) {
        const auto part = written_.constFind(name);
        if (part == written_.constEnd())
            throw ZipError(QStringLiteral("the package has no part \"%1\"").arg(name));
        if (part->size > maxPartSize_)
            throw ZipError(QStringLiteral("the part \"%1\" is too large").arg(name));
        try {
            return inflatePart(*part);
        } catch (const ZipError&) {
            throw ZipError(QStringLiteral("the part \"%1\" is damaged").arg(name));
        }
    }
    zip_stat_t st;
    zip_stat_init(&st);
    const QByteArray n = name.toUtf8();
    if (zip_stat(archive_, n.constData(), 0, &st) != 0)
        throw ZipError(QStringLiteral("the package has no part \"%1\"").arg(name));
    if (st.size > static_cast<zip_uint64_t>(maxPartSize_))
        throw ZipError(QStringLiteral("the part \"%1\" is too large").arg(name));
    zip_file_t* f = zip_fopen(archive_, n.constData(), 0);
    if (!f)
        throw ZipError(QStringLiteral("cannot open the part \"%1\"").arg(name));
    // The room grows with what the part unpacks to, not with what it states: a few bytes
    // can state hundreds of megabytes.
    constexpr zip_uint64_t kFirstStep = 64 * 1024;
    QByteArray out;
    zip_uint64_t got = 0;
    bool whole = true;
    while (got < st.size) {
        const zip_uint64_t step = std::min(st.size - got, std::max(got, kFirstStep));
        out.resize(static_cast<qsizetype>(got + step));
        const zip_int64_t n = zip_fread(f, out.data() + got, step);
        if (n <= 0) {
            whole = false;
            break;
        }
        got += static_cast<zip_uint64_t>(n);
    }
    zip_fclose(f);
    if (!whole)
        throw ZipError(QStringLiteral("the part \"%1\" is damaged").arg(name));
    return out;
}

}  // namespace tovu::platform::zip
