// The battle command's checks: what a peer or a replay may hand the battle (see battle_command.h).
#include "battle/battle_command.h"

#include "kit/sjis.h"

BattleCommand own_command;
BattleCommand peer_command;

// A 32-bit unsigned value converts to double exactly, so this compare matches an integer compare
// against 2133 or 2134.
int IsKnownVersionWord(std::uint32_t word) {
    const double value = static_cast<double>(word);
    return (value == static_cast<double>(kOldTurnSyncWord) || value == static_cast<double>(kTurnSyncWord)) ? 1 : 0;
}

bool IsAcceptableCommand(const BattleCommand& command, unsigned live_slots) {
    if (command.menu_entry > kLastMenuEntry) return false;
    if (command.skill_slot < -1 || command.skill_slot > 3) return false;
    if (command.skill_id >= kSkillIdLimit || command.item >= kItemIdLimit) return false;
    if (command.switch_mode > kLastSwitchMode) return false;
    // The slot is bounded to 5 before the shift, so the bit tested is never above bit 5.
    if (command.switch_slot != kNoSwitchSlot &&
        (command.switch_slot > 5 || (live_slots & (1u << command.switch_slot)) == 0))
        return false;
    return true;
}

void ResetBattleCommand(BattleCommand* command, std::uint8_t switch_slot) {
    command->skill_slot = -1;
    command->skill_id = 0;
    command->switch_slot = switch_slot;
    command->item = 0;
    command->gives_up = 0;
    command->forced_switch = 0;
    command->version = kBattleCommandVersion;
    command->phase = 0;
    command->turn = 0;
}

// Walks whole characters with KitSjisCharBytes and stops at a terminator or before a character
// that would need the last byte. Example: size 8, full of 2-byte characters with no terminator: i
// goes 0, 2, 4, 6; at 6, 6 + 2 > 7, so field[6] becomes 0.
void CutNameField(char* field, std::size_t size) {
    if (size == 0) return;
    std::size_t i = 0;
    while (i < size && field[i] != 0) {
        const std::size_t n = KitSjisCharBytes(field, i, size);
        if (i + n > size - 1) break;  // this character would take the terminator's place
        i += n;
    }
    // A field already terminated within its size is left unchanged.
    if (i < size && field[i] == 0) return;
    field[i] = 0;
}
