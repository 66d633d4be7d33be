// CaptureSkillEffect (see capture_skill_effect.h): the wild battle of the scenario tests, the chosen
// side's skills replaced by the skill, and a counting update in front of the effect's own.
#include "tests/scenario/capture_skill_effect.h"

#include <algorithm>
#include <filesystem>

#include "app/init_globals.h"
#include "app/main_loop.h"
#include "app/main_loop_state.h"
#include "app/scenes.h"
#include "app/settings.h"
#include "app/sound.h"
#include "app/window.h"
#include "battle/battle_command.h"
#include "battle/battle_frame.h"
#include "battle/battle_graphics.h"
#include "battle/battle_records.h"
#include "battle/battle_setup.h"
#include "battle/command_phase.h"
#include "data/data_tables.h"
#include "data/doll_services.h"
#include "data/player_state.h"
#include "effects/core/skill_gr.h"
#include "effects/core/skill_gr_sheets.h"
#include "kit/kit.h"
#include "kit/test.h"
#include "tests/scenario/fresh_game.h"
#include "tests/scenario/scenario_game.h"

namespace {

namespace fs = std::filesystem;

// The effect's own update and the calls made of it through the counting update.
SkillGrUpdateFn counted_update = nullptr;
int counted_calls = 0;

int CountingUpdate(int side) {
    ++counted_calls;
    return counted_update(side);
}

// Runs one main-loop frame with no key, or the decision key held.
bool RunOneFrame(bool press) {
    KitTestQueueInput(scenario::Keys(press ? std::initializer_list<int>{key_config.key_code[5]}
                                           : std::initializer_list<int>{}));
    if (KitPumpMessages() != 0) return false;
    return RunFrame() == 0;
}

}  // namespace

CapturedSkillEffect CaptureSkillEffect(int skill, int side, const std::vector<int>& calls,
                                       const CaptureOptions& capture) {
    const SkillGrRow* test_row = capture.test_row;
    CapturedSkillEffect result;
    if (skill < 1 || skill >= kSkillGrIds || (side != 0 && side != 1)) return result;
    scenario::GameFolder folder;
    if (!folder.linked()) return result;
    KitTestOptions options;
    options.game_folder = folder.path().c_str();
    if (KitTestBegin(options) != 0) return result;
    // Whatever an earlier game of this process left behind starts afresh, as in a new process; the
    // battle's canvases too, which the battle makes once and keeps.
    scenario::ForgetEarlierGame();
    InitGlobals();
    if (StartUp() != 0) {
        KitTestEnd();
        return result;
    }
    if (test_row && test_row->id == skill) {
        if (test_row->update) SkillGrUpdateTable[skill] = test_row->update;
        if (test_row->draw_back) SkillGrDrawBackTable[skill] = test_row->draw_back;
        if (test_row->draw_front) SkillGrDrawFrontTable[skill] = test_row->draw_front;
    }
    settings_block.skip_battle_animation = 0;
    for (int frame = 0; frame < 2000 && scene_id != SceneSettings && scene_id != SceneOpening; ++frame)
        if (!RunOneFrame(false)) break;

    // The acting side is the stronger one, so that it moves first and the battle lasts into its turn.
    DollCore core = EmptyDollCore();
    KitSeedRandom(7);
    CreateDoll(static_cast<std::uint16_t>(capture.player_species), &core, 0, side == 0 ? 40 : 5);
    SetPartyDoll(0, &core);
    SetWildBattleDoll(side == 0 ? 3 : 40, 0, static_cast<std::uint16_t>(capture.wild_species));
    StartBattle(kBattleWild, 0, SceneField, 20261212);
    scene_id = SceneBattle;

    counted_update = SkillGrUpdateTable[skill];
    counted_calls = 0;
    SkillGrUpdateTable[skill] = CountingUpdate;
    const fs::path out = fs::path(VORNHAL_TEST_BUILD_DIR) / "effect_frames";
    fs::create_directories(out);

    DollSpecies* species = GetSpeciesTable();
    std::uint16_t sized_species = 0;
    std::uint8_t saved_size[sizeof(DollSpecies::forms) / sizeof(DollForm)] = {};
    bool armed = false;
    int menu_wait = 0;
    int last_calls = 0;
    int frames_after_end = 0;
    // Writes the game buffer as `name` into the frames folder and lists it.
    const auto save_frame = [&](const std::string& name) {
        KitSetDrawTarget(game_buffer);
        if (KitSaveTargetPng(0, 0, kGameWidth, kGameHeight, name.c_str(), 6) != 0) return;
        std::error_code ec;
        fs::copy_file(fs::path(folder.path()) / name, out / name, fs::copy_options::overwrite_existing, ec);
        if (!ec) result.files.push_back((out / name).string());
    };
    for (int frame = 0; frame < 6000 && scene_id == SceneBattle; ++frame) {
        const int phase = GetPhaseQueue()->phase[0];
        if (armed && phase >= kPhaseEndOfTurn) break;  // the turn's skill uses are over
        if (!armed && phase == kPhaseCommand) {
            BattleDoll& user = battle_sides[side].doll;
            for (int k = 0; k < 4; ++k) {
                user.skills[k] = static_cast<std::uint16_t>(skill);
                user.sp[k] = 10;
            }
            // The target's sprite size, through its species' forms (put back at the end).
            sized_species = battle_sides[1 - side].doll.display_species;
            if (sized_species < 512) {
                int f = 0;
                for (DollForm& form : species[sized_species].forms) {
                    saved_size[f++] = form.sprite_size;
                    form.sprite_size = static_cast<std::uint8_t>(std::clamp(capture.target_size, 1, 3));
                }
            }
            armed = true;
        }
        if (phase == kPhaseCommand && command_state == 2) own_command.skill_slot = 0;
        const bool menu = phase == kPhaseCommand && (command_state == 1 || command_state == 2) && ++menu_wait % 2 == 0;
        if (!RunOneFrame(menu)) break;
        if (counted_calls != last_calls) {
            last_calls = counted_calls;
            if (std::find(calls.begin(), calls.end(), counted_calls) != calls.end() && draw_this_frame)
                save_frame(std::to_string(skill) + "_" + std::to_string(side) + "_" + std::to_string(counted_calls) +
                           ".png");
        } else if (counted_calls > 0 && skill_gr_work.current_skill == 0) {
            // The effect has ended; what it left is shown `after_end` frames later.
            if (++frames_after_end < capture.after_end) continue;
            if (capture.after_end > 0) save_frame(std::to_string(skill) + "_" + std::to_string(side) + "_end.png");
            break;
        }
    }
    result.effect_calls = counted_calls;
    if (armed && sized_species < 512) {
        int f = 0;
        for (DollForm& form : species[sized_species].forms) form.sprite_size = saved_size[f++];
    }
    SkillGrUpdateTable[skill] = counted_update;
    // The battle is left before its end: its images, fonts, effect sheets and doll sprites go as its last
    // phase lets them go (the music counted as faded out), so a later capture loads them afresh.
    bgm_fade = 0.0f;
    ReleaseBattleGraphics();
    SweepDollSprites();
    KitTestEnd();
    return result;
}
