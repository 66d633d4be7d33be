// The illusion skills 701-708: a volley of stars, a carousel of lights rising around the target, a wave
// of light over a pink screen, pillars striking while the user fades away, three coloured blades, a
// falling flower and five pillars, fireballs on a wavy course, and a small ball that brings down a big
// one. Registered by the effect registry; 701's layer and load also serve skill 711.
#pragma once

#include <span>

#include "effects/core/effect_draw.h"
#include "effects/core/skill_gr_registry.h"

// 701's layer: the standing circle of `circle` (blend 18 at 255), then slot 0 with `first` and slots
// 1-3 with `rest`, each under the alpha test at blend 18, turned by its angle, never mirrored.
void FxCircleStarsDraw(int side, const FxImage& circle, const FxImage& first, const FxImage& rest);

// Laser pillars in slots 0 .. slots - 1 with laser cell `cell` under one blend 18 at 255: each stands on
// the cell point (0, 5) of its near end, or (122, 5) when `far_end_pivot`; a slot whose state work_c is
// 2 swaps to the other end. x scale x_factor x scale, y scale work_b x scale, turned by its angle, never
// mirrored. With `alpha_test` a slot whose truncated alpha is below 1 is skipped. Without the bracket.
void DrawLaserPillars(int cell, int slots, float x_factor, bool far_end_pivot, bool alpha_test);

// The stages of the effects that shoot from the circle in front of the user, around their own phase 2:
// phase 1 opens it (16 calls, 3 su a call up to 32 su), phase 3 closes it (3 su a call, hiding slots
// 0 .. hidden - 1 at the end), phase 4 ends (0). A phase-2 call that finds the count at `limit` or more
// moves on to phase 3 (1); else -1, and the caller runs phase 2.
int FrontCircleStage(int side, int limit, int hidden);

int SkillFx701Update(int side);
void SkillFx701DrawFront(int side);
void SkillFx701Load();
void SkillFx701Unload();
int SkillFx702Update(int side);
void SkillFx702DrawBack(int side);
void SkillFx702DrawFront(int side);
void SkillFx702Load();
void SkillFx702Unload();
int SkillFx703Update(int side);
void SkillFx703DrawFront(int side);
int SkillFx704Update(int side);
void SkillFx704DrawFront(int side);
int SkillFx705Update(int side);
void SkillFx705DrawFront(int side);
int SkillFx706Update(int side);
void SkillFx706DrawFront(int side);
void SkillFx706Load();
void SkillFx706Unload();
int SkillFx707Update(int side);
void SkillFx707DrawFront(int side);
int SkillFx708Update(int side);
void SkillFx708DrawFront(int side);

// The rows of skills 701-708.
std::span<const SkillGrRow> IllusionEffects701To708();
