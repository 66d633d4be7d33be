// The illusion effects 709-716: registry rows and shared layers, the poses they leave, the kunai's
// 100-px reach and their hidden frame, the volleys' release and early end, the orbs' single start sound,
// the mirror and beams from the first call, the orbit centre's stop on the ground line and the dark
// overlay's rise and fall.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "effects/core/fx_screen_tint.h"
#include "effects/core/fx_sprite_list.h"
#include "effects/illusion/illusion_701_708.h"
#include "effects/illusion/illusion_709_716.h"
#include "kit/kit.h"
#include "tests/effects/fx_member_checks.h"
#include "tests/effects/placed_effect_test.h"
#include "tests/effects/registry_expect.h"

namespace {

class Illusion2 : public PlacedEffectTest {
  protected:
    void RestPoses() { Doll(0).pose = Doll(1).pose = 0; }
    float Overlay(int side) { return Doll(side).flash1_opacity; }  // the record is packed: read by value
    // The user of `side` at 480 - 240 dir and its target `gap` px ahead of it, both at y 400.
    void PlaceAhead(int side, float gap) {
        const float dir = side == 0 ? 1.0f : -1.0f;
        PlaceCentre(side, 480.0f - 240.0f * dir, 400.0f);
        PlaceCentre(1 - side, 480.0f + (gap - 240.0f) * dir, 400.0f);
    }
};

TEST_F(Illusion2, RegistryRowsAndSharedLayers) {
    ExpectEntries({
        {709, SkillFx709Update, nullptr, SkillFx709DrawFront, nullptr, nullptr},
        {710, SkillFx710Update, nullptr, FxSpriteListDrawFront710, nullptr, nullptr},
        {711, SkillFx711Update, nullptr, SkillFx711DrawFront, SkillFx701Load, nullptr},
        {712, SkillFx712Update, FxScreenTintDrawBack47, SkillFx712DrawFront, nullptr, nullptr},
        {713, SkillFx713Update, nullptr, SkillFx713DrawFront, SkillFx713Load, SkillFx713Unload},
        {714, SkillFx714Update, nullptr, SkillFx714DrawFront, nullptr, nullptr},
        {715, SkillFx715Update, FxScreenTintDrawBack703, SkillFx715DrawFront, nullptr, nullptr},
        {716, SkillFx716Update, SkillFx716DrawBack, SkillFx716DrawFront, nullptr, nullptr},
    });
    ExpectSpriteListMembers({{SkillFx709DrawFront, 8, "heart[13]", 18}});
    ExpectCircleRowMembers({
        {SkillFx715DrawFront, "mgc6[13]",
         {nullptr, "tyuudama", 1, 32, FxTest::kAlpha, FxGate::kNone, true, false, 18, FxCellOffset::kWorkF}},
    });
}

// Every effect of this group puts only its user's pose back: the target stays hit.
TEST_F(Illusion2, OnlyTheUsersPoseIsPutBack) {
    for (int id = 709; id <= 716; ++id)
        for (int side = 0; side < 2; ++side) {
            SCOPED_TRACE(testing::Message() << "skill " << id << " side " << side);
            RestPoses();
            PlaceFacing(side);
            const EffectTrace trace = RunEffect(id, side);
            ASSERT_FALSE(trace.capped);
            const EffectCall& last = trace.calls[trace.calls.size() - 2];  // the call that set phase 4
            EXPECT_EQ(last.user_pose, 0);
            EXPECT_EQ(last.target_pose, 2);
        }
}

// The kunai hit within 100 px of the target's centre whatever its size (extra 100 - 32 t), and they are
// hidden for exactly one drawn frame between the spin-in and the strike.
TEST_F(Illusion2, KunaiReachIs100PxForEverySizeAndTheyBlinkOnce) {
    for (int size : {1, 3})
        for (int side = 0; side < 2; ++side) {
            SCOPED_TRACE(testing::Message() << "target size " << size << " side " << side);
            SetDollSizes(side == 0 ? 1 : size, side == 0 ? size : 1);
            PlaceFacing(side);
            Start();
            Step(710, side);
            int shown_before = 0, hidden_between = 0, hits = 0;
            while (skill_gr_work.phase != 4) {
                Vec2 before[4];
                for (int i = 0; i < 4; ++i) before[i] = skill_gr_work.pos[i];
                const float alpha_before[4] = {skill_gr_work.alpha[0], skill_gr_work.alpha[1],
                                               skill_gr_work.alpha[2], skill_gr_work.alpha[3]};
                Step(710, side);
                const int drawn = static_cast<int>(DrawLayer(FxSpriteListDrawFront710, side).draws.size());
                if (skill_gr_work.phase == 1 && drawn > 0) ++shown_before;
                if (shown_before > 0 && drawn == 0 && skill_gr_work.phase == 2 && hits == 0) ++hidden_between;
                const Vec2 c{480.0f + 240.0f * (side == 0 ? 1.0f : -1.0f), 400.0f};
                for (int i = 0; i < 4; ++i) {
                    if (!(alpha_before[i] > 0.0f && skill_gr_work.alpha[i] == 0.0f && skill_gr_work.phase == 2))
                        continue;
                    if (skill_gr_work.frame == 0) continue;  // the hiding at the phase change
                    ++hits;
                    EXPECT_LE(std::hypot(skill_gr_work.pos[i].x - c.x, skill_gr_work.pos[i].y - c.y), 100.0f);
                    EXPECT_GT(std::hypot(before[i].x - c.x, before[i].y - c.y), 100.0f);
                }
            }
            EXPECT_EQ(hidden_between, 1);
            EXPECT_EQ(hits, 4);
            SetDollSizes(1, 1);
        }
}

// With the target 128 px ahead the first shot hits early and lowers the next one's start counter to 1.
// 711 starts a released star at once (it is seen, with SE 71); 715 only shows a shot whose start comes
// on the very count, so the released ones fly unseen. Once everything shown has faded the count jumps
// to 255 and the next call closes the circle.
TEST_F(Illusion2, AHitReleasesTheNextShotAndAllFadedEndsTheVolley) {
    struct Case {
        int id;
        int release_frame;  // the phase-2 frame of the first hit
        bool released_shows;
        int phase2_calls;
        std::vector<int> random;
    };
    std::vector<int> straight;
    for (int i = 0; i < 32; ++i) straight.insert(straight.end(), {10, 4, 0});
    // 711: star 0 from 272 at 16 a call is within 32 of 400 on frame 5 (368); star 1 (released) hits on
    // 10, star 2 (16 px off the line, needs 372.3) on 16, star 3 on 22; star 3 has faded on 37: 39 calls.
    // 715: shot 0 at 46 a call hits on frame 2 (410); only it shows and it has faded on frame 17: 19 calls.
    const Case cases[] = {{711, 5, true, 39, {}}, {715, 2, false, 19, straight}};
    for (const Case& c : cases)
        for (int side = 0; side < 2; ++side) {
            SCOPED_TRACE(testing::Message() << "skill " << c.id << " side " << side);
            PlaceAhead(side, 160.0f);
            Start();
            KitTestQueueRandom(c.random);
            Step(c.id, side);
            StepUntilPhase(c.id, side, 2);
            int calls = 0, launch_sounds = 0;
            while (skill_gr_work.phase == 2 && calls < 300) {
                const int frame = skill_gr_work.frame;
                Step(c.id, side);
                ++calls;
                launch_sounds += Heard(71);
                if (frame == c.release_frame) {
                    EXPECT_EQ(skill_gr_work.work_b[1], 1.0f);
                    EXPECT_EQ(skill_gr_work.alpha[1] == 255.0f, c.released_shows);
                }
            }
            EXPECT_EQ(calls, c.phase2_calls);
            EXPECT_EQ(launch_sounds, c.released_shows ? 4 : 1);
        }
}

// The orbs of 712 start every 5 counts and each start requests SE 110 once: 16 requests in all, each
// in the call whose count is an orb's start.
TEST_F(Illusion2, EachOrbStartSoundsOnce) {
    PlaceFacing(0);
    Start();
    Step(712, 0);
    StepUntilPhase(712, 0, 2);
    int requests = 0;
    while (skill_gr_work.phase == 2) {
        const int count = skill_gr_work.frame;
        Step(712, 0);
        const int heard = Heard(110);
        requests += heard;
        EXPECT_EQ(heard, count % 5 == 0 && count < 80 ? 1 : 0) << "count " << count;
    }
    EXPECT_EQ(requests, 16);
}

// 713 draws its four beams from the first call at half-width 0 (all four corners on the two ends), and
// its mirror goes onto the very corners of the circle under it.
TEST_F(Illusion2, MirrorSitsOnTheCircleAndBeamsDrawFromTheStart) {
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(testing::Message() << "side " << side);
        PlaceFacing(side);
        Start();
        Step(713, side);
        int beams = 0;
        for (const KitDrawRecord& r : DrawLayer(SkillFx713DrawFront, side).draws) {
            if (ImageOf(r) != "laser[2]") continue;
            ++beams;
            EXPECT_EQ(r.qx[0], r.qx[3]);
            EXPECT_EQ(r.qy[0], r.qy[3]);
            EXPECT_EQ(r.qx[1], r.qx[2]);
            EXPECT_EQ(r.qy[1], r.qy[2]);
        }
        EXPECT_EQ(beams, 4);
        StepUntilPhase(713, side, 2);
        const LayerDraw layer = DrawLayer(SkillFx713DrawFront, side);
        ASSERT_GE(layer.draws.size(), 2u);
        const KitDrawRecord& circle = layer.draws[0];
        const KitDrawRecord& mirror = layer.draws[1];
        EXPECT_EQ(ImageOf(circle), "mgc5[13]");
        EXPECT_EQ(ImageOf(mirror), "own:mizukagami[0]");
        EXPECT_EQ(mirror.op, KitOp::Quad);
        EXPECT_EQ(mirror.blend_mode, 17);
        EXPECT_EQ(mirror.blend_param, 255);
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(mirror.qx[k], circle.qx[k]) << "corner " << k;
            EXPECT_EQ(mirror.qy[k], circle.qy[k]) << "corner " << k;
        }
    }
}

