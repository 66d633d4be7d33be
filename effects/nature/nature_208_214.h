// The nature effects 208-214: the blade volley (208, on the shared circle-shot update), the cherry storm
// (209), the six flowers (210), the green petal stream (211), the seven sweeping beams (212), the three
// orbs under a white flash (213) and the flowers grown round the target that fly to the user (214, on
// 453's update). Registered by the effect registry.
#pragma once

#include <span>

#include "effects/core/skill_gr_registry.h"

int SkillFx209Update(int side);
void SkillFx209DrawBack(int side);
void SkillFx209Load();
void SkillFx209Unload();
int SkillFx210Update(int side);
void SkillFx210DrawFront(int side);
void SkillFx210Load();
void SkillFx210Unload();
// A stream of 16 petals from 160 px behind the user through the target's height (a random 4 st step within
// 40 st), 4 calls apart at 32 px a call, under a green tint that rises by 6.375 to 102 over 16 calls and
// falls the same way after 120 calls; each petal's first contact hits (SE 68, the target's pose 2) and it
// flies on. `sheet_rows` draws a third random per petal for its hanabira row (work_e 0 or 6);
// `user_acts` sets the user's pose 1 at the start. Skills 211 and 362.
int PetalStreamUpdate(int side, bool sheet_rows, bool user_acts);
int SkillFx211Update(int side);
int SkillFx212Update(int side);
void SkillFx212DrawFront(int side);  // draws 210's flower image
int SkillFx213Update(int side);
int SkillFx214Update(int side);
void SkillFx214DrawBack(int side);
void SkillFx214DrawFront(int side);

std::span<const SkillGrRow> NatureEffects208To214();
