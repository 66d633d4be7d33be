// The whole sample game played by keys through the real main loop, as a new player plays it: a new game
// and its name, the house and the village, the bridge, a villager's two dolls (one named), the way east
// to the road, a wild battle with an item from the battle bag and a sealed doll that is named, a wild
// battle with a switch, the doll box, a doll reinforced, the village handler beaten, the shop, the
// compass's world map to the house, the network battle between two copies of the game over loopback and
// its replay, saving, quitting and continuing, the cave and the ending with its credits. Nothing in the
// game's state is written: the test presses keys and reads. Each step prints where the walk is, so that a
// failure names the road that broke. Screenshots go to test-output/scenario under the build folder:
// walk_battle_bag, walk_sealing, walk_battle_switch, walk_doll_box, walk_reinforce, walk_world_map,
// walk_network_battle and walk_ending_credits.
#include <gtest/gtest.h>

#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <tuple>
#include <string>
#include <vector>

#include "app/sound.h"
#include "app/talk_window.h"
#include "battle/battle_command.h"
#include "battle/battle_end.h"
#include "battle/battle_frame.h"
#include "battle/battle_records.h"
#include "battle/battle_setup.h"
#include "battle/command_phase.h"
#include "battle/command_rules.h"
#include "battle/status_anims.h"
#include "data/data_tables.h"
#include "data/doll_services.h"
#include "data/player_state.h"
#include "data/text_tables.h"
#include "field/event_battles.h"
#include "field/field_services.h"
#include "field/gender_choice.h"
#include "field/pause_menu.h"
#include "field/player.h"
#include "field/world_map.h"
#include "kit/test.h"
#include "menus/doll_box.h"
#include "menus/doll_menu.h"
#include "menus/ending.h"
#include "menus/item_bag.h"
#include "menus/menu_services.h"
#include "menus/reinforce.h"
#include "menus/story_flags.h"
#include "net/net_scene.h"
#include "net/replay_list.h"
#include "tests/scenario/game_run_fixture.h"
#include "tests/scenario/two_games.h"

namespace scenario {
namespace {

constexpr int kHealItem = 71;
constexpr int kSealItem = 531;
constexpr int kCompass = 585;
constexpr int kVillageHandlerFile = 1;

class WholeGameWalk : public TwoGames {
protected:
    void TearDown() override {
        ReleaseMapFile();
        GameRun::TearDown();
    }

    // Where the walk is, printed as it gets there.
    void At(const std::string& where) {
        at_ = where;
        std::printf("[walk] frame %d, %.0f s: %s\n", frames_, Seconds() - began_, where.c_str());
        std::fflush(stdout);
    }

    // A frame with `key` held, or with nothing held after a held key (a key must be let go before it
    // counts as pressed again).
    void Press(int key) {
        if (key != 0 && held_) key = 0;
        held_ = key != 0;
        if (key != 0) Frame({key}); else Frame();
    }
    // The sound mixed as a device plays it in a 60th of a second, so that tunes played once end.
    void Mix() {
        std::vector<float> mix(2 * 735);
        KitTestMixAudio(735, mix.data());
    }

    // The settings file of the machine the game is played on: quick messages and battles, replays
    // kept, and the network port the system picks, so that runs side by side never share one.
    static void WriteMachineSettings() {
        LoadSettings();
        settings_block.message_speed = 1;
        settings_block.skip_battle_animation = 1;
        settings_block.net_port = 0;
        settings_block.net_save_replays = 1;
        settings_block.net_no_statistics = 1;
        ASSERT_EQ(SaveSettings(), 0);
    }

