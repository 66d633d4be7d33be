// The poison skills 551-558: a drop that gathers, falls, splashes and raises a wave of columns, a ball
// that bursts into bubbles, three arrows, shots from a spinning ball, rain from an orb, crossing
// slashes with a claw mark, bubbles over a ground circle and puffs circling the target. Registered by
// the effect registry.
#pragma once

#include <span>

#include "effects/core/skill_gr_registry.h"

int SkillFx551Update(int side);
void SkillFx551DrawBack(int side);
void SkillFx551DrawFront(int side);
int SkillFx552Update(int side);
void SkillFx552DrawFront(int side);
void SkillFx552Load();
void SkillFx552Unload();
int SkillFx553Update(int side);
void FxJavelinDrawFront553(int side);
void SkillFx553Load();
void SkillFx553Unload();
int SkillFx554Update(int side);
void SkillFx554DrawFront(int side);
int SkillFx555Update(int side);
void SkillFx555DrawFront(int side);
int SkillFx556Update(int side);
void SkillFx556DrawFront(int side);
int SkillFx557Update(int side);
void SkillFx557DrawFront(int side);
int SkillFx558Update(int side);
void SkillFx558DrawBack(int side);
void SkillFx558DrawFront(int side);

// The rows of skills 551-558.
std::span<const SkillGrRow> PoisonEffects551To558();
