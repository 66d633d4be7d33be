// The support effects of skills 51-55: the ring of eight orbs (51), the aura after a squash (52), the
// sparkle with a band of light (53), the rings rising at the target (54) and the parting circles (55),
// with the orb ring (also 13's charms and 60's orbs) and the ring trail (also 61 and 62) they share.
// Registered by the effect registry.
#pragma once

#include <span>

#include "app/geometry.h"
#include "effects/core/effect_dolls.h"
#include "effects/core/skill_gr_registry.h"

// ---- The orb ring: eight orbs from slot `first` on, 32 sizes about the user, orb 0 straight above and
// the others every 45 degrees (clockwise on side 0), each appearing on frame 8k + 1 in its element's
// colour (work_b: 2, 13, 8, 7, 4, 3, 12, 14 - the cell + 1 of an element sheet). ----
void SetUpOrbRing(const EffectDolls& dolls, int first);
// An orb placed on its ring (radius work_c, direction work_a) about `centre`.
void PlaceOrbOnRing(int slot, Vec2 centre);
// Frame n of the ring's appearing: each orb appears with sound `se` (once per call) and fades in by
// 31.875 a call.
void StepOrbRingFadeIn(int first, int n, int se);

// ---- The ring trail: a leading ring in slot 0 that grows on the ground under the target and then
// rises, followed by its earlier positions in slots 1-15; slots 0, 4, 8 and 12 are drawn. ----
// Rings at (x, 490), the trail shown (255), the leader not.
void SetUpRingTrail(float x);
// Call n of the rise: the trail moves down one place, the leader grows to `size` by n = 16, rises 4
// sizes a call up to n = 32 and then shrinks by a sixteenth of `size` a call down to 0.
void StepRingTrail(int n, float size);
// The whole effect: the lying circle opens under the target (54) or the user over 16 calls, the rings
// grow and rise for `stage_calls` - 1 calls, and the circle closes (the trail fading when `fade`).
int RingTrailUpdate(int side, bool at_target, int stage_calls, bool fade);
// The rings of slots 0, 4, 8 and 12 as kabe cell `cell` pivoted at (28, pivot_y) under blend 18: at
// their alphas and only when above 0 (`alpha_test`), else all at 255.
void DrawRingTrail(int cell, float pivot_y, bool alpha_test);

// The orb ring's whole effect (51, and 60 with `first_se` 68 and the darkening): the orbs appear with
// `appear_se`, hold, and fade by 7 a call over 32 calls.
int OrbRingUpdate(int side, int first_se, int appear_se, bool darkens);

int SkillFx51Update(int side);
void SkillFx51DrawFront(int side);
int SkillFx52Update(int side);
void SkillFx52DrawFront(int side);
int SkillFx53Update(int side);
void SkillFx53DrawBack(int side);
void SkillFx53DrawFront(int side);
int SkillFx54Update(int side);
void SkillFx54DrawBack(int side);
void SkillFx54DrawFront(int side);
int SkillFx55Update(int side);
void SkillFx55DrawBack(int side);
void SkillFx55DrawFront(int side);

std::span<const SkillGrRow> BasicEffects51To55();
