// The wind effects 364-370: registry rows and the shared layers they use, the shots' hit radius, the
// target carried off by the tornado, the orbs' layers and sinking centre, the spins and the calm.
#include <gtest/gtest.h>

#include <cmath>

#include "effects/core/fx_circle_draws.h"
#include "effects/core/fx_sprite_draws.h"
#include "effects/wind/wind_364_370.h"
#include "kit/kit.h"
#include "tests/effects/fx_member_checks.h"
#include "tests/effects/placed_effect_test.h"
#include "tests/effects/registry_expect.h"

namespace {

class Wind3 : public PlacedEffectTest {};

TEST_F(Wind3, RegistryRowsAndSharedLayers) {
    ExpectEntries({
        {364, SkillFx364Update, nullptr, SkillFx364DrawFront, nullptr, nullptr},
        {365, SkillFx365Update, SkillFx365DrawBack, nullptr, nullptr, nullptr},
        {366, SkillFx366Update, nullptr, SkillFx366DrawFront, nullptr, nullptr},
        {367, SkillFx367Update, SkillFx367DrawBack, SkillFx367DrawFront, nullptr, nullptr},
        {368, SkillFx368Update, nullptr, SkillFx368DrawFront, SkillFx368Load, SkillFx368Unload},
        {369, SkillFx369Update, nullptr, SkillFx369DrawFront, SkillFx369Load, SkillFx369Unload},
        {370, SkillFx370Update, SkillFx370DrawBack, nullptr, SkillFx370Load, SkillFx370Unload},
    });
    // 365 loads nothing and draws five copies of the air raid's sky.
    ExpectBackdropMembers({{SkillFx365DrawBack, "own:shinsokuairraid[0]", 5, 17, true}});
    ExpectSpriteRowMembers({
        {SkillFx368DrawFront, "own:junpuu", 0, 1, FxTest::kAlpha, FxGate::kNone, true, true, 18, FxCellOffset::kNone},
        {SkillFx369DrawFront, "own:idaten", 0, 1, FxTest::kAlpha, FxGate::kNone, true, true, 18, FxCellOffset::kNone},
    });
}

// The shots fly 32 px above and below the target's centre, on the rim of a size-1 target: they hit only
// when a 46 px step from x 272 lands on its x (272 + 46 x 9 = 686), and otherwise phase 2 runs its 90
// calls and the target is never hit.
TEST_F(Wind3, ShotsOnTheHitRadiusHitOnlyOnTheTargetsX) {
    struct Case {
        float target_x;
        bool hit;
    } cases[] = {{686.0f, true}, {720.0f, false}};
    for (const Case& c : cases)
        for (int side = 0; side < 2; ++side) {
            SCOPED_TRACE(testing::Message() << "x " << c.target_x << " side " << side);
            PlaceFacing(side);
            const float dir = side == 0 ? 1.0f : -1.0f;
            PlaceCentre(1 - side, 480.0f + (c.target_x - 480.0f) * dir, 400.0f);
            Doll(1 - side).pose = 0;
            Start();
            StepUntilPhase(364, side, 2);
            int phase2_calls = 0;
            while (skill_gr_work.phase == 2) {
                Step(364, side);
                ++phase2_calls;
            }
            EXPECT_EQ(Doll(1 - side).pose, c.hit ? 2 : 0);
            if (c.hit) {
                EXPECT_LT(phase2_calls, 91);
            } else {
                EXPECT_EQ(phase2_calls, 91) << "90 calls and the one that ends the phase";
            }
        }
}

// After the effect the target stays displaced: slide x beyond 300 either way, slide y -2 for each of
// the 98 flight calls (n = 0-97: |cos(0.05 pi n)| (160 + 12 (n - 80)) first exceeds 300 at n = 97, 324)
// plus the wobble 0.25 sin(a) r of the last call, whose sign flips with the side (a = pi - 0.05 pi n on
// side 0, 0.05 pi n on side 1; r = -364 dir).
TEST_F(Wind3, TornadoLeavesTheTargetCarriedOff) {
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        ResetSpriteDrawRecord(&Doll(1 - side));
        const EffectTrace trace = RunEffect(366, side);
        ASSERT_FALSE(trace.capped);
        const float dir = side == 0 ? 1.0f : -1.0f;
        const double a = side == 0 ? M_PI - 0.05 * M_PI * 97 : 0.05 * M_PI * 97;
        const double wobble = 0.25 * std::sin(a) * (-364.0 * dir);
        const float slide_x = Doll(1 - side).slide_x, slide_y = Doll(1 - side).slide_y;
        EXPECT_GT(std::fabs(slide_x), 300.0f);
        EXPECT_NEAR(slide_y, -2.0 * 98 + wobble, 0.05);
        EXPECT_EQ(wobble > 0, side == 1);
        EXPECT_EQ(Doll(1 - side).pose, 2);
        ResetSpriteDrawRecord(&Doll(1 - side));
    }
}

// An orb standing exactly at angle 0 keeps the layer it had; the orbit's centre sinks 0.5 su a call
// for the 89 calls of phase 2: 44.5 su.
TEST_F(Wind3, OrbsKeepTheirLayerAtZeroAndTheCentreSinks) {
    for (int su : {1, 2}) {
        SCOPED_TRACE(su);
        SetDollSizes(su, 1);
        PlaceFacing(0);
        Start();
        StepUntilPhase(367, 0, 2);
        const float start_y[2] = {skill_gr_work.aux[0].y, skill_gr_work.aux[1].y};
        skill_gr_work.work_a[0] = 0.0f;
        skill_gr_work.work_b[0] = 1.0f;
        Step(367, 0);
        EXPECT_EQ(skill_gr_work.work_b[0], 1.0f);
        skill_gr_work.work_b[0] = 0.0f;
        skill_gr_work.work_a[0] = 0.0f;
        Step(367, 0);
        EXPECT_EQ(skill_gr_work.work_b[0], 0.0f);
        StepUntilPhase(367, 0, 3);
        for (int i = 0; i < 2; ++i) EXPECT_FLOAT_EQ(skill_gr_work.aux[i].y - start_y[i], 44.5f * su) << "orb " << i;
    }
}

// Turning backwards (side 1) the angle only falls and never wraps; forwards it is set back to 0 on
// reaching a whole turn.
TEST_F(Wind3, SpinsWrapForwardsOnly) {
    for (int id : {368, 369})
        for (int side = 0; side < 2; ++side) {
            SCOPED_TRACE(testing::Message() << id << " side " << side);
            Start();
            Step(id, side);
            float before = skill_gr_work.angle[0];
            int wraps = 0;
            while (Step(id, side) != 0) {
                const float now = skill_gr_work.angle[0];
                if (side == 1) {
                    EXPECT_LE(now, before);  // the call that switches phase 2 off makes no step
                } else if (now < before) {
                    ++wraps;
                    EXPECT_EQ(now, 0.0f);
                }
                EXPECT_LT(now, static_cast<float>(2 * M_PI));
                before = now;
            }
            if (side == 0) {
                EXPECT_GE(wraps, 1);
            } else {
                EXPECT_LT(before, static_cast<float>(-2 * M_PI)) << "past a whole turn without wrapping";
            }
        }
}

TEST_F(Wind3, CalmLayersReachExactly128) {
    Start();
    float top = 0, bottom = 0;
    while (Step(370, 1) != 0) {
        top = std::max(top, skill_gr_work.alpha[1001]);
        bottom = std::max(bottom, skill_gr_work.alpha[1002]);
    }
    EXPECT_EQ(top, 128.0f);
    EXPECT_EQ(bottom, 128.0f);
}

}  // namespace
