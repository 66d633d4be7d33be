// Stand-ins of what damage, stat stages, ailments and held items call in battle pieces still to come:
// the skill-use phase's record of the current hit and its item
// consumption, the ability banner, the status, accessory, recovery
// and faint animations. Each does the least its callers rely on; the real pieces replace them.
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

// Ability banner and animations: each reports done at once.
extern std::int32_t banner_counter[2];
int RunAbilityBanner(int side, int hold);
extern std::int32_t ailment_anim_counter[2];
int RunAilmentAnim(int side, std::uint8_t ailment);
void StartAccessoryAnim(int side);
int RunAccessoryAnim();
extern std::int32_t recovery_side;
extern std::int32_t recovery_kind;
extern std::int32_t recovery_counter;
int RunRecoveryAnim();
// The faint of the side's doll: its ailments cleared, off the field and out of the battle.
extern std::int32_t faint_counter[2];
int FaintAnim(int side);
