// Every road from one scene into another and back, taken by key presses through the real main loop over
// the sample data: the battle's switch and item commands, the pause menu's icons and its way to the
// title, the event instructions that open a scene, and the title's settings and start. Each road is a
// row of one table (caller, callee, the scene the callee returns to, the value the caller gets back);
// each is entered, a choice is made where the callee offers one, and it is entered again and cancelled.
// The rows are written from how the game is meant to be played, so a road without an opener fails.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/settings_screen.h"
#include "app/talk_window.h"
#include "app/title_scene.h"
#include "battle/battle_command.h"
#include "battle/battle_frame.h"
#include "battle/battle_records.h"
#include "battle/battle_setup.h"
#include "battle/command_phase.h"
#include "data/player_state.h"
#include "field/event_interpreter.h"
#include "field/event_script.h"
#include "field/field_services.h"
#include "field/pause_menu.h"
#include "field/world_map.h"
#include "menus/doll_book.h"
#include "menus/costume.h"
#include "menus/doll_menu.h"
#include "menus/ending.h"
#include "menus/item_bag.h"
#include "menus/reincarnation.h"
#include "menus/menu_services.h"
#include "menus/story_flags.h"
#include "tests/scenario/game_run_fixture.h"

namespace {

using scenario::FieldGameRun;

constexpr int kWentOnFlag = 900;  // set by the instruction after an opener
constexpr int kJumpedFlag = 901;  // set at the opener's jump target
constexpr int kJumpSlot = 4;
constexpr int kBattleItem = 520;  // a powder used in battle
constexpr int kSellItem = 71;    // also a healing item used on a doll
constexpr int kAccessory = 130;
constexpr int kWorldMapItem = 579;

// One road. `enter` takes the caller into the callee; `choose` makes a choice there (none when the
// callee offers none); `cancel` leaves without one. `check` reads what the caller got back.
struct Road {
    const char* name;
    std::uint8_t callee;
    std::uint8_t back_to;
    std::function<void()> enter;
    std::function<void()> choose;
    std::function<void()> cancel;
    std::function<void(bool chose)> check;
};

class SceneHandOvers : public FieldGameRun {
protected:
    // The field at rest: no program running, the player free and the pause menu closed.
    bool FieldAtRest() {
        return RunUntil([] { return scene_id == SceneField && field_state == 3 && !event_running && !player_locked &&
                                    pause_state == kPauseClosed; },
                        400);
    }
    // Frames until the scene is `scene` and then a little longer, so that its fade-in is over.
    bool Settle(std::uint8_t scene, int limit = 300) {
        if (!RunUntil([scene] { return scene_id == scene; }, limit)) return false;
        for (int i = 0; i < 24; ++i) Frame();
        return scene_id == scene;
    }
    // A program as an object's talk starts one: the instructions from slot 0, the player held.
    struct Op {
        int op, a0 = 0, a1 = 0, a2 = 0, a3 = 0, a4 = 0;
    };
    void StartProgram(std::initializer_list<Op> ops) {
        ClearEventPage();
        int slot = 0;
        for (const Op& o : ops) {
            EventInstruction& in = event_page.instructions[slot++];
            in.opcode = static_cast<std::uint8_t>(o.op);
            in.a0 = static_cast<std::uint16_t>(o.a0);
            in.a1 = static_cast<std::uint16_t>(o.a1);
            in.a2 = static_cast<std::uint16_t>(o.a2);
            in.a3 = static_cast<std::uint16_t>(o.a3);
            in.a4 = static_cast<std::uint16_t>(o.a4);
        }
        event_index = 0;
        event_step = 0;
        event_owner = 0;
        event_letterbox_on = 0;
        player_locked = 1;
        event_running = 1;
    }
    // An opener followed by "went on" and, at its jump target, "jumped".
    void StartOpener(int op, int a0 = 0) {
        SetEventFlag(kWentOnFlag, false);
        SetEventFlag(kJumpedFlag, false);
        StartProgram({{op, a0}, {6, kWentOnFlag, 1}, {0}, {0}, {6, kJumpedFlag, 1}, {0}});
    }
    static bool WentOn() { return IsEventFlagSet(kWentOnFlag) && !IsEventFlagSet(kJumpedFlag); }
    static bool Jumped() { return IsEventFlagSet(kJumpedFlag) && !IsEventFlagSet(kWentOnFlag); }

