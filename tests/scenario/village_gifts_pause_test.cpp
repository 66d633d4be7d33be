// The village through the real main loop over the sample data, from a game saved there: the shopkeeper
// greets, opens the bag to buy and says goodbye; a villager gives three repels with the jingle; another
// gives a doll that the player names; the save point saves (the save read back later holds the doll and
// the repels); the world map shows the village and travels home; the pause menu saves, opens the
// settings and comes back, and ends to the title. A second game meets the teacher and the doll keeper
// with a bag that cannot take their accessory; a third brings the keeper the last doll. Screenshots go
// to test-output/scenario.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/name_input.h"
#include "app/settings_screen.h"
#include "app/sound.h"
#include "app/talk_window.h"
#include "data/save_file.h"
#include "field/field_services.h"
#include "field/player.h"
#include "kit/test.h"
#include "menus/doll_menu.h"
#include "menus/item_bag.h"
#include "tests/scenario/game_run_fixture.h"

namespace {

using scenario::GameRun;

class VillageRun : public GameRun {
protected:
    void TearDown() override {
        ReleaseMapFile();
        GameRun::TearDown();
    }
    // The player stands beside the object (left of it, or right with `from_right`), faces it and presses
    // confirm; true once its program runs.
    bool TalkTo(int object, bool from_right = false) {
        if (!RunUntil([] { return !event_running && !player_locked && !IsPlayerBusy(); }, 200)) return false;
        const Vec2 at = field_objects[object].cell;
        field_player.cell = {at.x + (from_right ? 1 : -1), at.y};
        field_player.last_cell = field_player.cell;
        field_player.pixel = {field_player.cell.x * 16 + 8, field_player.cell.y * 16 + 8};
        field_player.facing = from_right ? 2 : 3;
        Frame();
        Tap(kKeyZ);
        return event_running == 1;
    }
    // A frame of the loop with the sound mixed as a 44100 Hz device plays it in a 60th of a second, so
    // that a tune played once comes to its end.
    bool FrameWithSound(std::initializer_list<int> keys = {}) {
        std::vector<float> mix(2 * 735);
        KitTestMixAudio(735, mix.data());
        return Frame(keys);
    }
    // Reads talks on with confirm until the program ends or `done` holds.
    bool ReadOn(const std::function<bool()>& done, int taps = 60) {
        for (int i = 0; i < taps; ++i) {
            if (done()) return true;
            FrameWithSound({kKeyZ});
            FrameWithSound();
            FrameWithSound();
        }
        return done();
    }
    bool Asking() { return talk_window.state == kTalkQuestion; }
    // The talks read on (yes to every question) until the program ends; what they said.
    std::string SaidUntilTheEnd() {
        std::string said;
        ReadOn([&] {
            NoteTalk(&said);
            return !event_running;
        }, 200);
        return said;
    }
    std::string SaveBytes() const {
        std::ifstream in(root_ / "save" / "vornhal.sav", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(VillageRun, ShopGiftsSavePointWorldMapAndPauseMenu) {
    ContinueSavedAt(1, 5, 10, [] {
        FillParty(1, 10);
        SetMapTownBit(23, true);  // the house has been visited: the world map can travel there
        SetWorldMapFlag(0);
    });
    ASSERT_EQ(loaded_map_id, 1);

    // The shop: greeting, buy, the bag in buy mode, back, again, quit, farewell.
    ASSERT_TRUE(TalkTo(105));
    ASSERT_TRUE(ReadOn([this] { return Asking(); }));
    EXPECT_EQ(event_question_kind, 2);
    Tap(kKeyZ);  // buy
    ASSERT_TRUE(RunUntil([] { return scene_id == SceneItemBag && item_bag.frame.state == kMenuMain; }, 200));
    EXPECT_EQ(item_bag.mode, 4);
    for (int i = 0; i < 10; ++i) Frame();
    Shot("60_village_shop_buy");
    Tap(kKeyX);
    ASSERT_TRUE(RunUntil([] { return scene_id == SceneField; }, 100));
    ASSERT_TRUE(RunUntil([] { return screen_fade_alpha == 0; }, 60));
    ASSERT_TRUE(ReadOn([this] { return Asking(); })) << "the again talk asks again";
    Tap(kKeyDown);
    Tap(kKeyDown);
    Tap(kKeyZ);  // quit
    ASSERT_TRUE(ReadOn([] { return !event_running; }));

    // Three repels with the jingle (from the right: the handler up the road watches the column on the left).
    ASSERT_TRUE(TalkTo(104, true));
    EXPECT_EQ(bgm_requested, 8);
    for (int i = 0; i < 5; ++i) Frame();
    Shot("61_village_repels_given");
    ASSERT_TRUE(ReadOn([] { return !event_running; }, 200));
    EXPECT_EQ(GetItemCount(10), 3);

    // A doll with a fanfare; the player names it and it joins the party.
    ASSERT_TRUE(TalkTo(103));
    EXPECT_EQ(bgm_requested, 6);
    ASSERT_TRUE(ReadOn([this] { return Asking(); }, 200));
    Tap(kKeyZ);  // yes, name it
    ASSERT_TRUE(RunUntil([] { return scene_id == SceneNameInput && name_input.state == kNameEditing; }, 120));
    for (int i = 0; i < 8; ++i) KitTestPressKey(kKeyBackspace), Frame();
    TypeName("Momo");
    ASSERT_TRUE(RunUntil([] { return scene_id == SceneField; }, 60));
    ASSERT_TRUE(ReadOn([] { return !event_running; }, 60));
    DollCore given;
    GetPartyDollCore(1, &given);
    EXPECT_EQ(int{given.species}, 3);
    EXPECT_STREQ(given.nickname, "Momo");
    EXPECT_EQ(int{given.met_place}, 1);

    // The save point.
    ASSERT_TRUE(TalkTo(109));
    ASSERT_TRUE(RunUntil([] { return !event_running; }, 300));
    const std::string village_save = SaveBytes();
    ASSERT_FALSE(village_save.empty());

    // The world map, opened the way the bag opens it for travel (returning to the field here).
    worldmap_state = kWorldMapInit;
    worldmap_return_scene = SceneField;
    worldmap_travel = 1;
    scene_id = SceneWorldMap;
    ASSERT_TRUE(RunUntil([] { return worldmap_state == kWorldMapMain; }, 200));
    EXPECT_EQ(worldmap_cell, 61) << "the cursor starts on the village";
    for (int i = 0; i < 10; ++i) Frame();
    Shot("62_world_map_village");
    for (int i = 0; i < 8; ++i) Frame({kKeyLeft});
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(worldmap_cell, 60) << "the house";
    Tap(kKeyZ);
    ASSERT_TRUE(RunUntil([] { return scene_id == SceneField; }, 60));
    ASSERT_TRUE(RunUntil([] { return loaded_map_id == 23 && field_state == 3 && !event_running; }, 400))
        << "travelled home";
    EXPECT_EQ(field_player.cell.x, field_objects[894].cell.x);
    EXPECT_EQ(field_player.cell.y, field_objects[894].cell.y);
    EXPECT_EQ(field_player.facing, 1) << "arrives facing down";

    // The pause menu: save.
    ASSERT_TRUE(RunUntil([] { return !player_locked && !IsPlayerBusy(); }, 200));
    // One step first: the arrival leaves the player's warp action standing, which the pause key waits on.
    for (int i = 0; i < 10; ++i) Frame({kKeyDown});
    for (int i = 0; i < 30; ++i) Frame();
    Tap(kKeySpace);
    ASSERT_TRUE(RunUntil([] { return pause_state == kPauseMain; }, 60));
    for (int i = 0; i < 30; ++i) Frame();
    Shot("63_pause_menu_row");
    for (int i = 0; i < 6 && pause_cursor != kPauseSave; ++i) Tap(kKeyRight);
    ASSERT_EQ(pause_cursor, kPauseSave);
    Tap(kKeyZ);
    ASSERT_TRUE(RunUntil([] { return pause_step == 1; }, 60));
    Shot("64_pause_save_question");
    Tap(kKeyZ);
    ASSERT_TRUE(RunUntil([] { return pause_state == kPauseMain; }, 300));
    EXPECT_NE(SaveBytes(), village_save) << "saved again, at home";

    // The settings and back.
    Tap(kKeyRight);
    ASSERT_EQ(pause_cursor, kPauseSettings);
    Tap(kKeyZ);
    ASSERT_TRUE(RunUntil([] { return scene_id == SceneSettings && settings_screen.state == kSettingsMain; }, 100));
    Tap(kKeyX);
    ASSERT_TRUE(RunUntil([] { return scene_id == SceneField && pause_state == kPauseMain; }, 200));
    EXPECT_EQ(pause_open, 1) << "the pause menu slid in again";

    // End, yes: the title.
    Tap(kKeyDown);
    Tap(kKeyLeft);
    Tap(kKeyZ);
    ASSERT_TRUE(RunUntil([] { return pause_step == 1; }, 60));
    Tap(kKeyUp);
    Tap(kKeyZ);
    ASSERT_TRUE(RunUntil([] { return scene_id == SceneTitle; }, 60));

    // The save point's save, read back: the village, the doll and the repels.
    {
        std::ofstream out(root_ / "save" / "vornhal.sav", std::ios::binary | std::ios::trunc);
        out << village_save;
    }
    NewGameState();
    ASSERT_EQ(LoadSaveGame(), 0);
    EXPECT_EQ(int{player_state.map_id}, 1);
    EXPECT_EQ(GetItemCount(10), 3);
    GetPartyDollCore(1, &given);
    EXPECT_EQ(int{given.species}, 3);
    EXPECT_STREQ(given.nickname, "Momo");
}

// A gift or a doll let go never loses an accessory the bag cannot take: with 255 疾風の羽飾り in the bag,
// the teacher says she cannot give hers and marks nothing given, and the doll keeper keeps the doll
// that holds one. With room again, the teacher gives both her gifts.
TEST_F(VillageRun, WhatTheBagCannotTakeIsNeitherGivenNorLost) {
    constexpr int kFeather = 130, kCard = 394, kTeacher = 113, kKeeper = 120;
    ContinueSavedAt(1, 5, 10, [] {
        FillParty(3, 10);
        DollCore core;
        GetPartyDollCore(2, &core);
        core.accessory = kFeather;
        SetPartyDoll(2, &core);
        AddItem(255, kFeather);
    });
    ASSERT_EQ(loaded_map_id, 1);

    ASSERT_TRUE(TalkTo(kTeacher));
    std::string said = SaidUntilTheEnd();
    EXPECT_NE(said.find("疾風の羽飾りを 受け取れない"), std::string::npos) << said;
    EXPECT_EQ(GetItemCount(kFeather), 255);
    EXPECT_EQ(GetItemCount(kCard), 0) << "the program ended at the gift it could not give";

    // The keeper: the third doll chosen and let go, but the bag cannot take its accessory.
    const StoredDoll third = GetPartyDoll(2)->stored;
    ASSERT_TRUE(TalkTo(kKeeper));
    ASSERT_TRUE(ReadOn([this] { return Asking(); }));
    Tap(kKeyZ);  // yes
    ASSERT_TRUE(RunUntil([] { return scene_id == SceneDollMenu && doll_menu.frame.state == kMenuMain; }, 300));
    Tap(kKeyDown);
    Tap(kKeyDown);
    Tap(kKeyZ);  // the third doll
    Tap(kKeyZ);  // choose
    ASSERT_TRUE(RunUntil([] { return scene_id == SceneField; }, 300));
    ASSERT_TRUE(ReadOn([this] { return Asking(); }));
    EXPECT_NE(talk_window.text.find("装飾品"), std::string::npos) << "asked with the accessory mentioned";
    Tap(kKeyZ);  // yes
    said = SaidUntilTheEnd();
    EXPECT_NE(said.find("入りきらない"), std::string::npos) << "told why: " << said;
    EXPECT_EQ(CountPartyDolls(), 3) << "the doll stays";
    EXPECT_EQ(std::memcmp(&GetPartyDoll(2)->stored, &third, sizeof(third)), 0) << "holding its accessory";
    EXPECT_EQ(GetItemCount(kFeather), 255);

    // Room for one: the teacher gives both now.
    RemoveItem(1, kFeather);
    ASSERT_TRUE(TalkTo(kTeacher));
    said = SaidUntilTheEnd();
    EXPECT_EQ(GetItemCount(kFeather), 255);
    EXPECT_EQ(GetItemCount(kCard), 1);
    EXPECT_NE(said.find("疾風の羽飾りを 受け取った"), std::string::npos) << said;
}

// The doll keeper and the last doll, the way she takes every doll: before the pick she says the last
// doll stays; the doll is picked and she asks again with its name; the answer yes lets nothing go, and
// she says why. The doll, its accessory and the bag are as they were.
TEST_F(VillageRun, TheKeeperRefusesTheLastDollAfterThePick) {
    constexpr int kFeather = 130, kKeeper = 120;
    ContinueSavedAt(1, 5, 10, [] {
        FillParty(1, 10);
        DollCore core;
        GetPartyDollCore(0, &core);
        core.accessory = kFeather;
        SetPartyDoll(0, &core);
    });
    ASSERT_EQ(loaded_map_id, 1);
    const StoredDoll last = GetPartyDoll(0)->stored;

    ASSERT_TRUE(TalkTo(kKeeper));
    std::string before;
    ASSERT_TRUE(ReadOn([&] {
        NoteTalk(&before);
        return Asking();
    }));
    EXPECT_NE(before.find("最後の 一体だけは 帰せない"), std::string::npos) << "told before the pick: " << before;
    Tap(kKeyZ);  // yes
    ASSERT_TRUE(RunUntil([] { return scene_id == SceneDollMenu && doll_menu.frame.state == kMenuMain; }, 300));
    Tap(kKeyZ);  // the only doll
    Tap(kKeyZ);  // choose
    ASSERT_TRUE(RunUntil([] { return scene_id == SceneField; }, 300));
    ASSERT_TRUE(ReadOn([this] { return Asking(); }));
    EXPECT_NE(talk_window.text.find("DOLL0"), std::string::npos) << "asked with its name: " << talk_window.text;
    Tap(kKeyZ);  // yes
    const std::string said = SaidUntilTheEnd();
    EXPECT_NE(said.find("DOLL0は 帰せないよ"), std::string::npos) << "told why: " << said;
    EXPECT_EQ(said.find("帰っていった"), std::string::npos) << said;
    EXPECT_EQ(CountPartyDolls(), 1) << "the last doll stays";
    EXPECT_EQ(std::memcmp(&GetPartyDoll(0)->stored, &last, sizeof(last)), 0) << "as it was, with its accessory";
    EXPECT_EQ(GetItemCount(kFeather), 0) << "nothing came into the bag";
}

}  // namespace
