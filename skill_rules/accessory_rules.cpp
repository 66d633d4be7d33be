// Accessory rules (see accessory_rules.h). A side's consumed accessory is read through its active party
// slot, never through the doll's stored reference (stale in a replay's record).
#include "skill_rules/accessory_rules.h"

#include "battle/battle_random.h"
#include "battle/battle_records.h"
#include "battle/stat_stages.h"
#include "battle/status_anims.h"
#include "battle/turn_phase_steps.h"
#include "data/doll_records.h"
#include "menus/menu_services.h"
#include "skill_rules/rule_text.h"
#include "skill_rules/skill_rule_families.h"
#include "skill_rules/skill_rule_helpers.h"
#include "skill_rules/skill_rule_tables.h"

// Keeps item, stat, stage change and the message counter hold across calls for rules 146, 172 and
// 197.
AccessoryRuleScratch accessory_rule_scratch = {};

namespace {

// A target with this ability keeps its accessory against 143, 172 and 197. Against 146 it keeps it
// unless the user has kAbilityPassesDefensiveAbilities.
constexpr std::uint16_t kAbilityKeepsAccessory = 250;
// Rule 172 steals only items of this genre; any other held item ends 172 quietly.
constexpr std::uint8_t kConsumableGenre = 2;
// When no drawn stat can rise within this many draws, stat 5 is used; ApplyStolenAccessory then
// returns kAccNothing if stat 5 cannot rise either.
constexpr int kRandomStatDraws = 1025;
constexpr std::uint8_t kRandomStatFallback = 5;

// Each rule uses its own subset of these values, and some share a value, such as kAccMessage and
// kAccAnim. kAccDone is the step where 172 applies the stolen item.
enum AccessoryStep : std::int32_t {
    kAccStart = 0,
    kAccMessage = 1,
    kAccAnim = 1,
    kAccTheft = 2,
    kAccFailedOwn = 3,  // 146 and 172: the failure held with the own counter
    kAcc143Failed = 6,
    kAccDone = 10,
    kAccNothing = 11,
    kAccStat = 12,
    kAccHealAnim = 13,
    kAccHealMessage = 14,
    kAccCureAnim = 15,
    kAccCureMessage = 16,
    kAccStagesBack = 17,
    kAccUnlocked = 18,
    kAccEnd = 100,  // 172: done; 186 and 197: the failure
};
// Has the same value as kAccTheft, which only 172 uses; no rule uses both.
constexpr std::int32_t kAcc197Second = 2;

// What a stolen consumable does for the user.
enum class UseKind : std::uint8_t {
    kNothing,
    kStat,
    kRandomStat,
    kHealQuarter,
    kHeal20,
    kCureAll,
    kCure,
    kCureStop,
    kUnlock,
    kStagesBack
};
struct AccessoryUse {
    std::uint16_t item;
    UseKind kind;
    std::uint8_t a;  // stat type, or the first ailment looked for
    std::int8_t b;   // stage change, or the second ailment looked for (0 none)
};
// Items not listed do nothing (UseOf). For example, 168 clears ailment 1, or else ailment 7; 154
// raises a random stat by 2 stages.
constexpr AccessoryUse kAccessoryUses[] = {
    {148, UseKind::kStat, 1, 1},        {149, UseKind::kStat, 2, 1},    {150, UseKind::kStat, 3, 1},
    {151, UseKind::kStat, 4, 1},        {152, UseKind::kStat, 5, 1},    {153, UseKind::kStat, 9, 1},
    {154, UseKind::kRandomStat, 0, 2},  {155, UseKind::kStat, 7, 1},    {156, UseKind::kStat, 8, 1},
    {161, UseKind::kHealQuarter, 0, 0}, {165, UseKind::kCureAll, 0, 0}, {166, UseKind::kCure, 6, 0},
    {167, UseKind::kCureStop, 9, 0},    {168, UseKind::kCure, 1, 7},    {169, UseKind::kCure, 2, 8},
    {170, UseKind::kCure, 3, 0},        {171, UseKind::kCure, 4, 0},    {172, UseKind::kCure, 5, 0},
    {177, UseKind::kUnlock, 0, 0},      {180, UseKind::kHeal20, 0, 0},  {189, UseKind::kStagesBack, 0, 0},
};
// Stage types 189 puts back when they are below 0.
constexpr std::uint8_t kLowerableTypes[] = {1, 2, 3, 4, 5, 7, 8, 9};

AccessoryUse UseOf(std::uint16_t item) {
    for (const AccessoryUse& use : kAccessoryUses)
        if (use.item == item) return use;
    // Unknown items give kNothing, which sends 172 to its nothing-happened message.
    return {item, UseKind::kNothing, 0, 0};
}

// The side's active party slot (null without one), which keeps its consumed accessory.
PartySlot* ActiveSlot(int side) {
    BattleSide& s = battle_sides[side & 1];
    // An active_slot of 6 or more counts as no slot; the helpers below then clear nothing and
    // report 0.
    return s.active_slot < 6 ? &s.slots[s.active_slot] : nullptr;
}
void ClearConsumedAccessory(int side) {
    if (PartySlot* slot = ActiveSlot(side)) slot->consumed_accessory = 0;
}
std::uint16_t ConsumedAccessoryOf(int side) {
    const PartySlot* slot = ActiveSlot(side);
    return slot != nullptr ? slot->consumed_accessory : 0;
}

void Hold(int side, std::uint16_t item) {
    // Setting 0 clears the held item.
    SetHeldItem(GetBattleDollParty(battle_sides[side & 1].doll), item);
}

int Done(std::int32_t step, int result) {
    skill_rule_state.sub_state = step;
    return result;
}

// A message naming a side's doll and an item, then `next`.
int TellDollItem(const char* format, int name_side, std::uint16_t item, std::int32_t* counter,
                 std::int32_t next) {
    if (ShowRuleText(counter, format, RuleDollName(name_side).text, RuleItemName(item))) return 1;
    skill_rule_state.sub_state = next;
    // Returns 0 only when the rule ends with this message. Otherwise it returns 1 so the next step
    // runs on a later call; 197's first message, for example, goes on to kAcc197Second.
    return next == kAccDone ? 0 : 1;
}

int FailWith(std::int32_t* counter, std::int32_t next) {
    if (ShowSkillFailure(counter)) return 1;
    return Done(next, 0);
}

// 172's stat for accessory 154: a random stat the user can still raise by 2 (6 and 9 drawn again).
std::uint8_t DrawRandomStat(const BattleDoll& user) {
    for (int n = 0; n < kRandomStatDraws; ++n) {
        const auto stat = static_cast<std::uint8_t>(BattleRandomBelow(8, "rule stolen random stat") + 1);
        if (stat == 6 || stat == 9) continue;
        // A nonzero ClampStatStage result means the user can still rise on that stat, so that stat
        // is kept.
        if (ClampStatStage(user, 2, stat, 1) != 0) return stat;
    }
    return kRandomStatFallback;
}

// Clears an ailment from whichever status slot holds it.
void ClearAilment(PartyDoll& party, std::uint8_t ailment) {
    // Both slots are checked, so an ailment held in both is cleared from both.
    if (party.status1 == ailment) party.status1 = 0;
    if (party.status2 == ailment) party.status2 = 0;
}

// 172's step 10: the stolen accessory's effect on the user -> the next step.
std::int32_t ApplyStolenAccessory(int side) {
    AccessoryRuleScratch& k = accessory_rule_scratch;
    BattleDoll& user = SkillRuleUser(side);
    PartyDoll& party = *GetBattleDollParty(user);
    const AccessoryUse use = UseOf(k.item);
    switch (use.kind) {
        case UseKind::kStat:
        case UseKind::kRandomStat:
            k.stat = use.kind == UseKind::kStat ? use.a : DrawRandomStat(user);
            k.change = use.b;
            // When the stat cannot rise at all, the item has no effect and the nothing message
            // follows.
            if (ClampStatStage(user, k.change, k.stat, 1) == 0) return kAccNothing;
            // Resets the stage-change state before kAccStat runs ChangeStatStage on later calls.
            ResetStatStageChange();
            return kAccStat;
        case UseKind::kHealQuarter:
        case UseKind::kHeal20:
            // Any nonzero heal state blocks both heals, and the nothing message follows.
            if (GetHealState(user) != 0) return kAccNothing;
            if (use.kind == UseKind::kHealQuarter)
                HealDoll(&user, GetDollMaxHp(user) / 4);
            else
                AddPartyDollHp(&party, 20);
            StartRecoveryAnim(side, 0);
            return kAccHealAnim;
        case UseKind::kCureAll:
            // Slots are compacted before the empty test below.
            CompactStatusSlots(user);
            if (party.status1 == 0 && party.status2 == 0) return kAccNothing;
            party.status1 = party.status2 = 0;
            party.status_counter = 0;
            user.confusion_turns = 0;
            break;
        case UseKind::kCureStop:
            // Only ailment a is looked for, but both status slots and the status counter are
            // cleared.
            if (!DollHasAilment(user, use.a)) return kAccNothing;
            party.status1 = party.status2 = 0;
            party.status_counter = 0;
            break;
        case UseKind::kCure:
            if (DollHasAilment(user, use.a)) {
                ClearAilment(party, use.a);
            } else if (use.b != 0 && DollHasAilment(user, static_cast<std::uint8_t>(use.b))) {
                ClearAilment(party, static_cast<std::uint8_t>(use.b));
            } else {
                return kAccNothing;
            }
            break;
        case UseKind::kUnlock:
            // Nothing happens only when none of the four restrictions is active.
            if (user.lock_turns <= 0 && user.tension_turns <= 0 && user.curse_turns <= 0 &&
                user.no_repeat == 0)
                return kAccNothing;
            user.lock_turns = 0;
            user.locked_slot = -1;
            user.curse_turns = 0;
            user.cursed_slots[0] = user.cursed_slots[1] = -1;
            user.tension_turns = 0;
            user.no_repeat = 0;
            return kAccUnlocked;
        case UseKind::kStagesBack: {
            bool any = false;
            for (std::uint8_t type : kLowerableTypes) {
                const std::int32_t stage = GetStatStage(type, user);
                if (stage >= 0) continue;
                // A stage of -2 gets +2 and is back at 0; stages at 0 or above are left alone.
                AddStatStage(&user, static_cast<std::int8_t>(-stage), type);
                any = true;
            }
            return any ? kAccStagesBack : kAccNothing;
        }
        case UseKind::kNothing: return kAccNothing;
    }
    // Reached only from the cure cases, which break out of the switch; every other case returns
    // above.
    StartRecoveryAnim(side, 1);
    return kAccCureAnim;
}

}  // namespace

