// Damaging skills whose hit changes stat stages besides: with the skill's chance the user's stats rise
// or the target's fall, or the user pays for a strong hit with its own stages. Nothing is shown for a
// stage that cannot move. Registered by RegisterStatStageSideEffectRules (skill_rule_families.h).
#pragma once

// `arg` is the skill's chance in percent (49, 56 and 62 have none).
int SkillRule29Execute(int side, int arg);  // user 集弾 +1
int SkillRule30Execute(int side, int arg);  // user 集防 +1
int SkillRule31Execute(int side, int arg);  // user 散弾 +1
int SkillRule32Execute(int side, int arg);  // user 散防 +1
int SkillRule33Execute(int side, int arg);  // user 俊敏 +1
int SkillRule34Execute(int side, int arg);  // target 集弾 -1
int SkillRule35Execute(int side, int arg);  // target 集防 -1
int SkillRule36Execute(int side, int arg);  // target 散弾 -1
int SkillRule37Execute(int side, int arg);  // target 散防 -1
int SkillRule38Execute(int side, int arg);  // target 俊敏 -1
int SkillRule49Execute(int side, int arg);  // user 集防 -1 and 散防 -1
int SkillRule56Execute(int side, int arg);  // user 散弾 -2
int SkillRule62Execute(int side, int arg);  // user 集弾 -1 and 集防 -1
int SkillRule63Execute(int side, int arg);  // user 集弾, 集防, 散弾, 散防, 俊敏 +1 each
int SkillRule64Execute(int side, int arg);  // target: a random one of 1-5 -1
int SkillRule65Execute(int side, int arg);  // user: a random one of 1-5 +1
int SkillRule77Execute(int side, int arg);  // target 散防 -2
int SkillRule78Execute(int side, int arg);  // target 命中 -1
