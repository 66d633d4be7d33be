// The shared draw routines, member by member from the game's tables: screen tints, sprite lists, rows
// of sprites, slot pairs, backdrop copies, laser beams and the magic-circle routines.
#include <gtest/gtest.h>

#include "effects/core/fx_circle_draws.h"
#include "effects/core/fx_screen_tint.h"
#include "effects/core/fx_sprite_draws.h"
#include "effects/core/fx_sprite_list.h"
#include "effects/core/skill_gr_sheets.h"
#include "tests/effects/effect_fixture.h"
#include "tests/effects/fx_member_checks.h"

namespace {

using T = FxTest;
using G = FxGate;
using O = FxCellOffset;

class SharedDraws : public EffectTest {};

// Each row gives the handler, red, green and blue, then the blend mode. The colours run from full
// white to a mix like 170, 120, 80, and the modes are 17, 18 and 19, so the check sees all three
// modes.
TEST_F(SharedDraws, ScreenTintMembers) {
    ExpectScreenTintMembers({
        {FxScreenTintDrawBack12, 255, 255, 255, 18},
        {FxScreenTintDrawBack47, 255, 255, 255, 19},
        {FxScreenTintDrawBack102, 255, 0, 0, 18},
        {FxScreenTintDrawBack204, 0, 255, 0, 18},
        {FxScreenTintDrawBack258, 170, 120, 80, 17},
        {FxScreenTintDrawBack318, 245, 140, 20, 18},
        {FxScreenTintDrawBack554, 255, 0, 255, 17},
        {FxScreenTintDrawBack703, 255, 135, 170, 17},
    });
}

// Each row gives the handler, its slot count, its image as "sheet[cell]" and its blend mode. The
// counts run from 3 to 256. For member 163, slots 0 to 255 are drawn and slot 256 is the first one
// left unread.
TEST_F(SharedDraws, SpriteListMembers) {
    ExpectSpriteListMembers({
        {FxSpriteListDrawFront56, 9, "hisigata[0]", 18},   {FxSpriteListDrawFront127, 9, "fuda[1]", 17},
        {FxSpriteListDrawFront163, 256, "hisigata[2]", 18}, {FxSpriteListDrawFront179, 9, "fuda[2]", 17},
        {FxSpriteListDrawFront219, 3, "hisigata[3]", 18},  {FxSpriteListDrawFront232, 16, "petal[0]", 18},
        {FxSpriteListDrawFront233, 9, "fuda[3]", 17},      {FxSpriteListDrawFront256, 4, "eigan[0]", 17},
        {FxSpriteListDrawFront267, 3, "maintrap[0]", 17},  {FxSpriteListDrawFront272, 6, "tyuudama[4]", 18},
        {FxSpriteListDrawFront273, 9, "fuda[4]", 17},      {FxSpriteListDrawFront307, 4, "hikariken[1]", 18},
        {FxSpriteListDrawFront309, 4, "kunai[5]", 18},     {FxSpriteListDrawFront313, 9, "laser[1]", 18},
        {FxSpriteListDrawFront327, 9, "fuda[5]", 17},      {FxSpriteListDrawFront371, 3, "fazer[5]", 18},
        {FxSpriteListDrawFront375, 9, "fuda[6]", 17},      {FxSpriteListDrawFront421, 9, "fuda[7]", 17},
        {FxSpriteListDrawFront474, 9, "fuda[8]", 17},      {FxSpriteListDrawFront522, 4, "moon[8]", 18},
        {FxSpriteListDrawFront524, 9, "fuda[9]", 17},      {FxSpriteListDrawFront566, 9, "fuda[11]", 17},
        {FxSpriteListDrawFront623, 9, "fuda[10]", 17},     {FxSpriteListDrawFront680, 9, "fuda[12]", 17},
        {FxSpriteListDrawFront710, 4, "kunai[13]", 18},    {FxSpriteListDrawFront741, 9, "fuda[13]", 17},
        {FxSpriteListDrawFront761, 3, "hosi[14]", 18},     {FxSpriteListDrawFront782, 9, "fuda[14]", 17},
    });
}

// Field order: handler, sheet, cell, slots, test, gate, turned, side_flip, blend, offset. The
// front and back rows of 228 differ only in their gate (kWorkBIs0 against kWorkBIs1), so work_b
// decides which layer a slot appears in.
TEST_F(SharedDraws, SpriteRowMembers) {
    ExpectSpriteRowMembers({
        {SkillFx152DrawFront, "tyuudama", 2, 6, T::kAlpha, G::kNone, true, true, 18, O::kNone},
        {SkillFx355DrawFront, "uzudan", 3, 4, T::kAlpha, G::kNone, true, true, 18, O::kNone},
        {SkillFx358DrawFront, "kazeuzudan", 2, 3, T::kAlpha, G::kNone, true, true, 18, O::kNone},
        {SkillFx153DrawFront, "tyuudama", 2, 8, T::kFloat, G::kNone, false, false, 18, O::kNone},
        {SkillFx316DrawFront, "en", 0, 3, T::kFloat, G::kNone, false, false, 18, O::kNone},
        {SkillFx225DrawFront, "tyuudama", 10, 16, T::kAlpha, G::kNone, false, false, 18, O::kNone},
        {SkillFx226DrawFront, "tyuudama", 7, 16, T::kAlpha, G::kNone, false, false, 18, O::kNone},
        {SkillFx234DrawFront, "tyuudama", 11, 16, T::kAlpha, G::kNone, false, false, 18, O::kNone},
        {SkillFx204DrawFront, "oodama2", 3, 4, T::kAlpha, G::kNone, false, true, 18, O::kNone},
        {SkillFx266DrawFront, "oodama", 4, 4, T::kAlpha, G::kNone, false, true, 18, O::kNone},
        {SkillFx303DrawFront, "ironBall", 0, 4, T::kAlpha, G::kNone, false, true, 17, O::kNone},
        {SkillFx211DrawFront, "hanabira", 3, 16, T::kAlpha, G::kNone, true, false, 17, O::kWorkF},
        {SkillFx265DrawFront, "ishi", 0, 12, T::kAlpha, G::kNone, true, false, 17, O::kWorkF},
        {SkillFx270DrawFront, "ishi", 0, 6, T::kAlpha, G::kNone, true, false, 17, O::kWorkF},
        {SkillFx209DrawFront, "hanabira", 3, 16, T::kAlpha, G::kWorkBIs0, false, false, 17, O::kWorkF},
        {SkillFx221DrawFront, "hanabira", 0, 16, T::kAlpha, G::kWorkBIs0, false, false, 18, O::kWorkF},
        {SkillFx165DrawFront, "kemuridan", 3, 8, T::kAlpha, G::kWorkBIs0, false, false, 18, O::kNone},
        {SkillFx228DrawFront, "tyoudan", 10, 2, T::kAlpha, G::kWorkBIs0, false, false, 18, O::kNone},
        {SkillFx228DrawBack, "tyoudan", 10, 2, T::kAlpha, G::kWorkBIs1, false, false, 18, O::kNone},
    });
}

// Front halves have no circle and layer 0. Back halves name their lying circle and layer 1. Member
// 202's back is the only row whose two images differ (cells 3 and 12).
TEST_F(SharedDraws, SlotPairMembers) {
    ExpectSlotPairMembers({
        {SkillFx172DrawFront, "", "tyuudama[2]", "tyuudama[2]", 0.0f},
        {SkillFx274DrawFront, "", "tyuudama[4]", "tyuudama[4]", 0.0f},
        {SkillFx172DrawBack, "mgc5[2]", "tyuudama[2]", "tyuudama[2]", 1.0f},
        {SkillFx202DrawBack, "mgc5[3]", "tyuudama[3]", "tyuudama[12]", 1.0f},
        {SkillFx274DrawBack, "mgc5[4]", "tyuudama[4]", "tyuudama[4]", 1.0f},
    });
}

// Each laser member names the one laser cell it draws. Members 169 and 312 use different cells of
// the same sheet.
TEST_F(SharedDraws, LaserBeamMembers) {
    ExpectLaserMembers({{SkillFx169DrawFront, "laser[2]"}, {SkillFx312DrawFront, "laser[5]"}});
}

// Backdrop copies are drawn only by members over an effect's own image; a fixture member over a shared
// sheet shows the routine.
void BackdropFixture(int side) { FxBackdropCopies(side, {kSheetKabe, 1}, 3, 18, true); }
// This fixture flips the arguments of the one above: no side flip, a different sheet, 12 copies
// and blend 17. Between them the check covers both values of the flip flag and two blend modes.
void BackdropFixtureNoFlip(int side) { FxBackdropCopies(side, {kSheetIronBall, 0}, 12, 17, false); }

// The rows repeat each fixture's arguments, with the {sheet, cell} pair written as the
// "sheet[cell]" string that ImageOf produces.
TEST_F(SharedDraws, BackdropCopiesShareTheBackdropSlotsOpacityAndScale) {
    ExpectBackdropMembers({
        {BackdropFixture, "kabe[1]", 3, 18, true},
        {BackdropFixtureNoFlip, "ironBall[0]", 12, 17, false},
    });
}

TEST_F(SharedDraws, CircleAloneMembers) {
    // These are short aliases for the two shapes used in the rows below. Only members 232 and 304
    // draw a facing circle.
    constexpr CircleShape kLying = CircleShape::kLying, kFacing = CircleShape::kFacing;
    // at_slot_alpha is true only for members 219 and 267. Those two are checked at slot 1000's
    // truncated alpha, and every other member at 255.
    ExpectCircleAloneMembers({
        {SkillFx156DrawBack, kLying, "mgc5[2]", false},  {SkillFx257DrawBack, kLying, "mgc5[4]", false},
        {SkillFx351DrawBack, kLying, "mgc8[6]", false},  {SkillFx358DrawBack, kLying, "mgc5[6]", false},
        {SkillFx201DrawBack, kLying, "mgc6[3]", false},  {SkillFx252DrawBack, kLying, "mgc6[12]", false},
        {SkillFx219DrawBack, kLying, "mgc6[3]", true},   {SkillFx267DrawBack, kLying, "mgc6[4]", true},
        {SkillFx232DrawBack, kFacing, "mgc5[3]", false}, {SkillFx304DrawBack, kFacing, "mgc8[5]", false},
    });
}

TEST_F(SharedDraws, CircleUnderRowMembers) {
    // The lambda builds the sprite row that sits under each circle. The test is fixed at kAlpha,
    // and the gate and offset default to none. Only members 178, 269, 261 and 354 set them.
    auto row = [](const char* sheet, int cell, int slots, bool turned, bool flip, int blend, G gate = G::kNone,
                  O offset = O::kNone) {
        // draw is left null because the circle-row check draws with the outer member's handler
        // (see CircleRowMember).
        return SpriteRowMember{nullptr, sheet, cell, slots, T::kAlpha, gate, turned, flip, blend, offset};
    };
    ExpectCircleRowMembers({
        {SkillFx159DrawFront, "mgc6[2]", row("kometubu", 2, 3, true, false, 18)},
        {SkillFx208DrawFront, "mgc6[3]", row("kunai", 3, 3, true, false, 18)},
        {SkillFx310DrawFront, "mgc6[1]", row("hikariken", 1, 2, true, false, 18)},
        {SkillFx315DrawFront, "mgc6[5]", row("kunai", 5, 3, true, false, 18)},
        {SkillFx322DrawFront, "mgc5[5]", row("maintrap", 0, 3, true, false, 18)},
        {SkillFx323DrawFront, "mgc5[5]", row("knife", 2, 3, true, false, 18)},
        {SkillFx326DrawFront, "mgc6[5]", row("laser", 5, 3, true, false, 18)},
        {SkillFx356DrawFront, "mgc6[6]", row("uzudan", 3, 3, true, false, 18)},
        {SkillFx364DrawFront, "mgc6[6]", row("shot", 3, 2, true, false, 18)},
        {SkillFx374DrawFront, "mgc6[6]", row("kazeuzudan", 6, 3, true, false, 18)},
        {SkillFx176DrawFront, "mgc6[2]", row("hisigata", 2, 3, true, true, 18)},
        {SkillFx213DrawFront, "mgc6[3]", row("oodama", 2, 3, true, true, 18)},
        {SkillFx258DrawFront, "mgc6[4]", row("kometubu", 4, 7, true, true, 18)},
        {SkillFx325DrawFront, "mgc6[2]", row("knife", 2, 3, true, true, 18)},
        {SkillFx357DrawFront, "mgc6[6]", row("kazeuzudan", 2, 2, true, true, 18)},
        {SkillFx361DrawFront, "mgc6[6]", row("cutter", 2, 3, true, true, 18)},
        {SkillFx230DrawFront, "mgc5[3]", row("tyuudama", 1, 3, false, false, 18)},
        {SkillFx324DrawFront, "mgc5[5]", row("ironBall", 0, 3, false, false, 17)},
        {SkillFx231DrawFront, "mgc6[3]", row("tyuudama", 3, 8, false, false, 18)},
        {SkillFx271DrawFront, "mgc6[4]", row("tyuudama", 4, 8, false, false, 18)},
        {SkillFx178DrawFront, "mgc5[3]", row("doroyukidama", 4, 3, false, false, 17, G::kWorkEBelow4, O::kWorkE)},
        {SkillFx269DrawFront, "mgc5[4]", row("doroyukidama", 0, 3, false, false, 17, G::kWorkEBelow4, O::kWorkE)},
        {SkillFx261DrawFront, "mgc6[4]", row("ishi", 0, 1, true, true, 17, G::kNone, O::kWorkF)},
        {SkillFx354DrawFront, "mgc6[6]", row("hadoudan_3", 6, 1, true, true, 18, G::kNone, O::kWorkE)},
    });
}

// Cases the member tables' pool does not reach: a clod at work_e 4 drawn by neither alpha nor cell, and
// a slot whose work_b is 0.5 in neither layer of a split skill.
TEST_F(SharedDraws, GatesLeaveOutTheSlotsTheyName) {
    // The pool is cleared so that only the values set below reach the handler.
    ResetSkillGrWork();
    SkillGrWork& w = skill_gr_work;
    // Clods 0 to 2 are fully opaque, so only the work_e gate can keep one from being drawn.
    for (int i = 0; i < 3; ++i) w.alpha[i] = 255.0f;
    // Clod 0 sits at 4, the first value kWorkEBelow4 rejects. Clod 1, at 3.9, is just under it.
    w.work_e[0] = 4.0f;
    w.work_e[1] = 3.9f;
    w.work_e[2] = 0.0f;
    const LayerDraw clods = DrawLayer(SkillFx178DrawFront, 0);
    ASSERT_EQ(clods.draws.size(), 3u) << "the circle and clods 1 and 2";
    // The row's base cell is 4 with offset kWorkE. Clod 1 draws at 4 + trunc(3.9) = 7, and clod 2
    // at 4 + 0 = 4.
    EXPECT_EQ(ImageOf(clods.draws[1]), "doroyukidama[7]");
    EXPECT_EQ(ImageOf(clods.draws[2]), "doroyukidama[4]");

    ResetSkillGrWork();
    for (int i : {0, 100}) {
        w.alpha[i] = 255.0f;
        // A work_b of 0.5 is neither 0 nor 1, so it passes neither the front gate nor the back
        // gate.
        w.work_b[i] = 0.5f;
    }
    for (SkillGrDrawFn layer : {SkillFx228DrawFront, SkillFx228DrawBack, SkillFx172DrawFront})
        EXPECT_TRUE(DrawLayer(layer, 0).draws.empty());
    // The back layer still draws its circle whatever work_b holds.
    EXPECT_EQ(DrawLayer(SkillFx172DrawBack, 0).draws.size(), 1u) << "only the circle";
}

TEST_F(SharedDraws, CirclesAtRadiusZeroNegativeAndAFullTurn) {
    ResetSkillGrWork();
    SkillGrWork& w = skill_gr_work;
    // The circle's centre, where every corner must collapse at radius 0.
    w.pos[kSlotCircle] = {300.0f, 200.0f};
    // The lambda sets the circle slot's radius (scale) and rotation (work_c), draws member 232's
    // facing circle on side 1 and returns the quad's eight corner coordinates.
    auto corners = [&](float radius, float rotation) {
        w.scale[kSlotCircle] = radius;
        w.work_c[kSlotCircle] = rotation;
        const LayerDraw layer = DrawLayer(SkillFx232DrawBack, 1);
        EXPECT_EQ(layer.draws.size(), 1u);
        std::vector<float> out;
        // Zeros fill in when nothing was drawn, so the comparisons below fail instead of reading
        // past an empty vector.
        for (int k = 0; k < 8; ++k) out.push_back(layer.draws.empty() ? 0.0f : static_cast<float>(layer.draws[0].args[k]));
        return out;
    };
    // At radius 0 all four corners land on (300, 200), even at a rotation of 17.
    EXPECT_EQ(corners(0.0f, 17.0f), (std::vector<float>{300, 200, 300, 200, 300, 200, 300, 200}));
    const std::vector<float> base = corners(64.0f, 0.0f);
    const std::vector<float> turned = corners(-64.0f, 0.0f);
    for (int k = 0; k < 4; ++k) {
        // radius -64 puts corner k where radius 64 puts corner k + 2
        EXPECT_NEAR(turned[2 * k], base[(2 * k + 4) % 8], 1e-3);
        EXPECT_NEAR(turned[2 * k + 1], base[(2 * k + 5) % 8], 1e-3);
    }
    // A rotation of 360 gives the corners of rotation 0 within 1e-3, so work_c turns a full circle
    // in 360.
    const std::vector<float> full = corners(64.0f, 360.0f);
    for (int k = 0; k < 8; ++k) EXPECT_NEAR(full[k], base[k], 1e-3);
}

}  // namespace
