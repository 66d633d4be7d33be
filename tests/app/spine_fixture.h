// Shared fixtures of the spine's tests (main loop, scenes, window, start values): a headless kit in a
// temporary game folder and every global of the main loop, the scenes and the window back at its start
// value, so each test begins from the program's state before start-up.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/action_input.h"
#include "app/asset_queue.h"
#include "app/loading_screen.h"
#include "app/main_loop_state.h"
#include "app/save_thread.h"
#include "app/scenes.h"
#include "app/screenshot_writer.h"
#include "app/settings.h"
#include "app/window.h"
#include "app_test_support.h"
#include "data/doll_services.h"
#include "data/player_state.h"
#include "data/save_file.h"
#include "kit/kit.h"
#include "kit/test.h"
#include "tools/mkdata/dataset.h"

namespace spine_test {

// Every global the spine owns or reads back to its start value.
inline void ResetSpineGlobals() {
    frame_count = 0;
    draw_this_frame = 1;
    half_drawing = 0;
    quit_requested = 0;
    fps_window_start_ms = 0;
    fps_window_frame = 0;
    measured_fps = 0.0;
    frame_start_ms = 0;
    loads_this_frame = 0;
    load_step_allowed = 1;
    load_budget_spent = 0;
    scene_id = SceneBoot;
    menu_canvas = menu_half_canvas = screen_work = 0;
    std::memset(common_graphics, 0, sizeof(common_graphics));
    std::memset(DollIcons, 0, sizeof(DollIcons));
    loading_screen = LoadingScreen{};
    game_buffer = 0;
    window_lock = 0;
    window_fit_pending = 1;
    window_limit_width = window_limit_height = 0.0f;
    mouse_press[0] = mouse_press[1] = MousePressState{};
    last_title_fps = 0.0;
    title_fps_taken = 0;
    screenshot_pending = 0;
    screenshot_writer_thread = 0;  // a handle of an ended kit is no handle now
    screenshot_write_function = WriteScreenshot;
    screenshot_failure_logged = false;
    input_disabled = 0;
    std::memset(key_hold, 0, sizeof(key_hold));
    save_thread = 0;
    save_writer_function = SaveWriterThread;
    player_state.play_frames = 0;
    ClearAssetLoadQueue();
    std::memset(&settings_block, 0, sizeof(settings_block));
    settings_block.window_width = 960.0f;
    settings_block.window_height = 720.0f;
    settings_block.windowed = 1;
    settings_file_loaded = 0;
}

// A headless kit over a temporary game folder; the spine's globals at their start values.
class SpineTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSpineGlobals();
        options_.game_folder = folder_.path().c_str();
        options_.record = KitRecordMode::RecordOnly;
        Customize(options_);
        ASSERT_EQ(KitTestBegin(options_), 0);
    }
    void TearDown() override {
        WaitScreenshotWriter();  // the pictures a test took are written before its kit ends
        KitTestEnd();
        ResetSpineGlobals();
    }
    virtual void Customize(KitTestOptions&) {}

    // The kit started with the game buffer and the shared canvases, as start-up leaves them.
    void StartKitWithScreens() {
        ASSERT_EQ(KitStartup(), 0);
        ASSERT_EQ(CreateGameBuffer(), 0);
        CreateMenuScreens();
    }

    void WriteFile(const char* game_path, const std::vector<unsigned char>& bytes) {
        std::string folder(game_path);
        // Creates the folders of the path one by one.
        for (std::size_t at = folder.find('\\'); at != std::string::npos; at = folder.find('\\', at + 1))
            KitCreateDirectory(folder.substr(0, at).c_str());
        app_test::WriteGameFile(game_path, bytes.data(), bytes.size());
    }

    // The sample data generator's files, written loose into the game folder.
    void WriteDataSet(const mkdata::DataSet& set) {
        for (const auto& [path, bytes] : set.Files()) WriteFile(path.c_str(), bytes);
    }

    static std::vector<KitDrawRecord> RecordsOf(const std::vector<KitDrawRecord>& all, KitOp op) {
        std::vector<KitDrawRecord> out;
        for (const KitDrawRecord& r : all)
            if (r.op == op) out.push_back(r);
        return out;
    }

    app_test::TempFolder folder_;
    KitTestOptions options_;
};

}  // namespace spine_test
