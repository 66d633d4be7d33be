// The fire effects 111-115: registration, the fire walls' one strike and their layers, the spears that
// erupt where they land, the falling rays whose eruptions must all finish, the fireballs that circle the
// target and the travelling ring's fade.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "effects/core/skill_gr.h"
#include "effects/fire/fire_111_115.h"
#include "tests/effects/effect_fixture.h"
#include "tests/effects/registry_expect.h"

namespace {

class Fire111To115 : public EffectTest {
  protected:
    // Draws of one image family ("inferno", "funka", ...) in a layer.
    static std::vector<KitDrawRecord> DrawsOf(const std::vector<KitDrawRecord>& layer, const std::string& image) {
        std::vector<KitDrawRecord> out;
        for (const KitDrawRecord& r : layer)
            if (r.op == KitOp::Rotated && HandleName(r.handle).find(image) != std::string::npos) out.push_back(r);
        return out;
    }
    static int CountSe(const EffectTrace& trace, int id) {
        int n = 0;
        for (const EffectCall& c : trace.calls) n += static_cast<int>(std::count(c.sounds.begin(), c.sounds.end(), id));
        return n;
    }
};

TEST_F(Fire111To115, RegistryHoldsEachSkillsHandlers) {
    ExpectEntries({
        {111, SkillFx111Update, SkillFx111DrawBack, SkillFx111DrawFront, SkillFx111Load, SkillFx111Unload},
        {112, SkillFx112Update, nullptr, SkillFx112DrawFront, nullptr, nullptr},
        {113, SkillFx113Update, nullptr, SkillFx113DrawFront, nullptr, nullptr},
        {114, SkillFx114Update, SkillFx114DrawBack, SkillFx114DrawFront, nullptr, nullptr},
        {115, SkillFx115Update, nullptr, SkillFx115DrawFront, nullptr, nullptr},
    });
}

// Set-up is call 1 and phase 1's frames 0-89 are calls 2-91; call 92 brings the walls round and strikes:
// the only SE 68 of the effect, and the target's first pose 2, on either side.
TEST_F(Fire111To115, FireWallsStrikeOnceWhenTheyComeRound) {
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        Doll(0).pose = Doll(1).pose = 0;
        const EffectTrace trace = RunEffect(111, side);
        EXPECT_EQ(CountSe(trace, 68), 1);
        EXPECT_EQ(trace.calls[91].sounds, std::vector<int>{68});
        EXPECT_EQ(trace.calls[90].target_pose, 0);
        EXPECT_EQ(trace.calls[91].target_pose, 2);
    }
}

// In phase 1 wall B (four pieces, unmirrored) runs behind the dolls over the red additive glow and wall A
// (mirrored) in front; from phase 2 on all eight pieces run in front at the dolls' height, y 330.
TEST_F(Fire111To115, WallBRunsBehindTheDollsUntilBothComeRound) {
    const EffectTrace trace = RunEffect(111, 1);
    const EffectCall& early = trace.calls[10];
    ASSERT_GE(early.back.size(), 2u);
    EXPECT_EQ(early.back[0].op, KitOp::Fill);
    EXPECT_EQ(early.back[0].args[0], 255.0);
    EXPECT_EQ(early.back[0].args[1], 0.0);
    EXPECT_EQ(early.back[0].args[2], 0.0);
    const KitDrawRecord& glow = early.back[1];
    EXPECT_EQ(glow.blend_mode, 18);
    EXPECT_EQ(glow.blend_param, 63);  // 10 x 6.375 after calls 2-11
    const std::vector<KitDrawRecord> behind = DrawsOf(early.back, "own:inferno");
    const std::vector<KitDrawRecord> before = DrawsOf(early.front, "own:inferno");
    ASSERT_EQ(behind.size(), 4u);
    ASSERT_EQ(before.size(), 4u);
    for (const KitDrawRecord& r : behind) {
        EXPECT_FALSE(r.flip);
        EXPECT_EQ(r.args[1], 270.0);
    }
    for (const KitDrawRecord& r : before) {
        EXPECT_TRUE(r.flip);
        EXPECT_EQ(r.args[1], 426.0);
    }
    const EffectCall& late = trace.calls[120];
    EXPECT_TRUE(DrawsOf(late.back, "own:inferno").empty());
    const std::vector<KitDrawRecord> all = DrawsOf(late.front, "own:inferno");
    ASSERT_EQ(all.size(), 8u);
    for (const KitDrawRecord& r : all) EXPECT_EQ(r.args[1], 330.0);
}

// Spear 4 leaves on phase-2 frame 41 and drops below y 474 on its 17th move (frame 57), where its
// eruption shows; 28 calls later (frame 85) it reaches cell 7 and the phase ends on the next call. Here
// eruption 0 is started again on frame 80, so it is still playing when the phase ends.
TEST_F(Fire111To115, SpearsEndWhenTheFifthEruptionHasPlayedOut) {
    SkillGrWork& w = skill_gr_work;
    ResetSkillGrWork();
    int frame_when_ended = -1;
    for (int call = 0; call < 300 && w.phase < 3; ++call) {
        const int before = w.frame;
        SkillFx112Update(0);
        if (w.phase == 2 && w.frame == 80) {
            w.work_b[100] = 1.0f;  // eruption 0 starts over
            w.work_d[100] = 0.0f;
        }
        if (w.phase == 3) frame_when_ended = before;
    }
    EXPECT_EQ(frame_when_ended, 255);  // ended by the jump set on frame 85
    EXPECT_GT(w.alpha[100], 0.0f);
    EXPECT_LT(w.work_d[100], 7.0f);
    EXPECT_EQ(w.work_d[104], 7.0f);
}

