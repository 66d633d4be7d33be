// Stand-in of CanSwitchOut (see can_switch_out_standin.h): every active doll may be recalled.
#include "menus/can_switch_out_standin.h"

int can_switch_out_answer = 1;

int CanSwitchOut(int) { return can_switch_out_answer; }
