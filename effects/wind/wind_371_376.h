// The wind skills 371-376: a needle volley, scale bolts in pairs, a storm carried to the target, a fan
// of wind bolts, a card volley and a wind backdrop at the user's height. Registered by the effect
// registry.
#pragma once

#include <span>

#include "effects/core/skill_gr_registry.h"

int SkillFx371Update(int side);
int SkillFx372Update(int side);
void SkillFx372DrawFront(int side);
void SkillFx373DrawFront(int side);
void SkillFx373Load();
void SkillFx373Unload();
int SkillFx374Update(int side);
int SkillFx376Update(int side);
void SkillFx376DrawBack(int side);
void SkillFx376Load();
void SkillFx376Unload();

// The rows of skills 371-376.
std::span<const SkillGrRow> WindEffects371To376();
