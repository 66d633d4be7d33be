// Used by the scenario tests that run more than one game in a process: the main loop's and the scenes'
// records put back as a new process has them, before InitGlobals and StartUp.
#pragma once

#include <cstring>

#include "app/action_input.h"
#include "app/asset_queue.h"
#include "app/loading_screen.h"
#include "app/main_loop.h"
#include "app/main_loop_state.h"
#include "app/name_input.h"
#include "app/scenes.h"
#include "app/settings_screen.h"
#include "app/title_scene.h"
#include "data/doll_services.h"

namespace scenario {

inline void ForgetEarlierGame() {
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
}

}  // namespace scenario
