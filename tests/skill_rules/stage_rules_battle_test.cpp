// Stage rules through the real engine: two turns of a wild battle from the fixture's seed, with the
// messages, every stage of both dolls, the arrows and the draws of each turn, and the same sides byte
// for byte when the battle is played again.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "app/scenes.h"
#include "battle/battle_random.h"
#include "battle/battle_setup.h"
#include "stage_rule_fixture.h"

namespace {

constexpr std::uint16_t kShellShed = 90;  // rule 70
constexpr std::uint16_t kMirror = 91;     // rule 212
constexpr std::uint16_t kWeaken = 92;     // rule 44
constexpr std::uint16_t kSteelFist = 93;  // rule 29, chance 100


class StageRulesBattle : public StageRuleTest {
  protected:
    void SetUp() override {
        StageRuleTest::SetUp();
        UseDistinctActionKeys();
        battle_kind = kBattleWild;
        scene_id = SceneBattle;
        Skill(kShellShed).Power(0).Category(2).Aim(0).Accuracy(0).Effect(70, 0);
        Skill(kMirror).Power(0).Category(2).Aim(3).Accuracy(0).Effect(212, 0);
        Skill(kWeaken).Power(0).Category(2).Aim(3).Accuracy(100).Effect(44, 0);
        Skill(kSteelFist).Power(20).Effect(29, 100);
    }
    struct Turn {
        Texts messages;
        std::vector<std::string> draws;
        Stages player, foe;
        int player_arrows, foe_arrows;
    };
    Turn PlayOneTurn() {
        const std::size_t before = Messages().size();
        ClearBattleRandomLog();
        arrows[0] = arrows[1] = 0;
        EXPECT_GT(PlayTurns(1), 0);
        const Texts all = Messages();
        return {Texts(all.begin() + static_cast<long>(before), all.end()), DrawTags(), NonZeroStages(kPlayer),
                NonZeroStages(kOpponent), arrows[0], arrows[1]};
    }
    // Both turns from the start; the sides as they were left, byte for byte.
    std::vector<unsigned char> PlayBothTurns(Turn& t1, Turn& t2) {
        Given(Player(Doll().Name("ミコ").Skills({kShellShed}).Speed(200)),
              Opponent(Doll().Name("ノラ").Skills({kWeaken}).Speed(50).Stage(7, 2)));
        t1 = PlayOneTurn();
        DollOf(kPlayer).skills[0] = kMirror;
        DollOf(kOpponent).skills[0] = kSteelFist;
        t2 = PlayOneTurn();
        std::vector<unsigned char> bytes(sizeof(battle_sides));
        std::memcpy(bytes.data(), battle_sides, sizeof(battle_sides));
        return bytes;
    }
};

}  // namespace

TEST_F(StageRulesBattle, ShedCopyAndTheHitsStageRise) {
    Turn t1, t2;
    const std::vector<unsigned char> first = PlayBothTurns(t1, t2);

    // Turn 1: the faster player sheds its shell (three raises of two, two lowerings, one arrow); the
    // wild doll takes two stages of 集弾 back with an arrow of its own. No rule draws.
    EXPECT_EQ(t1.messages, (Texts{"ミコの スキル90！", "ミコの 集弾が\\n２段階 上がった！", "ミコの 散弾が\\n２段階 上がった！",
                                  "ミコの 俊敏が\\n２段階 上がった！", "ミコの 集防が\\n下がった！", "ミコの 散防が\\n下がった！",
                                  "相手の ノラの スキル92！", "ミコの 集弾が\\n２段階 下がった！"}));
    EXPECT_EQ(t1.player, (Stages{{2, -1}, {3, 2}, {4, -1}, {5, 2}}));
    EXPECT_EQ(t1.foe, (Stages{{7, 2}}));
    EXPECT_EQ(t1.player_arrows, 2);
    EXPECT_EQ(t1.foe_arrows, 0);
    // The phase's own draws for each use (hit, critical and damage factor even for a status skill).
    const std::vector<std::string> use = {"hit", "critical", "damage factor"};
    std::vector<std::string> draws = {"opponent skill", "action order"};
    draws.insert(draws.end(), use.begin(), use.end());
    draws.insert(draws.end(), use.begin(), use.end());
    draws.insert(draws.end(), {"end-of-turn ability", "end-of-turn ability"});
    EXPECT_EQ(t1.draws, draws);

    // Turn 2: the copy replaces every stage of the player with the wild doll's; the steel fist's roll
    // (chance 100) raises the wild doll's 集弾.
    EXPECT_EQ(t2.messages, (Texts{"ミコの スキル91！", "ミコは 相手の ノラの\\n能力変化を コピーした！",
                                  "相手の ノラの スキル93！", "相手の ノラの 集弾が\\n上がった！"}));
    EXPECT_EQ(t2.player, (Stages{{7, 2}}));
    EXPECT_EQ(t2.foe, (Stages{{1, 1}, {7, 2}}));
    EXPECT_EQ(t2.player_arrows, 0);
    EXPECT_EQ(t2.foe_arrows, 1);
    draws = {"opponent skill", "action order"};
    draws.insert(draws.end(), use.begin(), use.end());
    draws.insert(draws.end(), use.begin(), use.end());
    draws.insert(draws.end(), {"damaged ability", "rule own stat chance", "after-hit ability", "end-of-turn ability",
                               "end-of-turn ability"});
    EXPECT_EQ(t2.draws, draws);

    Turn again1, again2;
    EXPECT_EQ(PlayBothTurns(again1, again2), first);
    EXPECT_EQ(again2.draws, t2.draws);
}
