// Ailment, flinch and off-balance rules (see ailment_flinch_rules.h). After a successful check a
// barrier option, ability 305 or 185, a missed chance roll or a target gone from play ends the effect
// silently.
#include "skill_rules/ailment_flinch_rules.h"

#include <cstdio>

#include "battle/ailments.h"
#include "battle/battle_message.h"
#include "battle/battle_random.h"
#include "battle/battle_records.h"
#include "battle/status_anims.h"
#include "battle/weather.h"
#include "data/data_tables.h"
#include "data/doll_records.h"
#include "skill_rules/skill_rule_families.h"
#include "skill_rules/skill_rule_helpers.h"
#include "skill_rules/skill_rule_tables.h"

// Frame counter for the failure message of 147, used in place of skill_rule_state.frame.
// SkillRule147Execute zeroes it at its first step, so each use starts the message from 0.
std::int32_t rule147_hold = 0;

namespace {

// 127, 128 and 221 all set this turn count, so changing it changes all three ways of going off
// balance.
constexpr std::int32_t kOffBalanceTurns = 2;
constexpr std::int32_t kDrowsyTurns = 2;
constexpr const char* kOffBalanceMessage = "%sは 体勢を崩した！";

// Step values live in skill_rule_state.sub_state and each handler starts at step 0. Returning 1
// asks to be called again and 0 ends the rule, so a Done step of 10 answers 0 on every later call.
enum FlinchStep : std::int32_t { kFlinchStart = 0, kFlinchFailed = 2, kFlinchDone = 10 };
enum OffBalanceStep : std::int32_t {
    kOffBalanceStart = 0,
    kOffBalanceMessageStep = 1,
    kOffBalanceFailed = 9,
    kOffBalanceDone = 10
};
enum Rule147Step : std::int32_t { k147Start = 0, k147Poison = 1, k147Failed = 3, k147Done = 10 };
enum Rule165Step : std::int32_t {
    k165Start = 0,
    k165WeatherChange = 1,
    k165Roll = 2,
    k165Anim = 3,
    k165Message = 4,
    k165Failed = 6,
    k165Done = 10,
};
enum MarkStep : std::int32_t { kMarkStart = 0, kMarkMessage = 1, kMarkFailed = 9, kMarkDone = 10 };
enum TransferStep : std::int32_t {
    kTransferStart = 0,
    kTransferInflict = 1,
    kTransferMessage = 2,
    kTransferDone = 10,
    kTransferFailed = 100
};

// The off-balance message of `name_side`'s doll, then done.
int ShowOffBalance(int name_side) {
    // Returns 1 while ShowNamedMessage is still showing the text on s.frame, then moves to Done
    // and returns 0. 127 names the user's side here and 128 names the target's.
    SkillRuleState& s = skill_rule_state;
    if (ShowNamedMessage(kOffBalanceMessage, name_side, &s.frame)) return 1;
    s.sub_state = kOffBalanceDone;
    return 0;
}

// The failure step shared by the handlers that use `step` for it.
int RunFailure(std::int32_t done_step) {
    SkillRuleState& s = skill_rule_state;
    if (ShowSkillFailure(&s.frame)) return 1;
    s.sub_state = done_step;
    return 0;
}

// Ids 188 and 221: the target in play gets its mark and the message names it; a failed check (or,
// with `barrier_fails`, a barrier option the user does not pass) shows the failure.
int MarkTargetAndTell(int side, bool barrier_fails, void (*mark)(BattleDoll&), const char* message) {
    SkillRuleState& s = skill_rule_state;
    switch (s.sub_state) {
    case kMarkStart: {
        s.frame = 0;
        // A failed check moves to the failure step and returns 1, so the failure text runs on the
        // next call. For 221, barrier_fails is false because its check already requires
        // barrier_option to be 0.
        if (s.worked == 0 || (barrier_fails && BarrierOptionBlocks(side))) {
            s.sub_state = kMarkFailed;
            return 1;
        }
        BattleDoll& target = SkillRuleTarget(side);
        // A target gone from play ends the rule at once with 0: no mark, no message and no failure
        // text.
        if (!IsDollInPlay(target)) {
            s.sub_state = kMarkDone;
            return 0;
        }
        // The mark is applied only once, before the message. Later calls enter at kMarkMessage and
        // only advance the text.
        mark(target);
        s.sub_state = kMarkMessage;
        [[fallthrough]];
    }
    case kMarkMessage:
        if (ShowNamedMessage(message, SkillRuleTargetSide(side), &s.frame)) return 1;
        s.sub_state = kMarkDone;
        return 0;
    case kMarkFailed: return RunFailure(kMarkDone);
    case kMarkDone: return 0;
    default: return 1;
    }
}

// Ids 105, 106 and 223: the target flinches, with the skill's chance, or surely (223: no chance and no
// ability 305, and the barrier option is tested before whether the target is in play). No message.
int RunFlinch(int side, bool sure, int arg) {
    SkillRuleState& s = skill_rule_state;
    switch (s.sub_state) {
    case kFlinchStart: {
        s.frame = 0;
        BattleDoll& target = SkillRuleTarget(side);
        CompactStatusSlots(target);
        if (s.worked == 0) {
            s.sub_state = kFlinchFailed;
            return 1;
        }
        // Done is set before the remaining tests so that every exit below finishes the rule. A
        // barrier block returns 1, which gives one more call, and that call returns 0 from Done.
        s.sub_state = kFlinchDone;
        if (!sure && !IsDollInPlay(target)) return 0;
        if (BarrierOptionBlocks(side)) return 1;
        if (sure) {
            if (IsDollInPlay(target)) target.flinch = 1;
            return 0;
        }
        if (TargetIgnoresSecondaryEffects(side)) return 0;
        // A roll below arg flinches, so arg 30 flinches on rolls 0 through 29 and arg 0 never
        // does. The roll is drawn only after every earlier test has passed.
        if (static_cast<std::int32_t>(BattleRandomBelow(99, "rule flinch")) < arg) target.flinch = 1;
        return 0;
    }
    case kFlinchFailed:
        return RunFailure(kFlinchDone);
    case kFlinchDone:
        return 0;
    default:
        return 1;
    }
}

}  // namespace

