// The thunder effects 401-409: registry rows and the javelin's layer, the column's single hit, the
// recoil, the spark javelin's sound rule, the homing sparks, the lightning columns' order, shake and
// randoms, the emblem's size, the ball's growth and the shards' return.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "data/data_tables.h"
#include "effects/core/fx_screen_tint.h"
#include "effects/thunder/thunder_401_409.h"
#include "kit/kit.h"
#include "tests/effects/fx_member_checks.h"
#include "tests/effects/placed_effect_test.h"
#include "tests/effects/registry_expect.h"

namespace {

class Thunder : public PlacedEffectTest {};

int CountIn(const EffectTrace& trace, int se) {
    int n = 0;
    for (const EffectCall& c : trace.calls) n += static_cast<int>(std::count(c.sounds.begin(), c.sounds.end(), se));
    return n;
}

TEST_F(Thunder, RegistryRowsAndTheJavelinLayer) {
    ExpectEntries({
        {401, SkillFx401Update, FxScreenTintDrawBack47, SkillFx401DrawFront, SkillFx401Load, SkillFx401Unload},
        {402, SkillFx402Update, nullptr, SkillFx402DrawFront, nullptr, nullptr},
        {403, SkillFx403Update, nullptr, FxJavelinDrawFront403, SkillFx403Load, SkillFx403Unload},
        {404, SkillFx404Update, nullptr, SkillFx404DrawFront, nullptr, nullptr},
        {405, SkillFx405Update, nullptr, SkillFx405DrawFront, nullptr, nullptr},
        {406, SkillFx406Update, nullptr, SkillFx406DrawFront, SkillFx406Load, SkillFx406Unload},
        {407, SkillFx407Update, nullptr, SkillFx407DrawFront, SkillFx407Load, SkillFx407Unload},
        {408, SkillFx408Update, nullptr, SkillFx408DrawFront, SkillFx408Load, SkillFx408Unload},
        {409, SkillFx409Update, nullptr, SkillFx409DrawFront, nullptr, nullptr},
    });
    ExpectJavelinDrawMembers({{FxJavelinDrawFront403, "mgc6[7]", "yari[7]", 18, "own:sparkjavelin", true}});
}

// Four segments fall through the target; only the column's first contact sounds and hits.
TEST_F(Thunder, TheFallingColumnHitsOnce) {
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        PlaceFacing(side);
        const EffectTrace trace = RunEffect(401, side);
        EXPECT_EQ(CountIn(trace, 68), 1);
        int pose_changes = 0;
        for (std::size_t n = 1; n < trace.calls.size(); ++n)
            pose_changes += trace.calls[n].target_pose != trace.calls[n - 1].target_pose;
        EXPECT_EQ(pose_changes, 1);
        Doll(1 - side).pose = 0;
    }
}

// SE 72 once although four segments launch; the user recoils by its size a call to -5 x size and comes
// back to exactly 0.
TEST_F(Thunder, OneBoltSoundAndTheUserComesBackToRest) {
    for (int size : {1, 2})
        for (int side = 0; side < 2; ++side) {
            SCOPED_TRACE(testing::Message() << "size " << size << " side " << side);
            SetDollSizes(size, size);
            const EffectTrace trace = RunEffect(402, side);
            EXPECT_EQ(CountIn(trace, 72), 1);
            float deepest = 0;
            for (const EffectCall& c : trace.calls) deepest = std::min(deepest, c.user_slide_x);
            EXPECT_EQ(deepest, -5.0f * size);
            EXPECT_EQ(trace.calls.back().user_slide_x, 0.0f);
            Doll(1 - side).pose = 0;
        }
}

// Spear 2 launched on phase-2 frame 20 one step (46 px) short of the target's centre hits in the call
// that launched it: SE 139 and the impact sound 76 in one call.
TEST_F(Thunder, SparkJavelinSoundsItsImpactEvenInALaunchCall) {
    PlaceFacing(0);
    PlaceCentre(1, 272.0f + 46.0f, 400.0f);
    const EffectTrace trace = RunEffect(403, 0);
    bool both = false;
    for (const EffectCall& c : trace.calls) {
        const bool launch = std::count(c.sounds.begin(), c.sounds.end(), 139) > 0;
        const bool impact = std::count(c.sounds.begin(), c.sounds.end(), 76) > 0;
        both = both || (launch && impact);
    }
    EXPECT_TRUE(both);
    EXPECT_EQ(CountIn(trace, 76), 1);
}

// The sparks aim at the target's centre of set-up: a target that moves away after it is missed by all
// four, which fly on to frame 240 of phase 2; a call then hides them and the next one ends.
TEST_F(Thunder, SparksAimWhereTheTargetStoodAndMissesFlyToTheEnd) {
    PlaceFacing(0);
    Start();
    Step(404, 0);
    PlaceCentre(1, 720.0f, 100.0f);
    StepUntilPhase(404, 0, 2);
    int phase2_calls = 0;
    while (skill_gr_work.phase == 2) {
        Step(404, 0);
        ++phase2_calls;
    }
    EXPECT_EQ(phase2_calls, 241);
    EXPECT_EQ(Doll(1).pose, 0);
    for (int i = 0; i < 4; ++i) EXPECT_GT(skill_gr_work.alpha[i], 0.0f);
    Step(404, 0);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(skill_gr_work.alpha[i], 0.0f);
    EXPECT_EQ(skill_gr_work.phase, 3);
    Step(404, 0);
    EXPECT_EQ(skill_gr_work.phase, 4);
}

