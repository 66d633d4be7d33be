// Rules that leave a mark for later: a binding, a drain seed, the fountain, the butterfly dance, a
// power spot, a hold, doom, a death mark, the white-lily dance, the four entry traps, and the spin
// that clears the user's own. The handlers set the mark and announce it; the end of turn, the send-out
// phase and the switch test act on it. Registered by RegisterLingeringMarkRules (skill_rule_families.h).
//
// The marks in the battle doll: binding `bind_skill` / `bind_turns`, seed `drain_seed`, fountain
// `rooted`, butterfly `butterfly`, power spot `power_spot_turns` / `power_spot_second` /
// `power_spot_heal` / `power_spot_heal2`, hold `hold_foe`, doom `doom_turns`, death mark `death_mark`,
// white lily `white_lily`, traps `stealth_trap` / `bind_trap` / `poison_trap_layers` /
// `mine_trap_layers` (the side's fields, kept across a switch).
#pragma once

int SkillRule149Execute(int side, int arg);  // binds a free target for 4 or 5 turns (one draw)
int SkillRule171Execute(int side, int arg);  // clears the user's binding, seed and its side's traps
int SkillRule178Check(int side);             // the user is in play and not rooted
int SkillRule178Execute(int side, int arg);  // fountain
int SkillRule182Check(int side);             // a seedable target (not 自然, not seeded, no option)
int SkillRule182Execute(int side, int arg);  // drain seed
int SkillRule183Check(int side);             // the target is in play and the user holds nobody yet
int SkillRule183Execute(int side, int arg);  // the target may not switch out
int SkillRule187Execute(int side, int arg);  // power spot (checked by the party cure's check)
int SkillRule189Check(int side);             // neither doll has ability 296
int SkillRule189Execute(int side, int arg);  // white-lily dance, silently
int SkillRule198Check(int side);             // the user is in play, not both dolls doomed yet
int SkillRule198Execute(int side, int arg);  // doom in 4 turns for both
int SkillRule206Check(int side);             // the target is in play and unmarked
int SkillRule206Execute(int side, int arg);  // death mark for half the user's maximum HP
int SkillRule214Check(int side);             // no stealth trap on the target's side
int SkillRule214Execute(int side, int arg);
int SkillRule215Check(int side);  // no bind trap on the target's side
int SkillRule215Execute(int side, int arg);
int SkillRule216Check(int side);  // at most 1 poison layer on the target's side
int SkillRule216Execute(int side, int arg);
int SkillRule217Check(int side);  // at most 2 mine layers on the target's side
int SkillRule217Execute(int side, int arg);
int SkillRule222Check(int side);             // the user is in play without a butterfly dance
int SkillRule222Execute(int side, int arg);  // butterfly dance
