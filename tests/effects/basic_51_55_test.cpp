// The support effects 51-55: registration, the orb ring's fixed colours, the aura's scale reset, the
// band's placement, the rings' last drawn strength and the parting circles' layers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effects/basic/skill_fx_51_55.h"
#include "effects/core/battle_placement.h"
#include "effects/core/skill_gr.h"
#include "tests/effects/effect_fixture.h"
#include "tests/effects/registry_expect.h"

namespace {

class Basic51To55 : public EffectTest {};

TEST_F(Basic51To55, RegistryHoldsEachSkillsHandlers) {
    ExpectEntries({
        {51, SkillFx51Update, nullptr, SkillFx51DrawFront, nullptr, nullptr},
        {52, SkillFx52Update, nullptr, SkillFx52DrawFront, nullptr, nullptr},
        {53, SkillFx53Update, SkillFx53DrawBack, SkillFx53DrawFront, nullptr, nullptr},
        {54, SkillFx54Update, SkillFx54DrawBack, SkillFx54DrawFront, nullptr, nullptr},
        {55, SkillFx55Update, SkillFx55DrawBack, SkillFx55DrawFront, nullptr, nullptr},
    });
}

// All eight orbs show from F = 57 on (orb 7 appears on 57 and is full 8 calls later); F = 63 is call 64.
TEST_F(Basic51To55, OrbRingShowsItsEightColoursInAFixedOrder) {
    const std::vector<std::string> expected = {"tyuudama[1]",  "tyuudama[12]", "tyuudama[7]", "tyuudama[6]",
                                               "tyuudama[3]",  "tyuudama[2]",  "tyuudama[11]", "tyuudama[13]"};
    for (int side = 0; side < 2; ++side) {
        const EffectTrace trace = RunEffect(51, side);
        std::vector<std::string> shown;
        for (const KitDrawRecord& r : trace.calls[63].front)
            if (r.op == KitOp::Rotated) shown.push_back(HandleName(r.handle));
        EXPECT_EQ(shown, expected) << side;
    }
}

TEST_F(Basic51To55, AuraSetsTheScalesToOneWhateverTheyWere) {
    Doll(0).scale_x = Doll(0).scale_y = 1.5f;
    RunEffect(52, 0);
    EXPECT_EQ(static_cast<float>(Doll(0).scale_x), 1.0f);
    EXPECT_EQ(static_cast<float>(Doll(0).scale_y), 1.0f);
}

// The band: laser cell 5 at x 0, pivoted at its centre (61, 5), 64 cells long, at the user's height.
TEST_F(Basic51To55, BandIsCentredOnTheScreensLeftEdge) {
    const EffectTrace trace = RunEffect(53, 1);
    std::vector<KitDrawRecord> bands;
    for (const KitDrawRecord& r : trace.calls[10].back)
        if (r.op == KitOp::Pivot) bands.push_back(r);
    ASSERT_EQ(bands.size(), 1u);
    EXPECT_EQ(HandleName(bands[0].handle), "laser[5]");
    EXPECT_EQ(bands[0].args[0], 0.0);
    EXPECT_EQ(bands[0].args[2], 61.0);
    EXPECT_EQ(bands[0].args[3], 5.0);
    EXPECT_EQ(bands[0].args[4], 64.0);
    EXPECT_FLOAT_EQ(static_cast<float>(bands[0].args[1]), DollSpriteCentre(Doll(1)).y - 8.0f);
}

// The 12 closing steps take 15.9375 each off 255: the rings are drawn at 63.75 (blend 63) on the last
// drawn call (59); the call that returns 0 draws nothing.
TEST_F(Basic51To55, RisingRingsAreStillShowingOnTheLastDrawnCall) {
    const EffectTrace trace = RunEffect(54, 0);
    ASSERT_EQ(trace.calls.size(), 60u);
    EXPECT_FALSE(trace.calls[59].drawn);
    int rings = 0;
    for (const KitDrawRecord& r : trace.calls[58].front)
        if (r.op == KitOp::Pivot) {
            ++rings;
            EXPECT_EQ(r.blend_param, 63);
        }
    EXPECT_EQ(rings, 3);  // slots 4, 8, 12; the leader is never shown
}

// Circle A moves down into the back layer, B up into the front layer, for the whole effect.
TEST_F(Basic51To55, PartingCirclesKeepTheirLayers) {
    const EffectTrace trace = RunEffect(55, 0);
    const float uy = DollSpriteCentre(Doll(0)).y;
    for (std::size_t n = 0; n + 1 < trace.calls.size(); ++n) {
        SCOPED_TRACE(n + 1);
        std::vector<KitDrawRecord> back, front;
        for (const KitDrawRecord& r : trace.calls[n].back)
            if (r.op == KitOp::Quad) back.push_back(r);
        for (const KitDrawRecord& r : trace.calls[n].front)
            if (r.op == KitOp::Quad) front.push_back(r);
        ASSERT_EQ(back.size(), 1u);
        ASSERT_EQ(front.size(), 1u);
        const float back_y = (back[0].qy[0] + back[0].qy[2]) / 2;
        const float front_y = (front[0].qy[0] + front[0].qy[2]) / 2;
        EXPECT_GT(back_y, uy);
        EXPECT_LT(front_y, uy);
    }
}

}  // namespace
