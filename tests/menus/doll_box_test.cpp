// The doll box: entering, turning boxes, the cursor's pace and gates, renaming, the moves of dolls and
// accessories with their edge cases, a property run of random keys that never loses or makes a doll or
// an accessory, and the page as the recorder sees it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "app/name_input.h"
#include "app/scenes.h"
#include "data/player_state.h"
#include "data/text_tables.h"
#include "menus/doll_box.h"
#include "menus/doll_status.h"
#include "menus/item_bag.h"
#include "tests/menus/menu_fixture.h"

namespace {

using namespace menu_test;

// L and R turn the box back and forward, and the tests wrap forward from box 29 to box 0; left
// shift switches hold_mode between dolls (0) and accessories (1).
constexpr int kKeyL = kKeyA, kKeyR = kKeyD, kHoldSwitch = kKeyLeftShift;

// Gives the item names that the expected accessory messages are built from.
std::string ItemName(int item) { return GetTableString(item, GetItemTable().name); }

// Each test starts with the status view cleared and a party of two dolls, species 1 and 2.
class BoxTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        doll_status_view = DollStatusView{};
        doll_status_images = DollStatusImages{};
        SetParty({{1, 20}, {2, 20}});
    }
    // A doll of `species` named `name` into a box slot.
    static void PutBoxDoll(int box, int slot, int species, int accessory = 0, const char* name = nullptr) {
        DollCore core;
        CreateDoll(static_cast<std::uint16_t>(species), &core, 0, 10);
        core.accessory = static_cast<std::uint16_t>(accessory);
        std::snprintf(core.nickname, sizeof(core.nickname), "%s", name ? name : "BOXDOLL");
        StoredDoll stored;
        ScrambleDollCore(&stored, &core);
        SetBoxDoll(box, slot, &stored);
    }
    // Reads the species out of a stored record; the tests expect 0 for an empty slot.
    static int BoxSpecies(int box, int slot) { return StoredDollSpecies(*GetBoxDoll(box, slot)); }
    static int PartySpecies(int slot) { return StoredDollSpecies(GetPartyDoll(slot)->stored); }
    static int Accessory(const StoredDoll& stored) { return GetStoredDollAccessory(&stored); }
    // Only these three states read the cursor keys; the others are moves, turns and fades that
    // must run out before the next key counts.
    static bool AtRest() {
        const int s = doll_box.state;
        return scene_id == SceneDollBox && (s == kBoxPartyRow || s == kBoxHeader || s == kBoxGrid);
    }
    void RunToRest(int max = 200) {
        for (int i = 0; i < max && !AtRest(); ++i) Frame();
        ASSERT_TRUE(AtRest()) << "state " << int(doll_box.state);
    }
    // The scene opens on player_state.current_box, so that has to be set before entering;
    // Enter(29) shows box 28, 29 and 0 as the three pages.
    void Enter(int box = 0) {
        player_state.current_box = static_cast<std::uint8_t>(box);
        EnterDollBoxFromEvent();
        scene_id = SceneDollBox;
        RunToRest();
    }
    // A key pressed for one frame, then frames until a handler runs again.
    void Tap(int key) {
        Press(key);
        RunToRest();
    }
    // Puts the cursor straight onto a grid slot of 6 columns (slot 26 is row 4, column 2); page
    // index 1 of box_species is the current box, 0 the previous and 2 the next.
    void AtGrid(int slot) {
        DollBoxState& b = doll_box;
        b.cursor = slot;
        b.column = slot % 6;
        b.row = slot / 6;
        b.cursor_in_box = 1;
        b.state = b.area = kBoxGrid;
        b.shown_species = b.box_species[1][slot];
    }
    // party_frames is set to 12 so the 12-frame gate on Up from the party row is already passed.
    void AtParty(int slot) {
        DollBoxState& b = doll_box;
        b.cursor = slot;
        b.column = slot;
        b.cursor_in_box = 0;
        b.party_frames = 12;
        b.state = b.area = kBoxPartyRow;
    }
};

// A boxed doll whose nickname fills its field, every byte of the record after it set: the panel and
// the lines about it show the whole field and read nothing past it.
TEST_F(BoxTest, ANicknameThatFillsItsFieldIsShownWithinIt) {
    // Press(kConfirm) opens the command menu and Tap(kConfirm) takes its first entry, move; the
    // extra frame lets the grid handler write the held doll's line.
    const DollCore full = CoreWithFullNames();
    StoredDoll stored;
    ScrambleDollCore(&stored, &full);
    SetBoxDoll(0, 0, &stored);
    Enter();
    AtGrid(0);
    KitRecorderTake();
    Frame();
    EXPECT_TRUE(HasText(TextsOf(KitRecorderTake()), kFullNickname)) << "the panel";
    Press(kConfirm);
    EXPECT_EQ(doll_box.message, std::string(kFullNickname) + "をどうしますか？");
    Tap(kConfirm);  // move
    Frame();
    EXPECT_EQ(doll_box.message, std::string(kFullNickname) + "の移動先を選択してください。");
}

