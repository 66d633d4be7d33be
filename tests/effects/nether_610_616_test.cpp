// The nether effects 610-616: registry rows and shared layers, the wisps' single hit sound and their
// hit test before they move, the claw mark that a second hit does not restart, orbit angles and
// layers, the darkening's length and level, and which poses each effect leaves.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "effects/core/fx_sprite_draws.h"
#include "effects/nether/nether_610_616.h"
#include "kit/kit.h"
#include "tests/effects/fx_member_checks.h"
#include "tests/effects/placed_effect_test.h"
#include "tests/effects/registry_expect.h"

namespace {

class Nether1 : public PlacedEffectTest {};

TEST_F(Nether1, RegistryRowsAndSharedLayers) {
    ExpectEntries({
        {610, SkillFx610Update, nullptr, SkillFx610DrawFront, nullptr, nullptr},
        {611, SkillFx611Update, nullptr, SkillFx611DrawFront, nullptr, nullptr},
        {613, SkillFx613Update, nullptr, SkillFx613DrawFront, nullptr, nullptr},
        {614, SkillFx614Update, nullptr, SkillFx614DrawFront, SkillFx614Load, SkillFx614Unload},
        {615, SkillFx615Update, SkillFx615DrawBack, SkillFx615DrawFront, nullptr, nullptr},
        {616, SkillFx616Update, nullptr, SkillFx616DrawFront, nullptr, nullptr},
    });
    ExpectCircleRowMembers({{SkillFx610DrawFront, "mgc6[10]",
                             {nullptr, "hinotama", 3, 8, FxTest::kAlpha, FxGate::kNone, false, false, 18, FxCellOffset::kWorkF}}});
    ExpectSpriteRowMembers({
        {SkillFx613DrawFront, "hinotama", 12, 8, FxTest::kAlpha, FxGate::kNone, false, false, 18, FxCellOffset::kWorkF},
        {SkillFx615DrawFront, "hinotama", 3, 2, FxTest::kAlpha, FxGate::kWorkBIs0, false, false, 18, FxCellOffset::kWorkF},
    });
}

// The target standing on the point the wisps start from: on phase 2's first call every wisp, moving or
// not, hits; they vanish together with one request of SE 68, and none hits twice.
TEST_F(Nether1, WispsHitBeforeTheyMoveWithOneSound) {
    PlaceFacing(0);
    PlaceCentre(1, 272.0f, 400.0f);
    Doll(1).pose = 0;
    Start();
    StepUntilPhase(610, 0, 2);
    Step(610, 0);
    EXPECT_EQ(Heard(68), 1);
    EXPECT_EQ(Doll(1).pose, 2);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(skill_gr_work.work_c[i], 1.0f) << i;
        EXPECT_EQ(skill_gr_work.alpha[i], 0.0f) << i;
    }
    while (skill_gr_work.phase == 2) {
        Step(610, 0);
        EXPECT_EQ(Heard(68), 0);
    }
}

// Beam 0 hits alone; later the target steps onto beam 1's path and is hit again. The mark's cells
// run 0, 1, 2 once from the first hit and stay at 2: the second hit restarts nothing.
TEST_F(Nether1, SecondBeamDoesNotRestartTheClawMark) {
    SetDollSizes(2, 1);  // beams 32 px apart
    ResetSpriteDrawRecord(&Doll(0));
    PlaceFacing(0);
    Start();
    Step(611, 0);
    const float beam0_y = skill_gr_work.pos[0].y;
    PlaceCentre(1, 720.0f, beam0_y - 20.0f);  // near beam 0 only
    StepUntilPhase(611, 0, 2);
    std::vector<int> cells;
    int hits = 0;
    bool moved = false;
    while (skill_gr_work.phase == 2) {
        Step(611, 0);
        hits += Heard(141);
        if (skill_gr_work.alpha[100] > 0) cells.push_back(static_cast<int>(skill_gr_work.work_d[100]));
        if (!moved && cells.size() == 12) {  // the mark is at cell 2: put the target on beam 1's way
            PlaceCentre(1, skill_gr_work.pos[1].x + 96.0f, skill_gr_work.pos[1].y);
            moved = true;
        }
    }
    EXPECT_EQ(hits, 2);
    ASSERT_GT(cells.size(), 20u);
    std::vector<int> expected(cells.size(), 2);
    for (int k = 0; k < 3; ++k) expected[k] = 0;
    for (int k = 3; k < 7; ++k) expected[k] = 1;
    EXPECT_EQ(cells, expected);
}