    // ---- The field ----
    static bool Idle() {
        return scene_id == SceneField && field_state == 3 && !event_running && !player_locked && !map_changing &&
               !battle_intro_on && field_player.action_frames == 0 && !IsPlayerBusy();
    }
    static bool StandsOn(float x, float y) { return field_player.cell.x == x && field_player.cell.y == y; }
    static bool InBattle() { return battle_intro_on != 0 || scene_id == SceneBattle; }
    // Holds `key` until the player stands still on (x, y); a wild doll met on the way is run from.
    // A townsperson standing in the way is walked around: a step aside, two on, and back into the line.
    bool WalkTo(int key, float x, float y, int limit = 900) {
        Vec2 last = field_player.cell;
        int still = 0, detours = 0;
        for (int f = 0; f < limit; ++f) {
            if (InBattle()) {
                if (!RunFromWildDoll()) return false;
                continue;
            }
            if (StandsOn(x, y) && Idle()) return true;
            Frame({key});
            still = field_player.cell.x == last.x && field_player.cell.y == last.y ? still + 1 : 0;
            last = field_player.cell;
            if (still >= 60 && detours < 2) {
                ++detours;
                still = 0;
                const bool across = key == kKeyLeft || key == kKeyRight;
                const int asides[2] = {across ? kKeyDown : kKeyRight, across ? kKeyUp : kKeyLeft};
                for (int aside : asides) {
                    const Vec2 from = field_player.cell;
                    if (!Steps(aside, 1)) continue;
                    Steps(key, 2);
                    const int back = aside == kKeyDown ? kKeyUp : aside == kKeyUp ? kKeyDown : aside == kKeyRight ? kKeyLeft : kKeyRight;
                    Steps(back, 1);
                    std::printf("[walk]   walked around something at (%g, %g)\n", from.x, from.y);
                    break;
                }
            }
        }
        Frame();
        return StandsOn(x, y) && Idle();
    }
    // Up to `count` cells towards `key`; false when not even one could be taken.
    bool Steps(int key, int count) {
        int taken = 0;
        for (int n = 0; n < count; ++n) {
            const Vec2 from = field_player.cell;
            for (int f = 0; f < 40 && field_player.cell.x == from.x && field_player.cell.y == from.y; ++f) Frame({key});
            if (field_player.cell.x == from.x && field_player.cell.y == from.y) break;
            ++taken;
            RunUntil([] { return field_player.action_frames == 0; }, 30);
        }
        return taken > 0;
    }
    // Walks a path of straight legs: the key and the cell it ends on.
    bool Walk(std::initializer_list<std::tuple<int, float, float>> legs) {
        for (const auto& [key, x, y] : legs)
            if (!WalkTo(key, x, y)) {
                ADD_FAILURE() << at_ << ": stuck at (" << field_player.cell.x << ", " << field_player.cell.y
                              << ") on map " << loaded_map_id << " on the way to (" << x << ", " << y << ")";
                return false;
            }
        return true;
    }
    // A short press turns the player towards `key` without a step; then confirm.
    void FaceAndConfirm(int key) {
        Frame({key});
        for (int i = 0; i < 8; ++i) Frame();
        Tap(kKeyZ);
    }
    static bool Talking(const char* text) {
        return talk_window.state != kTalkIdle && talk_window.text.find(text) != std::string::npos;
    }
    // Reads talks on with confirm until `done` holds.
    bool ReadOnUntil(const std::function<bool()>& done, int limit = 1500) {
        for (int f = 0; f < limit; ++f) {
            if (done()) return true;
            Mix();
            Press(talk_window.state == kTalkTyping && talk_window.last_step >= 2 ? kKeyZ : 0);
        }
        return done();
    }
    bool UntilQuestion() { return Report(ReadOnUntil([] { return talk_window.state == kTalkQuestion; }, 900)); }
    bool UntilIdle() { return Report(ReadOnUntil(Idle, 900)); }
    // What the field was doing when a wait ran out.
    bool Report(bool ok) {
        if (!ok)
            std::printf("[walk]   scene %d map %d at (%g, %g) facing %d, program %d of object %d, talk state %d: %s\n",
                        int{scene_id}, int{loaded_map_id}, field_player.cell.x, field_player.cell.y,
                        int{field_player.facing}, int{event_running}, int{event_owner}, int{talk_window.state},
                        talk_window.text.c_str());
        return ok;
    }
    // The question answered: yes with confirm, no with down and confirm.
    void Answer(bool yes) {
        Frame();
        if (!yes) Tap(kKeyDown);
        Tap(kKeyZ);
    }
    void TypeNickname(const char* name) {
        ASSERT_TRUE(RunUntil([] { return scene_id == SceneNameInput && name_input.state == kNameEditing; }, 200))
            << at_;
        for (int i = 0; i < 10; ++i) KitTestPressKey(kKeyBackspace), Frame();
        TypeName(name);
    }
    // The pause menu opened and its cursor moved onto `icon`.
    void PauseOn(int icon) {
        ASSERT_TRUE(RunUntil(Idle, 300)) << at_;
        for (int i = 0; i < 20; ++i) Frame();
        Tap(kKeySpace);
        ASSERT_TRUE(RunUntil([] { return pause_state == kPauseMain; }, 120)) << at_;
        for (int i = 0; i < 20; ++i) Frame();
        for (int i = 0; i < 8 && pause_cursor != icon; ++i) Tap(icon > pause_cursor ? kKeyRight : kKeyLeft);
        ASSERT_EQ(pause_cursor, icon) << at_;
    }

