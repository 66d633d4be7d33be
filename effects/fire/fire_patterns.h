// Patterns that many fire and water effects share: a shot that leaves a trail of its last three positions,
// a burst of rays that grow from their anchors and shrink into their aim points, and orbs that swell,
// strike and fade. Used by the basic shots, the fire effects and the water effects.
#pragma once

#include "effects/core/effect_dolls.h"

// ---- The shot with a trail: slot 0 (launch frame work_b, hit flag work_c, launched flag work_d), its
// last three positions in slots 6-8. ----

// The trail follows the shot: 8 takes 7, 7 takes 6, 6 takes the shot.
void ShiftShotTrail();

// One call of the shot's flight in stage call n (the stage's counter already holds n): the trail shifts;
// from the launch frame on an unspent shot moves, showing with `launch_se` the first time; its first
// touch of the target requests SE 68 and sets the target's pose 2. A spent shot fades by 16 a call; once
// it is gone the stage counter jumps to 255 so the stage ends on the next call.
void StepShotWithTrail(const EffectDolls& dolls, int n, int launch_se);

// The shot with its trail, when trunc(alpha[0]) is 1 or more: blend 18 at alpha[0], then the trail
// slots at trunc(alpha[0]) / 2, / 4 and / 6, all with slot 0's scale and angle, mirrored on side 1.
void DrawShotWithTrail(int side, int handle);
