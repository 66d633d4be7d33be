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

int SkillFx601Update(int side);
void SkillFx601DrawFront(int side);
void SkillFx601Load();
void SkillFx601Unload();
int SkillFx602Update(int side);  // drawn by 169's beams over 47's darkening
void FxJavelinDrawFront603(int side);
void SkillFx603Load();
void SkillFx603Unload();
int SkillFx604Update(int side);
void SkillFx604DrawFront(int side);
int SkillFx605Update(int side);
void SkillFx605DrawFront(int side);
int SkillFx606Update(int side);
void SkillFx606DrawFront(int side);
int SkillFx607Update(int side);
void SkillFx607DrawFront(int side);
int SkillFx608Update(int side);
void SkillFx608DrawFront(int side);
int SkillFx609Update(int side);
void SkillFx609DrawFront(int side);

// The rows of skills 601-609.
std::span<const SkillGrRow> NetherEffects601To609();
