// The libFuzzer glue of one fuzz target, built once per target: TOVU_FUZZ_ENTRY names its
// entry function. Targets whose input is a zip package (TOVU_FUZZ_PACKAGE) mutate the
// parts inside it and pack them again, since a byte changed in a compressed part mostly
// makes the package unreadable and tries nothing beyond the container.
#include "fuzz/FuzzTargets.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QtGlobal>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <utility>
#include <vector>

#if TOVU_FUZZ_PACKAGE
#include <zip.h>
#endif

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

// Fontconfig keeps a cache for the life of the process, and the general metafile
// converter loses a few bytes per picture; neither is ours to free.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\nleak:libemf2svg.so\n";
}

namespace {

// Damaged input makes Qt warn at every turn; only its fatal messages matter here.
void quiet(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "Qt fatal: %s\n", qPrintable(message));
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quiet);
    static int qtArgc = 1;
    static char* qtArgv[] = {(*argv)[0], nullptr};
    new QGuiApplication(qtArgc, qtArgv);  // lives as long as the process
    (void)argc;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const tovu::fuzz::FuzzOutcome result = TOVU_FUZZ_ENTRY(data, size);
    if (!result.fault.empty()) {
        std::fprintf(stderr, "fuzz fault: %s\n", result.fault.c_str());
        std::abort();
    }
    return 0;
}

#if TOVU_FUZZ_PACKAGE
namespace {

using Parts = std::vector<std::pair<std::string, QByteArray>>;

constexpr zip_uint64_t kMaxPartBytes = 4 * 1024 * 1024;  // a part larger is left out of the mutation

// The entries of a package in their order, or false when it is none.
bool unpack(const uint8_t* data, size_t size, Parts& parts)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(data, size, 0, &error);
    zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    zip_error_fini(&error);
    if (!archive) {
        if (source)
            zip_source_free(source);
        return false;
    }
    bool ok = true;
    const zip_int64_t n = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < n && ok; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME) ||
            !(st.valid & ZIP_STAT_SIZE) || st.size > kMaxPartBytes) {
            ok = false;
            break;
        }
        QByteArray bytes(static_cast<qsizetype>(st.size), Qt::Uninitialized);
        zip_file_t* f = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
        ok = f && zip_fread(f, bytes.data(), st.size) == static_cast<zip_int64_t>(st.size);
        if (f)
            zip_fclose(f);
        parts.emplace_back(st.name, std::move(bytes));
    }
    zip_discard(archive);
    return ok;
}

// The parts as a package (deflated), or empty when it cannot be built.
QByteArray pack(const Parts& parts)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t* archive = buffer ? zip_open_from_source(buffer, ZIP_TRUNCATE, &error) : nullptr;
    zip_error_fini(&error);
    if (!archive) {
        if (buffer)
            zip_source_free(buffer);
        return {};
    }
    zip_source_keep(buffer);
    bool ok = true;
    for (const auto& [name, bytes] : parts) {
        zip_source_t* s = zip_source_buffer(archive, bytes.constData(), static_cast<zip_uint64_t>(bytes.size()), 0);
        if (!s || zip_file_add(archive, name.c_str(), s, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
            if (s)
                zip_source_free(s);
            ok = false;
            break;
        }
    }
    QByteArray out;
    if (ok && zip_close(archive) == 0) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_source_stat(buffer, &st) == 0 && zip_source_open(buffer) == 0) {
            out.resize(static_cast<qsizetype>(st.size));
            if (zip_source_read(buffer, out.data(), st.size) != static_cast<zip_int64_t>(st.size))
                out.clear();
            zip_source_close(buffer);
        }
    } else {
        zip_discard(archive);
    }
    zip_source_free(buffer);
    return out;
}

bool isXml(const std::string& name)
{
    return name.ends_with(".xml") || name.ends_with(".rels");
}

// One part, mostly an XML one, as libFuzzer mutates a whole input (its dictionary included).
void mutatePart(QByteArray& part, size_t room)
{
    const size_t size = static_cast<size_t>(part.size());
    const size_t capacity = std::min(room, std::max<size_t>(2 * size, size + 256));
    part.resize(static_cast<qsizetype>(std::max(capacity, size)));
    const size_t n = LLVMFuzzerMutate(reinterpret_cast<uint8_t*>(part.data()), size, capacity);
    part.resize(static_cast<qsizetype>(n));
}

bool nameEnds(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '/' || c == '>';
}

