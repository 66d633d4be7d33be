// Small steps that many skill effects repeat with the same arithmetic: the magic circle opening and
// closing, a cell animation tick, the screen shake, a point circling on an ellipse, the off-screen test
// of a slot's trailing point, and the white flash over a doll (its stage and its draw). Used by the
// shared effect routines and by the effects of every element.
#pragma once

#include "app/geometry.h"
#include "effects/core/effect_dolls.h"

// One call of the opening circle (slot 1000) of a phase that lasts `calls` calls: frame + 1 (the first
// call sets the user's pose 1), radius + step cut to `cap`, rotation + 1 degree; the call that completes
// the phase's length moves on to phase 2 with frame 0. Most effects open with 3 su up to 32 su.
void StepCircleOpen(int side, int calls, float step, float cap);

// One call of the closing circle: rotation + 1, radius - step, the user's pose 0; once the radius is 0
// or below: radius 0, slots 0 .. hidden_slots - 1 hidden (alpha 0) and phase 4. True in that call.
bool StepCircleClose(int side, float step, int hidden_slots);

// The stages of an effect that shoots from the circle in front of the user: phase 1 opens it (16 calls,
// 3 su a call up to 32 su), phase 3 closes it (3 su a call, hiding slots 0-2), phase 4 ends (0);
// other phases return 1 without a step.
int StepFrontCircleStages(int side);

// A cell animation kept in two work values: *tick + 1; at `ticks` it returns to 0 and *cell advances.
// True in the call the cell reaches `cells` (the end of a round): it then goes back to 0 when `wrap`,
// else it stays there (the animation is over).
bool StepCellTick(float* tick, float* cell, int ticks, int cells, bool wrap);

// A projectile of a volley in flight: from its launch frame on it moves by its velocity, and on the launch
// frame itself it shows (alpha 255) with sound `launch_se` (once per call).
void MoveFromLaunch(int slot, int frame, int launch, int launch_se, SeOncePerCall& se);
// Slot `slot` moved by its velocity.
void StepSlot(int slot);
// The first contact of slot `slot` with the target (within 32 x its size of its centre), remembered in
// *flag: it sets the flag, requests SE 68 (once per call) and puts the target in pose 2. True in that call.
bool HitOnce(int slot, float* flag, const EffectDolls& dolls, SeOncePerCall& se);

// Slots 0 .. count - 1 of a volley whose launch frames stand in work_b: from its launch frame on a slot
// moves and may make the effect's first contact (remembered in work_c[0]); on its launch frame it shows
// (alpha 255), and the effect's first launch plays `launch_se` (remembered in work_f[0]).
void StepTimedVolley(int count, int launch_se, const EffectDolls& dolls, SeOncePerCall& se);

// Shots 0 .. count - 1 that stop where they hit and fade there (launch frame work_b, hit flag work_c,
// launched flag work_d): from its launch frame a shot moves until it hits and shows on its first such
// call with `launch_se` (once per call); every shot, launched or not, may make its first contact (SE 68
// once per call, the target's pose 2), which with `release_next` brings the next shot's launch to frame
// 1; a shot that has hit loses 16 alpha a call. Then frame + 1, or 255 once every shot is hidden, which
// ends the stage. The number of shots that hit in this call.
int StepStoppingShots(int count, int launch_se, bool release_next, const EffectDolls& dolls, SeOncePerCall& se);

// The whole effect of three shots level from a standing circle in front of the user (on the target's
// height, `rows` added to their y), 46 px a call, scale 4, launching on frames 0, 10 and 20: phase 0 sets
// them up, phase 1 opens the circle, phase 2 runs StepStoppingShots until frame 90 or every shot is
// gone, phase 3 closes the circle leaving the shots' alpha as it is.
int StoppingShotsFromFrontUpdate(int side, const float (&rows)[3], int launch_se, bool release_next);

// The closing fade of a backdrop or tint strength: *strength - step; once 0 or below it is 0, the user's
// pose 0 and phase 4 (true in that call).
bool StepFadeToEnd(float* strength, float step, int side);

// A visible projectile within extra + 32 x the target's size of the target's centre is spent: hidden,
// SE 68 (once per call) and the target's pose 2. True when it hit.
bool SpendOnHit(int slot, const EffectDolls& dolls, double extra, SeOncePerCall& se);

// The screen shake: the amplitude falls by 0.2, not below 0 (true when it would have), and the backdrop
// jumps between -A/2 and +A/2 every two counts: ShakeOffset.y = A m - A/2 with m = (counter / 2) mod 2.
bool StepScreenShake(float* amplitude, int counter);

// A point circling on an ellipse of radii (rx, ry) about `centre`: the point is placed at *angle, the
// layer flag becomes 0 (in front of the dolls) above angle 0 and 1 (behind) below it, unchanged at
// exactly 0; then the angle moves by -step and is brought back into -pi..pi by a whole turn.
void StepEllipseOrbit(Vec2* point, Vec2 centre, float rx, float ry, float* angle, float* layer, double step);

// Whether the point `steps` moves behind slot `slot` (pos - steps x vel) lies outside the screen.
bool IsTrailingPointOffScreen(int slot, int steps);

// The flash stage of slot 0 (count work_b[0], strength alpha[0]): 12 calls at 255 (SE 88 on the first),
// then 24 less a call down to 0, the count running on from there; true in the call the count passes 36
// (47 calls in all), when the caller ends the stage.
bool StepFlash();
// The flash over slot 0 from bale cell `base`: cells base, base + 1, base + 2 for four counts each while
// the count is below 12 (drawn even at strength 0), then cell base + 2 while the strength is above 0;
// blend 18, angle 0, never mirrored. Inside the caller's draw bracket.
void DrawFlash(int base);
