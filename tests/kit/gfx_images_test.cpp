// The renderer's images: PNG decoding of every colour type, grids and handles, render images, clears,
// aliasing sub-images, family deletion, screenshots, the letterboxed window draw and the draw recorder.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include "kit/gfx_test_util.h"

namespace {

using gfxtest::Px;
using Bytes = std::vector<std::uint8_t>;

using gfxtest::Png;

class GfxImages : public gfxtest::GfxTest {
protected:
    void Write(const char* name, const Bytes& bytes) {
        std::ofstream f(folder_ / name, std::ios::binary);
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
};

TEST_F(GfxImages, PngOfEveryColourTypeDecodesToPremultipliedRgba) {
    struct Row {
        const char* what;
        Bytes png;
        std::vector<Px> want;
    };
    const Row rows[] = {
        {"grey 8-bit", Png(2, 1, 8, 0, {0, 0, 200}), {{0, 0, 0, 255}, {200, 200, 200, 255}}},
        {"grey 1-bit", Png(2, 1, 1, 0, {0, 0x80}), {{255, 255, 255, 255}, {0, 0, 0, 255}}},
        {"grey and alpha", Png(1, 1, 8, 4, {0, 100, 51}), {{20, 20, 20, 51}}},
        {"palette 4-bit with alpha in tRNS", Png(2, 1, 4, 3, {0, 0x01}, {255, 0, 0, 0, 0, 255}, {128}),
         {{128, 0, 0, 128}, {0, 0, 255, 255}}},
        {"RGB 16-bit", Png(1, 1, 16, 2, {0, 0xFF, 0xFF, 0x80, 0x00, 0x00, 0x00}), {{255, 128, 0, 255}}},
        {"RGB with a tRNS colour key", Png(2, 1, 8, 2, {0, 10, 20, 30, 40, 50, 60}, {}, {0, 10, 0, 20, 0, 30}),
         {{0, 0, 0, 0}, {40, 50, 60, 255}}},
        {"RGBA", Png(1, 1, 8, 6, {0, 255, 128, 0, 102}), {{102, 51, 0, 102}}},
    };
    for (const Row& r : rows) {
        Write("fixture.png", r.png);
        int img = KitLoadImage("fixture.png");
        ASSERT_GT(img, 0) << r.what;
        int w = 0, h = 0;
        ASSERT_EQ(KitGetImageSize(img, &w, &h), 0);
        ASSERT_EQ(w, static_cast<int>(r.want.size())) << r.what;
        auto got = gfxtest::ReadAll(img, w, h);
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_TRUE(gfxtest::Near(got[i], r.want[i])) << r.what << " pixel " << i << " " << gfxtest::Str(got[i]);
        KitDeleteImageFamily(img);
    }

    // Bad files: not an image, missing, and a PNG that breaks off (a 0 x 0 image that draws nothing).
    Write("text.png", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'});
    EXPECT_EQ(KitLoadImage("text.png"), -1);
    EXPECT_EQ(KitLoadImage("missing.png"), -1);
    Bytes cut = Png(4, 4, 8, 6, Bytes(4 * 17, 0));
    cut.resize(cut.size() - 40);
    Write("cut.png", cut);
    int broken = KitLoadImage("cut.png");
    ASSERT_GT(broken, 0);
    int w = -1, h = -1;
    EXPECT_EQ(KitGetImageSize(broken, &w, &h), 0);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(KitDrawImage(0, 0, broken, 1), 0);
    // A small file that declares an image wider than any texture is refused the same way.
    Write("wide.png", Png(20000, 1, 1, 0, Bytes(1 + 2500, 0)));
    int wide = KitLoadImage("wide.png");
    ASSERT_GT(wide, 0);
    EXPECT_EQ(KitGetImageSize(wide, &w, &h), 0);
    EXPECT_EQ(w, 0);
}

TEST_F(GfxImages, APngClaimingAHugeSizeIsRefusedBeforeItsPixelsAreAllocated) {
    // Each header claims a size over a cap and holds one tiny row: the load gives a 0 x 0 image that
    // draws nothing, and the log says why.
    struct Row {
        const char* name;
        int w, h;
    } rows[] = {
        {"wide.png", 65536, 1},        // a side over 16384
        {"tall.png", 1, 20000},        // a side over 16384
        {"square.png", 9000, 9000},    // sides allowed, 81 million pixels over the 64 million cap
    };
    KitSetLogFile(1);
    for (const Row& row : rows) {
        Write(row.name, Png(row.w, row.h, 8, 6, {0, 1, 2, 3, 4}));
        int img = KitLoadImage(row.name);
        ASSERT_GT(img, 0) << row.name;
        int w = -1, h = -1;
        EXPECT_EQ(KitGetImageSize(img, &w, &h), 0);
        EXPECT_EQ(w, 0) << row.name;
        EXPECT_EQ(h, 0) << row.name;
    }
    KitSetLogFile(0);
    std::ifstream in(folder_ / "Log.txt", std::ios::binary);
    std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const Row& row : rows) {
        std::string line = std::string(row.name) + " could not be decoded (the image is too large: " +
                           std::to_string(row.w) + " x " + std::to_string(row.h) + ")";
        EXPECT_NE(log.find(line), std::string::npos) << line << "\nlog:\n" << log;
    }
}

// The size a file's header declares, read without making an image: a header that claims a huge image is
// read as it stands (nothing of that size is made), and only the decode finds a file cut short past it.
TEST_F(GfxImages, TheHeaderSizeIsReadWithoutAnImageAndTheDecodeFindsWhatTheHeaderHides) {
    Bytes cut = Png(4, 4, 8, 6, Bytes(4 * 17, 0));
    cut.resize(cut.size() - 40);
    Bytes in_header = Png(4, 4, 8, 6, Bytes(4 * 17, 0));
    in_header.resize(20);  // the signature and part of the header's chunk
    struct Row {
        const char* name;
        Bytes file;                      // empty: no file
        int header, header_w, header_h;  // result and size without decoding
        int decoded;                     // result with the decode
        const char* why;                 // a part of the reason, when refused
    };
    const Row rows[] = {
        {"sound 3 x 2", Png(3, 2, 8, 6, Bytes(2 * 13, 0)), 0, 3, 2, 0, ""},
        {"header of 100000 x 100000", Png(100000, 100000, 8, 6, {0, 1, 2, 3, 4}), 0, 100000, 100000, -1,
         "too large"},
        {"cut short past its header", cut, 0, 4, 4, -1, "does not decode"},
        {"cut inside its header", in_header, -1, 0, 0, -1, ""},
        {"no PNG", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}, -1, 0, 0, -1,
         "not a PNG image"},
        {"missing", {}, -1, 0, 0, -1, "cannot be read"},
    };
    for (const Row& r : rows) {
        const std::string name = std::string("probe_") + std::to_string(&r - rows) + ".png";
        if (!r.file.empty()) Write(name.c_str(), r.file);
        for (int decode = 0; decode < 2; ++decode) {
            int w = -1, h = -1;
            std::string why;
            const int want = decode ? r.decoded : r.header;
            EXPECT_EQ(KitReadImageFileSize(name.c_str(), &w, &h, decode, &why), want)
                << r.name << " decode " << decode;
            if (want == 0 || decode) {
                EXPECT_EQ(w, r.header_w) << r.name << " decode " << decode << ": the header's size";
                EXPECT_EQ(h, r.header_h) << r.name << " decode " << decode;
            }
            if (want != 0 && (decode || r.header != 0)) {
                EXPECT_NE(why.find(r.why), std::string::npos) << r.name << ": " << why;
            }
        }
    }
}

TEST_F(GfxImages, GridCellsAreConsecutiveAndCellsOutsideTheSheetFail) {
    // A 10 x 6 sheet of 2 x 2 cells: 5 across, 3 down; the game asks for 16 cells.
    int sheet = KitCreateRenderImage(10, 6, 1);
    for (int k = 0; k < 15; ++k) KitFillImage(KitSubImage(k % 5 * 2, k / 5 * 2, 2, 2, sheet), k * 10, 0, 0, 255);
    KitSetDrawTarget(sheet);
    ASSERT_EQ(KitSaveTargetPng(0, 0, 10, 6, "sheet.png", 6), 0);
    int cells[16];
    ASSERT_EQ(KitLoadImageGrid("sheet.png", 16, 5, 3, 2, 2, cells), 0);
    for (int k = 0; k < 15; ++k) {
        EXPECT_EQ(cells[k], cells[0] + k) << "cell " << k;
        EXPECT_EQ(gfxtest::Read(cells[k], 1, 1)[0], k * 10) << "cell " << k;
    }
    EXPECT_EQ(cells[15], -1) << "row 3 lies outside the sheet";
    int w = 0, h = 0;
    EXPECT_EQ(KitGetImageSize(cells[7], &w, &h), 0);
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 2);

