// Doll routines the menus, the battle and the events share: skill cards a doll may learn, the point
// cost of learning a skill, closing up a reinforced doll's skills, releasing a party doll, the starter
// doll; the reinforce scene record they work on is in reinforce.h.
#pragma once

#include <cstdint>

#include "data/data_tables.h"
#include "data/doll_records.h"
#include "menus/reinforce.h"

constexpr int kFirstSkillCard = 385;  // item id of card index 0
constexpr int kFirstExclusiveCard = 465, kLastExclusiveCard = 478;  // a doll knows one skill of these

// True when a skill is taught by one of the exclusive cards (never for skill 0, an empty slot).
bool InExclusiveGroup(std::uint16_t skill);


// True when the doll of species record S in style t may learn the skill of card c (item 385 + c).
// Finding the skill in a list marks card c (c < 128) in the form's card set, in memory only.
bool CanLearnSkillCard(int card, DollSpecies* species, int style);
// Reinforcement points to learn `skill` at learn level L: (L / 2 + 50) x (200 / SP) / 100, SP below 1
// taken as 5, truncated, at most 99.
std::int16_t SkillLearnCost(const SkillRecord& skill, std::uint8_t learn_level);
// Closes one gap in the reinforce target's four skills (one pass), re-encodes it and returns its level.
std::uint8_t CompactReinforceSkills();
// Takes the doll of a party slot out of the party, its accessory back into the bag: 1, or 0 with nothing
// changed when the party has fewer than two dolls, slot is -1, or the bag cannot take the accessory.
int ReleasePartyDoll(std::int8_t slot);
