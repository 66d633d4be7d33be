// The player state and its accessors: new-game defaults, flags, objects, the network record, the doll
// book, the party and boxes, and the item bag with its seven genre lists.
#include "data/player_state.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "battle/battle_records.h"
#include "data/data_files.h"
#include "data/text_tables.h"
#include "kit/sjis.h"
#include "kit/system.h"
#include "menus/menu_services.h"

PlayerState player_state;
// Object activity as read from the data file at a new game, one bit per map object.
// IsMapObjectActive falls back to it for every bit never changed.
std::uint8_t initial_object_activity[65536];
// The slot in current_box where AddDollToPartyOrBox stores the next boxed doll. FindFreeBoxSlot
// moves it to the first empty slot it finds.
std::uint8_t box_slot_cursor = 0;

namespace {

// First and last positions of each genre's part of item_list, both inclusive for compaction. For
// example, genre 1 spans 65 to 128, and position 0 belongs to no genre.
constexpr int kGenreFirst[kBagGenreCount] = {1, 65, 129, 257, 385, 513, 577};
constexpr int kGenreLast[kBagGenreCount] = {64, 128, 256, 384, 512, 576, 640};
// Money is clamped at this cap on top; the bottom bound is INT32_MIN.
constexpr std::int32_t kMoneyCap = 9999999;
constexpr char kDefaultPlayerName[] = "アオイ";

bool IsBagGenre(int genre) {
    return genre >= 0 && genre < kBagGenreCount;
}

// The genre of a bag entry: 255 for an empty entry (0) or an id outside the item table.
int GenreOfEntry(int item) {
    return item <= 0 || item >= 1024 ? kNoGenre : GetItemGenre(static_cast<std::uint16_t>(item));
}

bool TestBit(const std::uint8_t* bits, int n) {
    // Bits run low first within each byte: bit 10 is bit 2 of byte 1.
    return (bits[n / 8] >> (n % 8)) & 1;
}
void PutBit(std::uint8_t* bits, int n, bool on) {
    if (on) {
        bits[n / 8] = static_cast<std::uint8_t>(bits[n / 8] | (1 << (n % 8)));
    } else {
        bits[n / 8] = static_cast<std::uint8_t>(bits[n / 8] & ~(1 << (n % 8)));
    }
}

bool PartySlotEmpty(int slot) {
    return StoredDollSpecies(player_state.party[slot].stored) == 0;
}

}  // namespace

int GenreFirst(int genre) {
    return IsBagGenre(genre) ? kGenreFirst[genre] : 0;
}
int GenreLast(int genre) {
    return IsBagGenre(genre) ? kGenreLast[genre] : 0;
}

// ---- Player, flags and objects ----

void SetPlayerName(const char* name) {
    if (!name) return;
    std::size_t len = std::strlen(name);
    // A name that would not fit with its terminator, or that counts more than 10 characters by
    // KitCharCount, is refused and the old name stays.
    if (len >= sizeof(player_state.player_name) || KitCharCount(name) > 10) return;
    std::memset(player_state.player_name, 0, sizeof(player_state.player_name));
    std::memcpy(player_state.player_name, name, len);
}

void SetMapObjectActive(int map, int object, bool on) {
    if (map < 0 || map >= 512 || object < 0 || object >= kMapObjectCount) return;
    int bit = map * kMapObjectCount + object;
    PutBit(player_state.object_active, bit, on);
    // The changed bit is set whether the object is turned on or off, so the saved bit overrides
    // the initial table from then on.
    PutBit(player_state.object_changed, bit, true);
}

bool IsMapObjectActive(int map, int object) {
    if (map < 0 || map >= 512 || object < 0 || object >= kMapObjectCount) return false;
    int bit = map * kMapObjectCount + object;
    return TestBit(player_state.object_changed, bit) ? TestBit(player_state.object_active, bit)
                                                     : TestBit(initial_object_activity, bit);
}

void SetEventFlag(int flag, bool on) {
    if (flag < 0 || flag >= kEventFlagCount) return;
    PutBit(player_state.event_flags, flag, on);
}

bool IsEventFlagSet(int flag) {
    if (flag < 0 || flag >= kEventFlagCount) return false;
    return TestBit(player_state.event_flags, flag);
}

void SetWorldMapFlag(int bit) {
    if (bit < 0 || bit >= 32) return;
    player_state.world_map_flags |= 1u << bit;
}

bool IsOperatorDefeated(int handler) {
    if (handler < 0 || handler >= kOperatorCount) return false;
    return TestBit(player_state.operator_defeated, handler);
}

void SetOperatorDefeated(int handler, bool on) {
    if (handler < 0 || handler >= kOperatorCount) return;
    PutBit(player_state.operator_defeated, handler, on);
}

