// The fire effects 101-105: the fire pillars (101), the fire ring and shot (102), the converging rays and
// swelling orbs (103), the user turned fire shot (104) and the rising rays and flames (105). Registered
// by the effect registry; enkusa, loaded by 105, is also drawn by 121.
#pragma once

#include <span>

#include "effects/core/effect_dolls.h"
#include "effects/core/skill_gr_registry.h"

int SkillFx101Update(int side);
void SkillFx101DrawFront(int side);
void SkillFx101Load();
void SkillFx101Unload();
int SkillFx102Update(int side);
void SkillFx102DrawFront(int side);
void SkillFx102Load();    // also skill 104's
void SkillFx102Unload();  // also skill 104's
int SkillFx103Update(int side);
void SkillFx103DrawFront(int side);
int SkillFx104Update(int side);
void SkillFx104DrawFront(int side);
int SkillFx105Update(int side);
void SkillFx105DrawFront(int side);
void SkillFx105Load();
void SkillFx105Unload();

// The flame image of 105 (9 cells), for the effects that draw it too.
const int* EnkusaCells();

// 105's row of five flames at the target's feet (slots 100-104, enkusa), also 121's: placed hidden, one
// call of their three-cell loops with the opacity moved by `fade` (kept within 0-255), and drawn
// mirrored on side 1.
void SetUpFireRow(const EffectDolls& dolls);
void StepFireRow(float fade);
// The row's closing stage: 17 calls of fading out (frames 0-16), then the user rests and phase 4 begins.
void FadeFireRowOut(const EffectDolls& dolls);
void DrawFireRow(int side);

std::span<const SkillGrRow> FireEffects101To105();
