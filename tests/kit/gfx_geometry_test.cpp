// Where the renderer's draws land: stretched, mirrored, rotated, pivot and quad draws, their coverage
// by the pixel-centre rule, and nearest versus bilinear sampling inside one cell of a sheet.
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "kit/gfx_test_util.h"

namespace {

using gfxtest::Px;

class GfxGeometry : public gfxtest::GfxTest {
protected:
    static constexpr int kW = 40, kH = 40;
    void SetUp() override {
        GfxTest::SetUp();
        target_ = gfxtest::Solid(kW, kH, {0, 0, 0, 255}, 0);
        KitSetDrawTarget(target_);
    }
    void Clear() { KitFillImage(target_, 0, 0, 0, 255); }
    // Pixels whose red channel is above half.
    std::vector<bool> Covered() {
        auto px = gfxtest::ReadAll(target_, kW, kH);
        std::vector<bool> out(px.size());
        for (std::size_t i = 0; i < px.size(); ++i) out[i] = px[i][0] > 127;
        return out;
    }
    // Checks that exactly the columns [x0, x1) x rows [y0, y1) are covered.
    void ExpectBox(int x0, int y0, int x1, int y1, const std::string& what) {
        auto cov = Covered();
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                bool want = x >= x0 && x < x1 && y >= y0 && y < y1;
                ASSERT_EQ(cov[static_cast<std::size_t>(y * kW + x)], want) << what << " at pixel " << x << "," << y;
            }
    }
    int target_ = 0;
};

TEST_F(GfxGeometry, CoverageFollowsThePixelCentreRule) {
    int white = gfxtest::Solid(10, 10, {255, 255, 255, 255});
    struct Row {
        const char* what;
        std::function<void()> draw;
        int x0, y0, x1, y1;
    };
    const Row rows[] = {
        {"unscaled at (3, 4)", [&] { KitDrawImage(3, 4, white, 0); }, 3, 4, 13, 14},
        {"scale 1.25 about (20.5, 20.5): edges at 14.25 and 26.75", [&] { KitDrawImageRotatedF(20.5f, 20.5f, 1.25, 0, white, 0, 0); }, 14, 14, 27, 27},
        {"scale 1.25 about (20, 20): edges at 13.75 and 26.25", [&] { KitDrawImageRotated(20, 20, 1.25, 0, white, 0, 0); }, 14, 14, 26, 26},
        {"stretched to (2, 3)-(15, 5)", [&] { KitDrawImageStretched(2, 3, 15, 5, white, 0); }, 2, 3, 15, 5},
        {"stretched with x1 > x2 covers [x2, x1)", [&] { KitDrawImageStretched(15, 3, 2, 5, white, 0); }, 2, 3, 15, 5},
        {"stretched float to (0.4, 0.6)-(12.4, 3.4)", [&] { KitDrawImageStretchedF(0.4f, 0.6f, 12.4f, 3.4f, white, 0); }, 0, 1, 12, 3},
        {"zero width draws nothing", [&] { KitDrawImageStretched(5, 5, 5, 20, white, 0); }, 0, 0, 0, 0},
        {"zero scale draws nothing", [&] { KitDrawImagePivotScaledF(20, 20, 0, 0, 0.0, 2.0, 0, white, 0, 0); }, 0, 0, 0, 0},
        {"non-finite scale is skipped", [&] { KitDrawImageRotatedF(20, 20, NAN, 0, white, 0, 0); }, 0, 0, 0, 0},
        {"clipped at the target's edge", [&] { KitDrawImage(35, -5, white, 0); }, 35, 0, 40, 5},
    };
    for (const Row& r : rows) {
        Clear();
        r.draw();
        ExpectBox(r.x0, r.y0, r.x1, r.y1, r.what);
    }
}

// A 4 x 2 image whose texel (u, v) has red 255, green 40 u + 20, blue 100 v + 50: every texel unique.
int Labelled() {
    std::vector<Px> px;
    for (int v = 0; v < 2; ++v)
        for (int u = 0; u < 4; ++u) px.push_back({255, 40 * u + 20, 100 * v + 50, 255});
    return gfxtest::Canvas(4, 2, px);
}

