// Battle set-up (see battle_setup.h). Called by the field's events and the network scene.
#include "battle/battle_setup.h"

#include <cstring>

#include "app/message_window.h"
#include "app/settings.h"
#include "battle/battle_frame.h"
#include "battle/battle_graphics.h"
#include "battle/battle_random.h"
#include "battle/battle_records.h"
#include "battle/battle_screen.h"
#include "battle/battle_hud.h"
#include "battle/intro_result.h"
#include "battle/battle_globals.h"
#include "battle/replay_link.h"
#include "effects/core/skill_gr.h"
#include "field/map_files.h"
#include "data/doll_services.h"
#include "data/player_state.h"
#include "field/field_services.h"
#include "kit/system.h"
#include "menus/menu_scenes.h"
#include "net/net_services.h"

// Read by the screen and the command phase to tell the five kinds of battle apart.
std::uint8_t battle_kind = 0;
std::uint8_t return_scene = 0;
// UpdateLocationBg maps this to a backdrop style each frame. The offline set-ups take it from the
// map's location, network and replay battles from net_location, and an unknown kind leaves it
// unchanged.
std::uint8_t location_bg = 0;
std::uint16_t wild_species = 0;
std::uint8_t wild_style = 0;
// Starts at 1; SetWildBattleDoll clamps what it stores to 1-100.
std::uint8_t wild_level = 1;
// Filled by StartBattle after the kind's set-up, from each slot's unscrambled core.
std::uint16_t start_species[2][6];

namespace {

// A stored doll into a party slot, its level from its EXP and fully refreshed.
void PutStoredDoll(PartySlot* slot, const StoredDoll& stored) { UnpackStoredDoll(&stored, &slot->party_doll, 1); }

void PutCore(PartySlot* slot, const DollCore& core) { PackPartyDoll(&slot->party_doll, &core, 1); }

void FillFromParty(BattleSide* side) {
    // Copies all six of the player's party dolls into the side's slots.
    for (int k = 0; k < 6; ++k) side->slots[k].party_doll = player_state.party[k];
}

void ResetSlots(BattleSide* side) {
    for (PartySlot& slot : side->slots) ResetPartyDoll(&slot.party_doll);
}

// Offline, side 0 always takes seat 0; only the network set-up orders seats by host.
void SetOfflineSeats() {
    battle_sides[0].seat = 0;
    battle_sides[1].seat = 1;
}

void SetupWild() {
    SetOfflineSeats();
    location_bg = map_attributes.location;
    FillFromParty(&battle_sides[0]);
    // The opponent's other slots are emptied, so the wild doll in slot 0 is its only doll. Its
    // nickname also serves as the opponent's name.
    ResetSlots(&battle_sides[1]);
    DollCore core = EmptyDollCore();
    CreateDoll(wild_species, &core, wild_style, wild_level);
    PutCore(&battle_sides[1].slots[0], core);
    CopyName31(battle_sides[1].handler_name, core.nickname);
}

void SetupHandler() {
    SetOfflineSeats();
    location_bg = map_attributes.location;
    CopyName31(battle_sides[1].handler_name, doll_operator.name);  // read no further than its field
    FillFromParty(&battle_sides[0]);
    for (int k = 0; k < 6; ++k) PutStoredDoll(&battle_sides[1].slots[k], doll_operator.dolls[k]);
}

void SetupEventDoll() {
    SetOfflineSeats();
    location_bg = map_attributes.location;
    // The player's party is not used here: side 0 holds only the lent doll.
    ResetSlots(&battle_sides[0]);
    ResetSlots(&battle_sides[1]);
    DollCore lent = EmptyDollCore();
    MakeEventBattleDoll(&lent);
    PutCore(&battle_sides[0].slots[0], lent);
    // A copy of companion_doll with all six IVs set to 0; companion_doll itself is left unchanged.
    DollCore opponent = companion_doll;
    for (int stat = 0; stat < 6; ++stat) SetDollIv(opponent, stat, 0);
    PutCore(&battle_sides[1].slots[0], opponent);
    CopyName31(battle_sides[1].handler_name, opponent.nickname);
}

void SetupNetwork() {
    RecordNetBattleStart();
    // Marks the battle as networked; the command phase tests this flag for the time limit and the
    // item refusal.
    turn_timer_shown = 1;
    location_bg = net_location;
    const NetMessage& own = net_own_selection;
    const NetMessage& peer = net_peer_selection;
    CopyName31(battle_sides[0].handler_name, settings_block.net_name);
    CopyName31(battle_sides[1].handler_name, peer.player_name);  // the field bounds what is read
    for (int k = 0; k < 6; ++k) {
        PutStoredDoll(&battle_sides[0].slots[k], own.dolls[k]);
        PutStoredDoll(&battle_sides[1].slots[k], peer.dolls[k]);
    }
    // Both machines put the same physical player first on a speed tie.
    battle_sides[0].seat = net_is_host ? 0 : 1;
    battle_sides[1].seat = net_is_host ? 1 : 0;
    if (battle_replay_link.write_side) {
        // The second side is written only when the first write succeeds.
        if (battle_replay_link.write_side(&battle_sides[0], sizeof(BattleSide)))
            battle_replay_link.write_side(&battle_sides[1], sizeof(BattleSide));
    }
}

void SetupReplay() {
    location_bg = net_location;
    if (!battle_replay_link.read_side) return;
    // Both sides are read before either is used: a replay that ends early changes nothing.
    BattleSide read[2];
    if (!battle_replay_link.read_side(&read[0], sizeof(BattleSide)) ||
        !battle_replay_link.read_side(&read[1], sizeof(BattleSide))) {
        KitLogFormat("replay: the battle sides could not be read\n");
        return;
    }
    // Seats, names and parties all come from the file's side records, each checked before it
    // replaces the live side.
    for (int s = 0; s < 2; ++s) {
        CheckReplaySide(&read[s], s);
        battle_sides[s] = read[s];
    }
}

}  // namespace

