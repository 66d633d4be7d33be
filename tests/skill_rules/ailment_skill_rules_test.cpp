// Ailment skills: the status check decides before any animation whether the ailment can take hold;
// an ability's refusal is told by the ailment rule instead of the failure message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rule_driver.h"
#include "skill_rules/skill_rule_tables.h"

using AilmentSkill = SkillRuleTest;

namespace {
// Prefix of each expected message about the opponent's doll when the player is the user; the
// ailment text is appended to it.
const std::string kFoe = "相手の ドール";
// The single message a failed check leaves; every failing row expects exactly this one message.
const std::string kFailed = "しかし スキルは 失敗した。";
}  // namespace

// Each row runs the whole rule, check and then execute, with the player as user. It compares the
// check result, the worked flag, the messages, the draw count and both status bytes of the
// opponent's party entry.
TEST_F(AilmentSkill, CheckAndExecuteByCase) {
    // effect is the rule id passed to RunRule. rainbow and barrier are written onto the opponent's
    // doll before the run. check and worked are the expected results, and status1/status2 are the
    // party status bytes expected afterwards.
    const struct {
        const char* name;
        int effect;
        DollSpec user, target;
        std::int8_t rainbow;
        bool barrier;
        int check, worked;
        std::vector<std::string> messages;
        std::uint8_t status1, status2;
    } cases[] = {
        {"ability 184 refuses paralysis",
         24,
         Doll(),
         Doll().Ability(184),
         0,
         false,
         0,
         1,
         {kFoe + "は 麻痺状態に\\nならない！"},
         0,
         0},
        {"poison on poison",
         20,
         Doll(),
         Doll().Ailments(1),
         0,
         false,
         1,
         1,
         {kFoe + "は 猛毒状態になった！"},
         7,
         0},
        {"barrier option", 20, Doll(), Doll(), 0, true, 0, 0, {kFailed}, 0, 0},
        {"barrier option passed by 287",
         20,
         Doll().Ability(287),
         Doll(),
         0,
         true,
         1,
         1,
         {kFoe + "は 毒状態になった！"},
         1,
         0},
        {"darkness on darkness", 22, Doll(), Doll().Ailments(3), 0, false, 0, 0, {kFailed}, 3, 0},
        {"fire dolls do not burn", 21, Doll(), Doll().Elements(2), 0, false, 0, 0, {kFailed}, 0, 0},
        {"slot 1 paralysed: no stop", 25, Doll(), Doll().Ailments(6), 0, false, 0, 0, {kFailed}, 6, 0},
        {"rainbow", 26, Doll(), Doll(), 1, false, 0, 0, {kFailed}, 0, 0},
    };
    for (const auto& c : cases) {
        Given(Player(c.user), Opponent(c.target));
        // The overrides are written after Given, so they land on the dolls this row has just
        // built.
        DollOf(kOpponent).rainbow_turns = c.rainbow;
        DollOf(kOpponent).barrier_option = c.barrier ? 1 : 0;
        // An empty pin list supplies no pool values: every row here expects zero draws.
        PinValues({});
        const RuleRun run = RunRule(static_cast<std::uint16_t>(c.effect), kPlayer, 0);
        EXPECT_EQ(run.check, c.check) << c.name;
        EXPECT_EQ(run.worked, c.worked) << c.name;
        EXPECT_EQ(run.messages, c.messages) << c.name;
        // None of these rows reaches a turn-count draw. Only stop and confusion draw one when they
        // take hold, and their rows (25 and 26) both fail here.
        EXPECT_EQ(run.draws, 0) << c.name;
        // In the "poison on poison" row, rule 20 on a target whose status1 is 1 leaves it at 7.
        // That is the value the table below gives rule 27.
        EXPECT_EQ(PartyOf(kOpponent).status1, c.status1) << c.name;
        EXPECT_EQ(PartyOf(kOpponent).status2, c.status2) << c.name;
    }
}

