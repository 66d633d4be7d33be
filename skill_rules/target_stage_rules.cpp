// Target stat-stage skills (see target_stage_rules.h). Ids 12-16 and 44-48 hand their stat to the
// shared lowering helpers, which leave a refusal to ChangeStatStage rather than the failure message.
#include "skill_rules/target_stage_rules.h"

#include "battle/battle_records.h"
#include "battle/stat_stages.h"
#include "skill_rules/damage_side_rules.h"
#include "skill_rules/skill_rule_families.h"
#include "skill_rules/skill_rule_helpers.h"
#include "skill_rules/skill_rule_tables.h"
#include "skill_rules/stage_change_steps.h"

namespace {

// Sub-states of rule 89's execute: it starts at 0, goes to 3 to show the failure, and ends at 10,
// while 1 and 2 are the two stage-change steps.
constexpr std::int32_t kSelfFaintStart = 0;
constexpr std::int32_t kSelfFaintFailed = 3;
constexpr std::int32_t kSelfFaintDone = 10;

// Rule 89's two changes, run in order on the target: stat 1 by -2, then stat 3 by -2, each with
// the kArrowOnce setting.
constexpr StageStep kSelfFaintLowering[] = {{1, -2, kArrowOnce}, {3, -2, kArrowOnce}};

}  // namespace

// Each check and execute passes a stat number (1 to 5) and an amount to the shared target helpers:
// ids 12-16 lower by one stage and 44-48 by two, so 46 lowers stat 3 by two; the execute ignores
// `arg`.
int SkillRule12Check(int side) { return SkillRuleCheckTargetStat(side, 1, -1); }
int SkillRule13Check(int side) { return SkillRuleCheckTargetStat(side, 2, -1); }
int SkillRule14Check(int side) { return SkillRuleCheckTargetStat(side, 3, -1); }
int SkillRule15Check(int side) { return SkillRuleCheckTargetStat(side, 4, -1); }
int SkillRule16Check(int side) { return SkillRuleCheckTargetStat(side, 5, -1); }
int SkillRule44Check(int side) { return SkillRuleCheckTargetStat(side, 1, -2); }
int SkillRule45Check(int side) { return SkillRuleCheckTargetStat(side, 2, -2); }
int SkillRule46Check(int side) { return SkillRuleCheckTargetStat(side, 3, -2); }
int SkillRule47Check(int side) { return SkillRuleCheckTargetStat(side, 4, -2); }
int SkillRule48Check(int side) { return SkillRuleCheckTargetStat(side, 5, -2); }
int SkillRule12Execute(int side, int) { return SkillRuleChangeTargetStat(side, 1, -1); }
int SkillRule13Execute(int side, int) { return SkillRuleChangeTargetStat(side, 2, -1); }
int SkillRule14Execute(int side, int) { return SkillRuleChangeTargetStat(side, 3, -1); }
int SkillRule15Execute(int side, int) { return SkillRuleChangeTargetStat(side, 4, -1); }
int SkillRule16Execute(int side, int) { return SkillRuleChangeTargetStat(side, 5, -1); }
int SkillRule44Execute(int side, int) { return SkillRuleChangeTargetStat(side, 1, -2); }
int SkillRule45Execute(int side, int) { return SkillRuleChangeTargetStat(side, 2, -2); }
int SkillRule46Execute(int side, int) { return SkillRuleChangeTargetStat(side, 3, -2); }
int SkillRule47Execute(int side, int) { return SkillRuleChangeTargetStat(side, 4, -2); }
int SkillRule48Execute(int side, int) { return SkillRuleChangeTargetStat(side, 5, -2); }

int SkillRule89Check(int side) {
    // The skill works only when the barrier option does not block it, the target is in play, and
    // neither the target nor the user holds kAbilityNoSelfFaint; EndSkillRuleCheck gets 1 or 0
    // from this.
    const bool works = !BarrierOptionBlocks(side) && IsDollInPlay(SkillRuleTarget(side)) &&
                       SkillRuleTarget(side).ability != kAbilityNoSelfFaint &&
                       SkillRuleUser(side).ability != kAbilityNoSelfFaint;
    return EndSkillRuleCheck(works ? 1 : 0);
}

int SkillRule89Execute(int side, int) {
    SkillRuleState& s = skill_rule_state;
    // Runs once a frame: it returns 1 while more frames are needed and 0 once the rule is
    // finished.
    switch (s.sub_state) {
    case kSelfFaintStart:
        s.frame = 0;
        // The target's status slots are compacted before any outcome is chosen, so this also
        // happens when the skill failed.
        CompactStatusSlots(SkillRuleTarget(side));
        if (s.worked == 0) {
            s.sub_state = kSelfFaintFailed;
            return 1;
        }
        // A target no longer in play ends the rule at once, with no stage change and no message.
        if (!IsDollInPlay(SkillRuleTarget(side))) {
            s.sub_state = kSelfFaintDone;
            return 0;
        }
        // The animation flag and the stage-change record are cleared before the first step, which
        // runs in this same frame through the fallthrough.
        s.stat_anim_played = 0;
        ResetStatStageChange();
        s.sub_state = 1;
        [[fallthrough]];
    case 1:
    case 2:
        // After the second change the handler runs one frame more before it ends.
        RunStageChangeSteps(kSelfFaintLowering, 2, SkillRuleTargetSide(side), 1, 0);
        return 1;
    // The failure message runs over several frames; the helper is given kSelfFaintDone as the
    // state to move to afterwards.
    case kSelfFaintFailed: return RunSkillRuleFailureStep(kSelfFaintDone);
    case kSelfFaintDone: return 0;
    default: return 1;
    }
}

void RegisterTargetStatStageRules() {
    const struct {
        std::uint16_t id;
        SkillRuleCheckFn check;
        SkillRuleExecuteFn execute;
    } rules[] = {
        {12, SkillRule12Check, SkillRule12Execute}, {13, SkillRule13Check, SkillRule13Execute},
        {14, SkillRule14Check, SkillRule14Execute}, {15, SkillRule15Check, SkillRule15Execute},
        {16, SkillRule16Check, SkillRule16Execute}, {44, SkillRule44Check, SkillRule44Execute},
        {45, SkillRule45Check, SkillRule45Execute}, {46, SkillRule46Check, SkillRule46Execute},
        {47, SkillRule47Check, SkillRule47Execute}, {48, SkillRule48Check, SkillRule48Execute},
        {89, SkillRule89Check, SkillRule89Execute},
    };
    // Registers the eleven rules in table order.
    for (const auto& r : rules) RegisterSkillRule(r.id, r.check, r.execute);
}
