// The earth effects 251-262: the falling rock mass over a scrolling sky (251), the pillars that throw the
// target (252), the hurled boulder and its eruption (253), the earth javelins (254), the seven beams
// (255), the circling stones (256), the spikes (257), the volleys of grains and stones (258, 259, 261),
// the spiralling pebbles (260) and the rain of boulders (262). Registered by the effect registry; the
// thrown-rock step is shared with the later earth effects.
#pragma once

#include <span>

#include "effects/core/effect_dolls.h"
#include "effects/core/skill_gr_registry.h"

// Rocks 0 .. count-1 thrown from the user: each moves by vel from its start frame trunc(work_b) until it
// hits; the first call at or past that frame shows it (work_d 1, alpha 255, `launch_se`). Every rock,
// started or not, is tested against the target: the first touch marks it (work_c 1, SE 68, target's pose
// 2) and it stays there fading by 16 a call. True when every rock's alpha is 0 after the call.
// The launched flag is work_d unless `launched` names another work array; the hit sound is `hit_se`.
bool StepThrownRocks(int count, int launch_se, const EffectDolls& dolls, float* launched = nullptr, int hit_se = 68);
// The stages after set-up of a volley of thrown rocks from a standing circle in front of the user:
// phase 1 opens it (16 calls, 3 su up to 32 su, the tint alpha[1001] up by 4 to 64 when `tint`), phase 2
// throws for `calls` calls (frame 255 once every rock has hit and faded; the call that finds `calls` or
// more starts phase 3 with frame 0), phase 3 closes it by 3 su (and the tint by 4).
int ThrownRockVolleyStages(int side, int count, int launch_se, int calls, bool tint, float* launched = nullptr,
                           int hit_se = 68);

int SkillFx251Update(int side);
void SkillFx251DrawBack(int side);
void SkillFx251DrawFront(int side);
void SkillFx251Load();
void SkillFx251Unload();
int SkillFx252Update(int side);
void SkillFx252DrawFront(int side);
int SkillFx253Update(int side);
void SkillFx253DrawFront(int side);
void FxJavelinDrawFront254(int side);  // mgc6 4, eigan at 17, groundliberate
void SkillFx254Load();
void SkillFx254Unload();
int SkillFx255Update(int side);
void SkillFx255DrawFront(int side);
int SkillFx256Update(int side);
int SkillFx257Update(int side);
void SkillFx257DrawFront(int side);
int SkillFx258Update(int side);
int SkillFx259Update(int side);
void SkillFx259DrawFront(int side);
int SkillFx260Update(int side);
void SkillFx260DrawBack(int side);
void SkillFx260DrawFront(int side);
int SkillFx261Update(int side);
int SkillFx262Update(int side);
void SkillFx262DrawFront(int side);

std::span<const SkillGrRow> EarthEffects251To262();