// With the target slid to (320, 468), spear 2 (leaving on phase-2 frame 21 from (180, 399) towards
// (316, 490) at 32 px a move) comes within 32 px of it on its 4th move (frame 24, call 17 + 24 = 41) and
// drops below 474 on its 5th (call 42), still erupting at its landing x 315.26.
TEST_F(Fire111To115, ASpearThatHitStillEruptsOnTheGround) {
    Doll(1).slide_x = 460.0f;
    Doll(1).slide_y = 5.0f;
    const EffectTrace trace = RunEffect(112, 0);
    EXPECT_EQ(trace.calls[40].sounds, std::vector<int>{68});
    EXPECT_EQ(trace.calls[40].target_pose, 2);
    const std::vector<KitDrawRecord> was = DrawsOf(trace.calls[40].front, "funka");
    const std::vector<KitDrawRecord> now = DrawsOf(trace.calls[41].front, "funka");
    ASSERT_EQ(now.size(), was.size() + 1);
    EXPECT_NEAR(now.back().args[0], 315.26, 0.01);
    EXPECT_EQ(now.back().args[1], 340.0);
}

// Ray k starts on frame 4k + 1, grows 10 calls to 4 (0.4 a call) and retracts 10, and its eruption plays
// 28 calls: the last one (k = 7) is hidden on frame 29 + 19 + 28 = 76 and phase 3 starts on call
// 3 + 77 = 80. Held back by 31 frames, ray 7's eruption would end on frame 107, so phase 2 runs frames 0-89
// (calls 3-92) and call 93 starts phase 3.
TEST_F(Fire111To115, FallingRaysEndEarlyOnlyOnceAllEightEruptionsFinish) {
    SkillGrWork& w = skill_gr_work;
    for (const bool held_back : {false, true}) {
        SCOPED_TRACE(held_back);
        KitTestQueueRandom(std::vector<int>(16, 20));
        ResetSkillGrWork();
        int call = 0;
        while (w.phase < 3 && call < 400) {
            SkillFx113Update(0);
            ++call;
            if (held_back && call == 1) w.work_d[7] = 60.0f;
        }
        EXPECT_EQ(call, held_back ? 93 : 80);
    }
}

// Fireball k leaves on phase-2 frame 5k + 1, weaves for 60 calls and first stands on the ellipse at its
// bottom, P(T) + (0, 8), on frame 5k + 61; the next orbit frame turns it by pi/20 in the facing direction
// (side 0: to the target's right, side 1: to its left). On frame 179 all eight are on the ellipse.
TEST_F(Fire111To115, FireballsCircleTheTargetFromTheirOwnTimeInTheFacingSense) {
    SkillGrWork& w = skill_gr_work;
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        ResetSkillGrWork();
        const float tx = side == 0 ? 780.0f : 180.0f;
        const float ty = 463.0f;
        int first_circle[8] = {};
        float next_x[8] = {};
        while (w.phase < 2) SkillFx114Update(side);
        for (int n = 1; n < 180; ++n) {
            SkillFx114Update(side);
            ASSERT_EQ(w.phase, 2);
            for (int k = 0; k < 8; ++k) {
                if (first_circle[k] == 0 && std::abs(w.pos[k].x - tx) < 1e-3f && std::abs(w.pos[k].y - (ty + 8)) < 1e-3f)
                    first_circle[k] = n;
                if (first_circle[k] != 0 && n == first_circle[k] + 1) next_x[k] = w.pos[k].x;
            }
            if (n == 179)
                for (int k = 0; k < 8; ++k) {
                    const float ex = (w.pos[k].x - tx) / 32.0f, ey = (w.pos[k].y - ty) / 8.0f;
                    EXPECT_NEAR(ex * ex + ey * ey, 1.0f, 1e-4f) << k;
                }
        }
        for (int k = 0; k < 8; ++k) {
            EXPECT_EQ(first_circle[k], 5 * k + 61) << k;
            if (side == 0) EXPECT_GT(next_x[k], tx) << k;
            else EXPECT_LT(next_x[k], tx) << k;
        }
        SkillFx114Update(side);
        EXPECT_EQ(w.phase, 3);
    }
}

// Phase 3 of the ring runs frames 0-64 (calls 98-162); from frame 49 the flames lose 15.9375 a call, so
// after frame 63 they stand at 15.9375 (drawn at 15) and after frame 64 at 0 (not drawn).
TEST_F(Fire111To115, TravellingRingFadesOutOverItsLastSixteenFrames) {
    const EffectTrace trace = RunEffect(115, 0);
    ASSERT_EQ(trace.calls.size(), 164u);
    const std::vector<KitDrawRecord> fading = DrawsOf(trace.calls[160].front, "hinotama");
    ASSERT_EQ(fading.size(), 12u);
    for (const KitDrawRecord& r : fading) EXPECT_EQ(r.blend_param, 15);
    EXPECT_EQ(DrawsOf(trace.calls[145].front, "hinotama")[0].blend_param, 255);  // frame 48: not yet fading
    EXPECT_TRUE(DrawsOf(trace.calls[161].front, "hinotama").empty());
    EXPECT_EQ(trace.calls[96].target_pose, 2);
}

}  // namespace
