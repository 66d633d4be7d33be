// The image helpers on the headless renderer: scaled sizes, the centred quad against a stretch, colour
// fills and releasing a whole sheet.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "app/image_draw.h"
#include "app_test_support.h"
#include "tools/mkdata/image_gen.h"

namespace {

// Each test starts the headless kit in a fresh temporary game folder and shuts it down afterwards.
// KitTestBegin must succeed before KitStartup runs.
class ImageHelpers : public ::testing::Test {
  protected:
    void SetUp() override {
        KitTestOptions options;
        options.game_folder = folder_.path().c_str();
        ASSERT_EQ(KitTestBegin(options), 0);
        ASSERT_EQ(KitStartup(), 0);
        KitSetBlendMode(17, 255);
    }
    void TearDown() override { KitTestEnd(); }
    static std::vector<unsigned char> Pixels(int image, int w, int h) {
        // The buffer holds four bytes per pixel in R, G, B, A order, as the fill test shows. A
        // failed read is reported, but the zeroed buffer is still returned.
        std::vector<unsigned char> px(static_cast<std::size_t>(w * h * 4));
        EXPECT_EQ(KitTestReadPixels(image, 0, 0, w, h, px.data()), 0);
        return px;
    }
    app_test::TempFolder folder_;
};

TEST_F(ImageHelpers, ScaledDrawCoversTheRoundedSize) {
    const int image = KitCreateRenderImage(10, 10, 1);
    FillGraphColor(image, KitPackColor(255, 255, 255));
    const int canvas = KitCreateRenderImage(40, 40, 1);
    ASSERT_EQ(KitSetDrawTarget(canvas), 0);
    DrawGraphScaled(5, image, 7, 1.25f, 1);
    const auto px = Pixels(canvas, 40, 40);
    // These hold the bounding box of pixels with non-zero alpha, at byte (y*40 + x)*4 + 3. They
    // start inverted, so if nothing is drawn they keep x2 < x1.
    int x1 = 40, y1 = 40, x2 = -1, y2 = -1;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            if (px[static_cast<std::size_t>((y * 40 + x) * 4 + 3)] != 0) {
                x1 = std::min(x1, x);
                y1 = std::min(y1, y);
                x2 = std::max(x2, x);
                y2 = std::max(y2, y);
            }
    EXPECT_EQ(x1, 5);
    EXPECT_EQ(y1, 7);
    EXPECT_EQ(x2 - x1 + 1, 13) << "12.5 + 0.5 truncated";
    EXPECT_EQ(y2 - y1 + 1, 13);
}

TEST_F(ImageHelpers, RectangularCentredQuadEqualsAStretch) {
    mkdata::Canvas pattern(8, 8);
    // Each pixel takes the colour for its own index, 0 to 63, so the two draws are compared pixel
    // by pixel, not just as a filled area.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) pattern.Set(x, y, mkdata::IndexColour(x + 8 * y));
    const mkdata::Bytes png = pattern.EncodePng();
    app_test::WriteGameFile("pattern.png", png.data(), png.size());
    const int image = KitLoadImage("pattern.png", 0);
    ASSERT_GT(image, 0);
    const int quad = KitCreateRenderImage(48, 48, 1), stretch = KitCreateRenderImage(48, 48, 1);
    KitSetDrawTarget(quad);
    // Centred at (24, 24), the 32 by 16 size spans 24±16 across and 24±8 down. That is the stretch
    // rectangle (8, 16)–(40, 32) drawn below.
    DrawGraphQuadCentered(image, 24, 24, 32, 16, 16, 32);
    KitSetDrawTarget(stretch);
    KitDrawImageStretched(8, 16, 40, 32, image, 0);
    const auto a = Pixels(quad, 48, 48), b = Pixels(stretch, 48, 48);
    // A channel byte may differ by up to 2 between the two draw paths before the pixel counts as
    // differing.
    int differing = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::abs(a[i] - b[i]) > 2) ++differing;
    EXPECT_EQ(differing, 0);
}

TEST_F(ImageHelpers, FillUsesTheColourOpaque) {
    const int image = KitCreateRenderImage(2, 2, 1);
    // The packed colour carries no alpha, yet the filled pixels read back with alpha 255.
    FillGraphColor(image, KitPackColor(0x33, 0x66, 0x99));
    const auto px = Pixels(image, 2, 2);
    EXPECT_EQ(px[0], 0x33);
    EXPECT_EQ(px[1], 0x66);
    EXPECT_EQ(px[2], 0x99);
    EXPECT_EQ(px[3], 255);
}

TEST_F(ImageHelpers, ReleasingOneCellFreesTheWholeSheet) {
    // The opaque red sheet is 32 by 16 and is cut into two 16 by 16 cells side by side.
    const mkdata::Bytes png = mkdata::Canvas(32, 16, {255, 0, 0, 255}).EncodePng();
    app_test::WriteGameFile("sheet.png", png.data(), png.size());
    int cells[2] = {};
    ASSERT_EQ(KitLoadImageGrid("sheet.png", 2, 2, 1, 16, 16, cells, 0), 0);
    int w = 0, h = 0;
    ASSERT_EQ(KitGetImageSize(cells[0], &w, &h), 0);
    int second = cells[1];
    // The second cell is released through a copy of its handle, so cells[0] is still there to
    // probe. ReleaseGraph zeroes the handle it is given.
    ReleaseGraph(&second);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(KitGetImageSize(cells[0], &w, &h), -1) << "the sibling cell went with it";
    // Handles 0 and -1 are accepted and come back as 0.
    for (int handle : {0, -1}) {
        int h2 = handle;
        ReleaseGraph(&h2);
        EXPECT_EQ(h2, 0);
    }
}

}  // namespace
