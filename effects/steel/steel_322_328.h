// The steel skills 322-328: traps, lobbed knives and iron balls, knives and lasers from a standing
// circle, a card volley and a barrier of panels. Registered by the effect registry.
#pragma once

#include <span>

#include "effects/core/skill_gr_registry.h"

int SkillFx322Update(int side);
int SkillFx323Update(int side);
int SkillFx324Update(int side);
int SkillFx325Update(int side);
int SkillFx326Update(int side);
int SkillFx328Update(int side);
void SkillFx328DrawBack(int side);
void SkillFx328DrawFront(int side);
void SkillFx328Load();
void SkillFx328Unload();

// The rows of skills 322-328.
std::span<const SkillGrRow> SteelEffects322To328();