// Entering sets HP to the maximum, status1 to 0 and the first SP to its skill's max_sp.
TEST_F(BoxTest, EnteringRestoresThePartysHpStatusAndSp) {
    PartyDoll* doll = GetPartyDoll(0);
    doll->hp = 1;
    doll->status1 = 1;
    doll->sp[0] = 0;
    Enter();
    EXPECT_EQ(int{doll->hp}, MaxHp(0));
    EXPECT_EQ(int{doll->status1}, 0);
    DollCore core;
    GetPartyDollCore(0, &core);
    EXPECT_EQ(int{doll->sp[0]}, int{GetSkillRecord(core.skills[0]).max_sp});
    EXPECT_EQ(doll_box.state, kBoxGrid) << "the scene opens in the grid";
}

// From box 29 the pages are 28, 29 and 0. R slides them for at least 13 frames (234 / 18 rounded
// up) and then rebuilds the lists around box 0, so 29, 0 and 1 become pages 0, 1 and 2.
TEST_F(BoxTest, TurningWrapsOverTheThirtyBoxesAndRebuildsTheLists) {
    PutBoxDoll(28, 0, 3);
    PutBoxDoll(29, 1, 4);
    PutBoxDoll(0, 2, 5);
    PutBoxDoll(1, 3, 6);
    Enter(29);
    EXPECT_EQ(doll_box.box_species[0][0], 3);
    EXPECT_EQ(doll_box.box_species[1][1], 4);
    EXPECT_EQ(doll_box.box_species[2][2], 5);
    Frame({kKeyR});
    int frames = 1;
    while (doll_box.state == kBoxPageTurn && frames < 100) {
        Frame();
        ++frames;
    }
    EXPECT_GE(frames, 13) << "234 pixels at 18 a frame";
    EXPECT_EQ(doll_box.box, 0);
    EXPECT_EQ(doll_box.page_offset, 0.0f);
    EXPECT_EQ(doll_box.box_species[0][1], 4);
    EXPECT_EQ(doll_box.box_species[1][2], 5);
    EXPECT_EQ(doll_box.box_species[2][3], 6);
    EXPECT_EQ(StoredDollSpecies(doll_box.box_view[2].stored), 5);
    EXPECT_EQ(int{doll_box.box_view[2].level}, 10) << "the view's level comes from the EXP";
    RunToRest();
    Tap(kKeyL);
    for (int i = 0; i < 40 && doll_box.state != kBoxGrid; ++i) Frame();
    EXPECT_EQ(doll_box.box, 29);
    EXPECT_EQ(doll_box.box_species[1][1], 4);
    // Leaving stores the box shown.
    Frame({kCancel});
    for (int i = 0; i < 40 && scene_id == SceneDollBox; ++i) Frame();
    EXPECT_EQ(scene_id, SceneField);
    EXPECT_EQ(int{player_state.current_box}, 29);
}

// A held Right moves the column every 11 frames. From the party row, Up moves only on the 13th
// frame and lands on the bottom row's slot of the same column (24 + 2 = 26); Down from the header
// at column 3 waits just as long and lands on slot 3.
TEST_F(BoxTest, AHeldDirectionMovesEvery11FramesAndTheRowsAreGated) {
    Enter();
    std::vector<int> moves;
    int column = doll_box.column;
    for (int f = 0; f < 60; ++f) {
        Frame({kRight});
        if (doll_box.column != column) moves.push_back(f);
        column = doll_box.column;
    }
    ASSERT_GE(moves.size(), 3u);
    for (std::size_t i = 1; i < moves.size(); ++i) EXPECT_EQ(moves[i] - moves[i - 1], 11);
    // Up from the party row reaches the grid only on the 13th frame of the row (12 frames in it).
    RunToRest();
    AtParty(2);
    doll_box.party_frames = 0;
    for (int f = 0; f < 12; ++f) {
        Frame({kUp});
        ASSERT_EQ(doll_box.area, kBoxPartyRow) << "frame " << f;
    }
    Frame({kUp});
    EXPECT_EQ(doll_box.area, kBoxGrid);
    EXPECT_EQ(doll_box.cursor, 26) << "bottom row, the party slot's column";
    // Down from the header likewise.
    RunToRest();
    doll_box.state = doll_box.area = kBoxHeader;
    doll_box.header_frames = 0;
    doll_box.column = 3;
    for (int f = 0; f < 12; ++f) {
        Frame({kDown});
        ASSERT_EQ(doll_box.area, kBoxHeader) << "frame " << f;
    }
    Frame({kDown});
    EXPECT_EQ(doll_box.area, kBoxGrid);
    EXPECT_EQ(doll_box.cursor, 3);
}

