// Shared by the turn exchange and replay tests: a kit over a temporary game folder, two battle sides
// with small parties, a peer end on the same kit, and "machines": snapshots of the battle's globals, so
// that two battles (two players) run side by side in one process and talk over loopback.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/message_window.h"
#include "app/settings.h"
#include "battle/battle_end.h"
#include "battle/battle_frame.h"
#include "battle/battle_records.h"
#include "battle/battle_setup.h"
#include "battle/replay.h"
#include "battle/turn_exchange.h"
#include "data/data_tables.h"
#include "data/doll_records.h"
#include "data/doll_services.h"
#include "kit/net.h"
#include "kit/test.h"
#include "net/net_services.h"
#include "tests/data/archive_test_fixture.h"

// Puts back what a battle test may leave behind when it stops half-way (the message window, both
// commands and sides, the turn exchange, the phase queue, the field, the end of turn, a replay file or
// a connection); defined with the battle-rule fixture, whose SetUp calls it too.
void ResetBattleGlobals();

namespace exchange_test {

constexpr unsigned char kLoopback[4] = {127, 0, 0, 1};

// Everything one player's battle keeps in globals.
struct Machine {
    BattleSide sides[2];
    BattleCommand own, peer;
    TurnExchangeState exchange;
    PhaseQueue queue{};
    std::uint8_t kind = 0;
    int connection = -1;
    std::FILE* replay = nullptr;
    MessageWindow window;
    FieldState field;

    void Load() const {
        std::memcpy(battle_sides, sides, sizeof(sides));
        own_command = own;
        peer_command = peer;
        turn_exchange = exchange;
        *GetPhaseQueue() = queue;
        battle_kind = kind;
        net_connection = connection;
        replay_file = replay;
        ::replay_mode = replay_mode_;
        message_window = window;
        *GetFieldState() = field;
    }
    void Store() {
        std::memcpy(sides, battle_sides, sizeof(sides));
        own = own_command;
        peer = peer_command;
        exchange = turn_exchange;
        queue = *GetPhaseQueue();
        kind = battle_kind;
        connection = net_connection;
        replay = replay_file;
        replay_mode_ = ::replay_mode;
        window = message_window;
        field = *GetFieldState();
    }
    // Runs fn with this machine's globals in place.
    template <class F>
    auto Run(F fn) {
        Load();
        auto result = fn();
        Store();
        return result;
    }

private:
    std::uint8_t replay_mode_ = 0;
};

// A party doll of the given species with HP; species 0 leaves the slot empty.
inline void FillSlot(PartySlot* slot, std::uint16_t species, std::int16_t hp) {
    DollCore core = EmptyDollCore();
    core.species = species;
    for (int k = 0; k < 4; ++k) core.skills[k] = static_cast<std::uint16_t>(species * 4 + k);
    ScrambleDollCore(&slot->party_doll.stored, &core);
    slot->party_doll.hp = hp;
    slot->party_doll.level = 30;
}

// A side whose first `count` slots hold dolls (species base + k, all with HP), the first one active.
inline void MakeSide(BattleSide* side, int index, std::uint16_t species_base, int count) {
    std::memset(side, 0, sizeof(*side));
    InitBattleSide(side);
    side->seat = static_cast<std::uint8_t>(index);
    side->side_index = index;
    std::snprintf(side->handler_name, sizeof(side->handler_name), "handler%d", species_base);
    for (int k = 0; k < 6; ++k) FillSlot(&side->slots[k], k < count ? species_base + k : 0, k < count ? 900 : 0);
    side->active_slot = 0;
    side->doll.side_index = index;
    side->doll.species = species_base;
    for (int k = 0; k < 4; ++k) {
        side->doll.skills[k] = static_cast<std::uint16_t>(species_base * 4 + k);
        side->doll.sp[k] = 40;
    }
    side->doll.selected_slot = -1;
    side->doll.locked_slot = -1;
    side->doll.choice_slot = -1;
}

// A side's bytes with what only says which side of the screen it stands on left out, so that one
// player's side compares equal on both machines.
inline std::vector<unsigned char> PlayerBytes(const BattleSide& side) {
    BattleSide copy = side;
    copy.seat = 0;
    copy.side_index = 0;
    copy.doll.side_index = 0;
    const auto* p = reinterpret_cast<const unsigned char*>(&copy);
    return {p, p + sizeof(copy)};
}

inline std::uint64_t Hash(const std::vector<unsigned char>& bytes) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char b : bytes) h = (h ^ b) * 1099511628211ull;
    return h;
}