// Ability 185 refuses confusion. The check gives 0 but worked stays 1, so the refusal message
// replaces the failure message and no confusion turns are set.
TEST_F(AilmentSkill, ConfusionRefusedByAbility185IsTold) {
    Given(Player(Doll()), Opponent(Doll().Ability(185)));
    const RuleRun run = RunRule(26, kPlayer, 0);
    EXPECT_EQ(run.check, 0);
    EXPECT_EQ(run.worked, 1);
    EXPECT_EQ(run.messages, std::vector<std::string>{kFoe + "は 混乱状態に\\nならない！"});
    // The unary plus promotes the small integer field to int, so EXPECT_EQ compares and prints it
    // as a number rather than a character.
    EXPECT_EQ(+DollOf(kOpponent).confusion_turns, 0);
}

// Rule 103 on a target whose status1 is 4 keeps that ailment and adds confusion, which costs one
// draw for its length.
TEST_F(AilmentSkill, FearWithConfusionAddsTheConfusion) {
    Given(Player(Doll()), Opponent(Doll().Ailments(4)));
    PinValues({5});
    const RuleRun run = RunRule(103, kPlayer, 0);
    EXPECT_EQ(run.check, 1);
    EXPECT_EQ(run.worked, 1);
    EXPECT_EQ(run.draws, 1) << "the confusion turns";
    // The pinned 5 gives 5 mod 4 + 2 = 3 confusion turns.
    EXPECT_EQ(+DollOf(kOpponent).confusion_turns, 5 % 4 + 2);
    EXPECT_EQ(PartyOf(kOpponent).status1, 4);
}

// Every row of the table, from each side in turn: the row's ailment takes hold on a fresh target (the
// stop and confusion turns from a pinned 0: 2 turns); behind a barrier option the check fails and the
// failure message is all that shows.
TEST_F(AilmentSkill, EveryRowOfTheTable) {
    const struct {
        std::uint16_t id;
        std::uint8_t ailment;
        const char* name;
    } rows[] = {
        {20, 1, "毒"}, {21, 2, "火傷"}, {22, 3, "暗闇"}, {23, 4, "恐怖"}, {24, 6, "麻痺"},
        {25, 9, "停止"}, {26, 11, "混乱"}, {27, 7, "猛毒"}, {28, 8, "大火傷"},
    };
    // user flips before each row, so the first row runs with side 1 as user and the sides
    // alternate after that.
    int user = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.id);
        user = 1 - user;
        const int target = 1 - user;
        Given(Player(Doll()), Opponent(Doll()));
        // The single pinned 0 feeds the turn draw of stop and confusion: 0 mod 4 + 2 = 2.
        PinValues({0});
        RuleRun run = RunRule(row.id, user, 0);
        EXPECT_EQ(run.check, 1);
        EXPECT_EQ(run.messages, std::vector<std::string>{SkillRuleTest::Named(target) + "は " + row.name + "状態になった！"});
        // Only stop (9) and confusion (11) draw a turn count. Stop keeps status1 9 and puts its
        // turns in status_counter; confusion leaves status1 at 0 and puts its turns on the doll.
        const bool turns = row.ailment == 9 || row.ailment == 11;
        EXPECT_EQ(run.draws, turns ? 1 : 0);
        EXPECT_EQ(+PartyOf(target).status1, row.ailment == 11 ? 0 : row.ailment);
        EXPECT_EQ(+PartyOf(target).status_counter, row.ailment == 9 ? 2 : 0);
        EXPECT_EQ(+DollOf(target).confusion_turns, row.ailment == 11 ? 2 : 0);
        // The user's own side must stay untouched, which also shows the rule wrote to the target
        // when the user is side 1.
        EXPECT_EQ(+PartyOf(user).status1, 0);
        EXPECT_EQ(+DollOf(user).confusion_turns, 0);

        // Second pass on fresh sides with the target's barrier option set: the check fails, and
        // neither the target's status1 nor its confusion turns change.
        Given(Player(Doll()), Opponent(Doll()));
        DollOf(target).barrier_option = 1;
        run = RunRule(row.id, user, 0);
        EXPECT_EQ(run.check, 0);
        EXPECT_EQ(run.messages, std::vector<std::string>{kFailed});
        EXPECT_EQ(+PartyOf(target).status1, 0);
        EXPECT_EQ(+DollOf(target).confusion_turns, 0);
    }
}
