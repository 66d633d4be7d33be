// When each basic and fire effect ends and when its user starts acting: the call on which the update
// first returns 0 and the call on which the user's pose first becomes 1, from both sides with dolls of
// size 1 (the user's point x 180 on the left, the target's 780 on the right, both at one height).
#include <gtest/gtest.h>

#include <vector>

#include "tests/effects/effect_fixture.h"

namespace {

struct DoneRow {
    int id;
    int done_call;  // first call returning 0
    int pose_call;  // first call with the user's pose 1
    std::vector<int> random;
};

// Each count walks the effect's stages call by call; "call k" counts from 1, the set-up call.
const DoneRow kRows[] = {
    // 1: set-up falls into the circle's 16 calls (1-16, pose on 1); the eruption counts n = 1 on call 17 and
    // reaches 180 on call 196, which already closes: radius 256 - 16 x 16 = 0 on call 211; 212 returns 0.
    {1, 212, 1, std::vector<int>(48, 4)},
    // 11: set-up returns (1); the charge counts 64 calls (2-65, pose on 65). The shot moves from n = 1
    // (call 66) from x 212 by 46: 212 + 46 x 12 = 764 is within 32 of 780, so it hits on n = 12; it fades
    // 255 - 16 x 16 < 0 on n = 27 (call 92), phase 3 on 93, phase 4 on 94, 0 on 95.
    {11, 95, 65, {}},
    // 12: set-up (1); the sweeps run F = 0..80 (calls 2-82, pose on 2) and F = 81 moves on (83); the beam
    // hits on n = 60 (call 143); the glow rises for frames 0-59 (144-203), 204 starts phase 3, whose 16th
    // call (220) brings both the tint 255 - 16 x 15.9375 and the wash 255 - 16 x 16 to 0; 221 returns 0.
    {12, 221, 2, {}},
    // 13: set-up falls into the ring (n = 1 on call 1); n = 128 on call 128 (pose). The shot of 11 from
    // call 129: hit on n = 12, faded on n = 27 (call 155); 156 ends with the user's pose 0; 157 returns 0.
    {13, 157, 128, {}},
    // 14: set-up (1); the surprise counts n = 1-32 (calls 2-33, pose on 2); the rain's frames 0-119 are
    // calls 34-153; 154 phase 3, 155 phase 4, 156 returns 0.
    {14, 156, 2, std::vector<int>(12, 8)},
    // 15: set-up (1); 30 calls of orbs appearing (2-31, pose on 2); 90 spiralling (32-121); 122 moves on;
    // 30 fading (123-152); 153 phase 4; 154 returns 0.
    {15, 154, 2, {}},
    // 16: set-up (1); the ball starts falling on n = 90 and is at 180 + 25 x 26 / 2 = 505 >= 490 on n = 114
    // (call 115; pose on 2); frames 0-179 (116-295), 296 moves on; frames 0-119 (297-416), 417 phase 4;
    // 418 returns 0.
    {16, 418, 2, std::vector<int>(64, 10)},
};

class DoneCalls : public EffectTest {};

TEST_F(DoneCalls, EveryEffectEndsAndActsOnItsCall) {
    for (const DoneRow& row : kRows)
        for (int side = 0; side < 2; ++side) {
            SCOPED_TRACE(testing::Message() << "skill " << row.id << " side " << side);
            Doll(0).pose = Doll(1).pose = 0;
            EffectRunOptions options;
            options.random = row.random;
            const EffectTrace trace = RunEffect(row.id, side, options);
            int done = 0, pose = 0;
            for (std::size_t n = 0; n < trace.calls.size(); ++n) {
                if (!done && trace.calls[n].result == 0) done = static_cast<int>(n) + 1;
                if (!pose && trace.calls[n].user_pose == 1) pose = static_cast<int>(n) + 1;
            }
            EXPECT_EQ(done, row.done_call);
            EXPECT_EQ(pose, row.pose_call);
        }
}

}  // namespace
