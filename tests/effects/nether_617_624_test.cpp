// The nether effects 617-624: registry rows and the circle-and-wisps layer, the omen's fades, the early
// or full end of the orb and fan volleys, the orbs at the target's height, the bouncing balls' steering
// and end, and the stones that land on their heights mirrored on side 1.
#include <gtest/gtest.h>

#include <vector>

#include "effects/core/fx_card_volley.h"
#include "effects/core/fx_sprite_draws.h"
#include "effects/core/fx_sprite_list.h"
#include "effects/nether/nether_617_624.h"
#include "kit/kit.h"
#include "tests/effects/fx_member_checks.h"
#include "tests/effects/placed_effect_test.h"
#include "tests/effects/registry_expect.h"

namespace {

class Nether2 : public PlacedEffectTest {};

TEST_F(Nether2, RegistryRowsAndSharedLayers) {
    ExpectEntries({
        {617, SkillFx617Update, SkillFx617DrawBack, nullptr, SkillFx617Load, SkillFx617Unload},
        {618, SkillFx618Update, nullptr, SkillFx618DrawFront, nullptr, nullptr},
        {619, SkillFx619Update, nullptr, SkillFx619DrawFront, nullptr, nullptr},
        {620, SkillFx620Update, nullptr, SkillFx620DrawFront, nullptr, nullptr},
        {621, SkillFx621Update, nullptr, SkillFx621DrawFront, nullptr, nullptr},
        {622, SkillFx622Update, nullptr, SkillFx622DrawFront, nullptr, nullptr},
        {623, FxCardVolleyUpdate623, nullptr, FxSpriteListDrawFront623, nullptr, nullptr},
        {624, SkillFx624Update, nullptr, SkillFx624DrawFront, SkillFx624Load, SkillFx624Unload},
    });
    ExpectCircleRowMembers({
        {SkillFx620DrawFront, "mgc6[10]", {nullptr, "hinotama", 12, 3, FxTest::kAlpha, FxGate::kNone, true, false, 18, FxCellOffset::kWorkF}},
        {SkillFx622DrawFront, "mgc6[10]", {nullptr, "hinotama", 3, 3, FxTest::kAlpha, FxGate::kNone, true, false, 18, FxCellOffset::kWorkF}},
    });
    ExpectSpriteRowMembers({
        {SkillFx618DrawFront, "hinotama", 3, 1, FxTest::kAlpha, FxGate::kNone, false, false, 18, FxCellOffset::kWorkE},
    });
}

// 255/32 a call reaches 255 on the 32nd call of the fade-in; 255/60 a call reaches 0 on the 60th call
// of the fade-out; the target stays hit.
TEST_F(Nether2, OmenFadesInOver32CallsAndOutOver60) {
    PlaceFacing(0);
    Start();
    Step(617, 0);
    EXPECT_EQ(StepUntilPhase(617, 0, 2), 32);
    EXPECT_EQ(skill_gr_work.alpha[1001], 255.0f);
    // The omen: one opaque picture at (480, 278), scale 4, blend 17 at the strength.
    const LayerDraw back = DrawLayer(SkillFx617DrawBack, 0);
    ASSERT_EQ(back.draws.size(), 1u);
    EXPECT_EQ(ImageOf(back.draws[0]), "own:funotyousyou[0]");
    EXPECT_EQ(back.draws[0].args[0], 480.0);
    EXPECT_EQ(back.draws[0].args[1], 278.0);
    EXPECT_EQ(back.draws[0].args[2], 4.0);
    EXPECT_FALSE(back.draws[0].trans);
    EXPECT_EQ(back.draws[0].blend_mode, 17);
    EXPECT_EQ(back.draws[0].blend_param, 255);
    StepUntilPhase(617, 0, 3);
    EXPECT_EQ(StepUntilPhase(617, 0, 4), 60);
    EXPECT_EQ(skill_gr_work.alpha[1001], 0.0f);
    EXPECT_EQ(Doll(1).pose, 2);
    EXPECT_EQ(Doll(0).pose, 0);
}

// 619 and 622 end phase 2 on the call after the last visible orb or fireball has faded; with the
// target moved out of their way nothing fades and phase 2 runs to its limit (the limit's call included).
TEST_F(Nether2, VolleysEndEarlyOnlyWhenEverythingHasFaded) {
    struct Case {
        int id;
        int limit;
    } cases[] = {{619, 90}, {622, 60}};
    for (const Case& c : cases)
        for (bool miss : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.id << (miss ? " miss" : " hit"));
            SetDollSizes(1, c.id == 622 && !miss ? 3 : 1);  // a target large enough for the whole fan
            ResetSpriteDrawRecord(&Doll(1));
            PlaceFacing(0);
            Start();
            StepUntilPhase(c.id, 0, 2);
            if (miss) PlaceCentre(1, 720.0f, -400.0f);  // moved away after the aim
            int calls = 0;
            bool faded = false;
            while (skill_gr_work.phase == 2) {
                Step(c.id, 0);
                ++calls;
                if (faded) { EXPECT_EQ(skill_gr_work.phase, 3) << "ran on after everything faded"; }
                faded = skill_gr_work.alpha[0] == 0 && skill_gr_work.alpha[1] == 0 && skill_gr_work.alpha[2] == 0;
            }
            if (miss) {
                EXPECT_EQ(calls, c.limit + 1);
            } else {
                EXPECT_LT(calls, c.limit);
            }
            StepUntilPhase(c.id, 0, 4);
            Doll(1).pose = 0;
        }
}

