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
    // damage side effects
    0, 18, 19, 50, 51, 52, 53, 55, 88, 97,

    // self stat-stage skills
    7, 8, 9, 10, 11, 39, 40, 41, 42, 43, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 79, 80, 81, 82, 83, 84, 85, 87,

    // target stat-stage skills
    12, 13, 14, 15, 16, 44, 45, 46, 47, 48, 89,

    // stat-stage side effects of hits
    29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 49, 56, 62, 63, 64, 65, 77, 78,

    // healing, barrier option and screens
    54, 59, 90, 91, 92,

    // rule checks of damage-only skills
    107, 109, 110, 111, 112, 113, 114, 115, 116, 117, 118, 119, 120, 121, 122, 123, 124, 125, 126, 129, 130, 132, 133, 134, 135, 136, 137, 138, 139, 140, 144, 148, 160, 161, 170,

    // stat-stage effects
    131, 192, 193, 194, 195, 196, 200, 201, 202, 212, 218, 226,

    // weather and terrain setters
    152, 153, 154, 155, 156, 157, 158, 159, 163, 164,

    // guards and protections
    142, 162, 167, 168, 175, 176, 179, 180, 181,

    // lingering marks, traps and doom
    149, 171, 178, 182, 183, 187, 189, 198, 206, 214, 215, 216, 217, 222,

    // HP effects
    141, 177, 184, 191,

    // two-turn, rampage and multi-hit effects
    145, 150, 166, 169, 224,
};
// clang-format on

}  // namespace

void RegisterPendingSkillRules() {
    for (std::uint16_t id : kPendingSkillRuleIds)
        RegisterSkillRule(id, SkillRuleCheckTarget, SkillRuleExecuteNone);
}

// Families whose handlers are not built yet.
void RegisterDamageSideEffectRules() {}

void RegisterSelfStatStageRules() {}

void RegisterTargetStatStageRules() {}

void RegisterStatStageSideEffectRules() {}

void RegisterHealingAndScreenRules() {}

void RegisterDamageOnlyCheckRules() {}

void RegisterStatStageEffectRules() {}

void RegisterWeatherTerrainRules() {}

void RegisterGuardRules() {}

void RegisterLingeringMarkRules() {}

void RegisterHpEffectRules() {}

void RegisterMultiTurnRules() {}