int SkillRule143Execute(int side, int) {
    SkillRuleState& s = skill_rule_state;
    const int target_side = SkillRuleTargetSide(side);
    const BattleDoll& target = SkillRuleTarget(side);
    switch (s.sub_state) {
        case kAccStart:
            s.frame = 0;
            // A skill that did not work returns 1, so its failure is shown over later calls.
            if (s.worked == 0) return Done(kAcc143Failed, 1);
            // An item that cannot be lost ends 143 without a message.
            if (GetHeldItem(target) == 0 || target.ability == kAbilityKeepsAccessory ||
                target.barrier_option != 0)
                return Done(kAccDone, 0);
            s.sub_state = kAccMessage;
            [[fallthrough]];
        case kAccMessage:
            if (ShowRuleText(&s.frame, "%sは\\n%sを なくしてしまった！", RuleDollName(target_side).text,
                             RuleItemName(GetHeldItem(target))))
                return 1;
            // Cleared only after the message ends, because the message reads the target's held
            // item on every call.
            Hold(target_side, 0);
            // Lost, so it cannot be taken back either.
            ClearConsumedAccessory(target_side);
            return Done(kAccDone, 0);
        case kAcc143Failed: return FailWith(&s.frame, kAccDone);
        default: return 0;
    }
}

int SkillRule146Execute(int side, int) {
    SkillRuleState& s = skill_rule_state;
    AccessoryRuleScratch& k = accessory_rule_scratch;
    const BattleDoll& target = SkillRuleTarget(side);
    switch (s.sub_state) {
        case kAccStart:
            k.hold = 0;
            // 146 keeps its message and failure timing in k.hold, not in s.frame.
            if (s.worked == 0) return Done(kAccFailedOwn, 1);
            k.item = GetHeldItem(target);
            // The user must have an empty hand; a held item on the user blocks the theft quietly.
            if (k.item == 0 ||
                (target.ability == kAbilityKeepsAccessory &&
                 SkillRuleUser(side).ability != kAbilityPassesDefensiveAbilities) ||
                GetHeldItem(SkillRuleUser(side)) != 0)
                return Done(kAccDone, 0);
            // The item moves before the message, which names it from k.item.
            Hold(side, k.item);
            Hold(SkillRuleTargetSide(side), 0);
            return Done(kAccMessage, 1);
        case kAccMessage: return TellDollItem("%sは %sを\\n奪った！", side, k.item, &k.hold, kAccDone);
        case kAccFailedOwn: return FailWith(&k.hold, kAccDone);
        default: return 0;
    }
}

