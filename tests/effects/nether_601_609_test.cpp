// The nether effects 601-609: registry rows and layers, the falling wisps' single bounce off the
// ground and off the target, and the timelines the hand computations below follow.
#include <gtest/gtest.h>

#include <vector>

#include "effects/core/fx_sprite_draws.h"
#include "effects/core/skill_gr_sheets.h"
#include "effects/nether/nether_601_609.h"
#include "kit/test.h"
#include "tests/effects/fx_member_checks.h"
#include "tests/effects/placed_effect_test.h"
#include "tests/effects/registry_expect.h"

namespace {

class Nether0 : public PlacedEffectTest {
  protected:
    void RestPoses() { Doll(0).pose = Doll(1).pose = 0; }
};

// The wisp layer as another skill runs it: sixteen sparkles of kiran taking their cell from work_d.
void KiranWisps(int side) { FxFallingWispsDraw(side, {kSheetKiran, 0}, 16, FxCellOffset::kWorkD); }

TEST_F(Nether0, RegistryRowsAndLayers) {
    ExpectEntries({
        {605, SkillFx605Update, nullptr, SkillFx605DrawFront, nullptr, nullptr},
    });
    ExpectSpriteRowMembers({
        {SkillFx605DrawFront, "hinotama", 3, 6, FxTest::kAlpha, FxGate::kNone, false, true, 18, FxCellOffset::kWorkE},
        {KiranWisps, "kiran", 0, 16, FxTest::kAlpha, FxGate::kNone, false, true, 18, FxCellOffset::kWorkD},
    });
}

// Wisp k starts on phase-2 call 2k + 1 (R(16) = 2k) at x = target + 5 (R(30) = 20) and falls from -128,
// 1 px a call faster each call: after n moves y = -128 + n(n + 1)/2, 368 after 31 moves (5 px aside, 32.4
// from the centre at y 400: a miss) and 400 after 32, so it hits on call 2k + 32 and is thrown up at
// 12 px a call and pushed 0.1 x 5 = 0.5 px a call away from the centre line (on both sides). Falling
// back through the target and below the ground line it bounces once more off the ground and then falls
// on past the screen: two bounces each, one hit sound each.
TEST_F(Nether0, WispBouncesOnceOffTheTargetAndOnceOffTheGround) {
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        PlaceFacing(side);
        RestPoses();
        Start();
        std::vector<int> random;
        for (int k = 0; k < 6; ++k) random.insert(random.end(), {20, 2 * k});
        KitTestQueueRandom(random);
        StepUntilPhase(605, side, 2);
        EXPECT_EQ(Doll(side).pose, 1);
        int bounces[6] = {};
        for (int f = 0; f < 120; ++f) {
            float vy[6];
            for (int k = 0; k < 6; ++k) vy[k] = skill_gr_work.vel[k].y;
            Step(605, side);
            const bool start = f % 2 == 1 && f <= 11, hit = f % 2 == 0 && f >= 32 && f <= 42;
            EXPECT_EQ(Heard(113), start ? 1 : 0) << f;
            EXPECT_EQ(Heard(68), hit ? 1 : 0) << f;
            for (int k = 0; k < 6; ++k) {
                if (skill_gr_work.vel[k].y < vy[k]) ++bounces[k];
                if (f == 2 * k + 32) {
                    EXPECT_EQ(skill_gr_work.vel[k].y, -12.0f) << k;
                    EXPECT_EQ(skill_gr_work.vel[k].x, 0.5f) << k;
                }
            }
        }
        for (int k = 0; k < 6; ++k) {
            EXPECT_EQ(bounces[k], 2) << k;
            EXPECT_GT(skill_gr_work.pos[k].y, 720.0f) << k;
        }
        EXPECT_EQ(Doll(1 - side).pose, 2);
        StepUntilPhase(605, side, 4);
        EXPECT_EQ(Doll(side).pose, 0);
        EXPECT_EQ(Doll(1 - side).pose, 2);
    }
}

}  // namespace
