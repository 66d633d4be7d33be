// The offered doll team, the doll-team check and nickname hiding (see net_team.h). ASCII literals only:
// the peer-message checks and their fuzz targets build this file on its own.
#include "net/net_team.h"

#include <cstring>

#include "app/settings.h"
#include "data/player_state.h"
#include "battle/battle_command.h"
#include "data/text_tables.h"
#include "menus/doll_routines.h"
#include "net/net_message.h"

StoredDoll net_team_dolls[6];

namespace {

// The skill cards follow kFirstSkillCard in the item table, and each card's item_value is the
// skill it teaches.
constexpr int kSkillCardCount = 94;

// Species and style together make one kind of doll; under rules 0 and 2 a team may not hold two of
// a kind.
bool SameSpeciesAndStyle(const DollCore& a, const DollCore& b) {
    return a.species == b.species && a.style == b.style;
}

// A doll that cannot exist: not in the doll book, no ability at its slot, or more stat points than
// any doll can be given.
bool IsImpossibleDoll(const DollCore& core) {
    const DollSpecies* species = GetSpeciesRecord(core.species);
    if (species->book_number == 0) return true;
    // ability_slot is masked to 0-3, so any stored value indexes the form's four abilities.
    if (GetDollForm(core.species, core.style).abilities[core.ability_slot & 3] == 0) return true;
    int points = 0;
    // The points are summed in an int, so six bytes cannot overflow. For example, a total of 131
    // exceeds the cap of 130.
    for (std::uint8_t p : core.stat_points) points += p;
    return points > kNetMaxStatPoints;
}

bool SkillsLearnable(const DollCore& core) {
    for (int k = 0; k < 4; ++k) {
        const std::uint16_t skill = core.skills[k];
        // An empty skill slot (0) passes.
        if (skill != 0 && !IsSkillLearnable(skill, core.species, core.style)) return false;
    }
    return true;
}

}  // namespace

void FillNetTeam() {
    const StoredDoll empty = EmptyStoredDoll();
    // Every slot is emptied first, so a team with fewer dolls leaves empty slots at the end rather
    // than an earlier team's dolls.
    for (StoredDoll& slot : net_team_dolls) slot = empty;
    const int team = settings_block.net_team;
    int next = 0;
    for (int k = 0; k < 6; ++k) {
        const StoredDoll* source = nullptr;
        // For example, team 2 reads box 29 slots 6-11. A team number outside 0-5 leaves source
        // null, and the team stays empty.
        if (team == 0) source = &player_state.party[k].stored;
        else if (team >= 1 && team <= 5) source = &player_state.boxes[kNetTeamBox][(team - 1) * 6 + k];
        if (!source || StoredDollSpecies(*source) == 0) continue;
        // next counts only non-empty dolls, so the gaps close up: dolls in slots 0, 2 and 5 land
        // in 0, 1 and 2.
        net_team_dolls[next++] = *source;
    }
}

std::int32_t CheckNetTeamDolls(const StoredDoll* dolls, std::int32_t rule) {
    DollCore cores[6];
    // All six dolls are decoded first because the duplicate checks compare every pair.
    for (int k = 0; k < 6; ++k) UnscrambleDollCore(&dolls[k], &cores[k]);
    int count = 0;
    // Rule 1 checks each doll alone, in slot order, for an impossible doll and then for
    // unlearnable skills, and needs at least three dolls. Duplicates and shared accessories are
    // allowed under it.
    if (rule == 1) {
        for (const DollCore& core : cores) {
            if (core.species == 0) continue;
            ++count;
            if (IsImpossibleDoll(core)) return kNetErrorBadDoll;
            if (!SkillsLearnable(core)) return kNetErrorBadSkill;
        }
        return count < 3 ? kNetErrorTooFewDolls : kNetErrorNone;
    }
    if (rule != 0 && rule != 2) return kNetErrorDuplicateDoll;
    // Under rules 0 and 2 every doll is tested for being possible, and the count is tested, before
    // any pair is compared. A team holding both a bad doll and a duplicate therefore reports the
    // bad doll.
    for (const DollCore& core : cores) {
        if (core.species == 0) continue;
        ++count;
        if (IsImpossibleDoll(core)) return kNetErrorBadDoll;
    }
    if (count < 3) return kNetErrorTooFewDolls;
    // The earliest slot d with a twin or a shared accessory decides the code. Slot d's skills are
    // checked only after d has been compared with every other slot. An empty slot never matches a
    // non-empty one on species.
    for (int d = 0; d < 6; ++d) {
        for (int i = 0; i < 6; ++i) {
            if (i == d) continue;
            if (cores[d].species != 0 && SameSpeciesAndStyle(cores[d], cores[i])) return kNetErrorDuplicateDoll;
            if (cores[d].accessory != 0 && cores[d].accessory == cores[i].accessory)
                return kNetErrorDuplicateAccessory;
        }
        if (cores[d].species != 0 && !SkillsLearnable(cores[d])) return kNetErrorBadSkill;
    }
    return kNetErrorNone;
}

std::int32_t CheckNetTeam() { return CheckNetTeamDolls(net_team_dolls, settings_block.net_rule); }

bool IsSkillLearnable(std::uint16_t skill, std::uint16_t species_id, std::uint8_t style) {
    DollSpecies* species = GetSpeciesRecord(species_id);
    // style is masked to pick one of the four forms. The first skills of form 0 count for every
    // style.
    const DollForm& base = species->forms[0];
    const DollForm& form = species->forms[style & 3];
    for (int k = 0; k < 4; ++k)
        if (base.first_skills[k] == skill || form.first_skills[k] == skill) return true;
    for (int k = 0; k < 5; ++k)
        if (species->species_skills[k] == skill) return true;
    for (int k = 0; k < 11; ++k)
        if (form.level_skills[k] == skill) return true;
    bool found = false;
    // Every card is tried: each one that fits marks its bit in the form, as everywhere cards are tried.
    for (int card = 0; card < kSkillCardCount; ++card) {
        if (!CanLearnSkillCard(card, species, style & 3)) continue;
        // The card teaches the skill held in item_value at its item index.
        if (GetItemTable().item_value[kFirstSkillCard + card] == static_cast<int>(skill)) found = true;
    }
    return found;
}

void HideNickname(StoredDoll* doll) {
    DollCore core;
    UnscrambleDollCore(doll, &core);
    const DollSpecies* species = GetSpeciesRecord(core.species);  // 512 and above read record 0
    std::memcpy(core.nickname, species->name, sizeof(core.nickname));
    CutNameField(core.nickname, sizeof(core.nickname));
    // The core is scrambled back into the same record, so only the nickname changes.
    ScrambleDollCore(doll, &core);
}

int StoredDollLevel(const DollCore& core) { return LevelFromExp(core.exp, GetExpTable(), core.species); }
