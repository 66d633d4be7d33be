// Rules of damaging skills that may leave an ailment on the target after the hit, two of them with
// recoil for the user. Registered by RegisterAilmentAfterHitRules (skill_rule_families.h).
#pragma once

int SkillRule1Execute(int side, int arg);   // 毒 (ids 1 and 93)
int SkillRule2Execute(int side, int arg);   // 火傷 (ids 2 and 100)
int SkillRule3Execute(int side, int arg);   // 暗闇
int SkillRule4Execute(int side, int arg);   // 恐怖
int SkillRule5Execute(int side, int arg);   // 麻痺
int SkillRule6Execute(int side, int arg);   // 停止
int SkillRule17Execute(int side, int arg);  // 混乱
int SkillRule94Execute(int side, int arg);  // 衰弱
int SkillRule95Execute(int side, int arg);  // 猛毒
int SkillRule96Execute(int side, int arg);  // one of 麻痺, 暗闇, 恐怖 at random
int SkillRule98Execute(int side, int arg);  // 麻痺 after recoil
int SkillRule99Execute(int side, int arg);  // 火傷 after recoil
