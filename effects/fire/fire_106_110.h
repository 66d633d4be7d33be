// The fire effects 106-110: the fire javelins (106), the volleys of fire bullets (107), the flame birds
// over a field of swelling orbs (108), the explosions over a scrolling blast picture (109) and the
// eruption under the target (110, skill 1's eruption with its own first sound). Registered by the
// effect registry.
#pragma once

#include <span>

#include "effects/core/skill_gr_registry.h"

void FxJavelinDrawFront106(int side);  // mgc6 1, yari 1, firejavelin
void SkillFx106Load();
void SkillFx106Unload();
int SkillFx107Update(int side);
void SkillFx107DrawFront(int side);
int SkillFx108Update(int side);
void SkillFx108DrawFront(int side);
void SkillFx108Load();
void SkillFx108Unload();
int SkillFx109Update(int side);
void SkillFx109DrawBack(int side);
void SkillFx109DrawFront(int side);
void SkillFx109Load();
void SkillFx109Unload();
int SkillFx110Update(int side);
void SkillFx110DrawBack(int side);

std::span<const SkillGrRow> FireEffects106To110();
