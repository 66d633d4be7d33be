// The nature effects 215-224: their registry rows and own-image layers, what does and does not mirror on
// side 1, the drop and circle of 217, the vine rings of 218, the diamonds of 219, the end of 220's beam
// and the petals of 221.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "effects/basic/skill_fx_41_50.h"
#include "effects/core/fx_circle_draws.h"
#include "effects/core/fx_shared_updates.h"
#include "effects/core/fx_sprite_list.h"
#include "effects/nature/nature_215_224.h"
#include "kit/kit.h"
#include "tests/effects/fx_member_checks.h"
#include "tests/effects/placed_effect_test.h"
#include "tests/effects/registry_expect.h"

namespace {

class Nature215 : public PlacedEffectTest {};

TEST_F(Nature215, RegistryRowsAndOwnImageLayers) {
    ExpectEntries({
        {215, SkillFx215Update, nullptr, SkillFx215DrawFront, SkillFx215Load, SkillFx215Unload},
        {216, SkillFx216Update, SkillFx216DrawBack, nullptr, SkillFx216Load, SkillFx216Unload},
        {217, SkillFx217Update, SkillFx217DrawBack, SkillFx217DrawFront, nullptr, nullptr},
        {218, SkillFx218Update, SkillFx218DrawBack, SkillFx218DrawFront, SkillFx218Load, SkillFx218Unload},
        {219, SkillFx219Update, SkillFx219DrawBack, FxSpriteListDrawFront219, nullptr, nullptr},
        {220, SkillFx220Update, SkillFx220DrawBack, SkillFx43DrawFront, nullptr, nullptr},
        {221, SkillFx221Update, SkillFx221DrawBack, SkillFx221DrawFront, nullptr, nullptr},
        {222, SkillFx222Update, SkillFx222DrawBack, SkillFx222DrawFront, SkillFx222Load, SkillFx222Unload},
        {223, SkillFx223Update, SkillFx223DrawBack, nullptr, SkillFx223Load, SkillFx223Unload},
        {224, SkillFx224Update, SkillFx224DrawBack, nullptr, SkillFx224Load, SkillFx224Unload},
    });
    ExpectSpriteRowMembers({
        {SkillFx215DrawFront, "own:konohanorasenmichi", 0, 1, FxTest::kAlpha, FxGate::kNone, true, true, 18,
         FxCellOffset::kNone},
        {SkillFx222DrawFront, "own:yousei", 0, 2, FxTest::kAlpha, FxGate::kWorkBIs0, false, false, 18, FxCellOffset::kNone},
        {SkillFx222DrawBack, "own:yousei", 0, 2, FxTest::kAlpha, FxGate::kWorkBIs1, false, false, 18, FxCellOffset::kNone},
    });
    ExpectBackdropMembers({
        {SkillFx223DrawBack, "own:iyashinoame[0]", 3, 18, false},
        {SkillFx224DrawBack, "own:shinpinokaze[0]", 3, 18, false},
    });
}

// With the user standing at the same point on either side, these effects draw the same call by call,
// and nothing mirrored.
TEST_F(Nature215, UserCentredEffectsDrawTheSameOnBothSides) {
    const std::vector<int> random = {0, 3, 1, 4, 8, 0, 2, 5, 4, 1, 0, 2};
    for (int id : {216, 217, 218, 220, 223, 224}) {
        SCOPED_TRACE(testing::Message() << "skill " << id);
        std::vector<EffectTrace> traces;
        for (int side = 0; side < 2; ++side) {
            PlaceCentre(side, 300.0f, 400.0f);
            PlaceCentre(1 - side, 700.0f, 400.0f);
            EffectRunOptions options;
            options.random = random;
            traces.push_back(RunEffect(id, side, options));
        }
        ASSERT_EQ(traces[0].calls.size(), traces[1].calls.size());
        int drawn = 0;
        for (std::size_t n = 0; n < traces[0].calls.size(); ++n) {
            const EffectCall& a = traces[0].calls[n];
            const EffectCall& b = traces[1].calls[n];
            ASSERT_EQ(DrawRows(a.back), DrawRows(b.back)) << "call " << n + 1;
            ASSERT_EQ(DrawRows(a.front), DrawRows(b.front)) << "call " << n + 1;
            for (const auto* layer : {&b.back, &b.front})
                for (const KitDrawRecord& r : *layer) EXPECT_FALSE(r.flip) << "call " << n + 1;
            drawn += static_cast<int>(a.back.size() + a.front.size());
        }
        EXPECT_GT(drawn, 0);
    }
}

// 217: the drop grows by s/16 for 16 calls, then falls from uy - 32 s with speed 1, 2, 3 ... and comes to
// rest exactly at 490 - 14 s: from 368 after 14 moves it is at 368 + 105 = 473, the 15th would take it to
// 488 and is cut to 476.
TEST_F(Nature215, DropGrowsThenFallsToRestExactlyAboveTheGround) {
    PlaceFacing(0);
    Start();
    KitTestQueueRandom(std::vector<int>(12, 0));
    StepUntilPhase(217, 0, 2);
    std::vector<float> ys;
    for (int n = 1; n <= 16; ++n) {
        Step(217, 0);
        EXPECT_FLOAT_EQ(skill_gr_work.scale[0], n / 16.0f) << "growing call " << n;
        EXPECT_FLOAT_EQ(skill_gr_work.pos[0].y, 368.0f);
    }
    for (int n = 1; n <= 16; ++n) {
        Step(217, 0);
        ys.push_back(skill_gr_work.pos[0].y);
    }
    EXPECT_FLOAT_EQ(ys[0], 369.0f);
    EXPECT_FLOAT_EQ(ys[13], 473.0f);
    EXPECT_FLOAT_EQ(ys[14], 476.0f);
    EXPECT_EQ(ys[15], 476.0f) << "the splash has begun: the drop stays where it came to rest";
    EXPECT_EQ(skill_gr_work.alpha[0], 0.0f);

    // A drop already gone (alpha 0) never grows: it falls from the first call of the stage.
    Start();
    KitTestQueueRandom(std::vector<int>(12, 0));
    StepUntilPhase(217, 0, 2);
    skill_gr_work.alpha[0] = 0.0f;
    Step(217, 0);
    EXPECT_EQ(skill_gr_work.scale[0], 0.0f);
    EXPECT_FLOAT_EQ(skill_gr_work.pos[0].y, 369.0f);
}

// 217's circle opens by 3 st a call up to 32 s: 3, 6, ... 30 then 32 on the 11th call for a target of
// size 1; 6, 12, ... 30 then 32 on the 6th call for a target of size 2.
TEST_F(Nature215, DropCircleOpensByTheTargetsSizeUpToTheUsers) {
    for (int target_size : {1, 2}) {
        SCOPED_TRACE(testing::Message() << "target size " << target_size);
        SetDollSizes(1, target_size);
        PlaceFacing(0);
        Start();
        KitTestQueueRandom(std::vector<int>(12, 0));
        for (int n = 1; n <= 16; ++n) {
            Step(217, 0);
            const float expected = std::min(3.0f * target_size * n, 32.0f);
            EXPECT_FLOAT_EQ(skill_gr_work.scale[1000], expected) << "call " << n;
        }
        EXPECT_EQ(skill_gr_work.phase, 2);
    }
}

// 218: once the rings have risen (phase 2, f 31 on), the front layer draws three rings 16 s apart at
// 490 - 44 s, 490 - 28 s and 490 - 12 s, each at scale s; slot 0, 60 s up, is never drawn.
TEST_F(Nature215, VineRingsAreSixteenSizesApartAndTheLeaderIsNeverDrawn) {
    for (int size : {1, 2}) {
        SCOPED_TRACE(testing::Message() << "size " << size);
        SetDollSizes(size, 1);
        PlaceFacing(0);
        const EffectTrace trace = RunEffect(218, 0);
        // Call 1-16 open the circle, phase-2 f = n is call 16 + n.
        const EffectCall& call = trace.calls[16 + 40 - 1];
        std::vector<float> ys;
        for (const KitDrawRecord& r : call.front) {
            ASSERT_EQ(r.op, KitOp::Pivot);
            EXPECT_EQ(HandleName(r.handle), "own:ibaranotsuta[0]");
            EXPECT_FLOAT_EQ(static_cast<float>(r.args[4]), static_cast<float>(size));
            ys.push_back(static_cast<float>(r.args[1]));
        }
        const float s = static_cast<float>(size);
        EXPECT_EQ(ys, (std::vector<float>{490.0f - 44.0f * s, 490.0f - 28.0f * s, 490.0f - 12.0f * s}));
        for (const EffectCall& c : trace.calls)
            for (const auto* layer : {&c.back, &c.front})
                for (const KitDrawRecord& r : *layer)
                    if (r.op == KitOp::Pivot) {
                        EXPECT_NE(static_cast<float>(r.args[1]), 490.0f - 60.0f * s);
                    }
    }
}

// 219: the diamonds leave at frames 0, 10, 20 from x tx - 16, tx, tx + 16 on side 0 and mirrored on side
// 1; the circle's fade takes 31 calls (255 - 8.5 k is 0 at k = 30, below it at 31).
TEST_F(Nature215, DiamondsAppearInMirroredOrderAndTheCircleFadesOver31Calls) {
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        PlaceFacing(side);
        const float dir = side == 0 ? 1.0f : -1.0f;
        const float tx = 480.0f + 240.0f * dir;
        Start();
        StepUntilPhase(219, side, 2);
        Step(219, side);
        EXPECT_EQ(skill_gr_work.alpha[0], 255.0f);
        EXPECT_EQ(skill_gr_work.alpha[1], 0.0f);
        EXPECT_FLOAT_EQ(skill_gr_work.pos[0].x, tx - 16.0f * dir);
        EXPECT_EQ(Heard(113), 1);
        StepUntilPhase(219, side, 3);
        int fading = 0;
        while (skill_gr_work.phase == 3) {
            const float before = skill_gr_work.alpha[1000];
            Step(219, side);
            if (skill_gr_work.alpha[1000] < before || skill_gr_work.phase == 4) ++fading;
        }
        EXPECT_EQ(fading, 31);
        EXPECT_EQ(skill_gr_work.pos[0].y, 496.0f);
    }
}

