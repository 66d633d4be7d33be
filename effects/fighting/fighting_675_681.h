// The fighting skills 675-681: cards gathering above the user, punches with after-images from the
// fighting circle, swords hurled in bouncing arcs, whirlwind balls that swing out and home in, a card
// volley and the user's somersault. Registered by the effect registry.
#pragma once

#include <span>

#include "effects/core/skill_gr_registry.h"

int SkillFx675Update(int side);
void SkillFx675DrawFront(int side);
int SkillFx676Update(int side);
void SkillFx676DrawFront(int side);
int SkillFx677Update(int side);
void SkillFx677DrawFront(int side);
int SkillFx678Update(int side);
void SkillFx678DrawFront(int side);
int SkillFx679Update(int side);
void SkillFx679DrawFront(int side);
int SkillFx681Update(int side);

// The rows of skills 675-681.
std::span<const SkillGrRow> FightingEffects675To681();
