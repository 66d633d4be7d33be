// Ailments after a hit (see ailment_after_hit_rules.h): the check only asks that the target be in
// play; the execute tries the ailment with the skill's chance through SkillRuleRecoilAndStatus.
#include "skill_rules/ailment_after_hit_rules.h"

#include "skill_rules/skill_rule_families.h"
#include "skill_rules/skill_rule_helpers.h"
#include "skill_rules/skill_rule_tables.h"

// Each execute forwards side and arg (the skill's chance) to SkillRuleRecoilAndStatus with the
// rule's ailment. The trailing 0 is the form without recoil; 98 and 99 pass 1 there instead.
int SkillRule1Execute(int side, int arg) {
    return SkillRuleRecoilAndStatus(side, kRuleAilmentPoison, arg, 0);
}
int SkillRule2Execute(int side, int arg) {
    return SkillRuleRecoilAndStatus(side, kRuleAilmentBurn, arg, 0);
}
int SkillRule3Execute(int side, int arg) {
    return SkillRuleRecoilAndStatus(side, kRuleAilmentDarkness, arg, 0);
}
int SkillRule4Execute(int side, int arg) {
    return SkillRuleRecoilAndStatus(side, kRuleAilmentFear, arg, 0);
}
int SkillRule5Execute(int side, int arg) {
    return SkillRuleRecoilAndStatus(side, kRuleAilmentParalysis, arg, 0);
}
int SkillRule6Execute(int side, int arg) {
    return SkillRuleRecoilAndStatus(side, kRuleAilmentStop, arg, 0);
}
int SkillRule17Execute(int side, int arg) {
    return SkillRuleRecoilAndStatus(side, kRuleAilmentConfusion, arg, 0);
}
int SkillRule94Execute(int side, int arg) {
    return SkillRuleRecoilAndStatus(side, kRuleAilmentWeakness, arg, 0);
}
int SkillRule95Execute(int side, int arg) {
    return SkillRuleRecoilAndStatus(side, kRuleAilmentBadPoison, arg, 0);
}
// This passes kRuleAilmentNone rather than a fixed ailment, so SkillRuleRecoilAndStatus decides
// which ailment lands.
int SkillRule96Execute(int side, int arg) {
    return SkillRuleRecoilAndStatus(side, kRuleAilmentNone, arg, 0);
}
// Only the last argument, 1, separates this from SkillRule5Execute, just as 99 mirrors
// SkillRule2Execute.
int SkillRule98Execute(int side, int arg) {
    return SkillRuleRecoilAndStatus(side, kRuleAilmentParalysis, arg, 1);
}
int SkillRule99Execute(int side, int arg) {
    return SkillRuleRecoilAndStatus(side, kRuleAilmentBurn, arg, 1);
}

// Every id here pairs the same check, SkillRuleCheckTargetForward, with an execute. Because 93 and
// 100 reuse SkillRule1Execute and SkillRule2Execute, any change to those two functions also
// changes ids 93 and 100. To change only one of them, register a separate execute for it.
void RegisterAilmentAfterHitRules() {
    RegisterSkillRule(1, SkillRuleCheckTargetForward, SkillRule1Execute);
    RegisterSkillRule(2, SkillRuleCheckTargetForward, SkillRule2Execute);
    RegisterSkillRule(3, SkillRuleCheckTargetForward, SkillRule3Execute);
    RegisterSkillRule(4, SkillRuleCheckTargetForward, SkillRule4Execute);
    RegisterSkillRule(5, SkillRuleCheckTargetForward, SkillRule5Execute);
    RegisterSkillRule(6, SkillRuleCheckTargetForward, SkillRule6Execute);
    RegisterSkillRule(17, SkillRuleCheckTargetForward, SkillRule17Execute);
    // Ids 93 and 100 play as 1 and 2; only their critical stage differs, which the hit rules read.
    RegisterSkillRule(93, SkillRuleCheckTargetForward, SkillRule1Execute);
    RegisterSkillRule(94, SkillRuleCheckTargetForward, SkillRule94Execute);
    RegisterSkillRule(95, SkillRuleCheckTargetForward, SkillRule95Execute);
    RegisterSkillRule(96, SkillRuleCheckTargetForward, SkillRule96Execute);
    RegisterSkillRule(98, SkillRuleCheckTargetForward, SkillRule98Execute);
    RegisterSkillRule(99, SkillRuleCheckTargetForward, SkillRule99Execute);
    RegisterSkillRule(100, SkillRuleCheckTargetForward, SkillRule2Execute);
}
