// The fighting effects 659-666: registry rows and shared layers, the target thrown into the air and put
// back, the missing wave, the blades that never end early, the single hit sound of a volley, the break
// burst that waits for the last shot, and the beams' growth and doubled sounds.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "effects/core/fx_screen_tint.h"
#include "effects/fighting/fighting_659_666.h"
#include "effects/thunder/thunder_401_409.h"
#include "kit/kit.h"
#include "tests/effects/fx_member_checks.h"
#include "tests/effects/placed_effect_test.h"
#include "tests/effects/registry_expect.h"

namespace {

class Fighting2 : public PlacedEffectTest {};

TEST_F(Fighting2, RegistryRowsAndSharedLayers) {
    ExpectEntries({
        {659, SkillFx659Update, SkillFx659DrawBack, SkillFx659DrawFront, nullptr, nullptr},
        {660, SkillFx660Update, nullptr, SkillFx660DrawFront, nullptr, nullptr},
        {661, SkillFx661Update, nullptr, SkillFx661DrawFront, nullptr, nullptr},
        {662, SkillFx662Update, nullptr, SkillFx662DrawFront, SkillFx662Load, SkillFx662Unload},
        {663, SkillFx663Update, nullptr, SkillFx663DrawFront, nullptr, nullptr},
        {664, SkillFx664Update, nullptr, SkillFx664DrawFront, SkillFx664Load, SkillFx664Unload},
        {665, SkillFx665Update, FxScreenTintDrawBack47, SkillFx665DrawFront, nullptr, nullptr},
        {666, SkillFx666Update, nullptr, SkillFx666DrawFront, nullptr, nullptr},
    });
    ExpectCircleAloneMembers({{SkillFx659DrawBack, CircleShape::kLying, "mgc6[12]", false}});
    ExpectCircleRowMembers({{SkillFx661DrawFront, "mgc6[12]",
                             {nullptr, "hikariken", 12, 3, FxTest::kAlpha, FxGate::kNone, true, true, 18, FxCellOffset::kNone}}});
}

// 663 plays 409's orb with the fighting cells; 664 draws 611's layer with its spinning shots and the
// break burst, whose cell is the burst's own and which is mirrored on side 1 only.
TEST_F(Fighting2, SphereAndBreakBurstDrawTheFightingCells) {
    PlaceFacing(0);
    const EffectTrace sphere = RunEffect(663, 0);
    bool orb = false, shard = false;
    for (const EffectCall& c : sphere.calls)
        for (const KitDrawRecord& r : c.front) {
            orb = orb || ImageOf(r) == "oodama[12]";
            shard = shard || ImageOf(r) == "tyuudama[12]";
            EXPECT_NE(ImageOf(r), "mgc6[7]");
        }
    EXPECT_TRUE(orb && shard);
    EXPECT_EQ(DoneCall(sphere), 120);  // 409's timeline

    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        skill_gr_work.alpha[0] = 255.0f;
        skill_gr_work.alpha[100] = 200.0f;
        skill_gr_work.work_d[100] = 4.0f;
        const LayerDraw layer = DrawLayer(SkillFx664DrawFront, side);
        ASSERT_EQ(layer.draws.size(), 3u);  // circle, shot 0, burst
        EXPECT_EQ(ImageOf(layer.draws[0]), "mgc6[12]");
        EXPECT_EQ(ImageOf(layer.draws[1]), "uzudan[12]");
        EXPECT_FALSE(layer.draws[1].flip);
        EXPECT_EQ(ImageOf(layer.draws[2]), "own:breakshot[4]");
        EXPECT_EQ(layer.draws[2].blend_mode, 17);
        EXPECT_EQ(layer.draws[2].blend_param, 200);
        EXPECT_EQ(layer.draws[2].flip, side == 1);
    }
}

// From a fall speed of -32 growing by 1, the target is airborne on phase-2 calls 0-64 and lands on 65;
// phase 2 then runs to n 280 (call 105), which also makes phase 3's first step (radius 192 - 16). Every
// phase-3 call puts the target's slides and angle back to 0.
TEST_F(Fighting2, TheTargetIsThrownUpLandsAndIsPutBack) {
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        Doll(0).slide_x = Doll(0).slide_y = Doll(1).slide_x = Doll(1).slide_y = 0.0f;  // the dolls at rest
        Start();
        StepUntilPhase(659, side, 2);
        ASSERT_EQ(skill_gr_work.scale[1000], 192.0f);
        BattleDoll& target = Doll(1 - side);
        float fall = -32.0f, height = 0.0f;
        for (int k = 0; k <= 105; ++k) {
            Step(659, side);
            if (k == 105) break;
            height += fall;
            fall += 1.0f;
            const bool airborne = k <= 64;
            const float y = target.slide_y;
            EXPECT_EQ(y, airborne ? height : 0.0f) << k;
            const float x = target.slide_x;
            const int n = k <= 64 ? k + 1 : 240 + (k - 65);  // the landing call jumps n to 240
            if (k != 65) { EXPECT_EQ(x, static_cast<float>(n / 4 % 2)) << k; }  // a shake of t = 1, every 4 calls
            EXPECT_EQ(target.pose, 2) << k;
            EXPECT_EQ(skill_gr_work.phase, 2) << k;
            if (k == 65) { EXPECT_EQ(skill_gr_work.frame, 240); }
        }
        EXPECT_EQ(skill_gr_work.phase, 3);
        EXPECT_EQ(skill_gr_work.scale[1000], 176.0f);
        int calls = 0;
        while (skill_gr_work.phase == 3) {
            target.slide_x = 7.0f;
            target.slide_y = -9.0f;
            target.angle = 1.5f;
            Step(659, side);
            ++calls;
            const float x = target.slide_x, y = target.slide_y, a = target.angle;
            EXPECT_EQ(x, 0.0f);
            EXPECT_EQ(y, 0.0f);
            EXPECT_EQ(a, 0.0f);
        }
        EXPECT_EQ(calls, 11);  // 12 steps of 16 from 192, the first made in call 105
        EXPECT_EQ(Doll(side).pose, 0);
        Doll(1 - side).pose = 0;
    }
}