inline std::vector<unsigned char> Bytes(const void* p, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    return {b, b + n};
}

// The first slot other than the active one that a switch may name.
inline std::uint8_t NextLiveSlot(const BattleSide& side) {
    for (int k = 1; k <= 6; ++k) {
        const auto slot = static_cast<std::uint8_t>((side.active_slot + k) % 6);
        if (CanSwitchToSlot(slot, side)) return slot;
    }
    return kNoSwitchSlot;
}

// A scripted player's choice on its own machine (side 0): most turns a skill, every fifth a switch.
inline void ChooseCommand(int player, int turn) {
    BattleDoll& doll = battle_sides[0].doll;
    if ((turn + player) % 5 == 0) {
        own_command.menu_entry = 1;
        own_command.switch_slot = NextLiveSlot(battle_sides[0]);
        doll.switch_mode = 1;
        doll.selected_slot = -1;
        doll.current_skill = 0;
    } else {
        own_command.menu_entry = 0;
        const int slot = (turn * 3 + player) % 4;
        doll.selected_slot = slot;
        doll.current_skill = doll.skills[slot];
        doll.switch_mode = 0;
    }
}

// What the test's battle does with the two commands, the same on every machine and in playback: the
// switches first, then each skill takes HP from the foe's active doll. It stands for the phases that
// follow the exchange, which draw on the random pool and are tested with their own rules.
inline void ResolveTurn() {
    BattleCommand* commands[2] = {&own_command, &peer_command};
    for (int s = 0; s < 2; ++s) {
        if (commands[s]->switch_slot == kNoSwitchSlot) continue;
        battle_sides[s].active_slot = commands[s]->switch_slot;
        commands[s]->switch_slot = kNoSwitchSlot;
        battle_sides[s].doll.switch_mode = 0;
    }
    for (int s = 0; s < 2; ++s) {
        if (commands[s]->menu_entry != 0 || commands[s]->skill_slot < 0) continue;
        BattleSide& foe = battle_sides[1 - s];
        const int damage = 1 + battle_sides[s].doll.current_skill % 5;
        foe.slots[foe.active_slot].party_doll.hp = static_cast<std::int16_t>(foe.slots[foe.active_slot].party_doll.hp - damage);
        battle_sides[s].doll.damage_dealt = static_cast<std::int16_t>(battle_sides[s].doll.damage_dealt + damage);
    }
}

inline bool IsReplacementTurn(int turn) { return turn % 7 == 0; }

class ExchangeTest : public ::testing::Test {
protected:
    void SetUp() override {
        KitTestOptions options;
        options.game_folder = dir_.path().c_str();
        ASSERT_EQ(KitTestBegin(options), 0);
        ResetBattleGlobals();
        settings_block.message_speed = 1;  // fast: one frame per character
        message_window = MessageWindow{};
        message_window.created = 1;
        ResetBattle();
    }
    void TearDown() override {
        CloseReplay();
        KitTestEnd();
    }

    // Fresh battle globals: side 0 with three dolls, side 1 with four, commands at their start values.
    void ResetBattle() {
        MakeSide(&battle_sides[0], 0, 10, 3);
        MakeSide(&battle_sides[1], 1, 20, 4);
        for (BattleCommand* c : {&own_command, &peer_command}) {
            std::memset(c, 0, sizeof(*c));
            c->skill_slot = -1;
            c->switch_slot = kNoSwitchSlot;
            c->version = kBattleCommandVersion;
        }
        ResetTurnExchange();
        battle_outcome = 0;
        *GetPhaseQueue() = PhaseQueue{};
        battle_kind = kBattleWild;
        *GetFieldState() = FieldState{};
        CloseReplay();
        net_connection = -1;
    }

