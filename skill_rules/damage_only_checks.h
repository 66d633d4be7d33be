// The checks of damaging skills whose character lives in the battle engine's power, damage, hit and
// order rules: when such a skill fails outright. Registered by RegisterDamageOnlyCheckRules
// (skill_rule_families.h); every execute here is SkillRuleExecuteNone but 138's.
#pragma once

int SkillRule107Check(int side);  // the target is about to attack
int SkillRule109Check(int side);  // the user lost no HP to its last hit
int SkillRule135Check(int side);  // the user was hit by a focus skill
int SkillRule136Check(int side);  // the user was hit by a spread skill
int SkillRule137Check(int side);  // the user was hit by a damaging skill
int SkillRule140Check(int side);  // the user has less HP than the target
int SkillRule144Check(int side);  // every other skill the user knows was used
// The sure-kill skill's "致命の一撃！" (or the failure), held without a step of its own.
int SkillRule138Execute(int side, int arg);
