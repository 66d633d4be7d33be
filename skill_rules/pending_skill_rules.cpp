// The rule families not built yet: their ids play as plain damage (the target must be in play, the
// execute only reports a failed check). Each family, once built, deletes its line of ids and its empty
// register function here and registers its own handlers from its own file.
#include <cstdint>

#include "skill_rules/skill_rule_families.h"
#include "skill_rules/skill_rule_helpers.h"
#include "skill_rules/skill_rule_tables.h"

namespace {

// One group per family; keep the blank lines between them so the families' edits never touch.
// clang-format off
constexpr std::uint16_t kPendingSkillRuleIds[] = {
    // self stat-stage skills
    7, 8, 9, 10, 11, 39, 40, 41, 42, 43, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 79, 80, 81, 82, 83, 84, 85, 87,

    // target stat-stage skills
    12, 13, 14, 15, 16, 44, 45, 46, 47, 48, 89,

    // stat-stage side effects of hits
    29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 49, 56, 62, 63, 64, 65, 77, 78,

    // stat-stage effects
    131, 192, 193, 194, 195, 196, 200, 201, 202, 212, 218, 226,

};
// clang-format on

}  // namespace

void RegisterPendingSkillRules() {
    for (std::uint16_t id : kPendingSkillRuleIds)
        RegisterSkillRule(id, SkillRuleCheckTarget, SkillRuleExecuteNone);
}

// Families whose handlers are not built yet.
void RegisterSelfStatStageRules() {}

void RegisterTargetStatStageRules() {}

void RegisterStatStageSideEffectRules() {}

void RegisterStatStageEffectRules() {}
