/*
 * Defines every fill-in sentence once, in the TOVU_SENTENCE_IDS X-macro as name, id and word
 * count, and expands that list twice. The first expansion gives one typed constant per sentence in
 * namespace sentences, with the word count carried in its type. The second builds kNamedSentences,
 * a plain table of the same entries for code that must walk them all at run time. Adding, removing
 * or renumbering a sentence is done in the list alone, and both expansions follow it. The list is
 * not in id order: 6353 to 6359 come after 6371, and kNamedSentences keeps the list order.
 */
#pragma once
// The texts the program fills with words of its own ("%1 is stored on the instrument ..."),
// each with the number of words its fill supplies. A sentence id is no plain number: its
// text is reached only through items::fill, which takes exactly that many words (the
// compiler holds every call to it), and every table's text of the id holds exactly %1 to
// %n (a test holds the seven library tables and the program's own to it). So a table and
// the code can never disagree on a sentence's words.

#include <array>

// X(name, id, words)
#define TOVU_SENTENCE_IDS(X)                                                                                  \
    /* the saved-items file's reading report */                                                               \
    X(LoadRecordsRead, 6100, 2)                                                                               \
    X(LoadSkippedLine, 6102, 2)                                                                               \
    X(LoadSkippedLines, 6103, 3)                                                                              \
    X(LoadMoreSkipped, 6104, 1)                                                                               \
    X(LoadNoRecord, 6106, 1)                                                                                  \
    X(SkipBadHeader, 6111, 2)                                                                                 \
    X(SkipRepeatedHeader, 6112, 1)                                                                            \
    X(SkipUnknownKey, 6113, 1)                                                                                \
    X(SkipShortList, 6114, 1)                                                                                 \
    X(SkipUnknownModel, 6115, 1)                                                                              \
    X(SkipNotANumber, 6116, 1)                                                                                \
    X(LoadCutItem, 6120, 3)                                                                                   \
    X(CutPartLine, 6131, 1)                                                                                   \
    X(ExtraPointsKept, 6380, 3)                                                                               \
    X(ExtraPointsLeft, 6381, 4)                                                                               \
    /* the Word report */                                                                                     \
    X(ReportFolderNotWritable, 6207, 1)                                                                       \
    X(ReportCreateAnswered, 6208, 1)                                                                          \
    X(ReportOpenAnswered, 6209, 1)                                                                            \
    X(ReportSaveFailed, 6210, 2)                                                                              \
    X(ReportRangeItem, 6212, 2)                                                                               \
    X(ReportFileNotCreated, 6268, 1)                                                                          \
    X(ReplaceExistingFile, 6269, 1)                                                                           \
    /* the main window */                                                                                     \
    X(RecycleQuestion, 6252, 1)                                                                               \
    X(DiscardForOtherMemory, 6262, 1)                                                                         \
    /* files */                                                                                               \
    X(FileNotWritten, 6426, 2)                                                                                \
    X(ReadTooLarge, 6432, 1)                                                                                  \
    X(CodePageUnsupported, 6434, 1)                                                                           \
    /* the link: its errors and the serial port */                                                            \
    X(InstrumentGone, 6150, 2)                                                                                \
    X(IdentificationFailed, 6154, 1)                                                                          \
    X(PortNotOpened, 6400, 2)                                                                                 \
    X(PortSettingsRefused, 6401, 3)                                                                           \
    X(NoInstrumentOnPort, 6450, 1)                                                                            \
    X(NoInstrumentPortUnopened, 6451, 1)                                                                      \
    X(PrivilegesRefused, 6455, 1)                                                                             \
    X(PrivilegesUnconfirmed, 6456, 1)                                                                         \
    X(LinkBadReply, 6462, 2)                                                                                  \
    X(LinkNotAcknowledged, 6463, 1)                                                                           \
    X(AtLocation, 6464, 2)                                                                                    \
    X(ActionOnPanel, 6465, 3)                                                                                 \
    X(ActionOnALog, 6466, 3)                                                                                  \
    X(ReplyTooManyPoints, 6472, 2)                                                                            \
    X(ReplyPointNotANumber, 6473, 1)                                                                          \
    X(ReplyNotANumber, 6474, 1)                                                                               \
    X(ReplyBeyond16Bits, 6475, 1)                                                                             \
    X(ReplyUnknownTag, 6476, 1)                                                                               \
    X(ReplyTooManyValues, 6477, 2)                                                                            \
    X(ReplyTooManyPairs, 6479, 2)                                                                             \
    X(PointCountNotANumber, 6483, 1)                                                                          \
    X(DacHeightNoGain, 6484, 2)                                                                               \
    X(DetectionNotANumber, 6485, 2)                                                                           \
    /* the link: what a transfer or a slot command says of its work */                                        \
    X(StoredWithOwnPoints, 6140, 2)                                                                           \
    X(LiveMayBeItems, 6145, 1)                                                                                \
    X(ReadRefused, 6151, 1)                                                                                   \
    X(StoredRefused, 6152, 1)                                                                                 \
    X(LiveNotRestored, 6153, 1)                                                                               \
    X(DisplayFrozenOn, 6300, 1)                                                                               \
    X(LiveUnconfirmed, 6303, 1)                                                                               \
    X(StoredUnconfirmed, 6304, 1)                                                                             \
    X(SentInstead, 6305, 1)                                                                                   \
    X(NothingSent, 6306, 1)                                                                                   \
    X(SentAs, 6307, 2)                                                                                        \
    X(PointsSent, 6308, 3)                                                                                    \
    X(LiveKeptPoints, 6310, 2)                                                                                \
    X(NotConverted, 6311, 1)                                                                                  \
    X(NotStored, 6312, 2)                                                                                     \
    X(NotRecalled, 6313, 2)                                                                                   \
    X(WithoutPoints, 6314, 1)                                                                                 \
    X(WithoutDetection, 6315, 1)                                                                              \
    X(StoredBeforeLinkFailed, 6340, 1)                                                                        \
    X(DeletedBeforeLinkFailed, 6341, 1)                                                                       \
    X(RecalledBeforeLinkFailed, 6342, 1)                                                                      \
    X(MayBeStored, 6344, 2)                                                                                   \
    X(MayBeRecalled, 6345, 2)                                                                                 \
    X(MayBeDeleted, 6346, 1)                                                                                  \
    X(MayBeRecalledOnTree, 6347, 1)                                                                           \
    X(LeftStoreRegistered, 6349, 1)                                                                           \
    X(LeftDeleteRegistered, 6350, 1)                                                                          \
    X(LeftRecallRegistered, 6351, 1)                                                                          \
    X(LeftEraseRegistered, 6352, 1)                                                                           \
    X(LeftNotCompleted, 6370, 1)                                                                              \
    X(LeftNoSerial, 6371, 2)                                                                                  \
    X(MayHoldRefused, 6353, 2)                                                                                \
    X(MayHoldUnconfirmed, 6354, 2)                                                                            \
    X(MayHoldSentInstead, 6355, 2)                                                                            \
    X(MayHoldKeptPoints, 6356, 2)                                                                             \
    X(NothingSentKept, 6357, 2)                                                                               \
    X(NotAvailableKept, 6358, 2)                                                                              \
    X(NotAvailableNotSent, 6359, 1)                                                                           \
    X(SlotNotStoredStatus, 6360, 2)                                                                           \
    X(SlotNotRecalledStatus, 6362, 2)                                                                         \
    X(SlotEmptyKeptStatus, 6363, 2)                                                                           \
    X(SlotMayBeStoredStatus, 6365, 2)                                                                         \
    X(SlotMayBeRecalledStatus, 6366, 2)                                                                       \
    X(NotAValueNotSent, 6367, 2)                                                                              \
    X(ReadUnreadable, 6368, 1)                                                                                \
    X(NotAvailableBlank, 6369, 1)                                                                             \
    X(NotAvailableSentOtherwise, 6372, 3)                                                                     \
    X(NothingSentOtherwise, 6373, 3)                                                                          \
    X(NotAvailableUnread, 6374, 1)                                                                            \
    X(NothingSentUnread, 6375, 1)

