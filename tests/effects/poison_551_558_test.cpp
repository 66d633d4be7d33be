// The poison effects 551-558: registry rows and shared layers, the drop's missing first mote, its motes,
// columns, splash, landing and late end, the ball's bounce, the early end once every shot has faded,
// one hit sound for many drops, the mirrored slashes and the puffs' orbit and layers.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "effects/core/fx_javelin.h"
#include "effects/core/fx_screen_tint.h"
#include "effects/core/fx_sprite_draws.h"
#include "effects/dark/dark_516_525.h"
#include "effects/poison/poison_551_558.h"
#include "kit/kit.h"
#include "tests/effects/fx_member_checks.h"
#include "tests/effects/placed_effect_test.h"
#include "tests/effects/registry_expect.h"

namespace {

class Poison1 : public PlacedEffectTest {};

TEST_F(Poison1, RegistryRowsAndSharedLayers) {
    ExpectEntries({
        {551, SkillFx551Update, SkillFx551DrawBack, SkillFx551DrawFront, nullptr, nullptr},
        {552, SkillFx552Update, nullptr, SkillFx552DrawFront, SkillFx552Load, SkillFx552Unload},
        {553, SkillFx553Update, nullptr, FxJavelinDrawFront553, SkillFx553Load, SkillFx553Unload},
        {554, SkillFx554Update, FxScreenTintDrawBack554, SkillFx554DrawFront, nullptr, nullptr},
        {555, SkillFx555Update, nullptr, SkillFx555DrawFront, nullptr, nullptr},
        {556, SkillFx556Update, nullptr, SkillFx556DrawFront, nullptr, nullptr},
        {557, SkillFx557Update, SkillFx516DrawBack, SkillFx557DrawFront, nullptr, nullptr},
        {558, SkillFx558Update, SkillFx558DrawBack, SkillFx558DrawFront, nullptr, nullptr},
    });
    ExpectJavelinDrawMembers({{FxJavelinDrawFront553, "mgc6[11]", "yadan[11]", 18, "own:dokuya", true}});
    ExpectSpriteRowMembers({
        {SkillFx557DrawFront, "tyuudama", 11, 8, FxTest::kFloat, FxGate::kNone, false, false, 18, FxCellOffset::kNone},
        {SkillFx558DrawFront, "kemuridan", 0, 8, FxTest::kAlpha, FxGate::kWorkBIs0, false, false, 18, FxCellOffset::kNone},
    });
}

// 553's arrows are the plain javelin volley with impact sound 45: call for call the same results,
// sounds and poses as the template's member with that sound.
TEST_F(Poison1, ArrowsPlayTheJavelinVolleyWithSound45) {
    PlaceFacing(0);
    constexpr int kProbeId = 900;
    SkillGrUpdateTable[kProbeId] = FxJavelinUpdate155;
    const EffectTrace arrows = RunEffect(553, 0);
    Doll(0).pose = Doll(1).pose = 0;
    const EffectTrace model = RunEffect(kProbeId, 0);
    ASSERT_EQ(arrows.calls.size(), model.calls.size());
    bool heard45 = false;
    for (std::size_t n = 0; n < arrows.calls.size(); ++n) {
        SCOPED_TRACE(testing::Message() << "call " << n + 1);
        EXPECT_EQ(arrows.calls[n].result, model.calls[n].result);
        EXPECT_EQ(arrows.calls[n].sounds, model.calls[n].sounds);
        EXPECT_EQ(arrows.calls[n].target_pose, model.calls[n].target_pose);
        for (int se : arrows.calls[n].sounds) heard45 = heard45 || se == 45;
    }
    EXPECT_TRUE(heard45);
}

// ---- 551 ----

constexpr int kMote = 64;

// The first mote has no angle (2 pi / 0): it is never placed, never gains alpha and never drawn, and
// nothing drawn is non-finite; fifteen motes are drawn each frame.
TEST_F(Poison1, DropsFirstMoteNeverShows) {
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        PlaceFacing(side);
        const EffectTrace trace = RunEffect(551, side);
        ASSERT_FALSE(trace.capped);
        for (const EffectCall& call : trace.calls) {
            int motes = 0;
            for (const auto* layer : {&call.back, &call.front})
                for (const KitDrawRecord& r : *layer) {
                    EXPECT_FALSE(HasNonFiniteValue(r));
                    if (ImageOf(r) == "tyuudama[11]") ++motes;
                }
            if (call.drawn) { EXPECT_EQ(motes, 15); }
        }
        EXPECT_EQ(skill_gr_work.pos[kMote].x, 0.0f);
        EXPECT_EQ(skill_gr_work.pos[kMote].y, 0.0f);
        EXPECT_EQ(skill_gr_work.alpha[kMote], 0.0f);
    }
}

