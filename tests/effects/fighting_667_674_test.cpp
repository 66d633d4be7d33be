// The fighting effects 667-674: registry rows and shared layers, the two beams' widths, the rising
// beams' paired sounds, the pillars' start calls, the fan shown from either side, the second shot's
// early start, and the punch chain's heights, release on the next call and after-images.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "effects/core/fx_screen_tint.h"
#include "effects/fighting/fighting_651_658.h"
#include "effects/fighting/fighting_659_666.h"
#include "effects/fighting/fighting_667_674.h"
#include "kit/kit.h"
#include "tests/effects/fx_member_checks.h"
#include "tests/effects/placed_effect_test.h"
#include "tests/effects/registry_expect.h"

namespace {

class Fighting3 : public PlacedEffectTest {};

TEST_F(Fighting3, RegistryRowsAndSharedLayers) {
    ExpectEntries({
        {667, SkillFx666Update, nullptr, SkillFx667DrawFront, nullptr, nullptr},
        {668, SkillFx668Update, nullptr, SkillFx668DrawFront, nullptr, nullptr},
        {669, SkillFx669Update, nullptr, SkillFx669DrawFront, nullptr, nullptr},
        {670, SkillFx670Update, FxScreenTintDrawBack102, SkillFx670DrawFront, nullptr, nullptr},
        {671, SkillFx671Update, nullptr, SkillFx671DrawFront, SkillFx671Load, SkillFx671Unload},
        {672, SkillFx672Update, nullptr, SkillFx672DrawFront, nullptr, nullptr},
        {673, SkillFx673Update, nullptr, SkillFx654DrawFront, nullptr, nullptr},
        {674, SkillFx674Update, nullptr, SkillFx674DrawFront, nullptr, nullptr},
    });
    ExpectCircleRowMembers({{SkillFx672DrawFront, "mgc6[12]",
                             {nullptr, "shot", 12, 5, FxTest::kAlpha, FxGate::kNone, true, false, 18, FxCellOffset::kNone}}});
}

// 667 draws 666's layer with the fist in place of the wave: kobusi cell 0 whatever the wave's cell.
TEST_F(Fighting3, FistLayerIsTheWaveLayerWithoutItsCellLoop) {
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        skill_gr_work.alpha[0] = 255.0f;
        skill_gr_work.work_e[0] = 2.0f;
        skill_gr_work.alpha[100] = 100.0f;
        skill_gr_work.work_c[100] = 3.0f;
        const LayerDraw fist = DrawLayer(SkillFx667DrawFront, side);
        const LayerDraw wave = DrawLayer(SkillFx666DrawFront, side);
        ASSERT_EQ(fist.draws.size(), 3u);
        ASSERT_EQ(wave.draws.size(), 3u);
        EXPECT_EQ(ImageOf(fist.draws[1]), "syuutyuusen[3]");
        EXPECT_EQ(ImageOf(fist.draws[2]), "kobusi[0]");
        EXPECT_EQ(ImageOf(wave.draws[2]), "hadoudan_3[5]");
        EXPECT_EQ(fist.draws[2].flip, side == 1);
        EXPECT_FALSE(fist.draws[1].flip);
    }
}

// The first beam grows for 29 calls (to 5.8, single precision) before its head shows on n 30; the second
// reaches its full width 6 while hidden and shows at once at 6 on n 120.
TEST_F(Fighting3, StrikingBeamsGrowWhileHidden) {
    PlaceFacing(0);
    Start();
    StepUntilPhase(669, 0, 2);
    float first = 0.0f;
    for (int n = 1; n <= 120; ++n) {
        Step(669, 0);
        if (n < 30) first = std::min(first + 0.2f, 6.0f);
        if (n < 30) { EXPECT_EQ(skill_gr_work.scale[100], first) << n; }
        EXPECT_EQ(skill_gr_work.alpha[102] > 0, n >= 30) << n;
        EXPECT_EQ(skill_gr_work.alpha[103] > 0, n >= 120) << n;
        if (n == 119) { EXPECT_EQ(skill_gr_work.scale[101], 6.0f); }
    }
    EXPECT_NEAR(first, 5.8f, 1e-5);
    EXPECT_EQ(skill_gr_work.scale[101], 6.0f);
    const LayerDraw layer = DrawLayer(SkillFx669DrawFront, 0);
    ASSERT_EQ(layer.draws.size(), 6u);  // both beams: end, end, body
    const double pulse = skill_gr_work.work_b[101];
    EXPECT_DOUBLE_EQ(layer.draws[3].args[2], pulse * 6.0 * 0.8);  // the broad beam's end, at full width
}

