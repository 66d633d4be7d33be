// Rules of status skills that look after the user's own side: the half-HP heal (which 朱雀 turns into
// a loss), the barrier option, the two field screens and the party cure. Registered by
// RegisterHealingAndScreenRules (skill_rule_families.h). The heal check and the party-cure check are
// also the checks of later HP-effect and stat-stage rules.
#pragma once

#include <cstdint>

constexpr std::uint16_t kAccessoryLongScreens = 292;  // screens last 8 turns instead of 5
constexpr std::uint16_t kAbilityOwnAccessoryOff = 245;
constexpr std::uint8_t kTerrainSuzaku = 2;            // 朱雀: heals take HP instead

// Whether the terrain that turns heals into harm (朱雀) is up.
bool UnderSuzaku();

// The heal works under 朱雀, or while the user may be healed (in play, not full, not 衰弱).
int SkillRule54Check(int side);
int SkillRule54Execute(int side, int arg);
// A barrier option for a quarter of the maximum HP, while the user has more than that and no option.
int SkillRule59Check(int side);
int SkillRule59Execute(int side, int arg);
// Field protect (focus skills halved) and field barrier (spread skills halved) of the user's side.
int SkillRule90Check(int side);
int SkillRule90Execute(int side, int arg);
int SkillRule91Check(int side);
int SkillRule91Execute(int side, int arg);
// Every party doll of the user's side loses its ailments; the check always works.
int SkillRule92Check(int side);
int SkillRule92Execute(int side, int arg);
