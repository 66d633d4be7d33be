// The sample canvas lays see-through paint over what is there and makes pixels see-through only where a
// picture cuts them. The sample images the game draws as a screen's ground are opaque in every pixel,
// since whatever is see-through in them shows the cleared buffer (black) behind; the battle skies carry
// clouds that are lighter than the sky around them, not dark discs.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "tests/data/sample_png.h"
#include "tools/mkdata/dataset.h"
#include "tools/mkdata/image_gen.h"

namespace {

using mkdata::Canvas;
using mkdata::Rgba;

// Straight-alpha "over" of one channel onto an opaque pixel: the paint's share is its alpha.
int OverOpaque(int paint, int alpha, int under) { return (paint * alpha + under * (255 - alpha) + 127) / 255; }

TEST(SampleCanvas, SeeThroughPaintIsLaidOverAndOnlyACutOrASetReplacesThePixel) {
    const Rgba sky{100, 150, 200, 255}, white{255, 255, 255, 51};
    Canvas c(40, 40, sky);
    c.FillRect(0, 0, 10, 10, white);
    c.FillCircle(20, 20, 3, white);
    c.FillGlow(30, 30, 6, white);
    c.FillGlow(30, 10, 6, Rgba{0, 0, 0, 0});  // nothing at all
    for (auto [x, y] : {std::pair{5, 5}, std::pair{20, 20}, std::pair{30, 30}}) {
        const Rgba p = c.Get(x, y);
        EXPECT_EQ(p.a, 255) << x << ", " << y << " stays opaque";
        EXPECT_NEAR(p.r, OverOpaque(255, 51, sky.r), 1) << x << ", " << y;
        EXPECT_NEAR(p.b, OverOpaque(255, 51, sky.b), 1) << x << ", " << y;
    }
    const Rgba untouched = c.Get(30, 10);
    EXPECT_TRUE(untouched.r == sky.r && untouched.g == sky.g && untouched.b == sky.b && untouched.a == 255);

    c.CutCircle(20, 20, 4);
    EXPECT_EQ(c.Get(20, 20).a, 0) << "a cut opens a hole";
    EXPECT_EQ(c.Get(20, 24).a, 0) << "to its radius";
    EXPECT_EQ(c.Get(20, 25).a, 255) << "and no further";
    c.SetCircle(30, 30, 2, Rgba{255, 255, 255, 90});
    EXPECT_EQ(c.Get(30, 30).a, 90) << "a set circle writes its alpha outright";

    // A see-through frame paints each pixel once: its corners are no darker than its sides.
    Canvas frame(20, 10);
    frame.FrameRect(0, 0, 20, 10, Rgba{0, 0, 0, 128}, 2);
    for (auto [x, y] : {std::pair{0, 0}, std::pair{19, 9}, std::pair{1, 8}, std::pair{10, 0}, std::pair{0, 5}, std::pair{18, 5}})
        EXPECT_EQ(frame.Get(x, y).a, 128) << x << ", " << y;
    EXPECT_EQ(frame.Get(10, 5).a, 0) << "the middle stays clear";
}

struct Picture : SamplePixels {
    const unsigned char* At(int x, int y) const {
        return &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4];
    }
};

class SampleGrounds : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        set_ = new mkdata::DataSet;
        mkdata::AddShellSceneFiles(*set_);
        mkdata::AddBootFiles(*set_);
        mkdata::AddBattleImages(*set_);
        mkdata::AddDollMenuImages(*set_);
        mkdata::AddBagAndBoxFiles(*set_);
        mkdata::AddBookAndEndingFiles(*set_);
        mkdata::AddNetworkFiles(*set_);
        mkdata::AddPauseAndWorldMapFiles(*set_);
    }
    static void TearDownTestSuite() {
        delete set_;
        set_ = nullptr;
    }
    static bool Load(const std::string& game_path, Picture* p) {
        return DecodeSamplePng(*set_, game_path, p);
    }
    static inline mkdata::DataSet* set_ = nullptr;
};

struct Ground {
    const char* path;
    bool clouds;  // a battle sky: its clouds lie over a sky of one colour a row
};