// 220: the beam shrinks by s/30 from phase-2 call 89; in single precision it is below 0 on the 30th
// step (call 118), which sets frame 120, so call 119 ends the effect. A beam that does not shrink to 0
// in time ends on phase-2 call 120 all the same.
TEST_F(Nature215, BeamEndsOnCall120OfItsStageAtTheLatest) {
    struct Case {
        float pinned_scale;  // set before the shrinking starts; 0 keeps the grown beam
        int last_call;
    } cases[] = {{0.0f, 119}, {50.0f, 120}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pinned_scale);
        PlaceFacing(0);
        Start();
        StepUntilPhase(220, 0, 2);
        int calls = 0;
        while (skill_gr_work.phase == 2) {
            Step(220, 0);
            ++calls;
            if (calls == 88 && c.pinned_scale > 0.0f) skill_gr_work.scale[0] = c.pinned_scale;
        }
        EXPECT_EQ(calls, c.last_call);
        EXPECT_EQ(skill_gr_work.phase, 4);
        EXPECT_EQ(Doll(0).pose, 0);
    }
}

// 221: petals start at frames 10 i of a 90-frame stage, so petals 9-15 never show; 16 steps of 15.9375
// reach 255 exactly and no alpha goes past it. Side 1 starts at x 736 and mirrors side 0's orbit.
TEST_F(Nature215, PetalsNineToFifteenNeverShowAndSide1Mirrors) {
    std::vector<std::vector<Vec2>> paths(2);
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        PlaceFacing(side);
        Start();
        StepUntilPhase(221, side, 2);
        while (skill_gr_work.phase != 4) {
            Step(221, side);
            for (int i = 0; i < 16; ++i) {
                EXPECT_LE(skill_gr_work.alpha[i], 255.0f);
                if (i >= 9) {
                    ASSERT_EQ(skill_gr_work.alpha[i], 0.0f) << "petal " << i;
                }
            }
            paths[side].push_back(skill_gr_work.pos[0]);
        }
        EXPECT_FLOAT_EQ(paths[side][0].x, side == 0 ? 224.0f : 736.0f);
    }
    ASSERT_EQ(paths[0].size(), paths[1].size());
    for (std::size_t n = 0; n < 90; ++n) {
        EXPECT_NEAR(paths[1][n].x, 960.0f - paths[0][n].x, 1e-3) << "call " << n + 1;
        EXPECT_NEAR(paths[1][n].y, paths[0][n].y, 1e-3) << "call " << n + 1;
    }
}

// 222: fairy 0 starts on the user's right at angle 0 and turns by pi/20 a call, the other way on side 1:
// the same x offsets, opposite y offsets (above the centre where side 0 is below it).
TEST_F(Nature215, FairiesTurnTheOtherWayOnSide1) {
    std::vector<std::vector<Vec2>> offsets(2);
    for (int side = 0; side < 2; ++side) {
        PlaceFacing(side);
        Start();
        StepUntilPhase(222, side, 2);
        const Vec2 u{side == 0 ? 240.0f : 720.0f, 400.0f};
        for (int n = 0; n < 20; ++n) {
            Step(222, side);
            offsets[side].push_back({skill_gr_work.pos[0].x - u.x, skill_gr_work.pos[0].y - u.y});
        }
    }
    EXPECT_NEAR(offsets[0][2].y, 8.0 * std::sin(-0.1 * M_PI), 1e-3);
    for (int n = 0; n < 20; ++n) {
        EXPECT_NEAR(offsets[1][n].x, offsets[0][n].x, 1e-3) << "call " << n + 1;
        EXPECT_NEAR(offsets[1][n].y, -offsets[0][n].y, 1e-3) << "call " << n + 1;
    }
}

}  // namespace
