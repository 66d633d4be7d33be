// The archive packer: builds a data archive of any version the reader reads from a tree of files, with
// the same name folding, key and scramble as the reader. Used by tools/mkdata and by tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "data/archive/archive_constants.h"

namespace archive {

struct ArchivePackFile {
    std::string name;  // path inside the archive, `\` or `/` separated, Shift-JIS, in its written case
    std::vector<std::uint8_t> bytes;
};

struct ArchivePackOptions {
    int version = 6;        // 0 to 6
    bool compress = true;   // versions 2 and up: each file is stored compressed when that is smaller
    const char* key = kArchiveKeyString;  // nullptr: no key string (every key byte starts as the fill byte)
    bool fallback_key = false;            // scramble with the fixed fallback key instead
    std::uint64_t code_page = 932;        // versions 4 and up
};

// Packs the files into archive bytes. Folders are made from the names (folders whose names fold equal
// are one folder); the output depends only on the files and options, not on their order.
// False (with *error) for a name with an empty, "." or ".." component, two files whose names fold
// equal, a file and a folder of the same name, or sizes the version cannot hold.
bool ArchivePack(const std::vector<ArchivePackFile>& files, const ArchivePackOptions& options,
                 std::vector<std::uint8_t>* out, std::string* error);

// Reads every regular file under a folder on disk as pack files named by their paths below it.
bool ArchiveCollectFolder(const std::string& folder, std::vector<ArchivePackFile>* files, std::string* error);

// Writes bytes to a file through a temporary file in the same folder and a rename.
bool ArchiveWriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string* error);

// The compressed block of data (head included, not scrambled), as the reader's decoder takes it.
std::vector<std::uint8_t> ArchiveEncode(const std::uint8_t* data, std::size_t size);

}  // namespace archive
