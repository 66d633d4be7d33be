// Forced switches and escapes: skills that blow the target away or make the user leave in the middle
// of the turn. Against a handler the leaving side switches; in a wild battle it flees. Registered by
// RegisterForcedSwitchRules; the skill-use phase runs them through the rule tables.
#pragma once

// The target is blown away (a status skill): a live benched doll must exist outside a wild battle.
int SkillRule57Check(int side);
int SkillRule57Execute(int side, int arg);
// The target is blown away after the hit.
int SkillRule58Execute(int side, int arg);
// The user leaves after the hit.
int SkillRule60Execute(int side, int arg);
// The user leaves and hands its battle state over to its replacement.
int SkillRule61Check(int side);
int SkillRule61Execute(int side, int arg);
// The target's 集弾 and 散弾 fall by one, then the user leaves.
int SkillRule86Check(int side);
int SkillRule86Execute(int side, int arg);