void SetWildBattleDoll(std::uint8_t level, std::uint8_t style, std::uint16_t species) {
    // Levels from 1 to 100 are kept as given, e.g. 57 stays 57.
    wild_level = level == 0 ? 1 : (level > 100 ? 100 : level);
    wild_style = style;
    wild_species = species;
}

void CheckReplaySide(BattleSide* side, int side_index) {
    // Writing a terminator at index 31 bounds each name to at most 31 characters, whatever the
    // file held.
    side->handler_name[31] = '\0';
    side->side_index = side_index;
    side->doll.name[31] = '\0';
    side->doll.side_index = side_index;
    side->doll.keep_on_load = 0;  // nothing of the file's doll record survives the first load
    for (PartySlot& slot : side->slots) {
        PartyDoll& p = slot.party_doll;
        UpdatePartyDollLevel(&p);  // a refused record reads as the empty doll
        const int max_hp = GetPartyDollStat(&p, kStatHp, 0);
        // HP is clamped into 0..max HP: a record with HP 500 and max HP 320 loads with 320.
        if (p.hp < 0) p.hp = 0;
        if (p.hp > max_hp) p.hp = static_cast<std::int16_t>(max_hp);
        DollCore core;
        UnscrambleDollCore(&p.stored, &core);
        for (int k = 0; k < 4; ++k) {
            // Each skill's SP is capped at that skill's max SP, read from the skill's record.
            const int max_sp = GetSkillRecord(core.skills[k]).max_sp;
            if (p.sp[k] > max_sp) p.sp[k] = static_cast<std::uint8_t>(max_sp);
        }
        // Ailment ids index the ailment tables and sheets: 1-9 are the ones a doll can carry.
        if (p.status1 > 9) p.status1 = 0;
        if (p.status2 > 9) p.status2 = 0;
    }
}

void StartBattle(std::uint8_t kind, std::uint16_t /*opponent_id*/, std::uint8_t return_to, std::int32_t master_seed) {
    battle_kind = kind;
    return_scene = return_to;
    // Clears every phase left queued from an earlier battle.
    std::memset(GetPhaseQueue(), 0, sizeof(PhaseQueue));
    shake_offset = Vec2{};
    battle_message_shown = 1;

    CopyName31(battle_sides[0].handler_name, player_state.player_name);
    battle_sides[0].side_index = 0;
    battle_sides[1].side_index = 1;

    intro_flash = 0;
    // Empties the backdrop so the first UpdateLocationBg fills it for this battle's location.
    ResetBattleBackdrop();

    InitBattleDoll(&battle_sides[0].doll, 0, 0);
    InitBattleDoll(&battle_sides[1].doll, 1, 0);
    // Cleared before the set-up so only SetupNetwork turns it on; a replay therefore runs without
    // the network countdown.
    turn_timer_shown = 0;

    switch (kind) {
    case kBattleWild: SetupWild(); break;
    case kBattleHandler: SetupHandler(); break;
    case kBattleEventDoll: SetupEventDoll(); break;
    case kBattleNetwork: SetupNetwork(); break;
    case kBattleReplay: SetupReplay(); break;
    default: break;
    }
    // Handler, network and replay battles open with the handler intro; wild and event-doll battles
    // do not.
    if (kind == kBattleHandler || kind == kBattleNetwork || kind == kBattleReplay) {
        intro_handler = 1;
        battle_intro_active = 1;
    }

    // Runs after the set-up, so it records the parties actually placed. Each slot's starting
    // accessory is kept, and none counts as consumed yet.
    for (int s = 0; s < 2; ++s) {
        for (int k = 0; k < 6; ++k) {
            PartySlot& slot = battle_sides[s].slots[k];
            DollCore core;
            UnscrambleDollCore(&slot.party_doll.stored, &core);
            start_species[s][k] = core.species;
            slot.start_accessory = core.accessory;
            slot.consumed_accessory = 0;
        }
    }

    LoadBattleGraphics();
    ClearMessage(1);
    // A negative seed wraps modulo 2^32 in the cast.
    SeedBattleRandom(static_cast<std::uint32_t>(master_seed));
    ResetSkillGrWork();
}
