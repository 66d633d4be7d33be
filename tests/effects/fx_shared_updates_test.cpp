// The shared update routines A-D by member, the small shared steps (circle, cell tick, shake, orbit,
// trailing point), the flash and the service handlers 168, 173 and 203.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/sound.h"
#include "effects/core/fx_circle_draws.h"
#include "effects/core/fx_service_handlers.h"
#include "effects/core/fx_shared_updates.h"
#include "effects/core/fx_sprite_list.h"
#include "effects/core/fx_steps.h"
#include "battle/battle_screen.h"
#include "effects/core/battle_placement.h"
#include "effects/core/skill_gr.h"
#include "tests/effects/effect_fixture.h"
#include "tests/effects/fx_member_checks.h"

namespace {

// This is the table index where Play installs the update and front draw under test, replacing
// whatever that index held.
constexpr int kId = 5;

// Returns the 1-based numbers of the calls that requested sound se. A call that requested it twice
// is listed twice.
std::vector<int> CallsWith(const EffectTrace& trace, int se) {
    std::vector<int> calls;
    for (std::size_t n = 0; n < trace.calls.size(); ++n)
        for (int id : trace.calls[n].sounds)
            if (id == se) calls.push_back(static_cast<int>(n) + 1);
    return calls;
}

// One call of an update straight on the pool, with the sounds it requested.
std::vector<int> Step(SkillGrUpdateFn update, int side, int* result = nullptr) {
    // The queue is cleared first, so the returned ids are only those this update call requested.
    se_queue = SeRequestQueue{};
    const int r = update(side);
    if (result) *result = r;
    // The sounds are read straight from the queue's first count ids, in the order they were
    // requested.
    return std::vector<int>(se_queue.ids, se_queue.ids + se_queue.count);
}

class SharedUpdates : public EffectTest {
  protected:
    EffectTrace Play(SkillGrUpdateFn update, SkillGrDrawFn front, int side) {
        // Only the update and front tables are replaced. The effect's other entries at kId are
        // left as they were.
        SkillGrUpdateTable[kId] = update;
        // A null front falls back to NoOpHandler, so a test of update timing alone still runs a
        // full effect.
        SkillGrDrawFrontTable[kId] = front ? front : static_cast<SkillGrDrawFn>(NoOpHandler);
        // Both poses start at 0, so any pose asserted later was set by the effect itself.
        Doll(0).pose = Doll(1).pose = 0;
        return RunEffect(kId, side);
    }
    // Moves a doll so its sprite centre lands on (x, y). Side 1's x offset is applied with the
    // opposite sign. Example: side 1's centre at 700 and a target of 650 gives slide_x += -1 *
    // (650 - 700) = +50.
    void PlaceCentre(int side, float x, float y) {
        const Vec2 at = DollSpriteCentre(Doll(side));
        Doll(side).slide_x += (side == 0 ? 1.0f : -1.0f) * (x - at.x);
        Doll(side).slide_y += y - at.y;
    }
    // After the set-up call on each side (symmetric dolls), every x of the routine's slots mirrors
    // through the screen's middle and every x velocity turns round.
    void ExpectMirroredSetUp(SkillGrUpdateFn update, std::initializer_list<int> slots) {
        ResetSkillGrWork();
        // The set-up call is made on side 0 first and its pool copied, because the reset before
        // side 1 clears it.
        Step(update, 0);
        const SkillGrWork left = skill_gr_work;
        ResetSkillGrWork();
        Step(update, 1);
        for (int i : slots) {
            SCOPED_TRACE(i);
            // 960 - x mirrors through the middle of a screen 960 wide; the trailing-point cases
            // below treat x 959 as the last column.
            EXPECT_FLOAT_EQ(skill_gr_work.pos[i].x, 960.0f - left.pos[i].x);
            EXPECT_FLOAT_EQ(skill_gr_work.pos[i].y, left.pos[i].y);
            EXPECT_FLOAT_EQ(skill_gr_work.vel[i].x, -left.vel[i].x);
        }
    }
};

// ---- Routine A ----

TEST_F(SharedUpdates, CircleShotsByMember) {
    struct Member {
        SkillGrUpdateFn update;
        SkillGrDrawFn front;
        // The distance one shot covers per call.
        float speed;
    } members[] = {{SkillFx159Update, SkillFx159DrawFront, 16},
                   {SkillFx208Update, SkillFx208DrawFront, 12},
                   {SkillFx315Update, SkillFx315DrawFront, 24}};
    for (const Member& m : members) {
        SCOPED_TRACE(m.speed);
        ExpectMirroredSetUp(m.update, {0, 1, 2, kSlotCircle});
        for (int side : {0, 1}) {
            const EffectTrace trace = Play(m.update, m.front, side);
            // Size-1 dolls 600 apart on one line; the shots start 32 in front of the user and hit once
            // within 32 of the target: after ceil(536 / speed) moves, counting the launch frame's.
            const int moves = static_cast<int>(std::ceil(536.0f / m.speed));
            // This counts phase-2 calls. The third shot leaves on call 35, which is phase-2 call
            // 19, and hits moves - 1 calls later, because the launch call counts as a move. At
            // speed 16 that is 52.
            const int last_hit = 19 + moves - 1;
            // The launch sound 71 plays nine calls apart, starting at the first call after phase
            // 1's 16.
            EXPECT_EQ(CallsWith(trace, 71), (std::vector<int>{17, 26, 35}));
            // At speed 16 the three hit sounds (68) come on calls 50, 59 and 68.
            EXPECT_EQ(CallsWith(trace, 68), (std::vector<int>{16 + moves, 25 + moves, 34 + moves}));
            // Phase 2 ends the call after the last hit, with the first of 11 closing steps.
            EXPECT_EQ(trace.update_calls, 16 + (last_hit + 1) + 10 + 1);
            // trace.calls[15] is the 16th call, which is already phase 2.
            EXPECT_EQ(trace.calls[15].phase, 2) << "the set-up call is phase 1's first of 16";
            EXPECT_EQ(trace.calls.back().user_pose, 0);
            EXPECT_EQ(trace.calls.back().target_pose, 2);
        }
    }
}

TEST_F(SharedUpdates, AShotHittingOnItsLaunchIsNeverSeenAndEndsTheVolley) {
    const Vec2 u = DollSpriteCentre(Doll(0));
    // The shots start 32 in front of the user, so a target placed there is hit on the very call a
    // shot is launched.
    PlaceCentre(1, u.x + 32.0f, u.y);
    const EffectTrace trace = Play(SkillFx159Update, SkillFx159DrawFront, 0);
    EXPECT_EQ(CallsWith(trace, 71), (std::vector<int>{17}));
    EXPECT_EQ(CallsWith(trace, 68), (std::vector<int>{17}));
    // Quad is the circle's draw, so no shot image appears on any call.
    for (const EffectCall& call : trace.calls)
        for (const KitDrawRecord& r : call.front) EXPECT_EQ(r.op, KitOp::Quad) << "only the circle is drawn";
    // 16 + 2 + 10 + 1 = 29 calls, against 80 for a full volley at speed 16.
    EXPECT_EQ(trace.update_calls, 16 + 2 + 10 + 1) << "the next call closes; shots 1 and 2 are never shot";
}

// ---- Routine B ----

TEST_F(SharedUpdates, ClodsByMember) {
    for (SkillGrUpdateFn update : {SkillFx178Update, SkillFx269Update}) {
        ExpectMirroredSetUp(update, {0, 1, 2, kSlotCircle});
        ResetSkillGrWork();
        Doll(0).pose = Doll(1).pose = 0;
        std::vector<int> launches;
        int calls = 0, result = 1, hit_call = 0;
        std::vector<float> offsets, alphas;
        // result 1 means the update is still running. The 400-call cap turns an update that never
        // ends into a failure instead of a hang.
        while (result == 1 && calls < 400) {
            const std::vector<int> sounds = Step(update, 0, &result);
            ++calls;
            // Sound 102 is the launch sound of each clod.
            if (std::count(sounds.begin(), sounds.end(), 102)) launches.push_back(calls);
            // work_c[0] becoming 1 marks the call on which clod 0 hits. Only the first such call
            // is kept.
            if (!hit_call && skill_gr_work.work_c[0] == 1.0f) hit_call = calls;
            // The offset and alpha are recorded for 21 calls, starting with the hit call.
            if (hit_call && calls - hit_call < 21) {
                offsets.push_back(skill_gr_work.work_e[0]);
                alphas.push_back(skill_gr_work.alpha[0]);
            }
        }
        // The three clods launch 16 calls apart.
        EXPECT_EQ(launches, (std::vector<int>{17, 33, 49}));
        ASSERT_NE(hit_call, 0);
        // Counting the hit call as the first: offset 0 for 3 calls, 1-3 for 4 each, hidden from the 16th.
        const std::vector<float> expected_offsets = {0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5};
        EXPECT_EQ(offsets, expected_offsets);
        // Alpha is 0 exactly from the 16th recorded call (k = 15) onwards, and nonzero before it.
        for (std::size_t k = 0; k < alphas.size(); ++k) EXPECT_EQ(alphas[k] == 0.0f, k >= 15) << "call " << k + 1;
        EXPECT_EQ(Doll(0).pose, 0);
        EXPECT_EQ(Doll(1).pose, 2);
    }
}

TEST_F(SharedUpdates, ClodsNotYetThrownMeetTheGroundAndTheTarget) {
    // The user sunk below the ground line, the target on the clods' starting point.
    Doll(0).slide_y = 300.0f;
    const Vec2 u = DollSpriteCentre(Doll(0));
    // The target is put 32 in front of the user's centre at height 480.
    PlaceCentre(1, u.x + 32.0f, 480.0f);
    ResetSkillGrWork();
    // The 17 calls are phase 1 and the first launch call.
    for (int call = 0; call < 17; ++call) Step(SkillFx178Update, 0);
    EXPECT_EQ(skill_gr_work.pos[2].y, 490.0f) << "clod 2, launched on frame 33, already stands on the ground";
    EXPECT_EQ(skill_gr_work.work_c[1], 1.0f) << "clod 1 counts as hit before its launch";
}

// ---- Routine C ----

TEST_F(SharedUpdates, SpinningShotsByMember) {
    struct Member {
        SkillGrUpdateFn update;
        // The highest alpha shot slot 0 reaches.
        float peak;
        // launch_se is the sound on the launch call, and fade_calls is the length of the closing
        // fade.
        int launch_se, fade_calls;
    } members[] = {{SkillFx215Update, 120, 107, 60}, {SkillFx373Update, 240, 79, 90}};
    for (const Member& m : members) {
        SCOPED_TRACE(m.launch_se);
        ExpectMirroredSetUp(m.update, {0});
        for (int side : {0, 1}) {
            ResetSkillGrWork();
            Doll(0).pose = Doll(1).pose = 0;
            int calls = 0, result = 1;
            float peak = 0, lowest_angle = 0, highest_angle = 0;
            std::vector<int> launch, impact;
            while (result == 1 && calls < 400) {
                const std::vector<int> sounds = Step(m.update, side, &result);
                ++calls;
                if (std::count(sounds.begin(), sounds.end(), m.launch_se)) launch.push_back(calls);
                if (std::count(sounds.begin(), sounds.end(), 68)) impact.push_back(calls);
                peak = std::max(peak, skill_gr_work.alpha[0]);
                lowest_angle = std::min(lowest_angle, skill_gr_work.angle[0]);
                highest_angle = std::max(highest_angle, skill_gr_work.angle[0]);
            }
            // For member 215 this is 1 + 61 + 61 + 60 + 1 = 184 calls.
            EXPECT_EQ(calls, 1 + 61 + 61 + m.fade_calls + 1);
            EXPECT_EQ(peak, m.peak);
            EXPECT_EQ(launch, (std::vector<int>{62})) << "the 61st call of phase 1";
            // The impact comes exactly 61 calls after the launch, whichever side shoots.
            EXPECT_EQ(impact, (std::vector<int>{123}));
            if (side == 0) {
                // Side 0's angle stays in [0, 2π).
                EXPECT_GE(lowest_angle, 0.0f);
                EXPECT_LT(highest_angle, 2.0 * kPi) << "side 0 wraps at a full turn";
            } else {
                // Side 1's angle only decreases from 0; highest_angle, which starts at 0, stays
                // there.
                EXPECT_LT(lowest_angle, -2.0 * kPi) << "side 1 turns the other way and never wraps";
                EXPECT_EQ(highest_angle, 0.0f);
            }
            EXPECT_EQ(Doll(side).pose, 0);
            EXPECT_EQ(Doll(1 - side).pose, 2);
        }
    }
}

TEST_F(SharedUpdates, ASpinningShotOnTheUsersOwnCentreSpinsInPlace) {
    const Vec2 u = DollSpriteCentre(Doll(0));
    // The target's centre is put on the user's own centre, so the shot has no distance to fly.
    PlaceCentre(1, u.x, u.y);
    ResetSkillGrWork();
    int result = 1, calls = 0;
    while (result == 1 && calls < 400) {
        Step(SkillFx215Update, 0, &result);
        ++calls;
        // The shot never leaves the user's centre on any call, not just at the end.
        ASSERT_EQ(skill_gr_work.pos[0].x, u.x);
        ASSERT_EQ(skill_gr_work.pos[0].y, u.y);
    }
    // This is the same 184 calls as a shot flying to a distant target, so the effect's length does
    // not depend on distance.
    EXPECT_EQ(calls, 184);
}

// ---- Routine D ----

TEST_F(SharedUpdates, BladeStrikesByMember) {
    struct Member {
        SkillGrUpdateFn update;
        SkillGrDrawFn front;
        int show_se;
    } members[] = {{SkillFx307Update, FxSpriteListDrawFront307, 150}, {SkillFx309Update, FxSpriteListDrawFront309, 71}};
    for (const Member& m : members) {
        SCOPED_TRACE(m.show_se);
        ExpectMirroredSetUp(m.update, {0, 1, 2, 3});
        for (int side : {0, 1}) {
            const EffectTrace trace = Play(m.update, m.front, side);
            // 1 + 32 + 45 + 1 + 1 = 80 calls.
            EXPECT_EQ(trace.update_calls, 1 + 32 + 45 + 1 + 1);
            // The show sound comes on call 34, the first call of phase 2.
            EXPECT_EQ(CallsWith(trace, m.show_se), (std::vector<int>{34}));
            // trace.calls[31] is call 32.
            EXPECT_EQ(trace.calls[31].front.size(), 4u) << "the four blades at the end of phase 1";
            EXPECT_TRUE(trace.calls[32].front.empty()) << "hidden for one frame as phase 1 ends";
            EXPECT_EQ(trace.calls[33].front.size(), 4u);
            EXPECT_EQ(trace.calls.back().user_pose, 0);
            EXPECT_EQ(trace.calls.back().target_pose, 2);
        }
    }
}

TEST_F(SharedUpdates, BladesHitWithin100PixelsOfAnyTargetEvenHangingStill) {
    struct Case {
        int size;
        float distance;
        bool hits;
    } cases[] = {{1, 99.0f, true}, {1, 101.0f, false}, {3, 99.0f, true}, {3, 101.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "size " << c.size << " at " << c.distance);
        // Only the target's size changes; the 100-pixel hit range is the same for sizes 1 and 3.
        SetDollSizes(1, c.size);
        // The slides are zeroed so that PlaceCentre starts from the doll's base position in every
        // case.
        Doll(1).slide_x = Doll(1).slide_y = 0.0f;
        // Blade 0 hangs at (U.x - 100, U.y - 128); the target's centre straight above it.
        const Vec2 u = DollSpriteCentre(Doll(0));
        // The target's centre is put c.distance straight above blade 0.
        PlaceCentre(1, u.x - 100.0f, u.y - 128.0f - c.distance);
        ResetSkillGrWork();
        std::vector<int> sounds;
        // Only the sounds of the last call are kept, so the count below is taken on call 34 alone.
        for (int call = 0; call < 34; ++call) sounds = Step(SkillFx307Update, 0);
        EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 68), c.hits ? 1 : 0) << "phase 2's first call";
    }
}