std::int64_t AddMoney(std::int64_t amount) {
    // The sum is taken in 64 bits, clamped for storage but returned unclamped. For example,
    // 9,999,000 plus 5,000 stores 9,999,999 and returns 10,004,000.
    std::int64_t sum = static_cast<std::int64_t>(player_state.money) + amount;
    player_state.money = static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, INT32_MIN, kMoneyCap));
    return sum;
}

// ---- Network record ----

void RecordNetBattleStart() {
    if (player_state.net_battles < 9999) ++player_state.net_battles;
    // The history shifts one place, dropping its last entry, and the new battle opens at index 0
    // as 255. RecordNetBattleWin turns that entry into 1, so it must follow the start of the same
    // battle.
    std::memmove(player_state.net_history + 1, player_state.net_history,
                 sizeof(player_state.net_history) - 1);
    player_state.net_history[0] = 255;
}

void RecordNetBattleWin() {
    if (player_state.net_wins < 9999) ++player_state.net_wins;
    player_state.net_history[0] = 1;
}

double GetNetWinRate() {
    int wins = 0, battles = 0;
    for (int i = 0; i < 30; ++i) {
        // 0 marks no battle, 255 a battle without a win and 1 a win. Two wins in three battles
        // give 66.67, a percentage.
        if (player_state.net_history[i] != 0) ++battles;
        if (player_state.net_history[i] == 1) ++wins;
    }
    return battles == 0 ? 0.0 : wins * 100.0 / battles;
}

// ---- Doll book ----

void RegisterDollBook(int species, int style) {
    if (species < 0 || species > 511 || style < 0 || style > 3) return;
    // Each style keeps its own species bitset; IsInDollBook and CountDollBook count a species
    // once, however many styles hold it.
    PutBit(player_state.doll_book[style], species, true);
}

bool IsInDollBook(int species) {
    if (species < 0 || species > 511) return false;
    for (const auto& set : player_state.doll_book) {
        if (TestBit(set, species)) return true;
    }
    return false;
}

int CountDollBook() {
    int count = 0;
    for (int s = 0; s < 512; ++s) count += IsInDollBook(s) ? 1 : 0;
    return count;
}

// ---- Objects ----

void GetSavedObjectPos(int object, float* x, float* y) {
    if (object < 0 || object >= kMapObjectCount) {
        *x = 0;
        *y = 0;
        return;
    }
    *x = player_state.object_x[object];
    *y = player_state.object_y[object];
}

// ---- Party ----

PartyDoll* GetPartyDoll(int slot) {
    return slot >= 0 && slot < kPartySize ? &player_state.party[slot] : nullptr;
}

DollCore* GetPartyDollCore(int slot, DollCore* core) {
    // An out-of-range slot gives the empty record rather than null, so callers always have a core
    // to read.
    if (slot < 0 || slot >= kPartySize) {
        *core = EmptyDollCore();
        return core;
    }
    return UnscrambleDollCore(&player_state.party[slot].stored, core);
}

int CountPartyDolls() {
    int count = 0;
    for (int i = 0; i < kPartySize; ++i) count += PartySlotEmpty(i) ? 0 : 1;
    return count;
}

void SetPartyDoll(int slot, const DollCore* core) {
    PartyDoll* party = GetPartyDoll(slot);
    if (!party) return;
    if (!core) {
        ResetPartyDoll(party);
        return;
    }
    PackPartyDoll(party, core, 1);
}

void SetPartyDollNickname(const char* text, int slot) {
    PartyDoll* party = GetPartyDoll(slot);
    if (!party || !text) return;
    DollCore core;
    UnscrambleDollCore(&party->stored, &core);
    KitSjisCopy(core.nickname, sizeof(core.nickname), text);
    PackPartyDoll(party, &core, 0);
}

void SwapPartyDolls(int a, int b) {
    PartyDoll* pa = GetPartyDoll(a);
    PartyDoll* pb = GetPartyDoll(b);
    if (!pa || !pb) return;
    // Swaps the whole PartyDoll, including its level, hp and status.
    std::swap(*pa, *pb);
}

void CompactParty() {
    // Each empty slot takes the nearest filled slot after it, which is then reset. {A, -, B, -, C,
    // -} becomes {A, B, C, -, -, -}, because slot 2, emptied by the first move, then takes C.
    for (int i = 0; i < kPartySize - 1; ++i) {
        if (!PartySlotEmpty(i)) continue;
        for (int j = i + 1; j < kPartySize; ++j) {
            if (PartySlotEmpty(j)) continue;
            player_state.party[i] = player_state.party[j];
            ResetPartyDoll(&player_state.party[j]);
            break;
        }
    }
}

