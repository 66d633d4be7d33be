// Stand-ins of later battle pieces (see pending_damage_hooks.h).
#include "battle/pending_damage_hooks.h"

#include <cstring>

#include "battle/battle_records.h"
#include "data/doll_records.h"

SkillUseHit skill_use_hit = {1, 1.0, 0, 100};

void ConsumeHeldItem(BattleDoll* doll) {
    const std::uint16_t held = GetHeldItem(*doll);
    if (held == 0) return;
    // The field sits unaligned in the packed slot: copied, never stored through the pointer.
    if (std::uint16_t* consumed = ResolveConsumedAccessoryRef(doll->consumed_accessory_ref))
        std::memcpy(consumed, &held, sizeof(held));
    SetHeldItem(GetBattleDollParty(*doll), 0);
}
