// What a peer's command may hold: both machines run the same battle, so a command its own game could
// not have sent (a skill it does not know or cannot pay for, a switch to the doll on the field or of a
// doll that is held there, an item, a flag only the rules set, a skill without SP before its time ran
// out, no replacement while one may come) ends the battle as a communication error, is logged with its
// field and value, and stays in the recording as it came. What the battle does not read of a command
// never ends it, and a turn whose exchanges never end counts as a broken link.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "battle/ailments.h"
#include "battle/command_rules.h"
#include "tests/battle/exchange_fixture.h"

namespace {

using exchange_test::ExchangeTest;

BattleCommand Skill(int slot, std::uint16_t id) {
    BattleCommand c{};
    c.skill_slot = slot;
    c.skill_id = id;
    c.switch_slot = kNoSwitchSlot;
    c.version = kBattleCommandVersion;
    c.phase = kPhaseCommand;
    c.turn = 3;
    return c;
}
BattleCommand Switch(std::uint8_t slot) {
    BattleCommand c = Skill(-1, 0);
    c.menu_entry = 1;
    c.switch_slot = slot;
    c.switch_mode = 1;
    return c;
}

class PeerCommandLegality : public ExchangeTest {
protected:
    void SetUp() override {
        ExchangeTest::SetUp();
        KitSetLogFile(1);
        KitTestSetLocalTime(KitDateTime{2026, 3, 7, 9, 5, 4, 6});
    }

