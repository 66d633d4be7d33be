// The eruption, the charged shot, the lock-on beam, the burning rain and the giant ball: their
// registration, the eruption's shake, stones and columns, the shot's miss, fade and nearest draws, the
// beam's timed hit and black wash, the balls' bounces and the sparks' start frames.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "battle/battle_screen.h"
#include "effects/basic/skill_fx_1_16.h"
#include "effects/core/battle_placement.h"
#include "effects/core/fx_screen_tint.h"
#include "effects/core/skill_gr.h"
#include "kit/gfx.h"
#include "kit/test.h"
#include "tests/effects/effect_fixture.h"
#include "tests/effects/fx_member_checks.h"
#include "tests/effects/registry_expect.h"

namespace {

class Basic1To16 : public EffectTest {
  protected:
    // The draws of a layer that show `image` ("hadoudan_2[18]").
    static std::vector<KitDrawRecord> Showing(const std::vector<KitDrawRecord>& layer, const std::string& image) {
        std::vector<KitDrawRecord> out;
        for (const KitDrawRecord& r : layer)
            if (r.op != KitOp::Blend && r.op != KitOp::Target && HandleName(r.handle) == image) out.push_back(r);
        return out;
    }
};

TEST_F(Basic1To16, RegistryHoldsEachSkillsHandlers) {
    ExpectEntries({
        {1, SkillFx1Update, SkillFx1DrawBack, SkillFx1DrawFront, nullptr, nullptr},
        {11, SkillFx11Update, nullptr, SkillFx11DrawFront, SkillFx11Load, SkillFx11Unload},
        {12, SkillFx12Update, FxScreenTintDrawBack12, SkillFx12DrawFront, SkillFx12Load, SkillFx12Unload},
        {13, SkillFx13Update, nullptr, SkillFx13DrawFront, nullptr, nullptr},
        {14, SkillFx14Update, nullptr, SkillFx14DrawFront, SkillFx14Load, SkillFx14Unload},
        {15, SkillFx15Update, nullptr, SkillFx15DrawFront, nullptr, nullptr},
        {16, SkillFx16Update, nullptr, SkillFx16DrawFront, SkillFx16Load, SkillFx16Unload},
    });
}

// The eruption's stage n is call 16 + n. The amplitude falls from 32 by 0.2 a call, and the backdrop sits
// at -a/2 for n mod 4 in {0, 1} and at +a/2 for {2, 3}; still once a is 0, and at rest from phase 3 on.
TEST_F(Basic1To16, EruptionShakesTheBackdropAndLeavesItAtRest) {
    Doll(1).slide_x = 12.0f;
    Doll(1).slide_y = -6.0f;
    Doll(1).angle = 0.25f;
    EffectRunOptions options;
    options.random = std::vector<int>(48, 4);
    const EffectTrace trace = RunEffect(1, 0, options);
    ASSERT_EQ(trace.calls.size(), 212u);
    float a = 32.0f;
    for (int n = 1; n <= 179; ++n) {
        SCOPED_TRACE(n);
        a = std::max(a - 0.2f, 0.0f);
        const EffectCall& call = trace.calls[16 + n - 1];
        const float expected = (n / 2) % 2 == 1 ? a / 2 : -a / 2;
        EXPECT_NEAR(call.shake.y, expected, 1e-4);
        if (n >= 161) {
            EXPECT_EQ(call.shake.y, 0.0f);
        }
        EXPECT_EQ(call.shake.x, 0.0f);
    }
    for (std::size_t c = 195; c < trace.calls.size(); ++c) {
        EXPECT_EQ(trace.calls[c].shake.y, 0.0f) << "call " << c + 1;
        EXPECT_EQ(trace.calls[c].target_slide_x, 0.0f) << "call " << c + 1;
    }
    EXPECT_EQ(Doll(1).slide_y, 0.0f);
    EXPECT_EQ(Doll(1).angle, 0.0f);
    // Stage n = 1 (call 17) requests the eruption's sound.
    EXPECT_EQ(trace.calls[16].sounds, std::vector<int>{71});
}

// The set-up call: stone j of column k takes -34 - R(8) upward and (R(40) - 20) / 5 sideways; the
// columns lie on the ellipse of radii 128 x 64 about the target's x and the ground line, whatever the
// target's height.
TEST_F(Basic1To16, EruptionPlacesColumnsOnTheGroundEllipseAndThrowsStonesByTheDraws) {
    Doll(1).slide_x = -150.0f;  // the right doll's point moves to 930, near the edge
    Doll(1).slide_y = -200.0f;
    const float tx = 960.0f - 180.0f + 150.0f;
    ASSERT_FLOAT_EQ(DollSpriteCentre(Doll(1)).x, tx);
    std::vector<int> random;
    for (int j = 0; j < 16; ++j) random.insert(random.end(), {j % 2 == 0 ? 0 : 8, 40, 3});
    KitTestQueueRandom(random);
    ResetSkillGrWork();
    UpdateSkillGrEffect(1, 0);
    const SkillGrWork& w = skill_gr_work;
    for (int k = 0; k < 4; ++k) {
        const double angle = kPi / 8 + k * kPi / 4;
        EXPECT_NEAR(w.pos[k].x, tx + 128 * std::cos(angle), 1e-3) << k;
        EXPECT_NEAR(w.pos[k].y, 490 + 64 * std::sin(angle), 1e-3) << k;
    }
    for (int j = 4; j < 20; ++j) {
        EXPECT_EQ(w.vel[j].y, j % 2 == 0 ? -34.0f : -42.0f) << j;
        EXPECT_EQ(w.vel[j].x, 4.0f) << j;
    }
    EXPECT_EQ(w.pos[100].x, tx);
    EXPECT_EQ(w.pos[100].y, 490.0f);
}

// While the crack opens (stage calls 1-47: the cell is n / 16 below 3) the back layer draws it with
// nearest sampling, then switches to bilinear for the lying circle.
TEST_F(Basic1To16, EruptionCrackIsDrawnNearestBeforeTheCircle) {
    const EffectTrace trace = RunEffect(1, 1);
    const EffectCall& call = trace.calls[16 + 20 - 1];  // n = 20: crack cell 1
    std::vector<KitDrawRecord> draws;
    for (const KitDrawRecord& r : call.back)
        if (r.op == KitOp::Pivot || r.op == KitOp::Quad) draws.push_back(r);
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(HandleName(draws[0].handle), "jiware[1]");
    EXPECT_EQ(draws[0].sampling, 0);
    EXPECT_EQ(draws[0].blend_mode, 17);
    EXPECT_EQ(HandleName(draws[1].handle), "mgc6[1]");
    EXPECT_EQ(draws[1].sampling, 1);
    EXPECT_EQ(draws[1].blend_mode, 18);
}

// A target behind the user is never met: the flight stage runs its 90 calls (66-155) and phase 3
// follows on call 155. A met target: the shot hits on stage call 12 (call 77) and fades by 16 a call,
// drawn 239, 223, ..., 15 on calls 77-91, gone on 92, and the flight ends on call 93.
TEST_F(Basic1To16, ChargedShotMissesForNinetyCallsOrFadesAfterTheHit) {
    Doll(1).slide_x = 700.0f;  // the target's point at x 80, behind the user
    const EffectTrace miss = RunEffect(11, 0);
    ASSERT_EQ(miss.calls.size(), 157u);
    EXPECT_EQ(miss.calls[153].phase, 2);
    EXPECT_EQ(miss.calls[154].phase, 3);
    for (const EffectCall& call : miss.calls)
        for (int se : call.sounds) EXPECT_NE(se, 68);

    Doll(1).slide_x = 0.0f;
    const EffectTrace hit = RunEffect(11, 1);
    EXPECT_EQ(hit.calls[76].target_pose, 2);
    EXPECT_EQ(hit.calls[75].target_pose, 0);
    for (int c = 77; c <= 92; ++c) {
        SCOPED_TRACE(c);
        const int frame = c - 65;
        const std::string cell = "hadoudan_2[" + std::to_string(18 + (frame / 4) % 3) + "]";
        const std::vector<KitDrawRecord> shot = Showing(hit.calls[c - 1].front, cell);
        const int alpha = 255 - 16 * (c - 76);
        if (alpha <= 0) {
            EXPECT_TRUE(shot.empty());
            continue;
        }
        ASSERT_EQ(shot.size(), 4u);
        EXPECT_EQ(shot[0].blend_param, alpha);
        EXPECT_EQ(shot[1].blend_param, alpha / 2);
        EXPECT_EQ(shot[2].blend_param, alpha / 4);
        EXPECT_EQ(shot[3].blend_param, alpha / 6);
    }
    EXPECT_EQ(hit.calls[91].phase, 2);
    EXPECT_EQ(hit.calls[92].phase, 3);
}

// The charge is bilinear, the shot and its trail nearest; the trail follows 127, 63, 42 at full strength.
TEST_F(Basic1To16, ChargedShotIsDrawnNearestWithItsTrail) {
    const EffectTrace trace = RunEffect(11, 0);
    const std::vector<KitDrawRecord> charge = Showing(trace.calls[10].front, "own:charge_orange[2]");  // f = 9
    ASSERT_EQ(charge.size(), 1u);
    EXPECT_EQ(charge[0].sampling, 1);
    const std::vector<KitDrawRecord> shot = Showing(trace.calls[66].front, "hadoudan_2[18]");  // stage call 2
    ASSERT_EQ(shot.size(), 4u);
    const int opacities[4] = {255, 127, 63, 42};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(shot[k].sampling, 0) << k;
        EXPECT_EQ(shot[k].blend_param, opacities[k]) << k;
        EXPECT_FALSE(shot[k].flip) << k;
    }
    // The trail lags one, two and three steps of 46 behind the shot.
    EXPECT_FLOAT_EQ(static_cast<float>(shot[0].args[0] - shot[1].args[0]), 46.0f);
    EXPECT_FLOAT_EQ(static_cast<float>(shot[0].args[0] - shot[2].args[0]), 92.0f);
}

