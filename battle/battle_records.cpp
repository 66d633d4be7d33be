// The battle sides, the references from a battle doll to its party doll, and the party-doll helpers
// shared by the battle, the menus and the player state.
#include "battle/battle_records.h"

#include <cstring>

#include "data/data_tables.h"

BattleSide battle_sides[2];

namespace {

PartyDoll blank_party_doll;
bool blank_party_doll_built = false;

}  // namespace

PartyDoll* GetBlankPartyDoll() {
    if (!blank_party_doll_built) {
        blank_party_doll_built = true;
        ResetPartyDoll(&blank_party_doll);
    }
    return &blank_party_doll;
}

std::uint32_t MakePartyDollRef(const PartyDoll* party) {
    if (!party) return 0;
    if (party == &blank_party_doll) return 1;
    for (int side = 0; side < 2; ++side) {
        for (int slot = 0; slot < 6; ++slot) {
            if (party == &battle_sides[side].slots[slot].party_doll)
                return 2u + static_cast<std::uint32_t>(side * 6 + slot);
        }
    }
    return 0;
}

PartyDoll* ResolvePartyDollRef(std::uint32_t ref) {
    if (ref == 1) return GetBlankPartyDoll();
    if (ref < 2 || ref >= 14) return nullptr;
    std::uint32_t i = ref - 2;
    return &battle_sides[i / 6].slots[i % 6].party_doll;
}

int ResetPartyDoll(PartyDoll* party) {
    DollCore core = EmptyDollCore();
    ScrambleDollCore(&party->stored, &core);
    party->level = 1;
    party->hp = static_cast<std::int16_t>(ComputeStat(core, 1, kStatHp, 0));
    std::memset(party->sp, 0, sizeof(party->sp));
    party->status1 = 0;
    party->status2 = 0;
    party->status_counter = 0;
    return party->hp;
}

void BlankPartyDoll(PartyDoll* party) {
    DollCore core = EmptyDollCore();
    ScrambleDollCore(&party->stored, &core);
}

PartyDoll* InitBlankPartyDoll(PartyDoll* self) {
    BlankPartyDoll(self);
    return self;
}

std::uint16_t GetDollAbility(const DollCore& core) {
    return GetDollForm(core.species, core.style).abilities[core.ability_slot < 4 ? core.ability_slot : 0];
}

std::uint16_t GetHeldItem(const BattleDoll& doll) {
    PartyDoll* party = ResolvePartyDollRef(doll.party_doll_ref);
    if (!party) return 0;
    DollCore core;
    UnscrambleDollCore(&party->stored, &core);
    return core.accessory;
}

void SetBattleDollAltForm(BattleDoll* doll, int on) {
    PartyDoll* party = ResolvePartyDollRef(doll->party_doll_ref);
    if (!party) return;
    DollCore core;
    UnscrambleDollCore(&party->stored, &core);
    doll->alt_form = on ? 1 : 0;
    doll->display_species = on ? kAltFormSpecies : static_cast<std::uint16_t>(doll->species);
    for (int i = 0; i < 6; ++i) {
        doll->stats[i] = static_cast<std::int16_t>(ComputeStat(core, party->level, i, on ? 1 : 0));
    }
    const DollForm& form =
        on ? GetDollForm(kAltFormSpecies, kAltFormStyle) : GetDollForm(doll->species, doll->style);
    doll->element1 = form.element1;
    doll->element2 = form.element2;
}
