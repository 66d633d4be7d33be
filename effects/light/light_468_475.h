// The light skills 468-475: a flash bomb that whites out the screen, an aurora, three orbs from a halo, a
// beam under a darkened screen, two volleys of spinning stars, four sweeping lasers, a card volley and
// streaks that gather on the user. Registered by the effect registry; 472's layer also serves 564.
#pragma once

#include <span>

#include "effects/core/effect_draw.h"
#include "effects/core/skill_gr_registry.h"

// 472's layer: the standing circle of mgc6 cell `circle_cell` (blend 18 at 255), then the stars in
// slots 0 .. slots - 1 with `star`, turned by their angles, blend 18 at their alphas, never mirrored.
void FxStarVolleyDraw(int side, int circle_cell, const FxImage& star, int slots);

int SkillFx468Update(int side);
void SkillFx468DrawFront(int side);
void SkillFx468Load();
void SkillFx468Unload();
int SkillFx469Update(int side);
void SkillFx469DrawBack(int side);
void SkillFx469Load();
void SkillFx469Unload();
int SkillFx470Update(int side);
void SkillFx470DrawFront(int side);
int SkillFx471Update(int side);
void SkillFx471DrawFront(int side);
int SkillFx472Update(int side);
void SkillFx472DrawFront(int side);
int SkillFx473Update(int side);
void SkillFx473DrawFront(int side);
int SkillFx475Update(int side);
void SkillFx475DrawFront(int side);

// The rows of skills 468-475.
std::span<const SkillGrRow> LightEffects468To475();
