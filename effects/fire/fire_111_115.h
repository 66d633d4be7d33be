// The fire effects 111-115: the two fire walls that sweep the field (111), the spears from above that
// erupt where they land (112), the falling rays and eruptions (113), the fireballs that circle the target
// (114) and the ring of flames that travels to the target (115). Registered by the effect registry.
#pragma once

#include <span>

#include "effects/core/skill_gr_registry.h"

int SkillFx111Update(int side);
void SkillFx111DrawBack(int side);
void SkillFx111DrawFront(int side);
void SkillFx111Load();
void SkillFx111Unload();
int SkillFx112Update(int side);
void SkillFx112DrawFront(int side);
int SkillFx113Update(int side);
void SkillFx113DrawFront(int side);
int SkillFx114Update(int side);
void SkillFx114DrawBack(int side);
void SkillFx114DrawFront(int side);
int SkillFx115Update(int side);
void SkillFx115DrawFront(int side);

std::span<const SkillGrRow> FireEffects111To115();
