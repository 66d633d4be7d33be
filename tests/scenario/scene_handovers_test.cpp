// Every road from one scene into another and back, taken by key presses through the real main loop over
// the sample data: the battle's switch and item commands, the pause menu's icons and its way to the
// title, the event instructions that open a scene, and the title's settings and start. Each road is a
// row of one table (caller, callee, the scene the callee returns to, what the caller does afterwards);
// each is entered, a choice is made where the callee offers one, and it is entered again and cancelled.
// The event roads start where a player starts them: at the sample world's people, notices and shrines,
// walked to by keys (the village's shrine maiden, doll keeper, scribe, name giver, tailor, doll box
// notice, network terminal, doll maker and second-hand dealer, the bush on the road and the cave's
// shrine). What the caller does after the callee is read from what its program says next.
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
    // ---- Walking the village by keys ----
    // A place to talk from: the cell, and the column that leads there from the village's road (row 10).
    struct Spot {
        int x, y, column;
    };
    static constexpr int kRoadRow = 10;
    static bool Idle() {
        return scene_id == SceneField && field_state == 3 && !event_running && !player_locked &&
               field_player.action_frames == 0 && pause_state == kPauseClosed;
    }
    // `key` held until the player stands still on (x, y).
    void Hold(int key, int x, int y) {
        const auto there = [x, y] { return field_player.cell.x == x && field_player.cell.y == y && Idle(); };
        for (int f = 0; f < 400 && !there(); ++f) Frame({key});
        ASSERT_TRUE(RunUntil(there, 30)) << "stuck at (" << field_player.cell.x << ", " << field_player.cell.y
                                         << ") on the way to (" << x << ", " << y << ")";
    }
    void HoldAcross(int x) {
        const int at = static_cast<int>(field_player.cell.x);
        if (at != x) Hold(at < x ? kKeyRight : kKeyLeft, x, static_cast<int>(field_player.cell.y));
    }
    void HoldAlong(int y) {
        const int at = static_cast<int>(field_player.cell.y);
        if (at != y) Hold(at < y ? kKeyDown : kKeyUp, static_cast<int>(field_player.cell.x), y);
    }
    // From the spot the player is on back to the road, along it and into `to`.
    void GoTo(const Spot& to) {
        ASSERT_TRUE(RunUntil(Idle, 300));
        if (field_player.cell.y != kRoadRow) {
            HoldAcross(spot_.column);
            HoldAlong(kRoadRow);
        }
        HoldAcross(to.column);
        HoldAlong(to.y);
        HoldAcross(to.x);
        spot_ = to;
    }
    // Reads the talk on with confirm until `done` holds.
    bool ReadOn(const std::function<bool()>& done, int limit = 1200) {
        for (int f = 0; f < limit; ++f) {
            if (done()) return true;
            std::vector<float> mix(2 * 735);
            KitTestMixAudio(735, mix.data());
            if (talk_window.state == kTalkTyping && talk_window.last_step >= 2 && f % 2 == 0) Frame({kKeyZ});
            else Frame();
        }
        return done();
    }
    static bool Asking() { return talk_window.state == kTalkQuestion; }
    // The question answered: yes with confirm, no with down and confirm (after a frame with no key, so
    // that a confirm still held from the talk is let go first).
    void Answer(bool yes) {
        Frame();
        if (!yes) Tap(kKeyDown);
        Tap(kKeyZ);
    }
    static bool Told(const char* text) {
        return talk_window.state != kTalkIdle && talk_window.text.find(text) != std::string::npos;
    }
    // Walked to `spot`, turned with `face` to who stands there, asked, and answered yes; read on until
    // the scene is `callee`.
    void TalkAndAgree(const Spot& spot, int face, std::uint8_t callee) {
        GoTo(spot);
        if (HasFatalFailure()) return;
        Frame({face});
        for (int i = 0; i < 8; ++i) Frame();
        Tap(kKeyZ);
        ASSERT_TRUE(ReadOn(Asking)) << "a question at (" << spot.x << ", " << spot.y << ")";
        Answer(true);
        ASSERT_TRUE(ReadOn([callee] { return scene_id == callee; })) << "the scene is " << int(scene_id);
    }
    // Back on the field: the talks read to their end; what they said on the way.
    std::string SaidOnTheWay() {
        std::string said;
        ReadOn([&] {
            NoteTalk(&said);
            return Idle();
        });
        return said;
    }
    bool ToldOnTheWay(const char* text) { return SaidOnTheWay().find(text) != std::string::npos; }
    // The shrine maiden after her rite was left without a reincarnation: goodbye, and no blessing.
    void MaidenSaysGoodbyeWithoutBlessing() {
        const std::string said = SaidOnTheWay();
        EXPECT_NE(said.find("また お越し"), std::string::npos) << said;
        EXPECT_EQ(said.find("幸 あれ"), std::string::npos) << "no blessing without a reincarnation: " << said;
    }
    // In the doll menu an event opened: down to `slot` and chosen.
    void ChooseDoll(int slot) {
        ASSERT_TRUE(RunUntil([] { return scene_id == SceneDollMenu && doll_menu.frame.state == kMenuMain; }, 300));
        for (int i = 0; i < slot; ++i) Tap(kKeyDown);
        Tap(kKeyZ);  // the doll
        Tap(kKeyZ);  // choose
    }
    Spot spot_{25, kRoadRow, 25};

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
    // Saved on the village's road, east of the bridge, among the people the event roads start at.
    ContinueSavedAt(1, 25, 10, [] {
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
    // Where the event roads start: the cell to talk from (and the column that leads there from the road).
    const Spot kMaiden{25, 9, 25}, kGiver{26, 9, 25}, kDollMaker{21, 13, 22}, kTailor{23, 13, 22},
        kScribe{18, 9, 18}, kKeeper{24, 18, 25}, kBoxNotice{22, 18, 25}, kTerminal{26, 18, 25}, kDealer{19, 15, 19};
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
             TalkAndAgree(kMaiden, kKeyUp, SceneReincarnation);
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
             MaidenSaysGoodbyeWithoutBlessing();
             ASSERT_TRUE(FieldAtRest());
         }},
        {"event: choose a doll", SceneDollMenu, SceneField, [&] { TalkAndAgree(kKeeper, kKeyDown, SceneDollMenu); },
         [&] {
             Tap(kKeyDown);
             Tap(kKeyZ);  // the doll
             Tap(kKeyZ);  // choose
         },
         [&] { Tap(kKeyX); },
         [&](bool chose) {
             if (chose) {
                 ASSERT_TRUE(ReadOn(Asking)) << "the keeper's program goes on with the chosen doll";
                 EXPECT_EQ(doll_menu_choice, 1);
                 const int species = event_doll.species;
                 EXPECT_EQ(species, 2) << "the second party doll";
                 EXPECT_TRUE(Told("DOLL1")) << "asked again with the chosen doll's name";
                 Answer(false);  // the doll stays
             } else {
                 EXPECT_TRUE(ToldOnTheWay("また おいで")) << "the cancel's jump";
             }
             ASSERT_TRUE(ReadOn(Idle));
             EXPECT_EQ(CountPartyDolls(), 3);
         }},
        {"event: name input", SceneNameInput, SceneField, [&] { TalkAndAgree(kScribe, kKeyUp, SceneNameInput); },
         [&] { TypeName("ROAD"); }, nullptr,
         [&](bool) {
             EXPECT_TRUE(ToldOnTheWay("ROAD")) << "the scribe says the new name";
             ASSERT_TRUE(FieldAtRest());
             EXPECT_STREQ(player_state.player_name, "ROAD");
         }},
        {"event: name a chosen doll", SceneNameInput, SceneField,
         [&] {
             TalkAndAgree(kGiver, kKeyUp, SceneDollMenu);
             ChooseDoll(2);
         },
         [&] {
             for (int i = 0; i < 8; ++i) KitTestPressKey(kKeyBackspace), Frame();
             TypeName("NICK");
         },
         nullptr,
         [&](bool) {
             EXPECT_TRUE(ToldOnTheWay("いい 名前")) << "the name giver's program goes on";
             ASSERT_TRUE(FieldAtRest());
             DollCore core;
             ASSERT_NE(GetPartyDollCore(2, &core), nullptr);
             EXPECT_STREQ(core.nickname, "NICK");
         }},
        {"event: costume", SceneCostume, SceneField,
         [&] {
             TalkAndAgree(kTailor, kKeyUp, SceneDollMenu);
             ChooseDoll(0);
         },
         nullptr, [&] { Tap(kKeyX); },
         [&](bool) {
             EXPECT_EQ(costume.cancelled, 1);
             EXPECT_TRUE(ToldOnTheWay("いつでも")) << "the cancel's jump";
             ASSERT_TRUE(FieldAtRest());
         }},
        {"event: doll box", SceneDollBox, SceneField, [&] { TalkAndAgree(kBoxNotice, kKeyDown, SceneDollBox); },
         nullptr, [&] { Tap(kKeyX); }, [&](bool) { ASSERT_TRUE(FieldAtRest()); }},
        {"event: network scene", SceneNetBattle, SceneField, [&] { TalkAndAgree(kTerminal, kKeyDown, SceneNetBattle); },
         nullptr, [&] { Tap(kKeyX); }, [&](bool) { ASSERT_TRUE(FieldAtRest()); }},
        {"event: reincarnation", SceneReincarnation, SceneField,
         [&] { TalkAndAgree(kMaiden, kKeyUp, SceneReincarnation); }, nullptr, [&] { Tap(kKeyX); },
         [&](bool) {
             MaidenSaysGoodbyeWithoutBlessing();
             ASSERT_TRUE(FieldAtRest());
         }},
        {"event: companion choice", SceneDollBook, SceneField,
         [&] { TalkAndAgree(kDollMaker, kKeyUp, SceneDollBook); }, [&] { Tap(kKeyZ); }, [&] { Tap(kKeyX); },
         [&](bool chose) {
             const int species = player_state.companion_species;
             if (chose) {
                 EXPECT_NE(species, 0);
                 ASSERT_TRUE(ReadOn(Asking)) << "the companion's doll is given: a nickname?";
                 Answer(false);
                 ASSERT_TRUE(ReadOn(Idle));
                 EXPECT_EQ(CountPartyDolls(), 4) << "the companion's doll joined";
             } else {
                 EXPECT_EQ(species, 0);
                 EXPECT_TRUE(ToldOnTheWay("気が 向いたら")) << "the cancel's jump";
             }
             ASSERT_TRUE(FieldAtRest());
         }},
        {"event: item bag to sell", SceneItemBag, SceneField, [&] { TalkAndAgree(kDealer, kKeyDown, SceneItemBag); },
         nullptr, [&] { Tap(kKeyX); },
         [&](bool) {
             EXPECT_EQ(item_bag.mode, kBagSell);
             const std::string said = SaidOnTheWay();
             EXPECT_NE(said.find("持っておいで"), std::string::npos) << "the dealer's program goes on: " << said;
             EXPECT_EQ(said.find("まいど"), std::string::npos) << "nothing was sold: " << said;
             ASSERT_TRUE(FieldAtRest());
         }},
    };
    Run(field_roads);
    if (HasFatalFailure()) return;

    // A wild battle from an event: the bush on the road, where a weak wild doll jumps out that never
    // ends the battle by itself. Out of the village by the east way, up the road's west edge and along.
    GoTo(Spot{25, kRoadRow, 25});
    for (int f = 0; f < 300 && loaded_map_id != 2; ++f) Frame({kKeyRight});
    ASSERT_EQ(loaded_map_id, 2);
    ASSERT_TRUE(RunUntil(Idle, 300));
    HoldAcross(2);
    HoldAlong(8);
    for (int f = 0; f < 600 && !event_running; ++f) Frame({kKeyRight});
    ASSERT_TRUE(ReadOn([] { return scene_id == SceneBattle; })) << "the bush's doll jumps out";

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

    // Escape ends the battle and the bush's program goes on on the field.
    CommandEntry(3);
    for (int f = 0; f < 3000 && scene_id == SceneBattle; ++f) Frame(f % 2 ? std::initializer_list<int>{kKeyZ} : std::initializer_list<int>{});
    EXPECT_EQ(scene_id, SceneField) << "the escape leads back to the field";
    ASSERT_TRUE(ReadOn(Idle));

    // The cave's shrine, up the road and through the cave's way in: the ending, seen before.
    HoldAlong(2);
    HoldAcross(16);
    for (int f = 0; f < 300 && loaded_map_id != 9; ++f) Frame({kKeyUp});
    ASSERT_EQ(loaded_map_id, 9);
    ASSERT_TRUE(RunUntil(Idle, 300));
    HoldAlong(6);
    const std::vector<Road> cave_roads = {
        {"event: ending seen before", SceneEnding, SceneField,
         [&] {
             Frame({kKeyDown});
             for (int i = 0; i < 8; ++i) Frame();
             Tap(kKeyZ);
             ASSERT_TRUE(ReadOn(Asking));
             Answer(true);
         },
         nullptr,
         [&] {
             ASSERT_TRUE(RunUntil([] { return ending.ending_state == kEndingPlay; }, 300));
             Tap(kKeyZ);
         },
         [&](bool) { ASSERT_TRUE(FieldAtRest()); }},
    };
    Run(cave_roads);
    if (HasFatalFailure()) return;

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