// ---- Small steps ----

TEST_F(SharedUpdates, ScreenShakeJumpsAboutTheMiddleAndSettles) {
    float amplitude = 32.0f;
    // These are the y offsets expected for counters 1 to 3, starting from amplitude 32.
    const float expected[3] = {-15.9f, 15.8f, 15.7f};
    for (int counter = 1; counter <= 3; ++counter) {
        // The step returns false while the shake is still going.
        EXPECT_FALSE(StepScreenShake(&amplitude, counter));
        EXPECT_NEAR(shake_offset.y, expected[counter - 1], 1e-4) << counter;
    }
    amplitude = 0.1f;
    // With the amplitude at 0.1 the step ends the shake. It clamps the amplitude to 0 and puts
    // both offsets back to 0.
    EXPECT_TRUE(StepScreenShake(&amplitude, 6)) << "the amplitude would fall below 0";
    EXPECT_EQ(amplitude, 0.0f);
    EXPECT_EQ(shake_offset.y, 0.0f);
    EXPECT_EQ(shake_offset.x, 0.0f);
}

TEST_F(SharedUpdates, EllipseOrbitKeepsItsLayerAtZeroAndItsAngleWithinHalfATurn) {
    Vec2 point;
    for (float flag : {0.0f, 1.0f}) {
        float angle = 0.0f, layer = flag;
        // The point is placed from the angle passed in, not the stepped one: at angle 0, x = 400 +
        // 32 = 432. With the step applied first, x would be about 431.6.
        StepEllipseOrbit(&point, {400, 300}, 32, 8, &angle, &layer, kPi / 20);
        EXPECT_EQ(layer, flag) << "unchanged at exactly 0";
        EXPECT_FLOAT_EQ(point.x, 432.0f);
        EXPECT_FLOAT_EQ(point.y, 300.0f);
    }
    for (double dir : {1.0, -1.0}) {
        float angle = 3.0f, layer = 0.0f;
        // After 200 steps of π/20 in either direction, starting from 3.0, the angle must still lie
        // within [-π, π].
        for (int k = 0; k < 200; ++k) {
            StepEllipseOrbit(&point, {400, 300}, 32, 8, &angle, &layer, dir * kPi / 20);
            ASSERT_GE(angle, -kPi);
            ASSERT_LE(angle, kPi);
        }
    }
    float angle = 0.5f, layer = 1.0f;
    // A step of 0 leaves the angle as it is, so only its sign decides the layer.
    StepEllipseOrbit(&point, {0, 0}, 10, 10, &angle, &layer, 0.0);
    EXPECT_EQ(layer, 0.0f) << "below the centre: in front";
    angle = -0.5f;
    StepEllipseOrbit(&point, {0, 0}, 10, 10, &angle, &layer, 0.0);
    EXPECT_EQ(layer, 1.0f) << "above: behind";
}

