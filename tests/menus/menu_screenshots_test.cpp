// Screenshots of the doll menu and the doll status screen with the sample data, for people to look at:
// build/<dir>/test-output/scenario/*.png. The menus' layout itself is pinned by the page tests.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "app/asset_queue.h"
#include "app/window.h"
#include "data/player_state.h"
#include "menus/doll_box.h"
#include "menus/doll_status.h"
#include "menus/item_bag.h"
#include "menus/menu_services.h"
#include "tests/menus/menu_fixture.h"

namespace {

using namespace menu_test;

class MenuScreenshots : public MenuTest {
protected:
    // Record mode keeps the drawn pixels, so the game buffer can be saved as a PNG.
    void SetUp() override {
        StartMenus(KitRecordMode::Record);
        doll_status_view = DollStatusView{};
        doll_status_images = DollStatusImages{};
        LoadDollImageFlags();  // which pose sheets exist, as start-up reads it
        std::memset(DollIcons, 0, sizeof(DollIcons));  // handles of an earlier test's kit are gone
        // Queues the common graphics once a frame, for up to 40 frames, until nothing is pending,
        // so the shots show the loaded images.
        for (int i = 0; i < 40; ++i) {
            QueueCommonGraphics();
            EndFrame();
            if (CountPendingLoads() == 0) break;
        }
    }
    // Saves the whole game area of game_buffer into Folder(), then copies the file to
    // test-output/scenario under the build directory, replacing the copy from an earlier run. A
    // non-zero result from the save fails the test.
    void Shot(const char* name) {
        KitSetDrawTarget(game_buffer);
        const std::filesystem::path out = std::filesystem::path(VORNHAL_TEST_BUILD_DIR) / "test-output" / "scenario";
        std::filesystem::create_directories(out);
        ASSERT_EQ(KitSaveTargetPng(0, 0, kGameWidth, kGameHeight, name, 6), 0);
        std::filesystem::copy_file(std::filesystem::path(Folder()) / name, out / name,
                                   std::filesystem::copy_options::overwrite_existing);
    }
};

TEST_F(MenuScreenshots, DollMenuAndStatusPages) {
    // Poisoned at low HP, fainted, holding an accessory, and one more.
    SetParty({{3, 24, 12, 1}, {6, 18, 0}, {1, 30, -1, 0, 0, 130}, {12, 21}});
    AddItem(3, 72);
    Open(0, 1);
    RunToMain();
    // Two presses down reach the third party doll, the accessory holder. The eight frames after
    // the confirm let the command list settle before the shot.
    Press(kDown);
    Press(kDown);
    Press(kConfirm);
    for (int i = 0; i < 8; ++i) Frame();
    ASSERT_EQ(doll_menu.submode, kSubCommands);
    Shot("doll_menu_commands.png");

    Frame({kConfirm});  // status of the accessory holder
    // Runs up to 80 frames until the status scene is both current and in its main state.
    for (int i = 0; i < 80 && !(scene_id == SceneDollStatus && doll_status_view.state == kStatusMain); ++i) Frame();
    ASSERT_EQ(doll_status_view.state, kStatusMain);
    // Each page turn gets ten frames to settle before its shot.
    Press(kRight);
    for (int i = 0; i < 10; ++i) Frame();
    Shot("doll_status_page1.png");
    Press(kRight);
    Press(kConfirm);
    for (int i = 0; i < 10; ++i) Frame();
    ASSERT_EQ(doll_status_view.order_mode, 1);
    Shot("doll_status_page2_detail.png");
}

// Each stop sets scene_id to the item bag itself, then waits up to 60 frames for the bag's main
// state.
TEST_F(MenuScreenshots, ItemBagShopAndDollBox) {
    SetParty({{3, 24, 12, 1}, {1, 30, -1, 0, 0, 130}});
    for (int item : {71, 72, 73, 79, 92}) AddItem(3, item);
    item_bag.tab = 1;
    OpenItemBag(SceneField, kBagField, 0);
    scene_id = SceneItemBag;
    for (int i = 0; i < 60 && item_bag.frame.state != kMenuMain; ++i) Frame();
    Press(kRight);
    Press(kConfirm);
    for (int i = 0; i < 12; ++i) Frame();
    ASSERT_NE(item_bag.selected_item, 0);
    Shot("item_bag_commands.png");
    // Two cancels back out of the bag; the frames after them run until the scene has changed.
    Press(kCancel);
    Press(kCancel);
    for (int i = 0; i < 20 && scene_id == SceneItemBag; ++i) Frame();

    player_state.money = 5000;
    item_bag.tab = 0;
    OpenItemBag(SceneField, kBagBuy, 0);
    scene_id = SceneItemBag;
    for (int i = 0; i < 60 && item_bag.frame.state != kMenuMain; ++i) Frame();
    Press(kRight);
    Press(kConfirm);
    Press(kUp);
    Press(kUp);
    for (int i = 0; i < 12; ++i) Frame();
    // Two presses up after choosing an item are expected to leave the bag in its buying sub-mode,
    // the quantity shown in the shot.
    ASSERT_EQ(item_bag.sub_mode, kBagBuying);
    Shot("shop_buy_quantity.png");
    Press(kCancel);
    Press(kCancel);
    for (int i = 0; i < 20 && scene_id == SceneItemBag; ++i) Frame();

    // Eight dolls go into box 0 at slots 0, 3, …, 21. Species cycle through 4–9 by s % 6, and only
    // the doll in slot 6 carries an accessory.
    for (int s = 0; s < 8; ++s) {
        DollCore core;
        CreateDoll(static_cast<std::uint16_t>(4 + s % 6), &core, 0, 12 + s);
        core.accessory = s == 2 ? 140 : 0;
        StoredDoll stored;
        ScrambleDollCore(&stored, &core);
        SetBoxDoll(0, s * 3, &stored);
    }
    EnterDollBoxFromEvent();
    scene_id = SceneDollBox;
    for (int i = 0; i < 60 && doll_box.state != kBoxGrid; ++i) Frame();
    doll_box.cursor = doll_box.column = 3;  // the doll in slot 3
    Press(kConfirm);
    Press(kConfirm);  // move: the doll is carried
    // The carry is checked only after a move down and 20 frames, so the shot shows the doll held
    // away from its slot.
    for (int i = 0; i < 20 && doll_box.state != kBoxGrid; ++i) Frame();
    Press(kDown);
    for (int i = 0; i < 20; ++i) Frame();
    ASSERT_EQ(doll_box.holding, 1);
    Shot("doll_box_carry_detail.png");
}

}  // namespace
