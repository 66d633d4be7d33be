// The nature effects 215-224: the leaf spiral (215), the forest light (216), the drop and its sparkles
// (217), the rings of thorny vine (218), the falling diamonds (219), the beam of light (220), the
// petals over a pink field (221), the two fairies (222) and the curtains of rain and wind (223, 224).
// Registered by the effect registry; 222's update is also skill 228's. The starts, the falling shapes and
// the scrolling backdrop below are shared with the earth and steel effects.
#pragma once

#include <span>

#include "effects/core/effect_dolls.h"
#include "effects/core/skill_gr_registry.h"

void SkillFx215DrawFront(int side);
void SkillFx215Load();
void SkillFx215Unload();
int SkillFx216Update(int side);
void SkillFx216DrawBack(int side);
void SkillFx216Load();
void SkillFx216Unload();
int SkillFx217Update(int side);
void SkillFx217DrawBack(int side);
void SkillFx217DrawFront(int side);
int SkillFx218Update(int side);
void SkillFx218DrawBack(int side);
void SkillFx218DrawFront(int side);
void SkillFx218Load();
void SkillFx218Unload();
// A start of one call: the user acts and phase 2 begins with frame 0. 1.
int StepStartActing(const EffectDolls& dolls);
// A start of `calls` calls counted in frame (the user acts on the first); the last moves on to phase 2
// with frame 0. 1.
int StepWaitActing(const EffectDolls& dolls, int calls);
// Three shapes (slots 0-2, angle and scale as given) fall 16 px a call onto the ground under the target,
// 10 calls apart and 16 st apart, mirrored on side 1; then a circle opens under them at strength 255 while
// they fade, turns, and fades by 8.5 a call: the effect ends when that strength is below 0, or at 0 when
// `fade_ends_at_zero`. The target's pose is not touched. Used by 219 and 267.
int FallingShapesUpdate(int side, float angle, float scale, bool fade_ends_at_zero);
int SkillFx219Update(int side);
int SkillFx220Update(int side);
void SkillFx220DrawBack(int side);
int SkillFx221Update(int side);
void SkillFx221DrawBack(int side);
int SkillFx222Update(int side);  // also skill 228's
void SkillFx222DrawBack(int side);
void SkillFx222DrawFront(int side);
void SkillFx222Load();
void SkillFx222Unload();
// A backdrop of three copies (slots 1001-1003) moving by vel[1001] every call: it fades in by 255/32
// (the first call requests `start_se` and sets the user's pose 1), holds 60 calls, fades out and ends with
// the user's pose 0. Phase 0 is the caller's. Used by 223, 224 and 268.
int ScrollingBackdropUpdate(int side, int start_se);
int SkillFx223Update(int side);
void SkillFx223DrawBack(int side);
void SkillFx223Load();
void SkillFx223Unload();
int SkillFx224Update(int side);
void SkillFx224DrawBack(int side);
void SkillFx224Load();
void SkillFx224Unload();

// Petals 0-15 (cells hanabira + work_f) set to circle the screen's centre line: all at angle pi (0 on side
// 1) on an ellipse of 256 x 64 about (480, 426), scale 4, rising 4 px a call, petal i from frame 10 i.
void SetUpCirclingPetals(int side);
// One call of the circling petals on `frame`: each started petal fades in by 255/16, rises, steps round
// its ellipse by dir x pi/20 (layer flag work_b by its half) and ticks its cell 0-2 every 4 calls. Used
// by 209 and 221.
void StepCirclingPetals(int frame, float dir);

std::span<const SkillGrRow> NatureEffects215To224();
