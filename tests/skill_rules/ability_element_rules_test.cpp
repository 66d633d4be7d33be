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
        // Given rebuilds both sides, so speed_order is written after it; these two entries set the
        // order in which the entry abilities act once a rule triggers them.
        Given(Player(Doll().Ability(user)), Opponent(Doll().Ability(target)));
        speed_order[0] = &Side(player_first ? kPlayer : kOpponent);
        speed_order[1] = &Side(player_first ? kOpponent : kPlayer);
    }
    // Returns the index of the first message that contains `part`, or -1 if none does, so that
    // tests can compare where two messages fall in the run.
    int Find(const std::vector<std::string>& messages, const std::string& part) {
        const auto at = std::find_if(messages.begin(), messages.end(),
                                     [&](const std::string& m) { return m.find(part) != std::string::npos; });
        return at == messages.end() ? -1 : static_cast<int>(at - messages.begin());
    }
};

// Each pair makes rule 190 refuse the exchange: equal abilities, 311 on either side, a user with
// ability 0, a target with 284, or a user with 313. Every refusal leaves check 0, the single
// failure message and the user's own ability.
TEST_F(AbilityChange, ExchangeRefusals) {
    const struct {
        std::uint16_t user, target;
    } cases[] = {{100, 100}, {311, 100}, {100, 311}, {0, 100}, {100, 284}, {313, 100}};
    for (const auto& c : cases) {
        GivenAbilities(c.user, c.target);
        // GivenAbilities is called again on each pass, so every case starts from its own setup.
        const RuleRun run = RunRule(190, kPlayer, 0);
        EXPECT_EQ(run.check, 0) << c.user << " " << c.target;
        EXPECT_EQ(run.messages, std::vector<std::string>{kFailed});
        EXPECT_EQ(+DollOf(kPlayer).ability, c.user);
    }
}

// The user holds 199 and the target holds 100, with the player first in speed order.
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
    // After the swap the player holds 100 and acts first, which brings calm (weather 1). The
    // opponent, now holding 199, lowers the player's stat 3 by one stage.
    EXPECT_EQ(GetFieldState()->weather, 1);
    EXPECT_EQ(GetStatStage(3, DollOf(kPlayer)), -1);
    // The swap message must come first (index 0), and the 散弾 drop must come later than index 1.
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
    // With the opponent first, its 199 drop comes directly after the swap message, at index 1.
    // Calm still follows from the player's 100.
    EXPECT_EQ(Find(run.messages, "散弾"), 1);
    EXPECT_EQ(GetFieldState()->weather, 1);
}

// The refused rows show 199 refusing when the target has 0, 311, 313 or 284, when the user has
// 311, or when both abilities are equal. Rule 211 refuses when the user has 313 or the target has
// 311.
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
        // Only the copier's ability changed, so only one entry step runs and only one value is
        // drawn.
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
        // Rule 211 changes only the target's ability, so only the target's 199 entry runs, with
        // one draw, and it lowers the player's stat 3.
        EXPECT_EQ(run.draws, 1);
        ASSERT_FALSE(run.messages.empty());
        EXPECT_EQ(run.messages.front(), kFoe + "の アビリティは\\nドールと 同じになった！");
        EXPECT_EQ(GetStatStage(3, DollOf(kPlayer)), -1);
    }
}

// Rule 210 sets the target's ability to 182. It is refused when the target already has 182, when
// the target has 311, or when the target's barrier_option is set; a refusal leaves the target's
// ability as it was.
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
    // The working case uses a user with ability 0, while the refusals use 287. The target's change
    // to 182 therefore does not hang on the user holding 287.
    GivenAbilities(0, 100);
    const RuleRun run = RunRule(210, kPlayer, 0);
    EXPECT_EQ(+DollOf(kOpponent).ability, 182);
    EXPECT_EQ(run.messages, std::vector<std::string>{kFoe + "の アビリティは\\n活発になった！"});
    EXPECT_EQ(run.draws, 0) << "no entry step";
}

