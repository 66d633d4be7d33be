// The player state: new-game defaults, flags and objects, money and the network record, the doll book,
// the party and the boxes, and the item bag's genre lists.
#include "data/player_state.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "battle/battle_records.h"
#include "data/doll_services.h"
#include "data_fixture.h"
#include "menus/menu_services.h"

namespace {

// Each test starts from a new game over the test data folder, after the base SetUp. Species 10's
// growth curve is set before NewGameState, and every doll the helpers below make is species 10, so
// all of them use that curve.
class PlayerStateTest : public DataFolderTest {
  protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        GetSpeciesRecord(10)->growth_curve = 2;
        NewGameState();
    }
    // The core is zeroed first so that any field CreateDoll leaves alone is zero, which lets whole
    // cores be compared bytewise.
    static DollCore Doll(int level) {
        DollCore c;
        std::memset(&c, 0, sizeof(c));
        CreateDoll(10, &c, 0, level);
        return c;
    }
    // Writes the same encoded level-5 doll into every slot of one box, so each slot reads as
    // occupied by species 10.
    static void FillBox(int box) {
        DollCore c = Doll(5);
        for (int s = 0; s < kBoxSlots; ++s) ScrambleDollCore(&player_state.boxes[box][s], &c);
    }
    // Party slot i gets a doll of level 5 + i, so a full party holds levels 5 to 10 in order;
    // later expectations count on these levels.
    static void FillParty() {
        for (int i = 0; i < kPartySize; ++i) {
            DollCore c = Doll(5 + i);
            SetPartyDoll(i, &c);
        }
    }
    // Reads the level kept in the party entry itself, not in its encoded core.
    static int LevelOfSlot(int slot) { return player_state.party[slot].level; }
};

// Byte 3 of the start activity file is 0x24, which sets bits 2 and 5. With bit index map * 1024 +
// object, that is objects 26 and 29 of map 0, so 26 is active and 27 is not.
TEST_F(PlayerStateTest, NewGameDefaults) {
    std::vector<std::uint8_t> activity(65536, 0);
    activity[3] = 0x24;
    WriteGameFile("dat\\vh_dat3\\map\\obj\\ObjFirstActivity.bin", activity.data(), activity.size());
    // Seeding with 31 before both the draws here and NewGameState makes its first two draws equal
    // to id and sub. This holds as long as it draws the id and then the sub id first.
    KitSeedRandom(31);
    int id = KitRandom(899999) + 100000;
    int sub = KitRandom(999999);
    KitSeedRandom(31);
    NewGameState();
    const PlayerState& s = player_state;
    EXPECT_EQ(+s.player_id, static_cast<std::uint32_t>(id));
    EXPECT_EQ(+s.player_sub_id, static_cast<std::uint32_t>(sub));
    EXPECT_GE(+s.player_id, 100000u);
    EXPECT_LE(+s.player_id, 999999u);
    EXPECT_STREQ(s.player_name, "アオイ");
    EXPECT_EQ(GetItemCount(26), 1);
    EXPECT_EQ(+s.money, 0);
    EXPECT_EQ(+s.map_id, 23);
    EXPECT_EQ(+s.companion_species, 1);
    EXPECT_EQ(s.object_dir[0], 1);
    EXPECT_EQ(s.gender, 0);
    EXPECT_TRUE(IsEventFlagSet(1));
    EXPECT_FALSE(IsEventFlagSet(0));
    for (int i = 0; i < kBoxCount; ++i) {
        char expected[32];
        std::snprintf(expected, sizeof(expected), "ボックス%02d", i + 1);
        EXPECT_STREQ(s.box_names[i], expected);
    }
    // Shift-JIS bytes of the first name: ボ ッ ク ス 0 1.
    EXPECT_EQ(std::string(s.box_names[0]), std::string("\x83\x7B\x83\x62\x83\x4E\x83\x58"
                                                       "01"));
    // An empty party slot is expected to read species 0 and level 1.
    for (int i = 0; i < kPartySize; ++i) {
        EXPECT_EQ(StoredDollSpecies(s.party[i].stored), 0);
        EXPECT_EQ(s.party[i].level, 1);
    }
    EXPECT_EQ(CountPartyDolls(), 0);
    EXPECT_EQ(s.object_active[3], 0x24);
    EXPECT_TRUE(IsMapObjectActive(0, 26));
    EXPECT_FALSE(IsMapObjectActive(0, 27));
}

