// Stand-ins of what damage, stat stages, ailments and held items call in battle pieces still to come:
// the abilities on being damaged, the ability banner, the status, accessory, recovery
// and faint animations. Each does the least its callers rely on; the real pieces replace them.
#pragma once

#include <cstdint>

struct BattleDoll;

// The shared ability coroutine state and frame counter; 1000 is idle.
extern std::int32_t ability_state;
extern std::int32_t ability_frame;
// Abilities of a doll that lost HP to a hit: draws its one value 0-99 when it starts from state 0.
int RunDamagedAbility(int side, int critical, double multiplier);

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
