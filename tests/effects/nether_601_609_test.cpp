// The nether effects 601-609: registry rows and layers, the risers' order and full-strength draw, the
// user hidden and blinking back, the falling wisps' single bounce off the ground and off the target, the
// ball's cloud and the call that ends its phase, the orbs that pose nobody, the five bursts and their
// flip by age, and the stream of flames behind the user.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "effects/core/fx_javelin.h"
#include "effects/core/fx_screen_tint.h"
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
    float Opacity(int side) { return Doll(side).opacity; }  // a copy: the record is packed
};

// The wisp layer as another skill runs it: sixteen sparkles of kiran taking their cell from work_d.
void KiranWisps(int side) { FxFallingWispsDraw(side, {kSheetKiran, 0}, 16, FxCellOffset::kWorkD); }

TEST_F(Nether0, RegistryRowsAndLayers) {
    ExpectEntries({
        {601, SkillFx601Update, FxScreenTintDrawBack47, SkillFx601DrawFront, SkillFx601Load, SkillFx601Unload},
        {602, SkillFx602Update, FxScreenTintDrawBack47, SkillFx169DrawFront, nullptr, nullptr},
        {603, FxJavelinUpdate603, nullptr, FxJavelinDrawFront603, SkillFx603Load, SkillFx603Unload},
        {604, SkillFx604Update, nullptr, SkillFx604DrawFront, nullptr, nullptr},
        {605, SkillFx605Update, nullptr, SkillFx605DrawFront, nullptr, nullptr},
        {606, SkillFx606Update, nullptr, SkillFx606DrawFront, nullptr, nullptr},
        {607, SkillFx607Update, FxScreenTintDrawBack47, SkillFx607DrawFront, nullptr, nullptr},
        {608, SkillFx608Update, nullptr, SkillFx608DrawFront, nullptr, nullptr},
        {609, SkillFx609Update, FxScreenTintDrawBack47, SkillFx609DrawFront, nullptr, nullptr},
    });
    ExpectSpriteRowMembers({
        {SkillFx605DrawFront, "hinotama", 3, 6, FxTest::kAlpha, FxGate::kNone, false, true, 18, FxCellOffset::kWorkE},
        {KiranWisps, "kiran", 0, 16, FxTest::kAlpha, FxGate::kNone, false, true, 18, FxCellOffset::kWorkD},
        {SkillFx607DrawFront, "oodama2", 2, 3, FxTest::kAlpha, FxGate::kNone, false, false, 18, FxCellOffset::kNone},
        {SkillFx609DrawFront, "hinotama", 3, 16, FxTest::kAlpha, FxGate::kNone, true, true, 18, FxCellOffset::kWorkF},
    });
    ExpectJavelinDrawMembers({{FxJavelinDrawFront603, "mgc6[10]", "yari[10]", 18, "own:shadowjavelin", true}});
}

// 603's spear 2 leaves on P2 20 from x 272 at 46 px a call and is within 32 of 720 after its tenth
// move, P2 29 = call 1 + 16 + 30 = 47: the shadow's impact sound 47 comes then and only then.
TEST_F(Nether0, ShadowSpearsSoundTheirImpactOnce) {
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        PlaceFacing(side);
        const EffectTrace trace = RunEffect(603, side);
        std::vector<int> calls;
        for (std::size_t n = 0; n < trace.calls.size(); ++n)
            for (int se : trace.calls[n].sounds)
                if (se == 47) calls.push_back(static_cast<int>(n) + 1);
        EXPECT_EQ(calls, std::vector<int>{47});
    }
}