TEST_F(PlayerStateTest, FlagsObjectsMoneyAndNetworkRecord) {
    // Money: capped above, not below; the sum before the cap is returned.
    player_state.money = 9999997;
    // 9999997 + 5 = 10000002 is returned while the stored sum is capped at 9999999. Then 9999999 -
    // 10000100 = -101 is kept as is, since there is no lower cap.
    EXPECT_EQ(AddMoney(5), 10000002);
    EXPECT_EQ(+player_state.money, 9999999);
    EXPECT_EQ(AddMoney(-10000100), -101);
    EXPECT_EQ(+player_state.money, -101);

    // Win rate over the newest 30 battles.
    for (int i = 0; i < 10; ++i) {
        RecordNetBattleStart();
        // i % 5 < 2 wins for i = 0, 1, 5 and 6: 4 wins out of 10, hence 40%.
        if (i % 5 < 2) RecordNetBattleWin();
    }
    EXPECT_DOUBLE_EQ(GetNetWinRate(), 40.0);
    for (int i = 0; i < 30; ++i) RecordNetBattleStart();
    EXPECT_DOUBLE_EQ(GetNetWinRate(), 0.0) << "the 4 wins are older than the newest 30";
    EXPECT_EQ(+player_state.net_battles, 40);
    EXPECT_EQ(+player_state.net_wins, 4);
    // Once the total battle count is 9999, a further start leaves it at 9999.
    player_state.net_battles = 9999;
    RecordNetBattleStart();
    EXPECT_EQ(+player_state.net_battles, 9999);
    std::memset(player_state.net_history, 0, sizeof(player_state.net_history));
    EXPECT_DOUBLE_EQ(GetNetWinRate(), 0.0);

    // Map objects fall back to the start bits until written.
    initial_object_activity[(40 * 1024 + 9) / 8] |= 1 << ((40 * 1024 + 9) % 8);
    EXPECT_TRUE(IsMapObjectActive(40, 9));
    SetMapObjectActive(40, 9, false);
    EXPECT_FALSE(IsMapObjectActive(40, 9));
    SetMapObjectActive(300, 1023, true);
    EXPECT_TRUE(IsMapObjectActive(300, 1023));
    // Map 512 and object 1024 lie outside the bit set, so neither write takes hold; map -1 reads
    // as inactive.
    SetMapObjectActive(512, 0, true);
    SetMapObjectActive(0, 1024, true);
    EXPECT_FALSE(IsMapObjectActive(512, 0));
    EXPECT_FALSE(IsMapObjectActive(-1, 5));

    // Event flags, the world map and defeated handlers stay inside their bit sets.
    const PlayerState before = player_state;
    SetEventFlag(8192, true);
    SetEventFlag(-1, true);
    SetWorldMapFlag(32);
    EXPECT_EQ(std::memcmp(&before, &player_state, sizeof(PlayerState)), 0);
    SetEventFlag(8191, true);
    EXPECT_TRUE(IsEventFlagSet(8191));
    EXPECT_FALSE(IsEventFlagSet(8192));
    SetWorldMapFlag(31);
    EXPECT_EQ(+player_state.world_map_flags, 0x80000000u);
    // Byte 127, bit 7 is handler 127 * 8 + 7 = 1023, the last one; 1024 is outside and reads
    // false.
    player_state.operator_defeated[127] = 0x80;
    EXPECT_TRUE(IsOperatorDefeated(1023));
    EXPECT_FALSE(IsOperatorDefeated(1024));

    // Names: at most 10 characters and below 32 bytes.
    SetPlayerName("ヨルノカゼ");
    EXPECT_STREQ(player_state.player_name, "ヨルノカゼ");
    // An 11-character name is refused and the previous name stays, while 10 characters are
    // accepted.
    SetPlayerName("ABCDEFGHIJK");
    EXPECT_STREQ(player_state.player_name, "ヨルノカゼ");
    SetPlayerName("ABCDEFGHIJ");
    EXPECT_STREQ(player_state.player_name, "ABCDEFGHIJ");

    float x, y;
    player_state.object_x[1023] = 17;
    player_state.object_y[1023] = -4;
    // The stored integer position of object 1023 comes back as floats; index 1024 is outside and
    // yields 0.
    GetSavedObjectPos(1023, &x, &y);
    EXPECT_EQ(x, 17.0f);
    EXPECT_EQ(y, -4.0f);
    GetSavedObjectPos(1024, &x, &y);
    EXPECT_EQ(x, 0.0f);
}

