// The player's own images: the start-up size check that decides the folder of the chip sheets, the boat
// and the stand pictures; and the full-screen fade's steps.
#include <gtest/gtest.h>

#include "app/talk_window.h"
#include "tests/field/field_fixture.h"
#include "tools/mkdata/image_gen.h"

namespace {

using field_test::FieldTest;

class PlayerImages : public FieldTest {
protected:
    void WriteImage(const char* name, int w, int h) {
        WriteGameFile(std::string("dat\\PlayerImage\\") + name, mkdata::Canvas(w, h, {1, 2, 3, 255}).EncodePng());
    }
    // The stand pictures are 40x60 and BoyChip 96x512; the rows vary only GirlChip's and Boat's
    // heights, where 512 and 256 pass and 511 or 255 make the whole check refuse.
    void WriteAll(int girl_h, int boat_h) {
        WriteImage("GirlStand.png", 40, 60);
        WriteImage("BoyStand.png", 40, 60);
        WriteImage("GirlChip.png", 96, girl_h);
        WriteImage("BoyChip.png", 96, 512);
        WriteImage("Boat.png", 64, boat_h);
    }
    // The queued names in queue order, so a comparison also checks the order of the loads.
    static std::vector<std::string> QueuedNames() {
        return std::vector<std::string>(load_queue_names, load_queue_names + load_queue_count);
    }
};

TEST_F(PlayerImages, OwnImagesAreUsedOnlyWhenAllFivePassTheirSizes) {
    struct Row {
        int girl_h, boat_h;
        bool custom;
    } rows[] = {{512, 256, true}, {511, 256, false}, {512, 255, false}};
    // Each row writes all five files, runs the check, then queues the graphics and a stand
    // picture, clearing the queue and the image handles so that every row starts from the same
    // state.
    for (const Row& r : rows) {
        WriteAll(r.girl_h, r.boat_h);
        CheckCustomPlayerImages();
        EXPECT_EQ(custom_player_images, r.custom ? 1 : 0) << "girl " << r.girl_h << " boat " << r.boat_h;
        ClearAssetLoadQueue();
        std::memset(player_chips, 0, sizeof(player_chips));
        std::memset(boat_chips, 0, sizeof(boat_chips));
        warp_image = 0;
        QueuePlayerGraphics();
        // A failed check falls back to PlayerImageSub for all three sheets, while sukima.png
        // always comes from PlayerImageSub.
        const std::string folder = r.custom ? "dat\\PlayerImage\\" : "dat\\vh_dat1\\PlayerImageSub\\";
        EXPECT_EQ(QueuedNames(), (std::vector<std::string>{folder + "GirlChip.png", folder + "BoyChip.png",
                                                           folder + "Boat.png",
                                                           "dat\\vh_dat1\\PlayerImageSub\\sukima.png"}));
        EXPECT_EQ(load_queue[0].grid[0], 48);
        EXPECT_EQ(load_queue[2].grid[1], 2);
        EXPECT_EQ(load_queue[2].grid[2], 8);
        ClearAssetLoadQueue();
        talk_stand_image = 0;
        // Stand 1001 resolves to BoyStand.png in the folder the check chose, not to the talkImage
        // folder.
        LoadStandImage(1001);
        ASSERT_EQ(load_queue_count, 1);
        EXPECT_EQ(load_queue_names[0], folder + "BoyStand.png") << "the talks' stand pictures follow the check";
        ClearAssetLoadQueue();
    }
    talk_stand_image = 0;
    // An ordinary stand number is zero-padded to three digits under talkImage\stand, and stand 0
    // queues nothing.
    LoadStandImage(12);
    EXPECT_EQ(load_queue_names[0], "dat\\vh_dat1\\talkImage\\stand\\012.png");
    ClearAssetLoadQueue();
    LoadStandImage(0);
    EXPECT_EQ(load_queue_count, 0);
}

// Speed 0 still moves one step a call (0, 1, 2, 3). Larger speeds add or subtract the speed and
// clamp at the target: 255 minus 60 four times gives 15, then 0. Already at the target, the one
// call leaves the alpha unchanged and returns 0.
TEST_F(PlayerImages, ScreenFadeStepsTowardItsTarget) {
    struct Row {
        int from, speed, target;
        std::vector<int> alphas;  // after each call, until it returns 0
    } rows[] = {
        {0, 0, 3, {1, 2, 3}},
        {0, 100, 255, {100, 200, 255}},
        {255, 60, 0, {195, 135, 75, 15, 0}},
        {40, 5, 40, {40}},
    };
    for (const Row& r : rows) {
        screen_fade_alpha = static_cast<std::uint8_t>(r.from);
        std::vector<int> seen;
        int result = 1;
        // Calls continue while the step returns 1, capped at 20 so that a fade which never ends
        // cannot hang the test.
        while (result == 1 && seen.size() < 20) {
            result = StepScreenFade(1, r.speed, r.target);
            seen.push_back(screen_fade_alpha);
        }
        EXPECT_EQ(seen, r.alphas) << "from " << r.from << " speed " << r.speed << " to " << r.target;
        EXPECT_EQ(result, 0);
        EXPECT_EQ(screen_fade_white, 1);
    }
}

}  // namespace
