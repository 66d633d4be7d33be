// Crafted Ogg headers for the kit's refusal tests: changes bytes of a stream's header packet inside a
// generated file and seals its page again with a valid checksum. Used by the movie and sound tests.
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace oggtest {

// The Ogg page checksum: CRC-32 with polynomial 0x04C11DB7, not reflected, initial value 0.
inline std::uint32_t PageCrc(const std::uint8_t* p, std::size_t n) {
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < n; ++i) {
        crc ^= static_cast<std::uint32_t>(p[i]) << 24;
        for (int k = 0; k < 8; ++k) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    return crc;
}

// Writes `bytes` at `offset` after the first occurrence of `marker` (a header packet's start, such as
// "\x80theora" or "\x01vorbis") and recomputes the checksum of the page that holds it. False when the
// marker is not inside a page of the file.
inline bool PatchHeaderPacket(std::vector<std::uint8_t>* file, const char* marker, std::size_t marker_len,
                              std::size_t offset, std::initializer_list<std::uint8_t> bytes) {
    std::vector<std::uint8_t>& f = *file;
    std::size_t at = 0;
    while (at + 27 <= f.size() && std::memcmp(&f[at], "OggS", 4) == 0) {
        const std::size_t segments = f[at + 26];
        if (at + 27 + segments > f.size()) return false;
        std::size_t body = 0;
        for (std::size_t i = 0; i < segments; ++i) body += f[at + 27 + i];
        const std::size_t body_at = at + 27 + segments, end = body_at + body;
        if (end > f.size()) return false;
        for (std::size_t m = body_at; m + marker_len <= end; ++m) {
            if (std::memcmp(&f[m], marker, marker_len) != 0) continue;
            if (m + offset + bytes.size() > end) return false;
            std::copy(bytes.begin(), bytes.end(), f.begin() + static_cast<std::ptrdiff_t>(m + offset));
            std::memset(&f[at + 22], 0, 4);
            const std::uint32_t crc = PageCrc(&f[at], end - at);
            for (int k = 0; k < 4; ++k) f[at + 22 + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(crc >> (8 * k));
            return true;
        }
        at = end;
    }
    return false;
}

}  // namespace oggtest
