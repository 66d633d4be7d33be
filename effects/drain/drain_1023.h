// The HP-drain animation the end of turn plays when a drain seed takes HP: a flash on the drained doll,
// five orbs that burst out, hang still and fly into the drainer. Registered by the effect registry.
#pragma once

#include <span>

#include "effects/core/skill_gr_registry.h"

int SkillFx1023Update(int side);
void SkillFx1023DrawFront(int side);

// The row of the drain effect.
std::span<const SkillGrRow> DrainEffect1023();
