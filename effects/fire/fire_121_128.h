// The fire effects 121-128: the rising flames before 105's fire row (121), the vermilion guardian beast
// (122), the fireballs thrown from above the user (123), the two eruptions (124), the three flames at the
// target's feet (125), the swelling orbs about the target (126), the card volley (127) and the two orbs
// circling the target (128). Registered by the effect registry.
#pragma once

#include <span>

#include "effects/core/skill_gr_registry.h"

int SkillFx121Update(int side);
void SkillFx121DrawFront(int side);
void FxGuardianBeastDrawFront122(int side);  // over suzaku
void SkillFx122Load();
void SkillFx122Unload();
int SkillFx123Update(int side);
void SkillFx123DrawFront(int side);
int SkillFx124Update(int side);
void SkillFx124DrawFront(int side);
int SkillFx125Update(int side);
void SkillFx125DrawFront(int side);
int SkillFx126Update(int side);
void SkillFx126DrawFront(int side);
int SkillFx128Update(int side);
void SkillFx128DrawBack(int side);
void SkillFx128DrawFront(int side);

std::span<const SkillGrRow> FireEffects121To128();
