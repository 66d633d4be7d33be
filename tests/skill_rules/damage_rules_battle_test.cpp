// Damage and care rules through the real engine: a handler battle turn by turn (the wind skill's charge
// and release, a multi-hit skill, a heal, a recharge), and the fixed damage of the level and half-HP
// skills.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/scenes.h"
#include "battle/battle_setup.h"
#include "rule_driver.h"

namespace {

constexpr std::uint16_t kWindCut = 80;     // rule 55, chance 10
constexpr std::uint16_t kFlurry = 81;      // rule 53
constexpr std::uint16_t kHeal = 82;        // rule 54
constexpr std::uint16_t kBeam = 83;        // rule 50
constexpr std::uint16_t kPoke = 84;        // rule 0
constexpr std::uint16_t kLevelHit = 85;    // rule 133
constexpr std::uint16_t kHalfHpHit = 86;   // rule 139

class DamageRulesBattle : public SkillRuleTest {
  protected:
    void SetUp() override {
        SkillRuleTest::SetUp();
        UseDistinctActionKeys();
        battle_kind = kBattleHandler;
        scene_id = SceneBattle;
        Skill(kWindCut).Element(7).Power(20).Effect(55, 10);
        Skill(kFlurry).Power(10).Effect(53, 0);
        Skill(kHeal).Power(0).Category(2).Aim(0).Accuracy(0).Effect(54, 0);
        Skill(kBeam).Element(9).Power(20).Category(1).Effect(50, 0);
        Skill(kPoke).Power(5).Effect(0, 0);
        Skill(kLevelHit).Power(1).Effect(133, 0);
        Skill(kHalfHpHit).Power(1).Effect(139, 0);
    }
    // The messages, HP and draws of one turn.
    struct Turn {
        std::vector<std::string> messages;
        std::vector<std::string> draws;
        int player_hp, foe_hp;
        int foe_hp_lost;  // to the player's hit of the turn
        int charge;       // the player's kind-0 charge counter
        int recharge;     // the player's recharge turns
    };
    Turn PlayOneTurn() {
        const std::size_t before = Messages().size();
        ClearDraws();
        EXPECT_GT(PlayTurns(1), 0);
        const std::vector<std::string> all = Messages();
        return {std::vector<std::string>(all.begin() + static_cast<long>(before), all.end()),
                DrawTags(),
                Hp(kPlayer),
                Hp(kOpponent),
                DollOf(kOpponent).hp_lost,
                DollOf(kPlayer).charge[0],
                DollOf(kPlayer).recharge_turns};
    }
    // Every draw of the next turn reads pinned_.
    void ClearDraws() { PinValues(std::vector<std::uint32_t>(120, pinned_)); }
    std::uint32_t pinned_ = 0;
};

}  // namespace

