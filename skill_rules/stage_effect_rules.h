// Rules that work on stat stages and calculated stats as a whole: clear, copy, invert and exchange
// stages, average or swap calculated stats, the thunder charge, the calm-weather raise and the speed
// cost of a hit. Registered by RegisterStatStageEffectRules (skill_rule_families.h).
#pragma once

int SkillRule131Execute(int side, int arg);  // the target's stages back to 0
// 192-195: both dolls must be in play.
int SkillRule192Check(int side);
int SkillRule192Execute(int side, int arg);  // exchange 集弾 and 散弾 stages
int SkillRule193Execute(int side, int arg);  // average calculated 集弾 and 散弾
int SkillRule194Execute(int side, int arg);  // exchange 集防 and 散防 stages
int SkillRule195Execute(int side, int arg);  // average calculated 集防 and 散防
int SkillRule196Execute(int side, int arg);  // every stage of both dolls back to 0
int SkillRule200Execute(int side, int arg);  // 散防 +1 and the thunder charge
// 集弾 or 散弾 can rise.
int SkillRule201Check(int side);
int SkillRule201Execute(int side, int arg);  // 集弾 and 散弾 +1 each, +2 in calm weather
// The user must be in play.
int SkillRule202Check(int side);
int SkillRule202Execute(int side, int arg);  // swap the user's calculated 集弾 and 集防
int SkillRule212Execute(int side, int arg);  // copy the target's stages
int SkillRule218Execute(int side, int arg);  // invert the target's stages
int SkillRule226Execute(int side, int arg);  // user 俊敏 -1 after the hit