// The battle's sky layers (the first layer of every location's backdrop), the opaque battle panels, the
// title's sky, and the backgrounds of the menu pages, the settings, the network screens and the world map.
const Ground kGrounds[] = {
    {"dat\\vh_dat1\\battle\\locationBG\\beach0.png", true},
    {"dat\\vh_dat1\\battle\\locationBG\\field0.png", true},
    {"dat\\vh_dat1\\battle\\locationBG\\forest0.png", true},
    {"dat\\vh_dat1\\battle\\locationBG\\mansion0.png", true},
    {"dat\\vh_dat1\\battle\\locationBG\\marsh0.png", true},
    {"dat\\vh_dat1\\battle\\locationBG\\mountain0.png", true},
    {"dat\\vh_dat1\\battle\\locationBG\\plateau0.png", true},
    {"dat\\vh_dat1\\battle\\locationBG\\town0.png", true},
    {"dat\\vh_dat1\\battle\\locationBG\\valley0.png", true},
    {"dat\\vh_dat1\\battle\\locationBG\\volcano0.png", true},
    {"dat\\vh_dat1\\battle\\locationBG\\water0.png", true},
    {"dat\\vh_dat1\\battle\\locationBG\\cave0.png", false},
    {"dat\\vh_dat1\\battle\\mainGr\\commandBase.png", false},
    {"dat\\vh_dat1\\battle\\mainGr\\skillBack.png", false},
    {"dat\\vh_dat1\\battle\\mainGr\\statusBase1.png", false},
    {"dat\\vh_dat1\\battle\\mainGr\\statusBase2.png", false},
    {"dat\\vh_dat1\\title\\sky.png", false},
    {"dat\\vh_dat1\\common\\graphic\\menuBack.png", false},
    {"dat\\vh_dat1\\config\\mainBack.png", false},
    {"dat\\vh_dat1\\config\\keyBack.png", false},
    {"dat\\vh_dat1\\profile\\back.png", false},
    {"dat\\vh_dat3\\doll\\status\\statusBack.png", false},
    {"dat\\vh_dat3\\doll\\book\\back.png", false},
    {"dat\\vh_dat3\\doll\\box\\back1.png", false},
    {"dat\\vh_dat3\\doll\\visual\\back.png", false},
    {"dat\\vh_dat1\\network\\selectBack.png", false},
    {"dat\\vh_dat1\\network\\settingBack.png", false},
    {"dat\\vh_dat1\\network\\repBack.png", false},
    {"dat\\vh_dat3\\map\\town\\back.png", false},
    {"dat\\vh_dat3\\map\\town\\town0Base.png", false},
    {"dat\\vh_dat3\\map\\town\\town1Base.png", false},
    {"dat\\vh_dat3\\map\\town\\town2Base.png", false},
    {"dat\\vh_dat3\\map\\town\\town3Base.png", false},
};

// A pixel as it shows over black; its brightness is the sum of the three.
std::tuple<int, int, int> OverBlack(const unsigned char* p) { return {p[0] * p[3] / 255, p[1] * p[3] / 255, p[2] * p[3] / 255}; }

TEST_F(SampleGrounds, GroundsAreOpaqueAndTheSkysCloudsAreLighterThanTheSky) {
    for (const Ground& ground : kGrounds) {
        SCOPED_TRACE(ground.path);
        Picture p;
        ASSERT_TRUE(Load(ground.path, &p)) << "the data set holds the image";
        int see_through = 0, first_x = -1, first_y = -1;
        for (int y = 0; y < p.h; ++y)
            for (int x = 0; x < p.w; ++x)
                if (p.At(x, y)[3] != 255 && see_through++ == 0) first_x = x, first_y = y;
        EXPECT_EQ(see_through, 0) << "see-through pixels, the first at " << first_x << ", " << first_y;
        if (!ground.clouds) continue;

        // Each row's sky is its most common colour; every pixel of another colour is cloud, and a cloud
        // pixel is at least as light as the sky in each channel, over black as the battle shows it.
        int cloud = 0, bright = 0, darker = 0, dark_x = -1, dark_y = -1;
        for (int y = 0; y < p.h; ++y) {
            std::map<std::tuple<int, int, int>, int> colours;
            for (int x = 0; x < p.w; ++x) ++colours[OverBlack(p.At(x, y))];
            auto sky = colours.begin();
            for (auto it = colours.begin(); it != colours.end(); ++it)
                if (it->second > sky->second) sky = it;
            const auto [sr, sg, sb] = sky->first;
            for (int x = 0; x < p.w; ++x) {
                const auto [r, g, b] = OverBlack(p.At(x, y));
                if (std::tie(r, g, b) == std::tie(sr, sg, sb)) continue;
                ++cloud;
                if (r < sr || g < sg || b < sb) {
                    if (darker++ == 0) dark_x = x, dark_y = y;
                }
                bright += r + g + b >= sr + sg + sb + 60;
            }
        }
        EXPECT_EQ(darker, 0) << "cloud pixels darker than their sky, the first at " << dark_x << ", " << dark_y;
        EXPECT_GT(bright, 200) << "clouds that stand out: " << cloud << " pixels differ from the sky";
    }
}

}  // namespace
