// The poison skills 551-558: a drop that gathers, falls, splashes and raises a wave of columns, a ball
// that bursts into bubbles, three arrows, shots from a spinning ball, rain from an orb, crossing
// slashes with a claw mark, bubbles over a ground circle and puffs circling the target. Registered by
// the effect registry.
#pragma once

#include <span>

#include "effects/core/effect_dolls.h"
#include "effects/core/effect_draw.h"
#include "effects/core/skill_gr_registry.h"

// The falling drop of 551 and 561: the drop in slot 0, the puddle in slot 1, the splash in slot 2.
constexpr int kDrop = 0, kPuddle = 1, kSplash = 2;
enum class DropStage { kGrowing, kFalling, kLanded };
// The drop grows by t/16 up to t, then falls (1, 2, 3... px a call) until it stands at 490 - 14 t.
DropStage StepFallingDrop(float t);
// While the splash is below cell 8: the drop hidden, the puddle growing by t/16 up to t, the target's
// wash up by 8 to 128 (unless `wash_target` is off), SE 96 on the first call, the splash counter + 1 and
// its cell value counter / 4. False (nothing done) once the splash is over.
bool StepDropSplash(const EffectDolls& d, bool wash_target = true);
// One call of the fade after the drop (call n from 1): the user's pose 0 on the first, its slide back
// by s towards 0, rotation + 1, the wash down by 8, the puddle down by t/16; true once both are 0.
bool StepDropFadeOut(const EffectDolls& d, int n);
// The drop (`sheet` cell 0 about (33, 18)) and the splash (cell 1 + trunc(work_c[2]) about (32, 39)) under
// nearest sampling and blend 17 at 255: doku for the poison drops, an own sheet of the same grid for others.
void DrawDropAndSplash(const FxImage& sheet);
// 561's back layer: the circle of slot 1000 (blend 18 at 255), then the puddle of slot 1 about (32, 39)
// under blend 17 at 255. With the bracket.
void FxCirclePuddleDraw(CircleShape shape, const FxImage& circle, const FxImage& puddle);
// Bubbles first .. first + count - 1 (counter work_b, delay work_c, age work_d): once the delay is below
// the counter a bubble rises, gaining 32 alpha while its age is 32 or less and losing 16 after.
void StepRisingBubbles(int first, int count);
// Those bubbles set out in a row on the ground under the target (centre x `x`, size t), 8 t apart from
// x - 32 t, hidden, each drawing its scale (1 + r/4), its delay (8 r) and its rise ((r + 1) t / 6) in that
// order.
void PlaceRisingBubbles(int first, int count, float x, float t);
// A glow's size factor (work_b) swinging between 0.95 and 1 by 0.02 a call, its direction in work_c.
void StepGlowPulse(int slot);
// A circle under the target opening over 16 calls (4 t a call up to 48 t); its last call requests `se`
// and puts the target in pose 2.
void StepGroundCircleOpen(int side, float t, int se);


int SkillFx551Update(int side);
void SkillFx551DrawBack(int side);
void SkillFx551DrawFront(int side);
int SkillFx552Update(int side);
void SkillFx552DrawFront(int side);
void SkillFx552Load();
void SkillFx552Unload();
int SkillFx553Update(int side);
void FxJavelinDrawFront553(int side);
void SkillFx553Load();
void SkillFx553Unload();
int SkillFx554Update(int side);
void SkillFx554DrawFront(int side);
int SkillFx555Update(int side);
void SkillFx555DrawFront(int side);
int SkillFx556Update(int side);
void SkillFx556DrawFront(int side);
int SkillFx557Update(int side);
void SkillFx557DrawFront(int side);
int SkillFx558Update(int side);
void SkillFx558DrawBack(int side);
void SkillFx558DrawFront(int side);

// The rows of skills 551-558.
std::span<const SkillGrRow> PoisonEffects551To558();
