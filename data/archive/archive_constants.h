// The fixed constants of the game's data archives: the per-position key transforms, the fill byte, the
// fallback key and the table limits. Shared by the archive reader and the packer; never change them,
// or every archive already built becomes unreadable. The known-answer archives in tests/data/fixtures
// (tests/data/known_answer_test.cpp) fail when the key string, a transform, the fill byte, the fallback
// key or the entry file time changes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace archive {

// The key string comes from the build setting VORNHAL_ARCHIVE_KEY (a CMake cache variable); only its
// first 12 characters count. The scramble is obfuscation of the data files, not protection: anyone
// holding the program can read the key.
#ifndef VORNHAL_ARCHIVE_KEY
#error "VORNHAL_ARCHIVE_KEY must be defined by the build (the archive key string setting)"
#endif
inline constexpr const char* kArchiveKeyString = VORNHAL_ARCHIVE_KEY;

inline constexpr std::size_t kArchiveKeySize = 12;

// Each key byte is changed by the transform of its position: complemented first (when set), then
// rotated left within the byte, then XORed with a fixed byte.
struct ArchiveKeyTransform {
    bool complement;
    std::uint8_t rotate_left;  // 0..7
    std::uint8_t xor_with;
};
inline constexpr ArchiveKeyTransform kArchiveKeyTransforms[kArchiveKeySize] = {
    {true, 0, 0x00},  {false, 3, 0x00}, {false, 0, 0x5A}, {true, 1, 0x00},
    {false, 6, 0xC3}, {true, 0, 0x17},  {false, 5, 0x00}, {false, 0, 0xA9},
    {true, 4, 0x00},  {false, 2, 0x3E}, {true, 7, 0x81},  {false, 1, 0x6D},
};

// Every key byte before the transforms when no key string is set.
inline constexpr std::uint8_t kArchiveKeyFillByte = 0xB5;

// Tried, used raw (without the transforms), when an archive's first bytes do not unscramble to the
// magic under the key made from the key string.
inline constexpr std::uint8_t kArchiveFallbackKey[kArchiveKeySize] = {
    0x4B, 0x1E, 0xD2, 0x77, 0x90, 0x3C, 0xA5, 0x68, 0x0F, 0xE1, 0x59, 0xC6,
};

// Creation, access and write time of every entry the packer writes (a Windows file time,
// 2025-01-01 00:00 UTC), so that the same files always give the same archive bytes.
inline constexpr std::uint64_t kArchivePackFileTime = 133801632000000000ull;

// The extension of archive files when none is set ("arc" is what the game sets).
inline constexpr const char* kArchiveDefaultExtension = "DXA";
inline constexpr std::size_t kArchiveMaxExtension = 63;

inline constexpr int kArchiveMaxOpenArchives = 4096;
inline constexpr int kArchiveMaxOpenStreams = 32768;

}  // namespace archive
