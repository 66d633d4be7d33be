// Stand-ins of what damage, stat stages, ailments and held items call in battle pieces still to come:
// the skill-use phase's record of the current hit and its item
// consumption. Each does the least its callers rely on; the real pieces replace them.
#pragma once

#include <cstdint>

struct BattleDoll;

// What the skill-use phase stores about the hit in progress, read by the damage step.
struct SkillUseHit {
    std::uint8_t first_hit;      // 1 until the first damage application of a skill use ends
    double multiplier;           // element multiplier of the hit
    std::uint8_t critical;       // the critical test's result
    std::int32_t damage_factor;  // random damage factor 86..100
};
extern SkillUseHit skill_use_hit;

// The held accessory is removed and remembered in its party slot's consumed-accessory field.
void ConsumeHeldItem(BattleDoll* doll);

// The ability coroutines live in abilities.h.
#include "battle/abilities.h"

// The ability banner, the status animations and the faint animation are the battle screen's.
#include "battle/entry_anims.h"
#include "battle/status_anims.h"
