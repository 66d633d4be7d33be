// The send-out phase: dolls coming onto the field, the order in which both sides' arrivals meet the
// field, the entry traps and their damage, the white lily dance, a knock-out on arrival, bad slots.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "battle/battle_command.h"
#include "battle/battle_frame.h"
#include "battle/battle_setup.h"
#include "battle/command_rules.h"
#include "battle/send_out_phase.h"
#include "battle/turn_phase_steps.h"
#include "battle_fixture.h"

namespace {

// The fixture starts each test with the send-out phase queued before the turn start, and no switch
// pending on either side.
class SendOut : public BattleRule {
  protected:
    void SetUp() override {
        BattleRule::SetUp();
        ResetPhase();
    }
    // The queue holds the send-out with the turn start after it, and no doll is waiting.
    void ResetPhase() {
        // Clears the whole queue, so no phase from an earlier case stays behind the two set here.
        std::memset(GetPhaseQueue(), 0, sizeof(PhaseQueue));
        GetPhaseQueue()->phase[0] = kPhaseSendOut;
        GetPhaseQueue()->phase[1] = kPhaseTurnStart;
        // Resets the phase's own state and the speed re-decision flag, so a loop iteration starts
        // from the same point as a new test.
        send_out_phase = SendOutPhaseState{};
        send_out_redecide_order = 0;
        // Neither command asks for a switch and neither is marked as forced, so only `Arrive`
        // makes a doll come in.
        own_command.switch_slot = kNoSwitchSlot;
        peer_command.switch_slot = kNoSwitchSlot;
        own_command.forced_switch = 0;
        peer_command.forced_switch = 0;
    }
    // Both sides' dolls stood on the field before this turn; the side's doll then leaves and `slot`
    // waits to come in.
    void Settled() {
        // A doll with one turn on the field counts as standing there before this turn, not as
        // arriving.
        DollOf(kPlayer).turns_on_field = 1;
        DollOf(kOpponent).turns_on_field = 1;
    }
    void Arrive(int side, std::uint8_t slot) {
        // Taking the doll off the field and naming the waiting slot is what makes the send-out
        // bring that slot in.
        DollOf(side).in_play = 0;
        CommandOfSide(side).switch_slot = slot;
    }
    void Order(int first) {
        // The other side is found as `first ^ 1`, so the two side indices must differ only in the
        // lowest bit.
        speed_order[0] = &Side(first);
        speed_order[1] = &Side(first ^ 1);
    }
    // The send-out must finish, returning 0, within the frames the helper runs.
    void RunSendOut() { EXPECT_EQ(RunFrames(BattlePhaseSendOut), 0); }
};

TEST_F(SendOut, BothArrivalsMeetEachStageInTheNewSpeedOrder) {
    // At the battle start the opponent's side is first; the re-decision puts the faster player first
    // for every later stage.
    Given(Player({Doll().Name("ミコ"), Doll().Name("リン").Base({100, 100, 100, 100, 100, 200})}),
          Opponent({Doll().Name("ノラ"), Doll().Name("クロ").Base({100, 100, 100, 100, 100, 20})}));
    // The opponent starts first, so the player leading afterwards shows the re-decision took
    // effect.
    Order(kOpponent);
    send_out_redecide_order = 1;
    Arrive(kPlayer, 1);
    Arrive(kOpponent, 1);
    // Traps are set on the arriving side's own doll: one mine layer plus the stealth trap for the
    // player, two mine layers for the opponent.
    DollOf(kPlayer).mine_trap_layers = 1;
    DollOf(kOpponent).mine_trap_layers = 2;
    DollOf(kPlayer).stealth_trap = 1;
    // Maximum HP (stat 0) of each side's slot-1 doll, read before the traps hit.
    const int player_max = GetPartyDollStat(&PartyOf(kPlayer, 1), 0, 0);
    const int foe_max = GetPartyDollStat(&PartyOf(kOpponent, 1), 0, 0);
    RunSendOut();

    EXPECT_EQ(Messages(), (std::vector<std::string>{
                              "相手は クロを\\n繰り出した！",
                              "行け！ リン！",
                              "リンは マイントラップに\\n引っかかった！",
                              "相手の クロは マイントラップに\\n引っかかった！",
                              "リンは ステルストラップに\\n引っかかった！",
                          }));
    // Mine: one layer an eighth, two a sixth; stealth on a neutral doll an eighth.
    EXPECT_EQ(+PartyOf(kPlayer, 1).hp, player_max - player_max / 8 - player_max / 8);
    EXPECT_EQ(+PartyOf(kOpponent, 1).hp, foe_max - foe_max / 6);
    EXPECT_EQ(Side(kPlayer).active_slot, 1);
    // The base stats end in 200 for the player's arrival and 20 for the opponent's, and after the
    // re-decision the player is first.
    EXPECT_EQ(speed_order[0], &Side(kPlayer));
    EXPECT_TRUE(DollOf(kPlayer).in_play && DollOf(kOpponent).in_play);
    EXPECT_TRUE(DollOf(kPlayer).acted && DollOf(kOpponent).acted);
    EXPECT_EQ(own_command.switch_slot, kNoSwitchSlot);
    // The traps stay laid; only the arrival is marked.
    EXPECT_EQ(+DollOf(kPlayer).mine_trap_layers, 1);
    // The trap mark is set in `trap_applied`, while the layer count stays as it was.
    EXPECT_EQ(DollOf(kPlayer).trap_applied[3], 1);
    // Each arrival's entry ability is tried twice (one draw each time); nothing else draws.
    EXPECT_EQ(DrawTags(),
              (std::vector<std::string>{"entry ability", "entry ability", "entry ability", "entry ability"}));
    EXPECT_EQ(GetPhaseQueue()->phase[0], kPhaseTurnStart);
    // The re-decision flag is used up by the send-out.
    EXPECT_EQ(send_out_redecide_order, 0);
}

TEST_F(SendOut, SendOutMessagesByWhoSendsAndHow) {
    struct Case {
        int side;
        bool forced;
        const char* text;
    } cases[] = {
        {kPlayer, false, "行け！ リン！"},
        {kOpponent, false, "相手は リンを\\n繰り出した！"},
        {kPlayer, true, "リンが 戦闘に\\n引きずり 出された！"},
        {kOpponent, true, "相手の リンが 戦闘に\\n引きずり 出された！"},
    };
    for (const Case& c : cases) {
        // Both arrivals are named リン, so only side and forced-ness change the message.
        Given(Player({Doll().Name("ミコ"), Doll().Name("リン")}), Opponent({Doll().Name("ノラ"), Doll().Name("リン")}));
        ResetPhase();
        Settled();
        Order(kPlayer);
        Arrive(c.side, 1);
        CommandOfSide(c.side).forced_switch = c.forced ? 1 : 0;
        RunSendOut();
        EXPECT_EQ(Messages(), std::vector<std::string>{c.text}) << c.text;
        // The forced mark is cleared once the arrival is announced.
        EXPECT_EQ(CommandOfSide(c.side).forced_switch, 0);
    }
}

TEST_F(SendOut, MineAndStealthDamageFollowLayersElementsAndAbilities) {
    // Earth does nothing to element 3 and steel does half to element 4 and double to element 2.
    UseFlatElementTable({{5, 3, 0}, {6, 4, 1}, {6, 2, 4}, {6, 8, 0}});
    struct Case {
        const char* name;
        DollSpec doll;
        int layers;
        int mine_divisor;  // 0: no damage
    } cases[] = {
        {"one layer", Doll(), 1, 8},
        {"two layers", Doll(), 2, 6},
        {"three layers", Doll(), 3, 4},
        {"four layers give 1", Doll(), 4, -1},
        {"earth-immune first element", Doll().Elements(3, 1), 1, 0},
        {"earth-immune second element", Doll().Elements(1, 3), 1, 0},
        {"ability 141", Doll().Ability(141), 2, 0},
        {"ability 297", Doll().Ability(297), 3, 0},
    };
    for (const Case& c : cases) {
        Given(Player(c.doll), Opponent(Doll()));
        const int max_hp = MaxHp(kPlayer);
        // Divisor 0 expects no damage, -1 expects exactly 1, and otherwise max HP / divisor; for
        // example, max 160 with three layers gives 160 / 4 = 40.
        const int expected = c.mine_divisor > 0 ? max_hp / c.mine_divisor : (c.mine_divisor < 0 ? 1 : 0);
        EXPECT_EQ(MineTrapDamage(DollOf(kPlayer), c.layers), expected) << c.name;
    }

    // Stealth: trunc(max HP x T[6][e1] x T[6][e2]) / 8, never below 1.
    struct Stealth {
        std::uint8_t e1, e2;
        double factor;
    } stealth[] = {{1, 0, 1.0}, {4, 0, 0.5}, {2, 0, 2.0}, {2, 4, 1.0}, {2, 2, 4.0}, {8, 2, 0.0}};
    for (const Stealth& s : stealth) {
        Given(Player(Doll().Elements(s.e1, s.e2)), Opponent(Doll()));
        const int max_hp = MaxHp(kPlayer);
        // For example, elements 2 and 2 give factor 4, so max 100 → 400 / 8 = 50. Elements 8 and 2
        // give factor 0, yet the damage is still 1. A second element of 0 leaves only the first
        // element's factor, as 4/0 → 0.5.
        const int expected = std::max(1, static_cast<int>(max_hp * s.factor) / 8);
        EXPECT_EQ(StealthTrapDamage(DollOf(kPlayer)), expected) << int(s.e1) << "/" << int(s.e2);
    }
}

TEST_F(SendOut, OneMineLayerOnASmallDollStillTakesOne) {
    Given(Player(Doll().Level(1).Base({1, 1, 1, 1, 1, 1})), Opponent(Doll()));
    // With a maximum below 8, max / 8 is 0, so this checks the floor of 1.
    ASSERT_LT(MaxHp(kPlayer), 8) << "needs a doll whose eighth is 0";
    EXPECT_EQ(MineTrapDamage(DollOf(kPlayer), 1), 1);
}

TEST_F(SendOut, EntryTrapsActOnlyOnTheArrivalTurnAndOnce) {
    Given(Player({Doll().Name("ミコ"), Doll().Name("リン")}), Opponent(Doll()));
    // Three mine layers lie on the player's side, but the doll has stood there a turn and is not
    // arriving.
    Settled();
    Order(kPlayer);
    DollOf(kPlayer).mine_trap_layers = 3;
    // A doll that did not arrive this turn meets nothing.
    RunSendOut();
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(Hp(kPlayer), MaxHp(kPlayer));

    // An arrival whose mine was already applied meets nothing more.
    ResetPhase();
    Arrive(kPlayer, 1);
    RunSendOut();
    // The arrival gives two messages: the send-out and the mine.
    ASSERT_EQ(Messages().size(), 2u);
    const int after_first = Hp(kPlayer);
    ResetPhase();
    // The doll is already in play and no switch is pending, so this run has no arrival and the HP
    // stays where the first mine left it.
    DollOf(kPlayer).in_play = 1;
    RunSendOut();
    EXPECT_EQ(Hp(kPlayer), after_first);
}

TEST_F(SendOut, TheWhiteLilyDanceIsUsedUpWhetherItHealsOrFails) {
    struct Case {
        const char* name;
        int terrain;
        std::uint8_t ailment2;
        bool heals;
    } cases[] = {
        {"heals", 0, 1, true},
        {"terrain 2", 2, 0, false},
        {"ailment 5 in slot 2", 0, 5, false},
    };
    for (const Case& c : cases) {
        // The arriving doll has 10 HP and an ailment only in its second slot, so each case differs
        // in just terrain or that ailment.
        Given(Player({Doll().Name("ミコ"), Doll().Name("リン").Hp(10).Ailments(0, c.ailment2)}), Opponent(Doll()));
        ResetPhase();
        Settled();
        Order(kPlayer);
        SetTerrain(c.terrain);
        DollOf(kPlayer).white_lily = 1;
        Arrive(kPlayer, 1);
        RunSendOut();
        // The dance is cleared in every case, including the two where it fails.
        EXPECT_EQ(DollOf(kPlayer).white_lily, 0) << c.name;
        if (c.heals) {
            EXPECT_EQ(Hp(kPlayer), MaxHp(kPlayer)) << c.name;
            // A successful heal clears both status fields as well as restoring full HP.
            EXPECT_EQ(PartyOf(kPlayer, 1).status1 + PartyOf(kPlayer, 1).status2, 0) << c.name;
            EXPECT_TRUE(Saw("リンは 白百合の舞の\\n効果で 回復した！")) << c.name;
        } else {
            EXPECT_EQ(Hp(kPlayer), 10) << c.name;
            EXPECT_TRUE(Saw("白百合の舞は 失敗した……")) << c.name;
        }
    }
}

TEST_F(SendOut, PoisonTrapLayersAndTheBindTrap) {
    struct Case {
        const char* name;
        int layers;
        std::uint8_t already;
        std::uint8_t expected;
    } cases[] = {
        {"one layer", 1, 0, 1},
        {"two layers", 2, 0, 7},
        {"already poisoned still sees the trap", 1, 1, 7},
    };
    for (const Case& c : cases) {
        Given(Player({Doll().Name("ミコ"), Doll().Name("リン").Ailments(c.already)}), Opponent(Doll()));
        ResetPhase();
        Settled();
        Order(kPlayer);
        DollOf(kPlayer).poison_trap_layers = c.layers;
        Arrive(kPlayer, 1);
        RunSendOut();
        EXPECT_TRUE(Saw("リンは ポイズントラップに\\n引っかかった！")) << c.name;
        // One layer gives status 1, and two layers give 7. A doll already at 1 moves to 7 from one
        // layer.
        EXPECT_EQ(PartyOf(kPlayer, 1).status1, c.expected) << c.name;
        EXPECT_EQ(DollOf(kPlayer).trap_applied[2], 1) << c.name;
    }

    // The bind trap lowers speed by one stage, but never catches a dark doll.
    for (std::uint8_t element : {std::uint8_t{1}, std::uint8_t{10}}) {
        // The second element is 1 or 10; only 10, the dark element per the comment above, escapes
        // the trap.
        Given(Player({Doll().Name("ミコ"), Doll().Name("リン").Elements(2, element)}), Opponent(Doll()));
        ResetPhase();
        Settled();
        Order(kPlayer);
        DollOf(kPlayer).bind_trap = 1;
        Arrive(kPlayer, 1);
        RunSendOut();
        const bool dark = element == 10;
        EXPECT_EQ(Saw("リンは バインドトラップに\\n引っかかった！"), !dark) << int(element);
        // Stage −1 on stat 5 when caught, and 0 otherwise.
        EXPECT_EQ(GetStatStage(5, DollOf(kPlayer)), dark ? 0 : -1) << int(element);
    }
}

TEST_F(SendOut, AKnockOutOnArrivalFaintsBeforeTheEntryAbilityAndEndsTheBattle) {
    // The opponent's lead is already at 0 HP and its only reserve has 1 HP, so one mine layer
    // knocks the reserve out on arrival.
    Given(Player(Doll().Name("ミコ")), Opponent({Doll().Name("ノラ").Hp(0), Doll().Name("クロ").Hp(1)}));
    Settled();
    Order(kPlayer);
    DollOf(kOpponent).mine_trap_layers = 1;
    Arrive(kOpponent, 1);
    RunSendOut();
    EXPECT_EQ(Messages(), (std::vector<std::string>{"相手は クロを\\n繰り出した！",
                                                    "相手の クロは マイントラップに\\n引っかかった！",
                                                    "相手の クロは 倒れた！"}));
    EXPECT_TRUE(DollOf(kOpponent).out);
    // The fainted doll's entry ability never runs.
    EXPECT_TRUE(DrawTags().empty());
    const PhaseQueue& queue = *GetPhaseQueue();
    // With no doll left to fight, the queue is rewritten to result, leave and release.
    EXPECT_EQ(queue.phase[0], kPhaseResult);
    EXPECT_EQ(queue.phase[1], kPhaseLeave);
    EXPECT_EQ(queue.phase[2], kPhaseRelease);
}

TEST_F(SendOut, OnlyASlotWithADollThatCanFightComesIn) {
    for (std::uint8_t slot : {std::uint8_t{1}, std::uint8_t{2}, std::uint8_t{6}, std::uint8_t{200}}) {
        // Slot 1 holds a doll at 0 HP, and slots 2, 6 and 200 hold no doll in this two-doll party.
        Given(Player({Doll().Name("ミコ"), Doll().Name("リン").Hp(0)}), Opponent(Doll()));
        ResetPhase();
        Settled();
        Order(kPlayer);
        Arrive(kPlayer, slot);
        RunSendOut();
        // A refused slot leaves slot 0 as it was, keeps the doll off the field, clears the pending
        // switch and shows no message.
        EXPECT_EQ(Side(kPlayer).active_slot, 0) << int(slot);
        EXPECT_FALSE(DollOf(kPlayer).in_play) << int(slot);
        EXPECT_EQ(own_command.switch_slot, kNoSwitchSlot) << int(slot);
        EXPECT_TRUE(Messages().empty()) << int(slot);
    }
}

TEST_F(SendOut, TheFloatingStoneIsAnnouncedOnArrivalUnlessItsHolderSwitchesAccessoriesOff) {
    for (std::uint16_t ability : {std::uint16_t{0}, std::uint16_t{245}}) {
        // The arriving doll holds item 219; ability 245 suppresses the announcement, while ability
        // 0 does not.
        Given(Player({Doll().Name("ミコ"), Doll().Name("リン").Holding(219).Ability(ability)}), Opponent(Doll()));
        ResetPhase();
        Settled();
        Order(kPlayer);
        Arrive(kPlayer, 1);
        RunSendOut();
        EXPECT_EQ(Saw("リンは 浮遊石で\\n浮かんでいる！"), ability == 0) << ability;
        // The shown flag is set only when the announcement was made.
        EXPECT_EQ(DollOf(kPlayer).floating_stone_shown, ability == 0 ? 1 : 0) << ability;
    }
}

}  // namespace
