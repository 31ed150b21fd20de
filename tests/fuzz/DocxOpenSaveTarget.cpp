// A .docx opened, saved and opened again. A save that reports success must write what the
// reader takes back, and the main text must come back as it was.
#include "fuzz/FuzzTargets.h"
#include "fuzz/FuzzSupport.h"

#include "platform/office/word/DocxReader.h"
#include "platform/office/word/DocxWriter.h"
#include "platform/office/word/WordError.h"

#include <memory>

namespace tovu::fuzz {

using namespace platform::word;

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
    const Story& before = opened->body;
    const Story& after = reopened->body;
    if (before.text(0, before.length()) != after.text(0, after.length()))
        return {"", "the main text changed in the save: " + std::to_string(before.length()) + " characters before, " +
                        std::to_string(after.length()) + " after"};
    return {"saved", {}};
}

} // namespace tovu::fuzz
