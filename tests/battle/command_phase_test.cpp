// The command phase: the menus and their refusals, escape by battle kind, forced repeats, the network
// time limit's automatic choice, and the turn queued at the end.
#include "battle/command_phase.h"
#include "app/scenes.h"
#include "app/sound.h"
#include "net/net_time_limit.h"

#include <cstring>

#include "battle/battle_command.h"
#include "battle/battle_frame.h"
#include "battle/battle_setup.h"
#include "battle/battle_hud.h"
#include "menus/doll_menu.h"
#include "menus/item_bag.h"
#include "battle_fixture.h"

namespace {

constexpr std::uint16_t kFirst = 40, kSecond = 41;
constexpr int kConfirm = 5, kRight = 2;

class CommandPhase : public BattleRule {
  protected:
    void SetUp() override {
        BattleRule::SetUp();
        UseDistinctActionKeys();
        battle_kind = kBattleWild;
        turn_timer_shown = 0;
        Skill(kFirst);
        Skill(kSecond);
        std::memset(GetPhaseQueue(), 0, sizeof(PhaseQueue));
        GetPhaseQueue()->phase[0] = kPhaseCommand;
        command_state = 0;
        own_command = BattleCommand{};
        remembered_skill_owner = 255;
        own_command.switch_slot = kNoSwitchSlot;
    }
    void TearDown() override {
        turn_timer_shown = 0;
        battle_kind = kBattleWild;
        BattleRule::TearDown();
    }
    // One frame with `action` pressed (then released for a frame).
    void Frame(int action = -1) {
        PressAction(action);
        BattlePhaseCommand();
        PressAction(-1);
    }
    // Frames without keys until the phase leaves the menus (at most `limit`).
    void RunUntilState(int state, int limit = 2000) {
        for (int f = 0; f < limit && command_state != state; ++f) Frame();
    }
};

TEST_F(CommandPhase, ChosenSkillIsUsedAndTheTurnIsQueued) {
    Given(Player(Doll().Skills({kFirst, kSecond})), Opponent(Doll().Skills({kFirst})));
    Frame();           // start
    Frame(kConfirm);   // "skill"
    ASSERT_EQ(command_state, 2);
    Frame(kRight);     // cursor to slot 1
    Frame(kConfirm);
    EXPECT_EQ(DollOf(kPlayer).current_skill, kSecond);
    RunUntilState(101);
    EXPECT_EQ(DollOf(kPlayer).selected_slot, 1);
    EXPECT_EQ(own_command.skill_slot, 1);
    const std::uint8_t turn[11] = {7, 8, 9, 10, 4, 11, 4, 12, 13, 14, 5};
    EXPECT_EQ(std::memcmp(GetPhaseQueue()->phase, turn, sizeof(turn)), 0);
    EXPECT_EQ(DollOf(kOpponent).current_skill, kFirst);
}

TEST_F(CommandPhase, RefusedSkillShowsItsReasonAndReturnsToTheSkillMenu) {
    struct Case {
        const char* name;
        void (*set_up)(BattleDoll&);
        const char* text;
    };
    const Case cases[] = {
        {"no SP", [](BattleDoll& d) { d.sp[0] = 0; }, "ＳＰがない！"},
        {"cursed", [](BattleDoll& d) { d.curse_turns = 2; d.cursed_slots[0] = 0; d.cursed_slots[1] = -1; },
         "このスキルは 呪われている！"},
        {"no repeat", [](BattleDoll& d) { d.no_repeat = 1; d.no_repeat_slot = 0; }, "同じスキルを 続けて\\n使うことが できない！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Given(Player(Doll().Skills({kFirst, kSecond})), Opponent(Doll()));
        command_state = 0;
        own_command.skill_slot = -1;
        remembered_skill_owner = 255;
        c.set_up(DollOf(kPlayer));
        Frame();
        Frame(kConfirm);
        Frame(kConfirm);  // slot 0
        EXPECT_NE(command_state, 2);
        RunUntilState(2);
        EXPECT_EQ(Messages(), std::vector<std::string>{c.text});
        EXPECT_EQ(DollOf(kPlayer).current_skill, 0);
    }
}

// Switch and item leave for the doll menu and the bag set up for this battle, also when the pause
// menu left both set up for the field, and the battle takes back what they hand over.
TEST_F(CommandPhase, SwitchAndItemOpenTheBattleDollMenuAndBagAndTakeTheirChoice) {
    Given(Player({Doll(), Doll(), Doll()}), Opponent(Doll()));
    Side(kPlayer).active_slot = 2;
    PartyDoll* field_party[6] = {};
    for (int i = 0; i < 6; ++i) field_party[i] = &PartyOf(kPlayer, 5 - i);  // anything but the battle's order
    const auto pause_menu_was_used = [&] {
        OpenDollPicker(kDollMenuParty, 1, SceneField, 0);
        for (int i = 0; i < 6; ++i) menu_party[i] = field_party[i];
        doll_menu_choice = 4;
        OpenItemBag(SceneField, kBagField, 0);
        bag_item_in_use = 71;
        scene_id = SceneBattle;
    };
    const auto choose = [&](int entry) {
        command_state = 0;
        own_command = BattleCommand{};
        own_command.switch_slot = kNoSwitchSlot;
        Frame();
        for (int i = 0; i < entry; ++i) Frame(kRight);
        Frame(kConfirm);
        Frame();  // the fade has covered the battle
    };

    pause_menu_was_used();
    choose(1);
    EXPECT_EQ(command_state, 11);
    EXPECT_EQ(scene_id, SceneDollMenu);
    EXPECT_EQ(doll_menu.kind, kDollMenuSendOut);
    EXPECT_EQ(doll_menu.cancel_allowed, 1) << "the player may change their mind";
    EXPECT_EQ(doll_menu.return_scene, SceneBattle);
    EXPECT_EQ(doll_menu.time_limited, 0);
    EXPECT_EQ(doll_menu.cursor, 2) << "the active slot";
    EXPECT_EQ(doll_menu_choice, kNoSwitchSlot);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(menu_party[i], &PartyOf(kPlayer, i)) << "slot " << i;
    doll_menu_choice = 255;  // cancelled
    scene_id = SceneBattle;
    Frame();
    EXPECT_EQ(command_state, 1);
    EXPECT_EQ(own_command.switch_slot, kNoSwitchSlot);

    choose(1);
    doll_menu_choice = 1;
    Frame();
    EXPECT_EQ(command_state, 50);
    EXPECT_EQ(own_command.switch_slot, 1);
    EXPECT_EQ(DollOf(kPlayer).switch_mode, 1);

    pause_menu_was_used();
    choose(2);
    EXPECT_EQ(command_state, 21);
    EXPECT_EQ(scene_id, SceneItemBag);
    EXPECT_EQ(item_bag.mode, kBagBattle);
    EXPECT_EQ(item_bag.return_scene, SceneBattle);
    EXPECT_EQ(bag_item_in_use, 0) << "nothing chosen yet";
    Frame();  // the bag handed back nothing
    EXPECT_EQ(command_state, 1);
    EXPECT_EQ(int(own_command.item), 0);

    choose(2);
    bag_item_in_use = 520;
    Frame();
    EXPECT_EQ(command_state, 50);
    EXPECT_EQ(int(own_command.item), 520);

    // A network battle's picker runs on the countdown.
    turn_timer_shown = 1;
    battle_kind = kBattleNetwork;
    choose(1);
    EXPECT_EQ(doll_menu.time_limited, 1);
}

// In a network battle the item entry is refused with the refusal sound and nothing else: no fade, no
// bag, the menu stays on the entry, and nothing of the command changes.
TEST_F(CommandPhase, TheItemEntryOfANetworkBattleOnlySoundsARefusal) {
    Given(Player({Doll(), Doll()}), Opponent(Doll()));
    turn_timer_shown = 1;
    battle_kind = kBattleNetwork;
    scene_id = SceneBattle;
    Frame();  // start
    Frame(kRight);
    Frame(kRight);  // the cursor rests on the items
    ASSERT_EQ(own_command.menu_entry, 2u);
    const PhaseQueue queue_before = *GetPhaseQueue();
    const BattleCommand command_before = own_command;
    bag_item_in_use = 0;
    se_queue = SeRequestQueue{};
    Frame(kConfirm);
    // The confirm key's sound, then the refusal.
    ASSERT_GE(se_queue.count, 1);
    EXPECT_EQ(se_queue.ids[se_queue.count - 1], 5) << "the refusal sound";
    for (int i = 0; i + 1 < se_queue.count; ++i) EXPECT_EQ(se_queue.ids[i], 3) << "sound " << i;
    EXPECT_EQ(command_state, 1) << "the main menu stays";
    EXPECT_EQ(scene_id, SceneBattle);
    EXPECT_EQ(std::memcmp(GetPhaseQueue(), &queue_before, sizeof(PhaseQueue)), 0) << "no fade toward the bag";
    EXPECT_EQ(std::memcmp(&own_command, &command_before, sizeof(BattleCommand)), 0);
    for (int f = 0; f < 30; ++f) Frame();
    EXPECT_EQ(command_state, 1);
    EXPECT_EQ(scene_id, SceneBattle);
}

TEST_F(CommandPhase, EscapeGivesUpInTheWildOnlyAndRepeatsSkipTheMenu) {
    Given(Player(Doll().Skills({kFirst})), Opponent(Doll()));
    Frame();
    Frame(1);  // left from "skill" wraps round to "escape"
    EXPECT_EQ(own_command.menu_entry, 3u);
    Frame(kConfirm);
    RunUntilState(101);
    EXPECT_EQ(own_command.gives_up, 1);
    EXPECT_EQ(own_command.skill_slot, -1);
    // A handler's doll cannot run: the message, then the main menu again.
    battle_kind = kBattleHandler;
    Given(Player(Doll().Skills({kFirst})), Opponent(Doll()));
    command_state = 0;
    own_command.gives_up = 0;
    Frame();
    own_command.menu_entry = 3;
    Frame(kConfirm);
    RunUntilState(1);
    EXPECT_EQ(Messages(), std::vector<std::string>{"この勝負からは 逃げることが\\nできない！"});
    EXPECT_EQ(own_command.gives_up, 0);
    // A recharging doll repeats last turn's skill without the menu.
    Given(Player(Doll().Skills({kFirst, kSecond})), Opponent(Doll()));
    command_state = 0;
    DollOf(kPlayer).recharge_turns = 1;
    DollOf(kPlayer).prev_skill = kSecond;
    DollOf(kPlayer).selected_slot = 1;
    Frame();
    EXPECT_EQ(command_state, 50);
    EXPECT_EQ(DollOf(kPlayer).current_skill, kSecond);
}

TEST_F(CommandPhase, NetworkTimeLimitPicksTheFirstUsableSkillOrTheFallback) {
    Given(Player(Doll().Skills({kFirst, kSecond})), Opponent(Doll()));
    turn_timer_shown = 1;
    DollOf(kPlayer).sp[0] = 0;
    Frame();
    StartNetTimeLimit(-1);  // already run out
    Frame();
    EXPECT_EQ(command_state, 50);
    EXPECT_EQ(own_command.skill_slot, 1);
    EXPECT_EQ(DollOf(kPlayer).current_skill, kSecond);
    // Nothing usable: skill 27.
    command_state = 0;
    DollOf(kPlayer).sp[1] = 0;
    Frame();
    StartNetTimeLimit(-1);
    Frame();
    EXPECT_EQ(command_state, 50);
    EXPECT_EQ(own_command.skill_slot, -1);
    EXPECT_EQ(own_command.skill_id, kNoUsableSkill);
    EXPECT_EQ(DollOf(kPlayer).current_skill, kNoUsableSkill);
}

}  // namespace
