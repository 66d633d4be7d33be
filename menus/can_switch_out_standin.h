// Stand-in of the battle rule that says whether a side's active doll may be recalled; the doll menu's
// send-out check asks it. Until the battle's stages and ailments are in it answers 1 (tests may set
// the answer to see the refusal).
#pragma once

extern int can_switch_out_answer;
int CanSwitchOut(int side);
