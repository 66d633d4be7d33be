// The steel effects 301-306: their registry rows, the irregular draw brackets of 301 and 306, the wash
// and the hit call of 301, the beams of 302 and 305, the orbit of 303, the iron rain and giant ball of
// 304 and the chain of 306.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "effects/core/fx_circle_draws.h"
#include "effects/core/fx_sprite_draws.h"
#include "effects/steel/steel_301_306.h"
#include "kit/kit.h"
#include "tests/effects/fx_member_checks.h"
#include "tests/effects/placed_effect_test.h"
#include "tests/effects/registry_expect.h"

namespace {

class Steel301 : public PlacedEffectTest {
  protected:
    // A layer drawn after the dolls left `sampling`; its records and the probe after it.
    std::vector<KitDrawRecord> DrawAfterSampling(SkillGrDrawFn handler, int sampling, KitDrawRecord* after) {
        KitSetBlendMode(17, 255);
        KitSetSamplingMode(sampling);
        KitRecorderTake();
        handler(0);
        std::vector<KitDrawRecord> records = KitRecorderTake();
        KitDrawImage(0, 0, probe_image_, 1);
        *after = KitRecorderTake().back();
        return records;
    }
};

TEST_F(Steel301, RegistryRows) {
    ExpectEntries({
        {301, SkillFx301Update, SkillFx301DrawBack, SkillFx301DrawFront, nullptr, nullptr},
        {302, SkillFx302Update, nullptr, SkillFx302DrawFront, SkillFx302Load, SkillFx302Unload},
        {303, SkillFx303Update, nullptr, SkillFx303DrawFront, nullptr, nullptr},
        {304, SkillFx304Update, SkillFx304DrawBack, SkillFx304DrawFront, nullptr, nullptr},
        {305, SkillFx305Update, nullptr, SkillFx305DrawFront, SkillFx305Load, SkillFx305Unload},
        {306, SkillFx306Update, nullptr, SkillFx306DrawFront, SkillFx306Load, SkillFx306Unload},
    });
}

// 301's wash keeps whatever sampling the screen had and puts back only the blend; 306's curtain is drawn
// with nearest sampling and without the transparent flag, its chain with it.
TEST_F(Steel301, IrregularBracketsOfTheWashAndTheCurtain) {
    skill_gr_work.alpha[1001] = 100.0f;
    for (int sampling : {0, 1}) {
        KitDrawRecord after{};
        const std::vector<KitDrawRecord> wash = DrawAfterSampling(SkillFx301DrawBack, sampling, &after);
        ASSERT_FALSE(wash.empty());
        EXPECT_EQ(wash.back().op, KitOp::Image);
        EXPECT_EQ(wash.back().blend_param, 100);
        EXPECT_EQ(wash.back().sampling, sampling);
        EXPECT_EQ(after.sampling, sampling);
        EXPECT_EQ(after.blend_mode, 17);
        EXPECT_EQ(after.blend_param, 255);
    }
    skill_gr_work.alpha[0] = skill_gr_work.alpha[1] = 255.0f;
    skill_gr_work.alpha[50] = 255.0f;
    KitDrawRecord after{};
    std::vector<KitDrawRecord> draws;
    for (const KitDrawRecord& r : DrawAfterSampling(SkillFx306DrawFront, 1, &after))
        if (r.op == KitOp::Pivot) draws.push_back(r);
    ASSERT_EQ(draws.size(), 3u);
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(HandleName(draws[k].handle), "own:anmaku[0]");
        EXPECT_EQ(draws[k].sampling, 0);
        EXPECT_FALSE(draws[k].trans);
    }
    EXPECT_EQ(draws[0].args[3], 720.0);
    EXPECT_EQ(draws[1].args[3], 0.0);
    EXPECT_TRUE(draws[2].trans);
    EXPECT_TRUE(DrawStateRestored(after));
}

