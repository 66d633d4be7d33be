// The nature effects 225-234: their registry rows and shared layers, the orb grids, 229's scales and
// returning orbs, 230's bounces and screen test, 231's waves and 232's snapping petals.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "effects/core/fx_card_volley.h"
#include "effects/core/fx_circle_draws.h"
#include "effects/core/fx_guardian_beast.h"
#include "effects/core/fx_screen_tint.h"
#include "effects/core/fx_sprite_draws.h"
#include "effects/core/fx_sprite_list.h"
#include "effects/nature/nature_215_224.h"
#include "effects/nature/nature_225_234.h"
#include "kit/kit.h"
#include "tests/effects/fx_member_checks.h"
#include "tests/effects/placed_effect_test.h"
#include "tests/effects/registry_expect.h"

namespace {

class Nature225 : public PlacedEffectTest {};

TEST_F(Nature225, RegistryRowsAndSharedLayers) {
    ExpectEntries({
        {225, SkillFx225Update, nullptr, SkillFx225DrawFront, nullptr, nullptr},
        {226, SkillFx225Update, nullptr, SkillFx226DrawFront, nullptr, nullptr},
        {227, FxGuardianBeastUpdate227, FxScreenTintDrawBack47, FxGuardianBeastDrawFront227, SkillFx227Load,
         SkillFx227Unload},
        {228, SkillFx222Update, SkillFx228DrawBack, SkillFx228DrawFront, nullptr, nullptr},
        {229, SkillFx229Update, nullptr, SkillFx229DrawFront, nullptr, nullptr},
        {230, SkillFx230Update, nullptr, SkillFx230DrawFront, nullptr, nullptr},
        {231, SkillFx231Update, nullptr, SkillFx231DrawFront, nullptr, nullptr},
        {232, SkillFx232Update, SkillFx232DrawBack, FxSpriteListDrawFront232, nullptr, nullptr},
        {233, FxCardVolleyUpdate233, nullptr, FxSpriteListDrawFront233, nullptr, nullptr},
        {234, SkillFx225Update, nullptr, SkillFx234DrawFront, nullptr, nullptr},
    });
    ExpectGuardianBeastDrawMembers({{FxGuardianBeastDrawFront227, "own:seiryuu"}});
}

// 225, 226 and 234 draw the same sprites call by call but for the cell (tyuudama 10, 7, 11); the orbs
// fall on by st a call after they have faded, and phase 2 ends on its 90th call.
TEST_F(Nature225, OrbGridsDifferOnlyInTheirCellAndEndOnCall90) {
    struct Case {
        int id;
        const char* cell;
    } cases[] = {{225, "tyuudama[10]"}, {226, "tyuudama[7]"}, {234, "tyuudama[11]"}};
    std::vector<std::vector<DrawRow>> drawn;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        PlaceFacing(0);
        const EffectTrace trace = RunEffect(c.id, 0);
        std::vector<DrawRow> rows;
        for (const EffectCall& call : trace.calls)
            for (DrawRow row : DrawRows(call.front)) {
                EXPECT_EQ(row.image, c.cell);
                row.image.clear();
                rows.push_back(row);
            }
        EXPECT_FALSE(rows.empty());
        drawn.push_back(rows);
        Start();
        StepUntilPhase(c.id, 0, 2);
        int calls = 0;
        float faded_y = 0.0f;
        while (skill_gr_work.phase == 2) {
            Step(c.id, 0);
            ++calls;
            if (calls == 60) faded_y = skill_gr_work.pos[0].y;  // orb 0 is long faded by now
        }
        EXPECT_EQ(calls, 90);
        EXPECT_EQ(skill_gr_work.alpha[0], 0.0f);
        EXPECT_FLOAT_EQ(skill_gr_work.pos[0].y, faded_y + 29.0f) << "29 more calls of 1 px";
    }
    EXPECT_EQ(drawn[0], drawn[1]);
    EXPECT_EQ(drawn[0], drawn[2]);
}

// 229: the scales reach the target on phase-2 frames 30, 35 and 40 (SE 68 each), the orbs burst out at
// 50 (SE 138): four hits on the target's pose. The scales fade by 16 over 15 calls to 15 and are still
// drawn at 15 when the effect ends.
TEST_F(Nature225, ScalesHitThreeTimesOrbsOnceAndScalesStayAt15) {
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        PlaceFacing(side);
        Start();
        StepUntilPhase(229, side, 2);
        std::vector<int> pose_hits, se68, se138;
        for (int f = 0; f < 110; ++f) {
            Doll(1 - side).pose = 0;
            Step(229, side);
            if (Doll(1 - side).pose == 2) pose_hits.push_back(f);
            if (Heard(68)) se68.push_back(f);
            if (Heard(138)) se138.push_back(f);
        }
        EXPECT_EQ(pose_hits, (std::vector<int>{30, 35, 40, 50}));
        EXPECT_EQ(se68, (std::vector<int>{30, 35, 40}));
        EXPECT_EQ(se138, (std::vector<int>{50}));
        for (int k = 0; k < 3; ++k) EXPECT_EQ(skill_gr_work.alpha[100 + k], 15.0f);
        // The orbs flew back onto the user's centre.
        EXPECT_NEAR(skill_gr_work.pos[1].x, side == 0 ? 240.0f : 720.0f, 1e-2);
        EXPECT_NEAR(skill_gr_work.pos[1].y, 400.0f, 1e-2);
    }
    PlaceFacing(0);
    const EffectTrace trace = RunEffect(229, 0);
    int scales = 0;
    for (const DrawRow& row : DrawRows(trace.calls[trace.calls.size() - 2].front))
        if (row.image == "uroko[3]") {
            EXPECT_EQ(row.opacity, 15);
            ++scales;
        }
    EXPECT_EQ(scales, 3);
}