// When a rule has only one ailment, the shared helpers get 0 as the second one, as for 衰弱 here.
int SkillRule101Check(int side) {
    return SkillRuleCheckTargetStatus(side, kRuleAilmentWeakness, 0);
}
int SkillRule102Check(int side) {
    return SkillRuleCheckTargetStatus(side, kRuleAilmentBurn, kRuleAilmentDarkness);
}
int SkillRule103Check(int side) {
    return SkillRuleCheckTargetStatus(side, kRuleAilmentFear, kRuleAilmentConfusion);
}
int SkillRule104Check(int side) {
    return SkillRuleCheckTargetStatus(side, kRuleAilmentParalysis, kRuleAilmentConfusion);
}
// arg is unnamed in these executes because they make no chance roll of their own. Whether the
// ailments land rests on the check and on SkillRuleInflictTargetStatus.
int SkillRule101Execute(int side, int) {
    return SkillRuleInflictTargetStatus(side, kRuleAilmentWeakness, 0);
}
int SkillRule102Execute(int side, int) {
    return SkillRuleInflictTargetStatus(side, kRuleAilmentBurn, kRuleAilmentDarkness);
}
int SkillRule103Execute(int side, int) {
    return SkillRuleInflictTargetStatus(side, kRuleAilmentFear, kRuleAilmentConfusion);
}
int SkillRule104Execute(int side, int) {
    return SkillRuleInflictTargetStatus(side, kRuleAilmentParalysis, kRuleAilmentConfusion);
}

int SkillRule105Execute(int side, int arg) { return RunFlinch(side, false, arg); }

int SkillRule106Check(int side) {
    // This check passes only while the target is in play and the user's turns_on_field is 0 or 1.
    // The rule then runs SkillRule105Execute, so it flinches with the skill's chance just as 105
    // does.
    return EndSkillRuleCheck(
        IsDollInPlay(SkillRuleTarget(side)) && SkillRuleUser(side).turns_on_field <= 1 ? 1 : 0);
}

int SkillRule108Execute(int side, int arg) {
    return SkillRuleRecoilAndStatus(side, kRuleAilmentFear, arg, 1);
}

