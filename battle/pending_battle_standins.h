// Stand-ins of the battle engine's pieces that start-up and the static start values use (the charge
// kinds, the two battle commands and the replay file), until the battle engine is built.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// Which of a doll's four charge counters belongs to a two-turn skill's effect id (the skill-use phase's).
int ChargeKindOfEffect(int effect_id);

// One side's command of a turn, exchanged with a peer and stored in replays (25 bytes).
constexpr std::int32_t kBattleCommandVersion = 2134;
#pragma pack(push, 1)
struct BattleCommand {
    std::uint32_t menu_entry;
    std::int32_t skill_slot;
    std::uint16_t skill_id;
    std::uint8_t switch_slot;
    std::uint16_t item;
    std::uint8_t gives_up;
    std::uint8_t forced_switch;
    std::uint8_t switch_mode;
    std::int32_t version;
    std::uint8_t phase;
    std::int32_t turn;
};
#pragma pack(pop)
static_assert(sizeof(BattleCommand) == 25);
static_assert(offsetof(BattleCommand, version) == 16);
static_assert(offsetof(BattleCommand, turn) == 21);
extern BattleCommand own_command;
extern BattleCommand peer_command;

// The replay file being written or read (null when none is open).
extern std::FILE* replay_file;

// The accessory animation's sparkle points.
struct SparklePoint {
    float x, y;
};
extern SparklePoint sparkle_points[32];

// The battle screen's start values (run by the game's InitGlobals).
void InitBattleGlobals();
