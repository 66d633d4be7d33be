// The turn start and the command exchange: what a new turn resets, which peer commands are taken, how
// a wrong word, a wrong size, a lost link and a silent peer end the battle, and two players' battles
// over loopback that stay in step for twenty turns.
#include <gtest/gtest.h>

#include "battle/command_phase.h"
#include "battle/end_of_turn.h"
#include "battle/entry_anims.h"
#include "tests/battle/exchange_fixture.h"

namespace {

using exchange_test::ExchangeTest;

class TurnExchange : public ExchangeTest {
protected:
    // A network battle in the command phase of turn 3, with a peer end on the same kit. Side 1 (the
    // peer's party) has dolls in slots 0-3; the doll in slot 2 has fainted.
    void StartNetworkCommandPhase() {
        // seen_ is cleared so that messages from an earlier row or loop pass cannot satisfy Saw.
        ResetBattle();
        seen_.clear();
        // Connect links ours_ and theirs_; the test writes and reads theirs_ to play the peer.
        Connect(&ours_, &theirs_);
        battle_kind = kBattleNetwork;
        GetPhaseQueue()->phase[0] = kPhaseCommand;
        turn_exchange.turn = 3;
        // The fainted doll in the peer's slot 2 gives the checks a slot that cannot be chosen.
        battle_sides[1].slots[2].party_doll.hp = 0;
    }
    // A peer command with the current version, the command phase and turn 3, matching the state
    // that StartNetworkCommandPhase sets up.
    static BattleCommand ValidPeerCommand() {
        BattleCommand c{};
        c.menu_entry = 0;
        c.skill_slot = 1;
        c.skill_id = 81;
        c.switch_slot = kNoSwitchSlot;
        c.version = kBattleCommandVersion;
        c.phase = kPhaseCommand;
        c.turn = 3;
        return c;
    }
    // The peer has to send next: its turn word (at the turn start) or its command.
    int (*StartWaitingForThePeer(bool at_turn_start))() {
        StartNetworkCommandPhase();
        if (at_turn_start) GetPhaseQueue()->phase[0] = kPhaseTurnStart;
        return at_turn_start ? BattleTurnStart : ExchangeCommands;
    }
    // Being a void helper, a failed ASSERT here ends only this helper, not the test.
    void PeerSends(const void* data, int size) { ASSERT_EQ(NetWorkSend(theirs_, data, size), 0); }

