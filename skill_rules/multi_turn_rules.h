// Rules that spread one skill over several uses: three two-turn skills that charge on the first use
// (a glow, a gathering of light, a vanishing into darkness) and strike on the second, the rampage, and
// the double hit. Registered by RegisterMultiTurnRules (skill_rule_families.h).
#pragma once

int SkillRule145Check(int side);  // charge kind 1: glow, then 集防 +1
int SkillRule145Execute(int side, int arg);
int SkillRule166Check(int side);  // charge kind 2: gathers light; under 極光 strikes at once
int SkillRule166Execute(int side, int arg);
int SkillRule169Check(int side);  // charge kind 3: darkens and vanishes until it strikes
int SkillRule169Execute(int side, int arg);
int SkillRule150Execute(int side, int arg);  // rampage for one or two more uses, then confusion
int SkillRule224Execute(int side, int arg);  // two hits
