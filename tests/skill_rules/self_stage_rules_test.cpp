// Self stat-stage skills: what each check tries, what the execute leaves and shows, how often the arrow
// plays, and the draws of the random-stat skills.
#include "skill_rules/self_stage_rules.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "battle/battle_random.h"
#include "battle/stat_stages.h"
#include "skill_rules/skill_rule_tables.h"
#include "stage_rule_fixture.h"

using SelfStageRules = StageRuleTest;

namespace {

// Level 30 at base 100: 100 maximum HP.
DollSpec HundredHp(int hp) { return Doll().Level(30).Hp(hp); }
}  // namespace

TEST_F(SelfStageRules, FixedListsOfChanges) {
    const Stages kAllTop = {{1, 6}, {2, 6}, {3, 6}, {4, 6}, {5, 6}};
    const struct {
        const char* name;
        std::uint16_t id;
        Stages before;
        int check;
        Stages after;
        Texts messages;
        int arrows;
    } cases[] = {
        {"9 at +6: the execute still runs and refuses", 9, {{3, 6}}, 0, {{3, 6}}, {NoHigher("散弾")}, 0},
        {"39 from +3", 39, {{1, 3}}, 1, {{1, 5}}, {Rose("集弾", 2)}, 1},
        {"39 from +5 stops at +6", 39, {{1, 5}}, 1, {{1, 6}}, {Rose("集弾")}, 1},
        {"69 three stages", 69, {}, 1, {{3, 3}}, {Rose("散弾", 3)}, 1},
        {"70 works through its lowerings", 70, {{1, 6}, {3, 6}, {5, 6}}, 1, {{1, 6}, {3, 6}, {5, 6}, {2, -1}, {4, -1}},
         {NoHigher("集弾"), NoHigher("散弾"), NoHigher("俊敏"), Fell("集防"), Fell("散防")}, 1},
        {"70 with nothing to move", 70, {{1, 6}, {3, 6}, {5, 6}, {2, -6}, {4, -6}}, 0,
         {{1, 6}, {3, 6}, {5, 6}, {2, -6}, {4, -6}},
         {NoHigher("集弾"), NoHigher("散弾"), NoHigher("俊敏"), NoLower("集防"), NoLower("散防")}, 0},
        {"66 one arrow for three raises", 66, {}, 1, {{3, 1}, {4, 1}, {5, 1}},
         {Rose("散弾"), Rose("散防"), Rose("俊敏")}, 1},
        {"71 the lowering has an arrow of its own", 71, {}, 1, {{1, 1}, {2, 1}, {5, -1}},
         {Rose("集弾"), Rose("集防"), Fell("俊敏")}, 2},
        {"7 one raise", 7, {}, 1, {{1, 1}}, {Rose("集弾")}, 1},
        {"76 集弾 +1 and 俊敏 +2", 76, {}, 1, {{1, 1}, {5, 2}}, {Rose("集弾"), Rose("俊敏", 2)}, 1},
        {"81 痛烈率 from 1", 81, {{9, 1}}, 1, {{9, 2}}, {Rose("痛烈率")}, 1},
        {"81 痛烈率 at its top of 2", 81, {{9, 2}}, 0, {{9, 2}}, {NoHigher("痛烈率")}, 0},
        {"83 命中 rises", 83, {{1, 6}}, 1, {{1, 6}, {7, 1}}, {NoHigher("集弾"), Rose("命中")}, 1},
        {"84 with all seven at +6", 84, kAllTop, 0, kAllTop, {kSkillFailed}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Stages before = c.before;
        if (c.id == 84) before.insert({{7, 6}, {8, 6}});
        Given(Player(WithStages(before)), Opponent(Doll()));
        PinValues({});
        const RuleRun run = RunCounting(c.id, kPlayer, 0);
        EXPECT_EQ(run.check, c.check);
        Stages after = c.after;
        if (c.id == 84) after.insert({{7, 6}, {8, 6}});
        EXPECT_EQ(NonZeroStages(kPlayer), after);
        EXPECT_EQ(run.messages, c.messages);
        EXPECT_EQ(arrows[kPlayer], c.arrows);
        EXPECT_EQ(run.draws, 0);
        EXPECT_EQ(NonZeroStages(kOpponent), Stages{});
    }
}

TEST_F(SelfStageRules, EvasionRaiseMarksTheSureHit) {
    Given(Player(Doll()), Opponent(Doll()));
    const RuleRun run = RunCounting(80, kPlayer, 0);
    EXPECT_EQ(run.check, 1);
    EXPECT_EQ(+DollOf(kPlayer).always_hit_mark, 1);
    EXPECT_EQ(NonZeroStages(kPlayer), (Stages{{8, 2}}));
    EXPECT_EQ(run.messages, Texts{Rose("回避", 2)});
    // 79 raises the same stat without the mark.
    Given(Player(Doll()), Opponent(Doll()));
    RunCounting(79, kPlayer, 0);
    EXPECT_EQ(+DollOf(kPlayer).always_hit_mark, 0);
    EXPECT_EQ(NonZeroStages(kPlayer), (Stages{{8, 1}}));
}

TEST_F(SelfStageRules, TheOwnChangeStillMeetsTheReversingAndDoublingAbilities) {
    // A doll's own ability turns (264) or doubles (310) every change, its own included.
    Given(Player(Doll().Ability(264)), Opponent(Doll()));
    RunCounting(39, kPlayer, 0);
    EXPECT_EQ(NonZeroStages(kPlayer), (Stages{{1, -2}}));
    Given(Player(Doll().Ability(310)), Opponent(Doll()));
    RunCounting(7, kPlayer, 0);
    EXPECT_EQ(NonZeroStages(kPlayer), (Stages{{1, 2}}));
}

TEST_F(SelfStageRules, RandomStatDrawsUntilOneCanRise) {
    const struct {
        const char* name;
        std::uint16_t id;
        std::vector<std::uint32_t> pool;
        int draws;
        Stages after;
        Texts messages;
    } cases[] = {
        // 14 mod 9 = 5 (type 6, no stat), 17 mod 9 = 8 (痛烈率, never drawn), 9 mod 9 = 0: 集弾.
        {"84 rejects 6 and 9", 84, {14, 17, 9}, 3, {{1, 2}}, {Rose("集弾", 2)}},
        // 203 mod 9 = 5 + 1 = 6 is rejected, 210 mod 9 = 3: 散防.
        {"84 a stat past the rejected one", 84, {203, 210}, 2, {{4, 2}}, {Rose("散防", 2)}},
        // 7 mod 5 = 2: 散弾.
        {"85 one draw", 85, {7}, 1, {{3, 1}}, {Rose("散弾")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Given(Player(Doll()), Opponent(Doll()));
        PinValues(c.pool);
        const RuleRun run = RunCounting(c.id, kPlayer, 0);
        EXPECT_EQ(run.check, 1);
        EXPECT_EQ(run.draws, c.draws);
        EXPECT_EQ(NonZeroStages(kPlayer), c.after);
        EXPECT_EQ(run.messages, c.messages);
        EXPECT_EQ(arrows[kPlayer], 1);
    }
    {
        SCOPED_TRACE("85 passes a stat at +6 (12 mod 5 = 2) for the next (13 mod 5 = 3)");
        Given(Player(Doll().Stage(3, 6)), Opponent(Doll()));
        PinValues({12, 13});
        const RuleRun run = RunCounting(85, kPlayer, 0);
        EXPECT_EQ(run.draws, 2);
        EXPECT_EQ(NonZeroStages(kPlayer), (Stages{{3, 6}, {4, 1}}));
    }
}

TEST_F(SelfStageRules, RandomStatGivesUpAfter1025DrawsOnSpeed) {
    // Nothing can rise, yet the check was counted as worked: every draw is made, then 俊敏, at its top,
    // fails without a word.
    const Stages top = {{1, 6}, {2, 6}, {3, 6}, {4, 6}, {5, 6}, {7, 6}, {8, 6}};
    Given(Player(WithStages(top)), Opponent(Doll()));
    PinValues({});
    const RuleRun run = RunExecuteCounting(84, kPlayer, 0, 1);
    EXPECT_EQ(run.draws, 1025);
    EXPECT_EQ(run.messages, Texts{});
    EXPECT_EQ(NonZeroStages(kPlayer), top);
    // 85 the same, over its five stats.
    Given(Player(WithStages(top)), Opponent(Doll()));
    PinValues({});
    EXPECT_EQ(RunExecuteCounting(85, kPlayer, 0, 1).draws, 1025);
}

TEST_F(SelfStageRules, RandomStatRisesAfterAnEarlierChangeEndedItsSteps) {
    Given(Player(Doll()), Opponent(Doll()));
    // A change run to its end without its step zeroed afterwards.
    ResetStatStageChange();
    RunFrames([] { return ChangeStatStage(2, kPlayer, 1, 1, 1, 1, nullptr); });
    ASSERT_EQ(GetStatStage(2, DollOf(kPlayer)), 1);
    PinValues({9});  // 9 mod 9 = 0: 集弾
    const RuleRun run = RunCounting(84, kPlayer, 0);
    EXPECT_EQ(NonZeroStages(kPlayer), (Stages{{1, 2}, {2, 1}}));
    EXPECT_EQ(run.messages, Texts{Rose("集弾", 2)});
    // 85 likewise.
    PinValues({7});  // 7 mod 5 = 2: 散弾
    RunCounting(85, kPlayer, 0);
    EXPECT_EQ(GetStatStage(3, DollOf(kPlayer)), 1);
}

TEST_F(SelfStageRules, HalfTheHpForTheTopAttack) {
    const struct {
        const char* name;
        DollSpec doll;
        int check, hp_after;
        Stages after;
        Texts messages;
    } cases[] = {
        {"exactly half fails", HundredHp(50), 0, 50, {}, {kSkillFailed}},
        {"one more than half pays 50", HundredHp(51), 1, 1, {{1, 6}}, {Rose("集弾", 6)}},
        {"集弾 at the top pays nothing", HundredHp(100).Stage(1, 6), 0, 100, {{1, 6}}, {NoHigher("集弾")}},
        // Half of 1 is 0: the HP test passes and the doll pays the 1 HP DamageDoll takes at least; at 0
        // HP it is out of play and the raise does nothing.
        {"maximum HP 1", Doll().Base({1, 100, 100, 100, 100, 100}), 1, 0, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Given(Player(c.doll), Opponent(Doll()));
        const RuleRun run = RunCounting(87, kPlayer, 0);
        EXPECT_EQ(run.check, c.check);
        EXPECT_EQ(Hp(kPlayer), c.hp_after);
        EXPECT_EQ(NonZeroStages(kPlayer), c.after);
        EXPECT_EQ(run.messages, c.messages);
    }
}

// Every row of the self stat-stage table. Each row lists what its check tries (one stage in the skill's
// direction, any one suffices) and what its execute changes in order, from a doll with no stages. The
// check is walked stat by stat: with every other tried stat at its limit the one left free must make it
// work, and with all of them at their limit (every other stat free) it must fail. Rows alternate sides.
TEST_F(SelfStageRules, EveryRowOfTheTable) {
    using Changes = std::vector<std::pair<int, int>>;  // stat type, stages
    const struct {
        std::uint16_t id;
        Changes tried;          // the check's column: stat and direction
        Changes changes;        // the execute's column, as the stages end from 0
        int arrows;             // stage arrows the execute plays
        std::uint32_t pool;     // the draw of the random-stat skills
    } rows[] = {
        {7, {{1, 1}}, {{1, 1}}, 1, 0},
        {8, {{2, 1}}, {{2, 1}}, 1, 0},
        {9, {{3, 1}}, {{3, 1}}, 1, 0},
        {10, {{4, 1}}, {{4, 1}}, 1, 0},
        {11, {{5, 1}}, {{5, 1}}, 1, 0},
        {39, {{1, 1}}, {{1, 2}}, 1, 0},
        {40, {{2, 1}}, {{2, 2}}, 1, 0},
        {41, {{3, 1}}, {{3, 2}}, 1, 0},
        {42, {{4, 1}}, {{4, 2}}, 1, 0},
        {43, {{5, 1}}, {{5, 2}}, 1, 0},
        {66, {{3, 1}, {4, 1}, {5, 1}}, {{3, 1}, {4, 1}, {5, 1}}, 1, 0},
        {67, {{3, 1}, {4, 1}}, {{3, 1}, {4, 1}}, 1, 0},
        {68, {{3, 1}, {5, 1}}, {{3, 1}, {5, 1}}, 1, 0},
        {69, {{3, 1}}, {{3, 3}}, 1, 0},
        {70, {{1, 1}, {3, 1}, {5, 1}, {2, -1}, {4, -1}}, {{1, 2}, {3, 2}, {5, 2}, {2, -1}, {4, -1}}, 1, 0},
        {71, {{1, 1}, {2, 1}, {5, -1}}, {{1, 1}, {2, 1}, {5, -1}}, 2, 0},
        {72, {{1, 1}, {2, 1}}, {{1, 1}, {2, 1}}, 1, 0},
        {73, {{1, 1}, {5, 1}}, {{1, 1}, {5, 1}}, 1, 0},
        {74, {{2, 1}, {4, 1}}, {{2, 1}, {4, 1}}, 1, 0},
        {75, {{2, 1}}, {{2, 3}}, 1, 0},
        {76, {{1, 1}, {5, 1}}, {{1, 1}, {5, 2}}, 1, 0},
        {79, {{8, 1}}, {{8, 1}}, 1, 0},
        {80, {{8, 1}}, {{8, 2}}, 1, 0},
        {81, {{9, 1}}, {{9, 2}}, 1, 0},
        {82, {{1, 1}, {2, 1}, {7, 1}}, {{1, 1}, {2, 1}, {7, 1}}, 1, 0},
        {83, {{1, 1}, {7, 1}}, {{1, 1}, {7, 1}}, 1, 0},
        // 6 mod 9 + 1 = 7: 命中 +2.
        {84, {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {7, 1}, {8, 1}}, {{7, 2}}, 1, 6},
        // 3 mod 5 + 1 = 4: 散防 +1.
        {85, {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}}, {{4, 1}}, 1, 3},
        // +13 stops at +6.
        {87, {{1, 1}}, {{1, 6}}, 1, 0},
    };
    const char* const kStatNames[] = {"", "集弾", "集防", "散弾", "散防", "俊敏", "", "命中", "回避", "痛烈率"};
    auto limit = [](int stat, int direction) { return direction < 0 ? -6 : stat == 9 ? 2 : 6; };
    int side = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.id);
        side = 1 - side;
        const int other = 1 - side;
        // The check, one tried stat left free at a time.
        for (std::size_t free = 0; free <= row.tried.size(); ++free) {
            Stages before;
            for (std::size_t k = 0; k < row.tried.size(); ++k)
                if (k != free) before[row.tried[k].first] = limit(row.tried[k].first, row.tried[k].second);
            SCOPED_TRACE(free < row.tried.size() ? "free stat " + std::to_string(row.tried[free].first)
                                                 : std::string("all at their limit"));
            if (side == kPlayer) Given(Player(WithStages(before)), Opponent(Doll()));
            else Given(Player(Doll()), Opponent(WithStages(before)));
            skill_rule_state.worked = 7;
            EXPECT_EQ(RunSkillRuleCheck(row.id, side), free < row.tried.size() ? 1 : 0);
            EXPECT_EQ(+skill_rule_state.worked, free < row.tried.size() ? 1 : 0);
        }
        // The execute from no stages.
        Given(Player(Doll().Level(30)), Opponent(Doll().Level(30)));  // 100 maximum HP
        PinValues({row.pool});
        const RuleRun run = RunCounting(row.id, side, 0);
        EXPECT_EQ(run.check, 1);
        Stages after;
        Texts messages;
        for (const auto& [stat, stages] : row.changes) {
            after[stat] = stages;
            messages.push_back(stages > 0 ? Rose(kStatNames[stat], stages, side)
                                          : Fell(kStatNames[stat], -stages, side));
        }
        EXPECT_EQ(NonZeroStages(side), after);
        EXPECT_EQ(NonZeroStages(other), Stages{});
        EXPECT_EQ(run.messages, messages);
        EXPECT_EQ(arrows[side], row.arrows);
        EXPECT_EQ(arrows[other], 0);
        EXPECT_EQ(run.draws, row.id == 84 || row.id == 85 ? 1 : 0);
        EXPECT_EQ(Hp(side), row.id == 87 ? 50 : 100);
        EXPECT_EQ(+DollOf(side).always_hit_mark, row.id == 80 ? 1 : 0);
    }
}
