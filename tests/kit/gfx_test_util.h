// Helpers of the renderer's pixel tests: a headless kit on the offscreen GL context with a scratch game
// folder, canvases filled pixel by pixel, and readbacks. Used by tests/kit/gfx_*_test.cpp.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "kit/test.h"

namespace gfxtest {

using Px = std::array<int, 4>;  // R, G, B, A as stored (premultiplied)

// Fixture giving each test a fresh kit. SetUp starts it with recording off. TearDown ends the kit,
// then removes the scratch folder; the error_code overload keeps a failed removal from throwing.
class GfxTest : public ::testing::Test {
protected:
    void SetUp() override { Start(KitRecordMode::Off); }
    void TearDown() override {
        KitTestEnd();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    // The folder is made once per fixture. Its name joins the process id with a counter shared by
    // every fixture in the process, so each test gets a folder of its own. Then the test kit
    // begins on that folder and starts up.
    void Start(KitRecordMode mode) {
        static int serial = 0;
        if (folder_.empty()) {
            folder_ = std::filesystem::temp_directory_path() /
                      ("vornhal_gfx_" + std::to_string(getpid()) + "_" + std::to_string(++serial));
            std::filesystem::create_directories(folder_);
        }
        KitTestOptions o;
        o.game_folder = folder_.c_str();
        o.record = mode;
        ASSERT_EQ(KitTestBegin(o), 0);
        ASSERT_EQ(KitStartup(), 0);
    }
    // Ends the running kit before starting again with another record mode. The folder is kept, so
    // files written before the restart are still there for the new run.
    void Restart(KitRecordMode mode) {
        KitTestEnd();
        Start(mode);
    }
    // Empty until the first Start, then fixed for the fixture's life.
    std::filesystem::path folder_;
};

// A render image whose pixel (x, y) is filled with the straight colour px[y * w + x].
inline int Canvas(int w, int h, const std::vector<Px>& px, int alpha = 1) {
    int img = KitCreateRenderImage(w, h, alpha);
    EXPECT_GT(img, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // px must hold at least w * h entries in row order; its size is not checked.
            const Px& c = px[static_cast<std::size_t>(y * w + x)];
            // Each pixel is filled through its own 1 x 1 sub-image, so the kit's fill stores the
            // straight colour premultiplied: (200, 100, 50, 128) reads back near (100, 50, 25,
            // 128).
            int cell = KitSubImage(x, y, 1, 1, img);
            EXPECT_EQ(KitFillImage(cell, c[0], c[1], c[2], c[3]), 0);
        }
    return img;
}

// A w x h render image filled with one straight colour.
inline int Solid(int w, int h, Px c, int alpha = 1) {
    int img = KitCreateRenderImage(w, h, alpha);
    EXPECT_GT(img, 0);
    EXPECT_EQ(KitFillImage(img, c[0], c[1], c[2], c[3]), 0);
    return img;
}

inline Px Read(int img, int x, int y) {
    // If the read fails, an expectation fails and these zeros are returned.
    unsigned char p[4] = {0, 0, 0, 0};
    EXPECT_EQ(KitTestReadPixels(img, x, y, 1, 1, p), 0) << "read of (" << x << ", " << y << ")";
    return {p[0], p[1], p[2], p[3]};
}

inline std::vector<Px> ReadAll(int img, int w, int h) {
    // The read gives w * h RGBA byte quadruples in row order, so entry i of the result is pixel (i
    // % w, i / w).
    std::vector<unsigned char> raw(static_cast<std::size_t>(w * h * 4));
    EXPECT_EQ(KitTestReadPixels(img, 0, 0, w, h, raw.data()), 0);
    std::vector<Px> out(static_cast<std::size_t>(w * h));
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = {raw[i * 4], raw[i * 4 + 1], raw[i * 4 + 2], raw[i * 4 + 3]};
    return out;
}

// True when every channel, alpha included, differs by at most tol.
inline bool Near(const Px& a, const Px& b, int tol = 1) {
    for (int i = 0; i < 4; ++i)
        if (std::abs(a[static_cast<std::size_t>(i)] - b[static_cast<std::size_t>(i)]) > tol) return false;
    return true;
}

inline std::string Str(const Px& p) {
    return "(" + std::to_string(p[0]) + ", " + std::to_string(p[1]) + ", " + std::to_string(p[2]) + ", " +
           std::to_string(p[3]) + ")";
}

using Bytes = std::vector<std::uint8_t>;

// ---- a tiny PNG writer (stored deflate blocks) for fixtures the kit itself never writes ----

inline std::uint32_t Crc(const std::uint8_t* p, std::size_t n, std::uint32_t c = 0xFFFFFFFFu) {
    // Bitwise CRC-32 as PNG chunks carry it. The caller starts from the default all-ones value and
    // inverts the result.
    for (std::size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return c;
}

inline void Be32(Bytes* out, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out->push_back(static_cast<std::uint8_t>(v >> s));
}

inline void Chunk(Bytes* out, const char* type, const Bytes& data) {
    Be32(out, static_cast<std::uint32_t>(data.size()));
    Bytes body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out->insert(out->end(), body.begin(), body.end());
    // The CRC covers the type and the data but not the length.
    Be32(out, Crc(body.data(), body.size()) ^ 0xFFFFFFFFu);
}

// rows: the filtered scanlines (each starting with filter byte 0).
inline Bytes Png(int w, int h, int depth, int ctype, const Bytes& rows, const Bytes& plte = {}, const Bytes& trns = {}) {
    // Chunks are written in the order IHDR, PLTE and tRNS when given, IDAT, IEND.
    Bytes out = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    Bytes ihdr;
    Be32(&ihdr, static_cast<std::uint32_t>(w));
    Be32(&ihdr, static_cast<std::uint32_t>(h));
    // Compression, filter and interlace methods are all written as 0.
    ihdr.insert(ihdr.end(), {static_cast<std::uint8_t>(depth), static_cast<std::uint8_t>(ctype), 0, 0, 0});
    Chunk(&out, "IHDR", ihdr);
    if (!plte.empty()) Chunk(&out, "PLTE", plte);
    if (!trns.empty()) Chunk(&out, "tRNS", trns);
    // The zlib stream holds one final stored deflate block: the rows are copied uncompressed after
    // their 16-bit length and its complement, both little-endian.
    Bytes z = {0x78, 0x01, 0x01};
    auto n = static_cast<std::uint16_t>(rows.size());
    z.insert(z.end(), {static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n >> 8),
                       static_cast<std::uint8_t>(~n), static_cast<std::uint8_t>(~n >> 8)});
    z.insert(z.end(), rows.begin(), rows.end());
    // Adler-32 of the uncompressed rows, written big-endian after the block as zlib requires.
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t c : rows) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    Be32(&z, (b << 16) | a);
    Chunk(&out, "IDAT", z);
    Chunk(&out, "IEND", {});
    return out;
}

}  // namespace gfxtest
