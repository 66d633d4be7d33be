// The wind effects 351-357: their registry rows and draws, the tornado's circle and the target it
// carries, the sky's speed and the beams' sounds, the bolt scheme's early launch and the whirls' fades.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "effects/core/fx_circle_draws.h"
#include "effects/core/fx_javelin.h"
#include "effects/core/fx_sprite_draws.h"
#include "effects/wind/wind_351_357.h"
#include "kit/kit.h"
#include "tests/effects/fx_member_checks.h"
#include "tests/effects/placed_effect_test.h"
#include "tests/effects/registry_expect.h"

namespace {

class Wind : public PlacedEffectTest {};

TEST_F(Wind, RegistryRows) {
    ExpectEntries({
        {351, SkillFx351Update, SkillFx351DrawBack, SkillFx351DrawFront, nullptr, nullptr},
        {352, SkillFx352Update, SkillFx352DrawBack, SkillFx352DrawFront, SkillFx352Load, SkillFx352Unload},
        {353, FxJavelinUpdate353, nullptr, FxJavelinDrawFront353, SkillFx353Load, SkillFx353Unload},
        {354, SkillFx354Update, nullptr, SkillFx354DrawFront, nullptr, nullptr},
        {355, SkillFx355Update, nullptr, SkillFx355DrawFront, nullptr, nullptr},
        {356, SkillFx356Update, nullptr, SkillFx356DrawFront, nullptr, nullptr},
        {357, SkillFx357Update, nullptr, SkillFx357DrawFront, nullptr, nullptr},
    });
}

TEST_F(Wind, OwnImageLayers) {
    ExpectJavelinDrawMembers({{FxJavelinDrawFront353, "mgc6[6]", "yari[6]", 18, "own:windjavelin", true}});
    ExpectBackdropMembers({{SkillFx352DrawBack, "own:fuuenfoehn[0]", 5, 17, false}});
}

// The tornado's two draws: the cell at (x, 490) on its pivot (63, 125) scaled (st, scale), then the glow
// at half strength scaled (30, 30 scale); nothing at an alpha below 1.
TEST_F(Wind, TornadoLayerDrawsTheCellAndItsGlow) {
    SetDollSizes(2, 1);  // side 1 plays: the target is the doll of side 0, size 2
    SkillGrWork& w = skill_gr_work;
    ResetSkillGrWork();
    w.pos[0] = {300.5f, 123.0f};
    w.scale[0] = 1.75f;
    w.alpha[0] = 201.9f;
    w.work_c[0] = 2.0f;
    const LayerDraw layer = DrawLayer(SkillFx351DrawFront, 1);
    ASSERT_EQ(layer.draws.size(), 2u);
    const double first[] = {300.5, 490, 63, 125, 2, 1.75, 0};
    const double glow[] = {300.5, 490, 63, 125, 30, 52.5, 0};
    for (int k = 0; k < 7; ++k) {
        EXPECT_EQ(layer.draws[0].args[k], first[k]) << k;
        EXPECT_EQ(layer.draws[1].args[k], glow[k]) << k;
    }
    EXPECT_EQ(ImageOf(layer.draws[0]), "tatumaki[2]");
    EXPECT_EQ(layer.draws[0].blend_mode, 17);
    EXPECT_EQ(layer.draws[0].blend_param, 201);
    EXPECT_EQ(layer.draws[1].blend_mode, 18);
    EXPECT_EQ(layer.draws[1].blend_param, 100);
    EXPECT_FALSE(layer.draws[0].flip || layer.draws[1].flip);
    EXPECT_TRUE(DrawStateRestored(layer.after));
    w.alpha[0] = 0.9f;
    EXPECT_TRUE(DrawLayer(SkillFx351DrawFront, 1).draws.empty());
}

// With su 1 and st 2 the circle grows by 8 a call to 96 (12 calls) and shrinks by 4 a call (24 calls);
// the target shakes (slide x never 0) through phase 2 and is back at rest from phase 3's first call.
TEST_F(Wind, TornadoCircleFollowsBothSizesAndTheTargetShakesUntilPhaseThree) {
    SetDollSizes(1, 2);
    Start();
    std::vector<float> radius;
    bool shook_at_zero = false;
    int closing_calls = 0;
    while (Step(351, 0) != 0) {
        const SkillGrWork& w = skill_gr_work;
        if (w.phase == 1 || (w.phase == 2 && w.frame == 0)) radius.push_back(w.scale[kSlotCircle]);
        if (w.phase == 2 && w.frame > 0 && Doll(1).slide_x == 0.0f) shook_at_zero = true;  // after a phase-2 step
        if (w.phase >= 3) {
            ++closing_calls;
            EXPECT_EQ(float{Doll(1).slide_x}, 0.0f);
            EXPECT_EQ(float{Doll(1).slide_y}, 0.0f);
        }
    }
    ASSERT_EQ(radius.size(), 16u);
    for (int k = 0; k < 16; ++k) EXPECT_EQ(radius[k], std::min(8.0f * (k + 1), 96.0f)) << "opening call " << k + 1;
    EXPECT_FALSE(shook_at_zero);
    EXPECT_EQ(closing_calls, 24);
}

// SE 82 as each of the twelve beams starts (phase-2 frames 0, 4, ..., 44); each beam that passes the
// target sounds SE 68 once, and no call twice.
TEST_F(Wind, BeamsSoundTheirStartAndOneHitEach) {
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        PlaceFacing(side);
        Start();
        StepUntilPhase(352, side, 2);
        std::vector<int> starts;
        int hits = 0;
        for (int frame = 0; frame < 90; ++frame) {
            Step(352, side);
            if (Heard(82) > 0) starts.push_back(frame);
            EXPECT_LE(Heard(68), 1) << "frame " << frame;
            hits += Heard(68);
        }
        EXPECT_EQ(starts, (std::vector<int>{0, 4, 8, 12, 16, 20, 24, 28, 32, 36, 40, 44}));
        // Beams stand 32 px apart from T.x - 208 dir: only i = 6 and 7 pass within 32 px of T.x (16 px to
        // either side), and each falls 32 px a call through the 55 px the hit circle leaves at that x.
        int hit_beams = 0;
        for (int i = 0; i < 12; ++i) hit_beams += skill_gr_work.work_c[i] == 1.0f;
        EXPECT_EQ(hit_beams, 2);
        EXPECT_EQ(hits, 2);
        Doll(1 - side).pose = 0;
    }
}

