// The dark skills 509-515: dark lances from behind the user, a spotlight with orbs spiralling up under a
// darkened screen, four opening marks, a looping arrow that splits in three, tokens that fly to the target
// and back, a black hole and flickering wisps. Registered by the effect registry; 515's layer also serves.
#pragma once

#include <span>

#include "effects/core/effect_draw.h"
#include "effects/core/skill_gr_registry.h"

// 515's layer: slots 0 .. count - 1 under the alpha test with cell image.cell + trunc(work_d), angle 0,
// never mirrored, at `blend`. With the bracket. Also 511's layer (its own image, blend 17) and the model
// of later skills' layers.
void FxCellLoopDraw(const FxImage& image, int count, int blend);

// 510's ring of sixteen orb pairs (A in slots 0-15, B in 100-115) on an ellipse 32 t wide and 8 t high
// about (tx, 426): A from the far side, B mirrored, rising t a call, pair i starting on frame 10 i.
// Also 702's lights.
void PlaceRisingRingPairs(float tx, float t, float dir);
// One frame `f` of the ring: each started pair fades in by 255/16, its centre follows tx and rises, and
// A turns by -dir pi/20 and B the other way (the layer flag set by the angle's sign).
void StepRisingRingPairs(int f, float tx, float t, float dir);

int SkillFx509Update(int side);
void SkillFx509DrawBack(int side);
void SkillFx509DrawFront(int side);
void SkillFx509Load();
void SkillFx509Unload();
int SkillFx510Update(int side);
void SkillFx510DrawBack(int side);
void SkillFx510DrawFront(int side);
void SkillFx510Load();
void SkillFx510Unload();
int SkillFx511Update(int side);
void SkillFx511DrawFront(int side);
void SkillFx511Load();
void SkillFx511Unload();
int SkillFx512Update(int side);
void SkillFx512DrawFront(int side);
int SkillFx513Update(int side);
void SkillFx513DrawFront(int side);
void SkillFx513Load();
void SkillFx513Unload();
int SkillFx514Update(int side);
void SkillFx514DrawBack(int side);
void SkillFx514Load();
void SkillFx514Unload();
int SkillFx515Update(int side);
void SkillFx515DrawFront(int side);

// The rows of skills 509-515.
std::span<const SkillGrRow> DarkEffects509To515();