TEST_F(BoxTest, TheCursorEasesByThirdsAndSnapsWithinOne) {
    // Each step eases by a third of the distance left, and a value within one of the target snaps
    // to it: 29.2 goes to 30, while 28.5 (1.5 away) still eases. In the scene the cursor starts at
    // x 24 and column 1 is at x 60.
    const float divisor = 3.0000001192092896f;
    float v = 0.0f;
    EaseDollBoxValue(v, 30.0f);
    EXPECT_FLOAT_EQ(v, 30.0f / divisor);
    const float step2 = v + (30.0f - v) / divisor;
    EaseDollBoxValue(v, 30.0f);
    EXPECT_FLOAT_EQ(v, step2);
    float near = 29.2f;
    EaseDollBoxValue(near, 30.0f);
    EXPECT_EQ(near, 30.0f);
    float far = 28.5f;
    EaseDollBoxValue(far, 30.0f);
    EXPECT_FLOAT_EQ(far, 28.5f + 1.5f / divisor);
    // In the scene: from the entry point (24, 114) to the grid point of column 1.
    Enter();
    doll_box.cursor_x = 24.0f;
    Frame({kRight});
    EXPECT_FLOAT_EQ(doll_box.cursor_x, 24.0f + (60.0f - 24.0f) / divisor) << "one third in the move's frame";
}

TEST_F(BoxTest, RenamingBoxThreeWritesBoxThreesName) {
    // A name of 32 A's with no terminator must come to the name input cut to 31 characters.
    std::memset(player_state.box_names[3], 'A', 32);  // a saved name without its terminator
    const std::string box4 = player_state.box_names[4];
    Enter(3);
    doll_box.state = doll_box.area = kBoxHeader;
    Frame({kConfirm});
    EXPECT_EQ(doll_box.state, kBoxFadeOut);
    EXPECT_EQ(std::string(name_input.initial_text), std::string(31, 'A')) << "cut to its field";
    for (int i = 0; i < 20 && scene_id == SceneDollBox; ++i) Frame();
    ASSERT_EQ(scene_id, SceneNameInput);
    // The name input accepts a name and returns.
    std::snprintf(name_input_text, sizeof(name_input_text), "%s", "HAKO3");
    scene_id = SceneDollBox;
    RunToRest();
    EXPECT_EQ(std::string(player_state.box_names[3]), "HAKO3");
    EXPECT_EQ(doll_box.box, 3);
    EXPECT_EQ(std::string(player_state.box_names[4]), box4) << "no other box";
}

// Picking party doll 0 empties its slot while it is held; the drop on the grid closes up the
// party. Afterwards a pick on the only party doll left is refused with sound 5 and nothing is
// held.
TEST_F(BoxTest, TwoPartyDollsOneCanBeBoxedThenTheOtherIsKept) {
    Enter();
    AtParty(0);
    Tap(kPick);
    ASSERT_EQ(doll_box.holding, 1);
    EXPECT_EQ(PartySpecies(0), 0) << "emptied in place";
    EXPECT_EQ(PartySpecies(1), 2);
    AtGrid(5);
    Tap(kConfirm);
    EXPECT_EQ(BoxSpecies(0, 5), 1);
    EXPECT_EQ(CountPartyDolls(), 1);
    EXPECT_EQ(PartySpecies(0), 2) << "the party closed up";
    AtParty(0);
    TakeSounds();
    Tap(kPick);
    EXPECT_EQ(doll_box.holding, 0);
    EXPECT_EQ(TakeSounds(), (std::vector<int>{5}));
}

