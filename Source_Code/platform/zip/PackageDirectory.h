#pragma once

#include <QByteArray>
#include <vector>

namespace tovu::platform::zip {

// The number of entries a package's end records declare: the largest of every end record in
// reach of the end (a reader may take any of them), the 64-bit one wherever its locator
// stands before the end record; -1 when there is none. Every offset the records state is
// checked against the package before it is followed, whatever the package's size.
qint64 declaredEntries(const QByteArray& data);

// An entry as the package's bytes hold it.
struct DirectoryEntry {
    QByteArray name;  // as stored: no encoding guessed, nothing cut at a NUL
    quint64 compressedSize = 0;
    quint64 headerOffset = 0;  // of its local header
    quint64 dataEnd = 0;       // one past its compressed data
};

// The central directory of the end record that ends the package (its comment reaching the
// last byte), read from the bytes alone, each entry's local header found: what a package
// library reads, told independently of it. Throws ZipError for a directory or local header
// outside the package, an entry whose name holds a NUL, and entries whose bytes
// overlap one another or the directory, which the format does not allow: a few kilobytes of
// overlapping entries can hand out one core thousands of times.
std::vector<DirectoryEntry> readDirectory(const QByteArray& data);

}  // namespace tovu::platform::zip
