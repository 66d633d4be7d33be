// Stand-ins of the game data's services (see pending_data_standins.h): each does the least its caller
// needs, so that start-up and boot run until the data layer is merged.
#include "app/pending_data_standins.h"

#include <cstring>

#include "kit/file.h"

// These records are fixed-size blocks whose fields are read only as raw bytes or arrays here.
struct SkillRecord {
    std::uint8_t bytes[119];
};
struct DollSpecies {
    std::uint8_t bytes[497];
};
struct ExpTable {
    std::uint32_t exp[5][102];
};
struct ItemTable {
    std::uint8_t genre[1024];
};
struct SkillNames {
    int count;
};
struct MapNames {
    int count;
};
struct DollHeights {
    std::int16_t upper[512][4];
};

namespace {
// The tables are zero-filled statics, and the getters below return them unchanged, so callers read
// all zeros.
SkillRecord skill_table[1024];
DollSpecies species_table[512];
ExpTable exp_table;
ItemTable item_table;
SkillNames skill_names;
MapNames map_names;
DollHeights doll_heights;
std::uint32_t efile_keys[16384];
}  // namespace

PlayerState player_state;
std::uint8_t box_slot_cursor = 0;
int DollIcons[512];
BattleSide battle_sides[2];

// Archives are opened with the extension "arc" and the key macro.
void UseGameArchives() {
    SetArchiveExtension("arc");
    SetArchiveKey(VORNHAL_ARCHIVE_KEY);
}
// Returns the zero-filled table of 16384 keys.
const std::uint32_t* LoadEFile() { return efile_keys; }
SkillRecord* GetSkillTable() { return skill_table; }
DollSpecies* GetSpeciesTable() { return species_table; }
const ExpTable& GetExpTable() { return exp_table; }
const ItemTable& GetItemTable() { return item_table; }
const SkillNames& GetSkillNames() { return skill_names; }
const MapNames& GetMapNames() { return map_names; }
const DollHeights& GetDollHeights() { return doll_heights; }

// Zeroes the whole state; NewGameState applies this to the global player_state.
void InitPlayerState(PlayerState* state) { std::memset(state, 0, sizeof(*state)); }
void NewGameState() { InitPlayerState(&player_state); }
void InitSaveHeader() {}
// The save writer returns 0 at once, and LoadSaveGame always reports -1.
int SaveWriterThread(void*) { return 0; }
int LoadSaveGame() { return -1; }

DollCore* ClearDollCore(DollCore* core) {
    std::memset(core, 0, sizeof(*core));
    return core;
}
// The core is copied byte for byte into encoded, check is set to 0, and the call always succeeds.
int ScrambleDollCore(StoredDoll* dst, const DollCore* src) {
    std::memcpy(dst->encoded, src, sizeof(*src));
    dst->check = 0;
    return 0;
}
// A cleared party doll is all zeros except level, which is set to 1.
int ResetPartyDoll(PartyDoll* party) {
    std::memset(party, 0, sizeof(*party));
    party->level = 1;
    return 0;
}

// These calls do nothing.
void SweepDollSprites() {}
void InitBattleSide(BattleSide* side) { std::memset(side, 0, sizeof(*side)); }
void LoadDollImageFlags() {}
