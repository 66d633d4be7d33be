// The light skills 451-457: the great beam after converging streaks, the charged shot (on 203's update),
// rays and homing orbs, the light javelins, the spotlight, three shots from a circle and three beams from a
// triangle of circles. Registered by the effect registry.
#pragma once

#include <span>

#include "effects/core/skill_gr_registry.h"

// A light beam from slot `origin` to slot `head`: blend 18 at 255, beamEnd cell 8 at both ends and the beam
// cell stretched between them, a quarter of the origin's pulse x width thick. Used by 457 and 471.
void DrawLightBeam(int origin, int head);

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
