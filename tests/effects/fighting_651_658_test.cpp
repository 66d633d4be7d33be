// The fighting effects 651-658: registry rows and shared layers, the ground shot's hit and miss, the
// dash with its repeated charge sound, the second shot's early start, the silent beam hit, the meteor
// that falls off the screen, the user's opacity put back, and the explosions around the target.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "effects/core/fx_screen_tint.h"
#include "effects/fighting/fighting_651_658.h"
#include "kit/kit.h"
#include "tests/effects/fx_member_checks.h"
#include "tests/effects/placed_effect_test.h"
#include "tests/effects/registry_expect.h"

namespace {

class Fighting1 : public PlacedEffectTest {};

TEST_F(Fighting1, RegistryRowsAndSharedLayers) {
    ExpectEntries({
        {651, SkillFx651Update, FxScreenTintDrawBack47, SkillFx651DrawFront, nullptr, nullptr},
        {652, SkillFx652Update, nullptr, SkillFx652DrawFront, nullptr, nullptr},
        {653, SkillFx653Update, FxScreenTintDrawBack47, SkillFx653DrawFront, nullptr, nullptr},
        {654, SkillFx654Update, SkillFx654DrawBack, SkillFx654DrawFront, SkillFx654Load, SkillFx654Unload},
        {655, SkillFx655Update, SkillFx655DrawBack, SkillFx655DrawFront, SkillFx655Load, SkillFx655Unload},
        {656, SkillFx656Update, SkillFx656DrawBack, SkillFx656DrawFront, SkillFx656Load, SkillFx656Unload},
        {657, SkillFx657Update, SkillFx657DrawBack, SkillFx657DrawFront, nullptr, nullptr},
        {658, SkillFx658Update, SkillFx658DrawBack, SkillFx658DrawFront, SkillFx658Load, SkillFx658Unload},
    });
    ExpectCircleRowMembers({{SkillFx654DrawFront, "mgc6[12]",
                             {nullptr, "shot", 12, 2, FxTest::kAlpha, FxGate::kNone, true, false, 18, FxCellOffset::kNone}}});
    ExpectBackdropMembers({
        {SkillFx654DrawBack, "own:fuuzennotomoshi[0]", 2, 17, true},
        {SkillFx656DrawBack, "own:meteoimpact[0]", 2, 17, false},
        {SkillFx657DrawBack, "own:shinkuuhadanken_2[0]", 1, 17, false},
    });
}

// A ground shot that misses flies visibly until its phase ends on the counter's limit (651 and 652
// count the call first: 90 calls; 653 counts after: 91); one that hits stands still and the phase ends
// on the call after it has faded out.
TEST_F(Fighting1, GroundShotsStopOnAHitAndFlyOnWhenTheyMiss) {
    struct Case {
        int id;
        int miss_calls;
    } cases[] = {{651, 90}, {652, 90}, {653, 91}};
    for (const Case& c : cases)
        for (bool miss : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.id << (miss ? " miss" : " hit"));
            PlaceFacing(0);
            Start();
            StepUntilPhase(c.id, 0, 2);
            if (miss) PlaceCentre(1, 720.0f, -300.0f);
            int calls = 0;
            bool faded = false;
            float stopped_x = 0;
            while (skill_gr_work.phase == 2) {
                Step(c.id, 0);
                ++calls;
                if (faded) { EXPECT_EQ(skill_gr_work.phase, 3); }
                if (skill_gr_work.phase != 2) break;
                if (miss) {
                    EXPECT_EQ(skill_gr_work.alpha[100], 255.0f);
                } else if (skill_gr_work.work_c[100] != 0) {
                    if (stopped_x == 0) stopped_x = skill_gr_work.pos[100].x;
                    EXPECT_EQ(skill_gr_work.pos[100].x, stopped_x);
                }
                faded = skill_gr_work.alpha[100] == 0;
            }
            if (miss) {
                EXPECT_EQ(calls, c.miss_calls);
            } else {
                EXPECT_LT(calls, 60);
            }
            StepUntilPhase(c.id, 0, 4);
            Doll(0).slide_x = Doll(1).slide_x = Doll(0).slide_y = Doll(1).slide_y = 0;
            Doll(1).pose = 0;
        }
}

