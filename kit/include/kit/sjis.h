// Shift-JIS (CP932) byte helpers shared by the whole game: lead bytes, character counts and cutting
// a text to a byte limit on a character boundary. A trail byte can be 0x5C or a letter.
#pragma once

#include <cstddef>

inline bool KitIsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// Number of characters; a lead byte plus a non-NUL trail byte count as one.
int KitCharCount(const char* sjis);

// Length in bytes of the longest prefix of `text` (NUL-terminated) that fits in `max_bytes` bytes
// without splitting a double-byte character.
std::size_t KitSjisFitBytes(const char* text, std::size_t max_bytes);

// Length in bytes of the character starting at text[i] within a text of `len` bytes: 2 for a lead byte
// followed by a trail byte inside the text, else 1 (a lead byte at the end counts as one byte).
inline std::size_t KitSjisCharBytes(const char* text, std::size_t i, std::size_t len) {
    return (KitIsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < len && text[i + 1] != 0) ? 2 : 1;
}

// Copies `src` into dst[size], cut on a character boundary, always NUL-terminated (size >= 1).
void KitSjisCopy(char* dst, std::size_t size, const char* src);