// A wave that never hits ends phase 2 after 90 calls; blades that hit fly on at 255 and phase 2 still
// runs all its calls.
TEST_F(Fighting2, MissingWaveAndBladesRunTheirFullPhase) {
    struct Case {
        int id;
        bool miss;
        int calls;  // 660 counts the call first: 89 working calls and the switch; 661 counts after: 90 and the switch
    } cases[] = {{660, true, 90}, {661, false, 91}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        PlaceFacing(0);
        Start();
        StepUntilPhase(c.id, 0, 2);
        if (c.miss) PlaceCentre(1, 720.0f, -300.0f);
        int calls = 0;
        bool hit = false;
        while (skill_gr_work.phase == 2 && calls < 200) {
            Step(c.id, 0);
            ++calls;
            hit = hit || Doll(1).pose == 2;
            if (!c.miss && skill_gr_work.phase == 2 && skill_gr_work.work_c[0] != 0) {
                EXPECT_EQ(skill_gr_work.alpha[0], 255.0f);
            }
        }
        EXPECT_EQ(hit, !c.miss);
        EXPECT_EQ(calls, c.calls);
        Doll(1).pose = 0;
    }
}

// Shots of a triple shot that hit in one call request SE 68 once and put the target in pose 2.
TEST_F(Fighting2, ShotsHittingTogetherSoundOnce) {
    for (int id : {661, 662, 664}) {
        SCOPED_TRACE(id);
        SetDollSizes(1, 3);
        PlaceFacing(0);
        Start();
        StepUntilPhase(id, 0, 2);
        for (int i = 0; i < 3; ++i) skill_gr_work.work_b[i] = 0.0f;  // all three leave together
        int together = 0;
        for (int k = 0; k < 40 && together == 0; ++k) {
            float before = 0;
            for (int i = 0; i < 3; ++i) before += skill_gr_work.work_c[i];
            Step(id, 0);
            float after = 0;
            for (int i = 0; i < 3; ++i) after += skill_gr_work.work_c[i];
            if (after - before >= 2.0f) {
                together = static_cast<int>(after - before);
                EXPECT_EQ(Heard(68), 1);
                EXPECT_EQ(Doll(1).pose, 2);
            }
        }
        EXPECT_GE(together, 2);
        Doll(1).pose = 0;
        SetDollSizes(1, 1);
    }
}

// The burst starts with shot 2's hit only (SE 62, the launch sound having gone earlier), shows cell 0 for
// 3 calls and cells 1-5 for 4 each, and then ends the phase on the next call; when shot 2 misses there is
// no burst and phase 2 runs 90 calls.
TEST_F(Fighting2, BreakBurstWaitsForTheLastShot) {
    PlaceFacing(0);
    Start();
    StepUntilPhase(664, 0, 2);
    std::vector<int> cells;
    int calls = 0;
    while (skill_gr_work.phase == 2) {
        const bool had_hit = skill_gr_work.work_c[2] != 0;
        Step(664, 0);
        ++calls;
        if (!had_hit && skill_gr_work.work_c[2] != 0) {
            EXPECT_EQ(Heard(62), 1);
            EXPECT_EQ(Heard(92), 0);
        }
        if (skill_gr_work.alpha[100] > 0) cells.push_back(static_cast<int>(skill_gr_work.work_d[100]));
    }
    const std::vector<int> expected = {0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5};
    EXPECT_EQ(cells, expected);
    // shot 2 hits on frame 29 (its 10th move: 272 + 460 = 732); the burst is spent on frame 52; the
    // switch on the next call.
    EXPECT_EQ(calls, 54);

    Doll(1).pose = 0;
    Start();
    StepUntilPhase(664, 0, 2);
    calls = 0;
    while (skill_gr_work.phase == 2) {
        if (calls == 25) PlaceCentre(1, 720.0f, -300.0f);  // shots 0 and 1 have hit, shot 2 not yet
        Step(664, 0);
        ++calls;
        EXPECT_EQ(skill_gr_work.alpha[100], 0.0f);
        EXPECT_EQ(Heard(62), 0);
    }
    EXPECT_EQ(calls, 91);
}

// The beams grow by 0.1 for 29 calls and stay just under 3; SE 74 on n 1 and SE 73 on n 30 are each
// requested twice, once for each beam.
TEST_F(Fighting2, BeamsGrowJustUnderTheirCapAndSoundTwice) {
    PlaceFacing(0);
    Start();
    StepUntilPhase(665, 0, 2);
    float width = 0.0f;
    for (int n = 1; n <= 30; ++n) {
        Step(665, 0);
        if (n == 1) { EXPECT_EQ(Heard(74), 2); }
        if (n == 30) { EXPECT_EQ(Heard(73), 2); }
        if (n < 30) width = std::min(width + 0.1f, 3.0f);
        EXPECT_EQ(skill_gr_work.scale[100], width) << n;
        EXPECT_EQ(skill_gr_work.scale[101], width) << n;
    }
    EXPECT_LT(width, 3.0f);
    EXPECT_GT(width, 2.89f);
}

}  // namespace
