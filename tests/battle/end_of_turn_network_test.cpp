// The end-of-turn replacement in a network battle: the player's choice from the doll menu goes to the
// peer in exactly one 25-byte command, and the peer's command is taken before the send-out is queued.
#include <gtest/gtest.h>

#include "app/scenes.h"
#include "battle/battle_frame.h"
#include "battle/command_rules.h"
#include "battle/end_of_turn.h"
#include "menus/doll_menu.h"
#include "tests/battle/exchange_fixture.h"

namespace {

using exchange_test::ExchangeTest;

// The player's active doll has fainted at the end of turn 2 of a network battle; the peer's own
// command is sent ahead of time.
TEST_F(ExchangeTest, AReplacementAtTheEndOfTurnSendsOneCommand) {
    int ours = -1, theirs = -1;
    Connect(&ours, &theirs);
    battle_kind = kBattleNetwork;
    turn_exchange.turn = 2;
    speed_order[0] = &battle_sides[0];
    speed_order[1] = &battle_sides[1];
    GetPhaseQueue()->phase[0] = kPhaseEndOfTurn;
    GetPhaseQueue()->phase[1] = kPhaseTurnStart;
    ResetEndOfTurn();
    // The player's active doll fainted this turn.
    battle_sides[0].slots[0].party_doll.hp = 0;
    battle_sides[0].doll.in_play = 0;
    battle_sides[0].doll.out = 1;
    battle_sides[1].doll.in_play = 1;

    // The peer's command carries no skill and no switch and is stamped with the same phase and
    // turn, so the phase can match it with its own choice as soon as the menu answers.
    BattleCommand peer{};
    peer.skill_slot = -1;
    peer.switch_slot = kNoSwitchSlot;
    peer.version = kBattleCommandVersion;
    peer.phase = kPhaseEndOfTurn;
    peer.turn = 2;
    ASSERT_EQ(NetWorkSend(theirs, &peer, sizeof(peer)), 0);

    scene_id = SceneBattle;
    int menus = 0;
    // The doll menu is answered with slot 2 and the scene set back to battle. Fades are run, and
    // any other head phase must be the end of turn. The 3000-frame cap ends a run that never
    // queues the send-out.
    for (int frame = 0; frame < 3000 && GetPhaseQueue()->phase[0] != kPhaseSendOut; ++frame) {
        if (scene_id == SceneDollMenu) {
            ++menus;
            doll_menu_choice = 2;
            scene_id = SceneBattle;
        } else if (GetPhaseQueue()->phase[0] == kPhaseScreenFade) {
            RunScreenFade();
        } else {
            ASSERT_EQ(GetPhaseQueue()->phase[0], kPhaseEndOfTurn);
            BattlePhaseEndOfTurn();
        }
        // Stepping the kit each frame is what moves messages across the connection.
        KitTestStepFrame();
    }
    EXPECT_EQ(menus, 1);
    ASSERT_EQ(GetPhaseQueue()->phase[0], kPhaseSendOut);
    // The end of turn waits behind the send-out, on its hand-over step.
    EXPECT_EQ(GetPhaseQueue()->phase[1], kPhaseEndOfTurn);
    EXPECT_EQ(end_of_turn.step, kEotHandOver);

    // 25 bytes is exactly one command. After it is read, nothing is left, so the menu's choice
    // went out only once.
    ASSERT_EQ(KitNextMessageLength(theirs), 25);
    BattleCommand sent{};
    ASSERT_EQ(NetWorkRecv(theirs, &sent, sizeof(sent)), 0);
    EXPECT_EQ(+sent.switch_slot, 2);
    EXPECT_EQ(+sent.phase, kPhaseEndOfTurn);
    EXPECT_EQ(+sent.turn, 2);
    EXPECT_EQ(KitNextMessageLength(theirs), 0) << "one command only";
    KitCloseConnection(ours);
    KitCloseConnection(theirs);
}

}  // namespace
