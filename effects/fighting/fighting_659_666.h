// The fighting skills 659-666: a giant fist that throws the target into the air, a wave after two
// spiralling sparks, three volleys of blades, life bursts, a sphere attack, spinning shots with a break
// burst, two beams over a darkened screen and a wave after speed lines. Registered by the effect
// registry; 666's update and layer also serve 667.
#pragma once

#include <span>

#include "effects/core/effect_draw.h"
#include "effects/core/skill_gr_registry.h"

// 666's layer: the standing circle of mgc6 cell 12, the speed lines of slot 100 (syuutyuusen cell
// trunc(work_c[100]), additive, never mirrored), then the flying slot 0 with `flier`, moved on by
// trunc(work_e[0]) cells when `cell_loop`, turned, additive, mirrored on side 1.
void FxSpeedLinesAndFlierDraw(int side, const FxImage& flier, bool cell_loop);

int SkillFx659Update(int side);
void SkillFx659DrawBack(int side);
void SkillFx659DrawFront(int side);
int SkillFx660Update(int side);
void SkillFx660DrawFront(int side);
int SkillFx661Update(int side);
void SkillFx661DrawFront(int side);
int SkillFx662Update(int side);
void SkillFx662DrawFront(int side);
void SkillFx662Load();
void SkillFx662Unload();
int SkillFx663Update(int side);
void SkillFx663DrawFront(int side);
int SkillFx664Update(int side);
void SkillFx664DrawFront(int side);
void SkillFx664Load();
void SkillFx664Unload();
int SkillFx665Update(int side);
void SkillFx665DrawFront(int side);
int SkillFx666Update(int side);  // also skill 667
void SkillFx666DrawFront(int side);

// The rows of skills 659-666.
std::span<const SkillGrRow> FightingEffects659To666();