int SkillRule172Execute(int side, int) {
    SkillRuleState& s = skill_rule_state;
    AccessoryRuleScratch& k = accessory_rule_scratch;
    const int target_side = SkillRuleTargetSide(side);
    const BattleDoll& target = SkillRuleTarget(side);
    switch (s.sub_state) {
        case kAccStart:
            k.hold = 0;
            if (s.worked == 0) return Done(kAccFailedOwn, 1);
            k.item = GetHeldItem(target);
            if (target.barrier_option != 0 || k.item == 0 || target.ability == kAbilityKeepsAccessory ||
                GetItemGenre(k.item) != kConsumableGenre)
                return Done(kAccEnd, 0);
            // Clearing the target's consumed record keeps rule 186 from bringing the stolen item
            // back to the target.
            Hold(target_side, 0);
            ClearConsumedAccessory(target_side);
            StartAccessoryAnim(side);
            return Done(kAccAnim, 1);
        case kAccAnim:
            if (RunAccessoryAnim() == 1) return 1;
            s.sub_state = kAccTheft;
            [[fallthrough]];
        case kAccTheft:
            if (ShowRuleText(&k.hold, "%sは %sを\\n奪って 使った！", RuleDollName(side).text,
                             RuleItemName(k.item)))
                return 1;
            // Returns 1, so the stolen item takes effect on the next call, in step kAccDone.
            return Done(kAccDone, 1);
        // ApplyStolenAccessory makes the change at once and picks which animation or message step
        // follows.
        case kAccDone: return Done(ApplyStolenAccessory(side), 1);
        case kAccNothing:
            if (ShowSkillMessage("しかし 何も 起こらなかった！", &k.hold)) return 1;
            return Done(kAccEnd, 0);
        case kAccStat:
            if (ChangeStatStage(k.stat, side, k.change, 1, 1, 1, nullptr)) return 1;
            return Done(kAccEnd, 0);
        case kAccHealAnim:
        case kAccCureAnim:
            if (RunRecoveryAnim()) return 1;
            // Relies on the numbering: 13 goes to 14 (heal message) and 15 goes to 16 (cure
            // message).
            s.sub_state += 1;
            return 1;
        case kAccHealMessage:
            if (ShowNamedMessage("%sは 体力を\\n回復した！", side, &k.hold)) return 1;
            return Done(kAccEnd, 0);
        case kAccCureMessage:
            if (ShowNamedMessage("%sの 状態異常が\\n治った！", side, &k.hold)) return 1;
            return Done(kAccEnd, 0);
        case kAccStagesBack:
            if (ShowNamedMessage("%sの 下がった 能力が\\n戻った！", side, &k.hold)) return 1;
            return Done(kAccEnd, 0);
        case kAccUnlocked:
            if (ShowNamedMessage("%sの\\nスキルの 縛りが 解けた！", side, &k.hold)) return 1;
            return Done(kAccEnd, 0);
        case kAccFailedOwn: return FailWith(&k.hold, kAccEnd);
        default: return 0;
    }
}

