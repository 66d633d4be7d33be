// Helpers of the renderer's pixel tests: a headless kit on the offscreen GL context with a scratch game
// folder, canvases filled pixel by pixel, and readbacks. Used by tests/kit/gfx_*_test.cpp.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "kit/test.h"

namespace gfxtest {

using Px = std::array<int, 4>;  // R, G, B, A as stored (premultiplied)

class GfxTest : public ::testing::Test {
protected:
    void SetUp() override { Start(KitRecordMode::Off); }
    void TearDown() override {
        KitTestEnd();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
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
    void Restart(KitRecordMode mode) {
        KitTestEnd();
        Start(mode);
    }
    std::filesystem::path folder_;
};

// A render image whose pixel (x, y) is filled with the straight colour px[y * w + x].
inline int Canvas(int w, int h, const std::vector<Px>& px, int alpha = 1) {
    int img = KitCreateRenderImage(w, h, alpha);
    EXPECT_GT(img, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Px& c = px[static_cast<std::size_t>(y * w + x)];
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
    unsigned char p[4] = {0, 0, 0, 0};
    EXPECT_EQ(KitTestReadPixels(img, x, y, 1, 1, p), 0) << "read of (" << x << ", " << y << ")";
    return {p[0], p[1], p[2], p[3]};
}

inline std::vector<Px> ReadAll(int img, int w, int h) {
    std::vector<unsigned char> raw(static_cast<std::size_t>(w * h * 4));
    EXPECT_EQ(KitTestReadPixels(img, 0, 0, w, h, raw.data()), 0);
    std::vector<Px> out(static_cast<std::size_t>(w * h));
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = {raw[i * 4], raw[i * 4 + 1], raw[i * 4 + 2], raw[i * 4 + 3]};
    return out;
}

inline bool Near(const Px& a, const Px& b, int tol = 1) {
    for (int i = 0; i < 4; ++i)
        if (std::abs(a[static_cast<std::size_t>(i)] - b[static_cast<std::size_t>(i)]) > tol) return false;
    return true;
}

inline std::string Str(const Px& p) {
    return "(" + std::to_string(p[0]) + ", " + std::to_string(p[1]) + ", " + std::to_string(p[2]) + ", " +
           std::to_string(p[3]) + ")";
}

}  // namespace gfxtest
