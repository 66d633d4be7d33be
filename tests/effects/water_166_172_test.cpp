// The water effects 166-172: registration, the thrown target's landing and rest, the lobbed shots that
// miss, the barrier and the rain that leave the target alone, the beams' spread and first strike, the
// tide's last strength and the cyan wash that fades back to nothing.
#include <gtest/gtest.h>

#include <vector>

#include "effects/core/fx_circle_draws.h"
#include "effects/core/fx_service_handlers.h"
#include "effects/core/fx_sprite_draws.h"
#include "effects/core/skill_gr.h"
#include "effects/water/water_166_172.h"
#include "kit/gfx.h"
#include "tests/effects/effect_fixture.h"
#include "tests/effects/registry_expect.h"

namespace {

class Water166To172 : public EffectTest {};

TEST_F(Water166To172, RegistryHoldsEachSkillsHandlers) {
    ExpectEntries({
        {166, SkillFx166Update, SkillFx166DrawBack, SkillFx166DrawFront, SkillFx166Load, SkillFx166Unload},
        {167, SkillFx167Update, nullptr, SkillFx167DrawFront, nullptr, nullptr},
        {168, SkillFx168Update, SkillFx156DrawBack, SkillFx168DrawFront, nullptr, nullptr},
        {169, SkillFx169Update, nullptr, SkillFx169DrawFront, nullptr, nullptr},
        {170, SkillFx170Update, SkillFx170DrawBack, SkillFx170DrawFront, SkillFx170Load, SkillFx170Unload},
        {171, SkillFx171Update, SkillFx171DrawBack, nullptr, nullptr, nullptr},
        {172, SkillFx172Update, SkillFx172DrawBack, SkillFx172DrawFront, nullptr, nullptr},
    });
}

// Phase 2's frame 0 is call 32 (30 ring calls). From frame 30 the target rises at 32, 31, ... px a call
// and is back (slide_y above 0) on the 66th step, frame 95 (call 127); call 128 starts phase 3 and puts
// its slides and angle back to 0, its pose left at 2.
TEST_F(Water166To172, ThrownTargetLandsAndIsSetBackAtRest) {
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        BattleDoll& target = Doll(1 - side);
        target.pose = 0;
        const EffectTrace trace = RunEffect(166, side);
        ASSERT_GE(trace.calls.size(), 128u);
        EXPECT_EQ(trace.calls[126].phase, 2);
        EXPECT_EQ(trace.calls[127].phase, 3);
        const float slide_x = target.slide_x, slide_y = target.slide_y, angle = target.angle;  // packed record
        EXPECT_EQ(slide_x, 0.0f);
        EXPECT_EQ(slide_y, 0.0f);
        EXPECT_EQ(angle, 0.0f);
        EXPECT_EQ(target.pose, 2);
    }
}

// Sent straight up, the shots come down where they left and bounce on the ground line at full strength:
// nothing hits, and phase 2 runs frames 0-179 (calls 18-197).
TEST_F(Water166To172, MissingShotsBounceOnUntilTheStageTimesOut) {
    SkillGrWork& w = skill_gr_work;
    ResetSkillGrWork();
    SkillFx167Update(0);
    for (int i = 0; i < 3; ++i) w.vel[i].x = 0.0f;
    int call = 1;
    int bounces = 0;
    while (w.phase < 3 && call < 400) {
        const float before = w.vel[0].y;
        SkillFx167Update(0);
        ++call;
        bounces += before > 0.0f && w.vel[0].y < 0.0f && w.pos[0].y == 490.0f;
    }
    EXPECT_EQ(call, 198);
    EXPECT_GT(bounces, 1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(w.alpha[i], 255.0f) << i;
    EXPECT_EQ(Doll(1).pose, 0);
}

// The barrier, the rain and the tide act on the user alone.
TEST_F(Water166To172, BarrierRainAndTideLeaveTheTargetAlone) {
    for (const int id : {168, 170, 171}) {
        SCOPED_TRACE(id);
        const EffectTrace trace = RunEffect(id, 0);
        for (const EffectCall& call : trace.calls) {
            ASSERT_EQ(call.target_pose, 0);
            ASSERT_EQ(call.target_slide_x, 0.0f);
        }
        EXPECT_EQ(trace.calls.back().user_pose, 0);
    }
    for (int k = 0; k < 10; ++k) EXPECT_EQ(skill_gr_work.alpha[k], 204.0f) << "171's wave " << k;
}

// R(48) = 0 and 48 put the beams 144 px left and right of the target's centre. Beam 0 starts on frame 0
// (call 3) and is full on its 10th call (ten steps of 0.4 end just above 4): call 12 strikes.
TEST_F(Water166To172, BeamsFallWithinTheirSpreadAndStrikeWhenTheFirstIsFull) {
    for (const int r : {0, 48}) {
        SCOPED_TRACE(r);
        Doll(1).pose = 0;
        std::vector<int> randoms;
        for (int i = 0; i < 8; ++i) randoms.insert(randoms.end(), {r, 16});
        EffectRunOptions options;
        options.random = randoms;
        const EffectTrace trace = RunEffect(169, 0, options);
        for (int i = 0; i < 8; ++i) EXPECT_EQ(skill_gr_work.aux[i].x, 780.0f + (r == 0 ? -144.0f : 144.0f)) << i;
        EXPECT_EQ(trace.calls[10].target_pose, 0);
        EXPECT_EQ(trace.calls[11].target_pose, 2);
    }
}

// The wash rises by 8 to 128 and falls by 8 over phase 3's 16 calls back to 0; its colour stays cyan.
TEST_F(Water166To172, CyanWashFadesBackToNothing) {
    SkillGrWork& w = skill_gr_work;
    BattleDoll& target = Doll(1);
    ResetSkillGrWork();
    while (w.phase < 3) SkillFx172Update(0);
    const float full = target.flash1_opacity;  // copied out of the packed record
    EXPECT_EQ(full, 128.0f);
    std::vector<float> fading;
    while (w.phase < 4) {
        SkillFx172Update(0);
        const float now = target.flash1_opacity;
        fading.push_back(now);
    }
    ASSERT_EQ(fading.size(), 17u);
    for (int n = 0; n < 16; ++n) EXPECT_EQ(fading[n], 128.0f - 8.0f * (n + 1)) << n;
    const float last = target.flash1_opacity;
    const auto colour = static_cast<unsigned>(target.flash1_colour);
    EXPECT_EQ(last, 0.0f);
    EXPECT_EQ(colour, KitPackColor(0, 255, 255));
}

}  // namespace
