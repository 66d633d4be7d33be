// Rules of status skills whose whole purpose is one ailment on the target: the check asks whether it
// can take hold, the execute gives it. Registered by RegisterAilmentSkillRules (skill_rule_families.h).
#pragma once

int SkillRule20Check(int side);  // 毒
int SkillRule21Check(int side);  // 火傷
int SkillRule22Check(int side);  // 暗闇
int SkillRule23Check(int side);  // 恐怖
int SkillRule24Check(int side);  // 麻痺
int SkillRule25Check(int side);  // 停止
int SkillRule26Check(int side);  // 混乱
int SkillRule27Check(int side);  // 猛毒
int SkillRule28Check(int side);  // 大火傷
int SkillRule20Execute(int side, int arg);
int SkillRule21Execute(int side, int arg);
int SkillRule22Execute(int side, int arg);
int SkillRule23Execute(int side, int arg);
int SkillRule24Execute(int side, int arg);
int SkillRule25Execute(int side, int arg);
int SkillRule26Execute(int side, int arg);
int SkillRule27Execute(int side, int arg);
int SkillRule28Execute(int side, int arg);
