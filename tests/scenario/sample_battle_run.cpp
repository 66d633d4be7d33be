// The sample wild battle of the end-to-end battle tests (see sample_battle_run.h).
#include "tests/scenario/sample_battle_run.h"

#include <cstdio>
#include <cstring>
#include <map>

#include "app/init_globals.h"
#include "app/main_loop.h"
#include "app/main_loop_state.h"
#include "app/scenes.h"
#include "app/settings.h"
#include "battle/battle_command.h"
#include "battle/battle_end.h"
#include "battle/battle_frame.h"
#include "battle/battle_records.h"
#include "battle/battle_setup.h"
#include "battle/command_phase.h"
#include "data/data_tables.h"
#include "data/doll_services.h"
#include "data/player_state.h"
#include "kit/kit.h"
#include "tests/scenario/fresh_game.h"
#include "tests/scenario/scenario_game.h"

namespace {

// The skill the player's doll will pick, captured once in the first command frame of a run; 0
// means not yet known, and each run resets it.
int player_skill = 0;

// Queues one frame of input that holds key_config.key_code[5] when `press` is set and no key
// otherwise. Returns false when the message pump reports nonzero or the frame returns nonzero,
// which ends the caller's loop.
bool StepFrame(bool press) {
    KitTestQueueInput(scenario::Keys(press ? std::initializer_list<int>{key_config.key_code[5]}
                                           : std::initializer_list<int>{}));
    if (KitPumpMessages() != 0) return false;
    return RunFrame() == 0;
}

// Compares the power of the four skill slots with a strict greater-than, so ties keep the lower
// slot: powers 40, 60, 60, 10 give slot 1.
int StrongestSlot(const BattleDoll& doll) {
    int best = 0;
    for (int k = 1; k < 4; ++k)
        if (GetSkillRecord(doll.skills[k]).power > GetSkillRecord(doll.skills[best]).power) best = k;
    return best;
}

}  // namespace

int SampleBattlePlayerSkill() { return player_skill; }

SampleBattleRun RunSampleBattle(const SampleBattleOptions& options) {
    SampleBattleRun run;
    player_skill = 0;
    scenario::GameFolder folder;
    // Without the data link nothing can start; the run comes back with `started` false and no
    // frames.
    if (!folder.linked()) return run;
    KitTestOptions kit;
    kit.game_folder = folder.path().c_str();
    kit.record = KitRecordMode::Record;
    if (KitTestBegin(kit) != 0) return run;
    scenario::ForgetEarlierGame();  // the battle's canvases of an earlier kit session too
    InitGlobals();
    if (StartUp() != 0) {
        KitTestEnd();
        return run;
    }
    // Idle frames, at most 2000, let the boot reach the settings or opening scene before the
    // animation setting is written.
    for (int frame = 0; frame < 2000 && scene_id != SceneSettings && scene_id != SceneOpening; ++frame)
        if (!StepFrame(false)) break;
    settings_block.skip_battle_animation = static_cast<std::uint8_t>(options.skip_animation);

    DollCore core = EmptyDollCore();
    // Seeding just before CreateDoll makes the party doll the same in every run.
    KitSeedRandom(7);
    CreateDoll(1, &core, 0, 40);
    SetPartyDoll(0, &core);
    SetWildBattleDoll(3, 0, 3);
    KitRecorderTake();  // the boot's draws are not the battle's
    StartBattle(kBattleWild, 0, SceneField, static_cast<std::int32_t>(options.seed));
    scene_id = SceneBattle;
    run.started = true;

    int menu_wait = 0;
    for (int frame = 0; frame < 6000 && scene_id == SceneBattle; ++frame) {
        const int phase = GetPhaseQueue()->phase[0];
        if (phase == kPhaseCommand && player_skill == 0)
            player_skill = battle_sides[0].doll.skills[StrongestSlot(battle_sides[0].doll)];
        // The raw bytes of both sides are copied once, in the first frame whose phase is at or
        // past the end of the turn.
        if (phase >= kPhaseEndOfTurn && run.sides_at_end.empty()) {
            run.sides_at_end.resize(sizeof(battle_sides));
            std::memcpy(run.sides_at_end.data(), battle_sides, sizeof(battle_sides));
        }
        // The hook runs after the skill is captured, so from the first command frame it can read
        // SampleBattlePlayerSkill.
        if (options.before_frame) options.before_frame(phase);
        // While the command sub-state is 2, the chosen slot is rewritten every frame so that the
        // strongest skill is always the one confirmed.
        if (phase == kPhaseCommand && command_state == 2) own_command.skill_slot = StrongestSlot(battle_sides[0].doll);
        // Only every second menu frame holds the key, so each press is followed by a release.
        const bool menu = phase == kPhaseCommand && (command_state == 1 || command_state == 2) && ++menu_wait % 2 == 0;
        const bool press = phase == kPhaseAfterBattle && after_battle_state == 10 && frame % 3 == 0;
        if (!StepFrame(menu || press)) break;
        SampleBattleFrame shown;
        shown.phase = phase;
        // The recorder is emptied every frame, even when records are not kept, so each frame's
        // records hold only that frame's draws.
        if (options.keep_records) shown.records = KitRecorderTake();
        else KitRecorderTake();
        run.frames.push_back(std::move(shown));
    }
    run.final_scene = scene_id;
    KitTestEnd();
    return run;
}

std::vector<std::string> DrawLogLines(const std::vector<SampleBattleFrame>& frames) {
    // Images are named by the order the log first uses them, not by the kit's handle numbers: a game
    // started earlier in the same process may have taken other numbers for the same images.
    std::map<int, int> names;
    // Handles of 0 or less pass through unchanged. emplace keeps the first number given, so
    // handles 57, 12, 57 become 1, 2, 1.
    auto name = [&names](int handle) {
        if (handle <= 0) return handle;
        return names.emplace(handle, static_cast<int>(names.size()) + 1).first->second;
    };
    std::vector<std::string> lines;
    char line[256];
    for (std::size_t f = 0; f < frames.size(); ++f) {
        for (const KitDrawRecord& r : frames[f].records) {
            // The aux field is renamed only for blend and text records; for every other operation
            // it is printed as a raw number.
            const bool aux_is_image = r.op == KitOp::Blend || r.op == KitOp::Text;
            std::snprintf(line, sizeof(line), "%zu p%d op%d t%d h%d a%d %.3f %.3f %.3f %.3f b%d/%d c%08x ", f,
                          frames[f].phase, static_cast<int>(r.op), name(r.target), name(r.handle),
                          aux_is_image ? name(r.aux) : r.aux, r.args[0], r.args[1], r.args[2], r.args[3], r.blend_mode,
                          r.blend_param, r.colour);
            lines.push_back(std::string(line) + r.text);
        }
    }
    return lines;
}
