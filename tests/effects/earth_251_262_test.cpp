// The earth effects 251-262: their registry rows and javelin layer, the shakes and thrown targets of 252
// and 253, 251's white flash, 262's fixed length, the thrown rocks of 258, 259 and 261 and what mirrors
// on side 1.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "battle/battle_screen.h"
#include "effects/core/fx_circle_draws.h"
#include "effects/core/fx_javelin.h"
#include "effects/core/fx_screen_tint.h"
#include "effects/core/fx_sprite_list.h"
#include "effects/earth/earth_251_262.h"
#include "kit/kit.h"
#include "tests/effects/fx_member_checks.h"
#include "tests/effects/placed_effect_test.h"
#include "tests/effects/registry_expect.h"

namespace {

class Earth251 : public PlacedEffectTest {};

TEST_F(Earth251, RegistryRowsAndJavelinLayer) {
    ExpectEntries({
        {251, SkillFx251Update, SkillFx251DrawBack, SkillFx251DrawFront, SkillFx251Load, SkillFx251Unload},
        {252, SkillFx252Update, SkillFx252DrawBack, SkillFx252DrawFront, nullptr, nullptr},
        {253, SkillFx253Update, nullptr, SkillFx253DrawFront, nullptr, nullptr},
        {254, SkillFx254Update, nullptr, FxJavelinDrawFront254, SkillFx254Load, SkillFx254Unload},
        {255, SkillFx255Update, nullptr, SkillFx255DrawFront, nullptr, nullptr},
        {256, SkillFx256Update, nullptr, FxSpriteListDrawFront256, nullptr, nullptr},
        {257, SkillFx257Update, SkillFx257DrawBack, SkillFx257DrawFront, nullptr, nullptr},
        {258, SkillFx258Update, FxScreenTintDrawBack258, SkillFx258DrawFront, nullptr, nullptr},
        {259, SkillFx259Update, nullptr, SkillFx259DrawFront, nullptr, nullptr},
        {260, SkillFx260Update, SkillFx260DrawBack, SkillFx260DrawFront, nullptr, nullptr},
        {261, SkillFx261Update, nullptr, SkillFx261DrawFront, nullptr, nullptr},
        {262, SkillFx262Update, nullptr, SkillFx262DrawFront, nullptr, nullptr},
    });
    ExpectJavelinDrawMembers({{FxJavelinDrawFront254, "mgc6[4]", "eigan[0]", 17, "own:groundliberate", true}});
}

// 252: A = 32 - 0.2 n and ShakeOffset.y = A m - A/2 with m = (n / 2) mod 2: -15.9 (n 1), +15.8 (n 2),
// +15.7 (n 3). Phase 3's first call leaves the screen and the target's slides and angle exactly at 0.
TEST_F(Earth251, PillarShakeFollowsTheTwoCallRhythmAndStopsAtZero) {
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        PlaceFacing(side);
        const float rest_x = Doll(1 - side).slide_x, rest_y = Doll(1 - side).slide_y;
        Start();
        StepUntilPhase(252, side, 2);
        const float expected[3] = {-15.9f, 15.8f, 15.7f};
        for (float e : expected) {
            Step(252, side);
            EXPECT_NEAR(shake_offset.y, e, 1e-4);
        }
        bool thrown = false;
        while (skill_gr_work.phase == 2) {
            Step(252, side);
            thrown = thrown || Doll(1 - side).slide_y < rest_y - 100.0f;
        }
        EXPECT_TRUE(thrown) << "the great pillar throws the target high";
        EXPECT_EQ(shake_offset.x, 0.0f);
        EXPECT_EQ(shake_offset.y, 0.0f);
        while (skill_gr_work.phase != 4) {
            EXPECT_EQ(static_cast<float>(Doll(1 - side).slide_x), 0.0f);
            EXPECT_EQ(static_cast<float>(Doll(1 - side).slide_y), 0.0f);
            EXPECT_EQ(static_cast<float>(Doll(1 - side).angle), 0.0f);
            Step(252, side);
        }
        EXPECT_EQ(Doll(1 - side).pose, 2);
        Doll(1 - side).slide_x = rest_x;
        Doll(1 - side).slide_y = rest_y;
    }
}

