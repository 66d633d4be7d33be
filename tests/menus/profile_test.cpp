// The profile: the play time's hours, minutes and blinking separator, the win rate, where the player and
// the companion stand for each companion option, and which keys close the card.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/settings.h"
#include "app/talk_window.h"
#include "data/player_state.h"
#include "menus/doll_menu.h"
#include "menus/profile.h"
#include "menus/story_flags.h"
#include "tests/menus/menu_fixture.h"

namespace {

using namespace menu_test;

class ProfileTest : public MenuTest {
protected:
    // The profile and talk_stand_image are cleared per test. The companion option is saved because
    // tests change it, and TearDown writes it back.
    void SetUp() override {
        MenuTest::SetUp();
        profile = ProfileState{};
        talk_stand_image = 0;
        saved_option_ = settings_block.profile_companion;
    }
    void TearDown() override {
        settings_block.profile_companion = saved_option_;
        MenuTest::TearDown();
    }
    // The wait stops at 40 frames, and the assert reports a card that never reached main. The
    // sounds of opening are then drained, so later checks see only what a key caused.
    void OpenCard(int return_scene = SceneField) {
        OpenProfile(static_cast<std::uint8_t>(return_scene));
        scene_id = SceneProfile;
        for (int i = 0; i < 40 && profile.frame.state != kMenuMain; ++i) Frame();
        ASSERT_EQ(profile.frame.state, kMenuMain);
        TakeSounds();
    }
    // Drops earlier records, runs one frame and returns only that frame's draws.
    std::vector<KitDrawRecord> FrameDraws() {
        KitRecorderTake();
        Frame();
        return KitRecorderTake();
    }
    // Matches whole strings only: "33.33％" is not found inside a longer text.
    static bool HasText(const std::vector<KitDrawRecord>& draws, const std::string& text) {
        for (const KitDrawRecord& r : draws)
            if (r.op == KitOp::Text && r.text == text) return true;
        return false;
    }

