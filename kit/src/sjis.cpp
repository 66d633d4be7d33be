// Shift-JIS byte helpers: character counts and cuts on character boundaries.
#include "kit/sjis.h"

// Counts characters by stepping from each one's start by the byte count KitSjisCharBytes gives, so
// a multi-byte character counts once.
int KitCharCountBytes(const char* sjis, std::size_t len) {
    int count = 0;
    for (std::size_t i = 0; i < len; i += KitSjisCharBytes(sjis, i, len)) ++count;
    return count;
}

std::size_t KitSjisFitBytesIn(const char* text, std::size_t len, std::size_t max_bytes) {
    std::size_t i = 0;
    while (i < len) {
        std::size_t n = KitSjisCharBytes(text, i, len);
        // A character that would cross the limit is cut whole: with max_bytes 3 and a two-byte
        // character at byte 2, the result is 2.
        if (i + n > max_bytes) break;
        i += n;
    }
    return i;
}

void KitSjisCopyBytes(char* dst, std::size_t size, const char* src, std::size_t len) {
    if (!dst || size == 0) return;
    // One byte is kept back for the terminator, so the copy always ends on a character boundary
    // and fits `size`.
    std::size_t n = KitSjisFitBytesIn(src, len, size - 1);
    if (n) std::memcpy(dst, src, n);
    dst[n] = '\0';
}
