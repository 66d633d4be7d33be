// The settings screen: the main page's cursor and value rules with held keys, leaving from each entry
// scene, the pad assignment page, and writing the settings file when the screen is left.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "app/settings_screen.h"
#include "field/field_services.h"
#include "field/pause_menu.h"
#include "kit/input.h"
#include "shell_scene_fixture.h"

namespace {

// The fixture starts on the main page, opened from the title with the fade already done. Sounds
// and window toggles are recorded through the hooks, and key_config starts as a copy of the stored
// keys.
class SettingsPage : public scene_test::ShellSceneTest {
protected:
    void SetUp() override {
        StartKit(false);
        KitTestSetPadCount(1);
        pad_count = 1;
        LoadSettings();
        // key_config must start equal to settings_block.keys, since
        // EscapeAfterThreeAssignmentsUndoesAllThree compares the restored key_config with this
        // starting copy.
        std::memcpy(&key_config, &settings_block.keys, sizeof(key_config));
        settings_hooks = kDefaultSettingsHooks;
        settings_hooks.play_se = scene_test::RecordSound;
        settings_hooks.apply_window_mode = [] { ++WindowToggles(); };
        WindowToggles() = 0;
        pause_close_requested = 0;
        settings_screen = SettingsScreen{};
        OpenSettings(SceneTitle);
        settings_screen.state = kSettingsMain;
        settings_screen.fade_alpha = 0;
    }
    void TearDown() override {
        // The hooks are put back so later tests do not call this fixture's recording functions.
        settings_hooks = kDefaultSettingsHooks;
        ShellSceneTest::TearDown();
    }
    // The window hook is a lambda with no captures, so it can only reach statics; the count lives
    // here and SetUp sets it back to 0.
    static int& WindowToggles() {
        static int n = 0;
        return n;
    }
    // One frame of the screen's input with these keys (and pad 1 bits) held.
    void Frame(std::initializer_list<int> keys = {}, unsigned pad_bits = 0) {
        Input(keys, pad_bits);
        // The state is read before each frame, so a frame that opens the key page sends the next
        // frame's input to KeyAssignInput.
        if (settings_screen.state == kSettingsKeys) KeyAssignInput();
        else SettingsInput();
        EndFrame();
    }
    // Presses a key for one frame and lets it go for two (a key held again right after its release
    // frame counts from 0, not as a new press).
    void Tap(int key) {
        Frame({key});
        Frame();
        Frame();
    }
    void TapPad(int slot) {
        // Slot n is bit n of pad 1, so TapPad(20) presses the pad's bit 20.
        Frame({}, 1u << slot);
        Frame();
        Frame();
    }
};

// Holding right steps on frame 1, and then every second frame from 18 to 40: 13 steps of one
// percent each, taking 30 to 43. Each step sets the highlight to 4, which then loses one each
// frame.
TEST_F(SettingsPage, HoldingRightOnTheMusicRowStepsOnceThenEverySecondFrameAfterSixteen) {
    settings_block.bgm_volume_percent = 30;
    std::vector<int> stepped;
    for (int frame = 1; frame <= 40; ++frame) {
        const int before = settings_block.bgm_volume_percent;
        Frame({kKeyRight});
        if (settings_block.bgm_volume_percent != before) stepped.push_back(frame);
    }
    const std::vector<int> expected{1, 18, 20, 22, 24, 26, 28, 30, 32, 34, 36, 38, 40};
    EXPECT_EQ(stepped, expected);
    EXPECT_EQ(settings_block.bgm_volume_percent, 43);
    EXPECT_EQ(settings_screen.highlight[kMusicUp], 4) << "set again by the last step";
    Frame();
    Frame();
    EXPECT_EQ(settings_screen.highlight[kMusicUp], 2) << "counted down each frame";
}

// At 100 a right press changes nothing and sets no highlight. With both directions held, neither
// one steps. Releasing a direction on the effects row plays sound 2 as a sample of the effect
// volume.
TEST_F(SettingsPage, VolumesStopAtTheirEndsAndTheOtherDirectionBlocks) {
    settings_block.bgm_volume_percent = 100;
    Frame({kKeyRight});
    EXPECT_EQ(settings_block.bgm_volume_percent, 100);
    EXPECT_EQ(settings_screen.highlight[kMusicUp], 0) << "no change, no highlight";
    Frame();
    Frame();
    Frame({kKeyLeft, kKeyRight});
    EXPECT_EQ(settings_block.bgm_volume_percent, 100) << "both held: neither steps";
    Frame();
    Frame();
    settings_screen.row = kRowEffects;
    settings_block.se_volume_percent = 0;
    Frame({kKeyLeft});
    EXPECT_EQ(settings_block.se_volume_percent, 0);
    scene_test::Sounds().clear();
    Frame();
    EXPECT_EQ(scene_test::Sounds(), std::vector<int>{2}) << "letting go of a direction on the effects row plays a sample";
}

// The message speed takes the values 1, 3 and 6: right steps toward 1 and left toward 6. The
// companion cycles 1, 0, 2 to the right and the other way to the left. Every case plays sound 2
// exactly once, even when the value stays the same.
TEST_F(SettingsPage, ValueRowsStepByTheirTables) {
    struct Case {
        const char* what;
        std::uint8_t row;
        std::uint8_t SettingsRecord::*field;
        std::uint8_t start;
        int key;
        std::uint8_t result;
    };
    const Case cases[] = {
        {"speed right 6 -> 3", kRowMessageSpeed, &SettingsRecord::message_speed, 6, kKeyRight, 3},
        {"speed right 3 -> 1", kRowMessageSpeed, &SettingsRecord::message_speed, 3, kKeyRight, 1},
        {"speed right at 1 stays", kRowMessageSpeed, &SettingsRecord::message_speed, 1, kKeyRight, 1},
        {"speed left 1 -> 3", kRowMessageSpeed, &SettingsRecord::message_speed, 1, kKeyLeft, 3},
        {"speed left 3 -> 6", kRowMessageSpeed, &SettingsRecord::message_speed, 3, kKeyLeft, 6},
        {"speed left at 6 stays", kRowMessageSpeed, &SettingsRecord::message_speed, 6, kKeyLeft, 6},
        // A stored speed the screen never writes steps from the speed it types at (0 and 2 fast, 4
        // normal, 5 and above slow).
        {"speed left 2 (fast) -> 3", kRowMessageSpeed, &SettingsRecord::message_speed, 2, kKeyLeft, 3},
        {"speed right 0 (fast) -> 1", kRowMessageSpeed, &SettingsRecord::message_speed, 0, kKeyRight, 1},
        {"speed left 4 (normal) -> 6", kRowMessageSpeed, &SettingsRecord::message_speed, 4, kKeyLeft, 6},
        {"speed right 5 (slow) -> 3", kRowMessageSpeed, &SettingsRecord::message_speed, 5, kKeyRight, 3},
        {"speed left 255 (slow) -> 6", kRowMessageSpeed, &SettingsRecord::message_speed, 255, kKeyLeft, 6},
        {"animation right", kRowAnimation, &SettingsRecord::skip_battle_animation, 0, kKeyRight, 1},
        {"animation left", kRowAnimation, &SettingsRecord::skip_battle_animation, 1, kKeyLeft, 0},
        {"companion right 1 -> 0", kRowCompanion, &SettingsRecord::profile_companion, 1, kKeyRight, 0},
        {"companion right 0 -> 2", kRowCompanion, &SettingsRecord::profile_companion, 0, kKeyRight, 2},
        {"companion right 2 -> 1", kRowCompanion, &SettingsRecord::profile_companion, 2, kKeyRight, 1},
        {"companion left 2 -> 0", kRowCompanion, &SettingsRecord::profile_companion, 2, kKeyLeft, 0},
        {"companion left 0 -> 1", kRowCompanion, &SettingsRecord::profile_companion, 0, kKeyLeft, 1},
        {"companion left 1 -> 2", kRowCompanion, &SettingsRecord::profile_companion, 1, kKeyLeft, 2},
        {"window lock on", kRowWindowLock, &SettingsRecord::window_lock, 0, kKeyRight, 1},
        {"window lock stays on", kRowWindowLock, &SettingsRecord::window_lock, 1, kKeyRight, 1},
        {"half drawing off", kRowHalfDrawing, &SettingsRecord::half_drawing, 1, kKeyLeft, 0},
    };
    for (const Case& c : cases) {
        settings_screen.row = c.row;
        // A pointer to member, so one table can set and read each row's field in the record.
        settings_block.*c.field = c.start;
        scene_test::Sounds().clear();
        Tap(c.key);
        EXPECT_EQ(settings_block.*c.field, c.result) << c.what;
        EXPECT_EQ(scene_test::Sounds(), std::vector<int>{2}) << c.what << ": the move sound, also at an end";
    }
}

// Up from row 0 wraps to 8, and down from 8 wraps to 0. Right reaches row 9 only from row 8. On
// row 9, up, down and right leave the row unchanged, and left returns to 8.
TEST_F(SettingsPage, RowsWrapAndTheDefaultsRowIsOnlyReachedFromTheLeaveRow) {
    settings_screen.row = kRowMusic;
    Tap(kKeyUp);
    EXPECT_EQ(settings_screen.row, kRowLeave) << "0 -> 8";
    Tap(kKeyDown);
    EXPECT_EQ(settings_screen.row, kRowMusic) << "8 -> 0";
    settings_screen.row = kRowHalfDrawing;
    Tap(kKeyRight);
    EXPECT_EQ(settings_screen.row, kRowHalfDrawing) << "right moves only from row 8";
    settings_screen.row = kRowLeave;
    Tap(kKeyRight);
    EXPECT_EQ(settings_screen.row, kRowDefaults);
    Tap(kKeyDown);
    Tap(kKeyUp);
    Tap(kKeyRight);
    EXPECT_EQ(settings_screen.row, kRowDefaults) << "on row 9 only left works";
    Tap(kKeyLeft);
    EXPECT_EQ(settings_screen.row, kRowLeave);
}

// Holding down moves on frame 1, then again on frames 32 and 48; nothing moves between frame 1 and
// frame 32.
TEST_F(SettingsPage, HoldingDownMovesAtOnceThenEverySixteenFramesAfterSixteen) {
    settings_screen.row = kRowMusic;
    std::vector<int> moved;
    for (int frame = 1; frame <= 48; ++frame) {
        const int before = settings_screen.row;
        Frame({kKeyDown});
        if (settings_screen.row != before) moved.push_back(frame);
    }
    EXPECT_EQ(moved, (std::vector<int>{1, 32, 48}));
}

// Confirming on the defaults row sets the music volume to 30 and the speed to 3, leaves the key
// slots as they were, and plays sound 4.
TEST_F(SettingsPage, RestoringTheDefaultsKeepsTheKeys) {
    settings_block.bgm_volume_percent = 90;
    settings_block.message_speed = 1;
    settings_block.keys.slot[5] = 20;
    settings_screen.row = kRowDefaults;
    Tap(kKeyZ);
    EXPECT_EQ(settings_block.bgm_volume_percent, 30);
    EXPECT_EQ(settings_block.message_speed, 3);
    EXPECT_EQ(settings_block.keys.slot[5], 20);
    EXPECT_EQ(scene_test::Sounds(), std::vector<int>{4});
}

// Opened before the opening, none of the three keys leaves. From the title, cancel and action 4
// both leave. From the field, action 12 and cancel both leave. Only action 4 and action 12 raise
// pause_close_requested, and every leave plays sound 4 and starts the fade-out.
TEST_F(SettingsPage, LeavingKeysDependOnWhereTheScreenWasOpened) {
    struct Case {
        const char* what;
        std::uint8_t return_scene;
        int key;
        bool leaves;
        bool closes_pause_menu;
    };
    const Case cases[] = {
        {"first run: cancel", SceneOpening, kKeyX, false, false},
        {"first run: action 12", SceneOpening, kKeySpace, false, false},
        {"first run: action 4", SceneOpening, kKeyS, false, false},
        {"title: cancel", SceneTitle, kKeyX, true, false},
        {"title: action 4", SceneTitle, kKeyS, true, true},
        {"field: action 12", SceneField, kKeySpace, true, true},
        {"field: cancel", SceneField, kKeyX, true, false},
    };
    for (const Case& c : cases) {
        settings_screen.return_scene = c.return_scene;
        settings_screen.state = kSettingsMain;
        // Every case starts on the same row, one past kRowPad, so only the return scene and the
        // key differ between cases.
        settings_screen.row = kRowPad + 1;
        pause_close_requested = 0;
        scene_test::Sounds().clear();
        Tap(c.key);
        EXPECT_EQ(settings_screen.state, c.leaves ? kSettingsFadeOut : kSettingsMain) << c.what;
        EXPECT_EQ(pause_close_requested, c.closes_pause_menu ? 1 : 0) << c.what;
        EXPECT_EQ(scene_test::Sounds(), c.leaves ? std::vector<int>{4} : std::vector<int>{}) << c.what;
    }
}

// The second tap, on the key page, must not reach the hook, so the count stays at 1.
TEST_F(SettingsPage, F11TogglesTheWindowOnlyOnTheMainPage) {
    Tap(kKeyF11);
    EXPECT_EQ(WindowToggles(), 1);
    settings_screen.state = kSettingsKeys;
    Tap(kKeyF11);
    EXPECT_EQ(WindowToggles(), 1);
}

// Confirming on the pad row opens the key page at entry 3. Each pad press assigns its bit to the
// current entry and moves on in the order listed. Slot 5 gets bit 21 from the second press, and
// slot 13 gets bit 28 from the ninth.
TEST_F(SettingsPage, TheKeyPageAssignsInItsOrderAndConfirmKeepsTheAssignment) {
    settings_screen.row = kRowPad;
    Tap(kKeyZ);
    ASSERT_EQ(settings_screen.state, kSettingsKeys);
    EXPECT_EQ(settings_screen.key_cursor, 3);
    std::vector<int> order{settings_screen.key_cursor};
    for (int n = 0; n < 9; ++n) {
        TapPad(20 + n);
        order.push_back(settings_screen.key_cursor);
    }
    EXPECT_EQ(order, (std::vector<int>{3, 5, 6, 4, 7, 8, 9, 12, 13, 14}));
    EXPECT_EQ(settings_screen.key_finished, 1);
    EXPECT_EQ(key_config.slot[5], 21);
    EXPECT_EQ(key_config.slot[13], 28);
    // Assignments go to key_config first; the stored block takes them only when the finished page
    // is confirmed.
    EXPECT_NE(settings_block.keys.slot[5], 21) << "not kept before the confirm";
    Tap(kKeyZ);
    EXPECT_EQ(settings_screen.state, kSettingsMain);
    EXPECT_EQ(settings_block.keys.slot[5], 21);
    EXPECT_EQ(settings_block.keys.slot[13], 28);
}

// Three assignments are made, and then Escape restores key_config byte for byte to its copy from
// before the page opened; sound 4 plays.
TEST_F(SettingsPage, EscapeAfterThreeAssignmentsUndoesAllThree) {
    const KeyConfig before = key_config;
    settings_screen.row = kRowPad;
    Tap(kKeyZ);
    TapPad(20);  // the directions
    TapPad(21);  // action 5
    TapPad(22);  // action 6
    ASSERT_EQ(settings_screen.key_cursor, 4);
    ASSERT_EQ(key_config.slot[6], 22);
    scene_test::Sounds().clear();
    Tap(kKeyEscape);
    EXPECT_EQ(settings_screen.state, kSettingsMain);
    EXPECT_EQ(std::memcmp(&key_config, &before, sizeof(KeyConfig)), 0);
    EXPECT_EQ(scene_test::Sounds(), std::vector<int>{4});
}

// When confirm and Escape fall in the same frame, the confirm is handled first, so the keys are
// kept in both places. The sounds follow the same order: 3, then 4.
TEST_F(SettingsPage, ConfirmAndEscapeInOneFrameOnTheFinishedPageKeepTheNewKeys) {
    settings_screen.row = kRowPad;
    Tap(kKeyZ);
    for (int n = 0; n < 9; ++n) TapPad(20 + n);
    ASSERT_EQ(settings_screen.key_finished, 1);
    scene_test::Sounds().clear();
    Frame({kKeyZ, kKeyEscape});
    EXPECT_EQ(settings_screen.state, kSettingsMain);
    EXPECT_EQ(settings_block.keys.slot[5], 21);
    EXPECT_EQ(key_config.slot[5], 21);
    EXPECT_EQ(scene_test::Sounds(), (std::vector<int>{3, 4}));
}

class SettingsLeave : public SettingsPage {
protected:
    // Runs the whole screen from its start until it hands back to its scene (at most 200 frames).
    void RunToLeave() {
        // The scene id is set to settings so the loop can detect the hand-over by its change.
        scene_id = SceneSettings;
        for (int i = 0; i < 200 && scene_id == SceneSettings; ++i) {
            int key = 0;
            if (settings_screen.state == kSettingsMain)
                key = settings_screen.row == kRowLeave ? kKeyZ : kKeyUp;
            // A key is pressed only on every third frame, so each press follows release frames and
            // counts as a new press. The loop presses up until the row is kRowLeave, and then
            // presses Z.
            if (key && i % 3 == 0) Input({key});
            else Input();
            SettingsScene();
            EndFrame();
        }
    }
};

// Leaving writes a record exactly sizeof(SettingsRecord) long, with the effects volume at byte 10.
// It marks the file as present, returns to the opening and releases the page's images.
TEST_F(SettingsLeave, LeavingWritesTheFileAndReturns) {
    settings_file_loaded = 0;
    OpenSettings(SceneOpening);
    settings_block.se_volume_percent = 77;
    RunToLeave();
    EXPECT_EQ(scene_id, SceneOpening);
    EXPECT_EQ(settings_file_loaded, 1);
    EXPECT_EQ(settings_screen.save_failed, 0);
    const auto bytes = app_test::ReadGameFile(kSettingsPath);
    ASSERT_EQ(bytes.size(), sizeof(SettingsRecord));
    EXPECT_EQ(bytes[10], 77);
    EXPECT_EQ(settings_screen.main_back, 0) << "the images are released";
}

TEST_F(SettingsLeave, AFileThatCannotBeWrittenIsReportedAndNotCountedAsPresent) {
    // A non-empty directory stands where the settings file should go, so writing it fails.
    std::filesystem::remove(Folder() + "/save/vornhal.cnf");
    std::filesystem::create_directories(Folder() + "/save/vornhal.cnf/blocked");
    settings_file_loaded = 0;
    OpenSettings(SceneOpening);
    RunToLeave();
    EXPECT_EQ(scene_id, SceneOpening) << "the game goes on";
    // The failed write leaves the file counted as absent and sets save_failed, yet the screen
    // still hands back to the opening.
    EXPECT_EQ(settings_file_loaded, 0);
    EXPECT_EQ(settings_screen.save_failed, 1);
}

}  // namespace
