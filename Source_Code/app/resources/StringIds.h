/*
 * Defines the named string ids once, in the TOVU_STRING_IDS X-macro as name and id. The list is
 * expanded into plain int constants in namespace ids and into kNamedStringIds, a table of names
 * and numbers for walking them at run time. This header includes Sentences.h and pulls its typed
 * sentence constants into ids, so callers write ids::Name for both kinds, as ReportFrame does with
 * ids::ReportNew. kFirstAddedStringId splits the ids into the tables' own, below it, and the
 * program's added ones, at or above it. Plain ids carry no word count because they name whole
 * texts, not sentences to fill.
 */
#pragma once
// The string ids the window and the reports ask for by name. Every text they show comes
// from the string tables: the ids below 6000 are the tables' own (the libraries may lack
// some of them, and then the program's own table answers); the ids from 6000 on were
// added with the program's texts and are held by every table, translated.
//
// One list, so a test can walk every named id through every table.

#include "app/resources/Sentences.h"

#include <array>

// X(name, id)
#define TOVU_STRING_IDS(X)                                                                                     \
    /* the tables' own texts */                                                                               \
    X(Language, 2)                                                                                            \
    X(LanguageItemFirst, 50)                                                                                  \
    X(SaveIndividualMenu, 105)                                                                                \
    X(ALogView, 111)                                                                                          \
    X(ProgramTitle, 130)                                                                                      \
    X(SettingsTab, 140)                                                                                       \
    X(NotesTab, 141)                                                                                          \
    X(NoteLabel, 142)                                                                                         \
    X(NoteOperator, 143)                                                                                      \
    X(NoteLocation, 144)                                                                                      \
    X(NoteProbe, 145)                                                                                         \
    X(NoteText, 146)                                                                                          \
    X(PanelsNode, 150)                                                                                        \
    X(ALogsNode, 151)                                                                                         \
    X(PanelItem, 152)                                                                                         \
    X(ALogItem, 153)                                                                                          \
    X(DetectorNode, 154)                                                                                      \
    X(SavePanelMenu, 172)                                                                                     \
    X(SaveALogMenu, 173)                                                                                      \
    X(SaveIndividualTitle, 174)                                                                               \
    X(AboutToWritePanels, 180)                                                                                \
    X(AboutToWritePanel, 181)                                                                                 \
    X(AboutToWriteALogs, 182)                                                                                 \
    X(AboutToWriteALog, 183)                                                                                  \
    X(IntoPanel, 184)                                                                                         \
    X(IntoALog, 185)                                                                                          \
    X(OfThe, 186)                                                                                             \
    X(IntoThe, 187)                                                                                           \
    X(SaveBeforeClosing, 189)                                                                                 \
    X(RecallALog, 500)                                                                                        \
    X(RecallPanel, 501)                                                                                       \
    X(DeleteALog, 502)                                                                                        \
    X(DeletePanel, 503)                                                                                       \
    X(IncompatibleTarget, 520)                                                                                \
    X(SelectAllOptions, 525)                                                                                  \
    X(DeleteAllOptions, 526)                                                                                  \
    X(ComPort, 548)                                                                                           \
    X(AboutMaker, 555)                                                                                        \
    X(AboutComments, 556)                                                                                     \
    X(AboutAddress, 557)                                                                                      \
    X(AboutDescription1, 558)                                                                                 \
    X(AboutDescription2, 559)                                                                                 \
    X(AboutDescription3, 560)                                                                                 \
    X(CheckingStatus, 561)                                                                                    \
    X(StatusProgram, 600)                                                                                     \
    X(StatusVersion, 601)                                                                                     \
    X(StatusValidPanels, 602)                                                                                 \
    X(StatusValidALogs, 603)                                                                                  \
    X(StatusReport, 604)                                                                                      \
    /* the program's added texts: in every table */                                                           \
    X(EraseMemoryMenu, 6161)                                                                                  \
    X(ErasePanelsMenu, 6162)                                                                                  \
    X(EraseALogsMenu, 6163)                                                                                   \
    X(FinnishItem, 6164)                                                                                      \
    X(RussianItem, 6165)                                                                                      \
    X(PolishItem, 6166)                                                                                       \
    X(ChineseItem, 6167)                                                                                      \
    X(PictureTypeMenu, 6168)                                                                                  \
    X(PictureMetafileMenu, 6169)                                                                              \
    X(PictureBitmapMenu, 6170)                                                                                \
    X(LinkBusy, 6250)                                                                                         \
    X(OpenUnsavedQuestion, 6251)                                                                              \
    X(HelpFileMissing, 6253)                                                                                  \
    X(HelpViewerMissing, 6254)                                                                                \
    X(NoItemSelected, 6255)                                                                                   \
    X(ReportControls, 6256)                                                                                   \
    X(ReportNew, 6257)                                                                                        \
    X(ReportAddShown, 6258)                                                                                   \
    X(ReportAddSelected, 6259)                                                                                \
    X(ReportSaveClose, 6260)                                                                                  \
    X(ReportShow, 6261)                                                                                       \
    X(ItemsNotRead, 6263)                                                                                     \
    X(ItemsInMemoryUnchanged, 6265)                                                                           \
    X(ItemNotSaved, 6266)                                                                                     \
    X(ItemsNotSaved, 6267)                                                                                    \
    X(DownloadAllPanels, 6270)                                                                                \
    X(DownloadAllALogs, 6271)                                                                                 \
    X(ALogTransferTitle, 6272)                                                                                \
    X(NoFileSelected, 6273)                                                                                   \
    X(InfoTitle, 6274)                                                                                        \
    X(IsEmpty, 6275)                                                                                          \
    X(DfdFileTitle, 6276)                                                                                     \
    X(GetAllALogsError, 6277)                                                                                 \
    X(StatusErrorTitle, 6278)                                                                                 \
    X(BaudRateInformation, 6279)                                                                              \
    X(AboutCaption, 6280)                                                                                     \
    X(VersionCaption, 6281)                                                                                   \
    X(MemoTab, 6282)                                                                                          \
    X(HelpButton, 6283)                                                                                       \
    X(EnterReportTitle, 6284)                                                                                 \
    X(ReportNotCreated, 6285)                                                                                 \
    X(NoWordProcessor, 6286)                                                                                  \
    X(CreateDocument, 6287)                                                                                   \
    X(OperatorNotes, 6288)                                                                                    \
    X(UnsupportedModel, 6289)                                                                                 \
    X(MenuCopyError, 6290)                                                                                    \
    X(PrintoutMemo, 6291)                                                                                     \
    X(ButtonOk, 6292)                                                                                         \
    X(ButtonCancel, 6293)                                                                                     \
    X(ButtonYes, 6294)                                                                                        \
    X(ButtonNo, 6295)                                                                                         \
    X(MemoryMenu, 6296)                                                                                       \
    X(ScanCurrent, 6297)                                                                                      \
    X(CheckingALogsStatus, 6361)                                                                              \
    X(DownloadCompleteStatus, 6364)                                                                           \
    X(WriteDiskFull, 6410)                                                                                    \
    X(WriteQuotaUsedUp, 6411)                                                                                 \
    X(WriteFileTooLarge, 6412)                                                                                \
    X(WritePermissionDenied, 6413)                                                                            \
    X(WriteReadOnlyDisk, 6414)                                                                                \
    X(WriteNoFolder, 6415)                                                                                    \
    X(WriteFolderInTheWay, 6416)                                                                              \
    X(WriteNameTooLong, 6417)                                                                                 \
    X(WriteDiskError, 6418)                                                                                   \
    X(WriteTooManyFiles, 6419)                                                                                \
    X(WriteFileInUse, 6420)                                                                                   \
    X(WriteLinkLoop, 6421)                                                                                    \
    X(WriteNotAPlainFile, 6422)                                                                               \
    X(WriteOwnerNotKept, 6423)                                                                                \
    X(WriteCancelled, 6424)                                                                                   \
    X(WriteFailedOther, 6425)                                                                                 \
    X(ReadNotOpened, 6430)                                                                                    \
    X(ReadFailed, 6431)                                                                                       \
    X(ReadIsFolder, 6433)                                                                                     \
    X(ThicknessNotSaved, 6440)                                                                                \
    X(ThicknessNoReadings, 6441)                                                                              \
    X(ErrorTitle, 6442)                                                                                       \
    X(MetafileNotCreated, 6443)                                                                               \
    X(EraseMemoryQuestion, 6444)                                                                              \
    X(LinkTimeout, 6460)                                                                                      \
    X(LinkCancelled, 6461)                                                                                    \
    X(ActionStore, 6467)                                                                                      \
    X(ActionRecall, 6468)                                                                                     \
    X(ActionDelete, 6469)                                                                                     \
    X(ReplyNoPointList, 6470)                                                                                 \
    X(ReplyPointUnpaired, 6471)                                                                               \
    X(ReplySampleUnpaired, 6478)                                                                              \
    X(ReplyNoValues, 6480)                                                                                    \
    X(GenerationChangedInTransfer, 6481)                                                                      \
    X(OtherGenerationItemsKept, 6482)                                                                         \
    X(GetAllPanelsError, 6490)                                                                                \
    X(WriteAllPanelsError, 6491)                                                                              \
    X(WriteAllALogsError, 6492)                                                                               \
    X(SetPrivilegesError, 6493)                                                                               \
    X(ApplyButtonError, 6494)                                                                                 \
    X(TerminalErrorTitle, 6495)                                                                               \
    X(PanelEraseTitle, 6496)                                                                                  \
    X(ALogEraseTitle, 6497)                                                                                   \
    X(ThicknessTitle, 6500)                                                                                   \
    X(ThicknessDownloading, 6501)                                                                             \
    X(ThicknessDownloadFailed, 6502)                                                                          \
    X(ThicknessDownloadComplete, 6503)

