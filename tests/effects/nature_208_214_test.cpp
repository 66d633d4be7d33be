// The nature effects 208-214: their registry rows, the cherry storm's petals and copies (209), the six
// flowers' end (210), the petal stream's first hit (211), the seven beams (212), the three orbs against
// small and large targets (213) and the flowers that fly to where the user stood (214).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "effects/core/fx_circle_draws.h"
#include "effects/core/fx_screen_tint.h"
#include "effects/core/fx_shared_updates.h"
#include "effects/core/fx_sprite_draws.h"
#include "effects/nature/nature_208_214.h"
#include "kit/kit.h"
#include "tests/effects/fx_member_checks.h"
#include "tests/effects/placed_effect_test.h"
#include "tests/effects/registry_expect.h"

namespace {

class Nature208 : public PlacedEffectTest {
  protected:
    // The calls phase 2 lasts (the call that moves on included) and the call of the last SE 68 among them.
    std::pair<int, int> RunPhaseTwo(int id, int side) {
        int calls = 0, last_hit = 0;
        while (skill_gr_work.phase == 2 && calls < 400) {
            Step(id, side);
            ++calls;
            if (Heard(68) > 0) last_hit = calls;
        }
        return {calls, last_hit};
    }
};

TEST_F(Nature208, RegistryRows) {
    ExpectEntries({
        {208, SkillFx208Update, nullptr, SkillFx208DrawFront, nullptr, nullptr},
        {209, SkillFx209Update, SkillFx209DrawBack, SkillFx209DrawFront, SkillFx209Load, SkillFx209Unload},
        {210, SkillFx210Update, nullptr, SkillFx210DrawFront, SkillFx210Load, SkillFx210Unload},
        {211, SkillFx211Update, FxScreenTintDrawBack204, SkillFx211DrawFront, nullptr, nullptr},
        {212, SkillFx212Update, nullptr, SkillFx212DrawFront, nullptr, nullptr},
        {213, SkillFx213Update, FxScreenTintDrawBack12, SkillFx213DrawFront, nullptr, nullptr},
        {214, SkillFx214Update, SkillFx214DrawBack, SkillFx214DrawFront, nullptr, nullptr},
    });
}

// 209: petal i starts on phase-2 frame 10 i, so only petals 0-8 ever show. The storm's two copies rise
// together, 880 px apart, drawn under one blend at the storm's opacity; the back layer then holds only
// the petals behind the dolls (flag 1).
TEST_F(Nature208, StormDrawsBothCopiesTogetherAndStartsNinePetals) {
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        Start();
        StepUntilPhase(209, side, 2);
        int copies_seen = 0;
        for (int f = 0; f < 90; ++f) {
            Step(209, side);
            const LayerDraw back = DrawLayer(SkillFx209DrawBack, side);
            std::vector<KitDrawRecord> storm, petals;
            for (const KitDrawRecord& r : back.draws) {
                if (ImageOf(r).rfind("own:sakurafubuki", 0) == 0) storm.push_back(r);
                if (ImageOf(r).rfind("hanabira", 0) == 0) petals.push_back(r);
            }
            ASSERT_EQ(storm.size(), 2u) << "frame " << f;
            EXPECT_EQ(storm[0].args[0], 480.0);
            EXPECT_EQ(storm[1].args[0], 480.0);
            EXPECT_EQ(storm[1].args[1] - storm[0].args[1], 880.0);
            EXPECT_EQ(storm[0].args[1], 278.0 - 4.0 * 32 - 4.0 * (f + 1));
            EXPECT_EQ(storm[0].blend_param, 255);
            EXPECT_EQ(storm[1].blend_param, 255);
            int behind = 0;
            for (int i = 0; i < 16; ++i)
                if (skill_gr_work.alpha[i] >= 1.0f && skill_gr_work.work_b[i] == 1.0f) ++behind;
            EXPECT_EQ(static_cast<int>(petals.size()), behind) << "frame " << f;
            copies_seen += 2;
        }
        EXPECT_EQ(skill_gr_work.phase, 2);
        for (int i = 0; i < 16; ++i) EXPECT_EQ(skill_gr_work.alpha[i] > 0.0f, i <= 8) << i;
        EXPECT_GT(copies_seen, 0);
        Step(209, side);
        Step(209, side);  // phase 3's first fade: 255 - 15.9375 = 239.0625, drawn at 239 for both copies
        const LayerDraw back = DrawLayer(SkillFx209DrawBack, side);
        ASSERT_GE(back.draws.size(), 2u);
        EXPECT_EQ(back.draws[0].blend_param, 239);
        EXPECT_EQ(back.draws[1].blend_param, 239);
    }
}

