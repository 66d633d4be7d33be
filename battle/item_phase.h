// The item phases (8 and 9): the item of the side's command is announced and taken from the player's
// bag; a lure lets the player escape a wild doll, a seal item tries to seal (capture) it, and every
// item phase ends with the form change of both dolls. Run by the battle's frame driver.
#pragma once

#include <cstdint>

// The sub-state is item_phase_state (command_phase.h), which the command phase zeroes.
enum ItemStep : std::int32_t {
    kItemStart = 0,
    kItemAnnounce = 10,
    kItemResolve = 11,
    kItemAnimate = 12,
    kItemApply = 13,
    kItemReport = 14,
    kItemCloseFirst = 100,
    kItemCloseSecond = 101,
};

struct ItemPhaseState {
    std::int32_t hold;
    std::int32_t seal_turns;
    std::uint8_t seal_success;
};
extern ItemPhaseState item_phase;

constexpr std::uint16_t kLureItem = 525;
constexpr std::uint16_t kSealItem = 531;
constexpr std::uint16_t kGoodSealItem = 532;
constexpr std::uint16_t kBestSealItem = 533;
constexpr std::uint16_t kSureSealItem = 534;

// position 0: the first side of the speed order, 1 the second. 1 while running, 0 once popped.
int BattlePhaseItem(int position);

// The chance out of 2000 (a roll of 0..1999 below it seals) that `item` seals a doll of `level`; 0 for
// a doll that is already sealed.
double SealChance(std::uint16_t item, int level, bool already_sealed);
