// What the player sees when a network exchange fails where the peer was to name a doll (a refused
// command, or a link that is lost): the failure's own words and the battle's end, and never a doll the
// peer did not name, such as the one this machine's own opponent choice put in the peer's record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/message_window.h"
#include "app/scenes.h"
#include "app/settings.h"
#include "battle/battle_end.h"
#include "battle/battle_frame.h"
#include "battle/battle_setup.h"
#include "battle/command_phase.h"
#include "battle/command_rules.h"
#include "battle/end_of_turn.h"
#include "battle/send_out_phase.h"
#include "battle/switch_phase.h"
#include "battle/turn_exchange.h"
#include "battle_fixture.h"
#include "kit/net.h"
#include "kit/test.h"
#include "net/net_services.h"

namespace {

constexpr unsigned char kLoopback[4] = {127, 0, 0, 1};

// Where the peer names a doll: in its command (a switch), or after its doll on the field left it.
enum class Leaves { kNot, kFainted, kByItsOwnSkill };

struct Row {
    const char* name;
    Leaves how;
    int named_slot;     // the peer's pick; -1: the link is lost instead
    const char* words;  // the failure's words; null: the exchange goes through
};

class PeerFailureMessages : public BattleRule {
  protected:
    void SetUp() override {
        BattleRule::SetUp();
        UseDistinctActionKeys();
        saved_settings_ = settings_block;
        saved_scene_ = scene_id;
        settings_block.message_speed = 2;
    }
    void TearDown() override {
        EndRow();
        ResetTurnExchange();
        ResetEndOfTurn();
        command_state = 0;
        remembered_skill_owner = 255;
        switch_phase = SwitchPhaseState{};
        send_out_phase.sub = 0;
        battle_outcome = 0;
        battle_kind = kBattleHandler;
        scene_id = saved_scene_;
        own_command = BattleCommand{};
        peer_command = BattleCommand{};
        *GetPhaseQueue() = PhaseQueue{};
        message_window = MessageWindow{};
        settings_block = saved_settings_;
        BattleRule::TearDown();
    }

    // A fresh battle for each row: the peer's party is ハヤテ on the field and カザミ on the bench, the
    // player's ミコト; turn 2 of a network battle.
    void StartRow() {
        message_window = MessageWindow{};
        message_window.created = 1;
        Given(Player(Doll().Name("ミコト").Speed(120)),
              Opponent({Doll().Name("ハヤテ").Speed(80), Doll().Name("カザミ")}));
        ResetTurnExchange();
        turn_exchange.turn = 2;
        for (BattleCommand* c : {&own_command, &peer_command}) ResetBattleCommand(c, kNoSwitchSlot);
        battle_outcome = 0;
        battle_kind = kBattleNetwork;
        scene_id = SceneBattle;
        speed_order[0] = &battle_sides[0];
        speed_order[1] = &battle_sides[1];
    }
    void EndRow() {
        for (int end : ends_) KitCloseConnection(end);
        ends_.clear();
        net_connection = -1;
    }

    // Our end becomes the battle's connection -> the peer's end.
    int Connect() {
        EXPECT_EQ(KitListen(0), 0);
        const int ours = KitConnect(kLoopback, KitTestListenPort());
        int theirs = -1;
        for (int i = 0; i < 2000 && (theirs = KitNextAcceptedConnection()) == -1; ++i)
            KitNextMessageLength(0);
        for (int i = 0; i < 2000 && GetNetWorkAcceptState(ours) != 1; ++i) KitNextMessageLength(0);
        KitStopListening();
        ends_ = {ours, theirs};
        net_connection = ours;
        return theirs;
    }

    // The phase in which the peer picks: the command phase, the end of the turn after its doll fainted,
    // or the switch phase of its doll leaving by its own skill.
    std::uint8_t StartPhase(Leaves how) {
        PhaseQueue* queue = GetPhaseQueue();
        *queue = PhaseQueue{};
        if (how == Leaves::kNot) {
            command_state = 0;
            remembered_skill_owner = 255;  // the skill menu opens on the first slot
            turn_exchange.command_phase_ms = KitMilliseconds();
            queue->phase[0] = kPhaseCommand;
            return kPhaseCommand;
        }
        if (how == Leaves::kFainted) {
            PartyOf(kOpponent, 0).hp = 0;
            DollOf(kOpponent).in_play = 0;
            DollOf(kOpponent).out = 1;
            ResetEndOfTurn();
            queue->phase[0] = kPhaseEndOfTurn;
            queue->phase[1] = kPhaseTurnStart;
            return kPhaseEndOfTurn;
        }
        speed_order[0] = &battle_sides[1];
        speed_order[1] = &battle_sides[0];
        DollOf(kOpponent).switch_mode = 2;
        DollOf(kOpponent).acted = 1;
        switch_phase = SwitchPhaseState{};
        send_out_phase.sub = 0;
        queue->phase[0] = kPhaseSwitchFirst;
        queue->phase[1] = kPhaseSendOut;
        queue->phase[2] = kPhaseEndOfTurn;
        queue->phase[3] = kPhaseTurnStart;
        ResetEndOfTurn();
        return kPhaseSwitchFirst;
    }