// The beam's hit is timed: stage call 60 (call 143) strikes the target wherever it stands, washing it
// black at 255; phase 3 (calls 205-220) takes 16 off a call down to 0.
TEST_F(Basic1To16, LockOnBeamHitsOnItsFrameAndWashesTheTargetBlack) {
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        BattleDoll& target = Doll(1 - side);
        target.pose = 0;
        target.slide_x = target.slide_y = 0.0f;
        ResetSkillGrWork();
        std::vector<float> wash;
        int hit_call = 0;
        for (int call = 1; call <= 400; ++call) {
            const int result = UpdateSkillGrEffect(12, side);
            if (call == 1) {
                target.slide_y = -300.0f;  // slid far from the beam's line after the aim
                const std::int32_t colour = target.flash1_colour;  // a packed record: read by value
                EXPECT_EQ(colour, static_cast<std::int32_t>(KitPackColor(0, 0, 0)));
            }
            if (!hit_call && target.pose == 2) hit_call = call;
            wash.push_back(static_cast<float>(target.flash1_opacity));
            if (result == 0) break;
        }
        EXPECT_EQ(hit_call, 143);
        ASSERT_EQ(wash.size(), 221u);
        EXPECT_EQ(wash[141], 0.0f);
        EXPECT_EQ(wash[142], 255.0f);
        EXPECT_EQ(wash[203], 255.0f);
        for (int k = 1; k <= 16; ++k) EXPECT_EQ(wash[203 + k], std::max(255.0f - 16.0f * k, 0.0f)) << k;
        EXPECT_EQ(wash.back(), 0.0f);
        target.slide_y = 0.0f;
    }
}

