// The opponent's choices (see opponent_ai.h).
#include "battle/opponent_ai.h"

#include "battle/abilities.h"
#include "battle/ailments.h"
#include "battle/battle_command.h"
#include "battle/battle_random.h"
#include "battle/battle_records.h"
#include "battle/battle_setup.h"
#include "battle/command_rules.h"
#include "battle/damage.h"
#include "data/data_tables.h"
#include "data/doll_records.h"

namespace {

// The rule effect id that marks a multi-hit skill; both the skill scores and the switch estimates
// go through MultiHitScore when a skill has it.
constexpr std::uint16_t kMultiHitEffect = 53;
// Whether a skill has this rule effect id is passed as ComputeDamage's last argument in both the
// skill scoring and the switch estimate.
constexpr std::uint16_t kCriticalQuirkEffect = 137;

// The scratch record a candidate is loaded into, so side 1's real doll stays untouched.
BattleDoll scratch_doll;

// A multi-hit skill's estimate: x5 with ability 288, else x3.5 truncated, kept as 16 bits.
std::int16_t MultiHitScore(std::int16_t score, std::uint16_t ability) {
    // Examples: a score of 100 becomes 500 with ability 288 and 350 otherwise; a score of 7
    // becomes 24, since 24.5 is truncated.
    if (ability == 288) return static_cast<std::int16_t>(score * 5);
    return static_cast<std::int16_t>(static_cast<std::int32_t>(score * 3.5));
}

}  // namespace

// Always returns 0; battles other than wild, handler and event leave peer_command untouched.
// Handler battles score each skill by estimated damage, while wild and event dolls pick a usable
// skill at random.
int ChooseOpponentAction() {
    BattleDoll& doll = battle_sides[1].doll;
    BattleDoll& player = battle_sides[0].doll;
    BattleCommand& command = peer_command;
    if (battle_kind != kBattleWild && battle_kind != kBattleHandler && battle_kind != kBattleEventDoll) return 0;
    const std::uint16_t foe_ability = player.ability;
    command.menu_entry = 0;
    const int usable = CountUsableSkills(&doll, 0, foe_ability);
    // When the last skill is repeated, the function returns with menu_entry already 0 and the rest
    // of the command as it was.
    if (RepeatsLastSkill(doll, command)) return 0;
    if (usable <= 0) {
        doll.selected_slot = -1;
        command.skill_slot = -1;
        doll.current_skill = kNoUsableSkill;
        command.skill_id = kNoUsableSkill;
        return 0;
    }
    // Cleared before scoring, because each candidate is put into current_skill only while its
    // damage is computed and is set back to 0 afterwards.
    doll.current_skill = 0;
    doll.selected_slot = -1;
    command.skill_slot = -1;
    int best_slot = -1;
    if (battle_kind == kBattleHandler) {
        std::int16_t best_score = 0;
        for (int i = 0; i < 4; ++i) {
            const std::uint16_t id = doll.skills[i];
            // Empty slots and slots for which CheckSkillUsable reports nonzero are skipped, so
            // they keep a score of 0.
            if (id == 0 || CheckSkillUsable(static_cast<std::uint32_t>(i), &doll, 0, foe_ability) != 0) continue;
            const SkillRecord& skill = GetSkillRecord(id);
            DecideActionOrder(GetSkillRecord(player.current_skill).priority, skill.priority);
            doll.current_skill = id;
            // The "effect is 137" answer goes in as the critical flag, as the game always estimated.
            const std::int32_t damage = ComputeDamage(nullptr, 1, 86, skill.rule_effect_id == kCriticalQuirkEffect);
            // A skill the player's ability absorbs or blocks scores nothing.
            const int factor = AbilityNullifiesSkill(id);
            doll.current_skill = 0;
            // The damage times the factor is cut to 16 bits; a factor of 0 makes the score 0.
            std::int16_t score = static_cast<std::int16_t>(damage * factor);
            if (skill.rule_effect_id == kMultiHitEffect) score = MultiHitScore(score, doll.ability);
            // The comparison is strict, so on a tie the earlier slot is kept, and a score of 0
            // never picks a slot.
            if (score > best_score) {
                best_score = score;
                best_slot = i;
            }
        }
        bool switching = false;
        // The switch is only tried when no skill scored above 0; ChooseOpponentSwitch(0) has
        // already written switch_slot when it returns 0.
        if (best_score == 0 && CanSwitchOut(1) && ChooseOpponentSwitch(0) == 0) {
            command.menu_entry = 1;
            doll.switch_mode = 1;
            switching = true;
        }
        // A random index taken modulo the usable count picks a usable slot; for example, 3 usable
        // skills and a draw of 7 give index 1.
        if (best_slot == -1 && !switching)
            best_slot = GetUsableSlot(&doll, static_cast<std::int32_t>(BattleRandomBelow(0x7fffffff, "opponent skill") % usable),
                                      foe_ability);
        // This is written even when switching, in which case it can be -1.
        doll.selected_slot = best_slot;
        if (!switching) {
            // The mask keeps the skills index within 0..3.
            doll.current_skill = doll.skills[best_slot & 3];
            command.skill_slot = best_slot;
        }
        return 0;
    }
    const int slot = GetUsableSlot(&doll, static_cast<std::int32_t>(BattleRandomBelow(0x7fffffff, "opponent skill") % usable),
                                   foe_ability);
    doll.selected_slot = slot;
    command.skill_slot = slot;
    doll.current_skill = doll.skills[slot & 3];
    return 0;
}

