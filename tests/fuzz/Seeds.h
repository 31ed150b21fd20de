#pragma once
// Seed inputs for the fuzz targets, made by the program's own writers and by hand the way
// other programs write such files: what the fuzzer starts from, and what the replay shows
// each target takes as sound.

#include <QByteArray>
#include <QString>
#include <vector>

namespace tovu::fuzz {

struct Seed {
    QString name;  // a file name, with the format's extension
    QByteArray bytes;
    bool whole = true;  // false for a package cut short or made hostile, which its target may refuse
};

std::vector<Seed> itemFileSeeds();
std::vector<Seed> docxSeeds();
std::vector<Seed> xlsxSeeds();
std::vector<Seed> emfSeeds();
// Sound packages, and every short cut of two small ones (from the start and from the end,
// 0 bytes up): the sizes at which the end records overlap or point outside the package;
// small hostile ones: entries overlapping, parts whose bytes are not what they state, names
// no package holds, a zip64 count beyond the 16-bit one.
std::vector<Seed> zipSeeds();

// Edit sequences (EditSequenceTarget.cpp): each kind of step alone, the table writers at
// every insertion point with and without a final line end, every output, a few mixed.
std::vector<Seed> editSeeds();

// The seeds of a target by its name in fuzzTargets(); none for an unknown name.
std::vector<Seed> seedsFor(const QString& target);

// The dictionary of the saved-items file's keys, written from the reader's own table.
QByteArray itemFileDictionary();

} // namespace tovu::fuzz
