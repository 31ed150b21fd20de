// The held document exported to HTML by Word, and text turned into PDF by the control's own
// writer: a plain-text copy of the held document first, or any text file.
#include "control/DocumentPdf.h"
#include "control/FileExists.h"
#include "control/Trap.h"
#include "control/Verbolt.h"

namespace tovu::control {

// Returns a nonzero status from documentPrologue as it stands, without saving. Otherwise Word
// saves the held document as HTML; -3 is the status given to trapped for a failing save, and 1 is
// returned on success.
MethodStatus Verbolt::CreateHTML(QString& strHTMLFile)
{
    if (const MethodStatus failed = documentPrologue())
        return failed;
    return trapped<MethodStatus>(-3, [&] {
        heldDocument_->saveAs(strHTMLFile, word::SaveFormat::Html);
        return MethodStatus{1};
    });
}

// Goes through the same prologue, then writes the held document with writeDocumentPdf.
// blnUseLineBreaks is passed on its own, while the font, size, rotation, page width and height and
// the five document properties go together in one braced settings value.
MethodStatus Verbolt::CreatePDF(QString& strPDFFile, bool& blnUseLineBreaks, QString& strFontName,
                                std::int16_t& intFontSize, std::int16_t& intRotation, float& sngWidth,
                                float& sngHeight, QString& strAuthor, QString& strCreator, QString& strKeywords,
                                QString& strSubject, QString& strTitle)
{
    if (const MethodStatus failed = documentPrologue())
        return failed;
    return trapped<MethodStatus>(-3, [&] {
        writeDocumentPdf(*heldDocument_, strPDFFile, blnUseLineBreaks,
                         {strFontName, intFontSize, intRotation, sngWidth, sngHeight, strAuthor, strCreator, strKeywords,
                          strSubject, strTitle});
        return MethodStatus{1};
    });
}

MethodStatus Verbolt::CreatePDFFromFile(QString& strTextFile, QString& strPDFFile, QString& strFontName,
                                        std::int16_t& intFontSize, std::int16_t& intRotation, float& sngWidth,
                                        float& sngHeight, QString& strAuthor, QString& strCreator,
                                        QString& strKeywords, QString& strSubject, QString& strTitle)
{
    // The text file must exist before anything is written, else -1 is returned. No held document
    // is needed here, and -2 is the status given to trapped for a failed write.
    if (!FileExists(strTextFile))
        return -1;
    return trapped<MethodStatus>(-2, [&] {
        writeTextPdf(strTextFile, strPDFFile,
                     {strFontName, intFontSize, intRotation, sngWidth, sngHeight, strAuthor, strCreator, strKeywords,
                      strSubject, strTitle});
        return MethodStatus{1};
    });
}

} // namespace tovu::control
