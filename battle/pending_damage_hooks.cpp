// Stand-ins of later battle pieces (see pending_damage_hooks.h).
#include "battle/pending_damage_hooks.h"

#include <cstring>

#include "battle/battle_random.h"
#include "battle/battle_records.h"
#include "data/doll_records.h"

SkillUseHit skill_use_hit = {1, 1.0, 0, 100};
std::int32_t banner_counter[2];
std::int32_t ailment_anim_counter[2];
std::int32_t recovery_side = 0;
std::int32_t recovery_kind = 0;
std::int32_t recovery_counter = 0;
std::int32_t faint_counter[2];

void ConsumeHeldItem(BattleDoll* doll) {
    const std::uint16_t held = GetHeldItem(*doll);
    if (held == 0) return;
    // The field sits unaligned in the packed slot: copied, never stored through the pointer.
    if (std::uint16_t* consumed = ResolveConsumedAccessoryRef(doll->consumed_accessory_ref))
        std::memcpy(consumed, &held, sizeof(held));
    SetHeldItem(GetBattleDollParty(*doll), 0);
}

int RunAbilityBanner(int, int) { return 0; }
int RunAilmentAnim(int, std::uint8_t) { return 0; }
void StartAccessoryAnim(int) {}
int RunAccessoryAnim() { return 0; }
int RunRecoveryAnim() { return 0; }

int FaintAnim(int side) {
    BattleDoll& doll = battle_sides[side & 1].doll;
    PartyDoll* party = GetBattleDollParty(doll);
    party->status1 = 0;
    party->status2 = 0;
    party->status_counter = 0;
    doll.in_play = 0;
    doll.pose = 0;
    doll.doomed = 0;
    doll.out = 1;
    return 0;
}