// 601: phase 2 call 4q starts riser q: a laser, a small ball and a large ball in turn (slots q / 3,
// 6 + q / 3, 12 + q / 3), each with SE 71 and the target's pose 2. A riser fades 25.5 a call from 30
// calls after its start and is drawn at 255 as long as its alpha is 1 or more: laser 0 (start 0) is at
// 25.5 on call 38 and 0 on 39, so four lasers show on call 38 (starts 0, 12, 24, 36), three on 39.
TEST_F(Nether0, RisersStartInTurnAndShowAtFullStrength) {
    const char* kinds[3] = {"laser[2]", "tyuudama[2]", "tyoudan[2]"};
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        PlaceFacing(side);
        RestPoses();
        Start();
        StepUntilPhase(601, side, 2);
        EXPECT_EQ(Doll(side).pose, 1);
        for (int f = 0; f < 120; ++f) {
            Doll(1 - side).pose = 0;
            Step(601, side);
            const bool start = f % 4 == 0 && f <= 68;
            EXPECT_EQ(Heard(71), start ? 1 : 0) << f;
            EXPECT_EQ(Doll(1 - side).pose, start ? 2 : 0) << f;
            if (start) {
                const int slot = 6 * (f / 4 % 3) + f / 12;
                EXPECT_EQ(skill_gr_work.alpha[slot], 255.0f) << f;
                const LayerDraw front = DrawLayer(SkillFx601DrawFront, side);
                int of_kind = 0;
                for (const KitDrawRecord& r : front.draws) of_kind += ImageOf(r) == kinds[f / 4 % 3];
                EXPECT_EQ(of_kind, std::min(f / 12 + 1, 4)) << f;  // a riser shows 39 calls
            }
            if (f == 38 || f == 39) {
                const LayerDraw front = DrawLayer(SkillFx601DrawFront, side);
                int lasers = 0;
                for (const KitDrawRecord& r : front.draws)
                    if (ImageOf(r) == "laser[2]") {
                        ++lasers;
                        EXPECT_EQ(r.blend_param, 255);
                    }
                EXPECT_EQ(lasers, f == 38 ? 4 : 3);
            }
        }
        StepUntilPhase(601, side, 4);
        EXPECT_EQ(Doll(side).pose, 0);
    }
}

// 602: the user is not drawn from the set-up call until phase 2 reaches call 60; then it blinks in,
// out and in at 15.9375 a call (255 on P2 75, 0 on 91, 255 on 107, which ends phase 2 after 108 calls)
// and ends fully visible. Beam k strikes from P2 4k, full after ten steps of 0.4 (4.0000005 in single
// precision, above 4: the target's pose 2 on P2 9), withdraws over ten more and stays at scale 0.
TEST_F(Nether0, UserHiddenUntilTheBlinkAndWithdrawnBeamsStayDown) {
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        PlaceFacing(side);
        RestPoses();
        Doll(side).opacity = 255.0f;
        Start();
        Step(602, side);
        EXPECT_EQ(Opacity(side), 0.0f);
        while (skill_gr_work.phase == 1) {
            Step(602, side);
            EXPECT_EQ(Opacity(side), 0.0f);
        }
        int f = 0;
        for (; skill_gr_work.phase == 2; ++f) {
            Step(602, side);
            const float expected_opacity[3] = {0.0f, 15.9375f, 0.0f};  // before P2 60, on 60, on 91
            if (f <= 60 || f == 91) {
                EXPECT_EQ(Opacity(side), expected_opacity[f < 60 ? 0 : f == 60 ? 1 : 2]) << f;
            }
            if (f < 60) {
                EXPECT_EQ(Doll(1 - side).pose, f >= 9 ? 2 : 0) << f;
            }
            for (int k = 0; k < 8 && f >= 47 && f < 60; ++k) EXPECT_EQ(skill_gr_work.scale[k], 0.0f) << f << " beam " << k;
        }
        EXPECT_EQ(f, 108);
        StepUntilPhase(602, side, 4);
        EXPECT_EQ(Opacity(side), 255.0f);
        EXPECT_EQ(Doll(side).pose, 0);
    }
}

// 606 from the placed dolls: the ball leaves (272, 400) at (14, -16) and falls 1 more a call: after
// 32 moves it is at (720, 384), 16 px from the target (after 31 at (706, 369), 34 px): the hit on P2
// n 32. Counting the hit call as the first, the cloud shows cells 0 (3 calls), 1, 2, 3 (4 each), fades
// from the 16th call by 7.96875 to exactly 0 on the 47th; the 48th sets the count to 255 and the 49th
// opens phase 3 with its first closing step (radius 32 - 3 = 29).
TEST_F(Nether0, ShadowBallCloudFadesToZeroAndEndsThePhaseTwoCallsLater) {
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        PlaceFacing(side);
        RestPoses();
        Start();
        StepUntilPhase(606, side, 2);
        int n = 0;
        do {
            Step(606, side);
            ++n;
        } while (Heard(74) == 0 && n < 100);
        EXPECT_EQ(n, 32);
        EXPECT_EQ(skill_gr_work.alpha[0], 0.0f);
        EXPECT_EQ(Doll(1 - side).pose, 2);
        std::vector<int> cells;
        for (int c = 1; c <= 49; ++c) {
            if (c > 1) Step(606, side);
            if (c <= 15) cells.push_back(static_cast<int>(skill_gr_work.work_c[100]) % 4);
            if (c >= 16 && c <= 47) {
                EXPECT_EQ(skill_gr_work.alpha[100], 255.0f - 7.96875f * static_cast<float>(c - 15)) << c;
            }
            if (c == 48) {
                EXPECT_EQ(skill_gr_work.phase, 2);
                EXPECT_EQ(skill_gr_work.frame, 255);
            }
        }
        EXPECT_EQ(cells, (std::vector<int>{0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3}));
        EXPECT_EQ(skill_gr_work.phase, 3);
        EXPECT_EQ(skill_gr_work.scale[1000], 29.0f);
        EXPECT_EQ(Doll(side).pose, 0);
        StepUntilPhase(606, side, 4);
    }
}

