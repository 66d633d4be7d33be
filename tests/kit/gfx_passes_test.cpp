// The renderer's image passes: the colour-form filters, channel select, screen and hard light mixed by a
// ratio, and the wipe transition draw, checked against their formulas.
#include <algorithm>
#include <cmath>

#include "kit/gfx_test_util.h"

namespace {

using gfxtest::Px;

class GfxPasses : public gfxtest::GfxTest {};

TEST_F(GfxPasses, ChannelSelectWithAMaskLeavesMaskedOutPixelsFullyTransparent) {
    // A white shine canvas masked by letters: RGB from the canvas, alpha from the mask.
    int shine = gfxtest::Solid(2, 2, {255, 255, 255, 255});
    int mask = gfxtest::Canvas(2, 2, {{0, 0, 0, 0}, {90, 90, 90, 255}, {0, 0, 0, 0}, {10, 10, 10, 128}});
    int dest = KitCreateRenderImage(2, 2, 1);
    ASSERT_EQ(KitBlendImagesTo(shine, mask, dest, 255, 1, 0, 1, 2, 7), 0);
    EXPECT_EQ(gfxtest::Read(dest, 0, 0), (Px{0, 0, 0, 0}));
    EXPECT_EQ(gfxtest::Read(dest, 0, 1), (Px{0, 0, 0, 0}));
    EXPECT_TRUE(gfxtest::Near(gfxtest::Read(dest, 1, 0), {255, 255, 255, 255}));
    EXPECT_TRUE(gfxtest::Near(gfxtest::Read(dest, 1, 1), {128, 128, 128, 128}));
    // Selectors 4-6 take the blend image's straight colour.
    ASSERT_EQ(KitBlendImages(shine, mask, 255, 1, 4, 5, 6, 3), 0);
    EXPECT_TRUE(gfxtest::Near(gfxtest::Read(shine, 1, 0), {90, 90, 90, 255}));
    EXPECT_EQ(KitBlendImages(shine, mask, 255, 2), -1) << "an unknown type is refused";
    EXPECT_EQ(KitBlendImages(shine, -1, 255, 5), -1);
}

TEST_F(GfxPasses, FilterTenThenNineRoundTripsAndConvertsHalfTransparentPixels) {
    std::vector<Px> px = {{255, 0, 0, 255}, {17, 200, 99, 255}, {200, 100, 50, 128}, {0, 0, 0, 0}};
    int img = gfxtest::Canvas(2, 2, px);
    auto before = gfxtest::ReadAll(img, 2, 2);
    ASSERT_EQ(KitFilterImage(img, 10), 0);
    Px straight = gfxtest::Read(img, 0, 1);
    EXPECT_TRUE(gfxtest::Near(straight, {200, 100, 50, 128}, 2)) << gfxtest::Str(straight);
    ASSERT_EQ(KitFilterImage(img, 10), 0) << "a no-op on a straight image";
    EXPECT_EQ(gfxtest::Read(img, 0, 1), straight);
    ASSERT_EQ(KitFilterImage(img, 9), 0);
    auto after = gfxtest::ReadAll(img, 2, 2);
    EXPECT_EQ(after[0], before[0]);
    EXPECT_EQ(after[1], before[1]) << "opaque pixels come back exactly";
    EXPECT_TRUE(gfxtest::Near(after[2], before[2]));
    EXPECT_EQ(after[3], (Px{0, 0, 0, 0}));
    EXPECT_EQ(KitFilterImage(img, 3), -1);
}

double Screen(double b, double l) { return 1 - (1 - b) * (1 - l); }
double HardLight(double b, double l) { return l <= 0.5 ? 2 * b * l : 1 - 2 * (1 - b) * (1 - l); }

TEST_F(GfxPasses, ScreenAndHardLightFollowTheirFormulasMixedByTheRatio) {
    const std::vector<Px> base = {{40, 120, 200, 255}, {250, 10, 128, 255}, {100, 100, 100, 0}, {60, 180, 30, 255}};
    const std::vector<Px> blend = {{200, 60, 128, 255}, {30, 240, 100, 255}, {255, 255, 255, 255}, {0, 0, 0, 0}};
    for (int type : {5, 12})
        for (int ratio : {255, 128, 0}) {
            int b = gfxtest::Canvas(2, 2, base);
            int l = gfxtest::Canvas(2, 2, blend);
            ASSERT_EQ(KitBlendImages(b, l, ratio, type), 0);
            auto got = gfxtest::ReadAll(b, 2, 2);
            double r = ratio / 255.0;
            for (std::size_t i = 0; i < 4; ++i) {
                double a = base[i][3] / 255.0;
                Px want{0, 0, 0, base[i][3]};
                for (std::size_t c = 0; c < 3; ++c) {
                    double bv = base[i][c] / 255.0, lv = blend[i][3] ? blend[i][c] / 255.0 : 0.0;
                    double res = type == 5 ? Screen(bv, lv) : HardLight(bv, lv);
                    want[c] = static_cast<int>(std::lround((bv + (res - bv) * r) * a * 255));
                }
                EXPECT_TRUE(gfxtest::Near(got[i], want, 2))
                    << "type " << type << " ratio " << ratio << " pixel " << i << " got " << gfxtest::Str(got[i])
                    << " want " << gfxtest::Str(want);
            }
            KitDeleteImageFamily(b);
            KitDeleteImageFamily(l);
        }
}

TEST_F(GfxPasses, BlendRectangleReadsFromItsOffsetsAndWritesIntoDest) {
    int base = gfxtest::Solid(4, 4, {100, 100, 100, 255});
    int light = gfxtest::Canvas(2, 1, {{255, 255, 255, 255}, {0, 0, 0, 255}});
    int dest = gfxtest::Solid(4, 4, {7, 7, 7, 255});
    // Base (1, 1)-(3, 2) screened with the light read from (1, 0): its black pixel, then beyond its edge.
    ASSERT_EQ(KitBlendImageRectTo(base, 1, 1, 3, 2, light, 1, 0, dest, 2, 3, 255, 5), 0);
    EXPECT_EQ(gfxtest::Read(dest, 2, 3), (Px{100, 100, 100, 255})) << "screen with black keeps the base";
    EXPECT_EQ(gfxtest::Read(dest, 3, 3), (Px{100, 100, 100, 255})) << "beyond the light reads as zero";
    EXPECT_EQ(gfxtest::Read(dest, 1, 3), (Px{7, 7, 7, 255})) << "outside the rectangle";
    ASSERT_EQ(KitBlendImageRectTo(base, 0, 0, 1, 1, light, 0, 0, dest, 0, 0, 255, 5), 0);
    EXPECT_EQ(gfxtest::Read(dest, 0, 0), (Px{255, 255, 255, 255}));
}

TEST_F(GfxPasses, TransitionCoverageFollowsTheWipeFormula) {
    // A white image over a black target through a grey ramp wipe: the drawn level is the coverage.
    std::vector<Px> ramp;
    for (int x = 0; x < 256; ++x) ramp.push_back({x, x, x, 255});
    int wipe = gfxtest::Canvas(256, 1, ramp);
    int white = gfxtest::Solid(256, 1, {255, 255, 255, 255});
    int target = KitCreateRenderImage(256, 1, 0);
    KitSetDrawTarget(target);
    struct Row {
        int border, range;
    };
    for (Row r : {Row{255, 64}, Row{0, 64}, Row{128, 64}, Row{200, 16}, Row{30, 1}}) {
        KitFillImage(target, 0, 0, 0, 255);
        ASSERT_EQ(KitDrawImageTransition(0, 0, white, 1, wipe, r.border, r.range), 0);
        auto px = gfxtest::ReadAll(target, 256, 1);
        double t = r.border * (255.0 + r.range) / 255.0;
        int partial = 0;
        for (int v = 0; v < 256; ++v) {
            double cov = std::clamp((v + r.range - t) / r.range, 0.0, 1.0);
            int got = px[static_cast<std::size_t>(v)][0];
            EXPECT_NEAR(got, cov * 255, 1.01) << "border " << r.border << " range " << r.range << " level " << v;
            partial += got > 0 && got < 255;
        }
        if (r.border == 255) {
            EXPECT_EQ(partial + px[128][0] + px[255][0], 0) << "border 255 draws nothing";
        }
        if (r.border == 0) {
            EXPECT_EQ(px[0][0], 255) << "border 0 draws everything";
        }
        if (r.border == 128) {
            EXPECT_GE(partial, r.range - 1) << "the edge is range levels wide";
            EXPECT_LE(partial, r.range);
        }
    }
    // A wipe of another size is stretched over the drawn image: black on the left, white on the right.
    int half = gfxtest::Canvas(2, 1, {{0, 0, 0, 255}, {255, 255, 255, 255}});
    KitFillImage(target, 0, 0, 0, 255);
    KitDrawImageTransition(0, 0, white, 1, half, 128, 16);
    EXPECT_EQ(gfxtest::Read(target, 127, 0)[0], 0);
    EXPECT_EQ(gfxtest::Read(target, 128, 0)[0], 255);
    EXPECT_EQ(KitDrawImageTransition(0, 0, white, 1, -1, 0, 16), -1);
}

}  // namespace
