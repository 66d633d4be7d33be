// A skill's graphic effect in a sample wild battle through the real main loop: a test-only effect stands
// for the player's skill; the skill use runs it to its end, the battle screen draws its two layers
// around the dolls, and the damage follows. The animation setting and the network battle decide
// whether it plays.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/scenes.h"
#include "battle/battle_frame.h"
#include "battle/battle_graphics.h"
#include "battle/battle_records.h"
#include "battle/battle_setup.h"
#include "data/doll_records.h"
#include "effects/core/skill_gr.h"
#include "kit/gfx.h"
#include "tests/scenario/sample_battle_run.h"

namespace {

constexpr int kEffectCalls = 10;
constexpr int kBackCorner = 10;
constexpr int kFrontCorner = 30;

struct EffectLog {
    std::vector<int> update_sides;  // one entry per update call: the side it was called for
    int back_draws = 0, front_draws = 0;
    int wild_hp_at_end = -1;  // the wild doll's HP when the effect finished
} effect_log;

int TestEffectUpdate(int side) {
    effect_log.update_sides.push_back(side);
    const bool more = static_cast<int>(effect_log.update_sides.size()) < kEffectCalls;
    if (!more) effect_log.wild_hp_at_end = GetBattleDollParty(battle_sides[1].doll)->hp;
    return more ? 1 : 0;
}
void TestEffectBack(int) {
    ++effect_log.back_draws;
    KitDrawRect(kBackCorner, kBackCorner, kBackCorner + 10, kBackCorner + 10, 0xFF102030u, 1);
}
void TestEffectFront(int) {
    ++effect_log.front_draws;
    KitDrawRect(kFrontCorner, kFrontCorner, kFrontCorner + 10, kFrontCorner + 10, 0xFF405060u, 1);
}

struct EffectBattle {
    SampleBattleRun run;
    int skill = 0;
    std::vector<int> wild_hp;  // the wild doll's HP after every frame of the skill-use phases
};

// The sample battle with the test effect in the tables for the player's skill. With `network` the
// battle counts as a network one while the skills are used (the turn's exchange is over by then).
EffectBattle RunWithTestEffect(int skip_setting, bool network) {
    effect_log = EffectLog{};
    EffectBattle result;
    SkillGrUpdateFn saved_update = nullptr;
    SkillGrDrawFn saved_back = nullptr, saved_front = nullptr;
    SampleBattleOptions options;
    options.skip_animation = skip_setting;
    options.before_frame = [&](int phase) {
        const int skill = SampleBattlePlayerSkill();
        if (skill > 0 && result.skill == 0) {
            result.skill = skill;
            saved_update = SkillGrUpdateTable[skill];
            saved_back = SkillGrDrawBackTable[skill];
            saved_front = SkillGrDrawFrontTable[skill];
            SkillGrUpdateTable[skill] = TestEffectUpdate;
            SkillGrDrawBackTable[skill] = TestEffectBack;
            SkillGrDrawFrontTable[skill] = TestEffectFront;
        }
        if (network) battle_kind = (phase == kPhaseSkillFirst || phase == kPhaseSkillSecond) ? kBattleNetwork : kBattleWild;
        if (phase == kPhaseSkillFirst || phase == kPhaseSkillSecond)
            result.wild_hp.push_back(GetBattleDollParty(battle_sides[1].doll)->hp);
    };
    result.run = RunSampleBattle(options);
    if (result.skill > 0) {
        SkillGrUpdateTable[result.skill] = saved_update;
        SkillGrDrawBackTable[result.skill] = saved_back;
        SkillGrDrawFrontTable[result.skill] = saved_front;
    }
    return result;
}

// The marker rectangle the test effect's layer draws, found by its corner.
int IndexOfMark(const std::vector<KitDrawRecord>& records, int corner) {
    for (std::size_t i = 0; i < records.size(); ++i)
        if (records[i].op == KitOp::Rect && records[i].args[0] == corner && records[i].args[1] == corner)
            return static_cast<int>(i);
    return -1;
}

TEST(SkillEffectBattle, TheSkillUsePlaysTheEffectToItsEndBetweenTheLayersThenDealsTheDamage) {
    const EffectBattle b = RunWithTestEffect(0, false);
    ASSERT_TRUE(b.run.started);
    ASSERT_GT(b.skill, 0);
    ASSERT_EQ(b.run.final_scene, SceneField) << "the battle ends and hands back to the field";

    // Every call for the player's side, until the effect said it is done.
    ASSERT_EQ(effect_log.update_sides, std::vector<int>(kEffectCalls, 0));
    // Drawn in the frames of calls 1-9 only (every frame is presented here), never after the last call.
    EXPECT_EQ(effect_log.back_draws, kEffectCalls - 1);
    EXPECT_EQ(effect_log.front_draws, kEffectCalls - 1);

    // In each frame that drew the effect: the backdrop first, then the back layer, the dolls (their
    // shadows), the front layer, and the HUD and message window last.
    int frames_with_effect = 0;
    for (const SampleBattleFrame& frame : b.run.frames) {
        const int back = IndexOfMark(frame.records, kBackCorner);
        const int front = IndexOfMark(frame.records, kFrontCorner);
        if (back < 0 && front < 0) continue;
        ++frames_with_effect;
        ASSERT_GT(back, 0) << "something of the backdrop comes before the back layer";
        ASSERT_GT(front, back);
        // The blend is put back to (17, 255) just before the back layer.
        EXPECT_EQ(frame.records[back].blend_mode, 17);
        EXPECT_EQ(frame.records[back].blend_param, 255);
        int dolls_between = 0;
        for (int i = back + 1; i < front; ++i)
            if (frame.records[i].op != KitOp::Blend && frame.records[i].op != KitOp::Target) ++dolls_between;
        EXPECT_GE(dolls_between, 2) << "both dolls are drawn between the layers";
        EXPECT_LT(front + 1, static_cast<int>(frame.records.size())) << "the HUD comes after the front layer";
    }
    EXPECT_EQ(frames_with_effect, kEffectCalls - 1);

    // The damage comes after the effect: the wild doll's HP is untouched until the effect ends, then falls.
    ASSERT_GE(effect_log.wild_hp_at_end, 0);
    ASSERT_FALSE(b.wild_hp.empty());
    EXPECT_EQ(effect_log.wild_hp_at_end, b.wild_hp.front());
    EXPECT_LT(b.wild_hp.back(), effect_log.wild_hp_at_end);
}

TEST(SkillEffectBattle, TheAnimationSettingSkipsTheEffectButNotInANetworkBattle) {
    struct Case {
        const char* name;
        int skip_setting;
        bool network;
        int calls;
    };
    const Case cases[] = {
        {"watching, wild", 0, false, kEffectCalls},
        {"not watching, wild", 1, false, 0},
        {"not watching, network", 1, true, kEffectCalls},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const EffectBattle b = RunWithTestEffect(c.skip_setting, c.network);
        ASSERT_TRUE(b.run.started);
        ASSERT_GT(b.skill, 0);
        EXPECT_EQ(static_cast<int>(effect_log.update_sides.size()), c.calls);
        EXPECT_EQ(effect_log.front_draws, c.calls == 0 ? 0 : c.calls - 1);
        // The damage is dealt either way.
        ASSERT_FALSE(b.wild_hp.empty());
        EXPECT_LT(b.wild_hp.back(), b.wild_hp.front());
    }
}

}  // namespace