// Off balance lands on the user itself with no chance roll, so arg is unused. A barrier block
// skips to Done but still returns 1, giving one more call that ends with 0.
int SkillRule127Execute(int side, int) {
    SkillRuleState& s = skill_rule_state;
    switch (s.sub_state) {
    case kOffBalanceStart:
        s.frame = 0;
        if (s.worked == 0) {
            s.sub_state = kOffBalanceFailed;
            return 1;
        }
        if (BarrierOptionBlocks(side)) {
            s.sub_state = kOffBalanceDone;
            return 1;
        }
        SkillRuleUser(side).off_balance_turns = kOffBalanceTurns;
        s.sub_state = kOffBalanceMessageStep;
        [[fallthrough]];
    case kOffBalanceMessageStep: return ShowOffBalance(side);
    case kOffBalanceFailed: return RunFailure(kOffBalanceDone);
    case kOffBalanceDone: return 0;
    default: return 1;
    }
}

int SkillRule128Execute(int side, int arg) {
    SkillRuleState& s = skill_rule_state;
    switch (s.sub_state) {
    case kOffBalanceStart: {
        s.frame = 0;
        if (s.worked == 0) {
            s.sub_state = kOffBalanceFailed;
            return 1;
        }
        BattleDoll& target = SkillRuleTarget(side);
        s.sub_state = kOffBalanceDone;
        if (!IsDollInPlay(target)) return 0;
        // Unlike 127, there is no barrier test here. A target out of play, or a roll of arg or
        // more, ends the rule silently. With arg 25, rolls 0 to 24 set the target off balance and
        // show the message with the target's name.
        if (static_cast<std::int32_t>(BattleRandomBelow(99, "rule off balance")) >= arg) return 0;
        target.off_balance_turns = kOffBalanceTurns;
        s.sub_state = kOffBalanceMessageStep;
        [[fallthrough]];
    }
    case kOffBalanceMessageStep: return ShowOffBalance(SkillRuleTargetSide(side));
    case kOffBalanceFailed: return RunFailure(kOffBalanceDone);
    case kOffBalanceDone: return 0;
    default: return 1;
    }
}

int SkillRule147Check(int side) {
    DollCore core;
    // The check reads the accessory from the user's stored party record through
    // UnscrambleDollCore, and the execute tests GetHeldItem again. An accessory found by either
    // one fails the rule.
    UnscrambleDollCore(&GetBattleDollParty(SkillRuleUser(side))->stored, &core);
    if (!IsDollInPlay(SkillRuleTarget(side)) || core.accessory != 0) return EndSkillRuleCheck(0);
    return SkillRuleCheckTarget(side);
}

int SkillRule147Execute(int side, int arg) {
    SkillRuleState& s = skill_rule_state;
    switch (s.sub_state) {
    case k147Start:
        s.frame = 0;
        // rule147_hold, not s.frame, counts the failure message, so it is zeroed here along with
        // the frame.
        rule147_hold = 0;
        if (s.worked == 0 || GetHeldItem(SkillRuleUser(side)) != 0) {
            s.sub_state = k147Failed;
            return 1;
        }
        s.sub_state = k147Poison;
        [[fallthrough]];
    case k147Poison:
        if (SkillRuleRecoilAndStatus(side, kRuleAilmentPoison, arg, 0)) return 1;
        s.sub_state = k147Done;
        return 0;
    case k147Failed:
        if (ShowSkillFailure(&rule147_hold)) return 1;
        s.sub_state = k147Done;
        return 0;
    case k147Done: return 0;
    default: return 1;
    }
}

