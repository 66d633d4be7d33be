// The fighting effects 675-681: registry rows and the swords' layer, the cards that leave both dolls'
// poses alone, the fist that stops at its hit or flies on, the bouncing swords, the balls that swing out
// to both sides and home in, the double punch's second fist, and the somersault that lands on its call.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "effects/core/battle_placement.h"
#include "effects/core/fx_card_volley.h"
#include "effects/core/fx_sprite_list.h"
#include "effects/fighting/fighting_675_681.h"
#include "kit/kit.h"
#include "tests/effects/fx_member_checks.h"
#include "tests/effects/placed_effect_test.h"
#include "tests/effects/registry_expect.h"

namespace {

constexpr double kPiD = 3.14159265358979323846;

class Fighting4 : public PlacedEffectTest {};

TEST_F(Fighting4, RegistryRowsAndTheSwordsLayer) {
    ExpectEntries({
        {675, SkillFx675Update, nullptr, SkillFx675DrawFront, nullptr, nullptr},
        {676, SkillFx676Update, nullptr, SkillFx676DrawFront, nullptr, nullptr},
        {677, SkillFx677Update, nullptr, SkillFx677DrawFront, nullptr, nullptr},
        {678, SkillFx678Update, nullptr, SkillFx678DrawFront, nullptr, nullptr},
        {679, SkillFx679Update, nullptr, SkillFx679DrawFront, nullptr, nullptr},
        {680, FxCardVolleyUpdate623, nullptr, FxSpriteListDrawFront680, nullptr, nullptr},
        {681, SkillFx681Update, nullptr, nullptr, nullptr, nullptr},
    });
    ExpectCircleRowMembers({{SkillFx678DrawFront, "mgc5[12]",
                             {nullptr, "hikariken", 12, 3, FxTest::kAlpha, FxGate::kNone, true, false, 18,
                              FxCellOffset::kNone}}});
}

// The cards start in a row across the user's centre, 12 s apart, meet 24 s above it after their 60
// moves and sound SE 88 once; neither doll is posed on the way and the target is left alone.
TEST_F(Fighting4, CardsGatherAboveTheUserAndPoseNobody) {
    SetDollSizes(2, 2);
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        Doll(0).pose = Doll(1).pose = 0;
        Doll(1 - side).pose = 2;  // a hit pose the effect must not touch
        Doll(1 - side).slide_x = 7.0f;
        const Vec2 u = DollSpriteCentre(Doll(side));
        Start();
        Step(675, side);
        for (int i = 0; i < 5; ++i) {
            EXPECT_FLOAT_EQ(skill_gr_work.pos[i].x, u.x + (12.0f * i - 24.0f) * 2.0f) << i;
            EXPECT_FLOAT_EQ(skill_gr_work.pos[i].y, u.y) << i;
            EXPECT_EQ(skill_gr_work.scale[i], 2.0f) << i;
        }
        int se88 = 0;
        bool drawn_checked = false;
        while (skill_gr_work.phase != 4) {
            Step(675, side);
            se88 += Heard(88);
            EXPECT_NE(Doll(side).pose, 1);
            EXPECT_EQ(Doll(1 - side).pose, 2);
            if (skill_gr_work.phase == 3 && !drawn_checked) {  // gathered: the moves are over
                drawn_checked = true;
                for (int i = 0; i < 5; ++i) {
                    EXPECT_NEAR(skill_gr_work.pos[i].x, u.x, 1e-2) << i;
                    EXPECT_NEAR(skill_gr_work.pos[i].y, u.y - 48.0f, 1e-2) << i;
                }
                const LayerDraw layer = DrawLayer(SkillFx675DrawFront, side);
                ASSERT_EQ(layer.draws.size(), 5u);
                for (const KitDrawRecord& r : layer.draws) {
                    EXPECT_EQ(ImageOf(r), "fuda[1]");
                    EXPECT_EQ(r.blend_mode, 17);
                    EXPECT_EQ(r.blend_param, 255);
                    EXPECT_EQ(r.flip, side == 1);
                    EXPECT_EQ(r.args[2], 2.0);
                }
            }
        }
        EXPECT_TRUE(drawn_checked);
        EXPECT_EQ(se88, 1);
        EXPECT_EQ(Doll(side).pose, 0);
        const float slide = Doll(1 - side).slide_x;
        EXPECT_EQ(slide, 7.0f);
        Doll(1 - side).slide_x = 0.0f;
    }
}

