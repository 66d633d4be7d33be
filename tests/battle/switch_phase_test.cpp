// The switch phase: the random replacement draw, the recall messages and what each kind of switch does
// with the command's slot, the leaving abilities and binds, a pursuit that knocks the leaving doll out,
// and the round trip through the doll menu.
#include <cstring>
#include <string>
#include <vector>

#include "app/scenes.h"
#include "battle/battle_command.h"
#include "battle/battle_frame.h"
#include "battle/battle_random.h"
#include "battle/battle_setup.h"
#include "battle/command_rules.h"
#include "battle/send_out_phase.h"
#include "battle/switch_phase.h"
#include "battle/turn_phase_steps.h"
#include "battle_fixture.h"
#include "menus/doll_menu.h"

namespace {

// Leave puts this whole turn in the queue; after a switch the queue must start with the send-out
// that follows it.
constexpr std::uint8_t kTurnQueue[] = {kPhaseSwitchFirst, kPhaseSendOut, kPhaseSwitchSecond, kPhaseSendOut,
                                       kPhaseSkillFirst, kPhaseSkillSecond, kPhaseEndOfTurn, kPhaseTurnStart};

class SwitchPhase : public BattleRule {
  protected:
    // `side` is first in the speed order and leaves by `kind`; the command names `slot`.
    void Leave(int side, std::uint8_t kind, std::uint8_t slot = kNoSwitchSlot) {
        // RunSwitch calls BattlePhaseSwitch(0), so the side placed first in the speed order is the
        // one that leaves.
        speed_order[0] = &Side(side);
        speed_order[1] = &Side(side ^ 1);
        // The queue is zeroed before the copy, so the entries after the eight copied phases are 0.
        std::memset(GetPhaseQueue(), 0, sizeof(PhaseQueue));
        std::memcpy(GetPhaseQueue()->phase, kTurnQueue, sizeof(kTurnQueue));
        switch_phase = SwitchPhaseState{};
        // A nonzero send-out sub-step lets the tests see that a switch resets it to 0.
        send_out_phase.sub = 7;
        own_command.switch_slot = kNoSwitchSlot;
        peer_command.switch_slot = kNoSwitchSlot;
        // Both commands are cleared first, so only the leaving side's command names a slot.
        CommandOfSide(side).switch_slot = slot;
        DollOf(side).switch_mode = kind;
    }
    int RunSwitch() { return RunFrames([] { return BattlePhaseSwitch(0); }); }
};

SideSpec Party(const char* first) {
    // Four named dolls fill slots 0-3 and leave slots 4 and 5 empty; slot 0 is the active doll.
    return SideSpec{{Doll().Name(first), Doll().Name("二番"), Doll().Name("三番"), Doll().Name("四番")}};
}

// Traces: 6 mod 6 = 0 is the active slot, so the scan goes on to 1; 13 mod 6 = 1, and with 1 and 2
// fainted it gives 3; 4 and 5 are empty, 0 is active, so 1; from 5 with slot 1 fainted the scan
// wraps to 2.
TEST_F(SwitchPhase, TheRandomDrawTakesTheFirstSlotThatCanFightFromTheValueMod6) {
    struct Case {
        const char* name;
        std::uint32_t value;
        std::vector<int> fainted;  // slots with HP 0 (slots 4 and 5 are empty)
        std::uint8_t expected;
    } cases[] = {
        {"start at 3", 3, {}, 3},
        {"start at the active slot", 6, {}, 1},
        {"skip fainted", 13, {1, 2}, 3},
        {"skip empty and wrap", 4, {}, 1},
        {"wrap past the active slot", 5, {1}, 2},
        {"nothing left", 2, {1, 2, 3}, kNoSwitchSlot},
    };
    for (const Case& c : cases) {
        Given(Party("一番"), Opponent(Doll()));
        for (int slot : c.fainted) PartyOf(kPlayer, slot).hp = 0;
        // PinRandom fixes the value that the next random draw returns.
        PinRandom({c.value});
        EXPECT_EQ(DrawReplacementSlot(kPlayer), c.expected) << c.name;
        EXPECT_EQ(DrawTags(), std::vector<std::string>{"switch draw"}) << c.name;
    }
    // The pool is refilled when its index wraps to 0.
    Given(Party("一番"), Opponent(Doll()));
    // From index 127 a single draw leaves the index at 0 and replaces values[0].
    battle_random.value_index = 127;
    battle_random.values[0] = 12345;
    const std::uint8_t slot = DrawReplacementSlot(kPlayer);
    EXPECT_EQ(battle_random.value_index, 0);
    EXPECT_NE(battle_random.values[0], 12345u);
    // Slots 1-3 can come; from a start at 0, 4 or 5 the first of them is slot 1.
    const std::uint32_t start = battle_random.values[0] % 6;
    // For example, values[0] % 6 == 4 starts at an empty slot, so the result is slot 1.
    EXPECT_EQ(slot, start >= 1 && start <= 3 ? start : 1u);
}

// A recall (kind 1) keeps the command's slot but still makes a draw; a blow-away (kind 3) takes
// the drawn slot 1 instead of the command's slot; the opponent's return (kind 2) gets slot 1 with
// no draw.
TEST_F(SwitchPhase, EachKindOfSwitchWithItsMessageAndReplacement) {
    struct Case {
        const char* name;
        int side;
        std::uint8_t kind;
        std::uint8_t command_slot;
        std::string message;
        std::uint8_t replacement;
        std::vector<std::string> draws;
    } cases[] = {
        {"player recalls", kPlayer, 1, 3, "戻れ！ 一番！", 3, {"switch draw"}},
        {"opponent recalls", kOpponent, 1, 2, "相手は 一番を\\n引っ込めた！", 2, {"switch draw"}},
        {"player blown away", kPlayer, 3, 3, "一番は\\n吹き飛ばされた！", 1, {"switch draw"}},
        {"opponent blown away", kOpponent, 3, 2, "相手の 一番は\\n吹き飛ばされた！", 1, {"switch draw"}},
        {"opponent returns", kOpponent, 2, kNoSwitchSlot, "相手の 一番は 相手の元へ\\n帰っていく！", 1, {}},
    };
    for (const Case& c : cases) {
        Given(Party("一番"), Party("一番"));
        Leave(c.side, c.kind, c.command_slot);
        // 1 mod 6 = 1, so any draw lands on slot 1, which can fight in every row.
        PinRandom({1});  // the draw starts at slot 1
        EXPECT_EQ(RunSwitch(), 0) << c.name;
        EXPECT_EQ(Messages(), std::vector<std::string>{c.message}) << c.name;
        EXPECT_EQ(CommandOfSide(c.side).switch_slot, c.replacement) << c.name;
        EXPECT_EQ(DrawTags(), c.draws) << c.name;
        EXPECT_FALSE(DollOf(c.side).in_play) << c.name;
        EXPECT_TRUE(DollOf(c.side).acted) << c.name;
        EXPECT_EQ(DollOf(c.side).switch_mode, 0) << c.name;
        // Every kind of switch leaves the send-out phase at the head of the queue, starting at its
        // first sub-step.
        EXPECT_EQ(GetPhaseQueue()->phase[0], kPhaseSendOut) << c.name;
        EXPECT_EQ(send_out_phase.sub, 0) << c.name;
    }

    // No switch: only the exchange, and the phase is popped.
    Given(Party("一番"), Party("一番"));
    // With kind 0 nothing leaves: no message, no draw, and the doll stays in play.
    Leave(kPlayer, 0);
    RunSwitch();
    EXPECT_TRUE(Messages().empty());
    EXPECT_TRUE(DollOf(kPlayer).in_play);
    EXPECT_TRUE(DrawTags().empty());
}

// As the rows show, ability 299 clears the party doll's status; ability 300 gives a third of max
// HP, but not on terrain 2 or with ailment 5; the binds are freed in every row.
TEST_F(SwitchPhase, LeavingFreesBindsAndLetsLeavingAbilitiesAct) {
    struct Case {
        const char* name;
        std::uint16_t ability;
        int terrain;
        std::uint8_t ailment;
        int hp_gain_divisor;  // 0: no gain
        bool statuses_cleared;
    } cases[] = {
        {"299 clears", 299, 0, 1, 0, true},
        {"300 heals a third", 300, 0, 1, 3, false},
        {"300 on terrain 2", 300, 2, 0, 0, false},
        {"300 with ailment 5", 300, 0, 5, 0, false},
        {"no ability", 0, 0, 1, 0, false},
    };
    for (const Case& c : cases) {
        Given(Player({Doll().Name("一番").Ability(c.ability).Hp(20).Ailments(c.ailment), Doll()}), Opponent(Doll()));
        SetTerrain(c.terrain);
        DollOf(kPlayer).bind_turns = 3;
        DollOf(kOpponent).bind_turns = 2;
        DollOf(kOpponent).hold_foe = 1;
        Leave(kPlayer, 1, 1);
        RunSwitch();
        // For example, a max HP of 60 with divisor 3 gives a gain of 20, so the expected HP is 40.
        const int gain = c.hp_gain_divisor ? MaxHp(kPlayer) / c.hp_gain_divisor : 0;
        EXPECT_EQ(+PartyOf(kPlayer, 0).hp, 20 + gain) << c.name;
        // status1 must be 0 if the ability cleared it or if no ailment was set at all.
        EXPECT_EQ(PartyOf(kPlayer, 0).status1 == 0, c.statuses_cleared || c.ailment == 0) << c.name;
        // Both the leaving doll's own bind turns and the foe's hold on it are cleared.
        EXPECT_EQ(+DollOf(kPlayer).bind_turns, 0) << c.name;
        EXPECT_EQ(+DollOf(kOpponent).bind_turns, 0) << c.name;
        EXPECT_EQ(DollOf(kOpponent).hold_foe, 0) << c.name;
    }
}

TEST_F(SwitchPhase, APursuitThatKnocksTheLeavingDollOutCancelsTheSwitch) {
    constexpr std::uint16_t kPursuit = 60;
    // Skill 60 gets effect 148 and power 200, so its hit certainly takes the last 1 HP.
    Skill(kPursuit).Effect(148).Power(200);
    Given(Party("一番"), Opponent(Doll().Name("ノラ").Skills({kPursuit})));
    PartyOf(kPlayer, 0).hp = 1;
    Use(kOpponent, kPursuit);
    // The opponent is marked as not yet acted and first in the action order, so its pursuit can
    // run during the switch.
    DollOf(kOpponent).acted = 0;
    DollOf(kOpponent).acts_second = 0;
    action_order[0] = &Side(kOpponent);
    action_order[1] = &Side(kPlayer);
    Leave(kPlayer, 1, 2);
    RunSwitch();
    EXPECT_EQ(Hp(kPlayer), 0);
    // The knocked-out doll's command loses its slot, so the send-out makes no switch.
    EXPECT_EQ(own_command.switch_slot, kNoSwitchSlot);
    EXPECT_TRUE(Saw("一番は 倒れた！"));
    EXPECT_TRUE(DollOf(kOpponent).acted);
    // No replacement draw and no recall: the end of the turn replaces the fainted doll.
    for (const std::string& tag : DrawTags()) EXPECT_NE(tag, "switch draw");
    EXPECT_EQ(GetPhaseQueue()->phase[0], kPhaseSendOut);
}

TEST_F(SwitchPhase, ThePlayersOwnReturnGoesThroughTheDollMenu) {
    Given(Party("一番"), Opponent(Doll()));
    // Kind 2 for the player's own side opens the doll menu instead of drawing a slot.
    Leave(kPlayer, 2);
    scene_id = SceneBattle;
    int frames = 0;
    // The 2000-frame guard stops an endless loop; only the fade and the switch phase may run
    // before the scene changes.
    while (scene_id == SceneBattle && frames < 2000) {
        ++frames;
        const std::uint8_t head = GetPhaseQueue()->phase[0];
        if (head == kPhaseScreenFade) RunScreenFade();
        else if (head == kPhaseSwitchFirst) BattlePhaseSwitch(0);
        else FAIL() << "phase " << int(head) << " ran before the menu opened";
    }
    ASSERT_EQ(scene_id, SceneDollMenu);
    EXPECT_EQ(Messages(), std::vector<std::string>{"一番は プレイヤーの元へ\\n帰っていく！"});
    // The fade back in waits at the head, this phase after it.
    EXPECT_EQ(GetPhaseQueue()->phase[0], kPhaseScreenFade);
    EXPECT_EQ(GetPhaseQueue()->phase[1], kPhaseSwitchFirst);
    EXPECT_EQ(screen_fade_to_clear, 1);
    EXPECT_EQ(doll_menu.kind, kDollMenuSendOut);
    // The menu's party pointers point into the battle's own party slots.
    EXPECT_EQ(menu_party[3], &PartyOf(kPlayer, 3));

    // The menu returns with slot 2; the battle fades in and the rest of the turn is queued again.
    doll_menu_choice = 2;
    scene_id = SceneBattle;
    RunFrames(RunScreenFade);
    RunSwitch();
    EXPECT_EQ(own_command.switch_slot, 2);
    EXPECT_TRUE(DrawTags().empty());
    // The queue again holds the turn from the first send-out on, that is kTurnQueue without its
    // first phase.
    EXPECT_EQ(0, std::memcmp(GetPhaseQueue()->phase, kTurnQueue + 1, sizeof(kTurnQueue) - 1));
}

}  // namespace
