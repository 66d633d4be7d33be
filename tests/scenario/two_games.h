// Two copies of the game over loopback, shared by the scenario tests that play a network battle: the
// test is the host, and it starts a second copy of its own executable as the client, which runs the same
// test body in the client's role. Each copy is the real main loop, headless on the virtual clock, with
// keys chosen from the state of the scene it is in. Frames are paced against the wall clock only while a
// copy waits for the other, so that the frame limits of those waits mean the same on both sides.
#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/settings.h"
#include "app/talk_window.h"
#include "battle/ailments.h"
#include "battle/battle_end.h"
#include "battle/battle_frame.h"
#include "battle/battle_records.h"
#include "battle/battle_setup.h"
#include "battle/command_phase.h"
#include "battle/command_rules.h"
#include "battle/turn_exchange.h"
#include "battle/turn_phase_steps.h"
#include "data/data_tables.h"
#include "data/doll_services.h"
#include "field/event_script.h"
#include "field/field_cells.h"
#include "kit/net.h"
#include "menus/doll_menu.h"
#include "net/net_scene.h"
#include "net/net_selection.h"
#include "net/replay_list.h"
#include "tests/scenario/game_run_fixture.h"

extern char** environ;

namespace scenario {

// Set in the client copy only: the host's port and the file the client reports into.
constexpr const char* kPortVariable = "VORNHAL_TWO_GAMES_PORT";
constexpr const char* kReportVariable = "VORNHAL_TWO_GAMES_REPORT";
constexpr int kConfirm = kKeyZ;
// The village and its network terminal.
constexpr int kVillageMap = 1, kTerminalX = 26, kTerminalY = 19;
constexpr int kOffered = 3;  // party dolls each copy offers
// The host's dolls are stronger, so that the battle is decided in a few turns.
constexpr int kHostLevel = 40, kClientLevel = 12;
// Steps a whole battle between the copies may take: a battle between dolls of low levels whose
// elements resist each other can run past fifty turns.
constexpr int kBattleSteps = 80000;

// What one copy saw at the end of a battle: the HP of every party slot of its own side and of the
// other, and its record.
struct Outcome {
    std::vector<int> own_hp, other_hp;
    int battles = 0, wins = 0;
    int switched_turn = 0;  // the turn whose command was a switch by the doll menu, 0 none
};

inline std::string ToText(const Outcome& o) {
    std::ostringstream out;
    for (int hp : o.own_hp) out << hp << ' ';
    for (int hp : o.other_hp) out << hp << ' ';
    out << o.battles << ' ' << o.wins << ' ' << o.switched_turn;
    return out.str();
}

inline bool FromText(const std::string& text, Outcome* o) {
    std::istringstream in(text);
    o->own_hp.assign(6, 0);
    o->other_hp.assign(6, 0);
    for (int& hp : o->own_hp) in >> hp;
    for (int& hp : o->other_hp) in >> hp;
    in >> o->battles >> o->wins >> o->switched_turn;
    return static_cast<bool>(in);
}

// HP by party slot; -1 for a slot without a doll.
inline std::vector<int> SideHp(int side) {
    std::vector<int> hp;
    for (const PartySlot& slot : battle_sides[side].slots)
        hp.push_back(StoredDollSpecies(slot.party_doll.stored) != 0 ? slot.party_doll.hp : -1);
    return hp;
}

inline bool AnyLeft(const std::vector<int>& hp) {
    for (int v : hp)
        if (v > 0) return true;
    return false;
}

class TwoGames : public GameRun {
protected:
    // One frame with `key` held, after two frames with nothing held when a key was held lately (a
    // released key counts one frame as let go before it can be pressed anew); paced against the wall
    // clock when the game waits for the other copy.
    bool Step(int key) {
        while (key != 0 && idle_frames_ < 2)
            if (!OneFrame(0)) return false;
        return OneFrame(key);
    }
    bool OneFrame(int key) {
        idle_frames_ = key != 0 ? 0 : idle_frames_ + 1;
        const bool ok = key != 0 ? Frame({key}) : Frame();
        if (WaitingForTheOther()) usleep(16667);
        AfterFrame();
        return ok;
    }
    // Runs after every frame Step runs: a test that plays the other side itself answers here.
    virtual void AfterFrame() {}
    // Steps with the keys `key_for` chooses until `done` holds (at most `limit` frames).
    template <class Done, class KeyFor>
    bool StepUntil(Done done, KeyFor key_for, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            if (!Step(key_for())) return done();
        }
        return done();
    }
    static bool WaitingForTheOther() {
        if (scene_id == SceneNetBattle)
            return net_scene.sub_state == kNetHandshake ||
                   (net_scene.sub_state == kNetSelection && net_select.select_mode == kSelectExchanging);
        if (scene_id == SceneBattle && battle_kind == kBattleNetwork)
            return turn_exchange.start_step == kTurnStartAwaitPeer || turn_exchange.exchange_step == kExchangeReceive;
        return false;
    }
    static bool InNetMenu() {
        return scene_id == SceneNetBattle && net_scene.sub_state == kNetMenu && net_scene.menu_mode == kNetModeMain;
    }