namespace tovu::resources {

namespace ids {
// For X(ReportNew, 6257) this gives inline constexpr int ReportNew = 6257. It is a plain number,
// unlike the typed sentences, so it fits an int field such as ButtonLook::tipId and goes straight
// to GetResString. Being inline, each constant has one definition across translation units. A name
// listed twice fails to compile, but an id listed twice compiles.
#define TOVU_STRING_ID_CONSTANT(name, id) inline constexpr int name = id;
// Expands the list, whose ids rise in list order from 2 to 6503. The added block starts at 6161,
// above kFirstAddedStringId, so whether an id is an added one follows from comparing it with that
// constant. The using-directive below makes the sentences reachable as ids::LoadRecordsRead and so
// on. A name declared here directly would win over a sentence of the same name under ids::,
// because qualified lookup searches nominated namespaces only when ids itself has no such name.
TOVU_STRING_IDS(TOVU_STRING_ID_CONSTANT)
#undef TOVU_STRING_ID_CONSTANT
// The sentences, typed: reached through items::fill only (Sentences.h).
using namespace sentences;
} // namespace ids

// The run-time view of one list entry. It has no word count because these ids take no fill.
// Walking this table together with kNamedSentences covers every id that either list names.
struct NamedStringId {
    // The identifier from the list as a string literal made by #name, for example "ReportNew". It
    // has static storage duration, so the pointer stays valid for the whole run.
    const char* name;
    // The same value as the matching ids constant. The table keeps list order, which is rising id
    // order from 2 to 6503. Entries at or above kFirstAddedStringId are the program's added texts,
    // which the header above says every table holds.
    int id;
};

// Every id above, in the order listed.
inline constexpr std::array kNamedStringIds = {
#define TOVU_STRING_ID_ENTRY(name, id) NamedStringId{#name, id},
    TOVU_STRING_IDS(TOVU_STRING_ID_ENTRY)
#undef TOVU_STRING_ID_ENTRY
};

// The program's added texts start here; each is held by every table.
inline constexpr int kFirstAddedStringId = 6000;

} // namespace tovu::resources
