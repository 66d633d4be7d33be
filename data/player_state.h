// The player state: the whole persistent game (name, ids, money, play time, doll book, map objects, event
// flags, party, boxes, bag, visited places, network record), saved raw, and its accessors. Read and
// changed by the field, events, menus, battle and network play.
#pragma once

#include <cstddef>
#include <cstdint>

#include "data/doll_records.h"

constexpr int kPartySize = 6;
constexpr int kBoxCount = 30;
constexpr int kBoxSlots = 30;
constexpr int kMapObjectCount = 1024;
constexpr int kEventFlagCount = 8192;
constexpr int kOperatorCount = 1024;
constexpr int kBagGenreCount = 7;

#pragma pack(push, 1)
struct PlayerState {
    std::uint8_t gender;  // 0 girl, 1 boy
    char player_name[32];
    std::uint32_t player_id;      // 100,000-999,999
    std::uint32_t player_sub_id;  // 0-999,999
    std::int32_t money;           // at most 9,999,999
    std::uint64_t play_frames;
    std::uint8_t reserved53[4];
    std::uint16_t net_battles;
    std::uint16_t net_wins;
    std::uint8_t doll_book[4][256];  // bit s of set t: species s obtained in style t
    std::uint16_t companion_species;
    std::uint16_t map_id;
    std::int16_t player_x;
    std::int16_t player_y;
    std::uint8_t player_layer;
    std::int16_t object_x[kMapObjectCount];
    std::int16_t object_y[kMapObjectCount];
    std::uint8_t object_state[kMapObjectCount];
    std::uint8_t object_dir[kMapObjectCount];  // entry 0: the player's facing
    std::uint8_t reserved7238[128];
    std::uint8_t object_active[65536];   // bit map x 1,024 + object
    std::uint8_t object_changed[65536];  // set once that activity bit was written
    std::uint8_t event_flags[kEventFlagCount / 8];
    std::uint8_t operator_defeated[kOperatorCount / 8];
    std::uint16_t place_map;
    PartyDoll party[kPartySize];
    StoredDoll boxes[kBoxCount][kBoxSlots];
    std::uint8_t current_box;  // 0-29
    char box_names[kBoxCount][32];
    std::uint8_t item_counts[1024];
    std::uint16_t item_list[1024];  // positions 1-640 used, 0 = empty
    std::uint8_t visited_places[64];
    std::uint32_t world_map_flags;
    std::uint8_t net_history[100];  // newest first: 255 started, 1 won, 0 none
    std::uint8_t reserved278847[1948];
};
#pragma pack(pop)

static_assert(offsetof(PlayerState, player_id) == 33);
static_assert(offsetof(PlayerState, money) == 41);
static_assert(offsetof(PlayerState, play_frames) == 45);
static_assert(offsetof(PlayerState, net_battles) == 57);
static_assert(offsetof(PlayerState, doll_book) == 61);
static_assert(offsetof(PlayerState, companion_species) == 1085);
static_assert(offsetof(PlayerState, player_layer) == 1093);
static_assert(offsetof(PlayerState, object_x) == 1094);
static_assert(offsetof(PlayerState, object_y) == 3142);
static_assert(offsetof(PlayerState, object_state) == 5190);
static_assert(offsetof(PlayerState, object_dir) == 6214);
static_assert(offsetof(PlayerState, object_active) == 7366);
static_assert(offsetof(PlayerState, object_changed) == 72902);
static_assert(offsetof(PlayerState, event_flags) == 138438);
static_assert(offsetof(PlayerState, operator_defeated) == 139462);
static_assert(offsetof(PlayerState, place_map) == 139590);
static_assert(offsetof(PlayerState, party) == 139592);
static_assert(offsetof(PlayerState, boxes) == 140546);
static_assert(offsetof(PlayerState, current_box) == 274646);
static_assert(offsetof(PlayerState, box_names) == 274647);
static_assert(offsetof(PlayerState, item_counts) == 275607);
static_assert(offsetof(PlayerState, item_list) == 276631);
static_assert(offsetof(PlayerState, visited_places) == 278679);
static_assert(offsetof(PlayerState, world_map_flags) == 278743);
static_assert(offsetof(PlayerState, net_history) == 278747);
static_assert(sizeof(PlayerState) == 280795);

extern PlayerState player_state;
// The activity bits of every map object at the start of a game (ObjFirstActivity.bin).
extern std::uint8_t initial_object_activity[65536];
// The slot of the current box where the next doll goes (not saved).
extern std::uint8_t box_slot_cursor;

// Bag genre g holds positions (and item ids) GenreFirst(g) to GenreLast(g); the last stays empty.
int GenreFirst(int genre);
int GenreLast(int genre);

// ---- Player, flags and objects ----
void SetPlayerName(const char* name);
void SetMapObjectActive(int map, int object, bool on);
bool IsMapObjectActive(int map, int object);
void SetEventFlag(int flag, bool on);  // flags outside 0-8,191 are ignored
bool IsEventFlagSet(int flag);
void SetWorldMapFlag(int bit);
bool IsOperatorDefeated(int handler);
void SetOperatorDefeated(int handler, bool on);  // handlers outside 0-1,023 are ignored
std::int64_t AddMoney(std::int64_t amount);

// ---- Network record ----
void RecordNetBattleStart();
void RecordNetBattleWin();
double GetNetWinRate();

// ---- Doll book ----
void RegisterDollBook(int species, int style);  // styles outside 0-3 are ignored
bool IsInDollBook(int species);
int CountDollBook();

// ---- Objects ----
void GetSavedObjectPos(int object, float* x, float* y);

// ---- Party ----
PartyDoll* GetPartyDoll(int slot);
DollCore* GetPartyDollCore(int slot, DollCore* core);
int CountPartyDolls();
void SetPartyDoll(int slot, const DollCore* core);
void SetPartyDollNickname(const char* text, int slot);
void SwapPartyDolls(int a, int b);
void CompactParty();
void HealParty();

// ---- Boxes ----
int FindFreeBoxSlot();
// Party slot 0-5 used (for no core, the first empty one), 7 when stored in a box, -1 when there is no
// room (and, with no core, when the party is full: nothing was stored).
int AddDollToPartyOrBox(const DollCore* core);
StoredDoll* GetBoxDoll(int box, int slot);
void SetBoxDoll(int box, int slot, const StoredDoll* doll);
const char* GetSelectedBoxName();

// ---- Items ----
int GetItemCount(int item);
// 0, or -1 without any change when the item has no genre, the count would pass 255, or the genre's list
// has no free place for a new item.
int AddItem(int count, int item);
int RemoveItem(int count, int item);
void CompactItemList(int genre);
int RebuildItemList(int genre);
void MoveItemInList(int target, int source);

// ---- Set-up ----
void InitPlayerState(PlayerState* state);
void NewGameState();
