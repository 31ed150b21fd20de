#pragma once
// The fuzz targets: one entry function per reader, taking a file's bytes as a user or a
// host would hand the program that file. Each runs the reader as the program does, then
// checks what the reader promises of its result; what it found is the outcome, a short
// word a replayed case can be held to, and a broken promise is the fault.
//
// The libFuzzer glue (FuzzerMain.cpp) aborts on a fault; the normal test run replays the
// kept inputs (tests/fixtures/fuzz/<target>/) through the same functions. An exception
// other than the reader's own error type leaves the entry: no caller of the reader
// expects one, so it is a finding too.
//
// Every entry needs a QGuiApplication (fonts, images) on any platform, offscreen will do.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tovu::fuzz {

struct FuzzOutcome {
    std::string outcome;  // "refused", "read", "saved" ...: how far the input went
    std::string fault;    // empty unless a promise of the reader was broken
};

using FuzzEntry = FuzzOutcome (*)(const std::uint8_t* data, std::size_t size);

// A saved-items file opened as the Open command opens it (the damaged file's question
// answered Yes), then saved, reopened and saved again: "refused", "read" or "salvaged".
FuzzOutcome fuzzItemFile(const std::uint8_t* data, std::size_t size);
// A .docx opened, saved and the saved bytes opened again: "refused", "unsaved" (the
// save refused, with the reader's error type) or "saved".
FuzzOutcome fuzzDocxOpenSave(const std::uint8_t* data, std::size_t size);
// A .docx opened and laid out on pages, the first and the last page painted small:
// "refused" or "laid out".
FuzzOutcome fuzzDocxLayout(const std::uint8_t* data, std::size_t size);
// A workbook opened as Workbooks.Open opens it and its cells read through ranges, each
// with its value and shown text: "refused" or "read".
FuzzOutcome fuzzXlsx(const std::uint8_t* data, std::size_t size);
// An enhanced metafile read, and played into a small picture, or what the player leaves
// drawn through the general converter: "refused", "not played" (an empty frame, or records
// the player leaves that the converter does not draw), "played" or "converted".
FuzzOutcome fuzzEmf(const std::uint8_t* data, std::size_t size);
// A zip package opened, its entries listed and read, and the parts read written into a
// new package that must read back the same: "refused" or "read".
FuzzOutcome fuzzZip(const std::uint8_t* data, std::size_t size);

// Edits the bytes spell (Range edits, replaces, Tables.Add, the table and paragraph
// writers at every insertion point, outputs between them) played on a small document of
// tables, kept blocks, a picture, fields and two sections, its first byte choosing which
// block stands first: "played". Every block stands alone in its paragraph after every
// edit, every output writes the words the document holds, the saved copy reads back with
// them, and the sections stay but where an edit removed the end of one
// (EditSequenceTarget.cpp).
FuzzOutcome fuzzEditSequence(const std::uint8_t* data, std::size_t size);

struct FuzzTarget {
    const char* name;  // the folder of its seeds and kept inputs
    FuzzEntry entry;
};

// Every target, by the name the fuzz script and the kept inputs use.
const std::vector<FuzzTarget>& fuzzTargets();

} // namespace tovu::fuzz
