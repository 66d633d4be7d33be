// The wind effects 358-363: registry rows and sky layers, the blades' size and wash, the gusts' hits,
// the raid bolts' misses and closing, the petals' randoms and tint, and the ring's fade.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "effects/core/fx_circle_draws.h"
#include "effects/core/fx_screen_tint.h"
#include "effects/core/fx_sprite_draws.h"
#include "effects/wind/wind_358_363.h"
#include "kit/kit.h"
#include "tests/effects/fx_member_checks.h"
#include "tests/effects/placed_effect_test.h"
#include "tests/effects/registry_expect.h"

namespace {

class Wind2 : public PlacedEffectTest {};

TEST_F(Wind2, RegistryRowsAndSkies) {
    ExpectEntries({
        {358, SkillFx358Update, SkillFx358DrawBack, SkillFx358DrawFront, nullptr, nullptr},
        {359, SkillFx359Update, SkillFx359DrawBack, SkillFx359DrawFront, SkillFx359Load, SkillFx359Unload},
        {360, SkillFx360Update, SkillFx360DrawBack, SkillFx360DrawFront, SkillFx360Load, SkillFx360Unload},
        {361, SkillFx361Update, nullptr, SkillFx361DrawFront, nullptr, nullptr},
        {362, SkillFx362Update, FxScreenTintDrawBack204, SkillFx362DrawFront, nullptr, nullptr},
        {363, SkillFx363Update, nullptr, SkillFx363DrawFront, nullptr, nullptr},
    });
    ExpectBackdropMembers({
        {SkillFx359DrawBack, "own:macroburst_h[0]", 9, 17, true},
        {SkillFx360DrawBack, "own:shinsokuairraid[0]", 8, 17, true},
    });
}

// With st 2: the ground circle grows by 8 to 96; blades 0 and 2 stand 32 px above and below the target's
// centre (their order mirrored on side 1). A wash of 0 stays 0; one of 40 loses 8 a closing call.
TEST_F(Wind2, BladesFollowTheTargetsSizeAndOnlyFadeItsWash) {
    for (int side = 0; side < 2; ++side)
        for (float wash : {0.0f, 40.0f}) {
            SCOPED_TRACE(testing::Message() << "side " << side << " wash " << wash);
            SetDollSizes(side == 0 ? 1 : 2, side == 0 ? 2 : 1);
            PlaceFacing(side);
            BattleDoll& target = Doll(1 - side);
            target.flash1_opacity = wash;
            Start();
            Step(358, side);
            const float dir = side == 0 ? 1.0f : -1.0f;
            EXPECT_EQ(skill_gr_work.pos[0].y, 400.0f - 32.0f * dir);
            EXPECT_EQ(skill_gr_work.pos[2].y, 400.0f + 32.0f * dir);
            StepUntilPhase(358, side, 2);
            EXPECT_EQ(skill_gr_work.scale[kSlotCircle], 96.0f);
            EXPECT_EQ(float{target.flash1_opacity}, wash) << "not touched before phase 3";
            StepUntilPhase(358, side, 3);
            for (int call = 1; call <= 5; ++call) {
                Step(358, side);
                EXPECT_EQ(float{target.flash1_opacity}, std::max(wash - 8.0f * call, 0.0f)) << "closing call " << call;
            }
            target.flash1_opacity = 0;
            target.pose = 0;
        }
}

// The gusts leave (480, 0) at 45, 75, 105 and 135 degrees, 32 px a call from phase-2 frame 60, on both
// sides alike. With the target's centre on gust 1's path 10 steps out, exactly the gusts that come
// within 32 px on one of their 60 steps count a hit, each sounding SE 68 once.
TEST_F(Wind2, GustsAreTheSameOnBothSidesAndEachHitsOnce) {
    const double a1 = M_PI / 4 + M_PI / 6;
    const Vec2 on_path{static_cast<float>(480 + 320 * std::cos(a1)), static_cast<float>(320 * std::sin(a1))};
    std::vector<Vec2> gusts[2];
    for (int side = 0; side < 2; ++side) {
        PlaceFacing(side);
        PlaceCentre(1 - side, on_path.x, on_path.y);
        Start();
        StepUntilPhase(359, side, 2);
        int heard = 0;
        for (int frame = 0; frame < 120; ++frame) {
            Step(359, side);
            EXPECT_LE(Heard(68), 1);
            heard += Heard(68);
            for (int i = 0; i < 4; ++i) gusts[side].push_back(skill_gr_work.pos[i]);
        }
        int expected = 0;
        for (int i = 0; i < 4; ++i) {
            const double a = M_PI / 4 + i * M_PI / 6;
            bool near = false;
            for (int k = 1; k <= 60; ++k) {
                const double x = 480 + 32 * k * std::cos(a) - on_path.x, y = 32 * k * std::sin(a) - on_path.y;
                near = near || x * x + y * y <= 32.0 * 32.0;
            }
            expected += near;
            EXPECT_EQ(skill_gr_work.work_d[i], near ? 1.0f : 0.0f) << "gust " << i;
        }
        EXPECT_GE(expected, 1);
        EXPECT_EQ(heard, expected);
        Doll(1 - side).pose = 0;
    }
    ASSERT_EQ(gusts[0].size(), gusts[1].size());
    for (std::size_t k = 0; k < gusts[0].size(); ++k) {
        EXPECT_EQ(gusts[0][k].x, gusts[1][k].x);
        EXPECT_EQ(gusts[0][k].y, gusts[1][k].y);
    }
}

// A target high above the bolts' paths: each of the five bolts bursts on the ground (below y 474) with
// SE 68 and the target is never hit.
TEST_F(Wind2, RaidBoltsThatMissBurstOnTheGround) {
    PlaceFacing(0);
    PlaceCentre(1, 720.0f, 100.0f);
    Start();
    StepUntilPhase(360, 0, 3);
    int bursts = 0;
    // Re-run phase 2 call by call for the count.
    PlaceFacing(0);
    PlaceCentre(1, 720.0f, 100.0f);
    Start();
    StepUntilPhase(360, 0, 2);
    while (skill_gr_work.phase == 2) {
        Step(360, 0);
        EXPECT_LE(Heard(68), 1);
        if (Heard(68) == 1) {
            ++bursts;
            bool one_just_burst = false;
            for (int i = 0; i < 5; ++i) one_just_burst = one_just_burst || (skill_gr_work.pos[i].y > 474.0f && skill_gr_work.alpha[i] == 0.0f);
            EXPECT_TRUE(one_just_burst);
        }
    }
    EXPECT_EQ(bursts, 5);
    EXPECT_EQ(Doll(1).pose, 0);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(skill_gr_work.work_c[i], 0.0f);
}

// With su 2 the circle opens to 64 (16 calls of 6) and closes 3 px a call: 22 calls (64 - 66 < 0), long
// enough for the sky (255 less 15.9375 a call) to fade out on the 16th.
TEST_F(Wind2, RaidWithALargeUserClosesInTwentyTwoCalls) {
    SetDollSizes(2, 1);
    PlaceFacing(0);
    Start();
    StepUntilPhase(360, 0, 3);
    EXPECT_EQ(skill_gr_work.scale[kSlotCircle], 64.0f);
    int calls = 0;
    float sky_at_16 = -1;
    while (Step(360, 0) != 0) {
        ++calls;
        if (calls == 16) sky_at_16 = skill_gr_work.alpha[kSlotTint];
    }
    EXPECT_EQ(calls, 22);
    EXPECT_EQ(sky_at_16, 0.0f);
    Doll(1).pose = 0;
}

// Scripted randoms, three per petal in order: height 4 st (r - 10), angle r pi/18, row 3 r (6 for 3).
// Each petal shows from phase-2 frame 4 i; the tint climbs by 6.375 to 102 and stays there.
TEST_F(Wind2, PetalsDrawTheirRandomsAndStartFourFramesApart) {
    PlaceFacing(0);
    std::vector<int> randoms;
    for (int i = 0; i < 16; ++i) {
        randoms.push_back(i + 2);
        randoms.push_back(18 - i);
        randoms.push_back(i % 2);
    }
    KitTestQueueRandom(randoms);
    Start();
    Step(362, 0);
    EXPECT_EQ(Heard(149), 1);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(skill_gr_work.pos[i].x, 240.0f - 160.0f) << i;
        EXPECT_EQ(skill_gr_work.pos[i].y, 400.0f + 4.0f * static_cast<float>(i + 2 - 10)) << i;
        EXPECT_EQ(skill_gr_work.angle[i], static_cast<float>((18 - i) * kPi / 18)) << i;
        EXPECT_EQ(skill_gr_work.work_e[i], i % 2 == 0 ? 0.0f : 6.0f) << i;
    }
    float highest = 0;
    while (skill_gr_work.phase < 2) {
        Step(362, 0);
        highest = std::max(highest, skill_gr_work.alpha[kSlotTint]);
    }
    EXPECT_EQ(highest, 102.0f);
    for (int frame = 0; frame < 120; ++frame) {
        Step(362, 0);
        EXPECT_EQ(skill_gr_work.alpha[kSlotTint], 102.0f);
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(skill_gr_work.alpha[i] == 255.0f, frame >= 4 * i) << "petal " << i << " frame " << frame;
        if (HasFailure()) break;
    }
    EXPECT_EQ(Doll(0).pose, 0) << "the petals never pose the user";
    Doll(1).pose = 0;
}

// Phase 3's 64 calls: 255 through frame 48, then 15.9375 less a call for 15 calls down to 15.9375;
// cleared on the next call.
TEST_F(Wind2, RingBallsFadeOnlyInTheLastFifteenCalls) {
    PlaceFacing(1);
    Start();
    StepUntilPhase(363, 1, 3);
    for (int frame = 0; frame < 64; ++frame) {
        Step(363, 1);
        const float expected = frame <= 48 ? 255.0f : 255.0f - 15.9375f * static_cast<float>(frame - 48);
        EXPECT_EQ(skill_gr_work.alpha[7], expected) << "frame " << frame;
    }
    EXPECT_EQ(skill_gr_work.alpha[7], 15.9375f);
    Step(363, 1);
    EXPECT_EQ(skill_gr_work.alpha[7], 0.0f);
    EXPECT_EQ(skill_gr_work.phase, 4);
    Doll(0).pose = 0;
}

}  // namespace
