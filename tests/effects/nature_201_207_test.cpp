// The nature effects 201-207: their registry rows, the vines' toss of the target (201), the motes' pairs
// and layers (202), the charged beam's mirrored pivot (203), the green orbit (204), the bolt's early end
// (205), the grass javelins (206) and the seed's pieces (207).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "effects/core/fx_circle_draws.h"
#include "effects/core/fx_javelin.h"
#include "effects/core/fx_screen_tint.h"
#include "effects/core/fx_service_handlers.h"
#include "effects/core/fx_sprite_draws.h"
#include "effects/nature/nature_201_207.h"
#include "kit/kit.h"
#include "tests/effects/fx_member_checks.h"
#include "tests/effects/placed_effect_test.h"
#include "tests/effects/registry_expect.h"

namespace {

class Nature201 : public PlacedEffectTest {
  protected:
    static std::vector<KitDrawRecord> DrawsOf(const std::vector<KitDrawRecord>& layer, const std::string& image) {
        std::vector<KitDrawRecord> out;
        for (const KitDrawRecord& r : layer)
            if (r.op != KitOp::Blend && ImageOf(r) == image) out.push_back(r);
        return out;
    }
};

TEST_F(Nature201, RegistryRowsAndGrassJavelin) {
    ExpectEntries({
        {201, SkillFx201Update, SkillFx201DrawBack, SkillFx201DrawFront, SkillFx201Load, SkillFx201Unload},
        {202, SkillFx202Update, SkillFx202DrawBack, SkillFx202DrawFront, nullptr, nullptr},
        {203, SkillFx203Update, nullptr, SkillFx203DrawFront, nullptr, nullptr},
        {204, SkillFx204Update, FxScreenTintDrawBack204, SkillFx204DrawFront, nullptr, nullptr},
        {205, SkillFx205Update, nullptr, SkillFx205DrawFront, nullptr, nullptr},
        {206, FxJavelinUpdate206, nullptr, FxJavelinDrawFront206, SkillFx206Load, SkillFx206Unload},
        {207, SkillFx207Update, nullptr, SkillFx207DrawFront, nullptr, nullptr},
    });
    ExpectJavelinDrawMembers({{FxJavelinDrawFront206, "mgc6[3]", "yari[3]", 18, "own:grassjavelin", true}});
}

// 201 lifts the target 10 px a call for 16 calls (calls 2-17) whatever its size, holds it at -160 to the
// end of phase 1 (call 48), drops it 40 px a call (calls 49-52: -120, -80, -40, 0) and holds it at 0; on
// every call of phase 3 (70-85) it puts it back to exactly 0. The vines show cells 0-4 for 4 calls each
// and vanish on phase 2's 20th call (68).
TEST_F(Nature201, VinesTossTheTargetUpAndBackToTheGround) {
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        SetDollSizes(side == 0 ? 1 : 2, side == 0 ? 2 : 1);
        BattleDoll& target = Doll(1 - side);
        target.slide_y = 0.0f;
        Start();
        std::vector<float> ys;
        for (int call = 1; call <= 69; ++call) {
            Step(201, side);
            const float y = target.slide_y;  // a packed record: copied out
            ys.push_back(y);
            if (call == 52) {
                EXPECT_FLOAT_EQ(skill_gr_work.work_c[0], 1.0f);  // cell 1 from phase 2's 4th call
            }
            if (call == 67 || call == 68) {
                EXPECT_EQ(skill_gr_work.alpha[1], call == 67 ? 255.0f : 0.0f);
            }
        }
        for (int call = 2; call <= 17; ++call) EXPECT_FLOAT_EQ(ys[call - 1], -10.0f * (call - 1)) << call;
        EXPECT_EQ(ys[47], -160.0f);
        EXPECT_EQ(ys[48], -120.0f);
        EXPECT_EQ(ys[51], 0.0f);
        EXPECT_EQ(ys[67], 0.0f);
        EXPECT_EQ(target.pose, 2);
        ASSERT_EQ(skill_gr_work.phase, 3);
        for (int call = 70; call <= 85; ++call) {
            target.slide_y = -3.0f;  // something else moved it
            Step(201, side);
            const float y = target.slide_y;
            EXPECT_EQ(y, 0.0f) << call;
        }
        EXPECT_EQ(skill_gr_work.phase, 4);
        EXPECT_EQ(Doll(side).pose, 0);
    }
}

