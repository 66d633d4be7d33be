// The shared draw routines that draw no magic circle: copies of one image on the backdrop slots, a row
// of sprites, the front halves of slot pairs and laser beams, with their members over the shared sheets.
// Members over an effect's own image are written beside that effect over these routines. Registered by
// the effects that use them; the circle routines (fx_circle_draws.h) draw their sprites through here.
#pragma once

#include "effects/core/effect_draw.h"

enum class FxTest { kAlpha, kFloat };  // trunc(alpha) >= 1, or alpha > 0 (drawn at trunc(alpha))
// An exact condition on a slot's work value: work_b 0 (front layer) or 1 (back layer), or work_e < 4.
enum class FxGate { kNone, kWorkBIs0, kWorkBIs1, kWorkEBelow4 };
enum class FxCellOffset { kNone, kWorkF, kWorkE, kWorkD };  // cell + trunc(work_f[i]), work_e[i] or work_d[i]

struct FxSpriteRowParams {
    FxImage image;
    int slots;  // slots 0 .. slots - 1
    FxTest test;
    FxGate gate;
    bool turned;     // angle[i], else 0
    bool side_flip;  // mirrored on side 1
    int blend;
    FxCellOffset offset;
};

// Routine 1: when trunc(alpha[1001]) >= 1, one blend call and `copies` copies of the image at slots
// 1001 .. 1000 + copies, at their truncated positions with scale[1001], angle 0. With the bracket.
// `transparent` off draws the picture without its transparency (an opaque omen).
void FxBackdropCopies(int side, const FxImage& image, int copies, int blend, bool side_flip, bool transparent = true);
// Routine 2: the row's sprites in slot order, without the bracket (the circle routines draw it too).
void DrawSpriteRow(int side, const FxSpriteRowParams& row);
// Routine 2 with the bracket.
void FxSpriteRow(int side, const FxSpriteRowParams& row);
// The pairs i and 100 + i (i = 0-15) whose work_b[i] is exactly `layer`, each slot under its own alpha
// test, angle 0, never mirrored, blend 18. Without the bracket.
void DrawSlotPairs(float layer, const FxImage& first, const FxImage& second);
// Routine 3: the front halves (layer 0), with the bracket.
void FxSlotPairsFront(const FxImage& image);
// Routine 4: blend 18 at 255 once, then slots 0-7 under the alpha test as beams of the laser cell: its
// point (0, 5) at pos when work_c is exactly 2, else (122, 5); x scale 1.2 scale, y scale work_b scale.
void FxLaserBeams(int cell);

void SkillFx152DrawFront(int side);
void SkillFx355DrawFront(int side);
void SkillFx358DrawFront(int side);
void SkillFx153DrawFront(int side);
void SkillFx316DrawFront(int side);
void SkillFx225DrawFront(int side);
void SkillFx226DrawFront(int side);
void SkillFx234DrawFront(int side);
void SkillFx204DrawFront(int side);
void SkillFx266DrawFront(int side);
void SkillFx303DrawFront(int side);
void SkillFx211DrawFront(int side);
void SkillFx265DrawFront(int side);
void SkillFx270DrawFront(int side);
void SkillFx209DrawFront(int side);
void SkillFx221DrawFront(int side);
void SkillFx165DrawFront(int side);
void SkillFx228DrawFront(int side);
void SkillFx228DrawBack(int side);
void SkillFx172DrawFront(int side);
void SkillFx274DrawFront(int side);
void SkillFx169DrawFront(int side);  // also skill 602
void SkillFx312DrawFront(int side);
