// Stand-ins of later battle pieces (see pending_damage_hooks.h).
#include "battle/pending_damage_hooks.h"

#include <cstring>

#include "battle/battle_random.h"
#include "battle/battle_records.h"
#include "data/doll_records.h"

SkillUseHit skill_use_hit = {1, 1.0, 0, 100};
std::int32_t ability_state = 1000;
std::int32_t ability_frame = 0;

void ConsumeHeldItem(BattleDoll* doll) {
    const std::uint16_t held = GetHeldItem(*doll);
    if (held == 0) return;
    // The field sits unaligned in the packed slot: copied, never stored through the pointer.
    if (std::uint16_t* consumed = ResolveConsumedAccessoryRef(doll->consumed_accessory_ref))
        std::memcpy(consumed, &held, sizeof(held));
    SetHeldItem(GetBattleDollParty(*doll), 0);
}

int RunDamagedAbility(int, int, double) {
    if (ability_state == 1000) return 0;
    if (ability_state == 0) BattleRandomBelow(99, "damaged ability");
    ability_state = 1000;
    return 0;
}
