// The shared sprite and backdrop draw routines and their members (see fx_sprite_draws.h).
#include "effects/core/fx_sprite_draws.h"

#include "effects/core/skill_gr.h"
#include "effects/core/skill_gr_sheets.h"
#include "kit/gfx.h"

namespace {

// The comparisons are exact on floats, so a work value of 0.5 passes neither layer gate.
bool GatePasses(FxGate gate, int i) {
    const SkillGrWork& w = skill_gr_work;
    switch (gate) {
    case FxGate::kNone:
        return true;
    case FxGate::kWorkBIs0:
        return w.work_b[i] == 0.0f;
    case FxGate::kWorkBIs1:
        return w.work_b[i] == 1.0f;
    case FxGate::kWorkEBelow4:
        return w.work_e[i] < 4.0f;
    }
    // Reached only for a value outside the enum, which draws nothing.
    return false;
}

// kNone adds no cell; the others add the truncated work value, so work_f 2.7 picks cell + 2.
int CellOffset(FxCellOffset offset, int i) {
    const SkillGrWork& w = skill_gr_work;
    // TruncOpacity is the bounded truncation toward zero; a cell past the sheet gives handle 0.
    if (offset == FxCellOffset::kWorkF) return TruncOpacity(w.work_f[i]);
    if (offset == FxCellOffset::kWorkE) return TruncOpacity(w.work_e[i]);
    if (offset == FxCellOffset::kWorkD) return TruncOpacity(w.work_d[i]);
    return 0;
}

}  // namespace

// The tint slot's alpha gates every copy, and all copies share its scale and one blend setting;
// the bracket still runs when nothing is drawn.
void FxBackdropCopies(int side, const FxImage& image, int copies, int blend, bool side_flip, bool transparent) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    const int opacity = TruncOpacity(w.alpha[kSlotTint]);
    if (opacity >= 1) {
        KitSetBlendMode(blend, opacity);
        const int handle = FxImageHandle(image);
        // kSkillGrSlots bounds the loop whatever `copies` asks for.
        for (int k = kSlotTint; k <= kSlotCircle + copies && k < kSkillGrSlots; ++k)
            KitDrawImageRotated(TruncOpacity(w.pos[k].x), TruncOpacity(w.pos[k].y), w.scale[kSlotTint], 0.0, handle,
                                transparent ? 1 : 0, side_flip && side == 1 ? 1 : 0);
    }
    EndEffectDraw();
}

void DrawSpriteRow(int side, const FxSpriteRowParams& row) {
    const SkillGrWork& w = skill_gr_work;
    // Mirroring needs both side_flip and side 1, and it is worked out once for the whole row.
    const int flip = row.side_flip && side == 1 ? 1 : 0;
    for (int i = 0; i < row.slots; ++i) {
        if (!GatePasses(row.gate, i)) continue;
        // The cell can differ per slot through the offset, so the handle is looked up inside the
        // loop.
        const int handle = FxImageHandle(row.image, CellOffset(row.offset, i));
        const float angle = row.turned ? w.angle[i] : 0.0f;
        // A slot with alpha 0.5 is drawn only under kFloat; kAlpha skips it.
        if (row.test == FxTest::kFloat) {
            DrawSlotRotatedFloatTest(i, handle, row.blend, angle, flip);
        } else {
            DrawSlotRotated(i, handle, row.blend, angle, flip);
        }
    }
}

void FxSpriteRow(int side, const FxSpriteRowParams& row) {
    BeginEffectDraw();
    DrawSpriteRow(side, row);
    EndEffectDraw();
}

void DrawSlotPairs(float layer, const FxImage& first, const FxImage& second) {
    const SkillGrWork& w = skill_gr_work;
    const int a = FxImageHandle(first);
    const int b = FxImageHandle(second);
    // There are sixteen pairs at most. Only the first slot's work_b picks the layer, and slot 100
    // + i follows it.
    for (int i = 0; i < 16; ++i) {
        if (w.work_b[i] != layer) continue;
        DrawSlotRotated(i, a, 18, 0.0f, 0);
        DrawSlotRotated(100 + i, b, 18, 0.0f, 0);
    }
}

void FxSlotPairsFront(const FxImage& image) {
    BeginEffectDraw();
    // Both halves of each pair use the one image.
    DrawSlotPairs(0.0f, image, image);
    EndEffectDraw();
}

void FxLaserBeams(int cell) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    // The blend is set once at full strength; each beam's own alpha only decides whether it is
    // drawn.
    KitSetBlendMode(18, 255);
    const int handle = SkillGrSheetCell(kSheetLaser, cell);
    for (int i = 0; i < 8; ++i) {
        if (TruncOpacity(w.alpha[i]) < 1) continue;
        const float pivot_x = w.work_c[i] == 2.0f ? 0.0f : 122.0f;
        // For example, scale 1 with work_b 3 stretches the cell 1.2 wide and 3 tall.
        KitDrawImagePivotScaledF(w.pos[i].x, w.pos[i].y, pivot_x, 5.0f, 1.2 * w.scale[i],
                                 static_cast<double>(w.work_b[i]) * w.scale[i], w.angle[i], handle, 1, 0);
    }
    EndEffectDraw();
}