// 202: pair j starts on phase-2 frame 10 j, so pairs 0-11 rise and 12-15 never start; both motes of a
// pair are drawn in the layer of mote A's flag (mote B, always in the same half, keeps the opposite flag).
TEST_F(Nature201, MotePairsStartUpToElevenAndFollowMoteAsLayer) {
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        PlaceFacing(side);
        Start();
        KitTestQueueRandom(std::vector<int>(16, 20));
        StepUntilPhase(202, side, 2);
        int both_layers_seen = 0;
        for (int f = 0; f < 120; ++f) {
            Step(202, side);
            const LayerDraw front = DrawLayer(SkillFx202DrawFront, side);
            const LayerDraw back = DrawLayer(SkillFx202DrawBack, side);
            for (int j = 0; j < 12; ++j) {
                if (skill_gr_work.alpha[j] < 1.0f) continue;
                const bool in_front = skill_gr_work.work_b[j] == 0.0f;
                auto has_b = [&](const LayerDraw& layer) {
                    for (const KitDrawRecord& r : layer.draws)
                        if (ImageOf(r) == "tyuudama[12]" && r.args[0] == skill_gr_work.pos[100 + j].x &&
                            r.args[1] == skill_gr_work.pos[100 + j].y)
                            return true;
                    return false;
                };
                ASSERT_EQ(has_b(front), in_front) << "frame " << f << " pair " << j;
                ASSERT_EQ(has_b(back), !in_front) << "frame " << f << " pair " << j;
                if (skill_gr_work.work_b[100 + j] != skill_gr_work.work_b[j]) ++both_layers_seen;
            }
        }
        EXPECT_GT(both_layers_seen, 0) << "mote B's own flag never differed: the layer test proves nothing";
        ASSERT_EQ(skill_gr_work.phase, 2);
        for (int j = 0; j < 16; ++j) EXPECT_EQ(skill_gr_work.alpha[j] > 0.0f, j < 12) << j;
    }
}

// 203: the beam is toukokyokushi_2 cell 0 about the pivot (64, 19) on side 0 and, mirrored, (105, 19) on
// side 1; the charge before it is cell 0-2 of toukokyokushi_1, never mirrored.
TEST_F(Nature201, ChargedBeamMirrorsAboutItsPivotOnSideOne) {
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        const EffectTrace trace = RunEffect(203, side);
        int beams = 0, charges = 0;
        for (const EffectCall& call : trace.calls) {
            for (const KitDrawRecord& r : DrawsOf(call.front, "toukokyokushi_2[0]")) {
                EXPECT_EQ(r.op, KitOp::Pivot);
                EXPECT_EQ(r.args[2], side == 0 ? 64.0 : 105.0);
                EXPECT_EQ(r.args[3], 19.0);
                EXPECT_EQ(r.flip, side == 1);
                ++beams;
            }
            for (int cell = 0; cell < 3; ++cell)
                for (const KitDrawRecord& r : DrawsOf(call.front, "toukokyokushi_1[" + std::to_string(cell) + "]")) {
                    EXPECT_FALSE(r.flip);
                    ++charges;
                }
        }
        EXPECT_GT(beams, 0);
        EXPECT_GT(charges, 0);
    }
}

// 204: the tint rises 3.4 a call for 30 calls; then the orbs circle 3.6 degrees a call in the user's
// sense (turning the other way on side 1) at radius 120 for 31 calls, 8.5 alpha a call (255 after 30);
// the radius falls by 1 to 31 over phase 2 and by 4/3 a call through 0 to about -9 in phase 3, so the
// orbs end on the far side of the target's centre.
TEST_F(Nature201, GreenOrbitClosesInAndCrossesTheTarget) {
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        const float dir = side == 0 ? 1.0f : -1.0f;
        PlaceFacing(side);
        Doll(0).pose = Doll(1).pose = 0;
        Start();
        for (int n = 1; n <= 30; ++n) Step(204, side);
        EXPECT_NEAR(skill_gr_work.alpha[1001], 102.0f, 1e-3f);
        EXPECT_EQ(skill_gr_work.alpha[0], 0.0f);
        EXPECT_EQ(Doll(side).pose, 0);
        for (int n = 1; n <= 30; ++n) Step(204, side);
        EXPECT_EQ(Doll(side).pose, 1);
        EXPECT_FLOAT_EQ(skill_gr_work.alpha[2], 255.0f);
        EXPECT_NEAR(skill_gr_work.work_a[1], dir * (kPi / 2 + 30 * 0.02 * kPi), 1e-4);
        const LayerDraw drawn = DrawLayer(SkillFx204DrawFront, side);
        ASSERT_FALSE(drawn.draws.empty());
        Step(204, side);  // the 31st circling call: 263.5, then 255 as the target is hit
        EXPECT_EQ(skill_gr_work.phase, 2);
        EXPECT_EQ(skill_gr_work.alpha[0], 255.0f);
        EXPECT_EQ(Doll(1 - side).pose, 2);
        StepUntilPhase(204, side, 3);
        EXPECT_FLOAT_EQ(skill_gr_work.work_c[3], 31.0f);
        for (int n = 1; n <= 30; ++n) Step(204, side);
        const float r = skill_gr_work.work_c[0];
        EXPECT_NEAR(r, 31.0f - 30.0f * 1.3333334f, 1e-3f);
        const Vec2 t{480.0f + 240.0f * dir, 400.0f};
        const double a = skill_gr_work.work_a[0];
        EXPECT_NEAR(skill_gr_work.pos[0].x, t.x + r * std::cos(a), 1e-2);
        EXPECT_NEAR(skill_gr_work.pos[0].y, t.y + r * std::sin(a), 1e-2);
        EXPECT_NEAR(skill_gr_work.alpha[0], 0.0f, 1e-3f);
        EXPECT_EQ(skill_gr_work.phase, 3);
        EXPECT_EQ(StepUntilPhase(204, side, 4), 30);  // 102 less 3.4 a call
        EXPECT_EQ(Doll(side).pose, 0);
    }
}

