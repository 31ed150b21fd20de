/*
 * Moves zip packages between memory and libzip. ZipWriter builds one in a buffer source, feeding
 * parts that are already deflated through a callback source, so libzip stores them without
 * compressing them again. It also keeps each entry so that a ZipReader can be built from it
 * directly. ZipReader hands bytes to libzip only after declaredEntries and readDirectory have
 * vetted them, then requires libzip's listing to match that directory. Each read goes through
 * stated(), the per-part bound, take() against the bound on all, and then unpacking under
 * PartCheck. A reader built from a writer has no archive_ and serves parts from written_, and
 * every reading method branches on that.
 */
#include "platform/zip/ZipArchive.h"

#include "platform/zip/PackageDirectory.h"
#include "platform/zip/PartNames.h"
#include "platform/zip/ZipError.h"

#include <QLocale>
#include <QScopeGuard>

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
    // Held by value, so the source stays usable after add() returns.
    CompressedPart part;
    // Reset on every ZIP_SOURCE_OPEN, so libzip may read the stream more than once.
    qsizetype offset = 0;
    // Initialised in add() and finalised on ZIP_SOURCE_FREE.
    zip_error_t error;
};

zip_int64_t deflatedSource(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command)
{
    // State is owned by the source once it is created: ZIP_SOURCE_FREE deletes it.
    auto* s = static_cast<DeflatedSource*>(state);
    switch (command) {
    case ZIP_SOURCE_OPEN: s->offset = 0; return 0;
    case ZIP_SOURCE_READ: {
        // This takes the smaller of the request and what remains, e.g. 100 bytes at offset 96 with
        // 64 asked gives 4. At the end it gives 0, which libzip reads as the end of the data.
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
        // Stating deflate with its compressed size and CRC marked valid lets libzip take the bytes
        // as already compressed.
        st->comp_method = ZIP_CM_DEFLATE;
        st->crc = s->part.crc;
        st->encryption_method = ZIP_EM_NONE;
        st->valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC | ZIP_STAT_ENCRYPTION_METHOD;
        return sizeof(*st);
    }
    case ZIP_SOURCE_ERROR: return zip_error_to_data(&s->error, data, length);
    // This is the last command, so nothing uses s after it.
    case ZIP_SOURCE_FREE: zip_error_fini(&s->error); delete s; return 0;
    case ZIP_SOURCE_SUPPORTS:
        // The -1 ends the list of commands.
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default: zip_error_set(&s->error, ZIP_ER_OPNOTSUPP, 0); return -1;
    }
}

// The part's name with the reason it was refused.
ZipError damagedPart(const QString& name, const ZipError& why)
{
    return ZipError(QStringLiteral("the part \"%1\" is damaged: %2").arg(name, why.description()));
}

// What libzip says of a read that failed.
ZipError libzipFailure(zip_file_t* f)
{
    zip_error_t* e = zip_file_get_error(f);
    // A checksum mismatch gets its own wording; any other code keeps libzip's message.
    if (zip_error_code_zip(e) == ZIP_ER_CRC)
        return ZipError(QStringLiteral("its checksum does not match its data"));
    return ZipError(QStringLiteral("its data cannot be unpacked (%1)").arg(QString::fromUtf8(zip_error_strerror(e))));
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
        // The open failed, so the source is still ours to free; on success the archive owns it.
        zip_source_free(source_);
        source_ = nullptr;
        fail("cannot create the package");
    }
    // This extra reference is the one that finish() or the destructor frees.
    zip_source_keep(source_);  // we read the bytes back after closing
}

