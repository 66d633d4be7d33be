// The steel effects 307-314: their registry rows, the closing bars of 308, the swords of 310, the pillars
// of 312, the shots of 313 and the gears of 314, and the target's pose that 311 leaves alone.
#include <gtest/gtest.h>

#include <vector>

#include "effects/core/fx_circle_draws.h"
#include "effects/core/fx_shared_updates.h"
#include "effects/core/fx_sprite_draws.h"
#include "effects/core/fx_sprite_list.h"
#include "effects/steel/steel_307_314.h"
#include "kit/kit.h"
#include "tests/effects/placed_effect_test.h"
#include "tests/effects/registry_expect.h"

namespace {

class Steel307 : public PlacedEffectTest {};

TEST_F(Steel307, RegistryRows) {
    ExpectEntries({
        {307, SkillFx307Update, nullptr, FxSpriteListDrawFront307, nullptr, nullptr},
        {308, SkillFx308Update, nullptr, SkillFx308DrawFront, nullptr, nullptr},
        {309, SkillFx309Update, nullptr, FxSpriteListDrawFront309, nullptr, nullptr},
        {310, SkillFx310Update, nullptr, SkillFx310DrawFront, nullptr, nullptr},
        {311, SkillFx311Update, nullptr, SkillFx311DrawFront, nullptr, nullptr},
        {312, SkillFx312Update, nullptr, SkillFx312DrawFront, nullptr, nullptr},
        {313, SkillFx313Update, SkillFx313DrawBack, FxSpriteListDrawFront313, nullptr, nullptr},
        {314, SkillFx314Update, nullptr, SkillFx314DrawFront, SkillFx314Load, SkillFx314Unload},
    });
}

// 308: the upper row starts 360 px above the target and moves 64 a call: -40 after 5 calls, +24 after 6,
// so the rows cross between them; the hit and SE 141 come on the 9th call.
TEST_F(Steel307, BarsCrossBetweenTheFifthAndSixthCallsAndHitOnTheNinth) {
    PlaceFacing(0);
    Doll(1).pose = 0;
    Start();
    StepUntilPhase(308, 0, 2);
    std::vector<float> upper;
    int hit_call = 0;
    for (int n = 1; n <= 15; ++n) {
        Step(308, 0);
        upper.push_back(skill_gr_work.pos[0].y - 400.0f);
        if (Heard(141)) hit_call = n;
        if (n == 8) {
            EXPECT_EQ(Doll(1).pose, 0);
        }
    }
    EXPECT_EQ(upper[4], -40.0f);
    EXPECT_EQ(upper[5], 24.0f);
    EXPECT_EQ(upper[14], 600.0f);
    EXPECT_EQ(hit_call, 9);
    EXPECT_EQ(Doll(1).pose, 2);
}

// 310 against a target 92 px beyond the circle: sword 0 hits on frame 1; sword 1 still waits for its
// launch frame 10, hits on frame 11 and has faded by 16 on frame 26, which ends phase 2 on the next call.
TEST_F(Steel307, SecondSwordWaitsForItsFrameAndBothFadedEndPhase2) {
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        PlaceFacing(side);
        const float dir = side == 0 ? 1.0f : -1.0f;
        PlaceCentre(1 - side, 480.0f - 240.0f * dir + (32.0f + 92.0f) * dir, 400.0f);
        Start();
        StepUntilPhase(310, side, 2);
        std::vector<int> launches, hits;
        int calls = 0;
        while (skill_gr_work.phase == 2) {
            Step(310, side);
            if (Heard(107)) launches.push_back(calls);
            if (Heard(142)) hits.push_back(calls);
            ++calls;
        }
        EXPECT_EQ(launches, (std::vector<int>{0, 10}));
        EXPECT_EQ(hits, (std::vector<int>{1, 11}));
        EXPECT_EQ(calls, 28) << "frames 0-26 and the call that starts phase 3";
    }
}

// 312: 0.4 added ten times in single precision first exceeds 4 on the tenth call: the pillar then stands
// on the ground and shrinks.
TEST_F(Steel307, PillarPassesFourOnItsTenthCall) {
    PlaceFacing(0);
    Start();
    KitTestQueueRandom(std::vector<int>(8, 32));
    StepUntilPhase(312, 0, 2);
    for (int n = 1; n <= 9; ++n) {
        Step(312, 0);
        EXPECT_EQ(skill_gr_work.work_c[0], 0.0f) << "call " << n;
    }
    Step(312, 0);
    EXPECT_EQ(skill_gr_work.work_c[0], 1.0f);
    EXPECT_EQ(skill_gr_work.scale[0], 4.0f);
    Step(312, 0);
    EXPECT_EQ(skill_gr_work.work_c[0], 2.0f);
    EXPECT_EQ(skill_gr_work.pos[0].y, 490.0f);
}

// 313: a target standing where the shots wait behind the user is hit in the first call, also by shots
// not yet started. Facing, the last shot (start 65) passes x 1090 on its 19th move (208 + 48 x 19), frame
// 83, and the next call starts phase 3.
TEST_F(Steel307, WaitingShotsAreTestedAndPhase2EndsWhenTheLastLeaves) {
    PlaceFacing(0);
    Start();
    StepUntilPhase(313, 0, 2);
    EXPECT_EQ(StepUntilPhase(313, 0, 3), 84);

    PlaceFacing(0);
    Doll(1).pose = 0;
    Start();
    Step(313, 0);
    PlaceCentre(1, 208.0f, 400.0f);
    StepUntilPhase(313, 0, 2);
    Step(313, 0);
    EXPECT_EQ(Heard(68), 1);
    EXPECT_EQ(Doll(1).pose, 2);
    EXPECT_EQ(skill_gr_work.work_c[8], 1.0f);
    EXPECT_EQ(skill_gr_work.alpha[8], 0.0f);
}

// 314: gears aimed where the target stood at set-up miss it once it has stepped away: they keep alpha
// 255 and phase 2 runs its 60 calls.
TEST_F(Steel307, GearsThatMissKeepTheirAlphaAndPhase2RunsSixtyCalls) {
    PlaceFacing(0);
    Start();
    KitTestQueueRandom({3, 3, 3});
    Step(314, 0);
    PlaceCentre(1, 720.0f, 100.0f);
    StepUntilPhase(314, 0, 2);
    EXPECT_EQ(StepUntilPhase(314, 0, 3), 61);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(skill_gr_work.alpha[i], 255.0f);
}

// 311's barrage never touches the target's pose.
TEST_F(Steel307, BarrageLeavesTheTargetsPose) {
    PlaceFacing(0);
    Doll(1).pose = 5;
    const EffectTrace trace = RunEffect(311, 0);
    for (const EffectCall& call : trace.calls) ASSERT_EQ(call.target_pose, 5);
    Doll(1).pose = 0;
}

}  // namespace