    // From a game saved in the village, facing its network terminal, with three party dolls, into the
    // network scene's main menu by keys, with the settings a quick battle wants and the team to offer:
    // team 0 offers the party; team t offers box 29's slots (t - 1) * 6 to (t - 1) * 6 + 5, where the
    // save then holds three other dolls.
    void IntoTheNetworkScene(int level, int team) {
        ContinueSavedAt(kVillageMap, kTerminalX, kTerminalY - 1, [level, team] {
            player_state.object_dir[0] = 1;  // facing the terminal below
            FillParty(kOffered, level);
            for (int k = 0; team > 0 && k < kOffered; ++k) {
                DollCore core;
                CreateDoll(static_cast<std::uint16_t>(4 + k), &core, 0, level);
                std::snprintf(core.nickname, sizeof(core.nickname), "TEAM%d", k);
                ScrambleDollCore(&player_state.boxes[29][(team - 1) * 6 + k], &core);
            }
        });
        settings_block.message_speed = 1;
        settings_block.skip_battle_animation = 1;
        settings_block.net_rule = 0;
        settings_block.net_team = static_cast<std::uint8_t>(team);
        settings_block.net_port = 0;  // the host listens on a port the system picks
        settings_block.net_save_replays = 1;
        settings_block.net_no_statistics = 1;
        ASSERT_EQ(int{loaded_map_id}, kVillageMap);
        ASSERT_TRUE(RunUntil([] { return !event_running && !player_locked; }, 120));
        // The terminal's question, read on with confirm, answered yes.
        Tap(kConfirm);
        for (int f = 0; f < 600 && talk_window.state != kTalkQuestion; ++f)
            Frame(f % 2 ? std::initializer_list<int>{kConfirm} : std::initializer_list<int>{});
        ASSERT_EQ(talk_window.state, kTalkQuestion) << "the terminal asks whether to use it";
        Frame();
        Tap(kConfirm);
        ASSERT_TRUE(RunUntil(InNetMenu, 400)) << "the terminal opened the network scene";
    }

    static bool Picked(int slot) {
        for (int p : net_select.picks)
            if (p == slot) return true;
        return false;
    }

    // Three picks, then OK; true once the selections were traded and the battle began.
    bool SelectThreeAndFight(int limit) {
        for (int i = 0; i < limit; ++i) {
            if (scene_id == SceneBattle) return true;
            int key = 0;
            if (scene_id == SceneNetBattle && net_scene.sub_state == kNetSelection &&
                net_select.select_mode == kSelectPicking && net_select.select_fade == 0) {
                // The grid is two dolls wide: Left and Right switch the column, Down moves a row.
                const int c = net_select.select_cursor;
                if (net_select.on_ok_button || !Picked(c)) key = kConfirm;
                else if (c % 2 == 1) key = kKeyLeft;
                else key = c + 1 < kOffered && !Picked(c + 1) ? kKeyRight : kKeyDown;
            }
            if (!Step(key)) return false;
        }
        ADD_FAILURE() << "selection: scene " << int{scene_id} << " sub-state " << int{net_scene.sub_state} << " mode "
                      << net_select.select_mode << " cursor " << net_select.select_cursor << " ok "
                      << net_select.on_ok_button << " picks " << net_select.pick_count << " fade "
                      << net_select.select_fade << " exchange " << net_select.exchange_step;
        return scene_id == SceneBattle;
    }