// A trailing point lies 4 steps behind the slot: pos - 4 * vel. The cases put it just outside or
// just inside each edge of a 960 by 720 screen.
TEST_F(SharedUpdates, TrailingPointLeavesEachEdge) {
    struct Case {
        Vec2 pos, vel;
        bool off;
    } cases[] = {
        {{10, 300}, {4, 0}, true},     // 4 steps behind: x = -6
        {{16, 300}, {4, 0}, false},    // x = 0 is on the screen
        {{950, 300}, {-4, 0}, true},   // x = 966
        {{943, 300}, {-4, 0}, false},  // x = 959
        {{300, 10}, {0, 3}, true},     // y = -2
        {{300, 707}, {0, -3}, false},  // y = 719, the last row
        {{300, 710}, {0, -3}, true},   // y = 722
    };
    for (const Case& c : cases) {
        skill_gr_work.pos[7] = c.pos;
        skill_gr_work.vel[7] = c.vel;
        EXPECT_EQ(IsTrailingPointOffScreen(7, 4), c.off) << c.pos.x << "," << c.pos.y;
    }
}

TEST_F(SharedUpdates, CellTickWrapsOrStops) {
    float tick = 0, cell = 0;
    std::vector<float> cells;
    int ends = 0;
    for (int k = 0; k < 12; ++k) {
        // The arguments are 2 ticks per cell and 3 cells, with wrapping on. The step returns true
        // on the call where the cell wraps back to 0.
        ends += StepCellTick(&tick, &cell, 2, 3, true);
        cells.push_back(cell);
    }
    // Each cell lasts two calls, and the first call already reads 0. The wrap to 0 comes on calls
    // 6 and 12, which gives 2 ends.
    EXPECT_EQ(cells, (std::vector<float>{0, 1, 1, 2, 2, 0, 0, 1, 1, 2, 2, 0}));
    EXPECT_EQ(ends, 2);
    tick = cell = 0;
    int k = 0;
    while (!StepCellTick(&tick, &cell, 4, 4, false)) ++k;
    EXPECT_EQ(k + 1, 16) << "four cells of four ticks";
    // The cell stops at 4, one past the last of the four cells (0 to 3).
    EXPECT_EQ(cell, 4.0f);
}

