// Shift-JIS byte helpers: character counts and cuts on character boundaries.
#include "kit/sjis.h"

#include <cstring>

int KitCharCount(const char* sjis) {
    if (!sjis) return 0;
    std::size_t len = std::strlen(sjis);
    int count = 0;
    for (std::size_t i = 0; i < len; i += KitSjisCharBytes(sjis, i, len)) ++count;
    return count;
}

std::size_t KitSjisFitBytes(const char* text, std::size_t max_bytes) {
    if (!text) return 0;
    std::size_t len = std::strlen(text);
    std::size_t i = 0;
    while (i < len) {
        std::size_t n = KitSjisCharBytes(text, i, len);
        if (i + n > max_bytes) break;
        i += n;
    }
    return i;
}

void KitSjisCopy(char* dst, std::size_t size, const char* src) {
    if (!dst || size == 0) return;
    std::size_t n = KitSjisFitBytes(src ? src : "", size - 1);
    if (n) std::memcpy(dst, src, n);
    dst[n] = '\0';
}