int SkillRule186Check(int side) {
    const BattleDoll& user = SkillRuleUser(side);
    // Lets the user take back its consumed accessory only with an empty hand.
    return EndSkillRuleCheck(
        IsDollInPlay(user) && GetHeldItem(user) == 0 && ConsumedAccessoryOf(side) != 0 ? 1 : 0);
}

int SkillRule186Execute(int side, int) {
    SkillRuleState& s = skill_rule_state;
    switch (s.sub_state) {
        case kAccStart:
            s.frame = 0;
            // The conditions are checked again when the skill runs, since the state may have
            // changed after the check.
            if (s.worked == 0 || GetHeldItem(SkillRuleUser(side)) != 0 || ConsumedAccessoryOf(side) == 0)
                return Done(kAccEnd, 1);
            // The record stays: the same accessory may be taken back again after it is used up again.
            Hold(side, ConsumedAccessoryOf(side));
            s.sub_state = kAccMessage;
            [[fallthrough]];
        case kAccMessage:
            // The item's name is read from the consumed record, which stays in place, so it is the
            // same on every call.
            return TellDollItem("%sは %sを再利用した！", side, ConsumedAccessoryOf(side), &s.frame, kAccDone);
        // For 186, kAccEnd is the failure step, not the end.
        case kAccEnd: return FailWith(&s.frame, kAccDone);
        default: return 0;
    }
}

