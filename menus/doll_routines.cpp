// Shared doll routines of the menus (see doll_routines.h) and the starter doll.
#include "menus/doll_routines.h"

#include "data/doll_services.h"
#include "data/player_state.h"
#include "data/text_tables.h"
#include "menus/menu_scenes.h"

namespace {

void MarkCard(DollForm& form, int card) {
    if (card < 128) form.card_bits[card / 8] |= static_cast<std::uint8_t>(1u << (card % 8));
}

bool HasCard(const DollForm& form, int card) { return (form.card_bits[card / 8] >> (card % 8)) & 1u; }

}  // namespace

bool CanLearnSkillCard(int card, DollSpecies* species, int style) {
    if (!species || card < 0 || kFirstSkillCard + card >= kItemCount) return false;
    if (style < 0 || style > 3) style = 0;
    const int skill = GetItemTable().item_value[kFirstSkillCard + card];
    DollForm& base = species->forms[0];
    DollForm& form = species->forms[style];
    for (int k = 0; k < 4; ++k) {
        if (base.first_skills[k] == skill) {
            MarkCard(base, card);
            return true;
        }
        if (form.first_skills[k] == skill) {
            MarkCard(form, card);
            return true;
        }
    }
    for (int k = 0; k < 5; ++k) {
        if (species->species_skills[k] == skill) {
            MarkCard(form, card);
            return true;
        }
    }
    for (int k = 0; k < 11; ++k) {
        if (form.level_skills[k] == skill) {
            MarkCard(form, card);
            return true;
        }
    }
    if (card >= 128) return false;
    return HasCard(form, card) || HasCard(base, card);
}

bool InExclusiveGroup(std::uint16_t skill) {
    if (skill == 0) return false;  // an empty skill slot is no skill of the group
    const ItemTable& items = GetItemTable();
    for (int item = kFirstExclusiveCard; item <= kLastExclusiveCard; ++item)
        if (items.item_value[item] == skill) return true;
    return false;
}

std::int16_t SkillLearnCost(const SkillRecord& skill, std::uint8_t learn_level) {
    int sp = static_cast<std::int8_t>(skill.max_sp);
    if (sp < 1) sp = 5;
    const double cost = (learn_level * 0.5 + 50.0) * (200.0 / sp) / 100.0;
    const int whole = static_cast<int>(cost);
    return static_cast<std::int16_t>(whole > 99 ? 99 : whole);
}

std::uint8_t CompactReinforceSkills() {
    PartyDoll* doll = reinforce_entry.target;
    if (!doll) return 0;
    DollCore core;
    UnscrambleDollCore(&doll->stored, &core);
    for (int i = 0; i < 3; ++i) {
        if (core.skills[i] != 0) continue;
        core.skills[i] = core.skills[i + 1];
        doll->sp[i] = doll->sp[i + 1];
        core.skills[i + 1] = 0;
        doll->sp[i + 1] = 0;
    }
    ScrambleDollCore(&doll->stored, &core);
    doll->level = static_cast<std::uint8_t>(LevelFromExp(core.exp, GetExpTable(), core.species));
    return doll->level;
}

int ReleasePartyDoll(std::int8_t slot) {
    if (CountPartyDolls() < 2 || slot < 0 || slot >= kPartySize) return 0;
    // What the doll holds stays with the player, as when it is taken off; a doll whose accessory the bag
    // cannot take stays in the party.
    DollCore core{};
    if (GetPartyDollCore(slot, &core) && core.accessory != 0 && AddItem(1, core.accessory) != 0) return 0;
    const DollCore empty = EmptyDollCore();
    SetPartyDoll(slot, &empty);
    CompactParty();
    return 1;
}

void MakeCompanionDoll() {
    CreateDoll(player_state.companion_species, &companion_doll, 0, 5);
    for (int s = 0; s < 6; ++s) SetDollIv(companion_doll, s, 14);
    // Owner, place 0, a bonus stat of KitRandom(4) + 1 and the date met from the local time.
    SetDollOrigin(0, &companion_doll, 0);
}
