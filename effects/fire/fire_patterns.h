// Patterns that many fire and water effects share: a shot that leaves a trail of its last three positions,
// a burst of rays that grow from their anchors and shrink into their aim points, and orbs that swell,
// strike and fade. Used by the basic shots, the fire effects and the water effects.
#pragma once

#include "effects/core/effect_dolls.h"
#include "effects/core/fx_placing.h"

// Whether any of slots 0 .. count - 1 still shows (trunc(alpha) of 1 or more).
bool AnySlotVisible(int count);

// ---- The shot with a trail: slot 0 (launch frame work_b, hit flag work_c, launched flag work_d), its
// last three positions in slots 6-8. ----

// The trail follows the shot: 8 takes 7, 7 takes 6, 6 takes the shot.
void ShiftShotTrail();
// The same for a shot in slot `shot` whose last positions stand in trail .. trail + 2.
void ShiftTrail(int shot, int trail);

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
// The same for a shot in slot `shot` with its trail in trail .. trail + 2.
void DrawTrailedShot(int shot, int trail, int side, int handle);

// ---- Shots thrown down at the target from the magic circle above the user's head: slots 0-2. ----

// Three shots 64 x the user's size above its centre, aimed at the target's centre (heading in work_a) at
// 16 px a call, turned along their flight less a quarter turn, scale 3, hidden, launching on frames 1,
// 10 and 19 (work_b); the closed circle at the same point.
void SetUpShotsFromAbove(const EffectDolls& dolls);

// ---- The ray burst: rays in slots first .. first + count - 1 (aim point aux, anchor pos, angle and work_a
// the heading from the aim point to the anchor, length factor scale, thickness work_b, state work_c:
// 0 growing, 1 full or spent, 2 retracting; start frame work_d). ----

// Sixteen rays about `aim` in slots first .. first + 15, each from a random heading R(360) degrees 244 px
// out, thickness (R(32) + 10) / 42, starting on frames 1, 3, ..., 31.
void SetUpRayBurst(Vec2 aim, int first = 0);

// The rays of slots first .. first + 15 that started before frame n take their step.
void StepRayBurst(int n, int first = 0);

// Eight rays in slots 0-7 falling from y -32 at x = T.x + 6 R(48) - 144 onto the ground line below
// (thickness (R(32) + 10) / 42, drawn in that order per ray), shown, starting on frames 4k + first.
void SetUpFallingRays(const EffectDolls& dolls, int first);

// One call of ray i: growing by 0.2 up to 2 (true in the call it gets there), then moved onto its aim
// point and retracting by 0.2 down to 0, where it stays.
bool StepRay(int i);

// What one call of a ray did: grew, reached full length, retracted, or dropped below 0 (spent).
enum class RayStep { kGrowing, kFull, kRetracting, kSpent };
// The same call with the ray's own step and full length factor.
RayStep StepRayBy(int i, float step, float full);

// The rays as pivot-scaled laser cells under one blend 18 at 255, each drawn (no opacity test): its
// anchor at the cell's far end (122, 5) while it grows, at its near end (0, 5) while it retracts; x scale
// scale x `x_factor`, y scale work_b x scale. With `alpha_test`, rays whose trunc(alpha) is below 1 are
// skipped.
void DrawRayBurst(int first, int count, int laser_cell, float x_factor, bool alpha_test);

// ---- The eruption: slot s (x set when it starts, y 340, scale 4), state work_b (0 waiting, 1 starting,
// 2 playing), cell timer work_c, funka cell work_d. ----

// Eruption `slot` waiting at (0, 340), hidden.
void SetUpEruption(int slot);
// A waiting eruption starts (state 1) at x; one already started is left alone.
void StartEruption(int slot, float x);
// One call: a starting eruption shows (alpha 255, SE 75 once per call) and plays from the next call on;
// a playing one advances a funka cell every 4 calls and is hidden on reaching cell 7, where it stays.
// True in the call it is hidden.
bool StepEruption(int slot, SeOncePerCall& se);
// The eruption's funka cell under blend 18 at its opacity, not mirrored.
void DrawEruption(int slot);

// ---- Flames and the tint behind the dolls ----

// The tint behind the dolls (alpha[1001]) rises by 6.375 up to 102 while an effect builds up ...
void RaiseBackTint();
// ... and falls back by 6.375; true in the call it reaches 0 (where it is held).
bool LowerBackTint();
// A three-cell flame loop: timer + 1, at 4 back to 0 with the cell + 1; past first + 2 the cell returns
// to `first`.
void StepFlameLoop(float* timer, float* cell, float first);
// A ring flame (angle work_a) turns by 0.02 pi in the facing direction; vel is its offset `radius` out
// along the angle and pos = centre + vel.
void TurnRingFlame(int s, Vec2 centre, float radius, float dir);

// ---- Circling flames: slots 0 .. n - 1 on an ellipse of 32 x 8 times the target's size about its
// centre (angle work_a, layer flag work_b: 0 in front of the dolls, 1 behind, cell timer work_d, cell
// work_f), scale 4. ----

// Flame k placed on the ellipse at `angle`, hidden, in front, its cell loop at its start.
void PlaceCirclingFlame(int k, float angle, const EffectDolls& dolls);
// One orbit frame: placed at its angle, its layer from the angle's sign, then turned by pi/20 against
// the facing direction.
void OrbitCirclingFlame(int k, const EffectDolls& dolls);
// The flame's cell loop over cells 0-2, every 4 calls, while it shows.
void StepCirclingFlameCell(int k);

// The whole circling animation of `count` flames placed by set_up: phase 1 (16 calls, the user acting)
// fades them in, then `strike_se` and the target's pose 2; phase 2 turns them for 89 calls; phase 3
// (16 calls) fades them out, then hides them and the user rests. `cells`: the flames loop their cells.
int CirclingFlamesUpdate(int side, int count, void (*set_up)(const EffectDolls&), int strike_se, bool cells);

// ---- The swelling orbs: start frame work_b, divisor work_c, hit flag work_d. ----

// Sixteen orbs in slots 100-115 about the target's centre, each off by (R(32) - 16, R(32) - 16) x its
// size (two draws), unseen, starting on frames 0, 5, ..., 75, divisor 8.
void SetUpSwellingOrbsAroundTarget(const EffectDolls& dolls);
// One call of those orbs on the current frame: start sound 110, limit 8.
void StepSwellingOrbsAroundTarget(const EffectDolls& dolls);
// Those orbs as oodama cell 1, additive.
void DrawSwellingOrbsAroundTarget();

// One call of orb `slot` on `frame`: from its start frame it swells by 1 / divisor (its start requesting
// `start_se`, once per call); while no bigger than 1 it fades in by 255 / divisor (unless `fade_in` is
// off); past `limit` it fades out by 255 / divisor, its first time striking the target (SE 68, pose 2).
void StepSwellingOrb(int slot, int frame, float limit, int start_se, bool fade_in, const EffectDolls& dolls,
                     SeOncePerCall& se);
