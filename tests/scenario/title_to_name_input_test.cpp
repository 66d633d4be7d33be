// The game from its start with scripted keys, through the real main loop and the sample data: the
// loading screen, the opening movie (skipped), the title and its menu, the settings screen (a volume and
// a pad button changed, kept in the settings file after exit), and a new game asking for the player's
// name. Screenshots of each step go to test-output/scenario in the build folder.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/action_input.h"
#include "app/asset_queue.h"
#include "app/loading_screen.h"
#include "app/init_globals.h"
#include "app/main_loop.h"
#include "app/main_loop_state.h"
#include "app/name_input.h"
#include "app/scenes.h"
#include "app/settings.h"
#include "app/settings_screen.h"
#include "app/title_scene.h"
#include "app/window.h"
#include "data/doll_services.h"
#include "data/player_state.h"
#include "kit/kit.h"
#include "kit/test.h"

namespace {

namespace fs = std::filesystem;

class GameRun : public ::testing::Test {
protected:
    void SetUp() override {
        char name[] = "/tmp/vornhal_scenario_XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        root_ = name;
        fs::create_directory_symlink(fs::path(VORNHAL_TEST_BUILD_DIR) / "dat", root_ / "dat");
        shots_ = fs::path(VORNHAL_TEST_BUILD_DIR) / "test-output" / "scenario";
        fs::create_directories(shots_);
        KitTestOptions options;
        options.game_folder = root_.c_str();
        ASSERT_EQ(KitTestBegin(options), 0);
        KitTestSetPadCount(1);
    }
    void TearDown() override {
        KitTestEnd();
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    void Start() {
        // Whatever an earlier game of this process left in the loop's and the scenes' records starts
        // afresh, as in a new process.
        quit_requested = 0;
        draw_this_frame = 1;
        frame_count = 0;
        fps_window_frame = 0;
        loads_this_frame = 0;
        load_step_allowed = 1;
        load_budget_spent = 0;
        ClearAssetLoadQueue();
        loading_screen = LoadingScreen{};
        std::memset(DollIcons, 0, sizeof(DollIcons));
        title_screen = TitleScreen{};
        settings_screen = SettingsScreen{};
        name_input = NameInputScene{};
        opening_movie = opening_state = opening_cover_alpha = 0;
        std::memset(common_graphics, 0, sizeof(common_graphics));
        std::memset(key_hold, 0, sizeof(key_hold));
        InitGlobals();
        ASSERT_EQ(StartUp(), 0);
    }
    // One frame of the main loop with these keys (and pad 1 bits) held; false once the loop ends.
    bool Frame(std::initializer_list<int> keys = {}, unsigned pad_bits = 0) {
        KitFrameInput in;
        in = KitFrameInput{};
        for (int& hat : in.pad_hat) hat = -1;
        for (int k : keys) in.keys[k & 255] = 1;
        in.pad_bits[0] = pad_bits;
        KitTestSetInput(in);
        if (KitPumpMessages() != 0) return false;
        ++frames_;
        return RunFrame() == 0;
    }
    // A key pressed for one frame and let go for two.
    void Tap(int key) {
        Frame({key});
        Frame();
        Frame();
    }
    void TapPad(int slot) {
        Frame({}, 1u << slot);
        Frame();
        Frame();
    }
    // Frames without keys until `done` holds (at most `limit`); true when it did.
    bool RunUntil(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            if (!Frame()) return done();
        }
        return done();
    }
    // The game buffer of the frame just run, as a PNG in the test output.
    void Shot(const char* name) {
        KitSetDrawTarget(game_buffer);
        const std::string game_path = std::string(name) + ".png";
        ASSERT_EQ(KitSaveTargetPng(0, 0, kGameWidth, kGameHeight, game_path.c_str(), 6), 0);
        fs::copy_file(root_ / game_path, shots_ / game_path, fs::copy_options::overwrite_existing);
    }
    std::vector<unsigned char> SettingsFile() const {
        std::vector<unsigned char> bytes;
        if (std::FILE* f = std::fopen((root_ / "save" / "vornhal.cnf").c_str(), "rb")) {
            int c;
            while ((c = std::fgetc(f)) != EOF) bytes.push_back(static_cast<unsigned char>(c));
            std::fclose(f);
        }
        return bytes;
    }
    // From the opening (skipped once it plays) to the title's menu.
    void OpeningToTitleMenu() {
        ASSERT_TRUE(RunUntil([] { return scene_id == SceneOpening && opening_state == 1; }, 600));
        for (int i = 0; i < 40; ++i) Frame();
        Shot("02_opening_movie");
        Tap(kKeyZ);
        EXPECT_EQ(opening_state, 3) << "the skip has started";
        ASSERT_TRUE(RunUntil([] { return scene_id == SceneTitle; }, 40));
        ASSERT_TRUE(RunUntil([] { return title_screen.state == kTitleMenu; }, 60));
        for (int i = 0; i < 30; ++i) Frame();
    }

    fs::path root_, shots_;
    int frames_ = 0;
};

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
