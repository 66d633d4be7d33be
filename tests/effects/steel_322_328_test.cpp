// The steel effects 322-328: their registry rows, the lobs' landings and bounces, hits that launch or
// end a volley, the lasers' hit sounds and the barrier's panels and glow.
#include <gtest/gtest.h>

#include <cmath>

#include "effects/core/fx_card_volley.h"
#include "effects/core/fx_circle_draws.h"
#include "effects/core/fx_sprite_list.h"
#include "effects/steel/steel_322_328.h"
#include "kit/kit.h"
#include "tests/effects/fx_member_checks.h"
#include "tests/effects/placed_effect_test.h"
#include "tests/effects/registry_expect.h"

namespace {

class Steel : public PlacedEffectTest {};

TEST_F(Steel, RegistryRows) {
    ExpectEntries({
        {322, SkillFx322Update, nullptr, SkillFx322DrawFront, nullptr, nullptr},
        {323, SkillFx323Update, nullptr, SkillFx323DrawFront, nullptr, nullptr},
        {324, SkillFx324Update, nullptr, SkillFx324DrawFront, nullptr, nullptr},
        {325, SkillFx325Update, nullptr, SkillFx325DrawFront, nullptr, nullptr},
        {326, SkillFx326Update, nullptr, SkillFx326DrawFront, nullptr, nullptr},
        {327, FxCardVolleyUpdate327, nullptr, FxSpriteListDrawFront327, nullptr, nullptr},
        {328, SkillFx328Update, SkillFx328DrawBack, SkillFx328DrawFront, SkillFx328Load, SkillFx328Unload},
    });
}

// Trap i starts at phase-2 frame 16 i and falls 16 px a call faster each call: it is 16 px above its aim
// after 32 calls and lands on the 33rd, whatever the target's size.
TEST_F(Steel, TrapsLandOnTheGroundOnTheirThirtyThirdFlightCall) {
    for (int size = 1; size <= 3; ++size)
        for (int side = 0; side < 2; ++side) {
            SCOPED_TRACE(testing::Message() << "target size " << size << " side " << side);
            SetDollSizes(side == 0 ? 1 : size, side == 0 ? size : 1);
            PlaceFacing(side);
            Start();
            StepUntilPhase(322, side, 2);
            for (int frame = 0; frame < 120; ++frame) {
                Step(322, side);
                for (int i = 0; i < 3; ++i) {
                    const int flight_call = frame - 16 * i + 1;
                    if (flight_call < 33) {
                        EXPECT_LT(skill_gr_work.pos[i].y, 490.0f) << "trap " << i << " flight call " << flight_call;
                        EXPECT_EQ(skill_gr_work.work_c[i], 0.0f);
                    } else {
                        EXPECT_EQ(skill_gr_work.pos[i].y, 490.0f) << "trap " << i << " flight call " << flight_call;
                        EXPECT_EQ(skill_gr_work.work_c[i], 1.0f);
                    }
                }
                if (HasFailure()) return;
            }
            // Each lies 1/32 of its throw beyond its aim (T.x + 16 (i - 1) size dir).
            const float dir = side == 0 ? 1.0f : -1.0f;
            for (int i = 0; i < 3; ++i) {
                const float aim = 480.0f + 240.0f * dir + 16.0f * static_cast<float>(i - 1) * size * dir;
                const float from = 480.0f - 240.0f * dir + 32.0f * dir;
                EXPECT_NEAR(skill_gr_work.pos[i].x, aim + (aim - from) / 32.0f, 1e-3) << "trap " << i;
            }
        }
}

// A target just above the circle: knife 0 hits on its first flight call (16 px up from the circle, 40
// px below the target's centre, so 24 px away), shows one more call, and the next call ends phase 2 with
// knives 1 and 2 never thrown.
TEST_F(Steel, AFirstKnifeHitBeforeTheSecondStartsEndsTheVolley) {
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        PlaceFacing(side);
        const float dir = side == 0 ? 1.0f : -1.0f;
        PlaceCentre(1 - side, 480.0f - 240.0f * dir + 32.0f * dir, 360.0f);
        Start();
        StepUntilPhase(323, side, 2);
        Step(323, side);  // frame 0: thrown and hit
        EXPECT_EQ(Heard(102), 1);
        EXPECT_EQ(Heard(68), 1);
        EXPECT_EQ(Doll(1 - side).pose, 2);
        EXPECT_EQ(skill_gr_work.alpha[0], 255.0f) << "the hit knife still shows";
        Step(323, side);  // frame 1: hidden; nothing shows, phase 2 is over
        EXPECT_EQ(skill_gr_work.alpha[0], 0.0f);
        EXPECT_EQ(skill_gr_work.frame, 255);
        EXPECT_EQ(skill_gr_work.phase, 2);
        Step(323, side);
        EXPECT_EQ(skill_gr_work.phase, 3);
        int thrown = 0;
        while (Step(323, side) != 0) thrown += Heard(102);
        EXPECT_EQ(thrown, 0) << "knives 1 and 2 were thrown";
        EXPECT_EQ(skill_gr_work.alpha[1], 0.0f);
        EXPECT_EQ(skill_gr_work.alpha[2], 0.0f);
        Doll(1 - side).pose = 0;
    }
}

