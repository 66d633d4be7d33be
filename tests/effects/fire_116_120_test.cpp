// The fire effects 116-120: registration, the volleys that end once every projectile has struck and
// faded, the orbs that meet the column on the same frame whatever the distance, and the circling flames'
// layers and senses.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "effects/core/skill_gr.h"
#include "effects/fire/fire_116_120.h"
#include "tests/effects/effect_fixture.h"
#include "tests/effects/registry_expect.h"

namespace {

class Fire116To120 : public EffectTest {
  protected:
    // The call on which the update first leaves phase 2, with `tamper` run once after the set-up call.
    int CallLeavingPhase2(int id, int side, const std::function<void()>& tamper) {
        SkillGrWork& w = skill_gr_work;
        KitTestQueueRandom(std::vector<int>(8, 10));
        ResetSkillGrWork();
        int call = 0;
        while (w.phase < 3 && call < 400) {
            SkillGrUpdateTable[id](side);
            if (++call == 1 && tamper) tamper();
        }
        return call;
    }
    static int CountHinotama(const std::vector<KitDrawRecord>& layer) {
        int n = 0;
        for (const KitDrawRecord& r : layer) n += r.op == KitOp::Rotated && HandleName(r.handle).rfind("hinotama", 0) == 0;
        return n;
    }
};

TEST_F(Fire116To120, RegistryHoldsEachSkillsHandlers) {
    ExpectEntries({
        {116, SkillFx116Update, nullptr, SkillFx116DrawFront, nullptr, nullptr},
        {117, SkillFx117Update, nullptr, SkillFx117DrawFront, nullptr, nullptr},
        {118, SkillFx118Update, nullptr, SkillFx118DrawFront, nullptr, nullptr},
        {119, SkillFx119Update, SkillFx119DrawBack, SkillFx119DrawFront, nullptr, nullptr},
        {120, SkillFx120Update, SkillFx120DrawBack, SkillFx120DrawFront, nullptr, nullptr},
    });
}

// Phase 2's frame 0 is call 18 (set-up, 16 circle calls). 116 without spread: orb k leaves on frame 10k
// from x 212 at 24 a move and is within 32 of x 780 on its 23rd move (frame 10k + 22); orb 4 strikes on
// 62 and has faded (255 - 16 x 16 < 0) on 77, so call 96 leaves the phase. An orb held at its start
// never strikes: frames 0-89 run and call 108 leaves. 117: wave 0 strikes; waves 1 and 2, 64 above and
// below, miss a size-1 target and fly on to frame 90 (call 108). Set on the target's height, wave 0
// strikes on its 12th move (frame 11), which sends wave 1 at once (frame 12, struck on 23); wave 2
// leaves on 20 and strikes on 31, faded on 46: call 65 leaves.
TEST_F(Fire116To120, VolleysEndOnceEveryProjectileHasStruckAndFaded) {
    SkillGrWork& w = skill_gr_work;
    struct Row {
        int id;
        const char* tamper_name;
        std::function<void()> tamper;
        int call;
    };
    const Row rows[] = {
        {116, "none", nullptr, 96},
        {116, "orb 4 held", [&] { w.vel[4] = {0.0f, 0.0f}; }, 108},
        {117, "none", nullptr, 108},
        {117, "all level", [&] { w.pos[1].y = w.pos[2].y = w.pos[0].y; }, 65},
    };
    for (const Row& row : rows)
        for (int side = 0; side < 2; ++side) {
            SCOPED_TRACE(testing::Message() << row.id << " " << row.tamper_name << " side " << side);
            EXPECT_EQ(CallLeavingPhase2(row.id, side, row.tamper), row.call);
        }
}

// With the target slid to x 380, wave 0 (from x 212 at 46 a move, frame 0 = call 18) is within 32 of it
// on its 3rd move (frame 2, call 20), which sends wave 1 in that same call (it is stepped after wave 0)
// instead of on frame 10; wave 2 keeps its frame 20 (call 38).
TEST_F(Fire116To120, AStrikingWaveSendsTheNextOneAtOnce) {
    Doll(1).slide_x = 400.0f;
    const EffectTrace trace = RunEffect(117, 0);
    std::vector<int> launches;
    for (std::size_t n = 0; n < trace.calls.size(); ++n)
        for (int id : trace.calls[n].sounds)
            if (id == 92) launches.push_back(static_cast<int>(n) + 1);
    EXPECT_EQ(launches, (std::vector<int>{18, 20, 38}));
    EXPECT_EQ(trace.calls[19].target_pose, 2);
}

// Each orb covers its distance to (480, 490 - 54k) in 20 equal steps, frames 0-19, however far the user
// stands; from frame 20 on it moves 16 a call along x only.
TEST_F(Fire116To120, OrbsMeetTheColumnOnFrameNineteenFromAnyDistance) {
    SkillGrWork& w = skill_gr_work;
    for (const float slide : {0.0f, 150.0f}) {
        SCOPED_TRACE(slide);
        Doll(0).slide_x = slide;
        ResetSkillGrWork();
        while (w.phase < 2) SkillFx118Update(0);
        for (int f = 0; f <= 20; ++f) {
            SkillFx118Update(0);
            for (int k = 0; k < 7; ++k) {
                const float ex = 480.0f + (f == 20 ? 16.0f : 0.0f), ey = 490.0f - 54.0f * k;
                const float gap = std::hypot(w.pos[k].x - ex, w.pos[k].y - ey);
                if (f >= 19) {
                    EXPECT_LT(gap, 1e-3f) << "frame " << f << " orb " << k;
                }
                if (f == 18) {
                    EXPECT_GT(gap, 1.0f) << "orb " << k;
                }
            }
        }
    }
}

// 120's flames start at angles 0 and -dir pi. On the first orbit call (19) flame 0 stands at angle 0 and
// keeps its front layer; flame 1 at -pi (side 0) goes behind, at +pi (side 1) stays in front. Turned by
// pi/20 against the facing, on call 20 flame 0 is behind on side 0 (-pi/20) and in front on side 1
// (+pi/20), and flame 1 has crossed the far end: in front on side 0 (-pi - pi/20 wraps to pi - pi/20),
// behind on side 1 (pi + pi/20 wraps to -pi + pi/20).
TEST_F(Fire116To120, CirclingFlamesChangeLayerBySignAndTurnWithTheSide) {
    struct Row {
        int side, call, front, back;
    };
    const Row rows[] = {{0, 19, 1, 1}, {0, 20, 1, 1}, {1, 19, 2, 0}, {1, 20, 1, 1}};
    for (int side = 0; side < 2; ++side) {
        const EffectTrace trace = RunEffect(120, side);
        for (const Row& row : rows) {
            if (row.side != side) continue;
            SCOPED_TRACE(testing::Message() << "side " << side << " call " << row.call);
            EXPECT_EQ(CountHinotama(trace.calls[row.call - 1].front), row.front);
            EXPECT_EQ(CountHinotama(trace.calls[row.call - 1].back), row.back);
        }
    }
}

}  // namespace