TEST_F(DamageRulesBattle, WindChargeMultiHitHealAndRecharge) {
    Given(Player(Doll().Name("ミコ").Skills({kWindCut}).Speed(200)),
          Opponent(Doll().Name("ノラ").Level(100).Skills({kFlurry}).Speed(50)));
    const int foe_max = MaxHp(kOpponent);
    const int player_start = Hp(kPlayer);

    // Turn 1: the wind cut only charges (no announcement, no damage; the phase still rolls its hit,
    // critical and damage factor); the flurry's count is drawn after its first hit: every draw reads
    // 7, so 7 mod 4 + 2 = 5 hits, each with its critical, damage factor and abilities.
    pinned_ = 7;
    const Turn t1 = PlayOneTurn();
    EXPECT_EQ(t1.messages, (std::vector<std::string>{"ミコの 周りに風が渦巻く！", "相手の ノラの スキル81！",
                                                     "5回 当たった！"}));
    std::vector<std::string> draws = {"action order", "action order", "hit", "critical", "damage factor",
                                      "hit", "critical", "damage factor", "damaged ability", "rule hits",
                                      "after-hit ability"};
    for (int hit = 2; hit <= 5; ++hit)
        draws.insert(draws.end(), {"critical", "damage factor", "damaged ability", "after-hit ability"});
    draws.insert(draws.end(), {"end-of-turn ability", "end-of-turn ability"});
    EXPECT_EQ(t1.draws, draws);
    EXPECT_EQ(t1.charge, 1) << "set to 2 by the charge, counted down at the end of the turn";
    EXPECT_EQ(t1.foe_hp, foe_max);
    const int per_hit = (player_start - t1.player_hp) / 5;
    EXPECT_GT(per_hit, 0);
    EXPECT_EQ(player_start - t1.player_hp, 5 * per_hit) << "five equal hits";

    // Turn 2: the wind cut is forced and strikes; its release draws once (50 is not below the chance
    // of 10: no flinch). The foe, set below full HP, heals half its maximum.
    PartyOf(kOpponent).hp = static_cast<std::int16_t>(foe_max / 4);
    DollOf(kOpponent).skills[0] = kHeal;
    pinned_ = 50;
    const Turn t2 = PlayOneTurn();
    EXPECT_EQ(t2.messages, (std::vector<std::string>{"ミコの スキル80！", "相手の ノラの スキル82！",
                                                     "相手の ノラの 体力が\\n回復した！"}));
    EXPECT_EQ(t2.draws, (std::vector<std::string>{"action order", "opponent skill", "action order", "hit",
                                                  "critical", "damage factor", "damaged ability", "rule flinch",
                                                  "after-hit ability", "hit", "critical", "damage factor",
                                                  "end-of-turn ability", "end-of-turn ability"}));
    EXPECT_EQ(t2.charge, 0);
    EXPECT_GT(t2.foe_hp_lost, 0);
    EXPECT_EQ(t2.foe_hp, foe_max / 4 - t2.foe_hp_lost + foe_max / 2);
    EXPECT_EQ(t2.player_hp, t1.player_hp);

    // Turn 3: the beam hits and leaves two recharge turns (one after this end of turn); turn 4: the
    // player cannot act, the foe's poke hits as on turn 3.
    DollOf(kPlayer).skills[0] = kBeam;
    DollOf(kOpponent).skills[0] = kPoke;
    const Turn t3 = PlayOneTurn();
    EXPECT_EQ(t3.messages, (std::vector<std::string>{"ミコの スキル83！", "相手の ノラの スキル84！"}));
    const std::vector<std::string> hit = {"hit", "critical", "damage factor", "damaged ability", "after-hit ability"};
    draws = {"action order", "action order"};
    draws.insert(draws.end(), hit.begin(), hit.end());
    draws.insert(draws.end(), hit.begin(), hit.end());
    draws.insert(draws.end(), {"end-of-turn ability", "end-of-turn ability"});
    EXPECT_EQ(t3.draws, draws);
    EXPECT_EQ(t3.recharge, 1);
    EXPECT_EQ(t3.foe_hp, t2.foe_hp - t3.foe_hp_lost);
    const int poke = t2.player_hp - t3.player_hp;
    EXPECT_GT(poke, 0);

    const Turn t4 = PlayOneTurn();
    EXPECT_EQ(t4.messages, (std::vector<std::string>{"ミコは 反動で\\n動けない！", "相手の ノラの スキル84！"}));
    draws = {"action order", "action order"};
    draws.insert(draws.end(), hit.begin(), hit.end());
    draws.insert(draws.end(), {"end-of-turn ability", "end-of-turn ability"});
    EXPECT_EQ(t4.draws, draws);
    EXPECT_EQ(t4.recharge, 0);
    EXPECT_EQ(t4.foe_hp, t3.foe_hp);
    EXPECT_EQ(t4.player_hp, t3.player_hp - poke);
}

TEST_F(DamageRulesBattle, LevelDamageAndHalfTheTargetsHp) {
    for (int level : {37, 64}) {
        Given(Player(Doll().Level(level).Skills({kLevelHit})), Opponent(Doll().Level(100)));
        PinValues(std::vector<std::uint32_t>(40, 50));
        const int foe_hp = Hp(kOpponent);
        UseFirstSkill(kPlayer);
        EXPECT_EQ(foe_hp - Hp(kOpponent), level) << level;
    }
    for (int hp : {200, 151}) {
        Given(Player(Doll().Skills({kHalfHpHit})), Opponent(Doll().Level(100).Hp(hp)));
        PinValues(std::vector<std::uint32_t>(40, 50));
        UseFirstSkill(kPlayer);
        EXPECT_EQ(Hp(kOpponent), hp - hp / 2) << hp;
    }
}