// The centre beam rises alone on n 30 (one SE 73); the pairs on n 60, 90, 120 and 150 request it twice;
// phase 2 ends by n 240.
TEST_F(Fighting3, RisingBeamsSoundOnceThenInPairs) {
    PlaceFacing(0);
    Start();
    StepUntilPhase(670, 0, 2);
    int n = 0;
    while (skill_gr_work.phase == 2 && n < 300) {
        Step(670, 0);
        ++n;
        const int expected = n == 30 ? 1 : (n == 60 || n == 90 || n == 120 || n == 150) ? 2 : 0;
        EXPECT_EQ(Heard(73), expected) << n;
    }
    EXPECT_LE(n, 240);
}

// Each pillar starts on the call after the counter has passed its start value (calls 2, 12 and 22) and
// puts the target in pose 2, with SE 82, on the call it reaches full height (10 steps of 0.2 pass 2).
TEST_F(Fighting3, PillarsStartInTurnAndHitAtFullHeight) {
    PlaceFacing(0);
    Start();
    StepUntilPhase(671, 0, 2);
    for (int k = 0; k < 40; ++k) {
        Doll(1).pose = 0;
        Step(671, 0);
        const bool full = k == 11 || k == 21 || k == 31;
        EXPECT_EQ(Doll(1).pose == 2, full) << k;
        EXPECT_EQ(Heard(82), full ? 1 : 0) << k;
        for (int i = 0; i < 3; ++i) {
            const int start = 2 + 10 * i;
            if (k < start) { EXPECT_EQ(skill_gr_work.scale[i], 0.0f) << i << " " << k; }
            if (k == start) { EXPECT_GT(skill_gr_work.scale[i], 0.0f) << i; }
            if (k == start + 9) { EXPECT_EQ(skill_gr_work.scale[i], 2.0f) << i; }
        }
    }
}

// From either side the five shots of the fan show together on phase 2's first call with one SE 92.
TEST_F(Fighting3, FanShowsFromEitherSide) {
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        PlaceFacing(side);
        Start();
        StepUntilPhase(672, side, 2);
        Step(672, side);
        EXPECT_EQ(Heard(92), 1);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(skill_gr_work.alpha[i], 255.0f) << i;
    }
}

// The second shot leaves on call 10 when the first misses, and on the call after the first one's hit
// when that comes earlier.
TEST_F(Fighting3, SecondShotLeavesAfterTheFirstHit) {
    for (bool early : {false, true}) {
        SCOPED_TRACE(early);
        PlaceFacing(0);
        Start();
        StepUntilPhase(673, 0, 2);
        if (early) PlaceCentre(1, skill_gr_work.pos[0].x + 46.0f * 3, skill_gr_work.pos[0].y);  // 3 moves out
        int hit_call = -1, leave_call = -1;
        for (int k = 0; k < 12; ++k) {
            const bool had_hit = skill_gr_work.work_c[0] != 0;
            Step(673, 0);
            if (!had_hit && skill_gr_work.work_c[0] != 0) hit_call = k;
            if (leave_call < 0 && skill_gr_work.alpha[1] > 0) leave_call = k;
        }
        if (early) {
            EXPECT_EQ(hit_call, 2);
            EXPECT_EQ(leave_call, 3);
        } else {
            EXPECT_EQ(hit_call, -1);
            EXPECT_EQ(leave_call, 10);
        }
        Doll(1).pose = 0;
    }
}