// 210 with the user at (240, 400) and the target at (720, 400): flower k leaves on frame 10 k from 256 px
// round the user at 32 px a move; flower 5 (210 degrees on side 0) is 22 moves out (9.3 px off the
// centre after the 22nd), so the last hit comes on frame 71 and phase 2 ends with it, on its 72nd call.
// A target out of reach of every flower leaves them flying until frame 240 (241 calls).
TEST_F(Nature208, FlowersEndWithTheLastHitElseAtFrame240) {
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        for (bool dodge : {false, true}) {
            SCOPED_TRACE(dodge ? "dodged" : "hit");
            PlaceFacing(side);
            Start();
            StepUntilPhase(210, side, 2);
            if (dodge) Doll(1 - side).slide_y -= 600.0f;
            const auto [calls, last_hit] = RunPhaseTwo(210, side);
            if (dodge) {
                EXPECT_EQ(calls, 241);
                EXPECT_EQ(last_hit, 0);
            } else {
                EXPECT_EQ(calls, 72);
                EXPECT_EQ(last_hit, 72);
            }
        }
    }
}

// 211: petals 0 and 1 drawn 40 px above the target's centre (random 0) pass out of its reach of 32;
// petal 2 at its height (random 10) leaves on frame 8 from x 80 and is 32 px from 720 on its 19th move
// (frame 26): the target's pose turns 2 there, with the only SE 68, and the missed petals fly on.
TEST_F(Nature208, FirstPetalWithinReachSetsThePose) {
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        PlaceFacing(side);
        Doll(1 - side).pose = 0;
        Start();
        std::vector<int> random(32, 0);  // heights 40 px up, angle 0
        random[4] = 10;                  // petal 2 at the target's height
        KitTestQueueRandom(random);
        StepUntilPhase(211, side, 2);
        int hits = 0;
        for (int f = 0; f < 120; ++f) {
            Step(211, side);
            hits += Heard(68);
            EXPECT_EQ(Doll(1 - side).pose, f >= 26 ? 2 : 0) << "frame " << f;
            if (f == 26) {
                EXPECT_EQ(Heard(68), 1);
            }
        }
        EXPECT_EQ(hits, 1);
        EXPECT_EQ(skill_gr_work.work_c[0], 0.0f);
        EXPECT_FLOAT_EQ(skill_gr_work.pos[0].x, 480.0f + (-400.0f + 32.0f * 120) * (side == 0 ? 1.0f : -1.0f));
    }
}

// 212: the beams are drawn as quads of laser cells 1, 12, 7, 6, 3, 2 and 11 in beam order, from the
// user's front to their far ends; a far end keeps the x it was given and swings its y by
// 256 sin(2 pi b / 7 + 3 pi f / 180); the corners run start-minus, end-minus, end-plus, start-plus.
TEST_F(Nature208, SevenBeamsOfSevenCellsSwingOnlyTheirFarEnds) {
    const char* cells[7] = {"laser[1]", "laser[12]", "laser[7]", "laser[6]", "laser[3]", "laser[2]", "laser[11]"};
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        PlaceFacing(side);
        Start();
        Step(212, side);
        float far_x[7];
        for (int b = 0; b < 7; ++b) far_x[b] = skill_gr_work.pos[7 + b].x;
        StepUntilPhase(212, side, 2);
        for (int f = 1; f <= 30; ++f) Step(212, side);
        const LayerDraw front = DrawLayer(SkillFx212DrawFront, side);
        std::vector<KitDrawRecord> quads;
        for (const KitDrawRecord& r : front.draws)
            if (r.op == KitOp::Quad && ImageOf(r).rfind("laser", 0) == 0) quads.push_back(r);
        ASSERT_EQ(quads.size(), 7u);
        const float fy = 400.0f;
        for (int b = 0; b < 7; ++b) {
            SCOPED_TRACE(b);
            EXPECT_EQ(ImageOf(quads[b]), cells[b]);
            EXPECT_EQ(skill_gr_work.pos[7 + b].x, far_x[b]);
            const double ey = fy + 256.0 * std::sin(2 * kPi * b / 7 + kPi * 3 * 30 / 180);
            EXPECT_NEAR(skill_gr_work.pos[7 + b].y, ey, 1e-3);
            const double half = 20.0;  // full width after 5 calls
            const double a = std::atan2(ey - fy, far_x[b] - skill_gr_work.pos[b].x);
            const double sx = skill_gr_work.pos[b].x;
            EXPECT_NEAR(quads[b].qx[0], sx + half * std::cos(a - kPi / 2), 1e-2);
            EXPECT_NEAR(quads[b].qy[0], fy + half * std::sin(a - kPi / 2), 1e-2);
            EXPECT_NEAR(quads[b].qx[1], far_x[b] + half * std::cos(a - kPi / 2), 1e-2);
            EXPECT_NEAR(quads[b].qy[2], ey + half * std::sin(a + kPi / 2), 1e-2);
            EXPECT_NEAR(quads[b].qx[3], sx + half * std::cos(a + kPi / 2), 1e-2);
        }
    }
}

