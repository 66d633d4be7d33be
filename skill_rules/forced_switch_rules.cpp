// Forced switches and escapes (see forced_switch_rules.h). The switch and flee requests themselves
// belong to the turn's phases (QueueForcedSwitch, QueueForcedFlee); these handlers decide who leaves.
#include "skill_rules/forced_switch_rules.h"

#include <cstdint>

#include "app/message_window.h"
#include "battle/battle_records.h"
#include "battle/battle_setup.h"
#include "battle/stat_stages.h"
#include "battle/turn_phase_steps.h"
#include "skill_rules/skill_rule_families.h"
#include "skill_rules/skill_rule_helpers.h"
#include "skill_rules/skill_rule_tables.h"

namespace {

constexpr std::uint8_t kBlownAway = 3;         // switch_mode of a doll blown away
constexpr std::uint8_t kLeavesByOwnSkill = 2;  // switch_mode of a doll that leaves by its own skill
constexpr std::uint16_t kAbilityCannotBeBlownAway = 301;
constexpr std::uint8_t kFocusedAttack = 1;  // 集弾
constexpr std::uint8_t kSpreadAttack = 3;   // 散弾

enum LeaveStep : std::int32_t {
    kLeaveStart = 0,
    kLeaveDropFirst = 1,
    kLeaveDropSecond = 2,
    kLeaveSwitch = 3,
    kLeaveFlee = 5,
    kLeaveFailed = 9,
    kLeaveDone = 10,
};

bool IsWild() {
    return battle_kind == kBattleWild;
}

// The end of a request: the window cleared, the handler done.
int EndRequest() {
    SkillRuleState& s = skill_rule_state;
    s.sub_state = kLeaveDone;
    ResetMessageWindow();
    s.frame = 0;
    return 0;
}

int SwitchOut(int leaving_side, std::uint8_t mode) {
    QueueForcedSwitch(leaving_side, mode, mode == kBlownAway);
    return EndRequest();
}

// The message naming the leaving doll, then its side flees.
int FleeAfterMessage(const char* format, int leaving_side, std::uint8_t mode) {
    if (ShowNamedMessage(format, leaving_side, &skill_rule_state.frame)) return 1;
    QueueForcedFlee(leaving_side, mode, mode == kBlownAway);
    return EndRequest();
}

int Finish() {
    skill_rule_state.sub_state = kLeaveDone;
    return 0;
}

int RunFailure() {
    if (ShowSkillFailure(&skill_rule_state.frame)) return 1;
    return Finish();
}

// Ids 57 and 58 share their flight: the target's message, then its side flees.
int BlowAwayInTheWild(int side) {
    return FleeAfterMessage("%sは 吹き飛ばされた！", SkillRuleTargetSide(side), kBlownAway);
}

// Ids 57 and 58 after their own tests: wild with the target in play flees, a replacement switches.
int BlowAway(int side, bool needs_replacement) {
    SkillRuleState& s = skill_rule_state;
    const int target_side = SkillRuleTargetSide(side);
    if (IsWild() && IsDollInPlay(SkillRuleTarget(side))) {
        s.sub_state = kLeaveFlee;
        return BlowAwayInTheWild(side);
    }
    if (needs_replacement && !SideHasReplacement(target_side)) return Finish();
    return SwitchOut(target_side, kBlownAway);
}

// Step 0's start: `frame` = 0, and a failed check goes to the failure step -> true then.
bool StartFailed() {
    SkillRuleState& s = skill_rule_state;
    s.frame = 0;
    if (s.worked != 0) return false;
    s.sub_state = kLeaveFailed;
    return true;
}

// Ids 57 and 58 (after its hit, which also spares a target behind a barrier option, rooted, with
// ability 301, and keeps a handler's last doll).
int RunBlowAway(int side, bool after_hit) {
    SkillRuleState& s = skill_rule_state;
    const BattleDoll& target = SkillRuleTarget(side);
    CompactStatusSlots(target);
    switch (s.sub_state) {
        case kLeaveStart:
            if (StartFailed()) return 1;
            if (!IsDollInPlay(target) || target.switch_mode != 0 ||
                (after_hit && (BarrierOptionBlocks(side) || target.rooted != 0 ||
                               target.ability == kAbilityCannotBeBlownAway)))
                return Finish();
            return BlowAway(side, after_hit);
        case kLeaveFlee: return BlowAwayInTheWild(side);
        case kLeaveFailed: return RunFailure();
        default: return 0;
    }
}

}  // namespace

