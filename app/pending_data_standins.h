// Stand-ins of the game data's records and services that start-up, boot and the static start values
// call, with the names and signatures the data layer gives them. Removed when the data layer is merged.
#pragma once

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
// Packed to exactly 145 bytes, a size the static_assert below enforces, so inserting, widening or
// reordering a field moves every later offset.
struct DollCore {
    std::uint32_t owner_id;
    std::uint32_t owner_sub_id;
    char owner_name[32];
    std::uint16_t met_place;
    std::uint8_t met_year;
    std::uint8_t met_month;
    std::uint8_t met_day;
    std::uint8_t met_hour;
    std::uint8_t met_minute;
    char nickname[32];
    std::uint16_t species;
    std::uint8_t style;
    std::uint8_t ability_slot;
    std::uint8_t bonus_stat;
    std::uint8_t ivs[3];
    std::uint8_t byte87;
    std::uint32_t exp;
    std::uint16_t field92;
    std::uint16_t pp;
    std::uint8_t costume;
    std::uint8_t stat_points[6];
    std::uint16_t accessory;
    std::uint16_t skills[4];
    std::uint8_t rest[32];
};
// The encoded block is as long as a DollCore; ScrambleDollCore writes a stored doll from a core,
// and the 4-byte check follows, for 149 bytes in all.
struct StoredDoll {
    std::uint8_t encoded[145];
    std::uint32_t check;
};
// The in-party form: a stored doll plus level, hp and status bytes. Packing puts hp unaligned at
// offset 150 and makes the whole 159 bytes.
struct PartyDoll {
    StoredDoll stored;
    std::uint8_t level;
    std::int16_t hp;
    std::uint8_t sp[4];
    std::uint8_t status1;
    std::uint8_t status2;
    std::uint8_t status_counter;
};
// Packing puts play_frames at offset 45, unaligned; DispatchScene adds one to it on every frame
// that returns 0.
struct PlayerState {
    std::uint8_t head[45];
    std::uint64_t play_frames;
};
struct BattleSide {
    std::uint8_t bytes[1426];
};
#pragma pack(pop)
// These asserts pin the packed sizes and the one offset, so a layout change fails to compile.
static_assert(sizeof(DollCore) == 145);
static_assert(sizeof(StoredDoll) == 149);
static_assert(sizeof(PartyDoll) == 159);
static_assert(offsetof(PlayerState, play_frames) == 45);

struct SkillRecord;
struct DollSpecies;
struct ExpTable;
struct ItemTable;
struct SkillNames;
struct MapNames;
struct DollHeights;

void UseGameArchives();
const std::uint32_t* LoadEFile();
SkillRecord* GetSkillTable();
DollSpecies* GetSpeciesTable();
const ExpTable& GetExpTable();
const ItemTable& GetItemTable();
const SkillNames& GetSkillNames();
const MapNames& GetMapNames();
const DollHeights& GetDollHeights();

extern PlayerState player_state;
extern std::uint8_t box_slot_cursor;
void InitPlayerState(PlayerState* state);
void NewGameState();
void InitSaveHeader();
int SaveWriterThread(void* unused);
int LoadSaveGame();

DollCore* ClearDollCore(DollCore* core);
int ScrambleDollCore(StoredDoll* dst, const DollCore* src);
int ResetPartyDoll(PartyDoll* party);

// QueueCommonGraphics fills this as a 16 by 32 grid of 40 by 40 cells, one handle for each of the
// 512 entries.
extern int DollIcons[512];
void SweepDollSprites();

extern BattleSide battle_sides[2];
void InitBattleSide(BattleSide* side);

void LoadDollImageFlags();
