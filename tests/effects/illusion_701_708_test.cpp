// The illusion effects 701-708: registry rows and shared layers, the star volley's single launch sound
// and its release on the following call, the carousel's lights and stop, the wave's hit without a test,
// the user hidden behind the pillars, the blades' colours, the flower that waits until opaque, and the
// big ball that only a hit of the small one brings down.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effects/core/fx_screen_tint.h"
#include "effects/illusion/illusion_701_708.h"
#include "effects/nether/nether_617_624.h"
#include "kit/kit.h"
#include "tests/effects/fx_member_checks.h"
#include "tests/effects/placed_effect_test.h"
#include "tests/effects/registry_expect.h"

namespace {

class Illusion1 : public PlacedEffectTest {
  protected:
    void RestPoses() { Doll(0).pose = Doll(1).pose = 0; }
    float Opacity(int side) { return Doll(side).opacity; }  // the record is packed: read by value
};

TEST_F(Illusion1, RegistryRowsAndSharedLayers) {
    ExpectEntries({
        {701, SkillFx701Update, nullptr, SkillFx701DrawFront, SkillFx701Load, SkillFx701Unload},
        {702, SkillFx702Update, SkillFx702DrawBack, SkillFx702DrawFront, SkillFx702Load, SkillFx702Unload},
        {703, SkillFx703Update, FxScreenTintDrawBack703, SkillFx703DrawFront, nullptr, nullptr},
        {704, SkillFx704Update, nullptr, SkillFx704DrawFront, nullptr, nullptr},
        {705, SkillFx705Update, nullptr, SkillFx705DrawFront, nullptr, nullptr},
        {706, SkillFx706Update, nullptr, SkillFx706DrawFront, SkillFx706Load, SkillFx706Unload},
        {707, SkillFx707Update, nullptr, SkillFx707DrawFront, nullptr, nullptr},
        {708, SkillFx708Update, nullptr, SkillFx708DrawFront, nullptr, nullptr},
    });
    ExpectCircleRowMembers({
        {SkillFx707DrawFront, "mgc6[13]",
         {nullptr, "hinotama", 3, 3, FxTest::kAlpha, FxGate::kNone, true, false, 18, FxCellOffset::kWorkF}},
    });
}

// With the target 100 px ahead, star 0 hits on phase-2 frame 2, long before star 1's launch frame 6:
// star 1's launch frame becomes 1 but it leaves only on the next call. Only star 0's launch sounds
// (SE 89 once in the whole effect), and once all four have hit and faded phase 2 ends well before 90.
TEST_F(Illusion1, StarVolleyReleasesTheNextStarOnTheFollowingCall) {
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(testing::Message() << "side " << side);
        const float dir = side == 0 ? 1.0f : -1.0f;
        PlaceCentre(side, 480.0f - 240.0f * dir, 400.0f);
        PlaceCentre(1 - side, 480.0f - 140.0f * dir, 400.0f);
        Start();
        Step(701, side);
        StepUntilPhase(701, side, 2);
        int launch_sounds = 0, phase2_calls = 0, release_call = -1;
        while (skill_gr_work.phase == 2 && phase2_calls < 200) {
            const bool waiting = skill_gr_work.alpha[1] == 0.0f;
            Step(701, side);
            launch_sounds += Heard(89);
            ++phase2_calls;
            if (waiting && release_call < 0 && skill_gr_work.work_b[1] == 1.0f) {
                release_call = phase2_calls;
                EXPECT_EQ(skill_gr_work.alpha[1], 0.0f) << "star 1 left in the call of star 0's hit";
                Step(701, side);
                launch_sounds += Heard(89);
                ++phase2_calls;
                EXPECT_EQ(skill_gr_work.alpha[1], 255.0f) << "star 1 did not leave on the following call";
            }
        }
        // 272 + 16 (f + 1) >= 340 - 32 first at f = 2: the third call of phase 2.
        EXPECT_EQ(release_call, 3);
        EXPECT_EQ(launch_sounds, 1);
        EXPECT_LT(phase2_calls, 60);
        while (skill_gr_work.phase != 4) Step(701, side);
        launch_sounds += Heard(89);
        EXPECT_EQ(launch_sounds, 1);
    }
}

// Lights 12-15 of both rings start on frames 120-150 and never show; light k of ring B always mirrors
// light k of ring A about the target's vertical line; the carousel rises only once the circle is fully
// open (48 px for size 1) and the target is hit in the call it reaches its stop, 32 px above the centre.
TEST_F(Illusion1, CarouselLightsMirrorAndTheTargetIsHitAtTheStop) {
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(testing::Message() << "side " << side);
        RestPoses();
        PlaceFacing(side);
        Start();
        const float tx = 480.0f + 240.0f * (side == 0 ? 1.0f : -1.0f);
        int hit_call = 0, calls = 0;
        while (skill_gr_work.phase != 4 && calls < 400) {
            const float before = skill_gr_work.pos[200].y;
            const float radius = skill_gr_work.scale[1000];
            const bool started = skill_gr_work.phase > 0;
            Step(702, side);
            ++calls;
            const SkillGrWork& w = skill_gr_work;
            if (started && w.pos[200].y != before) {
                ASSERT_GE(radius + 4.0f, 48.0f) << "the carousel rose before the circle opened";
            }
            if (hit_call == 0 && Doll(1 - side).pose == 2) {
                hit_call = calls;
                EXPECT_EQ(w.pos[200].y, 368.0f);
                EXPECT_EQ(w.phase, 2);
            }
            for (int k = 12; k < 16; ++k) ASSERT_EQ(w.alpha[k] + w.alpha[100 + k], 0.0f) << "light " << k;
            for (int k = 0; k < 12; ++k) {
                ASSERT_NEAR(w.pos[100 + k].x - tx, tx - w.pos[k].x, 1e-3) << "light " << k << " call " << calls;
                ASSERT_FLOAT_EQ(w.pos[100 + k].y, w.pos[k].y);
            }
        }
        // 11 calls open the circle to 44, the 12th to 48 and the carousel rises 8 a call from 490: the 16th
        // rise (490 - 128 = 362 <= 368) is phase-1 call 26, the 28th call with the start call.
        EXPECT_EQ(hit_call, 28);
        EXPECT_EQ(Doll(1 - side).pose, 2);
    }
}

