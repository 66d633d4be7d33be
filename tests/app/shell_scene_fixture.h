// Shared fixture of the shell scenes' tests (talk window, settings screen, opening and title, name
// input): a headless kit over a temporary game folder, the shell's canvases and fonts, and frames driven
// with injected keys through the game's own input polling.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/action_input.h"
#include "app/asset_queue.h"
#include "app/main_loop_state.h"
#include "app/message_window.h"
#include "app/scenes.h"
#include "app/settings.h"
#include "app/window.h"
#include "app_test_support.h"
#include "data/data_files.h"
#include "data/player_state.h"
#include "kit/kit.h"
#include "kit/test.h"

namespace scene_test {

// Sounds a scene asked for, in order; the scenes' hooks point here in tests.
inline std::vector<int>& Sounds() {
    static std::vector<int> sounds;
    return sounds;
}
inline void RecordSound(int id) { Sounds().push_back(id); }

class ShellSceneTest : public ::testing::Test {
protected:
    // with_sample_data: the game folder's dat is the generated sample data set; otherwise an empty
    // dat folder the test fills with loose files.
    void StartKit(bool with_sample_data, KitRecordMode mode = KitRecordMode::RecordOnly) {
        ASSERT_FALSE(folder_.path().empty());
        const std::filesystem::path root(folder_.path());
        if (with_sample_data)
            std::filesystem::create_directory_symlink(std::filesystem::path(VORNHAL_TEST_BUILD_DIR) / "dat", root / "dat");
        else
            std::filesystem::create_directories(root / "dat");
        KitTestOptions options;
        options.game_folder = folder_.path().c_str();
        options.record = mode;
        ASSERT_EQ(KitTestBegin(options), 0);
        UseGameArchives();  // the sample data's folders are archives
        ASSERT_EQ(KitStartup(), 0);
        started_ = true;
        message_window = MessageWindow{};
        CreateFonts();
        ASSERT_EQ(CreateGameBuffer(), 0);
        CreateMenuScreens();
        ClearAssetLoadQueue();
        load_step_allowed = 1;
        loads_this_frame = 0;
        load_budget_spent = 0;
        std::memset(common_graphics, 0, sizeof(common_graphics));
        std::memset(key_hold, 0, sizeof(key_hold));
        std::memset(pad_hold, 0, sizeof(pad_hold));
        SetDefaultKeyConfig(&key_config);
        input_disabled = 0;
        draw_this_frame = 1;
        settings_notice_pending = 0;  // only a settings file read in this test has anything to tell
        Sounds().clear();
        KitSetDrawTarget(game_buffer);
    }
    void TearDown() override {
        if (started_) KitTestEnd();
    }

    // One frame's input: these kit keys held (and the pad bits of pad 1), polled as the main loop does.
    void Input(std::initializer_list<int> keys = {}, unsigned pad_bits = 0) {
        KitFrameInput in = app_test::NoInput();
        for (int k : keys) in.keys[k & 255] = 1;
        in.pad_bits[0] = pad_bits;
        KitTestSetInput(in);
        KitPumpMessages();
        PollInput();
    }
    // The end of a frame: the queued loads are issued and the clock moves on.
    void EndFrame() {
        frame_start_ms = KitMilliseconds();
        load_budget_spent = 0;
        load_step_allowed = 1;
        RunAssetLoadQueue();
        loads_this_frame = 0;
        KitTestStepFrame();
    }
    // Writes a loose game file, making its folders.
    void WriteFile(const std::string& game_path, const std::string& bytes) {
        std::string disk = folder_.path() + "/";
        for (char c : game_path) disk += c == '\\' ? '/' : c;
        std::filesystem::create_directories(std::filesystem::path(disk).parent_path());
        app_test::WriteGameFile(game_path.c_str(), bytes.data(), bytes.size());
    }
    const std::string& Folder() const { return folder_.path(); }

private:
    app_test::TempFolder folder_;
    bool started_ = false;
};

}  // namespace scene_test
