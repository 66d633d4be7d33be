// The whole game headless from boot: the real start-up and main loop over the generated sample data,
// through the loading screen, the first-run settings screen, the opening and the title into the field,
// with a screenshot on the loading screen; then the window is closed and the settings file is written.
// A second start finds that file and goes from the loading screen straight to the opening.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ftw.h>
#include <string>
#include <vector>

#include "app/action_input.h"
#include "app/asset_queue.h"
#include "app/init_globals.h"
#include "app/loading_screen.h"
#include "app/main_loop.h"
#include "app/main_loop_state.h"
#include "app/scenes.h"
#include "app/settings.h"
#include "app/name_input.h"
#include "app/settings_screen.h"
#include "app/talk_window.h"
#include "app/title_scene.h"
#include "data/doll_services.h"
#include "data/player_state.h"
#include "kit/kit.h"
#include "kit/test.h"
#include "tests/scenario/fresh_game.h"
#include "tests/scenario/scenario_game.h"

namespace {

using scenario::GameFolder;
using scenario::Keys;

struct PlayRecord {
    std::vector<std::uint8_t> scenes;  // scene_id after each frame
    std::vector<int> frames_in;        // frames spent in each entry of `scenes` (consecutive runs)
};

// Starts the game and runs `frames` frames of the real loop; `input(frame)` gives each frame's keys.
// The window is then closed and the exit sequence runs.
template <class Input>
PlayRecord PlayFrames(const std::string& folder, int frames, Input input) {
    PlayRecord run;
    scenario::ForgetEarlierGame();  // the program's records as they are before main runs
    KitTestOptions options;
    options.game_folder = folder.c_str();
    EXPECT_EQ(KitTestBegin(options), 0);
    InitGlobals();
    EXPECT_EQ(StartUp(), 0);
    for (int frame = 0; frame < frames; ++frame) {
        KitTestQueueInput(input(frame));
        if (KitPumpMessages() != 0 || RunFrame() != 0) break;
        if (run.scenes.empty() || run.scenes.back() != scene_id) {
            run.scenes.push_back(scene_id);
            run.frames_in.push_back(0);
        }
        run.frames_in.back() += 1;
    }
    KitTestRequestQuit();
    EXPECT_NE(KitPumpMessages(), 0);
    ExitSequence();
    KitTestEnd();
    return run;
}

TEST(Scenario, BootThroughLoadingSettingsOpeningAndTitleIntoTheField) {
    GameFolder folder;
    ASSERT_TRUE(folder.linked());
    int title_frames = 0;
    const PlayRecord first = PlayFrames(folder.path(), 700, [&](int frame) {
        if (frame == 100) return Keys({kKeyP});  // a screenshot of the loading screen
        const int confirm = key_config.key_code[5];
        const bool tap = frame % 3 == 0;         // a key pressed, then let go for two frames
        if (scene_id == SceneSettings && settings_screen.state == kSettingsMain && tap)
            return Keys({settings_screen.row == kRowLeave ? confirm : kKeyUp});  // up to "leave", confirm
        if (scene_id == SceneOpening && opening_state == 1 && tap) return Keys({confirm});  // skip
        if (scene_id == SceneTitle && title_screen.state == kTitleMenu && ++title_frames == 10)
            return Keys({confirm});  // start
        if (scene_id == SceneField && tap) return Keys({confirm});  // the opening's talk read on
        return Keys({});
    });
    const std::vector<std::uint8_t> expected = {SceneLoadCommon, SceneLoadTitle, SceneLoadDone,
                                                SceneSettings,   SceneOpening,   SceneTitle,
                                                SceneField,      SceneNameInput};  // the opening asks the name
    EXPECT_EQ(first.scenes, expected);
    ASSERT_EQ(first.frames_in.size(), expected.size());
    EXPECT_EQ(first.frames_in[0], 1) << "every boot load issued in the first frame";
    EXPECT_GE(first.frames_in[1], 180) << "the loading screen stays at least three seconds";
    EXPECT_EQ(first.frames_in[2], 15) << "the fade-out";
    EXPECT_EQ(title_frames, 10) << "the title's menu waited for confirm";
    EXPECT_GE(first.frames_in[5], 10 + 30) << "the menu, then the fade-out and 30 black frames";
    EXPECT_GT(first.frames_in[6], 32) << "the opening fades in and talks before it asks the name";

    const std::string settings = folder.path() + "/save/vornhal.cnf";
    struct stat st {};
    ASSERT_EQ(stat(settings.c_str(), &st), 0) << "the exit wrote the settings";
    EXPECT_EQ(st.st_size, 461);
    const std::string shot = folder.path() + "/save/screenshots/vornhal_ss000.png";
    ASSERT_EQ(stat(shot.c_str(), &st), 0) << "key P took a screenshot";
    EXPECT_GT(st.st_size, 1000);
    std::FILE* f = std::fopen(shot.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    unsigned char head[24] = {};
    ASSERT_EQ(std::fread(head, 1, sizeof(head), f), sizeof(head));
    std::fclose(f);
    EXPECT_EQ(std::memcmp(head + 1, "PNG", 3), 0);
    const unsigned width = head[16] << 24 | head[17] << 16 | head[18] << 8 | head[19];
    const unsigned height = head[20] << 24 | head[21] << 16 | head[22] << 8 | head[23];
    EXPECT_EQ(width, 960u);
    EXPECT_EQ(height, 720u);

    // Second start: the settings file exists, so the loading screen hands over to the opening, which
    // plays to its end.
    const PlayRecord second = PlayFrames(folder.path(), 500, [](int) { return Keys({}); });
    const std::vector<std::uint8_t> expected_second = {SceneLoadCommon, SceneLoadTitle, SceneLoadDone,
                                                       SceneOpening, SceneTitle};
    EXPECT_EQ(second.scenes, expected_second);
}

}  // namespace