// Rule 204 sets the user's element1 to the element of the skill in slot 0, clears element2 and
// resets lost_element. It fails if that element is 16 or if slot 0 holds no skill (id 0).
TEST_F(AbilityChange, ElementsOfTheFirstSkill) {
    const struct {
        const char* name;
        std::uint16_t slot0;
        std::uint8_t element;
        int check;
    } cases[] = {{"element 16", 50, 16, 0}, {"slot 0 empty", 0, 2, 0}, {"炎", 50, 2, 1}};
    for (const auto& c : cases) {
        // Skill 50's record is changed before Given, so the doll's slot-0 skill carries the case's
        // element when the rule reads it.
        Skill(50).Element(c.element);
        Given(Player(Doll().Elements(5, 6).Skills({c.slot0, 0, 0, 0})), Opponent(Doll()));
        // lost_element starts at 1 so the test can show that success clears it and failure keeps
        // it.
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

// Rule 205 copies both of the target's elements onto the user. It fails when the target's elements
// are (16, 0) or (0, 0), or when they already match the user's own (5, 6).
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

// Rule 220 makes the target pure 水 (element 3, element2 0). It fails on a target that is already
// (3), yet it works on (7, 16).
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
    // Rule 209 sets the target's electrified flag only when the user holds 287; a user with 0
    // fails with the usual message.
    for (std::uint16_t user : {0, 287}) {
        Given(Player(Doll().Ability(user)), Opponent(Doll()));
        // The barrier is set in both passes, and the 287 user's rule still gets through it.
        DollOf(kOpponent).barrier_option = 1;
        const RuleRun run = RunRule(209, kPlayer, 0);
        EXPECT_EQ(run.check, user == 287 ? 1 : 0) << user;
        EXPECT_EQ(+DollOf(kOpponent).electrified, user == 287 ? 1 : 0) << user;
        EXPECT_EQ(run.messages,
                  std::vector<std::string>{user == 287 ? kFoe + "の 周りに強力な磁場が発生した！" : kFailed})
            << user;
    }
}

// Every row of the table, the user (ability 287, elements 大地 and 鋼鉄, a 炎 skill in slot 0) facing a
// target (ability 293, elements 風 and 光), on each side in turn: the abilities and elements each leaves
// and the rule's own message (entry abilities may speak after it); and the failure message when its
// check fails.
TEST_F(AbilityChange, EveryRowOfTheTable) {
    // Each value names the single change that makes a row's check fail; the row picks which one
    // applies.
    enum Fails { kTarget311, kSkillOfDream, kDreamTarget, kWaterTarget, kTargetOut };
    const struct {
        std::uint16_t id;
        int user_ability, target_ability;
        int user_e1, user_e2, target_e1, target_e2;
        int electrified;
        Fails fails;
    } rows[] = {
        {190, 293, 287, 5, 6, 7, 9, 0, kTarget311},
        {199, 293, 293, 5, 6, 7, 9, 0, kTarget311},
        {211, 287, 287, 5, 6, 7, 9, 0, kTarget311},
        {210, 287, 182, 5, 6, 7, 9, 0, kTarget311},
        {204, 287, 293, 2, 0, 7, 9, 0, kSkillOfDream},
        {205, 287, 293, 7, 9, 7, 9, 0, kDreamTarget},
        {220, 287, 293, 5, 6, 3, 0, 0, kWaterTarget},
        {209, 287, 293, 5, 6, 7, 9, 1, kTargetOut},
    };
    // user flips on every row, so side 1 is the user on the first row, side 0 on the next, and so
    // on. This tests every rule from both sides.
    int user = 0;
    for (const auto& row : rows) {
        user = 1 - user;
        const int target = 1 - user;
        for (const bool works : {true, false}) {
            SCOPED_TRACE(std::to_string(row.id) + (works ? " works" : " fails"));
            // Element 2 is the 炎 that rule 204 announces. The kSkillOfDream failure gives the
            // slot-0 skill element 16 instead.
            Skill(50).Element(!works && row.fails == kSkillOfDream ? 16 : 2);
            DollSpec u = Doll().Ability(287).Elements(5, 6).Skills({50, 0, 0, 0});
            DollSpec t = Doll().Ability(293).Elements(7, 9);
            // Only the failure listed for this row is applied, and only on the failing pass; every
            // other field keeps the shared setup.
            if (!works && row.fails == kTarget311) t.Ability(311);
            if (!works && row.fails == kDreamTarget) t.Elements(16, 0);
            if (!works && row.fails == kWaterTarget) t.Elements(3, 0);
            if (user == kPlayer) Given(Player(u), Opponent(t));
            else Given(Player(t), Opponent(u));
            // The user goes first in speed order, so its entry abilities act before the target's.
            speed_order[0] = &Side(user);
            speed_order[1] = &Side(target);
            // A kTargetOut failure clears the target's in_play after Given, which rule 209 then
            // refuses.
            if (!works && row.fails == kTargetOut) DollOf(target).in_play = 0;
            // These copies are taken before the rule runs, so a failed pass can be checked for
            // unchanged abilities and elements.
            const BattleDoll before_u = DollOf(user), before_t = DollOf(target);
            const RuleRun run = RunRule(row.id, user, 0);
            const BattleDoll& ub = DollOf(user);
            const BattleDoll& tb = DollOf(target);
            EXPECT_EQ(run.check, works ? 1 : 0);
            if (!works) {
                EXPECT_EQ(run.messages, std::vector<std::string>{kFailed});
                EXPECT_EQ(+ub.ability, +before_u.ability);
                EXPECT_EQ(+tb.ability, +before_t.ability);
                EXPECT_EQ(+ub.element1, +before_u.element1);
                EXPECT_EQ(+tb.element1, +before_t.element1);
                EXPECT_EQ(+tb.electrified, 0);
                continue;
            }
            EXPECT_EQ(+ub.ability, row.user_ability);
            EXPECT_EQ(+tb.ability, row.target_ability);
            EXPECT_EQ(+ub.element1, row.user_e1);
            EXPECT_EQ(+ub.element2, row.user_e2);
            EXPECT_EQ(+tb.element1, row.target_e1);
            EXPECT_EQ(+tb.element2, row.target_e2);
            EXPECT_EQ(+tb.electrified, row.electrified);
            // Named gives each side's shown name, so the expected text follows whichever side is
            // the user on this row.
            const std::string un = Named(user), tn = Named(target);
            const std::string said = row.id == 190   ? un + "は お互いの\\nアビリティを 入れ替えた！"
                                     : row.id == 199 ? un + "の アビリティは\\n" + tn + "と 同じになった！"
                                     : row.id == 211 ? tn + "の アビリティは\\n" + un + "と 同じになった！"
                                     : row.id == 210 ? tn + "の アビリティは\\n活発になった！"
                                     : row.id == 204 ? un + "は 【炎】属性になった！"
                                     : row.id == 205 ? un + "は【風】【光】属性になった！"
                                     : row.id == 220 ? tn + "は\\n【水】属性になった！"
                                                     : tn + "の 周りに強力な磁場が発生した！";
            // Only the first message is compared, since entry abilities triggered by the change
            // may add more after it.
            ASSERT_FALSE(run.messages.empty());
            EXPECT_EQ(run.messages.front(), said);
        }
    }
}

// Only ids 1 to 16 have names; 0, 17 and 255 come back as the literal string "NULL".
TEST(ElementNames, OnlyOneToSixteenHaveNames) {
    EXPECT_STREQ(ElementName(1), "無");
    EXPECT_STREQ(ElementName(16), "夢");
    for (std::uint8_t e : {0, 17, 255}) EXPECT_STREQ(ElementName(e), "NULL") << +e;
}

}  // namespace