// 253: the target lands 66 throws after the boulder (at 32 - 0.2 x 66 = 18.8 the screen still shakes);
// the next calls settle the screen and the target exactly.
TEST_F(Earth251, BoulderShakeEndsAtZeroEvenWhenTheTargetLandsMidShake) {
    PlaceFacing(0);
    Doll(1).slide_y = 0.0f;  // the target stands on its own ground line, so it lands on its 66th throw
    Start();
    StepUntilPhase(253, 0, 2);
    float amplitude_at_landing = 0.0f;
    while (skill_gr_work.phase == 2) {
        Step(253, 0);
        if (skill_gr_work.frame == 255) amplitude_at_landing = skill_gr_work.work_b[1000];
    }
    EXPECT_NEAR(amplitude_at_landing, 18.8f, 1e-3);
    Step(253, 0);
    EXPECT_EQ(skill_gr_work.phase, 4);
    EXPECT_EQ(shake_offset.y, 0.0f);
    EXPECT_EQ(static_cast<float>(Doll(1).slide_y), 0.0f);
    EXPECT_EQ(static_cast<float>(Doll(1).angle), 0.0f);
}

// 251: the rock falls 4 px a call from y 0 and is on the ground after 123 moves; the flash then rises by
// 255/32: 255 after 32 calls, on for 31 more (502.03), drawn with the blend parameter at 255 all the
// while; phase 3 brings it back to 255 in 31 calls and to 0 in 32 more.
TEST_F(Earth251, WhiteFlashPassesFullStrengthAndFadesOver32Calls) {
    PlaceFacing(0);
    const EffectTrace trace = RunEffect(251, 0);
    std::vector<float> strengths;
    Start();
    while (skill_gr_work.phase != 4) {
        Step(251, 0);
        strengths.push_back(skill_gr_work.alpha[1000]);
    }
    ASSERT_EQ(strengths.size() + 1, trace.calls.size());
    int first_full = -1, peak = -1;
    for (std::size_t n = 0; n < strengths.size(); ++n) {
        if (first_full < 0 && strengths[n] >= 255.0f) first_full = static_cast<int>(n);
        if (peak < 0 && n > 0 && strengths[n] < strengths[n - 1]) peak = static_cast<int>(n) - 1;
    }
    // Call 1 set-up, 33 calls of the sky (2-34), 123 falling calls (35-157): the first flash call is 158.
    EXPECT_EQ(first_full + 1, 158 + 31);
    EXPECT_EQ(peak - first_full, 31);
    EXPECT_FLOAT_EQ(strengths[peak], 63 * 255.0f / 32.0f);
    int above_full = 0, fading = 0;
    for (std::size_t n = peak + 1; n < strengths.size(); ++n) (strengths[n] >= 255.0f ? above_full : fading) += 1;
    EXPECT_EQ(above_full, 31);
    EXPECT_EQ(fading, 32);
    for (std::size_t n = first_full; n <= static_cast<std::size_t>(peak); ++n) {
        const KitDrawRecord& flash = trace.calls[n].front.back();
        EXPECT_EQ(flash.op, KitOp::Image) << "call " << n + 1;
        EXPECT_EQ(flash.blend_mode, 18);
        EXPECT_EQ(flash.blend_param, 255) << "call " << n + 1;
    }
}

// 262: boulder k lands on frame 10 k + 38 (its 39th move of 16 takes it from -128 past 486) and its
// eruption shows its 7 cells over 28 calls, to frame 10 k + 65: boulders 0-5 finish within frames 0-119,
// 6 and 7 are still erupting when phase 2 ends after its 120 calls.
TEST_F(Earth251, BoulderRainStopsAfter120CallsWithEruptionsStillPlaying) {
    PlaceFacing(0);
    Start();
    KitTestQueueRandom(std::vector<int>(8, 15));
    StepUntilPhase(262, 0, 2);
    EXPECT_EQ(StepUntilPhase(262, 0, 3), 121);
    EXPECT_GT(skill_gr_work.alpha[106], 0.0f);
    EXPECT_GT(skill_gr_work.alpha[107], 0.0f);
    EXPECT_EQ(skill_gr_work.work_e[0], 6.0f);
}

