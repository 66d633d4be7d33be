// The light effects 458-467: registry rows and shared layers, the pillars' strike and sounds, the moon
// orb's sounds, the star flares drawn without bilinear sampling, the field that ends at 15, the rainbow's
// fade-in, the cages' sound and the four stars' starts.
#include <gtest/gtest.h>

#include <vector>

#include "effects/core/fx_screen_tint.h"
#include "effects/light/light_458_467.h"
#include "kit/kit.h"
#include "tests/effects/fx_member_checks.h"
#include "tests/effects/placed_effect_test.h"
#include "tests/effects/registry_expect.h"

namespace {

class Light2 : public PlacedEffectTest {
  protected:
    void RestPoses() { Doll(0).pose = Doll(1).pose = 0; }
    // Steps `id` from side 0 through `phase` and returns the calls of that phase (from 0) on which `se`
    // was requested.
    std::vector<int> SoundCallsInPhase(int id, int phase, int se) {
        Start();
        StepUntilPhase(id, 0, phase);
        std::vector<int> calls;
        for (int k = 0; skill_gr_work.phase == phase; ++k) {
            Step(id, 0);
            if (Heard(se)) calls.push_back(k);
        }
        return calls;
    }
};

TEST_F(Light2, RegistryRowsAndSharedLayers) {
    ExpectEntries({
        {458, SkillFx458Update, FxScreenTintDrawBack47, SkillFx458DrawFront, SkillFx458Load, SkillFx458Unload},
        {459, SkillFx459Update, nullptr, SkillFx459DrawFront, SkillFx459Load, SkillFx459Unload},
        {460, SkillFx460Update, nullptr, SkillFx460DrawFront, SkillFx460Load, SkillFx460Unload},
        {461, SkillFx461Update, nullptr, SkillFx461DrawFront, SkillFx461Load, SkillFx461Unload},
        {462, SkillFx461Update, nullptr, SkillFx462DrawFront, SkillFx462Load, SkillFx462Unload},
        {463, SkillFx463Update, nullptr, FxSpriteListDrawFront463, SkillFx463Load, SkillFx463Unload},
        {464, SkillFx464Update, SkillFx464DrawBack, nullptr, SkillFx464Load, SkillFx464Unload},
        {465, SkillFx465Update, SkillFx465DrawBack, nullptr, SkillFx465Load, SkillFx465Unload},
        {466, SkillFx466Update, nullptr, SkillFx466DrawFront, nullptr, nullptr},
        {467, SkillFx467Update, FxScreenTintDrawBack47, SkillFx467DrawFront, nullptr, nullptr},
    });
    ExpectSpriteListMembers({{FxSpriteListDrawFront463, 90, "own:niji[0]", 18}});
    ExpectSpriteRowMembers({
        {SkillFx466DrawFront, "hosi", 2, 4, FxTest::kAlpha, FxGate::kNone, false, false, 18, FxCellOffset::kNone},
    });
}

// Pillar i starts on phase-2 call 20 i with SE 73; only pillar 4 (call 80) requests SE 68 and poses the
// target, here standing far from every pillar. The user's pose comes only on the last call of phase 1,
// and all six pillars are drawn from the start at width 0.
TEST_F(Light2, OnlyTheFifthPillarStrikes) {
    PlaceFacing(0);
    PlaceCentre(1, 720.0f, -3000.0f);
    Start();
    Step(458, 0);
    const LayerDraw first = DrawLayer(SkillFx458DrawFront, 0);
    ASSERT_EQ(first.draws.size(), 6u);
    for (const KitDrawRecord& r : first.draws) EXPECT_EQ(r.args[4], 0.0);
    for (int k = 0; skill_gr_work.phase == 1; ++k) {
        Step(458, 0);
        EXPECT_EQ(Doll(0).pose, k == 32 ? 1 : 0) << k;
    }
    std::vector<int> pillar_calls, strike_calls;
    for (int k = 0; skill_gr_work.phase == 2; ++k) {
        Step(458, 0);
        if (Heard(73)) pillar_calls.push_back(k);
        if (Heard(68)) strike_calls.push_back(k);
        EXPECT_EQ(Doll(1).pose, k >= 80 ? 2 : 0) << k;
    }
    EXPECT_EQ(pillar_calls, (std::vector<int>{0, 20, 40, 60, 80, 100}));
    EXPECT_EQ(strike_calls, (std::vector<int>{80}));
    RestPoses();
}

TEST_F(Light2, MoonOrbSoundsOnceEach) {
    PlaceFacing(0);
    EXPECT_EQ(SoundCallsInPhase(459, 2, 92), (std::vector<int>{0}));
    RestPoses();
    EXPECT_EQ(SoundCallsInPhase(459, 2, 89), (std::vector<int>{46}));
    RestPoses();
}

// 460's layer keeps the sampling it finds (nearest) for its stars and still ends nearest.
TEST_F(Light2, StarFlaresAreDrawnWithoutBilinearSampling) {
    PlaceFacing(0);
    Start();
    Step(460, 0);
    Step(460, 0);
    const LayerDraw front = DrawLayer(SkillFx460DrawFront, 0);
    ASSERT_EQ(front.draws.size(), 1u);
    EXPECT_EQ(ImageOf(front.draws[0]), "own:starflare[0]");
    EXPECT_EQ(front.draws[0].sampling, 0);
    EXPECT_TRUE(DrawStateRestored(front.after));
    RestPoses();
}

// The field fades by 4 a call for 60 calls from 255: it is at 15, not 0, when the effect ends.
TEST_F(Light2, FieldEndsAtFifteen) {
    for (int id : {461, 462}) {
        SCOPED_TRACE(id);
        Start();
        while (skill_gr_work.phase != 4) Step(id, 0);
        EXPECT_EQ(skill_gr_work.alpha[0], 15.0f);
        RestPoses();
    }
}

// Piece 89 starts on phase-1 call 89 and is full (10 x 25.5) on call 98; in phase 3 the 90 pieces fade
// together.
TEST_F(Light2, RainbowPiecesFadeInOneByOneAndOutTogether) {
    Start();
    Step(463, 0);
    for (int k = 0; skill_gr_work.phase == 1; ++k) {
        Step(463, 0);
        if (k == 88) {
            EXPECT_EQ(skill_gr_work.alpha[89], 0.0f);
        }
        if (k == 89) {
            EXPECT_EQ(skill_gr_work.alpha[89], 25.5f);
        }
        if (k == 97) {
            EXPECT_LT(skill_gr_work.alpha[89], 255.0f);
        }
        if (k == 98) {
            EXPECT_EQ(skill_gr_work.alpha[89], 255.0f);
        }
    }
    StepUntilPhase(463, 0, 3);
    Step(463, 0);
    for (int i = 0; i < 90; ++i) EXPECT_EQ(skill_gr_work.alpha[i], 255.0f - 255.0f / 16.0f) << i;
    RestPoses();
}

// SE 105 on the last call of phase 1, when the cage is full.
TEST_F(Light2, CagesSoundWhenFull) {
    for (int id : {464, 465}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(SoundCallsInPhase(id, 1, 105), (std::vector<int>{31}));
        RestPoses();
    }
}

TEST_F(Light2, FourStarsStartTenCallsApart) {
    PlaceFacing(0);
    EXPECT_EQ(SoundCallsInPhase(466, 1, 71), (std::vector<int>{0, 10, 20, 30}));
    RestPoses();
}

}  // namespace
