// Handing the field over to the name input from a script: the fade to black, the switch to scene 10,
// the fade back when the field runs again, and the name the input leaves.
#include <gtest/gtest.h>

#include "app/name_input.h"
#include "app/scenes.h"
#include "menus/doll_menu.h"
#include "tests/field/event_harness.h"

namespace {

using event_test::FieldSceneEventTest;
using event_test::Op;

// Runs script handovers to the name input and records the fade alpha frame by frame.
class EventHandover : public FieldSceneEventTest {
  protected:
    // Frames until the switch to another scene; the alphas seen.
    static std::vector<int> FadeToSwitch() {
        std::vector<int> alphas;
        // Stops at the first frame whose scene is no longer the field, or after 40 frames.
        for (int f = 0; f < 40 && scene_id == SceneField; ++f) {
            Frame();
            alphas.push_back(screen_fade_alpha);
        }
        return alphas;
    }
    static std::vector<int> Up(int frames) {
        std::vector<int> v;
        // Frame 10 gives 240, and frame 11 gives 264, capped at 255.
        for (int f = 1; f <= frames; ++f) v.push_back(std::min(24 * f, 255));
        return v;
    }
};

TEST_F(EventHandover, RenamingAPartyDollFadesOutSwitchesAndFadesBackBeforeGoingOn) {
    SetParty({5, 6, 7});
    // Choice 2 picks party slot 2 for renaming; slot 1 must keep "DOLL1".
    doll_menu_choice = 2;
    DollCore doll = EmptyDollCore();
    doll.species = 7;
    std::snprintf(doll.nickname, sizeof(doll.nickname), "Kiri");
    SetEventDoll(doll);
    EXPECT_STREQ(event_nickname, "Kiri") << "the talk's doll name follows the event doll";
    // Set so the test can check that the handover clears it.
    screen_fade_white = 1;
    // Mode 1 renames the chosen party doll; Op(43) turns on the money box when the program goes
    // on.
    Start({Op(16, 1), Op(43)});

    const std::vector<int> alphas = FadeToSwitch();
    EXPECT_EQ(alphas, Up(11)) << "24 a frame to black, the switch in the eleventh frame";
    EXPECT_EQ(scene_id, SceneNameInput);
    EXPECT_EQ(screen_fade_white, 0);
    EXPECT_EQ(name_input.mode, 1);
    EXPECT_EQ(name_input.return_scene, SceneField);
    EXPECT_STREQ(name_input.initial_text, "Kiri");
    EXPECT_EQ(scene_fade_out, 0);
    EXPECT_EQ(event_index, 0);

    // The name input leaves its name and returns to the field.
    std::snprintf(message_arg, sizeof(message_arg), "Suzu");
    scene_id = SceneField;
    std::vector<int> back;
    // Collects alphas until the program moves past slot 0; the marker must not run while the cover
    // is still down.
    for (int f = 0; f < 40 && event_index == 0; ++f) {
        Frame();
        back.push_back(screen_fade_alpha);
        if (event_index == 0) {
            EXPECT_EQ(money_display_on, 0) << "the next instruction waits for the clear screen";
        }
    }
    std::vector<int> want;
    // Back down 24 a frame: 231, 207, ..., 15, then 0 in frame 11.
    for (int f = 1; f <= 11; ++f) want.push_back(std::max(255 - 24 * f, 0));
    EXPECT_EQ(back, want);
    EXPECT_EQ(money_display_on, 1) << "the next instruction runs in the frame the cover is clear";
    DollCore renamed;
    ASSERT_NE(GetPartyDollCore(2, &renamed), nullptr);
    EXPECT_STREQ(renamed.nickname, "Suzu");
    GetPartyDollCore(1, &renamed);
    EXPECT_STREQ(renamed.nickname, "DOLL1");
}

TEST_F(EventHandover, OtherModesOpenTheInputWithNoTextAndRenameNothing) {
    SetParty({5});
    doll_menu_choice = 0;
    DollCore doll = EmptyDollCore();
    std::snprintf(doll.nickname, sizeof(doll.nickname), "Kiri");
    SetEventDoll(doll);
    // Mode 0 opens the input with no text and leaves the party's names alone.
    Start({Op(16, 0)});
    FadeToSwitch();
    EXPECT_EQ(scene_id, SceneNameInput);
    EXPECT_EQ(name_input.mode, 0);
    EXPECT_STREQ(name_input.initial_text, "");
    std::snprintf(message_arg, sizeof(message_arg), "Suzu");
    scene_id = SceneField;
    // The 11 frames are the fade back, as in the rename test.
    EXPECT_EQ(FramesToEnd(), 11);
    DollCore core;
    GetPartyDollCore(0, &core);
    EXPECT_STREQ(core.nickname, "DOLL0");
}

}  // namespace
