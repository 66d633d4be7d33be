// The earth effects 263-274: their registry rows and sandstorm layer, the falling rocks' hit point and
// bounces, fans that keep their first aim, the wave that ignores the dolls, the poses these effects leave
// alone, and what mirrors on side 1.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "effects/core/fx_card_volley.h"
#include "effects/core/fx_circle_draws.h"
#include "effects/core/fx_shared_updates.h"
#include "effects/core/fx_sprite_draws.h"
#include "effects/core/fx_sprite_list.h"
#include "effects/earth/earth_263_274.h"
#include "kit/kit.h"
#include "tests/effects/fx_member_checks.h"
#include "tests/effects/placed_effect_test.h"
#include "tests/effects/registry_expect.h"

namespace {

class Earth263 : public PlacedEffectTest {};

TEST_F(Earth263, RegistryRowsAndSandstormLayer) {
    ExpectEntries({
        {263, SkillFx263Update, nullptr, SkillFx263DrawFront, nullptr, nullptr},
        {264, SkillFx264Update, nullptr, SkillFx264DrawFront, nullptr, nullptr},
        {265, SkillFx265Update, nullptr, SkillFx265DrawFront, nullptr, nullptr},
        {266, SkillFx266Update, nullptr, SkillFx266DrawFront, nullptr, nullptr},
        {267, SkillFx267Update, SkillFx267DrawBack, FxSpriteListDrawFront267, nullptr, nullptr},
        {268, SkillFx268Update, SkillFx268DrawBack, nullptr, SkillFx268Load, SkillFx268Unload},
        {269, SkillFx269Update, nullptr, SkillFx269DrawFront, nullptr, nullptr},
        {270, SkillFx270Update, nullptr, SkillFx270DrawFront, nullptr, nullptr},
        {271, SkillFx271Update, nullptr, SkillFx271DrawFront, nullptr, nullptr},
        {272, SkillFx272Update, nullptr, FxSpriteListDrawFront272, nullptr, nullptr},
        {273, FxCardVolleyUpdate233, nullptr, FxSpriteListDrawFront273, nullptr, nullptr},
        {274, SkillFx274Update, SkillFx274DrawBack, SkillFx274DrawFront, nullptr, nullptr},
    });
    ExpectBackdropMembers({{SkillFx268DrawBack, "own:kousa[0]", 3, 17, true}});
}

// Rocks falling 15 px to the target's left (KitRandom 0) are tested 36 px further up and left: 51 px off
// the centre line, they never hit. Rocks 15 px to its right are tested 21 px off it and hit after 33
// moves (speed 33, y -128 + 561 = 433, tested at 397). 265's hit rock bounces up at -12 and 1.5 px a call away
// from the target; 270's and 272's fall on and bounce once off the ground (past 454) at -12, pushed 1.5
// px a call away.
TEST_F(Earth263, FallingRocksHitOnlyThroughTheirShiftedPointAndBounceByTheirRules) {
    struct Case {
        int id;
        bool off_target;
    } cases[] = {{265, true}, {270, false}, {272, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        PlaceFacing(0);
        Doll(1).pose = 0;
        EffectRunOptions beside;
        beside.random = std::vector<int>(24, 0);
        RunEffect(c.id, 0, beside);
        EXPECT_EQ(Doll(1).pose, 0) << "a rock beside the target never hits";

        Start();
        KitTestQueueRandom(std::vector<int>(24, 30));
        StepUntilPhase(c.id, 0, 2);
        int hit_move = 0, ground_move = 0;
        for (int move = 1; move <= 80 && !ground_move; ++move) {
            const float hit_before = skill_gr_work.work_c[0];
            Step(c.id, 0);
            if (!hit_move && skill_gr_work.work_c[0] != hit_before) {
                hit_move = move;
                EXPECT_FLOAT_EQ(skill_gr_work.pos[0].y, 433.0f);
                EXPECT_EQ(skill_gr_work.vel[0].y, c.off_target ? -12.0f : 33.0f);
                EXPECT_FLOAT_EQ(skill_gr_work.vel[0].x, c.off_target ? 1.5f : 0.0f);
            }
            if (skill_gr_work.work_d[0] == 1.0f) {
                ground_move = move;
                EXPECT_EQ(skill_gr_work.vel[0].y, -12.0f);
                EXPECT_FLOAT_EQ(skill_gr_work.vel[0].x, 1.5f);
            }
        }
        EXPECT_EQ(hit_move, 33);
        if (c.off_target) {
            EXPECT_GT(ground_move, 34);
        } else {
            EXPECT_EQ(ground_move, 34);
        }
        EXPECT_EQ(Doll(1).pose, 2);
    }
}

// 264 and 271 fly where the target stood at set-up: moved far away after that, it is never hit.
TEST_F(Earth263, FansKeepTheirFirstAim) {
    for (int id : {264, 271}) {
        for (bool moved : {false, true}) {
            SCOPED_TRACE(testing::Message() << "skill " << id << (moved ? " moved" : " in place"));
            PlaceFacing(0);
            Doll(1).pose = 0;
            Start();
            Step(id, 0);
            if (moved) PlaceCentre(1, 720.0f, 100.0f);
            while (skill_gr_work.phase != 4) Step(id, 0);
            EXPECT_EQ(Doll(1).pose, moved ? 0 : 2);
        }
    }
}

// 263's bars stand at x 16 k, 0 to 960, wherever the dolls are.
TEST_F(Earth263, WaveSpansTheWholeFieldWhateverTheDolls) {
    std::vector<std::vector<float>> xs;
    for (float user_x : {240.0f, 600.0f}) {
        PlaceCentre(0, user_x, 400.0f);
        const EffectTrace trace = RunEffect(263, 0);
        std::vector<float> at;
        for (const KitDrawRecord& r : trace.calls[60].front)
            if (r.op == KitOp::Pivot) at.push_back(static_cast<float>(r.args[0]));
        xs.push_back(at);
    }
    ASSERT_EQ(xs[0].size(), 61u);
    for (int k = 0; k <= 60; ++k) EXPECT_EQ(xs[0][k], 16.0f * k);
    EXPECT_EQ(xs[0], xs[1]);
}

// 267 leaves the target's pose alone; 268 and 274 touch only the user's (1, then 0).
TEST_F(Earth263, TrapsSandstormAndSpiralsLeaveTheTargetsPose) {
    for (int id : {267, 268, 274})
        for (int side = 0; side < 2; ++side) {
            SCOPED_TRACE(testing::Message() << "skill " << id << " side " << side);
            PlaceFacing(side);
            Doll(1 - side).pose = 5;
            const EffectTrace trace = RunEffect(id, side);
            for (const EffectCall& call : trace.calls) ASSERT_EQ(call.target_pose, 5);
            EXPECT_EQ(FirstPoseCall(trace), id == 268 || id == 274 || id == 267 ? 2 : 0);
            EXPECT_EQ(trace.calls.back().user_pose, 0);
            Doll(1 - side).pose = 0;
        }
}

// Side 1 with the dolls facing mirrors these effects about x 480: the fans (264, 271), the spirals (274),
// the sandstorm's copies (268) and the wave, whose bar k on side 1 stands as bar 60 - k on side 0. 266's
// ring turns the other way about the target: the same x offsets, opposite y offsets.
TEST_F(Earth263, Side1MirrorsFansRingSpiralsSandstormAndWave) {
    struct Case {
        int id;
        std::vector<int> slots;
    } cases[] = {{264, {0, 1, 6, 13}}, {268, {1001, 1002, 1003}}, {271, {0, 3, 4, 7}}, {274, {0, 5, 100, 105}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        std::vector<std::vector<Vec2>> at(2);
        for (int side = 0; side < 2; ++side) {
            PlaceFacing(side);
            Start();
            for (int n = 0; n < 70; ++n) Step(c.id, side);
            for (int slot : c.slots) at[side].push_back(skill_gr_work.pos[slot]);
        }
        for (std::size_t i = 0; i < c.slots.size(); ++i) {
            EXPECT_NEAR(at[1][i].x, 960.0f - at[0][i].x, 1e-2) << "slot " << c.slots[i];
            EXPECT_NEAR(at[1][i].y, at[0][i].y, 1e-2) << "slot " << c.slots[i];
        }
    }
    std::vector<std::vector<Vec2>> ring(2);
    for (int side = 0; side < 2; ++side) {
        PlaceFacing(side);
        const float tx = side == 0 ? 720.0f : 240.0f;
        Start();
        for (int n = 0; n < 20; ++n) {
            Step(266, side);
            ring[side].push_back({skill_gr_work.pos[1].x - tx, skill_gr_work.pos[1].y - 400.0f});
        }
    }
    for (int n = 0; n < 20; ++n) {
        EXPECT_NEAR(ring[1][n].x, ring[0][n].x, 1e-2) << "call " << n + 1;
        EXPECT_NEAR(ring[1][n].y, -ring[0][n].y, 1e-2) << "call " << n + 1;
    }
    EXPECT_GT(std::fabs(ring[0][0].y), 100.0f);
    std::vector<std::vector<float>> lengths(2);
    for (int side = 0; side < 2; ++side) {
        PlaceFacing(side);
        Start();
        for (int n = 0; n < 20; ++n) Step(263, side);
        for (int k = 0; k <= 60; ++k) lengths[side].push_back(skill_gr_work.work_b[k]);
    }
    for (int k = 0; k <= 60; ++k) EXPECT_NEAR(lengths[1][k], lengths[0][60 - k], 1e-5) << "bar " << k;
    EXPECT_GT(std::fabs(lengths[0][10] - lengths[0][50]), 0.1f);
}

}  // namespace