int SkillRule57Check(int side) {
    const BattleDoll& target = SkillRuleTarget(side);
    if (!IsDollInPlay(target) || target.rooted != 0) return EndSkillRuleCheck(0);
    return EndSkillRuleCheck(SideHasReplacement(SkillRuleTargetSide(side)) || IsWild() ? 1 : 0);
}

int SkillRule57Execute(int side, int) {
    return RunBlowAway(side, false);
}

int SkillRule58Execute(int side, int) {
    return RunBlowAway(side, true);
}

int SkillRule60Execute(int side, int) {
    SkillRuleState& s = skill_rule_state;
    const BattleDoll& user = SkillRuleUser(side);
    CompactStatusSlots(SkillRuleTarget(side));
    switch (s.sub_state) {
        case kLeaveStart:
            if (StartFailed()) return 1;
            if (!IsDollInPlay(user) || user.switch_mode != 0) return Finish();
            if (!IsWild() || !IsDollInPlay(SkillRuleTarget(side))) {
                if (!SideHasReplacement(side)) return Finish();
                return SwitchOut(side, kLeavesByOwnSkill);
            }
            s.sub_state = kLeaveFlee;
            [[fallthrough]];
        case kLeaveFlee: return FleeAfterMessage("%sは 逃げ出した！", side, kLeavesByOwnSkill);
        case kLeaveFailed: return RunFailure();
        default: return 0;
    }
}

int SkillRule61Check(int side) {
    return EndSkillRuleCheck(IsDollInPlay(SkillRuleUser(side)) && SideHasReplacement(side) ? 1 : 0);
}

int SkillRule61Execute(int side, int) {
    SkillRuleState& s = skill_rule_state;
    BattleDoll& user = SkillRuleUser(side);
    CompactStatusSlots(SkillRuleTarget(side));
    switch (s.sub_state) {
        case kLeaveStart:
            if (StartFailed()) return 1;
            if (!IsDollInPlay(user) || user.switch_mode != 0 || !SideHasReplacement(side)) return Finish();
            // The replacement keeps the stages, confusion, barrier option and the other counters.
            user.keep_on_load = 1;
            return SwitchOut(side, kLeavesByOwnSkill);
        case kLeaveFailed: return RunFailure();
        default: return 0;
    }
}

int SkillRule86Check(int side) {
    const BattleDoll& target = SkillRuleTarget(side);
    return EndSkillRuleCheck(
        target.veil_turns <= 0 && !BarrierOptionBlocks(side) && IsDollInPlay(target) ? 1 : 0);
}

int SkillRule86Execute(int side, int) {
    SkillRuleState& s = skill_rule_state;
    const BattleDoll& target = SkillRuleTarget(side);
    const int target_side = SkillRuleTargetSide(side);
    CompactStatusSlots(target);
    switch (s.sub_state) {
        case kLeaveStart:
            if (StartFailed()) return 1;
            if (!IsDollInPlay(target)) return Finish();
            s.stat_anim_played = 0;
            ResetStatStageChange();
            s.sub_state = kLeaveDropFirst;
            [[fallthrough]];
        case kLeaveDropFirst:
            if (ChangeStatStage(kFocusedAttack, target_side, -1, 1, s.stat_anim_played == 0, 0,
                                &s.stat_anim_played))
                return 1;
            ResetStatStageChange();
            s.sub_state = kLeaveDropSecond;
            [[fallthrough]];
        case kLeaveDropSecond:
            if (ChangeStatStage(kSpreadAttack, target_side, -1, 1, s.stat_anim_played == 0, 0,
                                &s.stat_anim_played))
                return 1;
            // The later tests win: a wild flight over a switch, a target already leaving over both.
            s.sub_state = kLeaveDone;
            if (SideHasReplacement(side)) s.sub_state = kLeaveSwitch;
            if (IsWild() && IsDollInPlay(target)) s.sub_state = kLeaveFlee;
            if (target.switch_mode != 0) s.sub_state = kLeaveDone;
            return 1;
        case kLeaveSwitch: return SwitchOut(side, kLeavesByOwnSkill);
        case kLeaveFlee: return FleeAfterMessage("%sは 逃げ出した！", side, kLeavesByOwnSkill);
        case kLeaveFailed: return RunFailure();
        default: return 0;
    }
}

void RegisterForcedSwitchRules() {
    RegisterSkillRule(57, SkillRule57Check, SkillRule57Execute);
    RegisterSkillRule(58, SkillRuleCheckTarget, SkillRule58Execute);
    RegisterSkillRule(60, SkillRuleCheckTarget, SkillRule60Execute);
    RegisterSkillRule(61, SkillRule61Check, SkillRule61Execute);
    RegisterSkillRule(86, SkillRule86Check, SkillRule86Execute);
}