    // Listens, connects and returns both kit ends (our end becomes net_connection).
    void Connect(int* ours, int* theirs) {
        ASSERT_EQ(KitListen(0), 0);
        *ours = KitConnect(kLoopback, KitTestListenPort());
        ASSERT_GT(*ours, 0);
        ASSERT_TRUE(Eventually([&] { return (*theirs = KitNextAcceptedConnection()) != -1; }));
        ASSERT_TRUE(Eventually([&] { return GetNetWorkAcceptState(*ours) == 1; }));
        KitStopListening();
        net_connection = *ours;
    }

    static bool Eventually(const std::function<bool()>& done) {
        for (int i = 0; i < 2000; ++i) {
            if (done()) return true;
            KitNextMessageLength(0);  // any network call services the sockets
        }
        return done();
    }

    // Runs fn once a frame (the virtual clock moving a frame each time) while it returns 1, at most
    // `frames` times; records every text the window showed. Returns fn's last result.
    int RunFrames(const std::function<int()>& fn, int frames = 2000) {
        int r = 1;
        for (int i = 0; i < frames && r == 1; ++i) {
            r = fn();
            seen_.push_back(message_window.lines);
            KitTestStepFrame();
        }
        return r;
    }
    bool Saw(const char* text) const {
        for (const std::string& line : seen_)
            if (line == text) return true;
        return false;
    }