// Mote k starts 64 t from c = T - (0, 32 t) at the angle 2 pi / k and reaches c after 32 moves. With
// every start value 1 (random 0), the moves run from phase-2 count 2 to 33.
TEST_F(Poison1, MotesStartOnTheCircleAndReachTheCentreAfter32Moves) {
    SetDollSizes(1, 2);
    PlaceFacing(0);
    KitTestQueueRandom(std::vector<int>(16, 0));
    Start();
    Step(551, 0);
    const float t = 2.0f;
    const Vec2 c{720.0f, 400.0f - 32.0f * t};
    for (int k = 1; k < 16; ++k) {
        SCOPED_TRACE(k);
        const double a = 2.0 * 3.14159265358979 / k;
        EXPECT_NEAR(skill_gr_work.pos[kMote + k].x, c.x + 64.0 * t * std::cos(a), 1e-3);
        EXPECT_NEAR(skill_gr_work.pos[kMote + k].y, c.y + 64.0 * t * std::sin(a), 1e-3);
    }
    // k = 1 right of c, 2 left, 4 straight below.
    EXPECT_GT(skill_gr_work.pos[kMote + 1].x, c.x);
    EXPECT_LT(skill_gr_work.pos[kMote + 2].x, c.x);
    EXPECT_NEAR(skill_gr_work.pos[kMote + 4].x, c.x, 1e-3);
    StepUntilPhase(551, 0, 2);
    for (int n = 1; n <= 32; ++n) Step(551, 0);  // 31 moves
    for (int k = 1; k < 16; ++k) {
        const Vec2 p = skill_gr_work.pos[kMote + k];
        EXPECT_NEAR(std::hypot(p.x - c.x, p.y - c.y), 2.0f * t, 1e-2) << k;
    }
    Step(551, 0);  // n = 33: the 32nd move
    for (int k = 1; k < 16; ++k) {
        const Vec2 p = skill_gr_work.pos[kMote + k];
        EXPECT_NEAR(std::hypot(p.x - c.x, p.y - c.y), 0.0, 1e-2) << k;
    }
}

// Columns rise in pairs from the middle: column i reaches full height 2 |i - 18| calls after column 18
// (delay below the counter, then 33 steps of 1/32 to pass 1), each setting the target's pose 2 then; the
// splash shows cell 1 for 3 calls and cells 2-8 for 4 calls each; the drop lands at 490 - 14 t.
TEST_F(Poison1, ColumnsRiseFromTheMiddleAndTheSplashAnimates) {
    SetDollSizes(2, 1);  // the target (side 0) of size 2
    PlaceFacing(1);
    Start();
    StepUntilPhase(551, 1, 2);
    std::map<int, int> full_at;
    std::map<int, int> splash_cells;
    float lowest = 0.0f;
    for (int call = 0; skill_gr_work.phase == 2; ++call) {
        Doll(0).pose = 0;
        std::vector<bool> was_full(33);
        for (int i = 3; i < 33; ++i) was_full[i] = skill_gr_work.work_d[i] != 0.0f;
        Step(551, 1);
        lowest = std::max(lowest, skill_gr_work.pos[0].y);
        bool rose = false;
        for (int i = 3; i < 33; ++i)
            if (!was_full[i] && skill_gr_work.work_d[i] != 0.0f) {
                full_at[i] = call;
                rose = true;
                EXPECT_EQ(skill_gr_work.scale[i], 1.0f);
            }
        if (rose) { EXPECT_EQ(Doll(0).pose, 2) << call; }
        const LayerDraw front = DrawLayer(SkillFx551DrawFront, 1);
        for (const KitDrawRecord& r : front.draws)
            for (int cell = 1; cell <= 8; ++cell)
                if (ImageOf(r) == SheetCell("doku", cell)) ++splash_cells[cell];
    }
    ASSERT_EQ(full_at.size(), 30u);
    for (int i = 3; i < 33; ++i) EXPECT_EQ(full_at[i] - full_at[18], 2 * std::abs(i - 18)) << i;
    EXPECT_EQ(splash_cells[1], 3);
    for (int cell = 2; cell <= 8; ++cell) EXPECT_EQ(splash_cells[cell], 4) << cell;
    EXPECT_EQ(lowest, 490.0f - 14.0f * 2.0f);
}

