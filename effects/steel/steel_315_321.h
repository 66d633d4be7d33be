// The steel effects 315-321, most played on the user itself: the kunai (315, on the shared circle
// shot), the shrinking rings (316), the focus lines closing in (317), the focus lines and the dash over
// an orange screen (318), the pale flash over the user (319), the sparkle (320) and the white guardian
// beast (321). Registered by the effect registry.
#pragma once

#include <span>

#include "effects/core/skill_gr_registry.h"

int SkillFx316Update(int side);
int SkillFx317Update(int side);
void SkillFx317DrawFront(int side);  // also skill 318's
int SkillFx318Update(int side);
int SkillFx319Update(int side);
int SkillFx320Update(int side);
void SkillFx320DrawFront(int side);
void FxGuardianBeastDrawFront321(int side);
void SkillFx321Load();
void SkillFx321Unload();

std::span<const SkillGrRow> SteelEffects315To321();
