// Ailment skills (see ailment_skill_rules.h): SkillRuleCheckTargetStatus and
// SkillRuleInflictTargetStatus with no second ailment; the skill's chance is not used.
#include "skill_rules/ailment_skill_rules.h"

#include "skill_rules/skill_rule_families.h"
#include "skill_rules/skill_rule_helpers.h"
#include "skill_rules/skill_rule_tables.h"

// Each check passes its id's ailment to SkillRuleCheckTargetStatus and returns that result
// unchanged, so that call decides whether the skill works and what lands in the rule state. Ids 20
// to 28 map in order to poison, burn, darkness, fear, paralysis, stop, confusion, bad poison and
// bad burn.
int SkillRule20Check(int side) {
    return SkillRuleCheckTargetStatus(side, kRuleAilmentPoison, 0);
}
int SkillRule21Check(int side) {
    return SkillRuleCheckTargetStatus(side, kRuleAilmentBurn, 0);
}
int SkillRule22Check(int side) {
    return SkillRuleCheckTargetStatus(side, kRuleAilmentDarkness, 0);
}
int SkillRule23Check(int side) {
    return SkillRuleCheckTargetStatus(side, kRuleAilmentFear, 0);
}
int SkillRule24Check(int side) {
    return SkillRuleCheckTargetStatus(side, kRuleAilmentParalysis, 0);
}
int SkillRule25Check(int side) {
    return SkillRuleCheckTargetStatus(side, kRuleAilmentStop, 0);
}
int SkillRule26Check(int side) {
    return SkillRuleCheckTargetStatus(side, kRuleAilmentConfusion, 0);
}
int SkillRule27Check(int side) {
    return SkillRuleCheckTargetStatus(side, kRuleAilmentBadPoison, 0);
}
int SkillRule28Check(int side) {
    return SkillRuleCheckTargetStatus(side, kRuleAilmentBadBurn, 0);
}

// The second parameter is unnamed, so the value the skill-use phase passes has no effect here.
// Each execute gives the same ailment its check tested and returns whatever
// SkillRuleInflictTargetStatus returns.
int SkillRule20Execute(int side, int) {
    return SkillRuleInflictTargetStatus(side, kRuleAilmentPoison, 0);
}
int SkillRule21Execute(int side, int) {
    return SkillRuleInflictTargetStatus(side, kRuleAilmentBurn, 0);
}
int SkillRule22Execute(int side, int) {
    return SkillRuleInflictTargetStatus(side, kRuleAilmentDarkness, 0);
}
int SkillRule23Execute(int side, int) {
    return SkillRuleInflictTargetStatus(side, kRuleAilmentFear, 0);
}
int SkillRule24Execute(int side, int) {
    return SkillRuleInflictTargetStatus(side, kRuleAilmentParalysis, 0);
}
int SkillRule25Execute(int side, int) {
    return SkillRuleInflictTargetStatus(side, kRuleAilmentStop, 0);
}
int SkillRule26Execute(int side, int) {
    return SkillRuleInflictTargetStatus(side, kRuleAilmentConfusion, 0);
}
int SkillRule27Execute(int side, int) {
    return SkillRuleInflictTargetStatus(side, kRuleAilmentBadPoison, 0);
}
int SkillRule28Execute(int side, int) {
    return SkillRuleInflictTargetStatus(side, kRuleAilmentBadBurn, 0);
}

// There is one RegisterSkillRule call per id, nine in all. Each id pairs the check and execute of
// the same ailment, so pairing one id's check with another id's execute would let a skill test one
// ailment and give another.
void RegisterAilmentSkillRules() {
    RegisterSkillRule(20, SkillRule20Check, SkillRule20Execute);
    RegisterSkillRule(21, SkillRule21Check, SkillRule21Execute);
    RegisterSkillRule(22, SkillRule22Check, SkillRule22Execute);
    RegisterSkillRule(23, SkillRule23Check, SkillRule23Execute);
    RegisterSkillRule(24, SkillRule24Check, SkillRule24Execute);
    RegisterSkillRule(25, SkillRule25Check, SkillRule25Execute);
    RegisterSkillRule(26, SkillRule26Check, SkillRule26Execute);
    RegisterSkillRule(27, SkillRule27Check, SkillRule27Execute);
    RegisterSkillRule(28, SkillRule28Check, SkillRule28Execute);
}