// The party starts as 1, 2, 3. After the swap it is 1, 7, 3; boxing doll 0 closes it up to 7, 3.
// Slot 20 is filled after entering, so the views are rebuilt. Dropping on party slot 5 appends at
// slot 2, the first free one.
TEST_F(BoxTest, DropsSwapCompactAndAppend) {
    SetParty({{1, 20}, {2, 20}, {3, 20}});
    PutBoxDoll(0, 0, 7);
    Enter();
    // Party doll 1 onto the occupied slot 0: the two swap.
    AtParty(1);
    Tap(kPick);
    AtGrid(0);
    Tap(kConfirm);
    EXPECT_EQ(BoxSpecies(0, 0), 2);
    EXPECT_EQ(PartySpecies(1), 7);
    // Party doll 0 onto an empty slot: the party closes up.
    AtParty(0);
    Tap(kPick);
    AtGrid(8);
    Tap(kConfirm);
    EXPECT_EQ(BoxSpecies(0, 8), 1);
    EXPECT_EQ(PartySpecies(0), 7);
    EXPECT_EQ(PartySpecies(1), 3);
    EXPECT_EQ(PartySpecies(2), 0);
    // A box doll moved onto another box doll: the two swap.
    PutBoxDoll(0, 20, 9);
    RebuildDollBoxViews();
    AtGrid(20);
    Press(kConfirm);
    Press(kConfirm);  // the command menu's move
    ASSERT_EQ(doll_box.holding, 1);
    RunToRest();
    AtGrid(0);
    Tap(kConfirm);
    EXPECT_EQ(BoxSpecies(0, 0), 9);
    EXPECT_EQ(BoxSpecies(0, 20), 2);
    // A box doll dropped behind the last party doll is appended.
    AtGrid(8);
    Tap(kPick);  // a mark, not a pick-up, in doll mode...
    Tap(kConfirm);  // ...confirm on the marked doll picks it
    ASSERT_EQ(doll_box.holding, 1);
    EXPECT_EQ(doll_box.marking, 0) << "one doll: marking ends";
    AtParty(5);
    Tap(kConfirm);
    EXPECT_EQ(PartySpecies(2), 1);
    EXPECT_EQ(BoxSpecies(0, 8), 0);
}

TEST_F(BoxTest, MarkedDollsNeedARunOfEmptySlotsAndCancelPutsThemBack) {
    // Three dolls need three empty slots in a row from the cursor. Slot 28 has only 28 and 29, and
    // slot 12's run is broken by 13, so both drops are refused with sound 5; slot 10 takes them in
    // order, 10, 11 and 12.
    PutBoxDoll(0, 0, 3, 0, "M0");
    PutBoxDoll(0, 1, 4, 0, "M1");
    PutBoxDoll(0, 2, 5, 0, "M2");
    PutBoxDoll(1, 13, 6);
    Enter();
    for (int s : {0, 1}) {
        AtGrid(s);
        Tap(kPick);
    }
    AtGrid(2);
    // The two picks only marked slots 0 and 1; nothing is held yet.
    ASSERT_EQ(std::vector<int>(doll_box.marks, doll_box.marks + 3), (std::vector<int>{1, 1, 0}));
    ASSERT_EQ(std::vector<int>(doll_box.box_species[1], doll_box.box_species[1] + 3), (std::vector<int>{3, 4, 5}));
    Tap(kConfirm);  // the cursor's doll is marked too and all three are picked
    ASSERT_EQ(doll_box.held_count, 3);
    Frame();  // the grid's handler sets the line
    // With several dolls held, the line names the first one, M0.
    EXPECT_EQ(doll_box.message, std::string("M0たちの移動先を選択してください。"));
    // To box 1: slot 28 has only two slots to the end.
    AtGrid(28);
    Tap(kKeyR);
    for (int i = 0; i < 40 && doll_box.state != kBoxGrid; ++i) Frame();
    ASSERT_EQ(doll_box.box, 1);
    TakeSounds();
    Tap(kConfirm);
    EXPECT_EQ(TakeSounds(), (std::vector<int>{5}));
    EXPECT_EQ(doll_box.holding, 1);
    // Slot 12: 12 and 13 are not a run of three (13 is taken).
    AtGrid(12);
    Tap(kConfirm);
    EXPECT_EQ(doll_box.holding, 1);
    // Slot 10: 10, 11 and 12.
    AtGrid(10);
    Tap(kConfirm);
    EXPECT_EQ(doll_box.holding, 0);
    EXPECT_EQ(BoxSpecies(1, 10), 3);
    EXPECT_EQ(BoxSpecies(1, 11), 4);
    EXPECT_EQ(BoxSpecies(1, 12), 5);
    for (int s = 0; s < 3; ++s) EXPECT_EQ(BoxSpecies(0, s), 0);
    // Pick them again, turn two boxes on and cancel: each goes back to box 1.
    for (int s : {10, 11}) {
        AtGrid(s);
        Tap(kPick);
    }
    AtGrid(12);
    Tap(kConfirm);
    ASSERT_EQ(doll_box.held_count, 3);
    for (int turn = 0; turn < 2; ++turn) {
        Tap(kKeyR);
        for (int i = 0; i < 40 && doll_box.state != kBoxGrid; ++i) Frame();
    }
    ASSERT_EQ(doll_box.box, 3);
    // Cancel after two turns puts each doll back in the box-1 slot it was picked from, not in the
    // box shown.
    Tap(kCancel);
    EXPECT_EQ(doll_box.holding, 0);
    EXPECT_EQ(BoxSpecies(1, 10), 3);
    EXPECT_EQ(BoxSpecies(1, 11), 4);
    EXPECT_EQ(BoxSpecies(1, 12), 5);
}