TEST_F(GfxGeometry, TexelsLandWhereEachDrawPutsThem) {
    int img = Labelled();
    struct Row {
        const char* what;
        std::function<void()> draw;
        std::function<std::pair<int, int>(int u, int v)> where;  // pixel of texel (u, v)
    };
    const Row rows[] = {
        {"plain", [&] { KitDrawImage(5, 6, img, 1); }, [](int u, int v) { return std::pair{5 + u, 6 + v}; }},
        {"mirrored: u goes to x + w - 1 - u", [&] { KitDrawImageMirrored(5, 6, img, 1); },
         [](int u, int v) { return std::pair{5 + 3 - u, 6 + v}; }},
        {"stretched x1 > x2 mirrors", [&] { KitDrawImageStretched(9, 6, 5, 8, img, 1); },
         [](int u, int v) { return std::pair{8 - u, 6 + v}; }},
        {"stretched y1 > y2 flips", [&] { KitDrawImageStretched(5, 8, 9, 6, img, 1); },
         [](int u, int v) { return std::pair{5 + u, 7 - v}; }},
        {"rotated a quarter turn clockwise about (10, 10)",
         [&] { KitDrawImageRotated(10, 10, 1.0, M_PI / 2, img, 1, 0); },
         [](int u, int v) { return std::pair{10 - v, 8 + u}; }},
        {"rotated with flip", [&] { KitDrawImageRotated(10, 10, 1.0, 0, img, 1, 1); },
         [](int u, int v) { return std::pair{8 + 3 - u, 9 + v}; }},
        {"pivot: image point (1, 1) on (20, 20)", [&] { KitDrawImagePivotF(20, 20, 1, 1, 1.0, 0, img, 1, 0); },
         [](int u, int v) { return std::pair{19 + u, 19 + v}; }},
        {"pivot with flip names a point of the mirrored image",
         [&] { KitDrawImagePivotF(20, 20, 1, 0, 1.0, 0, img, 1, 1); },
         [](int u, int v) { return std::pair{19 + 3 - u, 20 + v}; }},
        {"pivot with a negative x scale mirrors about the pivot",
         [&] { KitDrawImagePivotScaled(20, 20, 1, 0, -1.0, 1.0, 0, img, 1, 0); },
         [](int u, int v) { return std::pair{20 - u, 20 + v}; }},
        {"pivot scaled by 2 about (0, 0)", [&] { KitDrawImagePivotScaledF(4, 4, 0, 0, 2.0, 2.0, 0, img, 1, 0); },
         [](int u, int v) { return std::pair{4 + 2 * u + 1, 4 + 2 * v + 1}; }},
        {"axis-aligned quad equals the stretched draw",
         [&] { KitDrawImageQuadF(5, 6, 13, 6, 13, 10, 5, 10, img, 1); },
         [](int u, int v) { return std::pair{5 + 2 * u + 1, 6 + 2 * v + 1}; }},
    };
    for (const Row& r : rows) {
        Clear();
        r.draw();
        auto px = gfxtest::ReadAll(target_, kW, kH);
        int covered = 0;
        for (const Px& p : px) covered += p[0] > 127;
        for (int v = 0; v < 2; ++v)
            for (int u = 0; u < 4; ++u) {
                auto [x, y] = r.where(u, v);
                const Px& got = px[static_cast<std::size_t>(y * kW + x)];
                EXPECT_TRUE(gfxtest::Near(got, {255, 40 * u + 20, 100 * v + 50, 255}))
                    << r.what << ": texel " << u << "," << v << " expected at " << x << "," << y << " got "
                    << gfxtest::Str(got);
            }
        bool scaled = std::string(r.what).find("by 2") != std::string::npos ||
                      std::string(r.what).find("quad") != std::string::npos;
        EXPECT_EQ(covered, scaled ? 32 : 8) << r.what;
    }
}

TEST_F(GfxGeometry, QuadsSplitAlongTheTopRightToBottomLeftDiagonal) {
    int white = gfxtest::Solid(10, 10, {255, 255, 255, 255});
    // The stretched draw and the same axis-aligned quad cover the same pixels.
    KitDrawImageStretched(3, 2, 17, 9, white, 0);
    auto stretched = Covered();
    Clear();
    KitDrawImageQuadF(3, 2, 17, 2, 17, 9, 3, 9, white, 0);
    EXPECT_EQ(Covered(), stretched);

    // TL = TR leaves only the triangle (TR, BR, BL): the lower-right half of the square.
    Clear();
    KitDrawImageQuadF(10, 0, 10, 0, 10, 10, 0, 10, white, 0);
    auto cov = Covered();
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            if (x + y == 9) continue;  // centres on the diagonal itself
            EXPECT_EQ(cov[static_cast<std::size_t>(y * kW + x)], x + y >= 10) << "pixel " << x << "," << y;
        }
    // BL = TL: the same lower-right half-triangle, now (TR, BR, BL) with BL on TL.
    Clear();
    KitDrawImageQuadF(0, 0, 10, 0, 10, 10, 0, 0, white, 0);
    cov = Covered();
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            if (x == y) continue;
            EXPECT_EQ(cov[static_cast<std::size_t>(y * kW + x)], x > y) << "pixel " << x << "," << y;
        }
}