TEST_F(PlayerStateTest, DollBookIgnoresStylesOutsideItsSets) {
    RegisterDollBook(3, 0);
    RegisterDollBook(3, 2);
    // Species 512 is also ignored, as the count of 2 covers only 3 and 511.
    RegisterDollBook(511, 3);
    RegisterDollBook(512, 0);
    const PlayerState before = player_state;
    // Styles 4 and 255 lie outside the book's style sets, so the state must not change at all.
    RegisterDollBook(7, 4);
    RegisterDollBook(7, 255);
    EXPECT_EQ(std::memcmp(&before, &player_state, sizeof(PlayerState)), 0);
    EXPECT_TRUE(IsInDollBook(3));
    EXPECT_TRUE(IsInDollBook(511));
    EXPECT_FALSE(IsInDollBook(7));
    EXPECT_EQ(CountDollBook(), 2);
}

TEST_F(PlayerStateTest, PartyAndBoxes) {
    // An empty party slot is used first.
    DollCore c = Doll(12);
    // The return value is the party slot used; 7 is expected when the doll goes to a box.
    EXPECT_EQ(AddDollToPartyOrBox(&c), 0);
    EXPECT_EQ(LevelOfSlot(0), 12);
    EXPECT_EQ(+player_state.party[0].hp, GetPartyDollStat(&player_state.party[0], 0, 0));
    // Without a core the call only reports the first empty slot, 1, and the party count stays 1.
    EXPECT_EQ(AddDollToPartyOrBox(nullptr), 1) << "no core: the first empty slot, nothing stored";
    EXPECT_EQ(CountPartyDolls(), 1);

    // A full party with box 3 current: the first free slot of box 3, and the cursor moves on.
    FillParty();
    FillBox(3);
    std::memset(&player_state.boxes[3][4], 0, sizeof(StoredDoll));
    std::memset(&player_state.boxes[3][9], 0, sizeof(StoredDoll));
    player_state.current_box = 3;
    DollCore d = Doll(33);
    // Slots 4 and 9 of box 3 are free. The doll takes slot 4, the box stays 3, and the cursor
    // moves to the next free slot, 9.
    EXPECT_EQ(AddDollToPartyOrBox(&d), 7);
    EXPECT_EQ(StoredDollSpecies(player_state.boxes[3][4]), 10);
    EXPECT_EQ(player_state.current_box, 3);
    EXPECT_EQ(box_slot_cursor, 9);
    EXPECT_EQ(AddDollToPartyOrBox(nullptr), -1) << "a full party and no core stores nothing";

    // Box 29 full wraps to box 0.
    for (int b = 0; b < kBoxCount; ++b) FillBox(b);
    // Only box 0 slot 6 is free, so the search from box 29 has to wrap around to box 0 to find it.
    std::memset(&player_state.boxes[0][6], 0, sizeof(StoredDoll));
    player_state.current_box = 29;
    EXPECT_EQ(AddDollToPartyOrBox(&d), 7);
    EXPECT_EQ(StoredDollSpecies(player_state.boxes[0][6]), 10);

    // Everything full: -1 and nothing written; a current box from a damaged save counts as 0.
    const PlayerState before = player_state;
    EXPECT_EQ(FindFreeBoxSlot(), -1);
    EXPECT_EQ(AddDollToPartyOrBox(&d), -1);
    EXPECT_EQ(std::memcmp(&before.boxes, &player_state.boxes, sizeof(before.boxes)), 0);
    // With box 0 slot 0 freed and an out-of-range current box of 200, the search falls back to box
    // 0 and resets current_box to 0.
    std::memset(&player_state.boxes[0][0], 0, sizeof(StoredDoll));
    player_state.current_box = 200;
    EXPECT_EQ(FindFreeBoxSlot(), 1);
    EXPECT_EQ(player_state.current_box, 0);

    // Both indices must lie in 0 to 29. The box name numbers from 1, so box 4 shows as 05.
    EXPECT_EQ(GetBoxDoll(30, 0), nullptr);
    EXPECT_EQ(GetBoxDoll(0, 30), nullptr);
    EXPECT_EQ(GetBoxDoll(29, 29), &player_state.boxes[29][29]);
    box_scene_box = 4;
    EXPECT_STREQ(GetSelectedBoxName(), "ボックス05");
    box_scene_box = 30;
    EXPECT_EQ(GetSelectedBoxName(), nullptr);
}

