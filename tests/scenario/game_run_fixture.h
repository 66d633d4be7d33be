// The game run by the scenario tests: a temporary game folder over the sample data, the real start-up
// and main loop driven frame by frame with held keys, and screenshots into test-output/scenario.
#pragma once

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
#include "app/save_thread.h"
#include "app/talk_window.h"
#include "app/scenes.h"
#include "app/screenshot_writer.h"
#include "app/settings.h"
#include "app/settings_screen.h"
#include "app/title_scene.h"
#include "app/window.h"
#include "data/doll_services.h"
#include "data/player_state.h"
#include "data/save_file.h"
#include "field/event_script.h"
#include "field/field_services.h"
#include "field/field_cells.h"
#include "field/field_scene.h"
#include "field/gender_choice.h"
#include "field/map_files.h"
#include "field/pause_menu.h"
#include "field/player.h"
#include "kit/kit.h"
#include "kit/test.h"
#include "tests/scenario/fresh_game.h"

namespace scenario {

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
        options.record = record_;
        ASSERT_EQ(KitTestBegin(options), 0);
        KitTestSetPadCount(1);
        // A test writes its settings and saves with the game's own code before it starts the game, and
        // that code reads what an earlier game of this process left as well (the settings bytes no
        // default covers went into the next game's settings file).
        ForgetEarlierGame();
    }
    void TearDown() override {
        WaitScreenshotWriter();  // key P's pictures are written before the kit ends
        KitTestEnd();
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    void Start() {
        // Whatever an earlier game of this process left in the loop's and the scenes' records starts
        // afresh, as in a new process.
        ForgetEarlierGame();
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
        if (record_ != KitRecordMode::Off) KitRecorderTake();  // only the last frame's draws are kept
        if (KitPumpMessages() != 0) return false;
        ++frames_;
        return RunFrame() == 0;
    }
    // A key pressed for one frame and let go for two.
    // Notes the talk window's text into `said` when it shows one not noted yet, so that reading a
    // program on frame by frame collects what its talks said, in order.
    static void NoteTalk(std::string* said) {
        if (talk_window.state != kTalkIdle && said->find(talk_window.text) == std::string::npos)
            *said += talk_window.text + "\n";
    }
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

    // A new game just started from the title, played by keys from its opening (the name typed, the
    // gender chosen) to the pause menu's save, which must have been written (or, with `written` false,
    // must have been refused).
    void NewGameToItsFirstSave(bool written = true) {
        ASSERT_TRUE(RunUntil([] { return scene_id == SceneField && field_state == 3; }, 200));
        ASSERT_EQ(loaded_map_id, 23) << "a new game's first map";
        for (int i = 0; i < 60 && scene_id != SceneNameInput; ++i) Tap(kKeyZ);
        ASSERT_TRUE(RunUntil([] { return scene_id == SceneNameInput && name_input.state == kNameEditing; }, 120));
        TypeName("Rin");
        ASSERT_TRUE(RunUntil([] { return scene_id == SceneField; }, 60));
        ASSERT_TRUE(RunUntil([] { return gender_state == kGenderChoose; }, 300));
        Tap(kKeyZ);
        for (int i = 0; i < 100 && talk_window.state != kTalkQuestion; ++i) Tap(kKeyZ);
        ASSERT_EQ(talk_window.state, kTalkQuestion);
        Tap(kKeyZ);  // yes
        ASSERT_TRUE(RunUntil([] { return gender_state == kGenderDone; }, 120));
        for (int i = 0; i < 400 && event_running; ++i) Tap(kKeyZ);
        ASSERT_TRUE(RunUntil([] { return !event_running && !player_locked; }, 100));
        for (int i = 0; i < 30; ++i) Frame();

        Tap(kKeySpace);
        ASSERT_TRUE(RunUntil([] { return pause_state == kPauseMain; }, 60));
        for (int i = 0; i < 6 && pause_cursor != kPauseSave; ++i) Tap(kKeyRight);
        ASSERT_EQ(pause_cursor, kPauseSave);
        Tap(kKeyZ);
        ASSERT_TRUE(RunUntil([] { return pause_step == 1; }, 60));
        Tap(kKeyZ);
        ASSERT_TRUE(RunUntil([] { return pause_state == kPauseMain && !IsSaveThreadRunning(); }, 600));
        EXPECT_EQ(SaveWriteStatus(), written ? 0 : -1) << (written ? "the save was written" : "no save was written");
    }

    // A game saved on the road (map 2) with the player state `fill` leaves, written with the game's own
    // writer and continued from the title onto the field.
    void ContinueSavedOnTheRoad(const std::function<void()>& fill) { ContinueSavedAt(2, 2, 12, fill); }
    // The same, saved on `map` at cell (x, y).
    void ContinueSavedAt(int map, int x, int y, const std::function<void()>& fill) {
        LoadSettings();
        NewGameState();
        SetEventFlag(1, false);
        SetEventFlag(100, true);  // the opening has run
        player_state.map_id = static_cast<std::uint16_t>(map);
        player_state.player_x = static_cast<std::int16_t>(x);
        player_state.player_y = static_cast<std::int16_t>(y);
        fill();
        KitStartup();
        InitSaveHeader();
        PrepareSave(nullptr);
        ASSERT_EQ(SaveWriterThread(nullptr), 0);
        KitShutdown();
        Start();
        OpeningToTitleMenu();
        Tap(kKeyZ);
        ASSERT_TRUE(RunUntil([] { return scene_id == SceneField && field_state == 3; }, 120));
    }
    // In the name input: `text` typed, the typing ended with Enter and the name confirmed.
    void TypeName(const char* text) {
        KitTestTypeText(text);
        Frame();
        Frame();
        KitTestPressKey(kKeyEnter);
        Frame({kKeyEnter});
        for (int i = 0; i < 10; ++i) Frame();
        Tap(kKeyEnter);
    }
    // Party slots 0 to count - 1 hold level-20 dolls of species 1, 2, ...; the rest are empty.
    static void FillParty(int count, int level) {
        const DollCore empty = EmptyDollCore();
        for (int s = 0; s < 6; ++s) SetPartyDoll(s, &empty);
        for (int s = 0; s < count; ++s) {
            DollCore core;
            CreateDoll(static_cast<std::uint16_t>(s + 1), &core, 0, level);
            std::snprintf(core.nickname, sizeof(core.nickname), "DOLL%d", s);
            SetPartyDoll(s, &core);
        }
    }

    fs::path root_, shots_;
    int frames_ = 0;
    // Set before SetUp to have the frames rendered and recorded (Record: the draws of the last frame
    // stay for reading, and images keep their pixels).
    KitRecordMode record_ = KitRecordMode::Off;
};