TEST_F(BoxTest, AccessoriesSwapBetweenPartyDollsAndGiveFromTheBagReturnsTheOld) {
    // The sixth value in SetParty is the doll's accessory: 130 and 140 here. AddItem puts 3 of
    // item 177 in the bag.
    SetParty({{1, 20, -1, 0, 0, 130}, {2, 20, -1, 0, 0, 140}});
    AddItem(3, 177);
    const int bag130 = GetItemCount(130), bag140 = GetItemCount(140);
    Enter();
    // In accessory mode a pick takes the accessory and not the doll; a drop on another party doll
    // swaps the two accessories, and the bag counts do not change.
    Tap(kHoldSwitch);
    ASSERT_EQ(doll_box.hold_mode, 1);
    AtParty(0);
    Tap(kPick);
    ASSERT_EQ(doll_box.held_accessory, 130);
    AtParty(1);
    Tap(kConfirm);
    DollCore a, b;
    GetPartyDollCore(0, &a);
    GetPartyDollCore(1, &b);
    EXPECT_EQ(int{a.accessory}, 140);
    EXPECT_EQ(int{b.accessory}, 130);
    EXPECT_EQ(GetItemCount(130), bag130);
    EXPECT_EQ(GetItemCount(140), bag140);
    // Give 177 from the bag to doll 1 (holding 130): the command menu, the bag, and back.
    AtParty(1);
    Press(kConfirm);
    ASSERT_EQ(doll_box.state, kBoxCommands);
    // Down once in the command menu is give; the bag opens on tab 2 and the test puts its cursor
    // on item 177.
    Press(kDown);
    Frame({kConfirm});
    for (int i = 0; i < 30 && scene_id == SceneDollBox; ++i) Frame();
    ASSERT_EQ(scene_id, SceneItemBag);
    for (int i = 0; i < 60 && item_bag.frame.state != kMenuMain; ++i) Frame();
    ASSERT_EQ(item_bag.tab, 2);
    for (int p = 0; p < item_bag.tab_count[2]; ++p)
        if (player_state.item_list[GenreFirst(2) + p] == 177) item_bag.tab_cursor[2] = p;
    Frame({kConfirm});
    for (int i = 0; i < 60 && !(scene_id == SceneDollBox && doll_box.state == kBoxCommands); ++i) Frame();
    ASSERT_EQ(doll_box.state, kBoxCommands);
    // After giving, 177 goes from 3 to 2 in the bag and the old accessory, 130, goes back into it.
    Frame();
    GetPartyDollCore(1, &b);
    EXPECT_EQ(int{b.accessory}, 177);
    EXPECT_EQ(GetItemCount(130), bag130 + 1);
    EXPECT_EQ(GetItemCount(177), 2);
    EXPECT_EQ(doll_box.message, ItemName(130) + "を預かり " + ItemName(177) + "を持たせた。");
}

TEST_F(BoxTest, GiveAndTakeAreRefusedWhenTheBagCannotTakeTheAccessoryBack) {
    SetParty({{1, 20, -1, 0, 0, 130}, {2, 20}});
    // Brings the bag's count of 130 to 255, which the test then expects to stay unchanged when
    // taking 130 back is refused.
    AddItem(255 - GetItemCount(130), 130);
    Enter();
    Tap(kHoldSwitch);
    AtParty(0);
    Press(kConfirm);
    ASSERT_EQ(doll_box.state, kBoxCommands);
    Press(kDown);
    Press(kDown);  // take into the bag
    TakeSounds();
    Frame({kConfirm});
    Frame();
    DollCore core;
    GetPartyDollCore(0, &core);
    EXPECT_EQ(int{core.accessory}, 130) << "the accessory stays on the doll";
    EXPECT_EQ(GetItemCount(130), 255);
    EXPECT_EQ(doll_box.message, std::string("これ以上持てません！"));
    // Sound 3 is the confirm, then sound 5 the refusal; the accessory stays on the doll.
    EXPECT_EQ(TakeSounds(), (std::vector<int>{3, 5}));
}

TEST_F(BoxTest, AStoredDollThatDoesNotDecodeShowsEmptyAndIsKept) {
    PutBoxDoll(0, 4, 3);
    // Changing the check value makes the record fail to decode.
    GetBoxDoll(0, 4)->check ^= 0x5A5A;  // spoilt
    const StoredDoll spoilt = *GetBoxDoll(0, 4);
    Enter();
    // A record that fails to decode shows as species 0, a pick on it is refused with sound 5, and
    // a drop onto it is refused so its bytes stay as they were.
    EXPECT_EQ(doll_box.box_species[1][4], 0);
    AtGrid(4);
    TakeSounds();
    Tap(kPick);
    EXPECT_EQ(TakeSounds(), (std::vector<int>{5}));
    // A party doll cannot be dropped onto it.
    AtParty(0);
    Tap(kPick);
    AtGrid(4);
    Tap(kConfirm);
    EXPECT_EQ(doll_box.holding, 1);
    EXPECT_EQ(std::memcmp(GetBoxDoll(0, 4), &spoilt, sizeof(spoilt)), 0);
}

