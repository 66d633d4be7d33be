// The nether skills 617-624: an omen over the battle, a flame creeping into the target, orbs, fireballs
// fired straight, bouncing or fanned from the nether circle, a card volley and three stacking stones.
// Registered by the effect registry; 620's front layer also serves other elements' skills.
#pragma once

#include <span>

#include "effects/core/effect_draw.h"
#include "effects/core/skill_gr_registry.h"

// 620's layer: the standing circle (blend 18 at 255), then slots 0 .. slots - 1 with `wisp` moved on by
// trunc(work_f[i]) cells, turned by their angle, never mirrored, blend 18 under the alpha test.
void FxCircleWispsDraw(int side, const FxImage& circle, const FxImage& wisp, int slots);

int SkillFx617Update(int side);
void SkillFx617DrawBack(int side);
void SkillFx617Load();
void SkillFx617Unload();
int SkillFx618Update(int side);
void SkillFx618DrawFront(int side);
int SkillFx619Update(int side);
void SkillFx619DrawFront(int side);
int SkillFx620Update(int side);
void SkillFx620DrawFront(int side);
int SkillFx621Update(int side);
void SkillFx621DrawFront(int side);
int SkillFx622Update(int side);
void SkillFx622DrawFront(int side);
int SkillFx624Update(int side);
void SkillFx624DrawFront(int side);
void SkillFx624Load();
void SkillFx624Unload();

// The rows of skills 617-624.
std::span<const SkillGrRow> NetherEffects617To624();
