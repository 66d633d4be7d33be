// The doll menu through the real main loop over the sample data: a saved game on the road with four
// dolls (one poisoned at low HP, one fainted, one holding an accessory, one with SP left) opens the
// party menu, looks at a doll's three status pages and reorders its skills, reorders two dolls, takes
// the accessory into the bag and closes the menu with the close key; the game is saved and read back.
// The test opens the party menu with OpenDollPicker in the loop, the call the pause menu's doll icon
// makes. Screenshots go to test-output/scenario.
#include <gtest/gtest.h>

#include <cstring>

#include "data/save_file.h"
#include "field/field_services.h"
#include "field/player.h"
#include "menus/doll_menu.h"
#include "menus/doll_status.h"
#include "tests/scenario/game_run_fixture.h"

namespace {

using scenario::GameRun;

class DollMenuRun : public GameRun {
protected:
    void TearDown() override {
        ReleaseMapFile();
        GameRun::TearDown();
    }
    // Four dolls: one poisoned at low HP, one fainted, one holding an accessory, one with SP set.
    static void MakeParty() {
        FillParty(4, 25);
        DollCore core;
        GetPartyDollCore(2, &core);
        core.accessory = 130;
        SetPartyDoll(2, &core);
        GetPartyDoll(0)->hp = 3;
        GetPartyDoll(0)->status1 = 1;  // poisoned
        GetPartyDoll(1)->hp = 0;       // fainted
        GetPartyDoll(3)->sp[0] = 7;
    }
    static DollCore Core(int slot) {
        DollCore core;
        GetPartyDollCore(slot, &core);
        return core;
    }
};

TEST_F(DollMenuRun, PartyMenuStatusReorderAndAccessoryAreSavedAsLeft) {
    ContinueSavedOnTheRoad(MakeParty);
    ASSERT_EQ(CountPartyDolls(), 4);
    ASSERT_EQ(int{GetPartyDoll(0)->status1}, 1);
    // The pause menu's call.
    OpenDollPicker(kDollMenuParty, 1, SceneField, 0);
    for (int i = 0; i < 6; ++i) menu_party[i] = GetPartyDoll(i);
    scene_id = SceneDollMenu;
    ASSERT_TRUE(RunUntil([] { return doll_menu.frame.state == kMenuMain; }, 120));
    for (int i = 0; i < 3; ++i) Tap(kKeyDown);
    EXPECT_EQ(doll_menu.cursor, 3);
    Tap(kKeyZ);
    ASSERT_EQ(doll_menu.submode, kSubCommands);
    for (int i = 0; i < 20; ++i) Frame();
    Shot("30_doll_menu_commands");

    // Status of doll 3: pages 0, 1, 2, then its first two skills exchanged in the order mode.
    const DollCore before = Core(3);
    const std::uint8_t sp_before[2] = {GetPartyDoll(3)->sp[0], GetPartyDoll(3)->sp[1]};
    Tap(kKeyZ);
    ASSERT_TRUE(RunUntil([] { return scene_id == SceneDollStatus && doll_status_view.state == kStatusMain; }, 120));
    EXPECT_EQ(doll_status_view.page, 0);
    EXPECT_EQ(doll_status_view.current, 3);
    Tap(kKeyRight);
    EXPECT_EQ(doll_status_view.page, 1);
    for (int i = 0; i < 12; ++i) Frame();
    Shot("31_doll_status_page1");
    Tap(kKeyRight);
    EXPECT_EQ(doll_status_view.page, 2);
    Tap(kKeyZ);  // order mode
    ASSERT_EQ(doll_status_view.order_mode, 1);
    Tap(kKeyZ);  // row 0
    Tap(kKeyDown);
    for (int i = 0; i < 12; ++i) Frame();
    Shot("32_doll_status_page2_detail");
    Tap(kKeyZ);  // row 1: exchanged
    EXPECT_EQ(int{Core(3).skills[0]}, int{before.skills[1]});
    EXPECT_EQ(int{Core(3).skills[1]}, int{before.skills[0]});
    EXPECT_EQ(int{GetPartyDoll(3)->sp[0]}, int{sp_before[1]});
    EXPECT_EQ(int{GetPartyDoll(3)->sp[1]}, int{sp_before[0]});
    Tap(kKeyX);  // order mode off
    Tap(kKeyX);  // back to the menu
    ASSERT_TRUE(RunUntil([] { return scene_id == SceneDollMenu && doll_menu.frame.state == kMenuMain; }, 120));
    EXPECT_EQ(doll_menu.cursor, 3) << "the menu's cursor stays on the doll looked at";

    // Reorder: doll 3 (now commands open again on it) with doll 2, the accessory holder.
    Frame();
    if (doll_menu.submode != kSubCommands) Tap(kKeyZ);
    ASSERT_EQ(doll_menu.submode, kSubCommands);
    Tap(kKeyDown);  // reorder
    Tap(kKeyZ);
    ASSERT_EQ(doll_menu.mode, kModeReorder);
    Tap(kKeyUp);
    EXPECT_EQ(doll_menu.swap_target, 2);
    Tap(kKeyZ);
    ASSERT_TRUE(RunUntil([] { return doll_menu.mode == kModeList; }, 120));
    EXPECT_EQ(int{Core(2).species}, 4);
    EXPECT_EQ(int{Core(3).species}, 3);
    EXPECT_EQ(int{Core(3).accessory}, 130);

    // The accessory of the doll now in slot 3 into the bag.
    Tap(kKeyX);  // commands closed
    Tap(kKeyDown);
    ASSERT_EQ(doll_menu.cursor, 3);
    Tap(kKeyZ);
    Tap(kKeyDown);
    Tap(kKeyDown);  // accessory
    Tap(kKeyZ);
    ASSERT_EQ(doll_menu.mode, kModeAccessory);
    Tap(kKeyDown);  // take
    Tap(kKeyZ);
    for (int i = 0; i < 100; ++i) Frame();
    EXPECT_EQ(int{Core(3).accessory}, 0);
    EXPECT_EQ(GetItemCount(130), 1);

    // The close key leaves the menu and asks the pause menu to close too.
    ASSERT_EQ(doll_menu.frame.state, kMenuMain);
    Tap(kKeyX);  // the command column closed
    ASSERT_EQ(doll_menu.submode, kSubDolls);
    Tap(kKeySpace);
    EXPECT_EQ(pause_close_requested, 1);
    ASSERT_TRUE(RunUntil([] { return scene_id == SceneField; }, 60));

    // Saved, then read back into a fresh state.
    PrepareSave(nullptr);
    ASSERT_EQ(SaveWriterThread(nullptr), 0);
    NewGameState();
    ASSERT_EQ(LoadSaveGame(), 0);
    EXPECT_EQ(int{Core(2).species}, 4);
    EXPECT_EQ(int{Core(3).species}, 3);
    EXPECT_EQ(int{Core(2).skills[0]}, int{before.skills[1]});
    EXPECT_EQ(int{Core(2).skills[1]}, int{before.skills[0]});
    EXPECT_EQ(int{Core(3).accessory}, 0);
    EXPECT_EQ(GetItemCount(130), 1);
    EXPECT_EQ(int{GetPartyDoll(0)->status1}, 1);
    EXPECT_EQ(int{GetPartyDoll(1)->hp}, 0);
}

}  // namespace