void HealParty() {
    for (int i = 0; i < kPartySize; ++i) {
        if (!PartySlotEmpty(i)) RefreshPartyDoll(&player_state.party[i]);
    }
}

// ---- Boxes ----

int FindFreeBoxSlot() {
    // Returns 0 while any party slot is free, without touching the box cursor. Otherwise it
    // searches the boxes from current_box, wrapping round, and returns 1 with box and cursor set,
    // or -1 with both unchanged.
    for (int i = 0; i < kPartySize; ++i) {
        if (PartySlotEmpty(i)) return 0;
    }
    int start = player_state.current_box < kBoxCount ? player_state.current_box : 0;
    for (int k = 0; k < kBoxCount; ++k) {
        int box = (start + k) % kBoxCount;
        for (int slot = 0; slot < kBoxSlots; ++slot) {
            if (StoredDollSpecies(player_state.boxes[box][slot]) == 0) {
                player_state.current_box = static_cast<std::uint8_t>(box);
                box_slot_cursor = static_cast<std::uint8_t>(slot);
                return 1;
            }
        }
    }
    return -1;
}

int AddDollToPartyOrBox(const DollCore* core) {
    // Returns the party slot used, 7 for a box, or -1. With no core, a free party slot's index is
    // returned without writing.
    for (int i = 0; i < kPartySize; ++i) {
        if (!PartySlotEmpty(i)) continue;
        if (core) PackPartyDoll(&player_state.party[i], core, 1);
        return i;
    }
    if (!core) return -1;  // nothing to store: never report a box
    FindFreeBoxSlot();
    int box = player_state.current_box < kBoxCount ? player_state.current_box : 0;
    int slot = box_slot_cursor % kBoxSlots;
    // Checked again because FindFreeBoxSlot leaves the cursor where it was when every box is full.
    if (StoredDollSpecies(player_state.boxes[box][slot]) != 0) return -1;
    ScrambleDollCore(&player_state.boxes[box][slot], core);
    box_slot_cursor = static_cast<std::uint8_t>((slot + 1) % kBoxSlots);
    // Searched again after storing, so the cursor points at a free slot for the next doll.
    FindFreeBoxSlot();
    return 7;
}

StoredDoll* GetBoxDoll(int box, int slot) {
    if (box < 0 || box >= kBoxCount || slot < 0 || slot >= kBoxSlots) return nullptr;
    return &player_state.boxes[box][slot];
}

void SetBoxDoll(int box, int slot, const StoredDoll* doll) {
    StoredDoll* dst = GetBoxDoll(box, slot);
    if (!dst || !doll) return;
    // Copies the encoded bytes as they are, with no decode or check.
    std::memcpy(dst, doll, sizeof(StoredDoll));
}

const char* GetSelectedBoxName() {
    if (box_scene_box >= kBoxCount) return nullptr;
    return player_state.box_names[box_scene_box];
}

// ---- Items ----

int GetItemCount(int item) {
    return item >= 0 && item < 1024 ? player_state.item_counts[item] : 0;
}

int AddItem(int count, int item) {
    if (item < 0 || item >= 1024 || count < 0) return -1;
    int genre = GetItemGenre(static_cast<std::uint16_t>(item));
    // A total above 255 is refused and the count is unchanged: 250 held plus 10 returns -1.
    if (!IsBagGenre(genre) || player_state.item_counts[item] + count > 255) return -1;
    int place = -1;
    // The first entry that holds the item or is empty is taken. After CompactItemList, items come
    // before the empty entries, so a held item is found before a free place.
    for (int p = kGenreFirst[genre]; p < kGenreLast[genre]; ++p) {
        if (player_state.item_list[p] == item || player_state.item_list[p] == 0) {
            place = p;
            break;
        }
    }
    // A full list would hold the count of an item the bag never shows: refuse instead.
    if (place < 0) return -1;
    player_state.item_counts[item] = static_cast<std::uint8_t>(player_state.item_counts[item] + count);
    player_state.item_list[place] = static_cast<std::uint16_t>(item);
    return 0;
}

int RemoveItem(int count, int item) {
    if (item < 0 || item >= 1024) return -1;
    // Negative counts remove nothing, and the count stops at 0. Removing 5 of 3 leaves 0 and takes
    // the item off its list.
    int left = player_state.item_counts[item] - std::max(count, 0);
    player_state.item_counts[item] = static_cast<std::uint8_t>(std::max(left, 0));
    if (left > 0) return 0;
    int genre = GetItemGenre(static_cast<std::uint16_t>(item));
    if (!IsBagGenre(genre)) return 0;
    for (int p = kGenreFirst[genre]; p < kGenreLast[genre]; ++p) {
        // The search stops at the first empty entry of the compacted list.
        if (player_state.item_list[p] == 0) break;
        if (player_state.item_list[p] == item) {
            player_state.item_list[p] = 0;
            break;
        }
    }
    CompactItemList(genre);
    return 0;
}

