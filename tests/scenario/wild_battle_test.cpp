// A wild battle through the real main loop over the sample data: the game boots, a battle is started the
// way the field's events start one, and it runs frame by frame through loading, the fade-in, the start
// message, the send-out, one turn, the result and the rewards, the fade-out and the release, back to
// the field. The frames of the fixed phases are checked against the battle's rules.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ftw.h>
#include <string>
#include <utility>
#include <vector>

#include "app/action_input.h"
#include "app/asset_queue.h"
#include "app/init_globals.h"
#include "app/loading_screen.h"
#include "app/main_loop.h"
#include "app/main_loop_state.h"
#include "app/message_window.h"
#include "app/scenes.h"
#include "app/settings.h"
#include "battle/battle_end.h"
#include "battle/battle_frame.h"
#include "battle/battle_graphics.h"
#include "battle/battle_setup.h"
#include "battle/battle_command.h"
#include "battle/command_phase.h"
#include "battle/battle_records.h"
#include "data/data_tables.h"
#include "data/doll_services.h"
#include "data/player_state.h"
#include "kit/kit.h"
#include "kit/test.h"
#include "tests/scenario/fresh_game.h"
#include "tests/scenario/scenario_game.h"

namespace {

using scenario::GameFolder;
using scenario::Keys;

// Consecutive frames spent in each phase, in order.
using PhaseRuns = std::vector<std::pair<int, int>>;

TEST(Scenario, WildBattleFromStartToTheFieldAgain) {
    GameFolder folder;
    ASSERT_TRUE(folder.linked());
    KitTestOptions options;
    options.game_folder = folder.path().c_str();
    ASSERT_EQ(KitTestBegin(options), 0);
    scenario::ForgetEarlierGame();  // what an earlier game of this process left
    InitGlobals();
    ASSERT_EQ(StartUp(), 0);

    // Boot until the common images and sounds are in (the first scene after the loading screen).
    int frame = 0;
    for (; frame < 2000 && scene_id != SceneSettings && scene_id != SceneOpening; ++frame) {
        KitTestQueueInput(Keys({}));
        ASSERT_EQ(KitPumpMessages(), 0);
        ASSERT_EQ(RunFrame(), 0);
    }
    ASSERT_TRUE(scene_id == SceneSettings || scene_id == SceneOpening);

    // A known party: a level 40 ミルファ; the wild doll: a level 3 ヒノメ.
    DollCore core = EmptyDollCore();
    KitSeedRandom(7);
    CreateDoll(1, &core, 0, 40);
    SetPartyDoll(0, &core);
    const std::uint32_t exp_before = core.exp;
    SetWildBattleDoll(3, 0, 3);
    StartBattle(kBattleWild, 0, SceneField, 20261212);
    scene_id = SceneBattle;

    PhaseRuns runs;
    int after_battle_wait = 0;
    int menu_wait = 0;
    for (; frame < 6000 && scene_id == SceneBattle; ++frame) {
        const int phase = GetPhaseQueue()->phase[0];
        if (runs.empty() || runs.back().first != phase) runs.push_back({phase, 0});
        runs.back().second += 1;
        // The result screen waits for a press once the points are counted in.
        const bool press = phase == kPhaseAfterBattle && after_battle_state == 10 && ++after_battle_wait % 3 == 0;
        // The player picks "skill" and then the strongest of its skills (the cursor is put on it).
        if (phase == kPhaseCommand && command_state == 2) {
            const BattleDoll& own = battle_sides[0].doll;
            int best = 0;
            for (int k = 1; k < 4; ++k)
                if (GetSkillRecord(own.skills[k]).power > GetSkillRecord(own.skills[best]).power) best = k;
            own_command.skill_slot = best;
        }
        const bool menu = phase == kPhaseCommand && (command_state == 1 || command_state == 2) && ++menu_wait % 2 == 0;
        KitTestQueueInput(press || menu ? Keys({key_config.key_code[5]}) : Keys({}));
        ASSERT_EQ(KitPumpMessages(), 0);
        ASSERT_EQ(RunFrame(), 0);
    }
    std::string seen;
    for (const auto& r : runs) seen += std::to_string(r.first) + "x" + std::to_string(r.second) + " ";
    ASSERT_EQ(scene_id, SceneField) << "the battle hands back to the field; phases " << seen
                                    << "after-battle step " << after_battle_state;

    std::vector<int> phases;
    for (const auto& r : runs) phases.push_back(r.first);
    // Loading, begin, fade-in, start message, send-out, turn start, command, then the turn the command
    // queued (escape, items, switch, send-out, switch, send-out, the player's skill use knocks the wild
    // doll out), result, rewards, leaving, fade-out, release, return.
    const std::vector<int> expected = {0, 2, 1, 3, 4, 5, 6, 7, 8, 9, 10, 4, 11, 4, 12, 15, 16, 17, 1, 18, 19};
    ASSERT_EQ(phases, expected);
    auto frames_of = [&](std::size_t i) { return runs[i].second; };
    EXPECT_GE(frames_of(0), 1) << "loading lasts until the queue is empty";
    EXPECT_EQ(frames_of(1), 1) << "battle begin";
    EXPECT_EQ(frames_of(2), 11) << "fade-in: 255 down by 24";
    EXPECT_EQ(frames_of(3), 22 + 91) << "wipe to 1024 by 48, then 90 frames held";
    EXPECT_GT(frames_of(4), MessageWaitFrames()) << "the opening send-out holds its message, then the entry";
    for (std::size_t i = 5; i <= 13; ++i) {
        if (i != 6) {
            EXPECT_EQ(frames_of(i), 1) << "phase " << runs[i].first;
        }
    }
    EXPECT_GT(frames_of(6), 2) << "the command waits for the player's two choices";
    EXPECT_GT(frames_of(14), 1) << "the skill use types and holds its messages";
    EXPECT_EQ(frames_of(15), 30) << "result: 30 frames, no message in a wild battle";
    EXPECT_GE(frames_of(16), 1 + 11 + 11 + 31 + 1) << "rewards: fade in, fade out, 30 frames, counting";
    EXPECT_EQ(frames_of(17), 1) << "leave";
    EXPECT_EQ(frames_of(18), 22) << "fade-out: 0 up by 12";
    EXPECT_GE(frames_of(19), 1) << "release waits for the music";
    EXPECT_EQ(frames_of(20), 1) << "return";

    EXPECT_EQ(battle_outcome, 1);
    DollCore after;
    GetPartyDollCore(0, &after);
    EXPECT_EQ(after.exp, exp_before + static_cast<std::uint32_t>(result_exp_gain[0]));
    EXPECT_GT(result_exp_gain[0], 0);
    EXPECT_EQ(battle_graphics.images[kImgShadow], 0) << "released";
    EXPECT_EQ(font16B, 0);

    KitTestRequestQuit();
    EXPECT_NE(KitPumpMessages(), 0);
    ExitSequence();
    KitTestEnd();
}

}  // namespace
