// The sound skills 751-756: rainbow beams with converging rays and notes, notes raining onto the target,
// flame balls that shoot notes, a ring of notes that bursts into a shower, and a spinning image.
// Registered by the effect registry.
#pragma once

#include <span>

#include "effects/core/skill_gr_registry.h"

int SkillFx751Update(int side);
void SkillFx751DrawFront(int side);
int SkillFx752Update(int side);
void SkillFx752DrawFront(int side);
int SkillFx753Update(int side);
void SkillFx753DrawFront(int side);
int SkillFx754Update(int side);
void SkillFx754DrawFront(int side);
int SkillFx755Update(int side);
void SkillFx755DrawFront(int side);
int SkillFx756Update(int side);
void SkillFx756DrawFront(int side);
void SkillFx756Load();
void SkillFx756Unload();

// The rows of skills 751-756.
std::span<const SkillGrRow> SoundEffects751To756();
