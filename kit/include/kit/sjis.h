// Shift-JIS (CP932) byte helpers shared by the whole game: lead bytes, character counts and cutting
// a text to a byte limit on a character boundary. A trail byte can be 0x5C or a letter.
//
// Text read from files and peers sits in fixed-size fields (names and nicknames of 32 bytes) that need
// not end inside their bytes. Every helper here that takes such a field as an array reads no further
// than its size; the pointer forms take text that is known to end (literals, std::string, typed text).
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <type_traits>

inline bool KitIsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// A pointer to text that ends with a NUL (a field passed as an array takes the bounded forms instead).
template <class P>
concept KitEndedText = std::is_same_v<std::remove_cvref_t<P>, const char*> || std::is_same_v<std::remove_cvref_t<P>, char*>;

// Bytes of `text` before its NUL, reading no further than `size` bytes.
inline std::size_t KitTextBytes(const char* text, std::size_t size) { return text ? strnlen(text, size) : 0; }
template <std::size_t N>
std::size_t KitTextBytes(const char (&field)[N]) { return strnlen(field, N); }

// The text of a fixed-size field, cut at its NUL or at its size.
template <std::size_t N>
std::string KitFieldText(const char (&field)[N]) { return std::string(field, strnlen(field, N)); }

// Number of characters in text[0..len); a lead byte plus a non-NUL trail byte count as one.
int KitCharCountBytes(const char* sjis, std::size_t len);
template <KitEndedText P>
int KitCharCount(P&& sjis) { return sjis ? KitCharCountBytes(sjis, std::strlen(sjis)) : 0; }
template <std::size_t N>
int KitCharCount(const char (&field)[N]) { return KitCharCountBytes(field, strnlen(field, N)); }

// Length in bytes of the longest prefix of text[0..len) that fits in `max_bytes` bytes without
// splitting a double-byte character.
std::size_t KitSjisFitBytesIn(const char* text, std::size_t len, std::size_t max_bytes);
// The same for a NUL-terminated text.
inline std::size_t KitSjisFitBytes(const char* text, std::size_t max_bytes) {
    return text ? KitSjisFitBytesIn(text, std::strlen(text), max_bytes) : 0;
}

// Length in bytes of the character starting at text[i] within a text of `len` bytes: 2 for a lead byte
// followed by a trail byte inside the text, else 1 (a lead byte at the end counts as one byte).
inline std::size_t KitSjisCharBytes(const char* text, std::size_t i, std::size_t len) {
    return (KitIsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < len && text[i + 1] != 0) ? 2 : 1;
}

// Copies text[0..len) into dst[size], cut on a character boundary, always NUL-terminated (size >= 1).
void KitSjisCopyBytes(char* dst, std::size_t size, const char* src, std::size_t len);
// The same from a NUL-terminated text (null copies as empty)...
template <KitEndedText P>
void KitSjisCopy(char* dst, std::size_t size, P&& src) {
    KitSjisCopyBytes(dst, size, src ? src : "", src ? std::strlen(src) : 0);
}
// ...and from a fixed-size field, read no further than its size.
template <std::size_t N>
void KitSjisCopy(char* dst, std::size_t size, const char (&field)[N]) {
    KitSjisCopyBytes(dst, size, field, strnlen(field, N));
}
