// The fighting skills 659-666: a giant fist that throws the target into the air, a wave after two
// spiralling sparks, three volleys of blades, life bursts, a sphere attack, spinning shots with a break
// burst, two beams over a darkened screen and a wave after speed lines. Registered by the effect
// registry; 666's update and layer also serve 667.
#pragma once

#include <span>

#include "effects/core/effect_dolls.h"
#include "effects/core/effect_draw.h"
#include "effects/core/skill_gr_registry.h"

// The fighting circle of slot 1000: standing, mgc6 cell 12, blend 18 at 255. Inside the caller's bracket.
void DrawFightingCircle();

// A beam from a start slot to a head slot: the start keeps the width in its scale and its pulse (work_b,
// direction work_c), the head its hit flag in work_b and its start value f in work_d.
void SetUpPulsedBeam(int start, int head, Vec2 at, Vec2 velocity, float start_value);
// One phase-2 call (count n) of such a beam: its pulse swings; before f it widens by `step` up to `cap`;
// from f for `flight` calls its head shows and moves (SE 73 on f, each beam its own request), its first
// contact putting the target in pose 2 while it flies on; then it narrows by `step`: true in the call
// its width falls below 0 (then 0).
bool StepPulsedBeam(int start, int head, int n, int flight, float step, float cap, const EffectDolls& d);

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
