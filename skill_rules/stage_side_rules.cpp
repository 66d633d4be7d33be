// Stat-stage side effects of hits (see stage_side_rules.h). The damage is the skill-use phase's; these
// executes run after it. The user's changes are `self` changes made without refusal messages.
#include "skill_rules/stage_side_rules.h"

#include "battle/battle_random.h"
#include "battle/stat_stages.h"
#include "skill_rules/damage_side_rules.h"
#include "skill_rules/skill_rule_families.h"
#include "skill_rules/skill_rule_helpers.h"
#include "skill_rules/skill_rule_tables.h"
#include "skill_rules/stage_change_steps.h"

namespace {

// Whether the change waits on the skill's chance: one pool value, kept modulo 100. A strong hit that
// costs the user its stages makes no roll.
enum ChanceRoll : std::uint8_t { kNoRoll = 0, kRoll = 1 };

// The capacity of a change list. Rule 63 fills all five slots, so its count comes from the
// capacity, not from a 0 marker.
constexpr int kMostChanges = 5;

// One rule's own-stat change: whether it waits on the chance, whether its single stat is drawn,
// and the changes run through RunStageChangeSteps.
struct OwnSideEffect {
    ChanceRoll roll;
    bool random_stat;  // the stat is drawn after the roll: BattleRandomBelow(4) + 1
    StageStep changes[kMostChanges];
};

constexpr StageStep Each(std::uint8_t stat, std::int8_t delta) { return {stat, delta, kArrowEach}; }
constexpr StageStep Once(std::uint8_t stat, std::int8_t delta) { return {stat, delta, kArrowOnce}; }

// clang-format off
constexpr OwnSideEffect kRule29 = {kRoll, false, {Each(1, 1)}};
constexpr OwnSideEffect kRule30 = {kRoll, false, {Each(2, 1)}};
constexpr OwnSideEffect kRule31 = {kRoll, false, {Each(3, 1)}};
constexpr OwnSideEffect kRule32 = {kRoll, false, {Each(4, 1)}};
constexpr OwnSideEffect kRule33 = {kRoll, false, {Each(5, 1)}};
// Rules 49, 56 and 62 have no roll and apply whenever the check worked.
constexpr OwnSideEffect kRule49 = {kNoRoll, false, {Once(2, -1), Once(4, -1)}};
constexpr OwnSideEffect kRule56 = {kNoRoll, false, {Each(3, -2)}};
constexpr OwnSideEffect kRule62 = {kNoRoll, false, {Once(1, -1), Once(2, -1)}};
// All five changes are kArrowOnce, so only the first change whose arrow plays sets
// stat_anim_played, and the rest run without the arrow.
constexpr OwnSideEffect kRule63 = {kRoll, false, {Once(1, 1), Once(2, 1), Once(3, 1), Once(4, 1), Once(5, 1)}};
constexpr OwnSideEffect kRule65 = {kRoll, true, {Each(0, 1)}};  // the stat is the drawn one
// clang-format on

constexpr std::int32_t kSideStart = 0;
// Step 9 cannot collide with a change step, since a list runs steps 1 to 5 at most.
constexpr std::int32_t kSideFailed = 9;
constexpr std::int32_t kSideDone = 10;

// A writable copy, so rule 65's constant entry stays unchanged while its stat is replaced by the
// draw each use.
StageStep drawn_change[1] = {};  // id 65's change with its drawn stat

// The list and its count are chosen again on every frame, so a drawn stat in drawn_change is
// reused on later frames. arg is the skill's chance.
int RunOwnSideEffect(const OwnSideEffect& rule, int side, int chance) {
    SkillRuleState& s = skill_rule_state;
    const StageStep* changes = rule.random_stat ? drawn_change : rule.changes;
    const int count = rule.random_stat ? 1 : CountStageSteps(rule.changes, kMostChanges);
    switch (s.sub_state) {
    case kSideStart:
        s.frame = 0;
        if (s.worked == 0) {
            s.sub_state = kSideFailed;
            return 1;
        }
        if (rule.roll != kNoRoll) {
            // A draw not below chance ends the execute with no change; with chance 30, only draws
            // under 30 go on. The roll is taken before the stat draw, so pool values are used in
            // that order.
            if (static_cast<std::int32_t>(BattleRandomBelow(99, "rule own stat chance")) >= chance) {
                s.sub_state = kSideDone;
                return 0;
            }
        }
        if (rule.random_stat) {
            drawn_change[0] = rule.changes[0];
            drawn_change[0].stat = static_cast<std::uint8_t>(BattleRandomBelow(4, "rule random own stat") + 1);
        }
        // The first change decides whether the list uses the once-only arrow, and only then is the
        // flag cleared.
        if (changes[0].arrow == kArrowOnce) s.stat_anim_played = 0;
        ResetStatStageChange();
        s.sub_state = 1;
        // Falls through so the first change starts on the same frame as the roll.
        [[fallthrough]];
    default:
        if (s.sub_state == kSideDone) return 0;
        if (s.sub_state == kSideFailed) return RunSkillRuleFailureStep(kSideDone);
        // show 0 and self 1: the user's own change, made without refusal messages.
        return RunStageChangeSteps(changes, count, side & 1, 0, 1);
    }
}

}  // namespace