    // The battle to its end by keys: the strongest skill every turn (and, in the turn `switch_turn_`
    // names, a switch through the doll menu when one is allowed), the first doll that can come in when
    // one must, a key for the closing messages. The outcome is taken when the result phase starts.
    bool FightToTheEnd(Outcome* outcome, int limit) {
        bool taken = false;
        for (int i = 0; i < limit; ++i) {
            if (scene_id == SceneNetBattle && taken) return true;
            int key = 0;
            if (scene_id == SceneBattle) {
                const int phase = GetPhaseQueue()->phase[0];
                if (phase == kPhaseResult && !taken) {
                    outcome->own_hp = SideHp(0);
                    outcome->other_hp = SideHp(1);
                    taken = true;
                }
                if (phase == kPhaseCommand && command_state == 1) {
                    // The main menu: Right and Left move between skill, switch, item and surrender.
                    const unsigned wanted = SwitchesThisTurn() ? 1u : 0u;
                    key = own_command.menu_entry == wanted ? kConfirm : kKeyRight;
                }
                if (phase == kPhaseCommand && command_state == 2) key = SkillMenuKey(UsableSlot());
                // The commands were traded: a switch shows in the own command for the rest of the turn.
                if (switched_in_turn_ == 0 && phase != kPhaseCommand && own_command.menu_entry == 1 &&
                    own_command.switch_slot != kNoSwitchSlot)
                    switched_in_turn_ = turn_exchange.turn;
                if (phase == kPhaseAfterBattle) key = kConfirm;
            } else if (scene_id == SceneDollMenu) {
                // The doll menu: the cursor moves to a doll that can come in, which is then sent out.
                const int k = doll_menu.cursor;
                const bool can_come = k >= 0 && k < 6 && CanSwitchToSlot(static_cast<std::uint8_t>(k), battle_sides[0]);
                key = can_come || doll_menu.submode != kSubDolls ? kConfirm : kKeyDown;
            }
            if (!Step(key)) return false;
        }
        ADD_FAILURE() << "battle: scene " << int{scene_id} << " phase " << int{GetPhaseQueue()->phase[0]}
                      << " command state " << command_state << " turn " << turn_exchange.turn << " start step "
                      << turn_exchange.start_step << " exchange step " << turn_exchange.exchange_step
                      << " after-battle state " << after_battle_state;
        return false;
    }

    // Whether this turn's command is the switch: the turn `switch_turn_` (0: never), while a doll may come
    // in and nothing holds the own doll on the field.
    bool SwitchesThisTurn() const {
        return switch_turn_ != 0 && turn_exchange.turn == switch_turn_ && battle_kind == kBattleNetwork &&
               SideHasReplacement(0) && CanSwitchOut(0);
    }
    // The key that moves the skill menu's cursor toward `slot` (Left and Right swap the column, Up and
    // Down the row, over slots that hold a skill), or confirms once it is there.
    static int SkillMenuKey(int slot) {
        const int cursor = own_command.skill_slot < 0 ? 0 : own_command.skill_slot & 3;
        const BattleDoll& doll = battle_sides[0].doll;
        const int apart = cursor ^ slot;
        if (apart == 0) return kConfirm;
        if ((apart & 1) && doll.skills[cursor ^ 1] != 0) return kKeyRight;
        if ((apart & 2) && doll.skills[cursor ^ 2] != 0) return kKeyDown;
        return (apart & 1) ? kKeyRight : kKeyDown;
    }
    // The strongest skill the own doll may use now (slot 0 when none: the menu then attacks anyway).
    static int UsableSlot() {
        BattleDoll& doll = battle_sides[0].doll;
        int best = -1;
        for (int k = 0; k < 4; ++k) {
            if (CheckSkillUsable(k, &doll, 0, battle_sides[1].doll.ability) != kSkillUsable) continue;
            if (best < 0 || GetSkillRecord(doll.skills[k]).power > GetSkillRecord(doll.skills[best]).power) best = k;
        }
        return best < 0 ? 0 : best;
    }