TEST_F(PlayerStateTest, ABoxDollThatCannotBeReadKeepsItsSlot) {
    // Full party and boxes, but for one slot that holds a doll the game cannot read (species 600, with a
    // sound check value) and one truly empty slot after it: the new doll goes into the empty one.
    FillParty();
    for (int b = 0; b < kBoxCount; ++b) FillBox(b);
    DollCore odd = Doll(20);
    // Species 600 is a doll the game cannot read, and flipping a bit of slot 7's check value makes
    // it fail decoding. Both slots must still count as taken, so the new doll has to land in slot
    // 11.
    odd.species = 600;
    ScrambleDollCore(&player_state.boxes[5][2], &odd);
    StoredDoll damaged = player_state.boxes[5][7];
    damaged.check ^= 0x40;  // the check value of a record read with another key table
    player_state.boxes[5][7] = damaged;
    const StoredDoll odd_stored = player_state.boxes[5][2];
    std::memset(&player_state.boxes[5][11], 0, sizeof(StoredDoll));
    player_state.current_box = 5;

    DollCore fresh = Doll(8);
    EXPECT_EQ(AddDollToPartyOrBox(&fresh), 7);
    EXPECT_EQ(std::memcmp(&player_state.boxes[5][2], &odd_stored, sizeof(StoredDoll)), 0);
    EXPECT_EQ(std::memcmp(&player_state.boxes[5][7], &damaged, sizeof(StoredDoll)), 0);
    EXPECT_EQ(StoredDollSpecies(player_state.boxes[5][11]), 10);
    EXPECT_EQ(FindFreeBoxSlot(), -1) << "the unreadable dolls are not free slots";
}

