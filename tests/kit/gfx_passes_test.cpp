// The renderer's image passes: the colour-form filters, channel select, screen and hard light mixed by a
// ratio, and the wipe transition draw, checked against their formulas; the one-pass reflection over
// water against the four passes it stands for, on every colour at every opacity.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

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

    // In place, from one part of the base into another: only the written rectangle changes.
    int grey = gfxtest::Canvas(4, 4, std::vector<Px>(16, Px{100, 100, 100, 255}));
    ASSERT_EQ(KitBlendImageRectTo(grey, 1, 1, 3, 2, light, 0, 0, grey, 0, 2, 255, 5), 0);
    EXPECT_EQ(gfxtest::Read(grey, 0, 2), (Px{255, 255, 255, 255})) << "grey screened with white";
    EXPECT_EQ(gfxtest::Read(grey, 1, 2), (Px{100, 100, 100, 255})) << "grey screened with black";
    for (Px p : gfxtest::ReadAll(grey, 4, 2)) EXPECT_EQ(p, (Px{100, 100, 100, 255})) << "rows above it";
    EXPECT_EQ(gfxtest::Read(grey, 3, 3), (Px{100, 100, 100, 255}));
    EXPECT_EQ(gfxtest::Read(grey, 2, 2), (Px{100, 100, 100, 255}));
    // In place over a part of the image, at the same place.
    int part = gfxtest::Canvas(4, 4, std::vector<Px>(16, Px{100, 100, 100, 255}));
    ASSERT_EQ(KitBlendImageRectTo(part, 1, 1, 3, 2, light, 0, 0, part, 1, 1, 255, 5), 0);
    auto after = gfxtest::ReadAll(part, 4, 4);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(after[static_cast<std::size_t>(i)], (i == 5 ? Px{255, 255, 255, 255} : Px{100, 100, 100, 255}))
            << "pixel " << i % 4 << "," << i / 4;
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

// Brightness of a straight colour as the wipe reads it, and the coverage of the wipe formula.
double WipeLevel(const Px& straight) {
    return (77.0 * straight[0] + 150.0 * straight[1] + 29.0 * straight[2]) / 256.0;
}
double Coverage(double v, int border, int range) {
    double t = border * (255.0 + range) / 255.0;
    return std::clamp((v + range - t) / range, 0.0, 1.0);
}

TEST_F(GfxPasses, TransitionsReadStraightWipeColoursFromSubImagesStretchedOverTheDrawnImage) {
    // The drawn image is an 8 x 4 sub-image at (3, 1) of a red sheet, every texel its own colour; the
    // wipe is a 2 x 2 sub-image at (2, 1) of a white sheet, with coloured and half-transparent cells,
    // stretched so that each wipe cell covers 4 x 2 pixels.
    constexpr int kW = 8, kH = 4;
    std::vector<Px> sheet(12 * 6, Px{255, 0, 0, 255});
    auto texel = [](int x, int y) { return Px{20 + 25 * x, 40 + 50 * y, 200 - 20 * x, 255}; };
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) sheet[static_cast<std::size_t>((y + 1) * 12 + x + 3)] = texel(x, y);
    int drawn = KitSubImage(3, 1, kW, kH, gfxtest::Canvas(12, 6, sheet));
    const Px cells[4] = {{200, 40, 100, 128}, {0, 0, 0, 255}, {255, 255, 255, 64}, {90, 180, 30, 255}};
    std::vector<Px> wipe_sheet(5 * 4, Px{255, 255, 255, 255});
    for (int k = 0; k < 4; ++k) wipe_sheet[static_cast<std::size_t>((1 + k / 2) * 5 + 2 + k % 2)] = cells[k];
    int wipe = KitSubImage(2, 1, 2, 2, gfxtest::Canvas(5, 4, wipe_sheet));
    int target = KitCreateRenderImage(kW, kH, 0);
    KitSetDrawTarget(target);
    for (int border : {40, 128, 200})
        for (int range : {255, 64}) {
            KitFillImage(target, 0, 0, 0, 255);
            ASSERT_EQ(KitDrawImageTransition(0, 0, drawn, 1, wipe, border, range), 0);
            auto got = gfxtest::ReadAll(target, kW, kH);
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x) {
                    double cov = Coverage(WipeLevel(cells[(y / 2) * 2 + x / 4]), border, range);
                    Px want = texel(x, y);
                    for (int c = 0; c < 3; ++c) want[static_cast<std::size_t>(c)] = static_cast<int>(
                        std::lround(want[static_cast<std::size_t>(c)] * cov));
                    // One level of the wipe's 8-bit storage moves the coverage by 1 / range.
                    int tol = 1 + static_cast<int>(std::ceil(2.0 * 255.0 / range));
                    const Px& g = got[static_cast<std::size_t>(y * kW + x)];
                    EXPECT_TRUE(gfxtest::Near(g, want, tol))
                        << "border " << border << " range " << range << " pixel " << x << "," << y << " got "
                        << gfxtest::Str(g) << " want " << gfxtest::Str(want);
                }
        }
}

