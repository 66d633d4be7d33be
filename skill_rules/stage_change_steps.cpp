// Lists of stat-stage changes (see stage_change_steps.h).
#include "skill_rules/stage_change_steps.h"

#include "battle/stat_stages.h"
#include "skill_rules/skill_rule_tables.h"

namespace {
constexpr std::int32_t kStepsDone = 10;
}  // namespace

// sub_state k runs change k - 1, so step 0 or 10 lands on the done exit. A kArrowOnce change
// animates only while stat_anim_played is 0, and it passes that flag for ChangeStatStage to set.
// For example, with count 2, step 1 finishing moves to 2 and returns 1, and step 2 finishing goes
// to 10 and returns 0.
int RunStageChangeSteps(const StageStep* changes, int count, int doll_side, int show, int self) {
    SkillRuleState& s = skill_rule_state;
    const int index = s.sub_state - 1;
    if (index < 0 || index >= count) {
        s.sub_state = kStepsDone;
        return 0;
    }
    const StageStep& c = changes[index];
    const bool once = c.arrow == kArrowOnce;
    const int animate = once ? (s.stat_anim_played == 0 ? 1 : 0) : 1;
    if (ChangeStatStage(c.stat, doll_side, c.delta, show, animate, self, once ? &s.stat_anim_played : nullptr))
        return 1;
    ResetStatStageChange();
    if (++s.sub_state > count) {
        s.sub_state = kStepsDone;
        return 0;
    }
    return 1;
}

// Stops at capacity when a full list has no 0 marker.
int CountStageSteps(const StageStep* changes, int capacity) {
    int n = 0;
    while (n < capacity && changes[n].stat != 0) ++n;
    return n;
}