// A target high above the screen: the drop falls so long that phase 2's 239 calls end in the splash;
// phase 3 still fades the purple overlay, the puddle and the circle to 0 before the effect ends.
TEST_F(Poison1, DropThatLandsLateStillFadesEverything) {
    PlaceFacing(0);
    PlaceCentre(1, 720.0f, -9000.0f);
    Start();
    StepUntilPhase(551, 0, 3, 400);
    EXPECT_GT(Doll(1).flash1_opacity, 0.0f);
    EXPECT_GT(skill_gr_work.scale[1], 0.0f);
    EXPECT_LT(skill_gr_work.work_c[2], 8.0f);
    const int closing = StepUntilPhase(551, 0, 4);
    EXPECT_GT(closing, 1);
    EXPECT_EQ(Doll(1).flash1_opacity, 0.0f);
    EXPECT_EQ(skill_gr_work.scale[1], 0.0f);
    EXPECT_EQ(skill_gr_work.scale[1000], 0.0f);
    EXPECT_EQ(Doll(0).pose, 0);
}

// ---- 552 ----

// The target moved away after the throw: the ball misses, reaches the ground and bounces with 0.8 of
// its falling speed; no bubble grows before a hit.
TEST_F(Poison1, MissingBallBouncesAndRaisesNoBubbles) {
    PlaceFacing(0);
    Start();
    StepUntilPhase(552, 0, 2);
    PlaceCentre(1, 720.0f, -500.0f);
    int bounces = 0;
    while (skill_gr_work.phase == 2) {
        const float vy = skill_gr_work.vel[100].y;
        Step(552, 0);
        if (skill_gr_work.pos[100].y == 490.0f && skill_gr_work.vel[100].y < 0.0f) {
            EXPECT_FLOAT_EQ(skill_gr_work.vel[100].y, -0.8f * (vy + 1.0f));
            ++bounces;
        }
        for (int k = 0; k < 16; ++k) EXPECT_EQ(skill_gr_work.scale[k], 0.0f);
        EXPECT_EQ(Heard(110), 0);
    }
    EXPECT_GT(bounces, 0);
}

// ---- 554, 555 ----

// Once every shot or drop has faded, phase 2 ends on the next call instead of at count 180; 555's drops,
// scripted onto one path, all hit in one call with one request of SE 68.
TEST_F(Poison1, VolleysEndTheCallAfterEveryShotFaded) {
    for (int id : {554, 555}) {
        SCOPED_TRACE(id);
        PlaceFacing(0);
        PlaceCentre(1, 400.0f, 400.0f);  // 554's last shot hits 3 moves after its launch on count 155
        Start();
        KitTestQueueRandom(std::vector<int>(200, 10));
        StepUntilPhase(id, 0, 2);
        int calls = 0, hit_calls = 0;
        bool all_faded = false;
        while (!all_faded) {
            Step(id, 0);
            ++calls;
            if (Heard(68) > 0) ++hit_calls;
            EXPECT_LE(Heard(68), 1);
            all_faded = true;
            for (int k = 0; k < (id == 554 ? 32 : 16); ++k) all_faded = all_faded && skill_gr_work.alpha[k] == 0.0f;
        }
        EXPECT_LT(calls, 180);
        EXPECT_EQ(skill_gr_work.phase, 2);
        Step(id, 0);
        EXPECT_EQ(skill_gr_work.phase, 3);
        if (id == 555) { EXPECT_EQ(hit_calls, 1); }
        StepUntilPhase(id, 0, 4);
        Doll(1).pose = 0;
    }
}

