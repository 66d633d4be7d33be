// A new game tells its story through the real main loop and the sample data: the opening with the
// cut-scene bars, the fade from black, the mother's talk, the name, the gender choice and the map's
// banner; then the player talks to his mother twice, reads the notice board, leaves through the door
// into the village, watches a villager's scene, marks the village as his return point, and walks to the
// road, faces the lake without a boat and walks back. Screenshots go to test-output/scenario.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/sound.h"
#include "app/talk_window.h"
#include "data/doll_services.h"
#include "field/builtin_programs.h"
#include "field/event_interpreter.h"
#include "field/field_services.h"
#include "field/gender_choice.h"
#include "field/town_tables.h"
#include "tests/scenario/game_run_fixture.h"

namespace {

using scenario::GameRun;

class StoryWalk : public GameRun {
protected:
    void TearDown() override {
        ReleaseMapFile();  // no map file handle outlives the kit
        GameRun::TearDown();
    }
    // Holds the key until the player stands still on (x, y); the frames taken.
    int WalkTo(int key, float x, float y, int limit = 400) {
        int frames = 0;
        while (frames < limit && !(field_player.cell.x == x && field_player.cell.y == y && field_player.action_frames == 0 &&
                                   !player_locked)) {
            Frame({key});
            ++frames;
        }
        Frame();
        return frames;
    }
    // Turns to face `key`'s direction without stepping (a short tap turns), then confirms.
    void FaceAndConfirm(int key) {
        Frame({key});
        for (int i = 0; i < 8; ++i) Frame();
        Tap(kKeyZ);
    }
    // Reads the running program's talks on with Z until it ends.
    bool ReadOn(int limit = 400) {
        for (int i = 0; i < limit && event_running; ++i) Tap(kKeyZ);
        return RunUntil([] { return !event_running && !player_locked; }, 60);
    }
    static bool TalkSays(const char* text) { return talk_window.text.find(text) != std::string::npos; }
};

TEST_F(StoryWalk, ANewGameOpensTalksWalksThroughTheDoorAndSeesTheVillage) {
    LoadSettings();
    Start();
    OpeningToTitleMenu();
    Tap(kKeyZ);  // start
    ASSERT_TRUE(RunUntil([] { return scene_id == SceneField && field_state == 3; }, 120));
    ASSERT_EQ(loaded_map_id, 23);

    // The opening: black, full bars, the fade and the banner.
    EXPECT_EQ(event_running, 1);
    EXPECT_EQ(letterbox_height, 60) << "the bars start full";
    int last_alpha = screen_fade_alpha;
    EXPECT_GT(last_alpha, 200);
    bool banner = false, shot = false;
    for (int i = 0; i < 60; ++i) {
        Frame();
        EXPECT_LE(screen_fade_alpha, last_alpha);
        last_alpha = screen_fade_alpha;
        banner = banner || map_banner_pos > 0.0f;
        if (!shot && map_banner_pos >= 60.0f && screen_fade_alpha < 64) Shot("40_story_opening_bars_banner"), shot = true;
    }
    EXPECT_EQ(screen_fade_alpha, 0) << "faded in";
    EXPECT_TRUE(banner);
    EXPECT_STREQ(map_banner_last, "ソヨギの家");
    EXPECT_EQ(letterbox_height, 60) << "the bars stay while the opening runs";
    EXPECT_TRUE(IsEventFlagSet(100)) << "the opening marks itself first";

    // The mother's talk with her stand picture, then the name input.
    ASSERT_TRUE(RunUntil([] { return talk_window.state == kTalkTyping && talk_window.last_step >= 2; }, 200));
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_GT(talk_stand_image, 0) << "her stand picture";
    Shot("41_story_talk_stand_picture");
    for (int i = 0; i < 60 && scene_id != SceneNameInput; ++i) Tap(kKeyZ);
    ASSERT_TRUE(RunUntil([] { return scene_id == SceneNameInput && name_input.state == kNameEditing; }, 120));
    TypeName("Rin");
    ASSERT_TRUE(RunUntil([] { return scene_id == SceneField; }, 60));
    EXPECT_STREQ(player_state.player_name, "Rin");

    // The gender choice: the boy, confirmed.
    ASSERT_TRUE(RunUntil([] { return gender_state == kGenderChoose; }, 300));
    Tap(kKeyRight);
    for (int i = 0; i < 10; ++i) Frame();
    Shot("42_story_gender_choice");
    Tap(kKeyZ);
    EXPECT_EQ(player_state.gender, 1);
    for (int i = 0; i < 100 && talk_window.state != kTalkQuestion; ++i) Tap(kKeyZ);  // the question's text read
    ASSERT_EQ(talk_window.state, kTalkQuestion);
    Tap(kKeyZ);  // yes
    ASSERT_TRUE(RunUntil([] { return gender_state == kGenderDone; }, 120));
    ASSERT_TRUE(ReadOn());
    EXPECT_EQ(player_state.place_map, 23) << "home is the return point";
    EXPECT_TRUE(IsMapTownBitSet(23));
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_EQ(letterbox_height, 0) << "the bars went after the opening";

    // The mother (7, 5): a second talk differs.
    ASSERT_LT(WalkTo(kKeyRight, 7, 7), 400);
    ASSERT_LT(WalkTo(kKeyUp, 7, 6), 400);
    FaceAndConfirm(kKeyUp);
    ASSERT_TRUE(RunUntil([] { return talk_window.state == kTalkTyping; }, 60));
    EXPECT_TRUE(TalkSays("あいさつ")) << "the first talk";
    ASSERT_TRUE(ReadOn());
    EXPECT_TRUE(IsEventFlagSet(101));
    FaceAndConfirm(kKeyUp);
    ASSERT_TRUE(RunUntil([] { return talk_window.state == kTalkTyping; }, 60));
    EXPECT_TRUE(TalkSays("まだ")) << "the second talk";
    std::string said;
    for (int i = 0; i < 400 && event_running; ++i) {
        NoteTalk(&said);
        Tap(kKeyZ);
    }
    ASSERT_TRUE(ReadOn());
    EXPECT_NE(said.find("[S]キーか [Space]キー"), std::string::npos) << "she tells the menu key again: " << said;

    // The notice board (10, 6).
    ASSERT_LT(WalkTo(kKeyRight, 9, 6), 400);
    FaceAndConfirm(kKeyRight);
    ASSERT_TRUE(RunUntil([] { return talk_window.state == kTalkTyping; }, 60));
    EXPECT_TRUE(TalkSays("掲示板"));
    ASSERT_TRUE(ReadOn());

    // Down over the ledge, through the grass, along the sand and up through the door: the wipe, then
    // the village, one step on from the arrival point.
    ASSERT_LT(WalkTo(kKeyDown, 9, 12), 400);
    ASSERT_LT(WalkTo(kKeyRight, 14, 12), 400);
    bool wiped = false;
    for (int i = 0; i < 300 && !(loaded_map_id == 1 && field_state == 3 && !map_changing && !player_locked); ++i) {
        Frame({kKeyUp});
        wiped = wiped || transition_wipe != 0;
    }
    ASSERT_EQ(loaded_map_id, 1);
    EXPECT_TRUE(wiped) << "the door's warp wipes";
    ASSERT_TRUE(RunUntil([] { return field_player.action_frames == 0 && !player_locked && !event_running; }, 120));
    EXPECT_EQ(field_player.cell.x, 11.0f);
    EXPECT_EQ(field_player.cell.y, 4.0f) << "one step on from the arrival point (11, 5)";

    // The villager's scene (10, 4): he walks, the view pans, narration, a picture.
    FaceAndConfirm(kKeyLeft);
    ASSERT_EQ(event_owner, 108);
    float lowest_x = 10.0f, highest_pan = 0.0f;
    bool narration = false, picture = false;
    for (int i = 0; i < 1200 && event_running; ++i) {
        lowest_x = std::min(lowest_x, field_objects[108].cell.x);
        highest_pan = std::min(highest_pan, camera_offset.y);
        if (narration_on && narration_state == 3 && !narration) {
            Shot("43_story_narration");
            narration = true;
        }
        picture = picture || event_picture_alpha == 255;
        if (narration_state == 3 || talk_window.state == kTalkTyping || talk_window.state == kTalkQuestion)
            Tap(kKeyZ);
        else
            Frame();
    }
    EXPECT_EQ(event_running, 0);
    EXPECT_EQ(lowest_x, 8.0f) << "he walked two cells";
    EXPECT_EQ(field_objects[108].cell.x, 10.0f) << "and back";
    EXPECT_EQ(highest_pan, -32.0f) << "the view went two cells up";
    EXPECT_EQ(camera_offset.y, 0.0f) << "and came back";
    EXPECT_TRUE(narration);
    EXPECT_TRUE(picture);
    EXPECT_EQ(event_picture, 0) << "released";

    // The village's return point (5, 11), reached above the handler (9, 10), who looks down.
    ASSERT_LT(WalkTo(kKeyDown, 11, 9), 400);
    ASSERT_LT(WalkTo(kKeyLeft, 5, 9), 400);
    ASSERT_LT(WalkTo(kKeyDown, 5, 11), 400);
    EXPECT_EQ(player_state.place_map, 1);
    EXPECT_TRUE(IsMapTownBitSet(1));

    // East over the bridge to the road, up to the lake without a boat, and back.
    ASSERT_LT(WalkTo(kKeyUp, 5, 9), 400);
    ASSERT_LT(WalkTo(kKeyRight, 11, 9), 400);
    ASSERT_LT(WalkTo(kKeyDown, 11, 10), 400);
    for (int i = 0; i < 600 && loaded_map_id == 1; ++i) Frame({kKeyRight});
    ASSERT_TRUE(RunUntil([] { return loaded_map_id == 2 && !map_changing && !player_locked; }, 300));
    ASSERT_TRUE(RunUntil([] { return field_player.action_frames == 0; }, 60));
    EXPECT_EQ(field_player.cell.x, 2.0f);
    EXPECT_EQ(field_player.cell.y, 13.0f) << "one step on from the arrival point (1, 13)";
    ASSERT_LT(WalkTo(kKeyUp, 2, 2), 400);
    ASSERT_LT(WalkTo(kKeyRight, 19, 2, 600), 600);
    ASSERT_LT(WalkTo(kKeyDown, 19, 3), 400);
    FaceAndConfirm(kKeyRight);
    ASSERT_TRUE(RunUntil([] { return talk_window.state == kTalkTyping; }, 60));
    EXPECT_TRUE(TalkSays("小舟が あれば")) << "talk 3: no boat";
    ASSERT_TRUE(ReadOn());
    ASSERT_LT(WalkTo(kKeyUp, 19, 2), 400);
    ASSERT_LT(WalkTo(kKeyLeft, 2, 2, 600), 600);
    ASSERT_LT(WalkTo(kKeyDown, 2, 11), 400);
    for (int i = 0; i < 300 && loaded_map_id == 2; ++i) Frame({kKeyLeft});
    ASSERT_TRUE(RunUntil([] { return loaded_map_id == 1 && !map_changing && !player_locked; }, 300));
    EXPECT_EQ(field_player.cell.x, 25.0f) << "back beside the way east";
    EXPECT_EQ(field_player.cell.y, 10.0f);
}

// A lost battle's program on the road: talk 40, picture 1 fades in, talk 41, the party healed without a
// sound, the door sound and the move onto the village's return point facing down, the picture released.
TEST_F(StoryWalk, TheDefeatProgramTakesThePlayerHealedToTheReturnPoint) {
    int full_hp = 0;
    ContinueSavedOnTheRoad([&] {
        FillParty(2, 20);
        full_hp = GetPartyDoll(0)->hp;
        GetPartyDoll(0)->hp = 1;
        player_state.place_map = 1;
    });
    ASSERT_GT(full_hp, 1);
    for (int i = 0; i < 30; ++i) Frame();
    StartDefeatProgram();
    bool talk40 = false, talk41 = false, picture = false, door = false, quiet_heal = true;
    for (int i = 0; i < 900 && event_running; ++i) {
        talk40 = talk40 || (talk_window.state == kTalkTyping && TalkSays("真っ暗"));
        talk41 = talk41 || (talk_window.state == kTalkTyping && TalkSays("見覚え"));
        picture = picture || event_picture_alpha == 255;
        door = door || IsSePlaying(29) == 1;
        quiet_heal = quiet_heal && IsSePlaying(8) != 1;
        if (talk_window.state == kTalkTyping && talk_window.last_step >= 2)
            Tap(kKeyZ);
        else
            Frame();
    }
    EXPECT_EQ(event_running, 0);
    EXPECT_TRUE(talk40);
    EXPECT_TRUE(talk41);
    EXPECT_TRUE(picture) << "picture 1 faded in";
    EXPECT_TRUE(door) << "the door sound";
    EXPECT_TRUE(quiet_heal);
    EXPECT_EQ(GetPartyDoll(0)->hp, full_hp) << "healed";
    EXPECT_EQ(loaded_map_id, 1);
    EXPECT_EQ(field_player.cell.x, 5.0f) << "on the village's return point";
    EXPECT_EQ(field_player.cell.y, 11.0f);
    EXPECT_EQ(field_player.facing, 1);
    EXPECT_EQ(event_picture, 0) << "released";
}

}  // namespace
