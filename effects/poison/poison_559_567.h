// The poison skills 559-567: orb pairs spiralling up around the target, a swelling pool, a drop that
// splashes into a puddle with bubbles, clouds on a wavy course, blobs thrown in arcs, fans of shots and
// puffs, a card volley and a cursed image. Registered by the effect registry; the layers of 561 and 562
// also serve fighting and illusion skills.
#pragma once

#include <span>

#include "app/geometry.h"
#include "effects/core/effect_dolls.h"
#include "effects/core/effect_draw.h"
#include "effects/core/skill_gr_registry.h"

// 562's layer: the standing circle (blend 18 at 255), then slots 0 .. slots - 1 with `image` under the
// alpha test, turned by their angle, never mirrored, blend 18.
void FxCircleCloudsDraw(int side, const FxImage& circle, const FxImage& image, int slots);

// 563's throws: slots 0-2 from `from` (kept in aux too) at ((T - from) / 32 - (0, 16)), launched on
// frames 0, 16 and 32, hidden, unhit (work_c), unturned, at `scale`; the circle placed closed at `from`.
void SetUpArcThrows(const EffectDolls& d, Vec2 from, float scale);
// Their flight stage: the call that finds the counter at 180 or more moves on to phase 3. Otherwise the
// circle turns and each throw from its launch frame on (shown on it with SE 102, once per call) moves,
// falls 1 faster and turns by `spin` until it has hit, after which `spent` runs for it each call; every
// throw bounces off the ground line at 0.8 of its speed, and its first contact requests `hit_se` (once
// per call) and hits the target. Then the counter + 1, or 255 once all three are hidden.
void StepArcThrows(const EffectDolls& d, double spin, int hit_se, void (*spent)(int slot));

// A pool on the ground: slot `slot` drawn under blend 17 at its alpha (when above 0), `handle` stretched
// over pos -+ (half_w, half_h), each corner truncated. Inside the caller's bracket.
void DrawStretchedPool(int slot, int handle, float half_w, float half_h);

int SkillFx559Update(int side);
void SkillFx559DrawBack(int side);
void SkillFx559DrawFront(int side);
int SkillFx560Update(int side);
void SkillFx560DrawBack(int side);
int SkillFx561Update(int side);
void SkillFx561DrawBack(int side);
void SkillFx561DrawFront(int side);
int SkillFx562Update(int side);
void SkillFx562DrawFront(int side);
int SkillFx563Update(int side);
void SkillFx563DrawFront(int side);
int SkillFx564Update(int side);
void SkillFx564DrawFront(int side);
int SkillFx565Update(int side);
void SkillFx565DrawFront(int side);
void SkillFx567DrawFront(int side);
void SkillFx567Load();
void SkillFx567Unload();

// The rows of skills 559-567.
std::span<const SkillGrRow> PoisonEffects559To567();
