// Large draws of an image whose blocks the kit knows (a loaded image, a canvas it has followed) leave
// out the parts of the target that only clear texels reach and draw the parts that only opaque texels
// reach without blending, and an image of one colour is read from a swatch: every pixel must come out
// as a draw of the same pixels with nothing known about them (after a round trip through the straight
// form, which forgets what the texels hold) would leave it.
#include <fstream>
#include <string>

#include "kit/gfx_test_util.h"

namespace {

using gfxtest::Bytes;
using gfxtest::Px;

constexpr int kW = 96, kH = 128;

// The straight pixel (x, y) of the fixture, in bands: clear; half-transparent and clear texels right of
// a clear strip, with a clear gap across; clear; wholly half-transparent blocks right on top of opaque
// colours, so that parts of a draw read nothing but them and opaque texels. Half-transparent texels are
// alpha 128 over channels of 0 or 255, which the straight round trip gives back to the bit.
Px FixturePixel(int x, int y) {
    const Px half{(x % 2) * 255, 255, (y % 2) * 255, 128};
    if (y < 32 || (y >= 48 && y < 80)) return {0, 0, 0, 0};
    if (y < 48) return x < 16 || (x >= 40 && x < 72) || (x + y) % 3 == 0 ? Px{0, 0, 0, 0} : half;
    if (y < 96) return half;
    return {(x * 7) % 256, (y * 11) % 256, (x * y) % 256, 255};
}

Bytes FixturePng(bool all_clear) {
    Bytes rows;
    for (int y = 0; y < kH; ++y) {
        rows.push_back(0);
        for (int x = 0; x < kW; ++x) {
            const Px p = all_clear ? Px{0, 0, 0, 0} : FixturePixel(x, y);
            for (int c : p) rows.push_back(static_cast<std::uint8_t>(c));
        }
    }
    return gfxtest::Png(kW, kH, 8, 6, rows);
}

// How many pixels of two readbacks of width w differ, and the first of them.
std::string Differences(const std::vector<Px>& got, const std::vector<Px>& want, int w) {
    int differ = 0;
    std::string first;
    for (std::size_t i = 0; i < got.size() && i < want.size(); ++i)
        if (got[i] != want[i] && differ++ == 0)
            first = " first at (" + std::to_string(i % static_cast<std::size_t>(w)) + ", " +
                    std::to_string(i / static_cast<std::size_t>(w)) + "): " + gfxtest::Str(got[i]) + " instead of " +
                    gfxtest::Str(want[i]);
    return differ == 0 ? std::string() : std::to_string(differ) + " pixels differ;" + first;
}

class GfxClearParts : public gfxtest::GfxTest {
protected:
    int Load(const char* name, bool all_clear) {
        const Bytes png = FixturePng(all_clear);
        std::ofstream f(folder_ / name, std::ios::binary);
        f.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        f.close();
        const int img = KitLoadImage(name);
        EXPECT_GT(img, 0);
        return img;
    }
};

// One draw of the table: how the image is put on the target.
struct Case {
    const char* name;
    int blend, opacity, sampling;
    bool tint, clip;
    void (*draw)(int img);
};

const Case kCases[] = {
    {"doubled, nearest", 17, 255, 0, false, false,
     [](int img) { KitDrawImageStretched(20, 10, 20 + 2 * kW, 10 + 2 * kH, img, 1); }},
    {"stretched on half pixels, bilinear", 17, 255, 1, false, false,
     [](int img) { KitDrawImageStretchedF(10.5f, 7.25f, 10.5f + 2.6f * kW, 7.25f + 2.3f * kH, img, 1); }},
    {"mirrored, bilinear", 17, 255, 1, false, false,
     [](int img) { KitDrawImageStretchedF(15.0f + 2.5f * kW, 12.0f, 15.0f, 12.0f + 2.5f * kH, img, 1); }},
    {"turned, bilinear", 17, 255, 1, false, false,
     [](int img) { KitDrawImageRotatedF(150.5f, 110.25f, 3.5, 0.05, img, 1, 0); }},
    {"turned and flipped, nearest", 17, 255, 0, false, false,
     [](int img) { KitDrawImageRotatedF(140.0f, 100.0f, 3.4, -0.04, img, 1, 1); }},
    {"additive", 18, 255, 1, false, false,
     [](int img) { KitDrawImageStretchedF(8.0f, 4.5f, 8.0f + 2.7f * kW, 4.5f + 2.7f * kH, img, 1); }},
    {"subtractive", 19, 200, 0, false, false,
     [](int img) { KitDrawImageStretched(0, 0, 3 * kW, 3 * kH, img, 1); }},
    {"tinted at part opacity", 17, 180, 1, true, false,
     [](int img) { KitDrawImageStretchedF(4.0f, 2.0f, 4.0f + 2.9f * kW, 2.0f + 2.9f * kH, img, 1); }},
    {"under a clip", 17, 255, 0, false, true,
     [](int img) { KitDrawImageStretched(0, 0, 3 * kW, 3 * kH, img, 1); }},
};

TEST_F(GfxClearParts, ALoadedImageDrawsTheSamePixelsAsTheSamePixelsWithNothingKnown) {
    const int loaded = Load("parts.png", false);
    const int forgotten = Load("parts_copy.png", false);
    ASSERT_EQ(KitFilterImage(forgotten, 10), 0);  // to the straight form and back: the same texels
    ASSERT_EQ(KitFilterImage(forgotten, 9), 0);
    constexpr int kTw = 320, kTh = 300;
    for (int alpha = 0; alpha <= 1; ++alpha) {
        const int target = KitCreateRenderImage(kTw, kTh, alpha);
        for (const Case& c : kCases) {
            std::vector<Px> got[2];
            int calls[2];
            for (int k = 0; k < 2; ++k) {
                KitSetDrawTarget(target);
                KitSetDrawClip(nullptr);
                ASSERT_EQ(KitFillImage(target, 40, 90, 160, alpha ? 200 : 255), 0);
                KitSetBlendMode(c.blend, c.opacity);
                KitSetSamplingMode(c.sampling);
                KitSetTint(c.tint ? 250 : 255, c.tint ? 180 : 255, 255);
                const KitRect cut{37, 51, 251, 299};
                if (c.clip) KitSetDrawClip(&cut);
                const int before = KitTestDrawCallCount();
                c.draw(k == 0 ? loaded : forgotten);
                got[k] = gfxtest::ReadAll(target, kTw, kTh);
                calls[k] = KitTestDrawCallCount() - before;
            }
            KitSetDrawClip(nullptr);
            KitSetTint(255, 255, 255);
            KitSetBlendMode(17, 255);
            KitSetSamplingMode(0);
            EXPECT_EQ(calls[1], 1) << c.name << ": the copy is drawn whole";
            EXPECT_GT(calls[0], 1) << c.name << ": the loaded image is drawn in parts";
            EXPECT_EQ(Differences(got[0], got[1], kTw), "") << c.name << (alpha ? ", target with alpha" : ", opaque target");
        }
        KitDeleteImageFamily(target);
    }
}

TEST_F(GfxClearParts, AWhollyClearImageReachesNoDrawAndAFillIntoALoadedImageIsDrawn) {
    const int clear = Load("clear.png", true);
    const int target = KitCreateRenderImage(320, 240, 1);
    KitSetDrawTarget(target);
    ASSERT_EQ(KitFillImage(target, 10, 20, 30, 255), 0);
    const std::vector<Px> under = gfxtest::ReadAll(target, 320, 240);
    KitSetSamplingMode(1);
    for (int mode : {17, 18, 19}) {
        KitSetBlendMode(mode, 255);
        int before = KitTestDrawCallCount();
        KitDrawImageRotatedF(160.0f, 120.0f, 3.0, 0.5, clear, 1, 0);
        KitDrawImage(5, 5, clear, 1);
        EXPECT_EQ(KitTestDrawCallCount() - before, 0) << "mode " << mode;
    }
    EXPECT_EQ(gfxtest::ReadAll(target, 320, 240), under);
    // Drawn without its alpha the clear image is black: it is drawn.
    KitSetBlendMode(17, 255);
    int before = KitTestDrawCallCount();
    KitDrawImage(5, 5, clear, 0);
    EXPECT_EQ(KitTestDrawCallCount() - before, 1);
    EXPECT_EQ(gfxtest::Read(target, 6, 6), (Px{0, 0, 0, 255}));

    // A fill into the loaded image's clear top is kept: those blocks are drawn from then on.
    const int parts = Load("written.png", false);
    ASSERT_EQ(KitFillImage(KitSubImage(0, 0, 8, 8, parts), 255, 0, 0, 255), 0);
    KitSetDrawTarget(target);
    KitDrawImageStretched(0, 0, 2 * kW, 2 * kH, parts, 1);
    EXPECT_EQ(gfxtest::Read(target, 1, 1), (Px{255, 0, 0, 255}));
    EXPECT_EQ(gfxtest::Read(target, 30, 1), under[30]);
}

TEST_F(GfxClearParts, ACanvasKnowsWhatItsClearsAndTheDrawsIntoItLeave) {
    const int canvas = KitCreateRenderImage(256, 256, 1);
    const int target = KitCreateRenderImage(320, 300, 1);
    KitSetDrawTarget(target);
    ASSERT_EQ(KitFillImage(target, 10, 20, 30, 255), 0);
    const auto draw_canvas = [&] {
        KitSetDrawTarget(target);
        const int before = KitTestDrawCallCount();
        KitDrawImageRotatedF(160.0f, 150.0f, 1.0, 0.0, canvas, 1, 0);
        return KitTestDrawCallCount() - before;
    };
    // A new canvas is clear: drawing it reaches no GL draw.
    EXPECT_EQ(draw_canvas(), 0);
    // A rectangle and a sprite drawn into it, and part of the rectangle cleared again.
    KitSetDrawTarget(canvas);
    ASSERT_EQ(KitDrawRect(100, 100, 140, 120, KitPackColor(200, 40, 90), 1), 0);
    const int dot = Load("dot.png", false);
    KitDrawImage(20, 180, dot, 1);
    ASSERT_EQ(KitFillImage(KitSubImage(96, 96, 16, 32, canvas), 0, 0, 0, 0), 0);
    EXPECT_GE(draw_canvas(), 1);
    const std::vector<Px> got = gfxtest::ReadAll(target, 320, 300);
    // The same canvas with nothing known about it (the straight round trip forgets) draws the same.
    ASSERT_EQ(KitFilterImage(canvas, 10), 0);
    ASSERT_EQ(KitFilterImage(canvas, 9), 0);
    ASSERT_EQ(KitFillImage(target, 10, 20, 30, 255), 0);
    EXPECT_EQ(draw_canvas(), 1);
    EXPECT_EQ(Differences(got, gfxtest::ReadAll(target, 320, 300), 320), "");
    EXPECT_EQ(gfxtest::Read(target, 32 + 112, 22 + 110), (Px{200, 40, 90, 255})) << "the rectangle's kept part";
    // Cleared whole, it is known clear again.
    ASSERT_EQ(KitFillImage(canvas, 0, 0, 0, 0), 0);
    EXPECT_EQ(draw_canvas(), 0);
}

// Draws in every mode leave opaque texels opaque, and an unblended draw on whole pixels makes what it
// covers opaque: the canvas then draws without blending where it is opaque, and must come out as its
// copy with nothing known.
TEST_F(GfxClearParts, ACanvasKeepsItsOpaqueBlocksUnderDrawsAndGainsThemFromUnblendedOnes) {
    constexpr int kCw = 200, kCh = 160;
    const int canvas = KitCreateRenderImage(kCw, kCh, 1);
    const int parts = Load("parts.png", false);
    KitSetDrawTarget(canvas);
    ASSERT_EQ(KitFillImage(canvas, 60, 120, 200, 255), 0);
    ASSERT_EQ(KitFillImage(KitSubImage(96, 0, kCw - 96, kCh, canvas), 0, 0, 0, 0), 0);
    // Into the opaque left half: the fixture turned and bilinear in each mode, tinted at part opacity.
    const KitRect left{0, 0, 96, kCh};
    KitSetDrawClip(&left);
    KitSetSamplingMode(1);
    for (int mode : {17, 18, 19}) {
        KitSetBlendMode(mode, mode == 17 ? 170 : 255);
        KitSetTint(240, 200, 255);
        KitDrawImageRotatedF(50.5f, 80.25f, 0.9, 0.3 * (mode - 16), parts, 1, 0);
    }
    KitSetTint(255, 255, 255);
    KitSetSamplingMode(0);
    KitSetBlendMode(17, 255);
    KitSetDrawClip(nullptr);
    // Into the clear right half: the fixture drawn opaque on whole pixels over part of it, a solid
    // rectangle, and one at half opacity, which stays half transparent.
    KitDrawImage(103, 13, parts, 0);
    ASSERT_EQ(KitDrawRect(150, 0, 190, 13, KitPackColor(250, 10, 90), 1), 0);
    KitSetBlendMode(17, 128);
    ASSERT_EQ(KitDrawRect(96, 144, kCw, kCh, KitPackColor(255, 0, 255), 1), 0);
    KitSetBlendMode(17, 255);
    const std::vector<Px> pixels = gfxtest::ReadAll(canvas, kCw, kCh);
    for (int y = 0; y < kCh; ++y)
        for (int x = 0; x < kCw; ++x) {
            const bool opaque = x < 96 || (x >= 103 && x < 103 + kW && y >= 13 && y < 13 + kH) ||
                                (x >= 150 && x < 190 && y < 13);
            const bool half = x >= 96 && y >= 144;
            ASSERT_EQ(pixels[static_cast<std::size_t>(y * kCw + x)][3], opaque ? 255 : half ? 128 : 0) << x << ", " << y;
        }

    const int target = KitCreateRenderImage(320, 300, 1);
    const auto draw_canvas = [&] {
        KitSetDrawTarget(target);
        EXPECT_EQ(KitFillImage(target, 10, 20, 30, 120), 0);
        KitDrawImageStretched(5, 3, 5 + 3 * kCw / 2, 3 + 3 * kCh / 2, canvas, 1);
        KitSetSamplingMode(1);
        KitDrawImageRotatedF(170.5f, 150.25f, 1.2, 0.2, canvas, 1, 0);
        KitSetSamplingMode(0);
        return gfxtest::ReadAll(target, 320, 300);
    };
    const std::vector<Px> got = draw_canvas();
    ASSERT_EQ(KitFilterImage(canvas, 10), 0);  // alpha 0, 255, or 128 over 0 and 255: the round trip keeps it
    ASSERT_EQ(KitFilterImage(canvas, 9), 0);
    EXPECT_EQ(Differences(got, draw_canvas(), 320), "");
}

// An unblended quad off whole pixels draws only the pixels whose centres it covers: where its edge
// crosses a pixel at more than half, that pixel is left as it was. The blocks it partly leaves clear
// must not become opaque, or the canvas would be drawn over its target without blending there.
TEST_F(GfxClearParts, AnUnblendedQuadOffWholePixelsLeavesTheBlocksItMissesUnknown) {
    constexpr int kCw = 64, kCh = 64;
    const int canvas = KitCreateRenderImage(kCw, kCh, 1);
    const int parts = Load("parts.png", false);
    ASSERT_EQ(KitFillImage(canvas, 60, 120, 200, 255), 0);
    ASSERT_EQ(KitFillImage(KitSubImage(8, 8, 16, 16, canvas), 0, 0, 0, 0), 0);
    // The fixture drawn opaque over the clear hole, three quarters of a pixel right and down: it covers
    // the pixel centres from 9.5 to 24.5 each way, and row 8 and column 8 of the hole stay clear.
    KitSetDrawTarget(canvas);
    KitDrawImageStretchedF(8.75f, 8.75f, 24.75f, 24.75f, parts, 0);
    const std::vector<Px> pixels = gfxtest::ReadAll(canvas, kCw, kCh);
    for (int y = 0; y < kCh; ++y)
        for (int x = 0; x < kCw; ++x) {
            const bool clear = (x == 8 && y >= 8 && y < 24) || (y == 8 && x >= 8 && x < 24);
            ASSERT_EQ(pixels[static_cast<std::size_t>(y * kCw + x)][3], clear ? 0 : 255) << x << ", " << y;
        }

    const int target = KitCreateRenderImage(300, 300, 1);
    const auto draw_canvas = [&] {
        KitSetDrawTarget(target);
        EXPECT_EQ(KitFillImage(target, 10, 20, 30, 120), 0);
        KitDrawImageStretched(4, 4, 4 + 4 * kCw, 4 + 4 * kCh, canvas, 1);
        return gfxtest::ReadAll(target, 300, 300);
    };
    const std::vector<Px> got = draw_canvas();
    ASSERT_EQ(KitFilterImage(canvas, 10), 0);  // alpha 0 or 255: the round trip keeps every texel
    ASSERT_EQ(KitFilterImage(canvas, 9), 0);
    EXPECT_EQ(Differences(got, draw_canvas(), 300), "");
}

TEST_F(GfxClearParts, AOneColourImageDrawsItsColourUntilSomethingIsDrawnIntoIt) {
    const int cover = KitCreateRenderImage(64, 48, 1), plain = KitCreateRenderImage(64, 48, 0);
    const int target = KitCreateRenderImage(64, 48, 1);
    const int dot = Load("dot.png", false);
    // Over a filled target: drawn at part opacity, then additive and turned.
    const auto draw_over = [&](int img) {
        KitSetDrawTarget(target);
        EXPECT_EQ(KitFillImage(target, 10, 20, 30, 255), 0);
        KitSetBlendMode(17, 140);
        KitDrawImage(0, 0, img, 1);
        KitSetBlendMode(18, 255);
        KitSetSamplingMode(1);
        KitDrawImageRotatedF(32.0f, 24.0f, 0.5, 0.3, img, 1, 0);
        KitSetSamplingMode(0);
        KitSetBlendMode(17, 255);
        return gfxtest::ReadAll(target, 64, 48);
    };
    for (int source : {cover, plain}) {
        // Filled whole, it is one colour; a copy filled in two halves is not known to be.
        ASSERT_EQ(KitFillImage(source, 90, 180, 30, 200), 0);
        const int copy = KitCreateRenderImage(64, 48, source == cover ? 1 : 0);
        ASSERT_EQ(KitFillImage(KitSubImage(0, 0, 32, 48, copy), 90, 180, 30, 200), 0);
        ASSERT_EQ(KitFillImage(KitSubImage(32, 0, 32, 48, copy), 90, 180, 30, 200), 0);
        EXPECT_EQ(Differences(draw_over(source), draw_over(copy), 64), "");
        // Drawn into, it shows what was drawn.
        KitSetDrawTarget(source);
        KitDrawImage(-20, -40, dot, 0);
        KitSetDrawTarget(target);
        KitDrawImage(0, 0, source, 0);
        EXPECT_NE(gfxtest::Read(target, 5, 5), gfxtest::Read(target, 60, 44)) << (source == cover ? "with alpha" : "opaque");
    }
}

}  // namespace