    // The client's role, run in the second copy: connect by typing the address, pick, fight, report.
    void PlayTheClient(int port, const char* report) {
        IntoTheNetworkScene(kClientLevel, 2);
        const std::string address = "127.0.0.1:" + std::to_string(port);
        int typed = 0;
        StepUntil([] { return scene_id == SceneNetBattle && net_scene.sub_state == kNetSelection; },
                  [&] {
                      if (InNetMenu()) return net_scene.menu_cursor == 1 ? kConfirm : kKeyDown;
                      if (net_scene.menu_mode == kNetModeAddressWait && typed < 2) {
                          // The address typed into the entry, then Enter in the next frame.
                          if (typed++ == 0) KitTestTypeText(address.c_str());
                          else KitTestPressKey(kKeyEnter);
                          return 0;
                      }
                      if (net_scene.menu_mode == kNetModeConnectQuestion && net_scene.answer_no == 0) return kConfirm;
                      return 0;
                  },
                  3000);
        ASSERT_EQ(net_scene.sub_state, kNetSelection) << "the handshake with the host is done";
        ASSERT_TRUE(SelectThreeAndFight(4000));
        Outcome outcome;
        ASSERT_TRUE(FightToTheEnd(&outcome, kBattleSteps));
        outcome.switched_turn = switched_in_turn_;
        outcome.battles = player_state.net_battles;
        outcome.wins = player_state.net_wins;
        std::ofstream(report) << ToText(outcome);
    }

    // In the client's copy (started by the host with the port in its environment): plays the client's
    // role and reports; true there.
    bool PlayTheClientIfAsked() {
        const char* port = std::getenv(kPortVariable);
        if (port == nullptr) return false;
        const char* report = std::getenv(kReportVariable);
        EXPECT_NE(report, nullptr);
        if (report != nullptr) PlayTheClient(std::atoi(port), report);
        return true;
    }

    int idle_frames_ = 2;
    int switch_turn_ = 0;       // the turn whose command is a switch by the doll menu; 0 none
    int switched_in_turn_ = 0;  // the turn whose command became a switch (the doll menu's pick); 0 none
};

// Starts this executable again as the client; its process id, or -1.
inline pid_t StartTheClient(int port, const std::string& report) {
    const std::string filter = "--gtest_filter=" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name()) +
                               "." + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::vector<std::string> env;
    // Not the host's test shard: the client runs the one test its filter names, whatever shard the host
    // was given.
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "GTEST_SHARD_INDEX=", 18) != 0 && std::strncmp(*e, "GTEST_TOTAL_SHARDS=", 19) != 0)
            env.emplace_back(*e);
    env.push_back(std::string(kPortVariable) + "=" + std::to_string(port));
    env.push_back(std::string(kReportVariable) + "=" + report);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string self = "/proc/self/exe";
    std::vector<char*> argv = {self.data(), const_cast<char*>(filter.c_str()), nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
    return pid;
}

// The client's copy: killed when the test leaves early, so that no copy outlives its host.
struct Client {
    pid_t pid = -1;
    ~Client() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    // Its exit status once it ended (within `seconds`), or -1 after killing it.
    int Wait(int seconds) {
        for (int i = 0; i < seconds * 10; ++i) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            usleep(100000);
        }
        return -1;
    }
};

}  // namespace scenario
