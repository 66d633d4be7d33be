// The poison effects 559-567: registry rows and shared layers, the orb pairs' mirror and start calls,
// the pool that widens as it flattens, the drop's draw state, late bubbles and late end, the clouds
// that fly on after a hit and tilt by their x, and the blobs that bounce until the end.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "effects/core/fx_card_volley.h"
#include "effects/core/fx_service_handlers.h"
#include "effects/core/fx_sprite_draws.h"
#include "effects/core/fx_sprite_list.h"
#include "effects/dark/dark_516_525.h"
#include "effects/poison/poison_559_567.h"
#include "kit/kit.h"
#include "tests/effects/fx_member_checks.h"
#include "tests/effects/placed_effect_test.h"
#include "tests/effects/registry_expect.h"

namespace {

class Poison2 : public PlacedEffectTest {};

TEST_F(Poison2, RegistryRowsAndSharedLayers) {
    ExpectEntries({
        {559, SkillFx559Update, SkillFx559DrawBack, SkillFx559DrawFront, nullptr, nullptr},
        {560, SkillFx560Update, SkillFx560DrawBack, SkillFx173DrawFront, nullptr, nullptr},
        {561, SkillFx561Update, SkillFx561DrawBack, SkillFx561DrawFront, nullptr, nullptr},
        {562, SkillFx562Update, nullptr, SkillFx562DrawFront, nullptr, nullptr},
        {563, SkillFx563Update, nullptr, SkillFx563DrawFront, nullptr, nullptr},
        {564, SkillFx564Update, nullptr, SkillFx564DrawFront, nullptr, nullptr},
        {565, SkillFx565Update, nullptr, SkillFx565DrawFront, nullptr, nullptr},
        {566, FxCardVolleyUpdate524, nullptr, FxSpriteListDrawFront566, nullptr, nullptr},
        {567, SkillFx518Update, nullptr, SkillFx567DrawFront, SkillFx567Load, SkillFx567Unload},
    });
    ExpectSlotPairMembers({
        {SkillFx559DrawBack, "mgc5[11]", "tyuudama[11]", "tyuudama[2]", 1.0f},
        {SkillFx559DrawFront, "", "tyuudama[11]", "tyuudama[2]", 0.0f},
    });
    ExpectCircleRowMembers({
        {SkillFx562DrawFront, "mgc6[11]", {nullptr, "kemuridan", 1, 3, FxTest::kAlpha, FxGate::kNone, true, false, 18, FxCellOffset::kNone}},
        {SkillFx563DrawFront, "mgc5[11]", {nullptr, "ekitaiShot", 4, 3, FxTest::kAlpha, FxGate::kNone, false, true, 17, FxCellOffset::kWorkF}},
        {SkillFx565DrawFront, "mgc6[11]", {nullptr, "kemuridan", 0, 6, FxTest::kAlpha, FxGate::kNone, true, true, 18, FxCellOffset::kNone}},
    });
}

// Each partner stays level with its orb and mirrored about the orbit centre's vertical, so a pair is
// always in one layer; pair k starts on phase-2 call 10 k (the last, 11, on call 110).
TEST_F(Poison2, OrbPairsMirrorEachOtherAndStartTenCallsApart) {
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        PlaceFacing(side);
        Start();
        StepUntilPhase(559, side, 2);
        for (int f = 0; f < 120; ++f) {
            Step(559, side);
            for (int k = 0; k < 12; ++k) {
                const bool started = f >= 10 * k;
                EXPECT_EQ(skill_gr_work.alpha[k] > 0, started) << "pair " << k << " call " << f;
                if (!started) continue;
                const Vec2 orb = skill_gr_work.pos[k], partner = skill_gr_work.pos[100 + k];
                const float cx = skill_gr_work.aux[k].x;
                EXPECT_NEAR(orb.y, partner.y, 1e-3) << k;
                EXPECT_NEAR(orb.x - cx, cx - partner.x, 1e-3) << k;
            }
        }
        StepUntilPhase(559, side, 4);
    }
}