    // Two players' battles over loopback for `turns` turns, each recording its replay (player 0's
    // first, so it gets the plain name and player 1's the suffix). After every turn the machines must
    // agree on both players' sides and on each other's commands; `hashes` gets player 0's hash of both
    // sides after every turn.
    void RunNetworkBattle(int turns, std::vector<std::uint64_t>* hashes) {
        int ends[2] = {-1, -1};
        Connect(&ends[0], &ends[1]);
        Machine m[2];
        for (int i = 0; i < 2; ++i) {
            ResetBattle();
            MakeSide(&battle_sides[0], 0, i == 0 ? 10 : 20, i == 0 ? 3 : 4);
            MakeSide(&battle_sides[1], 1, i == 0 ? 20 : 10, i == 0 ? 4 : 3);
            battle_kind = kBattleNetwork;
            net_connection = ends[i];
            ASSERT_EQ(OpenReplay(nullptr, 0), 1);
            NetMessage own{}, peer{};
            std::snprintf(own.player_name, sizeof(own.player_name), "player%d", i);
            std::snprintf(peer.player_name, sizeof(peer.player_name), "player%d", 1 - i);
            WriteReplay(&own, sizeof(own));
            WriteReplay(&peer, sizeof(peer));
            WriteReplay(&battle_sides[0], sizeof(BattleSide));
            WriteReplay(&battle_sides[1], sizeof(BattleSide));
            m[i].Store();
            replay_file = nullptr;  // the machine holds it now
        }
        auto exchange_both = [&] {
            bool done[2] = {false, false};
            for (int frame = 0; frame < 600 && !(done[0] && done[1]); ++frame) {
                for (int i = 0; i < 2; ++i) {
                    if (done[i]) continue;
                    const int r = m[i].Run(ExchangeCommands);
                    ASSERT_NE(r, -1) << "machine " << i;
                    done[i] = r == 0;
                    if (done[i]) {
                        // The own command passes the same check the peer puts it through.
                        const CommandFault fault = m[i].Run([] { return CheckCommandLegality(own_command, 0); });
                        ASSERT_EQ(fault.field, nullptr) << "machine " << i << " value " << fault.value;
                    }
                }
                KitTestStepFrame();
            }
            ASSERT_TRUE(done[0] && done[1]);
        };
        for (int turn = 1; turn <= turns; ++turn) {
            SCOPED_TRACE(turn);
            for (Machine& machine : m) machine.queue.phase[0] = kPhaseTurnStart;
            for (int frame = 0; frame < 600; ++frame) {
                for (Machine& machine : m)
                    if (machine.queue.phase[0] == kPhaseTurnStart) machine.Run(BattleTurnStart);
                KitTestStepFrame();
                if (m[0].queue.phase[0] != kPhaseTurnStart && m[1].queue.phase[0] != kPhaseTurnStart) break;
            }
            ASSERT_EQ(m[0].queue.phase[0], kPhaseCommand);
            ASSERT_EQ(m[1].queue.phase[0], kPhaseCommand);
            for (int i = 0; i < 2; ++i) m[i].Run([&] { ChooseCommand(i, turn); return 0; });
            exchange_both();
            for (Machine& machine : m) machine.Run([] { ResolveTurn(); return 0; });
            if (IsReplacementTurn(turn)) {
                // Player 0's doll fainted: it picks a replacement at the end of the turn; player 1 has
                // none to pick.
                for (Machine& machine : m) machine.queue.phase[0] = kPhaseEndOfTurn;
                m[0].sides[0].doll.out = 1;
                m[1].sides[1].doll.out = 1;
                m[0].Run([] { own_command.switch_slot = NextLiveSlot(battle_sides[0]); return 0; });
                exchange_both();
                for (Machine& machine : m) machine.Run([] { ResolveTurn(); return 0; });
                m[0].sides[0].doll.out = 0;
                m[1].sides[1].doll.out = 0;
            }
            ASSERT_EQ(PlayerBytes(m[0].sides[0]), PlayerBytes(m[1].sides[1]));
            ASSERT_EQ(PlayerBytes(m[0].sides[1]), PlayerBytes(m[1].sides[0]));
            ASSERT_EQ(Bytes(&m[0].own, sizeof(BattleCommand)), Bytes(&m[1].peer, sizeof(BattleCommand)));
            ASSERT_EQ(Bytes(&m[0].peer, sizeof(BattleCommand)), Bytes(&m[1].own, sizeof(BattleCommand)));
            for (const Machine& machine : m) {
                ASSERT_EQ(machine.exchange.turn, turn);
                ASSERT_EQ(+machine.own.turn, turn) << "every command carries its turn";
                ASSERT_EQ(+machine.own.phase, IsReplacementTurn(turn) ? 14 : kPhaseCommand);
            }
            hashes->push_back(Hash(Bytes(m[0].sides, sizeof(m[0].sides))));
        }
        for (Machine& machine : m) machine.Run([] { CloseReplay(); return 0; });
        ResetBattle();
    }

    // Plays a replay back for `turns` turns; the hash of both sides after every turn.
    std::vector<std::uint64_t> PlayBack(const char* name, int turns) {
        std::vector<std::uint64_t> hashes;
        ResetBattle();
        battle_kind = kBattleReplay;
        if (OpenReplay(name, 1) != 1) return hashes;
        NetMessage own{}, peer{};
        if (!ReadReplayMessage(&own) || !ReadReplayMessage(&peer) || !ReadReplaySide(&battle_sides[0]) ||
            !ReadReplaySide(&battle_sides[1]))
            return hashes;
        for (int turn = 1; turn <= turns; ++turn) {
            GetPhaseQueue()->phase[0] = kPhaseTurnStart;
            if (RunFrames(BattleTurnStart) != 0 || GetPhaseQueue()->phase[0] != kPhaseCommand) break;
            if (ExchangeCommands() != 0) break;
            ResolveTurn();
            if (IsReplacementTurn(turn)) {
                GetPhaseQueue()->phase[0] = kPhaseEndOfTurn;
                battle_sides[0].doll.out = 1;
                if (ExchangeCommands() != 0) break;
                ResolveTurn();
                battle_sides[0].doll.out = 0;
            }
            hashes.push_back(Hash(Bytes(battle_sides, sizeof(battle_sides))));
        }
        return hashes;
    }

    archive_test::TempDir dir_;
    std::vector<std::string> seen_;
};

}  // namespace exchange_test
