// The thunder skills 401-409: bolts dropped and thrown, spark javelins, homing sparks, lightning
// columns, a turning emblem, a thunder strike, a magnetic ball and an orb that bursts into shards.
// Registered by the effect registry; the orb's update and layer also serve other elements' skills.
#pragma once

#include <span>

#include "effects/core/skill_gr_registry.h"

// The orb-and-shards layer of 409: the standing circle of mgc6 cell `circle_cell`, the orb (slot 100)
// of oodama cell `orb_cell` and shards 0-4 of tyuudama cell `shard_cell`, additive, never mirrored.
void FxOrbShardsDraw(int circle_cell, int orb_cell, int shard_cell);

int SkillFx401Update(int side);
void SkillFx401DrawFront(int side);
void SkillFx401Load();
void SkillFx401Unload();
int SkillFx402Update(int side);
void SkillFx402DrawFront(int side);
int SkillFx403Update(int side);
void FxJavelinDrawFront403(int side);
void SkillFx403Load();
void SkillFx403Unload();
int SkillFx404Update(int side);
void SkillFx404DrawFront(int side);
int SkillFx405Update(int side);
void SkillFx405DrawFront(int side);
int SkillFx406Update(int side);
void SkillFx406DrawFront(int side);
void SkillFx406Load();
void SkillFx406Unload();
int SkillFx407Update(int side);
void SkillFx407DrawFront(int side);
void SkillFx407Load();
void SkillFx407Unload();
int SkillFx408Update(int side);
void SkillFx408DrawFront(int side);
void SkillFx408Load();
void SkillFx408Unload();
int SkillFx409Update(int side);
void SkillFx409DrawFront(int side);

// The magnetic ball's image, also drawn by skill 414.
extern int kyouryokujiba_cells[3];

// The rows of skills 401-409.
std::span<const SkillGrRow> ThunderEffects401To409();