    // The peer's doll (side 1): skills 80-83 with SP in every slot, on the field from party slot 0;
    // party slots 1 and 3 hold living dolls, slot 2 a fainted one, slots 4 and 5 nothing.
    static BattleDoll& PeerDoll() { return battle_sides[1].doll; }
    void StartTurn3(std::uint8_t phase) {
        ResetBattle();
        battle_sides[1].slots[2].party_doll.hp = 0;
        turn_exchange.turn = 3;
        turn_exchange.command_phase_ms = KitMilliseconds();  // this machine's command phase has just begun
        GetPhaseQueue()->phase[0] = phase;
    }
    std::string Log() const {
        const archive_test::Bytes bytes = archive_test::ReadBytes(dir_ / "Log.txt");
        return std::string(bytes.begin(), bytes.end());
    }
};

using Setup = void (*)();
using Change = void (*)(BattleCommand*);

struct ChoiceRow {
    const char* name;
    Setup setup;           // the peer doll's state at the turn's start
    BattleCommand command;
    const char* fault;     // null: taken
    long value;
};

void Nothing() {}
void NoSp() {
    for (int k = 0; k < 4; ++k) battle_sides[1].doll.sp[k] = 0;
}
void FirstSlotEmptyOfSp() { battle_sides[1].doll.sp[0] = 0; }
// This machine's command phase began `kWaitedMs` ago when the peer's command comes. The peer's own 90
// seconds may have begun up to 5 seconds before ours (a frame and the turn words' travel), so its time
// limit can have chosen from 85 seconds on.
template <int kWaitedMs>
void WaitedFor() {
    FirstSlotEmptyOfSp();
    turn_exchange.command_phase_ms = KitMilliseconds() - kWaitedMs;
}
constexpr Setup TimeRanOut = WaitedFor<kPeerCommandLimitMs>;
constexpr Setup AMinuteIn = WaitedFor<60000>;
// What keeps a doll on the field, and what lets it go all the same.
void Bound() {
    battle_sides[1].doll.bind_skill = 35;
    battle_sides[1].doll.bind_turns = 2;
}
void HeldByTheFoe() { battle_sides[0].doll.hold_foe = 1; }
void Rooted() { battle_sides[1].doll.rooted = 1; }
void TrappedByTheFoesAbility() { battle_sides[0].doll.ability = 160; }
void TrappedWhileSharingTheAbility() {
    battle_sides[0].doll.ability = 160;
    battle_sides[1].doll.ability = 160;
}
void BoundWithTheFleeingAbility() {
    Bound();
    battle_sides[1].doll.ability = 302;
}
void SlotOneEmptyOfSp() { battle_sides[1].doll.sp[1] = 0; }
void Charging() {
    // A two-turn skill from slot 2 charged last turn: this turn it is released.
    BattleDoll& doll = battle_sides[1].doll;
    doll.charge[0] = 1;
    doll.prev_skill = 82;
    doll.selected_slot = 2;
}
void LockedToSlot3() {
    battle_sides[1].doll.lock_turns = 2;
    battle_sides[1].doll.locked_slot = 3;
}

BattleCommand With(BattleCommand c, Change change) {
    change(&c);
    return c;
}

// Every kind of command an honest game sends in the command phase, and each one it cannot.
const ChoiceRow kChoices[] = {
    {"a usable skill from its slot", Nothing, Skill(1, 81), nullptr, 0},
    {"the slot a lock holds it to", LockedToSlot3, Skill(3, 83), nullptr, 0},
    {"a charged skill released", Charging, Skill(2, 82), nullptr, 0},
    {"the fallback attack with no SP anywhere", NoSp, Skill(-1, kNoUsableSkill), nullptr, 0},
    {"the time limit's choice with the cursor on the items", TimeRanOut,
     With(Skill(-1, 81), [](BattleCommand* c) { c->menu_entry = 2; }), nullptr, 0},
    {"the time limit's choice 85 seconds in, the earliest it can come", WaitedFor<85000>,
     With(Skill(-1, 81), [](BattleCommand* c) { c->menu_entry = 1; }), nullptr, 0},
    {"the time limit's choice 89 seconds in, the peer's phase begun 1 second before ours", WaitedFor<89000>,
     With(Skill(-1, 81), [](BattleCommand* c) { c->menu_entry = 2; }), nullptr, 0},
    {"a switch to a living doll on the bench", Nothing, Switch(3), nullptr, 0},
    {"a switch while the foe shares its trapping ability", TrappedWhileSharingTheAbility, Switch(3), nullptr, 0},
    {"a switch while bound, by a doll that always gets away", BoundWithTheFleeingAbility, Switch(3), nullptr, 0},
    {"a surrender", Nothing,
     With(Skill(-1, 0), [](BattleCommand* c) { c->menu_entry = 3; c->gives_up = 1; }), nullptr, 0},
    // What a game cannot send.
    {"a skill it does not know, without a slot", Nothing, Skill(-1, 16), "skill_id", 16},
    {"blown away by its own command", Nothing,
     With(Skill(1, 81), [](BattleCommand* c) { c->switch_mode = 3; }), "switch_mode", 3},
    {"a sealing charm from the bag", Nothing,
     With(Skill(-1, 0), [](BattleCommand* c) { c->menu_entry = 2; c->item = 506; }), "item", 506},
    {"a switch to the doll on the field", Nothing, Switch(0), "switch_slot", 0},
    {"a switch to the fainted doll", Nothing, Switch(2), "switch_slot", 2},
    {"a switch to an empty slot", Nothing, Switch(5), "switch_slot", 5},
    {"a switch to slot 6", Nothing, Switch(6), "switch_slot", 6},
    {"a switch that keeps its skill", Nothing,
     With(Switch(3), [](BattleCommand* c) { c->skill_slot = 1; c->skill_id = 81; }), "skill_slot", 1},
    {"the fallback attack while a skill is usable", Nothing, Skill(-1, kNoUsableSkill),
     "skill_id", kNoUsableSkill},
    {"a slot without SP", SlotOneEmptyOfSp, Skill(1, 81), "skill_slot", 1},
    {"another skill under a slot", Nothing, Skill(1, 16), "skill_id", 16},
    {"another slot while a lock holds", LockedToSlot3, Skill(1, 81), "skill_slot", 1},
    {"another skill instead of the charged one", Charging, Skill(1, 81), "skill_slot", 1},
    {"the time limit's choice naming a later slot", TimeRanOut,
     With(Skill(-1, 82), [](BattleCommand* c) { c->menu_entry = 3; }), "skill_id", 82},
    {"the time limit's choice at once, a skill without SP", FirstSlotEmptyOfSp,
     With(Skill(-1, 81), [](BattleCommand* c) { c->menu_entry = 2; }), "skill_slot", -1},
    {"the time limit's choice a minute in", AMinuteIn,
     With(Skill(-1, 81), [](BattleCommand* c) { c->menu_entry = 1; }), "skill_slot", -1},
    {"the time limit's choice 84.9 seconds in", WaitedFor<84900>,
     With(Skill(-1, 81), [](BattleCommand* c) { c->menu_entry = 1; }), "skill_slot", -1},
    {"a switch while bound", Bound, Switch(3), "switch_slot", 3},
    {"a switch while held by the foe", HeldByTheFoe, Switch(3), "switch_slot", 3},
    {"a switch while rooted", Rooted, Switch(3), "switch_slot", 3},
    {"a switch past the foe's trapping ability", TrappedByTheFoesAbility, Switch(1), "switch_slot", 1},
    {"giving up from the skill entry", Nothing,
     With(Skill(1, 81), [](BattleCommand* c) { c->gives_up = 1; }), "gives_up", 1},
    {"a forced switch nobody forced", Nothing,
     With(Skill(1, 81), [](BattleCommand* c) { c->forced_switch = 1; }), "forced_switch", 1},
    {"skill slot 4", Nothing, Skill(4, 81), "skill_slot", 4},
    {"skill slot -2", Nothing, Skill(-2, 81), "skill_slot", -2},
    {"menu entry 4", Nothing,
     With(Skill(1, 81), [](BattleCommand* c) { c->menu_entry = 4; }), "menu_entry", 4},
    {"sent from the switch phase", Nothing,
     With(Skill(1, 81), [](BattleCommand* c) { c->phase = kPhaseSwitchFirst; }), "phase",
     kPhaseSwitchFirst},
    {"a turn ahead", Nothing, With(Skill(1, 81), [](BattleCommand* c) { c->turn = 4; }), "turn", 4},
    {"a turn behind", Nothing, With(Skill(1, 81), [](BattleCommand* c) { c->turn = 2; }), "turn", 2},
    {"version 2133", Nothing,
     With(Skill(1, 81), [](BattleCommand* c) { c->version = 2133; }), "version", 2133},
};

TEST_F(PeerCommandLegality, EachCheatIsRefusedAndEveryHonestKindIsTaken) {
    for (const ChoiceRow& row : kChoices) {
        SCOPED_TRACE(row.name);
        StartTurn3(kPhaseCommand);
        seen_.clear();
        std::filesystem::remove_all(dir_ / "save");
        std::filesystem::remove(dir_ / "Log.txt");
        int ours = -1, theirs = -1;
        Connect(&ours, &theirs);
        battle_kind = kBattleNetwork;
        ASSERT_EQ(OpenReplay(nullptr, 0), 1);
        row.setup();
        ASSERT_EQ(NetWorkSend(theirs, &row.command, sizeof(row.command)), 0);
        // Here before the first frame, so that it is read at the time the row sets.
        ASSERT_TRUE(Eventually([&] { return KitNextMessageLength(ours) == 25; }));
        const int result = RunFrames(ExchangeCommands);
        std::fflush(replay_file);
        const std::string recording = dir_ / "save/replay/260307_090504.rep";
        const archive_test::Bytes file = archive_test::ReadBytes(recording);
        ASSERT_EQ(file.size(), 40u + 50u);
        EXPECT_EQ(archive_test::Bytes(file.end() - 25, file.end()), exchange_test::Bytes(&row.command, 25))
            << "the recording keeps what was received";
        if (!row.fault) {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(exchange_test::Bytes(&peer_command, 25), exchange_test::Bytes(&row.command, 25));
            EXPECT_EQ(+PeerDoll().current_skill, +row.command.skill_id);
            EXPECT_EQ(+PeerDoll().selected_slot, +row.command.skill_slot);
            EXPECT_EQ(+PeerDoll().switch_mode, +row.command.switch_mode);
            EXPECT_EQ(turn_exchange.failure, kLinkFine);
        } else {
            EXPECT_EQ(result, -1);
            EXPECT_TRUE(Saw("通信エラーが発生しました。"));
            EXPECT_EQ(+peer_command.gives_up, 1) << "the local player wins";
            EXPECT_EQ(turn_exchange.failure, kLinkCommunicationError) << "for the network menu to tell afterwards";
            EXPECT_EQ(+peer_command.switch_slot, kNoSwitchSlot) << "nothing of the refused command is kept";
            EXPECT_EQ(+peer_command.item, 0);
            EXPECT_EQ(+peer_command.switch_mode, 0);
            const std::string named = std::string(row.fault) + " " + std::to_string(row.value);
            EXPECT_NE(Log().find(named), std::string::npos) << "the log names " << named << "\n" << Log();
        }
        CloseReplay();
        KitCloseConnection(ours);
        KitCloseConnection(theirs);
    }
}

// The exchanges after the command phase: a switch phase with the peer's doll first in the speed order,
// and the end of the turn. The peer's doll used skill 81 from slot 1 this turn. Only a side that picks
// a doll in the exchange is read; whatever else a command carries there is left as the battle holds it.
struct LaterRow {
    const char* name;
    std::uint8_t phase;
    Setup setup;
    Change change;
    const char* fault;     // null: the exchange goes on
    int taken_slot;        // the peer's switch_slot afterwards, when it goes on
};

void PeerFirst() {
    speed_order[0] = &battle_sides[1];
    speed_order[1] = &battle_sides[0];
}
void SwitchChosenToSlot3() {
    PeerFirst();
    peer_command.menu_entry = 1;
    peer_command.switch_slot = 3;
    battle_sides[1].doll.switch_mode = 1;
    battle_sides[1].doll.current_skill = 0;
    battle_sides[1].doll.selected_slot = -1;
}
void LeavesByItsSkill() {
    PeerFirst();
    battle_sides[1].doll.switch_mode = 2;
}
// Struck down on its way out (a pursuit): it is gone before any doll could be picked for it.
void LeavesByItsSkillAndFaints() {
    LeavesByItsSkill();
    battle_sides[1].slots[0].party_doll.hp = 0;
}
void LeavesByItsSkillAlone() {
    LeavesByItsSkill();
    battle_sides[1].slots[1].party_doll.hp = 0;
    battle_sides[1].slots[3].party_doll.hp = 0;
}
void Fainted() {
    peer_command.switch_slot = 1;  // this machine's guess for the peer, which the peer's pick replaces
    battle_sides[1].doll.out = 1;
    battle_sides[1].slots[0].party_doll.hp = 0;
}
// It fainted before it acted: this machine dropped its slot, while the peer still names the one it sent.
void FaintedBeforeItActed() {
    Fainted();
    battle_sides[1].doll.selected_slot = -1;
}
void FaintedWithNobodyLeft() {
    Fainted();
    battle_sides[1].slots[1].party_doll.hp = 0;
    battle_sides[1].slots[3].party_doll.hp = 0;
}
void Keep(BattleCommand*) {}
void NameSlot3(BattleCommand* c) { c->switch_slot = 3; }
void NameSlot2(BattleCommand* c) { c->switch_slot = 2; }
void NameSlot0(BattleCommand* c) { c->switch_slot = 0; }
void NameNone(BattleCommand* c) { c->switch_slot = kNoSwitchSlot; }
void SlotAndSkillAsSent(BattleCommand* c) {
    c->skill_slot = 1;
    c->skill_id = 81;
    c->switch_slot = 3;
}

constexpr int kKept = -1;  // the peer's switch_slot stays what this machine held

const LaterRow kLater[] = {
    {"no switch, nothing changed", kPhaseSwitchFirst, PeerFirst, Keep, nullptr, kKept},
    {"the switch chosen in the command phase", kPhaseSwitchFirst, SwitchChosenToSlot3, Keep, nullptr, kKept},
    {"the second switch phase, the peer's doll not leaving", kPhaseSwitchSecond, PeerFirst, Keep, nullptr, kKept},
    {"a doll leaving by its own skill picks a replacement", kPhaseSwitchFirst, LeavesByItsSkill, NameSlot3, nullptr, 3},
    {"a doll leaving by its own skill with no bench comes back", kPhaseSwitchFirst, LeavesByItsSkillAlone, NameSlot0,
     nullptr, 0},
    {"a doll leaving by its own skill that faints on the way out picks nothing", kPhaseSwitchFirst,
     LeavesByItsSkillAndFaints, NameNone, nullptr, kKept},
    {"a fainted doll's replacement", kPhaseEndOfTurn, Fainted, NameSlot3, nullptr, 3},
    {"no replacement when no doll is left", kPhaseEndOfTurn, FaintedWithNobodyLeft, NameNone, nullptr, kNoSwitchSlot},
    {"the slot and skill of the command it sent, after fainting before it acted", kPhaseEndOfTurn,
     FaintedBeforeItActed, SlotAndSkillAsSent, nullptr, 3},
    // Fields the battle does not read in these exchanges: carried along, never taken.
    {"a switch nobody chose", kPhaseSwitchFirst, PeerFirst, NameSlot3, nullptr, kKept},
    {"the chosen switch withdrawn", kPhaseSwitchFirst, SwitchChosenToSlot3, NameNone, nullptr, kKept},
    {"a pick in the other side's switch phase", kPhaseSwitchSecond, LeavesByItsSkill, NameSlot3, nullptr, kKept},
    {"a replacement while its doll stands", kPhaseEndOfTurn, Nothing, NameSlot3, nullptr, kKept},
    {"a new skill in the switch phase", kPhaseSwitchFirst, PeerFirst, [](BattleCommand* c) { c->skill_slot = 2; },
     nullptr, kKept},
    {"blown away in the switch phase", kPhaseSwitchFirst, PeerFirst, [](BattleCommand* c) { c->switch_mode = 3; },
     nullptr, kKept},
    {"a surrender after the command phase", kPhaseEndOfTurn, Nothing,
     [](BattleCommand* c) { c->menu_entry = 3; c->gives_up = 1; }, nullptr, kKept},
    {"an item and a forced switch in the switch phase", kPhaseSwitchSecond, PeerFirst,
     [](BattleCommand* c) { c->item = 12; c->forced_switch = 1; }, nullptr, kKept},
    // What a picking side cannot name.
    {"no replacement while a bench doll lives", kPhaseEndOfTurn, Fainted, NameNone, "switch_slot", 0},
    {"the fainted doll itself as its replacement", kPhaseEndOfTurn, Fainted, NameSlot0, "switch_slot", 0},
    {"a pick of the fainted doll by a leaving doll", kPhaseSwitchFirst, LeavesByItsSkill, NameSlot2, "switch_slot", 0},
    {"no pick by a leaving doll while a bench doll lives", kPhaseSwitchFirst, LeavesByItsSkill, NameNone,
     "switch_slot", 0},
    {"a leaving doll naming itself while a bench doll lives", kPhaseSwitchFirst, LeavesByItsSkill, NameSlot0,
     "switch_slot", 0},
    {"the end of the turn sent from the switch phase", kPhaseEndOfTurn, Fainted,
     [](BattleCommand* c) { c->phase = kPhaseSwitchFirst; c->switch_slot = 3; }, "phase", 0},
    {"a replacement a turn ahead", kPhaseEndOfTurn, Fainted, [](BattleCommand* c) { c->turn = 4; c->switch_slot = 3; },
     "turn", 0},
};

TEST_F(PeerCommandLegality, LaterExchangesReadOnlyThePickOfTheSideThatPicks) {
    for (const LaterRow& row : kLater) {
        SCOPED_TRACE(row.name);
        StartTurn3(row.phase);
        seen_.clear();
        std::filesystem::remove(dir_ / "Log.txt");
        int ours = -1, theirs = -1;
        Connect(&ours, &theirs);
        battle_kind = kBattleNetwork;
        speed_order[0] = &battle_sides[0];
        speed_order[1] = &battle_sides[1];
        peer_command.menu_entry = 0;
        PeerDoll().current_skill = 81;
        PeerDoll().selected_slot = 1;
        row.setup();
        // What the peer's game sends: its record of its own command, stamped at sending.
        BattleCommand sent = peer_command;
        sent.skill_id = PeerDoll().current_skill;
        sent.skill_slot = PeerDoll().selected_slot;
        sent.switch_mode = PeerDoll().switch_mode;
        sent.phase = row.phase;
        sent.turn = 3;
        row.change(&sent);
        const BattleCommand held = peer_command;
        const BattleDoll doll_before = PeerDoll();
        ASSERT_EQ(NetWorkSend(theirs, &sent, sizeof(sent)), 0);
        const int result = RunFrames(ExchangeCommands);
        if (row.fault) {
            EXPECT_EQ(result, -1);
            EXPECT_TRUE(Saw("通信エラーが発生しました。"));
            EXPECT_EQ(+peer_command.gives_up, 1) << "the local player wins";
            EXPECT_NE(Log().find(row.fault), std::string::npos) << Log();
        } else {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(turn_exchange.failure, kLinkFine);
            BattleCommand expected = held;
            expected.skill_id = doll_before.current_skill;  // as the peer's own game stamps its record
            expected.skill_slot = doll_before.selected_slot;
            expected.switch_mode = doll_before.switch_mode;
            expected.version = sent.version;
            expected.phase = sent.phase;
            expected.turn = sent.turn;
            if (row.taken_slot != kKept) expected.switch_slot = static_cast<std::uint8_t>(row.taken_slot);
            EXPECT_EQ(exchange_test::Bytes(&peer_command, 25), exchange_test::Bytes(&expected, 25))
                << "only the pick is taken";
            EXPECT_EQ(exchange_test::Bytes(&PeerDoll(), sizeof(BattleDoll)),
                      exchange_test::Bytes(&doll_before, sizeof(BattleDoll)))
                << "the doll keeps the skill, slot and mode the battle left it";
        }
        KitCloseConnection(ours);
        KitCloseConnection(theirs);
    }
}

// A peer that keeps answering without the battle moving on (here: nothing to pick, over and over) holds
// a turn for at most a bounded number of exchanges; then the link counts as broken, the local player
// wins, and nothing more is sent or recorded.
TEST_F(PeerCommandLegality, ATurnWhoseExchangesNeverEndBreaksTheLink) {
    StartTurn3(kPhaseEndOfTurn);
    int ours = -1, theirs = -1;
    Connect(&ours, &theirs);
    battle_kind = kBattleNetwork;
    ASSERT_EQ(OpenReplay(nullptr, 0), 1);
    BattleCommand answer = peer_command;
    answer.phase = kPhaseEndOfTurn;
    answer.turn = 3;
    int exchanges = 0, result = 0;
    for (int round = 0; round < 100 && result == 0; ++round) {
        ASSERT_EQ(NetWorkSend(theirs, &answer, sizeof(answer)), 0);
        result = RunFrames(ExchangeCommands);
        if (result == 0) ++exchanges;
    }
    EXPECT_EQ(result, -1);
    EXPECT_EQ(exchanges, kMostExchangesInATurn);
    EXPECT_GE(exchanges, 19) << "what a real turn may need";
    EXPECT_TRUE(Saw("通信が切断されました。"));
    EXPECT_EQ(turn_exchange.failure, kLinkLost);
    EXPECT_EQ(+peer_command.gives_up, 1);
    std::fflush(replay_file);
    const archive_test::Bytes file = archive_test::ReadBytes(dir_ / "save/replay/260307_090504.rep");
    EXPECT_EQ(file.size(), 40u + 50u * kMostExchangesInATurn) << "the recording stops growing";
    int commands_sent = 0;
    ASSERT_TRUE(Eventually([&] {
        BattleCommand c{};
        while (KitNextMessageLength(theirs) == 25 && NetWorkRecv(theirs, &c, 25) == 0) ++commands_sent;
        return commands_sent >= kMostExchangesInATurn;
    }));
    for (int i = 0; i < 200; ++i) KitNextMessageLength(0);
    EXPECT_EQ(KitNextMessageLength(theirs), 0) << "nothing is sent after the last exchange";
    EXPECT_EQ(commands_sent, kMostExchangesInATurn);
    CloseReplay();
    KitCloseConnection(ours);
    KitCloseConnection(theirs);
    // The next turn counts afresh.
    battle_kind = kBattleWild;
    GetPhaseQueue()->phase[0] = kPhaseTurnStart;
    BattleTurnStart();
    EXPECT_EQ(turn_exchange.exchanges, 0);
}

// The time limit's choice is measured from this machine's own command phase, which begins when the
// peer's turn word arrives, not from a clock the table sets: the battle has run for minutes before this
// turn, so a start never stamped would make any such choice look late enough.
TEST_F(PeerCommandLegality, TheTimeLimitCountsFromTheCommandPhasesOwnStart) {
    const struct {
        int waited_ms;  // after the peer's turn word came
        bool taken;
    } rows[] = {{60000, false}, {84900, false}, {86000, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.waited_ms);
        ResetBattle();
        seen_.clear();
        std::filesystem::remove(dir_ / "Log.txt");
        FirstSlotEmptyOfSp();
        int ours = -1, theirs = -1;
        Connect(&ours, &theirs);
        battle_kind = kBattleNetwork;
        KitSleep(200000);
        const std::uint32_t word = kTurnSyncWord;
        ASSERT_EQ(NetWorkSend(theirs, &word, sizeof(word)), 0);
        GetPhaseQueue()->phase[0] = kPhaseTurnStart;
        ASSERT_EQ(RunFrames(BattleTurnStart), 0);
        ASSERT_EQ(GetPhaseQueue()->phase[0], kPhaseCommand);
        KitSleep(row.waited_ms);
        BattleCommand limit = Skill(-1, 81);  // the first usable skill, the cursor on the doll entry
        limit.menu_entry = 1;
        limit.turn = turn_exchange.turn;
        ASSERT_EQ(NetWorkSend(theirs, &limit, sizeof(limit)), 0);
        ASSERT_TRUE(Eventually([&] { return KitNextMessageLength(ours) == 25; }));
        const int result = RunFrames(ExchangeCommands);
        if (row.taken) {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(+PeerDoll().current_skill, 81);
        } else {
            EXPECT_EQ(result, -1);
            EXPECT_TRUE(Saw("通信エラーが発生しました。"));
            EXPECT_NE(Log().find("skill_slot -1"), std::string::npos) << Log();
        }
        KitCloseConnection(ours);
        KitCloseConnection(theirs);
    }
}

TEST_F(PeerCommandLegality, ARecordedCommandIsCheckedForTheSideThatSentIt) {
    // The recording player (side 0) names its own doll on the field as the switch target.
    for (bool own_cheats : {false, true}) {
        SCOPED_TRACE(own_cheats ? "own command switches to the doll on the field" : "both commands honest");
        StartTurn3(kPhaseCommand);
        battle_kind = kBattleReplay;
        BattleCommand own = own_cheats ? Switch(0) : Switch(1);
        own.turn = 3;
        EXPECT_EQ(CheckCommandLegality(own, 0).field == nullptr, !own_cheats);
        EXPECT_EQ(CheckCommandLegality(Skill(2, 82), 1).field, nullptr);
        // The previous version's commands carry its number.
        BattleCommand old = Skill(2, 82);
        old.version = 2133;
        EXPECT_EQ(CheckCommandLegality(old, 1).field, nullptr);
    }
}

}  // namespace
