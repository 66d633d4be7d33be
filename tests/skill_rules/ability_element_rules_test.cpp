// Ability and element changes: the checks' refusals, the abilities after an exchange or copy with the
// entry abilities that then act (each entry step that runs draws one value), and the element messages.
#include "skill_rules/ability_element_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/battle_records.h"
#include "battle/command_rules.h"
#include "battle/element_table.h"
#include "battle/stat_stages.h"
#include "rule_driver.h"

namespace {

const std::string kFoe = "相手の ドール";
const std::string kFailed = "しかし スキルは 失敗した。";

class AbilityChange : public SkillRuleTest {
  protected:
    // The player's doll acts first in the speed order unless `player_first` is false.
    void GivenAbilities(std::uint16_t user, std::uint16_t target, bool player_first = true) {
        Given(Player(Doll().Ability(user)), Opponent(Doll().Ability(target)));
        speed_order[0] = &Side(player_first ? kPlayer : kOpponent);
        speed_order[1] = &Side(player_first ? kOpponent : kPlayer);
    }
    int Find(const std::vector<std::string>& messages, const std::string& part) {
        const auto at = std::find_if(messages.begin(), messages.end(),
                                     [&](const std::string& m) { return m.find(part) != std::string::npos; });
        return at == messages.end() ? -1 : static_cast<int>(at - messages.begin());
    }
};

TEST_F(AbilityChange, ExchangeRefusals) {
    const struct {
        std::uint16_t user, target;
    } cases[] = {{100, 100}, {311, 100}, {100, 311}, {0, 100}, {100, 284}, {313, 100}};
    for (const auto& c : cases) {
        GivenAbilities(c.user, c.target);
        const RuleRun run = RunRule(190, kPlayer, 0);
        EXPECT_EQ(run.check, 0) << c.user << " " << c.target;
        EXPECT_EQ(run.messages, std::vector<std::string>{kFailed});
        EXPECT_EQ(+DollOf(kPlayer).ability, c.user);
    }
}

TEST_F(AbilityChange, ExchangeThenTheEntryAbilitiesInSpeedOrder) {
    GivenAbilities(199, 100);
    const RuleRun run = RunRule(190, kPlayer, 0);
    EXPECT_EQ(run.check, 1);
    EXPECT_EQ(+DollOf(kPlayer).ability, 100);
    EXPECT_EQ(+DollOf(kOpponent).ability, 199);
    // Each doll's first entry step draws; its second is passed over as its flag is set.
    EXPECT_EQ(run.draws, 2);
    EXPECT_EQ(+DollOf(kPlayer).entry_ability_done, 1);
    EXPECT_EQ(+DollOf(kOpponent).entry_ability_done, 1);
    EXPECT_EQ(GetFieldState()->weather, 1);
    EXPECT_EQ(GetStatStage(3, DollOf(kPlayer)), -1);
    const int swap = Find(run.messages, "ドールは お互いの\\nアビリティを 入れ替えた！");
    const int lowered = Find(run.messages, "散弾");
    ASSERT_EQ(swap, 0);
    ASSERT_GT(lowered, 0);
    EXPECT_GT(lowered, 1) << "the faster user's calm comes between the swap and the drop";
}

TEST_F(AbilityChange, TheSlowerDollsEntryActsSecond) {
    // The target is faster now: its 199 lowers the user's 散弾 before the user's 100 brings calm.
    GivenAbilities(199, 100, false);
    const RuleRun run = RunRule(190, kPlayer, 0);
    EXPECT_EQ(run.draws, 2);
    EXPECT_EQ(Find(run.messages, "散弾"), 1);
    EXPECT_EQ(GetFieldState()->weather, 1);
}

TEST_F(AbilityChange, CopyingAndGivingAbilities) {
    const struct {
        std::uint16_t rule, user, target;
    } refused[] = {{199, 0, 0},     {199, 0, 311},   {199, 0, 313}, {199, 0, 284},
                   {199, 311, 100}, {199, 100, 100}, {211, 313, 0}, {211, 100, 311}};
    for (const auto& c : refused) {
        GivenAbilities(c.user, c.target);
        EXPECT_EQ(RunRule(c.rule, kPlayer, 0).check, 0) << c.rule << ": " << c.user << " " << c.target;
    }
    {
        SCOPED_TRACE("199: the user copies 100, whose entry brings calm");
        GivenAbilities(0, 100);
        const RuleRun run = RunRule(199, kPlayer, 0);
        EXPECT_EQ(+DollOf(kPlayer).ability, 100);
        EXPECT_EQ(run.draws, 1);
        ASSERT_FALSE(run.messages.empty());
        EXPECT_EQ(run.messages.front(), "ドールの アビリティは\\n" + kFoe + "と 同じになった！");
        EXPECT_EQ(GetFieldState()->weather, 1);
    }
    {
        SCOPED_TRACE("211: the target gets 199 and lowers the user's 散弾");
        GivenAbilities(199, 0);
        const RuleRun run = RunRule(211, kPlayer, 0);
        EXPECT_EQ(+DollOf(kOpponent).ability, 199);
        EXPECT_EQ(run.draws, 1);
        ASSERT_FALSE(run.messages.empty());
        EXPECT_EQ(run.messages.front(), kFoe + "の アビリティは\\nドールと 同じになった！");
        EXPECT_EQ(GetStatStage(3, DollOf(kPlayer)), -1);
    }
}

TEST_F(AbilityChange, TheLivelyAbility) {
    const struct {
        std::uint16_t target;
        std::uint8_t barrier;
    } refused[] = {{182, 0}, {311, 0}, {0, 1}};
    for (const auto& c : refused) {
        GivenAbilities(287, c.target);
        DollOf(kOpponent).barrier_option = c.barrier;
        EXPECT_EQ(RunRule(210, kPlayer, 0).check, 0) << c.target;
        EXPECT_EQ(+DollOf(kOpponent).ability, c.target);
    }
    GivenAbilities(0, 100);
    const RuleRun run = RunRule(210, kPlayer, 0);
    EXPECT_EQ(+DollOf(kOpponent).ability, 182);
    EXPECT_EQ(run.messages, std::vector<std::string>{kFoe + "の アビリティは\\n活発になった！"});
    EXPECT_EQ(run.draws, 0) << "no entry step";
}

TEST_F(AbilityChange, ElementsOfTheFirstSkill) {
    const struct {
        const char* name;
        std::uint16_t slot0;
        std::uint8_t element;
        int check;
    } cases[] = {{"element 16", 50, 16, 0}, {"slot 0 empty", 0, 2, 0}, {"炎", 50, 2, 1}};
    for (const auto& c : cases) {
        Skill(50).Element(c.element);
        Given(Player(Doll().Elements(5, 6).Skills({c.slot0, 0, 0, 0})), Opponent(Doll()));
        DollOf(kPlayer).lost_element = 1;
        const RuleRun run = RunRule(204, kPlayer, 0);
        EXPECT_EQ(run.check, c.check) << c.name;
        EXPECT_EQ(+DollOf(kPlayer).element1, c.check ? 2 : 5) << c.name;
        EXPECT_EQ(+DollOf(kPlayer).element2, c.check ? 0 : 6) << c.name;
        EXPECT_EQ(+DollOf(kPlayer).lost_element, c.check ? 0 : 1) << c.name;
        EXPECT_EQ(run.messages, std::vector<std::string>{c.check ? "ドールは 【炎】属性になった！" : kFailed})
            << c.name;
    }
}

TEST_F(AbilityChange, TakingTheTargetsElements) {
    const struct {
        const char* name;
        std::uint8_t e1, e2;
        const char* said;  // null: the check fails
    } cases[] = {{"(16, 0)", 16, 0, nullptr},
                 {"(0, 0)", 0, 0, nullptr},
                 {"the user's own", 5, 6, nullptr},
                 {"(3, 7)", 3, 7, "ドールは【水】【風】属性になった！"},
                 {"(3, 0)", 3, 0, "ドールは【水】属性になった！"}};
    for (const auto& c : cases) {
        Given(Player(Doll().Elements(5, 6)), Opponent(Doll().Elements(c.e1, c.e2)));
        const RuleRun run = RunRule(205, kPlayer, 0);
        EXPECT_EQ(run.check, c.said != nullptr ? 1 : 0) << c.name;
        EXPECT_EQ(run.messages, std::vector<std::string>{c.said != nullptr ? c.said : kFailed}) << c.name;
        EXPECT_EQ(+DollOf(kPlayer).element1, c.said != nullptr ? c.e1 : 5) << c.name;
        EXPECT_EQ(+DollOf(kPlayer).element2, c.said != nullptr ? c.e2 : 6) << c.name;
    }
}

TEST_F(AbilityChange, WaterAndTheMagneticField) {
    {
        SCOPED_TRACE("220");
        Given(Player(Doll()), Opponent(Doll().Elements(3)));
        EXPECT_EQ(RunRule(220, kPlayer, 0).check, 0);
        Given(Player(Doll()), Opponent(Doll().Elements(7, 16)));
        const RuleRun run = RunRule(220, kPlayer, 0);
        EXPECT_EQ(+DollOf(kOpponent).element1, 3);
        EXPECT_EQ(+DollOf(kOpponent).element2, 0);
        EXPECT_EQ(run.messages, std::vector<std::string>{kFoe + "は\\n【水】属性になった！"});
    }
    for (std::uint16_t user : {0, 287}) {
        Given(Player(Doll().Ability(user)), Opponent(Doll()));
        DollOf(kOpponent).barrier_option = 1;
        const RuleRun run = RunRule(209, kPlayer, 0);
        EXPECT_EQ(run.check, user == 287 ? 1 : 0) << user;
        EXPECT_EQ(+DollOf(kOpponent).electrified, user == 287 ? 1 : 0) << user;
        EXPECT_EQ(run.messages,
                  std::vector<std::string>{user == 287 ? kFoe + "の 周りに強力な磁場が発生した！" : kFailed})
            << user;
    }
}

TEST(ElementNames, OnlyOneToSixteenHaveNames) {
    EXPECT_STREQ(ElementName(1), "無");
    EXPECT_STREQ(ElementName(16), "夢");
    for (std::uint8_t e : {0, 17, 255}) EXPECT_STREQ(ElementName(e), "NULL") << +e;
}

}  // namespace