// The wave hits the target on phase 2's first call (call 33: start, 31 calls of phase 1) without a test,
// so a target far above the screen is hit all the same; the segments span x 0-960.
TEST_F(Illusion1, WaveHitsWithoutATestAndSpansTheScreen) {
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(testing::Message() << "side " << side);
        RestPoses();
        PlaceFacing(side);
        PlaceCentre(1 - side, 480.0f, -4000.0f);
        Start();
        Step(703, side);
        EXPECT_EQ(skill_gr_work.pos[0].x, 0.0f);
        EXPECT_EQ(skill_gr_work.pos[60].x, 960.0f);
        int calls = 1, hit_call = 0;
        while (skill_gr_work.phase != 4) {
            Step(703, side);
            ++calls;
            if (hit_call == 0 && Doll(1 - side).pose == 2) hit_call = calls;
        }
        EXPECT_EQ(hit_call, 33);
    }
}

// The user is invisible through phase 2 and ends at exactly opacity 255 and pose 0.
TEST_F(Illusion1, UserHiddenWhilePillarsStrikeAndRestoredAfter) {
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(testing::Message() << "side " << side);
        RestPoses();
        PlaceFacing(side);
        Start();
        int phase2_calls = 0;
        while (skill_gr_work.phase != 4) {
            const bool in_phase2 = skill_gr_work.phase == 2;
            Step(704, side);
            if (in_phase2) {
                ++phase2_calls;
                ASSERT_EQ(Opacity(side), 0.0f);
            }
        }
        EXPECT_EQ(phase2_calls, 61);
        EXPECT_EQ(Opacity(side), 255.0f);
        EXPECT_EQ(Doll(side).pose, 0);
        EXPECT_EQ(Doll(1 - side).pose, 2);
    }
}

// The three blades show hikariken cells 1, 2 and 3 and keep alpha 255 after their hits to phase 2's end.
TEST_F(Illusion1, BladesKeepTheirColoursAndNeverFade) {
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(testing::Message() << "side " << side);
        PlaceFacing(side);
        Start();
        StepUntilPhase(705, side, 3);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(skill_gr_work.alpha[i], 255.0f) << "blade " << i;
        std::vector<std::string> blades;
        for (const KitDrawRecord& r : DrawLayer(SkillFx705DrawFront, side).draws)
            if (ImageOf(r).rfind("hikariken", 0) == 0) {
                blades.push_back(ImageOf(r));
                EXPECT_EQ(r.flip, side);
            }
        EXPECT_EQ(blades, (std::vector<std::string>{"hikariken[1]", "hikariken[2]", "hikariken[3]"}));
    }
}

// The flower fades in where it is (30 calls of 8.5) and only then falls.
TEST_F(Illusion1, FlowerFallsOnlyOnceOpaque) {
    PlaceFacing(0);
    Start();
    Step(706, 0);
    const float top = skill_gr_work.pos[100].y;
    EXPECT_EQ(top, -24.0f);
    for (int call = 0; call < 30; ++call) {
        Step(706, 0);
        ASSERT_EQ(skill_gr_work.pos[100].y, top) << "call " << call;
    }
    EXPECT_EQ(skill_gr_work.alpha[100], 255.0f);
    Step(706, 0);
    EXPECT_EQ(skill_gr_work.pos[100].y, top + 8.0f);
}

// The small ball is aimed at the target anew at each bounce and then always arrives 16 px above its
// centre; when the target steps aside after every bounce the ball misses: the big ball never shows nor sounds, and phase 2 runs its full 150 calls (and
// the switching call). When it hits, the big ball comes with SE 113.
TEST_F(Illusion1, BigBallFallsOnlyAfterTheSmallBallHits) {
    for (bool moved : {false, true})
        for (int side = 0; side < 2; ++side) {
            SCOPED_TRACE(testing::Message() << "target moved " << moved << " side " << side);
            RestPoses();
            PlaceFacing(side);
            Start();
            StepUntilPhase(708, side, 2);
            int phase2_calls = 0, big_sounds = 0;
            bool shown = false, bounced = false;
            while (skill_gr_work.phase == 2) {
                Step(708, side);
                ++phase2_calls;
                big_sounds += Heard(113);
                shown = shown || skill_gr_work.alpha[100] > 0.0f;
                if (skill_gr_work.pos[0].y == 490.0f) {  // a bounce: the ball is aimed at the target
                    if (moved) PlaceCentre(1 - side, bounced ? 200.0f : 760.0f, 150.0f);
                    bounced = !bounced;
                }
            }
            EXPECT_EQ(phase2_calls, 151);
            EXPECT_EQ(shown, !moved);
            EXPECT_EQ(big_sounds, moved ? 0 : 1);
        }
}

}  // namespace