// ---- The flash and the service handlers ----

TEST_F(SharedUpdates, FlashStageLastsFortySevenCalls) {
    ResetSkillGrWork();
    std::vector<float> alphas;
    int se88 = 0, calls = 0;
    bool ended = false;
    // The 100-call cap turns a flash that never ends into a failure instead of a hang.
    while (!ended && calls < 100) {
        se_queue = SeRequestQueue{};
        ended = StepFlash();
        ++calls;
        for (int i = 0; i < se_queue.count; ++i) se88 += se_queue.ids[i] == 88;
        alphas.push_back(skill_gr_work.alpha[0]);
    }
    EXPECT_EQ(calls, 47);
    EXPECT_EQ(se88, 1);
    for (int k = 0; k < 47; ++k) {
        // Alpha is 255 for the first 12 calls, then drops 24 a call, clamped at 0. Call 13 gives
        // 231, and call 23 would give 255 - 24 * 11 = -9, clamped to 0.
        const float expected = k < 12 ? 255.0f : std::max(0.0f, 255.0f - 24.0f * static_cast<float>(k - 11));
        EXPECT_EQ(alphas[static_cast<std::size_t>(k)], expected) << "call " << k + 1;
    }
}

TEST_F(SharedUpdates, FlashDrawOf168) {
    struct Case {
        float count, alpha;
        std::string cell;  // "" for nothing drawn
        // The expected blend parameter, which is the alpha truncated: 99.5 gives 99.
        int param;
    } cases[] = {{0, 0, "bale[3]", 0},     {4, 255, "bale[4]", 255}, {8, 0, "bale[5]", 0},
                 {11, 99.5f, "bale[5]", 99}, {12, 0, "", 0},        {12, 255, "bale[5]", 255}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " " << c.alpha);
        ResetSkillGrWork();
        skill_gr_work.pos[0] = {300, 400};
        skill_gr_work.scale[0] = 2;
        skill_gr_work.work_b[0] = c.count;
        skill_gr_work.alpha[0] = c.alpha;
        for (int side : {0, 1}) {
            const LayerDraw layer = DrawLayer(SkillFx168DrawFront, side);
            // The probe draw after the handler must find the draw state restored, whether the
            // handler drew anything or not.
            EXPECT_TRUE(DrawStateRestored(layer.after));
            if (c.cell.empty()) {
                EXPECT_TRUE(layer.draws.empty());
                continue;
            }
            ASSERT_EQ(layer.draws.size(), 1u);
            EXPECT_EQ(ImageOf(layer.draws[0]), c.cell);
            EXPECT_EQ(layer.draws[0].blend_mode, 18);
            EXPECT_EQ(layer.draws[0].blend_param, c.param);
            EXPECT_FALSE(layer.draws[0].flip);
            EXPECT_EQ(layer.draws[0].args[3], 0.0);
        }
    }
    // Member 173's front draws nothing, and it must also leave the draw state as it found it.
    const LayerDraw nothing = DrawLayer(SkillFx173DrawFront, 0);
    EXPECT_TRUE(nothing.draws.empty());
    EXPECT_TRUE(DrawStateRestored(nothing.after));
}

