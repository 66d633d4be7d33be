// Whole turns through the frame driver, headless: a doll that faints and the player's replacement, a
// switch by command, a seal that holds and one that fails with pinned rolls, and end-of-turn damage
// and heals over several turns, with the random draws of each pinned for the fixture's seed.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "app/scenes.h"
#include "battle/battle_command.h"
#include "battle/battle_frame.h"
#include "battle/battle_random.h"
#include "battle/battle_setup.h"
#include "battle/command_phase.h"
#include "battle/command_rules.h"
#include "battle/item_phase.h"
#include "battle/send_out_phase.h"
#include "battle/switch_phase.h"
#include "battle/turn_exchange.h"
#include "battle_fixture.h"
#include "data/player_state.h"
#include "menus/doll_menu.h"

namespace {

constexpr std::uint16_t kPlayerSkill = 40, kWildSkill = 41;

class TurnPhases : public BattleRule {
  protected:
    void SetUp() override {
        BattleRule::SetUp();
        UseDistinctActionKeys();
        battle_kind = kBattleWild;
        Skill(kPlayerSkill).Power(60);
        Skill(kWildSkill).Power(60);
        scene_id = SceneBattle;
    }
    // One turn from commands already chosen (an item or a switch), as the command phase queues it.
    void RunChosenTurn() {
        static constexpr std::uint8_t kTurn[] = {kPhaseItemFirst, kPhaseItemSecond, kPhaseSwitchFirst, kPhaseSendOut,
                                                 kPhaseSwitchSecond, kPhaseSendOut, kPhaseSkillFirst,
                                                 kPhaseSkillSecond, kPhaseEndOfTurn, kPhaseTurnStart};
        std::memset(GetPhaseQueue(), 0, sizeof(PhaseQueue));
        std::memcpy(GetPhaseQueue()->phase, kTurn, sizeof(kTurn));
        item_phase_state = 0;
        // Both dolls stood on the field before this turn (the turn start counts their turns).
        DollOf(kPlayer).turns_on_field = 1;
        DollOf(kOpponent).turns_on_field = 1;
        for (int frame = 0; frame < 20000 && GetPhaseQueue()->phase[0] != kPhaseTurnStart &&
                            GetPhaseQueue()->phase[0] != kPhaseResult;
             ++frame)
            BattleFrame();
    }
    std::vector<std::string> MessagesWith(const std::string& part) const {
        std::vector<std::string> found;
        for (const std::string& m : Messages())
            if (m.find(part) != std::string::npos) found.push_back(m);
        return found;
    }
};

TEST_F(TurnPhases, ADollFaintsAndThePlayerSendsTheNextOne) {
    Given(Player({Doll().Name("ミコ").Hp(1).Skills({kPlayerSkill}).Speed(10),
                  Doll().Name("リン").Skills({kPlayerSkill}).Base({100, 100, 100, 100, 100, 200})}),
          Opponent(Doll().Name("ノラ").Skills({kWildSkill}).Speed(100)));
    PartyOf(kOpponent).hp = 1;
    ASSERT_GT(PlayTurns(5), 0);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"相手の ノラの スキル41！", "ミコは 倒れた！", "行け！ リン！",
                                                    "リンの スキル40！", "相手の ノラは 倒れた！"}));
    EXPECT_EQ(Side(kPlayer).active_slot, 1);
    EXPECT_EQ(GetPhaseQueue()->phase[0], kPhaseResult);
    // Turn 1: the wild doll's pick, the order, its hit and its after-hit ability; the end of turn's
    // ability of the one doll in play; the arrival's two entry-ability tries. Turn 2: the pick, the
    // order, the player's hit and its after-hit ability.
    EXPECT_EQ(DrawTags(), (std::vector<std::string>{"opponent skill", "action order", "hit", "critical",
                                                    "damage factor", "damaged ability", "after-hit ability",
                                                    "end-of-turn ability", "entry ability", "entry ability",
                                                    "opponent skill", "action order", "hit", "critical",
                                                    "damage factor", "damaged ability", "after-hit ability"}));
}