// 230: an orb lobbed at (14, -16) with gravity 1 hits on its 32nd move and meets the ground on its 38th,
// leaving it with 0.8 of its speed upward. Orb 2 (launched at f 33) has its own point past x 960 from f 82
// (272 + 14 x 50), but the point four moves behind stays on screen until f 86 (1028 - 56 = 972), so
// phase 2 ends on f 86 and the next call starts phase 3.
TEST_F(Nature225, LobbedOrbsBounceAtFourFifthsAndLeaveByTheirTrailingPoint) {
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        PlaceFacing(side);
        Start();
        StepUntilPhase(230, side, 2);
        int bounce_call = 0;
        for (int f = 1; f <= 40 && !bounce_call; ++f) {
            const float v = skill_gr_work.vel[0].y;
            Step(230, side);
            if (skill_gr_work.pos[0].y == 490.0f) {
                bounce_call = f;
                EXPECT_FLOAT_EQ(skill_gr_work.vel[0].y, -0.8f * (v + 1.0f));
            }
        }
        EXPECT_EQ(bounce_call, 38);
        EXPECT_EQ(StepUntilPhase(230, side, 3), 86 - 38 + 1);
    }
}

// 231: the second wave shows 10 calls after the first. Against a large target just in front of the
// circle every shot hits on its first move; the last ones fade by 16 from f 10 and are all 0 at f 25,
// which ends phase 2 on the next call instead of running to f 60.
TEST_F(Nature225, SecondWaveFollowsTenCallsLaterAndAllFadedEndsEarly) {
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        const float dir = side == 0 ? 1.0f : -1.0f;
        SetDollSizes(side == 0 ? 1 : 3, side == 0 ? 3 : 1);
        PlaceFacing(side);
        PlaceCentre(1 - side, 480.0f - 240.0f * dir + 60.0f * dir, 400.0f);
        Start();
        StepUntilPhase(231, side, 2);
        std::vector<int> launches;
        int calls = 0;
        while (skill_gr_work.phase == 2) {
            Step(231, side);
            if (Heard(71)) launches.push_back(calls);
            ++calls;
        }
        EXPECT_EQ(launches, (std::vector<int>{0, 10}));
        EXPECT_EQ(calls, 27) << "frames 0-25 and the call that starts phase 3";
    }
}

// 232: a petal whose hover point is the user's centre snaps there on its first gathering call; one 3 px
// away moves a third of the way a call and snaps once it is within 1 px.
TEST_F(Nature225, PetalOnTheUsersCentreSnapsOnItsFirstGatheringCall) {
    PlaceFacing(0);
    Start();
    std::vector<int> random(32, 3);
    random[0] = random[1] = 0;  // petal 0: no offset on either axis
    KitTestQueueRandom(random);
    StepUntilPhase(232, 0, 2);
    Step(232, 0);  // f 1: petal 0 starts
    EXPECT_EQ(skill_gr_work.work_c[0], 1.0f);
    EXPECT_EQ(skill_gr_work.pos[0].x, 240.0f);
    Step(232, 0);
    Step(232, 0);  // f 3: petal 1 (hover point 3 px left and up) starts
    EXPECT_EQ(skill_gr_work.work_c[1], 0.0f);
    EXPECT_NEAR(skill_gr_work.pos[1].x, 239.0f, 1e-4);
    EXPECT_NEAR(skill_gr_work.pos[1].y, 399.0f, 1e-4);
    // Gaps of 2, 4/3 and 8/9 follow: the fourth gathering call (f 6) finds it within 1 px and snaps.
    Step(232, 0);
    Step(232, 0);
    EXPECT_EQ(skill_gr_work.work_c[1], 0.0f);
    Step(232, 0);
    EXPECT_EQ(skill_gr_work.work_c[1], 1.0f);
    EXPECT_EQ(skill_gr_work.pos[1].x, 237.0f);
    EXPECT_EQ(skill_gr_work.pos[1].y, 397.0f);
}

}  // namespace
