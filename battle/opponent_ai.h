// The opponent's choices when the program drives side 1: the command of the turn (handlers by estimated
// damage, wild and event dolls at random) and the party doll a handler sends in. Used by the command
// phase and the switch and end-of-turn phases.
#pragma once

#include <cstdint>

// Writes side 1's command for the turn (nothing in network and replay battles) -> 0.
int ChooseOpponentAction();
// Picks side 1's doll to send in: the one hurt least by the player's current skill, never the last doll
// by that rule; with take_first the first able doll when none is picked -> 0 chosen, -1 none.
int ChooseOpponentSwitch(std::uint8_t take_first);