// Texture coordinate (u, v) in 0..1 at point (px, py) of triangle a, b, c whose corners carry ua, ub, uc;
// false when the point is outside the triangle or too close to an edge to call.
bool MapInTriangle(const double a[2], const double b[2], const double c[2], const double ua[2],
                   const double ub[2], const double uc[2], double px, double py, double uv[2]) {
    double det = (b[1] - c[1]) * (a[0] - c[0]) + (c[0] - b[0]) * (a[1] - c[1]);
    if (std::fabs(det) < 1e-9) return false;
    double l1 = ((b[1] - c[1]) * (px - c[0]) + (c[0] - b[0]) * (py - c[1])) / det;
    double l2 = ((c[1] - a[1]) * (px - c[0]) + (a[0] - c[0]) * (py - c[1])) / det;
    double l3 = 1 - l1 - l2;
    const double eps = 0.02;
    if (l1 < eps || l2 < eps || l3 < eps) return false;
    for (int k = 0; k < 2; ++k) uv[k] = l1 * ua[k] + l2 * ub[k] + l3 * uc[k];
    return true;
}

TEST_F(GfxGeometry, AQuadMapsItsTextureThroughTheTwoTrianglesOfItsSplit) {
    // Every texel of the 4 x 4 image is its own colour, and the quad is no parallelogram: the two
    // diagonals would cover the same pixels but map the texture differently.
    constexpr int kTex = 4;
    std::vector<Px> texels;
    for (int y = 0; y < kTex; ++y)
        for (int x = 0; x < kTex; ++x) texels.push_back({30 + 60 * x, 30 + 60 * y, 90 + 40 * ((x + y) % 2), 255});
    int img = gfxtest::Canvas(kTex, kTex, texels);
    const double tl[2] = {2, 2}, tr[2] = {30, 5}, br[2] = {37, 36}, bl[2] = {4, 22};
    Clear();
    ASSERT_EQ(KitDrawImageQuadF(2, 2, 30, 5, 37, 36, 4, 22, img, 0), 0);
    auto px = gfxtest::ReadAll(target_, kW, kH);
    // (TL, TR, BL) and (TR, BR, BL) with texture corners (0,0), (1,0), (1,1), (0,1).
    const double t_tl[2] = {0, 0}, t_tr[2] = {1, 0}, t_br[2] = {1, 1}, t_bl[2] = {0, 1};
    int checked = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            double uv[2];
            double cx = x + 0.5, cy = y + 0.5;
            if (!MapInTriangle(tl, tr, bl, t_tl, t_tr, t_bl, cx, cy, uv) &&
                !MapInTriangle(tr, br, bl, t_tr, t_br, t_bl, cx, cy, uv))
                continue;
            double fu = uv[0] * kTex, fv = uv[1] * kTex;
            // Centres that map within a hair of a texel boundary could round either way.
            if (std::fabs(fu - std::round(fu)) < 0.05 || std::fabs(fv - std::round(fv)) < 0.05) continue;
            int u = std::min(kTex - 1, static_cast<int>(fu)), v = std::min(kTex - 1, static_cast<int>(fv));
            const Px& want = texels[static_cast<std::size_t>(v * kTex + u)];
            const Px& got = px[static_cast<std::size_t>(y * kW + x)];
            ++checked;
            ASSERT_EQ(got, want) << "pixel " << x << "," << y << " maps to texel " << u << "," << v;
        }
    EXPECT_GT(checked, 400);
}