    int failed[3] = {7, 7, 7};
    EXPECT_EQ(KitLoadImageGrid("missing.png", 3, 3, 1, 2, 2, failed), 1);
    EXPECT_EQ(failed[0], -1);
    EXPECT_EQ(failed[2], -1);

    // Consecutive sub-images get consecutive handles; bad rectangles and handles fail.
    int a = KitSubImage(0, 0, 1, 1, sheet), b = KitSubImage(1, 0, 1, 1, sheet);
    EXPECT_EQ(b, a + 1);
    EXPECT_EQ(KitSubImage(9, 0, 2, 1, sheet), -1);
    EXPECT_EQ(KitSubImage(0, 0, 0, 1, sheet), -1);
    EXPECT_EQ(KitSubImage(0, 0, 1, 1, 0), -1);
    w = h = 5;
    EXPECT_EQ(KitGetImageSize(-1, &w, &h), -1);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(KitDrawImage(0, 0, 0, 1), -1);
    EXPECT_EQ(KitDrawImageRotated(0, 0, 1, 0, 99999, 1, 0), -1);
    EXPECT_EQ(KitFillImage(-1, 0, 0, 0, 0), -1);
    EXPECT_EQ(KitSetDrawTarget(cells[0]), -1) << "a loaded image is not a render image";
    EXPECT_EQ(KitCreateRenderImage(0, 4, 1), -1);
    EXPECT_EQ(KitCreateRenderImage(8193, 4, 1), -1);
}

