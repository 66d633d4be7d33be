// The light skills 451-457: the great beam after converging streaks, the charged shot (on 203's update),
// rays and homing orbs, the light javelins, the spotlight, three shots from a circle and three beams from a
// triangle of circles. Registered by the effect registry.
#pragma once

#include <span>

#include "effects/core/skill_gr_registry.h"

// A light beam from slot `origin` to slot `head`: blend 18 at 255, beamEnd cell 8 at both ends and the beam
// cell stretched between them, a quarter of the origin's pulse x width thick. Used by 457 and 471.
void DrawLightBeam(int origin, int head);

// The charged shot of 203's update: the charge (toukokyokushi_1 cell charge_cell + work_c[0], turned by
// angle[0]) and the shot (toukokyokushi_2 cell shot_cell about its pivot (work_f[1], 19), mirrored on side
// 1), each at blend 18 under its alpha test. Skill 203's front layer and 452's.
void FxChargedShotDraw(int side, int charge_cell, int shot_cell);
// The gathering orbs of 453's update: the circle as a plain sprite (mgc6 cell circle_cell) turned by
// angle[1000] at blend 18 and 255; then each orb i (tyuudama cell orb_cell) and its rays 100 + 4i ..
// 103 + 4i under their alpha tests. Also skill 214's layers.
void FxTurningCircleSpriteDraw(int circle_cell);
void FxGatheredOrbsDraw(int orb_cell);

int SkillFx451Update(int side);
void SkillFx451DrawFront(int side);
void SkillFx452DrawFront(int side);
int SkillFx453Update(int side);
void SkillFx453DrawBack(int side);
void SkillFx453DrawFront(int side);
void FxJavelinDrawFront454(int side);
void SkillFx454Load();
void SkillFx454Unload();
int SkillFx455Update(int side);
void SkillFx455DrawBack(int side);
void SkillFx455DrawFront(int side);
int SkillFx456Update(int side);
void SkillFx456DrawFront(int side);
int SkillFx457Update(int side);
void SkillFx457DrawBack(int side);
void SkillFx457DrawFront(int side);

// The rows of skills 451-457.
std::span<const SkillGrRow> LightEffects451To457();
