// Target stat-stage skills: the lowering check and its refusals, the abilities that turn or double the
// change, and the self-faint skill's two lowerings.
#include "skill_rules/target_stage_rules.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "battle/battle_message.h"
#include "battle/stat_stages.h"
#include "skill_rules/skill_rule_tables.h"
#include "stage_rule_fixture.h"

using TargetStageRules = StageRuleTest;

// Table-driven: each case builds both dolls, gives the target veil turns and a barrier option,
// runs the rule once, then compares the check result, the target's non-zero stages, the messages
// and the target's arrow count.
TEST_F(TargetStageRules, LoweringTheTarget) {
    const struct {
        const char* name;
        std::uint16_t id;
        DollSpec user, target;
        int veil, option;
        int check;
        Stages after;
        Texts messages;
        // Arrows expected on the target: 1 whenever a stage moved (down, or up against 264), 0
        // when the lowering was refused.
        int arrows;
    } cases[] = {
        // The veil's refusal names the doll without "相手の".
        {"13 under the veil", 13, Doll(), Doll(), 1, 0, 0, {}, {"ドールは 純水のベールで\\n能力が 下がらない！"}, 0},
        {"16 behind a barrier option", 16, Doll(), Doll(), 0, 1, 0, {}, {kSkillFailed}, 0},
        {"16 through the option with 287", 16, Doll().Ability(287), Doll(), 0, 1, 1, {{5, -1}}, {Fell("俊敏", 1, 1)}, 1},
        {"44 from -5 stops at -6", 44, Doll(), Doll().Stage(1, -5), 0, 0, 1, {{1, -6}}, {Fell("集弾", 1, 1)}, 1},
        {"44 at -6", 44, Doll(), Doll().Stage(1, -6), 0, 0, 0, {{1, -6}}, {NoLower("集弾", 1)}, 0},
        {"44 two stages", 44, Doll(), Doll(), 0, 0, 1, {{1, -2}}, {Fell("集弾", 2, 1)}, 1},
        {"12 against 264 raises", 12, Doll(), Doll().Ability(264), 0, 0, 1, {{1, 1}}, {Rose("集弾", 1, 1)}, 1},
        {"45 against 310 doubles", 45, Doll(), Doll().Ability(310), 0, 0, 1, {{2, -4}}, {Fell("集防", 4, 1)}, 1},
        {"15 one stage", 15, Doll(), Doll(), 0, 0, 1, {{4, -1}}, {Fell("散防", 1, 1)}, 1},
        {"48 two stages", 48, Doll(), Doll(), 0, 0, 1, {{5, -2}}, {Fell("俊敏", 2, 1)}, 1},
    };
    // Worked cases: in "44 from -5" the two-stage drop is cut at -6, so the message reports one
    // stage; in "45 against 310" the drop of 2 is doubled to 4.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Given(Player(c.user), Opponent(c.target));
        // The veil and barrier option are written straight onto the opponent after Given, since
        // the opponent is the doll the skill targets.
        DollOf(kOpponent).veil_turns = static_cast<std::int8_t>(c.veil);
        DollOf(kOpponent).barrier_option = static_cast<std::uint8_t>(c.option);
        // RunCounting runs rule c.id for the player and returns its check result, the messages
        // shown and how many draws were made.
        const RuleRun run = RunCounting(c.id, kPlayer, 0);
        EXPECT_EQ(run.check, c.check);
        EXPECT_EQ(NonZeroStages(kOpponent), c.after);
        EXPECT_EQ(run.messages, c.messages);
        EXPECT_EQ(arrows[kOpponent], c.arrows);
        EXPECT_EQ(run.draws, 0);
        // The user's own stages stay at zero in every case, including 264, where the change
        // reaches the target as a rise.
        EXPECT_EQ(NonZeroStages(kPlayer), Stages{});
    }
}

// Drives skill 89 by hand, recording after each frame the returned value and how many messages
// have been logged since the execute began, to pin down when the execute reports it has finished.
TEST_F(TargetStageRules, SelfFaintLowersTwoStatsWithOneArrow) {
    Given(Player(Doll()), Opponent(Doll()));
    // The check has to pass before StartSkillRuleExecute, and the execute frames run only after
    // that start.
    EXPECT_EQ(RunSkillRuleCheck(89, kPlayer), 1);
    StartSkillRuleExecute();
    // Each frame's result and the messages ended so far.
    std::vector<std::pair<int, int>> frames;
    // Baseline for the log, so each recorded count covers only this execute's messages.
    const int before = BattleMessageLogCount();
    RunFrames([&] {
        const int running = RunSkillRuleExecute(89, kPlayer, 0);
        frames.emplace_back(running, BattleMessageLogCount() - before);
        return running;
    });
    EXPECT_EQ(NonZeroStages(kOpponent), (Stages{{1, -2}, {3, -2}}));
    EXPECT_EQ(Messages(), (Texts{Fell("集弾", 2, 1), Fell("散弾", 2, 1)}));
    // Both stats fall under a single arrow on the target.
    EXPECT_EQ(arrows[kOpponent], 1);
    // The frame that ends the second message still returns 1; the next one returns 0.
    ASSERT_GE(frames.size(), 2u);
    EXPECT_EQ(frames[frames.size() - 2], std::make_pair(1, 2));
    EXPECT_EQ(frames.back(), std::make_pair(0, 2));
}

