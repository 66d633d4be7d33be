// The wind skills 364-370: two wind shots, a scrolling sky, a tornado that carries the target off,
// two orbs circling the user, a spinning gust, a spinning aura and a calm. Registered by the effect
// registry.
#pragma once

#include <span>

#include "effects/core/skill_gr_registry.h"

// A sky passing behind the dolls: `copies` copies at height `y` scroll `speed` px a call forwards,
// fade in over 32 calls (the first poses the user and requests `se`), pass for 60 and fade out over 32.
int FxSkyPassUpdate(int side, int copies, float speed, float y, int se);

int SkillFx364Update(int side);
int SkillFx365Update(int side);
void SkillFx365DrawBack(int side);
int SkillFx366Update(int side);
void SkillFx366DrawFront(int side);
int SkillFx367Update(int side);
void SkillFx367DrawBack(int side);
void SkillFx367DrawFront(int side);
int SkillFx368Update(int side);
void SkillFx368DrawFront(int side);
void SkillFx368Load();
void SkillFx368Unload();
int SkillFx369Update(int side);
void SkillFx369DrawFront(int side);
void SkillFx369Load();
void SkillFx369Unload();
int SkillFx370Update(int side);
void SkillFx370DrawBack(int side);
void SkillFx370Load();
void SkillFx370Unload();

// The rows of skills 364-370.
std::span<const SkillGrRow> WindEffects364To370();
