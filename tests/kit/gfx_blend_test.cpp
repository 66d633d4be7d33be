// The renderer's blend modes, opacity, tint and transparent flag on 1 x 1 images, checked against the
// premultiplied equations, plus filled and outlined rectangles.
#include <algorithm>
#include <cmath>

#include "kit/gfx_test_util.h"

namespace {

using gfxtest::Px;

struct Expect {
    double r, g, b, a;
};

// The blend equations on premultiplied values in 0..1.
Expect Blend(int mode, int opacity, bool trans, bool target_alpha, Px src, Px dst, const int tint[3]) {
    double p = std::clamp(opacity, 0, 255) / 255.0;
    double s[4] = {src[0] / 255.0, src[1] / 255.0, src[2] / 255.0, trans ? src[3] / 255.0 : 1.0};
    for (int i = 0; i < 3; ++i) s[i] *= tint[i] / 255.0;
    double d[4] = {dst[0] / 255.0, dst[1] / 255.0, dst[2] / 255.0, dst[3] / 255.0};
    double o[4];
    for (int i = 0; i < 3; ++i) {
        if (mode == 17) o[i] = s[i] * p + d[i] * (1 - s[3] * p);
        else if (mode == 18) o[i] = std::min(1.0, d[i] + s[i] * p);
        else o[i] = std::max(0.0, d[i] - s[i] * p);
    }
    o[3] = mode == 17 ? s[3] * p + d[3] * (1 - s[3] * p) : d[3];
    if (!target_alpha) o[3] = 1.0;
    return {o[0] * 255, o[1] * 255, o[2] * 255, o[3] * 255};
}

class GfxBlend : public gfxtest::GfxTest {};

TEST_F(GfxBlend, ModesOpacityTransparentFlagTintAndTargetAlphaFollowTheEquations) {
    // A half-transparent source over a coloured background, in every combination.
    int src = gfxtest::Solid(1, 1, {200, 100, 50, 128});
    Px s = gfxtest::Read(src, 0, 0);
    ASSERT_TRUE(gfxtest::Near(s, {100, 50, 25, 128})) << "stored premultiplied: " << gfxtest::Str(s);
    int with_alpha = KitCreateRenderImage(1, 1, 1);
    int without_alpha = KitCreateRenderImage(1, 1, 0);
    const int tints[2][3] = {{255, 255, 255}, {128, 64, 255}};
    for (int mode : {17, 18, 19})
        for (int opacity : {0, 64, 255, 300, -1})
            for (int trans : {0, 1})
                for (int target_alpha : {0, 1})
                    for (const auto& tint : tints) {
                        int dst = target_alpha ? with_alpha : without_alpha;
                        ASSERT_EQ(KitFillImage(dst, 60, 120, 180, 200), 0);
                        Px d = gfxtest::Read(dst, 0, 0);
                        ASSERT_EQ(KitSetDrawTarget(dst), 0);
                        ASSERT_EQ(KitSetBlendMode(mode, opacity), 0);
                        KitSetTint(tint[0], tint[1], tint[2]);
                        ASSERT_EQ(KitDrawImage(0, 0, src, trans), 0);
                        Px got = gfxtest::Read(dst, 0, 0);
                        Expect e = Blend(mode, opacity, trans, target_alpha, s, d, tint);
                        const double want[4] = {e.r, e.g, e.b, e.a};
                        for (int c = 0; c < 4; ++c)
                            EXPECT_NEAR(got[static_cast<std::size_t>(c)], want[c], 1.01)
                                << "mode " << mode << " opacity " << opacity << " trans " << trans << " alpha target "
                                << target_alpha << " tint " << tint[0] << "," << tint[1] << "," << tint[2]
                                << " channel " << c << " background " << gfxtest::Str(d) << " got "
                                << gfxtest::Str(got);
                    }
    EXPECT_EQ(KitSetBlendMode(3, 255), -1) << "an unknown mode is refused";
}

TEST_F(GfxBlend, WhiteSubtractedAtOpacity64DarkensEveryChannelBy64AndAddIsClamped) {
    int white = gfxtest::Solid(1, 1, {255, 255, 255, 255});
    int dst = gfxtest::Solid(1, 1, {200, 100, 40, 255}, 0);
    KitSetDrawTarget(dst);
    KitSetBlendMode(19, 64);
    KitDrawImage(0, 0, white, 1);
    EXPECT_TRUE(gfxtest::Near(gfxtest::Read(dst, 0, 0), {136, 36, 0, 255})) << gfxtest::Str(gfxtest::Read(dst, 0, 0));
    KitSetBlendMode(18, 255);
    KitDrawImage(0, 0, white, 1);
    EXPECT_TRUE(gfxtest::Near(gfxtest::Read(dst, 0, 0), {255, 255, 255, 255}));
}

TEST_F(GfxBlend, AdditiveLightIntoATransparentCanvasStaysEmissive) {
    // Light added into a transparent canvas keeps alpha 0, then adds its colour when the canvas is drawn.
    int light = gfxtest::Solid(1, 1, {0, 200, 100, 255});
    int canvas = KitCreateRenderImage(1, 1, 1);
    KitSetDrawTarget(canvas);
    KitSetBlendMode(18, 255);
    KitDrawImage(0, 0, light, 1);
    EXPECT_TRUE(gfxtest::Near(gfxtest::Read(canvas, 0, 0), {0, 200, 100, 0}));
    int screen = gfxtest::Solid(1, 1, {50, 50, 50, 255}, 0);
    KitSetDrawTarget(screen);
    KitSetBlendMode(17, 255);
    KitDrawImage(0, 0, canvas, 1);
    EXPECT_TRUE(gfxtest::Near(gfxtest::Read(screen, 0, 0), {50, 250, 150, 255}));
}

TEST_F(GfxBlend, RectanglesFillOrOutlineUnderOpacityAndTint) {
    int dst = gfxtest::Solid(8, 6, {0, 0, 0, 255}, 0);
    KitSetDrawTarget(dst);
    KitSetBlendMode(17, 128);
    KitSetTint(255, 128, 255);
    EXPECT_EQ(KitDrawRect(1, 1, 3, 3, KitPackColor(200, 200, 100), 1), 0);
    Px in = gfxtest::Read(dst, 1, 1);
    EXPECT_TRUE(gfxtest::Near(in, {100, 50, 50, 255})) << gfxtest::Str(in);
    EXPECT_EQ(gfxtest::Read(dst, 3, 3), (Px{0, 0, 0, 255})) << "x2 and y2 are excluded";

    KitSetBlendMode(17, 255);
    KitSetTint(255, 255, 255);
    EXPECT_EQ(KitDrawRect(4, 0, 8, 6, KitPackColor(255, 0, 0), 0), 0);
    auto px = gfxtest::ReadAll(dst, 8, 6);
    for (int y = 0; y < 6; ++y)
        for (int x = 4; x < 8; ++x) {
            bool edge = x == 4 || x == 7 || y == 0 || y == 5;
            EXPECT_EQ(px[static_cast<std::size_t>(y * 8 + x)][0], edge ? 255 : 0) << "outline at " << x << "," << y;
        }
}

TEST_F(GfxBlend, ConsecutiveDrawsOfOneTextureAndStateBatchIntoOneGlDraw) {
    int sheet = KitCreateRenderImage(8, 8, 1);
    int cell_a = KitSubImage(0, 0, 4, 4, sheet), cell_b = KitSubImage(4, 4, 4, 4, sheet);
    int other = KitCreateRenderImage(4, 4, 1);
    // Something to draw, in more than one colour: a clear image changes no pixel and reaches no GL draw
    // at all, and one of a single colour is read from a swatch of it.
    KitFillImage(sheet, 200, 100, 50, 255);
    KitFillImage(KitSubImage(0, 0, 2, 2, sheet), 20, 10, 50, 255);
    KitFillImage(other, 50, 100, 200, 128);
    KitFillImage(KitSubImage(1, 1, 2, 2, other), 50, 10, 20, 255);
    int dst = KitCreateRenderImage(64, 64, 1);
    KitSetDrawTarget(dst);
    int before = KitTestDrawCallCount();
    // Cells of one sheet under any transform, tints, opacities and rectangles: one batch.
    for (int i = 0; i < 50; ++i) {
        KitSetTint(i * 5, 255, 255);
        KitSetBlendMode(17, 100 + i);
        KitDrawImageRotatedF(10.0f + i, 20.0f, 1.5, i * 0.1, i % 2 ? cell_a : cell_b, i % 3 != 0, i % 2);
        KitDrawRect(i, i, i + 3, i + 2, 0xFF00FF, 1);
    }
    EXPECT_EQ(KitTestDrawCallCount() - before, 1);
    // Each change of texture, blend mode, sampling or target sends the batch.
    before = KitTestDrawCallCount();
    KitDrawImage(0, 0, other, 1);   // texture
    KitSetBlendMode(18, 255);
    KitDrawImage(0, 0, other, 1);   // blend
    KitSetSamplingMode(1);
    KitDrawImageStretchedF(0, 0, 6, 6, other, 1);  // sampling (magnified: bilinear reads between texels)
    KitSetDrawTarget(sheet);
    KitDrawImage(0, 0, other, 1);   // target
    EXPECT_EQ(KitTestDrawCallCount() - before, 4);
    // Opacity 0 and draws wholly outside the target never reach GL.
    before = KitTestDrawCallCount();
    KitSetBlendMode(17, 0);
    KitDrawImage(0, 0, other, 1);
    KitSetBlendMode(17, 255);
    KitDrawImage(100, 0, other, 1);
    EXPECT_EQ(KitTestDrawCallCount() - before, 0);
}

}  // namespace