ZipWriter::~ZipWriter()
{
    // Null after finish(), where zip_close freed it; discarding drops whatever was added and not
    // written.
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
    // Until the source exists, the state is ours to delete.
    if (!s) {
        zip_error_fini(&state->error);
        delete state;
        fail("cannot add a part");
    }
    // ZIP_FL_OVERWRITE replaces an entry of the same name, which is what entries_ mirrors below.
    if (zip_file_add(archive_, name.toUtf8().constData(), s, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
        // Freeing the source sends ZIP_SOURCE_FREE, which deletes the state, so it is not deleted
        // here too.
        zip_source_free(s);
        fail("cannot add a part");
    }
    // A name added again keeps its index and position. A new one takes index entries_.size()
    // before it is appended.
    if (const auto at = entryIndex_.constFind(name); at != entryIndex_.constEnd()) {
        entries_[*at].second = part;
    } else {
        entryIndex_.insert(name, entries_.size());
        entries_.emplace_back(name, part);
    }
}

QByteArray ZipWriter::finish()
{
    // On failure archive_ stays set, and the destructor discards it.
    if (zip_close(archive_) != 0)
        fail("cannot write the package");
    archive_ = nullptr;
    QByteArray out;
    zip_stat_t st;
    zip_stat_init(&st);
    // The stat gives the package's whole size, which is read back in one call.
    if (zip_source_stat(source_, &st) != 0 || zip_source_open(source_) != 0)
        fail("cannot read the package back");
    out.resize(static_cast<qsizetype>(st.size));
    const zip_int64_t n = zip_source_read(source_, out.data(), st.size);
    zip_source_close(source_);
    // The package is held once, as its bytes: the entries stay for reading it again.
    zip_source_free(source_);
    // Both handles are now null: only entries() remains of use on this writer.
    source_ = nullptr;
    if (n < 0 || static_cast<zip_uint64_t>(n) != st.size)
        fail("cannot read the package back");
    return out;
}

ZipReader::ZipReader(QByteArray data, qint64 maxPartSize, qint64 maxTotal)
    : data_(std::move(data)), maxPartSize_(maxPartSize), maxTotal_(maxTotal)
{
    // Shorter than the record that ends every package (an empty file among them): libzip would
    // take it for a package with no parts.
    constexpr qsizetype kEndRecordSize = 22;
    if (data_.size() < kEndRecordSize)
        fail("the file is not a document package");
    const QString tooMany = QStringLiteral("the package holds more than %1 parts, more than any document").arg(kMaxEntries);
    // A count of -1, no end record found, passes here.
    if (declaredEntries(data_) > kMaxEntries)
        throw ZipError(tooMany);
    // The directory as the bytes hold it, where each entry lies: overlapping entries and
    // names no package may hold are refused before libzip lists anything.
    const std::vector<DirectoryEntry> directory = readDirectory(data_);
    zip_error_t error;
    zip_error_init(&error);
    // The buffer points into data_ without copying, so data_ must outlive archive_. As a member,
    // it is destroyed after the destructor body has discarded the archive.
    zip_source_t* source = zip_source_buffer_create(data_.constData(), static_cast<zip_uint64_t>(data_.size()), 0, &error);
    if (!source) {
        zip_error_fini(&error);
        fail("cannot read the package");
    }
    // ZIP_CHECKCONS makes libzip check the archive's consistency as it opens.
    archive_ = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    zip_error_fini(&error);
    if (!archive_) {
        zip_source_free(source);
        fail("the file is not a document package");
    }
    // A constructor that throws never runs the destructor, so the archive is discarded here on any
    // failure.
    try {
        const zip_int64_t n = zip_get_num_entries(archive_, 0);
        if (n > kMaxEntries)
            throw ZipError(tooMany);
        // libzip must read the directory just read: another one in the package would hand
        // out entries whose place nobody checked.
        if (n < 0 || static_cast<std::size_t>(n) != directory.size())
            fail("the package holds directories that disagree");
        for (zip_int64_t i = 0; i < n; ++i) {
            const auto index = static_cast<zip_uint64_t>(i);
            const char* raw = zip_get_name(archive_, index, ZIP_FL_ENC_RAW);
            zip_stat_t st;
            zip_stat_init(&st);
            // Raw names are compared byte for byte, and compressed sizes too. This ties each
            // libzip index to the entry whose place readDirectory checked.
            if (!raw || directory[index].name != QByteArrayView(raw) || zip_stat_index(archive_, index, 0, &st) != 0 ||
                !(st.valid & ZIP_STAT_COMP_SIZE) || st.comp_size != directory[index].compressedSize)
                fail("the package holds directories that disagree");
            // libzip's default decoding of the name, taken as UTF-8. Later lookups pass it back
            // through toUtf8().
            names_ << QString::fromUtf8(zip_get_name(archive_, index, 0));
        }
        checkNames();
    } catch (...) {
        zip_discard(archive_);
        archive_ = nullptr;
        throw;
    }
}

ZipReader::ZipReader(const ZipWriter& written, qint64 maxPartSize, qint64 maxTotal)
    : maxPartSize_(maxPartSize), maxTotal_(maxTotal)
{
    // No archive_ and an empty data_: every lookup goes to written_. The writer's entries already
    // have unique names, so names_ and written_ agree.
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
    QHash<QString, QString> compared;  // by the name as the format compares names
    for (const QString& name : names_) {
        // Such an entry would be carried into the packages saved from this one.
        if (!staysInsidePackage(name))
            throw ZipError(QStringLiteral("the package holds the entry \"%1\", which lies outside it").arg(name));
        // An empty name passes staysInsidePackage, so it is refused here.
        if (name.isEmpty())
            throw ZipError(QStringLiteral("the package holds an entry with an empty name"));
        if (name.contains(QChar(0)))
            throw ZipError(QStringLiteral("the package holds the entry \"%1\", whose name holds a NUL character")
                               .arg(QString(name).replace(QChar(0), QLatin1String("\\0"))));
        // Exact duplicates and names that differ only in ASCII case both collide. For example,
        // "word/Document.xml" and "word/document.xml" both give "word/document.xml".
        const QString key = comparedPartName(name);
        if (const auto same = compared.constFind(key); same != compared.constEnd())
            throw ZipError(QStringLiteral("the package holds one part twice, as \"%1\" and as \"%2\"").arg(*same, name));
        compared.insert(key, name);
    }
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
    // A missing entry or one with no stated size gives -1. A size above qint64 is clamped rather
    // than refused.
    if (zip_stat(archive_, name.toUtf8().constData(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        return -1;
    return st.size > static_cast<zip_uint64_t>(std::numeric_limits<qint64>::max()) ? std::numeric_limits<qint64>::max()
                                                                                  : static_cast<qint64>(st.size);
}

ZipReader::Stated ZipReader::stated(const QString& name) const
{
    if (!archive_) {
        const auto part = written_.constFind(name);
        if (part == written_.constEnd())
            throw ZipError(QStringLiteral("the package has no part \"%1\"").arg(name));
        // Written parts are always deflated and state their own sizes and CRC.
        return Stated{part->size, part->deflated.size(), true, part->crc};
    }
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat(archive_, name.toUtf8().constData(), 0, &st) != 0)
        throw ZipError(QStringLiteral("the package has no part \"%1\"").arg(name));
    const zip_uint64_t needed = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC | ZIP_STAT_ENCRYPTION_METHOD;
    // The compressed bytes lie in the package itself, so they are no more than it holds.
    if ((st.valid & needed) != needed || st.comp_size > static_cast<zip_uint64_t>(data_.size()) ||
        st.size > static_cast<zip_uint64_t>(std::numeric_limits<qint64>::max()))
        throw ZipError(QStringLiteral("the part \"%1\" is damaged").arg(name));
    // Deflated is true only for deflate without encryption, so that copying the stream as it is
    // stays meaningful.
    return Stated{static_cast<qint64>(st.size), static_cast<qint64>(st.comp_size),
                  st.comp_method == ZIP_CM_DEFLATE && st.encryption_method == ZIP_EM_NONE, st.crc};
}

void ZipReader::take(const QString& name, qint64 bytes, qint64 more) const
{
    // Compared so that no sum can wrap, whatever sizes a package states.
    if (bytes > maxTotal_ - taken_ || more > maxTotal_ - taken_ - bytes)
        throw ZipError(QStringLiteral("the package unpacks to more than %1 (at the part \"%2\"), more than this program reads")
                           .arg(QLocale::c().formattedDataSize(maxTotal_, 0, QLocale::DataSizeTraditionalFormat), name));
    taken_ += bytes + more;
}

void ZipReader::checkPartSize(const QString& name, qint64 size) const
{
    // A part exactly at the bound is accepted.
    if (size > maxPartSize_)
        throw ZipError(QStringLiteral("the part \"%1\" is too large").arg(name));
}

void ZipReader::countAsRead(const QString& name) const
{
    const Stated st = stated(name);
    checkPartSize(name, st.size);
    take(name, st.size);
}

void ZipReader::countAsCopied(const QString& name) const
{
    const Stated st = stated(name);
    // A part not held deflated would be unpacked to be copied, so it counts once, as a read.
    if (!st.deflated)
        return countAsRead(name);
    // Its stream unpacked once to check it, and its copy.
    take(name, st.size, st.compressed);
}

std::optional<CompressedPart> ZipReader::readCompressed(const QString& name) const
{
    const Stated st = stated(name);
    // This returns before anything is counted, leaving the part to read().
    if (!st.deflated)
        return std::nullopt;
    // Both the unpacking that checks it and the compressed copy are counted.
    take(name, st.size, st.compressed);
    CompressedPart part;
    if (!archive_) {
        part = written_.value(name);
    } else {
        const QByteArray n = name.toUtf8();
        // ZIP_FL_COMPRESSED hands out the raw deflate stream; stated() already bounded its length
        // by the package's size.
        zip_file_t* f = zip_fopen(archive_, n.constData(), ZIP_FL_COMPRESSED);
        if (!f)
            throw ZipError(QStringLiteral("cannot open the part \"%1\"").arg(name));
        part.deflated.resize(static_cast<qsizetype>(st.compressed));
        const zip_int64_t got = zip_fread(f, part.deflated.data(), static_cast<zip_uint64_t>(st.compressed));
        zip_fclose(f);
        if (got < 0 || got != st.compressed)
            throw ZipError(QStringLiteral("the part \"%1\" is damaged").arg(name));
        part.crc = st.crc;
        part.size = st.size;
    }
    try {
        // The stream is held to the stated size and CRC before it is handed out. A failure comes
        // back naming the part.
        verifyPart(part);
    } catch (const ZipError& e) {
        throw damagedPart(name, e);
    }
    return part;
}

QByteArray ZipReader::read(const QString& name) const
{
    const Stated st = stated(name);
    // Both bounds are applied before any memory is taken for the part.
    checkPartSize(name, st.size);
    take(name, st.size);
    try {
        if (!archive_)
            return inflatePart(written_.value(name));
        return unpacked(name, st);
    } catch (const ZipError& e) {
        throw damagedPart(name, e);
    }
}

// The part unpacked by libzip, its bytes through a check. The room grows with what the part
// unpacks to, not with what it states: a few bytes can state hundreds of megabytes.
QByteArray ZipReader::unpacked(const QString& name, const Stated& st) const
{
    zip_file_t* f = zip_fopen(archive_, name.toUtf8().constData(), 0);
    if (!f)
        throw ZipError(QStringLiteral("it cannot be opened"));
    // Closes the file on every exit, the throwing ones included.
    const auto close = qScopeGuard([&] { zip_fclose(f); });
    constexpr qint64 kFirstStep = 64 * 1024;
    PartCheck check(st.size, st.crc);
    QByteArray out;
    char past = 0;  // where a byte past the stated size would go
    for (;;) {
        const qint64 got = check.made();
        // The room doubles as bytes arrive and is capped at what remains. For a stated 1 MB, steps
        // go 64 K, 64 K, 128 K, 256 K, 512 K. Once the stated size is reached, one byte is read
        // into past, so a longer stream still reaches check.add instead of being cut off.
        const qint64 step = got < st.size ? std::min(st.size - got, std::max(got, kFirstStep)) : 1;
        if (got < st.size)
            out.resize(got + step);
        char* at = got < st.size ? out.data() + got : &past;
        const zip_int64_t n = zip_fread(f, at, static_cast<zip_uint64_t>(step));
        if (n < 0)
            throw libzipFailure(f);
        if (n == 0)
            break;
        check.add(QByteArrayView(at, n));
    }
    // Where the whole stream is held to the stated size and checksum.
    check.finish();
    return out;
}

}  // namespace tovu::platform::zip
