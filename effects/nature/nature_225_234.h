// The nature effects 225-234: the drifting orb grids (225, 226, 234), the blue guardian beast (227), the
// circling lights (228, on 222's update), the scales and returning orbs (229), the bouncing orbs (230),
// the fan of shots (231), the darting petals (232) and the card volley (233). Registered by the effect
// registry.
#pragma once

#include <span>

#include "effects/core/skill_gr_registry.h"

int SkillFx225Update(int side);  // also skills 226 and 234
void FxGuardianBeastDrawFront227(int side);
void SkillFx227Load();
void SkillFx227Unload();
int SkillFx229Update(int side);
void SkillFx229DrawFront(int side);
int SkillFx230Update(int side);
int SkillFx231Update(int side);
int SkillFx232Update(int side);

std::span<const SkillGrRow> NatureEffects225To234();
