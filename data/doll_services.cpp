// Doll services: CreateDoll and its skill list, the origin stamp, the event battle doll, icons, the
// pose-sheet cache and the battle side constructor.
#include "data/doll_services.h"

#include <cstdio>
#include <cstring>

#include "battle/battle_records.h"
#include "data/player_state.h"
#include "kit/gfx.h"
#include "kit/sjis.h"
#include "kit/system.h"
#include "menus/menu_services.h"

int DollIcons[512];
// Sixteen cell handles per species and costume. The first cell stands for the sheet: 0 when
// nothing is queued, -1 after a failed direct load.
int DollSprites[512][4][16];
std::uint8_t sprite_in_use[512][4];
std::uint8_t sprite_release_pending[512][4];

namespace {

// The handler of the doll the player fights in the event battle.
constexpr char kEventDollOwnerName[] = "ツバキ";

// Loads only while handles[0] is 0, so a loaded sheet, or one marked -1, is not loaded again until
// the sweep zeroes the handles. It never reports a full queue.
bool QueueGridDirectly(int* handles, const char* path, int count, int across, int down, int w, int h) {
    if (handles[0] == 0 && KitLoadImageGrid(path, count, across, down, w, h, handles, 0) != 0)
        handles[0] = -1;
    return false;
}

DollSpriteHooks sprite_hooks = DefaultDollSpriteHooks();

// Queues the existing sheets of one species; false when the queue refused one.
bool QueueSheets(int species) {
    for (int costume = 0; costume < 4; ++costume) {
        if (!DollSpriteLoadFlags[species][costume]) continue;
        // Clearing the pending flag keeps a sheet that was released and then loaded again before
        // the next sweep.
        sprite_in_use[species][costume] = 1;
        sprite_release_pending[species][costume] = 0;
        char path[128];
        std::snprintf(path, sizeof(path), "dat\\vh_dat3\\doll\\img\\%03d_%03d.png", species, costume);
        // A grid 8 across by 2 down gives the 16 handles. On a full queue the remaining costumes
        // wait for a later call.
        if (sprite_hooks.queue_grid(DollSprites[species][costume], path, 16, 8, 2, 128, 128)) return false;
    }
    return true;
}

// Marks all four costumes, loaded or not; the sweep deletes only a first handle other than 0 and
// -1.
void MarkReleased(int species) {
    for (int costume = 0; costume < 4; ++costume) {
        sprite_in_use[species][costume] = 0;
        sprite_release_pending[species][costume] = 1;
    }
}

}  // namespace

DollSpriteHooks DefaultDollSpriteHooks() {
    return DollSpriteHooks{QueueGridDirectly, KitIsLoadPending, KitDeleteImageFamily};
}

void SetDollSpriteHooks(const DollSpriteHooks& hooks) {
    sprite_hooks = hooks;
}

void CreateDoll(std::uint16_t species, DollCore* core, std::uint8_t style, int level) {
    if (!core) return;
    if (style > 3) style = 0;
    const DollSpecies* sp = GetSpeciesRecord(species);
    const DollForm& form = sp->forms[style];
    // ClearDollCore keeps byte 87, so that byte is whatever the caller's core already held.
    ClearDollCore(core);
    KitSjisCopy(core->nickname, sizeof(core->nickname), sp->name);
    core->style = style;
    core->species = species;
    core->ability_slot = 0;
    if (form.abilities[0] || form.abilities[1] || form.abilities[2] || form.abilities[3]) {
        int slot;
        // The slot is drawn again until it names a nonzero ability; with all four zero the slot
        // stays 0.
        do {
            slot = KitRandom(3);
        } while (form.abilities[slot] == 0);
        core->ability_slot = static_cast<std::uint8_t>(slot);
    }
    core->costume = 0;
    for (int s = 0; s < 6; ++s) SetDollIv(*core, s, KitRandom(15));

    // The newest skills, filled from the last place of the list towards the first.
    std::uint16_t list[4] = {0, 0, 0, 0};
    // place is the next free index, counting down, and skills are offered newest first. Style
    // skill A, species skills B then C and first skills D to G give list {G, C, B, A} with place
    // -1, and D, E and F are dropped.
    int place = 3;
    auto take = [&](std::uint16_t skill) {
        if (place >= 0 && skill != 0) list[place--] = skill;
    };
    // Style skills count only from level 30.
    if (level >= 30) {
        for (int k = 10; k >= 0; --k) {
            if (level >= kStyleSkillLevels[k]) take(form.level_skills[k]);
        }
    }
    for (int k = 4; k >= 0; --k) {
        if (level >= kSpeciesSkillLevels[k]) take(sp->species_skills[k]);
    }
    for (int k = 3; k >= 0; --k) take(form.first_skills[k]);
    // Later copies are dropped and the rest stored from the first slot, so a duplicate leaves a gap.
    int stored = 0;
    // Only entries from place + 1 were filled. With place 0 and list {0, S, T, S}, skills 0 and 1
    // get S and T, and skills 2 and 3 stay as cleared.
    for (int i = place + 1; i < 4; ++i) {
        bool seen = false;
        for (int j = place + 1; j < i; ++j) seen = seen || list[j] == list[i];
        if (!seen) core->skills[stored++] = list[i];
    }
    // exp comes from the species' growth curve at the requested level; the core stores no level.
    core->exp = static_cast<std::uint32_t>(ExpAt(GrowthCurveOf(species), level));
}