// One row of the image-blend table: straight operands, the forms they are kept in, and the pass.
struct BlendCase {
    const char* what;
    int type, p1, p2, p3, p4;
};

// The straight result of one pixel by the blend table, mixed with the base by the ratio.
std::array<double, 4> BlendByFormula(const BlendCase& c, const Px& base, const Px& blend, int ratio) {
    std::array<double, 4> b, l, res;
    for (std::size_t k = 0; k < 4; ++k) {
        b[k] = (k < 3 && base[3] == 0) ? 0.0 : base[k] / 255.0;
        l[k] = (k < 3 && blend[3] == 0) ? 0.0 : blend[k] / 255.0;
    }
    if (c.type == 1) {
        const double ch[8] = {b[0], b[1], b[2], b[3], l[0], l[1], l[2], l[3]};
        const int sel[4] = {c.p1, c.p2, c.p3, c.p4};
        for (std::size_t k = 0; k < 4; ++k) res[k] = ch[sel[k]];
    } else {
        for (std::size_t k = 0; k < 3; ++k)
            res[k] = c.type == 5 ? Screen(b[k], l[k]) : HardLight(b[k], l[k]);
        res[3] = b[3];
    }
    std::array<double, 4> out;
    for (std::size_t k = 0; k < 4; ++k) out[k] = std::clamp(b[k] + (res[k] - b[k]) * ratio / 255.0, 0.0, 1.0);
    return out;
}

TEST_F(GfxPasses, ImageBlendsComputeInStraightSpaceWhateverFormEachOperandIsKeptIn) {
    // Half-transparent operands on both sides; hard light's blend values sit on both sides of 0.5.
    const std::vector<Px> base = {{25, 230, 128, 255}, {230, 25, 200, 128}, {100, 160, 60, 64}, {200, 200, 30, 0},
                                  {25, 128, 230, 200}, {230, 60, 25, 255}};
    const std::vector<Px> blend = {{77, 102, 115, 128}, {140, 153, 179, 255}, {128, 115, 140, 160},
                                   {200, 60, 90, 255}, {102, 153, 77, 96}, {0, 0, 0, 0}};
    const BlendCase cases[] = {
        {"channel select: blend colour, base alpha", 1, 4, 5, 6, 3},
        {"channel select: base colour, blend alpha", 1, 2, 0, 1, 7},
        {"screen", 5, 0, 0, 0, 0},
        {"hard light", 12, 0, 0, 0, 0},
    };
    for (const BlendCase& c : cases)
        for (int forms = 0; forms < 8; ++forms)
            for (int ratio : {255, 128}) {
                // Bit 0: the base is kept straight (filter 10), bit 1: the blend image, bit 2: the destination.
                int b = gfxtest::Canvas(3, 2, base);
                int l = gfxtest::Canvas(3, 2, blend);
                int d = KitCreateRenderImage(3, 2, 1);
                if (forms & 1) KitFilterImage(b, 10);
                if (forms & 2) KitFilterImage(l, 10);
                if (forms & 4) KitFilterImage(d, 10);
                ASSERT_EQ(KitBlendImagesTo(b, l, d, ratio, c.type, c.p1, c.p2, c.p3, c.p4), 0);
                auto got = gfxtest::ReadAll(d, 3, 2);
                for (std::size_t i = 0; i < base.size(); ++i) {
                    std::array<double, 4> r = BlendByFormula(c, base[i], blend[i], ratio);
                    Px want;
                    for (std::size_t k = 0; k < 4; ++k)
                        want[k] = static_cast<int>(std::lround((k < 3 && !(forms & 4) ? r[k] * r[3] : r[k]) * 255));
                    EXPECT_TRUE(gfxtest::Near(got[i], want, 4))
                        << c.what << ", forms " << forms << ", ratio " << ratio << ", pixel " << i << ": got "
                        << gfxtest::Str(got[i]) << " want " << gfxtest::Str(want);
                }
                KitDeleteImageFamily(b);
                KitDeleteImageFamily(l);
                KitDeleteImageFamily(d);
            }
}

