// The done-call table: for each effect, the call on which its update first returns 0 and the call on
// which the user's pose first becomes 1, checked from both sides. Used by the done-call tables of the
// effect groups.
#pragma once

#include <gtest/gtest.h>

#include <span>
#include <vector>

#include "tests/effects/effect_fixture.h"
#include "tests/effects/placed_effect_test.h"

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
                EXPECT_EQ(DoneCall(trace), row.done_call);
                EXPECT_EQ(FirstPoseCall(trace), row.pose_call);
            }
    }
};
