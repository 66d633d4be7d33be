// HP effects (see hp_effect_rules.h).
#include "skill_rules/hp_effect_rules.h"

#include <algorithm>

#include "battle/battle_records.h"
#include "battle/damage.h"
#include "battle/status_anims.h"
#include "battle/turn_phase_steps.h"
#include "data/data_tables.h"
#include "skill_rules/damage_side_rules.h"
#include "skill_rules/healing_screen_rules.h"
#include "skill_rules/skill_rule_families.h"
#include "skill_rules/skill_rule_helpers.h"
#include "skill_rules/skill_rule_tables.h"

namespace {

constexpr std::uint8_t kElementWind = 7;
constexpr std::uint8_t kElementDream = 16;
// For example, 10 drained HP become 13, and 7 become 9 (9.1 is truncated).
constexpr double kDrainBoost = 1.3;
// The rest's stop count is set directly, with no random draw.
constexpr int kRestTurns = 3;

enum DrainStep : std::int32_t {
    kDrainStart = 0,
    kDrainAnim = 1,
    kDrainMessage = 2,
    kDrainFailed = 3,
    kDrainSapped = 5,
    kDrainDone = 10,
};
enum RestStep : std::int32_t {
    kRestStart = 0,
    kRestStop = 1,
    kRestRecover = 2,
    kRestMessage = 3,
    kRestFailed = 4,
    kRestDone = 10,
};
// The failure step (100) lies past kSplitDone (10), so the failure message ends on the done step
// like the others.
enum SplitStep : std::int32_t { kSplitStart = 0, kSplitMessage = 1, kSplitFailed = 100, kSplitDone = 10 };

// A message naming the user, then done on `done_step`.
int TellUser(const char* format, int side, std::int32_t done_step) {
    SkillRuleState& s = skill_rule_state;
    if (ShowNamedMessage(format, side, &s.frame)) return 1;
    s.sub_state = done_step;
    return 0;
}

// The element 風 leaves the doll until the end of turn gives it back; a doll left with none is 夢.
void ShedWindElement(BattleDoll& doll) {
    // A wind first element is replaced by the second one, e.g. (7, X) becomes (X, 0).
    if (doll.element1 == kElementWind) {
        doll.element1 = doll.element2;
        doll.element2 = 0;
        doll.lost_element = 1;
    }
    if (doll.element2 == kElementWind) {
        doll.element2 = 0;
        doll.lost_element = 1;
    }
    // A doll that was wind only, (7, 0), is left with no element and so becomes dream.
    if (doll.element1 == 0 && doll.element2 == 0) doll.element1 = kElementDream;
}

}  // namespace

int SkillRule141Execute(int side, int) {
    SkillRuleState& s = skill_rule_state;
    BattleDoll& user = SkillRuleUser(side);
    switch (s.sub_state) {
    case kDrainStart: {
        s.frame = 0;
        // A failed roll shows the failure message and heals nothing.
        if (s.worked == 0) {
            s.sub_state = kDrainFailed;
            return 1;
        }
        const int dealt = user.damage_dealt;
        // A target with kAbilityDrainHurts, or a hit that dealt no damage, ends the rule at once
        // with no message.
        if (SkillRuleTarget(side).ability == kAbilityDrainHurts || dealt == 0) {
            s.sub_state = kDrainDone;
            return 0;
        }
        // Half the damage dealt, but at least 1, e.g. 25 gives 12 and 1 gives 1.
        int amount = std::max(dealt / 2, 1);
        // The slots are compacted first, so status1 and status2 can be read for 衰弱.
        CompactStatusSlots(user);
        const PartyDoll& party = *GetBattleDollParty(user);
        // Under 朱雀 a user that is not weakened loses the drain amount, capped at a quarter of its
        // maximum, e.g. min(40, 120 / 4) = 30. A weakened user skips this and goes on to the
        // heal-state test.
        if (UnderSuzaku() && party.status1 != kRuleAilmentWeakness && party.status2 != kRuleAilmentWeakness) {
            DamageDoll(&user, static_cast<std::int16_t>(std::min(amount, GetDollMaxHp(user) / 4)));
            s.sub_state = kDrainSapped;
            return 1;
        }
        // A user that may not be healed ends quietly, with no failure message.
        if (GetHealState(user) != 0) {
            s.sub_state = kDrainDone;
            return 0;
        }
        // The boost is worked out in double precision, like the rest of the battle's real arithmetic.
        if (user.ability != kAbilityOwnAccessoryOff && GetHeldItem(user) == kAccessoryDrainBoost)
            amount = static_cast<int>(amount * kDrainBoost);
        HealDoll(&user, amount);
        StartRecoveryAnim(side & 1, 0);
        s.sub_state = kDrainAnim;
        [[fallthrough]];
    }
    case kDrainAnim:
        // The recovery animation plays to the end before the message starts on the next call.
        if (RunRecoveryAnim()) return 1;
        s.sub_state = kDrainMessage;
        return 1;
    case kDrainMessage: return TellUser("%sは 体力を\\n吸収した！", side, kDrainDone);
    case kDrainFailed: return RunSkillRuleFailureStep(kDrainDone);
    case kDrainSapped: return TellUser("%sは 朱雀に\\n体力を 奪われた……", side, kDrainDone);
    case kDrainDone: return 0;
    default: return 1;
    }
}

