// When each light, dark and nether 601-609 effect ends and when its user starts acting, from both sides,
// with the dolls placed facing each other (user centre x 240, target x 720 on side 0, mirrored on side 1,
// both at y 400, both of size 1). Every number is counted by hand from the effect's timeline: the first
// and the last call are where the counts go wrong, so they are pinned here.
#include <gtest/gtest.h>

#include <vector>

#include "tests/effects/placed_effect_test.h"

namespace {

struct Timing {
    int id;
    int done;  // the call on which the update first returns 0
    int pose;  // the call after which the user's pose is first 1
    std::vector<int> random;
};

// Shorthand in the comments: S = the set-up call, P1 k / P2 k / P3 k = call k of phase 1, 2 or 3 (from
// 0), R = the call that finds phase 4 and returns 0. "S + P1 0" is a set-up call that also makes the
// first call of phase 1.
const Timing kTimings[] = {
    // 451: S + P1 0 on call 1 (pose), P1 0-15 on 1-16, P2 k on 17 + k; the muzzle (6, less 0.1875 a
    // call from P2 159) is 0 after 32 calls and below 0 on P2 191; P2 192 (call 209) opens phase 3 and
    // makes P3 0; the circle (256, less 24) is 0 by P3 10 and the darkening (64, less 4) on P3 15
    // (call 224), which sets phase 4; R 225. 32 randoms: a heading and a thickness per streak.
    {451, 225, 1, std::vector<int>(32, 5)},
    // 452: S 1 (pose); P1 0-35 on 2-37, P1 36 (call 38) switches; P2 0-59 on 39-98, P2 60 (call 99)
    // switches; P3 0 (call 100) sets phase 4; R 101.
    {452, 101, 1, {}},
    // 453: S 1; P1 0-15 on 2-17 (P1 0 sets the pose); P2 0-89 on 18-107, P2 90 (call 108) switches;
    // the circle (1, less 1/16) reaches 0 on P3 15 (call 124); R 125.
    {453, 125, 2, {}},
    // 454: the javelin: spear 2 leaves at P2 20 from x 272 at 46 px a call and is within 32 of 720 after
    // 10 moves (P2 29); the burst ticks 16 calls (P2 29-44) and sets frame 255 on call 18 + 44 = 62;
    // call 63 starts phase 3, the circle closes in 11 calls (64-74), R 75.
    {454, 75, 2, {}},
    // 455: S + P1 0 on call 1 (pose), P1 0-15 on 1-16; P2 k on 17 + k; P2 180 (call 197) opens phase 3
    // with P3 0; the light (255 less 4.25) is 0 on P3 59 (call 256), which sets phase 4; R 257.
    {455, 257, 1, {}},
    // 456: S 1; P1 0-15 on 2-17 (pose on P1 0); P2 0-59 on 18-77, P2 60 (call 78) switches; the circle
    // (32, less 3) is below 0 on its 11th closing call (79-89); R 90.
    {456, 90, 2, {}},
    // 457: S 1 (16 randoms for the stars); P1 0-15 on 2-17 (pose on P1 0); the widths (6, less 0.1875
    // from P2 160) fall below 0 on P2 192; P2 193 (call 211) switches; P3 0-16 on 212-228, P3 16 sets
    // phase 4; R 229.
    {457, 229, 2, std::vector<int>(16, 2)},
};

class LightDarkNetherTiming : public PlacedEffectTest {};

TEST_F(LightDarkNetherTiming, EachEffectEndsAndPosesTheUserOnItsCall) {
    for (const Timing& t : kTimings)
        for (int side = 0; side < 2; ++side) {
            SCOPED_TRACE(testing::Message() << "skill " << t.id << " side " << side);
            ResetSpriteDrawRecord(&Doll(0));
            ResetSpriteDrawRecord(&Doll(1));
            Doll(0).pose = Doll(1).pose = 0;
            SetDollSizes(1, 1);
            PlaceFacing(side);
            EffectRunOptions options;
            options.random = t.random;
            const EffectTrace trace = RunEffect(t.id, side, options);
            EXPECT_EQ(DoneCall(trace), t.done);
            EXPECT_EQ(FirstPoseCall(trace), t.pose);
        }
}

}  // namespace
