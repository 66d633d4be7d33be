// The wind effects 371-376: registry rows and the shared layers they use, the needles' launches and
// misses, the paired bolts, the fan's single launch and the backdrop at the user's height.
#include <gtest/gtest.h>

#include "effects/core/fx_card_volley.h"
#include "effects/core/fx_circle_draws.h"
#include "effects/core/fx_shared_updates.h"
#include "effects/core/fx_sprite_draws.h"
#include "effects/core/fx_sprite_list.h"
#include "effects/wind/wind_371_376.h"
#include "kit/kit.h"
#include "tests/effects/fx_member_checks.h"
#include "tests/effects/placed_effect_test.h"
#include "tests/effects/registry_expect.h"

namespace {

class Wind4 : public PlacedEffectTest {};

TEST_F(Wind4, RegistryRowsAndSharedLayers) {
    ExpectEntries({
        {371, SkillFx371Update, nullptr, FxSpriteListDrawFront371, nullptr, nullptr},
        {372, SkillFx372Update, nullptr, SkillFx372DrawFront, nullptr, nullptr},
        {373, SkillFx373Update, nullptr, SkillFx373DrawFront, SkillFx373Load, SkillFx373Unload},
        {374, SkillFx374Update, nullptr, SkillFx374DrawFront, nullptr, nullptr},
        {375, FxCardVolleyUpdate327, nullptr, FxSpriteListDrawFront375, nullptr, nullptr},
        {376, SkillFx376Update, SkillFx376DrawBack, nullptr, SkillFx376Load, SkillFx376Unload},
    });
    EXPECT_EQ(SkillGrUpdateTable[375], SkillGrUpdateTable[327]) << "one card volley update";
    ExpectCircleRowMembers({{SkillFx372DrawFront, "mgc6[6]",
                             {nullptr, "uroko", 6, 6, FxTest::kAlpha, FxGate::kNone, true, true, 18, FxCellOffset::kNone}}});
    ExpectSpriteRowMembers({{SkillFx373DrawFront, "own:sayoarashi", 0, 1, FxTest::kAlpha, FxGate::kNone, true, true, 18,
                             FxCellOffset::kNone}});
    ExpectBackdropMembers({{SkillFx376DrawBack, "own:tachikaze[0]", 7, 17, true}});
}

// Needles leave at phase-2 n = 1, 6 and 11, 12 px a call; against a target out of reach each flies
// until phase 2 ends (n = 59): 59, 54 and 49 moves from x 272.
TEST_F(Wind4, NeedlesLaunchFiveFramesApartAndMissesFlyToTheEnd) {
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        PlaceFacing(side);
        const float dir = side == 0 ? 1.0f : -1.0f;
        PlaceCentre(1 - side, 480.0f + 700.0f * dir, 400.0f);
        Start();
        StepUntilPhase(371, side, 2);
        std::vector<int> launches;
        for (int n = 1; n <= 59; ++n) {
            Step(371, side);
            if (Heard(71) > 0) launches.push_back(n);
        }
        EXPECT_EQ(launches, (std::vector<int>{1, 6, 11}));
        const int moves[3] = {59, 54, 49};
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(skill_gr_work.pos[i].x, 480.0f - 208.0f * dir + 12.0f * moves[i] * dir, 1e-3) << i;
            EXPECT_EQ(skill_gr_work.alpha[i], 255.0f) << i;
        }
        Step(371, side);
        EXPECT_EQ(skill_gr_work.phase, 3);
        EXPECT_EQ(Doll(1 - side).pose, 0);
    }
}

// Facing a target 448 px on, needle 0 (launched at n = 1) reaches it on its 35th move (448 - 12 x 35 =
// 28 <= 32), n = 35, and vanishes with SE 68.
TEST_F(Wind4, ANeedleVanishesOnItsFirstHit) {
    PlaceFacing(0);
    Start();
    StepUntilPhase(371, 0, 2);
    for (int n = 1; n < 35; ++n) {
        Step(371, 0);
        ASSERT_EQ(Heard(68), 0) << n;
    }
    Step(371, 0);
    EXPECT_EQ(Heard(68), 1);
    EXPECT_EQ(skill_gr_work.alpha[0], 0.0f);
    EXPECT_EQ(Doll(1).pose, 2);
}

// Pairs launch at phase-2 frames 0, 10 and 20: both bolts of a pair in one call with one SE 71.
TEST_F(Wind4, BothBoltsOfAPairLaunchTogether) {
    PlaceFacing(1);
    Start();
    StepUntilPhase(372, 1, 2);
    for (int frame = 0; frame < 25; ++frame) {
        Step(372, 1);
        EXPECT_EQ(Heard(71), frame % 10 == 0 ? 1 : 0) << frame;
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(skill_gr_work.alpha[i] == 255.0f, frame >= 10 * (i / 2)) << "bolt " << i << " frame " << frame;
    }
}

// All three bolts of the fan leave on phase 2's first call with one SE 79; phase 2 lasts at most 60
// calls.
TEST_F(Wind4, FanLaunchesAtOnceAndEndsWithinSixtyCalls) {
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        PlaceFacing(side);
        Start();
        StepUntilPhase(374, side, 2);
        Step(374, side);
        EXPECT_EQ(Heard(79), 1);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(skill_gr_work.alpha[i], 255.0f) << i;
        int calls = 1;
        while (skill_gr_work.phase == 2) {
            Step(374, side);
            ++calls;
        }
        EXPECT_EQ(calls, 61) << "60 calls and the one that ends the phase (the outer bolts miss)";
        Doll(1 - side).pose = 0;
    }
}

TEST_F(Wind4, BackdropStandsAtTheUsersHeight) {
    PlaceFacing(0);
    PlaceCentre(0, 240.0f, 350.0f);
    Start();
    Step(376, 0);
    for (int k = 0; k < 7; ++k) {
        EXPECT_EQ(skill_gr_work.pos[1001 + k].y, 350.0f) << k;
        EXPECT_EQ(skill_gr_work.pos[1001 + k].x, 480.0f - 1080.0f * k) << k;
    }
}

}  // namespace
