// The water effects 151-158: registration, the flood's and the great wave's rise, the drops' offset hit
// point and single ground bounce, the waterfall's copies, the ring's single-precision length, the
// bubbles' delays, the ice block's last strength, the javelin member, the geysers' early end and the
// blades that never strike.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effects/core/fx_circle_draws.h"
#include "effects/core/fx_javelin.h"
#include "effects/core/fx_screen_tint.h"
#include "effects/core/fx_sprite_draws.h"
#include "effects/core/skill_gr.h"
#include "effects/water/water_151_158.h"
#include "tests/effects/effect_fixture.h"
#include "tests/effects/fx_member_checks.h"
#include "tests/effects/registry_expect.h"

namespace {

class Water151To158 : public EffectTest {
  protected:
    static std::vector<KitDrawRecord> DrawsOf(const std::vector<KitDrawRecord>& layer, const std::string& image) {
        std::vector<KitDrawRecord> out;
        for (const KitDrawRecord& r : layer)
            if (HandleName(r.handle).find(image) != std::string::npos) out.push_back(r);
        return out;
    }
    static std::vector<int> CallsWith(const EffectTrace& trace, int se) {
        std::vector<int> out;
        for (std::size_t n = 0; n < trace.calls.size(); ++n)
            for (int id : trace.calls[n].sounds)
                if (id == se) out.push_back(static_cast<int>(n) + 1);
        return out;
    }
};

TEST_F(Water151To158, RegistryHoldsEachSkillsHandlers) {
    ExpectEntries({
        {151, SkillFx151Update, SkillFx151DrawBack, SkillFx151DrawFront, SkillFx151Load, SkillFx151Unload},
        {152, SkillFx152Update, SkillFx152DrawBack, SkillFx152DrawFront, SkillFx152Load, SkillFx152Unload},
        {153, SkillFx153Update, SkillFx153DrawBack, SkillFx153DrawFront, nullptr, nullptr},
        {154, SkillFx154Update, FxScreenTintDrawBack12, SkillFx154DrawFront, nullptr, nullptr},
        {155, FxJavelinUpdate155, nullptr, FxJavelinDrawFront155, SkillFx155Load, SkillFx155Unload},
        {156, SkillFx156Update, SkillFx156DrawBack, SkillFx156DrawFront, nullptr, nullptr},
        {157, SkillFx157Update, nullptr, SkillFx157DrawFront, nullptr, nullptr},
        {158, SkillFx158Update, nullptr, SkillFx158DrawFront, nullptr, nullptr},
    });
}

TEST_F(Water151To158, WaterJavelinIsAJavelinVolleyMember) {
    ExpectJavelinDrawMembers({{FxJavelinDrawFront155, "mgc6[2]", "yari[2]", 18, "own:aquajavelin", true}});
}

// The waves rise 8 px a call over phase 1's frames 0-89 (calls 2-91): from y 1100 to 380; the great wave
// rises 8 px a call over phase 2's 90 frames (calls 109-198): from 1020 to 300. On side 1 the waves enter
// from the right (x 480 + 1280 - 256 k) and sweep left. At the end the user rests, the target stays hit.
TEST_F(Water151To158, FloodAndGreatWaveRiseSevenHundredTwentyPixels) {
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        const float dir = side == 0 ? 1.0f : -1.0f;
        Doll(0).pose = Doll(1).pose = 0;
        const EffectTrace trace = RunEffect(151, side);
        const std::vector<KitDrawRecord> waves = DrawsOf(trace.calls[90].back, "own:nami");
        ASSERT_EQ(waves.size(), 10u);
        for (int k = 0; k < 10; ++k) {
            EXPECT_EQ(waves[k].args[1], 380.0) << k;
            EXPECT_EQ(waves[k].args[0], 480.0 - 1280.0 * dir + 256.0 * k * dir + 8.0 * 90 * dir) << k;
        }
        EXPECT_EQ(DrawsOf(trace.calls[90].front, "own:koutyoubugwave").at(0).args[1], 1020.0);
        EXPECT_EQ(DrawsOf(trace.calls[197].front, "own:koutyoubugwave").at(0).args[1], 300.0);
        EXPECT_EQ(trace.calls.back().user_pose, 0);
        EXPECT_EQ(trace.calls.back().target_pose, 2);
    }
}

// A drop's hit point is 9 x scale (36) px left of and above its centre. Drop 0 falls from frame 0 (call
// 34) with speed n + 1 on frame n: it is at y 467 on frame 33, below 490 - 36, and bounces once (speed
// -12). At x T.x - 15 (random 0) its hit point stays 51 px left of the target: it never strikes. At
// T.x + 15 (random 30) the hit point is 21 px left: after the bounce it comes back down and strikes on
// frame 57 (call 91), which a test on the centre itself would have done on frame 33.
TEST_F(Water151To158, DropsStrikeWithTheirOffsetPointAndBounceOnceOnTheGround) {
    SkillGrWork& w = skill_gr_work;
    for (const int r : {0, 30}) {
        SCOPED_TRACE(r);
        Doll(1).pose = 0;
        EffectRunOptions options;
        options.random = std::vector<int>(6, r);
        const EffectTrace trace = RunEffect(152, 0, options);
        const std::vector<int> strikes = CallsWith(trace, 68);
        if (r == 0) {
            EXPECT_TRUE(strikes.empty());
        } else {
            ASSERT_FALSE(strikes.empty());
            EXPECT_EQ(strikes[0], 91);
        }
    }
    KitTestQueueRandom(std::vector<int>(6, 0));
    ResetSkillGrWork();
    int bounces[6] = {};
    for (int call = 0; call < 200 && w.phase < 4; ++call) {
        SkillFx152Update(0);
        for (int i = 0; i < 6; ++i) bounces[i] += w.vel[i].y == -12.0f;
    }
    for (int i = 0; i < 6; ++i) EXPECT_EQ(bounces[i], 1) << i;
}