TEST_F(GfxPasses, AColourFormBelongsToTheWholeFamily) {
    // A sub-image cut before its parent's filter 10 reads its pixels as straight too: screened with
    // black (which keeps the base) into a premultiplied image, it gives back the original pixel.
    int parent = gfxtest::Canvas(2, 1, {{255, 255, 255, 255}, {200, 100, 50, 128}});
    int half = KitSubImage(1, 0, 1, 1, parent);
    Px original = gfxtest::Read(half, 0, 0);
    ASSERT_EQ(KitFilterImage(parent, 10), 0);
    int black = gfxtest::Solid(1, 1, {0, 0, 0, 255});
    int dest = KitCreateRenderImage(1, 1, 1);
    ASSERT_EQ(KitBlendImagesTo(half, black, dest, 255, 5), 0);
    EXPECT_TRUE(gfxtest::Near(gfxtest::Read(dest, 0, 0), original, 2)) << gfxtest::Str(gfxtest::Read(dest, 0, 0));

    // A fill stores the straight colour premultiplied, even into an image kept straight; a fill of the
    // whole image leaves it premultiplied, so a later filter 9 changes nothing.
    int img = gfxtest::Solid(1, 1, {10, 20, 30, 255});
    ASSERT_EQ(KitFilterImage(img, 10), 0);
    ASSERT_EQ(KitFillImage(img, 200, 100, 50, 128), 0);
    EXPECT_TRUE(gfxtest::Near(gfxtest::Read(img, 0, 0), {100, 50, 25, 128})) << gfxtest::Str(gfxtest::Read(img, 0, 0));
    ASSERT_EQ(KitFilterImage(img, 9), 0);
    EXPECT_TRUE(gfxtest::Near(gfxtest::Read(img, 0, 0), {100, 50, 25, 128})) << gfxtest::Str(gfxtest::Read(img, 0, 0));
}

}  // namespace

namespace {

// A reflection whose pixel (x, y) holds straight colour (x, 255 - x, 7x mod 256) at alpha y, the
// opacities every colour can have; and a water whose rows take colours of their own.
void FillReflectionAndWater(int reflection, int water) {
    for (int y = 0; y < 256; ++y) {
        KitFillImage(KitSubImage(0, y, 256, 1, water), (y * 37) % 256, (y * 91) % 256, (y * 13 + 200) % 256, 255);
        for (int x = 0; x < 256; ++x)
            KitFillImage(KitSubImage(x, y, 1, 1, reflection), x, 255 - x, (x * 7) % 256, y);
    }
}

}  // namespace

TEST_F(GfxPasses, TheReflectionPassGivesTheWaterWhatTheFourStepsGiveIt) {
    for (int ratio : {255, 128}) {
        SCOPED_TRACE(ratio);
        const int chain_refl = KitCreateRenderImage(256, 256, 1), chain_water = KitCreateRenderImage(256, 256, 0);
        const int pass_refl = KitCreateRenderImage(256, 256, 1), pass_water = KitCreateRenderImage(256, 256, 0);
        FillReflectionAndWater(chain_refl, chain_water);
        FillReflectionAndWater(pass_refl, pass_water);
        const auto reflection_before = gfxtest::ReadAll(pass_refl, 256, 256);
        // The four steps: straight colour, the water screened in, premultiplied again, drawn over.
        KitSetDrawTarget(chain_water);
        KitSetBlendMode(17, 255);
        ASSERT_EQ(KitFilterImage(chain_refl, 10), 0);
        ASSERT_EQ(KitBlendImages(chain_refl, chain_water, ratio, 5), 0);
        ASSERT_EQ(KitFilterImage(chain_refl, 9), 0);
        ASSERT_EQ(KitDrawImage(0, 0, chain_refl, 1), 0);
        ASSERT_EQ(KitReflectOnto(pass_refl, pass_water, ratio), 0);
        const auto want = gfxtest::ReadAll(chain_water, 256, 256), got = gfxtest::ReadAll(pass_water, 256, 256);
        int differing = 0;
        for (std::size_t i = 0; i < want.size(); ++i)
            if (want[i] != got[i] && differing++ < 5)
                ADD_FAILURE() << "colour " << i % 256 << " alpha " << i / 256 << ": " << gfxtest::Str(got[i])
                              << ", the steps give " << gfxtest::Str(want[i]);
        EXPECT_EQ(differing, 0);
        EXPECT_EQ(gfxtest::ReadAll(pass_refl, 256, 256), reflection_before) << "the reflection is left as it is";
    }
}

TEST_F(GfxPasses, TheReflectionPassKeepsToItsArea) {
    const int refl = gfxtest::Solid(8, 8, {200, 40, 0, 255});
    const int water = gfxtest::Solid(8, 8, {80, 160, 245, 255}, 0);
    const KitRect area{2, 3, 6, 5};
    ASSERT_EQ(KitReflectOnto(refl, water, 255, &area), 0);
    const Px screened = gfxtest::Read(water, 2, 3);
    // Screen of (200, 40, 0) with (80, 160, 245): 1 - (1 - a)(1 - b) per channel.
    EXPECT_TRUE(gfxtest::Near(screened, {255 - 55 * 175 / 255, 255 - 215 * 95 / 255, 245, 255}, 2))
        << gfxtest::Str(screened);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool inside = x >= 2 && x < 6 && y >= 3 && y < 5;
            const Px want = inside ? screened : Px{80, 160, 245, 255};
            EXPECT_EQ(gfxtest::Read(water, x, y), want) << x << ", " << y;
        }
    const int small = KitCreateRenderImage(4, 4, 1);
    EXPECT_EQ(KitReflectOnto(small, water, 255), -1) << "the images differ in size";
    EXPECT_EQ(KitReflectOnto(refl, -1, 255), -1);
}
