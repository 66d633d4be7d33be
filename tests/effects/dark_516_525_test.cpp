// The dark effects 516-525: registry rows and shared layers, the flash's cells and fixed length, the lone
// circle's single sound, the undrawn circles, the fog's drift, the balls' latest hit, the shadows on
// either side and their overlay, the bullet fans' blackening and the darkness over the user's half.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "effects/core/fx_card_volley.h"
#include "effects/core/fx_sprite_list.h"
#include "effects/dark/dark_516_525.h"
#include "kit/kit.h"
#include "tests/effects/fx_member_checks.h"
#include "tests/effects/placed_effect_test.h"
#include "tests/effects/registry_expect.h"

namespace {

class Dark3 : public PlacedEffectTest {
  protected:
    void RestDolls() {
        Doll(0).pose = Doll(1).pose = 0;
        Doll(0).flash1_opacity = Doll(1).flash1_opacity = 0.0f;
    }
};

TEST_F(Dark3, RegistryRowsAndSharedLayers) {
    ExpectEntries({
        {516, SkillFx516Update, SkillFx516DrawBack, SkillFx516DrawFront, nullptr, nullptr},
        {517, SkillFx517Update, SkillFx517DrawBack, nullptr, nullptr, nullptr},
        {518, SkillFx518Update, nullptr, SkillFx518DrawFront, nullptr, nullptr},
        {519, SkillFx519Update, SkillFx519DrawBack, nullptr, SkillFx519Load, SkillFx519Unload},
        {520, SkillFx520Update, nullptr, SkillFx520DrawFront, nullptr, nullptr},
        {521, SkillFx521Update, nullptr, SkillFx521DrawFront, SkillFx521Load, SkillFx521Unload},
        {522, SkillFx522Update, nullptr, FxSpriteListDrawFront522, nullptr, nullptr},
        {523, SkillFx523Update, nullptr, SkillFx523DrawFront, nullptr, nullptr},
        {524, FxCardVolleyUpdate524, nullptr, FxSpriteListDrawFront524, nullptr, nullptr},
        {525, SkillFx525Update, SkillFx525DrawBack, SkillFx525DrawFront, nullptr, nullptr},
    });
    ExpectCircleAloneMembers({{SkillFx516DrawBack, CircleShape::kLying, "mgc5[11]", false},
                              {SkillFx517DrawBack, CircleShape::kLying, "mgc6[2]", false}});
    ExpectBackdropMembers({{SkillFx519DrawBack, "own:noumu[0]", 2, 17, true}});
    ExpectCircleRowMembers({{SkillFx523DrawFront, "mgc6[9]",
                             {nullptr, "tyuudama", 9, 8, FxTest::kAlpha, FxGate::kNone, false, false, 18, FxCellOffset::kNone}}});
}

// Phase 2 of 516 always takes 47 calls: bale cells 9, 10 and 11 for four counts each at 255, then ten
// fading calls (231 down to 15) and 25 more at 0.
TEST_F(Dark3, FlashShowsThreeCellsThenFadesInAFixedStage) {
    PlaceFacing(0);
    Start();
    StepUntilPhase(516, 0, 2);
    std::vector<std::string> cells;
    std::vector<int> opacities;
    int calls = 0;
    while (skill_gr_work.phase == 2) {
        Step(516, 0);
        ++calls;
        const LayerDraw front = DrawLayer(SkillFx516DrawFront, 0);
        cells.push_back(front.draws.empty() ? "" : ImageOf(front.draws[0]));
        opacities.push_back(front.draws.empty() ? -1 : front.draws[0].blend_param);
    }
    EXPECT_EQ(calls, 47);
    // Drawn after each call: the count is then k + 1, and cell 9 + count / 4 below 12, then cell 11.
    for (int k = 0; k < 12; ++k) {
        EXPECT_EQ(cells[k], "bale[" + std::to_string(std::min(9 + (k + 1) / 4, 11)) + "]") << k;
        EXPECT_EQ(opacities[k], 255) << k;
    }
    for (int k = 12; k < 22; ++k) EXPECT_EQ(opacities[k], 255 - 24 * (k - 11)) << k;
    EXPECT_EQ(cells[21], "bale[11]");
    EXPECT_EQ(opacities[22], -1) << "at 0 nothing is drawn";
    RestDolls();
}

// 517 requests SE 88 once and leaves the target alone; 518 and 521 keep a circle in slot 1000 that is
// never drawn, and 518 never poses the target.
TEST_F(Dark3, LoneCircleOneSoundAndUndrawnCircles) {
    PlaceFacing(0);
    Doll(1).pose = 3;
    const EffectTrace trace517 = RunEffect(517, 0);
    int sounds = 0;
    for (const EffectCall& c : trace517.calls) {
        sounds += static_cast<int>(c.sounds.size());
        EXPECT_EQ(c.target_pose, 3);
    }
    EXPECT_EQ(sounds, 1);
    for (int id : {518, 521}) {
        SCOPED_TRACE(id);
        const EffectTrace trace = RunEffect(id, 0);
        for (const EffectCall& c : trace.calls)
            for (const KitDrawRecord& r : c.front) EXPECT_EQ(ImageOf(r).rfind("mgc", 0), std::string::npos);
        if (id != 518) continue;
        for (const EffectCall& c : trace.calls) EXPECT_EQ(c.target_pose, 3);
    }
    RestDolls();
}

// The fog drifts 4 px a call on 124 calls: 32 of fading in, 60 of phase 2 and 32 of fading out; while it
// shows, both copies are drawn in every frame, mirrored on side 1.
TEST_F(Dark3, FogDriftsOnEveryCallAndBothCopiesAreDrawn) {
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        Start();
        int drifted = 0, shown = 0;
        Step(519, side);
        float x = skill_gr_work.pos[kSlotTint].x;
        while (Step(519, side) != 0) {
            if (skill_gr_work.pos[kSlotTint].x != x) {
                EXPECT_EQ(std::abs(skill_gr_work.pos[kSlotTint].x - x), 4.0f);
                ++drifted;
            }
            x = skill_gr_work.pos[kSlotTint].x;
            if (skill_gr_work.alpha[kSlotTint] >= 1.0f) {
                const LayerDraw back = DrawLayer(SkillFx519DrawBack, side);
                ASSERT_EQ(back.draws.size(), 2u);
                EXPECT_EQ(back.draws[0].flip, side == 1);
                ++shown;
            }
        }
        EXPECT_EQ(drifted, 124);
        EXPECT_GT(shown, 0);
        Doll(side).pose = 0;
    }
}

