// The item bag, the shop and the doll box through the real main loop over the sample data: a saved game
// with money, items in every genre and dolls in two boxes uses a healing item on a hurt doll, gives an
// accessory, discards two items and sorts a tab; buys three and sells one at the sample shop; drops a
// party doll into box 1 in the doll box; then the game is saved and read back. The pause menu, the shop
// opcodes and the box notice are not in the game yet, so the test calls their openers (OpenItemBag,
// EnterDollBoxFromEvent) in the loop. Screenshots go to test-output/scenario.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "data/save_file.h"
#include "data/text_tables.h"
#include "field/field_services.h"
#include "field/player.h"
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
    // Money, items in every genre, three party dolls (the first hurt) and dolls in boxes 0 and 1.
    static void FillBag() {
        player_state.money = 5000;
        FillParty(3, 20);
        GetPartyDoll(0)->hp = 5;
        for (int item : {14, 71, 72, 130, 265, 394, 520, 579}) AddItem(4, item);
        StoreBoxDoll(0, 0, 4);
        StoreBoxDoll(0, 1, 5);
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
    Tap(kKeyX);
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
    EXPECT_EQ(GetItemCount(130), 3);
    EXPECT_EQ(int{player_state.money}, 5000 - 3 * price71 + price72 / 2);
    EXPECT_EQ(StoredDollSpecies(*GetBoxDoll(1, 26)), 3);
    EXPECT_EQ(CountPartyDolls(), 2);
    GetPartyDollCore(1, &core);
    EXPECT_EQ(int{core.accessory}, 130);
    EXPECT_EQ(int{player_state.current_box}, 1);
}

}  // namespace