// 205 from x 272 at 46 a call: within 32 of the target at 720 on its 10th move (732); the bolt fades 16
// a call from that call and is gone on the 16th, so phase 2 lasts 10 + 16 calls. A target that has moved
// out of the bolt's line keeps it flying for all 90 calls, and it is still shown in phase 3.
TEST_F(Nature201, BoltEndsItsFlightSixteenCallsAfterTheHit) {
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        for (bool dodge : {false, true}) {
            SCOPED_TRACE(dodge ? "dodged" : "hit");
            PlaceFacing(side);
            Doll(1 - side).pose = 0;
            Start();
            KitTestQueueRandom(std::vector<int>(48, 3));
            StepUntilPhase(205, side, 2);
            if (dodge) Doll(1 - side).slide_y -= 200.0f;
            int calls = 0, hit_call = 0;
            while (skill_gr_work.phase == 2 && calls < 200) {
                Step(205, side);
                ++calls;
                if (Heard(68) == 1) hit_call = calls;
            }
            if (dodge) {
                EXPECT_EQ(calls, 90);
                EXPECT_EQ(hit_call, 0);
                EXPECT_EQ(skill_gr_work.alpha[0], 255.0f);
                EXPECT_FALSE(DrawLayer(SkillFx205DrawFront, side).draws.empty());
            } else {
                EXPECT_EQ(hit_call, 10);
                EXPECT_EQ(calls, 26);
                EXPECT_FLOAT_EQ(skill_gr_work.pos[0].x, 480.0f + (-208.0f + 460.0f) * (side == 0 ? 1.0f : -1.0f));
                EXPECT_EQ(Doll(1 - side).pose, 2);
            }
        }
    }
}

// 207: the pieces head for the user's centre as it is on phase-2 frame 60 and reach it on frame 89; the
// circle (32 s, 3 s a call) closes on the 11th call of phase 3, before which the pieces are at alpha
// 255 - 10 x 15.9375 and scale 4 - 10 x 0.25.
TEST_F(Nature201, SeedPiecesReturnToTheUserWhereItNowStands) {
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        SetDollSizes(2, 2);
        PlaceFacing(side);
        Start();
        StepUntilPhase(207, side, 2);
        for (int f = 0; f < 50; ++f) Step(207, side);
        PlaceCentre(side, 300.0f, 350.0f);  // the user steps aside before the pieces turn back
        StepUntilPhase(207, side, 3);
        for (int k = 0; k < 5; ++k) {
            EXPECT_NEAR(skill_gr_work.pos[k].x, 300.0f, 1e-2f) << k;
            EXPECT_NEAR(skill_gr_work.pos[k].y, 350.0f, 1e-2f) << k;
        }
        for (int n = 1; n <= 10; ++n) Step(207, side);
        EXPECT_EQ(skill_gr_work.phase, 3);
        EXPECT_FLOAT_EQ(skill_gr_work.alpha[4], 95.625f);
        EXPECT_FLOAT_EQ(skill_gr_work.scale[4], 1.5f);
        EXPECT_FLOAT_EQ(skill_gr_work.scale[1000], 4.0f);
        Step(207, side);
        EXPECT_EQ(skill_gr_work.phase, 4);
        EXPECT_EQ(skill_gr_work.alpha[4], 0.0f);
        EXPECT_EQ(skill_gr_work.scale[4], 0.0f);
        EXPECT_EQ(Doll(side).pose, 0);
    }
}

}  // namespace
