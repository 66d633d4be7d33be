// Checks of damage-only skills (see damage_only_checks.h). Skill ids read from a doll (current skill,
// last skill received, skill slots) may come raw from a replay: they are read through GetSkillRecord,
// which reads any id past the table as skill 0.
#include "skill_rules/damage_only_checks.h"

#include <cstdint>

#include "battle/battle_records.h"
#include "data/data_tables.h"
#include "skill_rules/damage_side_rules.h"
#include "skill_rules/skill_rule_families.h"
#include "skill_rules/skill_rule_helpers.h"
#include "skill_rules/skill_rule_tables.h"

namespace {

constexpr std::uint8_t kCategoryFocus = 0;
constexpr std::uint8_t kCategorySpread = 1;
constexpr std::uint8_t kCategoryStatus = 2;
constexpr std::uint16_t kLastResortRule = 144;

bool TargetInPlay(int side) {
    return IsDollInPlay(SkillRuleTarget(side)) != 0;
}

// Ids 135-137: the user lost HP to its last hit, dealt by a skill whose category passes `matches`.
int CheckCounterHit(int side, bool (*matches)(std::uint8_t category)) {
    const BattleDoll& user = SkillRuleUser(side);
    const bool works = TargetInPlay(side) && user.hp_lost > 0 &&
                       matches(GetSkillRecord(user.last_skill_received).category);
    return EndSkillRuleCheck(works ? 1 : 0);
}

}  // namespace

int SkillRule107Check(int side) {
    const BattleDoll& target = SkillRuleTarget(side);
    const bool works = TargetInPlay(side) && target.acted == 0 &&
                       GetSkillRecord(target.current_skill).category != kCategoryStatus;
    return EndSkillRuleCheck(works ? 1 : 0);
}

int SkillRule109Check(int side) {
    return EndSkillRuleCheck(TargetInPlay(side) && SkillRuleUser(side).hp_lost <= 0 ? 1 : 0);
}

int SkillRule135Check(int side) {
    return CheckCounterHit(side, [](std::uint8_t c) { return c == kCategoryFocus; });
}
int SkillRule136Check(int side) {
    return CheckCounterHit(side, [](std::uint8_t c) { return c == kCategorySpread; });
}
int SkillRule137Check(int side) {
    return CheckCounterHit(side, [](std::uint8_t c) { return c != kCategoryStatus; });
}

int SkillRule140Check(int side) {
    const bool works = TargetInPlay(side) && GetBattleDollParty(SkillRuleUser(side))->hp <
                                                 GetBattleDollParty(SkillRuleTarget(side))->hp;
    return EndSkillRuleCheck(works ? 1 : 0);
}

int SkillRule144Check(int side) {
    if (!TargetInPlay(side)) return EndSkillRuleCheck(0);
    const BattleDoll& user = SkillRuleUser(side);
    bool counted = false;
    for (int k = 0; k < 4; ++k) {
        if (user.skills[k] == 0) continue;
        if (GetSkillRecord(user.skills[k]).rule_effect_id == kLastResortRule) continue;
        if (user.slot_used[k] == 0) return EndSkillRuleCheck(0);
        counted = true;
    }
    return EndSkillRuleCheck(counted ? 1 : 0);
}

int SkillRule138Execute(int, int) {
    SkillRuleState& s = skill_rule_state;
    if (s.worked == 1) return ShowSkillMessage("致命の一撃！", &s.frame);
    return ShowSkillFailure(&s.frame);
}

void RegisterDamageOnlyCheckRules() {
    // The power, damage, hit and order rules of these ids live in the battle engine.
    for (int id : {110, 111, 112, 113, 114, 115, 116, 117, 118, 119, 120, 121, 122, 123, 124, 125, 126, 129, 130,
                   132, 133, 139, 148, 160, 161, 170})
        RegisterSkillRule(id, SkillRuleCheckTarget, SkillRuleExecuteNone);
    RegisterSkillRule(107, SkillRule107Check, SkillRuleExecuteNone);
    RegisterSkillRule(109, SkillRule109Check, SkillRuleExecuteNone);
    RegisterSkillRule(134, SkillRule88Check, SkillRuleExecuteNone);
    RegisterSkillRule(135, SkillRule135Check, SkillRuleExecuteNone);
    RegisterSkillRule(136, SkillRule136Check, SkillRuleExecuteNone);
    RegisterSkillRule(137, SkillRule137Check, SkillRuleExecuteNone);
    RegisterSkillRule(138, SkillRule88Check, SkillRule138Execute);
    RegisterSkillRule(140, SkillRule140Check, SkillRuleExecuteNone);
    RegisterSkillRule(144, SkillRule144Check, SkillRuleExecuteNone);
}
