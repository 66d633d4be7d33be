// The support effects of skills 34-40: the drifting image (34), balls gathered and fired from a
// circle (35), the scale volleys (36, 39), the columns of light around the user and on the target (37,
// 38) and the red shaking doll (40). Registered by the effect registry.
#pragma once

#include <span>

#include "battle/battle_records.h"
#include "effects/core/skill_gr_registry.h"

int SkillFx34Update(int side);
void SkillFx34DrawFront(int side);
void SkillFx34Load();
void SkillFx34Unload();
int SkillFx35Update(int side);
void SkillFx35DrawFront(int side);
int SkillFx36Update(int side);
void SkillFx36DrawFront(int side);
int SkillFx37Update(int side);
int SkillFx38Update(int side);
void SkillFx37DrawBack(int side);   // also skill 38's
void SkillFx37DrawFront(int side);  // also skill 38's
int SkillFx39Update(int side);
void SkillFx39DrawFront(int side);
int SkillFx40Update(int side);

// The doll's shake: slide_x moves by *step and the step turns once the slide leaves -3 to +3 sizes.
void StepDollShake(BattleDoll* doll, float* step, float size);

std::span<const SkillGrRow> BasicEffects34To40();