// arg passes the chance to the roll, which rules 49, 56 and 62 ignore.
int SkillRule29Execute(int side, int arg) { return RunOwnSideEffect(kRule29, side, arg); }
int SkillRule30Execute(int side, int arg) { return RunOwnSideEffect(kRule30, side, arg); }
int SkillRule31Execute(int side, int arg) { return RunOwnSideEffect(kRule31, side, arg); }
int SkillRule32Execute(int side, int arg) { return RunOwnSideEffect(kRule32, side, arg); }
int SkillRule33Execute(int side, int arg) { return RunOwnSideEffect(kRule33, side, arg); }
int SkillRule49Execute(int side, int arg) { return RunOwnSideEffect(kRule49, side, arg); }
int SkillRule56Execute(int side, int arg) { return RunOwnSideEffect(kRule56, side, arg); }
int SkillRule62Execute(int side, int arg) { return RunOwnSideEffect(kRule62, side, arg); }
int SkillRule63Execute(int side, int arg) { return RunOwnSideEffect(kRule63, side, arg); }
int SkillRule65Execute(int side, int arg) { return RunOwnSideEffect(kRule65, side, arg); }

// Target-stat changes are handed to SkillRuleMaybeChangeTargetStat with the stat, delta and
// chance. Rule 77's delta is -2.
int SkillRule34Execute(int side, int arg) { return SkillRuleMaybeChangeTargetStat(side, 1, -1, arg); }
int SkillRule35Execute(int side, int arg) { return SkillRuleMaybeChangeTargetStat(side, 2, -1, arg); }
int SkillRule36Execute(int side, int arg) { return SkillRuleMaybeChangeTargetStat(side, 3, -1, arg); }
int SkillRule37Execute(int side, int arg) { return SkillRuleMaybeChangeTargetStat(side, 4, -1, arg); }
int SkillRule38Execute(int side, int arg) { return SkillRuleMaybeChangeTargetStat(side, 5, -1, arg); }
int SkillRule64Execute(int side, int arg) { return SkillRuleMaybeChangeTargetStat(side, 0, -1, arg); }
int SkillRule77Execute(int side, int arg) { return SkillRuleMaybeChangeTargetStat(side, 4, -2, arg); }
int SkillRule78Execute(int side, int arg) {
    return SkillRuleMaybeChangeTargetStat(side, kStatTypeAccuracy, -1, arg);
}

void RegisterStatStageSideEffectRules() {
    const struct {
        std::uint16_t id;
        SkillRuleCheckFn check;
        SkillRuleExecuteFn execute;
    } rules[] = {
        {29, SkillRuleCheckTarget, SkillRule29Execute},        {30, SkillRuleCheckTarget, SkillRule30Execute},
        {31, SkillRuleCheckTarget, SkillRule31Execute},        {32, SkillRuleCheckTarget, SkillRule32Execute},
        {33, SkillRuleCheckTarget, SkillRule33Execute},        {34, SkillRuleCheckTargetForward, SkillRule34Execute},
        {35, SkillRuleCheckTargetForward, SkillRule35Execute}, {36, SkillRuleCheckTargetForward, SkillRule36Execute},
        {37, SkillRuleCheckTargetForward, SkillRule37Execute}, {38, SkillRuleCheckTargetForward, SkillRule38Execute},
        {49, SkillRuleCheckTarget, SkillRule49Execute},        {56, SkillRuleCheckTarget, SkillRule56Execute},
        {62, SkillRuleCheckTarget, SkillRule62Execute},        {63, SkillRuleCheckTarget, SkillRule63Execute},
        {64, SkillRuleCheckTargetForward, SkillRule64Execute}, {65, SkillRuleCheckTarget, SkillRule65Execute},
        {77, SkillRuleCheckTargetForward, SkillRule77Execute}, {78, SkillRuleCheckTargetForward, SkillRule78Execute},
    };
    for (const auto& r : rules) RegisterSkillRule(r.id, r.check, r.execute);
}