// Random keys in the box for thousands of frames: dolls and accessories are only ever moved.
TEST_F(BoxTest, RandomKeysNeverLoseOrMakeADollOrAnAccessory) {
    // i / 15 puts 15 dolls in each of boxes 0 to 2, and (i * 7) % 30 gives distinct slots within a
    // box because 7 and 30 share no factor. Species run 4 to 8, and every fourth doll holds 177.
    SetParty({{1, 20, -1, 0, 0, 130}, {2, 20}, {3, 20, -1, 0, 0, 140}});
    constexpr int kBoxDolls = 45;  // half of the first three boxes
    for (int i = 0; i < kBoxDolls; ++i) PutBoxDoll(i / 15, (i * 7) % 30, 4 + i % 5, i % 4 == 0 ? 177 : 0);
    AddItem(2, 194);
    // Counts every doll as species:nickname:exp, sorted, and every accessory on dolls, in hand and
    // in the bag. Held dolls are counted from the held array, because a pick empties their slot.
    auto snapshot = [](std::vector<std::string>* dolls, std::map<int, int>* accessories) {
        dolls->clear();
        accessories->clear();
        auto add = [&](const StoredDoll& stored) {
            DollCore core;
            UnscrambleDollCore(&stored, &core);
            if (core.species == 0) return;
            dolls->push_back(std::to_string(core.species) + ":" + std::string(core.nickname, strnlen(core.nickname, 32)) +
                             ":" + std::to_string(core.exp));
            if (core.accessory) ++(*accessories)[core.accessory];
        };
        for (int s = 0; s < 6; ++s) add(GetPartyDoll(s)->stored);
        for (int box = 0; box < 30; ++box)
            for (int s = 0; s < 30; ++s) add(*GetBoxDoll(box, s));
        if (doll_box.hold_mode == 0)
            for (int k = 0; k < doll_box.held_count; ++k) add(doll_box.held[k].stored);
        if (doll_box.holding && doll_box.hold_mode == 1) ++(*accessories)[doll_box.held_accessory];
        for (int item : {130, 140, 177, 194}) (*accessories)[item] += GetItemCount(item);
        std::sort(dolls->begin(), dolls->end());
    };
    std::vector<std::string> dolls0, dolls;
    std::map<int, int> acc0, acc;
    // Nicknames make each doll its own.
    for (int i = 0; i < kBoxDolls; ++i) {
        StoredDoll* stored = GetBoxDoll(i / 15, (i * 7) % 30);
        DollCore core;
        UnscrambleDollCore(stored, &core);
        std::snprintf(core.nickname, sizeof(core.nickname), "B%02d", i);
        ScrambleDollCore(stored, &core);
    }
    Enter();
    snapshot(&dolls0, &acc0);
    // A fixed seed gives the same key sequence on every run. In the key list Confirm appears four
    // times and Pick three times, so pick-ups happen often.
    std::mt19937 rng(20261213);
    const int keys[] = {kUp,   kDown, kLeft, kRight,  kConfirm, kConfirm, kConfirm, kConfirm,
                        kPick, kPick, kPick, kCancel, kKeyL,    kKeyR,    kHoldSwitch};
    int checked = 0, pickups = 0;
    std::uint8_t was_holding = 0;
    // One frame with or without a key, then the promises.
    auto frame = [&](std::initializer_list<int> held, int f) {
        Frame(held);
        if (scene_id != SceneDollBox) return;
        if (doll_box.holding && !was_holding) ++pickups;
        was_holding = doll_box.holding;
        snapshot(&dolls, &acc);
        ASSERT_EQ(dolls, dolls0) << "frame " << f << " state " << int(doll_box.state);
        ASSERT_EQ(acc, acc0) << "frame " << f << " state " << int(doll_box.state);
        ASSERT_GE(CountPartyDolls(), 1) << "frame " << f;
        ++checked;
    };
    for (int f = 0; f < 5000; ++f) {
        // When the random keys leave the scene, the loop re-enters the box, and the name input
        // returns with an empty name, so the run stays in the box.
        if (scene_id == SceneField) {
            EnterDollBoxFromEvent();
            scene_id = SceneDollBox;
        } else if (scene_id == SceneNameInput) {
            name_input_text[0] = 0;
            scene_id = SceneDollBox;
        }
        // While the box is between states, apart from the command menu, no key is pressed, so a
        // key is not lost in a transition.
        const bool waits = scene_id == SceneDollBox && !AtRest() && doll_box.state != kBoxCommands;
        if (scene_id == SceneDollStatus && doll_status_view.state == kStatusMain) {
            frame({kCancel}, f);  // the status screen is only looked at
            frame({}, f);
            frame({}, f);
        } else if (waits || rng() % 4 == 0) {
            frame({}, f);
        } else {
            // A press: one frame held, two let go, so the next press counts.
            frame({keys[rng() % (sizeof(keys) / sizeof(keys[0]))]}, f);
            frame({}, f);
            frame({}, f);
        }
        if (HasFatalFailure()) return;
    }
    EXPECT_GT(checked, 2000);
    EXPECT_GT(pickups, 5) << "the keys picked dolls and accessories up";
}

}  // namespace

