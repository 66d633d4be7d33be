// The command phase: the player's four-entry menu (skills, switch, item, escape or surrender), the
// skill menu and its refusals, the network time limit, the opponent's choice, the exchange, and the
// queueing of the turn's phases in order. Phase 6 of the frame driver.
#pragma once

#include <cstdint>

// Phase 6, once a frame; sub-states above 100 do nothing.
int BattlePhaseCommand();

// Module state of the phase (the turn start zeroes the sub-state).
extern std::int32_t command_state;
extern std::int32_t command_frame;
extern std::int32_t surrender_cursor;
extern std::int32_t remembered_skill_cursor;
extern std::uint8_t remembered_skill_owner;  // the party slot the cursor belongs to
extern std::int32_t item_phase_state;         // reset here for the item phase