// Puts a copy of an element inside itself, right after one of its inner tags: a table into
// one of its cells, a run into a run, so that nesting doubles each time this falls on it.
// Byte mutations alone hardly ever build what nesting too deep does to a reader.
bool nestElement(QByteArray& xml, std::minstd_rand& rng, size_t room)
{
    const qsizetype n = xml.size();
    for (int attempt = 0; attempt < 8 && n > 2; ++attempt) {
        const qsizetype start = xml.indexOf('<', static_cast<qsizetype>(rng() % static_cast<unsigned>(n)));
        if (start < 0 || start + 1 >= n || !std::isalpha(static_cast<unsigned char>(xml[start + 1])))
            continue;
        qsizetype e = start + 1;
        while (e < n && !nameEnds(xml[e]))
            ++e;
        const QByteArray name = xml.mid(start + 1, e - start - 1);
        const qsizetype tagEnd = xml.indexOf('>', e);
        if (tagEnd < 0 || xml[tagEnd - 1] == '/')
            continue;
        // The matching end tag, counting the same name opened inside.
        const QByteArray open = '<' + name, close = "</" + name + '>';
        int depth = 1;
        qsizetype at = tagEnd + 1, closeAt = -1;
        while (depth > 0) {
            const qsizetype o = xml.indexOf(open, at);
            const qsizetype c = xml.indexOf(close, at);
            if (c < 0)
                break;
            if (o >= 0 && o < c && o + open.size() < n && nameEnds(xml[o + open.size()])) {
                const qsizetype oEnd = xml.indexOf('>', o);
                depth += oEnd > 0 && xml[oEnd - 1] != '/' ? 1 : 0;
                at = o + open.size();
            } else {
                if (--depth == 0)
                    closeAt = c;
                at = c + close.size();
            }
        }
        if (closeAt < 0)
            continue;
        const QByteArray element = xml.mid(start, closeAt + close.size() - start);
        if (static_cast<size_t>(n + element.size()) > room)
            return false;
        // After the start tag or after any tag inside the element.
        std::vector<qsizetype> places{tagEnd + 1};
        for (qsizetype p = xml.indexOf('>', tagEnd + 1); p >= 0 && p < closeAt; p = xml.indexOf('>', p + 1))
            places.push_back(p + 1);
        xml.insert(places[rng() % places.size()], element);
        return true;
    }
    return false;
}

size_t writeOut(const QByteArray& package, uint8_t* out, size_t maxSize)
{
    if (package.isEmpty() || static_cast<size_t>(package.size()) > maxSize)
        return 0;
    std::copy(package.begin(), package.end(), out);
    return static_cast<size_t>(package.size());
}

} // namespace

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed)
{
    std::minstd_rand rng(seed);
    Parts parts;
    // Now and then the container itself, and always when it is no package.
    if (rng() % 6 == 0 || !unpack(data, size, parts) || parts.empty())
        return LLVMFuzzerMutate(data, size, maxSize);
    std::vector<size_t> xml;
    for (size_t i = 0; i < parts.size(); ++i)
        if (isXml(parts[i].first))
            xml.push_back(i);
    const auto pick = [&] { return static_cast<size_t>(rng() % parts.size()); };
    const size_t room = maxSize > size ? maxSize - size + 256 : 256;
    switch (rng() % 10) {
    case 0:  // leave a part out
        parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(pick()));
        break;
    case 1: {  // a part's name
        auto& part = parts[pick()];
        QByteArray name = QByteArray::fromStdString(part.first);
        mutatePart(name, 64);
        part.first = name.toStdString();
        break;
    }
    case 2:  // one part's content in another's place
        parts[pick()].second = parts[pick()].second;
        break;
    case 3:  // an element nested in itself
        // Repeats pack small: the package, not the part, is held to the size limit.
        if (!nestElement(parts[xml.empty() ? pick() : xml[rng() % xml.size()]].second, rng, std::max<size_t>(room, 1 << 20)))
            return LLVMFuzzerMutate(data, size, maxSize);
        break;
    default:
        mutatePart(parts[!xml.empty() && rng() % 4 ? xml[rng() % xml.size()] : pick()].second, room);
        break;
    }
    const size_t n = writeOut(pack(parts), data, maxSize);
    return n ? n : LLVMFuzzerMutate(data, size, maxSize);
}

extern "C" size_t LLVMFuzzerCustomCrossOver(const uint8_t* data1, size_t size1, const uint8_t* data2, size_t size2,
                                            uint8_t* out, size_t maxOutSize, unsigned int seed)
{
    // A part of the second package takes its place in the first, or joins it.
    std::minstd_rand rng(seed);
    Parts first, second;
    if (!unpack(data1, size1, first) || !unpack(data2, size2, second) || first.empty() || second.empty())
        return 0;
    auto& given = second[rng() % second.size()];
    auto same = std::find_if(first.begin(), first.end(), [&](const auto& p) { return p.first == given.first; });
    if (same != first.end())
        same->second = given.second;
    else
        first.push_back(given);
    return writeOut(pack(first), out, maxOutSize);
}
#endif
