// The angry and converging beams, the bomb, the element storm, the satellite volleys and the corner
// orbs: registration, the streaks drawn without an opacity test, the darkening drawn first, the recoil,
// the bomb's bounce and sounds, the storm's instant hits and a missing orb's time-out.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "effects/basic/skill_fx_17_22.h"
#include "effects/core/battle_placement.h"
#include "effects/core/skill_gr.h"
#include "kit/test.h"
#include "tests/effects/effect_fixture.h"
#include "tests/effects/registry_expect.h"

namespace {

bool Has(const std::vector<int>& sounds, int id) { return std::find(sounds.begin(), sounds.end(), id) != sounds.end(); }

class Basic17To22 : public EffectTest {
  protected:
    // Runs `id` for `side` by hand: `after_setup` runs after the set-up call; the number of calls up to
    // and including the one that returned 0.
    template <typename F>
    int RunByHand(int id, int side, F after_setup) {
        ResetSkillGrWork();
        for (int call = 1; call <= 2000; ++call) {
            const int result = UpdateSkillGrEffect(static_cast<std::uint16_t>(id), side);
            if (call == 1) after_setup();
            if (result == 0) return call;
        }
        return 0;
    }
};

TEST_F(Basic17To22, RegistryHoldsEachSkillsHandlers) {
    ExpectEntries({
        {17, SkillFx17Update, nullptr, SkillFx17DrawFront, SkillFx17Load, SkillFx17Unload},
        {18, SkillFx18Update, nullptr, SkillFx18DrawFront, nullptr, nullptr},
        {19, SkillFx19Update, nullptr, SkillFx19DrawFront, nullptr, nullptr},
        {20, SkillFx20Update, SkillFx20DrawBack, SkillFx20DrawFront, nullptr, nullptr},
        {21, SkillFx21Update, nullptr, SkillFx21DrawFront, nullptr, nullptr},
        {22, SkillFx22Update, nullptr, SkillFx22DrawFront, nullptr, nullptr},
    });
}

// Every streak is drawn on every call, also at opacity 0: streak i starts growing after frame 2i + 1 by
// 0.2 a call, so on stage call 5 streak 0 (grown on 2-5) is at 0.8, streak 1 (4-5) at 0.4, the rest at 0.
// 17's stage with the streaks is its phase 2 (call 77 + n), 19's its phase 1 (call 1 + n).
TEST_F(Basic17To22, StreaksAreDrawnWithoutAnOpacityTestAndAtScaleZeroBeforeTheirStart) {
    struct Case {
        int id, first_call;
    } cases[] = {{17, 77}, {19, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const EffectTrace trace = RunEffect(c.id, 0);
        std::vector<KitDrawRecord> streaks;
        for (const KitDrawRecord& r : trace.calls[c.first_call + 5 - 1].front)
            if (r.op == KitOp::Pivot && HandleName(r.handle) == "laser[5]") streaks.push_back(r);
        ASSERT_EQ(streaks.size(), 16u);
        for (int i = 0; i < 16; ++i) {
            const double expected = i == 0 ? 0.8 : i == 1 ? 0.4 : 0.0;
            EXPECT_NEAR(streaks[i].args[4], expected, 1e-5) << i;
            EXPECT_EQ(streaks[i].blend_param, 255) << i;
        }
    }
}

// The front layer opens with the white subtractive darkening over the whole screen at alpha[1001]
// (4 a call up to 64: 20 on flare call 5), and the user's recoil of one size a call down to -5 is
// undone in the closing stage.
TEST_F(Basic17To22, AngryBeamDarkensFirstAndTheUserRecoilsAndComesBack) {
    const EffectTrace trace = RunEffect(17, 1);
    const std::vector<KitDrawRecord>& front = trace.calls[5].front;  // flare n = 5
    std::vector<KitDrawRecord> draws;
    for (const KitDrawRecord& r : front)
        if (r.op != KitOp::Blend && r.op != KitOp::Target) draws.push_back(r);
    ASSERT_GE(draws.size(), 2u);
    EXPECT_EQ(draws[0].op, KitOp::Fill);
    EXPECT_EQ(draws[0].args[0], 255);
    EXPECT_EQ(draws[0].args[1], 255);
    EXPECT_EQ(draws[0].args[2], 255);
    EXPECT_EQ(draws[1].op, KitOp::Image);
    EXPECT_EQ(draws[1].blend_mode, 19);
    EXPECT_EQ(draws[1].blend_param, 20);
    float least = 0.0f;
    for (const EffectCall& call : trace.calls) least = std::min(least, call.user_slide_x);
    EXPECT_EQ(least, -5.0f);
    EXPECT_EQ(trace.calls.back().user_slide_x, 0.0f);
}

// Falling 10 from y 485: the move takes it to 495 with the speed 11 after gravity; the ground puts it on
// 490 going up at 0.8 x 11.
TEST_F(Basic17To22, BombBouncesOffTheGroundWithFourFifthsOfItsSpeed) {
    ResetSkillGrWork();
    for (int call = 1; call <= 18; ++call) UpdateSkillGrEffect(18, 0);  // set-up, circle, first flight call
    ASSERT_EQ(skill_gr_work.phase, 2);
    skill_gr_work.pos[0] = {300.0f, 485.0f};
    skill_gr_work.vel[0] = {2.0f, 10.0f};
    UpdateSkillGrEffect(18, 0);
    EXPECT_EQ(skill_gr_work.pos[0].y, 490.0f);
    EXPECT_FLOAT_EQ(skill_gr_work.vel[0].y, -0.8f * 11.0f);
}

// A target right in front of the user is struck by the launch itself (flight call 1, call 18): that call
// requests the launch SE 102 and the hit SE 68 but not the first explosion's 110; explosion 1, five
// calls later, does request it.
TEST_F(Basic17To22, BombLaunchedIntoItsTargetKeepsTheLaunchSoundOverTheExplosion) {
    Doll(1).slide_x = 550.0f;  // the target's point at x 230, the bomb's start at 212
    const EffectTrace trace = RunEffect(18, 0, EffectRunOptions{.random = std::vector<int>(16, 16)});
    const std::vector<int>& first = trace.calls[17].sounds;
    EXPECT_TRUE(Has(first, 102));
    EXPECT_TRUE(Has(first, 68));
    EXPECT_FALSE(Has(first, 110));
    EXPECT_TRUE(Has(trace.calls[22].sounds, 110));
}

// Orbs placed on the target's point (x = U.x + R(512) - 256, y = 490 - R(256)) strike on the first call of
// phase 2 (call 18), before any moves; the user's pose falls to 0 on phase 3's first call (197).
TEST_F(Basic17To22, StormOrbsInsideTheTargetHitAtOnce) {
    Doll(1).slide_x = 500.0f;  // the target's point at x 280, within reach of the user's 180 + 256
    const Vec2 t = DollSpriteCentre(Doll(1));
    std::vector<int> random;
    for (int k = 0; k < 16; ++k)
        random.insert(random.end(), {static_cast<int>(t.x) - 180 + 256, 490 - static_cast<int>(t.y), 0, 0, 0, 0});
    ASSERT_EQ(t.x, 280.0f);
    const EffectTrace trace = RunEffect(20, 0, EffectRunOptions{.random = random});
    EXPECT_EQ(trace.calls[16].target_pose, 0);
    EXPECT_EQ(trace.calls[17].target_pose, 2);
    EXPECT_TRUE(Has(trace.calls[17].sounds, 68));
    EXPECT_EQ(trace.calls[195].user_pose, 1);
    EXPECT_EQ(trace.calls[196].user_pose, 0);
}

// Orbs aimed at where the target stood at set-up miss a target that moved away: phase 2 runs frames
// 0-239 (calls 66-305), 306 moves on, 307 hides the orbs, 308 ends, 309 returns 0.
TEST_F(Basic17To22, CornerOrbsThatMissRunPhaseTwoToItsTimeOut) {
    const int done = RunByHand(22, 0, [&] { Doll(1).slide_y = -400.0f; });
    EXPECT_EQ(done, 309);
    EXPECT_EQ(Doll(1).pose, 0);
}

}  // namespace
