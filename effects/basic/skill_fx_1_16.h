// The basic skills' first effects: the eruption under the target (1, and the fire eruption 110 over the
// same routine), the charged shot (11), the lock-on beam (12), the charm ring and shot (13), the burning
// rain (14), the spiral orbs (15) and the giant ball (16). Registered by the effect registry.
#pragma once

#include <span>

#include "effects/core/skill_gr_registry.h"

// The eruption as a routine: `first_se` is the sound of the eruption stage's first call.
int EruptionUpdate(int side, int first_se);
void EruptionDrawBack(int side);

int SkillFx1Update(int side);
void SkillFx1DrawBack(int side);
void SkillFx1DrawFront(int side);  // also skill 110's
int SkillFx11Update(int side);
void SkillFx11DrawFront(int side);
void SkillFx11Load();
void SkillFx11Unload();
int SkillFx12Update(int side);
void SkillFx12DrawFront(int side);
void SkillFx12Load();
void SkillFx12Unload();
int SkillFx13Update(int side);
void SkillFx13DrawFront(int side);
int SkillFx14Update(int side);
void SkillFx14DrawFront(int side);
void SkillFx14Load();
void SkillFx14Unload();
int SkillFx15Update(int side);
void SkillFx15DrawFront(int side);
int SkillFx16Update(int side);
void SkillFx16DrawFront(int side);
void SkillFx16Load();
void SkillFx16Unload();

std::span<const SkillGrRow> BasicEffects1To16();
