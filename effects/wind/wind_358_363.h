// The wind skills 358-363: swinging blades over a ground circle, a downburst and an air raid under a
// scrolling sky, wind cutters, petals over a green tint and a ring of balls carried to the target.
// Registered by the effect registry.
#pragma once

#include <span>

#include "effects/core/skill_gr_registry.h"

int SkillFx358Update(int side);
int SkillFx359Update(int side);
void SkillFx359DrawBack(int side);
void SkillFx359DrawFront(int side);
void SkillFx359Load();
void SkillFx359Unload();
int SkillFx360Update(int side);
void SkillFx360DrawBack(int side);
void SkillFx360DrawFront(int side);
void SkillFx360Load();
void SkillFx360Unload();
int SkillFx361Update(int side);
int SkillFx362Update(int side);
void SkillFx362DrawFront(int side);
int SkillFx363Update(int side);
void SkillFx363DrawFront(int side);

// The air raid's sky image, also drawn by skill 365.
extern int shinsokuairraid_handle[1];

// The rows of skills 358-363.
std::span<const SkillGrRow> WindEffects358To363();