// 213 from x 272 at 46 a move. Against a size-1 target (reach 32) only the middle orb hits (its 10th
// move, frame 9, x 732); the others pass 64 px above and below, and phase 2 runs all 90 frames (91 calls).
// Against a size-3 target (reach 96) the middle orb hits on its 8th move (frame 7, x 640), which starts
// the upper one at once: 9 moves bring it within reach (x 686, 71.6 px allowed at 64 px off), frame 15;
// the lower one likewise starts on 15 and hits on 23; it has faded 16 calls later (frame 38), so phase 2
// ends on its 40th call.
TEST_F(Nature208, OrbsOffTheCentreLineHitOnlyALargeTarget) {
    for (int side = 0; side < 2; ++side) {
        for (int size : {1, 3}) {
            SCOPED_TRACE(testing::Message() << "side " << side << " target size " << size);
            SetDollSizes(side == 0 ? 1 : size, side == 0 ? size : 1);
            PlaceFacing(side);
            Start();
            StepUntilPhase(213, side, 2);
            std::vector<int> hit_frames;
            int calls = 0;
            while (skill_gr_work.phase == 2 && calls < 200) {
                Step(213, side);
                if (Heard(68) > 0) hit_frames.push_back(calls);
                ++calls;
            }
            if (size == 1) {
                EXPECT_EQ(hit_frames, std::vector<int>({9}));  // (720 - 32 - 272) / 46 = 9.04: the 10th move
                EXPECT_EQ(calls, 91);
            } else {
                EXPECT_EQ(hit_frames, std::vector<int>({7, 15, 23}));
                EXPECT_EQ(calls, 40);
            }
        }
    }
}

// 214 (453's animation in the nature cells): the flowers head for the user's centre as it was in phase
// 0 and arrive there on frame 89 although the user has stepped aside; circle mgc6 cell 3, flowers and
// sparks tyuudama cell 3.
TEST_F(Nature208, FlowersFlyToWhereTheUserStoodAtTheStart) {
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        PlaceFacing(side);
        Start();
        StepUntilPhase(214, side, 2);
        for (int f = 0; f < 20; ++f) Step(214, side);
        const LayerDraw front = DrawLayer(SkillFx214DrawFront, side);
        ASSERT_FALSE(front.draws.empty());
        for (const KitDrawRecord& r : front.draws) EXPECT_EQ(ImageOf(r), "tyuudama[3]");
        const LayerDraw back = DrawLayer(SkillFx214DrawBack, side);
        ASSERT_EQ(back.draws.size(), 1u);
        EXPECT_EQ(ImageOf(back.draws[0]), "mgc6[3]");
        const float ux = side == 0 ? 240.0f : 720.0f;
        PlaceCentre(side, ux + 100.0f, 300.0f);
        for (int f = 20; f < 90; ++f) Step(214, side);
        for (int j = 0; j < 4; ++j) {
            EXPECT_NEAR(skill_gr_work.pos[j].x, ux, 1e-2f) << j;
            EXPECT_NEAR(skill_gr_work.pos[j].y, 400.0f, 1e-2f) << j;
            EXPECT_EQ(skill_gr_work.scale[j], 3.0f) << j;
        }
    }
}

}  // namespace
