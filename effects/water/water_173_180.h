// The water effects 173-180: the dark pool with a spreading crack under the target (173), the black
// tortoise guardian beast (174), shots from a circle above the user's head (175) and from a standing
// circle (176), the two soap bubbles (177), the shared clod volley (178), the card volley (179) and the
// line of mud splashes that washes the target brown (180). Registered by the effect registry.
#pragma once

#include <span>

#include "effects/core/skill_gr_registry.h"

int SkillFx173Update(int side);
void SkillFx173DrawBack(int side);
void FxGuardianBeastDrawFront174(int side);  // over genbu
void SkillFx174Load();
void SkillFx174Unload();
int SkillFx175Update(int side);
void SkillFx175DrawFront(int side);
int SkillFx176Update(int side);
int SkillFx177Update(int side);
void SkillFx177DrawFront(int side);
void SkillFx177Load();
void SkillFx177Unload();
int SkillFx180Update(int side);
void SkillFx180DrawFront(int side);
void SkillFx180Load();
void SkillFx180Unload();

std::span<const SkillGrRow> WaterEffects173To180();
