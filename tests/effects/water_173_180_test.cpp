// The water effects 173-180: registration, the dark pool that leaves the target alone and whose crack
// takes nothing away while the pool spreads, the tortoise beast member, the shots from above that stop
// when the first one strikes early, the level shots that miss and keep their strength, the bubbles'
// sizes, drift and burst, and the mud splashes that wash the target brown and run mirrored on side 1.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "effects/core/fx_card_volley.h"
#include "effects/core/fx_circle_draws.h"
#include "effects/core/fx_guardian_beast.h"
#include "effects/core/fx_screen_tint.h"
#include "effects/core/fx_service_handlers.h"
#include "effects/core/fx_shared_updates.h"
#include "effects/core/fx_sprite_list.h"
#include "effects/core/skill_gr.h"
#include "effects/water/water_173_180.h"
#include "kit/gfx.h"
#include "tests/effects/fx_member_checks.h"
#include "tests/effects/placed_effect_test.h"
#include "tests/effects/registry_expect.h"

namespace {

class Water173To180 : public PlacedEffectTest {
  protected:
    // The draws of a layer whose image name holds `image`.
    static std::vector<KitDrawRecord> Only(const std::vector<KitDrawRecord>& layer, const std::string& image) {
        std::vector<KitDrawRecord> out;
        std::copy_if(layer.begin(), layer.end(), std::back_inserter(out),
                     [&](const KitDrawRecord& r) { return HandleName(r.handle).find(image) != std::string::npos; });
        return out;
    }
};

TEST_F(Water173To180, RegistryHoldsEachSkillsHandlers) {
    ExpectEntries({
        {173, SkillFx173Update, SkillFx173DrawBack, SkillFx173DrawFront, nullptr, nullptr},
        {174, FxGuardianBeastUpdate122, FxScreenTintDrawBack47, FxGuardianBeastDrawFront174, SkillFx174Load,
         SkillFx174Unload},
        {175, SkillFx175Update, nullptr, SkillFx175DrawFront, nullptr, nullptr},
        {176, SkillFx176Update, nullptr, SkillFx176DrawFront, nullptr, nullptr},
        {177, SkillFx177Update, nullptr, SkillFx177DrawFront, SkillFx177Load, SkillFx177Unload},
        {178, SkillFx178Update, nullptr, SkillFx178DrawFront, nullptr, nullptr},
        {179, FxCardVolleyUpdate127, nullptr, FxSpriteListDrawFront179, nullptr, nullptr},
        {180, SkillFx180Update, nullptr, SkillFx180DrawFront, SkillFx180Load, SkillFx180Unload},
    });
}

TEST_F(Water173To180, BlackTortoiseIsAGuardianBeastMember) {
    ExpectGuardianBeastDrawMembers({{FxGuardianBeastDrawFront174, "own:genbu"}});
}

// The pool spreads by st/30 a call: 30 calls (2-31) for size 1, the crack drawn subtractively at strength
// 0 until the call that completes it (31) sets 255; phase 2 starts on call 32 with cell 0 for 9 calls
// (32-40), cell 1 for 10 (41-50), then cell 2. The
// front layer draws nothing, and the target's pose stays 0 throughout.
TEST_F(Water173To180, PoolCracksOnlyOnceSpreadAndLeavesTheTargetAlone) {
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        Doll(0).pose = Doll(1).pose = 0;
        const EffectTrace trace = RunEffect(173, side);
        ASSERT_GE(trace.calls.size(), 60u);
        for (int call = 2; call <= 52; ++call) {
            SCOPED_TRACE(call);
            const std::vector<KitDrawRecord> crack = Only(trace.calls[call - 1].back, "jiware");
            ASSERT_EQ(crack.size(), 1u);
            EXPECT_EQ(crack[0].blend_mode, 19);
            EXPECT_EQ(crack[0].blend_param, call <= 30 ? 0 : 255);
            const int cell = call <= 40 ? 0 : call <= 50 ? 1 : 2;
            EXPECT_EQ(HandleName(crack[0].handle), SheetCell("jiware", cell));
        }
        for (const EffectCall& call : trace.calls) {
            EXPECT_EQ(call.target_pose, 0);
            EXPECT_TRUE(call.front.empty());
        }
    }
}

