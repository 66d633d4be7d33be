// The steel effects 301-306: the shock wave under a white wash (301), the mirrors that cast beams (302),
// the iron balls that spiral into the target (303), the iron rain and the giant iron ball (304), the
// crossing beams with ripples (305) and the dark curtain crossed by a chain of lightning (306).
// Registered by the effect registry.
#pragma once

#include <span>

#include "effects/core/skill_gr_registry.h"

int SkillFx301Update(int side);
void SkillFx301DrawBack(int side);
void SkillFx301DrawFront(int side);
int SkillFx302Update(int side);
void SkillFx302DrawFront(int side);
void SkillFx302Load();
void SkillFx302Unload();
int SkillFx303Update(int side);
int SkillFx304Update(int side);
void SkillFx304DrawFront(int side);
int SkillFx305Update(int side);
void SkillFx305DrawFront(int side);
void SkillFx305Load();
void SkillFx305Unload();
int SkillFx306Update(int side);
void SkillFx306DrawFront(int side);
void SkillFx306Load();
void SkillFx306Unload();

std::span<const SkillGrRow> SteelEffects301To306();
