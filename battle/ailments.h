// Status ailments of a battle doll: whether one can be given and why not, giving it with its
// animation and message, the resonance of ability 189, and whether the active doll may be recalled.
// Used by the skill rules, the held items, the abilities, the send-out and end-of-turn phases.
#pragma once

#include <cstdint>

// Ailment names, 16-byte entries, ids 1..12 (0 reads "").
extern const char kAilmentNames[13][16];

// Why an ailment cannot be given, tested in this order.
enum StatusRefusal : std::int32_t {
    kStatusCanGive = 0,
    kStatusSlotsRefuse = 1,    // an exclusive ailment present, both slots full, or an exclusive pair
    kStatusAlreadyHas = 2,     // ailments 3-6, or confusion with turns left
    kStatusCanUpgrade = 3,     // ailment 1 or 2 again: becomes 7 or 8
    kStatusBlocked = 4,        // an ability or the field
    kStatusImmune = 5,         // an element
    kStatusNotInPlay = 6,
    kStatusNotGivable = 7,
};
std::int32_t TestStatusInfliction(int side, std::uint8_t ailment, int ignore_elements, std::uint8_t second);

// Gives `ailment` (with a second one, or confusion 11 as an add-on) to side's doll, telling why when
// an ability or an element refuses it. 1 running, 0 done. Start with ResetStatusInfliction.
int InflictStatus(std::uint8_t second, int side, std::uint8_t ailment);
// Stores an ailment with its animation and message. 1 running, 0 done, -1 refused.
int RunApplyStatus(std::uint8_t ailment, int side, int resonance, std::uint8_t second);
void ResetStatusInfliction();

// Whether side's active doll may be recalled now.
bool CanSwitchOut(int side);