// The fist stops where it hits and fades 16 a call: the 16th call from the hit (that one included)
// empties it and the next call leaves phase 2. A fist that misses flies on at 255 until n reaches 90.
// Its after-images are drawn at a half, a quarter and a sixth of its opacity, mirrored on side 1.
TEST_F(Fighting4, FistStopsAtItsHitOrFliesOnAndTrailsItsAfterImages) {
    for (int side = 0; side < 2; ++side)
        for (bool miss : {false, true}) {
            SCOPED_TRACE(testing::Message() << "side " << side << (miss ? " miss" : " hit"));
            Doll(0).pose = Doll(1).pose = 0;
            PlaceFacing(side);
            Start();
            StepUntilPhase(676, side, 2);
            if (miss) PlaceCentre(1 - side, 480.0f + 240.0f * (side == 0 ? 1.0f : -1.0f), -300.0f);
            int calls = 0, hit_call = -1, faded_call = -1;
            float stopped_x = 0;
            bool trail_checked = false;
            while (skill_gr_work.phase == 2) {
                Step(676, side);
                ++calls;
                if (skill_gr_work.phase != 2) break;
                const float alpha = skill_gr_work.alpha[0];
                if (miss) {
                    EXPECT_EQ(alpha, 255.0f);
                    continue;
                }
                if (hit_call < 0 && skill_gr_work.work_c[0] != 0) {
                    hit_call = calls;
                    stopped_x = skill_gr_work.pos[0].x;
                    EXPECT_EQ(Heard(68), 1);
                    EXPECT_EQ(Doll(1 - side).pose, 2);
                }
                if (hit_call > 0) { EXPECT_EQ(skill_gr_work.pos[0].x, stopped_x); }
                if (faded_call < 0 && hit_call > 0 && alpha == 0) faded_call = calls;
                if (hit_call > 0 && !trail_checked) {  // 239 after the hit call's fade
                    trail_checked = true;
                    EXPECT_EQ(alpha, 239.0f);
                    const LayerDraw layer = DrawLayer(SkillFx676DrawFront, side);
                    ASSERT_EQ(layer.draws.size(), 5u);
                    EXPECT_EQ(ImageOf(layer.draws[0]), "mgc6[12]");
                    EXPECT_EQ(layer.draws[0].sampling, 1);
                    const int expected[4] = {239, 119, 59, 39};
                    const int slots[4] = {0, 6, 7, 8};
                    for (int k = 0; k < 4; ++k) {
                        const KitDrawRecord& r = layer.draws[1 + k];
                        EXPECT_EQ(ImageOf(r), "kobusi[0]") << k;
                        EXPECT_EQ(r.blend_mode, 18) << k;
                        EXPECT_EQ(r.blend_param, expected[k]) << k;
                        EXPECT_EQ(r.sampling, 0) << k;
                        EXPECT_EQ(r.flip, side == 1) << k;
                        EXPECT_EQ(r.args[0], skill_gr_work.pos[slots[k]].x) << k;
                        EXPECT_EQ(r.args[2], 4.0) << k;
                    }
                }
            }
            if (miss) {
                EXPECT_EQ(calls, 90);  // n 1-89 fly, n 90 starts the closing
            } else {
                ASSERT_GT(hit_call, 0);
                EXPECT_EQ(faded_call - hit_call + 1, 16);
                EXPECT_EQ(calls, faded_call + 1);
            }
            StepUntilPhase(676, side, 4);
            EXPECT_EQ(Doll(side).pose, 0);
        }
}

