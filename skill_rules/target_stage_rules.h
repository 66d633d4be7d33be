// Status skills that lower the target's stat stages: one stat by one or two stages, and the self-faint
// skill that lowers 集弾 and 散弾 by two. Registered by RegisterTargetStatStageRules
// (skill_rule_families.h).
#pragma once

int SkillRule12Check(int side);
int SkillRule13Check(int side);
int SkillRule14Check(int side);
int SkillRule15Check(int side);
int SkillRule16Check(int side);
int SkillRule44Check(int side);
int SkillRule45Check(int side);
int SkillRule46Check(int side);
int SkillRule47Check(int side);
int SkillRule48Check(int side);
int SkillRule12Execute(int side, int arg);
int SkillRule13Execute(int side, int arg);
int SkillRule14Execute(int side, int arg);
int SkillRule15Execute(int side, int arg);
int SkillRule16Execute(int side, int arg);
int SkillRule44Execute(int side, int arg);
int SkillRule45Execute(int side, int arg);
int SkillRule46Execute(int side, int arg);
int SkillRule47Execute(int side, int arg);
int SkillRule48Execute(int side, int arg);

// The user faints itself (the skill-use phase's part) and the target's 集弾 and 散弾 fall by two; the
// target must be reachable and neither doll may hold ability 296.
int SkillRule89Check(int side);
int SkillRule89Execute(int side, int arg);
