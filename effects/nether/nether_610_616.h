// The nether skills 610-616: waving wisps, three beams with a claw mark, wisps spread from the target
// and drawn back, wisps circling the user, a cursed image over a darkened screen, wisps orbiting over a
// pool, and notes that release fireballs. Registered by the effect registry; 611's layer also serves a
// fighting skill.
#pragma once

#include <span>

#include "effects/core/effect_draw.h"
#include "effects/core/skill_gr_registry.h"

// 611's layer: the standing circle (blend 18 at 255), beams 0-2 with `beam` turned by their angle (blend
// 18 under the alpha test), then the mark of slot 100 with `mark` moved on by trunc(work_d[100]) cells,
// turned, blend 17, mirrored on side 1.
void FxBeamsAndMarkDraw(int side, const FxImage& circle, const FxImage& beam, const FxImage& mark);

int SkillFx610Update(int side);
void SkillFx610DrawFront(int side);
int SkillFx611Update(int side);
void SkillFx611DrawFront(int side);
int SkillFx612Update(int side);
void SkillFx612DrawFront(int side);
int SkillFx613Update(int side);
void SkillFx613DrawFront(int side);
int SkillFx614Update(int side);
void SkillFx614DrawFront(int side);
void SkillFx614Load();
void SkillFx614Unload();
int SkillFx615Update(int side);
void SkillFx615DrawBack(int side);
void SkillFx615DrawFront(int side);
int SkillFx616Update(int side);
void SkillFx616DrawFront(int side);

// The rows of skills 610-616.
std::span<const SkillGrRow> NetherEffects610To616();
