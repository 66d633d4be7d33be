// The dark skills 516-525: a flash over a ground circle, a circle under the target, a black mist (also
// 567's), a fog bank, bouncing balls, crawling shadows, spinning moons, two bullet fans, a card volley and
// a darkness over the user's half. Registered by the effect registry; several layers serve later skills.
#pragma once

#include <span>

#include "effects/core/skill_gr_registry.h"

int SkillFx516Update(int side);
// 516's stages after the circle is open: the flash over the circle (phase 2), the circle closing and
// the flash's slot cleared (3), the end (4). Also 730's.
int StepFlashThenCircleClose(int side, float su);
void SkillFx516DrawBack(int side);  // also skill 557
void SkillFx516DrawFront(int side);
int SkillFx517Update(int side);
void SkillFx517DrawBack(int side);
int SkillFx518Update(int side);  // also skill 567
void SkillFx518DrawFront(int side);
int SkillFx519Update(int side);
void SkillFx519DrawBack(int side);
void SkillFx519Load();
void SkillFx519Unload();
int SkillFx520Update(int side);
void SkillFx520DrawFront(int side);
int SkillFx521Update(int side);
void SkillFx521DrawFront(int side);
void SkillFx521Load();
void SkillFx521Unload();
int SkillFx522Update(int side);
int SkillFx523Update(int side);
void SkillFx523DrawFront(int side);
int SkillFx525Update(int side);
void SkillFx525DrawBack(int side);
void SkillFx525DrawFront(int side);

// The rows of skills 516-525.
std::span<const SkillGrRow> DarkEffects516To525();
