// Status skills that change the user's own stat stages: one stat up by one to three stages, several at
// once, some up and some down, a random stat, and 集弾 to the top for half the HP. Registered by
// RegisterSelfStatStageRules (skill_rule_families.h).
#pragma once

// The checks: at least one of the skill's changes can move the user's stage a step (87: and the user
// has more than half its HP).
int SkillRule7Check(int side);
int SkillRule8Check(int side);
int SkillRule9Check(int side);
int SkillRule10Check(int side);
int SkillRule11Check(int side);
int SkillRule66Check(int side);
int SkillRule67Check(int side);
int SkillRule68Check(int side);
int SkillRule70Check(int side);
int SkillRule71Check(int side);
int SkillRule72Check(int side);
int SkillRule73Check(int side);
int SkillRule74Check(int side);
int SkillRule79Check(int side);
int SkillRule81Check(int side);
int SkillRule82Check(int side);
int SkillRule83Check(int side);
int SkillRule84Check(int side);
int SkillRule85Check(int side);
int SkillRule87Check(int side);

// The executes: every change through ChangeStatStage, which tells the stage or its limit.
int SkillRule7Execute(int side, int arg);
int SkillRule8Execute(int side, int arg);
int SkillRule9Execute(int side, int arg);
int SkillRule10Execute(int side, int arg);
int SkillRule11Execute(int side, int arg);
int SkillRule39Execute(int side, int arg);
int SkillRule40Execute(int side, int arg);
int SkillRule41Execute(int side, int arg);
int SkillRule42Execute(int side, int arg);
int SkillRule43Execute(int side, int arg);
int SkillRule66Execute(int side, int arg);
int SkillRule67Execute(int side, int arg);
int SkillRule68Execute(int side, int arg);
int SkillRule69Execute(int side, int arg);
int SkillRule70Execute(int side, int arg);
int SkillRule71Execute(int side, int arg);
int SkillRule72Execute(int side, int arg);
int SkillRule73Execute(int side, int arg);
int SkillRule74Execute(int side, int arg);
int SkillRule75Execute(int side, int arg);
int SkillRule76Execute(int side, int arg);
int SkillRule79Execute(int side, int arg);
int SkillRule80Execute(int side, int arg);  // also marks the user for the sure hit of rule 105
int SkillRule81Execute(int side, int arg);
int SkillRule82Execute(int side, int arg);
int SkillRule83Execute(int side, int arg);
int SkillRule84Execute(int side, int arg);  // a random stat of 1-5, 7, 8 (drawn) +2
int SkillRule85Execute(int side, int arg);  // a random stat of 1-5 (drawn) +1
int SkillRule87Execute(int side, int arg);  // half the maximum HP for 集弾 +6