    std::uint8_t saved_option_ = 0;
};

// A minute is 3600 frames and an hour 216000. For example, 3600·5 + 31 frames is 5 minutes with 31
// frames into the current second. The separator shows as a colon for frames 31–59 of each 60 and
// as a space otherwise. Hours pad to two digits and widen past 99. From 10000 hours on, the
// display holds at 9999 and 59 while the separator keeps blinking. Even 2^40 frames, 16 into its
// second, shows a space.
TEST_F(ProfileTest, PlayTimeShowsHoursAndMinutesWithABlinkingSeparator) {
    struct Case {
        std::uint64_t frames;
        const char* shown;
    };
    const Case cases[] = {
        {0, "００　００"},
        {30, "００　００"},
        {31, "００：００"},
        {59, "００：００"},
        {60, "００　００"},
        {3600 * 5 + 31, "００：０５"},
        {21600000ull, "１００　００"},
        {21600000ull + 216000 - 1, "１００：５９"},
        {9999ull * 216000 + 3600 * 12, "９９９９　１２"},
        {10000ull * 216000, "９９９９　５９"},
        {10000ull * 216000 + 31, "９９９９：５９"},
        {1ull << 40, "９９９９　５９"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatPlayTime(c.frames), c.shown) << "frames " << c.frames;
}

TEST_F(ProfileTest, WinRateOfTheNetworkHistory) {
    OpenCard();
    EXPECT_TRUE(HasText(FrameDraws(), "0.00％"));
    // The history is cleared first, so only the three entries set count: one entry of 1 among
    // three non-zero ones reads 33.33％, with two decimals.
    std::memset(player_state.net_history, 0, sizeof(player_state.net_history));
    player_state.net_history[0] = 1;
    player_state.net_history[1] = 255;
    player_state.net_history[2] = 255;
    EXPECT_TRUE(HasText(FrameDraws(), "33.33％"));
}

// Each expected y is a bottom line minus half the drawn height. The player stands at 890 − 320.
// The full-size companion also stands at 890 − 320, and the half-size one at 720 − 160. The player
// moves from 720 to 680 whenever a companion is shown.
TEST_F(ProfileTest, PicturesStandWhereTheCompanionOptionSays) {
    struct Case {
        int option;
        int player_x;
        bool companion;
        double scale;
        int companion_y;
        int sampling;
    };
    // Stand pictures of the sample data are 360 x 640.
    const Case cases[] = {
        {0, 680, true, 1.0, 890 - 640 / 2, 0},
        {1, 720, false, 0.0, 0, 0},
        {2, 680, true, 0.5, 720 - 640 / 4, 1},
    };
    // A species and the known bit are set so that options 0 and 2 have a companion picture to
    // draw.
    player_state.companion_species = 1;
    SetCompanionKnown(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "option " << c.option);
        settings_block.profile_companion = static_cast<std::uint8_t>(c.option);
        profile = ProfileState{};
        talk_stand_image = 0;
        OpenCard();
        const std::vector<KitDrawRecord> draws = FrameDraws();
        int player_draws = 0, companion_draws = 0;
        for (const KitDrawRecord& r : draws) {
            if (r.handle == talk_stand_image && r.op == KitOp::Rotated) {
                ++player_draws;
                EXPECT_EQ(r.args[0], c.player_x);
                EXPECT_EQ(r.args[1], 890 - 640 / 2);
            }
            // The check on profile.companion being above 0 keeps draws of handle 0 from counting
            // as the companion.
            if (profile.companion > 0 && r.handle == profile.companion) {
                ++companion_draws;
                EXPECT_EQ(r.args[0], 840);
                EXPECT_EQ(r.args[1], c.companion_y);
                EXPECT_EQ(r.args[2], c.scale);
                EXPECT_EQ(r.sampling, c.sampling);
            }
        }
        EXPECT_EQ(player_draws, 1);
        EXPECT_EQ(companion_draws, c.companion ? 1 : 0);
        // The card is closed before the next case reopens it with another option.
        Press(kCancel);
        for (int i = 0; i < 30 && scene_id == SceneProfile; ++i) Frame();
    }
}

TEST_F(ProfileTest, NoCompanionPictureWithoutTheKnownBitOrItsFile) {
    settings_block.profile_companion = 0;
    player_state.companion_species = 1;
    SetCompanionKnown(false);
    OpenCard();
    // With the known bit cleared, no companion handle is set even though a species is chosen.
    EXPECT_EQ(profile.companion, 0);
    Press(kCancel);
    for (int i = 0; i < 30 && scene_id == SceneProfile; ++i) Frame();

    profile = ProfileState{};
    SetCompanionKnown(true);
    player_state.companion_species = 77;  // no 477.png
    OpenCard();
    const std::vector<KitDrawRecord> draws = FrameDraws();
    for (const KitDrawRecord& r : draws)
        if (r.op == KitOp::Rotated) {
            EXPECT_NE(r.args[0], 840) << "nothing drawn where the companion stands";
        }
}

// Opened from the doll menu, cancel and close leave the card in main with no sound. From the
// field, cancel plays sound 4 and returns without raising pause_close_requested. The close and
// menu keys also return, but do raise it.
TEST_F(ProfileTest, KeysCloseTheCardOnlyFromTheField) {
    OpenCard(SceneDollMenu);
    Press(kCancel);
    Press(kClose);
    EXPECT_EQ(profile.frame.state, kMenuMain);
    EXPECT_TRUE(TakeSounds().empty());

    profile = ProfileState{};
    OpenCard();
    Press(kCancel);
    EXPECT_EQ(TakeSounds(), std::vector<int>{4});
    for (int i = 0; i < 30 && scene_id == SceneProfile; ++i) Frame();
    EXPECT_EQ(scene_id, SceneField);
    EXPECT_EQ(pause_close_requested, 0);

    for (int key : {kClose, kMenuKey}) {
        pause_close_requested = 0;
        profile = ProfileState{};
        OpenCard();
        Press(key);
        for (int i = 0; i < 30 && scene_id == SceneProfile; ++i) Frame();
        EXPECT_EQ(scene_id, SceneField);
        EXPECT_EQ(pause_close_requested, 1) << "key " << key;
    }
}

}  // namespace
