// What a peer's command may hold: both machines run the same battle, so a command its own game could
// not have sent (a skill it does not know or cannot pay for, a switch to the doll on the field, an
// item, a flag only the rules set) ends the battle as a communication error, is logged with its field
// and value, and stays in the recording as it came.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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
    {"the time limit's choice with the cursor on the items", FirstSlotEmptyOfSp,
     With(Skill(-1, 81), [](BattleCommand* c) { c->menu_entry = 2; }), nullptr, 0},
    {"a switch to a living doll on the bench", Nothing, Switch(3), nullptr, 0},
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
    {"the time limit's choice naming a later slot", FirstSlotEmptyOfSp,
     With(Skill(-1, 82), [](BattleCommand* c) { c->menu_entry = 3; }), "skill_id", 82},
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
// and the end of the turn. The peer's doll used skill 81 from slot 1 this turn.
struct LaterRow {
    const char* name;
    std::uint8_t phase;
    Setup setup;
    Change change;
    const char* fault;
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
void Fainted() {
    peer_command.switch_slot = 1;  // this machine's guess for the peer, which the peer's pick replaces
    battle_sides[1].doll.out = 1;
    battle_sides[1].slots[0].party_doll.hp = 0;
}
void Keep(BattleCommand*) {}
void NameSlot3(BattleCommand* c) { c->switch_slot = 3; }
void NameSlot2(BattleCommand* c) { c->switch_slot = 2; }
void NameNone(BattleCommand* c) { c->switch_slot = kNoSwitchSlot; }

const LaterRow kLater[] = {
    {"no switch, nothing changed", kPhaseSwitchFirst, PeerFirst, Keep, nullptr},
    {"the switch chosen in the command phase", kPhaseSwitchFirst, SwitchChosenToSlot3, Keep, nullptr},
    {"the second switch phase, the peer's doll not leaving", kPhaseSwitchSecond, PeerFirst, Keep, nullptr},
    {"a doll leaving by its own skill picks a replacement", kPhaseSwitchFirst, LeavesByItsSkill, NameSlot3, nullptr},
    {"a fainted doll's replacement", kPhaseEndOfTurn, Fainted, NameSlot3, nullptr},
    {"a fainted doll's menu closed without a pick", kPhaseEndOfTurn, Fainted, NameNone, nullptr},
    {"a switch nobody chose", kPhaseSwitchFirst, PeerFirst, NameSlot3, "switch_slot"},
    {"the chosen switch withdrawn", kPhaseSwitchFirst, SwitchChosenToSlot3, NameNone, "switch_slot"},
    {"a pick in the other side's switch phase", kPhaseSwitchSecond, LeavesByItsSkill, NameSlot3, "switch_slot"},
    {"a pick of the fainted doll by a leaving doll", kPhaseSwitchFirst, LeavesByItsSkill, NameSlot2, "switch_slot"},
    {"a replacement while its doll stands", kPhaseEndOfTurn, Nothing, NameSlot3, "switch_slot"},
    {"a new skill in the switch phase", kPhaseSwitchFirst, PeerFirst,
     [](BattleCommand* c) { c->skill_slot = 2; }, "skill_slot"},
    {"a new skill id at the end of the turn", kPhaseEndOfTurn, Fainted, [](BattleCommand* c) { c->skill_id = 16; },
     "skill_id"},
    {"blown away in the switch phase", kPhaseSwitchFirst, PeerFirst, [](BattleCommand* c) { c->switch_mode = 3; },
     "switch_mode"},
    {"a surrender after the command phase", kPhaseEndOfTurn, Nothing,
     [](BattleCommand* c) { c->menu_entry = 3; c->gives_up = 1; }, "menu_entry"},
    {"giving up after the command phase", kPhaseSwitchFirst, PeerFirst, [](BattleCommand* c) { c->gives_up = 1; },
     "gives_up"},
    {"an item in the switch phase", kPhaseSwitchSecond, PeerFirst, [](BattleCommand* c) { c->item = 12; }, "item"},
};

TEST_F(PeerCommandLegality, LaterExchangesCarryWhatTheBattleSetAndOnlyTheirOwnPicks) {
    for (const LaterRow& row : kLater) {
        SCOPED_TRACE(row.name);
        StartTurn3(row.phase);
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
        const CommandFault fault = CheckCommandLegality(sent, 1);
        if (row.fault) {
            ASSERT_NE(fault.field, nullptr);
            EXPECT_STREQ(fault.field, row.fault);
        } else {
            EXPECT_EQ(fault.field, nullptr) << fault.field << " " << fault.value;
        }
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