// The second fist leaves on phase-2 call 10 (n 11) when the first one misses, and on the call after the
// first one's hit when that comes earlier; each fist is drawn with its own kobusi cell.
TEST_F(Fighting4, SecondFistLeavesByCall10OrAfterTheFirstHit) {
    struct Case {
        const char* name;
        float target_x;  // the target's centre once the fists are set up (side 0)
        int leaves;      // the phase-2 call on which fist 1 first moves
    } cases[] = {
        {"miss", 720.0f, 10},   // moved far above: fist 0 never hits
        {"near", 272.0f + 46.0f * 3, 3},  // fist 0 hits on its 3rd move (call 2), fist 1 leaves on call 3
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Doll(0).pose = Doll(1).pose = 0;
        PlaceFacing(0);
        Start();
        StepUntilPhase(677, 0, 2);
        const float start_x = skill_gr_work.pos[1].x;
        PlaceCentre(1, c.target_x, c.leaves == 10 ? -300.0f : skill_gr_work.pos[0].y);
        int left = -1;
        for (int k = 0; k < 12 && left < 0; ++k) {
            Step(677, 0);
            if (skill_gr_work.pos[1].x != start_x) left = k;
        }
        EXPECT_EQ(left, c.leaves);
        EXPECT_EQ(skill_gr_work.alpha[1], 255.0f);
        const LayerDraw layer = DrawLayer(SkillFx677DrawFront, 0);
        bool second_cell = false;
        for (const KitDrawRecord& r : layer.draws) second_cell = second_cell || ImageOf(r) == "kobusi[1]";
        EXPECT_TRUE(second_cell);
    }
}

// Each bounce on the ground line turns the vertical speed (gravity included) into -0.8 of itself; with
// every sword missing the flight runs its 180 working calls and the 181st only moves on.
TEST_F(Fighting4, SwordsBounceLosingAFifthAndStopAfter180Calls) {
    PlaceFacing(0);
    Start();
    StepUntilPhase(678, 0, 2);
    PlaceCentre(1, 720.0f, -400.0f);  // moved far above once aimed at: every sword misses
    int calls = 0, bounces = 0;
    while (skill_gr_work.phase == 2) {
        const float y0 = skill_gr_work.pos[0].y, v0 = skill_gr_work.vel[0].y;
        const bool flying = skill_gr_work.frame < 180;
        Step(678, 0);
        ++calls;
        if (flying && y0 + v0 > 490.0f) {
            ++bounces;
            EXPECT_EQ(skill_gr_work.pos[0].y, 490.0f);
            EXPECT_FLOAT_EQ(skill_gr_work.vel[0].y, -0.8f * (v0 + 1.0f));
        }
    }
    EXPECT_GT(bounces, 1);
    EXPECT_EQ(calls, 181);
    EXPECT_EQ(skill_gr_work.phase, 3);
}

// A sword that hits stays shown in its hit call and is hidden from the next one on, where it stops; each
// hit sounds SE 142 and poses the target.
TEST_F(Fighting4, HitSwordVanishesOneCallLater) {
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        Doll(0).pose = Doll(1).pose = 0;
        PlaceFacing(side);
        Start();
        StepUntilPhase(678, side, 2);
        int hit_frames[3] = {-1, -1, -1};
        while (skill_gr_work.phase == 2) {
            float was_hit[3];
            for (int i = 0; i < 3; ++i) was_hit[i] = skill_gr_work.work_c[i];
            const int f = skill_gr_work.frame;
            const Vec2 before0 = skill_gr_work.pos[0];
            Step(678, side);
            for (int i = 0; i < 3; ++i) {
                if (was_hit[i] == 0 && skill_gr_work.work_c[i] != 0) {
                    hit_frames[i] = f;
                    EXPECT_EQ(skill_gr_work.alpha[i], 255.0f) << i;
                    EXPECT_EQ(Heard(142), 1) << i;
                    EXPECT_EQ(Doll(1 - side).pose, 2);
                } else if (was_hit[i] != 0) {
                    EXPECT_EQ(skill_gr_work.alpha[i], 0.0f) << i;
                    if (i == 0) { EXPECT_EQ(skill_gr_work.pos[0].x, before0.x); }
                }
            }
        }
        // From P = T - (448, 0) at (14, -16) with gravity 1: 32 moves bring a sword to T - (0, 16).
        for (int i = 0; i < 3; ++i) EXPECT_EQ(hit_frames[i], 16 * i + 31) << i;
    }
}