    // ---- Battles ----
    static int FoeHp() { return battle_sides[1].slots[battle_sides[1].active_slot % 6].party_doll.hp; }
    static int Phase() { return GetPhaseQueue()->phase[0]; }
    static bool AtMainMenu() { return scene_id == SceneBattle && Phase() == kPhaseCommand && command_state == 1; }
    // The key that moves the command circle towards `entry`, or confirm once it is there.
    static int MenuKey(int entry) { return static_cast<int>(own_command.menu_entry) == entry ? kKeyZ : kKeyRight; }
    // The key that moves the skill cursor towards the strongest usable skill, or confirm.
    static int SkillKey() {
        BattleDoll& doll = battle_sides[0].doll;
        int best = -1;
        for (int k = 0; k < 4; ++k) {
            if (doll.skills[k] == 0 || CheckSkillUsable(k, &doll, 0, battle_sides[1].doll.ability) != kSkillUsable)
                continue;
            if (best < 0 || GetSkillRecord(doll.skills[k]).power > GetSkillRecord(doll.skills[best]).power) best = k;
        }
        if (best < 0) best = 0;
        const int at = own_command.skill_slot < 0 ? 0 : own_command.skill_slot & 3;
        if ((at ^ best) & 1) return kKeyRight;
        if ((at ^ best) & 2) return kKeyDown;
        return kKeyZ;
    }
    // In the replacement picker: down to a doll that can fight, then confirm.
    static int PickerKey() {
        const int k = doll_menu.cursor;
        const bool can_fight = k >= 0 && k < 6 && battle_sides[0].slots[k].party_doll.hp > 0 &&
                               StoredDollSpecies(battle_sides[0].slots[k].party_doll.stored) != 0 &&
                               k != battle_sides[0].active_slot;
        return can_fight ? kKeyZ : kKeyDown;
    }
    // Runs the battle to its end: at the command circle `entry` says which command (0 skill, 1 switch, 2
    // item, 3 escape) and `opened` plays a menu the command opened; the strongest skill otherwise; confirm
    // for the messages; a sealed doll is named `nickname`. False when the battle did not end.
    bool Fight(const std::function<int()>& entry, const std::function<void()>& opened, const char* nickname,
               const std::function<void()>& watch = [] {}, int limit = 12000) {
        for (int f = 0; f < limit; ++f) {
            if (scene_id == SceneField && !battle_intro_on) return true;
            if (HasFatalFailure()) return false;
            if (f % 1000 == 999)
                std::printf("[walk]   battle: scene %d phase %d command state %d after-battle state %d\n",
                            int{scene_id}, Phase(), int{command_state}, int{after_battle_state});
            watch();
            Mix();
            if (scene_id == SceneBattle) {
                if (AtMainMenu()) {
                    Press(MenuKey(entry()));
                } else if (Phase() == kPhaseCommand && command_state == 2) {
                    Press(SkillKey());
                } else {
                    Press(kKeyZ);
                }
            } else if (scene_id == SceneDollMenu && command_state != 11) {  // a doll fell: its replacement
                Press(doll_menu.frame.state == kMenuMain ? PickerKey() : 0);
            } else if (scene_id == SceneNameInput) {
                if (name_input.state == kNameEditing) {
                    for (int i = 0; i < 10; ++i) KitTestPressKey(kKeyBackspace), Frame();
                    TypeName(nickname);
                } else {
                    Frame();
                }
            } else if (scene_id == SceneItemBag || scene_id == SceneDollMenu) {
                opened();
            } else {
                Frame();
            }
        }
        ADD_FAILURE() << at_ << ": the battle did not end; scene " << int{scene_id} << " phase " << Phase()
                      << " command state " << command_state << " after-battle state " << after_battle_state;
        return false;
    }
    // A wild doll met on the way: escaped from.
    bool RunFromWildDoll() {
        std::printf("[walk]   a wild doll on the way: escaping\n");
        return Fight([] { return 3; }, [] {}, "");
    }
    // Back and forth in the grass of the road's start until a wild doll comes out.
    bool MeetWildDoll() {
        int key = kKeyRight;
        for (int f = 0; f < 3000 && !InBattle(); ++f) {
            if (field_player.cell.x >= 10) key = kKeyLeft;
            if (field_player.cell.x <= 3) key = kKeyRight;
            Frame({key});
            if (f % 500 == 499)
                std::printf("[walk]   in the grass at (%g, %g): %d steps to go, due %d, scene %d, program %d\n",
                            field_player.cell.x, field_player.cell.y, int{field_player.steps_to_encounter},
                            int{field_player.encounter_due}, int{scene_id}, int{event_running});
        }
        return RunUntil([] { return scene_id == SceneBattle && Phase() >= kPhaseSendOut; }, 400);
    }

    // ---- The bag ----
    static int BagIndexOf(int item) {
        for (int p = 0; p < item_bag.tab_count[item_bag.tab]; ++p)
            if (player_state.item_list[GenreFirst(item_bag.tab) + p] == item) return p;
        return -1;
    }
    bool BagAtRest() { return RunUntil([] { return scene_id == SceneItemBag && item_bag.frame.state == kMenuMain; }, 200); }
    // On the bag's list: the tab of `item` chosen with the tab keys and the cursor moved onto it.
    void BagCursorTo(int item) {
        ASSERT_TRUE(BagAtRest()) << at_;
        const int genre = GetItemGenre(static_cast<std::uint16_t>(item));
        for (int i = 0; i < 8 && item_bag.tab != genre; ++i) {
            Tap(item_bag.tab < genre ? kKeyD : kKeyA);
            for (int w = 0; w < 10; ++w) Frame();
        }
        ASSERT_EQ(item_bag.tab, genre) << at_;
        const int index = BagIndexOf(item);
        ASSERT_GE(index, 0) << at_ << ": item " << item << " in the bag";
        for (int i = 0; i < 30 && item_bag.tab_cursor[genre] != index; ++i) {
            const int at = item_bag.tab_cursor[genre];
            Tap(at + 2 <= index ? kKeyDown : at < index ? kKeyRight : at - 2 >= index ? kKeyUp : kKeyLeft);
        }
        ASSERT_EQ(item_bag.tab_cursor[genre], index) << at_;
    }

    // On the shop's list: the cursor moved onto the `index`th item for sale.
    void ShopCursorTo(int index) {
        ASSERT_TRUE(BagAtRest()) << at_;
        for (int i = 0; i < 30 && item_bag.tab_cursor[item_bag.tab] != index; ++i) {
            const int at = item_bag.tab_cursor[item_bag.tab];
            Tap(at + 2 <= index ? kKeyDown : at < index ? kKeyRight : at - 2 >= index ? kKeyUp : kKeyLeft);
        }
        ASSERT_EQ(item_bag.tab_cursor[item_bag.tab], index) << at_;
    }
    // In the battle's doll menu: down to party slot `slot` and sent in.
    void SendIn(int slot) {
        ASSERT_TRUE(RunUntil([] { return scene_id == SceneDollMenu && doll_menu.frame.state == kMenuMain; }, 200))
            << at_ << ": the switch opens the doll menu";
        for (int i = 0; i < 8 && doll_menu.cursor != slot; ++i) Tap(kKeyDown);
        ASSERT_EQ(doll_menu.cursor, slot) << at_;
        for (int i = 0; i < 10; ++i) Frame();
        Shot("walk_battle_switch");
        Tap(kKeyZ);
        if (scene_id == SceneDollMenu && doll_menu.submode == kSubCommands) Tap(kKeyZ);
        ASSERT_TRUE(RunUntil([] { return scene_id == SceneBattle; }, 400)) << at_ << ": back in the battle";
    }
    static bool BoxAtRest() {
        const int st = doll_box.state;
        return scene_id == SceneDollBox && (st == kBoxPartyRow || st == kBoxHeader || st == kBoxGrid);
    }
    bool BoxStep(int key) {
        Frame({key});
        return RunUntil(BoxAtRest, 40);
    }
    // Out of a menu scene with cancel until the field runs again.
    bool BackToField() {
        const auto out = [] { return scene_id == SceneField && pause_state == kPauseClosed; };
        for (int i = 0; i < 12 && !out(); ++i) {
            Tap(kKeyX);
            RunUntil([] { return scene_id == SceneField && (pause_state == kPauseClosed || pause_state == kPauseMain); },
                     60);
        }
        return RunUntil(Idle, 300);
    }

public:
    // ---- The walk, step by step ----
    void NewGame() {
        At("the title: a new game");
        OpeningToTitleMenu();
        Tap(kKeyZ);
        ASSERT_TRUE(RunUntil([] { return scene_id == SceneField && field_state == 3; }, 200)) << at_;
        ASSERT_EQ(loaded_map_id, 23);
    }

