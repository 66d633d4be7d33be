// The end of a battle: who won (BattleEndTest), the escape phase, the result message and the rewards
// after the battle (experience, reinforcement points, a found item, the sealed doll joining the party
// or a box with its nickname, the network reward). Phases 7, 15 and 16 of the frame driver.
#pragma once

#include <cstdint>

// 0 the player lost, 1 the player won, 2 a draw; kept after the battle for the events.
extern std::uint8_t battle_outcome;

// Escape state: sub-state, message counter, success; escape-certain is set by the command phase.
extern std::int32_t escape_state;
extern std::int32_t escape_counter;
extern std::uint8_t escape_success;
extern std::uint8_t escape_certain;
// The escape phase starts over at its first step and the escape succeeds without a roll.
void StartCertainEscape();

// Result state, reset by BattleEndTest.
extern std::int32_t result_frame_counter;
extern std::int32_t result_message_counter;

// The after-battle state.
extern std::int32_t after_battle_state;
extern std::int32_t after_battle_counter;
extern std::int32_t sealed_destination;  // 0 party, 1 box, -1 no room
extern std::int32_t nickname_cursor;     // 0 yes, 1 no

// What the result screen shows.
extern std::int32_t result_exp_gain[6];
extern std::int16_t result_pp_gain[6];
extern std::uint8_t result_level_up[6];
extern std::uint8_t result_new_skill[6];
extern std::uint8_t result_style_changed[6];
extern std::uint8_t result_new_doll[6];
extern std::uint16_t result_item;
extern std::uint8_t result_item_count;
extern std::int32_t result_counter;
extern std::int32_t result_fade;
extern std::int32_t result_shown;
extern std::int32_t battle_result_active;

// 1 the battle goes on, 0 it is over; always writes battle_outcome.
int BattleEndTest();
int BattlePhaseEscape();
int BattlePhaseResult();
int AfterBattle();

// The EXP and PP one own slot earns from the opponent cores, before counting in: participation 3
// earns nothing; multipliers in order (handler battle, accessories 335, 334, 338, participation 1).
struct SlotReward {
    std::int32_t exp;
    std::int32_t pp;
};
SlotReward ComputeSlotReward(const struct DollCore& own, int level, std::uint8_t participation,
                             const struct DollCore (&opponents)[6], bool handler_battle);
