// The light effects 451-457: registry rows and shared layers, the great beam's streaks, recoil and end,
// the charged shot's sounds and mirrored draw, the rays' sounds and the water-cell circle, the
// spotlight's pool, the waiting shots' hit test and the triangle beams' sounds and mirrored bodies.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "effects/core/fx_javelin.h"
#include "effects/core/fx_service_handlers.h"
#include "effects/core/skill_gr_sheets.h"
#include "effects/light/light_451_457.h"
#include "kit/kit.h"
#include "tests/effects/fx_member_checks.h"
#include "tests/effects/placed_effect_test.h"
#include "tests/effects/registry_expect.h"

namespace {

class Light1 : public PlacedEffectTest {
  protected:
    // Sets both poses back to 0 after the test's effect, as the next turn would.
    void RestPoses() { Doll(0).pose = Doll(1).pose = 0; }
};

TEST_F(Light1, RegistryRowsAndSharedLayers) {
    ExpectEntries({
        {451, SkillFx451Update, nullptr, SkillFx451DrawFront, nullptr, nullptr},
        {452, SkillFx203Update, nullptr, SkillFx452DrawFront, nullptr, nullptr},
        {453, SkillFx453Update, SkillFx453DrawBack, SkillFx453DrawFront, nullptr, nullptr},
        {454, FxJavelinUpdate454, nullptr, FxJavelinDrawFront454, SkillFx454Load, SkillFx454Unload},
        {455, SkillFx455Update, SkillFx455DrawBack, SkillFx455DrawFront, nullptr, nullptr},
        {456, SkillFx456Update, nullptr, SkillFx456DrawFront, nullptr, nullptr},
        {457, SkillFx457Update, SkillFx457DrawBack, SkillFx457DrawFront, nullptr, nullptr},
    });
    ExpectJavelinDrawMembers({{FxJavelinDrawFront454, "mgc6[8]", "yari[8]", 18, "own:lightjavelin", true}});
    ExpectCircleRowMembers({{SkillFx456DrawFront, "mgc6[8]",
                             {nullptr, "laser", 8, 3, FxTest::kAlpha, FxGate::kNone, true, true, 18, FxCellOffset::kNone}}});
}

// Streak i first grows on phase-2 call 2i + 1; the muzzle has shrunk below 0 on call 191, so call 192
// opens phase 3 and puts the user's pose back in that same call. The head touches the target once in
// the firing: the target's pose is set that once.
TEST_F(Light1, GreatBeamStreaksRecoilAndEnd) {
    SetDollSizes(2, 1);
    PlaceFacing(0);
    Start();
    StepUntilPhase(451, 0, 2);
    std::vector<int> first_growth(16, -1);
    int k = 0, target_pose_sets = 0;
    while (skill_gr_work.phase == 2) {
        Step(451, 0);
        for (int i = 0; i < 16; ++i)
            if (first_growth[i] < 0 && skill_gr_work.scale[i] != 0.0f) first_growth[i] = k;
        if (Doll(1).pose == 2) {
            ++target_pose_sets;
            Doll(1).pose = 0;
        }
        ++k;
    }
    for (int i = 0; i < 16; ++i) EXPECT_EQ(first_growth[i], 2 * i + 1) << "streak " << i;
    EXPECT_EQ(k - 1, 192) << "the phase-2 call that opened phase 3";
    EXPECT_EQ(Doll(0).pose, 0);
    EXPECT_EQ(target_pose_sets, 1);
    RestPoses();
}

// A user of size 2 recoils 2 px a call down to -10 and comes back to 0; its red tint ends at 0.
TEST_F(Light1, GreatBeamRecoilsByTheUsersSize) {
    SetDollSizes(2, 1);
    ASSERT_EQ(static_cast<float>(Doll(0).slide_x), 0.0f);
    Start();
    float lowest = 0.0f, strongest = 0.0f;
    while (Step(451, 0) != 0) {
        lowest = std::min(lowest, static_cast<float>(Doll(0).slide_x));
        strongest = std::max(strongest, static_cast<float>(Doll(0).flash1_opacity));
    }
    EXPECT_EQ(lowest, -10.0f);
    EXPECT_EQ(static_cast<float>(Doll(0).slide_x), 0.0f);
    EXPECT_EQ(strongest, 128.0f);
    EXPECT_EQ(static_cast<float>(Doll(0).flash1_opacity), 0.0f);
    RestPoses();
}

// SE 79 on the start call and on phase-1 calls 11, 23 and 35; the launch and the hit sound once each.
// On side 1 the shot is mirrored about pivot x 105.
TEST_F(Light1, ChargedShotSoundsAndMirroredShot) {
    PlaceFacing(1);
    Start();
    std::vector<int> charge_calls;
    int launches = 0, hits = 0;
    Step(452, 1);
    EXPECT_EQ(Heard(79), 1) << "start call";
    for (int k = 0; skill_gr_work.phase == 1; ++k) {
        Step(452, 1);
        if (Heard(79)) charge_calls.push_back(k);
    }
    EXPECT_EQ(charge_calls, (std::vector<int>{11, 23, 35}));
    bool checked_draw = false;
    while (Step(452, 1) != 0) {
        launches += Heard(89);
        hits += Heard(141);
        if (!checked_draw && skill_gr_work.alpha[1] > 0.0f) {
            const LayerDraw layer = DrawLayer(SkillFx452DrawFront, 1);
            ASSERT_EQ(layer.draws.size(), 1u);
            EXPECT_EQ(ImageOf(layer.draws[0]), "toukokyokushi_2[1]");
            EXPECT_EQ(layer.draws[0].args[2], 105.0);
            EXPECT_TRUE(layer.draws[0].flip);
            checked_draw = true;
        }
    }
    EXPECT_TRUE(checked_draw);
    EXPECT_EQ(launches, 1);
    EXPECT_EQ(hits, 1);
    RestPoses();
}

// Rays start on phase-2 calls 0, 10, 20 and 30, each call with one SE 138; the fourth ray never grows its
// orb, which flies home at scale 3. The circle behind is the water cell of mgc6.
TEST_F(Light1, RaysSoundOnTheirStartsAndOrbsFlyHomeAtScaleThree) {
    PlaceFacing(0);
    Start();
    StepUntilPhase(453, 0, 2);
    std::vector<int> ray_calls;
    for (int k = 0; skill_gr_work.phase == 2; ++k) {
        Step(453, 0);
        EXPECT_LE(Heard(138), 1);
        if (Heard(138)) ray_calls.push_back(k);
        if (k == 60) {
            for (int i = 0; i < 4; ++i) EXPECT_EQ(skill_gr_work.scale[i], 3.0f) << "orb " << i;
        }
    }
    EXPECT_EQ(ray_calls, (std::vector<int>{0, 10, 20, 30}));
    const LayerDraw back = DrawLayer(SkillFx453DrawBack, 0);
    ASSERT_EQ(back.draws.size(), 1u);
    EXPECT_EQ(ImageOf(back.draws[0]), "mgc6[2]");
    EXPECT_EQ(back.draws[0].op, KitOp::Rotated);
    RestPoses();
}

// SE 105 on phase-2 call 1; the pool in the back layer is drawn at the darkening's strength, which
// truncates to 1 on phase-2 call 118 and to 0 from call 119.
TEST_F(Light1, SpotlightSoundAndPoolUnderTheDarkening) {
    PlaceFacing(0);
    Start();
    StepUntilPhase(455, 0, 2);
    for (int k = 0; k <= 119; ++k) {
        Step(455, 0);
        EXPECT_EQ(Heard(105), k == 1 ? 1 : 0) << k;
        if (k < 118) continue;
        const LayerDraw back = DrawLayer(SkillFx455DrawBack, 0);
        ASSERT_EQ(back.draws.size(), 3u);  // the fill, the tint and the pool
        const KitDrawRecord& pool = back.draws[2];
        EXPECT_EQ(ImageOf(pool), "spotlight[3]");
        EXPECT_EQ(pool.blend_mode, 19);
        EXPECT_EQ(pool.blend_param, k == 118 ? 1 : 0) << k;
    }
    RestPoses();
}

// The shots leave on phase-2 calls 0, 10 and 20 with one SE 89 each. Shots 1 and 2 wait 64 px below and
// above the circle; a target of size 2 (reach 64) centred on the circle is touched by both on call 0,
// before either has left.
TEST_F(Light1, ThreeShotsLeaveTenCallsApartAndWaitingShotsHit) {
    SetDollSizes(1, 2);
    PlaceFacing(0);
    PlaceCentre(1, 272.0f, 400.0f);
    Start();
    StepUntilPhase(456, 0, 2);
    std::vector<int> launch_calls;
    for (int k = 0; skill_gr_work.phase == 2; ++k) {
        Step(456, 0);
        EXPECT_LE(Heard(89), 1);
        if (Heard(89)) launch_calls.push_back(k);
        if (k == 0) {
            EXPECT_EQ(Heard(68), 1);
            EXPECT_EQ(Doll(1).pose, 2);
            for (int i = 1; i < 3; ++i) {
                EXPECT_EQ(skill_gr_work.work_c[i], 1.0f) << "shot " << i << " hit where it waits";
                EXPECT_EQ(skill_gr_work.alpha[i], 0.0f) << "shot " << i << " has not left";
            }
        }
    }
    EXPECT_EQ(launch_calls, (std::vector<int>{0, 10, 20}));
    RestPoses();
}

// Three beams request SE 74 on phase-2 call 1 and SE 73 on call 60: the queue keeps two of each. On side
// 1 the beam bodies of 451 and 457 run to the left: negative y scale.
TEST_F(Light1, TriangleBeamSoundsAndMirroredBodies) {
    PlaceFacing(1);
    Start();
    StepUntilPhase(457, 1, 2);
    for (int k = 0; k <= 61; ++k) {
        Step(457, 1);
        EXPECT_EQ(Heard(74), k == 1 ? 2 : 0) << k;
        EXPECT_EQ(Heard(73), k == 60 ? 2 : 0) << k;
    }
    const auto bodies = [](const LayerDraw& layer) {
        int n = 0;
        for (const KitDrawRecord& r : layer.draws)
            if (ImageOf(r) == "beam[8]") {
                EXPECT_LT(r.args[5], 0.0);
                ++n;
            }
        return n;
    };
    EXPECT_EQ(bodies(DrawLayer(SkillFx457DrawFront, 1)) + bodies(DrawLayer(SkillFx457DrawBack, 1)), 3);
    RestPoses();

    Start();
    while (skill_gr_work.phase != 2 || skill_gr_work.frame < 70) Step(451, 1);
    EXPECT_EQ(bodies(DrawLayer(SkillFx451DrawFront, 1)), 1);
    RestPoses();
    Doll(1).slide_x = 0.0f;
}

}  // namespace