    // The pause menu opened with the pause key and its cursor on `icon`, confirmed.
    void PauseIcon(int icon) {
        Tap(kKeySpace);
        ASSERT_TRUE(RunUntil([] { return pause_state == kPauseMain; }, 60)) << "the pause menu opens";
        for (int i = 0; i < 6 && pause_cursor != icon; ++i) Tap(kKeyRight);
        ASSERT_EQ(pause_cursor, icon);
        Tap(kKeyZ);
    }
    // Back on the field after a pause menu icon: the menu slides in again and is closed with cancel.
    void ClosePauseMenu() {
        ASSERT_TRUE(RunUntil([] { return scene_id == SceneField && pause_state == kPauseMain; }, 200))
            << "the pause menu slides in again";
        Tap(kKeyX);
        ASSERT_TRUE(FieldAtRest());
    }
    // The bag's tab switched with the tab keys until it is `tab`.
    void BagTab(int tab) {
        for (int i = 0; i < kBagTabs && item_bag.tab != tab; ++i) Tap(kKeyD);
        ASSERT_EQ(item_bag.tab, tab);
    }
    // Cancel pressed until the menus opened from the pause menu are all left, then the pause menu closed.
    void LeaveMenusToTheField() {
        for (int i = 0; i < 8 && scene_id != SceneField; ++i) {
            Tap(kKeyX);
            RunUntil([] { return scene_id == SceneField; }, 30);
        }
        ClosePauseMenu();
    }
    // In the battle's main menu with `entry` under the cursor, confirmed.
    void CommandEntry(int entry) {
        ASSERT_TRUE(RunUntil([] { return scene_id == SceneBattle && GetPhaseQueue()->phase[0] == kPhaseCommand &&
                                         command_state == 1; },
                             3000))
            << "the battle's main menu";
        for (int i = 0; i < 4 && own_command.menu_entry != static_cast<std::uint32_t>(entry); ++i) Tap(kKeyRight);
        ASSERT_EQ(own_command.menu_entry, static_cast<std::uint32_t>(entry));
        Tap(kKeyZ);
    }
    // Frames until the battle has taken back the menu's answer (its sub-state left `waiting`).
    bool BattleTookAnswer(int waiting) {
        return RunUntil([waiting] { return scene_id == SceneBattle && command_state != waiting; }, 300);
    }

