// Message texts of the rule families that name items, skills, abilities and elements: formatted
// bounded into a battle message and cut on a character boundary. Used by the accessory, skill-lock and
// ability and element rules.
#pragma once

#include <cstdint>

#include "battle/battle_message.h"

// The text of `format` with its arguments, at most kBattleMessageBytes - 1 bytes, cut on a character
// boundary (a long item name never leaves half a character).
void FormatRuleText(char (&out)[kBattleMessageBytes], const char* format, ...)
    __attribute__((format(printf, 2, 3)));
// The same text typed and held as ShowSkillMessage does with *counter. 1 while running.
int ShowRuleText(std::int32_t* counter, const char* format, ...) __attribute__((format(printf, 2, 3)));

// An item's name from the item table ("" for an id outside it).
const char* RuleItemName(std::uint16_t item);
// A skill's name from the skill names ("" for an id outside them).
const char* RuleSkillName(std::uint16_t skill);
// The doll name of a side as messages use it ("相手の " before side 1's).
struct RuleDollName {
    char text[kBattleNameBytes];
    explicit RuleDollName(int side) { FormatBattleDollName(text, side); }
};