int SkillRule165Execute(int side, int arg) {
    SkillRuleState& s = skill_rule_state;
    const int target_side = SkillRuleTargetSide(side);
    BattleDoll& target = SkillRuleTarget(side);
    switch (s.sub_state) {
    case k165Start: {
        s.frame = 0;
        CompactStatusSlots(target);
        if (s.worked == 0) {
            s.sub_state = k165Failed;
            return 1;
        }
        // 凪 and 濃霧 clear whether or not the weather is suppressed.
        FieldState& field = *GetFieldState();
        if (field.weather == 3 || field.weather == 1) {
            field.weather = 0;
            field.weather_turns = 0;
            StartWeatherChange();
            s.sub_state = k165WeatherChange;
        } else {
            s.sub_state = k165Roll;
        }
        // Both branches return 1, so the roll always happens on a later call, after any weather
        // change has finished.
        return 1;
    }
    case k165WeatherChange:
        if (RunWeatherChange()) return 1;
        s.sub_state = k165Roll;
        s.frame = 0;
        return 1;
    case k165Roll: {
        ailment_anim_counter[target_side] = 0;
        s.frame = 0;
        if (BarrierOptionBlocks(side)) {
            s.sub_state = k165Done;
            return 1;
        }
        // Drawn whatever follows: peers and replays count this draw.
        const std::int32_t roll = static_cast<std::int32_t>(BattleRandomBelow(99, "rule confusion roll"));
        const bool user_passes = SkillRuleUser(side).ability == kAbilityPassesDefensiveAbilities;
        // Any of these ends the rule silently with 0: a target out of play, ability
        // kAbilityNoConfusion unless the user has kAbilityPassesDefensiveAbilities, a roll of arg
        // or more, a target that ignores secondary effects, or a target that is already confused.
        if (!IsDollInPlay(target) || (target.ability == kAbilityNoConfusion && !user_passes) || roll >= arg ||
            TargetIgnoresSecondaryEffects(side) || target.confusion_turns > 0) {
            s.sub_state = k165Done;
            return 0;
        }
        s.sub_state = k165Anim;
        [[fallthrough]];
    }
    case k165Anim:
        // RunAilmentAnim repeats until it returns 0. The turns are drawn only after it, and the
        // counter is cleared again for its next use.
        if (RunAilmentAnim(target_side, kRuleAilmentConfusion)) return 1;
        ailment_anim_counter[target_side] = 0;
        // 1 to 5 turns, unlike the 2 to 5 of the ailment rules.
        target.confusion_turns = static_cast<std::int32_t>(BattleRandomBelow(4, "rule confusion turns")) + 1;
        s.sub_state = k165Message;
        [[fallthrough]];
    case k165Message:
        if (ShowNamedMessage("%sは 混乱した！", target_side, &s.frame)) return 1;
        s.sub_state = k165Done;
        return 0;
    case k165Failed: return RunFailure(k165Done);
    case 5: return 1;
    default: return 0;
    }
}

int SkillRule188Check(int side) {
    const BattleDoll& target = SkillRuleTarget(side);
    // Everything is tested at check time: no barrier block, a target in play and not already
    // drowsy, and TestStatusInfliction reporting that kRuleAilmentStop could be given. A target
    // that cannot be stopped therefore cannot be made drowsy either.
    const bool works =
        !BarrierOptionBlocks(side) && IsDollInPlay(target) && target.drowsy_turns <= 0 &&
        TestStatusInfliction(SkillRuleTargetSide(side), kRuleAilmentStop, 0, 0) == kStatusCanGive;
    return EndSkillRuleCheck(works ? 1 : 0);
}

int SkillRule188Execute(int side, int) {
    // barrier_fails is true, so the barrier option is tested again at execution, and a block there
    // shows the failure text.
    return MarkTargetAndTell(
        side, true, [](BattleDoll& d) { d.drowsy_turns = kDrowsyTurns; },
        "%sは 次のターンに停止してしまう！");
}

int SkillRule203Check(int side) {
    const PartyDoll* party = GetBattleDollParty(SkillRuleUser(side));
    CompactStatusSlots(SkillRuleUser(side));
    // The slots are compacted first so that status1 holds an ailment whenever the user has one.
    // With none, worked is cleared directly and 0 is returned without EndSkillRuleCheck.
    if (party->status1 == 0) {
        skill_rule_state.worked = 0;
        return 0;
    }
    if (BarrierOptionBlocks(side)) return EndSkillRuleCheck(0);
    return SkillRuleCheckTargetStatus(side, party->status1, party->status2);
}

