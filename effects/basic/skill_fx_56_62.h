// The support effects of skills 56-62: the diamond stream (56, a card volley; 58 is the plain card
// volley), the turning fan (57), the sweeping beams (59), the card ring under a darkened screen (60) and
// the rings around the user (61, 62). Registered by the effect registry.
#pragma once

#include <span>

#include "effects/core/skill_gr_registry.h"

int SkillFx56Update(int side);
int SkillFx57Update(int side);
void SkillFx57DrawFront(int side);
int SkillFx59Update(int side);
void SkillFx59DrawFront(int side);
int SkillFx60Update(int side);
void SkillFx60DrawFront(int side);
int SkillFx61Update(int side);  // also skill 62's
void SkillFx61DrawBack(int side);
void SkillFx61DrawFront(int side);
void SkillFx62DrawBack(int side);
void SkillFx62DrawFront(int side);

std::span<const SkillGrRow> BasicEffects56To62();
