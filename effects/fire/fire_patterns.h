// Patterns that many fire and water effects share: a shot that leaves a trail of its last three positions,
// a burst of rays that grow from their anchors and shrink into their aim points, and orbs that swell,
// strike and fade. Used by the basic shots, the fire effects and the water effects.
#pragma once

#include "effects/core/effect_dolls.h"

// ---- The shot with a trail: slot 0 (launch frame work_b, hit flag work_c, launched flag work_d), its
// last three positions in slots 6-8. ----

// The trail follows the shot: 8 takes 7, 7 takes 6, 6 takes the shot.
void ShiftShotTrail();

// The shot in front of the user on the target's height, flying level at 46 px a call from launch frame 1,
// scale 3, its trail on its start.
void SetUpLevelShotWithTrail(const EffectDolls& dolls);

// One call of the shot's flight in stage call n (the stage's counter already holds n): the trail shifts;
// from the launch frame on an unspent shot moves, showing with `launch_se` the first time; its first
// touch of the target requests SE 68 and sets the target's pose 2. A spent shot fades by 16 a call; once
// it is gone the stage counter jumps to 255 so the stage ends on the next call.
void StepShotWithTrail(const EffectDolls& dolls, int n, int launch_se);

// The shot with its trail, when trunc(alpha[0]) is 1 or more: blend 18 at alpha[0], then the trail
// slots at trunc(alpha[0]) / 2, / 4 and / 6, all with slot 0's scale and angle, mirrored on side 1.
void DrawShotWithTrail(int side, int handle);

// ---- The ray burst: rays in slots first .. first + count - 1 (aim point aux, anchor pos, angle and work_a
// the heading from the aim point to the anchor, length factor scale, thickness work_b, state work_c:
// 0 growing, 1 full or spent, 2 retracting; start frame work_d). ----

// Sixteen rays about `aim` in slots 0-15, each from a random heading R(360) degrees 244 px out, thickness
// (R(32) + 10) / 42, starting on frames 1, 3, ..., 31.
void SetUpRayBurst(Vec2 aim);

// The rays of slots 0-15 that started before frame n take their step.
void StepRayBurst(int n);

// One call of ray i: growing by 0.2 up to 2 (true in the call it gets there), then moved onto its aim
// point and retracting by 0.2 down to 0, where it stays.
bool StepRay(int i);

// The rays as pivot-scaled laser cells under one blend 18 at 255, each drawn (no opacity test): its
// anchor at the cell's far end (122, 5) while it grows, at its near end (0, 5) while it retracts; x scale
// scale x `x_factor`, y scale work_b x scale. With `alpha_test`, rays whose trunc(alpha) is below 1 are
// skipped.
void DrawRayBurst(int first, int count, int laser_cell, float x_factor, bool alpha_test);

// ---- The swelling orbs: start frame work_b, divisor work_c, hit flag work_d. ----

// One call of orb `slot` on `frame`: from its start frame it swells by 1 / divisor (its start requesting
// `start_se`, once per call); while no bigger than 1 it fades in by 255 / divisor (unless `fade_in` is
// off); past `limit` it fades out by 255 / divisor, its first time striking the target (SE 68, pose 2).
void StepSwellingOrb(int slot, int frame, float limit, int start_se, bool fade_in, const EffectDolls& dolls,
                     SeOncePerCall& se);
