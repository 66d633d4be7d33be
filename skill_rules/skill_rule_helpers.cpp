// The shared skill rule helpers (see skill_rule_helpers.h).
#include "skill_rules/skill_rule_helpers.h"

#include <algorithm>
#include <cstdio>

#include "battle/ailments.h"
#include "battle/battle_message.h"
#include "battle/battle_random.h"
#include "battle/stat_stages.h"
#include "skill_rules/skill_rule_tables.h"

// Holds one set of values, so only one execute helper can use it at a time.
SkillRuleHelperScratch skill_rule_scratch = {};

namespace {

constexpr const char* kSkillFailed = "しかし スキルは 失敗した。";

// The random ailment of RecoilAndStatus, by draw.
constexpr std::uint8_t kRandomAilments[3] = {kRuleAilmentParalysis, kRuleAilmentDarkness, kRuleAilmentFear};

// An ailment that can be upgraded counts as givable here too.
bool CanGive(std::int32_t test) {
    return test == kStatusCanGive || test == kStatusCanUpgrade;
}

// Step values of helper_sub_state. They are kept apart from the rule's own sub_state, so a rule
// can run one helper inside its own steps.
enum ChangeStatStep : std::int32_t { kChangeStart = 0, kChangeRun = 1, kChangeFailed = 4, kChangeDone = 10 };
enum MaybeStatStep : std::int32_t { kMaybeStart = 0, kMaybeRun = 1, kMaybeFailed = 3, kMaybeDone = 10 };
enum RecoilStep : std::int32_t {
    kRecoilStart = 0,
    kRecoilMessage = 1,
    kRecoilAilment = 2,
    kRecoilInflict = 3,
    kRecoilFailed = 9,
    kRecoilDone = 10,
};
enum InflictStep : std::int32_t { kInflictStart = 0, kInflictRun = 1, kInflictFailed = 9, kInflictDone = 10 };

}  // namespace

bool BarrierOptionBlocks(int side) {
    // A barrier option stops the effect unless the user's ability passes it.
    return SkillRuleTarget(side).barrier_option != 0 &&
           SkillRuleUser(side).ability != kAbilityPassesBarrierOption;
}

bool TargetIgnoresSecondaryEffects(int side) {
    return SkillRuleTarget(side).ability == kAbilityIgnoresSecondaryEffects &&
           SkillRuleUser(side).ability != kAbilityPassesDefensiveAbilities;
}

int EndSkillRuleCheck(int works) {
    // Stored narrowed to 8 bits. frame is reset so the execute's message starts from its first
    // frame.
    skill_rule_state.worked = static_cast<std::uint8_t>(works);
    skill_rule_state.frame = 0;
    return works;
}

void CompactStatusSlots(const BattleDoll& doll) {
    // The result of PartyDollHasStatus is dropped; the call is made only for its compaction of the
    // status slots.
    PartyDollHasStatus(GetBattleDollParty(doll), 0);
}

int ShowSkillMessage(const char* text, std::int32_t* counter) {
    return RunBattleMessage(text, counter);
}

int ShowSkillFailure(std::int32_t* counter) {
    return RunBattleMessage(kSkillFailed, counter);
}

int ShowNamedMessage(const char* format, int name_side, std::int32_t* counter) {
    // snprintf truncates to the message buffer; `format` must hold exactly one %s.
    char name[kBattleNameBytes];
    FormatBattleDollName(name, name_side);
    char text[kBattleMessageBytes];
    std::snprintf(text, sizeof(text), format, name);
    return RunBattleMessage(text, counter);
}

// ---- Checks ----

int SkillRuleCheckTarget(int side) {
    return EndSkillRuleCheck(IsDollInPlay(SkillRuleTarget(side)) ? 1 : 0);
}

// Same result as SkillRuleCheckTarget.
int SkillRuleCheckTargetForward(int side) {
    return SkillRuleCheckTarget(side);
}

int SkillRuleCheckTargetStat(int side, std::uint8_t stat, std::int32_t delta) {
    const BattleDoll& target = SkillRuleTarget(side);
    // ClampStatStage must leave room to move. A veil blocks only lowering: with veil_turns 2,
    // delta -1 fails and delta +1 passes.
    const bool works = !BarrierOptionBlocks(side) && IsDollInPlay(target) &&
                       ClampStatStage(target, static_cast<std::int8_t>(delta), stat, 1) != 0 &&
                       (target.veil_turns <= 0 || delta >= 0);
    return EndSkillRuleCheck(works ? 1 : 0);
}

