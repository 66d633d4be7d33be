// The effect framework: the entry points, the driving protocol as the skill-use step and the drain run
// it, the doll hit test, the slot opacity tests, the magic circle and the screen tint.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "app/scenes.h"
#include "app/sound.h"
#include "effects/core/effect_dolls.h"
#include "effects/core/effect_draw.h"
#include "effects/core/battle_placement.h"
#include "effects/core/skill_gr.h"
#include "effects/core/skill_gr_registry.h"
#include "effects/core/skill_gr_sheets.h"
#include "kit/kit.h"
#include "tests/effects/effect_fixture.h"

namespace {

// Fixture effects: they count their calls and draws.
int fixture_calls = 0;
// Shared with CountFrontDraw; counts every front draw of the run, while fixture_front_frames keeps
// which call each one followed.
int fixture_front_draws = 0;
std::vector<int> fixture_front_frames;  // the call count each front draw saw
// -1 means no fixture update has run since SetUp; the handlers overwrite it with the side they are
// given.
int fixture_side = -1;

// Pre-increment makes calls 1-9 return 1 and the 10th return 0, so a run through this handler
// always takes exactly ten update calls.
int EndsOnCallTen(int side) {
    fixture_side = side;
    return ++fixture_calls < 10 ? 1 : 0;
}
// Never ends: any non-zero result must come back from UpdateSkillGrEffect unchanged, which is why
// the tests expect 7.
int ReturnsSeven(int side) {
    fixture_side = side;
    ++fixture_calls;
    return 7;
}
// Records the update count at draw time, so a test can tell which update's state each draw
// followed.
void CountFrontDraw(int) {
    ++fixture_front_draws;
    fixture_front_frames.push_back(fixture_calls);
}

class Framework : public EffectTest {
  protected:
    // Registering no groups leaves the tables for each test to fill with the fixture handlers; the
    // counters are globals, so they are cleared here or they would carry over from the previous
    // test.
    void SetUp() override {
        EffectTest::SetUp();
        ASSERT_TRUE(RegisterSkillGrGroups({}, nullptr));
        fixture_calls = 0;
        fixture_front_draws = 0;
        fixture_front_frames.clear();
        fixture_side = -1;
    }
    void TearDown() override {
        EffectTest::TearDown();
    }
};

// Every table entry returns 7, so a 0 result together with fixture_calls still 0 shows that ids 0,
// 1024 and 65535 never reach a handler. Ids 5 and 1023, the top of the range, do reach one and set
// the current skill and side.
TEST_F(Framework, IdsOutsideOneTo1023PlayNothingAndClearTheCurrentSkill) {
    for (int id = 0; id < kSkillGrIds; ++id) SkillGrUpdateTable[id] = ReturnsSeven;
    for (int id : {0, 1024, 65535}) {
        skill_gr_work.current_skill = 9;
        skill_gr_work.current_side = 1;
        EXPECT_EQ(UpdateSkillGrEffect(static_cast<std::uint16_t>(id), 1), 0) << id;
        EXPECT_EQ(skill_gr_work.current_skill, 0) << id;
        EXPECT_EQ(skill_gr_work.current_side, 0) << id;
    }
    EXPECT_EQ(fixture_calls, 0);
    SkillGrUpdateTable[5] = ReturnsSeven;
    EXPECT_EQ(UpdateSkillGrEffect(5, 1), 7);
    EXPECT_EQ(skill_gr_work.current_skill, 5);
    EXPECT_EQ(skill_gr_work.current_side, 1);
    EXPECT_EQ(fixture_side, 1);
    EXPECT_EQ(UpdateSkillGrEffect(1023, 0), 7);
    EXPECT_EQ(skill_gr_work.current_skill, 1023);
}

// The slots are filled with non-zero values so that each reset field is seen to change. scale
// comes back as 1 rather than 0; phase goes to 0, but frame, current_skill and current_side keep
// their values.
TEST_F(Framework, ResetClearsEverySlotButKeepsFrameAndTheCurrentSkill) {
    SkillGrWork& w = skill_gr_work;
    for (int i = 0; i < kSkillGrSlots; ++i) {
        w.pos[i] = {1.5f, 2.5f};
        w.vel[i] = {3, 4};
        w.aux[i] = {5, 6};
        w.scale[i] = 7;
        w.angle[i] = w.alpha[i] = w.work_a[i] = w.work_b[i] = w.work_c[i] = 8;
        w.work_d[i] = w.work_e[i] = w.work_f[i] = 9;
    }
    w.phase = 3;
    w.frame = 77;
    w.current_skill = 42;
    w.current_side = 1;
    ResetSkillGrWork();
    for (int i = 0; i < kSkillGrSlots; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(w.scale[i], 1.0f);
        const float rest[] = {w.pos[i].x, w.pos[i].y, w.vel[i].x, w.vel[i].y, w.aux[i].x, w.aux[i].y,
                              w.angle[i], w.alpha[i], w.work_a[i], w.work_b[i], w.work_c[i], w.work_d[i],
                              w.work_e[i], w.work_f[i]};
        for (float v : rest) ASSERT_EQ(v, 0.0f);
    }
    EXPECT_EQ(w.phase, 0);
    EXPECT_EQ(w.frame, 77);
    EXPECT_EQ(w.current_skill, 42);
    EXPECT_EQ(w.current_side, 1);
}

// The 10th call returns 0 and clears current_skill, and no front draw follows it, so the recorded
// frames stop at 9.
TEST_F(Framework, TheFinishingCallsStateIsNeverDrawn) {
    SkillGrUpdateTable[5] = EndsOnCallTen;
    SkillGrDrawFrontTable[5] = CountFrontDraw;
    EffectTrace trace = RunEffect(5, 0);
    ASSERT_EQ(trace.update_calls, 10);
    for (int call = 0; call < 9; ++call) EXPECT_EQ(trace.calls[call].result, 1) << call + 1;
    EXPECT_EQ(trace.calls[9].result, 0);
    EXPECT_EQ(fixture_front_frames, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(skill_gr_work.current_skill, 0);
}

// The drain keeps current_skill and current_side after its update returns 0. Ten calls are each
// drawn, plus drawn_after = 5 more frames, giving 15 draws.
TEST_F(Framework, TheDrainKeepsItsSkillAndIsDrawnAfterItEnds) {
    SkillGrUpdateTable[kDrainSkillGr] = EndsOnCallTen;
    SkillGrDrawFrontTable[kDrainSkillGr] = CountFrontDraw;
    EffectRunOptions drain;
    drain.drain = true;
    drain.drawn_after = 5;
    EffectTrace trace = RunEffect(kDrainSkillGr, 1, drain);
    EXPECT_EQ(trace.update_calls, 10);
    EXPECT_EQ(skill_gr_work.current_skill, kDrainSkillGr);
    EXPECT_EQ(skill_gr_work.current_side, 1);
    // Calls 1-10 are all drawn (no clearing call), then the 5 frames after.
    EXPECT_EQ(fixture_front_draws, 15);
}

// With present_every = 2, all 10 updates run but only the odd calls are drawn: 1, 3, 5, 7, 9.
TEST_F(Framework, HalfDrawingUpdatesEveryFrameAndDrawsOnlyPresentedOnes) {
    SkillGrUpdateTable[5] = EndsOnCallTen;
    SkillGrDrawFrontTable[5] = CountFrontDraw;
    EffectRunOptions half;
    half.present_every = 2;
    EffectTrace trace = RunEffect(5, 0, half);
    EXPECT_EQ(trace.update_calls, 10);
    EXPECT_EQ(fixture_front_frames, (std::vector<int>{1, 3, 5, 7, 9}));
}

// ---- The doll hit test ----

TEST_F(Framework, IsNearDollCountsTheBoundaryAndScalesWithSize) {
    // SetDollSizes sets doll 0 first, so the radius under test is 32 x size, and the boundary
    // counts as inside. At size 2, x + 64 hits and x + 64.5 misses.
    for (int size = 1; size <= 3; ++size) {
        SCOPED_TRACE(size);
        SetDollSizes(size, 1);
        const BattleDoll& doll = Doll(0);
        const Vec2 c = DollSpriteCentre(doll);
        const float r = 32.0f * size;
        EXPECT_TRUE(IsNearDoll(doll, c.x + r, c.y, 0));
        EXPECT_TRUE(IsNearDoll(doll, c.x, c.y - r, 0));
        EXPECT_FALSE(IsNearDoll(doll, c.x + r + 0.5f, c.y, 0));
        // extra 100 - 32 x size gives 100 px whatever the size.
        EXPECT_TRUE(IsNearDoll(doll, c.x, c.y + 100, 100.0 - 32.0 * size));
        EXPECT_FALSE(IsNearDoll(doll, c.x, c.y + 101, 100.0 - 32.0 * size));
    }
    SetDollSizes(2, 1);
    const Vec2 c = DollSpriteCentre(Doll(0));
    EXPECT_TRUE(IsNearDoll(Doll(0), c.x + 64, c.y, 0)) << "radius 64 for size 2";
    EXPECT_FALSE(IsNearDoll(Doll(0), c.x + 65, c.y, 0));
}

// A NaN in x, y or the extra margin makes every comparison false, so the doll is never hit.
TEST_F(Framework, IsNearDollRefusesNaNReadsSpecies0ForBigIdsAndIgnoresFainting) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Vec2 c = DollSpriteCentre(Doll(0));
    EXPECT_FALSE(IsNearDoll(Doll(0), nan, c.y, 0));
    EXPECT_FALSE(IsNearDoll(Doll(0), c.x, nan, 0));
    EXPECT_FALSE(IsNearDoll(Doll(0), c.x, c.y, std::nan("")));

    // Species 600 reads species 0's size.
    const int size0 = GetSpeciesTable()[0].forms[0].sprite_size;
    // Species 600 is out of the table and falls back to species 0's sprite size, so the radius is
    // 32 x size0.
    Doll(0).species = Doll(0).display_species = 600;
    const Vec2 c600 = DollSpriteCentre(Doll(0));
    EXPECT_TRUE(IsNearDoll(Doll(0), c600.x + 32.0f * size0, c600.y, 0));
    EXPECT_FALSE(IsNearDoll(Doll(0), c600.x + 32.0f * size0 + 1, c600.y, 0));

    SetDollSizes(1, 1);
    // in_play 0 and out 1 do not change the result; only the position and size decide a hit.
    Doll(1).in_play = 0;
    Doll(1).out = 1;
    const Vec2 t = DollSpriteCentre(Doll(1));
    EXPECT_TRUE(IsNearDoll(Doll(1), t.x, t.y, 0)) << "a fainted doll still counts";
}

// Side 1 makes doll 1 the user, doll 0 the target and dir -1. SetDollSizes(3, 2) gives doll 0 size
// 3 and doll 1 size 2, so su() is 2 and st() is 3.
TEST_F(Framework, EffectDollsFollowTheSlides) {
    EffectDolls dolls(1);
    EXPECT_EQ(dolls.user, &Doll(1));
    EXPECT_EQ(dolls.target, &Doll(0));
    EXPECT_EQ(dolls.dir, -1.0f);
    const float before = dolls.U().x;
    Doll(1).slide_x = 10;
    EXPECT_EQ(dolls.U().x, before - 10) << "side 1 slides towards the foe, to the left";
    SetDollSizes(3, 2);
    EXPECT_EQ(dolls.su(), 2.0f);
    EXPECT_EQ(dolls.st(), 3.0f);
}

// A latch requests each id at most once, so the second 68 adds nothing; a new latch can request 68
// again. The queue holds 68, 71, 68.
TEST_F(Framework, SoundLatchRequestsAnIdOncePerCall) {
    se_queue = SeRequestQueue{};
    SeOncePerCall latch;
    latch.Play(68);
    latch.Play(68);
    latch.Play(71);
    SeOncePerCall next_call;
    next_call.Play(68);
    ASSERT_EQ(se_queue.count, 3);
    EXPECT_EQ(se_queue.ids[0], 68);
    EXPECT_EQ(se_queue.ids[1], 71);
    EXPECT_EQ(se_queue.ids[2], 68);
}

// Packs two draws into one number, so 3 and 7 give 307 and show both the values and their order.
int RandomAndEnd(int) {
    fixture_calls = KitRandom(8) * 100 + KitRandom(8);
    return 0;
}

// The values 5, 99 and -3 come back as 5, 8 and 0 because each is clamped to 0..8. The next draw
// matches a fresh generator seeded with 77, so the scripted values took nothing from it.
TEST_F(Framework, ScriptedRandomValuesComeFirstThenTheGeneratorGoesOn) {
    KitSeedRandom(77);
    KitTestQueueRandom({5, 99, -3});
    EXPECT_EQ(KitRandom(8), 5);
    EXPECT_EQ(KitRandom(8), 8) << "clamped to 0..n";
    EXPECT_EQ(KitRandom(8), 0);
    KitRng fresh(77);
    EXPECT_EQ(KitRandom(1000), fresh.Random(1000)) << "scripted values draw nothing from the generator";

    SkillGrUpdateTable[5] = RandomAndEnd;
    EffectRunOptions scripted;
    scripted.random = {3, 7};
    RunEffect(5, 0, scripted);
    EXPECT_EQ(fixture_calls, 307);
}

// ---- Drawing ----

std::vector<KitDrawRecord> Take() { return KitRecorderTake(); }

// Keeps the records' order, so .at(0) is the first draw of that kind.
std::vector<KitDrawRecord> Only(const std::vector<KitDrawRecord>& records, KitOp op) {
    std::vector<KitDrawRecord> out;
    for (const KitDrawRecord& r : records)
        if (r.op == op) out.push_back(r);
    return out;
}

// With the integer test, alpha 0.9 is skipped and 1.0 is drawn with param 1, and 255.7 truncates
// to 255. The float test draws 0.5 with param 0. A negative alpha, or 0 under the float test, is
// never drawn.
TEST_F(Framework, SlotOpacityTests) {
    const int handle = SkillGrSheetCell(kSheetOodama, 1);
    ASSERT_GT(handle, 0);
    struct Case {
        float alpha;
        bool float_test;
        bool drawn;
        int param;
    } cases[] = {
        {0.9f, false, false, 0}, {1.0f, false, true, 1},   {255.7f, false, true, 255},
        {0.5f, true, true, 0},   {-1.0f, false, false, 0}, {-1.0f, true, false, 0},
        {0.0f, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "alpha " << c.alpha << (c.float_test ? " float test" : ""));
        ResetSkillGrWork();
        skill_gr_work.alpha[3] = c.alpha;
        skill_gr_work.pos[3] = {100, 50};
        KitSetBlendMode(19, 123);  // a state no slot draw sets: a blend call shows on the probe
        Take();
        if (c.float_test)
            DrawSlotRotatedFloatTest(3, handle, 18, 0.25f, 1);
        else
            DrawSlotRotated(3, handle, 18, 0.25f, 1);
        // Drawn after the slot draw, the probe shows the blend state left behind. If it still
        // shows (19, 123), the skipped slot made no blend call.
        KitDrawImage(0, 0, probe_image_, 1);
        std::vector<KitDrawRecord> records = Take();
        const KitDrawRecord probe = Only(records, KitOp::Image).at(0);
        std::vector<KitDrawRecord> draws = Only(records, KitOp::Rotated);
        ASSERT_EQ(draws.size(), c.drawn ? 1u : 0u);
        if (!c.drawn) {
            EXPECT_EQ(probe.blend_mode, 19) << "no blend call";
            EXPECT_EQ(probe.blend_param, 123);
            continue;
        }
        EXPECT_EQ(draws[0].blend_mode, 18);
        EXPECT_EQ(draws[0].blend_param, c.param);
        // The draw sits at the slot's pos (100, 50) with scale 0.25, and the final argument 1
        // shows up as flip.
        EXPECT_EQ(draws[0].args[0], 100);
        EXPECT_EQ(draws[0].args[1], 50);
        EXPECT_EQ(draws[0].args[3], 0.25f);
        EXPECT_TRUE(draws[0].flip);
        EXPECT_TRUE(draws[0].trans);
    }
}

// Inside the bracket, a plain image draw samples with mode 1. After EndEffectDraw,
// DrawStateRestored must accept the state even though blend 18, 40 was set inside.
TEST_F(Framework, BracketLeavesAlphaBlendAndNearestSampling) {
    BeginEffectDraw();
    KitSetBlendMode(18, 40);
    KitDrawImage(0, 0, probe_image_, 1);
    EXPECT_EQ(Only(Take(), KitOp::Image).at(0).sampling, 1);
    EndEffectDraw();
    KitDrawImage(0, 0, probe_image_, 1);
    const KitDrawRecord after = Only(Take(), KitOp::Image).at(0);
    EXPECT_TRUE(DrawStateRestored(after)) << after.blend_mode << " " << after.blend_param << " " << after.sampling;
}

struct Corner {
    float x, y;
};

// Uses the slot's scale as the radius and work_c as the rotation in degrees. It returns no corners
// unless exactly one quad was drawn, which makes ExpectCorners fail on size.
std::vector<Corner> CircleCorners(CircleShape shape, float rotation, float radius) {
    ResetSkillGrWork();
    skill_gr_work.pos[kSlotCircle] = {240, 180};
    skill_gr_work.scale[kSlotCircle] = radius;
    skill_gr_work.work_c[kSlotCircle] = rotation;
    Take();
    DrawMagicCircle(kSlotCircle, shape, SkillGrSheetCell(kSheetMgc6, 2), 18, 255);
    std::vector<KitDrawRecord> quads = Only(Take(), KitOp::Quad);
    std::vector<Corner> corners;
    if (quads.size() != 1) return corners;
    EXPECT_EQ(quads[0].blend_mode, 18);
    EXPECT_TRUE(quads[0].trans);
    for (int k = 0; k < 4; ++k) corners.push_back({quads[0].qx[k], quads[0].qy[k]});
    return corners;
}

void ExpectCorners(const std::vector<Corner>& got, const std::vector<Corner>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t k = 0; k < got.size(); ++k) {
        EXPECT_NEAR(got[k].x, want[k].x, 1e-3) << "corner " << k;
        EXPECT_NEAR(got[k].y, want[k].y, 1e-3) << "corner " << k;
    }
}

