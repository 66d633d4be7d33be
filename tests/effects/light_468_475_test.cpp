// The light effects 468-475: registry rows and shared layers, the flash bomb's white-out, the aurora's
// two blends, the halo, the beam's width and mirrored body, the stars that stop and fade, the sweeping
// lasers' pose, sound and fixed link, and the gathering streaks' starts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "effects/core/fx_card_volley.h"
#include "effects/core/fx_screen_tint.h"
#include "effects/core/fx_sprite_list.h"
#include "effects/light/light_468_475.h"
#include "kit/kit.h"
#include "tests/effects/fx_member_checks.h"
#include "tests/effects/placed_effect_test.h"
#include "tests/effects/registry_expect.h"

namespace {

class Light3 : public PlacedEffectTest {
  protected:
    void RestPoses() { Doll(0).pose = Doll(1).pose = 0; }
};

TEST_F(Light3, RegistryRowsAndSharedLayers) {
    ExpectEntries({
        {468, SkillFx468Update, nullptr, SkillFx468DrawFront, SkillFx468Load, SkillFx468Unload},
        {469, SkillFx469Update, SkillFx469DrawBack, nullptr, SkillFx469Load, SkillFx469Unload},
        {470, SkillFx470Update, nullptr, SkillFx470DrawFront, nullptr, nullptr},
        {471, SkillFx471Update, FxScreenTintDrawBack47, SkillFx471DrawFront, nullptr, nullptr},
        {472, SkillFx472Update, nullptr, SkillFx472DrawFront, nullptr, nullptr},
        {473, SkillFx473Update, nullptr, SkillFx473DrawFront, nullptr, nullptr},
        {474, FxCardVolleyUpdate421, nullptr, FxSpriteListDrawFront474, nullptr, nullptr},
        {475, SkillFx475Update, FxScreenTintDrawBack47, SkillFx475DrawFront, nullptr, nullptr},
    });
    ExpectCircleRowMembers({{SkillFx472DrawFront, "mgc6[8]",
                             {nullptr, "hosi", 8, 6, FxTest::kAlpha, FxGate::kNone, true, false, 18, FxCellOffset::kNone}}});
}

// 468 never poses the target; SE 100 sounds once, on phase-2 call 86, and the white-out is at 255 on the
// last call of phase 2. On side 1 the bomb is mirrored.
TEST_F(Light3, FlashBombWhitesOutWithoutTouchingTheTarget) {
    PlaceFacing(1);
    Doll(0).pose = 3;
    Start();
    StepUntilPhase(468, 1, 2);
    bool checked_flip = false;
    for (int k = 0; skill_gr_work.phase == 2; ++k) {
        Step(468, 1);
        EXPECT_EQ(Heard(100), k == 86 ? 1 : 0) << k;
        if (skill_gr_work.phase == 3) {
            EXPECT_EQ(skill_gr_work.alpha[kSlotTint], 255.0f) << k;
        }
        if (k == 30) {
            const LayerDraw front = DrawLayer(SkillFx468DrawFront, 1);
            ASSERT_EQ(front.draws.size(), 4u);  // circle, bomb, fill, white-out
            EXPECT_EQ(ImageOf(front.draws[1]), "own:senkoudan[0]");
            EXPECT_TRUE(front.draws[1].flip);
            checked_flip = true;
        }
    }
    EXPECT_TRUE(checked_flip);
    while (Step(468, 1) != 0) {
    }
    EXPECT_EQ(Doll(0).pose, 3);
    RestPoses();
}

// The first aurora layer is drawn at blend 17, the second at 18; the target is never touched.
TEST_F(Light3, AuroraLayersBlendDifferently) {
    PlaceFacing(0);
    Doll(1).pose = 3;
    Start();
    StepUntilPhase(469, 0, 2);
    for (int k = 0; k < 30; ++k) Step(469, 0);
    const LayerDraw back = DrawLayer(SkillFx469DrawBack, 0);
    ASSERT_EQ(back.draws.size(), 2u);
    EXPECT_EQ(ImageOf(back.draws[0]), "own:kyokukou1[0]");
    EXPECT_EQ(back.draws[0].blend_mode, 17);
    EXPECT_EQ(back.draws[0].blend_param, 128);
    EXPECT_EQ(ImageOf(back.draws[1]), "own:kyokukou2[0]");
    EXPECT_EQ(back.draws[1].blend_mode, 18);
    while (Step(469, 0) != 0) EXPECT_EQ(Doll(1).pose, 3);
    RestPoses();
}

// 470's circle is a halo: lying, its y offsets halved.
TEST_F(Light3, OrbsComeFromALyingHalo) {
    PlaceFacing(0);
    Start();
    StepUntilPhase(470, 0, 2);
    const LayerDraw front = DrawLayer(SkillFx470DrawFront, 0);
    ASSERT_FALSE(front.draws.empty());
    const KitDrawRecord& circle = front.draws[0];
    EXPECT_EQ(ImageOf(circle), "mgc6[8]");
    // Corner 0 at rotation 16 degrees, radius 32: (32 cos, 16 sin) from the centre (240, 400 - 64).
    const double a = 16.0 * M_PI / 180.0;
    EXPECT_NEAR(circle.qx[0], 240.0 + 32.0 * std::cos(a), 1e-3);
    EXPECT_NEAR(circle.qy[0], 336.0 + 16.0 * std::sin(a), 1e-3);
    RestPoses();
}

// The beam grows by 3/32 on 29 calls and stops at 2.71875, below its cap of 3; on side 1 its body runs
// to the left (negative y scale).
TEST_F(Light3, BeamWidthStopsShortAndRunsLeftOnSideOne) {
    PlaceFacing(1);
    Start();
    float widest = 0.0f;
    bool checked_body = false;
    while (Step(471, 1) != 0) {
        widest = std::max(widest, skill_gr_work.scale[100]);
        if (!checked_body && skill_gr_work.alpha[101] > 0.0f) {
            const LayerDraw front = DrawLayer(SkillFx471DrawFront, 1);
            ASSERT_EQ(front.draws.size(), 5u);  // circle, the origin's cap twice, the head's cap, the body
            EXPECT_EQ(ImageOf(front.draws[1]), "beamEnd[8]");
            EXPECT_EQ(ImageOf(front.draws[2]), "beamEnd[8]");
            EXPECT_EQ(ImageOf(front.draws[4]), "beam[8]");
            EXPECT_LT(front.draws[4].args[5], 0.0);
            checked_body = true;
        }
    }
    EXPECT_EQ(widest, 2.71875f);
    EXPECT_TRUE(checked_body);
    RestPoses();
}

// The middle star of each volley hits and stays where it hit, fading 16 a call: gone after 16 calls.
// The fan stars miss and fly on at full alpha, so phase 2 runs to call 60.
TEST_F(Light3, AHitStarStopsAndFadesWhileMissesRunToTheEnd) {
    PlaceFacing(0);
    Start();
    StepUntilPhase(472, 0, 2);
    int hit_call = -1, phase2_calls = 0;
    Vec2 stop{};
    while (skill_gr_work.phase == 2) {
        Step(472, 0);
        ++phase2_calls;
        if (hit_call < 0 && skill_gr_work.work_c[1] != 0.0f) {
            hit_call = phase2_calls;
            stop = skill_gr_work.pos[1];
        }
        if (hit_call < 0) continue;
        EXPECT_EQ(skill_gr_work.pos[1].x, stop.x);
        const int fading = phase2_calls - hit_call + 1;
        EXPECT_EQ(skill_gr_work.alpha[1], fading >= 16 ? 0.0f : 255.0f - 16.0f * fading);
    }
    EXPECT_EQ(phase2_calls, 61);
    EXPECT_EQ(skill_gr_work.alpha[0], 255.0f) << "a fan star that missed";
    RestPoses();
}

// The target takes pose 2 on phase-2 call 9 whatever the lasers point at; SE 82 only on call 0; the
// link laser (slot 4) never moves while the others sweep.
TEST_F(Light3, SweepingLasersPoseTheTargetOnCallNine) {
    PlaceFacing(0);
    PlaceCentre(1, 720.0f, -3000.0f);
    Start();
    StepUntilPhase(473, 0, 2);
    const Vec2 link_far = skill_gr_work.pos[12];
    const float link_angle = skill_gr_work.angle[4];
    const float sweep_start = skill_gr_work.pos[8].y;
    bool swept = false;
    for (int k = 0; skill_gr_work.phase == 2; ++k) {
        Step(473, 0);
        EXPECT_EQ(Heard(82), k == 0 ? 1 : 0) << k;
        EXPECT_EQ(Doll(1).pose, k >= 9 ? 2 : 0) << k;
        EXPECT_EQ(skill_gr_work.pos[12].y, link_far.y);
        EXPECT_EQ(skill_gr_work.angle[4], link_angle);
        swept = swept || skill_gr_work.pos[8].y != sweep_start;
    }
    EXPECT_TRUE(swept);
    RestPoses();
}

// Streak i first grows on phase-2 call 2i + 2; SE 41 and the user's pose come with the last call of
// phase 1, once the darkening is complete.
TEST_F(Light3, StreaksGatherFromCallTwo) {
    PlaceFacing(0);
    Start();
    Step(475, 0);
    for (int k = 0; k < 16; ++k) {
        Step(475, 0);
        EXPECT_EQ(Heard(41), 0);
        EXPECT_EQ(Doll(0).pose, 0);
    }
    EXPECT_EQ(skill_gr_work.alpha[kSlotTint], 64.0f);
    Step(475, 0);
    EXPECT_EQ(Heard(41), 1);
    EXPECT_EQ(Doll(0).pose, 1);
    EXPECT_EQ(skill_gr_work.phase, 2);
    std::vector<int> first_growth(16, -1);
    for (int k = 0; skill_gr_work.phase == 2; ++k) {
        Step(475, 0);
        for (int i = 0; i < 16; ++i)
            if (first_growth[i] < 0 && skill_gr_work.scale[i] != 0.0f) first_growth[i] = k;
    }
    for (int i = 0; i < 16; ++i) EXPECT_EQ(first_growth[i], 2 * i + 2) << "streak " << i;
    RestPoses();
}

}  // namespace