// Every ball that reaches the target's centre line hits by its 32nd step: a size-1 target is touched by
// all three, each on the 32nd step after its launch (phase-2 counts 32, 48 and 64).
TEST_F(Dark3, BallsHitByTheirThirtySecondStep) {
    PlaceFacing(0);
    Start();
    StepUntilPhase(520, 0, 2);
    std::vector<int> hit_counts;
    for (int n = 1; skill_gr_work.phase == 2; ++n) {
        Step(520, 0);
        if (Heard(68)) hit_counts.push_back(n);
    }
    EXPECT_EQ(hit_counts, (std::vector<int>{32, 48, 64}));
    RestDolls();
}

// The shadows crawl toward the target whichever side it stands on; the target's overlay never passes
// 128 and is 0 at the end.
TEST_F(Dark3, ShadowsWorkWithTheTargetOnEitherSide) {
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        PlaceFacing(side);
        // The target on the user's far side: behind it on side 0, ahead of it on side 1.
        PlaceCentre(1 - side, side == 0 ? 60.0f : 900.0f, 400.0f);
        Start();
        Step(521, side);
        const float first = skill_gr_work.pos[0].x, last = skill_gr_work.pos[7].x;
        EXPECT_NEAR(last, side == 0 ? 60.0f : 900.0f, 0.01f);
        EXPECT_GT(std::abs(last - first), 0.0f);
        float strongest = 0.0f;
        bool target_hit = false;
        while (Step(521, side) != 0) {
            strongest = std::max(strongest, static_cast<float>(Doll(1 - side).flash1_opacity));
            target_hit = target_hit || Doll(1 - side).pose == 2;
        }
        EXPECT_EQ(strongest, 128.0f);
        EXPECT_EQ(static_cast<float>(Doll(1 - side).flash1_opacity), 0.0f);
        EXPECT_TRUE(target_hit);
        RestDolls();
    }
}

// A target of size 3 catches all eight bullets: the overlay rises 31 a hit to 248, then drains 16 a call
// in phase 3 and ends at 0.
TEST_F(Dark3, BulletFansBlackenTheTargetBy31AHit) {
    SetDollSizes(1, 3);
    PlaceFacing(0);
    Start();
    StepUntilPhase(523, 0, 2);
    std::vector<float> rises;
    float last = 0.0f;
    while (skill_gr_work.phase == 2) {
        Step(523, 0);
        const float now = static_cast<float>(Doll(1).flash1_opacity);
        if (now != last) rises.push_back(now - last);
        last = now;
    }
    float total = 0.0f;
    for (float r : rises) {
        EXPECT_EQ(std::fmod(r, 31.0f), 0.0f);
        total += r;
    }
    EXPECT_EQ(total, 248.0f);
    Step(523, 0);
    EXPECT_EQ(static_cast<float>(Doll(1).flash1_opacity), 248.0f - 16.0f);
    while (Step(523, 0) != 0) {
    }
    EXPECT_EQ(static_cast<float>(Doll(1).flash1_opacity), 0.0f);
    RestDolls();
}

// The back layer darkens the scene and lays a black rectangle over the target's half at blend 17, the
// front one over the user's half, in every frame, also at strength 0. The user acts through the whole
// effect and rests only after the finishing call.
TEST_F(Dark3, DarknessOverTheUsersHalf) {
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        const double user_left = side == 0 ? 0.0 : 480.0, target_left = side == 0 ? 480.0 : 0.0;
        EffectRunOptions options;
        options.drawn_after = 0;
        const EffectTrace trace = RunEffect(525, side, options);
        const int done = DoneCall(trace);
        for (int n = 0; n + 1 < done; ++n) {
            const EffectCall& c = trace.calls[n];
            if (n >= 1) {
                EXPECT_EQ(c.user_pose, n + 2 < done ? 1 : 0) << n;
            }
            if (!c.drawn) continue;
            ASSERT_EQ(c.back.size(), 3u) << n;  // the fill, the darkening and the rectangle
            EXPECT_EQ(c.back[1].blend_mode, 19);
            const KitDrawRecord& back_rect = c.back[2];
            EXPECT_EQ(back_rect.op, KitOp::Rect);
            EXPECT_EQ(back_rect.args[0], target_left);
            EXPECT_EQ(back_rect.args[2], target_left + 480.0);
            EXPECT_EQ(back_rect.args[3], 720.0);
            EXPECT_EQ(back_rect.blend_mode, 17);
            ASSERT_EQ(c.front.size(), 1u) << n;
            EXPECT_EQ(c.front[0].op, KitOp::Rect);
            EXPECT_EQ(c.front[0].args[0], user_left);
            EXPECT_EQ(c.front[0].args[2], user_left + 480.0);
        }
        RestDolls();
    }
}

}  // namespace