// With the target 40 px in front of the user, the first shot (from 64 px above the user, 75.5 px from the
// target's centre) is within 32 of it on its third move (n = 3, call 19): it vanishes, nothing else shows,
// and call 20 closes the circle. The later shots never launched: one launch sound, still at the start.
TEST_F(Water173To180, EarlyFirstStrikeEndsTheVolleyBeforeTheOthersFly) {
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        const float dir = side == 0 ? 1.0f : -1.0f;
        PlaceCentre(side, 400.0f, 400.0f);
        PlaceCentre(1 - side, 400.0f + 40.0f * dir, 400.0f);
        Doll(1 - side).pose = 0;
        Start();
        int call = 0, launches = 0, strike = 0;
        while (skill_gr_work.phase != 3 && call < 200) {
            Step(175, side);
            ++call;
            launches += Heard(71);
            if (Heard(68) && strike == 0) strike = call;
        }
        EXPECT_EQ(strike, 19);
        EXPECT_EQ(call, 20);
        EXPECT_EQ(launches, 1);
        EXPECT_EQ(Doll(1 - side).pose, 2);
        for (int i = 1; i < 3; ++i) {
            EXPECT_EQ(skill_gr_work.pos[i].x, 400.0f) << i;
            EXPECT_EQ(skill_gr_work.pos[i].y, 336.0f) << i;
            EXPECT_EQ(skill_gr_work.alpha[i], 0.0f) << i;
        }
    }
}

// Shots 1 and 2 fly 64 px above and below the target's centre and never touch it: they fly on at 46 px a
// call from phase-2 frames 10 and 20 to 89 (80 and 70 moves) and end at full strength; shot 0 struck and
// faded. The user stands at x 180 (mirrored: 780), the circle 32 px in front of it.
TEST_F(Water173To180, LevelShotsThatMissKeepTheirStrength) {
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        const float dir = side == 0 ? 1.0f : -1.0f;
        PlaceFacing(side);
        Start();
        StepUntilPhase(176, side, 4);
        const SkillGrWork& w = skill_gr_work;
        EXPECT_EQ(w.alpha[0], 0.0f);
        EXPECT_EQ(w.alpha[1], 255.0f);
        EXPECT_EQ(w.alpha[2], 255.0f);
        EXPECT_EQ(w.pos[1].x, 480.0f - 240.0f * dir + 32.0f * dir + 80.0f * 46.0f * dir);
        EXPECT_EQ(w.pos[2].x, 480.0f - 240.0f * dir + 32.0f * dir + 70.0f * 46.0f * dir);
        EXPECT_EQ(w.pos[1].y, 464.0f);
        EXPECT_EQ(w.pos[2].y, 336.0f);
    }
}

// The bubbles leave the circle (32 px in front of the user) at 8 px a call straight at the target, bubble
// 1 eight frames after bubble 0 and drawn at half its size; each bobs 32 sin(dir (f - start) / 8) about
// its line. With the target 768 px from the circle, out of reach in 90 frames, they never burst.
TEST_F(Water173To180, BubblesDriftAndBobAtTheirSizes) {
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        const float dir = side == 0 ? 1.0f : -1.0f;
        PlaceCentre(side, 480.0f - 400.0f * dir, 400.0f);
        PlaceCentre(1 - side, 480.0f + 400.0f * dir, 400.0f);
        Start();
        StepUntilPhase(177, side, 2);
        const float x0 = 480.0f - 368.0f * dir;
        for (int f = 0; f < 90; ++f) {
            Step(177, side);
            if (f != 16 && f != 40) continue;
            SCOPED_TRACE(f);
            const SkillGrWork& w = skill_gr_work;
            EXPECT_NEAR(w.pos[0].x, x0 + 8.0f * (f + 1) * dir, 1e-3);
            EXPECT_NEAR(w.pos[0].y, 400.0 + 32.0 * std::sin(dir * f / 8.0), 1e-3);
            EXPECT_NEAR(w.pos[1].y, 400.0 + 32.0 * std::sin(dir * (f - 8) / 8.0), 1e-3);
            EXPECT_EQ(w.work_c[0], 0.0f);
            const std::vector<KitDrawRecord> bubbles = Only(DrawLayer(SkillFx177DrawFront, side).draws, "syabondama");
            ASSERT_EQ(bubbles.size(), 2u);
            EXPECT_EQ(ImageOf(bubbles[0]), "own:syabondama[0]");
            EXPECT_EQ(bubbles[0].args[2], 4.0);
            EXPECT_EQ(bubbles[1].args[2], 2.0);
        }
        EXPECT_EQ(skill_gr_work.alpha[0], 255.0f);
    }
}

