// The fire effects 101-105 and their three patterns: the trail's strengths, a ray's two states and its
// pivot, an orb's single strike past its limit; the pillars' timed strike, the fire shot's end, the
// orbs drawn before their start, the user's opacity restored and the rays' silent strikes.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/sound.h"
#include "effects/core/effect_dolls.h"
#include "effects/core/fx_screen_tint.h"
#include "effects/core/skill_gr.h"
#include "effects/core/skill_gr_sheets.h"
#include "effects/fire/fire_101_105.h"
#include "effects/fire/fire_patterns.h"
#include "kit/test.h"
#include "tests/effects/effect_fixture.h"
#include "tests/effects/registry_expect.h"

namespace {

class Fire101To105 : public EffectTest {
  protected:
    int CallsWith(const EffectTrace& trace, int se) {
        int calls = 0;
        for (const EffectCall& call : trace.calls) calls += std::count(call.sounds.begin(), call.sounds.end(), se) > 0;
        return calls;
    }
};

TEST_F(Fire101To105, RegistryHoldsEachSkillsHandlers) {
    ExpectEntries({
        {101, SkillFx101Update, nullptr, SkillFx101DrawFront, SkillFx101Load, SkillFx101Unload},
        {102, SkillFx102Update, FxScreenTintDrawBack102, SkillFx102DrawFront, SkillFx102Load, SkillFx102Unload},
        {103, SkillFx103Update, FxScreenTintDrawBack102, SkillFx103DrawFront, nullptr, nullptr},
        {104, SkillFx104Update, nullptr, SkillFx104DrawFront, SkillFx102Load, SkillFx102Unload},
        {105, SkillFx105Update, nullptr, SkillFx105DrawFront, SkillFx105Load, SkillFx105Unload},
    });
}

// The shot at 255 and its trail at 255 / 2, / 4 and / 6 by integer division, mirrored on side 1.
TEST_F(Fire101To105, ShotTrailIsDrawnAtHalfQuarterAndSixth) {
    ResetSkillGrWork();
    skill_gr_work.alpha[0] = 255.0f;
    KitRecorderTake();
    DrawShotWithTrail(1, SkillGrSheetCell(kSheetOodama, 0));
    std::vector<int> opacities;
    for (const KitDrawRecord& r : KitRecorderTake())
        if (r.op == KitOp::Rotated) {
            opacities.push_back(r.blend_param);
            EXPECT_TRUE(r.flip);
        }
    EXPECT_EQ(opacities, (std::vector<int>{255, 127, 63, 42}));
}

// A ray grows by 0.2 from its anchor (pivot at the cell's far end) and passes 2 on its 10th step
// (single precision), where it is full; the next step moves it onto its aim point and it retracts (pivot
// at the near end) to 0, where it stays.
TEST_F(Fire101To105, RayGrowsThenRetractsIntoItsAimPoint) {
    ResetSkillGrWork();
    SkillGrWork& w = skill_gr_work;
    w.pos[0] = {100, 100};
    w.aux[0] = {300, 100};
    w.work_b[0] = 1.0f;
    w.scale[0] = 0.0f;
    int full_on = 0;
    for (int step = 1; step <= 10; ++step)
        if (StepRay(0)) full_on = step;
    EXPECT_EQ(full_on, 10);
    EXPECT_EQ(w.scale[0], 2.0f);
    KitRecorderTake();
    DrawRayBurst(0, 1, 1, 1.0f, false);
    EXPECT_EQ(KitRecorderTake().back().args[2], 122.0);
    StepRay(0);
    EXPECT_EQ(w.pos[0].x, 300.0f);
    EXPECT_EQ(w.work_c[0], 2.0f);
    DrawRayBurst(0, 1, 1, 1.0f, false);
    EXPECT_EQ(KitRecorderTake().back().args[2], 0.0);
    for (int step = 0; step < 12; ++step) EXPECT_FALSE(StepRay(0));
    EXPECT_EQ(w.scale[0], 0.0f);
    EXPECT_EQ(w.work_c[0], 1.0f);
}

// An orb with divisor 8 and limit 8 swells by 1/8 from its start frame: past 8 on its 65th call it
// strikes once, fading by 255/8; it never strikes again.
TEST_F(Fire101To105, SwellingOrbStrikesOncePastItsLimit) {
    ResetSkillGrWork();
    SkillGrWork& w = skill_gr_work;
    w.work_b[0] = 3.0f;
    w.work_c[0] = 8.0f;
    w.scale[0] = 0.0f;
    const EffectDolls d(0);
    std::vector<int> strikes;
    for (int frame = 0; frame < 120; ++frame) {
        Doll(1).pose = 0;
        SeOncePerCall se;
        StepSwellingOrb(0, frame, 8.0f, 110, true, d, se);
        if (Doll(1).pose == 2) strikes.push_back(frame);
    }
    EXPECT_EQ(strikes, std::vector<int>{3 + 64});
    EXPECT_EQ(w.alpha[0], 0.0f);
}

// The sixth pillar shows on frame 20 (call 38) and strikes then, however far the target stands.
TEST_F(Fire101To105, PillarsStrikeOnFrameTwentyWhereverTheTargetIs) {
    Doll(1).slide_x = -2500.0f;
    const EffectTrace trace = RunEffect(101, 0);
    EXPECT_EQ(trace.calls[36].target_pose, 0);
    EXPECT_EQ(trace.calls[37].target_pose, 2);
    EXPECT_EQ(CallsWith(trace, 68), 1);
}

// A shot that never meets the target (behind the user) flies to n = 90 (call 67 + 90 = 157).
TEST_F(Fire101To105, FireShotThatMissesEndsAtNinety) {
    Doll(1).slide_x = 700.0f;
    const EffectTrace trace = RunEffect(102, 0);
    EXPECT_EQ(trace.calls[155].phase, 2);
    EXPECT_EQ(trace.calls[156].phase, 3);
    EXPECT_EQ(CallsWith(trace, 68), 0);
}

// On the orb stage's first call (62) only orb 0 has started; the others already fade in (31.875) and are
// drawn, at scale 0.
TEST_F(Fire101To105, OrbsNotYetStartedAreDrawnAtScaleZero) {
    const EffectTrace trace = RunEffect(103, 0, EffectRunOptions{.random = std::vector<int>(64, 16)});
    int zero = 0, grown = 0;
    for (const KitDrawRecord& r : trace.calls[61].front)
        if (r.op == KitOp::Rotated && HandleName(r.handle) == "oodama[1]") {
            EXPECT_EQ(r.blend_param, 31);
            (r.args[2] == 0.0 ? zero : grown) += 1;
        }
    EXPECT_EQ(zero, 15);
    EXPECT_EQ(grown, 1);
}

TEST_F(Fire101To105, UserShotRestoresTheOpacityItFound) {
    Doll(0).opacity = 200.0f;
    const EffectTrace trace = RunEffect(104, 0);
    EXPECT_EQ(static_cast<float>(Doll(0).opacity), 200.0f);
    EXPECT_EQ(trace.calls.back().result, 0);
    Doll(0).opacity = 255.0f;
}

// Every ray that reaches full length strikes the target (16 strikes), and none requests the hit sound.
TEST_F(Fire101To105, RisingRaysStrikeSilentlyOnEveryRay) {
    KitTestQueueRandom(std::vector<int>(16, 16));
    ResetSkillGrWork();
    int strikes = 0;
    bool hit_sound = false;
    for (int call = 1; call <= 200; ++call) {
        Doll(1).pose = 0;
        se_queue = SeRequestQueue{};
        const int result = UpdateSkillGrEffect(105, 0);
        for (int i = 0; i < se_queue.count; ++i) hit_sound = hit_sound || se_queue.ids[i] == 68;
        strikes += Doll(1).pose == 2;
        if (result == 0) break;
    }
    EXPECT_EQ(strikes, 16);
    EXPECT_FALSE(hit_sound);
}

}  // namespace
