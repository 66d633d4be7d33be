// Stat-stage effects (see stage_effect_rules.h). The wholesale operations write the stages with
// SetStatStage, which keeps every stage in its range (a raw record from a replay may hold bytes outside
// it), and show one message of their own; the single changes go through ChangeStatStage.
#include "skill_rules/stage_effect_rules.h"

#include <cstdio>

#include "battle/battle_message.h"
#include "battle/battle_records.h"
#include "battle/skill_use.h"
#include "battle/stat_stages.h"
#include "data/data_tables.h"
#include "skill_rules/damage_side_rules.h"
#include "skill_rules/healing_screen_rules.h"
#include "skill_rules/skill_rule_families.h"
#include "skill_rules/skill_rule_helpers.h"
#include "skill_rules/skill_rule_tables.h"
#include "skill_rules/stage_change_steps.h"

namespace {

// kWholeFailed (2) has no case of its own. Like kLateFailed it reaches the default branch, which
// matches it against the rule's failed_step.
enum WholeStep : std::int32_t { kWholeStart = 0, kWholeMessage = 1, kWholeFailed = 2, kWholeDone = 10 };
constexpr std::int32_t kLateFailed = 100;  // the failure step of the exchanges, the averages, 196 and 202

// What a wholesale rule does after `worked` when its dolls are not as it needs them.
enum WholeGate : std::uint8_t { kGateGo, kGateFail, kGateEndNow, kGateEndNextFrame };
// Whose names the message takes, in order.
enum WholeNames : std::uint8_t { kNoName, kUserName, kTargetName, kUserAndTargetName };

// One wholesale rule as data. RunWholeRule asks gate whether to go, runs operate once, then shows
// format with the names selected by names. A failed check or gate moves to failed_step.
struct WholeRule {
    WholeGate (*gate)(int side);
    void (*operate)(int side);
    const char* format;
    WholeNames names;
    std::int32_t failed_step;
};

// The stages a wholesale rule touches: types 1-5, 7 and 8 (痛烈率, type 9, stays).
constexpr std::uint8_t kClearedTypes[] = {1, 2, 3, 4, 5, kStatTypeAccuracy, kStatTypeEvasion};
// Copy and invert walk types 0 to 8: 0 and 6 have no stage and 9 is left out.
constexpr std::uint8_t kLastWalkedType = 8;

// Used where worked alone decides: rules 196, 212 and 218.
WholeGate AlwaysGo(int) { return kGateGo; }

WholeGate BothInPlay(int side) {
    return IsDollInPlay(SkillRuleTarget(side)) && IsDollInPlay(SkillRuleUser(side)) ? kGateGo : kGateFail;
}

WholeGate UserInPlay(int side) { return IsDollInPlay(SkillRuleUser(side)) ? kGateGo : kGateFail; }

// A target out of play ends with no message on this frame. A blocking barrier also shows nothing
// but reports running once, and the next call finds step 10 and reports done.
WholeGate ReachableTarget(int side) {
    if (!IsDollInPlay(SkillRuleTarget(side))) return kGateEndNow;
    if (BarrierOptionBlocks(side)) return kGateEndNextFrame;  // nothing shown
    return kGateGo;
}

// Only the listed types are written, and each goes through SetStatStage so the stage stays in
// range.
void ClearStages(BattleDoll& doll) {
    for (std::uint8_t type : kClearedTypes) SetStatStage(&doll, type, 0);
}

void ClearTarget(int side) { ClearStages(SkillRuleTarget(side)); }

void ClearBoth(int side) {
    ClearStages(SkillRuleUser(side));
    ClearStages(SkillRuleTarget(side));
}

// The user takes the target's value for every walked type; the target is left as it was.
void CopyStages(int side) {
    BattleDoll& user = SkillRuleUser(side);
    const BattleDoll& target = SkillRuleTarget(side);
    for (std::uint8_t type = 0; type <= kLastWalkedType; ++type) SetStatStage(&user, type, GetStatStage(type, target));
}

// Each stage is negated in place, so +2 becomes -2 and 0 stays 0. SetStatStage keeps the result in
// range.
void InvertStages(int side) {
    BattleDoll& target = SkillRuleTarget(side);
    for (std::uint8_t type = 0; type <= kLastWalkedType; ++type)
        SetStatStage(&target, type, -GetStatStage(type, target));
}

// Both values are read before either is written, so nothing is lost. With user +2 and target -1
// for a type, the user ends at -1 and the target at +2.
void ExchangeStages(int side, std::uint8_t first, std::uint8_t second) {
    BattleDoll& user = SkillRuleUser(side);
    BattleDoll& target = SkillRuleTarget(side);
    for (std::uint8_t type : {first, second}) {
        const int a = GetStatStage(type, user);
        const int b = GetStatStage(type, target);
        SetStatStage(&user, type, b);
        SetStatStage(&target, type, a);
    }
}

void ExchangeAttackStages(int side) { ExchangeStages(side, 1, 3); }
void ExchangeDefenceStages(int side) { ExchangeStages(side, 2, 4); }

// Calculated stats: stats[1] 集弾, [2] 集防, [3] 散弾, [4] 散防.
void AverageStats(int side, int first, int second) {
    BattleDoll& user = SkillRuleUser(side);
    BattleDoll& target = SkillRuleTarget(side);
    for (int k : {first, second}) {
        // The sum is taken in int, so two int16 stats cannot overflow. The halving truncates, so
        // 101 and 100 both become 100, and both dolls get the same value.
        const int sum = user.stats[k] + target.stats[k];
        user.stats[k] = target.stats[k] = static_cast<std::int16_t>(sum / 2);
    }
}

void AverageAttackStats(int side) { AverageStats(side, 1, 3); }
void AverageDefenceStats(int side) { AverageStats(side, 2, 4); }

// Swaps the user's calculated stats 1 and 2 only; stages and the target are untouched.
void SwapAttackAndDefence(int side) {
    BattleDoll& user = SkillRuleUser(side);
    const std::int16_t attack = user.stats[1];
    user.stats[1] = user.stats[2];
    user.stats[2] = attack;
}

// clang-format off
constexpr WholeRule kRule131 = {ReachableTarget, ClearTarget, "%sの 能力変化が\\n元に戻った！", kTargetName, kWholeFailed};
// 192 to 196 and 202 fail through step 100, while 131, 212 and 218 fail through step 2. Both
// values fall to the default branch of RunWholeRule.
constexpr WholeRule kRule192 = {BothInPlay, ExchangeAttackStages, "%sは 集弾と散弾の 能力変化を\\n自分と相手で 入れ替えた！", kUserName, kLateFailed};
constexpr WholeRule kRule193 = {BothInPlay, AverageAttackStats, "%sは 自分と相手の 集弾と散弾を\\n 平均した！", kUserName, kLateFailed};
constexpr WholeRule kRule194 = {BothInPlay, ExchangeDefenceStages, "%sは 集防と散防の 能力変化を\\n自分と相手で 入れ替えた！", kUserName, kLateFailed};
constexpr WholeRule kRule195 = {BothInPlay, AverageDefenceStats, "%sは 自分と相手の 集防と散防を\\n 平均した！", kUserName, kLateFailed};
constexpr WholeRule kRule196 = {AlwaysGo, ClearBoth, "全ての 能力変化が元に戻った！", kNoName, kLateFailed};
constexpr WholeRule kRule202 = {UserInPlay, SwapAttackAndDefence, "%sは 集弾と集防を 入れ替えた！", kUserName, kLateFailed};
constexpr WholeRule kRule212 = {AlwaysGo, CopyStages, "%sは %sの\\n能力変化を コピーした！", kUserAndTargetName, kWholeFailed};
constexpr WholeRule kRule218 = {AlwaysGo, InvertStages, "%sは %sの\\n能力変化を 反転させた！", kUserAndTargetName, kWholeFailed};
// clang-format on

int ShowWholeMessage(const WholeRule& rule, int side) {
    // The buffers start empty, so a name the rule does not select formats as an empty string. Rule
    // 196's format takes no name, and snprintf ignores the extra arguments.
    char first[kBattleNameBytes] = "";
    char second[kBattleNameBytes] = "";
    const int target_side = SkillRuleTargetSide(side);
    // For kUserAndTargetName, the user's name fills the first slot and the target's the second,
    // matching the order of the two formats that use it.
    if (rule.names == kUserName || rule.names == kUserAndTargetName) FormatBattleDollName(first, side & 1);
    if (rule.names == kTargetName) FormatBattleDollName(first, target_side);
    if (rule.names == kUserAndTargetName) FormatBattleDollName(second, target_side);
    char text[kBattleMessageBytes];
    // snprintf truncates a text longer than the buffer rather than overrunning it.
    std::snprintf(text, sizeof(text), rule.format, first, second);
    return ShowSkillMessage(text, &skill_rule_state.frame);
}

int RunWholeRule(const WholeRule& rule, int side) {
    SkillRuleState& s = skill_rule_state;
    switch (s.sub_state) {
    case kWholeStart:
        s.frame = 0;
        // A failed check skips the gate entirely and goes straight to the rule's failure step.
        switch (s.worked == 0 ? kGateFail : rule.gate(side)) {
        case kGateFail: s.sub_state = rule.failed_step; return 1;
        case kGateEndNow: s.sub_state = kWholeDone; return 0;
        case kGateEndNextFrame: s.sub_state = kWholeDone; return 1;
        case kGateGo: break;
        }
        // operate runs once per use, because sub_state leaves step 0 right after. Falling through
        // starts the message on the same frame as the change.
        rule.operate(side);
        s.sub_state = kWholeMessage;
        [[fallthrough]];
    case kWholeMessage:
        if (ShowWholeMessage(rule, side)) return 1;
        s.sub_state = kWholeDone;
        return 0;
    case kWholeDone: return 0;
    default:
        // Only this rule's own failure step is handed on, with step 10 as where it ends. Any other
        // step reports running.
        if (s.sub_state == rule.failed_step) return RunSkillRuleFailureStep(kWholeDone);
        return 1;
    }
}

// Ids 200, 201 and 226: single changes of the user's own stages.
enum OwnStep : std::int32_t { kOwnStart = 0, kOwnChange = 1, kOwnMessage = 2, kOwnFailed = 3, kOwnDone = 10 };

// Built at step 0 rather than as a constant, because the delta depends on the weather when the
// execute starts.
StageStep calm_raise[2] = {};  // id 201's changes, their size set in step 0

constexpr std::uint8_t kWeatherCalm = 1;

}  // namespace

