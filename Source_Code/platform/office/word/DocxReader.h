#pragma once

#include "platform/office/word/DocumentModel.h"

#include <QByteArray>
#include <QString>
#include <memory>

namespace tovu::platform::zip {
class ZipWriter;
}

namespace tovu::platform::word {

// How much one read may take of a package, whoever made it: a package beyond these bounds
// is refused (WordError, saying which) rather than read. Real documents stay far inside them.
struct DocxReadBounds {
    // Bytes unpacked or copied in all: XML parts, pictures and charts, a part counted each
    // time it is read or shown (a picture shown twice counts twice, though it is held once);
    // parts the model does not read are carried as the package holds them, compressed,
    // counting their copy and the unpacking that checks them once.
    qint64 maxUnpacked = 512LL * 1024 * 1024;
    // How deep elements nest in any XML part of the package.
    int maxElementDepth = 1024;
    // How deep tables nest in table cells (a table in the text is at depth 1).
    int maxTableNesting = 64;
};

// Reads a .docx package into a new model: what the writer writes comes back as it was;
// of a foreign file, elements the model does not understand are kept as their XML and
// parts it does not read are carried, so a re-save writes them back. Throws WordError.
std::unique_ptr<DocumentModel> readDocx(const QByteArray& package, const DocxReadBounds& bounds = {});

// Throws the WordError readDocx would for the package the writer has just finished, read
// from the entries it was built from. mainText, where given, stands for the text of its
// main part: a save gives the part as it wrote it now, without the paragraphs it took over
// from earlier saves, which were checked when those were written; the part as written is
// still held to every bound on its size. Parts copied from the file the document came from
// count against the bound on all as a reading of the package will count them.
void checkDocx(const zip::ZipWriter& written, const QString* mainText = nullptr);

}  // namespace tovu::platform::word