// A ball that never comes near the target (it steps 700 px up once the ball is aimed) runs phase 2 its
// full 180 calls, the last one opening phase 3, and never shows the cloud.
TEST_F(Nether0, ShadowBallThatMissesRunsPhaseTwoToItsEnd) {
    PlaceFacing(1);
    Start();
    Step(606, 1);
    PlaceCentre(0, 240.0f, -300.0f);
    StepUntilPhase(606, 1, 2);
    int calls = 0;
    while (skill_gr_work.phase == 2) {
        Step(606, 1);
        ++calls;
        EXPECT_EQ(Heard(74), 0);
        EXPECT_EQ(skill_gr_work.alpha[100], 0.0f);
    }
    EXPECT_EQ(calls, 180);
    EXPECT_EQ(skill_gr_work.scale[1000], 29.0f);
    RestPoses();
}

// 607 poses nobody but puts the user's pose to 0 at its end; its orbs come with SE 89 on phase-1 calls
// 0, 10 and 20 (calls 2, 12, 22).
TEST_F(Nether0, GlowingOrbsPoseNobody) {
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        PlaceFacing(side);
        Doll(side).pose = 1;
        Doll(1 - side).pose = 0;
        const EffectTrace trace = RunEffect(607, side);
        std::vector<int> orb_calls;
        for (std::size_t n = 0; n < trace.calls.size(); ++n) {
            const EffectCall& call = trace.calls[n];
            if (std::count(call.sounds.begin(), call.sounds.end(), 89)) orb_calls.push_back(static_cast<int>(n) + 1);
            EXPECT_EQ(call.target_pose, 0) << n;
            EXPECT_EQ(call.user_pose, call.phase == 4 ? 0 : 1) << n;
        }
        EXPECT_EQ(orb_calls, (std::vector<int>{2, 12, 22}));
        EXPECT_EQ(Doll(side).pose, 0);
    }
}

// 608: flame j ages from phase-2 n 4j + 2 and bursts at age 64, on n 4j + 65: SE 100 on n 65, 69, 73,
// 77, 81 and the target's pose 2 from n 65. On n 12 flame 0 is 11 calls old (drawn flipped: 11 / 8 is
// odd) and flame 1 is 7 (not flipped), on either side.
TEST_F(Nether0, FlamesBurstFourCallsApartAndFlipByAge) {
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        PlaceFacing(side);
        RestPoses();
        Start();
        StepUntilPhase(608, side, 2);
        std::vector<int> bursts;
        for (int n = 1; skill_gr_work.phase == 2; ++n) {
            Step(608, side);
            if (Heard(100)) bursts.push_back(n);
            EXPECT_EQ(Doll(1 - side).pose, n >= 65 ? 2 : 0) << n;
            if (n == 12) {
                std::vector<bool> flips;
                for (const KitDrawRecord& r : DrawLayer(SkillFx608DrawFront, side).draws)
                    if (r.op == KitOp::Pivot) flips.push_back(r.flip);
                EXPECT_EQ(flips, (std::vector<bool>{true, false}));
            }
        }
        EXPECT_EQ(bursts, (std::vector<int>{65, 69, 73, 77, 81}));
        EXPECT_EQ(Doll(side).pose, 0);
        StepUntilPhase(608, side, 4);
    }
}

// 609's sixteen flames wait 160 px behind the user (x 80 on side 0, 880 on side 1) at the target's
// height + 4 (R(20) - 10) and fly at 32 px a call towards it.
TEST_F(Nether0, FlamesStartBehindTheUserAtRandomHeights) {
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        PlaceFacing(side);
        Start();
        std::vector<int> random;
        for (int k = 0; k < 16; ++k) random.push_back(k + 3);
        KitTestQueueRandom(random);
        Step(609, side);
        for (int k = 0; k < 16; ++k) {
            EXPECT_EQ(skill_gr_work.pos[k].x, side == 0 ? 80.0f : 880.0f) << k;
            EXPECT_EQ(skill_gr_work.pos[k].y, 400.0f + 4.0f * static_cast<float>(k + 3 - 10)) << k;
            EXPECT_EQ(skill_gr_work.vel[k].x, side == 0 ? 32.0f : -32.0f) << k;
        }
    }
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