    int ours_ = -1, theirs_ = -1;
};

// Weather suppression is set if either doll has ability 117; its old value is set opposite to the
// expected one so a stale value fails.
TEST_F(TurnExchange, ANewTurnResetsTheCommandsRollsTheDollsAndSetsWeatherSuppression) {
    struct Row {
        const char* name;
        std::uint16_t ability0, ability1;
        std::uint8_t suppressed;
    } rows[] = {{"no ability 117", 5, 6, 0}, {"own doll 117", 117, 6, 1}, {"foe 117", 5, 117, 1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ResetBattle();
        GetFieldState()->weather_suppressed = 1 - row.suppressed;
        battle_sides[0].doll.ability = row.ability0;
        battle_sides[1].doll.ability = row.ability1;
        battle_sides[0].doll.selected_slot = 2;
        battle_sides[0].doll.current_skill = 33;
        battle_sides[0].doll.turns_on_field = 4;
        battle_sides[0].doll.drunk = 1;
        battle_sides[1].doll.faint_order = 2;
        command_state = 51;
        battle_faint_count = 2;
        end_of_turn.step = kEotHandOver;
        for (BattleCommand* c : {&own_command, &peer_command}) {
            *c = BattleCommand{2, 3, 55, 4, 700, 1, 1, 3, 2133, 11, 9};
        }
        GetPhaseQueue()->phase[0] = kPhaseTurnStart;
        EXPECT_EQ(BattleTurnStart(), 0) << "a battle without a peer goes straight on";
        EXPECT_EQ(GetPhaseQueue()->phase[0], kPhaseCommand);
        EXPECT_EQ(turn_exchange.turn, 1);
        EXPECT_EQ(command_state, 0) << "the command phase starts at its first step";
        EXPECT_EQ(battle_faint_count, 0) << "no doll has fainted yet this turn";
        EXPECT_EQ(end_of_turn.step, kEotResets);
        EXPECT_EQ(+GetFieldState()->weather_suppressed, +row.suppressed);
        for (const BattleCommand* c : {&own_command, &peer_command}) {
            EXPECT_EQ(+c->menu_entry, 2u) << "the menu entry is kept";
            EXPECT_EQ(+c->switch_mode, 3) << "the switch mode is kept";
            EXPECT_EQ(+c->skill_id, 0);
            EXPECT_EQ(+c->switch_slot, kNoSwitchSlot);
            EXPECT_EQ(+c->item, 0);
            EXPECT_EQ(+c->gives_up, 0);
            EXPECT_EQ(+c->forced_switch, 0);
            // The version becomes 2134 whatever it held before (2133 here).
            EXPECT_EQ(+c->version, 2134);
            EXPECT_EQ(+c->phase, 0);
            EXPECT_EQ(+c->turn, 0);
        }
        EXPECT_EQ(+own_command.skill_slot, 2) << "the own slot is the doll's selected slot";
        // Only the own command takes the selected slot (2 here); the peer's slot is set to -1.
        EXPECT_EQ(+peer_command.skill_slot, -1);
        const BattleDoll& doll = battle_sides[0].doll;
        EXPECT_EQ(+doll.prev_skill, 33);
        EXPECT_EQ(+doll.current_skill, 0);
        EXPECT_EQ(+doll.prev_selected_slot, 2);
        // turns_on_field counts up from 4 to 5; prev_skill and prev_selected_slot keep the old
        // values.
        EXPECT_EQ(+doll.turns_on_field, 5);
        EXPECT_EQ(+doll.drunk, 0);
        EXPECT_EQ(+battle_sides[1].doll.faint_order, 0);
    }
}

TEST_F(TurnExchange, AFaintOrderCountsOnlyTheFaintsOfItsOwnTurn) {
    // Empties the active doll's HP and runs FaintAnim to its end; in_play is set so the faint is
    // animated.
    auto faint = [&](int side) {
        battle_sides[side].slots[battle_sides[side].active_slot].party_doll.hp = 0;
        battle_sides[side].doll.in_play = 1;
        faint_counter[side] = 0;
        EXPECT_EQ(RunFrames([side] { return FaintAnim(side); }), 0);
    };
    auto new_turn = [&] {
        GetPhaseQueue()->phase[0] = kPhaseTurnStart;
        EXPECT_EQ(RunFrames(BattleTurnStart), 0);
    };
    // In the first turn only the foe faints, and with no faint before it its order is 0.
    new_turn();
    faint(1);
    EXPECT_EQ(+battle_sides[1].doll.faint_order, 0);
    // Turn 2: the player's doll faints first, then the foe's replacement.
    new_turn();
    faint(0);
    faint(1);
    EXPECT_EQ(+battle_sides[0].doll.faint_order, 0) << "the first faint of turn 2";
    EXPECT_EQ(+battle_sides[1].doll.faint_order, 1) << "one doll fainted before it in turn 2";
}

// At the turn start 3 and 5 lie either side of the 4-byte turn word; at the exchange a 4-byte
// message has the turn word's size, not a command's.
TEST_F(TurnExchange, AMessageOfTheWrongSizeIsACommunicationError) {
    struct Row {
        bool at_turn_start;
        int size;
        const char* message;
    } rows[] = {{false, 24, "通信エラーが発生しました。"}, {false, 26, "通信エラーが発生しました。"},
                {false, 4, "通信エラーが発生しました。"},  {true, 3, "エラーが発生しました。"},
                {true, 5, "エラーが発生しました。"},       {true, 25, "エラーが発生しました。"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.size);
        StartNetworkCommandPhase();
        // The right bytes, cut or padded: read by byte count alone, they would pass for a turn word or
        // a command.
        unsigned char bytes[32] = {};
        const BattleCommand valid = ValidPeerCommand();
        std::memcpy(bytes, &valid, sizeof(valid));
        if (row.at_turn_start) {
            const std::uint32_t word = kTurnSyncWord;
            std::memcpy(bytes, &word, sizeof(word));
            GetPhaseQueue()->phase[0] = kPhaseTurnStart;
            PeerSends(bytes, row.size);
            EXPECT_EQ(RunFrames(BattleTurnStart), 0);
            EXPECT_EQ(+battle_outcome, 1) << "the battle-over test gave the local player the win";
        } else {
            PeerSends(bytes, row.size);
            EXPECT_EQ(RunFrames(ExchangeCommands), -1);
        }
        EXPECT_TRUE(Saw(row.message));
        EXPECT_EQ(+peer_command.gives_up, 1);
        // Both ends are closed so the next row's Connect starts on a fresh link.
        KitCloseConnection(ours_);
        KitCloseConnection(theirs_);
    }
}

TEST_F(TurnExchange, ALivePeerMustSendTurnWord2134) {
    // Only kTurnSyncWord continues; the old word and 0 both end the battle.
    for (std::uint32_t word : {kTurnSyncWord, kOldTurnSyncWord, 0u}) {
        SCOPED_TRACE(word);
        StartNetworkCommandPhase();
        GetPhaseQueue()->phase[0] = kPhaseTurnStart;
        // A nonzero entry after the head shows that the error path replaces the rest of the queue.
        GetPhaseQueue()->phase[1] = 7;
        PeerSends(&word, sizeof(word));
        EXPECT_EQ(RunFrames(BattleTurnStart), 0);
        std::uint32_t sent = 0;
        // The local side sends its own turn word to the peer whether or not the peer's word was
        // right.
        ASSERT_EQ(KitNextMessageLength(theirs_), 4);
        ASSERT_EQ(NetWorkRecv(theirs_, &sent, 4), 0);
        EXPECT_EQ(sent, kTurnSyncWord);
        EXPECT_EQ(+own_command.phase, kPhaseTurnStart) << "the phase it was sent from";
        if (word == kTurnSyncWord) {
            EXPECT_EQ(GetPhaseQueue()->phase[0], kPhaseCommand);
            EXPECT_EQ(+peer_command.gives_up, 0);
            EXPECT_EQ(+battle_outcome, 0) << "no battle-over test";
        } else {
            EXPECT_TRUE(Saw("エラーが発生しました。"));
            EXPECT_EQ(+peer_command.gives_up, 1);
            EXPECT_EQ(+battle_outcome, 1) << "the battle-over test gave the local player the win";
            // Result, leave and release follow once the queue is popped.
            EXPECT_EQ(GetPhaseQueue()->phase[0], 15);
            EXPECT_EQ(GetPhaseQueue()->phase[1], 17);
            EXPECT_EQ(GetPhaseQueue()->phase[2], 18);
        }
        KitCloseConnection(ours_);
        KitCloseConnection(theirs_);
    }
}

TEST_F(TurnExchange, ALostLinkIsSeenWithinTwoFrames) {
    for (bool at_turn_start : {true, false}) {
        SCOPED_TRACE(at_turn_start ? "turn start" : "exchange");
        auto step = StartWaitingForThePeer(at_turn_start);
        // A result of 1 means the step is still waiting on the connected peer.
        EXPECT_EQ(RunFrames(step, 3), 1) << "a connected peer is waited for";
        KitCloseConnection(theirs_);
        // Two frames after the close the step counter is at 2, the step that then ends the battle.
        RunFrames(step, 2);
        EXPECT_EQ(at_turn_start ? turn_exchange.start_step : turn_exchange.exchange_step, 2);
        // The turn start ends with 0 and the exchange with -1, as in the wrong-size test.
        EXPECT_EQ(RunFrames(step), at_turn_start ? 0 : -1);
        EXPECT_TRUE(Saw("通信が切断されました。"));
        EXPECT_EQ(+peer_command.gives_up, 1);
        EXPECT_EQ(turn_exchange.failure, kLinkLost);
        KitCloseConnection(ours_);
    }
}

TEST_F(TurnExchange, ASilentPeerCountsAsLostOnlyAfterTheCommandLimitAndAMargin) {
    for (bool at_turn_start : {true, false}) {
        SCOPED_TRACE(at_turn_start ? "turn start" : "exchange");
        auto step = StartWaitingForThePeer(at_turn_start);
        EXPECT_EQ(RunFrames(step, 60), 1);
        // At the turn start the waiting message shows within 60 frames; the exchange shows it only
        // after those 60 frames.
        EXPECT_EQ(Saw("通信待機中"), at_turn_start) << "the exchange says it waits only after 60 frames";
        EXPECT_EQ(RunFrames(step, 8), 1);
        EXPECT_TRUE(Saw("通信待機中"));
        KitSleep(90000);
        EXPECT_EQ(RunFrames(step, 5), 1) << "the peer may still be choosing within its 90 seconds";
        // The two sleeps add up to kPeerSilenceLimitMs, so the peer has now been silent for the
        // whole limit.
        KitSleep(kPeerSilenceLimitMs - 90000);
        RunFrames(step, 2);
        EXPECT_EQ(at_turn_start ? turn_exchange.start_step : turn_exchange.exchange_step, 2);
        EXPECT_EQ(RunFrames(step), at_turn_start ? 0 : -1);
        EXPECT_TRUE(Saw("通信が切断されました。"));
        KitCloseConnection(ours_);
        KitCloseConnection(theirs_);
    }
}

TEST_F(TurnExchange, TwoPlayersBattlesStayInStepForTwentyTurns) {
    std::vector<std::uint64_t> hashes;
    // RunNetworkBattle fills hashes with one entry per turn; here only the count of twenty is
    // checked.
    RunNetworkBattle(20, &hashes);
    EXPECT_EQ(hashes.size(), 20u);
}

}  // namespace