// Against the target at x 780 (side 0), bubble 0 is first within 32 of its centre on phase-2 frame 68
// (x 764, y 463 + 32 sin 8.5: 30.1 px away), call 85: SE 100 and the hit pose; it then shows cells 1
// and 2 from frames 74 and 80 and is gone on frame 86 (6 calls a cell).
TEST_F(Water173To180, BubbleBurstsThroughItsThreeCells) {
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        Doll(0).pose = Doll(1).pose = 0;
        const EffectTrace trace = RunEffect(177, side);
        ASSERT_GE(trace.calls.size(), 110u);
        EXPECT_EQ(trace.calls[83].target_pose, 0);
        EXPECT_EQ(trace.calls[84].target_pose, 2);
        EXPECT_EQ(std::count(trace.calls[84].sounds.begin(), trace.calls[84].sounds.end(), 100), 1);
        auto bubble0 = [&](int call) {
            for (const KitDrawRecord& r : Only(trace.calls[call - 1].front, "syabondama"))
                if (r.args[2] == 4.0) return ImageOf(r);
            return std::string("none");
        };
        EXPECT_EQ(bubble0(90), "own:syabondama[0]");  // frame 73
        EXPECT_EQ(bubble0(91), "own:syabondama[1]");
        EXPECT_EQ(bubble0(97), "own:syabondama[2]");
        EXPECT_EQ(bubble0(102), "own:syabondama[2]");  // frame 85
        EXPECT_EQ(bubble0(103), "none");
    }
}

// Splash i stands at U.x + (i + 1)(T.x - U.x)/8 on the ground, showing from frame 4i + 2: on side 0 the
// line runs left to right, on side 1 right to left, every draw flipped there. The last splash, under the
// target, washes it brown up to 128, and the wash is back at 0 at the end, its colour left brown.
TEST_F(Water173To180, MudSplashesRunToTheTargetAndWashItBrown) {
    const auto brown = static_cast<std::int32_t>(KitPackColor(153, 105, 69));
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        const float dir = side == 0 ? 1.0f : -1.0f;
        PlaceFacing(side);
        BattleDoll& target = Doll(1 - side);
        target.flash1_opacity = 0.0f;
        target.flash1_colour = 0;
        Start();
        std::vector<double> first_seen;
        float strongest = 0.0f;
        for (int call = 0; call < 400 && skill_gr_work.phase != 4; ++call) {
            Step(180, side);
            strongest = std::max(strongest, static_cast<float>(target.flash1_opacity));
            for (const KitDrawRecord& r : DrawLayer(SkillFx180DrawFront, side).draws) {
                ASSERT_EQ(ImageOf(r).rfind("own:nukarumi[", 0), 0u);
                EXPECT_EQ(r.flip, side == 1);
                if (std::find(first_seen.begin(), first_seen.end(), r.args[0]) == first_seen.end())
                    first_seen.push_back(r.args[0]);
            }
        }
        ASSERT_EQ(first_seen.size(), 8u);
        for (int i = 0; i < 8; ++i) EXPECT_EQ(first_seen[i], 480.0 - 240.0 * dir + 60.0 * (i + 1) * dir) << i;
        EXPECT_EQ(strongest, 128.0f);
        const float opacity = target.flash1_opacity;  // packed record
        const std::int32_t colour = target.flash1_colour;
        EXPECT_EQ(opacity, 0.0f);
        EXPECT_EQ(colour, brown);
    }
}

}  // namespace