// ---- 556 ----

// Side 1 mirrors the slash columns about the target and draws the claw mark flipped.
TEST_F(Poison1, SlashesMirrorAboutTheTargetOnSide1) {
    float offsets[2][12];
    bool flipped[2] = {};
    for (int side = 0; side < 2; ++side) {
        PlaceFacing(side);
        Start();
        Step(556, side);
        const float tx = DollSpriteCentre(Doll(1 - side)).x;
        for (int i = 0; i < 12; ++i) offsets[side][i] = skill_gr_work.pos[i].x - tx;
        StepUntilPhase(556, side, 3);
        Step(556, side);
        const LayerDraw front = DrawLayer(SkillFx556DrawFront, side);
        for (const KitDrawRecord& r : front.draws)
            if (ImageOf(r) == "kizuato[0]") flipped[side] = r.flip;
        StepUntilPhase(556, side, 4);
    }
    for (int i = 0; i < 12; ++i) EXPECT_EQ(offsets[1][i], -offsets[0][i]) << i;
    EXPECT_EQ(offsets[0][0], -80.0f);
    EXPECT_EQ(offsets[0][1], -64.0f);
    EXPECT_FALSE(flipped[0]);
    EXPECT_TRUE(flipped[1]);
}

// ---- 558 ----

// The puffs start left of the target with the angle falling on side 0 and right of it with the angle
// rising on side 1; every visible puff is drawn in exactly one of the two layers.
TEST_F(Poison1, PuffsCircleOneWayPerSideInOneLayer) {
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        PlaceFacing(side);
        Start();
        Step(558, side);
        const float tx = DollSpriteCentre(Doll(1 - side)).x;
        if (side == 0) { EXPECT_LT(skill_gr_work.pos[0].x, tx); }
        if (side == 1) { EXPECT_GT(skill_gr_work.pos[0].x, tx); }
        StepUntilPhase(558, side, 2);
        Step(558, side);
        const float a0 = skill_gr_work.work_a[0];
        Step(558, side);
        const float a1 = skill_gr_work.work_a[0];
        if (side == 0) { EXPECT_LT(a1, a0); }
        if (side == 1) { EXPECT_GT(a1, a0); }
        while (skill_gr_work.phase == 2) {
            Step(558, side);
            int visible = 0;
            for (int k = 0; k < 8; ++k) visible += TruncOpacity(skill_gr_work.alpha[k]) > 0 ? 1 : 0;
            int drawn = 0;
            for (SkillGrDrawFn layer : {SkillFx558DrawBack, SkillFx558DrawFront})
                for (const KitDrawRecord& r : DrawLayer(layer, side).draws)
                    if (ImageOf(r) == "kemuridan[0]" || ImageOf(r) == "kemuridan[1]") ++drawn;
            EXPECT_EQ(drawn, visible);
        }
        StepUntilPhase(558, side, 4);
    }
}

// None of 551-558 puts the target's pose back: a hit target is still in pose 2 at the end.
TEST_F(Poison1, TargetStaysHit) {
    for (int id = 551; id <= 558; ++id) {
        SCOPED_TRACE(id);
        Doll(0).pose = Doll(1).pose = 0;
        PlaceFacing(0);
        RunEffect(id, 0);
        EXPECT_EQ(Doll(1).pose, 2);
    }
}

}  // namespace