int SkillRuleCheckTargetStatus(int side, std::uint8_t ailment, std::uint8_t extra) {
    // Set to 1 first. A blocked ailment returns 0 but keeps worked 1, so the execute still runs
    // and the ailment routine reports the refusing ability.
    skill_rule_state.worked = 1;
    const BattleDoll& target = SkillRuleTarget(side);
    const int target_side = SkillRuleTargetSide(side);
    if (target.rainbow_turns > 0 || BarrierOptionBlocks(side) || !IsDollInPlay(target))
        return EndSkillRuleCheck(0);
    if (TestStatusInfliction(target_side, ailment, 0, extra) == kStatusBlocked) {
        // The execute runs the ailment routine, which tells which ability refuses it.
        skill_rule_state.frame = 0;
        return 0;
    }
    bool works;
    // With confusion as the extra, the check works if the main ailment can be given or confusion
    // can be newly given; an upgrade of confusion does not count.
    if (extra == kRuleAilmentConfusion) {
        works = CanGive(TestStatusInfliction(target_side, ailment, 0, 0)) ||
                TestStatusInfliction(target_side, kRuleAilmentConfusion, 0, 0) == kStatusCanGive;
    } else {
        works = CanGive(TestStatusInfliction(target_side, ailment, 0, extra));
    }
    return EndSkillRuleCheck(works ? 1 : 0);
}

// ---- Execute helpers ----

int SkillRuleExecuteNone(int, int) {
    // Does nothing when the check worked; otherwise it shows only the failure message.
    if (skill_rule_state.worked == 1) return 0;
    return ShowSkillFailure(&skill_rule_state.frame);
}

int SkillRuleChangeTargetStat(int side, std::uint8_t stat, std::int32_t delta) {
    SkillRuleState& s = skill_rule_state;
    switch (s.helper_sub_state) {
    case kChangeStart:
        s.frame = 0;
        // `worked` is not read here; only an absent target or a barrier option leads to the
        // failure message.
        if (!IsDollInPlay(SkillRuleTarget(side)) || BarrierOptionBlocks(side)) {
            s.helper_sub_state = kChangeFailed;
            return 1;
        }
        // Called once before the first ChangeStatStage frame; the kChangeRun step does not call it
        // again.
        ResetStatStageChange();
        s.helper_sub_state = kChangeRun;
        [[fallthrough]];
    case kChangeRun:
        // Unlike SkillRuleMaybeChangeTargetStat, this passes 1 as the fourth argument.
        if (ChangeStatStage(stat, SkillRuleTargetSide(side), static_cast<std::int8_t>(delta), 1, 1, 0,
                            nullptr))
            return 1;
        s.helper_sub_state = kChangeDone;
        return 0;
    case kChangeFailed:
        if (ShowSkillFailure(&s.frame)) return 1;
        s.helper_sub_state = kChangeDone;
        return 0;
    case kChangeDone: return 0;
    default: return 1;
    }
}

int SkillRuleMaybeChangeTargetStat(int side, std::uint8_t stat, std::int32_t delta, std::int32_t chance) {
    SkillRuleState& s = skill_rule_state;
    switch (s.helper_sub_state) {
    case kMaybeStart: {
        skill_rule_scratch.stat = stat;
        s.frame = 0;
        if (s.worked == 0) {
            s.helper_sub_state = kMaybeFailed;
            return 1;
        }
        const BattleDoll& target = SkillRuleTarget(side);
        // Tests are short-circuited, so the chance draw is taken only when all earlier tests pass.
        // With chance 30, a draw of 45 ends silently at kMaybeDone.
        if (!IsDollInPlay(target) || BarrierOptionBlocks(side) || target.veil_turns > 0 ||
            TargetIgnoresSecondaryEffects(side) ||
            static_cast<std::int32_t>(BattleRandomBelow(99, "rule stat chance")) >= chance) {
            s.helper_sub_state = kMaybeDone;
            return 0;
        }
        if (stat == 0)
            skill_rule_scratch.stat = static_cast<std::uint8_t>(BattleRandomBelow(4, "rule random stat") + 1);
        ResetStatStageChange();
        s.helper_sub_state = kMaybeRun;
        [[fallthrough]];
    }
    case kMaybeRun:
        if (ChangeStatStage(skill_rule_scratch.stat, SkillRuleTargetSide(side),
                            static_cast<std::int8_t>(delta), 0, 1, 0, nullptr))
            return 1;
        s.helper_sub_state = kMaybeDone;
        return 0;
    case kMaybeFailed:
        if (ShowSkillFailure(&s.frame)) return 1;
        s.helper_sub_state = kMaybeDone;
        return 0;
    case kMaybeDone: return 0;
    default: return 1;
    }
}