    void Name() {
        At("the opening: the player's name");
        ASSERT_TRUE(RunUntil([] { return talk_window.state == kTalkTyping && talk_window.last_step >= 2; }, 300)) << at_;
        for (int i = 0; i < 80 && scene_id != SceneNameInput; ++i) Tap(kKeyZ);
        ASSERT_TRUE(RunUntil([] { return scene_id == SceneNameInput && name_input.state == kNameEditing; }, 200)) << at_;
        TypeName("Rin");
        ASSERT_TRUE(RunUntil([] { return scene_id == SceneField; }, 100)) << at_;
        EXPECT_STREQ(player_state.player_name, "Rin");
    }

    void Gender() {
        At("the opening: the gender and the things for the journey");
        ASSERT_TRUE(RunUntil([] { return gender_state == kGenderChoose; }, 400)) << at_;
        Tap(kKeyZ);
        for (int i = 0; i < 100 && talk_window.state != kTalkQuestion; ++i) Tap(kKeyZ);  // the question's text read
        ASSERT_EQ(talk_window.state, kTalkQuestion) << at_;
        Tap(kKeyZ);  // yes
        ASSERT_TRUE(UntilIdle()) << at_;
        EXPECT_EQ(GetItemCount(kSealItem), 5);
        EXPECT_EQ(GetItemCount(kHealItem), 3);
        EXPECT_EQ(int{player_state.money}, 3000);
        EXPECT_EQ(GetItemCount(kCompass), 1);
        EXPECT_EQ(CountPartyDolls(), 0);
    }

    void HouseToVillage() {
        At("the house: down over the ledge and out through the door");
        ASSERT_TRUE(Walk({{kKeyRight, 9, 7}, {kKeyDown, 9, 12}, {kKeyRight, 14, 12}}));
        for (int f = 0; f < 300 && loaded_map_id != 1; ++f) Frame({kKeyUp});
        ASSERT_EQ(loaded_map_id, 1) << at_;
        ASSERT_TRUE(RunUntil(Idle, 300)) << at_;
    }

    void Bridge() {
        At("the village: onto the bridge; a step off its side is refused");
        ASSERT_TRUE(Walk({{kKeyDown, 11, 10}, {kKeyRight, 14, 10}}));
        for (int f = 0; f < 40; ++f) Frame({kKeyUp});
        for (int f = 0; f < 20; ++f) Frame();
        EXPECT_TRUE(StandsOn(14, 10)) << "no step off the deck's side: (" << field_player.cell.x << ", "
                                      << field_player.cell.y << ")";
        for (int f = 0; f < 40; ++f) Frame({kKeyDown});
        for (int f = 0; f < 20; ++f) Frame();
        EXPECT_TRUE(StandsOn(14, 10)) << "nor off the other side";
        ASSERT_TRUE(Walk({{kKeyRight, 17, 10}}));
        EXPECT_EQ(field_player.level, 0) << "down from the bridge";
    }

    void Gift() {
        At("the village: a villager's two dolls, the first one named");
        ASSERT_TRUE(Walk({{kKeyDown, 17, 12}, {kKeyRight, 19, 12}}));
        FaceAndConfirm(kKeyRight);
        ASSERT_TRUE(ReadOnUntil([] { return talk_window.state == kTalkQuestion; })) << at_;
        EXPECT_TRUE(Talking("ニックネーム")) << "the gift's question has its line";
        Answer(true);
        TypeNickname("Mizu");
        ASSERT_TRUE(RunUntil([] { return scene_id == SceneField; }, 100)) << at_;
        ASSERT_TRUE(UntilQuestion()) << at_;
        Answer(false);
        ASSERT_TRUE(UntilIdle()) << at_;
        ASSERT_EQ(CountPartyDolls(), 2);
        DollCore core;
        EXPECT_STREQ(GetPartyDollCore(0, &core)->nickname, "Mizu");
    }

    void RoadArrival() {
        At("the road: in through the east way facing up, and the player stays on the road");
        ASSERT_TRUE(Walk({{kKeyDown, 19, 13}, {kKeyRight, 26, 13}, {kKeyUp, 26, 11}}));
        for (int f = 0; f < 300 && loaded_map_id != 2; ++f) Frame({kKeyUp});
        ASSERT_EQ(loaded_map_id, 2) << at_;
        ASSERT_TRUE(RunUntil(Idle, 300)) << at_;
        for (int f = 0; f < 60; ++f) Frame();
        EXPECT_EQ(loaded_map_id, 2) << "the walk-on did not carry the player back";
        EXPECT_TRUE(StandsOn(1, 12)) << "one step up from the arrival point (1, 13)";
    }