// 301: the wash rises by 5 to 160 (32 calls) and the target is hit on phase 2's 45th call.
TEST_F(Steel301, WashPeaksAt160AndTheHitComesOnCall45) {
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        PlaceFacing(side);
        Doll(1 - side).pose = 0;
        Start();
        float peak = 0.0f;
        const int opening = StepUntilPhase(301, side, 2);
        EXPECT_EQ(opening, 32);
        peak = skill_gr_work.alpha[1001];
        int hit_call = 0;
        for (int n = 1; n <= 59; ++n) {
            Step(301, side);
            peak = std::max(peak, skill_gr_work.alpha[1001]);
            if (Heard(68)) {
                EXPECT_EQ(Doll(1 - side).pose, 2);
                hit_call = n;
            }
        }
        EXPECT_EQ(hit_call, 45);
        EXPECT_EQ(peak, 160.0f);
    }
}

// 302: 30 steps of 0.13333334 land just past 4 and are set back to 4; phase 2 holds them there.
TEST_F(Steel301, MirrorBeamsReachWidthFourAfterThirtyCalls) {
    PlaceFacing(0);
    Start();
    StepUntilPhase(302, 0, 2);
    for (int n = 1; n <= 29; ++n) Step(302, 0);
    EXPECT_LT(skill_gr_work.work_d[0], 4.0f);
    Step(302, 0);
    EXPECT_EQ(skill_gr_work.work_d[0], 4.0f);
    for (int n = 31; n <= 60; ++n) Step(302, 0);
    EXPECT_EQ(skill_gr_work.work_d[3], 4.0f);
}

// 303: the orbit radius is 150 through phase 1, 150 - 2 x 60 = 30 at the end of phase 2 and
// 30 - 30 = 0 at the end of phase 3.
TEST_F(Steel301, IronBallOrbitShrinksTo30ThenTo0) {
    PlaceFacing(0);
    Start();
    StepUntilPhase(303, 0, 2);
    EXPECT_EQ(skill_gr_work.work_c[2], 150.0f);
    StepUntilPhase(303, 0, 3);
    EXPECT_EQ(skill_gr_work.work_c[2], 30.0f);
    StepUntilPhase(303, 0, 4);
    EXPECT_EQ(skill_gr_work.work_c[2], 0.0f);
    EXPECT_NEAR(skill_gr_work.pos[2].x, 720.0f, 1e-3);
}

// 304: the user flushes red by 8 a call to 128 and is clear after phase 3's 16 calls. With every small
// ball starting at frame 1 they fall together and first touch the target in the same call: one SE 68.
// The giant ball lands on frame 99 (35 moves from -128) with SE 109; its dent shows cell 0 for three
// calls and cell 1 from the fourth.
TEST_F(Steel301, IronRainAndTheGiantBall) {
    PlaceFacing(0);
    Start();
    std::vector<int> random;
    for (int i = 0; i < 16; ++i) random.insert(random.end(), {0, 0});  // scale 1, start frame 1
    KitTestQueueRandom(random);
    Step(304, 0);
    EXPECT_EQ(static_cast<std::int32_t>(Doll(0).flash1_colour), static_cast<std::int32_t>(KitPackColor(255, 0, 0)));
    EXPECT_EQ(static_cast<float>(Doll(0).flash1_opacity), 8.0f);
    StepUntilPhase(304, 0, 2);
    EXPECT_EQ(static_cast<float>(Doll(0).flash1_opacity), 128.0f);
    int together = 0, se109_frame = 0;
    std::vector<float> dent;
    for (int n = 1; skill_gr_work.phase == 2; ++n) {
        int first_touches = 0;
        std::vector<float> before(16);
        for (int i = 0; i < 16; ++i) before[i] = skill_gr_work.work_d[i];
        Step(304, 0);
        for (int i = 0; i < 16; ++i) first_touches += before[i] == 0.0f && skill_gr_work.work_d[i] == 1.0f;
        if (first_touches >= 2) {
            ++together;
            EXPECT_EQ(Heard(68), 1) << "frame " << n;
        }
        if (Heard(109)) se109_frame = n;
        if (skill_gr_work.work_c[100] == 1.0f && dent.size() < 5) dent.push_back(skill_gr_work.work_e[100]);
    }
    EXPECT_GT(together, 0);
    EXPECT_EQ(se109_frame, 99);
    EXPECT_EQ(dent, (std::vector<float>{0, 0, 0, 1, 1}));
    const int closing = 1 + StepUntilPhase(304, 0, 4);  // the call that left phase 2 made the first step
    EXPECT_EQ(closing, 16);
    EXPECT_EQ(static_cast<float>(Doll(0).flash1_opacity), 0.0f);
}