// The orbs and their circle start at the target's height and fly level.
TEST_F(Nether2, OrbsFlyAtTheTargetsHeight) {
    PlaceFacing(1);
    PlaceCentre(0, 240.0f, 300.0f);  // the target, side 0, 100 px above the user
    Start();
    Step(619, 1);
    EXPECT_EQ(skill_gr_work.pos[1000].y, 300.0f);
    StepUntilPhase(619, 1, 2);
    for (int call = 0; call < 20; ++call) Step(619, 1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(skill_gr_work.pos[i].y, 300.0f) << i;
    EXPECT_LT(skill_gr_work.pos[0].x, 720.0f - 32.0f);
}

// A ball that hit keeps its horizontal speed on later bounces, while one that has not steers towards
// the target again; phase 2 ends on the call after every ball's point four moves back is off screen.
TEST_F(Nether2, BouncingBallsStopSteeringOnceTheyHit) {
    PlaceFacing(0);
    Start();
    StepUntilPhase(621, 0, 2);
    bool saw_kept_speed = false;
    while (skill_gr_work.phase == 2) {
        float vx[3];
        bool hit[3];
        for (int i = 0; i < 3; ++i) {
            vx[i] = skill_gr_work.vel[i].x;
            hit[i] = skill_gr_work.work_c[i] != 0;
        }
        Step(621, 0);
        for (int i = 0; i < 3; ++i) {
            if (skill_gr_work.pos[i].y != 490.0f) continue;  // bounced in this call
            if (hit[i]) {
                EXPECT_EQ(skill_gr_work.vel[i].x, vx[i]) << i;
                saw_kept_speed = true;
            } else {
                EXPECT_EQ(skill_gr_work.vel[i].x, (720.0f - skill_gr_work.pos[i].x) / 32.0f) << i;
            }
        }
        bool on_screen = false;
        for (int i = 0; i < 3; ++i) {
            const Vec2 p = skill_gr_work.pos[i], v = skill_gr_work.vel[i];
            const float x = p.x - 4 * v.x, y = p.y - 4 * v.y;
            on_screen = on_screen || (x >= 0 && x < 960 && y >= 0 && y < 720);
        }
        if (!on_screen && skill_gr_work.phase == 2) {
            Step(621, 0);
            EXPECT_EQ(skill_gr_work.phase, 3);
            break;
        }
    }
    EXPECT_TRUE(saw_kept_speed);
    StepUntilPhase(621, 0, 4);
}

// The stones come to rest exactly at 490, 466 and 442 without bouncing and are mirrored on side 1.
TEST_F(Nether2, StonesStackOnTheirHeightsMirroredOnSide1) {
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        PlaceFacing(side);
        Start();
        StepUntilPhase(624, side, 2);
        float last[3] = {-1000, -1000, -1000};
        while (skill_gr_work.phase == 2) {
            Step(624, side);
            for (int i = 0; i < 3; ++i) {
                EXPECT_GE(skill_gr_work.pos[i].y, last[i]) << i;
                last[i] = skill_gr_work.pos[i].y;
            }
        }
        EXPECT_EQ(last[0], 490.0f);
        EXPECT_EQ(last[1], 466.0f);
        EXPECT_EQ(last[2], 442.0f);
        const LayerDraw front = DrawLayer(SkillFx624DrawFront, side);
        ASSERT_EQ(front.draws.size(), 3u);
        EXPECT_EQ(ImageOf(front.draws[0]), "own:tsumiiwa[2]");
        EXPECT_EQ(ImageOf(front.draws[2]), "own:tsumiiwa[0]");
        for (const KitDrawRecord& r : front.draws) EXPECT_EQ(r.flip, side == 1);
        StepUntilPhase(624, side, 4);
    }
}

}  // namespace