    void SealBattle() {
        At("the road: a wild doll, healed with the battle bag's item and sealed");
        ASSERT_TRUE(Walk({{kKeyRight, 3, 12}, {kKeyDown, 3, 13}}));
        ASSERT_TRUE(MeetWildDoll()) << at_;
        ASSERT_EQ(battle_kind, kBattleWild);
        int wild_species = StoredDollSpecies(battle_sides[1].slots[battle_sides[1].active_slot].party_doll.stored);
        bool bag_shot = false, seal_shot = false, healed = false, sealed_tried = false;
        const int heal_before = GetItemCount(kHealItem);
        // The charm first (the wild doll hurts the player's doll meanwhile), then the healing item on the
        // hurt doll, then skills until the sealed doll is beaten; another charm when the seal wore off.
        int item = 0;
        auto first_entry = [&] {
            const PartyDoll& own = battle_sides[0].slots[battle_sides[0].active_slot % 6].party_doll;
            const bool unsealed = battle_sides[1].doll.seal_counter <= 0 && GetItemCount(kSealItem) > 0 && FoeHp() > 0;
            item = !sealed_tried ? kSealItem : !healed && own.hp < DollMaxHp(own) ? kHealItem : unsealed ? kSealItem : 0;
            return item != 0 ? 2 : 0;
        };
        auto first_menus = [&] {
            if (scene_id == SceneItemBag) {
                BagCursorTo(item);
                for (int i = 0; i < 10; ++i) Frame();
                if (!bag_shot) Shot("walk_battle_bag"), bag_shot = true;
                Tap(kKeyZ);  // the item's commands
                Tap(kKeyZ);  // use
                if (item == kHealItem) {
                    ASSERT_TRUE(RunUntil([] { return scene_id == SceneDollMenu && doll_menu.frame.state == kMenuMain; }, 200))
                        << at_ << ": the healing item asks for a doll";
                    Tap(kKeyZ);
                    healed = true;
                } else {
                    sealed_tried = true;
                }
                ASSERT_TRUE(RunUntil([] { return scene_id == SceneBattle; }, 400)) << at_ << ": back in the battle";
            } else {
                Frame();
            }
        };
        // A seal does not always hold: as a player would, the walk meets another wild doll and tries again.
        for (int attempt = 0; attempt < 4 && CountPartyDolls() < 3; ++attempt) {
            if (attempt > 0) {
                std::printf("[walk]   the doll was not sealed: another wild doll\n");
                ASSERT_TRUE(RunUntil(Idle, 300)) << at_;
                ASSERT_TRUE(MeetWildDoll()) << at_;
                wild_species = StoredDollSpecies(battle_sides[1].slots[battle_sides[1].active_slot].party_doll.stored);
            }
            ASSERT_TRUE(Fight(first_entry, first_menus, "Kaze", [&] {
                if (!seal_shot && seal_item == kSealItem && seal_anim_counter > 20) Shot("walk_sealing"), seal_shot = true;
            }));
        }
        EXPECT_TRUE(healed);
        EXPECT_TRUE(sealed_tried);
        EXPECT_TRUE(bag_shot);
        EXPECT_EQ(GetItemCount(kHealItem), heal_before - 1);
        ASSERT_EQ(CountPartyDolls(), 3) << "the sealed doll joined";
        EXPECT_EQ(StoredDollSpecies(GetPartyDoll(2)->stored), wild_species);
        DollCore core;
        EXPECT_STREQ(GetPartyDollCore(2, &core)->nickname, "Kaze");
    }

    void SwitchBattle() {
        At("the road: a wild doll, and a switch to another doll");
        ASSERT_TRUE(RunUntil(Idle, 300)) << at_;
        ASSERT_TRUE(MeetWildDoll()) << at_;
        bool switched = false;
        ASSERT_TRUE(Fight([&] { return switched ? 0 : 1; },
                          [&] {
                              if (scene_id == SceneDollMenu && !switched) {
                                  // The first doll that can fight and is not the one in play.
                                  int slot = 0;
                                  for (; slot < 6; ++slot) {
                                      const PartyDoll& d = battle_sides[0].slots[slot].party_doll;
                                      if (slot != battle_sides[0].active_slot && d.hp > 0 &&
                                          StoredDollSpecies(d.stored) != 0)
                                          break;
                                  }
                                  ASSERT_LT(slot, 6) << at_ << ": a doll to switch to";
                                  SendIn(slot);
                                  switched = true;
                              } else {
                                  Frame();
                              }
                          },
                          ""));
        EXPECT_TRUE(switched);
    }