namespace {

using namespace menu_test;

// Icons of species 1 to 15 share one 40x40 image, and common graphics 5 to 79 get new 8x8 images,
// so each draw can be found by its handle; TearDown puts the old handles back.
class BoxPageTest : public BoxTest {
protected:
    void SetUp() override {
        BoxTest::SetUp();
        icon_ = KitCreateRenderImage(40, 40, 1);
        for (int s = 0; s < 512; ++s) saved_icons_[s] = DollIcons[s];
        for (int s = 1; s < 16; ++s) DollIcons[s] = icon_;
        for (int i = 0; i < 80; ++i) saved_common_[i] = common_graphics[i];
        for (int i = 5; i < 80; ++i) common_graphics[i] = KitCreateRenderImage(8, 8, 1);
    }
    void TearDown() override {
        for (int s = 0; s < 512; ++s) DollIcons[s] = saved_icons_[s];
        for (int i = 0; i < 80; ++i) common_graphics[i] = saved_common_[i];
        BoxTest::TearDown();
    }
    std::vector<KitDrawRecord> Draws(std::initializer_list<int> keys = {}) { return PageDraws(keys); }
    int icon_ = 0;
    int saved_icons_[512] = {};
    int saved_common_[80] = {};
};

// A turn right draws the base three times, at x = offset - 232 + 234k, with a negative offset and
// no cursor; at rest the cursor comes back once.
TEST_F(BoxPageTest, DuringATurnThreePagesSlideAndNoCursorIsDrawn) {
    Enter();
    Frame({kKeyR});
    std::vector<KitDrawRecord> draws = Draws();
    ASSERT_EQ(doll_box.state, kBoxPageTurn);
    const auto pages = Of(draws, doll_box_images.base);
    ASSERT_EQ(pages.size(), 3u);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(pages[k]->args[0], doll_box.page_offset - 232 + 234 * k) << "page " << k;
    EXPECT_LT(doll_box.page_offset, 0.0f);
    EXPECT_TRUE(Of(draws, doll_box_images.cursor1).empty());
    RunToRest();
    draws = Draws();
    EXPECT_EQ(Of(draws, doll_box_images.cursor1).size(), 1u);
}

// The battle_box image is drawn only on box 29, five times, at y 126, 166, 206, 246 and 286.
TEST_F(BoxPageTest, BattleRowsOnlyOnBox29AtRest) {
    for (int box : {28, 29}) {
        SCOPED_TRACE(box);
        Enter(box);
        const std::vector<KitDrawRecord> draws = Draws();
        const auto rows = Of(draws, doll_box_images.battle_box);
        ASSERT_EQ(rows.size(), box == 29 ? 5u : 0u);
        for (std::size_t r = 0; r < rows.size(); ++r) {
            EXPECT_EQ(rows[r]->args[1], 126 + 40 * static_cast<int>(r));
        }
    }
}

// Only party doll 0 holds an accessory, so one mark is drawn at (32, 75). Switching to accessory
// mode halves the two doll icons' blend to 128, but the mark stays at 255.
TEST_F(BoxPageTest, AccessoryModeDrawsDollsHalfSeenAndTheirMarksWhole) {
    SetParty({{1, 20, -1, 0, 0, 130}, {2, 20}});
    Enter();
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        if (mode == 1) Tap(kHoldSwitch);
        const std::vector<KitDrawRecord> draws = Draws();
        const auto icons = Of(draws, icon_);
        ASSERT_EQ(icons.size(), 2u);
        for (const KitDrawRecord* r : icons) EXPECT_EQ(r->blend_param, mode == 1 ? 128 : 255);
        const auto marks = Of(draws, common_graphics[68]);
        ASSERT_EQ(marks.size(), 1u);
        EXPECT_EQ(marks[0]->blend_param, 255);
        EXPECT_EQ(marks[0]->args[0], 32);
        EXPECT_EQ(marks[0]->args[1], 75);
    }
}

