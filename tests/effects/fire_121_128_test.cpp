// The fire effects 121-128: registration, the rising flames that strike as they leave, the beast over
// its own image, and the eruptions and flames whose early ends depend on the ones the game names.
#include <gtest/gtest.h>

#include <vector>

#include "effects/core/fx_card_volley.h"
#include "effects/core/fx_guardian_beast.h"
#include "effects/core/fx_screen_tint.h"
#include "effects/core/fx_sprite_list.h"
#include "effects/core/skill_gr.h"
#include "effects/fire/fire_121_128.h"
#include "tests/effects/effect_fixture.h"
#include "tests/effects/fx_member_checks.h"
#include "tests/effects/registry_expect.h"

namespace {

class Fire121To128 : public EffectTest {};

TEST_F(Fire121To128, RegistryHoldsEachSkillsHandlers) {
    ExpectEntries({
        {121, SkillFx121Update, nullptr, SkillFx121DrawFront, nullptr, nullptr},
        {122, FxGuardianBeastUpdate122, FxScreenTintDrawBack47, FxGuardianBeastDrawFront122, SkillFx122Load,
         SkillFx122Unload},
        {123, SkillFx123Update, nullptr, SkillFx123DrawFront, nullptr, nullptr},
        {124, SkillFx124Update, nullptr, SkillFx124DrawFront, nullptr, nullptr},
        {125, SkillFx125Update, nullptr, SkillFx125DrawFront, nullptr, nullptr},
        {126, SkillFx126Update, nullptr, SkillFx126DrawFront, nullptr, nullptr},
        {127, FxCardVolleyUpdate127, nullptr, FxSpriteListDrawFront127, nullptr, nullptr},
        {128, SkillFx128Update, SkillFx128DrawBack, SkillFx128DrawFront, nullptr, nullptr},
    });
}

TEST_F(Fire121To128, VermilionBeastIsAGuardianBeastMember) {
    ExpectGuardianBeastDrawMembers({{FxGuardianBeastDrawFront122, "own:suzaku"}});
}

// Flame k starts on frame 4k + 1 and first moves on the frame after (4k + 2, call 3 + 4k + 2): that call,
// at scale exactly 4, strikes (SE 75, pose 2) wherever the flame stands; the random x (here the far
// ends, 0 and 32) does not matter.
TEST_F(Fire121To128, RisingFlamesStrikeInTheirFirstMovingFrame) {
    for (const int r : {0, 32})
        for (int side = 0; side < 2; ++side) {
            SCOPED_TRACE(testing::Message() << "random " << r << " side " << side);
            Doll(0).pose = Doll(1).pose = 0;
            EffectRunOptions options;
            options.random = std::vector<int>(16, r);
            const EffectTrace trace = RunEffect(121, side, options);
            std::vector<int> strikes;
            for (std::size_t n = 0; n < trace.calls.size(); ++n)
                for (int id : trace.calls[n].sounds)
                    if (id == 75) strikes.push_back(static_cast<int>(n) + 1);
            EXPECT_EQ(strikes, (std::vector<int>{5, 9, 13, 17, 21, 25, 29, 33}));
            EXPECT_EQ(trace.calls[3].target_pose, 0);
            EXPECT_EQ(trace.calls[4].target_pose, 2);
        }
}

// Eruption 0 starts on frame 0 (call 2) and reaches cell 7 on its 28th call (frame 27, call 29), striking;
// eruption 1 starts on frame 10 and reaches it on frame 37 (call 39), so call 40 leaves phase 2.
TEST_F(Fire121To128, TwoEruptionsEndThePhaseWhenBothHavePlayedSevenCells) {
    const EffectTrace trace = RunEffect(124, 1);
    ASSERT_GE(trace.calls.size(), 40u);
    EXPECT_EQ(trace.calls[27].target_pose, 0);
    EXPECT_EQ(trace.calls[28].target_pose, 2);
    EXPECT_EQ(trace.calls[38].phase, 2);
    EXPECT_EQ(trace.calls[39].phase, 3);
}

// Flame k starts on frame 10k and leaves stage 0 after 12 calls and stage 1 after 12 more: flame 1 is in
// stage 2 on frame 33 (call 35), so call 36 leaves phase 2 while flame 2 (started on 20) is still in its
// hidden second loop. Flame 2 held back to frame 200 changes nothing.
TEST_F(Fire121To128, OnlyTheFirstTwoFlamesDecideTheEarlyEnd) {
    SkillGrWork& w = skill_gr_work;
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held);
        ResetSkillGrWork();
        int call = 0;
        while (w.phase < 3 && call < 200) {
            SkillFx125Update(0);
            if (++call == 1 && held) w.work_b[2] = 200.0f;
        }
        EXPECT_EQ(call, 36);
        EXPECT_EQ(w.work_f[2], held ? 0.0f : 1.0f);
    }
}

}  // namespace
