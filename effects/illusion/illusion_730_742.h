// The illusion skills 730-742: a ground circle sliding to the target, stars out of the target, mirror
// images, an orb at the top of the screen, an emblem and an eye over a darkened screen, a water drop
// that splashes and puts the target to sleep, veering diamonds, hopping stars, fanned volleys, a great orb
// that bursts into shards, a card volley and the user shaking. Registered by the effect registry.
#pragma once

#include <span>

#include "effects/core/skill_gr_registry.h"

int SkillFx730Update(int side);
void SkillFx730DrawBack(int side);
int SkillFx731Update(int side);
void SkillFx731DrawFront(int side);
int SkillFx732Update(int side);
void SkillFx732DrawBack(int side);
void SkillFx732Load();
void SkillFx732Unload();
int SkillFx733Update(int side);
void SkillFx733DrawFront(int side);
int SkillFx734Update(int side);
void SkillFx734DrawBack(int side);
void SkillFx734Load();
void SkillFx734Unload();
int SkillFx735Update(int side);
void SkillFx735DrawBack(int side);
void SkillFx735Load();
void SkillFx735Unload();
int SkillFx736Update(int side);
void SkillFx736DrawBack(int side);
void SkillFx736DrawFront(int side);
void SkillFx736Load();
void SkillFx736Unload();
int SkillFx737Update(int side);
void SkillFx737DrawFront(int side);
int SkillFx738Update(int side);
void SkillFx738DrawFront(int side);
int SkillFx739Update(int side);
void SkillFx739DrawFront(int side);
int SkillFx740Update(int side);
void SkillFx740DrawFront(int side);
int SkillFx742Update(int side);

// The rows of skills 730-742.
std::span<const SkillGrRow> IllusionEffects730To742();