TEST_F(GfxImages, ClearsRenderImagesAndSubImagesThatAliasTheirParent) {
    int canvas = KitCreateRenderImage(4, 4, 1);
    int opaque = KitCreateRenderImage(4, 4, 0);
    EXPECT_EQ(gfxtest::Read(canvas, 2, 2), (Px{0, 0, 0, 0})) << "made transparent";
    EXPECT_EQ(gfxtest::Read(opaque, 2, 2), (Px{0, 0, 0, 255})) << "made opaque black";

    // With a white clear colour: a canvas clears to transparent, an opaque image and the window to white.
    KitSetClearColor(255, 255, 255);
    KitFillImage(canvas, 9, 9, 9, 255);
    KitSetDrawTarget(canvas);
    EXPECT_EQ(KitClearTarget(), 0);
    EXPECT_EQ(gfxtest::Read(canvas, 1, 1), (Px{0, 0, 0, 0}));
    KitSetDrawTarget(opaque);
    KitClearTarget();
    EXPECT_EQ(gfxtest::Read(opaque, 1, 1), (Px{255, 255, 255, 255}));
    KitSetDrawTarget(kKitWindowTarget);
    KitClearTarget();
    EXPECT_EQ(gfxtest::Read(kKitWindowTarget, 500, 300), (Px{255, 255, 255, 255}));

    // A clear of a rectangle of a sub-image target touches only that part.
    KitSetClearColor(0, 0, 0);
    int quarter = KitSubImage(2, 2, 2, 2, opaque);
    KitSetDrawTarget(quarter);
    const KitRect r{1, 1, 5, 5};
    KitClearTarget(&r);
    EXPECT_EQ(gfxtest::Read(opaque, 3, 3), (Px{0, 0, 0, 255}));
    EXPECT_EQ(gfxtest::Read(opaque, 2, 3), (Px{255, 255, 255, 255}));

    // A sub-image shows later changes of its parent; drawing into it stays inside, from its top-left.
    KitFillImage(opaque, 10, 20, 30, 255);
    EXPECT_EQ(gfxtest::Read(quarter, 0, 0), (Px{10, 20, 30, 255}));
    int red = gfxtest::Solid(8, 8, {255, 0, 0, 255});
    KitDrawImage(-1, 1, red, 1);
    auto px = gfxtest::ReadAll(opaque, 4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            bool inside = x >= 2 && y >= 3;
            EXPECT_EQ(px[static_cast<std::size_t>(y * 4 + x)][0], inside ? 255 : 10) << x << "," << y;
        }
}