void CompactItemList(int genre) {
    if (!IsBagGenre(genre)) return;
    int first = kGenreFirst[genre], last = kGenreLast[genre];
    std::uint16_t copy[1024];
    // The genre's positions are copied out and cleared. Then every entry of any bag genre is
    // written back in order, which drops zeros and ids outside the item table.
    for (int p = first; p <= last; ++p) {
        copy[p - first] = player_state.item_list[p];
        player_state.item_list[p] = 0;
    }
    int next = first;
    for (int i = 0; i <= last - first; ++i) {
        if (IsBagGenre(GenreOfEntry(copy[i]))) player_state.item_list[next++] = copy[i];
    }
}

int RebuildItemList(int genre) {
    if (!IsBagGenre(genre)) return 0;
    int first = kGenreFirst[genre], last = kGenreLast[genre];
    int next = first;
    // Ids first to last, the same numbers as the genre's positions, are listed in id order when
    // they have a genre and a nonzero count.
    for (int id = first; id <= last; ++id) {
        player_state.item_list[id] = 0;
        if (GetItemGenre(static_cast<std::uint16_t>(id)) != kNoGenre && player_state.item_counts[id] != 0) {
            player_state.item_list[next++] = static_cast<std::uint16_t>(id);
        }
    }
    return last;
}

void MoveItemInList(int target, int source) {
    if (target == source) return;
    int a = source >= 0 && source < 1024 ? player_state.item_list[source] : 0;
    int b = target >= 0 && target < 1024 ? player_state.item_list[target] : 0;
    int genre = GenreOfEntry(a);
    // Both entries must belong to one bag genre, so empty entries can be neither moved nor
    // targeted.
    if (!IsBagGenre(genre) || GenreOfEntry(b) != genre) return;
    int first = kGenreFirst[genre], last = kGenreLast[genre];
    // Both positions must lie in the genre's own range, or the shift and the clear would reach another's.
    if (target < first || target > last || source < first || source > last) return;
    // Entries from target onward shift down one and a goes in at target; if target is before
    // source, the old copy has moved to source + 1. Moving position 5 to 2 in genre 0 leaves the
    // old copy at 6, which is cleared and then closed up.
    for (int p = last; p > target; --p) player_state.item_list[p] = player_state.item_list[p - 1];
    player_state.item_list[target] = static_cast<std::uint16_t>(a);
    int old_copy = target < source ? source + 1 : source;
    if (old_copy <= last) player_state.item_list[old_copy] = 0;
    CompactItemList(genre);
    player_state.item_list[last] = 0;
}

// ---- Set-up ----

void InitPlayerState(PlayerState* state) {
    // Boxes hold the encoded EmptyDollCore rather than raw zero bytes; party slots go through
    // ResetPartyDoll.
    std::memset(state, 0, sizeof(*state));
    for (PartyDoll& d : state->party) ResetPartyDoll(&d);
    DollCore empty = EmptyDollCore();
    for (auto& box : state->boxes) {
        for (StoredDoll& d : box) ScrambleDollCore(&d, &empty);
    }
}

void NewGameState() {
    PlayerState& s = player_state;
    std::memset(&s, 0, sizeof(s));
    std::memcpy(s.player_name, kDefaultPlayerName, sizeof(kDefaultPlayerName));
    SetEventFlag(1, true);
    s.object_dir[0] = 1;
    s.companion_species = 1;
    s.gender = 0;
    // KitRandom(899999) + 100000 keeps the id at 100000 or above.
    s.player_id = static_cast<std::uint32_t>(KitRandom(899999) + 100000);
    s.player_sub_id = static_cast<std::uint32_t>(KitRandom(999999));
    s.money = 0;
    // The bag is empty after the clear, so this item takes the first position of its genre when
    // that genre is a bag genre.
    AddItem(1, 26);
    std::memset(s.net_history, 0, 30);
    ReadExactDataFile("dat\\vh_dat3\\map\\obj\\ObjFirstActivity.bin", initial_object_activity,
                      sizeof(initial_object_activity));
    std::memcpy(s.object_active, initial_object_activity, sizeof(s.object_active));
    std::memset(s.object_changed, 0, sizeof(s.object_changed));
    for (PartyDoll& d : s.party) ResetPartyDoll(&d);
    // Box names are numbered from 01, with two digits each.
    for (int i = 0; i < kBoxCount; ++i)
        std::snprintf(s.box_names[i], sizeof(s.box_names[i]), "ボックス%02d", i + 1);
    std::memset(s.visited_places, 0, sizeof(s.visited_places));
    s.world_map_flags = 0;
    s.map_id = 23;
}
