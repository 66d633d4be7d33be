// The thunder effects 410-422: registry rows and the shared layers, the beams' first draw, the crossing
// bolts' fade, the single launch sound, the signs' peaks and spin, the rings' end, the shots that stop
// and launch the next, the chains' pose and wobble, and the falling bolts' reach.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "effects/core/fx_card_volley.h"
#include "effects/core/fx_sprite_draws.h"
#include "effects/core/fx_sprite_list.h"
#include "effects/thunder/thunder_410_422.h"
#include "kit/kit.h"
#include "tests/effects/fx_member_checks.h"
#include "tests/effects/placed_effect_test.h"
#include "tests/effects/registry_expect.h"

namespace {

class Thunder2 : public PlacedEffectTest {};

TEST_F(Thunder2, RegistryRowsAndSharedLayers) {
    ExpectEntries({
        {410, SkillFx410Update, nullptr, SkillFx410DrawFront, nullptr, nullptr},
        {411, SkillFx411Update, nullptr, SkillFx411DrawFront, SkillFx411Load, SkillFx411Unload},
        {412, SkillFx412Update, nullptr, SkillFx412DrawFront, SkillFx412Load, SkillFx412Unload},
        {413, SkillFx413Update, nullptr, SkillFx413DrawFront, SkillFx413Load, SkillFx413Unload},
        {414, SkillFx414Update, nullptr, SkillFx414DrawFront, nullptr, nullptr},
        {415, SkillFx415Update, nullptr, SkillFx415DrawFront, nullptr, nullptr},
        {416, SkillFx416Update, nullptr, SkillFx416DrawFront, SkillFx416Load, SkillFx416Unload},
        {417, SkillFx417Update, nullptr, SkillFx417DrawFront, nullptr, nullptr},
        {418, SkillFx418Update, nullptr, SkillFx418DrawFront, nullptr, nullptr},
        {419, SkillFx419Update, nullptr, SkillFx419DrawFront, nullptr, nullptr},
        {420, SkillFx420Update, nullptr, SkillFx420DrawFront, nullptr, nullptr},
        {421, FxCardVolleyUpdate421, nullptr, FxSpriteListDrawFront421, nullptr, nullptr},
        {422, SkillFx422Update, nullptr, SkillFx422DrawFront, nullptr, nullptr},
    });
    ExpectSpriteRowMembers({
        {SkillFx413DrawFront, "own:lightningcharge", 0, 1, FxTest::kAlpha, FxGate::kNone, true, true, 18, FxCellOffset::kNone},
        {SkillFx416DrawFront, "own:thunderbale", 0, 1, FxTest::kAlpha, FxGate::kNone, true, true, 18, FxCellOffset::kNone},
        {SkillFx415DrawFront, "en", 6, 3, FxTest::kFloat, FxGate::kNone, false, false, 18, FxCellOffset::kNone},
    });
    ExpectCircleRowMembers({{SkillFx417DrawFront, "mgc6[7]",
                             {nullptr, "tyuudama", 2, 3, FxTest::kAlpha, FxGate::kNone, true, true, 18, FxCellOffset::kNone}}});
    ExpectSpriteListMembers({{FxSpriteListDrawFront421, 9, "fuda[7]", 17}});
}

// Straight after set-up the orbs are hidden but each beam is drawn at strength 255, 10 long and 0 wide.
TEST_F(Thunder2, BeamsAreDrawnAtFullStrengthWithoutWidthFromTheStart) {
    PlaceFacing(0);
    Start();
    Step(410, 0);
    const LayerDraw layer = DrawLayer(SkillFx410DrawFront, 0);
    ASSERT_EQ(layer.draws.size(), 4u);
    for (const KitDrawRecord& r : layer.draws) {
        EXPECT_EQ(ImageOf(r), "laser[2]");
        EXPECT_EQ(r.blend_param, 255);
        EXPECT_EQ(r.args[4], 10.0);
        EXPECT_EQ(r.args[5], 0.0);
    }
}

// 255 less 15.9375 a call is exactly 0 after 16 calls, which does not end the effect; the 17th does.
TEST_F(Thunder2, CrossingBoltsEndOnTheSeventeenthFadingCall) {
    PlaceFacing(1);
    Start();
    StepUntilPhase(411, 1, 3);
    for (int call = 1; call <= 16; ++call) Step(411, 1);
    EXPECT_EQ(skill_gr_work.alpha[0], 0.0f);
    EXPECT_EQ(skill_gr_work.phase, 3);
    Step(411, 1);
    EXPECT_EQ(skill_gr_work.phase, 4);
    Doll(0).pose = 0;
}

TEST_F(Thunder2, EightSegmentsOneLaunchSound) {
    PlaceFacing(0);
    const EffectTrace trace = RunEffect(412, 0);
    int heard = 0;
    for (const EffectCall& c : trace.calls) heard += static_cast<int>(std::count(c.sounds.begin(), c.sounds.end(), 50));
    EXPECT_EQ(heard, 1);
}

// The signs rise by 4 a call for 30 (413) or 60 (416) calls: 120 and 240 at their peaks. Turning
// backwards on side 1 the angle only falls, past a whole turn, never wrapped.
TEST_F(Thunder2, SignsPeakAndSpinWithoutWrappingBackwards) {
    struct Case {
        int id;
        float peak;
    } cases[] = {{413, 120.0f}, {416, 240.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Start();
        float peak = 0, before = 0;
        while (Step(c.id, 1) != 0) {
            peak = std::max(peak, skill_gr_work.alpha[0]);
            EXPECT_LE(skill_gr_work.angle[0], before);
            before = skill_gr_work.angle[0];
        }
        EXPECT_EQ(peak, c.peak);
        EXPECT_LT(before, static_cast<float>(-2 * M_PI));
        Doll(0).pose = 0;
    }
}

// A ring shrinks by st/30 while its alpha is above 0 and fades by 12 once at half size: it goes below
// 0, is no longer drawn and stops shrinking.
TEST_F(Thunder2, ARingBelowZeroIsNotDrawnAndStopsShrinking) {
    PlaceFacing(0);
    Start();
    StepUntilPhase(415, 0, 2);
    bool gone = false;
    float scale_when_gone = 0;
    for (int frame = 0; frame < 60; ++frame) {
        Step(415, 0);
        if (skill_gr_work.alpha[0] < 0.0f) {
            if (!gone) scale_when_gone = skill_gr_work.scale[0];
            gone = true;
            EXPECT_EQ(skill_gr_work.scale[0], scale_when_gone) << frame;
            for (const KitDrawRecord& r : DrawLayer(SkillFx415DrawFront, 0).draws)
                EXPECT_NE(r.args[2], static_cast<double>(skill_gr_work.scale[0])) << "ring 0 drawn at frame " << frame;
        }
    }
    // The 15th shrink reaches half size and fades by 12 in the same call; the 22nd fade (255 - 264 < 0)
    // comes with the 36th shrink, the last.
    EXPECT_TRUE(gone);
    EXPECT_NEAR(scale_when_gone, 1.0 - 36.0 / 30.0, 1e-4);
}

// Shot 0 (32 px below the centre line) lands on a target two steps (92 px) from the circle on its second
// move, frame 1: shot 1 launches in that call; each hit shot stays put; all three fade out and phase 2
// ends long before frame 90.
TEST_F(Thunder2, AShotHitLaunchesTheNextInTheSameCallAndStaysWhereItHit) {
    PlaceFacing(0);
    PlaceCentre(1, 272.0f + 92.0f, 400.0f);
    Start();
    StepUntilPhase(417, 0, 2);
    Step(417, 0);  // frame 0
    Step(417, 0);  // frame 1: shot 0 hits
    EXPECT_EQ(Heard(68), 1);
    EXPECT_EQ(Heard(76), 1) << "shot 1 launched in the call of the hit";
    EXPECT_EQ(skill_gr_work.alpha[1], 255.0f);
    const Vec2 stop = skill_gr_work.pos[0];
    int phase2_calls = 2;
    while (skill_gr_work.phase == 2) {
        Step(417, 0);
        ++phase2_calls;
        EXPECT_EQ(skill_gr_work.pos[0].x, stop.x);
    }
    for (int i = 0; i < 3; ++i) EXPECT_EQ(skill_gr_work.work_c[i], 1.0f) << i;
    EXPECT_LT(phase2_calls, 91);
}

// With the target far out of reach the target still takes pose 2 on phase-2 call 10 (frame 9); with
// scripted randoms chain i takes a new wobble exactly when n + 5 i is a multiple of 8.
TEST_F(Thunder2, ChainsHitOnFrameNineAndWobbleOutOfStep) {
    PlaceFacing(0);
    PlaceCentre(1, 900.0f, 100.0f);
    std::vector<int> randoms;
    for (int k = 0; k < 60; ++k) randoms.push_back(17 + 7 * k);
    KitTestQueueRandom(randoms);
    Start();
    StepUntilPhase(419, 0, 2);
    float wobble[3] = {0, 0, 0};
    for (int n = 1; n < 90; ++n) {
        Step(419, 0);
        EXPECT_EQ(Doll(1).pose, n >= 10 ? 2 : 0) << n;
        for (int i = 0; i < 3; ++i) {
            const bool changed = skill_gr_work.work_a[i] != wobble[i];
            EXPECT_EQ(changed, (n + 5 * i) % 8 == 0) << "chain " << i << " n " << n;
            wobble[i] = skill_gr_work.work_a[i];
        }
    }
}

// Bolts fall at T.x + dir (104 i - 156): the inner ones 52 px from the centre hit a target of size 2,
// the outer ones (156 px) no target whose reach 32 x size is 156 or less.
TEST_F(Thunder2, OuterBoltsPassWideOfTheTarget) {
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        SetDollSizes(2, 2);
        Start();
        while (Step(420, side) != 0) {
        }
        const float hits[4] = {0, 1, 1, 0};
        for (int i = 0; i < 4; ++i) EXPECT_EQ(skill_gr_work.work_c[i], hits[i]) << "bolt " << i;
        Doll(1 - side).pose = 0;
    }
}

TEST_F(Thunder2, TheTwinBoltsHitFromTheFirstStep) {
    PlaceFacing(0);
    PlaceCentre(1, 900.0f, 100.0f);
    Start();
    Step(422, 0);
    EXPECT_EQ(Doll(1).pose, 0);
    Step(422, 0);
    EXPECT_EQ(Doll(1).pose, 2) << "no hit test: the pose comes with phase 1";
}

}  // namespace
