// Words on the sample images: drawn in the game's Gothic face, kept inside the box they label, and
// blended over what is under them without punching holes in an opaque plate.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "tools/mkdata/image_gen.h"

namespace {

using mkdata::Canvas;
using mkdata::Rgba;

// Columns of the canvas holding any ink, as [first, last]; {-1, -1} when none.
std::pair<int, int> InkColumns(const Canvas& c) {
    int first = -1, last = -1;
    for (int x = 0; x < c.Width(); ++x)
        for (int y = 0; y < c.Height(); ++y)
            if (c.Get(x, y).a != 0) {
                if (first < 0) first = x;
                last = x;
            }
    return {first, last};
}

TEST(SampleImageWords, AWordShrinksToFitItsBoxAndNeverSpillsOutOfIt) {
    // Five double-byte characters: 80 pixels at 16, wider than the 67-pixel command cell; at 12 they fit.
    const std::string status = "ステータス";
    ASSERT_EQ(mkdata::TextWidth(status, 16), 5 * 16) << "a double-byte character advances by the size";
    Canvas cell(73, 38);
    cell.DrawTextInBox(3, 3, 67, 32, status, Rgba{255, 255, 255, 255}, 16);
    const auto [first, last] = InkColumns(cell);
    EXPECT_GT(first, 3) << "a margin before the word";
    EXPECT_LT(last, 3 + 67 - 1) << "a margin after it";
    EXPECT_GT(last - first, 50) << "the whole word is there";

    // Twelve characters cannot fit 40 x 16 even at the smallest size: they are cut at the box.
    Canvas c(200, 60);
    c.DrawTextInBox(50, 20, 40, 16, "コピーしたアドレスに接続", Rgba{255, 255, 255, 255}, 16);
    int inked = 0;
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x) {
            if (c.Get(x, y).a == 0) continue;
            ++inked;
            EXPECT_TRUE(x >= 50 && x < 90 && y >= 20 && y < 36) << "ink at " << x << ", " << y << " outside the box";
        }
    EXPECT_GT(inked, 40) << "the word is drawn";
}

TEST(SampleImageWords, DarkWordsOnAnOpaquePlateKeepItOpaqueAndGrey) {
    Canvas plate(80, 24, Rgba{255, 255, 255, 255});
    plate.DrawTextInBox(0, 0, 80, 24, "戻る", Rgba{0, 0, 0, 255}, 16);
    int dark = 0, partial = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 80; ++x) {
            const Rgba p = plate.Get(x, y);
            ASSERT_EQ(p.a, 255) << "at " << x << ", " << y;
            ASSERT_TRUE(p.r == p.g && p.g == p.b) << "black over white stays grey at " << x << ", " << y;
            dark += p.r < 64;
            partial += p.r > 0 && p.r < 255;
        }
    EXPECT_GT(dark, 20);
    EXPECT_GT(partial, 0) << "the edges are anti-aliased";

    // Over a clear canvas the coverage becomes the alpha and the colour stays the word's own.
    Canvas clear(80, 24);
    clear.DrawTextInBox(0, 0, 80, 24, "戻る", Rgba{200, 40, 40, 255}, 16);
    int seen = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 80; ++x) {
            const Rgba p = clear.Get(x, y);
            if (p.a == 0) continue;
            ++seen;
            EXPECT_EQ(p.r, 200);
            EXPECT_EQ(p.g, 40);
        }
    EXPECT_GT(seen, 20);
}

}  // namespace