    // Frames of the battle until it hands over to the next turn or ends -> the texts the window showed.
    std::vector<std::string> RunUntilTheTurnIsOver() {
        std::vector<std::string> shown;
        bool pressed = false;
        for (int frame = 0; frame < 6000; ++frame) {
            const std::uint8_t head = GetPhaseQueue()->phase[0];
            if (head == kPhaseResult || head == kPhaseTurnStart) break;
            if (scene_id != SceneBattle) {
                ADD_FAILURE() << "the battle left for scene " << +scene_id;
                break;
            }
            // The player confirms the first entry and then the first skill whenever a menu waits.
            const bool menu = head == kPhaseCommand && (command_state == 1 || command_state == 2);
            pressed = menu && !pressed;
            PressAction(pressed ? 5 : -1);
            BattleFrame();
            std::string text;
            for (int line = 0; line < kMessageLineCount; ++line)
                text += std::string(message_window.lines + line * kMessageLineBytes) + "|";
            if (shown.empty() || shown.back() != text) shown.push_back(text);
            KitTestStepFrame();
        }
        for (const std::string& logged : Messages()) shown.push_back(logged);
        return shown;
    }

    std::vector<int> ends_;
    SettingsRecord saved_settings_{};
    std::uint8_t saved_scene_ = 0;
};

bool Names(const std::vector<std::string>& shown, const std::string& part) {
    for (const std::string& text : shown)
        if (text.find(part) != std::string::npos) return true;
    return false;
}

TEST_F(PeerFailureMessages, NoDollThePeerNeverNamedComesIn) {
    const Row rows[] = {
        {"the command phase, a switch to the doll on the field", Leaves::kNot, 0,
         "通信エラーが発生しました。"},
        {"the end of the turn, the bench doll named", Leaves::kFainted, 1, nullptr},
        {"the end of the turn, the fainted doll named", Leaves::kFainted, 0, "通信エラーが発生しました。"},
        {"the end of the turn, no doll named while one lives", Leaves::kFainted, kNoSwitchSlot,
         "通信エラーが発生しました。"},
        {"the end of the turn, the link lost", Leaves::kFainted, -1, "通信が切断されました。"},
        {"leaving by its skill, the bench doll named", Leaves::kByItsOwnSkill, 1, nullptr},
        {"leaving by its skill, an empty slot named", Leaves::kByItsOwnSkill, 5,
         "通信エラーが発生しました。"},
        {"leaving by its skill, the link lost", Leaves::kByItsOwnSkill, -1, "通信が切断されました。"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        StartRow();
        const int theirs = Connect();
        const std::uint8_t phase = StartPhase(row.how);
        if (row.named_slot >= 0) {
            BattleCommand pick{};
            pick.skill_slot = -1;
            pick.switch_slot = static_cast<std::uint8_t>(row.named_slot);
            pick.switch_mode = DollOf(kOpponent).switch_mode;
            if (row.how == Leaves::kNot) {
                pick.menu_entry = 1;
                pick.switch_mode = 1;
            }
            pick.version = kBattleCommandVersion;
            pick.phase = phase;
            pick.turn = 2;
            ASSERT_EQ(NetWorkSend(theirs, &pick, sizeof(pick)), 0);
        } else {
            KitCloseConnection(theirs);
        }
        const std::vector<std::string> shown = RunUntilTheTurnIsOver();
        std::string all;
        for (const std::string& text : shown) all += text + "\n";
        if (!row.words) {
            EXPECT_TRUE(Names(shown, "相手は カザミを\\n繰り出した！")) << all;
            EXPECT_EQ(GetPhaseQueue()->phase[0], kPhaseTurnStart);
            EXPECT_EQ(turn_exchange.failure, kLinkFine);
        } else {
            EXPECT_TRUE(Names(shown, row.words)) << all;
            EXPECT_FALSE(Names(shown, "カザミ")) << all;
            EXPECT_EQ(GetPhaseQueue()->phase[0], kPhaseResult);
            EXPECT_EQ(+battle_outcome, 1) << "the local player wins";
            EXPECT_EQ(+Side(kOpponent).active_slot, 0);
            EXPECT_EQ(+DollOf(kOpponent).in_play, row.how == Leaves::kNot ? 1 : 0) << "no doll came in";
        }
        EndRow();
    }
}

}  // namespace
