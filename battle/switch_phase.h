// The switch phases (10 and 11): the side's doll is recalled when its command or a skill asked for it,
// a foe's pursuit strikes it first, leaving abilities act, and the replacement is chosen (the command's,
// the player's pick in the doll menu, the opponent AI's or a random draw) before the commands are
// exchanged. The send-out phase that follows puts the replacement on the field. Run by the frame driver.
#pragma once

#include <cstdint>

enum SwitchStep : std::int32_t {
    kSwitchStart = 0,
    kSwitchRecallMessage = 1,
    kSwitchChoose = 2,
    kSwitchRandomDraw = 3,
    kSwitchMenuOpen = 4,
    kSwitchMenuReturn = 5,
    kSwitchRecall = 6,
    kSwitchPursuit = 8,
    kSwitchExchange = 10,
};

struct SwitchPhaseState {
    std::int32_t sub;   // SwitchStep
    std::int32_t step;  // position inside the sub-state
    std::int32_t hold;  // frames a message has been held
    std::uint8_t saved_queue[17];  // the queue's head and next 16 entries while the doll menu is open
};
extern SwitchPhaseState switch_phase;

// position 0: the first side of the speed order, 1 the second. 1 while running, 0 once popped.
int BattlePhaseSwitch(int position);

// The random replacement of a recalled doll: draws one pool value, starts at that value mod 6 and
// takes the first of 7 slots (wrapping) with a doll, HP left and not the active slot -> that slot, or
// 255 when there is none. The draw happens whether or not a slot is then used.
std::uint8_t DrawReplacementSlot(int side);
