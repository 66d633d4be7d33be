// The doll book, the profile, the companion choice, the costume scene and the ending through the real
// main loop over the sample data: a saved game on the road browses the doll book with held keys, looks
// at the profile card for a second, picks a new companion and gets the starter doll made from it,
// dresses a doll with two sheets in its second one, watches the ending with every credit to the end of
// its tune and then leaves a second viewing with confirm. The run is about the scenes themselves with a
// game prepared for them (a doll book with a gap, a known companion, a first ending not yet seen), so
// it calls their openers (OpenDollBook, OpenProfile, OpenCostume, OpenEnding) in the loop; the
// whole-game walk reaches the doll book, the doll maker's companion choice, the tailor's costume and the
// cave's ending by keys from the pause menu and the map objects. Screenshots go to test-output/scenario.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/sound.h"
#include "data/data_tables.h"
#include "data/doll_services.h"
#include "field/field_services.h"
#include "kit/test.h"
#include "menus/costume.h"
#include "menus/doll_book.h"
#include "menus/doll_menu.h"
#include "menus/ending.h"
#include "menus/menu_scenes.h"
#include "menus/profile.h"
#include "menus/story_flags.h"
#include "tests/scenario/game_run_fixture.h"

namespace {

using scenario::GameRun;

class BookCostumeEndingRun : public GameRun {
protected:
    void TearDown() override {
        ReleaseMapFile();
        GameRun::TearDown();
    }
    // Two dolls (species 1 with its two sheets, and 2), species 1 and 3 in the doll book, the companion
    // known.
    static void FillGame() {
        FillParty(2, 20);
        RegisterDollBook(1, 0);
        RegisterDollBook(3, 0);
        player_state.companion_species = 1;
        SetCompanionKnown(true);
        player_state.play_frames = 3ull * 216000 + 7 * 3600;
        settings_block.profile_companion = 0;
        doll_book = DollBookState{};
        costume = CostumeState{};
        profile = ProfileState{};
        ending = EndingState{};
    }
    bool BackOnField() { return RunUntil([] { return scene_id == SceneField; }, 200); }
    // Frames of the loop with the sound mixed as a 44100 Hz device plays it in a 60th of a second.
    bool FrameWithSound(std::initializer_list<int> keys = {}) {
        std::vector<float> mix(2 * 735);
        KitTestMixAudio(735, mix.data());
        return Frame(keys);
    }
};

TEST_F(BookCostumeEndingRun, BookProfileCompanionCostumeAndEnding) {
    ContinueSavedOnTheRoad(FillGame);

    // The doll book from the pause menu's place: held Down scrolls, the seen species shows its sprite.
    OpenDollBook(kBookBrowse, SceneField);
    scene_id = SceneDollBook;
    ASSERT_TRUE(RunUntil([] { return doll_book.state == kBookMain; }, 120));
    EXPECT_EQ(doll_book.book_count, 19) << "every sample species but the awakened form";
    for (int i = 0; i < 33; ++i) Frame({kKeyDown});  // moves on frames 1, 25 and 33
    EXPECT_EQ(doll_book.book_cursor, 3);
    EXPECT_EQ(doll_book.book_top, 0);
    Tap(kKeyUp);
    Tap(kKeyUp);
    Tap(kKeyUp);
    ASSERT_EQ(doll_book.book_cursor, 0);
    const int sprite_before = doll_book.sprite_frame;
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_EQ(doll_book.sprite_frame, sprite_before + 20) << "the seen species' sprite animates";
    EXPECT_NE(GetDollSpriteCell(1, 0, 8), 0) << "its sheet is loaded";
    EXPECT_EQ(GetDollCaptions().caption[1], "森の案内役と呼ばれる人形。\n手にした人の旅に寄りそう。");
    EXPECT_EQ(doll_book.book_seen[1], 0) << "the second row is not seen";
    Shot("50_doll_book");
    Tap(kKeyX);
    ASSERT_TRUE(BackOnField());

    // The profile: the separator blinks within a second.
    OpenProfile(SceneField);
    scene_id = SceneProfile;
    ASSERT_TRUE(RunUntil([] { return profile.frame.state == kMenuMain; }, 120));
    std::set<std::string> shown;
    for (int i = 0; i < 60; ++i) {
        Frame();
        shown.insert(FormatPlayTime(player_state.play_frames));
    }
    EXPECT_EQ(shown, (std::set<std::string>{"０３：０７", "０３　０７"}));
    EXPECT_GT(profile.companion, 0) << "the companion's stand picture";
    Shot("51_profile");
    Tap(kKeyX);
    ASSERT_TRUE(BackOnField());

    // The companion choice of the sample event, then the starter doll made from the new companion.
    OpenDollBook(kBookCompanion, SceneField);
    scene_id = SceneDollBook;
    ASSERT_TRUE(RunUntil([] { return doll_book.state == kBookMain; }, 120));
    EXPECT_EQ(doll_book.book_cursor, 0) << "on the current companion";
    Tap(kKeyDown);
    Tap(kKeyDown);
    Shot("52_companion_choice");
    Tap(kKeyZ);
    ASSERT_TRUE(BackOnField());
    EXPECT_EQ(int{player_state.companion_species}, 3);
    MakeCompanionDoll();
    EXPECT_EQ(int{companion_doll.species}, 3);

    // The costume: the first doll (species 1, sheets 0 and 1) into its second sheet.
    doll_menu_choice = 0;
    OpenCostume(SceneField);
    scene_id = SceneCostume;
    ASSERT_TRUE(RunUntil([] { return costume.frame.state == kMenuMain; }, 120));
    ASSERT_EQ(costume.costume_count, 2);
    Tap(kKeyDown);
    Tap(kKeyD);  // pose 1
    for (int i = 0; i < 20; ++i) Frame();
    Shot("53_costume_pose1");
    Tap(kKeyZ);
    Tap(kKeyZ);  // yes
    ASSERT_TRUE(BackOnField());
    EXPECT_EQ(costume.cancelled, 0);
    DollCore core;
    GetPartyDollCore(0, &core);
    EXPECT_EQ(core.costume, 1);

    // The ending, first viewing: keys do nothing while the tune plays; the credits run to their last
    // entry to the music; it ends after the tune.
    ASSERT_FALSE(IsEndingSeen());
    OpenEnding(SceneField);
    scene_id = SceneEnding;
    ASSERT_TRUE(RunUntil([] { return ending.ending_state == kEndingPlay; }, 200));
    bool shot_taken = false;
    int frames = 0, last_entry_gone_with_music = 0;
    while (scene_id == SceneEnding && frames < 16000) {
        const bool playing = IsBgmPlaying(kEndingMusic) != 0;
        FrameWithSound(frames % 4 == 0 ? std::initializer_list<int>{kKeyZ} : std::initializer_list<int>{});
        ++frames;
        if (playing && ending.ending_state == kEndingPlay) {
            ASSERT_FALSE(IsEndingSeen()) << "frame " << frames;
        }
        // The last entry shows from its 16th frame and is gone after its 215th.
        if (playing && ending.credit_frames == (kCreditCount - 1) * 266 + 216)
            last_entry_gone_with_music = frames;
        const int t = ending.credit_frames % 266;
        if (!shot_taken && ending.picture == 2 && ending.scene_fade == 0 && t >= 16 && t <= 200) {
            Shot("54_ending_walkers_credit");
            shot_taken = true;
        }
    }
    EXPECT_EQ(scene_id, SceneField);
    EXPECT_TRUE(IsEndingSeen());
    EXPECT_TRUE(shot_taken);
    EXPECT_GT(last_entry_gone_with_music, 0) << "every credit was shown while the music played";
    EXPECT_GT(ending.scene_index, 8) << "the tune's positions were passed";

    // A second viewing is left with confirm at once.
    OpenEnding(SceneField);
    scene_id = SceneEnding;
    ASSERT_TRUE(RunUntil([] { return ending.ending_state == kEndingPlay; }, 200));
    Tap(kKeyZ);
    EXPECT_TRUE(RunUntil([] { return scene_id == SceneField; }, 60));
}

}  // namespace
