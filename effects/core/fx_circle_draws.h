// The shared draw routines of the magic circle (slot 1000): the circle alone, a standing circle under a
// row of sprites, and a lying circle under the back halves of slot pairs, with their members. The
// circle is drawn on every call and never mirrored. Registered by the effects that use them.
#pragma once

#include "effects/core/effect_draw.h"
#include "effects/core/fx_sprite_draws.h"

// The circle of slot 1000 with a cell of mgc5, mgc6 or mgc8, blend 18 at 255, or at trunc(alpha[1000])
// when `at_slot_alpha`. Without the bracket.
void DrawCircleStep(CircleShape shape, const FxImage& cell, bool at_slot_alpha);

// Routine 1: the circle alone, with the bracket.
void FxCircleAlone(CircleShape shape, const FxImage& cell, bool at_slot_alpha);
// Routine 2: a standing circle at 255, then the row of sprites over it.
void FxCircleUnderRow(int side, const FxImage& cell, const FxSpriteRowParams& row);
// Routine 3: a lying circle at 255, then the pairs whose work_b is exactly 1.
void FxCircleUnderPairs(const FxImage& cell, const FxImage& first, const FxImage& second);

void SkillFx156DrawBack(int side);  // also skill 168
void SkillFx257DrawBack(int side);
void SkillFx351DrawBack(int side);
void SkillFx358DrawBack(int side);
void SkillFx201DrawBack(int side);
void SkillFx252DrawBack(int side);
void SkillFx219DrawBack(int side);
void SkillFx267DrawBack(int side);
void SkillFx232DrawBack(int side);
void SkillFx304DrawBack(int side);

void SkillFx159DrawFront(int side);
void SkillFx208DrawFront(int side);
void SkillFx310DrawFront(int side);
void SkillFx315DrawFront(int side);
void SkillFx322DrawFront(int side);
void SkillFx323DrawFront(int side);
void SkillFx326DrawFront(int side);
void SkillFx356DrawFront(int side);
void SkillFx364DrawFront(int side);
void SkillFx374DrawFront(int side);
void SkillFx176DrawFront(int side);
void SkillFx213DrawFront(int side);
void SkillFx258DrawFront(int side);
void SkillFx325DrawFront(int side);
void SkillFx357DrawFront(int side);
void SkillFx361DrawFront(int side);
void SkillFx230DrawFront(int side);
void SkillFx324DrawFront(int side);
void SkillFx231DrawFront(int side);
void SkillFx271DrawFront(int side);
void SkillFx178DrawFront(int side);
void SkillFx269DrawFront(int side);
void SkillFx261DrawFront(int side);
void SkillFx354DrawFront(int side);

void SkillFx172DrawBack(int side);
void SkillFx202DrawBack(int side);
void SkillFx274DrawBack(int side);