// A game run on the field: the field's images of an earlier run in this process are forgotten first,
// and no map file handle outlives the kit.
class FieldGameRun : public GameRun {
protected:
    void SetUp() override {
        GameRun::SetUp();
        ForgetFieldImages();
    }
    void TearDown() override {
        ReleaseMapFile();
        GameRun::TearDown();
    }
    // The player stands free on the field: no program, map change or step under way.
    static bool Idle() {
        return scene_id == SceneField && field_state == 3 && !event_running && !player_locked &&
               !map_changing && field_player.action_frames == 0 && !IsPlayerBusy();
    }
    // Holds `key` until the player stands still on (x, y); when a townsperson stands in the way, lets go
    // for a while so that they walk on.
    void WalkTo(int key, float x, float y) {
        int still = 0;
        for (int f = 0; f < 1800 && !(field_player.cell.x == x && field_player.cell.y == y && Idle()); ++f) {
            const Vec2 was = field_player.cell;
            Frame({key});
            still = field_player.cell.x == was.x && field_player.cell.y == was.y ? still + 1 : 0;
            if (still > 40) {
                for (int i = 0; i < 60; ++i) Frame();
                still = 0;
            }
        }
        ASSERT_TRUE(field_player.cell.x == x && field_player.cell.y == y)
            << "stuck at (" << field_player.cell.x << ", " << field_player.cell.y << ") on the way to (" << x
            << ", " << y << "): scene " << int{scene_id} << ", program " << int{event_running} << ", locked "
            << int{player_locked} << ", talk " << int{talk_window.state};
    }
    // Talks read on (each confirmed once typed) until a question waits for its answer.
    void ReadToQuestion() {
        for (int f = 0; f < 300 && talk_window.state != kTalkQuestion; ++f) {
            if (talk_window.state == kTalkTyping && talk_window.last_step >= 2)
                Tap(kKeyZ);
            else
                Frame();
        }
        ASSERT_EQ(talk_window.state, kTalkQuestion) << "the question is asked";
        Frame();
    }
};

}  // namespace scenario