int ChooseOpponentSwitch(std::uint8_t take_first) {
    BattleSide& side = battle_sides[1];
    BattleDoll& player = battle_sides[0].doll;
    BattleCommand& command = peer_command;
    command.switch_slot = kNoSwitchSlot;
    // 999 is the starting best, so a doll is only picked when its estimate is below it.
    std::int32_t best = 999;
    int choice = -1;
    int last = -1;
    // last is the highest slot that holds a doll; the damage rule never picks it.
    for (int k = 0; k < 6; ++k)
        if (StoredDollSpecies(side.slots[k].party_doll.stored) != 0) last = k;
    for (int k = 0; k < 6; ++k) {
        PartyDoll& party = side.slots[k].party_doll;
        // Empty slots, fainted dolls and the active doll are never candidates.
        if (StoredDollSpecies(party.stored) == 0 || party.hp <= 0 || k == side.active_slot) continue;
        if (player.current_skill != 0) {
            // Each candidate is loaded into the scratch record, so the real side-1 doll is not
            // overwritten.
            scratch_doll.keep_on_load = 0;
            LoadBattleDollFromSlot(1, &party, &scratch_doll);
            const SkillRecord& used = GetSkillRecord(player.current_skill);
            std::int32_t estimate = ComputeDamage(&scratch_doll, 0, 86, used.rule_effect_id == kCriticalQuirkEffect);
            if (GetEffectiveSkill(&player).rule_effect_id == kMultiHitEffect)
                estimate = MultiHitScore(static_cast<std::int16_t>(estimate), player.ability);
            // For example, with an estimate of 40 against 55 HP, the doll is picked if 40 beats
            // the best so far and the doll is not the last one; an estimate of 60 against 55 HP is
            // skipped.
            if (estimate < best && estimate < party.hp && k != last) {
                best = estimate;
                choice = k;
            }
        }
        // With take_first, the first doll that passed the filter is kept as a fallback.
        if (take_first && command.switch_slot == kNoSwitchSlot) command.switch_slot = static_cast<std::uint8_t>(k);
    }
    // A doll picked by the damage rule overrides the take_first fallback.
    if (choice != -1) command.switch_slot = static_cast<std::uint8_t>(choice);
    return command.switch_slot != kNoSwitchSlot ? 0 : -1;
}
