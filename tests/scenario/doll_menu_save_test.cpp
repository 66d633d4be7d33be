// The doll menu through the real main loop over the sample data: a saved game on the road with four
// dolls (one poisoned at low HP, one fainted, one holding an accessory, one with SP left) opens the
// party menu, looks at a doll's three status pages and reorders its skills, reorders two dolls, takes
// the accessory into the bag and closes the menu with the close key; the game is saved and read back.
// The test opens the party menu with OpenDollPicker in the loop, the call the pause menu's doll icon
// makes. A second run opens the battle's send-out picker and the bag's item picker the same way and reads
// their refusals off the screen. Screenshots go to test-output/scenario.
#include <gtest/gtest.h>

#include <cstring>

#include "battle/battle_records.h"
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

// Dark pixels of the doll menu's message line (menu_screen's 0..480 x 315..357, drawn twice as large).
int MessageInk() {
    KitSetDrawTarget(game_buffer);
    std::vector<unsigned char> px(static_cast<std::size_t>(kGameWidth) * 84 * 4);
    if (KitTestReadPixels(game_buffer, 0, 634, kGameWidth, 84, px.data()) != 0) return -1;
    int dark = 0;
    for (std::size_t i = 0; i < px.size(); i += 4) dark += px[i] < 90 && px[i + 1] < 90 && px[i + 2] < 90;
    return dark;
}

// The refusals a player meets in the doll menu are written on its message line: sending out the doll
// already fighting or a fainted one, and a healing item on a fainted doll.
TEST_F(DollMenuRun, RefusalsOfTheSendOutAndOfAnItemAreShownOnTheMessageLine) {
    ContinueSavedOnTheRoad(MakeParty);
    // The battle's picker as the switch command opens it: doll 0 in play, doll 1 fainted.
    for (int k = 0; k < 6; ++k) battle_sides[0].slots[k].party_doll = *GetPartyDoll(k);
    battle_sides[0].active_slot = 0;
    OpenDollPicker(kDollMenuSendOut, 1, SceneBattle, 0);
    for (int k = 0; k < 6; ++k) menu_party[k] = &battle_sides[0].slots[k].party_doll;
    scene_id = SceneDollMenu;
    ASSERT_TRUE(RunUntil([] { return doll_menu.frame.state == kMenuMain; }, 120));
    for (int i = 0; i < 20; ++i) Frame();
    const int plain = MessageInk();  // "人形を選んでください。"
    ASSERT_GT(plain, 0);

    const char* const cases[2] = {"the doll in play", "a fainted doll"};
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(cases[k]);
        ASSERT_EQ(doll_menu.cursor, k);
        Tap(kKeyZ);  // the commands: send out, status, back
        ASSERT_EQ(doll_menu.submode, kSubCommands);
        Tap(kKeyZ);  // send out
        ASSERT_EQ(doll_menu.mode, kModeSendOut);
        EXPECT_EQ(doll_menu.step, k == 0 ? 1 : 2);
        for (int i = 0; i < 10; ++i) Frame();
        ASSERT_EQ(doll_menu.mode, kModeSendOut) << "the refusal stays up";
        char text[256];
        DollCore core;
        UnscrambleDollCore(&menu_party[k]->stored, &core);
        DollMenuMessage(core, text, sizeof(text));
        EXPECT_NE(std::strstr(text, k == 0 ? "すでに戦っている" : "戦う元気が無い"), nullptr) << text;
        const int shown = MessageInk();
        EXPECT_GT(shown, plain / 2) << "the refusal is written on the message line";
        Shot(k == 0 ? "33_send_out_refused_in_play" : "34_send_out_refused_fainted");
        ASSERT_TRUE(RunUntil([] { return doll_menu.mode == kModeList; }, 80)) << "and it goes by itself";
        EXPECT_EQ(doll_menu_choice, 255) << "nothing was sent out";
        Tap(kKeyX);  // the command column closed
        if (k == 0) Tap(kKeyDown);
    }

    // A healing item on the fainted doll, from the bag.
    Tap(kKeyX);
    ASSERT_TRUE(RunUntil([] { return scene_id != SceneDollMenu; }, 120));
    AddItem(1, 71);
    OpenDollPicker(kDollMenuUseItem, 1, SceneField, 0);
    for (int k = 0; k < 6; ++k) menu_party[k] = GetPartyDoll(k);
    doll_menu.item = 71;
    scene_id = SceneDollMenu;
    ASSERT_TRUE(RunUntil([] { return doll_menu.frame.state == kMenuMain; }, 120));
    Tap(kKeyDown);
    ASSERT_EQ(doll_menu.cursor, 1);
    Tap(kKeyZ);
    for (int i = 0; i < 10; ++i) Frame();
    ASSERT_EQ(doll_menu.submode, kSubUseItem);
    EXPECT_EQ(doll_menu.step, 10);
    const int refused = MessageInk();
    EXPECT_GT(refused, plain / 2) << "使っても効果がない！ is written on the message line";
    Shot("35_item_refused_fainted");
    EXPECT_EQ(GetItemCount(71), 1) << "nothing was used";
    EXPECT_EQ(int{GetPartyDoll(1)->hp}, 0);
}

}  // namespace
