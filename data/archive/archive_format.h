// The data archive's file format: header, entry and folder records of every version, name folding,
// the key and scramble, and the LZ decoder. Shared by the archive reader and the packer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "data/archive/archive_constants.h"

namespace archive {

inline constexpr std::uint16_t kArchiveMagic = 0x5844;  // the bytes "DX"
inline constexpr int kArchiveMaxVersion = 6;
inline constexpr std::uint64_t kArchiveFolderAttribute = 0x10;
inline constexpr std::uint64_t kArchiveFileAttribute = 0x20;  // what the packer gives a file
// "All bits set" in a field of either width: the root's parent, an entry stored uncompressed.
inline constexpr std::uint64_t kArchiveNone = ~0ull;
inline constexpr std::size_t kArchiveCompressedHeadSize = 9;
inline constexpr std::size_t kArchiveMaxMatchLength = 8195;
inline constexpr std::size_t kArchiveMaxMatchDistance = 16777216;

// Sizes of the records of a version (0..6).
std::size_t ArchiveHeaderSize(int version);        // 24, 28 or 48 bytes
std::size_t ArchiveEntrySize(int version);         // 40, 44 or 64 bytes
std::size_t ArchiveFolderRecordSize(int version);  // 16 or 32 bytes

// The header of any version, widened.
struct ArchiveHeader {
    std::uint16_t magic = 0;
    std::uint16_t version = 0;
    std::uint32_t block_size = 0;     // the header block: name, entry and folder tables
    std::uint64_t data_offset = 0;    // file offset of the data area
    std::uint64_t block_offset = 0;   // file offset of the header block
    std::uint64_t entry_offset = 0;   // entry table, from the start of the block
    std::uint64_t folder_offset = 0;  // folder table, from the start of the block
    std::uint64_t code_page = kArchiveNone;  // none for versions 0-3
};
// Reads the fields after the first 4 bytes from `p` (ArchiveHeaderSize(version) bytes in all, from
// offset 0); magic and version must already be set in `h`.
void ArchiveReadHeader(const std::uint8_t* p, ArchiveHeader* h);
void ArchiveWriteHeader(const ArchiveHeader& h, std::uint8_t* out);  // ArchiveHeaderSize bytes

// An entry header of any version, widened. Fields that are all ones in their own width read as
// kArchiveNone.
struct ArchiveEntryHeader {
    std::uint64_t name_offset = 0;  // name record, from the start of the block
    std::uint64_t attributes = 0;
    std::uint64_t create_time = 0, access_time = 0, write_time = 0;
    std::uint64_t data_offset = 0;  // from the data area; a folder's: its record in the folder table
    std::uint64_t data_size = 0;    // the size of the file as read
    std::uint64_t stored_size = kArchiveNone;  // compressed block size, or none when stored as is

    bool IsFolder() const { return (attributes & kArchiveFolderAttribute) != 0; }
    bool IsCompressed() const { return stored_size != kArchiveNone; }
};
ArchiveEntryHeader ArchiveReadEntry(const std::uint8_t* p, int version);
void ArchiveWriteEntry(const ArchiveEntryHeader& e, int version, std::uint8_t* out);

struct ArchiveFolderRecord {
    std::uint64_t own_entry = 0;    // the folder's own entry header, in the entry table
    std::uint64_t parent = kArchiveNone;  // the parent's record in the folder table; none for the root
    std::uint64_t entry_count = 0;
    std::uint64_t first_entry = 0;  // the first of its consecutive entry headers, in the entry table
};
ArchiveFolderRecord ArchiveReadFolder(const std::uint8_t* p, int version);
void ArchiveWriteFolder(const ArchiveFolderRecord& f, int version, std::uint8_t* out);

// Which bytes start a double-byte character in names.
enum class ArchiveCharRule : std::uint8_t {
    kShiftJis,      // lead bytes 0x81-0x9F and 0xE0-0xFC
    kAllHighBytes,  // every byte from 0x80 up (code pages 936, 949, 950)
};
ArchiveCharRule ArchiveCharRuleFor(int version, std::uint64_t code_page);
inline bool ArchiveIsLead(std::uint8_t c, ArchiveCharRule rule) {
    if (rule == ArchiveCharRule::kAllHighBytes) return c >= 0x80;
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// A name in the form the name table compares: single-byte a-z upper-cased, double-byte characters
// kept, zero-padded to whole 4-byte words with at least one zero byte.
struct ArchiveFoldedName {
    std::uint16_t words = 0;
    std::uint16_t check = 0;         // 16-bit sum of the folded bytes
    std::vector<std::uint8_t> bytes;  // words * 4 bytes
};
// Folds the name at the start of `name`, which ends at a zero byte, `\` or `/` (at a character start)
// or after `len` bytes. Returns the number of bytes of `name` it took.
std::size_t ArchiveFoldName(const char* name, std::size_t len, ArchiveCharRule rule, ArchiveFoldedName* out);

// Splits a path inside an archive at `\` and `/` (only at a character start, so a trail byte 0x5C stays
// in its name). Empty parts are kept: a leading separator gives an empty first part.
std::vector<std::string> ArchiveSplitName(const std::string& name, ArchiveCharRule rule);

// Name record layout: u16 words, u16 check, folded name (4 * words), name as written (4 * words).
inline std::size_t ArchiveNameRecordSize(std::uint16_t words) { return 4 + 8 * std::size_t{words}; }

struct ArchiveKey {
    std::uint8_t bytes[kArchiveKeySize];
};
// The key of a key string of `len` bytes (only the first 12 count); `text` null means no key set.
ArchiveKey ArchiveMakeKey(const char* text, std::size_t len);
ArchiveKey ArchiveFallbackKey();
// XORs data[i] with key[(position + i) mod 12]; the same call scrambles and unscrambles.
void ArchiveScramble(std::uint8_t* data, std::size_t size, std::uint64_t position, const ArchiveKey& key);

// Scramble position of the first byte of each part of an archive, by version.
inline std::uint64_t ArchiveBlockKeyPosition(int version, std::uint64_t block_offset) {
    return version >= 5 ? 0 : block_offset;
}
// For an entry stored as is or a compressed block: `file_offset` is where its first byte lies.
inline std::uint64_t ArchiveEntryKeyPosition(int version, std::uint64_t file_offset, std::uint64_t data_size) {
    return version >= 5 ? data_size : file_offset;
}

// Decodes a whole compressed block (head included, unscrambled) into out[out_size]. Refuses, without
// reading or writing outside either buffer, a head that disagrees with the sizes, a match reaching
// before the start of the output, output beyond out_size, a stream that ends inside a code or before
// out_size bytes were made. On failure *error says why.
bool ArchiveDecode(const std::uint8_t* block, std::size_t block_size, std::uint8_t* out, std::size_t out_size,
                   std::string* error);

// Little-endian access.
inline std::uint16_t ArchiveGet16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
inline std::uint32_t ArchiveGet32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
           (std::uint32_t{p[3]} << 24);
}
inline std::uint64_t ArchiveGet64(const std::uint8_t* p) {
    return std::uint64_t{ArchiveGet32(p)} | (std::uint64_t{ArchiveGet32(p + 4)} << 32);
}
inline void ArchivePut16(std::uint8_t* p, std::uint16_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}
inline void ArchivePut32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
inline void ArchivePut64(std::uint8_t* p, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace archive