// cursor1 means nothing is held, c_cursor1 means marking, c_cursor2 means several dolls held, and
// cursor2 means one doll held through the move command. The held count "2" ends at cursor_x + 14.
TEST_F(BoxPageTest, TheCursorImageTellsWhatIsHeldAndTheCountIsRightAligned) {
    PutBoxDoll(0, 0, 3);
    PutBoxDoll(0, 1, 4);
    Enter();
    EXPECT_EQ(Of(std::vector<KitDrawRecord>(Draws()), doll_box_images.cursor1).size(), 1u) << "not holding";
    AtGrid(0);
    Tap(kPick);
    EXPECT_EQ(Of(Draws(), doll_box_images.c_cursor1).size(), 1u) << "marking";
    AtGrid(1);
    Tap(kPick);
    Tap(kConfirm);
    ASSERT_EQ(doll_box.held_count, 2);
    const std::vector<KitDrawRecord> draws = Draws();
    EXPECT_EQ(Of(draws, doll_box_images.c_cursor2).size(), 1u) << "several";
    const KitDrawRecord* count = nullptr;
    for (const KitDrawRecord& r : draws)
        if (r.op == KitOp::Text && r.text == "2") count = &r;
    ASSERT_NE(count, nullptr);
    const int width = KitTextWidth("2", 1, doll_box.box_font);
    EXPECT_EQ(count->args[0], static_cast<int>(doll_box.cursor_x) + 14 - width);
    Tap(kCancel);
    AtGrid(0);
    Press(kConfirm);
    Press(kConfirm);  // move: one doll
    RunToRest();
    EXPECT_EQ(Of(Draws(), doll_box_images.cursor2).size(), 1u) << "one";
}

// The second backdrop is stretched from y 175 up to 115, so it is drawn flipped, at x menu_slide_y
// + 272. With met_minute 17 the pose changes every 12 frames, and cells 8, 9 and 10 get new
// handles so the pose drawn can be read.
TEST_F(BoxPageTest, TheDetailPanelFlipsTheSecondBackdropAndAMinute17DollPosesEvery12Frames) {
    DollCore core;
    CreateDoll(3, &core, 0, 10);
    core.met_minute = 17;
    StoredDoll stored;
    ScrambleDollCore(&stored, &core);
    SetBoxDoll(0, 0, &stored);
    Enter();
    RunToRest();
    Frame();
    ASSERT_NE(doll_box.loaded_species, 0);
    const std::vector<KitDrawRecord> draws = Draws();
    const KitDrawRecord* flipped = nullptr;
    for (const KitDrawRecord& r : draws)
        if (r.op == KitOp::Stretched && r.args[1] == 175 && r.args[3] == 115) flipped = &r;
    ASSERT_NE(flipped, nullptr) << "drawn from y 175 up to 115";
    EXPECT_EQ(flipped->args[0], static_cast<int>(doll_box.menu_slide_y) + 272);
    // The pose cells 8, 9 and 10 of the sheet, told apart by their handles: 0, 1, 2, 1, each for 12 frames.
    int saved[3];
    for (int k = 0; k < 3; ++k) {
        saved[k] = DollSprites[3][core.costume][8 + k];
        DollSprites[3][core.costume][8 + k] = KitCreateRenderImage(16, 16, 1);
    }
    auto pose_drawn = [&](const std::vector<KitDrawRecord>& d) {
        for (const KitDrawRecord& r : d)
            for (int k = 0; k < 3; ++k)
                if (r.op == KitOp::Stretched && r.handle == DollSprites[3][core.costume][8 + k]) return k;
        return -1;
    };
    std::vector<int> changes, poses;
    int pose = pose_drawn(Draws()), last = -1;
    for (int f = 0; f < 60; ++f) {
        const int now = pose_drawn(Draws());
        ASSERT_GE(now, 0);
        if (now != pose) {
            poses.push_back(now);
            if (last >= 0) changes.push_back(f - last);
            last = f;
        }
        pose = now;
    }
    // The saved handles are put back before the checks below, so a failed EXPECT does not leave
    // the test images in the sheet.
    for (int k = 0; k < 3; ++k) DollSprites[3][core.costume][8 + k] = saved[k];
    for (std::size_t i = 1; i < poses.size(); ++i)
        EXPECT_EQ(std::abs(poses[i] - poses[i - 1]), 1) << "0, 1, 2, 1: never a jump from 2 to 0";
    ASSERT_GE(changes.size(), 2u);
    for (int gap : changes) EXPECT_EQ(gap, 12);
}

}  // namespace
