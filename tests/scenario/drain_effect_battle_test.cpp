// The HP-drain animation in a sample wild battle through the real main loop: with battle animations
// switched off, a drain seed on the player's doll still plays the drain effect at the end of the turn,
// and the drained HP goes in the frame whose update call ends it.
#include <gtest/gtest.h>

#include <vector>

#include "battle/battle_frame.h"
#include "battle/battle_records.h"
#include "data/doll_records.h"
#include "effects/core/skill_gr.h"
#include "effects/drain/drain_1023.h"
#include "tests/scenario/sample_battle_run.h"

namespace {

std::vector<int> drain_results;  // each update call's result, in order

int LoggedDrainUpdate(int side) {
    const int result = SkillFx1023Update(side);
    drain_results.push_back(result);
    return result;
}

struct FrameSeen {
    int drain_calls;  // update calls made before this frame
    int player_hp;    // the drained doll's HP at the start of this frame
};

TEST(DrainEffectBattle, TheDrainPlaysWithAnimationsOffAndTheHpGoesWhenItEnds) {
    drain_results.clear();
    std::vector<FrameSeen> frames;
    bool seeded = false;
    SampleBattleOptions options;
    options.skip_animation = 1;
    options.keep_records = false;
    options.before_frame = [&](int phase) {
        if (phase == kPhaseCommand && !seeded) {
            seeded = true;
            battle_sides[0].doll.drain_seed = 1;
            SkillGrUpdateTable[kDrainSkillGr] = LoggedDrainUpdate;
        }
        // The wild doll must live through the player's skill to drain at the end of the turn.
        if (phase == kPhaseSkillFirst || phase == kPhaseSkillSecond) GetBattleDollParty(battle_sides[1].doll)->hp = 9999;
        if (seeded) frames.push_back({static_cast<int>(drain_results.size()), GetBattleDollParty(battle_sides[0].doll)->hp});
    };
    const SampleBattleRun run = RunSampleBattle(options);
    SkillGrUpdateTable[kDrainSkillGr] = SkillFx1023Update;
    ASSERT_TRUE(run.started);
    ASSERT_GE(drain_results.size(), 73u) << "the drain effect did not play to its end";
    for (int n = 0; n < 72; ++n) EXPECT_EQ(drain_results[n], 1) << "call " << n + 1;
    EXPECT_EQ(drain_results[72], 0);
    // The frame that makes the 73rd call starts with 73 - 1 calls made; the next one with 73.
    int last = -1;
    for (std::size_t f = 0; f < frames.size(); ++f)
        if (frames[f].drain_calls == 72) last = static_cast<int>(f);
    ASSERT_GE(last, 1);
    ASSERT_LT(last + 1, static_cast<int>(frames.size()));
    ASSERT_EQ(frames[last + 1].drain_calls, 73);
    const int first = [&] {
        for (std::size_t f = 0; f < frames.size(); ++f)
            if (frames[f].drain_calls == 1) return static_cast<int>(f);
        return -1;
    }();
    ASSERT_GE(first, 0);
    for (int f = first; f <= last; ++f) EXPECT_EQ(frames[f].player_hp, frames[first].player_hp) << "frame " << f;
    EXPECT_LT(frames[last + 1].player_hp, frames[last].player_hp) << "the HP goes in the frame the effect ends";
}

}  // namespace