// The balls swing out 240 px to the right (ball 0) and the left (ball 1) of the user whichever side
// acts, then fly at 32 px a call; with the target straight above the user both strike in one call, which
// requests SE 68 once, and phase 3 then takes one call. Missing, they fly 240 calls and phase 3 takes two.
TEST_F(Fighting4, BallsSwingOutToBothSidesAndHomeIn) {
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        Doll(0).pose = Doll(1).pose = 0;
        PlaceFacing(side);
        const Vec2 u = DollSpriteCentre(Doll(side));
        PlaceCentre(1 - side, u.x, 100.0f);
        Start();
        StepUntilPhase(679, side, 2);
        EXPECT_NEAR(skill_gr_work.pos[0].x, u.x + 240.0f, 1e-3);
        EXPECT_NEAR(skill_gr_work.pos[1].x, u.x - 240.0f, 1e-3);
        for (int i = 0; i < 2; ++i) {
            EXPECT_NEAR(skill_gr_work.pos[i].y, u.y, 1e-3) << i;
            EXPECT_EQ(skill_gr_work.alpha[i], 255.0f) << i;
            EXPECT_NEAR(std::hypot(skill_gr_work.vel[i].x, skill_gr_work.vel[i].y), 32.0, 1e-3) << i;
        }
        const LayerDraw layer = DrawLayer(SkillFx679DrawFront, side);
        ASSERT_EQ(layer.draws.size(), 2u);
        for (const KitDrawRecord& r : layer.draws) {
            EXPECT_EQ(ImageOf(r), "kazeuzudan[12]");
            EXPECT_FLOAT_EQ(static_cast<float>(r.args[3]), static_cast<float>(-kPiD / 4 * (side == 0 ? 1 : -1)));
            EXPECT_EQ(r.flip, side == 1);
        }
        int strike_calls = 0;
        while (skill_gr_work.phase == 2) {
            Step(679, side);
            if (Heard(68) > 0) {
                ++strike_calls;
                EXPECT_EQ(Heard(68), 1);
                EXPECT_EQ(skill_gr_work.alpha[0], 0.0f);
                EXPECT_EQ(skill_gr_work.alpha[1], 0.0f);
            }
        }
        EXPECT_EQ(strike_calls, 1);
        EXPECT_EQ(StepUntilPhase(679, side, 4), 1);
        EXPECT_EQ(Doll(side).pose, 0);
        EXPECT_EQ(Doll(1 - side).pose, 2);
    }
    Doll(0).pose = Doll(1).pose = 0;
    PlaceFacing(0);
    Start();
    StepUntilPhase(679, 0, 2);
    PlaceCentre(1, 720.0f, -400.0f);  // moved away once aimed at: both balls miss
    EXPECT_EQ(StepUntilPhase(679, 0, 3), 241);  // 240 flying calls, then the one that moves on
    EXPECT_EQ(StepUntilPhase(679, 0, 4), 2);
    EXPECT_EQ(skill_gr_work.alpha[0] + skill_gr_work.alpha[1], 0.0f);
}

// The user turns by pi/9 a call while its rise of 10 s slows by s a call; it is back on the ground on
// phase-2 call 20 (the slides sum to 0 after 21 steps), where slide and angle are exactly 0. No draws.
TEST_F(Fighting4, SomersaultLandsOnCall20WithSlideAndAngleBackToZero) {
    for (int size : {1, 2})
        for (int side = 0; side < 2; ++side) {
            SCOPED_TRACE(testing::Message() << "size " << size << " side " << side);
            SetDollSizes(size, size);
            Doll(side).pose = 0;
            Start();
            StepUntilPhase(681, side, 2);
            EXPECT_EQ(Doll(side).pose, 1);
            for (int k = 0; k < 20; ++k) {
                Step(681, side);
                const float slide = Doll(side).slide_y, angle = Doll(side).angle;
                const float s = static_cast<float>(size);
                EXPECT_FLOAT_EQ(slide, s * (-10.0f * (k + 1) + (k + 1) * k / 2.0f)) << k;
                EXPECT_NEAR(angle, -(k + 1) * kPiD / 9, 1e-4) << k;
                EXPECT_EQ(skill_gr_work.phase, 2) << k;
            }
            Step(681, side);
            const float slide = Doll(side).slide_y, angle = Doll(side).angle;
            EXPECT_EQ(slide, 0.0f);
            EXPECT_EQ(angle, 0.0f);
            EXPECT_EQ(skill_gr_work.phase, 3);
            StepUntilPhase(681, side, 4);
            EXPECT_EQ(Doll(side).pose, 0);
        }
    SetDollSizes(1, 1);
    const EffectTrace trace = RunEffect(681, 0);
    for (const EffectCall& c : trace.calls) {
        EXPECT_TRUE(c.back.empty());
        EXPECT_TRUE(c.front.empty());
    }
}

}  // namespace