// Knives and balls not yet thrown wait at the circle and are tested there: below the ground line they
// bounce up, and a target standing on the circle is hit by them.
TEST_F(Steel, ProjectilesNotYetThrownAreTestedAtTheirStartPoint) {
    for (int id : {323, 324}) {
        SCOPED_TRACE(id);
        // The ground: the user sunk so that the circle is at y 500.
        PlaceFacing(0);
        PlaceCentre(0, 240.0f, 500.0f);
        Start();
        StepUntilPhase(id, 0, 2);
        const float vy = skill_gr_work.vel[2].y;
        Step(id, 0);
        EXPECT_EQ(skill_gr_work.alpha[2], 0.0f) << "not thrown yet";
        EXPECT_EQ(skill_gr_work.pos[2].y, 490.0f);
        EXPECT_FLOAT_EQ(skill_gr_work.vel[2].y, -0.8f * vy);

        // The target: standing on the circle.
        PlaceFacing(0);
        PlaceCentre(1, 272.0f, 400.0f);
        Doll(1).pose = 0;
        Start();
        StepUntilPhase(id, 0, 2);
        Step(id, 0);
        EXPECT_EQ(skill_gr_work.alpha[2], 0.0f) << "not thrown yet";
        EXPECT_EQ(skill_gr_work.work_c[2], 1.0f) << "hit at the circle";
        EXPECT_EQ(Heard(68), 1) << "once in the call although several are near";
        EXPECT_EQ(Doll(1).pose, 2);
    }
}

// Ball 0 from the circle (272, 400) at the target (720, 400) hits at its 32nd flight call with velocity
// (14, 16): it leaves the target at (7, -12.8) and bounces off the ground at every landing with 0.8 of its
// falling speed, never off the target again.
TEST_F(Steel, IronBallsBounceOffTheTargetOnceAndOffTheGroundEveryTime) {
    PlaceFacing(0);
    Start();
    StepUntilPhase(324, 0, 2);
    int target_bounces = 0, ground_bounces = 0;
    for (int n = 1; n <= 31; ++n) Step(324, 0);
    EXPECT_EQ(skill_gr_work.work_c[0], 0.0f);
    Step(324, 0);  // n = 32
    EXPECT_EQ(skill_gr_work.work_c[0], 1.0f);
    EXPECT_FLOAT_EQ(skill_gr_work.vel[0].x, 7.0f);
    EXPECT_FLOAT_EQ(skill_gr_work.vel[0].y, -12.8f);
    ++target_bounces;
    for (int n = 33; n < 100; ++n) {
        const Vec2 before_vel = skill_gr_work.vel[0];
        const float before_y = skill_gr_work.pos[0].y;
        Step(324, 0);
        const float falling = before_vel.y + 1.0f;  // the speed it lands with (gravity after the move)
        if (before_y + before_vel.y > 490.0f) {
            ++ground_bounces;
            EXPECT_EQ(skill_gr_work.pos[0].y, 490.0f);
            EXPECT_FLOAT_EQ(skill_gr_work.vel[0].y, -0.8f * falling) << "call " << n;
        } else {
            EXPECT_FLOAT_EQ(skill_gr_work.vel[0].y, falling) << "call " << n;
        }
        EXPECT_FLOAT_EQ(skill_gr_work.vel[0].x, 7.0f) << "no second bounce off the target";
    }
    EXPECT_GE(ground_bounces, 1);
    EXPECT_EQ(target_bounces, 1);
}

// Knife 0 hits at frame 9 (after 10 moves, 12 px past the centre); knife 1, due at frame 10, goes in
// the same call.
TEST_F(Steel, AKnifeHitLaunchesTheNextKnifeInTheSameCall) {
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        PlaceFacing(side);
        Start();
        StepUntilPhase(325, side, 2);
        for (int frame = 0; frame < 9; ++frame) {
            Step(325, side);
            EXPECT_EQ(skill_gr_work.alpha[1], 0.0f) << "frame " << frame;
        }
        Step(325, side);  // frame 9
        EXPECT_EQ(Heard(68), 1);
        EXPECT_EQ(Heard(71), 1);
        EXPECT_EQ(skill_gr_work.alpha[1], 255.0f);
        EXPECT_EQ(skill_gr_work.alpha[0], 255.0f - 16.0f) << "the hit knife starts fading";
        Doll(1 - side).pose = 0;
    }
}