// Ability 296 on either doll makes the self-faint skill fail: the user keeps its HP, its
// self_faint flag stays 0, the failure message is seen and the target's stages don't move; the
// last block checks the same skill without 296.
TEST_F(TargetStageRules, SelfFaintIsRefusedByAbility296OnEitherDoll) {
    const std::uint16_t kSelfFaint = 50;
    for (int holder : {kPlayer, kOpponent}) {
        SCOPED_TRACE(holder == kPlayer ? "the user holds 296" : "the target holds 296");
        // Skill 50 is defined with category 2, power 0 and effect 89 before the dolls that learn
        // it are built.
        Skill(kSelfFaint).Category(2).Power(0).Effect(89);
        Given(Player(Doll().Skills({kSelfFaint}).Ability(holder == kPlayer ? 296 : 0)),
              Opponent(Doll().Ability(holder == kOpponent ? 296 : 0)));
        const int hp = Hp(kPlayer);
        UseFirstSkill(kPlayer);
        EXPECT_EQ(Hp(kPlayer), hp);
        EXPECT_EQ(+DollOf(kPlayer).self_faint, 0);
        EXPECT_TRUE(Saw(kSkillFailed));
        EXPECT_EQ(NonZeroStages(kOpponent), Stages{});
    }
    {
        SCOPED_TRACE("without 296 the user faints and the target's stats fall");
        Given(Player(Doll().Skills({kSelfFaint})), Opponent(Doll()));
        UseFirstSkill(kPlayer);
        EXPECT_EQ(Hp(kPlayer), 0);
        EXPECT_EQ(NonZeroStages(kOpponent), (Stages{{1, -2}, {3, -2}}));
    }
}

// Every row of the target stat-stage table, from each side in turn: from no stages the target's stats
// fall by the row's change with one arrow; with the row's stat already at -6 the check fails and the
// execute lets the refusal be shown (89 instead fails on ability 296 with the failure message).
TEST_F(TargetStageRules, EveryRowOfTheTable) {
    // Each row: skill id, the stats it lowers with their display names, and the signed change to
    // each; 89 is the only row with two stats.
    const struct {
        std::uint16_t id;
        std::vector<std::pair<int, const char*>> stats;
        int change;
    } rows[] = {
        {12, {{1, "集弾"}}, -1}, {13, {{2, "集防"}}, -1}, {14, {{3, "散弾"}}, -1}, {15, {{4, "散防"}}, -1},
        {16, {{5, "俊敏"}}, -1}, {44, {{1, "集弾"}}, -2}, {45, {{2, "集防"}}, -2}, {46, {{3, "散弾"}}, -2},
        {47, {{4, "散防"}}, -2}, {48, {{5, "俊敏"}}, -2}, {89, {{1, "集弾"}, {3, "散弾"}}, -2},
    };
    // user flips before use, so the first row runs from side 1, the next from side 0, and so on.
    int user = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.id);
        user = 1 - user;
        const int target = 1 - user;
        // Puts foe on the target's side and a plain doll on the user's side, whichever side the
        // user is this row.
        auto given = [&](const DollSpec& foe) {
            if (user == kPlayer) Given(Player(Doll()), Opponent(foe));
            else Given(Player(foe), Opponent(Doll()));
        };
        given(Doll());
        RuleRun run = RunCounting(row.id, user, 0);
        EXPECT_EQ(run.check, 1);
        Stages after;
        Texts messages;
        // Expected results are built from the row: for 44, stage 1 at -2 and Fell("集弾", 2,
        // target), the amount being the size of the change.
        for (const auto& [stat, name] : row.stats) {
            after[stat] = row.change;
            messages.push_back(Fell(name, -row.change, target));
        }
        EXPECT_EQ(NonZeroStages(target), after);
        EXPECT_EQ(NonZeroStages(user), Stages{});
        EXPECT_EQ(run.messages, messages);
        EXPECT_EQ(arrows[target], 1);
        EXPECT_EQ(run.draws, 0);

        // For 89 the refusal comes from the target's ability 296 rather than a stat at -6, so the
        // -6 part is skipped.
        if (row.id == 89) {
            given(Doll().Ability(296));
            run = RunCounting(row.id, user, 0);
            EXPECT_EQ(run.check, 0);
            EXPECT_EQ(run.messages, Texts{kSkillFailed});
            EXPECT_EQ(NonZeroStages(target), Stages{});
            continue;
        }
        // Only the row's first stat is put at -6; that alone must make the check fail and the
        // refusal name that stat.
        const auto& [stat, name] = row.stats[0];
        given(Doll().Stage(stat, -6));
        run = RunCounting(row.id, user, 0);
        EXPECT_EQ(run.check, 0);
        EXPECT_EQ(run.messages, Texts{NoLower(name, target)});
        EXPECT_EQ(NonZeroStages(target), (Stages{{stat, -6}}));
        // A refused lowering leaves no arrow.
        EXPECT_EQ(arrows[target], 0);
    }
}