TEST_F(Framework, MagicCircleCorners) {
    // Corner k at angle (rotation + 90k) degrees, radius 64, offsets halved by the shape:
    // TL, TR, BR, BL of the image in that order.
    struct Case {
        CircleShape shape;
        float rotation;
        std::vector<Corner> corners;
    } cases[] = {
        {CircleShape::kStanding, 0, {{272, 180}, {240, 244}, {208, 180}, {240, 116}}},
        {CircleShape::kLying, 0, {{304, 180}, {240, 212}, {176, 180}, {240, 148}}},
        {CircleShape::kFacing, 0, {{304, 180}, {240, 244}, {176, 180}, {240, 116}}},
        {CircleShape::kStanding, 90, {{240, 244}, {208, 180}, {240, 116}, {272, 180}}},
        {CircleShape::kLying, 90, {{240, 212}, {176, 180}, {240, 148}, {304, 180}}},
        {CircleShape::kFacing, 90, {{240, 244}, {176, 180}, {240, 116}, {304, 180}}},
        {CircleShape::kStanding, 360, {{272, 180}, {240, 244}, {208, 180}, {240, 116}}},
        // A negative radius turns the same quad by 180 degrees.
        {CircleShape::kFacing, 180, {{176, 180}, {240, 116}, {304, 180}, {240, 244}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "shape " << static_cast<int>(c.shape) << " rotation " << c.rotation);
        ExpectCorners(CircleCorners(c.shape, c.rotation, 64), c.corners);
    }
    // A radius of -64 negates every offset, which matches turning the circle by 180 degrees.
    ExpectCorners(CircleCorners(CircleShape::kFacing, 0, -64), CircleCorners(CircleShape::kFacing, 180, 64));
    ExpectCorners(CircleCorners(CircleShape::kStanding, 0, -64),
                  {{208, 180}, {240, 116}, {272, 180}, {240, 244}});
    // At radius 0 all four corners meet at the centre, yet a quad is still emitted.
    EXPECT_EQ(CircleCorners(CircleShape::kFacing, 0, 0).size(), 4u) << "drawn whatever the radius";
}

// The fill always uses alpha 255 in the given colour, and the image's blend param is the strength
// truncated and clamped to 0-255: 300 gives 255, 99.9 gives 99. Strength 0 still makes both draws.
TEST_F(Framework, ScreenTintFillsAndDrawsTheScreenImageAlsoAtStrengthZero) {
    struct Case {
        float strength;
        int param;
    } cases[] = {{0, 0}, {300, 255}, {99.9f, 99}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strength);
        Take();
        DrawScreenTint(245, 140, 20, 18, c.strength);
        std::vector<KitDrawRecord> records = Take();
        std::vector<KitDrawRecord> fills = Only(records, KitOp::Fill);
        ASSERT_EQ(fills.size(), 1u);
        EXPECT_EQ(fills[0].handle, screen_work);
        EXPECT_EQ(fills[0].args[0], 245);
        EXPECT_EQ(fills[0].args[1], 140);
        EXPECT_EQ(fills[0].args[2], 20);
        EXPECT_EQ(fills[0].args[3], 255);
        std::vector<KitDrawRecord> draws = Only(records, KitOp::Image);
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_EQ(draws[0].handle, screen_work);
        EXPECT_EQ(draws[0].args[0], 0);
        EXPECT_EQ(draws[0].args[1], 0);
        EXPECT_EQ(draws[0].blend_mode, 18);
        EXPECT_EQ(draws[0].blend_param, c.param);
    }
}

}  // namespace