// 714's orbit centre sinks from 48 px above the target's centre to the ground line and stops exactly on
// y 490, whatever orbs it carries.
TEST_F(Illusion2, OrbitCentreStopsExactlyOnTheGroundLine) {
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(testing::Message() << "side " << side);
        PlaceFacing(side);
        Start();
        KitTestQueueRandom({14, 31, 7, 7, 0, 0, 0, 0, 3, 9, 2, 5});
        Step(714, side);
        EXPECT_EQ(skill_gr_work.pos[100].y, 352.0f);
        float lowest = 0.0f;
        while (skill_gr_work.phase != 4) {
            Step(714, side);
            lowest = std::max(lowest, skill_gr_work.pos[100].y);
        }
        EXPECT_EQ(lowest, 490.0f);
        EXPECT_EQ(skill_gr_work.pos[100].y, 490.0f);
    }
}

// 716's black overlay climbs 8 a call to 255, falls 4 a call once all five orbs have burst, and is
// cleared with the user's pose in phase 3.
TEST_F(Illusion2, DarkOverlayRisesFallsAndIsCleared) {
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(testing::Message() << "side " << side);
        RestPoses();
        PlaceFacing(side);
        Start();
        float peak = 0.0f, previous = 0.0f;
        int falls = 0;
        bool cleared_in_phase3 = false;
        while (skill_gr_work.phase != 4) {
            const int phase = skill_gr_work.phase;
            Step(716, side);
            const float now = Overlay(1 - side);
            peak = std::max(peak, now);
            if (phase == 2 && skill_gr_work.phase == 2 && now < previous) {
                if (now > 0.0f) {
                    EXPECT_EQ(previous - now, 4.0f);
                }
                ++falls;
            }
            if (skill_gr_work.phase == 3 || skill_gr_work.phase == 4) cleared_in_phase3 = now == 0.0f;
            previous = now;
        }
        EXPECT_EQ(peak, 255.0f);
        // 32 x 8 = 256: 255 after n 32; the last orb has burst on n 120 and the burst fades 64 calls (n
        // 120-183), the last fall cut at 0.
        EXPECT_EQ(falls, 64);
        EXPECT_TRUE(cleared_in_phase3);
        EXPECT_EQ(Doll(side).pose, 0);
    }
}

}  // namespace