TEST_F(PlayerStateTest, CompactPartyKeepsTheOrder) {
    FillParty();  // levels 5..10
    // Clearing slots 0, 2 and 3 leaves levels 6, 9 and 10 in slots 1, 4 and 5. Compaction moves
    // them up in that order and resets the freed tail to the empty defaults, hp 11.
    SetPartyDoll(0, nullptr);
    SetPartyDoll(2, nullptr);
    SetPartyDoll(3, nullptr);
    CompactParty();
    EXPECT_EQ(CountPartyDolls(), 3);
    EXPECT_EQ(LevelOfSlot(0), 6);
    EXPECT_EQ(LevelOfSlot(1), 9);
    EXPECT_EQ(LevelOfSlot(2), 10);
    for (int i = 3; i < kPartySize; ++i) {
        EXPECT_EQ(StoredDollSpecies(player_state.party[i].stored), 0);
        EXPECT_EQ(LevelOfSlot(i), 1);
        EXPECT_EQ(+player_state.party[i].hp, 11);
    }
    SwapPartyDolls(0, 2);
    EXPECT_EQ(LevelOfSlot(0), 10);
    // Slot 6 is outside the party, so the swap does nothing.
    SwapPartyDolls(0, 6);
    EXPECT_EQ(LevelOfSlot(0), 10);

    player_state.party[1].hp = 1;
    player_state.party[1].status2 = 3;
    player_state.party[1].sp[0] = 0;
    // Healing is expected to restore hp to stat 0, clear status2 and refill each skill's sp from
    // the skill table.
    HealParty();
    EXPECT_EQ(+player_state.party[1].hp, GetPartyDollStat(&player_state.party[1], 0, 0));
    EXPECT_EQ(player_state.party[1].status2, 0);
    EXPECT_EQ(player_state.party[1].sp[0], GetSkillRecord(0).max_sp)
        << "a doll without skills has skill 0 in every slot";

    // Each character here takes two bytes, so a 31-byte limit cuts after 15 characters, at 30
    // bytes. Slot 6 is outside the party, so its core reads as species 0.
    SetPartyDollNickname("とても長い名前をつけてみたのですがどうでしょうか", 1);
    DollCore named;
    GetPartyDollCore(1, &named);
    EXPECT_EQ(std::strlen(named.nickname), 30u) << "31 bytes at most, cut between characters";
    GetPartyDollCore(6, &named);
    EXPECT_EQ(+named.species, 0);
}

// A bag fixture: ids 1-63 genre 0 except 10 (none), 64 none, 65-127 genre 1, then none.
std::string BagItemCsv(int genre0_upto = 63) {
    // There are 200 rows, ids 0 to 199. Genre 255 marks an item without a genre. Raising
    // genre0_upto to 65 or more puts ids 1 to that limit, except 10 and 64, into genre 0 and
    // leaves none in genre 1.
    std::string csv = "ID,名前,価格,種類,A,B,C,D,値1,値2,説明\r\n";
    for (int id = 0; id < 200; ++id) {
        int genre = 255;
        if (id >= 1 && id <= genre0_upto && id != 10 && id != 64) genre = 0;
        if (id >= 65 && id <= 127 && genre0_upto < 65) genre = 1;
        csv += std::to_string(id) + ",道具" + std::to_string(id) + ",10," + std::to_string(genre) +
               ",0,0,0,0,0,0,説明\r\n";
    }
    return csv;
}

// Walks a genre's list positions, from GenreFirst to GenreLast, skipping empty ones. Genre 0 uses
// positions 1 to 64, and 64 stays empty, so the list holds 63 items.
std::vector<int> Listed(int genre) {
    std::vector<int> ids;
    for (int p = GenreFirst(genre); p <= GenreLast(genre); ++p) {
        if (player_state.item_list[p] != 0) ids.push_back(player_state.item_list[p]);
    }
    return ids;
}

