// The sound skills 776-783: an angry mark with sound waves, note volleys in waves and fans from a magic
// circle (one under a pale picture), notes bouncing between the ground, the target and the user, a card
// volley and three notes that rise and swing before the user. Registered by the effect registry.
#pragma once

#include <span>

#include "effects/core/skill_gr_registry.h"

int SkillFx776Update(int side);
void SkillFx776DrawFront(int side);
int SkillFx777Update(int side);
void SkillFx777DrawBack(int side);
void SkillFx777DrawFront(int side);
void SkillFx777Load();
void SkillFx777Unload();
int SkillFx778Update(int side);
void SkillFx778DrawFront(int side);
int SkillFx779Update(int side);
void SkillFx779DrawFront(int side);
int SkillFx780Update(int side);
void SkillFx780DrawFront(int side);
int SkillFx781Update(int side);
void SkillFx781DrawFront(int side);
int SkillFx783Update(int side);

// The rows of skills 776-783.
std::span<const SkillGrRow> SoundEffects776To783();