// The four heights come from the four random values of the start call, ty + (r - 16) t; each fist
// leaves on the call after the one before it struck, and a fist that misses (the target moved away after
// the first hit) keeps the later ones from ever leaving, so phase 2 runs to n 90.
TEST_F(Fighting3, PunchChainHeightsAndRelease) {
    PlaceFacing(0);
    KitTestQueueRandom({0, 31, 16, 9});
    Start();
    Step(674, 0);
    const int offsets[4] = {-16, 15, 0, -7};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(skill_gr_work.pos[i].y, 400.0f + offsets[i]) << i;
        EXPECT_EQ(skill_gr_work.pos[6 + 6 * i + 2].y, 400.0f + offsets[i]) << i;
    }
    StepUntilPhase(674, 0, 2);
    std::vector<int> leave(4, -1), hit(4, -1);
    int calls = 0;
    while (skill_gr_work.phase == 2) {
        Step(674, 0);
        for (int i = 0; i < 4; ++i) {
            if (leave[i] < 0 && skill_gr_work.alpha[i] > 0) leave[i] = calls;
            if (hit[i] < 0 && skill_gr_work.work_c[i] != 0) hit[i] = calls;
            EXPECT_EQ(skill_gr_work.pos[i].y, 400.0f + offsets[i]) << i;
        }
        if (calls == hit[0]) PlaceCentre(1, 720.0f, -300.0f);
        ++calls;
    }
    EXPECT_EQ(leave[0], 0);
    EXPECT_EQ(hit[0], 9);  // 10 moves from 272: 732
    EXPECT_EQ(leave[1], 10);
    EXPECT_EQ(hit[1], -1);
    EXPECT_EQ(leave[2], -1);
    EXPECT_EQ(leave[3], -1);
    EXPECT_EQ(calls, 90);  // n 1-89, and n 90 switches
}

// The after-images trail the fist by one, two and three calls, and the layer draws each visible fist
// (kobusi cells 0 and 1 by turn) at its alpha and its after-images at alpha / 2, / 4 and / 6, all at
// blend 18 under nearest sampling, mirrored on side 1, after the circle under bilinear sampling.
TEST_F(Fighting3, PunchAfterImages) {
    PlaceFacing(0);
    Start();
    StepUntilPhase(674, 0, 2);
    std::vector<float> xs = {skill_gr_work.pos[0].x};
    for (int k = 0; k < 4; ++k) {
        Step(674, 0);
        xs.push_back(skill_gr_work.pos[0].x);
    }
    EXPECT_EQ(skill_gr_work.pos[6].x, xs[3]);
    EXPECT_EQ(skill_gr_work.pos[7].x, xs[2]);
    EXPECT_EQ(skill_gr_work.pos[8].x, xs[1]);

    skill_gr_work.alpha[0] = 255.0f;
    skill_gr_work.alpha[1] = 100.9f;
    skill_gr_work.alpha[2] = skill_gr_work.alpha[3] = 0.0f;
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        const LayerDraw layer = DrawLayer(SkillFx674DrawFront, side);
        struct Expected {
            std::string image;
            int slot, opacity;
        } expected[] = {{"mgc6[12]", 1000, 255}, {"kobusi[0]", 0, 255}, {"kobusi[0]", 6, 127}, {"kobusi[0]", 7, 63},
                        {"kobusi[0]", 8, 42},     {"kobusi[1]", 1, 100}, {"kobusi[1]", 12, 50}, {"kobusi[1]", 13, 25},
                        {"kobusi[1]", 14, 16}};
        ASSERT_EQ(layer.draws.size(), std::size(expected));
        for (std::size_t d = 0; d < layer.draws.size(); ++d) {
            const KitDrawRecord& r = layer.draws[d];
            const Expected& e = expected[d];
            SCOPED_TRACE(d);
            EXPECT_EQ(ImageOf(r), e.image);
            EXPECT_EQ(r.blend_mode, 18);
            EXPECT_EQ(r.blend_param, e.opacity);
            if (d == 0) {
                EXPECT_EQ(r.sampling, 1);
                continue;
            }
            EXPECT_EQ(r.sampling, 0);
            EXPECT_EQ(r.flip, side == 1);
            EXPECT_EQ(r.args[0], skill_gr_work.pos[e.slot].x);
            EXPECT_EQ(r.args[2], 2.0);  // the fist's scale
        }
        EXPECT_TRUE(DrawStateRestored(layer.after));
    }
}

}  // namespace