// 613's and 615's orbit angles stay within -pi..pi on both sides; a 615 wisp at exactly angle 0
// keeps the layer it had.
TEST_F(Nether1, OrbitAnglesStayInRangeAndZeroKeepsTheLayer) {
    for (int id : {613, 615})
        for (int side = 0; side < 2; ++side) {
            SCOPED_TRACE(testing::Message() << id << " side " << side);
            PlaceFacing(side);
            Start();
            StepUntilPhase(id, side, 2);
            if (id == 615) {
                ASSERT_EQ(skill_gr_work.work_a[0], 0.0f);
                skill_gr_work.work_b[0] = 1.0f;  // behind, set before the wisp passes angle 0
                Step(id, side);
                EXPECT_EQ(skill_gr_work.work_b[0], 1.0f);
            }
            while (skill_gr_work.phase == 2) {
                Step(id, side);
                for (int i = 0; i < (id == 613 ? 8 : 2); ++i) {
                    EXPECT_GE(skill_gr_work.work_a[i], -3.14159274f) << i;
                    EXPECT_LE(skill_gr_work.work_a[i], 3.14159274f) << i;
                }
            }
            StepUntilPhase(id, side, 4);
            Doll(0).pose = Doll(1).pose = 0;
        }
}

// 614's darkening rises 4 a call and passes 64 on the 17th call, where it is held at 64; the cursed
// image never goes below 0 before it is hidden.
TEST_F(Nether1, DarkeningTakes17CallsAndStopsAt64) {
    PlaceFacing(1);
    Start();
    Step(614, 1);
    EXPECT_EQ(StepUntilPhase(614, 1, 2), 17);
    EXPECT_EQ(skill_gr_work.alpha[1001], 64.0f);
    const LayerDraw front = DrawLayer(SkillFx614DrawFront, 1);
    ASSERT_GE(front.draws.size(), 2u);
    EXPECT_EQ(front.draws[1].blend_mode, 19);  // the white tint in front darkens the dolls
    EXPECT_EQ(front.draws[1].blend_param, 64);
    while (skill_gr_work.phase != 4) {
        Step(614, 1);
        EXPECT_GE(skill_gr_work.alpha[0], 0.0f);
    }
}

// 612's four wisps spread from the target at -pi/4 + i pi/2 on side 0 and -3pi/4 - i pi/2 on side 1,
// 4 px further each call, and are drawn with flame cells 12-14.
TEST_F(Nether1, WispsSpreadInMirroredDirections) {
    const double pi = 3.14159265358979;
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        PlaceFacing(side);
        Start();
        Step(612, side);
        for (int call = 0; call < 10; ++call) Step(612, side);
        const Vec2 t = DollSpriteCentre(Doll(1 - side));
        for (int i = 0; i < 4; ++i) {
            const double a = side == 0 ? -pi / 4 + i * pi / 2 : -3 * pi / 4 - i * pi / 2;
            EXPECT_NEAR(skill_gr_work.pos[i].x, t.x + 40 * std::cos(a), 1e-3) << i;
            EXPECT_NEAR(skill_gr_work.pos[i].y, t.y + 40 * std::sin(a), 1e-3) << i;
        }
        const LayerDraw front = DrawLayer(SkillFx612DrawFront, side);
        ASSERT_EQ(front.draws.size(), 4u);
        for (const KitDrawRecord& r : front.draws) EXPECT_EQ(ImageOf(r), "hinotama[14]");  // 10 calls: cell 2
        StepUntilPhase(612, side, 4);
        Doll(1 - side).pose = 0;
    }
}

// 615 leaves its user acting and the target hit; 613 and 616 never touch the target's pose.
TEST_F(Nether1, PosesLeftBehind) {
    struct Case {
        int id;
        int user_pose, target_pose;
    } cases[] = {{615, 1, 2}, {613, 0, 0}, {616, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Doll(0).pose = Doll(1).pose = 0;
        PlaceFacing(0);
        RunEffect(c.id, 0);
        EXPECT_EQ(Doll(0).pose, c.user_pose);
        EXPECT_EQ(Doll(1).pose, c.target_pose);
    }
}

}  // namespace