// Columns strike 4 calls apart from the user's side: on side 1 column 4 first. The target's offset is
// 0.5 size ((n div 2) mod 3 - 1) on phase-2 call n and stays at its last value; with scripted randoms a
// striking column takes a new angle and cell every call.
TEST_F(Thunder, LightningColumnsRunAwayFromTheUserAndShakeTheTarget) {
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        SetDollSizes(2, 2);
        ResetSpriteDrawRecord(&Doll(1 - side));
        std::vector<int> randoms(40, 2);  // set-up: speed and heading of 20 sparks
        for (int k = 0; k < 400; ++k) randoms.push_back(k % 2 == 0 ? 10 + k : k % 3);
        KitTestQueueRandom(randoms);
        Start();
        StepUntilPhase(405, side, 2);
        std::vector<int> order;
        float last_angle = -1, last_cell = -1;
        int changes = 0;
        const int first = side == 0 ? 0 : 4;
        for (int n = 1; n < 120; ++n) {
            Step(405, side);
            if (Heard(72)) {
                for (int k = 0; k < 5; ++k)
                    if (static_cast<int>(skill_gr_work.work_b[k]) == n) order.push_back(k);
            }
            const float slide = Doll(1 - side).slide_x;
            EXPECT_EQ(slide, 0.5f * 2.0f * static_cast<float>(((n / 2) % 3) - 1)) << n;
            const float age = skill_gr_work.work_c[first];
            if (age >= 6 && age < 32) {
                changes += skill_gr_work.angle[first] != last_angle;
                EXPECT_NE(skill_gr_work.work_d[first] + skill_gr_work.angle[first], last_cell + last_angle) << n;
            }
            last_angle = skill_gr_work.angle[first];
            last_cell = skill_gr_work.work_d[first];
        }
        EXPECT_EQ(order, side == 0 ? (std::vector<int>{0, 1, 2, 3, 4}) : (std::vector<int>{4, 3, 2, 1, 0}));
        EXPECT_EQ(changes, 26);
        const float left = Doll(1 - side).slide_x;
        while (Step(405, side) != 0) {
        }
        EXPECT_EQ(float{Doll(1 - side).slide_x}, left) << "left where the shake stopped";
        ResetSpriteDrawRecord(&Doll(1 - side));
        Doll(1 - side).pose = 0;
    }
}

// The emblem (320 px cells at scale 4: 1280 px square about (480, 180)) covers the whole screen.
TEST_F(Thunder, TheEmblemCoversTheScreen) {
    Start();
    StepUntilPhase(406, 0, 2);
    const LayerDraw layer = DrawLayer(SkillFx406DrawFront, 0);
    ASSERT_EQ(layer.draws.size(), 3u);  // the tint's fill and draw, then the emblem
    const KitDrawRecord& emblem = layer.draws[2];
    EXPECT_EQ(ImageOf(emblem), "own:godcry[0]");
    const float left = *std::min_element(emblem.qx, emblem.qx + 4), right = *std::max_element(emblem.qx, emblem.qx + 4);
    const float top = *std::min_element(emblem.qy, emblem.qy + 4), bottom = *std::max_element(emblem.qy, emblem.qy + 4);
    EXPECT_FLOAT_EQ(left, -160.0f);
    EXPECT_FLOAT_EQ(right, 1120.0f);
    EXPECT_FLOAT_EQ(top, -460.0f);
    EXPECT_FLOAT_EQ(bottom, 820.0f);
    EXPECT_EQ(layer.draws[1].blend_mode, 19);
    Doll(1).pose = 0;
}

// The ball grows by size/30 a call until it reaches the size: 30 calls for sizes 1, 2 and 4, 31 for 3.
TEST_F(Thunder, TheBallGrowsThirtyCallsOrThirtyOneForSizeThree) {
    for (int size = 1; size <= 4; ++size) {
        SCOPED_TRACE(size);
        const std::uint16_t species = kSpeciesOfSize[size == 4 ? 3 : size];
        if (size == 4)
            for (DollForm& form : GetSpeciesTable()[species].forms) form.sprite_size = 4;
        Doll(1).species = Doll(1).display_species = species;
        Start();
        Step(407, 0);
        EXPECT_EQ(StepUntilPhase(407, 0, 2), size == 3 ? 31 : 30);
        Doll(1).pose = 0;
    }
}

// The shards turn for the user on phase-2 frame 60 and reach its centre on frame 89; the orb fades by
// 16 for 15 calls and stays at 15, still drawn.
TEST_F(Thunder, ShardsReachTheUserAndTheOrbStaysFaint) {
    PlaceFacing(1);
    Start();
    StepUntilPhase(409, 1, 2);
    for (int frame = 0; frame < 90; ++frame) Step(409, 1);
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(skill_gr_work.pos[i].x, 720.0f, 0.01) << i;
        EXPECT_NEAR(skill_gr_work.pos[i].y, 400.0f, 0.01) << i;
    }
    EXPECT_EQ(skill_gr_work.alpha[100], 15.0f);
    int orb_draws = 0;
    for (const KitDrawRecord& r : DrawLayer(SkillFx409DrawFront, 1).draws) orb_draws += ImageOf(r) == "oodama[7]";
    EXPECT_EQ(orb_draws, 1);
    Doll(0).pose = 0;
}

}  // namespace
