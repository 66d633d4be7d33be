// The water effects 166-172: the target thrown up by a geyser (166), the three lobbed liquid shots (167),
// the barrier (168), the falling beams (169), the rain curtain (170), the ebbing tide (171) and the twin
// spirals of bubbles that wash the target cyan (172). Registered by the effect registry.
#pragma once

#include <span>

#include "effects/core/skill_gr_registry.h"

int SkillFx166Update(int side);
void SkillFx166DrawBack(int side);
void SkillFx166DrawFront(int side);
void SkillFx166Load();
void SkillFx166Unload();
int SkillFx167Update(int side);
void SkillFx167DrawFront(int side);
int SkillFx168Update(int side);
int SkillFx169Update(int side);
int SkillFx170Update(int side);
void SkillFx170DrawBack(int side);
void SkillFx170DrawFront(int side);
void SkillFx170Load();
void SkillFx170Unload();
int SkillFx171Update(int side);
void SkillFx171DrawBack(int side);
int SkillFx172Update(int side);

std::span<const SkillGrRow> WaterEffects166To172();
