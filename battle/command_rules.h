// The rules the command phase decides a turn with and the rest of the battle shares: the effective
// value of a stat, whether a skill slot can be used, and the speed and action orders of the two sides.
#pragma once

#include <cstdint>

#include "battle/battle_command.h"

struct BattleDoll;
struct BattleSide;

// Stat type 1-5 with stages (a critical hit counts only raised attack and lowered defence stages) and
// the ability, accessory, ailment and field modifiers -> at least 1.
std::int32_t EffectiveStat(const BattleDoll& doll, std::uint8_t type, std::uint8_t critical, std::uint8_t use_stages,
                           std::uint8_t ignore_abilities);

// Why a skill slot cannot be used now (0: it can). Codes, tested in this order:
enum SkillRefusal : std::int32_t {
    kSkillUsable = 0,
    kSkillSlotOutOfRange = 2,
    kSkillSlotEmpty = 1,
    kSkillNoSp = 3,
    kSkillLocked = 10,
    kSkillTension = 11,
    kSkillCursed = 12,
    kSkillNoRepeat = 13,
    kSkillChoiceLocked = 6,
    kSkillHairpin = 7,
    kSkillNotForAi = 4,
    kSkillBlockedByAbility = 14,
    kSkillOnlyLastResort = 9,
    kSkillLastResortTooEarly = 15,
    kSkillNeedsNoAccessory = 5,
};
// The foe ability is that of the other side's active doll. Resets choice_slot when the doll no longer
// holds a choice accessory.
std::int32_t CheckSkillUsable(std::uint32_t slot, BattleDoll* doll, std::uint8_t ai, std::uint16_t foe_ability);
std::int32_t CountUsableSkills(BattleDoll* doll, std::uint8_t ai, std::uint16_t foe_ability);
// The n-th usable slot (from 0, as the player may use them), or 0 when there are not that many.
std::int32_t GetUsableSlot(BattleDoll* doll, std::int32_t n, std::uint16_t foe_ability);

// The order of the two skill phases: [0] acts first, [1] second.
extern BattleSide* action_order[2];
// The order of the item, switch, send-out and end-of-turn phases, by speed only: [0] faster, [1] slower.
extern BattleSide* speed_order[2];

// Sets speed_order and each side's slower_by_speed; a tie draws one value from the battle pool.
void DecideSpeedOrder();
// Sets action_order and each side's acts_second from the priorities of the two effective skills;
// always draws one value from the battle pool.
void DecideActionOrder(std::int8_t priority0, std::int8_t priority1);

// A forced repeat (recharging, charging, or rampaging with SP left in the rampage's slot) keeps last
// turn's skill and slot in the doll and the command -> true when it applies. A rampage that cannot go
// on ends here.
bool RepeatsLastSkill(BattleDoll& doll, BattleCommand& command);
// A slot lock on a slot the doll can no longer use lets go (what confirming a skill does first).
void LetGoOfStaleLock(BattleDoll& doll, std::uint16_t foe_ability);
