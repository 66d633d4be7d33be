// The offered doll team: where it comes from (the party or one of five network teams in the last box),
// the doll-team check of the three rules, the skills a doll may carry, and hiding a nickname. Used by
// the network menu, the hello, the selection and the check of every peer and replay message.
#pragma once

#include <cstdint>

#include "data/doll_records.h"

constexpr int kNetRuleCount = 3;
constexpr int kNetTeamBox = 29;  // the 30th box holds the five network teams
constexpr int kNetLevelCap = 50;
constexpr int kNetMaxStatPoints = 130;

extern StoredDoll net_team_dolls[6];

// Empties the six slots, then packs every non-empty doll of the team chosen by the settings
// (0 the party, t = 1-5 box 29 slots (t - 1) x 6 to + 5) to the front, in order.
void FillNetTeam();
// The doll-team check of six dolls under a rule -> 0, or the error code 2-6 of the first failure.
std::int32_t CheckNetTeamDolls(const StoredDoll* dolls, std::int32_t rule);
// The same for net_team_dolls and the rule of the settings.
std::int32_t CheckNetTeam();
// True when a doll of the species and style may carry the skill: its first skills (form 0 and its
// style), the species skills, its style's level skills, or a skill card its form accepts.
bool IsSkillLearnable(std::uint16_t skill, std::uint16_t species, std::uint8_t style);
// Puts the first 32 bytes of the species name (species 512 and above: record 0), cut and terminated,
// in place of the doll's nickname.
void HideNickname(StoredDoll* doll);
// The doll's level from its EXP.
int StoredDollLevel(const DollCore& core);