    void DollBox() {
        At("back to the village: the doll box, a doll put in and taken out again");
        ASSERT_TRUE(RunUntil(Idle, 300)) << at_;
        ASSERT_TRUE(Walk({{kKeyUp, field_player.cell.x, 11}, {kKeyLeft, 2, 11}}));
        for (int f = 0; f < 300 && loaded_map_id != 1; ++f) Frame({kKeyLeft});
        ASSERT_EQ(loaded_map_id, 1) << at_;
        ASSERT_TRUE(RunUntil(Idle, 300)) << at_;
        ASSERT_TRUE(Walk({{kKeyDown, 25, 18}, {kKeyLeft, 22, 18}}));
        FaceAndConfirm(kKeyDown);
        ASSERT_TRUE(UntilQuestion()) << at_;
        Answer(true);
        ASSERT_TRUE(RunUntil([] { return scene_id == SceneDollBox && doll_box.state == kBoxGrid; }, 300)) << at_;
        for (int i = 0; i < 5 && doll_box.state == kBoxGrid; ++i) ASSERT_TRUE(BoxStep(kKeyDown)) << at_;
        ASSERT_EQ(doll_box.state, kBoxPartyRow) << at_;
        while (doll_box.cursor < 2) ASSERT_TRUE(BoxStep(kKeyRight)) << at_;
        Tap(kKeyC);  // picked up
        ASSERT_EQ(doll_box.holding, 1) << at_;
        for (int i = 0; i < 14; ++i) Frame({kKeyUp});
        ASSERT_TRUE(RunUntil([] { return doll_box.state == kBoxGrid; }, 40)) << at_;
        const int box_slot = doll_box.cursor;
        for (int i = 0; i < 12; ++i) Frame();
        Shot("walk_doll_box");
        Tap(kKeyZ);  // put down in the box
        ASSERT_TRUE(RunUntil([] { return doll_box.state == kBoxGrid && !doll_box.holding; }, 60)) << at_;
        EXPECT_EQ(CountPartyDolls(), 2);
        EXPECT_NE(StoredDollSpecies(*GetBoxDoll(doll_box.box, box_slot)), 0) << "the doll is in the box";
        Tap(kKeyC);  // marked in the box
        Tap(kKeyZ);  // and picked up again
        ASSERT_TRUE(RunUntil(BoxAtRest, 60)) << at_;
        ASSERT_EQ(doll_box.holding, 1) << at_;
        for (int i = 0; i < 6 && doll_box.state == kBoxGrid; ++i) ASSERT_TRUE(BoxStep(kKeyDown)) << at_;
        ASSERT_EQ(doll_box.state, kBoxPartyRow) << at_;
        Tap(kKeyZ);  // put back into the party
        ASSERT_TRUE(RunUntil([] { return BoxAtRest() && !doll_box.holding; }, 60)) << at_;
        EXPECT_EQ(CountPartyDolls(), 3);
        ASSERT_TRUE(BackToField()) << at_;
    }

    void Reinforce() {
        At("the pause menu: the first doll reinforced");
        PauseOn(kPauseDollMenu);
        Tap(kKeyZ);
        ASSERT_TRUE(RunUntil([] { return scene_id == SceneDollMenu && doll_menu.frame.state == kMenuMain; }, 200)) << at_;
        Tap(kKeyZ);
        for (int i = 0; i < 4 && doll_menu.commands[doll_menu.command_cursor] != kCmdReinforce; ++i) Tap(kKeyDown);
        ASSERT_EQ(doll_menu.commands[doll_menu.command_cursor], kCmdReinforce) << at_;
        Tap(kKeyZ);
        ASSERT_TRUE(RunUntil([] { return scene_id == SceneReinforce && reinforce_entry.state == kReinforceMenu &&
                                         reinforce_entry.fade == 0; }, 300)) << at_;
        DollCore core;
        const DollCore before = *GetPartyDollCore(0, &core);
        ASSERT_GT(int{before.pp}, 0) << "the battles gave points";
        Tap(kKeyZ);
        ASSERT_TRUE(RunUntil([] { return reinforce_entry.state == kReinforcePoints && reinforce_entry.fade == 0; }, 200))
            << at_;
        Tap(kKeyDown);
        Tap(kKeyRight);
        for (int i = 0; i < 4; ++i) Frame();
        Shot("walk_reinforce");
        Tap(kKeyZ);
        Tap(kKeyZ);
        GetPartyDollCore(0, &core);
        EXPECT_EQ(int{core.stat_points[1]}, int{before.stat_points[1]} + 1) << "a point on focused attack";
        EXPECT_EQ(int{core.pp}, int{before.pp} - 1);
        ASSERT_TRUE(BackToField()) << at_;
    }

    void Handler() {
        At("the village handler: spotted, fought and beaten");
        ASSERT_TRUE(Walk({{kKeyUp, 22, 10}, {kKeyLeft, 11, 10}, {kKeyDown, 11, 13}}));
        for (int f = 0; f < 600 && !InBattle(); ++f) {
            Mix();
            if (!event_running && Idle()) Frame({kKeyLeft});
            else Press(talk_window.state == kTalkTyping && talk_window.last_step >= 2 ? kKeyZ : 0);
        }
        ASSERT_TRUE(InBattle()) << at_;
        EXPECT_EQ(battle_kind, kBattleHandler);
        ASSERT_TRUE(RunUntil([] { return scene_id == SceneBattle && Phase() >= kPhaseSendOut; }, 400)) << at_;
        DollCore handler_doll;
        UnscrambleDollCore(&battle_sides[1].slots[0].party_doll.stored, &handler_doll);
        EXPECT_GT(std::strlen(handler_doll.nickname), 0u) << "the handler's doll has its name";
        ASSERT_TRUE(Fight([] { return 0; }, [this] { Frame(); }, ""));
        EXPECT_EQ(battle_outcome, 1) << "won";
        EXPECT_TRUE(IsOperatorDefeated(kVillageHandlerFile));
        ASSERT_TRUE(UntilIdle()) << at_;
    }

    void Shop() {
        At("the shop: a sealing charm bought");
        ASSERT_TRUE(Walk({{kKeyRight, 11, field_player.cell.y}, {kKeyUp, 11, 10}, {kKeyRight, 17, 10}, {kKeyUp, 17, 6},
                          {kKeyRight, 19, 6}}));
        FaceAndConfirm(kKeyRight);
        ASSERT_TRUE(UntilQuestion()) << at_;
        Answer(true);  // buy
        ASSERT_TRUE(BagAtRest()) << at_;
        int charm_at = -1;
        for (int k = 0; k < kShopListSize && item_bag.shop_list[k] != 0; ++k)
            if (item_bag.shop_list[k] == kSealItem) charm_at = k;
        ASSERT_GE(charm_at, 0) << "sealing charms are on sale";
        ShopCursorTo(charm_at);
        const int money_before = player_state.money;
        const int charms_before = GetItemCount(kSealItem);
        Tap(kKeyZ);
        Tap(kKeyZ);
        ASSERT_TRUE(RunUntil([] { return item_bag.selected_item == 0; }, 200)) << at_;
        EXPECT_EQ(GetItemCount(kSealItem), charms_before + 1);
        EXPECT_EQ(int{player_state.money}, money_before - GetItemTable().price[kSealItem]);
        Tap(kKeyX);
        ASSERT_TRUE(RunUntil([] { return scene_id == SceneField; }, 200)) << at_;
        ASSERT_TRUE(UntilQuestion()) << at_;
        Tap(kKeyDown);
        Tap(kKeyDown);
        Tap(kKeyZ);  // quit
        ASSERT_TRUE(UntilIdle()) << at_;
    }