TEST_F(Steel, EachLaserSoundsItsHitOnceAndNoCallTwice) {
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        PlaceFacing(side);
        const EffectTrace trace = RunEffect(326, side);
        int hits = 0;
        for (const EffectCall& call : trace.calls) {
            const int in_call = static_cast<int>(std::count(call.sounds.begin(), call.sounds.end(), 68));
            EXPECT_LE(in_call, 1);
            hits += in_call;
        }
        EXPECT_EQ(hits, 3);
        Doll(1 - side).pose = 0;
    }
}

// Panel n starts unfolding at phase-2 frame 10 n by size/8 a call and is at full width on its 8th call;
// the glow grows for 30 calls before.
TEST_F(Steel, BarrierPanelsUnfoldTenCallsApartAfterTheGlow) {
    for (int size : {1, 2}) {
        SCOPED_TRACE(size);
        SetDollSizes(size, 1);
        PlaceFacing(0);
        Start();
        Step(328, 0);
        EXPECT_EQ(StepUntilPhase(328, 0, 2), 30) << "the glow's growth";
        EXPECT_EQ(skill_gr_work.scale[100], static_cast<float>(size));
        for (int frame = 0; frame < 60; ++frame) {
            Step(328, 0);
            for (int n = 0; n < 4; ++n) {
                const int unfolding = frame - 10 * n + 1;  // calls it has unfolded
                const float expected =
                    unfolding <= 0 ? 0.0f : std::min(static_cast<float>(unfolding) * size / 8.0f, static_cast<float>(size));
                EXPECT_FLOAT_EQ(skill_gr_work.scale[n], expected) << "panel " << n << " frame " << frame;
            }
            if (HasFailure()) return;
        }
    }
}

// The glow: maru cell 0 stretched over (x -+ 32 k, y -+ 8 k) truncated; the back panels 0 and 1 and the
// front panels 2 and 3 on bale_2's pivot (4, 42) with their width and height factors, additive.
TEST_F(Steel, BarrierLayersDrawTheGlowAndTheirRowOfPanels) {
    SkillGrWork& w = skill_gr_work;
    ResetSkillGrWork();
    w.pos[100] = {250.5f, 490.0f};
    w.scale[100] = 1.5f;
    w.alpha[100] = 100.7f;
    for (int n = 0; n < 4; ++n) {
        w.pos[n] = {200.0f + 10.0f * n, 480.0f};
        w.scale[n] = 0.5f;
        w.work_c[n] = 2.0f;
        w.alpha[n] = 192.0f;
    }
    w.alpha[1] = 0.9f;  // trunc 0: not drawn
    const LayerDraw back = DrawLayer(SkillFx328DrawBack, 0);
    ASSERT_EQ(back.draws.size(), 2u);
    EXPECT_EQ(back.draws[0].op, KitOp::Stretched);
    EXPECT_EQ(ImageOf(back.draws[0]), "maru[0]");
    EXPECT_EQ(back.draws[0].args[0], 202);  // trunc(250.5 - 48)
    EXPECT_EQ(back.draws[0].args[1], 478);  // trunc(490 - 12)
    EXPECT_EQ(back.draws[0].args[2], 298);
    EXPECT_EQ(back.draws[0].args[3], 502);
    EXPECT_EQ(back.draws[0].blend_mode, 18);
    EXPECT_EQ(back.draws[0].blend_param, 100);
    EXPECT_EQ(back.draws[1].op, KitOp::Pivot);
    EXPECT_EQ(ImageOf(back.draws[1]), "own:bale_2[0]");
    const double pivot[] = {200, 480, 4, 42, 0.5, 2, 0};
    for (int k = 0; k < 7; ++k) EXPECT_EQ(back.draws[1].args[k], pivot[k]) << k;
    EXPECT_TRUE(DrawStateRestored(back.after));
    const LayerDraw front = DrawLayer(SkillFx328DrawFront, 1);
    ASSERT_EQ(front.draws.size(), 2u);
    EXPECT_EQ(front.draws[0].args[0], 220);
    EXPECT_EQ(front.draws[1].args[0], 230);
    EXPECT_FALSE(front.draws[1].flip);
    EXPECT_TRUE(DrawStateRestored(front.after));
}

}  // namespace