int SkillRule177Check(int side) {
    const BattleDoll& user = SkillRuleUser(side);
    // The slots are compacted before status1 and status2 are read for the stop and full-health
    // tests.
    CompactStatusSlots(user);
    const PartyDoll& party = *GetBattleDollParty(user);
    // Full HP fails only when status1 is empty, so a full doll with an ailment in status1 may
    // still rest.
    const bool full_and_well = party.hp >= GetDollMaxHp(user) && party.status1 == 0;
    const bool stopped = party.status1 == kRuleAilmentStop || party.status2 == kRuleAilmentStop;
    const bool fails = full_and_well || !IsDollInPlay(user) || stopped || user.ability == kAbilityNoRest ||
                       GetHealState(user) != 0 || UnderSuzaku();
    // Any one of the reasons is enough to make the check fail.
    return EndSkillRuleCheck(fails ? 0 : 1);
}

int SkillRule177Execute(int side, int) {
    SkillRuleState& s = skill_rule_state;
    BattleDoll& user = SkillRuleUser(side);
    PartyDoll& party = *GetBattleDollParty(user);
    const int anim_side = side & 1;
    switch (s.sub_state) {
    case kRestStart:
        s.frame = 0;
        if (s.worked == 0) {
            s.sub_state = kRestFailed;
            return 1;
        }
        // The stop lasts 3 turns without a draw; confusion is not held in the slots and stays.
        party.status2 = 0;
        // The rest replaces any ailment in status1 with 停止 and sets its counter to 3.
        party.status1 = kRuleAilmentStop;
        party.status_counter = kRestTurns;
        // Clears this side's ailment animation counters so that RunAilmentAnim starts from its
        // first cell.
        ailment_anim_counter[anim_side] = 0;
        ailment_anim_cell[anim_side] = 0;
        s.sub_state = kRestStop;
        return 1;
    case kRestStop:
        if (RunAilmentAnim(anim_side, kRuleAilmentStop)) return 1;
        // HP is added only once the stop animation has finished, and the recovery animation
        // follows.
        AddPartyDollHp(&party, 999);
        StartRecoveryAnim(anim_side, 0);
        s.sub_state = kRestRecover;
        return 1;
    case kRestRecover:
        if (RunRecoveryAnim()) return 1;
        s.sub_state = kRestMessage;
        // Resets the frame so the message starts from its first frame.
        s.frame = 0;
        return 1;
    case kRestMessage: return TellUser("%sは 一度休んで\\n体力を 回復した！", side, kRestDone);
    case kRestFailed: return RunSkillRuleFailureStep(kRestDone);
    case kRestDone: return 0;
    default: return 1;
    }
}

int SkillRule184Execute(int side, int arg) {
    // The heal of the half-HP rule, which tells its own refusal and turns into a loss under 朱雀; a
    // heal that takes place sheds the wind element as well.
    BattleDoll& user = SkillRuleUser(side);
    // The wind element is shed only on the first call, and only under the same conditions as the
    // heal branch of SkillRule54Execute (no 朱雀, heal state 0), so a refused or sapped heal keeps
    // 風.
    if (skill_rule_state.sub_state == 0 && !UnderSuzaku() && GetHealState(user) == 0) ShedWindElement(user);
    return SkillRule54Execute(side, arg);
}

int SkillRule191Check(int side) {
    // Works only while the target is in play and no barrier option stands in the way.
    return EndSkillRuleCheck(IsDollInPlay(SkillRuleTarget(side)) && !BarrierOptionBlocks(side) ? 1 : 0);
}

int SkillRule191Execute(int side, int) {
    SkillRuleState& s = skill_rule_state;
    switch (s.sub_state) {
    case kSplitStart: {
        s.frame = 0;
        PartyDoll& mine = *GetBattleDollParty(SkillRuleUser(side));
        PartyDoll& theirs = *GetBattleDollParty(SkillRuleTarget(side));
        const int sum = mine.hp + theirs.hp;
        // The option is tested again here, since it may have gone up after the check. A user with
        // no HP, or a total of 0, also fails.
        if (s.worked == 0 || BarrierOptionBlocks(side) || mine.hp <= 0 || sum <= 0) {
            s.sub_state = kSplitFailed;
            return 1;
        }
        // Each doll's share is capped at its own maximum.
        const int each = std::max(sum / 2, 1);
        SetPartyDollHp(&mine, each);
        SetPartyDollHp(&theirs, each);
        s.sub_state = kSplitMessage;
        [[fallthrough]];
    }
    case kSplitMessage: return TellUser("%sは お互いの体力を 分かち合った！", side, kSplitDone);
    case kSplitFailed: return RunSkillRuleFailureStep(kSplitDone);
    case kSplitDone: return 0;
    default: return 1;
    }
}

void RegisterHpEffectRules() {
    // Rule 141 uses the generic target check, and rule 184 shares the half-HP heal's check.
    RegisterSkillRule(141, SkillRuleCheckTarget, SkillRule141Execute);
    RegisterSkillRule(177, SkillRule177Check, SkillRule177Execute);
    RegisterSkillRule(184, SkillRule54Check, SkillRule184Execute);
    RegisterSkillRule(191, SkillRule191Check, SkillRule191Execute);
}
