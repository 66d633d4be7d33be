// The support effects of skills 41 and 43-50: the flash over a lying circle (41, 46; 50 without the
// circle, the doll swelling instead), the spotlight (43), the plasters (44), the hops and rings (45), the
// glow with a sparkle (47), the red flush while shaking (48) and the fade out and in (49). Registered by
// the effect registry; 43's front layer is also skill 220's.
#pragma once

#include <span>

#include "app/geometry.h"
#include "effects/core/skill_gr_registry.h"

int SkillFx41Update(int side);  // also skill 46's
void SkillFx41DrawBack(int side);
void SkillFx41DrawFront(int side);
void SkillFx46DrawBack(int side);
void SkillFx46DrawFront(int side);
int SkillFx43Update(int side);
void SkillFx43DrawBack(int side);
void SkillFx43DrawFront(int side);
// The pool of light on the ground under slot 0 (skills 43 and 220): one spotlight half at the ground
// line with the image point (28, pivot_y) on it, scale scale[0], blend as set.
void DrawSpotlightHalf(int cell, float pivot_y);
// Blend 18 at 255, then, while scale[0] is above 0, the pool's far half (cell 1) and near half (cell 3).
void DrawSpotlightPool();
int SkillFx44Update(int side);
void FxSpriteListDrawFront44(int side);  // 3, bansoukou, 17
void SkillFx44Load();
void SkillFx44Unload();
int SkillFx45Update(int side);
void SkillFx45DrawFront(int side);
int SkillFx47Update(int side);
void SkillFx47DrawFront(int side);
int SkillFx48Update(int side);
int SkillFx49Update(int side);
int SkillFx50Update(int side);
void SkillFx50DrawFront(int side);

// ---- The sparkle of slot 0 (47, 53): frame counter work_b, cell work_c, step work_f, reversed flag
// work_e. ----
void SetUpSparkle(Vec2 at);
// One call of its cycle, cells 0, 1, 2, 1 for six calls each; true (and hidden) in the call its cell
// returns to 0.
bool StepSparkle();
// Kiran cell trunc(work_c) under blend 17 at alpha[0], when visible.
void DrawSparkle();

std::span<const SkillGrRow> BasicEffects41To50();
