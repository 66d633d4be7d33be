// The ground waves, the twin shots and cutters, the spears, the red lunge and the element burst:
// registration, the waves' timed hit and last call, a hit that starts the next shot, the spears as a
// javelin volley, the lunge's rest state, the balls' sizes and a volley that ends once all have faded.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "effects/basic/skill_fx_23_33.h"
#include "effects/core/skill_gr.h"
#include "kit/test.h"
#include "tests/effects/effect_fixture.h"
#include "tests/effects/fx_member_checks.h"
#include "tests/effects/registry_expect.h"

namespace {

std::vector<int> CallsWith(const EffectTrace& trace, int se) {
    std::vector<int> calls;
    for (std::size_t n = 0; n < trace.calls.size(); ++n)
        if (std::count(trace.calls[n].sounds.begin(), trace.calls[n].sounds.end(), se) > 0)
            calls.push_back(static_cast<int>(n) + 1);
    return calls;
}

class Basic23To33 : public EffectTest {};

TEST_F(Basic23To33, RegistryHoldsEachSkillsHandlers) {
    ExpectEntries({
        {23, SkillFx23Update, nullptr, SkillFx23DrawFront, nullptr, nullptr},
        {24, SkillFx24Update, nullptr, SkillFx24DrawFront, nullptr, nullptr},
        {25, SkillFx25Update, nullptr, SkillFx25DrawFront, nullptr, nullptr},
        {26, SkillFx26Update, nullptr, SkillFx26DrawFront, SkillFx26Load, SkillFx26Unload},
        {27, SkillFx27Update, nullptr, nullptr, nullptr, nullptr},
        {28, SkillFx28Update, nullptr, SkillFx28DrawFront, nullptr, nullptr},
        {29, SkillFx29Update, nullptr, SkillFx29DrawFront, nullptr, nullptr},
        {30, SkillFx30Update, nullptr, SkillFx30DrawFront, nullptr, nullptr},
        {31, SkillFx30Update, nullptr, SkillFx31DrawFront, nullptr, nullptr},
        {32, SkillFx32Update, nullptr, SkillFx32DrawFront, nullptr, nullptr},
        {33, SkillFx33Update, nullptr, SkillFx33DrawFront, nullptr, nullptr},
    });
}

// The wave stage's n is call 16 + n: the hit on n = 30 (23) or 45 (30, 31) strikes a target far beyond
// the wave's reach, and n = 60 (call 76) both ends the effect and returns 0.
TEST_F(Basic23To33, GroundWavesHitOnTheirFrameAndEndInTheCallThatClosesTheStage) {
    struct Case {
        int id, hit_frame;
        std::vector<int> launch_sounds;
    } cases[] = {{23, 30, {89, 79}}, {30, 45, {89}}, {31, 45, {89}}};
    Doll(1).slide_x = -3000.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Doll(1).pose = 0;
        const EffectTrace trace = RunEffect(c.id, 0);
        ASSERT_EQ(trace.calls.size(), 76u);
        EXPECT_EQ(trace.calls[16 + c.hit_frame - 2].target_pose, 0);
        EXPECT_EQ(trace.calls[16 + c.hit_frame - 1].target_pose, 2);
        EXPECT_EQ(CallsWith(trace, 68), std::vector<int>{16 + c.hit_frame});
        EXPECT_EQ(trace.calls[16].sounds, c.launch_sounds);
        EXPECT_EQ(trace.calls[74].result, 1);
        EXPECT_EQ(trace.calls[75].result, 0);
        EXPECT_EQ(trace.calls[75].phase, 4);
        EXPECT_EQ(trace.calls[75].user_pose, 0);
    }
}

