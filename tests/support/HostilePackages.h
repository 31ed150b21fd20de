// Document packages in the shapes a hostile file takes, made by the tests themselves (none is
// stored): a part that unpacks to far more than the file, reached by each way a document
// shows a picture; many references to one part; entries that overlap; parts whose checksum or
// size is not what their bytes make; names a package may not hold; long documents. Large
// parts are compressed as they are made, never held whole.
#pragma once

#include "platform/zip/CompressedPart.h"
#include "platform/zip/ZipArchive.h"
#include "support/RepeatedPart.h"
#include "support/TinyPackages.h"

#include <QByteArray>
#include <QString>
#include <vector>

#include <zlib.h>

namespace tovu::testing::hostile {

using platform::zip::CompressedPart;
using platform::zip::compressPart;

// A part as it goes into a package: its compressed bytes, size and checksum as they stand.
struct Part {
    QByteArray name;
    CompressedPart data;
};

// The bytes of a PNG file's signature: a part that begins so is taken for a picture.
inline QByteArray pngSignature()
{
    return QByteArray("\x89PNG\r\n\x1a\n", 8);
}

// A picture part of `size` bytes (a PNG signature, then zeros), compressed to about a
// thousandth of that.
inline CompressedPart largePicture(qint64 size)
{
    return repeatedPart(pngSignature(), QByteArray(1, '\0'), size - 8, QByteArray());
}

// The main part's XML around the blocks of the body.
inline QByteArray documentHead()
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
           "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
           "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
           "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" "
           "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
           "xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\" "
           "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" "
           "xmlns:v=\"urn:schemas-microsoft-com:vml\"><w:body>";
}

inline QByteArray documentTail()
{
    return "</w:body></w:document>";
}

// The main part holding the body's blocks.
inline CompressedPart mainPart(const QByteArray& blocks)
{
    return compressPart(documentHead() + blocks + documentTail());
}

// The main part holding one block `times` times (a long document).
inline CompressedPart repeatedMainPart(const QByteArray& block, qint64 times)
{
    return repeatedPart(documentHead(), block, times, documentTail());
}

// The ways a body shows a picture of the package.
enum class PicturePath { Inline, Floating, Aligned, AlternateDrawing, AlternateVml };

inline const char* pathName(PicturePath path)
{
    switch (path) {
    case PicturePath::Inline: return "in the line";
    case PicturePath::Floating: return "floating at an offset";
    case PicturePath::Aligned: return "floating, aligned";
    case PicturePath::AlternateDrawing: return "an alternative's drawing";
    case PicturePath::AlternateVml: return "an alternative's older shape";
    }
    return "";
}

inline constexpr PicturePath kPicturePaths[] = {PicturePath::Inline, PicturePath::Floating, PicturePath::Aligned,
                                                PicturePath::AlternateDrawing, PicturePath::AlternateVml};

// A run showing the picture the relationship rIdP names, by the path given.
inline QByteArray pictureRun(PicturePath path, int id)
{
    const QByteArray n = QByteArray::number(id);
    const QByteArray graphic = "<wp:docPr id=\"" + n + "\" name=\"p" + n +
                               "\"/><a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\">"
                               "<pic:pic><pic:blipFill><a:blip r:embed=\"rIdP\"/></pic:blipFill></pic:pic></a:graphicData></a:graphic>";
    const QByteArray extent = "<wp:extent cx=\"12700\" cy=\"12700\"/>";
    const QByteArray inlineDrawing = "<w:drawing><wp:inline>" + extent + graphic + "</wp:inline></w:drawing>";
    const auto anchored = [&](const QByteArray& horizontal) {
        return "<w:drawing><wp:anchor><wp:positionH relativeFrom=\"column\">" + horizontal +
               "</wp:positionH><wp:positionV relativeFrom=\"paragraph\"><wp:posOffset>0</wp:posOffset></wp:positionV>" +
               extent + graphic + "</wp:anchor></w:drawing>";
    };
    const QByteArray vml = "<mc:Fallback><w:pict><v:shape style=\"width:1pt;height:1pt\"><v:imagedata r:id=\"rIdP\"/>"
                           "</v:shape></w:pict></mc:Fallback>";
    switch (path) {
    case PicturePath::Inline: return "<w:r>" + inlineDrawing + "</w:r>";
    case PicturePath::Floating: return "<w:r>" + anchored("<wp:posOffset>12700</wp:posOffset>") + "</w:r>";
    case PicturePath::Aligned: return "<w:r>" + anchored("<wp:align>center</wp:align>") + "</w:r>";
    case PicturePath::AlternateDrawing:
        return "<w:r><mc:AlternateContent><mc:Choice Requires=\"wps\">" + inlineDrawing + "</mc:Choice>" + vml +
               "</mc:AlternateContent></w:r>";
    case PicturePath::AlternateVml:
        // A choice that shows no picture: the older shape is what shows.
        return "<w:r><mc:AlternateContent><mc:Choice Requires=\"wps\"><w:drawing/></mc:Choice>" + vml +
               "</mc:AlternateContent></w:r>";
    }
    return {};
}