TEST_F(GfxImages, AClearIsSkippedOnlyWhenAnOpaqueDrawReplacesEveryPixel) {
    // Each row: a red target is cleared (or filled black), then one draw; the pixels must be as if the
    // clear had been made at once.
    int green = gfxtest::Solid(4, 4, {0, 255, 0, 128});  // stored (0, 128, 0, 128)
    struct Row {
        const char* what;
        int x1, y1, x2, y2, trans, mode, opacity;
        Px corner, far;  // pixels (0, 0) and (3, 3) afterwards
    } rows[] = {
        {"opaque over everything", 0, 0, 4, 4, 0, 17, 255, {0, 128, 0, 255}, {0, 128, 0, 255}},
        {"opaque over a part", 0, 0, 2, 2, 0, 17, 255, {0, 128, 0, 255}, {0, 0, 0, 0}},
        {"opaque over the left half", 0, 0, 2, 4, 0, 17, 255, {0, 128, 0, 255}, {0, 0, 0, 0}},
        {"opaque over the top half", 0, 0, 4, 2, 0, 17, 255, {0, 128, 0, 255}, {0, 0, 0, 0}},
        {"half-transparent over everything", 0, 0, 4, 4, 1, 17, 255, {0, 128, 0, 128}, {0, 128, 0, 128}},
        {"opaque at half opacity", 0, 0, 4, 4, 0, 17, 128, {0, 64, 0, 128}, {0, 64, 0, 128}},
        {"opaque and additive", 0, 0, 4, 4, 0, 18, 255, {0, 128, 0, 0}, {0, 128, 0, 0}},
        {"mirrored over everything", 4, 4, 0, 0, 0, 17, 255, {0, 128, 0, 255}, {0, 128, 0, 255}},
    };
    for (const Row& row : rows)
        for (bool by_fill : {false, true}) {
            int target = gfxtest::Solid(4, 4, {255, 0, 0, 255});
            ASSERT_EQ(gfxtest::Read(target, 3, 3), (Px{255, 0, 0, 255}));  // the red is in the texture
            KitSetDrawTarget(target);
            if (by_fill) KitFillImage(target, 0, 0, 0, 0);
            else KitClearTarget();
            KitSetBlendMode(row.mode, row.opacity);
            KitDrawImageStretched(row.x1, row.y1, row.x2, row.y2, green, row.trans);
            KitSetBlendMode(17, 255);
            EXPECT_TRUE(gfxtest::Near(gfxtest::Read(target, 0, 0), row.corner, 2))
                << row.what << (by_fill ? " after a fill" : " after a clear") << ": "
                << gfxtest::Str(gfxtest::Read(target, 0, 0));
            EXPECT_TRUE(gfxtest::Near(gfxtest::Read(target, 3, 3), row.far, 2))
                << row.what << (by_fill ? " after a fill" : " after a clear") << ": "
                << gfxtest::Str(gfxtest::Read(target, 3, 3));
            KitDeleteImageFamily(target);
        }
    // A cleared canvas drawn opaque over all of another target: the canvas's clear still happens.
    int canvas = gfxtest::Solid(4, 4, {255, 0, 0, 255});
    int other = gfxtest::Solid(4, 4, {0, 0, 255, 255});
    ASSERT_EQ(gfxtest::Read(canvas, 3, 3), (Px{255, 0, 0, 255}));
    KitSetDrawTarget(canvas);
    KitClearTarget();
    KitSetDrawTarget(other);
    KitDrawImage(0, 0, canvas, 0);
    EXPECT_EQ(gfxtest::Read(other, 2, 2), (Px{0, 0, 0, 255})) << "the canvas was read after its clear";
    // A cleared canvas read by a pass or a filter.
    KitSetDrawTarget(canvas);
    KitFillImage(canvas, 255, 0, 0, 255);
    ASSERT_EQ(gfxtest::Read(canvas, 3, 3), (Px{255, 0, 0, 255}));
    KitClearTarget();
    int white = gfxtest::Solid(4, 4, {255, 255, 255, 255});
    ASSERT_EQ(KitBlendImagesTo(canvas, white, other, 255, 5), 0);
    EXPECT_EQ(gfxtest::Read(other, 1, 1), (Px{0, 0, 0, 0})) << "screen of a transparent base stays transparent";
}

