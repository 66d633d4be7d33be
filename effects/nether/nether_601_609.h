// The nether skills 601-609: shapes rising under the target with a cursed image, beams striking around
// the target while the user vanishes, three shadow spears, crossing slashes, falling wisps that bounce
// off the target, a shadow ball bursting into a cloud, three glowing orbs, five flames bursting into
// sparks and a stream of flames. Registered by the effect registry; 605's layer also serves an illusion
// skill.
#pragma once

#include <span>

#include "effects/core/effect_draw.h"
#include "effects/core/fx_sprite_draws.h"
#include "effects/core/skill_gr_registry.h"

// 605's layer: wisps 0 .. slots - 1 under the alpha test, blend 18 at their alpha, angle 0, mirrored on
// side 1, each drawn with `image` moved on by the cell the wisp keeps in `cell_from` (work_e for 605).
void FxFallingWispsDraw(int side, const FxImage& image, int slots, FxCellOffset cell_from);

int SkillFx605Update(int side);
void SkillFx605DrawFront(int side);

// The rows of skills 601-609.
std::span<const SkillGrRow> NetherEffects601To609();
