// The whole sample game played by keys through the real main loop, as a new player plays it, in two legs
// that run side by side. The first: a new game and its name, the house (the mother, who tells the menu
// key again) and the village, the bridge, a villager's two dolls (one named), the way east to the road, a
// wild battle with an item from the battle bag and a sealed doll that is named, a wild battle with a
// switch (the picker's status page looked at, and the chosen doll checked to be the one that comes in),
// the doll box (a doll put in and taken out, a carry cancelled, a status page, the box renamed), a doll
// reinforced, the village handler beaten, the shop, the compass's world map to the house, a network
// battle over loopback given up after two turns and its replay, saving, quitting, continuing and saving
// again, the cave (a visited place from the first step off its arrival point, taken away from the
// shrine), the ending with its credits, and the compass's trips from the cave to the village and back,
// each starting on the place's confirm. The second: a new game to the villager's dolls, then the
// village's people along the road east of the bridge: the second-hand dealer left without a sale, the
// doll book the gift offers, the doll maker's companion choice and doll, the tailor's costume, the
// teacher's accessory given to a doll and skill card learned, the shrine maiden's reincarnation and her
// refusal once the incense is gone, the compass's travel to the house and back to the village, the
// village handler, against whom a doll falls and the battle's picker refuses the doll in play and the
// fallen one and sends in the one picked, and the doll keeper (what she says against what happens to
// the doll and the accessory it holds, and the last doll refused after the pick). What people say is
// read off their talks: each gift names what was received. Nothing in the game's state is written: the
// test presses keys and reads. Each step prints where the walk is, so that a failure names the road that
// broke. Screenshots go to test-output/scenario under the build folder:
// walk_battle_bag, walk_sealing, walk_battle_status, walk_battle_switch, walk_doll_box, walk_box_status,
// walk_reinforce, walk_world_map, walk_network_battle, walk_ending_credits, walk_doll_book,
// walk_companion_choice, walk_costume, walk_skill_card, walk_reincarnation and walk_replacement_picker.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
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
#include "field/town_tables.h"
#include "field/world_map.h"
#include "kit/sjis.h"
#include "kit/test.h"
#include "menus/costume.h"
#include "menus/doll_book.h"
#include "menus/doll_box.h"
#include "menus/doll_menu.h"
#include "menus/doll_status.h"
#include "menus/ending.h"
#include "menus/item_bag.h"
#include "menus/menu_services.h"
#include "menus/reincarnation.h"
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
constexpr int kAccessory = 130;  // the teacher's 疾風の羽飾り
constexpr int kSkillCard = 394;  // the teacher's card; it teaches skill 10
// The places the compass travels to: their world-map cell, their map and the return point a traveller
// arrives on.
struct Place {
    int cell, map;
    float x, y;
};
constexpr Place kHouse{60, 23, 2, 7}, kVillage{61, 1, 5, 11}, kCave{93, 9, 4, 4};
// The random numbers are pinned again on the road, so that its wild dolls and battles do not hang on how
// the village's townspeople and objects drew before.
constexpr int kRoadSeed = 2;
constexpr int kCompanionDoll = 2;  // the village leg's party slot of the doll maker's doll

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
    // Closer to (x, y) than that, a way round would pass the goal: the walk waits for them to move on.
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
            const bool across = key == kKeyLeft || key == kKeyRight;
            const float left_to_go = across ? std::abs(x - field_player.cell.x) : std::abs(y - field_player.cell.y);
            if (still >= 60 && detours < 2 && left_to_go >= 2) {
                ++detours;
                still = 0;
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
    // Talks read on until the field is idle again: every text they showed, in order; `watch` runs each
    // frame on the way.
    std::string SaidUntilIdle(const std::function<void()>& watch = [] {}) {
        std::string said;
        const bool idle = ReadOnUntil([&] {
            watch();
            NoteTalk(&said);
            return Idle();
        }, 900);
        EXPECT_TRUE(Report(idle)) << at_;
        return said;
    }
    static bool Has(const std::string& said, const std::string& words) { return said.find(words) != std::string::npos; }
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
    // In the battle's doll menu: down to party slot `slot`, its status page looked at through the
    // picker's commands, and the doll sent in.
    void SendIn(int slot) {
        ASSERT_TRUE(RunUntil([] { return scene_id == SceneDollMenu && doll_menu.frame.state == kMenuMain; }, 200))
            << at_ << ": the switch opens the doll menu";
        for (int i = 0; i < 8 && doll_menu.cursor != slot; ++i) Tap(kKeyDown);
        ASSERT_EQ(doll_menu.cursor, slot) << at_;
        Tap(kKeyZ);  // its commands
        ASSERT_EQ(doll_menu.submode, kSubCommands) << at_;
        CommandTo(kCmdStatus);
        Tap(kKeyZ);
        ASSERT_TRUE(RunUntil([] { return scene_id == SceneDollStatus && doll_status_view.state == kStatusMain; }, 300))
            << at_ << ": the picker's status page";
        EXPECT_EQ(doll_status_view.view_mode, kStatusBattleTeam);
        EXPECT_EQ(doll_status_view.current, slot) << "the status of the doll under the cursor";
        for (int i = 0; i < 10; ++i) Frame();
        Shot("walk_battle_status");
        Tap(kKeyX);
        ASSERT_TRUE(RunUntil([] { return scene_id == SceneDollMenu && doll_menu.frame.state == kMenuMain; }, 300))
            << at_ << ": back in the picker";
        ASSERT_EQ(doll_menu.cursor, slot) << at_;
        if (doll_menu.submode != kSubCommands) Tap(kKeyZ);
        CommandTo(kCmdSendOut);
        for (int i = 0; i < 10; ++i) Frame();
        Shot("walk_battle_switch");
        Tap(kKeyZ);
        ASSERT_TRUE(RunUntil([] { return scene_id == SceneBattle; }, 400)) << at_ << ": back in the battle";
    }
    // In the battle's picker: the doll in `slot`, which cannot come in, chosen and sent out; the picker
    // refuses in words (`words`, the line the page draws) and with the refusal sound, sends nothing in,
    // and is left with cancel back on its doll list.
    void RefusedSendOut(int slot, const char* words) {
        ASSERT_TRUE(RunUntil([] { return scene_id == SceneDollMenu && doll_menu.frame.state == kMenuMain; }, 200))
            << at_;
        for (int i = 0; i < 8 && doll_menu.cursor != slot; ++i) Tap(kKeyDown);
        ASSERT_EQ(doll_menu.cursor, slot) << at_;
        Tap(kKeyZ);  // its commands
        ASSERT_EQ(doll_menu.submode, kSubCommands) << at_;
        CommandTo(kCmdSendOut);
        Frame({kKeyZ});
        Frame();
        DollCore core{};
        UnscrambleDollCore(&menu_party[slot]->stored, &core);
        char line[256];
        DollMenuMessage(core, line, sizeof(line));
        const std::string expected = KitFieldText(core.nickname) + words;
        EXPECT_EQ(std::string(line), expected) << at_ << ": the refusal on the message line";
        EXPECT_EQ(IsSePlaying(5), 1) << at_ << ": the refusal sound";
        for (int i = 0; i < 10; ++i) Frame();
        EXPECT_EQ(scene_id, SceneDollMenu) << at_ << ": still in the picker";
        EXPECT_EQ(doll_menu_choice, kNoSwitchSlot) << at_ << ": nothing sent in";
        Tap(kKeyX);  // the refusal gone
        Tap(kKeyX);  // the commands closed
        ASSERT_EQ(doll_menu.submode, kSubDolls) << at_;
        ASSERT_EQ(scene_id, SceneDollMenu) << at_;
    }
    // In the doll menu's command list: the cursor moved onto `command`.
    void CommandTo(int command) {
        for (int i = 0; i < 6 && doll_menu.commands[doll_menu.command_cursor] != command; ++i) Tap(kKeyDown);
        ASSERT_EQ(doll_menu.commands[doll_menu.command_cursor], command) << at_;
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
        const std::string said = SaidUntilIdle();
        EXPECT_TRUE(Has(said, "メニュー")) << "the mother tells where the bag and the compass are: " << said;
        EXPECT_TRUE(Has(said, "[S]キーか [Space]キー")) << "and which keys open it: " << said;
        EXPECT_EQ(GetItemCount(kSealItem), 5);
        EXPECT_EQ(GetItemCount(kHealItem), 3);
        EXPECT_EQ(int{player_state.money}, 3000);
        EXPECT_EQ(GetItemCount(kCompass), 1);
        EXPECT_EQ(CountPartyDolls(), 0);
    }

    void MotherAgain() {
        At("the house: the mother again, who tells the menu key once more");
        ASSERT_TRUE(Walk({{kKeyRight, 7, 7}, {kKeyUp, 7, 6}}));
        FaceAndConfirm(kKeyUp);
        const std::string said = SaidUntilIdle();
        EXPECT_TRUE(Has(said, "メニュー")) << said;
        EXPECT_TRUE(Has(said, "[S]キーか [Space]キー"))
            << "a player who pressed through the opening hears which keys open the menu: " << said;
        ASSERT_TRUE(Walk({{kKeyDown, 7, 7}}));
    }

    void HouseToVillage() {
        At("the house: down over the ledge and out through the door");
        ASSERT_TRUE(Walk({{kKeyRight, 9, 7}, {kKeyDown, 9, 12}, {kKeyRight, 14, 12}}));
        for (int f = 0; f < 300 && loaded_map_id != 1; ++f) Frame({kKeyUp});
        ASSERT_EQ(loaded_map_id, 1) << at_;
        ASSERT_TRUE(RunUntil(Idle, 300)) << at_;
        EXPECT_TRUE(StandsOn(11, 4)) << "the door's walk-on: (" << field_player.cell.x << ", " << field_player.cell.y << ")";
        EXPECT_TRUE(IsMapTownBitSet(1)) << "the way in from the house made the village a visited place";
    }

    void Bridge() {
        At("the village: right and down column 12 onto the bridge; a step off its side is refused");
        ASSERT_TRUE(Walk({{kKeyRight, 12, 4}, {kKeyDown, 12, 10}, {kKeyRight, 14, 10}}));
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
        const std::string received = std::string(GetTableString(4, GetDollNames().name)) + "を 受け取った";
        EXPECT_TRUE(Talking(received.c_str())) << "the gift names the doll received: " << talk_window.text;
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
        EXPECT_TRUE(IsMapTownBitSet(2)) << "the way in made the road a visited place";
        KitSeedRandom(kRoadSeed);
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
                ASSERT_TRUE(RunUntil(Idle, 300))
                    << at_ << ": scene " << int{scene_id} << ", field state " << int{field_state} << ", program "
                    << int{event_running} << ", locked " << int{player_locked} << ", map " << loaded_map_id
                    << ", party " << CountPartyDolls() << ", talk " << int{talk_window.state};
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
                                  const int was = battle_sides[0].active_slot;
                                  const int species = StoredDollSpecies(battle_sides[0].slots[slot].party_doll.stored);
                                  SendIn(slot);
                                  if (HasFatalFailure()) return;
                                  switched = true;
                                  ASSERT_TRUE(RunUntil([slot] { return battle_sides[0].active_slot == slot; }, 1500))
                                      << at_ << ": the chosen doll comes in";
                                  EXPECT_NE(slot, was) << "another doll than the one in play";
                                  EXPECT_EQ(int{battle_sides[0].doll.species}, species) << "the doll in play is the chosen one";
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

        At("the doll box: a carry cancelled puts the doll back where it was");
        for (int i = 0; i < 6 && doll_box.cursor > 0; ++i) ASSERT_TRUE(BoxStep(kKeyLeft)) << at_;
        ASSERT_EQ(doll_box.cursor, 0) << at_;
        const StoredDoll first = GetPartyDoll(0)->stored;
        Tap(kKeyC);  // picked up
        ASSERT_EQ(doll_box.holding, 1) << at_;
        for (int i = 0; i < 14; ++i) Frame({kKeyUp});
        ASSERT_TRUE(RunUntil([] { return doll_box.state == kBoxGrid; }, 40)) << at_;
        Tap(kKeyX);  // the carry cancelled
        ASSERT_TRUE(RunUntil([] { return BoxAtRest() && !doll_box.holding; }, 120)) << at_;
        EXPECT_EQ(CountPartyDolls(), 3);
        EXPECT_EQ(std::memcmp(&GetPartyDoll(0)->stored, &first, sizeof(first)), 0) << "the doll is back in party slot 0";

        At("the doll box: a party doll's status page");
        for (int i = 0; i < 6 && doll_box.state == kBoxGrid; ++i) ASSERT_TRUE(BoxStep(kKeyDown)) << at_;
        ASSERT_EQ(doll_box.state, kBoxPartyRow) << at_;
        for (int i = 0; i < 6 && doll_box.cursor > 0; ++i) ASSERT_TRUE(BoxStep(kKeyLeft)) << at_;
        Tap(kKeyZ);  // the doll's commands: move, status, back
        ASSERT_EQ(doll_box.state, kBoxCommands) << at_;
        Tap(kKeyDown);
        Tap(kKeyZ);
        ASSERT_TRUE(RunUntil([] { return scene_id == SceneDollStatus && doll_status_view.state == kStatusMain; }, 300))
            << at_;
        EXPECT_EQ(doll_status_view.view_mode, kStatusParty);
        EXPECT_EQ(doll_status_view.current, 0);
        for (int i = 0; i < 10; ++i) Frame();
        Shot("walk_box_status");
        Tap(kKeyX);
        ASSERT_TRUE(RunUntil([] { return scene_id == SceneDollBox && doll_box.fade == 0 &&
                                         (BoxAtRest() || doll_box.state == kBoxCommands); }, 300))
            << at_ << ": back in the box, state " << int{doll_box.state};
        if (doll_box.state == kBoxCommands) Tap(kKeyX);
        ASSERT_TRUE(RunUntil([] { return BoxAtRest() && doll_box.fade == 0; }, 60)) << at_;

        At("the doll box: the box renamed in the name input");
        ASSERT_EQ(doll_box.state, kBoxPartyRow) << at_;
        for (int i = 0; i < 40 && doll_box.state != kBoxHeader; ++i) Frame({kKeyDown});  // down from the party row
        Frame();
        ASSERT_EQ(doll_box.state, kBoxHeader) << at_ << ": the cursor on the box's name";
        Tap(kKeyZ);
        TypeNickname("Mori");
        if (HasFatalFailure()) return;
        ASSERT_TRUE(RunUntil([] { return scene_id == SceneDollBox && BoxAtRest(); }, 300)) << at_;
        char box_name[32];
        CopyBoxName(doll_box.box, box_name);
        EXPECT_STREQ(box_name, "Mori");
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
        int charm_at = -1, incense_at = -1;
        for (int k = 0; k < kShopListSize && item_bag.shop_list[k] != 0; ++k) {
            if (item_bag.shop_list[k] == kSealItem) charm_at = k;
            if (item_bag.shop_list[k] == kReincarnationItem) incense_at = k;
        }
        ASSERT_GE(charm_at, 0) << "sealing charms are on sale";
        EXPECT_GE(incense_at, 0) << "and the reincarnation incense, so that the rite can be held again";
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
        CompassTo(kHouse, "walk_world_map");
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

    // The network battle by keys: the strongest skill for `turns` turns (and a doll that can come in
    // when one must), then a surrender from the command circle's last entry, its prompt answered yes.
    // True once the surrender is the own command.
    bool SurrenderAfter(int turns) {
        const auto key = [turns] {
            if (scene_id == SceneDollMenu) {
                const int k = doll_menu.cursor;
                const bool can_come = k >= 0 && k < 6 && CanSwitchToSlot(static_cast<std::uint8_t>(k), battle_sides[0]);
                return can_come || doll_menu.submode != kSubDolls ? kConfirm : kKeyDown;
            }
            if (scene_id != SceneBattle || Phase() != kPhaseCommand) return 0;
            if (command_state == 1) {
                const unsigned wanted = turn_exchange.turn > turns ? 3u : 0u;
                return own_command.menu_entry == wanted ? kConfirm : kKeyRight;
            }
            if (command_state == 2) return SkillMenuKey(UsableSlot());
            if (command_state == 16) return surrender_cursor == 1 ? kConfirm : kKeyRight;  // 1: yes
            return 0;
        };
        return StepUntil([] { return scene_id == SceneBattle && own_command.gives_up != 0; }, key, 20000);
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

        // Two turns fought, then given up: the whole battle to its end is the two-games test's.
        At("the network battle: two turns, then a surrender");
        constexpr int kTurnsFought = 2;
        ASSERT_TRUE(SurrenderAfter(kTurnsFought)) << at_ << ": the surrender by keys";
        EXPECT_EQ(int{turn_exchange.turn}, kTurnsFought + 1) << "given up in the third turn";
        Outcome live;
        ASSERT_TRUE(FightToTheEnd(&live, kBattleSteps)) << at_;
        EXPECT_EQ(client.Wait(120), 0) << "the other copy played to its end too";
        ASSERT_TRUE(RunUntil(InNetMenu, 300)) << at_;
        EXPECT_TRUE(AnyLeft(live.own_hp) && AnyLeft(live.other_hp))
            << "the battle ended on the surrender with dolls standing on both sides: " << ToText(live);
        EXPECT_EQ(int{player_state.net_battles}, 1);
        EXPECT_EQ(int{player_state.net_wins}, 0) << "a surrender loses the battle";
        std::ifstream in(report);
        std::stringstream text;
        text << in.rdbuf();
        Outcome other;
        ASSERT_TRUE(FromText(text.str(), &other)) << "the other copy's report: " << text.str();
        EXPECT_EQ(other.own_hp, live.other_hp) << "both copies saw the same battle";
        EXPECT_EQ(other.other_hp, live.own_hp);
        EXPECT_EQ(other.battles, 1);
        EXPECT_EQ(other.wins, 1) << "the other copy won by the surrender";

        At("the network battle's replay, played back from the list to the surrender");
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
        ASSERT_TRUE(FightToTheEnd(&replayed, kBattleSteps)) << at_;
        EXPECT_EQ(replayed.own_hp, live.own_hp) << "the replay ends as the battle did, on the surrender";
        EXPECT_EQ(replayed.other_hp, live.other_hp);
        EXPECT_EQ(int{player_state.net_battles}, 1) << "watching a replay is not a battle of the record";
        ASSERT_TRUE(RunUntil(InNetMenu, 300)) << at_;
        ASSERT_TRUE(BackToField()) << at_ << ": cancel leaves the network scene";
        ASSERT_EQ(loaded_map_id, 1) << at_;
    }

    // The pause menu's save icon, answered yes; the pause menu stays open.
    void SaveGame() {
        PauseOn(kPauseSave);
        Tap(kKeyZ);
        ASSERT_TRUE(RunUntil([] { return pause_step == 1; }, 60)) << at_;
        Tap(kKeyZ);
        ASSERT_TRUE(RunUntil([] { return pause_state == kPauseMain; }, 400)) << at_;
    }
    std::string SaveFileBytes() const {
        std::string bytes;
        if (std::FILE* f = std::fopen((root_ / "save" / "vornhal.sav").c_str(), "rb")) {
            char buf[4096];
            for (std::size_t n; (n = std::fread(buf, 1, sizeof(buf), f)) > 0;) bytes.append(buf, n);
            std::fclose(f);
        }
        return bytes;
    }

    void SaveAndQuit() {
        At("the pause menu: saved, and the game ended to the title");
        SaveGame();
        if (HasFatalFailure()) return;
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

        At("the pause menu: the continued game saved again");
        const std::string saved_before = SaveFileBytes();
        SaveGame();
        if (HasFatalFailure()) return;
        EXPECT_NE(SaveFileBytes(), saved_before) << "the save file was written again";
        Tap(kKeyX);
        ASSERT_TRUE(RunUntil(Idle, 300)) << at_;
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
        EXPECT_FALSE(IsMapTownBitSet(9)) << "not visited before the first step off the arrival point";
        // A step left, away from the shrine and the return point: the cave is a visited place all the same.
        ASSERT_TRUE(Walk({{kKeyLeft, 2, 4}}));
        EXPECT_TRUE(IsMapTownBitSet(9)) << "the step left made the cave a visited place";
    }

    void Ending() {
        At("the cave's shrine: the ending and its credits");
        ASSERT_TRUE(Walk({{kKeyRight, 3, 4}, {kKeyDown, 3, 6}}));
        FaceAndConfirm(kKeyDown);
        ASSERT_TRUE(UntilQuestion()) << at_;
        Answer(true);
        ASSERT_TRUE(RunUntil([] { return scene_id == SceneEnding && ending.ending_state == kEndingPlay; }, 300)) << at_;
        bool credits_shot = false;
        // The tune is started as the pictures have loaded, before the fade: by now it plays, or the loop
        // below would end at once. What the sound was doing is said, so that a failure names its cause.
        const int tune = bgm_handles[kEndingMusic];
        ASSERT_NE(IsBgmPlaying(kEndingMusic), 0)
            << "the ending tune plays as the ending begins: BGM current " << int{bgm_current} << ", requested "
            << int{bgm_requested} << ", before it " << int{bgm_previous} << ", once " << (bgm_loop == 0)
            << ", handle " << tune << ", playing " << KitIsSoundPlaying(tune) << " at " << KitGetSoundPosition(tune)
            << " of " << KitGetSoundTotalSamples(tune);
        for (int f = 0; f < 16000 && IsBgmPlaying(kEndingMusic) != 0; ++f) {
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

    // ---- The village's people, each with a scene of its own (the second leg) ----
    static bool MenuAtRest(std::uint8_t scene, const MenuFrame& frame) {
        return scene_id == scene && frame.state == kMenuMain;
    }
    bool DollMenuAtRest() { return RunUntil([] { return MenuAtRest(SceneDollMenu, doll_menu.frame); }, 300); }
    static DollCore PartyCore(int slot) {
        DollCore core{};
        GetPartyDollCore(slot, &core);
        return core;
    }
    // In the doll menu opened by an event: the doll in `slot` chosen.
    void ChooseDoll(int slot) {
        ASSERT_TRUE(DollMenuAtRest()) << at_;
        for (int i = 0; i < 6 && doll_menu.cursor != slot; ++i) Tap(kKeyDown);
        ASSERT_EQ(doll_menu.cursor, slot) << at_;
        Tap(kKeyZ);  // its commands
        CommandTo(kCmdChoose);
        Tap(kKeyZ);
    }

    void DollBook() {
        At("the pause menu: the doll book, offered since the first dolls were given");
        EXPECT_TRUE(IsEventFlagSet(3)) << "the gift offers the doll book";
        PauseOn(kPauseDollBook);
        Tap(kKeyZ);
        ASSERT_TRUE(RunUntil([] { return scene_id == SceneDollBook && doll_book.state == kBookMain; }, 300)) << at_;
        EXPECT_EQ(doll_book.book_mode, kBookBrowse);
        EXPECT_GE(CountDollBook(), 2) << "the given dolls are in the book";
        for (int i = 0; i < 10; ++i) Frame();
        Shot("walk_doll_book");
        ASSERT_TRUE(BackToField()) << at_;
    }

    void Dealer() {
        At("the second-hand dealer: the bag opened to sell, and left without a sale");
        ASSERT_TRUE(Walk({{kKeyDown, 19, 15}}));
        FaceAndConfirm(kKeyDown);
        ASSERT_TRUE(UntilQuestion()) << at_;
        Answer(true);
        ASSERT_TRUE(BagAtRest()) << at_;
        EXPECT_EQ(item_bag.mode, kBagSell);
        const int money = player_state.money;
        Tap(kKeyX);
        const std::string said = SaidUntilIdle();
        EXPECT_EQ(int{player_state.money}, money) << "nothing was sold";
        EXPECT_TRUE(Has(said, "持っておいで")) << said;
        EXPECT_FALSE(Has(said, "まいど")) << "no thanks for a sale that was not made: " << said;
        ASSERT_TRUE(Walk({{kKeyUp, 19, 13}}));
    }

    void DollMaker() {
        At("the doll maker: a companion chosen from the doll book, and its doll made");
        ASSERT_TRUE(Walk({{kKeyDown, 19, 13}, {kKeyRight, 21, 13}}));
        FaceAndConfirm(kKeyUp);
        ASSERT_TRUE(UntilQuestion()) << at_;
        Answer(true);
        ASSERT_TRUE(RunUntil([] { return scene_id == SceneDollBook && doll_book.state == kBookMain; }, 300)) << at_;
        EXPECT_EQ(doll_book.book_mode, kBookCompanion);
        const int species = doll_book.book_species[doll_book.book_cursor];
        ASSERT_EQ(species, 1) << "the cursor starts on the companion of a new game, who has a second costume";
        for (int i = 0; i < 10; ++i) Frame();
        Shot("walk_companion_choice");
        Tap(kKeyZ);
        ASSERT_TRUE(RunUntil([] { return scene_id == SceneField; }, 300)) << at_;
        ASSERT_TRUE(UntilQuestion()) << at_;  // the doll is given: a nickname?
        EXPECT_EQ(int{player_state.companion_species}, species);
        const std::string received = std::string(GetTableString(species, GetDollNames().name)) + "を 受け取った";
        EXPECT_TRUE(Talking(received.c_str())) << "the gift names the companion's doll: " << talk_window.text;
        Answer(false);
        ASSERT_TRUE(UntilIdle()) << at_;
        ASSERT_EQ(CountPartyDolls(), 3);
        EXPECT_EQ(int{PartyCore(2).species}, species) << "the companion's doll joined the party";
    }

    void Tailor() {
        At("the tailor: the companion's doll dressed in its second costume");
        ASSERT_TRUE(Walk({{kKeyRight, 23, 13}}));
        FaceAndConfirm(kKeyUp);
        ASSERT_TRUE(UntilQuestion()) << at_;
        Answer(true);
        ChooseDoll(2);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(RunUntil([] { return MenuAtRest(SceneCostume, costume.frame); }, 300)) << at_;
        ASSERT_EQ(costume.costume_count, 2) << at_;
        Tap(kKeyDown);
        Tap(kKeyZ);
        ASSERT_EQ(costume.costume_mode, kCostumeQuestion) << at_;
        for (int i = 0; i < 10; ++i) Frame();
        Shot("walk_costume");
        Tap(kKeyZ);  // yes
        ASSERT_TRUE(RunUntil([] { return scene_id == SceneField; }, 300)) << at_;
        ASSERT_TRUE(UntilIdle()) << at_;
        EXPECT_EQ(costume.cancelled, 0);
        EXPECT_EQ(int{PartyCore(2).costume}, 1) << "dressed in the second costume";
    }

    void Teacher() {
        At("the teacher: an accessory and a skill card for the journey");
        ASSERT_TRUE(Walk({{kKeyLeft, 22, 13}, {kKeyUp, 22, 9}, {kKeyRight, 23, 9}}));
        FaceAndConfirm(kKeyUp);
        const std::string said = SaidUntilIdle();
        EXPECT_EQ(GetItemCount(kAccessory), 1);
        EXPECT_EQ(GetItemCount(kSkillCard), 1);
        for (int item : {kAccessory, kSkillCard})
            EXPECT_TRUE(Has(said, std::string(GetTableString(item, GetItemTable().name)) + "を 受け取った"))
                << "each gift says what was received: " << said;
    }

    void GiveAccessory() {
        At("the bag: the accessory given to the companion's doll");
        PauseOn(kPauseItemBag);
        Tap(kKeyZ);
        BagCursorTo(kAccessory);
        Tap(kKeyZ);  // its commands
        for (int i = 0; i < 4 && item_bag.commands[item_bag.command_cursor] != kBagCmdGive; ++i) Tap(kKeyDown);
        ASSERT_EQ(item_bag.commands[item_bag.command_cursor], kBagCmdGive) << at_;
        Tap(kKeyZ);
        ASSERT_TRUE(DollMenuAtRest()) << at_;
        EXPECT_EQ(doll_menu.kind, kDollMenuGive);
        for (int i = 0; i < 6 && doll_menu.cursor != kCompanionDoll; ++i) Tap(kKeyDown);
        ASSERT_EQ(doll_menu.cursor, kCompanionDoll) << at_;
        Tap(kKeyZ);
        ASSERT_TRUE(RunUntil([] { return MenuAtRest(SceneItemBag, item_bag.frame); }, 300)) << at_;
        EXPECT_EQ(int{PartyCore(kCompanionDoll).accessory}, kAccessory);
        EXPECT_EQ(GetItemCount(kAccessory), 0);
        ASSERT_TRUE(BackToField()) << at_;
    }

    void LearnCard() {
        At("the bag: the skill card used, its skill learned in the reinforce scene");
        PauseOn(kPauseItemBag);
        Tap(kKeyZ);
        BagCursorTo(kSkillCard);
        Tap(kKeyZ);  // its commands
        ASSERT_EQ(item_bag.commands[item_bag.command_cursor], kBagCmdUse) << at_;
        Tap(kKeyZ);
        ASSERT_TRUE(DollMenuAtRest()) << at_;
        EXPECT_EQ(doll_menu.kind, kDollMenuLearnCard);
        ASSERT_EQ(doll_menu.learnable[0], 1) << "the first doll can learn the card";
        Tap(kKeyZ);
        ASSERT_TRUE(RunUntil([] { return scene_id == SceneReinforce && reinforce_entry.state == kReinforceSlots &&
                                         reinforce_entry.fade == 0; }, 300))
            << at_;
        EXPECT_EQ(int{reinforce_entry.skill_to_learn}, 10);
        const DollCore before = PartyCore(0);
        int empty = 0;
        while (empty < 4 && before.skills[empty] != 0) ++empty;
        ASSERT_LT(empty, 4) << at_;
        for (int i = 0; i < 4 && reinforce_entry.slot_cursor != empty; ++i) Tap(kKeyDown);
        ASSERT_EQ(reinforce_entry.slot_cursor, empty) << at_;
        Tap(kKeyZ);  // the empty slot
        for (int i = 0; i < 6; ++i) Frame();
        Shot("walk_skill_card");
        Tap(kKeyZ);  // yes
        EXPECT_EQ(int{PartyCore(0).skills[empty]}, 10) << "the card's skill learned";
        Tap(kKeyZ);
        ASSERT_TRUE(BackToField()) << at_;
    }

    void Reincarnation() {
        At("the shrine maiden: an incense given, and the second doll reincarnated");
        ASSERT_TRUE(Walk({{kKeyRight, 25, 9}}));
        FaceAndConfirm(kKeyUp);
        ASSERT_TRUE(UntilQuestion()) << at_;
        Answer(true);
        const auto setup = [] {
            const ReincarnationSetup& r = reincarnation;
            return scene_id == SceneReincarnation && r.state == kReincSetup && r.fade == 0 &&
                   (r.step == kReincRows || r.step == kReincItemTest);
        };
        ASSERT_TRUE(Report(ReadOnUntil(setup))) << at_;
        EXPECT_EQ(GetItemCount(kReincarnationItem), 1) << "the incense given";
        const DollCore before = PartyCore(1);
        Tap(kKeyZ);  // the row of the doll to reincarnate
        Tap(kKeyZ);  // choose
        ASSERT_TRUE(DollMenuAtRest()) << at_;
        EXPECT_EQ(doll_menu.kind, kDollMenuReincarnate);
        ChooseDoll(1);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(RunUntil(setup, 300)) << at_;
        ASSERT_EQ(int{reincarnation.target_slot}, 1) << at_;
        for (int i = 0; i < 8 && (reincarnation.cursor != 5 || reincarnation.on_back_button); ++i) Tap(kKeyDown);
        ASSERT_EQ(reincarnation.cursor, 5) << at_;
        Tap(kKeyZ);  // execute
        Tap(kKeyZ);  // yes
        ASSERT_TRUE(RunUntil([] { return reincarnation.view == 2 && reincarnation.state == kReincResult &&
                                         reincarnation.fade == 0; }, 300))
            << at_;
        for (int i = 0; i < 8; ++i) Frame();
        Shot("walk_reincarnation");
        Tap(kKeyZ);
        // The one incense is used up: the scene says so and closes on a key.
        ASSERT_TRUE(RunUntil([] { return scene_id == SceneReincarnation && reincarnation.state == kReincSetup &&
                                         reincarnation.step == kReincItemTest && reincarnation.fade == 0; }, 300))
            << at_;
        Tap(kKeyZ);
        ASSERT_TRUE(RunUntil([] { return scene_id == SceneField; }, 300)) << at_;
        std::string said = SaidUntilIdle();
        EXPECT_TRUE(Has(said, "幸 あれ")) << "the maiden blesses the reborn doll: " << said;
        EXPECT_EQ(GetItemCount(kReincarnationItem), 0);
        EXPECT_EQ(int{GetPartyDoll(1)->level}, 1) << "reborn at level 1";
        EXPECT_STREQ(PartyCore(1).nickname, before.nickname);

        At("the shrine maiden again, without an incense: she says so, and no rite");
        FaceAndConfirm(kKeyUp);
        ASSERT_TRUE(UntilQuestion()) << at_;
        Answer(true);
        bool rite = false;
        said = SaidUntilIdle([&] { rite = rite || scene_id == SceneReincarnation; });
        EXPECT_TRUE(Has(said, "転生の香が 要ります")) << said;
        EXPECT_FALSE(Has(said, "幸 あれ")) << "no blessing without a reincarnation: " << said;
        EXPECT_FALSE(rite) << "the rite's scene does not open without an incense";
    }

    void DollKeeper() {
        At("the doll keeper: what she says, and what happens to the doll and its accessory");
        if (loaded_map_id == 23) {  // the handler won: back home, and out through the door
            ASSERT_TRUE(Walk({{kKeyRight, 9, field_player.cell.y}, {kKeyDown, 9, 12}, {kKeyRight, 14, 12}}));
            for (int f = 0; f < 300 && loaded_map_id != 1; ++f) Frame({kKeyUp});
            ASSERT_EQ(loaded_map_id, 1) << at_;
            ASSERT_TRUE(RunUntil(Idle, 300)) << at_;
        }
        // Onto the village's road (row 10) by column 11, along it and down to the keeper.
        if (field_player.cell.y > 10)
            ASSERT_TRUE(Walk({{kKeyRight, 11, field_player.cell.y}, {kKeyUp, 11, 10}}));
        else
            ASSERT_TRUE(Walk({{kKeyDown, field_player.cell.x, 10}}));
        ASSERT_TRUE(Walk({{kKeyRight, 25, 10}, {kKeyDown, 25, 18}, {kKeyLeft, 24, 18}}));
        constexpr int kLetGo = kCompanionDoll;  // it holds the accessory
        const int count = CountPartyDolls();
        const DollCore doll = PartyCore(kLetGo);
        const StoredDoll stored = GetPartyDoll(kLetGo)->stored;
        ASSERT_EQ(int{doll.accessory}, kAccessory) << "the doll let go holds the accessory";
        ASSERT_EQ(GetItemCount(kAccessory), 0) << at_;
        // Asked, chosen, told the doll's name and that it never comes back; the answer no keeps it.
        for (bool let_go : {false, true}) {
            FaceAndConfirm(kKeyDown);
            ASSERT_TRUE(UntilQuestion()) << at_;
            EXPECT_TRUE(Talking("二度と 戻らない")) << "before the choice: a doll let go is gone for good";
            Answer(true);
            ChooseDoll(kLetGo);
            if (HasFatalFailure()) return;
            ASSERT_TRUE(RunUntil([] { return scene_id == SceneField; }, 300)) << at_;
            ASSERT_TRUE(UntilQuestion()) << at_;
            EXPECT_TRUE(Talking(doll.nickname)) << "asked again with the doll's name: " << talk_window.text;
            EXPECT_TRUE(Talking("二度と")) << talk_window.text;
            EXPECT_TRUE(Talking("装飾品")) << "and told what becomes of its accessory: " << talk_window.text;
            Answer(let_go);
            if (let_go) {
                ASSERT_TRUE(ReadOnUntil([] { return talk_window.state == kTalkTyping && Talking("帰っていった"); }, 300))
                    << at_;
                EXPECT_TRUE(Talking(doll.nickname));
            }
            ASSERT_TRUE(UntilIdle()) << at_;
            if (!let_go) {
                EXPECT_EQ(CountPartyDolls(), count) << "no doll let go";
                EXPECT_EQ(std::memcmp(&GetPartyDoll(kLetGo)->stored, &stored, sizeof(stored)), 0);
            }
        }
        EXPECT_EQ(CountPartyDolls(), count - 1) << "the doll was let go";
        EXPECT_EQ(GetItemCount(kAccessory), 1) << "its accessory is back in the bag";
        for (int slot = 0; slot < 6; ++slot)
            EXPECT_NE(std::memcmp(&GetPartyDoll(slot)->stored, &stored, sizeof(stored)), 0) << "not in party slot " << slot;
        for (int box = 0; box < 30; ++box)
            for (int slot = 0; slot < 30; ++slot)
                ASSERT_NE(std::memcmp(GetBoxDoll(box, slot), &stored, sizeof(stored)), 0) << "not kept in box " << box;

        At("the doll keeper again: another doll let go, and then the last one refused after the pick");
        FaceAndConfirm(kKeyDown);
        ASSERT_TRUE(UntilQuestion()) << at_;
        Answer(true);
        ChooseDoll(1);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(RunUntil([] { return scene_id == SceneField; }, 300)) << at_;
        ASSERT_TRUE(UntilQuestion()) << at_;
        Answer(true);
        ASSERT_TRUE(UntilIdle()) << at_;
        ASSERT_EQ(CountPartyDolls(), 1) << at_;
        const StoredDoll last = GetPartyDoll(0)->stored;
        // The last doll: she has said before the pick that it stays; picked and confirmed, it stays,
        // and she says why.
        FaceAndConfirm(kKeyDown);
        ASSERT_TRUE(UntilQuestion()) << at_;
        EXPECT_TRUE(Talking("最後の 一体だけは 帰せない")) << "told before the pick: " << talk_window.text;
        Answer(true);
        ChooseDoll(0);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(RunUntil([] { return scene_id == SceneField; }, 300)) << at_;
        ASSERT_TRUE(UntilQuestion()) << at_;
        Answer(true);
        const std::string said = SaidUntilIdle();
        EXPECT_TRUE(Has(said, "帰せないよ")) << "she refuses: " << said;
        EXPECT_FALSE(Has(said, "帰っていった")) << said;
        EXPECT_EQ(CountPartyDolls(), 1);
        EXPECT_EQ(std::memcmp(&GetPartyDoll(0)->stored, &last, sizeof(last)), 0) << "the last doll stays as it was";
    }

    void FaintAndReplace() {
        At("the village handler: the reborn doll sent in falls, and the picker sends in another");
        int weak = -1;
        for (int slot = 0; slot < 6; ++slot)
            if (StoredDollSpecies(GetPartyDoll(slot)->stored) != 0 && GetPartyDoll(slot)->level == 1) weak = slot;
        ASSERT_GE(weak, 0) << at_ << ": the reborn doll in the party";
        // Along the row below the handler's place until it spots the player.
        for (int f = 0; f < 1200 && !InBattle(); ++f) {
            Mix();
            if (!event_running && Idle()) {
                const Vec2 at = field_player.cell;
                Frame({at.y == 11 && at.x < 11 ? kKeyRight : at.y < 13 ? kKeyDown : kKeyLeft});
            } else {
                Press(talk_window.state == kTalkTyping && talk_window.last_step >= 2 ? kKeyZ : 0);
            }
        }
        ASSERT_TRUE(InBattle()) << at_;
        EXPECT_EQ(battle_kind, kBattleHandler);
        bool switched = false, replaced = false, came_in = false;
        int fallen = -1, picked = -1, picked_species = -1;
        ASSERT_TRUE(Fight([&] { return switched ? 0 : 1; },
                          [&] {
                              if (scene_id == SceneDollMenu && !switched) {
                                  // The picker opens on the doll in play, which cannot be sent out again.
                                  RefusedSendOut(battle_sides[0].active_slot, " はすでに戦っている！");
                                  if (HasFatalFailure()) return;
                                  SendIn(weak);
                                  switched = true;
                              } else {
                                  Frame();
                              }
                          },
                          "",
                          [&] {
                              // The picker that opens by itself when the doll in play fell: the fallen
                              // doll is refused, then the one the player picks comes in.
                              if (scene_id == SceneDollMenu && command_state != 11 && !replaced) {
                                  replaced = true;
                                  fallen = battle_sides[0].active_slot;
                                  std::printf("[walk]   the doll in slot %d fell: the replacement picker\n", fallen);
                                  EXPECT_EQ(doll_menu.kind, kDollMenuSendOut);
                                  const int hp = battle_sides[0].slots[fallen].party_doll.hp;
                                  EXPECT_EQ(hp, 0) << "the doll in play fell";
                                  RefusedSendOut(fallen, " は戦う元気が無い！");
                                  Shot("walk_replacement_picker");
                              }
                              // Where the player sends out from the replacement picker, and who comes in.
                              if (replaced && scene_id == SceneDollMenu && doll_menu.mode == kModeSendOut) {
                                  picked = doll_menu.cursor;
                                  picked_species = StoredDollSpecies(battle_sides[0].slots[picked].party_doll.stored);
                              }
                              if (replaced && !came_in && picked >= 0 && scene_id == SceneBattle && AtMainMenu()) {
                                  came_in = true;
                                  EXPECT_EQ(int{battle_sides[0].active_slot}, picked) << "the picked slot came in";
                                  EXPECT_EQ(int{battle_sides[0].doll.species}, picked_species)
                                      << "the doll in play is the picked one";
                              }
                          }));
        EXPECT_TRUE(switched);
        ASSERT_TRUE(replaced) << "a doll fell and the picker opened";
        EXPECT_NE(picked, fallen) << "the player picked a doll that can fight";
        EXPECT_TRUE(came_in) << "another doll came in after the fall";
        ASSERT_TRUE(UntilIdle()) << at_;
    }

    // The compass from the bag: the world map (a screenshot `shot` when named), the cursor moved cell by
    // cell (32 pixels, 4 a frame) from the current place onto `to`'s cell and confirmed. The trip starts
    // on that confirm: with no other key the pause menu closes by itself and the player arrives on the
    // place's return point, facing down.
    void CompassTo(const Place& to, const char* shot = nullptr) {
        PauseOn(kPauseItemBag);
        Tap(kKeyZ);
        BagCursorTo(kCompass);
        Tap(kKeyZ);
        Tap(kKeyZ);  // use
        ASSERT_TRUE(RunUntil([] { return scene_id == SceneWorldMap && worldmap_state == kWorldMapMain; }, 300)) << at_;
        for (int i = 0; i < 20; ++i) Frame();
        if (shot) Shot(shot);
        constexpr int kColumns = 28;  // town map 0's grid
        const int dx = to.cell % kColumns - worldmap_cell % kColumns, dy = to.cell / kColumns - worldmap_cell / kColumns;
        const int across = dx < 0 ? kKeyLeft : kKeyRight, along = dy < 0 ? kKeyUp : kKeyDown;
        for (int f = 0; f < 8 * std::max(std::abs(dx), std::abs(dy)); ++f) {
            const bool h = f < 8 * std::abs(dx), v = f < 8 * std::abs(dy);
            if (h && v) Frame({across, along});
            else Frame({h ? across : along});
        }
        for (int i = 0; i < 3; ++i) Frame();
        ASSERT_EQ(worldmap_cell, to.cell) << at_;
        Tap(kKeyZ);  // the place, and nothing more
        ASSERT_TRUE(Report(RunUntil([&to] { return loaded_map_id == to.map && Idle(); }, 600)))
            << at_ << ": the trip did not end on map " << to.map << " by itself; pause state " << int{pause_state};
        EXPECT_EQ(pause_state, kPauseClosed) << "the pause menu closed for the trip";
        EXPECT_TRUE(StandsOn(to.x, to.y)) << at_ << ": on the return point, not on (" << field_player.cell.x << ", "
                                          << field_player.cell.y << ")";
        EXPECT_EQ(int{field_player.facing}, 1) << "arrived facing down";
    }

    void TravelHomeAndBack() {
        At("the compass: travel to the house and back to the village, a visited place");
        CompassTo(kHouse);
        if (HasFatalFailure()) return;
        CompassTo(kVillage);
    }

    void TravelFromTheCave() {
        At("the compass: from the cave to the village, and back to the cave, a visited place");
        CompassTo(kVillage);
        if (HasFatalFailure()) return;
        CompassTo(kCave);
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

    for (void (WholeGameWalk::*step)() : {&WholeGameWalk::NewGame, &WholeGameWalk::Name, &WholeGameWalk::Gender, &WholeGameWalk::MotherAgain, &WholeGameWalk::HouseToVillage, &WholeGameWalk::Bridge, &WholeGameWalk::Gift, &WholeGameWalk::RoadArrival, &WholeGameWalk::SealBattle, &WholeGameWalk::SwitchBattle, &WholeGameWalk::DollBox, &WholeGameWalk::Reinforce, &WholeGameWalk::Handler, &WholeGameWalk::Shop, &WholeGameWalk::WorldMap, &WholeGameWalk::ToTerminal, &WholeGameWalk::NetBattle, &WholeGameWalk::SaveAndQuit, &WholeGameWalk::ToCave, &WholeGameWalk::Ending, &WholeGameWalk::TravelFromTheCave}) {
        (this->*step)();
        if (HasFatalFailure()) return;
    }
    At("the end of the walk");
}

// The second leg, side by side with the first: a new game to the village's first dolls, then the
// village's people along the road east of the bridge, each with its scene, the compass's travel to the
// house and back, the village handler, against whom the reborn level-1 doll falls and the battle's
// picker sends in another, and the doll keeper.
TEST_F(WholeGameWalk, TheVillagePeopleShowEveryScene) {
    WriteMachineSettings();
    scenario::ForgetFieldImages();
    Start();
    KitSeedRandom(kWalkSeed);

    for (void (WholeGameWalk::*step)() : {&WholeGameWalk::NewGame, &WholeGameWalk::Name, &WholeGameWalk::Gender, &WholeGameWalk::HouseToVillage, &WholeGameWalk::Bridge, &WholeGameWalk::Gift, &WholeGameWalk::Dealer, &WholeGameWalk::DollBook, &WholeGameWalk::DollMaker, &WholeGameWalk::Tailor, &WholeGameWalk::Teacher, &WholeGameWalk::GiveAccessory, &WholeGameWalk::LearnCard, &WholeGameWalk::Reincarnation, &WholeGameWalk::TravelHomeAndBack, &WholeGameWalk::FaintAndReplace, &WholeGameWalk::DollKeeper}) {
        (this->*step)();
        if (HasFatalFailure()) return;
    }
    At("the end of the village leg");
}

}  // namespace
}  // namespace scenario
