// The dark effects 509-515: registry rows and shared layers, the lances' single hit sound and their end
// off the enlarged screen, the pairs that never start and the darkening drawn last, the poses put back
// by the marks and wisps, the tokens' strikes without a hit test and the black hole's fixed stages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effects/dark/dark_501_508.h"
#include "effects/dark/dark_509_515.h"
#include "kit/kit.h"
#include "tests/effects/fx_member_checks.h"
#include "tests/effects/placed_effect_test.h"
#include "tests/effects/registry_expect.h"

namespace {

class Dark2 : public PlacedEffectTest {
  protected:
    void RestPoses() { Doll(0).pose = Doll(1).pose = 0; }
};

TEST_F(Dark2, RegistryRowsAndSharedLayers) {
    ExpectEntries({
        {509, SkillFx509Update, SkillFx509DrawBack, SkillFx509DrawFront, SkillFx509Load, SkillFx509Unload},
        {510, SkillFx510Update, SkillFx510DrawBack, SkillFx510DrawFront, SkillFx510Load, SkillFx510Unload},
        {511, SkillFx511Update, nullptr, SkillFx511DrawFront, SkillFx511Load, SkillFx511Unload},
        {512, SkillFx512Update, nullptr, SkillFx512DrawFront, SkillFx507Load, SkillFx507Unload},
        {513, SkillFx513Update, nullptr, SkillFx513DrawFront, SkillFx513Load, SkillFx513Unload},
        {514, SkillFx514Update, SkillFx514DrawBack, nullptr, SkillFx514Load, SkillFx514Unload},
        {515, SkillFx515Update, nullptr, SkillFx515DrawFront, nullptr, nullptr},
    });
    ExpectBackdropMembers({{SkillFx514DrawBack, "own:blackhole[0]", 1, 17, false}});
}

// Every lance waits at the user's height 32 px behind it and is hit-tested there before it leaves: a
// target standing on that point is touched by all eighteen in the first call, which requests SE 68 once.
// Phase 2 ends on the call after the last lance has left the screen enlarged by 130 px (x 1090 on).
TEST_F(Dark2, LancesHitWithOneSoundAndEndOffTheEnlargedScreen) {
    PlaceFacing(0);
    PlaceCentre(1, 208.0f, 400.0f);
    Start();
    KitTestQueueRandom(std::vector<int>(18, 24));
    StepUntilPhase(509, 0, 2);
    bool several_in_one_call = false;
    while (skill_gr_work.phase == 2) {
        int hit_flags_before = 0;
        for (int i = 0; i < 18; ++i) hit_flags_before += skill_gr_work.work_c[i] != 0.0f;
        Step(509, 0);
        int hit_flags = 0;
        for (int i = 0; i < 18; ++i) hit_flags += skill_gr_work.work_c[i] != 0.0f;
        EXPECT_EQ(Heard(68), hit_flags > hit_flags_before ? 1 : 0);
        several_in_one_call = several_in_one_call || hit_flags - hit_flags_before > 1;
        if (skill_gr_work.frame == 300) {
            for (int i = 0; i < 18; ++i) EXPECT_GE(skill_gr_work.pos[i].x, 1090.0f) << i;
            Step(509, 0);
            EXPECT_EQ(skill_gr_work.phase, 3);
        }
    }
    EXPECT_TRUE(several_in_one_call);
    RestPoses();
}

// Pairs 12-15 start on frames 120-150, after phase 2 has ended: they never show. The darkening is the
// last draw of the front layer, after the column and the orbs.
TEST_F(Dark2, LatePairsNeverShowAndTheDarkeningIsDrawnLast) {
    PlaceFacing(1);
    Start();
    while (Step(510, 1) != 0) {
        for (int i = 12; i < 16; ++i) {
            EXPECT_EQ(skill_gr_work.alpha[i], 0.0f) << i;
            EXPECT_EQ(skill_gr_work.alpha[100 + i], 0.0f) << i;
        }
        if (skill_gr_work.phase != 2 || skill_gr_work.frame != 60) continue;
        const LayerDraw front = DrawLayer(SkillFx510DrawFront, 1);
        ASSERT_GE(front.draws.size(), 3u);
        EXPECT_EQ(ImageOf(front.draws[0]), "own:spotlight_2[0]");
        const KitDrawRecord& last = front.draws.back();
        EXPECT_EQ(last.blend_mode, 19);
        EXPECT_EQ(last.blend_param, 64);
        EXPECT_EQ(last.op, KitOp::Image);
    }
    RestPoses();
}

// The marks and the wisps never set the user's pose to 1 but leave it 0 at the end, and never touch the
// target's pose.
TEST_F(Dark2, MarksAndWispsPutTheUsersPoseBackOnly) {
    for (int id : {511, 515}) {
        SCOPED_TRACE(id);
        PlaceFacing(0);
        Doll(0).pose = 2;
        Doll(1).pose = 3;
        Start();
        while (Step(id, 0) != 0) {
            EXPECT_NE(Doll(0).pose, 1);
            EXPECT_EQ(Doll(1).pose, 3);
        }
        EXPECT_EQ(Doll(0).pose, 0);
        RestPoses();
    }
}

// Token i strikes on phase-2 frame 10 i + 60 with SE 68 and the target's pose 2, although the target has
// moved far off the tokens' paths after the set-up, then hides on frame 10 i + 120.
TEST_F(Dark2, TokensStrikeOnArrivalWithoutAHitTestAndVanishSixtyCallsLater) {
    PlaceFacing(0);
    Start();
    Step(513, 0);
    PlaceCentre(1, 720.0f, -5000.0f);
    StepUntilPhase(513, 0, 2);
    std::vector<int> strikes, hidden;
    for (int f = 0; skill_gr_work.phase == 2; ++f) {
        std::vector<bool> shown(4);
        for (int i = 0; i < 4; ++i) shown[i] = skill_gr_work.alpha[i] > 0.0f;
        Doll(1).pose = 0;
        Step(513, 0);
        if (Heard(68)) {
            strikes.push_back(f);
            EXPECT_EQ(Doll(1).pose, 2);
        }
        for (int i = 0; i < 4; ++i)
            if (shown[i] && skill_gr_work.alpha[i] == 0.0f) hidden.push_back(f);
    }
    EXPECT_EQ(strikes, (std::vector<int>{60, 70, 80, 90}));
    EXPECT_EQ(hidden, (std::vector<int>{120, 130, 140, 150}));
    RestPoses();
}

// 32 calls of 7.96875 reach 255 exactly; 60 calls of 4.25 take it back to 0.
TEST_F(Dark2, BlackHolePhasesOneAndThreeHaveFixedLengths) {
    Start();
    Step(514, 0);
    EXPECT_EQ(StepUntilPhase(514, 0, 2), 32);
    StepUntilPhase(514, 0, 3);
    EXPECT_EQ(StepUntilPhase(514, 0, 4), 60);
    RestPoses();
}

}  // namespace
