// The water effects 159-165: the shared circle volley (159), the water cannon before a scrolling backdrop
// (160), the bubble breath (161), the ice shards that end in a cracking block (162), the shards under a
// white tint (163), the three ice pillars (164) and the smoke puffs spiralling up (165). Registered by the
// effect registry.
#pragma once

#include <span>

#include "effects/core/skill_gr_registry.h"

int SkillFx160Update(int side);
void SkillFx160DrawBack(int side);  // 8 backdrop copies
void SkillFx160DrawFront(int side);
void SkillFx160Load();
void SkillFx160Unload();
int SkillFx161Update(int side);
void SkillFx161DrawBack(int side);
void SkillFx161DrawFront(int side);
void SkillFx161Load();
void SkillFx161Unload();
int SkillFx162Update(int side);
void SkillFx162DrawFront(int side);
int SkillFx163Update(int side);
int SkillFx164Update(int side);
void SkillFx164DrawFront(int side);
void SkillFx164Load();  // no unload: the pillars' image stays loaded for the run
int SkillFx165Update(int side);
void SkillFx165DrawBack(int side);

// The pillars' image handles (6 cells), for the tests of its single load.
const int* HyougokuCells();

std::span<const SkillGrRow> WaterEffects159To165();
