// Reinforcing and reincarnating a doll through the real main loop over the sample data: a saved game with
// a level-35 doll holding 40 PP, two more party dolls, skill cards and the reincarnation items. The doll
// menu opens the reinforce scene: two stat points, a level skill, a card skill, the ability and the
// style; a card used from the bag opens the slot page at once. Then the reincarnation with a target, two
// sources, a seal and an inheritance item. Everything is saved and read back. The run is about the scenes'
// pages with a doll prepared for them (level 35, 40 PP, the items of every row), so it makes the calls
// of the pause menu, the bag and the shrine maiden's event (OpenDollPicker, OpenItemBag,
// OpenReincarnation) in the loop; the whole-game walk reaches the card's reinforce page and the
// reincarnation by keys from the village's map objects. Screenshots go to test-output/scenario.
#include <gtest/gtest.h>

#include <cstring>

#include "data/save_file.h"
#include "field/field_services.h"
#include "menus/doll_menu.h"
#include "menus/doll_routines.h"
#include "menus/doll_status.h"
#include "menus/item_bag.h"
#include "menus/reincarnation.h"
#include "menus/reinforce.h"
#include "tests/scenario/game_run_fixture.h"

namespace {

using scenario::GameRun;

constexpr int kCardA = 388;  // teaches skill 4
constexpr int kCardB = 394;  // teaches skill 10
constexpr int kCardTab = 4;

class ReinforceRun : public GameRun {
protected:
    void TearDown() override {
        ReleaseMapFile();
        GameRun::TearDown();
    }
    static void MakeGame() {
        FillParty(3, 20);
        DollCore core;
        CreateDoll(1, &core, 0, 35);
        std::snprintf(core.nickname, sizeof(core.nickname), "ミルファ");
        core.pp = 40;
        const std::uint16_t skills[4] = {1, 7, 0, 0};
        for (int k = 0; k < 4; ++k) core.skills[k] = skills[k];
        core.ability_slot = 0;
        SetPartyDoll(0, &core);
        AddItem(1, kCardA);
        AddItem(1, kCardB);
        AddItem(2, kReincarnationItem);
        AddItem(1, 45);
        AddItem(1, 50);
    }
    static DollCore Core(int slot) {
        DollCore core;
        GetPartyDollCore(slot, &core);
        return core;
    }
    static bool ReinforceAt(int state) {
        const ReinforceState& r = reinforce_entry;
        return scene_id == SceneReinforce && r.state == state && r.fade == 0;
    }
    bool Page(int state) { return RunUntil([state] { return ReinforceAt(state); }, 200); }
    static bool SetupAtRest() {
        const ReincarnationSetup& s = reincarnation;
        return scene_id == SceneReincarnation && s.state == kReincSetup && s.fade == 0 &&
               (s.step == kReincRows || s.step == kReincItemTest);
    }
    void ReincRow(int row) {
        while (reincarnation.on_back_button || reincarnation.cursor != row) Tap(reincarnation.cursor < row ? kKeyDown : kKeyUp);
    }
    void PickDoll(int row, int slot) {
        ReincRow(row);
        Tap(kKeyZ);
        Tap(kKeyZ);
        ASSERT_TRUE(RunUntil([] { return scene_id == SceneDollMenu && doll_menu.frame.state == kMenuMain; }, 120));
        for (int i = 0; i < slot; ++i) Tap(kKeyDown);
        Tap(kKeyZ);
        Tap(kKeyZ);
        ASSERT_TRUE(RunUntil(SetupAtRest, 200));
    }
    void PickItem(int row, int item) {
        ReincRow(row);
        Tap(kKeyZ);
        Tap(kKeyZ);
        ASSERT_TRUE(RunUntil([] { return scene_id == SceneItemBag && item_bag.frame.state == kMenuMain; }, 120));
        while (item_bag.tab != 0) Tap(kKeyA);
        for (int p = 0; p < item_bag.tab_count[0]; ++p)
            if (player_state.item_list[GenreFirst(0) + p] == item) item_bag.tab_cursor[0] = p;
        Tap(kKeyZ);
        ASSERT_TRUE(RunUntil(SetupAtRest, 200));
    }
};

TEST_F(ReinforceRun, ReinforceThenReincarnateAndSave) {
    ContinueSavedOnTheRoad(MakeGame);
    ReinforceState& r = reinforce_entry;
    // The pause menu's call; the reinforce command of the first doll.
    OpenDollPicker(kDollMenuParty, 1, SceneField, 0);
    for (int i = 0; i < 6; ++i) menu_party[i] = GetPartyDoll(i);
    scene_id = SceneDollMenu;
    ASSERT_TRUE(RunUntil([] { return doll_menu.frame.state == kMenuMain; }, 120));
    Tap(kKeyZ);
    for (int i = 0; i < 3; ++i) Tap(kKeyDown);
    ASSERT_EQ(doll_menu.commands[doll_menu.command_cursor], kCmdReinforce);
    Tap(kKeyZ);
    ASSERT_TRUE(Page(kReinforceMenu));

    // Two stat points on focused attack, confirmed.
    Tap(kKeyZ);
    ASSERT_TRUE(Page(kReinforcePoints));
    Tap(kKeyDown);
    Tap(kKeyRight);
    Tap(kKeyRight);
    for (int i = 0; i < 4; ++i) Frame();
    Shot("60_reinforce_stat_points_pending");
    Tap(kKeyZ);
    Tap(kKeyZ);
    EXPECT_EQ(int{Core(0).stat_points[1]}, 2);
    EXPECT_EQ(int{Core(0).pp}, 38);
    Tap(kKeyX);
    ASSERT_TRUE(Page(kReinforceMenu));

    // A level skill (row 1: skill 32, learned at level 7) into the empty slot.
    Tap(kKeyDown);
    Tap(kKeyZ);
    ASSERT_TRUE(Page(kReinforceLevelList));
    Tap(kKeyDown);
    ASSERT_EQ(int{r.list_skill[r.list_cursor]}, 32);
    const int cost = SkillLearnCost(GetSkillRecord(32), 7);
    Tap(kKeyZ);
    Tap(kKeyZ);
    ASSERT_TRUE(Page(kReinforceSlots));
    EXPECT_EQ(r.slot_rows, 3);
    Tap(kKeyDown);
    Tap(kKeyDown);
    Tap(kKeyZ);
    Tap(kKeyZ);
    EXPECT_EQ(int{Core(0).skills[2]}, 32);
    EXPECT_EQ(int{Core(0).pp}, 38 - cost);
    Tap(kKeyZ);
    ASSERT_TRUE(Page(kReinforceLevelList));
    Tap(kKeyX);
    ASSERT_TRUE(Page(kReinforceMenu));

    // A card skill (skill 4 of card 388) into the last slot; the card stays.
    Tap(kKeyDown);
    Tap(kKeyZ);
    ASSERT_TRUE(Page(kReinforceCardList));
    Tap(kKeyDown);
    ASSERT_EQ(int{r.list_skill[r.list_cursor]}, 4);
    Tap(kKeyZ);
    Tap(kKeyZ);
    ASSERT_TRUE(Page(kReinforceSlots));
    for (int i = 0; i < 3; ++i) Tap(kKeyDown);
    Tap(kKeyZ);
    Tap(kKeyZ);
    EXPECT_EQ(int{Core(0).skills[3]}, 4);
    EXPECT_EQ(int{Core(0).pp}, 38 - cost);
    EXPECT_EQ(GetItemCount(kCardA), 1);
    Tap(kKeyZ);
    ASSERT_TRUE(Page(kReinforceCardList));
    Tap(kKeyX);
    ASSERT_TRUE(Page(kReinforceMenu));

    // The ability: the second of the form's two.
    Tap(kKeyDown);
    Tap(kKeyZ);
    ASSERT_TRUE(Page(kReinforceAbility));
    Tap(kKeyDown);
    Tap(kKeyZ);
    Tap(kKeyZ);
    ASSERT_TRUE(RunUntil([&] { return r.ability_step == 3; }, 120));
    EXPECT_EQ(int{Core(0).ability_slot}, 1);
    EXPECT_EQ(int{Core(0).pp}, 38 - cost - 20);
    Tap(kKeyZ);
    ASSERT_TRUE(Page(kReinforceMenu));

    // The style, through its animation.
    Tap(kKeyDown);
    Tap(kKeyZ);
    ASSERT_TRUE(Page(kReinforceStyle));
    Tap(kKeyDown);
    Tap(kKeyZ);
    Tap(kKeyZ);
    ASSERT_TRUE(RunUntil([&] { return r.anim_phase == 2 && r.anim_frame >= 100; }, 120));
    Shot("61_reinforce_style_change_sparkles");
    ASSERT_TRUE(RunUntil([&] { return r.style_step == 3; }, 400));
    EXPECT_EQ(int{Core(0).style}, 1);
    EXPECT_EQ(int{Core(0).pp}, 38 - cost - 20 + 20);
    Tap(kKeyZ);
    ASSERT_TRUE(Page(kReinforceMenu));
    Tap(kKeyX);
    ASSERT_TRUE(RunUntil([] { return scene_id == SceneDollMenu && doll_menu.frame.state == kMenuMain; }, 120));
    EXPECT_EQ(doll_menu.cursor, 0);

    // The status screen shows the new values.
    if (doll_menu.submode != kSubCommands) Tap(kKeyZ);
    while (doll_menu.commands[doll_menu.command_cursor] != kCmdStatus) Tap(kKeyUp);
    Tap(kKeyZ);
    ASSERT_TRUE(RunUntil([] { return scene_id == SceneDollStatus && doll_status_view.state == kStatusMain; }, 120));
    EXPECT_EQ(doll_status_view.current, 0);
    for (int i = 0; i < 12; ++i) Frame();
    Shot("62_status_after_reinforce");
    Tap(kKeyX);
    ASSERT_TRUE(RunUntil([] { return scene_id == SceneDollMenu && doll_menu.frame.state == kMenuMain; }, 120));
    if (doll_menu.submode == kSubCommands) Tap(kKeyX);
    Tap(kKeyX);
    ASSERT_TRUE(RunUntil([] { return scene_id == SceneField; }, 120));

    // A card used from the bag opens the slot page at once; cancelled, back to the doll menu.
    item_bag.tab = kCardTab;
    OpenItemBag(SceneField, kBagField, 0);
    scene_id = SceneItemBag;
    ASSERT_TRUE(RunUntil([] { return scene_id == SceneItemBag && item_bag.frame.state == kMenuMain; }, 120));
    for (int p = 0; p < item_bag.tab_count[kCardTab]; ++p)
        if (player_state.item_list[GenreFirst(kCardTab) + p] == kCardB) item_bag.tab_cursor[kCardTab] = p;
    Tap(kKeyZ);
    Tap(kKeyZ);  // use
    ASSERT_TRUE(RunUntil([] { return scene_id == SceneDollMenu && doll_menu.frame.state == kMenuMain; }, 120));
    EXPECT_EQ(doll_menu.kind, kDollMenuLearnCard);
    Tap(kKeyZ);
    ASSERT_TRUE(Page(kReinforceSlots));
    EXPECT_EQ(r.page, kPageSlots);
    EXPECT_EQ(int{r.skill_to_learn}, 10);
    Tap(kKeyX);
    ASSERT_TRUE(RunUntil([] { return scene_id == SceneDollMenu && doll_menu.frame.state == kMenuMain; }, 120));
    Tap(kKeyX);
    ASSERT_TRUE(RunUntil([] { return scene_id == SceneItemBag && item_bag.frame.state == kMenuMain; }, 120));
    Tap(kKeyX);
    ASSERT_TRUE(RunUntil([] { return scene_id == SceneField; }, 120));
    const DollCore reinforced = Core(0);

    // The event's call: target, two sources, seal 45, inheritance 50, executed.
    OpenReincarnation(SceneField);
    ASSERT_TRUE(RunUntil(SetupAtRest, 120));
    PickDoll(0, 0);
    PickDoll(1, 1);
    PickDoll(2, 2);
    PickItem(3, 45);
    PickItem(4, 50);
    EXPECT_EQ(reincarnation.cursor, 5);
    EXPECT_EQ(reincarnation.target_slot, 0);
    EXPECT_EQ(reincarnation.source_slots[0], 1);
    EXPECT_EQ(reincarnation.source_slots[1], 2);
    EXPECT_EQ(reincarnation.seal_item, 45);
    EXPECT_EQ(reincarnation.inherit_item, 50);
    for (int i = 0; i < 4; ++i) Frame();
    Shot("63_reincarnation_setup");
    Tap(kKeyZ);
    Tap(kKeyZ);  // yes
    ASSERT_TRUE(RunUntil([] { return reincarnation.view == 2 && reincarnation.state == kReincResult && reincarnation.fade == 0; }, 200));
    for (int i = 0; i < 8; ++i) Frame();
    Shot("64_reincarnation_result");
    EXPECT_EQ(GetItemCount(kReincarnationItem), 1);
    Tap(kKeyZ);
    ASSERT_TRUE(RunUntil(SetupAtRest, 120));
    EXPECT_EQ(reincarnation.step, kReincRows) << "one more item is held";
    Tap(kKeyX);
    ASSERT_TRUE(RunUntil([] { return scene_id == SceneField; }, 120));
    const DollCore reborn = Core(0);
    EXPECT_EQ(int{GetPartyDoll(0)->level}, 1);
    EXPECT_EQ(int{reborn.style}, 0);
    EXPECT_EQ(int{reborn.bonus_stat}, 3);
    EXPECT_EQ(int{reborn.pp}, 0);
    EXPECT_EQ(GetDollIv(reborn, kStatHp), GetDollIv(reinforced, kStatHp)) << "item 50 keeps the HP value";
    EXPECT_STREQ(reborn.nickname, reinforced.nickname);

    // Saved, then read back into a fresh state.
    const PartyDoll party[3] = {*GetPartyDoll(0), *GetPartyDoll(1), *GetPartyDoll(2)};
    PrepareSave(nullptr);
    ASSERT_EQ(SaveWriterThread(nullptr), 0);
    NewGameState();
    ASSERT_EQ(LoadSaveGame(), 0);
    for (int slot = 0; slot < 3; ++slot)
        EXPECT_EQ(std::memcmp(&party[slot].stored, &GetPartyDoll(slot)->stored, sizeof(StoredDoll)), 0) << slot;
    EXPECT_EQ(GetItemCount(kReincarnationItem), 1);
    EXPECT_EQ(GetItemCount(kCardA), 1);
    EXPECT_EQ(GetItemCount(kCardB), 1);
    EXPECT_EQ(GetItemCount(45), 1);
    EXPECT_EQ(GetItemCount(50), 1);
}

}  // namespace
