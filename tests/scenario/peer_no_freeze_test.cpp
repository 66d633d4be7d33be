// A peer that will not send a replacement cannot hold a battle: the game hosts by keys from the village
// terminal, and the test joins as a peer over loopback that plays legal commands but answers every
// replacement choice at the end of a turn with "no doll" for ever. The battle must end within a bound,
// the player must be back in the network menu told why, and the recording must stop growing.
#include <filesystem>
#include <string>
#include <vector>

#include "battle/battle_command.h"
#include "net/net_message.h"
#include "tests/scenario/two_games.h"

namespace scenario {
namespace {

constexpr unsigned char kLoopback[4] = {127, 0, 0, 1};
constexpr int kPeerLevel = 5;

class PeerNoFreeze : public TwoGames {
protected:
    // The peer's hello: the host's own, with three weak dolls of its own in the host's place.
    static NetMessage PeerHello(const NetMessage& host_hello) {
        NetMessage m = host_hello;
        std::snprintf(m.player_name, sizeof(m.player_name), "PEER");
        for (int k = 0; k < 6; ++k) m.dolls[k] = EmptyStoredDoll();
        for (int k = 0; k < kOffered; ++k) {
            DollCore core;
            CreateDoll(static_cast<std::uint16_t>(4 + k), &core, 0, kPeerLevel);
            std::snprintf(core.nickname, sizeof(core.nickname), "WEAK%d", k);
            ScrambleDollCore(&m.dolls[k], &core);
        }
        m.phase = kNetPhaseHello;
        return m;
    }

    // A command the peer's own game could send now in the command phase, found by putting candidates
    // through the host's own check: a usable skill, the fallback attack, or a forced repeat.
    static BattleCommand LegalChoice(const BattleCommand& host) {
        const BattleDoll& doll = battle_sides[1].doll;
        std::vector<BattleCommand> candidates;
        for (int slot = -1; slot < 5; ++slot) {
            BattleCommand c{};
            c.switch_slot = kNoSwitchSlot;
            c.switch_mode = doll.switch_mode;
            c.version = kBattleCommandVersion;
            c.phase = host.phase;
            c.turn = host.turn;
            if (slot == -1) {
                c.skill_slot = -1;
                c.skill_id = kNoUsableSkill;
            } else if (slot == 4) {
                c.skill_slot = doll.selected_slot;
                c.skill_id = doll.current_skill;
            } else {
                c.skill_slot = slot;
                c.skill_id = doll.skills[slot];
            }
            candidates.push_back(c);
        }
        for (const BattleCommand& c : candidates)
            if (CheckCommandLegality(c, 1).field == nullptr) return c;
        ADD_FAILURE() << "no legal command for the peer in turn " << host.turn;
        return candidates.front();
    }

    // One round of the peer: it answers whatever the host sent. Turn words get the word back; commands
    // get a legal command in the command phase, its record in a switch phase, and at the end of a turn
    // always "no replacement".
    void ServePeer() {
        if (peer_ < 0) return;
        for (int length = KitNextMessageLength(peer_); length > 0; length = KitNextMessageLength(peer_)) {
            if (length == static_cast<int>(sizeof(NetMessage))) {
                NetMessage m{};
                ASSERT_EQ(NetWorkRecv(peer_, &m, sizeof(m)), 0);
                NetMessage reply = m.phase == kNetPhaseHello ? PeerHello(m) : hello_;
                if (m.phase == kNetPhaseHello) {
                    hello_ = reply;
                } else {
                    // The selection: the peer's first three dolls, under the host's seed.
                    reply.phase = kNetPhaseSelection;
                    reply.battle_seed = m.battle_seed;
                }
                ASSERT_EQ(NetWorkSend(peer_, &reply, sizeof(reply)), 0);
            } else if (length == 4) {
                std::uint32_t word = 0;
                ASSERT_EQ(NetWorkRecv(peer_, &word, 4), 0);
                const std::uint32_t reply = kTurnSyncWord;
                ASSERT_EQ(NetWorkSend(peer_, &reply, 4), 0);
            } else if (length == static_cast<int>(sizeof(BattleCommand))) {
                BattleCommand host{};
                ASSERT_EQ(NetWorkRecv(peer_, &host, sizeof(host)), 0);
                BattleCommand reply = peer_command;
                if (host.phase == kPhaseCommand) reply = LegalChoice(host);
                reply.version = kBattleCommandVersion;
                reply.phase = host.phase;
                reply.turn = host.turn;
                if (host.phase == kPhaseEndOfTurn) {
                    reply.switch_slot = kNoSwitchSlot;
                    ++no_replacement_answers_;
                }
                ASSERT_EQ(NetWorkSend(peer_, &reply, sizeof(reply)), 0);
            } else {
                ADD_FAILURE() << "the host sent " << length << " bytes";
                return;
            }
        }
    }
    void AfterFrame() override { ServePeer(); }

    std::uintmax_t RecordingSize() const {
        std::uintmax_t total = 0;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(root_ / "save" / "replay", ec))
            if (e.is_regular_file()) total += e.file_size();
        return total;
    }

    int peer_ = -1;
    NetMessage hello_{};
    int no_replacement_answers_ = 0;
};

TEST_F(PeerNoFreeze, APeerThatNeverSendsAReplacementCannotHoldTheBattle) {
    IntoTheNetworkScene(kHostLevel, 0);
    ASSERT_EQ(net_scene.menu_cursor, 0) << "the menu opens on hosting";
    ASSERT_TRUE(Step(kConfirm));
    ASSERT_EQ(net_scene.sub_state, kNetHandshake);
    peer_ = KitConnect(kLoopback, KitTestListenPort());
    ASSERT_GT(peer_, 0);
    ASSERT_TRUE(StepUntil([] { return scene_id == SceneNetBattle && net_scene.sub_state == kNetSelection; },
                          [] { return 0; }, 600))
        << "the handshake with the peer ended";
    ASSERT_TRUE(SelectThreeAndFight(4000)) << "the selections were traded";
    ASSERT_EQ(battle_kind, kBattleNetwork);

    // The battle by keys, the peer answering, until the game is back in its network menu: a few turns
    // of messages at the quickest settings.
    Outcome outcome;
    ASSERT_TRUE(FightToTheEnd(&outcome, 6000)) << "the battle ended within its bound";
    ASSERT_TRUE(RunUntil([] { return scene_id == SceneNetBattle && net_scene.sub_state == kNetMenu; }, 300));
    EXPECT_TRUE(AnyLeft(outcome.other_hp)) << "the peer still had dolls that could come in";
    EXPECT_GE(no_replacement_answers_, 1) << "the peer's doll fainted and it was asked for a replacement";
    // Back in the network menu, told why.
    EXPECT_EQ(net_scene.menu_mode, kNetModeError);
    EXPECT_EQ(net_scene.panel, kNetPanelError);
    EXPECT_EQ(net_error, kNetErrorBattleCommunication);
    EXPECT_STREQ(NetErrorText(net_error), "通信エラーが発生しました。");
    EXPECT_EQ(int{player_state.net_wins}, 1) << "the peer's failure is the player's win";

    // The recording ended with the battle and grows no more while the peer keeps answering.
    const std::uintmax_t recorded = RecordingSize();
    EXPECT_GT(recorded, 4852u);
    EXPECT_LT(recorded, 8192u) << "a few turns, not a loop";
    for (int i = 0; i < 120; ++i) ASSERT_TRUE(Step(0));
    EXPECT_EQ(RecordingSize(), recorded);
    KitCloseConnection(peer_);
}

}  // namespace
}  // namespace scenario