// In its closing phase the pool keeps widening while it flattens: each drawn rectangle is wider and
// lower than the one before. The front layer draws nothing.
TEST_F(Poison2, PoolWidensWhileItFlattens) {
    PlaceFacing(0);
    Start();
    StepUntilPhase(560, 0, 3);
    int last_w = 0, last_h = 1 << 20, frames = 0;
    while (skill_gr_work.phase == 3) {
        Step(560, 0);
        const LayerDraw back = DrawLayer(SkillFx560DrawBack, 0);
        EXPECT_TRUE(DrawLayer(SkillFx173DrawFront, 0).draws.empty());
        if (back.draws.empty()) break;
        ASSERT_EQ(ImageOf(back.draws[0]), "maru[8]");
        const int w = static_cast<int>(back.draws[0].args[2] - back.draws[0].args[0]);
        const int h = static_cast<int>(back.draws[0].args[3] - back.draws[0].args[1]);
        EXPECT_GE(w, last_w);
        EXPECT_LE(h, last_h);
        last_w = w;
        last_h = h;
        ++frames;
    }
    EXPECT_GT(frames, 20);
    EXPECT_GT(last_w, 64);
}

// The drop and the splash are drawn at blend 17, 255 under nearest sampling whatever the state before;
// no bubble shows before the splash has ended.
TEST_F(Poison2, DropDrawsInItsOwnStateAndBubblesWaitForTheSplash) {
    PlaceFacing(0);
    Start();
    bool saw_drop = false, saw_splash = false, saw_bubble = false;
    while (skill_gr_work.phase != 4) {
        Step(561, 0);
        if (skill_gr_work.work_c[2] < 8) {
            for (int i = 3; i <= 10; ++i) EXPECT_EQ(skill_gr_work.alpha[i], 0.0f) << i;
        }
        KitSetBlendMode(18, 40);
        KitSetSamplingMode(1);
        KitRecorderTake();
        SkillFx561DrawFront(0);
        for (const KitDrawRecord& r : KitRecorderTake()) {
            const std::string image = EffectTest::HandleName(r.handle);
            if (image.rfind("doku[", 0) == 0) {
                saw_drop = saw_drop || image == "doku[0]";
                saw_splash = saw_splash || image != "doku[0]";
                EXPECT_EQ(r.blend_mode, 17);
                EXPECT_EQ(r.blend_param, 255);
                EXPECT_EQ(r.sampling, 0);
            }
            if (image == "tyuudama[11]") saw_bubble = true;
        }
    }
    EXPECT_TRUE(saw_drop);
    EXPECT_TRUE(saw_splash);
    EXPECT_TRUE(saw_bubble);
}

// A target high above the screen: phase 2 runs out in the splash, and phase 3 still fades the wash
// and the puddle to 0 before the end; the target's pose is never set.
TEST_F(Poison2, DropThatLandsLateStillFadesTintAndPuddle) {
    PlaceFacing(0);
    PlaceCentre(1, 720.0f, -6000.0f);
    Doll(1).pose = 0;
    Start();
    StepUntilPhase(561, 0, 3);
    EXPECT_GT(Doll(1).flash1_opacity, 0.0f);
    EXPECT_GT(skill_gr_work.scale[1], 0.0f);
    StepUntilPhase(561, 0, 4);
    EXPECT_EQ(Doll(1).flash1_opacity, 0.0f);
    EXPECT_EQ(skill_gr_work.scale[1], 0.0f);
    EXPECT_EQ(Doll(1).pose, 0);
}

// A cloud that hits flies on and stays visible; every cloud's tilt is (pi / 8) sin(-x / 64).
TEST_F(Poison2, CloudsFlyOnAfterTheHitTiltedByTheirX) {
    PlaceFacing(1);
    Start();
    StepUntilPhase(562, 1, 2);
    bool hit_seen = false;
    while (skill_gr_work.phase == 2) {
        Step(562, 1);
        for (int k = 0; k < 3; ++k) {
            const float x = skill_gr_work.pos[k].x;
            EXPECT_FLOAT_EQ(skill_gr_work.angle[k], static_cast<float>(3.14159265358979 / 8 * std::sin(-x / 64.0)));
            if (skill_gr_work.work_c[k] != 0) {
                hit_seen = true;
                EXPECT_EQ(skill_gr_work.alpha[k], 255.0f);
            }
        }
    }
    EXPECT_TRUE(hit_seen);
    EXPECT_LT(skill_gr_work.pos[0].x, 240.0f - 32.0f);  // past the target on side 1
}

