// When each nature 215-234, earth and steel 301-321 effect ends and when its user starts acting, from
// both sides, with the dolls facing each other (user centre x 240, target x 720 on side 0, mirrored on
// side 1, both at y 400, both of size 1). Every number is counted by hand from the effect's timeline;
// the first and the last call are where the counts go wrong, so they are pinned here.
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

// Shorthand: S = the set-up call, R = the call that finds phase 4 and returns 0.
const Timing kTimings[] = {
    // 215: S 1; the spin's frames 1-61 on calls 2-62, the 61st launches (pose); flight frames 0-59 on
    // 63-122, 123 finds 60 (hit); frames 1-30 hold (124-153), then 120 (30 x 4) falls by 4 to 0 on
    // frame 60 (call 183); R 184.
    {215, 184, 62, {}},
    // 216: S 1 (pose); 32 fade-in calls of 7.96875 (2-33); frame 0-31 counts up on 34-65, 66 finds 32;
    // 32 fade-out calls (67-98); R 99.
    {216, 99, 1, {}},
    // 217: S with the first circle call (pose) on 1, circle 1-16; phase 2 frame 1 on 17, 180 on 196;
    // the puddle (s after the splash) shrinks by s/16 in 16 calls (197-212); R 213.
    {217, 213, 1, std::vector<int>(12, 2)},
    // 218: S with the first circle call (pose), circle 1-16; phase 2 f 1-59 on 17-75, f 60 on 76 starts
    // the closing: 48 less 4 a call, 0 on its 12th call (87); R 88.
    {218, 88, 1, {}},
    // 219: S 1; phase 1 on 2 (pose); frames 0-59 on 3-62, 63 finds 60; phase 3 updates f = 0-77 on
    // 64-141: the fade starts with f 47 and 255 - 8.5 k < 0 first at k 31 (f 77); R 142.
    {219, 142, 2, {}},
    // 220: S with the first waiting call (pose), 1-16; phase 2 f 1 on 17; the beam, grown to 1, shrinks
    // by 1/30 from f 89 and is below 0 (single precision) at the 30th step, f 118 (call 134), which sets
    // frame 120; f 121 (135) ends; R 136.
    {220, 136, 1, {}},
    // 221: S 1; the tint rises by 2 to 64 in 32 calls (2-33, pose on 2); frames 0-89 on 34-123, 124
    // finds 90; frames 0-15 fade (125-140), 141 finds 16; R 142.
    {221, 142, 2, {}},
    // 222: S with the first fade-in step (pose), steps 1-16; 17 finds 16 (SE 103); frames 1-89 on 18-106,
    // 107 reaches 90; fades 108-123, 124 finds 16; R 125.
    {222, 125, 1, {}},
    // 223, 224: S 1; 32 fade-in calls (2-33, pose on 2); frames counted 1-60 on 34-93, 94 finds 60;
    // 32 fade-out calls (95-126); R 127.
    {223, 127, 2, {}},
    {224, 127, 2, {}},
};

class DoneCalls46 : public PlacedEffectTest {};

TEST_F(DoneCalls46, EveryEffectEndsAndActsOnItsCall) {
    for (const Timing& row : kTimings)
        for (int side = 0; side < 2; ++side) {
            SCOPED_TRACE(testing::Message() << "skill " << row.id << " side " << side);
            Doll(0).pose = Doll(1).pose = 0;
            PlaceFacing(side);
            EffectRunOptions options;
            options.random = row.random;
            const EffectTrace trace = RunEffect(row.id, side, options);
            EXPECT_EQ(DoneCall(trace), row.done);
            EXPECT_EQ(FirstPoseCall(trace), row.pose);
        }
}

}  // namespace
