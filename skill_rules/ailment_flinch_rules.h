// Rules of ids 101-226 that give the target an ailment, make it flinch or knock a doll off balance, and
// the one that passes the user's ailments to the target. Registered by RegisterAilmentFlinchRules
// (skill_rule_families.h).
#pragma once

#include <cstdint>

int SkillRule101Check(int side);  // 衰弱
int SkillRule102Check(int side);  // 火傷 with 暗闇
int SkillRule103Check(int side);  // 恐怖 and confusion
int SkillRule104Check(int side);  // 麻痺 and confusion
int SkillRule101Execute(int side, int arg);
int SkillRule102Execute(int side, int arg);
int SkillRule103Execute(int side, int arg);
int SkillRule104Execute(int side, int arg);
// Flinch with the skill's chance (ids 105 and 106); 106 works only right after the user entered.
int SkillRule105Execute(int side, int arg);
int SkillRule106Check(int side);
// Recoil, then 恐怖 with the skill's chance.
int SkillRule108Execute(int side, int arg);
// The user goes off balance; the target goes off balance with the skill's chance.
int SkillRule127Execute(int side, int arg);
int SkillRule128Execute(int side, int arg);
// 毒 with the skill's chance, only for a user without an accessory (holds its message with its own
// counter, kept in rule147_hold).
int SkillRule147Check(int side);
int SkillRule147Execute(int side, int arg);
extern std::int32_t rule147_hold;
// Clears the weather 凪 or 濃霧, then confuses the target with the skill's chance.
int SkillRule165Execute(int side, int arg);
// The target becomes drowsy.
int SkillRule188Check(int side);
int SkillRule188Execute(int side, int arg);
// The user's ailments pass to the target.
int SkillRule203Check(int side);
int SkillRule203Execute(int side, int arg);
// The target goes off balance.
int SkillRule221Check(int side);
int SkillRule221Execute(int side, int arg);
// The target flinches.
int SkillRule223Check(int side);
int SkillRule223Execute(int side, int arg);
