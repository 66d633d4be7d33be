// Two copies of the game play one network battle over loopback: this test is the host, and it starts a
// second copy of its own executable as the client, which runs the same test body in the client's role.
// Each copy is the real main loop, headless on the virtual clock, with keys chosen from the state of the
// scene it is in. Frames are paced against the wall clock only while a copy waits for the other, so that
// the frame limits of those waits mean the same on both sides.
#include <fstream>
#include <sstream>
#include <string>

#include "tests/scenario/two_games.h"

namespace scenario {
namespace {

TEST_F(TwoGames, ANetworkBattleRunsToItsEndOnBothSidesAndItsReplayPlaysBackTheSame) {
    // Each copy's second command is a switch through the time-limited doll menu, by keys.
    switch_turn_ = 2;
    if (PlayTheClientIfAsked()) return;

    IntoTheNetworkScene(kHostLevel, 0);
    ASSERT_EQ(net_scene.menu_cursor, 0) << "the menu opens on hosting";
    ASSERT_TRUE(Step(kConfirm));
    ASSERT_EQ(net_scene.sub_state, kNetHandshake);
    const int port = KitTestListenPort();
    ASSERT_GT(port, 0);
    const std::string report = (root_ / "client_outcome.txt").string();
    Client client;
    client.pid = StartTheClient(port, report);
    ASSERT_GT(client.pid, 0);

    const bool selecting =
        StepUntil([] { return scene_id == SceneNetBattle && net_scene.sub_state == kNetSelection; }, [] { return 0; },
                  20000);
    ASSERT_TRUE(selecting) << "the client connected and the handshake ended";
    Shot("net_two_games_selection");
    ASSERT_TRUE(SelectThreeAndFight(4000));
    EXPECT_EQ(int{player_state.net_battles}, 1) << "the battle counts in the record from its start";
    for (int k = 0; k < kOffered; ++k)
        EXPECT_EQ(StoredDollSpecies(battle_sides[1].slots[k].party_doll.stored), 4 + k)
            << "the client fields its team from box 29, slot " << k;
    Outcome live;
    const bool ended = FightToTheEnd(&live, 20000);
    ASSERT_TRUE(ended);
    live.switched_turn = switched_in_turn_;
    const int client_status = client.Wait(120);
    ASSERT_EQ(client_status, 0) << "the client's copy played to its end too";
    ASSERT_TRUE(RunUntil(InNetMenu, 300)) << "back in the network scene's menu";
    live.battles = player_state.net_battles;
    live.wins = player_state.net_wins;

    // Both copies saw the same battle, each from its own side.
    std::ifstream in(report);
    std::stringstream text;
    text << in.rdbuf();
    Outcome other;
    ASSERT_TRUE(FromText(text.str(), &other)) << text.str();
    EXPECT_EQ(live.own_hp, other.other_hp);
    EXPECT_EQ(live.other_hp, other.own_hp);
    EXPECT_EQ(live.battles, 1);
    EXPECT_EQ(other.battles, 1);
    EXPECT_EQ(live.switched_turn, 2) << "the host switched by the doll menu";
    EXPECT_EQ(other.switched_turn, 2) << "the client switched by the doll menu";
    ASSERT_NE(AnyLeft(live.own_hp), AnyLeft(live.other_hp)) << "one side has a doll left: " << ToText(live);
    EXPECT_EQ(live.wins, AnyLeft(live.own_hp) ? 1 : 0);
    EXPECT_EQ(other.wins, AnyLeft(other.own_hp) ? 1 : 0);

    // The host's replay is listed and plays back to the same end.
    Step(kKeyUp);  // from the first item to the return button
    Step(kKeyUp);  // and on to the last item
    ASSERT_EQ(net_scene.menu_cursor, 4);
    ASSERT_TRUE(Step(kConfirm));
    ASSERT_EQ(net_scene.menu_mode, kNetModeReplays);
    ASSERT_EQ(replay_list.replay_count, 1);
    ASSERT_TRUE(Step(kConfirm));
    ASSERT_TRUE(StepUntil([] { return scene_id == SceneBattle; }, [] { return 0; }, 60));
    EXPECT_EQ(battle_kind, kBattleReplay);
    Outcome replayed;
    switched_in_turn_ = 0;
    ASSERT_TRUE(FightToTheEnd(&replayed, 20000));
    EXPECT_EQ(switched_in_turn_, 2) << "the replay plays the switch back";
    EXPECT_EQ(replayed.own_hp, live.own_hp);
    EXPECT_EQ(replayed.other_hp, live.other_hp);
    EXPECT_EQ(int{player_state.net_battles}, 1) << "watching a replay is not a battle of the record";
    EXPECT_EQ(int{player_state.net_wins}, live.wins);
}

}  // namespace
}  // namespace scenario
