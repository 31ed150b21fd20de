// A .docx opened, saved and opened again. A save that reports success must write what the
// reader takes back, and the text must read as it did, kept paragraphs and tables included.
#include "fuzz/FuzzTargets.h"
#include "fuzz/FuzzSupport.h"

#include "platform/office/word/DocumentFiles.h"
#include "platform/office/word/DocxReader.h"
#include "platform/office/word/DocxWriter.h"
#include "platform/office/word/WordError.h"

#include <memory>

namespace tovu::fuzz {

using namespace platform::word;

namespace {

QByteArray textOf(const DocumentModel& model)
{
    const QString path = scratchPath("text.txt");
    writeDocumentFile(model, path, SaveFormat::UnicodeText);
    return readScratch(path);
}

} // namespace

FuzzOutcome fuzzDocxOpenSave(const std::uint8_t* data, std::size_t size)
{
    std::unique_ptr<DocumentModel> opened;
    try {
        opened = readDocx(bytesOf(data, size));
    } catch (const WordError&) {
        return {"refused", {}};
    }
    QByteArray saved;
    try {
        saved = buildDocx(*opened);
    } catch (const WordError&) {
        return {"unsaved", {}};
    }
    std::unique_ptr<DocumentModel> reopened;
    try {
        reopened = readDocx(saved);
    } catch (const WordError& e) {
        return {"", "the saved document is refused: " + std::string(e.what())};
    }
    // The text as it reads, kept paragraphs and tables included: what a save as text writes.
    const QByteArray before = textOf(*opened);
    const QByteArray after = textOf(*reopened);
    if (before != after)
        return {"", "the text changed in the save: " + std::to_string(before.size() / 2) + " characters before, " +
                        std::to_string(after.size() / 2) + " after"};
    return {"saved", {}};
}

} // namespace tovu::fuzz