    void WorldMap() {
        At("the compass: the world map, and travel to the house");
        PauseOn(kPauseItemBag);
        Tap(kKeyZ);
        BagCursorTo(kCompass);
        Tap(kKeyZ);
        Tap(kKeyZ);  // use
        ASSERT_TRUE(RunUntil([] { return scene_id == SceneWorldMap && worldmap_state == kWorldMapMain; }, 300)) << at_;
        for (int i = 0; i < 20; ++i) Frame();
        Shot("walk_world_map");
        for (int i = 0; i < 8; ++i) Frame({kKeyLeft});
        for (int i = 0; i < 3; ++i) Frame();
        ASSERT_EQ(worldmap_cell, 60) << "the house";
        Tap(kKeyZ);
        // Back on the field the pause menu is still open; the journey starts once it is closed.
        const bool paused = RunUntil([] { return scene_id == SceneField && pause_state == kPauseMain; }, 300);
        std::printf("[walk]   after the world map: scene %d pause %d field %d map %d item used %d travel %d\n",
                    int{scene_id}, int{pause_state}, int{field_state}, int{loaded_map_id}, int{field_player.item_used},
                    int{field_player.travel_map});
        ASSERT_TRUE(paused) << at_;
        Tap(kKeyX);
        ASSERT_TRUE(RunUntil([] { return scene_id == SceneField && loaded_map_id == 23 && field_state == 3; }, 600)) << at_;
        ASSERT_TRUE(RunUntil(Idle, 300)) << at_;
    }

    void ToTerminal() {
        At("from the house to the village's network terminal");
        ASSERT_TRUE(Walk({{kKeyDown, 2, 8}, {kKeyUp, 2, 7}, {kKeyRight, 9, 7}, {kKeyDown, 9, 12}, {kKeyRight, 14, 12}}));
        for (int f = 0; f < 300 && loaded_map_id != 1; ++f) Frame({kKeyUp});
        ASSERT_EQ(loaded_map_id, 1) << at_;
        ASSERT_TRUE(RunUntil(Idle, 300)) << at_;
        ASSERT_TRUE(Walk({{kKeyDown, 11, 10}, {kKeyRight, 25, 10}, {kKeyDown, 25, 18}, {kKeyRight, 26, 18}}));
        FaceAndConfirm(kKeyDown);
        ASSERT_TRUE(UntilQuestion()) << at_;
        Answer(true);
        ASSERT_TRUE(RunUntil(InNetMenu, 400)) << at_;
    }

    void NetBattle() {
        At("the network battle: hosting, the other copy joins over loopback");
        ASSERT_EQ(net_scene.menu_cursor, 0) << "the menu opens on hosting";
        ASSERT_TRUE(Step(kConfirm));
        ASSERT_EQ(net_scene.sub_state, kNetHandshake) << at_;
        const int port = KitTestListenPort();
        ASSERT_GT(port, 0) << at_;
        const std::string report = (root_ / "client_outcome.txt").string();
        Client client;
        client.pid = StartTheClient(port, report);
        ASSERT_GT(client.pid, 0) << at_;
        ASSERT_TRUE(StepUntil([] { return scene_id == SceneNetBattle && net_scene.sub_state == kNetSelection; },
                              [] { return 0; }, 20000))
            << at_ << ": the client connected and the handshake ended";
        ASSERT_TRUE(SelectThreeAndFight(4000)) << at_;
        ASSERT_TRUE(StepUntil([] { return Phase() == kPhaseCommand && command_state == 1; }, [] { return 0; }, 3000))
            << at_;
        for (int i = 0; i < 10; ++i) Step(0);
        Shot("walk_network_battle");
        Outcome live;
        ASSERT_TRUE(FightToTheEnd(&live, 20000)) << at_;
        EXPECT_EQ(client.Wait(120), 0) << "the other copy played to its end too";
        ASSERT_TRUE(RunUntil(InNetMenu, 300)) << at_;
        EXPECT_EQ(int{player_state.net_battles}, 1);

        At("the network battle's replay, played back from the list");
        Step(kKeyUp);
        Step(kKeyUp);
        ASSERT_EQ(net_scene.menu_cursor, 4) << at_;
        ASSERT_TRUE(Step(kConfirm));
        ASSERT_EQ(net_scene.menu_mode, kNetModeReplays) << at_;
        ASSERT_EQ(replay_list.replay_count, 1) << at_;
        ASSERT_TRUE(Step(kConfirm));
        ASSERT_TRUE(StepUntil([] { return scene_id == SceneBattle; }, [] { return 0; }, 60)) << at_;
        EXPECT_EQ(battle_kind, kBattleReplay);
        Outcome replayed;
        ASSERT_TRUE(FightToTheEnd(&replayed, 20000)) << at_;
        EXPECT_EQ(replayed.own_hp, live.own_hp) << "the replay ends as the battle did";
        EXPECT_EQ(replayed.other_hp, live.other_hp);
        ASSERT_TRUE(RunUntil(InNetMenu, 300)) << at_;
        ASSERT_TRUE(BackToField()) << at_ << ": cancel leaves the network scene";
        ASSERT_EQ(loaded_map_id, 1) << at_;
    }