void SetDollOrigin(int bonus_stat, DollCore* core, std::uint16_t place) {
    if (!core) return;
    core->owner_id = player_state.player_id;
    core->owner_sub_id = player_state.player_sub_id;
    // The last byte is forced to 0, so owner_name is terminated even when the copy fills it.
    std::memcpy(core->owner_name, player_state.player_name, sizeof(core->owner_name));
    core->owner_name[sizeof(core->owner_name) - 1] = '\0';
    core->met_place = place;
    core->bonus_stat = static_cast<std::uint8_t>(bonus_stat != 0 ? bonus_stat : KitRandom(4) + 1);
    KitDateTime now{};
    KitLocalTime(&now);
    core->met_year = static_cast<std::uint8_t>(now.year - 1900);
    core->met_month = static_cast<std::uint8_t>(now.month);
    core->met_day = static_cast<std::uint8_t>(now.day);
    core->met_hour = static_cast<std::uint8_t>(now.hour);
    core->met_minute = static_cast<std::uint8_t>(now.minute);
}

void MakeEventBattleDoll(DollCore* core) {
    CreateDoll(kEventBattleSpecies, core, 0, 5);
    for (int s = 0; s < 6; ++s) SetDollIv(*core, s, 13);
    // Runs before the owner fields below are set, since it writes the player's id and name;
    // owner_sub_id keeps the player's value.
    SetDollOrigin(5, core, kEventBattlePlace);
    core->owner_id = 1;
    std::memset(core->owner_name, 0, sizeof(core->owner_name));
    std::memcpy(core->owner_name, kEventDollOwnerName, sizeof(kEventDollOwnerName));
}

int GetDollIcon(int species) {
    return species >= 0 && species < 512 ? DollIcons[species] : 0;
}

int GetDollSpriteCell(int species, int costume, int cell) {
    if (species < 0 || species >= 512 || costume < 0 || costume > 3 || cell < 0 || cell > 15) return 0;
    return DollSprites[species][costume][cell];
}

void LoadDollSprites(int species) {
    if (species <= 0 || species >= 512) return;
    if (!QueueSheets(species)) return;
    // The alternate sheets are queued only when the borrowing species' own sheets all were.
    if (species == kBorrowingSpecies) QueueSheets(kAltFormSpecies);
}

void ReleaseDollSprites(int species) {
    if (species <= 0 || species >= 512) return;
    MarkReleased(species);
    if (species == kBorrowingSpecies) MarkReleased(kAltFormSpecies);
}

void SweepDollSprites() {
    for (int s = 0; s < 512; ++s) {
        for (int c = 0; c < 4; ++c) {
            if (!sprite_release_pending[s][c]) continue;
            int first = DollSprites[s][c][0];
            // A sheet still loading keeps its pending flag and is retried on a later sweep.
            if (sprite_hooks.is_load_pending(first) > 0) continue;
            if (first != 0 && first != -1) sprite_hooks.delete_family(first);
            std::memset(DollSprites[s][c], 0, sizeof(DollSprites[s][c]));
            sprite_in_use[s][c] = 0;
            sprite_release_pending[s][c] = 0;
        }
    }
}

void InitBattleSide(BattleSide* side) {
    const DollCore empty = EmptyDollCore();
    for (PartySlot& slot : side->slots) {
        // Each slot holds the encoded EmptyDollCore, whose decoded species 0 reads as an empty
        // slot.
        ScrambleDollCore(&slot.party_doll.stored, &empty);
        ResetPartyDoll(&slot.party_doll);
    }
    side->doll.slide_x = 0;
    side->doll.slide_y = 0;
    side->doll.scale_x = 0;
    side->doll.scale_y = 0;
}