int SkillRule131Execute(int side, int) { return RunWholeRule(kRule131, side); }

// Also registered as the check of 193, 194 and 195.
int SkillRule192Check(int side) {
    return EndSkillRuleCheck(IsDollInPlay(SkillRuleTarget(side)) && IsDollInPlay(SkillRuleUser(side)) ? 1 : 0);
}
int SkillRule192Execute(int side, int) { return RunWholeRule(kRule192, side); }
int SkillRule193Execute(int side, int) { return RunWholeRule(kRule193, side); }
int SkillRule194Execute(int side, int) { return RunWholeRule(kRule194, side); }
int SkillRule195Execute(int side, int) { return RunWholeRule(kRule195, side); }
int SkillRule196Execute(int side, int) { return RunWholeRule(kRule196, side); }
int SkillRule202Check(int side) { return EndSkillRuleCheck(IsDollInPlay(SkillRuleUser(side)) ? 1 : 0); }
int SkillRule202Execute(int side, int) { return RunWholeRule(kRule202, side); }
int SkillRule212Execute(int side, int) { return RunWholeRule(kRule212, side); }
int SkillRule218Execute(int side, int) { return RunWholeRule(kRule218, side); }

// worked is not read, so the change and the charge run whatever the check found.
int SkillRule200Execute(int side, int) {
    SkillRuleState& s = skill_rule_state;
    switch (s.sub_state) {
    case kOwnStart:
        s.frame = 0;
        ResetStatStageChange();
        s.sub_state = kOwnChange;
        [[fallthrough]];
    case kOwnChange:
        if (ChangeStatStage(4, side & 1, 1, 1, 1, 1, nullptr)) return 1;
        // The charge holds even when 散防 could not rise.
        SkillRuleUser(side).thunder_charge = 1;
        // Returning 1 here starts the message on the next frame, not on the frame the change
        // finished.
        s.sub_state = kOwnMessage;
        return 1;
    case kOwnMessage:
        if (ShowNamedMessage("%sは 雷の力を蓄えた！", side & 1, &s.frame)) return 1;
        s.sub_state = kOwnDone;
        return 0;
    case kOwnDone: return 0;
    default: return 1;
    }
}