// Twelve copies of the waterfall at scale 4, 880 px apart, under one strength.
TEST_F(Water151To158, WaterfallDrawsTwelveCopiesEightHundredEightyApart) {
    const EffectTrace trace = RunEffect(152, 1, EffectRunOptions{.random = std::vector<int>(6, 15)});
    const std::vector<KitDrawRecord> copies = DrawsOf(trace.calls[60].back, "own:takiotoshi");
    ASSERT_EQ(copies.size(), 12u);
    for (std::size_t k = 1; k < copies.size(); ++k) {
        EXPECT_EQ(copies[k - 1].args[1] - copies[k].args[1], 880.0) << k;
        EXPECT_EQ(copies[k].blend_param, 255) << k;
        EXPECT_EQ(copies[k].args[2], 4.0) << k;
    }
}

// The ring grows by st/30 in single precision: 30 steps reach 1 and 2 exactly but fall just short of 3,
// so a size-3 target needs a 31st call.
TEST_F(Water151To158, RingEndsPhaseOneOnCallThirtyOrThirtyOne) {
    SkillGrWork& w = skill_gr_work;
    for (const int size : {1, 2, 3}) {
        SCOPED_TRACE(size);
        SetDollSizes(1, size);
        KitTestQueueRandom(std::vector<int>(24, 0));
        ResetSkillGrWork();
        SkillFx153Update(0);
        int calls = 0;
        while (w.phase == 1 && calls < 100) {
            SkillFx153Update(0);
            ++calls;
        }
        EXPECT_EQ(calls, size == 3 ? 31 : 30);
    }
}

// Bubble i drawn with delay R(4) = i waits 8 i calls: it first moves on phase-2 call 8 i + 2 (its age must
// pass the delay before it moves).
TEST_F(Water151To158, BubblesRiseOnlyAfterTheirDelay) {
    SkillGrWork& w = skill_gr_work;
    std::vector<int> randoms;
    for (int i = 0; i < 8; ++i) randoms.insert(randoms.end(), {0, i % 5, 0});
    KitTestQueueRandom(randoms);
    ResetSkillGrWork();
    while (w.phase < 2) SkillFx153Update(0);
    int first_move[8] = {};
    for (int call = 1; call <= 60; ++call) {
        float before[8];
        for (int i = 0; i < 8; ++i) before[i] = w.pos[i].y;
        SkillFx153Update(0);
        for (int i = 0; i < 8; ++i)
            if (first_move[i] == 0 && w.pos[i].y != before[i]) first_move[i] = call;
    }
    for (int i = 0; i < 8; ++i) EXPECT_EQ(first_move[i], 8 * (i % 5) + 2) << i;
}

// The block loses 8 a call from age 65 to 90 (26 calls): 255 - 208 = 47, which it keeps while the tint
// alone fades in phase 3.
TEST_F(Water151To158, IceBlockKeepsFortySevenWhileTheTintFades) {
    const EffectTrace trace = RunEffect(154, 0);
    ASSERT_EQ(trace.calls.size(), 125u);
    for (int call : {108, 115, 124}) {
        const std::vector<KitDrawRecord> block = DrawsOf(trace.calls[call - 1].front, "touketu[0]");
        ASSERT_EQ(block.size(), 1u) << call;
        EXPECT_EQ(block[0].blend_param, 47) << call;
    }
    EXPECT_EQ(skill_gr_work.alpha[500], 47.0f);
    EXPECT_EQ(skill_gr_work.alpha[kSlotTint], 0.0f);
}

// Geyser 2 starts on frame 20 and shows its seventh cell on frame 47 (28 calls): frame 0 is call 18, so
// call 65 sets the jump and call 66, phase 2's 49th, starts phase 3.
TEST_F(Water151To158, GeysersEndPhaseTwoOnItsFortyNinthCall) {
    const EffectTrace trace = RunEffect(156, 1);
    ASSERT_GE(trace.calls.size(), 66u);
    EXPECT_EQ(trace.calls[64].phase, 2);
    EXPECT_EQ(trace.calls[65].phase, 3);
}

// Sent upwards, the centre never comes near the target: nothing fades, phase 2 runs frames 0-60 and its
// 62nd call starts phase 3 with the blades at 255.
TEST_F(Water151To158, BladesThatNeverStrikeStayVisibleToTheEnd) {
    SkillGrWork& w = skill_gr_work;
    ResetSkillGrWork();
    SkillFx158Update(0);
    w.vel[100] = {0.0f, -10.0f};
    while (w.phase < 2) SkillFx158Update(0);
    int calls = 0;
    while (w.phase == 2 && calls < 100) {
        SkillFx158Update(0);
        ++calls;
    }
    EXPECT_EQ(calls, 62);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(w.alpha[i], 255.0f) << i;
    EXPECT_EQ(Doll(1).pose, 0);
}

}  // namespace
