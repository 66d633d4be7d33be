// The fire effects 116-120: the scattered fire orbs (116), the fire waves with trails (117), the orbs that
// line up at the centre and sweep forward (118), and the eight and the two flames that circle the target
// (119, 120). Registered by the effect registry.
#pragma once

#include <span>

#include "effects/core/skill_gr_registry.h"

int SkillFx116Update(int side);
void SkillFx116DrawFront(int side);
int SkillFx117Update(int side);
void SkillFx117DrawFront(int side);
int SkillFx118Update(int side);
void SkillFx118DrawFront(int side);
int SkillFx119Update(int side);
void SkillFx119DrawBack(int side);
void SkillFx119DrawFront(int side);
int SkillFx120Update(int side);
void SkillFx120DrawBack(int side);  // the same flames behind as 119's
void SkillFx120DrawFront(int side);

std::span<const SkillGrRow> FireEffects116To120();