namespace {
using T = FxTest;
using G = FxGate;
using O = FxCellOffset;
}  // namespace

// The aggregate fields run in this order: image, slots, test, gate, turned, side_flip, blend,
// offset.
void SkillFx152DrawFront(int s) { FxSpriteRow(s, {{kSheetTyuudama, 2}, 6, T::kAlpha, G::kNone, true, true, 18, O::kNone}); }
void SkillFx355DrawFront(int s) { FxSpriteRow(s, {{kSheetUzudan, 3}, 4, T::kAlpha, G::kNone, true, true, 18, O::kNone}); }
void SkillFx358DrawFront(int s) { FxSpriteRow(s, {{kSheetKazeuzudan, 2}, 3, T::kAlpha, G::kNone, true, true, 18, O::kNone}); }
void SkillFx153DrawFront(int s) { FxSpriteRow(s, {{kSheetTyuudama, 2}, 8, T::kFloat, G::kNone, false, false, 18, O::kNone}); }
void SkillFx316DrawFront(int s) { FxSpriteRow(s, {{kSheetEn, 0}, 3, T::kFloat, G::kNone, false, false, 18, O::kNone}); }
void SkillFx225DrawFront(int s) { FxSpriteRow(s, {{kSheetTyuudama, 10}, 16, T::kAlpha, G::kNone, false, false, 18, O::kNone}); }
void SkillFx226DrawFront(int s) { FxSpriteRow(s, {{kSheetTyuudama, 7}, 16, T::kAlpha, G::kNone, false, false, 18, O::kNone}); }
void SkillFx234DrawFront(int s) { FxSpriteRow(s, {{kSheetTyuudama, 11}, 16, T::kAlpha, G::kNone, false, false, 18, O::kNone}); }
void SkillFx204DrawFront(int s) { FxSpriteRow(s, {{kSheetOodama2, 3}, 4, T::kAlpha, G::kNone, false, true, 18, O::kNone}); }
void SkillFx266DrawFront(int s) { FxSpriteRow(s, {{kSheetOodama, 4}, 4, T::kAlpha, G::kNone, false, true, 18, O::kNone}); }
void SkillFx303DrawFront(int s) { FxSpriteRow(s, {{kSheetIronBall, 0}, 4, T::kAlpha, G::kNone, false, true, 17, O::kNone}); }
void SkillFx211DrawFront(int s) { FxSpriteRow(s, {{kSheetHanabira, 3}, 16, T::kAlpha, G::kNone, true, false, 17, O::kWorkF}); }
void SkillFx265DrawFront(int s) { FxSpriteRow(s, {{kSheetIshi, 0}, 12, T::kAlpha, G::kNone, true, false, 17, O::kWorkF}); }
void SkillFx270DrawFront(int s) { FxSpriteRow(s, {{kSheetIshi, 0}, 6, T::kAlpha, G::kNone, true, false, 17, O::kWorkF}); }
void SkillFx209DrawFront(int s) { FxSpriteRow(s, {{kSheetHanabira, 3}, 16, T::kAlpha, G::kWorkBIs0, false, false, 17, O::kWorkF}); }
void SkillFx221DrawFront(int s) { FxSpriteRow(s, {{kSheetHanabira, 0}, 16, T::kAlpha, G::kWorkBIs0, false, false, 18, O::kWorkF}); }
void SkillFx165DrawFront(int s) { FxSpriteRow(s, {{kSheetKemuridan, 3}, 8, T::kAlpha, G::kWorkBIs0, false, false, 18, O::kNone}); }
void SkillFx228DrawFront(int s) { FxSpriteRow(s, {{kSheetTyoudan, 10}, 2, T::kAlpha, G::kWorkBIs0, false, false, 18, O::kNone}); }
// The same two slots are split between the layers by work_b 0 and 1.
void SkillFx228DrawBack(int s) { FxSpriteRow(s, {{kSheetTyoudan, 10}, 2, T::kAlpha, G::kWorkBIs1, false, false, 18, O::kNone}); }
// The side is unused here, since pairs are never mirrored.
void SkillFx172DrawFront(int) { FxSlotPairsFront({kSheetTyuudama, 2}); }
void SkillFx274DrawFront(int) { FxSlotPairsFront({kSheetTyuudama, 4}); }
void SkillFx169DrawFront(int) { FxLaserBeams(2); }
void SkillFx312DrawFront(int) { FxLaserBeams(5); }