TEST_F(GfxImages, DrawingAnImageIntoItsOwnFamilyReadsACopy) {
    int strip = gfxtest::Canvas(4, 1, {{10, 0, 0, 255}, {20, 0, 0, 255}, {30, 0, 0, 255}, {40, 0, 0, 255}});
    int left = KitSubImage(0, 0, 2, 1, strip);
    KitSetDrawTarget(strip);
    KitDrawImage(1, 0, left, 1);
    auto px = gfxtest::ReadAll(strip, 4, 1);
    EXPECT_EQ(px[1][0], 10);
    EXPECT_EQ(px[2][0], 20);
    EXPECT_EQ(px[3][0], 40);
}

TEST_F(GfxImages, AFamilyIsDeletedTogetherAndTheTargetFallsBackToTheWindow) {
    int parent = KitCreateRenderImage(8, 8, 1);
    int sub = KitSubImage(0, 0, 4, 4, parent);
    int subsub = KitSubImage(1, 1, 2, 2, sub);
    int other = KitCreateRenderImage(2, 2, 1);
    ASSERT_EQ(KitSetDrawTarget(subsub), 0);
    EXPECT_EQ(KitDeleteImageFamily(sub), 0);
    for (int h : {parent, sub, subsub}) EXPECT_EQ(KitGetImageSize(h, nullptr, nullptr), -1) << h;
    EXPECT_EQ(KitGetDrawTarget(), kKitWindowTarget);
    EXPECT_EQ(KitGetImageSize(other, nullptr, nullptr), 0);
    EXPECT_EQ(KitDeleteImageFamily(parent), -1);
    EXPECT_GT(KitCreateRenderImage(2, 2, 1), other) << "handles are never reused";
    EXPECT_EQ(KitReleaseHandle(other), 0);
    EXPECT_EQ(KitGetImageSize(other, nullptr, nullptr), -1);
}