// At its own size but off whole pixels, a bilinear draw weighs the texels round each pixel's centre;
// only on whole pixels does every centre fall on a texel's own (where nearest sampling gives the same).
TEST_F(GfxGeometry, BilinearAtItsOwnSizeOffWholePixelsWeighsTheTexelsRoundEachCentre) {
    constexpr int kTex = 8;
    std::vector<Px> texels;
    for (int v = 0; v < kTex; ++v)
        for (int u = 0; u < kTex; ++u) texels.push_back({255, 30 * u + 10, 30 * v + 10, 255});
    const int img = gfxtest::Canvas(kTex, kTex, texels);
    KitSetDrawTarget(target_);
    KitSetSamplingMode(1);
    // One channel at texel coordinate t (texel centres at k + 0.5), clamped half a texel inside.
    const auto lerp = [](double t, int (*at)(int)) {
        t = std::clamp(t, 0.5, kTex - 0.5) - 0.5;
        const int k = std::min(static_cast<int>(std::floor(t)), kTex - 2);
        const double f = t - k;
        return at(k) * (1 - f) + at(k + 1) * f;
    };
    const double offsets[][2] = {{0, 0}, {0.5, 0}, {0, 0.5}, {0.5, 0.5}, {0.75, 0.25}};
    for (const auto& o : offsets) {
        const double x0 = 12 + o[0], y0 = 9 + o[1];
        Clear();
        KitDrawImageStretchedF(static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x0 + kTex),
                               static_cast<float>(y0 + kTex), img, 1);
        const std::vector<Px> px = gfxtest::ReadAll(target_, kW, kH);
        int checked = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const double cx = x + 0.5, cy = y + 0.5;
                if (cx < x0 || cx >= x0 + kTex || cy < y0 || cy >= y0 + kTex) continue;
                const double g = lerp(cx - x0, [](int u) { return 30 * u + 10; });
                const double b = lerp(cy - y0, [](int v) { return 30 * v + 10; });
                const Px& got = px[static_cast<std::size_t>(y * kW + x)];
                ++checked;
                ASSERT_TRUE(std::abs(got[1] - g) <= 2 && std::abs(got[2] - b) <= 2)
                    << "offset (" << o[0] << ", " << o[1] << ") pixel " << x << "," << y << ": " << gfxtest::Str(got)
                    << ", green " << g << " and blue " << b << " wanted";
            }
        EXPECT_EQ(checked, kTex * kTex);
    }
}

TEST_F(GfxGeometry, BilinearCellNeverSamplesItsNeighboursAndDiffersFromNearestAtAnEdge) {
    // A 12 x 4 sheet of three 4 x 4 cells: red, green, red. Cell 1 is cut as a grid cell of a PNG.
    int sheet = KitCreateRenderImage(12, 4, 1);
    KitFillImage(KitSubImage(0, 0, 4, 4, sheet), 255, 0, 0, 255);
    KitFillImage(KitSubImage(4, 0, 4, 4, sheet), 0, 255, 0, 255);
    KitFillImage(KitSubImage(8, 0, 4, 4, sheet), 255, 0, 0, 255);
    KitSetDrawTarget(sheet);
    ASSERT_EQ(KitSaveTargetPng(0, 0, 12, 4, "sheet.png", 1), 0);
    int cells[3];
    ASSERT_EQ(KitLoadImageGrid("sheet.png", 3, 3, 1, 4, 4, cells), 0);
    KitSetDrawTarget(target_);
    KitSetSamplingMode(1);
    KitDrawImageStretched(0, 0, 36, 36, cells[1], 1);
    KitDrawImageRotatedF(30.3f, 30.7f, 2.7, 0.3, cells[1], 1, 0);
    for (const Px& p : gfxtest::ReadAll(target_, kW, kH)) ASSERT_EQ(p[0], 0) << "red leaked: " << gfxtest::Str(p);

    // A black | white image magnified 10 times: nearest gives a hard edge, bilinear a ramp.
    int edge = gfxtest::Canvas(2, 1, {{0, 0, 0, 255}, {255, 255, 255, 255}});
    Clear();
    KitSetSamplingMode(0);
    KitDrawImageStretched(0, 0, 20, 1, edge, 1);
    auto nearest = gfxtest::ReadAll(target_, 20, 1);
    for (int x = 0; x < 20; ++x) EXPECT_EQ(nearest[static_cast<std::size_t>(x)][0], x < 10 ? 0 : 255) << x;
    KitSetSamplingMode(1);
    KitDrawImageStretched(0, 0, 20, 1, edge, 1);
    auto bilinear = gfxtest::ReadAll(target_, 20, 1);
    EXPECT_EQ(bilinear[0][0], 0) << "clamped half a texel inside: the outer pixels stay pure";
    EXPECT_EQ(bilinear[19][0], 255);
    // Pixel 9's centre (9.5 / 10 = 0.95 texels) lies 0.45 texels right of texel 0's centre.
    EXPECT_NEAR(bilinear[9][0], 0.45 * 255, 2);
    EXPECT_NEAR(bilinear[10][0], 0.55 * 255, 2);
    EXPECT_EQ(KitSetSamplingMode(2), -1);
}

}  // namespace
