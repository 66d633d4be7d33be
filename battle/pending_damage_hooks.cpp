// Stand-ins of later battle pieces (see pending_damage_hooks.h).
#include "battle/pending_damage_hooks.h"

#include "battle/battle_random.h"
#include "battle/battle_records.h"
#include "data/doll_records.h"

// Starts at 1000, the idle value, so RunDamagedAbility does nothing until a caller sets another
// state.
std::int32_t ability_state = 1000;
std::int32_t ability_frame = 0;
std::int32_t banner_counter[2];
std::int32_t ailment_anim_counter[2];
std::int32_t recovery_side = 0;
std::int32_t recovery_kind = 0;
std::int32_t recovery_counter = 0;
std::int32_t faint_counter[2];

// When idle, returns at once. From state 0 it draws one value so that the random sequence advances
// by one, and every non-idle state goes back to 1000. It always returns 0.
int RunDamagedAbility(int, int, double) {
    if (ability_state == 1000) return 0;
    if (ability_state == 0) BattleRandomBelow(99, "damaged ability");
    ability_state = 1000;
    return 0;
}

int RunAbilityBanner(int, int) { return 0; }
int RunAilmentAnim(int, std::uint8_t) { return 0; }
void StartAccessoryAnim(int) {}
int RunAccessoryAnim() { return 0; }
int RunRecoveryAnim() { return 0; }

// Finishes in a single call: the party record's status fields are cleared and the doll is marked
// as off the field and out. The side is masked to 0 or 1.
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
