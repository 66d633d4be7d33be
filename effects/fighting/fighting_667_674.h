// The fighting skills 667-674: a fist after speed lines, a wave from the circle, beams that strike down
// or shoot up over a red screen, three pillars under the target, a fan and a pair of shots, and a chain
// of punches with after-images. Registered by the effect registry; 674's update stages and layer also
// serve the double punch.
#pragma once

#include <span>

#include "effects/core/effect_dolls.h"
#include "effects/core/skill_gr_registry.h"

// Shots 0 .. count - 1 (launch call work_b, hit flag work_c, launched flag work_d) against `counter`:
// each whose launch call has come moves until it hits and shows with `launch_se` on its first such call
// (once per call); then each may make its first contact (SE 68 once per call, the target's pose 2),
// which with `release_next` brings the next shot's launch call to 1, so that it leaves on the next call;
// a shot that has hit loses 16 alpha a call. True when every shot is hidden afterwards.
bool StepShotVolley(int count, int launch_se, bool release_next, int counter, const EffectDolls& d, SeOncePerCall& se);

// The punch chain after its set-up (fists 0 .. fists - 1, their three after-images at 6 + 6i .. 8 + 6i,
// launch calls in work_b): phase 1 opens the circle in front of the user (16 calls), phase 2 counts n
// first, moves the after-images along and the fists as a shot volley with `launch_se` in which each hit
// releases the next fist, up to n 90, whose call also makes phase 3's first step; phase 3 closes the
// circle and hides slots 0-2; phase 4 returns 0.
int FxFistChainStages(int side, int fists, int launch_se);
// The chain's layer: the standing circle of mgc6 cell 12 (bilinear, blend 18 at 255), then under
// nearest sampling each visible fist i < `fists` as kobusi cell i mod 2 (blend 18 at its alpha, turned,
// mirrored on side 1) followed by its after-images at alpha / 2, / 4 and / 6.
void FxFistChainDraw(int side, int fists);

void SkillFx667DrawFront(int side);
int SkillFx668Update(int side);
void SkillFx668DrawFront(int side);
int SkillFx669Update(int side);
void SkillFx669DrawFront(int side);
int SkillFx670Update(int side);
void SkillFx670DrawFront(int side);
int SkillFx671Update(int side);
void SkillFx671DrawFront(int side);
void SkillFx671Load();
void SkillFx671Unload();
int SkillFx672Update(int side);
void SkillFx672DrawFront(int side);
int SkillFx673Update(int side);
int SkillFx674Update(int side);
void SkillFx674DrawFront(int side);

// The rows of skills 667-674.
std::span<const SkillGrRow> FightingEffects667To674();
