// The game from its start with scripted keys, through the real main loop and the sample data: the
// loading screen, the opening movie (skipped), the title and its menu, the settings screen (a volume and
// a pad button changed, kept in the settings file after exit), and a new game asking for the player's
// name. Screenshots of each step go to test-output/scenario in the build folder.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/scenario/game_run_fixture.h"

namespace {

using scenario::GameRun;

TEST_F(GameRun, FromBootThroughTheTitleToTheSettingsAndBackTheChangesAreKept) {
    LoadSettings();  // a settings file from an earlier run: boot goes to the opening
    Start();
    ASSERT_EQ(settings_file_loaded, 1);
    ASSERT_TRUE(RunUntil([] { return scene_id == SceneLoadTitle; }, 60));
    for (int i = 0; i < 60; ++i) Frame();
    Shot("01_loading_screen");
    EXPECT_LT(scene_id, SceneOpening) << "the loading screen stays at least three seconds";
    OpeningToTitleMenu();
    Shot("03_title_menu");
    EXPECT_EQ(title_screen.cursor, 0);

    Tap(kKeyDown);
    EXPECT_EQ(title_screen.cursor, 1);
    Tap(kKeyZ);
    ASSERT_TRUE(RunUntil([] { return scene_id == SceneSettings && settings_screen.state == kSettingsMain; }, 80));
    const int volume_before = settings_block.bgm_volume_percent;
    for (int i = 0; i < 20; ++i) Frame({kKeyRight});  // +1, then one more at 18 and 20
    Frame();
    EXPECT_EQ(settings_block.bgm_volume_percent, volume_before + 3);
    for (int i = 0; i < 4; ++i) Tap(kKeyDown);
    ASSERT_EQ(settings_screen.row, kRowPad);
    Shot("04_settings_main_page");
    Tap(kKeyZ);
    ASSERT_EQ(settings_screen.state, kSettingsKeys);
    for (int n = 0; n < 9; ++n) TapPad(20 + n);
    ASSERT_EQ(settings_screen.key_finished, 1);
    Shot("05_settings_key_page");
    Tap(kKeyZ);
    ASSERT_EQ(settings_screen.state, kSettingsMain);
    for (int i = 0; i < 5; ++i) Tap(kKeyUp);
    ASSERT_EQ(settings_screen.row, kRowLeave);
    Tap(kKeyZ);
    ASSERT_TRUE(RunUntil([] { return scene_id == SceneTitle; }, 40));
    ASSERT_TRUE(RunUntil([] { return title_screen.state == kTitleMenu; }, 60));

    Tap(kKeyUp);  // the cursor starts at "start" again; up wraps to "quit"
    ASSERT_EQ(title_screen.cursor, 2);
    Tap(kKeyZ);
    EXPECT_FALSE(RunUntil([] { return false; }, 60)) << "quitting ends the loop";
    ExitSequence();

    const std::vector<unsigned char> file = SettingsFile();
    ASSERT_EQ(file.size(), sizeof(SettingsRecord));
    SettingsRecord saved;
    std::memcpy(&saved, file.data(), sizeof(saved));
    EXPECT_EQ(saved.bgm_volume_percent, volume_before + 3);
    EXPECT_EQ(saved.keys.slot[5], 21) << "confirm on pad button slot 21";
    EXPECT_EQ(saved.keys.slot[13], 28);
}

TEST_F(GameRun, AFirstRunShowsTheSettingsThenANewGameAsksForTheName) {
    Start();
    ASSERT_EQ(settings_file_loaded, 0);
    ASSERT_TRUE(RunUntil([] { return scene_id == SceneSettings && settings_screen.state == kSettingsMain; }, 600));
    Tap(kKeyX);
    EXPECT_EQ(settings_screen.state, kSettingsMain) << "the first run cannot cancel";
    Tap(kKeyUp);
    Tap(kKeyZ);
    ASSERT_TRUE(RunUntil([] { return scene_id == SceneOpening; }, 40));
    EXPECT_EQ(settings_file_loaded, 1);
    EXPECT_EQ(SettingsFile().size(), sizeof(SettingsRecord));
    OpeningToTitleMenu();

    Tap(kKeyZ);  // start
    // The opening's first talk is read on with Z until it asks for the player's name.
    for (int i = 0; i < 120 && scene_id != SceneNameInput; ++i) Tap(kKeyZ);
    ASSERT_TRUE(RunUntil([] { return scene_id == SceneNameInput && name_input.state == kNameEditing; }, 120))
        << "the new game's field asks for the player's name";
    KitTestTypeText("Rin");
    Frame();
    Frame();
    Shot("06_name_input_typed");
    KitTestPressKey(kKeyEnter);
    Frame({kKeyEnter});
    EXPECT_EQ(name_input.state, kNameConfirming);
    for (int i = 0; i < 40; ++i) Frame(i < 5 ? std::initializer_list<int>{kKeyEnter} : std::initializer_list<int>{});
    EXPECT_EQ(name_input.state, kNameConfirming) << "the Enter that ended the typing does not confirm";
    Shot("07_name_input_confirm");
    Tap(kKeyEnter);
    ASSERT_TRUE(RunUntil([] { return scene_id == SceneField; }, 40));
    EXPECT_STREQ(player_state.player_name, "Rin");
    EXPECT_STREQ(name_input_text, "Rin");
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(scene_id, SceneField) << "a named player is not asked again";
}

}  // namespace