// 258, 259, 261: rocks that never come near the target keep their alpha and phase 2 runs its 90 calls;
// 261's stone on the target's line hits after 13 moves (688 is 32 px from 720) and fades by 16 for 16
// calls: frame 27 ends it and the next call starts phase 3.
TEST_F(Earth251, ThrownRocksEndPhase2OnlyWhenAllHitAndFaded) {
    struct Case {
        int id;
        float target_y;
        int phase2_calls;
    } cases[] = {{258, 100.0f, 91}, {259, 100.0f, 91}, {261, 100.0f, 91}, {261, 400.0f, 29}};
    for (const Case& c : cases)
        for (int side = 0; side < 2; ++side) {
            SCOPED_TRACE(testing::Message() << "skill " << c.id << " target y " << c.target_y << " side " << side);
            PlaceFacing(side);
            Start();
            KitTestQueueRandom({1, 2, 3});
            StepUntilPhase(c.id, side, 2);
            // The rocks are aimed from the target's height at set-up; it steps away from their line after.
            const float dir = side == 0 ? 1.0f : -1.0f;
            PlaceCentre(1 - side, 480.0f + 240.0f * dir, c.target_y);
            EXPECT_EQ(StepUntilPhase(c.id, side, 3), c.phase2_calls);
            if (c.phase2_calls == 91) {
                EXPECT_EQ(skill_gr_work.alpha[0], 255.0f);
            }
        }
}

// Side 1: the circles of 255, 258, 259 and 261 open 32 px left of the user; 257's spikes and 259's and
// 261's stones are drawn mirrored (their dust is not).
TEST_F(Earth251, Side1OpensCirclesLeftOfTheUserAndMirrorsSpikesAndStones) {
    for (int id : {255, 258, 259, 261}) {
        SCOPED_TRACE(id);
        PlaceFacing(1);
        Start();
        KitTestQueueRandom({1, 2, 3});
        Step(id, 1);
        EXPECT_FLOAT_EQ(skill_gr_work.pos[1000].x, 720.0f - 32.0f);
    }
    struct Case {
        int id;
        const char* image;
    } cases[] = {{257, "totsueigan"}, {259, "ishi"}, {261, "ishi"}};
    for (const Case& c : cases)
        for (int side = 0; side < 2; ++side) {
            SCOPED_TRACE(testing::Message() << "skill " << c.id << " side " << side);
            PlaceFacing(side);
            EffectRunOptions options;
            options.random = {1, 2, 3};
            const EffectTrace trace = RunEffect(c.id, side, options);
            int sprites = 0;
            for (const EffectCall& call : trace.calls)
                for (const KitDrawRecord& r : call.front) {
                    const std::string name = HandleName(r.handle);
                    if (name.rfind(c.image, 0) == 0) {
                        EXPECT_EQ(r.flip, side == 1);
                        ++sprites;
                    } else if (name.rfind("tutikemuri", 0) == 0) {
                        EXPECT_FALSE(r.flip);
                    }
                }
            EXPECT_GT(sprites, 0);
        }
}

// 251, 252, 253 and 262 draw the same on both sides when the dolls stand at the same points.
TEST_F(Earth251, SceneEffectsDrawTheSameOnBothSides) {
    for (int id : {251, 252, 253, 262}) {
        SCOPED_TRACE(id);
        std::vector<EffectTrace> traces;
        for (int side = 0; side < 2; ++side) {
            PlaceCentre(side, 300.0f, 400.0f);
            PlaceCentre(1 - side, 700.0f, 400.0f);
            EffectRunOptions options;
            options.random = {3, 9, 27, 14, 5, 30, 0, 22};
            traces.push_back(RunEffect(id, side, options));
            PlaceCentre(1 - side, 700.0f, 400.0f);  // the thrown target comes back to rest
        }
        ASSERT_EQ(traces[0].calls.size(), traces[1].calls.size());
        for (std::size_t n = 0; n < traces[0].calls.size(); ++n) {
            ASSERT_EQ(DrawRows(traces[0].calls[n].back), DrawRows(traces[1].calls[n].back)) << "call " << n + 1;
            ASSERT_EQ(DrawRows(traces[0].calls[n].front), DrawRows(traces[1].calls[n].front)) << "call " << n + 1;
        }
    }
}

}  // namespace