    void SaveAndQuit() {
        At("the pause menu: saved, and the game ended to the title");
        PauseOn(kPauseSave);
        Tap(kKeyZ);
        ASSERT_TRUE(RunUntil([] { return pause_step == 1; }, 60)) << at_;
        Tap(kKeyZ);
        ASSERT_TRUE(RunUntil([] { return pause_state == kPauseMain; }, 400)) << at_;
        const std::int16_t net_battles = player_state.net_battles;
        Tap(kKeyDown);
        Tap(kKeyLeft);
        Tap(kKeyZ);
        ASSERT_TRUE(RunUntil([] { return pause_step == 1; }, 60)) << at_;
        Tap(kKeyUp);
        Tap(kKeyZ);
        ASSERT_TRUE(RunUntil([] { return scene_id == SceneTitle && title_screen.state == kTitleMenu; }, 300)) << at_;

        At("the title: the game continued where it was saved");
        for (int i = 0; i < 30; ++i) Frame();
        Tap(kKeyZ);
        ASSERT_TRUE(RunUntil([] { return scene_id == SceneField && field_state == 3; }, 300)) << at_;
        ASSERT_TRUE(RunUntil(Idle, 300)) << at_;
        EXPECT_EQ(loaded_map_id, 1);
        EXPECT_TRUE(StandsOn(26, 18));
        EXPECT_EQ(CountPartyDolls(), 3);
        EXPECT_EQ(int{player_state.net_battles}, int{net_battles}) << "the record was saved";
        EXPECT_TRUE(IsOperatorDefeated(kVillageHandlerFile));
    }

    void ToCave() {
        At("the road north to the cave");
        ASSERT_TRUE(Walk({{kKeyUp, 26, 11}}));
        for (int f = 0; f < 300 && loaded_map_id != 2; ++f) Frame({kKeyUp});
        ASSERT_EQ(loaded_map_id, 2) << at_;
        ASSERT_TRUE(RunUntil(Idle, 300)) << at_;
        ASSERT_TRUE(Walk({{kKeyRight, 2, 12}, {kKeyUp, 2, 2}, {kKeyRight, 16, 2}}));
        for (int f = 0; f < 300 && loaded_map_id != 9; ++f) Frame({kKeyUp});
        ASSERT_EQ(loaded_map_id, 9) << at_;
        ASSERT_TRUE(RunUntil(Idle, 300)) << at_;
    }

    void Ending() {
        At("the cave's shrine: the ending and its credits");
        ASSERT_TRUE(Walk({{kKeyDown, 3, 6}}));
        FaceAndConfirm(kKeyDown);
        ASSERT_TRUE(UntilQuestion()) << at_;
        Answer(true);
        ASSERT_TRUE(RunUntil([] { return scene_id == SceneEnding && ending.ending_state == kEndingPlay; }, 300)) << at_;
        bool credits_shot = false;
        for (int f = 0; f < 4000 && IsBgmPlaying(kEndingMusic) != 0; ++f) {
            Mix();
            Frame();
            const int t = ending.credit_frames % 266;
            if (!credits_shot && ending.picture == 2 && ending.scene_fade == 0 && t >= 16 && t <= 200) {
                Shot("walk_ending_credits");
                credits_shot = true;
            }
        }
        EXPECT_TRUE(credits_shot) << "the credits were shown";
        ASSERT_EQ(scene_id, SceneEnding) << "the ending stays until the tune is over";
        Tap(kKeyZ);  // the tune is over: confirm leaves
        ASSERT_TRUE(RunUntil([] { return scene_id == SceneField; }, 300)) << at_;
        EXPECT_TRUE(IsEndingSeen());
    }

    std::string at_;
    bool held_ = false;
    static double Seconds() {
        timespec t{};
        clock_gettime(CLOCK_MONOTONIC, &t);
        return static_cast<double>(t.tv_sec) + t.tv_nsec / 1e9;
    }
    double began_ = Seconds();
};

constexpr int kWalkSeed = 20261213;

TEST_F(WholeGameWalk, ANewPlayerPlaysTheSampleGameByKeys) {
    if (PlayTheClientIfAsked()) return;
    WriteMachineSettings();
    scenario::ForgetFieldImages();
    Start();
    // Start-up seeds the game's random numbers from the wall clock; the walk pins them, so that every run
    // meets the same wild dolls, townspeople and draws.
    KitSeedRandom(kWalkSeed);

    for (void (WholeGameWalk::*step)() : {&WholeGameWalk::NewGame, &WholeGameWalk::Name, &WholeGameWalk::Gender, &WholeGameWalk::HouseToVillage, &WholeGameWalk::Bridge, &WholeGameWalk::Gift, &WholeGameWalk::RoadArrival, &WholeGameWalk::SealBattle, &WholeGameWalk::SwitchBattle, &WholeGameWalk::DollBox, &WholeGameWalk::Reinforce, &WholeGameWalk::Handler, &WholeGameWalk::Shop, &WholeGameWalk::WorldMap, &WholeGameWalk::ToTerminal, &WholeGameWalk::NetBattle, &WholeGameWalk::SaveAndQuit, &WholeGameWalk::ToCave, &WholeGameWalk::Ending}) {
        (this->*step)();
        if (HasFatalFailure()) return;
    }
    At("the end of the walk");
}

}  // namespace
}  // namespace scenario
