// The done-call table: for each effect, the call on which its update first returns 0 and the call on
// which the user's pose first becomes 1, checked from both sides. Used by the done-call tables of the
// effect groups.
#pragma once

#include <gtest/gtest.h>

#include <span>
#include <vector>

#include "tests/effects/effect_fixture.h"

struct DoneRow {
    int id;
    int done_call;  // first call returning 0
    int pose_call;  // first call with the user's pose 1 (0: never)
    std::vector<int> random;
};

class DoneCallTest : public EffectTest {
  protected:
    void ExpectDoneCalls(std::span<const DoneRow> rows) {
        for (const DoneRow& row : rows)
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
};