TEST_F(PlayerStateTest, BagScenario) {
    // The item table is reloaded from this CSV before NewGameState so the new bag is built against
    // it. Removing the starting item 26 leaves genre 0 empty.
    WriteGameFile("dat\\vh_dat3\\item\\ItemData.csv", BagItemCsv());
    LoadItemTable();
    NewGameState();
    RemoveItem(1, 26);
    struct Step {
        const char* what;
        std::function<int()> act;
        int result;
        std::vector<int> genre0;
    } steps[] = {
        {"add to an empty genre", [] { return AddItem(3, 5); }, 0, {5}},
        {"add another", [] { return AddItem(2, 8); }, 0, {5, 8}},
        {"add an item already listed", [] { return AddItem(97, 5); }, 0, {5, 8}},
        {"200 of a new item", [] { return AddItem(200, 7); }, 0, {5, 8, 7}},
        {"200 + 100 refused", [] { return AddItem(100, 7); }, -1, {5, 8, 7}},
        {"an item without a genre refused", [] { return AddItem(1, 10); }, -1, {5, 8, 7}},
        {"an id outside the table refused", [] { return AddItem(1, 1024); }, -1, {5, 8, 7}},
        {"removing 300 of 100 takes it out and closes the gap", [] { return RemoveItem(300, 5); }, 0, {8, 7}},
        {"removing part of a stack keeps it listed", [] { return RemoveItem(1, 7); }, 0, {8, 7}},
        {"rebuild lists the ids in order",
         [] {
             AddItem(1, 9);
             AddItem(1, 11);
             return RebuildItemList(0);
         },
         64,
         {7, 8, 9, 11}},
        {"move the third entry to the front",
         [] {
             // Position 3 holds 9: it moves to the front and 7 and 8 shift down.
             MoveItemInList(1, 3);
             return 0;
         },
         0,
         {9, 7, 8, 11}},
        {"move the first entry back before the fourth",
         [] {
             // 9 is taken from position 1 and put before 11, the old fourth entry, which restores
             // the id order.
             MoveItemInList(4, 1);
             return 0;
         },
         0,
         {7, 8, 9, 11}},
        {"across genres: nothing",
         [] {
             // Item 70 lands at position 65, in genre 1's range, so moving it to position 1
             // crosses genres and is ignored.
             AddItem(1, 70);
             MoveItemInList(65, 1);
             return 0;
         },
         0,
         {7, 8, 9, 11}},
        {"from the empty last position: nothing",
         [] {
             MoveItemInList(2, 64);
             return 0;
         },
         0,
         {7, 8, 9, 11}},
        {"from beyond the list: nothing",
         [] {
             MoveItemInList(1, 1023);
             return 0;
         },
         0,
         {7, 8, 9, 11}},
        {"to the same position: nothing",
         [] {
             MoveItemInList(2, 2);
             return 0;
         },
         0,
         {7, 8, 9, 11}},
    };
    // Steps run in order, each on the state the previous ones left, and every step checks both its
    // result and the genre 0 list.
    for (const Step& st : steps) {
        EXPECT_EQ(st.act(), st.result) << st.what;
        EXPECT_EQ(Listed(0), st.genre0) << st.what;
    }
    EXPECT_EQ(GetItemCount(5), 0);
    EXPECT_EQ(GetItemCount(7), 199);
    EXPECT_EQ(GetItemCount(8), 2);
    EXPECT_EQ(Listed(1), (std::vector<int>{70}));
    EXPECT_EQ(+player_state.item_list[64], 0) << "the last position of a range stays empty";
    EXPECT_EQ(+player_state.item_list[65], 70) << "no move reached the next genre";
    EXPECT_EQ(GetItemCount(1024), 0);

    // An entry whose item lost its genre is dropped by the compaction.
    player_state.item_list[5] = 10;
    CompactItemList(0);
    EXPECT_EQ(Listed(0), (std::vector<int>{7, 8, 9, 11}));
}

TEST_F(PlayerStateTest, AFullGenreListRefusesANewItemInsteadOfLosingIt) {
    // Faulty data that gives genre 0 to more ids than the list has places.
    WriteGameFile("dat\\vh_dat3\\item\\ItemData.csv", BagItemCsv(130));
    LoadItemTable();
    NewGameState();
    int added = 0;
    // Ids 10 and 64 are refused, so ids 1 to 65 give exactly the 63 places. Id 26, already listed
    // from the new game, counts as one of them.
    for (int id = 1; id <= 130 && added < 63; ++id) added += AddItem(1, id) == 0 ? 1 : 0;
    ASSERT_EQ(added, 63);
    EXPECT_EQ(AddItem(1, 129), -1);
    EXPECT_EQ(GetItemCount(129), 0) << "no count without a place in the list";
    EXPECT_EQ(AddItem(1, 26), 0) << "an item already listed still adds";
}

}  // namespace