// A ball that strikes bounces up at 12 and away from the target's centre; each ball bounces on the
// ground once, so after its ground kick it falls through the ground line.
TEST_F(Basic1To16, BurningRainBallsBounceOffTheTargetAndOnceOffTheGround) {
    std::vector<int> random;
    for (int i = 0; i < 6; ++i) random.insert(random.end(), {i * 6, i});  // x offsets -15..15, starts 1..6
    KitTestQueueRandom(random);
    ResetSkillGrWork();
    const SkillGrWork& w = skill_gr_work;
    const float tx = DollSpriteCentre(Doll(1)).x;
    int hits = 0;
    int ground_kicks[6] = {};
    for (int call = 1; call <= 300; ++call) {
        Vec2 before_vel[6], before_pos[6];
        float hit_before[6];
        for (int i = 0; i < 6; ++i) before_vel[i] = w.vel[i], before_pos[i] = w.pos[i], hit_before[i] = w.work_c[i];
        if (UpdateSkillGrEffect(14, 0) == 0) break;
        if (w.phase != 2) continue;
        for (int i = 0; i < 6; ++i) {
            if (w.vel[i].y != -12.0f || before_vel[i].y == -12.0f) continue;
            if (hit_before[i] == 0.0f && w.work_c[i] == 1.0f) {
                ++hits;
                const float moved_x = before_pos[i].x + before_vel[i].x;  // where it stood when struck
                EXPECT_FLOAT_EQ(w.vel[i].x, before_vel[i].x - (tx - moved_x) * 0.1f) << i;
            } else {
                ++ground_kicks[i];
            }
        }
    }
    EXPECT_GT(hits, 0);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(ground_kicks[i], 1) << i;
}

// The sparks are lit on stage calls 1-60 when their start frame equals the call; start frame 0 never
// comes, so such sparks never show.
TEST_F(Basic1To16, GiantBallSparksStartingOnFrameZeroNeverShow) {
    struct Case {
        int start;
        bool shown;
    } cases[] = {{0, false}, {1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        std::vector<int> random;
        for (int k = 0; k < 32; ++k) random.insert(random.end(), {c.start, k % 21});
        EffectRunOptions options;
        options.random = random;
        const EffectTrace trace = RunEffect(16, 0, options);
        int sparks = 0;
        for (const EffectCall& call : trace.calls) sparks += static_cast<int>(Showing(call.front, "tyuudama[12]").size());
        EXPECT_EQ(sparks > 0, c.shown);
    }
}

}  // namespace
