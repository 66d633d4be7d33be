// The fighting skills 651-658: shock waves and a fist fired level with the target from the fighting
// circle, a dash behind shrinking rings, two shots over a scrolling backdrop, a charged beam, a falling
// meteor, a leap away over a giant wave, and a giant fist with explosions. Registered by the effect
// registry; 654's front layer also serves 673.
#pragma once

#include <span>

#include "effects/core/effect_dolls.h"
#include "effects/core/skill_gr_registry.h"

// The ground shot of slot 100: level with the target's centre in front of the user, 46 px a call.
void SetUpGroundShot(const EffectDolls& d);
// One call of it: rotation + 1, the shot moves until it hits, shows with SE 92 on its first call,
// runs its flame loop when `flame`; its first contact requests SE 68 and hits the target, then it stands
// and fades by 16. True once a shot that hit has faded out (the caller ends the phase next call).
bool StepGroundShot(const EffectDolls& d, bool flame);

int SkillFx651Update(int side);
void SkillFx651DrawFront(int side);
int SkillFx652Update(int side);
void SkillFx652DrawFront(int side);
int SkillFx653Update(int side);
void SkillFx653DrawFront(int side);
int SkillFx654Update(int side);
void SkillFx654DrawBack(int side);
void SkillFx654DrawFront(int side);
void SkillFx654Load();
void SkillFx654Unload();
int SkillFx655Update(int side);
void SkillFx655DrawBack(int side);
void SkillFx655DrawFront(int side);
void SkillFx655Load();
void SkillFx655Unload();
int SkillFx656Update(int side);
void SkillFx656DrawBack(int side);
void SkillFx656DrawFront(int side);
void SkillFx656Load();
void SkillFx656Unload();
int SkillFx657Update(int side);
void SkillFx657DrawBack(int side);
void SkillFx657DrawFront(int side);
int SkillFx658Update(int side);
void SkillFx658DrawBack(int side);
void SkillFx658DrawFront(int side);
void SkillFx658Load();
void SkillFx658Unload();

// The rows of skills 651-658.
std::span<const SkillGrRow> FightingEffects651To658();
