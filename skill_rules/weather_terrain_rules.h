// Rules that set the field's weather or terrain, or clear it after a hit: the change routine of the
// field flashes the screen and announces the new state. Registered by RegisterWeatherTerrainRules
// (skill_rule_families.h).
#pragma once

// The setters work unless the same weather (terrain) is up with turns left.
int SkillRule152Check(int side);  // 凪
int SkillRule153Check(int side);  // 極光
int SkillRule154Check(int side);  // 濃霧
int SkillRule155Check(int side);  // 黄砂
int SkillRule156Check(int side);  // 青龍
int SkillRule157Check(int side);  // 朱雀
int SkillRule158Check(int side);  // 白虎
int SkillRule159Check(int side);  // 玄武
int SkillRule152Execute(int side, int arg);
int SkillRule153Execute(int side, int arg);
int SkillRule154Execute(int side, int arg);
int SkillRule155Execute(int side, int arg);
int SkillRule156Execute(int side, int arg);
int SkillRule157Execute(int side, int arg);
int SkillRule158Execute(int side, int arg);
int SkillRule159Execute(int side, int arg);
// After the hit: the weather (163) or the terrain (164) returns to none; nothing shows when none is up.
int SkillRule163Execute(int side, int arg);
int SkillRule164Execute(int side, int arg);
