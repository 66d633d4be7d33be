// The basic skills' waves and volleys: the ground shock waves (23, 30 and 31), the flashing beam (24),
// the twin shots (25), the three spears (26), the red lunge (27), the twin cutters (28), the scales from
// above (29), the element burst (32) and the three fans (33). Registered by the effect registry.
#pragma once

#include <span>

#include "effects/core/skill_gr_registry.h"

int SkillFx23Update(int side);
void SkillFx23DrawFront(int side);
int SkillFx24Update(int side);
void SkillFx24DrawFront(int side);
int SkillFx25Update(int side);
void SkillFx25DrawFront(int side);
int SkillFx26Update(int side);
void SkillFx26DrawFront(int side);
void SkillFx26Load();
void SkillFx26Unload();
int SkillFx27Update(int side);
int SkillFx28Update(int side);
void SkillFx28DrawFront(int side);
int SkillFx29Update(int side);
void SkillFx29DrawFront(int side);
int SkillFx30Update(int side);  // also skill 31's
void SkillFx30DrawFront(int side);
void SkillFx31DrawFront(int side);
int SkillFx32Update(int side);
void SkillFx32DrawFront(int side);
int SkillFx33Update(int side);
void SkillFx33DrawFront(int side);

std::span<const SkillGrRow> BasicEffects23To33();