namespace tovu::resources {

// A sentence of the tables: its id and, in the type, how many words fill it.
template <int Words>
struct Sentence {
    // This is the only member, so a Sentence is an aggregate built from its id alone, as in
    // Sentence<2>{6100}. Words lives only in the type: Sentence<1> and Sentence<2> are distinct
    // types with no conversion between them. A function template that deduces Words from its
    // Sentence argument therefore knows the count without any run-time field. An object of any
    // Words holds nothing but this int.
    int id;
};

namespace sentences {
// For X(LoadRecordsRead, 6100, 2) this gives inline constexpr Sentence<2> LoadRecordsRead{6100}.
// Because it is inline, each constant is one object across every translation unit that includes
// the header, and constexpr lets it appear in constant expressions. A name listed twice is a
// redefinition and does not compile. An id listed twice does compile.
#define TOVU_SENTENCE_CONSTANT(name, id, words) inline constexpr Sentence<words> name{id};
// Expands the whole list through the macro above. The words argument becomes a template argument,
// so it must be an integer constant; the list uses 1 to 4. The helper macro is undefined straight
// after, so its name does not reach files that include this header.
TOVU_SENTENCE_IDS(TOVU_SENTENCE_CONSTANT)
#undef TOVU_SENTENCE_CONSTANT
} // namespace sentences

// This is the same entry flattened for run time, with the count turned into an ordinary int. Only
// the typed constants carry the count in their type, so code reading this table gets a value to
// compare, not a check by the compiler.
struct NamedSentence {
    // The sentence's identifier as written in the list, made into a string literal by #name, for
    // example "LoadRecordsRead". String literals have static storage duration, so the pointer
    // stays valid for the whole run.
    const char* name;
    // The same number the typed constant carries, for example 6100 for LoadRecordsRead. The ids
    // here run from 6100 to 6485 and share one numbering with the plain string ids of StringIds.h,
    // interleaving with them: 6251 is a string id there and 6252 is a sentence here.
    int id;
    // The number of words the sentence's fill supplies, equal to the Words argument of its typed
    // constant. The list uses values from 1 to 4, and only ExtraPointsLeft has 4.
    int words;
};

// Every sentence above, in the order listed.
inline constexpr std::array kNamedSentences = {
#define TOVU_SENTENCE_ENTRY(name, id, words) NamedSentence{#name, id, words},
    TOVU_SENTENCE_IDS(TOVU_SENTENCE_ENTRY)
#undef TOVU_SENTENCE_ENTRY
};

} // namespace tovu::resources
