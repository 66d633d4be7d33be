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
#include "app/screenshot_writer.h"
#include "app/settings_screen.h"
#include "app/sound.h"
#include "app/title_scene.h"
#include "app/window.h"
#include "battle/replay.h"
#include "data/doll_services.h"
#include "effects/core/skill_gr_sheets.h"
#include "field/field_services.h"
#include "field/map_files.h"
#include "field/pause_menu.h"
#include "tests/app/app_start_values.h"
#include "tests/battle/battle_start_values.h"
#include "tests/field/field_start_values.h"
#include "tests/menus/menu_start_values.h"

namespace scenario {

inline void ForgetEarlierGame() {
    // The shell's records as a new process has them. Among them the frame pacing's window: the earlier
    // game's window start, on a virtual clock that starts at 0 again with each kit, would have the first
    // frame wait out the difference (8 seconds after the boot test), and the walk's battles, seeded from
    // the clock, differ. And the sounds of the earlier kit are gone with it: the loading scene loads every
    // one again, and the music starts from silence.
    app_start_values.PutBack();
    ClearAssetLoadQueue();
    talk_window = TalkWindow{};
    std::memset(DollIcons, 0, sizeof(DollIcons));
    // The pose sheets an earlier game loaded were its kit's images: kept, their handles would name other
    // images of the new kit, and a sheet marked loaded would not be loaded again (a battle after the menu
    // pages' walk drew its dolls from them).
    std::memset(DollSprites, 0, sizeof(DollSprites));
    std::memset(sprite_in_use, 0, sizeof(sprite_in_use));
    std::memset(sprite_release_pending, 0, sizeof(sprite_release_pending));
    // The earlier game's screenshot writer was waited for before its kit ended.
    screenshot_writer_thread = 0;
    // The note sheets of the skill effects stay loaded from the first battle on (a battle's end lets the
    // other sheets go, not these): an earlier kit's handles would name other images of the new one.
    for (int s = kSheetNote0; s <= kSheetNote3; ++s) {
        int* cells = SkillGrSheetHandles(s);
        const int count = SkillGrSheets[s].grid.cells > 0 ? SkillGrSheets[s].grid.cells : 1;
        for (int c = 0; c < count; ++c) cells[c] = 0;
    }
    // The battle's and the menus' records as a new process has them: the canvases the battle makes once
    // and keeps were the earlier kit's, and a menu opened by a test reads what no earlier game chose (the
    // doll menu's pick).
    CloseReplay();
    battle_start_values.PutBack();
    ResetHiddenBattleWork();
    menu_start_values.PutBack();
    // And the field's: no map is loaded yet (a battle started before the field runs stands on the first
    // location, not on the one of the map an earlier game ended on), and the player's step check, the
    // map's objects and lists, the camera's pans and the events an earlier game left would change what
    // the next one meets on its way.
    field_start_values.PutBack();
}

// Image handles of the field kept by an earlier kit of this process mean nothing to a new one: the
// field loads them afresh.
inline void ForgetFieldImages() {
    for (int* h : {&map_name_base, &petal_image, &snow_image, &sphere_image, &fog_image, &red_fog_image, &cloud_image,
                   &warp_image})
        *h = 0;
    std::memset(soul_cells, 0, sizeof(soul_cells));
    std::memset(wipe_images, 0, sizeof(wipe_images));
    std::memset(chip_set_images, 0, sizeof(chip_set_images));
    std::memset(step_effect_cells, 0, sizeof(step_effect_cells));
    std::memset(balloon_cells, 0, sizeof(balloon_cells));
    std::memset(boat_chips, 0, sizeof(boat_chips));
    std::memset(player_chips, 0, sizeof(player_chips));
    std::memset(object_chips, 0, sizeof(object_chips));
    std::memset(vehicle_chips, 0, sizeof(vehicle_chips));
    pause_images = PauseImages{};  // queued with the field's images
}

}  // namespace scenario
