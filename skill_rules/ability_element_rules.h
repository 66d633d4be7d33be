// Ability and element changes: skills that exchange, copy or give abilities (shown with the ability
// banners, after which a newly gained entry ability acts at once), give the target ability 182, change
// the user's or the target's elements, or electrify the target. Registered by
// RegisterAbilityElementChangeRules.
#pragma once

#include <cstdint>

// The two dolls exchange abilities.
int SkillRule190Check(int side);
int SkillRule190Execute(int side, int arg);
// The user takes the target's ability.
int SkillRule199Check(int side);
int SkillRule199Execute(int side, int arg);
// The target takes the user's ability.
int SkillRule211Check(int side);
int SkillRule211Execute(int side, int arg);
// The target's ability becomes 182.
int SkillRule210Check(int side);
int SkillRule210Execute(int side, int arg);
// The user takes the element of its slot-0 skill alone.
int SkillRule204Check(int side);
int SkillRule204Execute(int side, int arg);
// The user takes the target's elements.
int SkillRule205Check(int side);
int SkillRule205Execute(int side, int arg);
// The target becomes a water doll.
int SkillRule220Check(int side);
int SkillRule220Execute(int side, int arg);
// The target is electrified: its next damaging skill turns to thunder.
int SkillRule209Check(int side);
int SkillRule209Execute(int side, int arg);

// The ability 190 remembers while the two abilities change hands.
extern std::uint16_t rule190_ability;