int SkillRule201Check(int side) {
    const BattleDoll& user = SkillRuleUser(side);
    // The check passes when either ClampStatStage call returns nonzero.
    return EndSkillRuleCheck(ClampStatStage(user, 1, 1, 1) != 0 || ClampStatStage(user, 1, 3, 1) != 0 ? 1 : 0);
}

int SkillRule201Execute(int side, int) {
    SkillRuleState& s = skill_rule_state;
    if (s.sub_state == kOwnStart) {
        s.frame = 0;
        s.stat_anim_played = 0;
        const FieldState& field = *GetFieldState();
        // +2 only when the weather is calm and not suppressed. Calm but suppressed weather gives
        // +1 like any other weather.
        const auto c = static_cast<std::int8_t>(field.weather_suppressed == 0 && field.weather == kWeatherCalm ? 2 : 1);
        calm_raise[0] = {1, c, kArrowEach};
        calm_raise[1] = {3, c, kArrowEach};
        ResetStatStageChange();
        s.sub_state = 1;
    }
    if (s.sub_state == kOwnDone) return 0;
    // Both changes animate; the done flag only stops the second from telling its limit.
    const int show = s.stat_anim_played == 0 ? 1 : 0;
    if (s.sub_state >= 1 && s.sub_state <= 2) {
        const StageStep& c = calm_raise[s.sub_state - 1];
        if (ChangeStatStage(c.stat, side & 1, c.delta, show, 1, 1, &s.stat_anim_played)) return 1;
        ResetStatStageChange();
        // From step 1 this moves to 2 and returns 1, so the second change starts next frame. From
        // step 2 it goes to 10 and reports done.
        if (++s.sub_state <= 2) return 1;
        s.sub_state = kOwnDone;
        return 0;
    }
    return 1;
}