int SkillRuleRecoilAndStatus(int side, std::uint8_t ailment, std::int32_t chance, std::uint8_t recoil) {
    SkillRuleState& s = skill_rule_state;
    SkillRuleHelperScratch& k = skill_rule_scratch;
    const int target_side = SkillRuleTargetSide(side);
    switch (s.helper_sub_state) {
    case kRecoilStart: {
        // Drawn before the worked test, so every start uses this draw.
        k.roll = BattleRandomBelow(99, "rule ailment roll");
        s.frame = 0;
        if (s.worked == 0) {
            s.helper_sub_state = kRecoilFailed;
            return 1;
        }
        BattleDoll& user = SkillRuleUser(side);
        // Skipping recoil still returns 1, so the ailment step runs on the next call.
        if (!recoil || user.ability == kAbilityNoRecoil ||
            user.ability == kAbilityNoRecoilOrAccessoryDamage) {
            s.helper_sub_state = kRecoilAilment;
            return 1;
        }
        // A third of the damage dealt, at least 1: 100 gives 33, and 0 gives 1.
        DamageDoll(&user, static_cast<std::int16_t>(std::max(user.damage_dealt / 3, 1)));
        s.helper_sub_state = kRecoilMessage;
        [[fallthrough]];
    }
    case kRecoilMessage:
        if (ShowNamedMessage("%sは スキルの\\n反動を受けた！", side, &s.frame)) return 1;
        s.helper_sub_state = kRecoilAilment;
        // Returns 1 so that the ailment step starts on the following call.
        return 1;
    case kRecoilAilment: {
        s.frame = 0;
        k.last_result = 0;
        const BattleDoll& target = SkillRuleTarget(side);
        if (!IsDollInPlay(target) || TargetIgnoresSecondaryEffects(side) || BarrierOptionBlocks(side) ||
            target.rainbow_turns > 0) {
            s.helper_sub_state = kRecoilDone;
            return 0;
        }
        // Drawn even when the ailment is fixed: peers and replays count this draw.
        k.random_ailment = kRandomAilments[BattleRandomBelow(2, "rule random ailment") % 3];
        k.ailment = ailment != kRuleAilmentNone ? ailment : k.random_ailment;
        k.last_result = TestStatusInfliction(target_side, k.ailment, 0, 0);
        // With chance 20, a roll of 19 inflicts the ailment and a roll of 20 does not.
        if (!CanGive(k.last_result) || static_cast<std::int32_t>(k.roll) >= chance) {
            s.helper_sub_state = kRecoilDone;
            return 0;
        }
        ResetStatusInfliction();
        s.helper_sub_state = kRecoilInflict;
        [[fallthrough]];
    }
    case kRecoilInflict:
        if (InflictStatus(0, target_side, k.ailment)) return 1;
        s.helper_sub_state = kRecoilDone;
        return 0;
    case kRecoilFailed:
        if (ShowSkillFailure(&s.frame)) return 1;
        s.helper_sub_state = kRecoilDone;
        return 0;
    default: return 0;
    }
}

// Has no in-play test; only `worked` decides between inflicting and failing.
int SkillRuleInflictTargetStatus(int side, std::uint8_t ailment, std::uint8_t extra) {
    SkillRuleState& s = skill_rule_state;
    switch (s.helper_sub_state) {
    case kInflictStart:
        s.frame = 0;
        skill_rule_scratch.last_result = 0;
        if (s.worked == 0) {
            s.helper_sub_state = kInflictFailed;
            return 1;
        }
        ResetStatusInfliction();
        s.helper_sub_state = kInflictRun;
        [[fallthrough]];
    case kInflictRun:
        if (InflictStatus(extra, SkillRuleTargetSide(side), ailment)) return 1;
        s.helper_sub_state = kInflictDone;
        return 0;
    case kInflictFailed:
        if (ShowSkillFailure(&s.frame)) return 1;
        s.helper_sub_state = kInflictDone;
        return 0;
    default: return 0;
    }
}

void MakeBarrierOption(BattleDoll& doll) {
    const int max_hp = GetDollMaxHp(doll);
    PartyDoll* party = GetBattleDollParty(doll);
    // The HP cost has a minimum of 1 but the barrier does not: max HP 3 loses 1 HP for a barrier
    // of 0, and max HP 100 loses 25 HP for a barrier of 25.
    party->hp = static_cast<std::int16_t>(std::max(0, party->hp - std::max(max_hp / 4, 1)));
    doll.barrier_option_hp = static_cast<std::int16_t>(max_hp / 4);
    doll.barrier_option = 1;
}