    // Runs the rows: enter, choose, check; enter, cancel, check.
    void Run(const std::vector<Road>& roads) {
        for (const Road& road : roads) {
            for (bool chose : {true, false}) {
                if (!(chose ? road.choose : road.cancel)) continue;
                SCOPED_TRACE(std::string(road.name) + (chose ? ": a choice" : ": cancelled"));
                std::printf("[ road ] %s, %s (frame %d)\n", road.name, chose ? "choice" : "cancel", frames_);
                std::fflush(stdout);
                road.enter();
                if (HasFatalFailure()) return;
                ASSERT_TRUE(Settle(road.callee)) << "the callee runs; the scene is " << int(scene_id);
                (chose ? road.choose : road.cancel)();
                if (HasFatalFailure()) return;
                ASSERT_TRUE(RunUntil([&] { return scene_id == road.back_to; }, 600))
                    << "back to scene " << int(road.back_to) << "; the scene is " << int(scene_id);
                road.check(chose);
                if (HasFatalFailure()) return;
            }
        }
    }
};

// One game for every road: the field's roads first (the pause menu's doll menu and bag are used
// there before any battle), then a battle's, then the way to the title and the title's.
TEST_F(SceneHandOvers, EveryRoadGoesAndComesBack) {
    ContinueSavedOnTheRoad([] {
        FillParty(3, 60);
        SetEventFlag(3, true);  // the doll book is offered
        AddItem(3, kBattleItem);
        AddItem(2, kSellItem);
        AddItem(1, kAccessory);
        AddItem(1, kWorldMapItem);
        AddItem(1, 46);  // a seal stone and a thread: the reincarnation has something to use
        AddItem(1, 56);
        SetEndingSeen(true);  // a second viewing of the ending may be left at once
    });
    // Quick text and no skill animations: the roads are the same, the turns shorter.
    settings_block.message_speed = 1;
    settings_block.skip_battle_animation = 1;
    ASSERT_TRUE(FieldAtRest());

    PartyDoll* reborn_before = nullptr;
    const std::vector<Road> field_roads = {
        {"pause: doll menu", SceneDollMenu, SceneField, [&] { PauseIcon(kPauseDollMenu); }, nullptr,
         [&] { Tap(kKeyX); },
         [&](bool) {
             EXPECT_EQ(doll_menu_choice, 255);
             ClosePauseMenu();
         }},
        {"pause: item bag", SceneItemBag, SceneField, [&] { PauseIcon(kPauseItemBag); }, nullptr, [&] { Tap(kKeyX); },
         [&](bool) { ClosePauseMenu(); }},
        {"pause: profile", SceneProfile, SceneField, [&] { PauseIcon(kPauseProfile); }, nullptr, [&] { Tap(kKeyX); },
         [&](bool) { ClosePauseMenu(); }},
        {"pause: doll book", SceneDollBook, SceneField, [&] { PauseIcon(kPauseDollBook); }, nullptr,
         [&] { Tap(kKeyX); }, [&](bool) { ClosePauseMenu(); }},
        {"pause: settings", SceneSettings, SceneField, [&] { PauseIcon(kPauseSettings); }, nullptr,
         [&] { Tap(kKeyX); }, [&](bool) { ClosePauseMenu(); }},
        {"doll menu: status", SceneDollStatus, SceneDollMenu,
         [&] {
             PauseIcon(kPauseDollMenu);
             ASSERT_TRUE(Settle(SceneDollMenu));
             Tap(kKeyDown);
             Tap(kKeyZ);  // the second doll
             Tap(kKeyZ);  // status
         },
         nullptr, [&] { Tap(kKeyX); },
         [&](bool) {
             EXPECT_EQ(doll_menu.cursor, 1) << "the menu resumes where it was";
             EXPECT_EQ(doll_menu.submode, kSubCommands);
             EXPECT_EQ(doll_menu.return_scene, SceneField);
             LeaveMenusToTheField();
         }},
        {"doll menu: accessory -> bag", SceneItemBag, SceneDollMenu,
         [&] {
             PauseIcon(kPauseDollMenu);
             ASSERT_TRUE(Settle(SceneDollMenu));
             Tap(kKeyZ);     // the first doll
             Tap(kKeyDown);  // reorder
             Tap(kKeyDown);  // accessory
             Tap(kKeyZ);
             Tap(kKeyZ);  // give
         },
         [&] {
             EXPECT_EQ(item_bag.mode, kBagAccessory);
             BagTab(GetItemGenre(kAccessory));
             Tap(kKeyZ);
         },
         [&] { Tap(kKeyX); },
         [&](bool chose) {
             if (chose) {
                 EXPECT_TRUE(RunUntil([] {
                     DollCore core;
                     return GetPartyDollCore(0, &core) && core.accessory == kAccessory;
                 }, 300)) << "the first doll holds the accessory";
             } else {
                 EXPECT_EQ(doll_menu.mode, kModeAccessory) << "the menu resumes where it was";
             }
             LeaveMenusToTheField();
         }},
        {"bag: use -> doll menu", SceneDollMenu, SceneItemBag,
         [&] {
             PauseIcon(kPauseItemBag);
             ASSERT_TRUE(Settle(SceneItemBag));
             BagTab(GetItemGenre(kSellItem));
             Tap(kKeyZ);  // the healing item
             Tap(kKeyZ);  // use
         },
         nullptr,
         [&] {
             EXPECT_EQ(doll_menu.kind, kDollMenuUseItem);
             Tap(kKeyX);
         },
         [&](bool) {
             EXPECT_EQ(GetItemCount(kSellItem), 2) << "nothing used";
             LeaveMenusToTheField();
         }},
        {"bag: world map", SceneWorldMap, SceneItemBag,
         [&] {
             PauseIcon(kPauseItemBag);
             ASSERT_TRUE(Settle(SceneItemBag));
             BagTab(GetItemGenre(kWorldMapItem));
             Tap(kKeyZ);  // the map
             Tap(kKeyZ);  // use
         },
         nullptr, [&] { Tap(kKeyX); },
         [&](bool) {
             EXPECT_EQ(worldmap_return_scene, SceneItemBag);
             LeaveMenusToTheField();
         }},
        {"reincarnation: choose the doll", SceneDollMenu, SceneReincarnation,
         [&] {
             StartOpener(35);
             ASSERT_TRUE(Settle(SceneReincarnation));
             reborn_before = reincarnation.target;
             Tap(kKeyZ);  // the reborn doll's row
             Tap(kKeyZ);  // choose
         },
         [&] {
             EXPECT_EQ(doll_menu.kind, kDollMenuReincarnate);
             Tap(kKeyDown);
             Tap(kKeyZ);  // the second doll
             Tap(kKeyZ);  // choose
         },
         [&] { Tap(kKeyX); },
         [&](bool chose) {
             for (int i = 0; i < 10; ++i) Frame();
             if (chose) {
                 EXPECT_EQ(int(reincarnation.target_slot), 1);
                 EXPECT_EQ(reincarnation.target, GetPartyDoll(1));
             } else {
                 EXPECT_EQ(reincarnation.target, reborn_before) << "nothing changes";
             }
             for (int i = 0; i < 4 && scene_id == SceneReincarnation; ++i) {
                 Tap(kKeyX);
                 RunUntil([] { return scene_id != SceneReincarnation; }, 40);
             }
             ASSERT_TRUE(FieldAtRest());
             EXPECT_TRUE(WentOn());
         }},
        {"event: choose a doll", SceneDollMenu, SceneField, [&] { StartOpener(18, kJumpSlot); },
         [&] {
             Tap(kKeyDown);
             Tap(kKeyZ);  // the doll
             Tap(kKeyZ);  // choose
         },
         [&] { Tap(kKeyX); },
         [&](bool chose) {
             ASSERT_TRUE(FieldAtRest());
             EXPECT_TRUE(chose ? WentOn() : Jumped());
             if (chose) {
                 EXPECT_EQ(doll_menu_choice, 1);
                 const int species = event_doll.species;
                 EXPECT_EQ(species, 2) << "the second party doll";
             }
         }},
        {"event: name input", SceneNameInput, SceneField, [&] { StartOpener(16, 0); },
         [&] { TypeName("ROAD"); }, nullptr,
         [&](bool) {
             ASSERT_TRUE(FieldAtRest());
             EXPECT_TRUE(WentOn());
             EXPECT_STREQ(player_state.player_name, "ROAD");
         }},
        {"event: name a chosen doll", SceneNameInput, SceneField,
         [&] {
             SetEventFlag(kWentOnFlag, false);
             SetEventFlag(kJumpedFlag, false);
             StartProgram({{18, kJumpSlot}, {16, 1}, {6, kWentOnFlag, 1}, {0}, {6, kJumpedFlag, 1}, {0}});
             ASSERT_TRUE(Settle(SceneDollMenu));
             Tap(kKeyDown);
             Tap(kKeyDown);
             Tap(kKeyZ);  // the third doll
             Tap(kKeyZ);  // choose
         },
         [&] {
             for (int i = 0; i < 8; ++i) KitTestPressKey(kKeyBackspace), Frame();
             TypeName("NICK");
         },
         nullptr,
         [&](bool) {
             ASSERT_TRUE(FieldAtRest());
             EXPECT_TRUE(WentOn());
             DollCore core;
             ASSERT_NE(GetPartyDollCore(2, &core), nullptr);
             EXPECT_STREQ(core.nickname, "NICK");
         }},
        {"event: costume", SceneCostume, SceneField, [&] { StartOpener(42, kJumpSlot); }, nullptr,
         [&] { Tap(kKeyX); },
         [&](bool) {
             ASSERT_TRUE(FieldAtRest());
             EXPECT_EQ(costume.cancelled, 1);
             EXPECT_TRUE(Jumped());
         }},
        {"event: ending seen before", SceneEnding, SceneField, [&] { StartOpener(40); }, nullptr,
         [&] {
             ASSERT_TRUE(RunUntil([] { return ending.ending_state == kEndingPlay; }, 300));
             Tap(kKeyZ);
         },
         [&](bool) {
             ASSERT_TRUE(FieldAtRest());
             EXPECT_TRUE(WentOn());
         }},
        {"event: doll box", SceneDollBox, SceneField, [&] { StartOpener(25); }, nullptr, [&] { Tap(kKeyX); },
         [&](bool) {
             ASSERT_TRUE(FieldAtRest());
             EXPECT_TRUE(WentOn());
         }},
        {"event: network scene", SceneNetBattle, SceneField, [&] { StartOpener(34); }, nullptr, [&] { Tap(kKeyX); },
         [&](bool) {
             ASSERT_TRUE(FieldAtRest());
             EXPECT_TRUE(WentOn());
         }},
        {"event: reincarnation", SceneReincarnation, SceneField, [&] { StartOpener(35); }, nullptr,
         [&] { Tap(kKeyX); },
         [&](bool) {
             ASSERT_TRUE(FieldAtRest());
             EXPECT_TRUE(WentOn());
         }},
        {"event: companion choice", SceneDollBook, SceneField, [&] { StartOpener(38, kJumpSlot); },
         [&] { Tap(kKeyZ); }, [&] { Tap(kKeyX); },
         [&](bool chose) {
             ASSERT_TRUE(FieldAtRest());
             EXPECT_TRUE(chose ? WentOn() : Jumped());
             const int species = player_state.companion_species;
             if (chose) EXPECT_NE(species, 0);
             else EXPECT_EQ(species, 0);
         }},
        {"event: item bag to sell", SceneItemBag, SceneField, [&] { StartOpener(48); }, nullptr,
         [&] { Tap(kKeyX); },
         [&](bool) {
             EXPECT_EQ(item_bag.mode, kBagSell);
             ASSERT_TRUE(FieldAtRest());
             EXPECT_TRUE(WentOn());
         }},
    };
    Run(field_roads);
    if (HasFatalFailure()) return;

    // A wild battle from an event: the weak wild doll never ends it by itself.
    StartProgram({{12, 3, 33, 33, 0, 2}, {0}});
    ASSERT_TRUE(RunUntil([] { return scene_id == SceneBattle; }, 300));

    const std::vector<Road> battle_roads = {
        {"battle: switch -> doll menu", SceneDollMenu, SceneBattle, [&] { CommandEntry(1); },
         [&] {
             EXPECT_EQ(doll_menu.cursor, battle_sides[0].active_slot) << "the picker starts on the active doll";
             Tap(kKeyDown);
             Tap(kKeyZ);  // the doll
             Tap(kKeyZ);  // send out
         },
         [&] { Tap(kKeyX); },
         [&](bool chose) {
             ASSERT_TRUE(BattleTookAnswer(11));
             if (chose) {
                 EXPECT_EQ(own_command.switch_slot, 1);
                 EXPECT_EQ(battle_sides[0].doll.switch_mode, 1);
                 EXPECT_TRUE(RunUntil([] { return battle_sides[0].active_slot == 1; }, 1500)) << "the switch is made";
             } else {
                 EXPECT_EQ(command_state, 1) << "back in the main menu";
                 EXPECT_EQ(own_command.switch_slot, kNoSwitchSlot);
             }
         }},
        {"battle: item -> bag", SceneItemBag, SceneBattle, [&] { CommandEntry(2); },
         [&] {
             EXPECT_EQ(item_bag.mode, kBagBattle);
             for (int i = 0; i < kBagTabs && item_bag.tab != 5; ++i) Tap(kKeyD);
             ASSERT_EQ(item_bag.tab, 5) << "the battle items";
             Tap(kKeyZ);  // the powder
             Tap(kKeyZ);  // use
         },
         [&] { Tap(kKeyX); },
         [&](bool chose) {
             ASSERT_TRUE(BattleTookAnswer(21));
             if (chose) {
                 const int item = own_command.item;
                 EXPECT_EQ(item, kBattleItem);
                 EXPECT_TRUE(RunUntil([] { return GetItemCount(kBattleItem) == 2; }, 1500)) << "the powder is used";
             } else {
                 EXPECT_EQ(command_state, 1) << "back in the main menu";
                 const int item = own_command.item;
                 EXPECT_EQ(item, 0);
             }
         }},
    };
    Run(battle_roads);
    if (HasFatalFailure()) return;

    // Escape ends the battle and the event goes on on the field.
    CommandEntry(3);
    for (int f = 0; f < 3000 && scene_id == SceneBattle; ++f) Frame(f % 2 ? std::initializer_list<int>{kKeyZ} : std::initializer_list<int>{});
    EXPECT_EQ(scene_id, SceneField) << "the escape leads back to the field";
    ASSERT_TRUE(FieldAtRest());

    const std::vector<Road> title_roads = {
        {"pause: end -> title", SceneTitle, SceneTitle,
         [&] {
             Tap(kKeySpace);
             ASSERT_TRUE(RunUntil([] { return pause_state == kPauseMain; }, 60));
             Tap(kKeyDown);
             Tap(kKeyLeft);
             Tap(kKeyZ);
             ASSERT_TRUE(RunUntil([] { return pause_step == 1; }, 60));
             Tap(kKeyUp);  // yes
             Tap(kKeyZ);
         },
         nullptr, [] {}, [&](bool) { EXPECT_TRUE(RunUntil([] { return title_screen.state == kTitleMenu; }, 120)); }},
        {"title: settings", SceneSettings, SceneTitle,
         [&] {
             ASSERT_TRUE(RunUntil([] { return title_screen.state == kTitleMenu; }, 120));
             Tap(kKeyDown);
             ASSERT_EQ(title_screen.cursor, 1);
             Tap(kKeyZ);
         },
         nullptr, [&] { Tap(kKeyX); },
         [&](bool) { EXPECT_TRUE(RunUntil([] { return title_screen.state == kTitleMenu; }, 120)); }},
        {"title: start -> field", SceneField, SceneField,
         [&] {
             ASSERT_TRUE(RunUntil([] { return title_screen.state == kTitleMenu; }, 120));
             while (title_screen.cursor != 0) Tap(kKeyUp);
             Tap(kKeyZ);
         },
         nullptr, [] {}, [&](bool) { EXPECT_TRUE(FieldAtRest()); }},
    };
    Run(title_roads);
}

}  // namespace