// With the target's point at x 380 (388 for size 2) the first shot from x 212 meets it after three moves
// of 46 (flight frame 2), so the second, due on frame 10, leaves on frame 3 instead. 28's cutters fly on
// the target's line; 25's shots fly 32 above and below it and need a target of size 2 (radius 64).
TEST_F(Basic23To33, AnEarlyHitStartsTheSecondShotOnTheNextCall) {
    struct Case {
        int id, target_size, launch_se, flight_call;  // flight_call: the call of flight frame 0
    } cases[] = {{28, 1, 107, 18}, {25, 2, 92, 88}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        SetDollSizes(1, c.target_size);
        Doll(1).slide_x = 400.0f;
        const EffectTrace trace = RunEffect(c.id, 0);
        EXPECT_EQ(CallsWith(trace, c.launch_se), (std::vector<int>{c.flight_call, c.flight_call + 3}));
        EXPECT_EQ(trace.calls[c.flight_call + 1].target_pose, 2);  // flight frame 2
    }
}

TEST_F(Basic23To33, SpearsAreAJavelinVolleyWithTheirOwnImpact) {
    ExpectJavelinDrawMembers({{SkillFx26DrawFront, "mgc6[13]", "yari[13]", 18, "own:gatotsu", false}});
    // Spear 2 leaves on flight frame 20 and strikes on 31 (call 49): the impact's sound, then its four
    // cells of four ticks, the first tick in the hit call, so 15 calls show it (31-45), turned by
    // dir x pi/2 and never mirrored.
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        const EffectTrace trace = RunEffect(26, side);
        EXPECT_EQ(CallsWith(trace, 142), std::vector<int>{49});
        int bursts = 0;
        for (const EffectCall& call : trace.calls)
            for (const KitDrawRecord& r : call.front)
                if (r.op == KitOp::Rotated && HandleName(r.handle).rfind("own:gatotsu", 0) == 0) {
                    ++bursts;
                    EXPECT_NEAR(r.args[3], (side == 0 ? 1 : -1) * kPi / 2, 1e-6);
                    EXPECT_FALSE(r.flip);
                }
        EXPECT_EQ(bursts, 15);
    }
}

// The lunge: four sizes forward for three calls, back by one a call from n = 17, the red glow faded out;
// the user's pose is never touched.
TEST_F(Basic23To33, RedLungeLeavesTheUserAtRestAndNeverPosesIt) {
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        Doll(0).pose = Doll(1).pose = 0;
        const EffectTrace trace = RunEffect(27, side);
        float most = 0.0f;
        for (const EffectCall& call : trace.calls) {
            EXPECT_EQ(call.user_pose, 0);
            most = std::max(most, call.user_slide_x);
            EXPECT_TRUE(call.back.empty() && call.front.empty());
        }
        EXPECT_EQ(most, 12.0f);
        EXPECT_EQ(static_cast<float>(Doll(side).slide_x), 0.0f);
        EXPECT_EQ(static_cast<float>(Doll(side).flash1_opacity), 0.0f);
    }
}

// Sizes are R(10) + 1: 1 for a draw of 0 and 11 for 10; the heading spreads by (R(20) - 10) x 0.25 degrees
// per size of the target: -2.5 degrees for a draw of 0 against size 1.
TEST_F(Basic23To33, ElementBurstBallSizesAndSpreadFollowTheDraws) {
    std::vector<int> random = {0, 0, 0, 20, 10, 0};
    for (int k = 2; k < 32; ++k) random.insert(random.end(), {10, 3, 0});
    KitTestQueueRandom(random);
    ResetSkillGrWork();
    UpdateSkillGrEffect(32, 0);
    const SkillGrWork& w = skill_gr_work;
    EXPECT_EQ(w.scale[0], 1.0f);
    EXPECT_EQ(w.scale[1], 11.0f);
    EXPECT_NEAR(w.work_a[0] - w.work_a[2], -2.5 * kPi / 180, 1e-6);
    EXPECT_NEAR(w.work_a[1] - w.work_a[2], 2.5 * kPi / 180, 1e-6);
}

// Both cutters have faded on flight frame 36 (call 54): the next call ends the flight, long before 90.
TEST_F(Basic23To33, AVolleyThatHasFadedEndsOnTheNextCall) {
    const EffectTrace trace = RunEffect(28, 1);
    EXPECT_EQ(trace.calls[53].phase, 2);
    EXPECT_EQ(trace.calls[54].phase, 3);
}

}  // namespace