TEST_F(GfxImages, ScreenshotsReadBackWithTheSamePixelsAndNoPartialFile) {
    // The game buffer has no alpha: an RGB file that loads opaque with the same pixels.
    std::vector<Px> pattern;
    for (int i = 0; i < 16 * 8; ++i) pattern.push_back({i * 2 % 256, i * 7 % 256, 255 - i, 255});
    int buffer = gfxtest::Canvas(16, 8, pattern, 0);
    KitSetDrawTarget(buffer);
    ASSERT_EQ(KitSaveTargetPng(0, 0, 16, 8, "shot.png", 9), 0);
    int shot = KitLoadImage("shot.png");
    ASSERT_GT(shot, 0);
    EXPECT_EQ(gfxtest::ReadAll(shot, 16, 8), gfxtest::ReadAll(buffer, 16, 8));
    // A canvas with alpha is written as straight RGBA and comes back premultiplied again.
    int canvas = gfxtest::Canvas(2, 1, {{200, 100, 50, 128}, {0, 0, 0, 0}});
    KitSetDrawTarget(canvas);
    ASSERT_EQ(KitSaveTargetPng(0, 0, 2, 1, "canvas.png", 0), 0);
    int back = KitLoadImage("canvas.png");
    EXPECT_TRUE(gfxtest::Near(gfxtest::Read(back, 0, 0), gfxtest::Read(canvas, 0, 0)));
    EXPECT_EQ(gfxtest::Read(back, 1, 0), (Px{0, 0, 0, 0}));

    EXPECT_EQ(KitSaveTargetPng(0, 0, 2, 1, "no_such_folder/shot.png", 9), -1);
    EXPECT_FALSE(std::filesystem::exists(folder_ / "no_such_folder"));
    EXPECT_EQ(KitSaveTargetPng(5, 5, 9, 9, "outside.png", 9), -1) << "nothing of the target to read";
    for (const auto& e : std::filesystem::directory_iterator(folder_))
        EXPECT_EQ(e.path().extension(), ".png") << "left behind: " << e.path();
}

TEST_F(GfxImages, TheGameBufferIsStretchedIntoTheWindowBetweenLetterboxBars) {
    int buffer = gfxtest::Canvas(2, 1, {{10, 20, 30, 255}, {200, 210, 220, 255}}, 0);
    KitSetClearColor(255, 255, 255);
    KitSetDrawTarget(buffer);
    KitSetTint(0, 0, 0);  // the game's draw state does not reach the window draw
    ASSERT_EQ(KitDrawToWindow(buffer, 120, 0, 840, 720, 0), 0);
    EXPECT_EQ(KitGetDrawTarget(), buffer);
    EXPECT_EQ(gfxtest::Read(kKitWindowTarget, 0, 0), (Px{255, 255, 255, 255}));
    EXPECT_EQ(gfxtest::Read(kKitWindowTarget, 119, 700), (Px{255, 255, 255, 255}));
    EXPECT_EQ(gfxtest::Read(kKitWindowTarget, 120, 0), (Px{10, 20, 30, 255}));
    EXPECT_EQ(gfxtest::Read(kKitWindowTarget, 479, 719), (Px{10, 20, 30, 255}));
    EXPECT_EQ(gfxtest::Read(kKitWindowTarget, 480, 0), (Px{200, 210, 220, 255}));
    EXPECT_EQ(gfxtest::Read(kKitWindowTarget, 840, 360), (Px{255, 255, 255, 255}));
    // Bilinear: the middle of the window blends the two buffer pixels.
    ASSERT_EQ(KitDrawToWindow(buffer, 120, 0, 840, 720, 1), 0);
    Px mid = gfxtest::Read(kKitWindowTarget, 479, 360);
    EXPECT_GT(mid[0], 10);
    EXPECT_LT(mid[0], 200);
    // Bilinear at one texel to one pixel shows every texel as it is.
    std::vector<Px> labelled;
    for (int k = 0; k < 12; ++k) labelled.push_back({20 * k, 255 - 20 * k, 7 * k, 255});
    int small = gfxtest::Canvas(4, 3, labelled, 0);
    ASSERT_EQ(KitDrawToWindow(small, 100, 200, 104, 203, 1), 0);
    for (int k = 0; k < 12; ++k)
        EXPECT_EQ(gfxtest::Read(kKitWindowTarget, 100 + k % 4, 200 + k / 4), labelled[static_cast<std::size_t>(k)])
            << "texel " << k;
    EXPECT_EQ(KitPresent(), 0);
}

