// A fixture for effect tests that need the dolls where a hand computation can follow them: the user at
// x 240 and the target at x 720 on side 0 (mirrored on side 1), both centres at y 400, and a stepper
// that runs an effect call by call so that a test can read the work pool between calls. Used by the
// steel, wind, thunder and drain effect tests.
#pragma once

#include <algorithm>
#include <vector>

#include "app/sound.h"
#include "effects/core/battle_placement.h"
#include "effects/core/skill_gr.h"
#include "tests/effects/effect_fixture.h"

// A row of a done-call table: when an effect ends and when its user starts acting, with the scripted
// random draws it is run with.
struct DoneRow {
    int id;
    int done_call;  // first call returning 0
    int pose_call;  // first call with the user's pose 1 (0: never)
    std::vector<int> random;
};

class PlacedEffectTest : public EffectTest {
  protected:
    // Moves the doll of `side` so that its centre lies at (x, y).
    void PlaceCentre(int side, float x, float y) {
        const Vec2 at = DollSpriteCentre(Doll(side));
        Doll(side).slide_x += (side == 0 ? 1.0f : -1.0f) * (x - at.x);
        Doll(side).slide_y += y - at.y;
    }
    // The user of `side` at 480 - 240 dir, its target at 480 + 240 dir, both at y 400.
    void PlaceFacing(int side) {
        const float dir = side == 0 ? 1.0f : -1.0f;
        PlaceCentre(side, 480.0f - 240.0f * dir, 400.0f);
        PlaceCentre(1 - side, 480.0f + 240.0f * dir, 400.0f);
    }
    // Starts an effect as the skill-use step does.
    void Start() {
        ResetSkillGrWork();
        skill_gr_work.frame = 0;
    }
    // One update call; the sounds it requested are left in `sounds`.
    int Step(int id, int side) {
        se_queue = SeRequestQueue{};
        const int result = UpdateSkillGrEffect(static_cast<std::uint16_t>(id), side);
        sounds.assign(se_queue.ids, se_queue.ids + se_queue.count);
        se_queue = SeRequestQueue{};
        return result;
    }
    // Calls until the update is in `phase` (at most `cap`); the number of calls made.
    int StepUntilPhase(int id, int side, int phase, int cap = 400) {
        int calls = 0;
        while (skill_gr_work.phase != phase && calls < cap) {
            Step(id, side);
            ++calls;
        }
        return calls;
    }
    int Heard(int se) const { return static_cast<int>(std::count(sounds.begin(), sounds.end(), se)); }

    // Runs `id` from both sides with both dolls of size 1 placed facing, from poses 0 and clean sprite
    // records, and checks the call on which its update first returns 0 and the first call after which the
    // user's pose is 1.
    void ExpectDoneAndPoseCalls(int id, int done, int pose, const std::vector<int>& random);
    void ExpectDoneAndPoseCalls(const DoneRow& row) {
        ExpectDoneAndPoseCalls(row.id, row.done_call, row.pose_call, row.random);
    }

    std::vector<int> sounds;
};

inline int DoneCall(const EffectTrace& trace);
inline int FirstPoseCall(const EffectTrace& trace);

inline void PlacedEffectTest::ExpectDoneAndPoseCalls(int id, int done, int pose, const std::vector<int>& random) {
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(testing::Message() << "skill " << id << " side " << side);
        ResetSpriteDrawRecord(&Doll(0));
        ResetSpriteDrawRecord(&Doll(1));
        Doll(0).pose = Doll(1).pose = 0;
        SetDollSizes(1, 1);
        PlaceFacing(side);
        EffectRunOptions options;
        options.random = random;
        const EffectTrace trace = RunEffect(id, side, options);
        EXPECT_EQ(DoneCall(trace), done);
        EXPECT_EQ(FirstPoseCall(trace), pose);
    }
}

// The 1-based number of the first call of a trace whose update returned 0, and of the first call after
// which the user's pose was 1 (0 when none).
inline int DoneCall(const EffectTrace& trace) {
    for (std::size_t n = 0; n < trace.calls.size(); ++n)
        if (trace.calls[n].result == 0) return static_cast<int>(n) + 1;
    return 0;
}
inline int FirstPoseCall(const EffectTrace& trace) {
    for (std::size_t n = 0; n < trace.calls.size(); ++n)
        if (trace.calls[n].user_pose == 1) return static_cast<int>(n) + 1;
    return 0;
}