// A paragraph showing the picture `times` times by the path given.
inline QByteArray pictureParagraph(PicturePath path, int times)
{
    QByteArray runs;
    for (int i = 1; i <= times; ++i)
        runs += pictureRun(path, i);
    return "<w:p>" + runs + "</w:p>";
}

// The parts of a document: its main part, and word/media/p.png (related as rIdP) holding
// picture.
inline std::vector<Part> documentParts(const CompressedPart& main, const CompressedPart& picture = compressPart(pngSignature()))
{
    return {
        {"[Content_Types].xml",
         compressPart("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                      "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                      "<Default Extension=\"xml\" ContentType=\"application/xml\"/><Default Extension=\"png\" ContentType=\"image/png\"/>"
                      "<Override PartName=\"/word/document.xml\" ContentType=\"application/vnd.openxmlformats-officedocument."
                      "wordprocessingml.document.main+xml\"/></Types>")},
        {"_rels/.rels",
         compressPart("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                      "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
                      "Target=\"word/document.xml\"/></Relationships>")},
        {"word/_rels/document.xml.rels",
         compressPart("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                      "<Relationship Id=\"rIdP\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image\" "
                      "Target=\"media/p.png\"/></Relationships>")},
        {"word/document.xml", main},
        {"word/media/p.png", picture},
    };
}

// The parts appended to body one after the other, deflated, each with the size and checksum
// it states; their entries added to entries.
inline void appendParts(QByteArray& body, std::vector<tiny::Entry>& entries, const std::vector<Part>& parts)
{
    for (const Part& p : parts)
        entries.push_back(tiny::appendEntry(
            body, tiny::Entry{p.name, 8, p.data.crc, static_cast<quint32>(p.data.deflated.size()), static_cast<quint32>(p.data.size), 0},
            p.data.deflated));
}

// The parts one after the other, deflated, each with the size and checksum it states.
inline QByteArray packageOf(const std::vector<Part>& parts)
{
    QByteArray body;
    std::vector<tiny::Entry> entries;
    appendParts(body, entries, parts);
    return tiny::withDirectory(body, entries);
}

// The parts, then `count` entries named custom/overlap<n>.bin whose data overlap one another
// down to one shared core, every size and checksum right: each entry alone is sound, and a
// reader that copies every entry it carries copies the core `count` times.
inline QByteArray packageWithOverlap(const std::vector<Part>& parts, int count, const CompressedPart& core)
{
    QByteArray body;
    std::vector<tiny::Entry> entries;
    appendParts(body, entries, parts);
    std::vector<QByteArray> names;
    for (int i = 1; i <= count; ++i)
        names.push_back("custom/overlap" + QByteArray::number(i) + ".bin");
    for (const tiny::Entry& e : tiny::appendOverlapping(body, names, core.deflated, core.crc, static_cast<quint32>(core.size)))
        entries.push_back(e);
    return tiny::withDirectory(body, entries);
}

// The part as it was, stating the checksum of other bytes: its data damaged after the
// checksum was taken.
inline CompressedPart withWrongChecksum(CompressedPart part)
{
    part.crc ^= 0x5A5A5A5A;
    return part;
}

// Data compressed whole whose entry states only its first `stated` bytes, with their
// checksum: a stream longer than its entry says.
inline CompressedPart statingLess(const QByteArray& data, qint64 stated)
{
    CompressedPart part = compressPart(data);
    part.size = stated;
    part.crc = static_cast<quint32>(crc32(0, reinterpret_cast<const Bytef*>(data.constData()), static_cast<uInt>(stated)));
    return part;
}

// The package with one part's bytes changed after its checksum was taken: the part states
// the checksum of what it held before.
inline QByteArray damagedAfterChecksum(const QByteArray& package, const QString& name, const QByteArray& from, const QByteArray& to)
{
    const QByteArray sound = platform::zip::ZipReader(package).read(name);
    CompressedPart damaged = compressPart(QByteArray(sound).replace(from, to));
    damaged.crc = compressPart(sound).crc;
    return withPart(package, name, damaged);
}

}  // namespace tovu::testing::hostile
