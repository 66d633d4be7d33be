// Forced switches and escapes: who leaves, what the side's command and the phase queue say afterwards,
// and the flight from a wild battle through the escape phase.
#include "skill_rules/forced_switch_rules.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "battle/battle_command.h"
#include "battle/battle_end.h"
#include "battle/battle_frame.h"
#include "battle/battle_setup.h"
#include "rule_driver.h"

namespace {

// The opponent's doll as the rule messages name it; the blown-away and drop messages are built by
// appending to it.
const std::string kFoe = "相手の ドール";
const std::string kFailed = "しかし スキルは 失敗した。";
// What Queue returns when a rule touched none of entries 1-9: all nine still hold the 99 that
// Ready fills in.
const std::vector<int> kUntouched(9, 99);
// Entries 1-9 after a switch is set up; the ninth still holds the fill value, so a switch writes
// eight entries.
const std::vector<int> kSwitchQueue = {10, 4, 11, 4, 12, 13, 14, 5, 99};
// Entries 1-9 after a flight: the same eight switch entries moved one place later behind a leading
// 7, with nothing written past entry 9, as TailKept checks.
const std::vector<int> kFleeQueue = {7, 10, 4, 11, 4, 12, 13, 14, 5};

// Prepares the state for one rule run and reads back what the rules change: entries of the phase
// queue, each side's command, its doll's switch mode and the escape state.
class ForcedSwitch : public SkillRuleTest {
  protected:
    // Queue entries 1-9 and 10-16 marked, both commands cleared, the escape phase mid-way.
    void Ready(std::uint8_t kind) {
        battle_kind = kind;
        // Every byte of the phase queue becomes 99, so any entry a rule does not write reads 99 in
        // Queue and TailKept.
        std::memset(GetPhaseQueue()->phase, 99, sizeof(PhaseQueue));
        // Both commands start at zero, so ExpectLeaving with all zeros shows that a side was left
        // alone.
        std::memset(&own_command, 0, sizeof(own_command));
        std::memset(&peer_command, 0, sizeof(peer_command));
        // 6 and 0 are the untouched escape state; ExpectCertainEscape expects them back unless a
        // flight began, which leaves 0 and 1.
        escape_state = 6;
        escape_certain = 0;
    }
    static std::vector<int> Queue() {
        std::vector<int> q;
        // Entry 0 is left out; only entries 1-9 are compared with the expected queues.
        for (int k = 1; k <= 9; ++k) q.push_back(GetPhaseQueue()->phase[k]);
        return q;
    }
    // Queue positions 10-16 are never rewritten.
    static bool TailKept() {
        for (int k = 10; k <= 16; ++k)
            if (GetPhaseQueue()->phase[k] != 99) return false;
        return true;
    }
    struct Leaving {
        // switch_slot and the two flags come from the leaving side's command, mode from that
        // side's active doll.
        int switch_slot, forced, gives_up, mode;
    };
    Leaving LeavingOf(int side) {
        // Side 0 reads the player's own command, any other side the peer's.
        const BattleCommand& c = side == 0 ? own_command : peer_command;
        return {c.switch_slot, c.forced_switch, c.gives_up, DollOf(side).switch_mode};
    }
    void ExpectLeaving(int side, Leaving want, const char* name) {
        const Leaving got = LeavingOf(side);
        EXPECT_EQ(got.switch_slot, want.switch_slot) << name;
        EXPECT_EQ(got.forced, want.forced) << name;
        EXPECT_EQ(got.gives_up, want.gives_up) << name;
        EXPECT_EQ(got.mode, want.mode) << name;
    }
    void ExpectCertainEscape(bool started, const char* name) {
        EXPECT_EQ(escape_state, started ? 0 : 6) << name;
        EXPECT_EQ(+escape_certain, started ? 1 : 0) << name;
    }
};

TEST_F(ForcedSwitch, BlowingTheTargetAway) {
    {
        SCOPED_TRACE("handler, a live benched doll: the target's side switches");
        Given(Player(Doll()), Opponent({Doll(), Doll()}));
        Ready(kBattleHandler);
        // With a live bench, 57 only marks the opponent's command and doll (slot 255, forced 1,
        // mode 3); it says nothing and draws nothing.
        const RuleRun run = RunRule(57, kPlayer, 0);
        EXPECT_EQ(run.check, 1);
        EXPECT_TRUE(run.messages.empty());
        EXPECT_EQ(run.draws, 0);
        ExpectLeaving(kOpponent, {255, 1, 0, 3}, "57");
        ExpectLeaving(kPlayer, {0, 0, 0, 0}, "57 user");
        EXPECT_EQ(Queue(), kSwitchQueue);
        EXPECT_TRUE(TailKept());
        ExpectCertainEscape(false, "57");
    }
    {
        SCOPED_TRACE("handler, the last doll: fails");
        // The benched doll has no HP, so there is no replacement: the rule fails with the failure
        // message and the queue stays as filled.
        Given(Player(Doll()), Opponent({Doll(), Doll().Hp(0)}));
        Ready(kBattleHandler);
        const RuleRun run = RunRule(57, kPlayer, 0);
        EXPECT_EQ(run.check, 0);
        EXPECT_EQ(run.messages, std::vector<std::string>{kFailed});
        ExpectLeaving(kOpponent, {0, 0, 0, 0}, "last doll");
        EXPECT_EQ(Queue(), kUntouched);
    }
    {
        SCOPED_TRACE("wild: the target's message, then it flees");
        Given(Player(Doll()), Opponent(Doll()));
        Ready(kBattleWild);
        const RuleRun run = RunRule(57, kPlayer, 0);
        EXPECT_EQ(run.check, 1);
        EXPECT_EQ(run.messages, std::vector<std::string>{kFoe + "は 吹き飛ばされた！"});
        EXPECT_EQ(run.draws, 0);
        // In the wild the same rule also sets gives_up, starts the certain escape and writes the
        // flight form of the queue.
        ExpectLeaving(kOpponent, {255, 1, 1, 3}, "wild");
        EXPECT_EQ(Queue(), kFleeQueue);
        EXPECT_TRUE(TailKept());
        ExpectCertainEscape(true, "wild");
    }
    {
        SCOPED_TRACE("the fountain roots the target");
        Given(Player(Doll()), Opponent({Doll(), Doll()}));
        Ready(kBattleWild);
        // A rooted target makes the check fail even though a benched doll is there.
        DollOf(kOpponent).rooted = 1;
        const RuleRun run = RunRule(57, kPlayer, 0);
        EXPECT_EQ(run.check, 0);
        EXPECT_EQ(Queue(), kUntouched);
    }
}

TEST_F(ForcedSwitch, BlownAwayAfterTheHitOnlyWhenNothingHoldsIt) {
    // Only the plain case and the barrier passed over by the user's ability 287 lead to a switch;
    // every other case keeps the target in place.
    const struct {
        const char* name;
        int hp;  // -1 full
        std::uint16_t target_ability, user_ability;
        std::uint8_t mode, barrier, rooted, kind;
        bool leaves;
    } cases[] = {
        {"plain", -1, 0, 0, 0, 0, 0, kBattleHandler, true},
        {"the hit knocked it out", 0, 0, 0, 0, 0, 0, kBattleHandler, false},
        {"ability 301", -1, 301, 0, 0, 0, 0, kBattleHandler, false},
        {"already leaving by its own skill", -1, 0, 0, 2, 0, 0, kBattleHandler, false},
        {"barrier option", -1, 0, 0, 0, 1, 0, kBattleHandler, false},
        {"barrier option passed by 287", -1, 0, 287, 0, 1, 0, kBattleHandler, true},
        {"rooted", -1, 0, 0, 0, 0, 1, kBattleHandler, false},
    };
    for (const auto& c : cases) {
        Given(Player(Doll().Ability(c.user_ability)),
              Opponent({Doll().Hp(c.hp).Ability(c.target_ability), Doll()}));
        Ready(c.kind);
        // These marks go on after Ready, so the rule sees them on a cleared command.
        DollOf(kOpponent).switch_mode = c.mode;
        DollOf(kOpponent).barrier_option = c.barrier;
        DollOf(kOpponent).rooted = c.rooted;
        // Only the executing step of 58 runs, so no check result is compared; no case may add a
        // message.
        const RuleRun run = RunExecuteOnly(58, kPlayer, 0, 1);
        EXPECT_TRUE(run.messages.empty()) << c.name;
        EXPECT_EQ(Queue(), c.leaves ? kSwitchQueue : kUntouched) << c.name;
        // A doll that stays keeps its mode, so the case already leaving by its own skill still
        // reads 2 and is not turned into 3.
        EXPECT_EQ(+DollOf(kOpponent).switch_mode, c.leaves ? 3 : c.mode) << c.name;
        EXPECT_EQ(+peer_command.forced_switch, c.leaves ? 1 : 0) << c.name;
    }
    {
        SCOPED_TRACE("a handler's last doll stays");
        // With no benched doll at all, 58 leaves both the queue and the mode as they were.
        Given(Player(Doll()), Opponent(Doll()));
        Ready(kBattleHandler);
        const RuleRun run = RunExecuteOnly(58, kPlayer, 0, 1);
        EXPECT_EQ(Queue(), kUntouched);
        EXPECT_EQ(+DollOf(kOpponent).switch_mode, 0);
    }
}

TEST_F(ForcedSwitch, TheUserLeavesAfterItsHit) {
    {
        SCOPED_TRACE("wild, the target in play: the user flees with its message");
        Given(Player({Doll(), Doll()}), Opponent(Doll()));
        Ready(kBattleWild);
        // Rule 60 makes the user leave: in the wild, with the target still standing, it flees with
        // gives_up 1 and mode 2, and the escape starts.
        const RuleRun run = RunRule(60, kPlayer, 0);
        EXPECT_EQ(run.messages, std::vector<std::string>{"ドールは 逃げ出した！"});
        ExpectLeaving(kPlayer, {255, 0, 1, 2}, "flee");
        EXPECT_EQ(Queue(), kFleeQueue);
        ExpectCertainEscape(true, "flee");
    }
    {
        SCOPED_TRACE("wild, the hit knocked the target out: the user switches");
        Given(Player({Doll(), Doll()}), Opponent(Doll()));
        Ready(kBattleWild);
        // Zero party HP stands for the hit having knocked the target out; the user then switches
        // silently instead of fleeing.
        GetBattleDollParty(DollOf(kOpponent))->hp = 0;
        const RuleRun run = RunExecuteOnly(60, kPlayer, 0, 1);
        EXPECT_TRUE(run.messages.empty());
        ExpectLeaving(kPlayer, {255, 0, 0, 2}, "switch");
        EXPECT_EQ(Queue(), kSwitchQueue);
        ExpectCertainEscape(false, "switch");
    }
    {
        SCOPED_TRACE("handler, no replacement: the user stays");
        Given(Player(Doll()), Opponent(Doll()));
        Ready(kBattleHandler);
        // The player has no bench in this handler battle, so nothing changes and nothing is said.
        const RuleRun run = RunRule(60, kPlayer, 0);
        EXPECT_TRUE(run.messages.empty());
        EXPECT_EQ(Queue(), kUntouched);
    }
}

TEST_F(ForcedSwitch, HandOverKeepsTheStagesEvenInTheWild) {
    {
        SCOPED_TRACE("no replacement fails");
        Given(Player(Doll()), Opponent(Doll()));
        Ready(kBattleWild);
        const RuleRun run = RunRule(61, kPlayer, 0);
        EXPECT_EQ(run.check, 0);
        EXPECT_EQ(run.messages, std::vector<std::string>{kFailed});
        // A failed 61 must not leave keep_on_load set.
        EXPECT_EQ(+DollOf(kPlayer).keep_on_load, 0);
    }
    // The player's active doll holds stage 2 in stat 1, so the carry-over can be seen after the
    // load.
    Given(Player({Doll().Stage(1, 2), Doll()}), Opponent(Doll()));
    Ready(kBattleWild);
    // Even in a wild battle 61 switches instead of fleeing, and it marks keep_on_load 1.
    const RuleRun run = RunRule(61, kPlayer, 0);
    EXPECT_EQ(run.check, 1);
    EXPECT_TRUE(run.messages.empty());
    EXPECT_EQ(+DollOf(kPlayer).keep_on_load, 1);
    ExpectLeaving(kPlayer, {255, 0, 0, 2}, "61");
    EXPECT_EQ(Queue(), kSwitchQueue);
    ExpectCertainEscape(false, "61");
    // The send-in of the next doll keeps the stage.
    Side(kPlayer).active_slot = 1;
    // Loading slot 1 into the active doll with keep_on_load set keeps the old stage: stat 1 reads
    // 2 on the new doll.
    LoadBattleDollFromSlot(kPlayer, &PartyOf(kPlayer, 1), &DollOf(kPlayer));
    EXPECT_EQ(GetStatStage(1, DollOf(kPlayer)), 2);
}

TEST_F(ForcedSwitch, DropsThenTheUserLeaves) {
    {
        SCOPED_TRACE("drops refused at -6, the user still switches");
        // Both stats already sit at -6, so each drop is refused with its own message, and the
        // switch still follows.
        Given(Player({Doll(), Doll()}), Opponent(Doll().Stage(1, -6).Stage(3, -6)));
        Ready(kBattleHandler);
        const RuleRun run = RunRule(86, kPlayer, 0);
        EXPECT_EQ(run.check, 1);
        EXPECT_EQ(run.messages, (std::vector<std::string>{kFoe + "の 集弾は\\nもう 下がらない！",
                                                          kFoe + "の 散弾は\\nもう 下がらない！"}));
        ExpectLeaving(kPlayer, {255, 0, 0, 2}, "refused");
        EXPECT_EQ(Queue(), kSwitchQueue);
    }
    {
        SCOPED_TRACE("the target is already leaving: the drops, the user stays");
        Given(Player({Doll(), Doll()}), Opponent(Doll()));
        Ready(kBattleHandler);
        // The target already marked as leaving with mode 3: the drops still land, 0 to -1, but the
        // user does not switch.
        DollOf(kOpponent).switch_mode = 3;
        RunRule(86, kPlayer, 0);
        EXPECT_EQ(GetStatStage(1, DollOf(kOpponent)), -1);
        EXPECT_EQ(GetStatStage(3, DollOf(kOpponent)), -1);
        EXPECT_EQ(+DollOf(kPlayer).switch_mode, 0);
        EXPECT_EQ(Queue(), kUntouched);
    }
    {
        SCOPED_TRACE("wild, even with a replacement: the drops, then the flight");
        Given(Player({Doll(), Doll()}), Opponent(Doll()));
        Ready(kBattleWild);
        const RuleRun run = RunRule(86, kPlayer, 0);
        EXPECT_EQ(GetStatStage(1, DollOf(kOpponent)), -1);
        EXPECT_EQ(GetStatStage(3, DollOf(kOpponent)), -1);
        // The flight message follows the drop messages, so only the last message is compared.
        ASSERT_FALSE(run.messages.empty());
        EXPECT_EQ(run.messages.back(), "ドールは 逃げ出した！");
        ExpectLeaving(kPlayer, {255, 0, 1, 2}, "wild");
        EXPECT_EQ(Queue(), kFleeQueue);
        ExpectCertainEscape(true, "wild");
    }
    {
        SCOPED_TRACE("the veil fails the check");
        Given(Player({Doll(), Doll()}), Opponent(Doll()));
        Ready(kBattleHandler);
        // Two veil turns on the target make the check fail before anything is queued.
        DollOf(kOpponent).veil_turns = 2;
        EXPECT_EQ(RunRule(86, kPlayer, 0).check, 0);
        EXPECT_EQ(Queue(), kUntouched);
    }
}

// Every row of the table, the user on each side in turn, both sides with a live benched doll: in a
// handler battle the row's leaving side is made to switch with the row's switch kind and nothing is said
// by the rule; in a wild battle the leaving side flees after the row's message (61 switches there too).
TEST_F(ForcedSwitch, EveryRowOfTheTable) {
    enum Who { kUser, kTarget };
    const struct {
        std::uint16_t id;
        Who leaves;
        int kind;
        int forced;  // the forced-switch flag of the leaving side's command
        bool wild_flight;
        const char* wild_said;  // after the leaving doll's name
        bool hand_over;
        bool drops;  // the target's 集弾 and 散弾 fall first
    } rows[] = {
        {57, kTarget, 3, 1, true, "は 吹き飛ばされた！", false, false},
        {58, kTarget, 3, 1, true, "は 吹き飛ばされた！", false, false},
        {60, kUser, 2, 0, true, "は 逃げ出した！", false, false},
        {61, kUser, 2, 0, false, nullptr, true, false},
        {86, kUser, 2, 0, true, "は 逃げ出した！", false, true},
    };
    // user starts at 0 and flips before each row, so the rule's user alternates: side 1 for 57, 0
    // for 58, 1 for 60, 0 for 61, 1 for 86.
    int user = 0;
    for (const auto& row : rows) {
        user = 1 - user;
        const int target = 1 - user;
        // 57 and 58 send the target away, the other rows the user.
        const int leaving = row.leaves == kUser ? user : target;
        for (const bool wild : {false, true}) {
            SCOPED_TRACE(std::to_string(row.id) + (wild ? " wild" : " handler"));
            Given(Player({Doll(), Doll()}), Opponent({Doll(), Doll()}));
            Ready(wild ? kBattleWild : kBattleHandler);
            const RuleRun run = RunRule(row.id, user, 0);
            EXPECT_EQ(run.check, 1);
            // 61 has no wild flight, so in the wild it still expects the switch queue and no
            // leaving message.
            const bool flees = wild && row.wild_flight;
            std::vector<std::string> said;
            if (row.drops) {
                // The drop messages name the target, in wild rows too where the user then flees.
                said.push_back(Named(target) + "の 集弾が\\n下がった！");
                said.push_back(Named(target) + "の 散弾が\\n下がった！");
            }
            if (flees) said.push_back(Named(leaving) + row.wild_said);
            EXPECT_EQ(run.messages, said);
            // Slot 255 is expected for every row; forced comes from the row, gives_up only with a
            // flight.
            ExpectLeaving(leaving, {255, row.forced, flees ? 1 : 0, row.kind}, "leaving");
            ExpectLeaving(1 - leaving, {0, 0, 0, 0}, "staying");
            EXPECT_EQ(Queue(), flees ? kFleeQueue : kSwitchQueue);
            EXPECT_TRUE(TailKept());
            ExpectCertainEscape(flees, "escape");
            // keep_on_load is read on the user's doll, and only the hand-over row, 61, sets it.
            EXPECT_EQ(+DollOf(user).keep_on_load, row.hand_over ? 1 : 0);
            EXPECT_EQ(run.draws, 0);
        }
    }
}

}  // namespace
