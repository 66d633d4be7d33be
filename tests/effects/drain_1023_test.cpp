// The HP-drain animation as the end of turn plays it (no clearing call, drawn on afterwards): its
// length, the flash's strength and place, the orbs' burst, pause and flight, its sounds and its end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "effects/drain/drain_1023.h"
#include "kit/kit.h"
#include "tests/effects/fx_member_checks.h"
#include "tests/effects/placed_effect_test.h"
#include "tests/effects/registry_expect.h"

namespace {

class Drain : public PlacedEffectTest {};

// The image draws of a layer: (image, x, y, opacity).
struct Sprite {
    std::string image;
    float x, y;
    int opacity;
};
std::vector<Sprite> Sprites(const std::vector<KitDrawRecord>& layer) {
    std::vector<Sprite> out;
    for (const KitDrawRecord& r : layer)
        if (r.op == KitOp::Rotated)
            out.push_back({ImageOf(r), static_cast<float>(r.args[0]), static_cast<float>(r.args[1]), r.blend_param});
    return out;
}

TEST_F(Drain, RegistryRowHasAnUpdateAndAFrontLayerOnly) {
    ExpectEntries({{1023, SkillFx1023Update, nullptr, SkillFx1023DrawFront, nullptr, nullptr}});
}

// The set-up call is phase-2 frame 0: frames 0-54 on calls 1-55, call 56 switches, 16 calls of phase 3
// (57-72) and the 73rd returns 0. SE 138 on frames 0, 6 and 12; no pose written.
TEST_F(Drain, SeventyTwoCallsThenTheEnd) {
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        PlaceFacing(side);
        Doll(0).pose = 3;
        Doll(1).pose = 1;
        EffectRunOptions drain;
        drain.drain = true;
        const EffectTrace trace = RunEffect(1023, side, drain);
        ASSERT_EQ(trace.update_calls, 73);
        for (int n = 0; n < 72; ++n) EXPECT_EQ(trace.calls[n].result, 1) << "call " << n + 1;
        EXPECT_EQ(trace.calls[72].result, 0);
        std::vector<int> with_138;
        for (int n = 0; n < 73; ++n)
            if (std::count(trace.calls[n].sounds.begin(), trace.calls[n].sounds.end(), 138)) with_138.push_back(n);
        EXPECT_EQ(with_138, (std::vector<int>{0, 6, 12})) << "frames (= calls - 1)";
        EXPECT_EQ(Doll(0).pose, 3);
        EXPECT_EQ(Doll(1).pose, 1);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(skill_gr_work.alpha[i], 0.0f);
            EXPECT_EQ(skill_gr_work.scale[i], 0.0f);
        }
        // Drawn on after the end (the current skill stays), showing nothing: the circle at radius 0.
        for (int k = 73; k < static_cast<int>(trace.calls.size()); ++k) {
            ASSERT_TRUE(trace.calls[k].drawn);
            EXPECT_TRUE(Sprites(trace.calls[k].front).empty());
            for (const KitDrawRecord& r : trace.calls[k].front)
                if (r.op == KitOp::Quad) {
                    EXPECT_EQ(ImageOf(r), "mgc6[3]");
                    for (int c = 1; c < 4; ++c) EXPECT_EQ(r.qx[c], r.qx[0]);
                }
        }
        Doll(0).pose = Doll(1).pose = 0;
    }
}

// The flash at 255 on frames 0-4, then 48 less a call (207, 159, 111, 63, 15) and hidden from frame
// 10, where the drained doll stood at set-up even when it moves.
TEST_F(Drain, TheFlashFadesFromFrameFiveAtTheSetUpCentre) {
    PlaceFacing(1);
    Start();
    EffectRunOptions drain;
    drain.drain = true;
    // Record call by call, moving the drained doll (side 0) after the set-up.
    const int expected[] = {255, 255, 255, 255, 255, 207, 159, 111, 63, 15, 0, 0};
    ResetSkillGrWork();
    for (int f = 0; f < 12; ++f) {
        Step(1023, 1);
        if (f == 0) PlaceCentre(0, 300.0f, 350.0f);
        const LayerDraw layer = DrawLayer(SkillFx1023DrawFront, 1);
        bool seen = false;
        for (const Sprite& s : Sprites(layer.draws))
            if (s.image == "oodama[3]") {
                seen = true;
                EXPECT_EQ(s.opacity, expected[f]) << "frame " << f;
                EXPECT_EQ(s.x, 240.0f);
                EXPECT_EQ(s.y, 400.0f);
            }
        EXPECT_EQ(seen, expected[f] > 0) << "frame " << f;
    }
}

// After frame 14 (ten moves of 12) orb i stands 120 px from the drained doll's centre at 72 i degrees,
// clockwise on screen from the right on both sides; from frame 25 it flies 30 moves to where the
// drainer's centre was on frame 25, however the drainer moves later.
TEST_F(Drain, OrbsBurstClockwiseAndFlyToTheDrainersCentreOfFrameTwentyFive) {
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        PlaceFacing(side);
        const float dir = side == 0 ? 1.0f : -1.0f;
        const float tx = 480.0f + 240.0f * dir, ux = 480.0f - 240.0f * dir;
        ResetSkillGrWork();
        for (int f = 0; f <= 14; ++f) Step(1023, side);
        for (int i = 0; i < 5; ++i) {
            const double a = 2 * M_PI * i / 5;
            EXPECT_NEAR(skill_gr_work.pos[i].x, tx + 120 * std::cos(a), 1e-3) << i;
            EXPECT_NEAR(skill_gr_work.pos[i].y, 400 + 120 * std::sin(a), 1e-3) << i;
        }
        for (int f = 15; f <= 25; ++f) Step(1023, side);
        PlaceCentre(side, ux, 200.0f);  // the drainer moves after the aim
        for (int f = 26; f <= 54; ++f) Step(1023, side);
        for (int i = 0; i < 5; ++i) {
            EXPECT_NEAR(skill_gr_work.pos[i].x, ux, 1e-2) << i;
            EXPECT_NEAR(skill_gr_work.pos[i].y, 400.0f, 1e-2) << i;
        }
    }
}

}  // namespace