int SkillRule226Execute(int side, int) {
    SkillRuleState& s = skill_rule_state;
    switch (s.sub_state) {
    case kOwnStart:
        s.frame = 0;
        if (s.worked == 0) {
            s.sub_state = kOwnFailed;
            return 1;
        }
        ResetStatStageChange();
        s.sub_state = kOwnChange;
        [[fallthrough]];
    case kOwnChange:
        // show is 0, so the user's loss of stat 5 after the hit plays its animation without the
        // refusal message.
        if (ChangeStatStage(5, side & 1, -1, 0, 1, 1, nullptr)) return 1;
        s.sub_state = kOwnDone;
        return 0;
    // Reached only when the check failed, with step 10 as where the failure step ends.
    case kOwnFailed: return RunSkillRuleFailureStep(kOwnDone);
    case kOwnDone: return 0;
    default: return 1;
    }
}

void RegisterStatStageEffectRules() {
    // Several ids share a check. 193 to 195 use 192's check, and 196 and 200 use SkillRule92Check.
    const struct {
        std::uint16_t id;
        SkillRuleCheckFn check;
        SkillRuleExecuteFn execute;
    } rules[] = {
        {131, SkillRuleCheckTarget, SkillRule131Execute}, {192, SkillRule192Check, SkillRule192Execute},
        {193, SkillRule192Check, SkillRule193Execute},    {194, SkillRule192Check, SkillRule194Execute},
        {195, SkillRule192Check, SkillRule195Execute},    {196, SkillRule92Check, SkillRule196Execute},
        {200, SkillRule92Check, SkillRule200Execute},     {201, SkillRule201Check, SkillRule201Execute},
        {202, SkillRule202Check, SkillRule202Execute},    {212, SkillRuleCheckTarget, SkillRule212Execute},
        {218, SkillRuleCheckTarget, SkillRule218Execute}, {226, SkillRuleCheckTarget, SkillRule226Execute},
    };
    for (const auto& r : rules) RegisterSkillRule(r.id, r.check, r.execute);
}
