// The earth effects 263-274: the rolling wave of spikes (263), the fans of grains and pebbles (264,
// 271), the falling rocks (265, 270, 272), the shrinking ring of stones (266), the traps (267), the
// sandstorm (268), the lobbed clods (269), the card volley (273) and the twin spirals (274). Registered
// by the effect registry.
#pragma once

#include <span>

#include "effects/core/skill_gr_registry.h"

int SkillFx263Update(int side);
void SkillFx263DrawFront(int side);
int SkillFx264Update(int side);
void SkillFx264DrawFront(int side);
int SkillFx265Update(int side);
int SkillFx266Update(int side);
int SkillFx267Update(int side);
int SkillFx268Update(int side);
void SkillFx268DrawBack(int side);
void SkillFx268Load();
void SkillFx268Unload();
int SkillFx270Update(int side);
int SkillFx271Update(int side);
int SkillFx272Update(int side);
int SkillFx274Update(int side);

std::span<const SkillGrRow> EarthEffects263To274();