// The target moved away after the throw: each blob bounces on the ground line with 0.8 of its falling
// speed, again and again until phase 2 ends.
TEST_F(Poison2, MissingBlobsBounceUntilThePhaseEnds) {
    PlaceFacing(0);
    Start();
    StepUntilPhase(563, 0, 2);
    PlaceCentre(1, 720.0f, -500.0f);
    int bounces = 0, calls = 0;
    while (skill_gr_work.phase == 2) {
        float vy[3];
        for (int k = 0; k < 3; ++k) vy[k] = skill_gr_work.vel[k].y;
        Step(563, 0);
        ++calls;
        for (int k = 0; k < 3; ++k)
            if (skill_gr_work.pos[k].y == 490.0f && skill_gr_work.vel[k].y < 0.0f && vy[k] >= 0.0f) {
                EXPECT_FLOAT_EQ(skill_gr_work.vel[k].y, -0.8f * (vy[k] + 1.0f));
                ++bounces;
            }
    }
    EXPECT_EQ(calls, 181);
    EXPECT_GE(bounces, 6);
    EXPECT_GT(skill_gr_work.alpha[2], 0.0f);
}

// With a target large enough for the whole fan every shot hits, stops and fades, and phase 2 ends on the
// call after the last one has faded instead of at its 60th count.
TEST_F(Poison2, ShotFansEndTheCallAfterEveryShotFaded) {
    SetDollSizes(1, 3);
    ResetSpriteDrawRecord(&Doll(1));
    PlaceFacing(0);
    Start();
    StepUntilPhase(564, 0, 2);
    int calls = 0;
    bool faded = false;
    while (skill_gr_work.phase == 2) {
        Vec2 before[9];
        bool was_hit[9];
        for (int i = 0; i < 9; ++i) {
            before[i] = skill_gr_work.pos[i];
            was_hit[i] = skill_gr_work.work_c[i] != 0.0f;
        }
        Step(564, 0);
        ++calls;
        if (faded) { EXPECT_EQ(skill_gr_work.phase, 3); }
        faded = true;
        for (int i = 0; i < 9; ++i) {
            faded = faded && skill_gr_work.alpha[i] == 0.0f;
            if (was_hit[i]) { EXPECT_TRUE(VecEqual(skill_gr_work.pos[i], before[i])) << "shot " << i << " moved after its hit"; }
        }
    }
    EXPECT_LT(calls, 60);
    for (int i = 0; i < 9; ++i) EXPECT_NE(skill_gr_work.work_c[i], 0.0f) << i;
}

// 567 runs 518's update but draws no part of the circle, and its image is added (blend 18) where
// 518's mist is taken away (blend 19), with the cell that 518's update sets.
TEST_F(Poison2, CursedImageIsAdditiveWithoutACircle) {
    for (int id : {567, 518}) {
        SCOPED_TRACE(id);
        PlaceFacing(0);
        const EffectTrace trace = RunEffect(id, 0);
        int drawn = 0;
        for (const EffectCall& call : trace.calls)
            for (const KitDrawRecord& r : call.front) {
                EXPECT_NE(r.op, KitOp::Quad);
                const std::string image = EffectTest::HandleName(r.handle);
                if (id == 567) {
                    EXPECT_EQ(image.rfind("own:kansen[", 0), 0u) << image;
                    EXPECT_EQ(r.blend_mode, 18);
                } else {
                    EXPECT_EQ(r.blend_mode, 19);
                }
                ++drawn;
            }
        EXPECT_GT(drawn, 10);
        Doll(1).pose = 0;
    }
}

}  // namespace
