// The nature effects 201-207: the vines that toss the target up (201), the spiralling motes (202), the
// charged beam (203, on the shared charged-shot update), the green orbit of orbs (204), the bolt that
// bursts into petals (205), the grass javelins (206) and the seed that bursts and comes back (207).
// Registered by the effect registry.
#pragma once

#include <span>

#include "effects/core/skill_gr_registry.h"

int SkillFx201Update(int side);
void SkillFx201DrawFront(int side);
void SkillFx201Load();
void SkillFx201Unload();
int SkillFx202Update(int side);
void SkillFx202DrawFront(int side);
void SkillFx203DrawFront(int side);
int SkillFx204Update(int side);
int SkillFx205Update(int side);
void SkillFx205DrawFront(int side);
void FxJavelinDrawFront206(int side);  // mgc6 3, yari 3, grassjavelin
void SkillFx206Load();
void SkillFx206Unload();
int SkillFx207Update(int side);
void SkillFx207DrawFront(int side);

std::span<const SkillGrRow> NatureEffects201To207();
