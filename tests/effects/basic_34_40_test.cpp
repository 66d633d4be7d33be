// The support effects 34-40: registration, the drifting image's 60 moves, the gathering balls'
// overshoot, the scale volleys' early end and spread, the columns' draw, pivot, layers and slant, and the
// shaking doll on both sides.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "effects/basic/skill_fx_34_40.h"
#include "effects/core/battle_placement.h"
#include "effects/core/skill_gr.h"
#include "kit/test.h"
#include "tests/effects/effect_fixture.h"
#include "tests/effects/registry_expect.h"

namespace {

class Basic34To40 : public EffectTest {
  protected:
    void Calls(int id, int side, int count) {
        for (int call = 0; call < count; ++call) UpdateSkillGrEffect(static_cast<std::uint16_t>(id), side);
    }
    // The laser columns a layer drew.
    static std::vector<KitDrawRecord> Columns(const std::vector<KitDrawRecord>& layer) {
        std::vector<KitDrawRecord> out;
        for (const KitDrawRecord& r : layer)
            if (r.op == KitOp::Pivot && HandleName(r.handle).rfind("laser[", 0) == 0) out.push_back(r);
        return out;
    }
};

TEST_F(Basic34To40, RegistryHoldsEachSkillsHandlers) {
    ExpectEntries({
        {34, SkillFx34Update, nullptr, SkillFx34DrawFront, SkillFx34Load, SkillFx34Unload},
        {35, SkillFx35Update, nullptr, SkillFx35DrawFront, nullptr, nullptr},
        {36, SkillFx36Update, nullptr, SkillFx36DrawFront, nullptr, nullptr},
        {37, SkillFx37Update, SkillFx37DrawBack, SkillFx37DrawFront, nullptr, nullptr},
        {38, SkillFx38Update, SkillFx37DrawBack, SkillFx37DrawFront, nullptr, nullptr},
        {39, SkillFx39Update, nullptr, SkillFx39DrawFront, nullptr, nullptr},
        {40, SkillFx40Update, nullptr, nullptr, nullptr, nullptr},
        {42, nullptr, nullptr, nullptr, nullptr, nullptr},
    });
}

// After the set-up, 31 fading calls and 60 moves (call 92) the image sits on the target's point; with
// both dolls on one point its step is zero and it never leaves.
TEST_F(Basic34To40, DriftingImageReachesTheTargetInSixtyMoves) {
    struct Case {
        float target_slide;
    } cases[] = {{0.0f}, {-130.0f}, {600.0f}};  // 600: the right doll's point on the left doll's x 180
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target_slide);
        Doll(1).slide_x = c.target_slide;
        ResetSkillGrWork();
        Calls(34, 0, 92);
        const Vec2 t = DollSpriteCentre(Doll(1));
        EXPECT_NEAR(skill_gr_work.pos[0].x, t.x, 1e-2);
        EXPECT_NEAR(skill_gr_work.pos[0].y, t.y, 1e-2);
        if (c.target_slide == 600.0f) {
            EXPECT_EQ(skill_gr_work.vel[0].x, 0.0f);
        }
    }
}

// Each ball moves a thirtieth of the way to its gathering point 31 times (F = 16-46), so when it turns
// on the target (call 46) it stands one step past that point.
TEST_F(Basic34To40, GatheringBallsOvershootByOneStep) {
    ResetSkillGrWork();
    Calls(35, 1, 45);
    const Vec2 u = DollSpriteCentre(Doll(1));
    const Vec2 from{u.x - 32.0f, u.y};
    const float dy[4] = {-128.0f, -96.0f, 64.0f, 96.0f};
    Calls(35, 1, 1);
    ASSERT_EQ(skill_gr_work.phase, 2);
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(skill_gr_work.pos[k].x, from.x - 128.0f * 31 / 30, 1e-2) << k;
        EXPECT_NEAR(skill_gr_work.pos[k].y, from.y + dy[k] * 31 / 30, 1e-2) << k;
    }
}

// Against a size-3 target (radius 96, 584 px away) even the side lanes, 91.4 px off at its distance,
// hit: all nine scales fade out and the stage ends well before its 60 frames (call 78).
TEST_F(Basic34To40, ScaleVolleyEndsOnceEveryScaleHasFaded) {
    SetDollSizes(1, 3);
    const EffectTrace trace = RunEffect(36, 0);
    int phase3 = 0;
    for (std::size_t n = 0; n < trace.calls.size() && !phase3; ++n)
        if (trace.calls[n].phase == 3) phase3 = static_cast<int>(n) + 1;
    EXPECT_GT(phase3, 18);
    EXPECT_LT(phase3, 78);
}

