// Field rules through the real engine: a wild battle under a calm that the player calls, counted down
// turn by turn until it ends; a handler battle in which mine traps laid by the player hurt the doll the
// handler sends in after the first one falls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/scenes.h"
#include "battle/battle_setup.h"
#include "data/data_tables.h"
#include "rule_driver.h"

namespace {

constexpr std::uint16_t kCallCalm = 90;    // rule 152
constexpr std::uint16_t kPoisonHit = 91;   // rule 1, chance 100
constexpr std::uint16_t kTap = 92;         // rule 0, a weak hit
constexpr std::uint16_t kMineTrap = 93;    // rule 217
constexpr std::uint16_t kFinisher = 94;    // rule 0, a strong hit

class FieldRulesBattle : public SkillRuleTest {
  protected:
    void SetUp() override {
        SkillRuleTest::SetUp();
        UseDistinctActionKeys();
        scene_id = SceneBattle;
        Skill(kCallCalm).Element(7).Power(0).Category(2).Aim(0).Accuracy(0).Effect(152, 0);
        Skill(kPoisonHit).Element(12).Power(10).Effect(1, 100);
        Skill(kTap).Power(5).Effect(0, 0);
        Skill(kMineTrap).Element(5).Power(0).Category(2).Aim(0).Accuracy(0).Effect(217, 0);
        Skill(kFinisher).Power(250).Effect(0, 0);
    }
    struct Turn {
        std::vector<std::string> messages;
        std::vector<std::string> draws;
        int player_hp, foe_hp;
        int weather, weather_turns;
    };
    // One whole turn; every draw of it reads the value 7.
    Turn PlayOneTurn() {
        const std::size_t before = Messages().size();
        PinValues(std::vector<std::uint32_t>(120, 7));
        EXPECT_GT(PlayTurns(1), 0);
        const std::vector<std::string> all = Messages();
        return {std::vector<std::string>(all.begin() + static_cast<long>(before), all.end()), DrawTags(),
                Hp(kPlayer), Hp(kOpponent), GetFieldState()->weather, GetFieldState()->weather_turns};
    }
};

}  // namespace

TEST_F(FieldRulesBattle, ACalmSilencesTheWildDollsPoisonAndEndsAfterFiveTurns) {
    battle_kind = kBattleWild;
    Given(Player(Doll().Name("ミコ").Skills({kCallCalm}).Speed(200)),
          Opponent(Doll().Name("ノラ").Skills({kPoisonHit}).Speed(50)));
    // The foe's hit: its poison rule still draws its roll and its random ailment with a chance of 0.
    const std::vector<std::string> foe_hit = {"hit", "critical", "damage factor", "damaged ability",
                                              "rule ailment roll", "rule random ailment", "after-hit ability"};
    for (int turn = 1; turn <= 5; ++turn) {
        const int player_hp = Hp(kPlayer);
        const Turn t = PlayOneTurn();
        std::vector<std::string> messages = {"ミコの スキル90！", "気象が 凪になった！", "相手の ノラの スキル91！"};
        std::vector<std::string> draws = {"opponent skill", "action order", "hit", "critical", "damage factor"};
        if (turn > 1) {
            messages = {"ミコの スキル92！", "相手の ノラの スキル91！"};
            draws.insert(draws.end(), {"damaged ability", "after-hit ability"});
        }
        if (turn == 5) messages.push_back("気象が 元に戻った！");
        draws.insert(draws.end(), foe_hit.begin(), foe_hit.end());
        draws.insert(draws.end(), {"end-of-turn ability", "end-of-turn ability"});
        EXPECT_EQ(t.messages, messages) << "turn " << turn;
        EXPECT_EQ(t.draws, draws) << "turn " << turn;
        // Five turns, counted down at each end of turn; the weather ends at the end of the fifth.
        EXPECT_EQ(t.weather, turn < 5 ? 1 : 0) << "turn " << turn;
        EXPECT_EQ(t.weather_turns, 5 - turn) << "turn " << turn;
        EXPECT_EQ(+GetFieldState()->shown_weather, turn < 5 ? 1 : 0) << "turn " << turn;
        // Only the foe's hit: no poison takes hold and none is taken at the end of the turn.
        EXPECT_GT(+DollOf(kPlayer).hp_lost, 0) << "turn " << turn;
        EXPECT_EQ(t.player_hp, player_hp - DollOf(kPlayer).hp_lost) << "turn " << turn;
        EXPECT_EQ(+PartyOf(kPlayer).status1, 0) << "turn " << turn;
        DollOf(kPlayer).skills[0] = kTap;
    }
}

TEST_F(FieldRulesBattle, MineTrapsHurtTheNextDollSentIn) {
    battle_kind = kBattleHandler;
    Given(Player(Doll().Name("ミコ").Skills({kMineTrap}).Speed(200)),
          Opponent({Doll().Name("ノラ").Skills({kTap}).Speed(50), Doll().Name("ユキ").Level(30).Skills({kTap})}));
    const std::vector<std::string> hit = {"hit", "critical", "damage factor", "damaged ability", "after-hit ability"};
    // Turns 1 and 2: a layer each (the trap skill rolls its hit, critical and damage factor and nothing
    // more), then the foe's tap.
    for (int turn = 1; turn <= 2; ++turn) {
        const int player_hp = Hp(kPlayer);
        const Turn t = PlayOneTurn();
        EXPECT_EQ(t.messages, (std::vector<std::string>{"ミコの スキル93！", "相手の場に\\nマイントラップが 設置された！",
                                                        "相手の ノラの スキル92！"}))
            << "turn " << turn;
        std::vector<std::string> draws = {"action order", "action order", "hit", "critical", "damage factor"};
        draws.insert(draws.end(), hit.begin(), hit.end());
        draws.insert(draws.end(), {"end-of-turn ability", "end-of-turn ability"});
        EXPECT_EQ(t.draws, draws) << "turn " << turn;
        EXPECT_EQ(+DollOf(kOpponent).mine_trap_layers, turn) << "turn " << turn;
        EXPECT_EQ(+DollOf(kPlayer).mine_trap_layers, 0) << "turn " << turn;
        EXPECT_EQ(t.player_hp, player_hp - DollOf(kPlayer).hp_lost) << "turn " << turn;
        EXPECT_EQ(t.foe_hp, MaxHp(kOpponent)) << "turn " << turn;
    }
    // Turn 3: ノラ falls to the finisher; ユキ (100 maximum HP) comes in over two layers and loses a sixth.
    DollOf(kPlayer).skills[0] = kFinisher;
    PartyOf(kOpponent, 0).hp = 10;
    const Turn t = PlayOneTurn();
    EXPECT_EQ(t.messages, (std::vector<std::string>{"ミコの スキル94！", "相手の ノラは 倒れた！", "相手は ユキを\\n繰り出した！",
                                                    "相手の ユキは マイントラップに\\n引っかかった！"}));
    std::vector<std::string> draws = {"action order", "action order"};
    draws.insert(draws.end(), hit.begin(), hit.end());
    draws.insert(draws.end(), {"end-of-turn ability", "entry ability", "entry ability"});
    EXPECT_EQ(t.draws, draws);
    ASSERT_EQ(Side(kOpponent).active_slot, 1);
    ASSERT_EQ(MaxHp(kOpponent), 100);
    EXPECT_EQ(t.foe_hp, 100 - 100 / 6);
    EXPECT_EQ(+DollOf(kOpponent).mine_trap_layers, 2) << "the layers stay on the side";
}