// An opaque image drawn opaque at its own size on whole pixels is copied texel for texel: cut by the
// clip and kept inside a target that is part of its family; tinted or faded it is still blended.
TEST_F(GfxImages, AnOpaqueImageAtItsOwnSizeLandsTexelForTexelInsideTheClipAndItsTarget) {
    std::vector<Px> labelled;
    for (int k = 0; k < 20; ++k) labelled.push_back({12 * k, 250 - 11 * k, 9 * k + 3, 255});
    const int src = gfxtest::Canvas(5, 4, labelled, 0);
    const int family = gfxtest::Solid(16, 12, {0, 0, 0, 255}, 0);
    const int target = KitSubImage(3, 2, 10, 8, family);
    KitSetDrawTarget(target);
    const KitRect cut{1, 1, 6, 7};
    KitSetDrawClip(&cut);
    ASSERT_EQ(KitDrawImage(-1, 2, src, 0), 0);
    KitSetDrawClip(nullptr);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x) {
            const int tx = x - 3, ty = y - 2;  // in the target
            const bool drawn = tx >= 1 && tx < 6 && ty >= 1 && ty < 7 && tx >= -1 && tx < 4 && ty >= 2 && ty < 6;
            const Px want = drawn ? labelled[static_cast<std::size_t>((ty - 2) * 5 + tx + 1)] : Px{0, 0, 0, 255};
            ASSERT_EQ(gfxtest::Read(family, x, y), want) << "at " << x << ", " << y;
        }
    // Tint and opacity still reach the pixels.
    const int plain = gfxtest::Solid(2, 2, {200, 100, 40, 255}, 0);
    const int back = gfxtest::Solid(4, 2, {0, 0, 0, 255}, 0);
    KitSetDrawTarget(back);
    KitSetTint(128, 255, 255);
    KitDrawImage(0, 0, plain, 0);
    KitSetTint(255, 255, 255);
    KitSetBlendMode(17, 128);
    KitDrawImage(2, 0, plain, 0);
    KitSetBlendMode(17, 255);
    EXPECT_TRUE(gfxtest::Near(gfxtest::Read(back, 0, 0), Px{100, 100, 40, 255})) << gfxtest::Str(gfxtest::Read(back, 0, 0));
    EXPECT_TRUE(gfxtest::Near(gfxtest::Read(back, 3, 1), Px{100, 50, 20, 255})) << gfxtest::Str(gfxtest::Read(back, 3, 1));
}

TEST_F(GfxImages, RecorderLogsEveryDrawWithItsStateAndRecordOnlySendsNothingToGl) {
    Restart(KitRecordMode::Record);
    int target = gfxtest::Solid(4, 4, {0, 0, 0, 255}, 0);
    int img = gfxtest::Solid(2, 2, {255, 255, 255, 255});
    KitRecorderTake();
    KitSetDrawTarget(target);
    KitSetBlendMode(18, 77);
    KitSetTint(1, 2, 3);
    KitSetSamplingMode(1);
    KitTestStepFrame();
    KitDrawImageRotatedF(2.0f, 3.0f, 1.5, 0.25, img, 1, 1);
    KitDrawRect(0, 0, 1, 1, 0x123456, 1);
    KitPresent();
    auto log = KitRecorderTake();
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0].op, KitOp::Target);
    EXPECT_EQ(log[0].handle, target);
    const KitDrawRecord& d = log[1];
    EXPECT_EQ(d.op, KitOp::Rotated);
    EXPECT_EQ(d.frame, 1);
    EXPECT_EQ(d.target, target);
    EXPECT_EQ(d.handle, img);
    EXPECT_EQ(d.args[0], 2.0);
    EXPECT_EQ(d.args[2], 1.5);
    EXPECT_EQ(d.args[3], 0.25);
    EXPECT_EQ(d.blend_mode, 18);
    EXPECT_EQ(d.blend_param, 77);
    EXPECT_EQ(d.sampling, 1);
    EXPECT_EQ(d.tint[2], 3);
    EXPECT_TRUE(d.trans);
    EXPECT_TRUE(d.flip);
    EXPECT_NEAR((d.qx[0] + d.qx[2]) / 2, 2.0, 1e-5) << "corners centred on the point";
    EXPECT_EQ(log[2].op, KitOp::Rect);
    EXPECT_EQ(log[2].colour, 0x123456u);
    EXPECT_EQ(log[3].op, KitOp::Present);
    EXPECT_TRUE(KitRecorderTake().empty()) << "taking the log clears it";

    // RecordOnly: sizes and grids work, the log fills, and nothing reaches the pixels.
    Restart(KitRecordMode::RecordOnly);
    target = gfxtest::Solid(4, 4, {0, 0, 0, 255}, 0);
    img = KitCreateRenderImage(2, 2, 1);
    int w = 0;
    EXPECT_EQ(KitGetImageSize(img, &w, nullptr), 0);
    EXPECT_EQ(w, 2);
    KitSetDrawTarget(target);
    KitDrawRect(0, 0, 4, 4, 0xFFFFFF, 1);
    EXPECT_EQ(gfxtest::Read(target, 1, 1)[0], 0);
    EXPECT_EQ(KitRecorderTake().back().op, KitOp::Rect);
}

