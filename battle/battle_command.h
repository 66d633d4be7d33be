// The 25-byte command each side sends every turn and at every replacement choice, the 4-byte turn
// word, and the checks every command from a peer or a replay passes where it enters the battle.
// Used by the turn exchange, the replay reader, the command phase and the AI.
#pragma once

#include <cstddef>
#include <cstdint>

// The program's data version: the turn word and every command carry it.
constexpr std::int32_t kBattleCommandVersion = 2134;
constexpr std::uint32_t kTurnSyncWord = 2134;
// Replays recorded by the version before this one carry 2133 as their word.
constexpr std::uint32_t kOldTurnSyncWord = 2133;

#pragma pack(push, 1)
struct BattleCommand {
    std::uint32_t menu_entry;  // 0 skill, 1 switch, 2 item, 3 escape or surrender
    std::int32_t skill_slot;   // 0-3, -1 none
    std::uint16_t skill_id;    // 27: no usable skill
    std::uint8_t switch_slot;  // party slot to send in, 255 none
    std::uint16_t item;        // 0 none
    std::uint8_t gives_up;
    std::uint8_t forced_switch;
    std::uint8_t switch_mode;  // the sender's doll's switch_mode
    std::int32_t version;      // 2134
    std::uint8_t phase;        // the sender's phase when it sent
    std::int32_t turn;         // the sender's turn counter
};
#pragma pack(pop)
static_assert(sizeof(BattleCommand) == 25);
static_assert(offsetof(BattleCommand, skill_id) == 8);
static_assert(offsetof(BattleCommand, switch_slot) == 10);
static_assert(offsetof(BattleCommand, item) == 11);
static_assert(offsetof(BattleCommand, switch_mode) == 15);
static_assert(offsetof(BattleCommand, version) == 16);
static_assert(offsetof(BattleCommand, phase) == 20);
static_assert(offsetof(BattleCommand, turn) == 21);

// Side 0 sends the own command, side 1 is driven by the peer's (or the AI's).
extern BattleCommand own_command;
extern BattleCommand peer_command;

// 1 when the word, compared as a real number, is 2133 or 2134 (what a replay may hold).
int IsKnownVersionWord(std::uint32_t word);

// Limits of the values a command may carry; anything else from a peer or a replay is refused.
constexpr std::uint32_t kLastMenuEntry = 3;
constexpr std::uint16_t kSkillIdLimit = 1024;  // skill ids index the 1024-row skill table
constexpr std::uint16_t kItemIdLimit = 1024;
constexpr std::uint8_t kNoSwitchSlot = 255;
constexpr std::uint8_t kLastSwitchMode = 3;

// Checks every field of a command that the battle later uses as an index or a choice: menu entry
// 0-3, skill slot -1..3, skill id below 1024, switch slot 255 or a slot whose bit is set in
// `live_slots` (bit k: party slot k holds a doll with HP left), item below 1024, switch mode 0-3.
// Version, phase and turn are compared by the exchange itself.
bool IsAcceptableCommand(const BattleCommand& command, unsigned live_slots);

// A command back to "nothing chosen": skill slot -1, skill 0, item and flags 0, version 2134, phase and
// turn 0, and the switch target the caller gives (0 at the battle's begin, 255 at a turn's start). The
// menu entry and the switch mode stay as they are.
void ResetBattleCommand(BattleCommand* command, std::uint8_t switch_slot);

// Makes a fixed-size name field from outside end inside itself: a field without a terminator is cut
// on a character boundary and terminated in its last byte.
void CutNameField(char* field, std::size_t size);
