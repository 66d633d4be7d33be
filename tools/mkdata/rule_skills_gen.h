// Sample skills that show one rule each: a family's generator lists its rows and stores them over the
// skill table and the skill names written by the data tables' generator. Used by the rule families'
// generators (ailment_rule_skills_gen.cpp and those after it).
#pragma once

#include <cstdint>

#include "tools/mkdata/dataset.h"

namespace mkdata {

// The skill of rule r is skill kRuleSkillBase + r: no graphic effect stands under these ids.
constexpr int kRuleSkillBase = 790;

struct RuleSkill {
    std::uint16_t rule;
    const char* name;
    const char* description;  // "\\n" is the message window's line break; no commas
    std::uint8_t element, power, accuracy, sp;
    std::uint8_t category;  // 0 focused, 1 spread, 2 status
    std::uint8_t chance, aim;
};

// Writes each row as skill kRuleSkillBase + rule into SkillData.sbs and SkillData.csv of the set.
void StoreRuleSkills(DataSet& set, const RuleSkill* rows, int count);
// Writes row k as skill ids[k] (its rule effect `rule`) into SkillData.sbs and SkillData.csv of the set.
void StoreSkillsAt(DataSet& set, const RuleSkill* rows, const std::uint16_t* ids, int count);
// Names ability `id` in AbilityData.csv unless a generator named it already.
void NameAbility(DataSet& set, int id, const char* name, const char* description);
// Names item `id` in ItemData.csv with its bag genre (an accessory's A-D flags: held, discardable) unless
// a generator named it already.
void NameItem(DataSet& set, int id, const char* name, int price, int genre, const char* description);
// Species `species` learns skill `skill` at level 86 (style skill slot 8) in every style.
void TeachAtLevel86(DataSet& set, int species, std::uint16_t skill);

}  // namespace mkdata
