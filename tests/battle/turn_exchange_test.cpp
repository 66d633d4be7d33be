// The turn start and the command exchange: what a new turn resets, which peer commands are taken, how
// a wrong word, a wrong size, a lost link and a silent peer end the battle, and two players' battles
// over loopback that stay in step for twenty turns.
#include <gtest/gtest.h>

#include "tests/battle/exchange_fixture.h"

namespace {

using exchange_test::ExchangeTest;

class TurnExchange : public ExchangeTest {
protected:
    // A network battle in the command phase of turn 3, with a peer end on the same kit. Side 1 (the
    // peer's party) has dolls in slots 0-3; the doll in slot 2 has fainted.
    void StartNetworkCommandPhase() {
        ResetBattle();
        seen_.clear();
        Connect(&ours_, &theirs_);
        battle_kind = kBattleKindNetwork;
        GetPhaseQueue()->phase[0] = kPhaseCommand;
        turn_exchange.turn = 3;
        battle_sides[1].slots[2].party_doll.hp = 0;
    }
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
    void PeerSends(const void* data, int size) { ASSERT_EQ(NetWorkSend(theirs_, data, size), 0); }

    int ours_ = -1, theirs_ = -1;
};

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
        for (BattleCommand* c : {&own_command, &peer_command}) {
            *c = BattleCommand{2, 3, 55, 4, 700, 1, 1, 3, 2133, 11, 9};
        }
        GetPhaseQueue()->phase[0] = kPhaseTurnStart;
        EXPECT_EQ(BattleTurnStart(), 0) << "a battle without a peer goes straight on";
        EXPECT_EQ(GetPhaseQueue()->phase[0], kPhaseCommand);
        EXPECT_EQ(turn_exchange.turn, 1);
        EXPECT_EQ(pending_exchange_parts.turn_step_resets, 1);
        EXPECT_EQ(+GetFieldState()->weather_suppressed, +row.suppressed);
        for (const BattleCommand* c : {&own_command, &peer_command}) {
            EXPECT_EQ(+c->menu_entry, 2u) << "the menu entry is kept";
            EXPECT_EQ(+c->switch_mode, 3) << "the switch mode is kept";
            EXPECT_EQ(+c->skill_id, 0);
            EXPECT_EQ(+c->switch_slot, kNoSwitchSlot);
            EXPECT_EQ(+c->item, 0);
            EXPECT_EQ(+c->gives_up, 0);
            EXPECT_EQ(+c->forced_switch, 0);
            EXPECT_EQ(+c->version, 2134);
            EXPECT_EQ(+c->phase, 0);
            EXPECT_EQ(+c->turn, 0);
        }
        EXPECT_EQ(+own_command.skill_slot, 2) << "the own slot is the doll's selected slot";
        EXPECT_EQ(+peer_command.skill_slot, -1);
        const BattleDoll& doll = battle_sides[0].doll;
        EXPECT_EQ(+doll.prev_skill, 33);
        EXPECT_EQ(+doll.current_skill, 0);
        EXPECT_EQ(+doll.prev_selected_slot, 2);
        EXPECT_EQ(+doll.turns_on_field, 5);
        EXPECT_EQ(+doll.drunk, 0);
        EXPECT_EQ(+battle_sides[1].doll.faint_order, 0);
    }
}