// The sky scrolls up at 32 for phase 1's first 60 calls, slows to 0 by its end, and speeds down to 32
// in phase 2's first 30 calls.
TEST_F(Wind, SkySpeedRunsFromUpToStillToDown) {
    PlaceFacing(0);
    Start();
    Step(352, 0);
    std::vector<float> moved;
    for (int call = 1; call <= 120; ++call) {
        const float before = skill_gr_work.pos[kSlotTint].y;
        Step(352, 0);
        moved.push_back(skill_gr_work.pos[kSlotTint].y - before);
        for (int k = 1; k < 5; ++k)
            EXPECT_NEAR(skill_gr_work.pos[kSlotTint + k].y - skill_gr_work.pos[kSlotTint].y,
                        std::vector<float>({880, 1760, 2640, -880})[k - 1], 0.01);
    }
    for (int call = 1; call <= 60; ++call) EXPECT_EQ(moved[call - 1], -32.0f) << "phase 1 call " << call;
    for (int call = 61; call <= 90; ++call) EXPECT_GT(moved[call - 1], moved[call - 2]) << "phase 1 call " << call;
    EXPECT_EQ(skill_gr_work.phase, 2);
    EXPECT_EQ(moved[89], 0.0f) << "30 rises of 16/15 reach 0 and stop there";
    for (int call = 91; call < 120; ++call) EXPECT_LT(moved[call - 1], 32.0f) << "phase 2 call " << call - 90;
    EXPECT_EQ(moved[119], 32.0f) << "phase 2's 30th call";
}

// A target 3 bolt steps ahead of the circle: bolt 0 hits on phase-2 frame 2, long before bolt 1's
// launch frame 10; bolt 1 goes on the next call, not in the call of the hit.
TEST_F(Wind, ABoltHitStartsTheNextBoltOnTheFollowingCall) {
    for (int id : {356, 357})
        for (int side = 0; side < 2; ++side) {
            SCOPED_TRACE(testing::Message() << id << " side " << side);
            PlaceFacing(side);
            const float dir = side == 0 ? 1.0f : -1.0f;
            PlaceCentre(1 - side, 480.0f - 240.0f * dir + 32.0f * dir + 3.0f * 46.0f * dir, 400.0f);
            Start();
            StepUntilPhase(id, side, 2);
            Step(id, side);
            Step(id, side);
            EXPECT_EQ(Heard(68), 0);
            Step(id, side);  // frame 2: 3 steps, on the centre
            EXPECT_EQ(Heard(68), 1);
            EXPECT_EQ(skill_gr_work.alpha[1], 0.0f) << "launched in the call of the hit";
            Step(id, side);
            EXPECT_EQ(Heard(79), 1);
            EXPECT_EQ(skill_gr_work.alpha[1], 255.0f);
            Doll(1 - side).pose = 0;
        }
}

// Alpha 8 a call: 232 after 29 calls, 255 from phase 1's 30th; 255 - 8 x 30 = 15 after phase 3's 30 steps,
// then 0.
TEST_F(Wind, WhirlsFadeInAndOutByEight) {
    PlaceFacing(0);
    Start();
    for (int call = 1; call <= 29; ++call) Step(355, 0);
    EXPECT_EQ(skill_gr_work.alpha[3], 232.0f);
    Step(355, 0);
    EXPECT_EQ(skill_gr_work.phase, 2);
    EXPECT_EQ(skill_gr_work.alpha[3], 255.0f);
    EXPECT_EQ(Doll(1).pose, 2);
    StepUntilPhase(355, 0, 3);
    for (int step = 0; step < 30; ++step) Step(355, 0);
    EXPECT_EQ(skill_gr_work.alpha[0], 15.0f);
    EXPECT_EQ(skill_gr_work.phase, 3);
    Step(355, 0);
    EXPECT_EQ(skill_gr_work.alpha[0], 0.0f);
    EXPECT_EQ(skill_gr_work.phase, 4);
    EXPECT_EQ(Doll(0).pose, 0);
}

}  // namespace
