// The water effects 159-165: registration, the water cannon's two ends of phase 2, the bubble breath's
// waiting bubbles and mirrored draws, the ice shards' end in the fading call, the pillars' image that
// stays loaded, and the puffs that start on the user's side and turn with it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effects/core/fx_circle_draws.h"
#include "effects/core/fx_screen_tint.h"
#include "effects/core/fx_shared_updates.h"
#include "effects/core/fx_sprite_draws.h"
#include "effects/core/fx_sprite_list.h"
#include "effects/core/skill_gr.h"
#include "effects/core/skill_gr_sheets.h"
#include "effects/water/water_159_165.h"
#include "tests/effects/effect_fixture.h"
#include "tests/effects/registry_expect.h"

namespace {

class Water159To165 : public EffectTest {
  protected:
    static std::vector<KitDrawRecord> DrawsOf(const std::vector<KitDrawRecord>& layer, const std::string& image) {
        std::vector<KitDrawRecord> out;
        for (const KitDrawRecord& r : layer)
            if (HandleName(r.handle).find(image) != std::string::npos) out.push_back(r);
        return out;
    }
};

TEST_F(Water159To165, RegistryHoldsEachSkillsHandlers) {
    ExpectEntries({
        {159, SkillFx159Update, nullptr, SkillFx159DrawFront, nullptr, nullptr},
        {160, SkillFx160Update, SkillFx160DrawBack, SkillFx160DrawFront, SkillFx160Load, SkillFx160Unload},
        {161, SkillFx161Update, SkillFx161DrawBack, SkillFx161DrawFront, SkillFx161Load, SkillFx161Unload},
        {162, SkillFx162Update, nullptr, SkillFx162DrawFront, nullptr, nullptr},
        {163, SkillFx163Update, FxScreenTintDrawBack12, FxSpriteListDrawFront163, nullptr, nullptr},
        {164, SkillFx164Update, nullptr, SkillFx164DrawFront, SkillFx164Load, nullptr},
        {165, SkillFx165Update, SkillFx165DrawBack, SkillFx165DrawFront, nullptr, nullptr},
    });
}

// Phase 2's frame 0 is call 34. Drop 3 starts on frame 30 at y -128, falls 16 a call and passes 434 on
// its 36th move (frame 65); its splash shows cell 7 after 28 calls (frame 92, call 126), so call 127
// starts phase 3. Held back to frame 200 it never lands and phase 2 runs frames 0-119: call 154.
TEST_F(Water159To165, WaterCannonEndsAfterTheFourthSplashOrAtOneHundredTwenty) {
    SkillGrWork& w = skill_gr_work;
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held);
        KitTestQueueRandom(std::vector<int>(4, 15));
        ResetSkillGrWork();
        int call = 0;
        while (w.phase < 3 && call < 400) {
            SkillFx160Update(0);
            if (++call == 1 && held) w.work_b[3] = 200.0f;
        }
        EXPECT_EQ(call, held ? 154 : 127);
    }
}

// With the target's centre on the bubbles' start (x 212), the 46 bubbles still waiting there are within
// 32 of it on phase-2 frame 0 (call 34) and are marked then; the first pair, which has already moved 46
// on, is not. None strikes again as it sets off later.
TEST_F(Water159To165, WaitingBubblesAreHitTestedWhereTheyWait) {
    Doll(1).slide_x = 568.0f;
    const EffectTrace trace = RunEffect(161, 0);
    std::vector<int> strikes;
    for (std::size_t n = 0; n < trace.calls.size(); ++n)
        for (int id : trace.calls[n].sounds)
            if (id == 68) strikes.push_back(static_cast<int>(n) + 1);
    EXPECT_EQ(strikes, std::vector<int>{34});
    for (int k = 0; k < 48; ++k) EXPECT_EQ(skill_gr_work.work_c[k], k < 2 ? 0.0f : 1.0f) << k;
}

// On side 1 the two backdrop copies and the bubbles are mirrored; on side 0 none is.
TEST_F(Water159To165, BreathBackdropAndBubblesAreMirroredOnSideOne) {
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        const EffectTrace trace = RunEffect(161, side);
        const EffectCall& call = trace.calls[60];
        const std::vector<KitDrawRecord> copies = DrawsOf(call.back, "own:aquaBreath");
        const std::vector<KitDrawRecord> bubbles = DrawsOf(call.front, "hadoudan_1");
        ASSERT_EQ(copies.size(), 2u);
        ASSERT_FALSE(bubbles.empty());
        for (const KitDrawRecord& r : copies) EXPECT_EQ(r.flip, side == 1);
        for (const KitDrawRecord& r : bubbles) EXPECT_EQ(r.flip, side == 1);
    }
}

// Phases 0 and 1 take calls 1-16; phase 2's f = 1 is call 17. The block shows from f = 80 and loses 8 a
// call from age 65 (f = 144): after 31 steps it is at 7 (f = 174, call 190), the 32nd takes it below 0
// (f = 175, call 191) and the jump to 1024 makes call 192 end the effect, returning 0 in that call.
TEST_F(Water159To165, IceShardsEndInTheCallAfterTheBlocksLastFade) {
    const EffectTrace trace = RunEffect(162, 1);
    ASSERT_EQ(trace.calls.size(), 192u);
    EXPECT_EQ(trace.calls[190].result, 1);
    EXPECT_EQ(trace.calls[190].phase, 2);
    EXPECT_EQ(trace.calls[191].result, 0);
    EXPECT_EQ(trace.calls[191].phase, 4);
    const std::vector<KitDrawRecord> block = DrawsOf(trace.calls[189].front, "touketu[0]");
    ASSERT_EQ(block.size(), 1u);
    EXPECT_EQ(block[0].blend_param, 7);
    EXPECT_TRUE(DrawsOf(trace.calls[190].front, "touketu[0]").empty());
}

// The pillars' image has no unload: after a battle's release and the next battle's load its handles are
// the same ones, still valid, while an image with an unload was freed and loaded afresh.
TEST_F(Water159To165, PillarImageStaysLoadedAcrossBattles) {
    std::vector<int> before(HyougokuCells(), HyougokuCells() + 6);
    ASSERT_GT(before[0], 0);
    UnloadSkillGrEffects();
    EXPECT_EQ(std::vector<int>(HyougokuCells(), HyougokuCells() + 6), before);
    LoadSkillGrEffects();
    EXPECT_EQ(std::vector<int>(HyougokuCells(), HyougokuCells() + 6), before);
    const EffectTrace trace = RunEffect(164, 0);
    for (const EffectCall& call : trace.calls) EXPECT_NE(call.user_pose, 1);
}

// All puffs start on the ellipse at the end nearer the user (side 0: T.x - 32, side 1: T.x + 32) and
// then move along its near half toward the target's centre line: rightward on side 0, leftward on side 1.
TEST_F(Water159To165, PuffsStartOnTheUsersSideAndTurnWithIt) {
    SkillGrWork& w = skill_gr_work;
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        const float tx = side == 0 ? 780.0f : 180.0f;
        const float toward_user = side == 0 ? -1.0f : 1.0f;
        ResetSkillGrWork();
        while (w.phase < 2) SkillFx165Update(side);
        SkillFx165Update(side);  // frame 0: puff 0 placed at its start angle
        EXPECT_NEAR(w.pos[0].x, tx + 32.0f * toward_user, 1e-3f);
        const float first = w.pos[0].x;
        SkillFx165Update(side);
        EXPECT_LT((w.pos[0].x - first) * toward_user, 0.0f);
        EXPECT_GT(w.pos[0].y, w.aux[0].y);
    }
}

}  // namespace
