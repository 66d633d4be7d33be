// The item bag, the shop and the doll box through the real main loop over the sample data: a saved game
// with money, items in every genre and dolls in two boxes uses a healing item on a hurt doll, gives an
// accessory, discards two items and sorts a tab; buys three and sells one at the sample shop; in the doll
// box drops a party doll into box 1, moves three marked dolls of box 0 into box 1 together, renames box 1
// through the name input and gives a party doll an accessory from the bag; then the game is saved and
// read back. The run is about what the bag, the shop and the box do with a game prepared for it (every
// genre, two boxes of dolls, a shop list of its own), so it calls their openers (OpenItemBag,
// EnterDollBoxFromEvent) in the loop instead of walking to the pause menu, the shop keeper and the box
// notice; the whole-game walk reaches those by keys from the village's map objects. Screenshots go to
// test-output/scenario.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "app/name_input.h"
#include "data/save_file.h"
#include "data/text_tables.h"
#include "field/field_services.h"
#include "field/player.h"
#include "kit/test.h"
#include "menus/doll_box.h"
#include "menus/doll_menu.h"
#include "menus/item_bag.h"
#include "tests/scenario/game_run_fixture.h"

namespace {

using scenario::GameRun;

class BagShopBoxRun : public GameRun {
protected:
    void TearDown() override {
        ReleaseMapFile();
        GameRun::TearDown();
    }
    static void StoreBoxDoll(int box, int slot, int species) {
        DollCore core;
        CreateDoll(static_cast<std::uint16_t>(species), &core, 0, 12);
        StoredDoll stored;
        ScrambleDollCore(&stored, &core);
        SetBoxDoll(box, slot, &stored);
    }
    // Money, items in every genre, three party dolls (the first hurt), three dolls in box 0 and one in box 1.
    static void FillBag() {
        player_state.money = 5000;
        FillParty(3, 20);
        GetPartyDoll(0)->hp = 5;
        for (int item : {14, 71, 72, 130, 265, 394, 520, 579}) AddItem(4, item);
        StoreBoxDoll(0, 0, 4);
        StoreBoxDoll(0, 1, 5);
        StoreBoxDoll(0, 2, 7);
        StoreBoxDoll(1, 0, 6);
        item_bag = ItemBagState{};
        item_bag_images = ItemBagImages{};
        doll_box = DollBoxState{};
        doll_box_images = DollBoxImages{};
    }
    void OpenBag(int mode, int tab) {
        item_bag.tab = static_cast<std::int8_t>(tab);
        OpenItemBag(SceneField, mode, 0);
        scene_id = SceneItemBag;
        ASSERT_TRUE(RunUntil([] { return scene_id == SceneItemBag && item_bag.frame.state == kMenuMain; }, 120));
    }
    bool BackInBag() {
        return RunUntil([] { return scene_id == SceneItemBag && item_bag.frame.state == kMenuMain; }, 200);
    }
    bool BackOnField() { return RunUntil([] { return scene_id == SceneField; }, 120); }
    static bool BoxAtRest() {
        const int s = doll_box.state;
        return scene_id == SceneDollBox && (s == kBoxPartyRow || s == kBoxHeader || s == kBoxGrid);
    }
    // A direction pressed for one frame in the doll box, then frames until its handlers take keys again.
    bool BoxStep(int key) {
        Frame({key});
        return RunUntil(BoxAtRest, 40);
    }
    static int BoxSpecies(int box, int slot) { return StoredDollSpecies(*GetBoxDoll(box, slot)); }
    std::vector<int> Tab(int genre) {
        std::vector<int> items;
        for (int p = GenreFirst(genre); p < GenreLast(genre) && player_state.item_list[p]; ++p)
            items.push_back(player_state.item_list[p]);
        return items;
    }
};

TEST_F(BagShopBoxRun, BagShopAndBoxAreSavedAsLeft) {
    ContinueSavedOnTheRoad(FillBag);
    // The bag on the healing tab: item 71 on the hurt doll.
    OpenBag(kBagField, 0);
    Tap(kKeyD);  // the next tab
    ASSERT_EQ(item_bag.tab, 1);
    Tap(kKeyZ);  // 71: the command menu
    ASSERT_EQ(item_bag.selected_item, 71);
    Tap(kKeyZ);  // use
    ASSERT_TRUE(RunUntil([] { return scene_id == SceneDollMenu && doll_menu.frame.state == kMenuMain; }, 120));
    EXPECT_EQ(doll_menu.kind, kDollMenuUseItem);
    Tap(kKeyZ);  // on the first doll
    for (int i = 0; i < 80; ++i) Frame();
    Tap(kKeyX);  // more are left: the doll list again, and back to the bag
    ASSERT_TRUE(BackInBag());
    EXPECT_GT(int{GetPartyDoll(0)->hp}, 5);
    EXPECT_EQ(GetItemCount(71), 3);
    // An accessory given to the second doll.
    Tap(kKeyD);
    ASSERT_EQ(item_bag.tab, 2);
    Tap(kKeyZ);
    ASSERT_EQ(item_bag.selected_item, 130);
    ASSERT_EQ(item_bag.commands[item_bag.command_cursor], kBagCmdGive) << "no use for an accessory";
    Tap(kKeyZ);
    ASSERT_TRUE(RunUntil([] { return scene_id == SceneDollMenu && doll_menu.frame.state == kMenuMain; }, 120));
    Tap(kKeyDown);
    Tap(kKeyZ);
    ASSERT_TRUE(BackInBag());
    DollCore core;
    GetPartyDollCore(1, &core);
    EXPECT_EQ(int{core.accessory}, 130);
    EXPECT_EQ(GetItemCount(130), 3);
    // Two of item 14 discarded from the first tab, then the healing tab sorted.
    item_bag.tab = 0;
    Frame();
    const std::vector<int> first_tab = Tab(0);
    item_bag.tab_cursor[0] = static_cast<int>(std::find(first_tab.begin(), first_tab.end(), 14) - first_tab.begin());
    Tap(kKeyZ);
    ASSERT_EQ(item_bag.selected_item, 14);
    ASSERT_EQ(item_bag.commands[item_bag.command_cursor], kBagCmdDiscard);
    Tap(kKeyZ);
    Tap(kKeyUp);
    Tap(kKeyZ);
    ASSERT_TRUE(RunUntil([] { return item_bag.step == 2; }, 40));
    Tap(kKeyUp);
    Tap(kKeyZ);
    EXPECT_EQ(GetItemCount(14), 2);
    ASSERT_TRUE(RunUntil([] { return item_bag.selected_item == 0; }, 120));
    item_bag.tab = 1;
    Frame();
    const std::uint16_t first = player_state.item_list[GenreFirst(1)];
    player_state.item_list[GenreFirst(1)] = player_state.item_list[GenreFirst(1) + 1];
    player_state.item_list[GenreFirst(1) + 1] = first;  // out of order: 72, 71
    Tap(kKeyLeftShift);
    ASSERT_EQ(item_bag.sort_open, 1);
    Tap(kKeyZ);
    EXPECT_EQ(Tab(1), (std::vector<int>{71, 72}));
    Tap(kKeyX);
    ASSERT_TRUE(BackOnField());

    // The sample shop: three of 71 bought, one of 72 sold.
    const int price71 = GetItemTable().price[71], price72 = GetItemTable().price[72];
    OpenBag(kBagBuy, 0);
    ASSERT_EQ(item_bag.shop_list[0], 71);
    Tap(kKeyZ);
    Tap(kKeyUp);
    Tap(kKeyUp);
    for (int i = 0; i < 12; ++i) Frame();
    Shot("40_shop_buy_quantity");
    Tap(kKeyZ);
    EXPECT_EQ(GetItemCount(71), 6);
    EXPECT_EQ(int{player_state.money}, 5000 - 3 * price71);
    ASSERT_TRUE(RunUntil([] { return item_bag.selected_item == 0; }, 120));
    Tap(kKeyX);
    ASSERT_TRUE(BackOnField());
    OpenBag(kBagSell, 1);
    Tap(kKeyRight);  // 72
    Tap(kKeyZ);
    ASSERT_EQ(item_bag.selected_item, 72);
    Tap(kKeyZ);
    ASSERT_TRUE(RunUntil([] { return item_bag.step == 2; }, 40));
    Tap(kKeyUp);
    Tap(kKeyZ);
    EXPECT_EQ(GetItemCount(72), 3);
    EXPECT_EQ(int{player_state.money}, 5000 - 3 * price71 + price72 / 2);
    ASSERT_TRUE(RunUntil([] { return item_bag.selected_item == 0; }, 120));
    Tap(kKeyX);
    ASSERT_TRUE(BackOnField());

    // The doll box: the third party doll into box 1's slot 24.
    EnterDollBoxFromEvent();
    scene_id = SceneDollBox;
    ASSERT_TRUE(RunUntil([] { return doll_box.state == kBoxGrid; }, 120));
    Tap(kKeyD);  // box 1
    ASSERT_TRUE(RunUntil([] { return doll_box.state == kBoxGrid; }, 60));
    ASSERT_EQ(doll_box.box, 1);
    for (int i = 0; i < 5; ++i) {
        Frame({kKeyDown});
        ASSERT_TRUE(RunUntil([] { return doll_box.state == kBoxGrid || doll_box.state == kBoxPartyRow; }, 30));
    }
    ASSERT_EQ(doll_box.state, kBoxPartyRow);
    Frame({kKeyRight});
    ASSERT_TRUE(RunUntil([] { return doll_box.state == kBoxPartyRow; }, 30));
    Frame({kKeyRight});
    ASSERT_TRUE(RunUntil([] { return doll_box.state == kBoxPartyRow; }, 30));
    ASSERT_EQ(doll_box.cursor, 2);
    Tap(kKeyC);  // picked
    ASSERT_EQ(doll_box.holding, 1);
    for (int i = 0; i < 14; ++i) Frame({kKeyUp});  // 12 frames in the row, then up to the bottom row
    ASSERT_TRUE(RunUntil([] { return doll_box.state == kBoxGrid; }, 30));
    for (int i = 0; i < 12; ++i) Frame();
    Shot("41_doll_box_carry");
    Tap(kKeyZ);
    ASSERT_TRUE(RunUntil([] { return doll_box.state == kBoxGrid && !doll_box.holding; }, 60));
    EXPECT_EQ(StoredDollSpecies(*GetBoxDoll(1, 26)), 3);
    EXPECT_EQ(CountPartyDolls(), 2);

    // Box 0's three dolls marked (the first two with the mark key, the third by confirm) and dropped
    // together on box 1's slot 2: they fill slots 2, 3 and 4.
    Tap(kKeyA);
    ASSERT_TRUE(RunUntil([] { return BoxAtRest() && doll_box.box == 0; }, 60));
    ASSERT_EQ(doll_box.cursor, 26);
    for (int key : {kKeyUp, kKeyUp, kKeyUp, kKeyUp, kKeyLeft, kKeyLeft}) ASSERT_TRUE(BoxStep(key));
    ASSERT_EQ(doll_box.state, kBoxGrid);
    ASSERT_EQ(doll_box.cursor, 0);
    Tap(kKeyC);
    ASSERT_TRUE(BoxStep(kKeyRight));
    Tap(kKeyC);
    ASSERT_TRUE(BoxStep(kKeyRight));
    ASSERT_EQ(doll_box.marking, 1);
    Tap(kKeyZ);
    ASSERT_EQ(doll_box.held_count, 3);
    ASSERT_TRUE(RunUntil(BoxAtRest, 60));  // the carry lifts them to the cursor
    Tap(kKeyD);
    ASSERT_TRUE(RunUntil([] { return BoxAtRest() && doll_box.box == 1; }, 60));
    ASSERT_EQ(doll_box.cursor, 2);
    Tap(kKeyZ);
    ASSERT_TRUE(RunUntil([] { return BoxAtRest() && !doll_box.holding; }, 60));
    EXPECT_EQ(BoxSpecies(1, 2), 4);
    EXPECT_EQ(BoxSpecies(1, 3), 5);
    EXPECT_EQ(BoxSpecies(1, 4), 7);
    for (int slot = 0; slot < 3; ++slot) EXPECT_EQ(BoxSpecies(0, slot), 0) << "slot " << slot;

    // Box 1 renamed from its header through the name input.
    ASSERT_TRUE(BoxStep(kKeyUp));
    ASSERT_EQ(doll_box.state, kBoxHeader);
    Tap(kKeyZ);
    ASSERT_TRUE(RunUntil([] { return scene_id == SceneNameInput && name_input.state == kNameEditing; }, 120));
    for (int i = 0; i < 8; ++i) {
        KitTestPressKey(kKeyBackspace);
        Frame();
    }
    KitTestTypeText("Hako");
    Frame();
    Frame();
    KitTestPressKey(kKeyEnter);
    Frame({kKeyEnter});
    for (int i = 0; i < 20; ++i) Frame();
    Tap(kKeyEnter);
    ASSERT_TRUE(RunUntil(BoxAtRest, 120));
    EXPECT_EQ(doll_box.box, 1);
    EXPECT_STREQ(player_state.box_names[1], "Hako");

    // An accessory from the bag to the first party doll: accessory mode, the doll's commands, give.
    Tap(kKeyLeftShift);
    ASSERT_EQ(doll_box.hold_mode, 1);
    for (int i = 0; i < 14 && doll_box.state == kBoxHeader; ++i) Frame({kKeyDown});
    ASSERT_TRUE(RunUntil(BoxAtRest, 40));
    for (int i = 0; i < 6 && doll_box.state == kBoxGrid; ++i) ASSERT_TRUE(BoxStep(kKeyDown));
    ASSERT_EQ(doll_box.state, kBoxPartyRow);
    while (doll_box.cursor > 0) ASSERT_TRUE(BoxStep(kKeyLeft));
    Tap(kKeyZ);
    ASSERT_EQ(doll_box.state, kBoxCommands);
    Tap(kKeyDown);
    Tap(kKeyZ);  // give
    ASSERT_TRUE(BackInBag());
    ASSERT_EQ(item_bag.mode, kBagAccessory);
    ASSERT_EQ(int{player_state.item_list[GenreFirst(item_bag.tab) + item_bag.tab_cursor[item_bag.tab]]}, 130);
    Tap(kKeyZ);
    ASSERT_TRUE(RunUntil([] { return scene_id == SceneDollBox && doll_box.state == kBoxCommands; }, 120));
    Frame();
    GetPartyDollCore(0, &core);
    EXPECT_EQ(int{core.accessory}, 130);
    EXPECT_EQ(GetItemCount(130), 2);
    for (int i = 0; i < 3 && scene_id == SceneDollBox; ++i) {
        Tap(kKeyX);
        RunUntil([] { return scene_id != SceneDollBox || BoxAtRest(); }, 60);
    }
    ASSERT_TRUE(BackOnField());
    EXPECT_EQ(int{player_state.current_box}, 1);

    // Saved, then read back into a fresh state.
    PrepareSave(nullptr);
    ASSERT_EQ(SaveWriterThread(nullptr), 0);
    NewGameState();
    ASSERT_EQ(LoadSaveGame(), 0);
    EXPECT_EQ(GetItemCount(71), 6);
    EXPECT_EQ(GetItemCount(72), 3);
    EXPECT_EQ(GetItemCount(14), 2);
    EXPECT_EQ(GetItemCount(130), 2);
    EXPECT_EQ(int{player_state.money}, 5000 - 3 * price71 + price72 / 2);
    EXPECT_EQ(StoredDollSpecies(*GetBoxDoll(1, 26)), 3);
    EXPECT_EQ(CountPartyDolls(), 2);
    GetPartyDollCore(1, &core);
    EXPECT_EQ(int{core.accessory}, 130);
    GetPartyDollCore(0, &core);
    EXPECT_EQ(int{core.accessory}, 130);
    EXPECT_EQ((std::vector<int>{BoxSpecies(1, 2), BoxSpecies(1, 3), BoxSpecies(1, 4)}),
              (std::vector<int>{4, 5, 7}));
    for (int slot = 0; slot < 3; ++slot) EXPECT_EQ(BoxSpecies(0, slot), 0) << "slot " << slot;
    EXPECT_STREQ(player_state.box_names[1], "Hako");
    EXPECT_EQ(int{player_state.current_box}, 1);
}

}  // namespace
