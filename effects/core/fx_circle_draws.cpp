// The shared magic-circle draw routines and their members (see fx_circle_draws.h).
#include "effects/core/fx_circle_draws.h"

#include "effects/core/skill_gr.h"
#include "effects/core/skill_gr_sheets.h"

// Both routine paths go through here; only routine 1 can ask for the slot's alpha, and routines 2
// and 3 pass false.
void DrawCircleStep(CircleShape shape, const FxImage& cell, bool at_slot_alpha) {
    // The circle has no opacity test: at trunc(alpha[1000]) below 1 it is drawn at 0 and shows nothing.
    const int opacity = at_slot_alpha ? TruncOpacity(skill_gr_work.alpha[kSlotCircle]) : 255;
    // The cell is looked up at offset 0. A cell the image lacks gives handle 0, which the kit
    // refuses to draw, so nothing shows.
    DrawMagicCircle(kSlotCircle, shape, FxImageHandle(cell), 18, opacity);
}

void FxCircleAlone(CircleShape shape, const FxImage& cell, bool at_slot_alpha) {
    // The circle is drawn inside the bracket: bilinear sampling for the draw, and blend 17 at 255
    // with nearest sampling left afterwards.
    BeginEffectDraw();
    DrawCircleStep(shape, cell, at_slot_alpha);
    EndEffectDraw();
}

void FxCircleUnderRow(int side, const FxImage& cell, const FxSpriteRowParams& row) {
    BeginEffectDraw();
    // The circle is drawn first so that the row's sprites land on top of it. It is drawn at 255
    // whatever alpha[1000] holds.
    DrawCircleStep(CircleShape::kStanding, cell, false);
    DrawSpriteRow(side, row);
    EndEffectDraw();
}

void FxCircleUnderPairs(const FxImage& cell, const FxImage& first, const FxImage& second) {
    BeginEffectDraw();
    // The lying circle is drawn at 255 before the pairs, so the pairs cover it.
    DrawCircleStep(CircleShape::kLying, cell, false);
    DrawSlotPairs(1.0f, first, second);
    EndEffectDraw();
}

namespace {
// Short aliases keep each member's table line readable.
constexpr CircleShape kLying = CircleShape::kLying;
constexpr CircleShape kFacing = CircleShape::kFacing;
using T = FxTest;
using G = FxGate;
using O = FxCellOffset;

// A row of routine 2: alpha test, the member's image, slot count, turn, flip and blend.
FxSpriteRowParams Row(FxImage image, int slots, bool turned, bool side_flip, int blend, G gate = G::kNone,
                      O offset = O::kNone) {
    // Every row built here uses the alpha test; the gate and the cell offset stay at none unless a
    // member passes them.
    return {image, slots, T::kAlpha, gate, turned, side_flip, blend, offset};
}
}  // namespace

// Circle-alone members: lying circles at 255, except 219 and 267, which pass true and fade with
// alpha[1000].
void SkillFx156DrawBack(int) { FxCircleAlone(kLying, {kSheetMgc5, 2}, false); }
void SkillFx257DrawBack(int) { FxCircleAlone(kLying, {kSheetMgc5, 4}, false); }
void SkillFx351DrawBack(int) { FxCircleAlone(kLying, {kSheetMgc8, 6}, false); }
void SkillFx358DrawBack(int) { FxCircleAlone(kLying, {kSheetMgc5, 6}, false); }
void SkillFx201DrawBack(int) { FxCircleAlone(kLying, {kSheetMgc6, 3}, false); }
void SkillFx252DrawBack(int) { FxCircleAlone(kLying, {kSheetMgc6, 12}, false); }
void SkillFx219DrawBack(int) { FxCircleAlone(kLying, {kSheetMgc6, 3}, true); }
void SkillFx267DrawBack(int) { FxCircleAlone(kLying, {kSheetMgc6, 4}, true); }
// The two facing circles, both at 255.
void SkillFx232DrawBack(int) { FxCircleAlone(kFacing, {kSheetMgc5, 3}, false); }
void SkillFx304DrawBack(int) { FxCircleAlone(kFacing, {kSheetMgc8, 5}, false); }

