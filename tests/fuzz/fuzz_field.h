// Shared by the field's fuzz targets: the game started over the build's sample data (its dat folder
// linked into the private game folder) and taken through boot onto the field of a new game, as the
// title's start takes it; then frames of the game's scenes with held keys and nothing drawn. Each
// target includes this once, after tests/fuzz/fuzz_game.h.
#pragma once

#include <cstring>
#include <memory>

#include "app/action_input.h"
#include "app/asset_queue.h"
#include "app/init_globals.h"
#include "app/main_loop.h"
#include "app/main_loop_state.h"
#include "app/save_thread.h"
#include "app/scenes.h"
#include "app/settings.h"
#include "app/title_scene.h"
#include "data/player_state.h"
#include "field/event_script.h"
#include "field/field_scene.h"
#include "field/map_files.h"
#include "kit/input.h"
#include "kit/test.h"
#include "kit/window.h"

namespace fuzz_field {

// Keys a byte of the input holds, one bit each.
inline KitFrameInput KeysOf(std::uint8_t bits) {
    static const int kKeys[8] = {kKeyZ, kKeyX, kKeyDown, kKeyLeft, kKeyRight, kKeyUp, kKeySpace, kKeyS};
    KitFrameInput in;
    in = KitFrameInput{};
    for (int& hat : in.pad_hat) hat = -1;
    for (int k = 0; k < 8; ++k)
        if (bits & (1u << k)) in.keys[kKeys[k]] = 1;
    return in;
}

// Set when the game took the exit of a refused map (it shut the kit down first); the run then stops
// and the next one starts the game again. The game's own exit would end the fuzzer.
inline bool& GameExited() {
    static bool exited = false;
    return exited;
}

// One frame of whatever scene runs, with these keys, nothing drawn; false once the game has exited.
inline bool Frame(std::uint8_t keys) {
    if (GameExited()) return false;
    KitTestSetInput(KeysOf(keys));
    KitPumpMessages();
    PollInput();
    draw_this_frame = 0;
    DispatchScene();
    RunAssetLoadQueue();
    loads_this_frame = 0;
    load_step_allowed = 1;
    KitTestStepFrame();
    return !GameExited();
}

inline std::unique_ptr<PlayerState>& StartState() {
    static std::unique_ptr<PlayerState> state;
    return state;
}

// Boot, then the title's start with no save: the field of a new game, its opening program run out
// with Z. The player state there is what every run starts from.
inline void BootOntoTheField() {
    InitGlobals();
    if (StartUp() != 0) std::abort();
    for (int i = 0; i < 2000 && scene_id != SceneOpening; ++i) Frame(0);
    if (scene_id != SceneOpening) std::abort();
    // The title's last step: the black frames before the field, then the start of play.
    scene_id = SceneTitle;
    title_screen.state = kTitleWait;
    title_screen.wait_counter = 30;
    for (int i = 0; i < 600 && !(scene_id == SceneField && field_state == kFieldRunning); ++i) Frame(0);
    if (scene_id != SceneField) std::abort();
    for (int i = 0; i < 3000 && (event_running || scene_id != SceneField); ++i) Frame(i % 3 == 0 ? 1 : 0);
    StartState() = std::make_unique<PlayerState>();
    std::memcpy(StartState().get(), &player_state, sizeof(PlayerState));
}

inline void StartOnTheField() {
    const std::string dat = std::string(VORNHAL_FUZZ_DATA) + "/dat";
    if (symlink(dat.c_str(), (fuzz_game::Folder() + "/dat").c_str()) != 0) std::abort();
    map_error_exit = [](int) { GameExited() = true; };
    LoadSettings();  // a settings file: boot goes on to the opening
    BootOntoTheField();
}

// Before each input: the start's player state and the field scene again (an earlier input may have
// left for a battle or a menu, or ended the game). The field's map and objects stay as it left them,
// unless the game exited: then it boots again onto a new game's field.
inline void BackOnTheField() {
    if (GameExited()) {
        GameExited() = false;
        BootOntoTheField();
    }
    std::memcpy(&player_state, StartState().get(), sizeof(PlayerState));
    quit_requested = 0;
    input_disabled = 0;
    if (scene_id != SceneField) scene_id = SceneField;
}

// After each input: a save the input started (the pause menu's, an event's) is waited for, so that no
// writer runs on into the next input or past the fuzzer's own exit after the last one.
inline void EndOfInput() { WaitSaveThread(); }

}  // namespace fuzz_field