// From the doll's resting place: the scene darkens fully, the user dashes 5 s forward by its slide and
// comes back to 0, and SE 29 sounds on each of the 11 calls that open the circle.
TEST_F(Fighting1, DashDarkensFullyAndRepeatsItsChargeSound) {
    SetDollSizes(2, 1);
    Start();
    float darkest = 0, furthest = 0;
    int charge_calls = 0, last_charge = -1, call = 0;
    bool consecutive = true;
    while (skill_gr_work.phase != 4) {
        Step(653, 0);
        ++call;
        darkest = std::max(darkest, skill_gr_work.alpha[1001]);
        const float slide = Doll(0).slide_x;  // a packed field: copied, not referenced
        furthest = std::max(furthest, slide);
        if (Heard(29) > 0) {
            EXPECT_EQ(Heard(29), 1);
            if (last_charge >= 0 && call != last_charge + 1) consecutive = false;
            last_charge = call;
            ++charge_calls;
        }
    }
    EXPECT_EQ(darkest, 255.0f);
    EXPECT_EQ(furthest, 10.0f);
    const float slide_after = Doll(0).slide_x;
    EXPECT_EQ(slide_after, 0.0f);
    EXPECT_EQ(charge_calls, 11);
    EXPECT_TRUE(consecutive);
}

// Two shots only; the first hitting before its partner's start makes the partner start on the next call.
TEST_F(Fighting1, FirstShotsHitStartsItsPartnerNextCall) {
    PlaceFacing(0);
    Start();
    StepUntilPhase(654, 0, 2);
    PlaceCentre(1, 272.0f + 46.0f * 3, skill_gr_work.pos[0].y);  // on shot 0's path, 3 moves out
    int hit_call = -1, partner_call = -1;
    for (int k = 0; k < 10; ++k) {
        const bool had_hit = skill_gr_work.work_c[0] != 0;
        Step(654, 0);
        if (!had_hit && skill_gr_work.work_c[0] != 0) hit_call = k;
        if (partner_call < 0 && skill_gr_work.alpha[1] > 0) partner_call = k;
        for (int i = 2; i < 8; ++i) EXPECT_EQ(skill_gr_work.alpha[i], 0.0f) << i;
    }
    ASSERT_GE(hit_call, 0);
    EXPECT_LT(hit_call, 9);
    EXPECT_EQ(partner_call, hit_call + 1);
}

// The beam's head hits the target without a sound of its own; the meteor falls through the target and
// off the bottom of the screen, still drawn until the effect ends.
TEST_F(Fighting1, SilentBeamHitAndAMeteorThatFallsThrough) {
    PlaceFacing(0);
    const EffectTrace beam = RunEffect(655, 0);
    bool hit = false;
    for (const EffectCall& c : beam.calls) {
        hit = hit || c.target_pose == 2;
        for (int se : c.sounds) EXPECT_NE(se, 68);
    }
    EXPECT_TRUE(hit);
    Doll(1).pose = 0;
    const EffectTrace meteor = RunEffect(656, 0);
    EXPECT_GT(skill_gr_work.pos[100].y, 720.0f);
    int last_drawn = -1;
    for (std::size_t n = 0; n < meteor.calls.size(); ++n)
        for (const KitDrawRecord& r : meteor.calls[n].front)
            if (ImageOf(r).rfind("hadoudan_2[", 0) == 0) last_drawn = static_cast<int>(n);
    EXPECT_EQ(last_drawn + 2, static_cast<int>(meteor.calls.size()));  // every frame before the last call
}

// The user's opacity is brought back exactly to what it was at the start.
TEST_F(Fighting1, LeapRestoresTheUsersOpacity) {
    for (float start : {200.0f, 255.0f, 37.5f}) {
        SCOPED_TRACE(start);
        PlaceFacing(1);
        Doll(1).opacity = start;
        RunEffect(657, 1);
        const float opacity = Doll(1).opacity;
        EXPECT_EQ(opacity, start);
        EXPECT_EQ(Doll(1).pose, 0);
        Doll(0).pose = 0;
    }
    Doll(1).opacity = 255.0f;
}

// With a target of size 2 the extreme random values put the explosions 32 px from its centre on each
// axis, x drawn before y.
TEST_F(Fighting1, ExplosionsLieWithin32PxOfALargeTarget) {
    SetDollSizes(1, 2);
    PlaceFacing(0);
    KitTestQueueRandom({0, 32, 32, 0, 16, 16, 0, 0, 32, 32, 1, 31, 31, 1, 16, 0});
    Start();
    Step(658, 0);
    const Vec2 t = DollSpriteCentre(Doll(1));
    const float expected[8][2] = {{-32, 32}, {32, -32}, {0, 0}, {-32, -32}, {32, 32}, {-30, 30}, {30, -30}, {0, -32}};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(skill_gr_work.pos[i].x - t.x, expected[i][0]) << i;
        EXPECT_EQ(skill_gr_work.pos[i].y - t.y, expected[i][1]) << i;
    }
}

}  // namespace