// The flight heading is the line plus dir x (R(6) - 3) x (-size(T)) degrees: draws 3, 0 and 6 against a
// size-2 target give 0, +6 and -6 degrees on side 0.
TEST_F(Basic34To40, ScaleShotsSpreadByTheTargetsSize) {
    SetDollSizes(1, 2);
    KitTestQueueRandom({3, 0, 6});
    ResetSkillGrWork();
    Calls(39, 0, 1);
    const SkillGrWork& w = skill_gr_work;
    const double degree = kPi / 180;
    EXPECT_NEAR(w.work_e[0] - w.work_d[0], 0.0, 1e-6);
    EXPECT_NEAR(w.work_e[1] - w.work_d[1], 6 * degree, 1e-6);
    EXPECT_NEAR(w.work_e[2] - w.work_d[2], -6 * degree, 1e-6);
}

// The user's columns start growing after F = 16 by 0.2 a call: on F = 22 (call 23) at 1.2, drawn 2.5 x
// 1.2 long from their far end (pivot 122); the tenth step of 0.2 (single precision) passes 2 on F = 26,
// so they are full there and on F = 28 (call 29) moved to their end point, retracting at 1.6, pivot 0. Columns 0 and 2 are drawn in the back layer, 1 and 3 in
// front, until the target's columns (all in front) take over. 37's stand upright (-pi/2), 38's slant
// from 100 px above the screen onto the target's feet.
TEST_F(Basic34To40, ColumnsGrowRetractChangeLayerAndSlantOntoTheTarget) {
    struct Case {
        int id;
        bool slanted;
    } cases[] = {{37, false}, {38, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const EffectTrace trace = RunEffect(c.id, 0);
        const std::vector<KitDrawRecord> back = Columns(trace.calls[22].back);
        const std::vector<KitDrawRecord> front = Columns(trace.calls[22].front);
        ASSERT_EQ(back.size(), 2u);
        ASSERT_EQ(front.size(), 2u);
        for (const KitDrawRecord& r : back) {
            EXPECT_NEAR(r.args[4], 2.5 * 1.2, 1e-5);  // 305 x 1.2 px long
            EXPECT_EQ(r.args[2], 122.0);
        }
        const std::vector<KitDrawRecord> retracting = Columns(trace.calls[28].front);
        ASSERT_EQ(retracting.size(), 2u);
        EXPECT_EQ(retracting[0].args[2], 0.0);
        EXPECT_NEAR(retracting[0].args[4], 2.5 * 1.6, 1e-5);
        // The target stage's first calls (62 on): nothing behind, four columns in front.
        EXPECT_TRUE(Columns(trace.calls[62].back).empty());
        const std::vector<KitDrawRecord> target = Columns(trace.calls[62].front);
        ASSERT_EQ(target.size(), 4u);
        const float tx = DollSpriteCentre(Doll(1)).x;
        for (int s = 0; s < 4; ++s) {
            const double x = tx + (8 * s - 16);
            EXPECT_NEAR(target[s].args[0], x, 1e-3) << s;
            EXPECT_EQ(target[s].args[1], c.slanted ? -100.0 : 0.0) << s;
            const double angle = c.slanted ? std::atan2(-100.0 - 490.0, x - tx) : -kPi / 2;
            EXPECT_NEAR(target[s].args[6], angle, 1e-5) << s;
        }
    }
}

// The shake adds the same steps on either side (the doll's drawing mirrors it); the wash ends at 0.
TEST_F(Basic34To40, ShakingDollSlidesAlikeOnBothSidesAndEndsAtRest) {
    std::vector<float> slides[2];
    for (int side = 0; side < 2; ++side) {
        const EffectTrace trace = RunEffect(40, side);
        for (const EffectCall& call : trace.calls) {
            slides[side].push_back(call.user_slide_x);
            EXPECT_TRUE(call.front.empty() && call.back.empty());
        }
        EXPECT_EQ(static_cast<float>(Doll(side).flash1_opacity), 0.0f);
    }
    EXPECT_EQ(slides[0], slides[1]);
    EXPECT_EQ(slides[0][1], 1.0f);
    EXPECT_EQ(slides[0][4], 4.0f);  // past 3: the step turns
    EXPECT_EQ(slides[0][5], 3.0f);
}

}  // namespace
