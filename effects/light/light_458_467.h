// The light skills 458-467: falling pillars under a glow, a moon orb that bursts into bolts, star flares
// from above, a barrier and a protective field, a rainbow, cages of sun and moonlight, four stars over the
// target and a dark orb sinking onto it. Registered by the effect registry; 461's update and 466's layer
// also serve other skills.
#pragma once

#include <span>

#include "effects/core/effect_draw.h"
#include "effects/core/skill_gr_registry.h"

// 466's layer: slots 0 .. slots - 1 with `image`, blend 18 at their alphas, angle 0, never mirrored. With
// the bracket. Also the front layer of 607 (oodama2 cell 2, three slots) and 731 (hosi cell 8).
void FxStarRowDraw(int side, const FxImage& image, int slots);

int SkillFx458Update(int side);
void SkillFx458DrawFront(int side);
void SkillFx458Load();
void SkillFx458Unload();
int SkillFx459Update(int side);
void SkillFx459DrawFront(int side);
void SkillFx459Load();
void SkillFx459Unload();
int SkillFx460Update(int side);
void SkillFx460DrawFront(int side);
void SkillFx460Load();
void SkillFx460Unload();
int SkillFx461Update(int side);  // also skill 462
void SkillFx461DrawFront(int side);
void SkillFx461Load();
void SkillFx461Unload();
void SkillFx462DrawFront(int side);
void SkillFx462Load();
void SkillFx462Unload();
int SkillFx463Update(int side);
void FxSpriteListDrawFront463(int side);  // 90, niji, 18
void SkillFx463Load();
void SkillFx463Unload();
int SkillFx464Update(int side);
void SkillFx464DrawBack(int side);
void SkillFx464Load();
void SkillFx464Unload();
int SkillFx465Update(int side);
void SkillFx465DrawBack(int side);
void SkillFx465Load();
void SkillFx465Unload();
int SkillFx466Update(int side);
void SkillFx466DrawFront(int side);
int SkillFx467Update(int side);
void SkillFx467DrawFront(int side);

// The rows of skills 458-467.
std::span<const SkillGrRow> LightEffects458To467();