// Circle-under-row members: circle cell, sprite image, slot count, turned, side flip and blend.
// Members 176 to 361 also mirror by side, and 230 onward are not turned.
void SkillFx159DrawFront(int s) { FxCircleUnderRow(s, {kSheetMgc6, 2}, Row({kSheetKometubu, 2}, 3, true, false, 18)); }
void SkillFx208DrawFront(int s) { FxCircleUnderRow(s, {kSheetMgc6, 3}, Row({kSheetKunai, 3}, 3, true, false, 18)); }
void SkillFx310DrawFront(int s) { FxCircleUnderRow(s, {kSheetMgc6, 1}, Row({kSheetHikariken, 1}, 2, true, false, 18)); }
void SkillFx315DrawFront(int s) { FxCircleUnderRow(s, {kSheetMgc6, 5}, Row({kSheetKunai, 5}, 3, true, false, 18)); }
void SkillFx322DrawFront(int s) { FxCircleUnderRow(s, {kSheetMgc5, 5}, Row({kSheetMaintrap, 0}, 3, true, false, 18)); }
void SkillFx323DrawFront(int s) { FxCircleUnderRow(s, {kSheetMgc5, 5}, Row({kSheetKnife, 2}, 3, true, false, 18)); }
void SkillFx326DrawFront(int s) { FxCircleUnderRow(s, {kSheetMgc6, 5}, Row({kSheetLaser, 5}, 3, true, false, 18)); }
void SkillFx356DrawFront(int s) { FxCircleUnderRow(s, {kSheetMgc6, 6}, Row({kSheetUzudan, 3}, 3, true, false, 18)); }
void SkillFx364DrawFront(int s) { FxCircleUnderRow(s, {kSheetMgc6, 6}, Row({kSheetShot, 3}, 2, true, false, 18)); }
void SkillFx374DrawFront(int s) { FxCircleUnderRow(s, {kSheetMgc6, 6}, Row({kSheetKazeuzudan, 6}, 3, true, false, 18)); }
void SkillFx176DrawFront(int s) { FxCircleUnderRow(s, {kSheetMgc6, 2}, Row({kSheetHisigata, 2}, 3, true, true, 18)); }
void SkillFx213DrawFront(int s) { FxCircleUnderRow(s, {kSheetMgc6, 3}, Row({kSheetOodama, 2}, 3, true, true, 18)); }
void SkillFx258DrawFront(int s) { FxCircleUnderRow(s, {kSheetMgc6, 4}, Row({kSheetKometubu, 4}, 7, true, true, 18)); }
void SkillFx325DrawFront(int s) { FxCircleUnderRow(s, {kSheetMgc6, 2}, Row({kSheetKnife, 2}, 3, true, true, 18)); }
void SkillFx357DrawFront(int s) { FxCircleUnderRow(s, {kSheetMgc6, 6}, Row({kSheetKazeuzudan, 2}, 2, true, true, 18)); }
void SkillFx361DrawFront(int s) { FxCircleUnderRow(s, {kSheetMgc6, 6}, Row({kSheetCutter, 2}, 3, true, true, 18)); }
void SkillFx230DrawFront(int s) { FxCircleUnderRow(s, {kSheetMgc5, 3}, Row({kSheetTyuudama, 1}, 3, false, false, 18)); }
// The only plain row drawn under blend 17; its neighbours use 18.
void SkillFx324DrawFront(int s) { FxCircleUnderRow(s, {kSheetMgc5, 5}, Row({kSheetIronBall, 0}, 3, false, false, 17)); }
void SkillFx231DrawFront(int s) { FxCircleUnderRow(s, {kSheetMgc6, 3}, Row({kSheetTyuudama, 3}, 8, false, false, 18)); }
void SkillFx271DrawFront(int s) { FxCircleUnderRow(s, {kSheetMgc6, 4}, Row({kSheetTyuudama, 4}, 8, false, false, 18)); }
void SkillFx178DrawFront(int s) {
    // These two add the work_e gate and take their cell offset from work_e.
    FxCircleUnderRow(s, {kSheetMgc5, 3}, Row({kSheetDoroyukidama, 4}, 3, false, false, 17, G::kWorkEBelow4, O::kWorkE));
}
void SkillFx269DrawFront(int s) {
    FxCircleUnderRow(s, {kSheetMgc5, 4}, Row({kSheetDoroyukidama, 0}, 3, false, false, 17, G::kWorkEBelow4, O::kWorkE));
}
void SkillFx261DrawFront(int s) {
    // A single slot whose cell offset comes from work_f.
    FxCircleUnderRow(s, {kSheetMgc6, 4}, Row({kSheetIshi, 0}, 1, true, true, 17, G::kNone, O::kWorkF));
}
void SkillFx354DrawFront(int s) {
    FxCircleUnderRow(s, {kSheetMgc6, 6}, Row({kSheetHadoudan3, 6}, 1, true, true, 18, G::kNone, O::kWorkE));
}

// Pair members. Member 202 alone gives its second image a different cell, 12, from its first.
void SkillFx172DrawBack(int) { FxCircleUnderPairs({kSheetMgc5, 2}, {kSheetTyuudama, 2}, {kSheetTyuudama, 2}); }
void SkillFx202DrawBack(int) { FxCircleUnderPairs({kSheetMgc5, 3}, {kSheetTyuudama, 3}, {kSheetTyuudama, 12}); }
void SkillFx274DrawBack(int) { FxCircleUnderPairs({kSheetMgc5, 4}, {kSheetTyuudama, 4}, {kSheetTyuudama, 4}); }
