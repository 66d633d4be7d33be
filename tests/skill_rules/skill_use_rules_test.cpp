// Rules through the skill-use phase: the phase asks the check, deals the damage and runs the execute,
// so the messages, HP, ailments and draws of one turn come out in the order the player sees them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "rule_driver.h"

namespace {

constexpr std::uint16_t kThunderCharge = 40;  // rule 98, chance 30
constexpr std::uint16_t kNumbingPowder = 41;  // rule 24

using SkillUseRules = SkillRuleTest;

}  // namespace

TEST_F(SkillUseRules, RecoilAndParalysisThenAParalysingPowder) {
    Skill(kThunderCharge).Element(8).Power(90).Effect(98, 30);
    Skill(kNumbingPowder).Element(4).Power(0).Category(2).Effect(24, 0);
    Given(Player(Doll().Skills({kThunderCharge})), Opponent(Doll().Skills({kNumbingPowder})));
    // Hit, critical (1: none), damage factor, damaged ability; the rule's roll 29 (below 30) and its
    // random ailment; the after-hit ability's draw; then the powder's hit, critical and damage factor.
    PinValues({0, 1, 14, 50, 29, 0, 99, 0, 1, 14});
    const int player_hp = Hp(kPlayer);
    const int foe_hp = Hp(kOpponent);
    UseFirstSkill(0);
    const int dealt = DollOf(kPlayer).damage_dealt;
    EXPECT_EQ(foe_hp - Hp(kOpponent), dealt);
    EXPECT_EQ(player_hp - Hp(kPlayer), std::max(dealt / 3, 1));
    UseFirstSkill(1);
    EXPECT_EQ(DrawTags(), (std::vector<std::string>{"hit", "critical", "damage factor", "damaged ability",
                                                    "rule ailment roll", "rule random ailment",
                                                    "after-hit ability", "hit", "critical", "damage factor"}));
    EXPECT_EQ(Messages(), (std::vector<std::string>{"ドールの スキル40！", "ドールは スキルの\\n反動を受けた！",
                                                    "相手の ドールは 麻痺状態になった！", "相手の ドールの スキル41！",
                                                    "ドールは 麻痺状態になった！"}));
    EXPECT_EQ(PartyOf(kOpponent).status1, 6);
    EXPECT_EQ(PartyOf(kPlayer).status1, 6);
    EXPECT_EQ(player_hp - Hp(kPlayer), std::max(dealt / 3, 1)) << "the powder deals no damage";
}

TEST_F(SkillUseRules, NoUsableSkillStrugglesWithRecoil) {
    Skill(kNoUsableSkill).Power(35).Effect(1023, 0);
    Given(Player(Doll().Skills({kNoUsableSkill})), Opponent(Doll()));
    PinValues({0, 1, 14, 50});
    const int player_hp = Hp(kPlayer);
    UseFirstSkill(0);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"ドールは 使えるスキルがない！", "ドールの スキル27！",
                                                    "ドールは スキルの\\n反動を受けた！"}));
    EXPECT_EQ(player_hp - Hp(kPlayer), std::max(MaxHp(kPlayer) / 3, 1));
}