int SkillRule203Execute(int side, int) {
    SkillRuleState& s = skill_rule_state;
    BattleDoll& user = SkillRuleUser(side);
    PartyDoll* party = GetBattleDollParty(user);
    switch (s.sub_state) {
    case kTransferStart:
        s.frame = 0;
        if (s.worked == 0) {
            s.sub_state = kTransferFailed;
            return 1;
        }
        s.sub_state = kTransferInflict;
        [[fallthrough]];
    case kTransferInflict:
        // Compaction and SkillRuleInflictTargetStatus repeat on each call until the helper returns
        // 0. The user's slots are cleared only after that, so status1 and status2 stay intact
        // while they are being passed on.
        CompactStatusSlots(user);
        if (SkillRuleInflictTargetStatus(side, party->status1, party->status2)) return 1;
        // The user ends clean even when the target refused the ailments.
        party->status1 = 0;
        party->status2 = 0;
        party->status_counter = 0;
        s.sub_state = kTransferMessage;
        [[fallthrough]];
    case kTransferMessage: {
        // Both names are formatted again on every frame of the message, and snprintf cuts the text
        // to kBattleMessageBytes.
        char user_name[kBattleNameBytes];
        char target_name[kBattleNameBytes];
        FormatBattleDollName(user_name, side);
        FormatBattleDollName(target_name, SkillRuleTargetSide(side));
        char text[kBattleMessageBytes];
        std::snprintf(text, sizeof(text), "%sは 状態異常を %sに移した！", user_name, target_name);
        if (ShowSkillMessage(text, &s.frame)) return 1;
        s.sub_state = kTransferDone;
        return 0;
    }
    case kTransferFailed: return RunFailure(kTransferDone);
    case kTransferDone: return 0;
    default: return 1;
    }
}

int SkillRule221Check(int side) {
    const BattleDoll& target = SkillRuleTarget(side);
    // barrier_option is read straight from the target rather than through BarrierOptionBlocks, so
    // any barrier option stops 221 whether or not the user could pass it.
    return EndSkillRuleCheck(
        IsDollInPlay(target) && target.off_balance_turns == 0 && target.barrier_option == 0 ? 1 : 0);
}

int SkillRule221Execute(int side, int) {
    // The check has already ruled out a barrier option, so barrier_fails is false and
    // MarkTargetAndTell gives two off-balance turns with the shared message.
    return MarkTargetAndTell(
        side, false, [](BattleDoll& d) { d.off_balance_turns = kOffBalanceTurns; }, kOffBalanceMessage);
}

int SkillRule223Check(int side) {
    return EndSkillRuleCheck(IsDollInPlay(SkillRuleTarget(side)) && !BarrierOptionBlocks(side) ? 1 : 0);
}

int SkillRule223Execute(int side, int) { return RunFlinch(side, true, 0); }

// Ids 105 and 106 share SkillRule105Execute but use different checks. 108 uses the forward check
// of the after-hit rules, while 105, 127, 128 and 165 use plain SkillRuleCheckTarget.
void RegisterAilmentFlinchRules() {
    RegisterSkillRule(101, SkillRule101Check, SkillRule101Execute);
    RegisterSkillRule(102, SkillRule102Check, SkillRule102Execute);
    RegisterSkillRule(103, SkillRule103Check, SkillRule103Execute);
    RegisterSkillRule(104, SkillRule104Check, SkillRule104Execute);
    RegisterSkillRule(105, SkillRuleCheckTarget, SkillRule105Execute);
    RegisterSkillRule(106, SkillRule106Check, SkillRule105Execute);
    RegisterSkillRule(108, SkillRuleCheckTargetForward, SkillRule108Execute);
    RegisterSkillRule(127, SkillRuleCheckTarget, SkillRule127Execute);
    RegisterSkillRule(128, SkillRuleCheckTarget, SkillRule128Execute);
    RegisterSkillRule(147, SkillRule147Check, SkillRule147Execute);
    RegisterSkillRule(165, SkillRuleCheckTarget, SkillRule165Execute);
    RegisterSkillRule(188, SkillRule188Check, SkillRule188Execute);
    RegisterSkillRule(203, SkillRule203Check, SkillRule203Execute);
    RegisterSkillRule(221, SkillRule221Check, SkillRule221Execute);
    RegisterSkillRule(223, SkillRule223Check, SkillRule223Execute);
}