TEST_F(TurnPhases, ASwitchByCommandSendsTheNewDollBeforeTheFoeActs) {
    Given(Player({Doll().Name("ミコ").Skills({kPlayerSkill}), Doll().Name("リン").Skills({kPlayerSkill})}),
          Opponent(Doll().Name("ノラ").Skills({kWildSkill})));
    own_command.switch_slot = 1;
    DollOf(kPlayer).switch_mode = 1;
    DollOf(kPlayer).current_skill = 0;
    Use(kOpponent, kWildSkill);
    DecideSpeedOrder();
    DecideActionOrder(0, 0);
    ClearBattleRandomLog();
    const int rin_max = GetPartyDollStat(&PartyOf(kPlayer, 1), 0, 0);
    RunChosenTurn();
    EXPECT_EQ(Messages(), (std::vector<std::string>{"戻れ！ ミコ！", "行け！ リン！", "相手の ノラの スキル41！"}));
    EXPECT_EQ(Side(kPlayer).active_slot, 1);
    EXPECT_LT(+PartyOf(kPlayer, 1).hp, rin_max);
    EXPECT_EQ(+PartyOf(kPlayer, 0).hp, GetPartyDollStat(&PartyOf(kPlayer, 0), 0, 0));  // the recalled doll was not hit
    EXPECT_EQ(GetPhaseQueue()->phase[0], kPhaseTurnStart);
    EXPECT_EQ(DrawTags(), (std::vector<std::string>{"switch draw", "entry ability", "entry ability", "hit",
                                                    "critical", "damage factor", "damaged ability",
                                                    "after-hit ability", "end-of-turn ability",
                                                    "end-of-turn ability"}));
}

TEST_F(TurnPhases, ASealThatHoldsAndOneThatFails) {
    WriteGameFile("dat\\vh_dat3\\item\\ItemData.csv", [] {
        std::string csv = "id,name,price,genre,a,b,c,d,byte,value,description\r\n";
        for (int id = 0; id <= 534; ++id)
            csv += std::to_string(id) + ",item" + std::to_string(id) + ",0," + (id == 531 ? "5" : "1") + ",0,0,0,0,0,0,-\r\n";
        return csv;
    }());
    LoadItemTable();
    struct Case {
        std::uint32_t roll;  // level 50 with item 531: 2000 - 1500 = 500, so rolls 0-499 seal
        bool sealed;
    } cases[] = {{499, true}, {500, false}};
    for (const Case& c : cases) {
        Given(Player(Doll().Name("ミコ").Skills({kPlayerSkill}).Speed(200)),
              Opponent(Doll().Name("ノラ").Level(50).Skills({kWildSkill})));
        RemoveItem(GetItemCount(kSealItem), kSealItem);
        AddItem(1, kSealItem);
        own_command.item = kSealItem;
        DollOf(kPlayer).current_skill = 0;
        Use(kOpponent, kWildSkill);
        DecideSpeedOrder();
        DecideActionOrder(0, 0);
        PinRandom({0, c.roll});  // 3 seal turns, then the roll
        RunChosenTurn();
        EXPECT_EQ(GetItemCount(kSealItem), 0) << c.roll;
        EXPECT_EQ(Saw("相手の ノラは 封印状態になった！"), c.sealed) << c.roll;
        EXPECT_EQ(Saw("しかし 封印に失敗した・・・"), !c.sealed) << c.roll;
        // The end of this turn already counts one of the three turns.
        EXPECT_EQ(+DollOf(kOpponent).seal_counter, c.sealed ? 2 : 0) << c.roll;
        EXPECT_EQ(DrawTags(), (std::vector<std::string>{"seal turns", "seal roll", "hit", "critical", "damage factor",
                                                        "damaged ability", "after-hit ability",
                                                        "end-of-turn ability", "end-of-turn ability"}))
            << c.roll;
    }
}

TEST_F(TurnPhases, EndOfTurnDamageAndHealsOverSeveralTurns) {
    Skill(kPlayerSkill).Category(2).Power(0);
    Skill(kWildSkill).Category(2).Power(0);
    Given(Player(Doll().Name("ミコ").Skills({kPlayerSkill}).Ailments(7).Speed(200)),
          Opponent(Doll().Name("ノラ").Skills({kWildSkill}).Ailments(2)));
    const int pm = MaxHp(kPlayer), om = MaxHp(kOpponent);
    PartyOf(kPlayer).hp = static_cast<std::int16_t>(pm / 2);
    DollOf(kPlayer).rooted = 1;
    ASSERT_GT(PlayTurns(3), 0);
    // Each turn: the fountain's heal, then the growing poison (1, 2, 3 sixteenths); the foe's burn.
    const std::vector<std::string> expected_turn = {"ミコは 命の泉の\\n恩恵を 受けた！", "ミコは 毒の\\nダメージを 受けた！",
                                                    "相手の ノラは 火傷の\\nダメージを 受けた！"};
    std::vector<std::string> end_of_turn;
    for (const std::string& m : Messages())
        if (m.find("ダメージ") != std::string::npos || m.find("恩恵") != std::string::npos) end_of_turn.push_back(m);
    std::vector<std::string> expected;
    for (int turn = 0; turn < 3; ++turn) expected.insert(expected.end(), expected_turn.begin(), expected_turn.end());
    EXPECT_EQ(end_of_turn, expected);
    EXPECT_EQ(Hp(kPlayer), pm / 2 + 3 * (pm / 16) - (1 + 2 + 3) * (pm / 16));
    EXPECT_EQ(Hp(kOpponent), om - 3 * (om / 8));
    EXPECT_EQ(+DollOf(kPlayer).ailment7_turns, 3);
}

}  // namespace