// 304: a small ball's first touch in the call the giant ball lands silences the landing's SE 109.
TEST_F(Steel301, GiantBallLandingWithAFirstSmallTouchIsSilent) {
    for (bool touch : {false, true}) {
        SCOPED_TRACE(touch);
        PlaceFacing(0);
        Start();
        KitTestQueueRandom(std::vector<int>(32, 0));
        StepUntilPhase(304, 0, 2);
        for (int n = 1; n <= 97; ++n) Step(304, 0);
        if (touch) {  // ball 0 hangs on the target's centre, not yet touched
            skill_gr_work.pos[0] = {720.0f, 400.0f};
            skill_gr_work.vel[0] = {0.0f, -1.0f};
            skill_gr_work.work_d[0] = 0.0f;
        }
        Step(304, 0);  // frame 98
        if (touch) {
            skill_gr_work.work_d[0] = 0.0f;
            skill_gr_work.pos[0] = {720.0f, 400.0f};
            skill_gr_work.vel[0] = {0.0f, -1.0f};
        }
        Step(304, 0);  // frame 99: the impact
        EXPECT_EQ(skill_gr_work.work_c[100], 1.0f);
        EXPECT_EQ(Heard(109), touch ? 0 : 1);
        EXPECT_EQ(Heard(68), touch ? 1 : 0);
    }
}

// 304's rain is not mirrored: its columns lie at the same offsets from the target on both sides.
TEST_F(Steel301, IronRainColumnsAreTheSameOnBothSides) {
    std::vector<std::vector<float>> offsets(2);
    for (int side = 0; side < 2; ++side) {
        PlaceFacing(side);
        Start();
        KitTestQueueRandom(std::vector<int>(32, 1));
        Step(304, side);
        const float tx = side == 0 ? 720.0f : 240.0f;
        for (int i = 0; i < 16; ++i) offsets[side].push_back(skill_gr_work.pos[i].x - tx);
    }
    EXPECT_EQ(offsets[0], offsets[1]);
    EXPECT_EQ(offsets[0].front(), -28.0f);
    EXPECT_EQ(offsets[0].back(), 28.0f);
}

// 305: 0.2 added in single precision reaches 2 on the 10th step; 0.2 taken off again goes below 0 on the
// 21st call of the beam.
TEST_F(Steel301, BeamReachesWidthTwoOnItsTenthCallAndHidesOnItsTwentyFirst) {
    PlaceFacing(0);
    Start();
    StepUntilPhase(305, 0, 2);
    int full = 0, hidden = 0;
    for (int n = 1; n <= 30; ++n) {
        Step(305, 0);
        if (!full && skill_gr_work.work_c[0] >= 2.0f) full = n;
        if (!hidden && skill_gr_work.alpha[0] == 0.0f) hidden = n;
    }
    EXPECT_EQ(full, 10);
    EXPECT_EQ(hidden, 21);
}

// 306 on side 0: the chain's tail starts 1152 px behind the head at x 0 and passes 960 on its 17th move
// (-1152 + 128 x 17 = 1024); the 18th call of phase 2 starts phase 3 and opens the curtain.
TEST_F(Steel301, ChainLeavesOnTheSeventeenthCallAndTheCurtainOpensNext) {
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        PlaceFacing(side);
        Start();
        EXPECT_EQ(StepUntilPhase(306, side, 2), 62) << "set-up, 30 fading calls and 31 dark ones";
        EXPECT_EQ(StepUntilPhase(306, side, 3), 18);
        EXPECT_EQ(skill_gr_work.pos[56].x, side == 0 ? 1024.0f : -64.0f);
    }
}

}  // namespace
