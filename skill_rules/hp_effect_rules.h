// Rules that move HP: the draining hit, the rest, the heal that sheds the wind element for the turn,
// and the pain split. Under 朱雀 the user's heals turn into losses. Registered by RegisterHpEffectRules
// (skill_rule_families.h). The lost element is `lost_element` of the battle doll.
#pragma once

#include <cstdint>

constexpr std::uint16_t kAccessoryDrainBoost = 274;  // drains heal 1.3 times as much
constexpr std::uint16_t kAbilityDrainHurts = 303;    // drains from this doll give nothing
constexpr std::uint16_t kAbilityNoRest = 182;

int SkillRule141Execute(int side, int arg);  // half the damage dealt back as HP
// Full HP and three turns of 停止: only for a user that may be healed, not stopped, not under 朱雀.
int SkillRule177Check(int side);
int SkillRule177Execute(int side, int arg);
int SkillRule184Execute(int side, int arg);  // half the maximum HP, and 風 shed for the turn
// Both dolls' HP become their average: the target must be in play and not behind an option.
int SkillRule191Check(int side);
int SkillRule191Execute(int side, int arg);