TEST_F(GfxImages, TheRecorderKeepsArgumentsAsPassed) {
    Restart(KitRecordMode::RecordOnly);
    int img = KitCreateRenderImage(4, 4, 1);
    int wipe = KitCreateRenderImage(4, 4, 1);
    int dest = KitCreateRenderImage(4, 4, 1);
    KitRecorderTake();
    KitDrawImageTransition(1, 2, img, 1, wipe, 300, 0);
    KitDrawRect(9, 8, 3, 2, 0x102030, 0);
    KitBlendImageRectTo(img, 3, 4, 1, 0, wipe, 5, 6, dest, 7, 8, 999, 12, 1, 2, 3, 4);
    KitFillImage(img, 300, -4, 12, 999);
    auto log = KitRecorderTake();
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0].op, KitOp::Transition);
    EXPECT_EQ(log[0].args[2], 300) << "border";
    EXPECT_EQ(log[0].args[3], 0) << "range";
    EXPECT_EQ(log[0].aux, wipe);
    EXPECT_EQ(log[1].op, KitOp::Rect);
    const double rect[4] = {9, 8, 3, 2};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(log[1].args[k], rect[k]) << "rectangle argument " << k;
    EXPECT_EQ(log[2].op, KitOp::Blend);
    const double blend[10] = {3, 4, 1, 0, 5, 6, double(dest), 7, 8, 999};
    for (int k = 0; k < 10; ++k) EXPECT_EQ(log[2].args[k], blend[k]) << "blend argument " << k;
    EXPECT_EQ(log[3].op, KitOp::Fill);
    const double fill[4] = {300, -4, 12, 999};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(log[3].args[k], fill[k]) << "fill argument " << k;
}

TEST_F(GfxImages, AScreenshotOfACanvasKeptStraightHoldsItsColoursOnce) {
    // (200, 100, 50) at alpha 128 in straight form: the file holds it as it is, not divided again.
    int canvas = gfxtest::Solid(2, 2, {200, 100, 50, 128});
    ASSERT_EQ(KitFilterImage(canvas, 10), 0);
    ASSERT_EQ(KitSetDrawTarget(canvas), 0);
    ASSERT_EQ(KitSaveTargetPng(0, 0, 2, 2, "straight.png", 6), 0);
    KitSetDrawTarget(kKitWindowTarget);
    int back = KitLoadImage("straight.png");
    ASSERT_GT(back, 0);
    Px got = gfxtest::Read(back, 1, 1);
    EXPECT_TRUE(gfxtest::Near(got, {100, 50, 25, 128}, 2)) << "premultiplied on load: " << gfxtest::Str(got);
}

}  // namespace
