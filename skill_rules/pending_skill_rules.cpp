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
    // weather and terrain setters
    152, 153, 154, 155, 156, 157, 158, 159, 163, 164,

    // guards and protections
    142, 162, 167, 168, 175, 176, 179, 180, 181,

    // lingering marks, traps and doom
    149, 171, 178, 182, 183, 187, 189, 198, 206, 214, 215, 216, 217, 222,

    // HP effects
    141, 177, 184, 191,
};
// clang-format on

}  // namespace

void RegisterPendingSkillRules() {
    for (std::uint16_t id : kPendingSkillRuleIds)
        RegisterSkillRule(id, SkillRuleCheckTarget, SkillRuleExecuteNone);
}

// Families whose handlers are not built yet.
void RegisterWeatherTerrainRules() {}

void RegisterGuardRules() {}

void RegisterLingeringMarkRules() {}

void RegisterHpEffectRules() {}

