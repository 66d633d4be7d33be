// The steel effects 307-314: the light blades and kunai (307, 309, on the shared blade strike), the
// closing laser bars (308), the swords of light (310), the laser barrage (311), the pillars of light
// (312), the rows of shots from behind the user (313) and the spinning gears (314). Registered by the
// effect registry.
#pragma once

#include <span>

#include "effects/core/skill_gr_registry.h"

int SkillFx308Update(int side);
void SkillFx308DrawFront(int side);
int SkillFx310Update(int side);
int SkillFx311Update(int side);
void SkillFx311DrawFront(int side);
int SkillFx312Update(int side);
int SkillFx313Update(int side);
void SkillFx313DrawBack(int side);
int SkillFx314Update(int side);
void SkillFx314DrawFront(int side);
void SkillFx314Load();
void SkillFx314Unload();

std::span<const SkillGrRow> SteelEffects307To314();