TEST_F(SharedUpdates, ChargedShotOf203) {
    for (int side : {0, 1}) {
        SCOPED_TRACE(side);
        ResetSkillGrWork();
        Doll(0).pose = Doll(1).pose = 0;
        std::vector<int> se79, se89, se141;
        int calls = 0, result = 1, pose0_call = 0, phase4_call = 0;
        while (result == 1 && calls < 300) {
            const std::vector<int> sounds = Step(SkillFx203Update, side, &result);
            ++calls;
            for (int id : sounds) {
                if (id == 79) se79.push_back(calls);
                if (id == 89) se89.push_back(calls);
                if (id == 141) se141.push_back(calls);
            }
            // The first call after set-up where the user's pose is back to 0.
            if (!pose0_call && calls > 1 && Doll(side).pose == 0) pose0_call = calls;
            if (!phase4_call && skill_gr_work.phase == 4) phase4_call = calls;
        }
        // 1 + 37 + 61 + 1 + 1 = 101 calls.
        EXPECT_EQ(calls, 1 + 37 + 61 + 1 + 1);
        // Set-up, then every third round of the charge's cells (phase-1 calls 11, 23 and 35).
        EXPECT_EQ(se79, (std::vector<int>{1, 13, 25, 37}));
        EXPECT_EQ(se89, (std::vector<int>{39}));
        // The shot starts 32 in front of the user and flies 46 a call: 536 to cover, 12 moves.
        EXPECT_EQ(se141, (std::vector<int>{39 + 11}));
        // The user's pose returns to 0 on call 100, the same call on which phase 4 begins.
        EXPECT_EQ(pose0_call, 100);
        EXPECT_EQ(phase4_call, 100);
        // The value left in work_f[1] depends on the side.
        EXPECT_EQ(skill_gr_work.work_f[1], side == 0 ? 64.0f : 105.0f);
        EXPECT_EQ(Doll(1 - side).pose, 2);
    }
}

}  // namespace