int SkillRule197Check(int side) {
    const BattleDoll& user = SkillRuleUser(side);
    const BattleDoll& target = SkillRuleTarget(side);
    const bool works = !BarrierOptionBlocks(side) && IsDollInPlay(target) && IsDollInPlay(user) &&
                       target.ability != kAbilityKeepsAccessory &&
                       (GetHeldItem(user) != 0 || GetHeldItem(target) != 0);
    return EndSkillRuleCheck(works ? 1 : 0);
}

int SkillRule197Execute(int side, int) {
    SkillRuleState& s = skill_rule_state;
    AccessoryRuleScratch& k = accessory_rule_scratch;
    const int target_side = SkillRuleTargetSide(side);
    const BattleDoll& user = SkillRuleUser(side);
    const BattleDoll& target = SkillRuleTarget(side);
    switch (s.sub_state) {
        case kAccStart: {
            s.frame = 0;
            if (s.worked == 0 || BarrierOptionBlocks(side) || !IsDollInPlay(user) || !IsDollInPlay(target) ||
                (GetHeldItem(user) == 0 && GetHeldItem(target) == 0))
                return Done(kAccEnd, 1);
            // item: what the user had (the target gets it); the target's goes to the user.
            k.item = GetHeldItem(user);
            const std::uint16_t taken = GetHeldItem(target);
            // Both hands are written from values read before either change, so the items trade
            // places even when one of them is 0.
            Hold(side, taken);
            Hold(target_side, k.item);
            // Both consumed records are cleared, so neither doll can later take back an accessory
            // through 186 after the swap.
            ClearConsumedAccessory(side);
            ClearConsumedAccessory(target_side);
            s.sub_state = kAccMessage;
            [[fallthrough]];
        }
        case kAccMessage:
            // The user's message comes first, and only when the user received something.
            if (GetHeldItem(user) != 0)
                return TellDollItem("%sは %sを手に入れた！", side, GetHeldItem(user), &s.frame,
                                    kAcc197Second);
            s.sub_state = kAcc197Second;
            [[fallthrough]];
        case kAcc197Second:
            // k.item is what the user gave. When it is 0, the target received nothing and the rule
            // ends without a second message.
            if (k.item != 0)
                return TellDollItem("%sは %sを手に入れた！", target_side, k.item, &s.frame, kAccDone);
            return Done(kAccDone, 0);
        case kAccEnd: return FailWith(&s.frame, kAccDone);
        default: return 0;
    }
}

void RegisterAccessoryEffectRules() {
    // 143, 146 and 172 use the shared target check; their own conditions are tested when the rule
    // runs.
    RegisterSkillRule(143, SkillRuleCheckTarget, SkillRule143Execute);
    RegisterSkillRule(146, SkillRuleCheckTarget, SkillRule146Execute);
    RegisterSkillRule(172, SkillRuleCheckTarget, SkillRule172Execute);
    RegisterSkillRule(186, SkillRule186Check, SkillRule186Execute);
    RegisterSkillRule(197, SkillRule197Check, SkillRule197Execute);
}
