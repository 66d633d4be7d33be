// Accessory rules: skills that knock away, steal, steal and use, exchange or take back the dolls' held
// accessories. Registered by RegisterAccessoryEffectRules; the skill-use phase runs them.
#pragma once

#include <cstdint>

// The target loses its accessory.
int SkillRule143Execute(int side, int arg);
// The user takes the target's accessory.
int SkillRule146Execute(int side, int arg);
// The user takes a consumable accessory of the target and uses it at once.
int SkillRule172Execute(int side, int arg);
// The user holds again the accessory it used up in this battle.
int SkillRule186Check(int side);
int SkillRule186Execute(int side, int arg);
// The two dolls exchange accessories.
int SkillRule197Check(int side);
int SkillRule197Execute(int side, int arg);

// What 146 and 172 keep between frames: their own hold counter, and 172's stolen accessory with the
// stat and change it chose.
struct AccessoryRuleScratch {
    std::int32_t hold;
    std::uint16_t item;
    std::uint8_t stat;
    std::int8_t change;
};
extern AccessoryRuleScratch accessory_rule_scratch;