TEST_F(TurnExchange, APeerCommandIsTakenOnlyWhenItsPhaseVersionTurnAndEveryFieldHold) {
    struct Row {
        const char* name;
        void (*change)(BattleCommand*);
        bool taken;
    } rows[] = {
        {"valid skill", [](BattleCommand*) {}, true},
        {"no usable skill", [](BattleCommand* c) { c->skill_slot = -1; c->skill_id = 27; }, true},
        {"switch to a live doll", [](BattleCommand* c) { c->menu_entry = 1; c->switch_slot = 3; c->switch_mode = 1; }, true},
        {"item 1023", [](BattleCommand* c) { c->menu_entry = 2; c->item = 1023; }, true},
        {"surrender", [](BattleCommand* c) { c->menu_entry = 3; c->gives_up = 1; }, true},
        {"sent from the switch phase", [](BattleCommand* c) { c->phase = 10; }, false},
        {"turn ahead by one", [](BattleCommand* c) { c->turn = 4; }, false},
        {"turn behind by one", [](BattleCommand* c) { c->turn = 2; }, false},
        {"version 2133", [](BattleCommand* c) { c->version = 2133; }, false},
        {"skill slot 4", [](BattleCommand* c) { c->skill_slot = 4; }, false},
        {"skill slot -2", [](BattleCommand* c) { c->skill_slot = -2; }, false},
        {"skill id 1024", [](BattleCommand* c) { c->skill_id = 1024; }, false},
        {"switch slot 6", [](BattleCommand* c) { c->switch_slot = 6; }, false},
        {"switch to the fainted doll", [](BattleCommand* c) { c->switch_slot = 2; }, false},
        {"switch to an empty slot", [](BattleCommand* c) { c->switch_slot = 5; }, false},
        {"item 1024", [](BattleCommand* c) { c->item = 1024; }, false},
        {"menu entry 4", [](BattleCommand* c) { c->menu_entry = 4; }, false},
        {"switch mode 4", [](BattleCommand* c) { c->switch_mode = 4; }, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        StartNetworkCommandPhase();
        BattleCommand sent = ValidPeerCommand();
        row.change(&sent);
        PeerSends(&sent, sizeof(sent));
        const int result = RunFrames(ExchangeCommands);
        if (row.taken) {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(exchange_test::Bytes(&peer_command, 25), exchange_test::Bytes(&sent, 25));
            EXPECT_EQ(+battle_sides[1].doll.current_skill, +sent.skill_id);
            EXPECT_EQ(+battle_sides[1].doll.selected_slot, +sent.skill_slot);
            EXPECT_EQ(+battle_sides[1].doll.switch_mode, +sent.switch_mode);
        } else {
            EXPECT_EQ(result, -1);
            EXPECT_TRUE(Saw("通信エラーが発生しました。"));
            EXPECT_EQ(+peer_command.gives_up, 1) << "the local player wins";
            EXPECT_EQ(+peer_command.switch_slot, kNoSwitchSlot) << "nothing of the refused command is kept";
            EXPECT_EQ(+peer_command.skill_slot, -1);
            EXPECT_EQ(+peer_command.item, 0);
            EXPECT_EQ(turn_exchange.exchange_step, kExchangeSend);
        }
        // Our own command went out in one message of 25 bytes, stamped with phase and turn.
        EXPECT_EQ(KitNextMessageLength(theirs_), 25);
        BattleCommand ours{};
        ASSERT_EQ(NetWorkRecv(theirs_, &ours, sizeof(ours)), 0);
        EXPECT_EQ(+ours.phase, kPhaseCommand);
        EXPECT_EQ(+ours.turn, 3);
        KitCloseConnection(ours_);
        KitCloseConnection(theirs_);
    }
}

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
            EXPECT_EQ(pending_exchange_parts.end_tests, 1);
        } else {
            PeerSends(bytes, row.size);
            EXPECT_EQ(RunFrames(ExchangeCommands), -1);
        }
        EXPECT_TRUE(Saw(row.message));
        EXPECT_EQ(+peer_command.gives_up, 1);
        KitCloseConnection(ours_);
        KitCloseConnection(theirs_);
    }
}

TEST_F(TurnExchange, ALivePeerMustSendTurnWord2134) {
    for (std::uint32_t word : {kTurnSyncWord, kOldTurnSyncWord, 0u}) {
        SCOPED_TRACE(word);
        StartNetworkCommandPhase();
        GetPhaseQueue()->phase[0] = kPhaseTurnStart;
        GetPhaseQueue()->phase[1] = 7;
        PeerSends(&word, sizeof(word));
        EXPECT_EQ(RunFrames(BattleTurnStart), 0);
        std::uint32_t sent = 0;
        ASSERT_EQ(KitNextMessageLength(theirs_), 4);
        ASSERT_EQ(NetWorkRecv(theirs_, &sent, 4), 0);
        EXPECT_EQ(sent, kTurnSyncWord);
        EXPECT_EQ(+own_command.phase, kPhaseTurnStart) << "the phase it was sent from";
        if (word == kTurnSyncWord) {
            EXPECT_EQ(GetPhaseQueue()->phase[0], kPhaseCommand);
            EXPECT_EQ(+peer_command.gives_up, 0);
            EXPECT_EQ(pending_exchange_parts.end_tests, 0);
        } else {
            EXPECT_TRUE(Saw("エラーが発生しました。"));
            EXPECT_EQ(+peer_command.gives_up, 1);
            EXPECT_EQ(pending_exchange_parts.end_tests, 1);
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
        EXPECT_EQ(RunFrames(step, 3), 1) << "a connected peer is waited for";
        KitCloseConnection(theirs_);
        RunFrames(step, 2);
        EXPECT_EQ(at_turn_start ? turn_exchange.start_step : turn_exchange.exchange_step, 2);
        EXPECT_EQ(RunFrames(step), at_turn_start ? 0 : -1);
        EXPECT_TRUE(Saw("通信が切断されました。"));
        EXPECT_EQ(+peer_command.gives_up, 1);
        KitCloseConnection(ours_);
    }
}

TEST_F(TurnExchange, ASilentPeerCountsAsLostOnlyAfterTheCommandLimitAndAMargin) {
    for (bool at_turn_start : {true, false}) {
        SCOPED_TRACE(at_turn_start ? "turn start" : "exchange");
        auto step = StartWaitingForThePeer(at_turn_start);
        EXPECT_EQ(RunFrames(step, 60), 1);
        EXPECT_EQ(Saw("通信待機中"), at_turn_start) << "the exchange says it waits only after 60 frames";
        EXPECT_EQ(RunFrames(step, 8), 1);
        EXPECT_TRUE(Saw("通信待機中"));
        KitSleep(90000);
        EXPECT_EQ(RunFrames(step, 5), 1) << "the peer may still be choosing within its 90 seconds";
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
    RunNetworkBattle(20, &hashes);
    EXPECT_EQ(hashes.size(), 20u);
}

}  // namespace
