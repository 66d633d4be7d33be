// The basic skills' beams and volleys: the angry beam (17), the bomb (18), the converging beam (19), the
// element storm (20), the satellite volleys (21) and the corner orbs (22), with the beam pieces (streaks,
// muzzle and beam head) that 17, 19, 21 and 24 share. Registered by the effect registry.
#pragma once

#include <span>

#include "app/geometry.h"
#include "effects/core/effect_dolls.h"
#include "effects/core/skill_gr_registry.h"

// ---- The beam pieces: streaks 0-15 converging on a charge point, the muzzle (100) and the beam head
// (101, moving 64 px a call toward the target). ----

// The muzzle and the beam head at `at`, both at rest and hidden.
void SetUpBeamMuzzle(Vec2 at, float dir);
// The muzzle's pulse between 0.95 and 1.0 by 0.02 a call (work_b, direction work_c of `slot`).
void PulseBeamMuzzle(int slot = 100);
// The muzzle grows by 0.1875 a call up to `cap`.
void GrowMuzzle(float cap);
// The muzzle winds down by 0.1875 a call; once it is gone frame becomes 1024, which ends the stage.
void ShrinkMuzzle();
// The streaks of stage call n: those that started before n grow and then retract into the charge point.
void StepBeamStreaks(int n);
// The beam head flies on; its first touch of the target sets the target's pose 2.
void StepBeamHead(const EffectDolls& dolls);
// The streaks (laser cell 5, no opacity test) under blend 18 at 255.
void DrawBeamStreaks();
// The muzzle's end cap, and while the head shows, its end cap and the beam between them, of cell `cell`,
// under `blend` at 255.
void DrawBeam(int cell, int blend = 18);

int SkillFx17Update(int side);
void SkillFx17DrawFront(int side);
void SkillFx17Load();
void SkillFx17Unload();
int SkillFx18Update(int side);
void SkillFx18DrawFront(int side);
int SkillFx19Update(int side);
void SkillFx19DrawFront(int side);
int SkillFx20Update(int side);
void SkillFx20DrawBack(int side);
void SkillFx20DrawFront(int side);
int SkillFx21Update(int side);
void SkillFx21DrawFront(int side);
int SkillFx22Update(int side);
void SkillFx22DrawFront(int side);

// ---- The anger marks (slots 102 and 103) beside the user's head, of 17 and 25. ----

// Both marks beside the user's head, hidden at scale 0.
void SetUpAngerMarks(const EffectDolls& dolls);
// Stage call n: the marks pop on n = 1 and again on 16, growing to the user's size over 16 calls each
// time, and vanish after n = 40.
void PulseAngerMarks(int n, float su);
// The marks under blend 17 at their alphas, 102 mirrored on side 0 and 103 on side 1.
void DrawAngerMarks(int side);

std::span<const SkillGrRow> BasicEffects17To22();
