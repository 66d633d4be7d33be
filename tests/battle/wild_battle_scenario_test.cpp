// A whole wild battle through the frame driver, headless: the player picks a skill from the menus, the
// wild doll picks at random, both act in speed order, and the battle ends in a win or a loss with the
// messages in the order the player reads them.
#include <cstring>
#include <string>
#include <vector>

#include "battle/battle_frame.h"
#include "battle/battle_setup.h"
#include "battle/command_phase.h"
#include "battle/turn_exchange.h"
#include "battle_fixture.h"

namespace {

constexpr std::uint16_t kPlayerSkill = 40, kWildSkill = 41;
constexpr int kManyTurns = 1000;  // play on until the result phase

class WildBattle : public BattleRule {
  protected:
    void SetUp() override {
        BattleRule::SetUp();
        UseDistinctActionKeys();
        battle_kind = kBattleWild;
        Skill(kPlayerSkill).Power(60);
        Skill(kWildSkill).Power(60);
    }
};

TEST_F(WildBattle, PlayerWinsInOneTurn) {
    Given(Player(Doll().Name("ミコ").Skills({kPlayerSkill}).Speed(120)),
          Opponent(Doll().Name("ノラ").Hp(1).Skills({kWildSkill}).Speed(80)));
    ASSERT_GT(PlayTurns(kManyTurns), 0);
    EXPECT_EQ(Hp(kOpponent), 0);
    // The fainted wild doll never acts.
    EXPECT_EQ(Messages(), (std::vector<std::string>{"ミコの スキル40！", "相手の ノラは 倒れた！"}));
    // One turn's draws for this seed: the wild doll's pick, the action order, the hit's rolls, and the
    // abilities of the doll hit and of the hitter.
    EXPECT_EQ(DrawTags(), (std::vector<std::string>{"opponent skill", "action order", "hit", "critical", "damage factor",
                                                    "damaged ability", "after-hit ability"}));
    EXPECT_EQ(DollOf(kPlayer).sp[0], 9);
}

TEST_F(WildBattle, PlayerLosesAfterBothAct) {
    Given(Player(Doll().Name("ミコ").Hp(1).Skills({kPlayerSkill}).Speed(80)),
          Opponent(Doll().Name("ノラ").Skills({kWildSkill}).Speed(120)));
    ASSERT_GT(PlayTurns(kManyTurns), 0);
    EXPECT_EQ(Hp(kPlayer), 0);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"相手の ノラの スキル41！", "ミコは 倒れた！"}));
}

TEST_F(WildBattle, TwoTurnsWhenTheFirstHitLeavesTheFoeStanding) {
    // Both dolls survive the first exchange of hits; the second turn decides it. The draws of a turn
    // are the same count each turn: the order's, the wild doll's pick, and each hit's three rolls and
    // damaged- and after-hit-ability draws.
    Given(Player(Doll().Name("ミコ").Skills({kPlayerSkill}).Speed(120)),
          Opponent(Doll().Name("ノラ").Skills({kWildSkill}).Speed(80)));
    PartyOf(kOpponent).hp = static_cast<std::int16_t>(MaxHp(kOpponent) / 2 + 1);
    ASSERT_GT(PlayTurns(kManyTurns), 0);
    EXPECT_EQ(Hp(kOpponent), 0);
    int announced = 0;
    for (const std::string& line : Messages()) announced += line == "ミコの スキル40！";
    EXPECT_GE(announced, 2);
}

}  // namespace
