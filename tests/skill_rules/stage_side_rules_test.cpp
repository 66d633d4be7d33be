// Stat-stage side effects of hits: the chance roll and the draws each rule makes, the user's own
// changes made without refusals, and the target's changes through the secondary-effect guards.
#include "skill_rules/stage_side_rules.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "skill_rules/skill_rule_tables.h"
#include "stage_rule_fixture.h"

using StageSideRules = StageRuleTest;

namespace {

// Types 1-5 all at +6, the five stats 63 raises.
const Stages kUserTop = {{1, 6}, {2, 6}, {3, 6}, {4, 6}, {5, 6}};

}  // namespace

// The pool's first value mod 100 is the roll, which must be below arg; 65 then draws its stat from
// a second value. Rules 49, 56 and 62 change without a roll and draw nothing; with ability 264 on
// the user, 49 raises instead of lowering. The opponent's stages never move.
TEST_F(StageSideRules, OwnChangesAfterTheHit) {
    const struct {
        const char* name;
        std::uint16_t id;
        int arg;
        DollSpec user;
        bool target_out;
        std::vector<std::uint32_t> pool;
        int draws;
        Stages after;
        Texts messages;
        int arrows;
    } cases[] = {
        {"29 chance 0 still rolls", 29, 0, Doll(), false, {0}, 1, {}, {}, 0},
        {"29 chance 100", 29, 100, Doll(), false, {99}, 1, {{1, 1}}, {Rose("集弾")}, 1},
        // 150 mod 100 = 50: the roll must be below the chance.
        {"29 roll 50 against 50", 29, 50, Doll(), false, {150}, 1, {}, {}, 0},
        {"29 roll 49 against 50", 29, 50, Doll(), false, {149}, 1, {{1, 1}}, {Rose("集弾")}, 1},
        {"29 after a failed check", 29, 100, Doll(), true, {0}, 0, {}, {kSkillFailed}, 0},
        {"29 at +6 shows nothing", 29, 100, Doll().Stage(1, 6), false, {0}, 1, {{1, 6}}, {}, 0},
        {"33 俊敏", 33, 100, Doll(), false, {0}, 1, {{5, 1}}, {Rose("俊敏")}, 1},
        {"63 five raises, one arrow", 63, 100, Doll(), false, {0}, 1, {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}},
         {Rose("集弾"), Rose("集防"), Rose("散弾"), Rose("散防"), Rose("俊敏")}, 1},
        {"63 all at +6 shows nothing", 63, 100, WithStages(kUserTop), false, {0}, 1, kUserTop, {}, 0},
        // The roll, then 9 mod 5 = 4: 俊敏.
        {"65 draws its stat", 65, 100, Doll(), false, {0, 9}, 2, {{5, 1}}, {Rose("俊敏")}, 1},
        {"65 missed roll draws no stat", 65, 0, Doll(), false, {0, 9}, 1, {}, {}, 0},
        {"49 no roll, one arrow", 49, 0, Doll(), false, {}, 0, {{2, -1}, {4, -1}}, {Fell("集防"), Fell("散防")}, 1},
        {"49 with 264 both rise", 49, 0, Doll().Ability(264), false, {}, 0, {{2, 1}, {4, 1}},
         {Rose("集防"), Rose("散防")}, 1},
        {"56 two stages", 56, 0, Doll(), false, {}, 0, {{3, -2}}, {Fell("散弾", 2)}, 1},
        {"56 at -6 shows nothing", 56, 0, Doll().Stage(3, -6), false, {}, 0, {{3, -6}}, {}, 0},
        {"62 one arrow", 62, 0, Doll(), false, {}, 0, {{1, -1}, {2, -1}}, {Fell("集弾"), Fell("集防")}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Given(Player(c.user), Opponent(Doll()));
        // The target out of play makes the check fail before any draw, so only the failure line
        // comes out.
        if (c.target_out) DollOf(kOpponent).in_play = 0;
        PinValues(c.pool);
        const RuleRun run = RunCounting(c.id, kPlayer, c.arg);
        EXPECT_EQ(run.check, c.target_out ? 0 : 1);
        EXPECT_EQ(run.draws, c.draws);
        EXPECT_EQ(NonZeroStages(kPlayer), c.after);
        EXPECT_EQ(run.messages, c.messages);
        // 63 plays one arrow for five raises, and a change blocked at the limit plays none.
        EXPECT_EQ(arrows[kPlayer], c.arrows);
        EXPECT_EQ(NonZeroStages(kOpponent), Stages{});
    }
}

// Chance 100 in every case, so the roll always passes; ability 305 on the target, veil_turns or
// barrier_option stop the change before anything is drawn, while ability 293 on the user lets it
// through 305. The messages name side 1.
TEST_F(StageSideRules, TargetChangesAfterTheHit) {
    const struct {
        const char* name;
        std::uint16_t id;
        DollSpec user, target;
        int veil, option;
        std::vector<std::uint32_t> pool;
        int draws;
        Stages after;
        Texts messages;
    } cases[] = {
        {"34 against 305 draws nothing", 34, Doll(), Doll().Ability(305), 0, 0, {0}, 0, {}, {}},
        {"34 with 293 passes 305", 34, Doll().Ability(293), Doll().Ability(305), 0, 0, {0}, 1, {{1, -1}},
         {Fell("集弾", 1, 1)}},
        {"34 under the veil", 34, Doll(), Doll(), 1, 0, {0}, 0, {}, {}},
        {"34 behind a barrier option", 34, Doll(), Doll(), 0, 1, {0}, 0, {}, {}},
        {"38 俊敏", 38, Doll(), Doll(), 0, 0, {0}, 1, {{5, -1}}, {Fell("俊敏", 1, 1)}},
        // The roll, then 6 mod 5 = 1: 集防.
        {"64 draws its stat", 64, Doll(), Doll(), 0, 0, {0, 6}, 2, {{2, -1}}, {Fell("集防", 1, 1)}},
        {"77 two stages", 77, Doll(), Doll(), 0, 0, {0}, 1, {{4, -2}}, {Fell("散防", 2, 1)}},
        {"78 命中", 78, Doll(), Doll(), 0, 0, {0}, 1, {{7, -1}}, {Fell("命中", 1, 1)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Given(Player(c.user), Opponent(c.target));
        // Both guards are written in every case, 0 where unused.
        DollOf(kOpponent).veil_turns = static_cast<std::int8_t>(c.veil);
        DollOf(kOpponent).barrier_option = static_cast<std::uint8_t>(c.option);
        PinValues(c.pool);
        const RuleRun run = RunCounting(c.id, kPlayer, 100);
        EXPECT_EQ(run.check, 1);
        EXPECT_EQ(run.draws, c.draws);
        EXPECT_EQ(NonZeroStages(kOpponent), c.after);
        EXPECT_EQ(run.messages, c.messages);
        // The user's stages never change in these rules.
        EXPECT_EQ(NonZeroStages(kPlayer), Stages{});
    }
    // 命中 is held in the accuracy stage.
    EXPECT_EQ(+DollOf(kOpponent).accuracy_stage, -1);
}

// Every row of the table, from each side in turn, with the skill's chance 50: a roll of 49 makes the
// row's changes, a roll of 50 makes none, and the rows without a roll change the same either way and
// draw nothing. The random stat of 64 and 65 is drawn second: 2 gives 散弾.
TEST_F(StageSideRules, EveryRowOfTheTable) {
    using Changes = std::vector<std::pair<int, int>>;
    // on_target picks the side that changes, roll whether a chance draw comes first, random_stat
    // whether the stat is drawn after it.
    const struct {
        std::uint16_t id;
        bool on_target;
        bool roll;
        bool random_stat;
        Changes changes;
    } rows[] = {
        {29, false, true, false, {{1, 1}}},
        {30, false, true, false, {{2, 1}}},
        {31, false, true, false, {{3, 1}}},
        {32, false, true, false, {{4, 1}}},
        {33, false, true, false, {{5, 1}}},
        {34, true, true, false, {{1, -1}}},
        {35, true, true, false, {{2, -1}}},
        {36, true, true, false, {{3, -1}}},
        {37, true, true, false, {{4, -1}}},
        {38, true, true, false, {{5, -1}}},
        {49, false, false, false, {{2, -1}, {4, -1}}},
        {56, false, false, false, {{3, -2}}},
        {62, false, false, false, {{1, -1}, {2, -1}}},
        {63, false, true, false, {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}}},
        {64, true, true, true, {{3, -1}}},
        {65, false, true, true, {{3, 1}}},
        {77, true, true, false, {{4, -2}}},
        {78, true, true, false, {{7, -1}}},
    };
    // Indexed by stat type; only 1-5 and 7 are used.
    const char* const kStatNames[] = {"", "集弾", "集防", "散弾", "散防", "俊敏", "", "命中"};
    // Flipped before each row, so the first row's user is side 1.
    int user = 0;
    for (const auto& row : rows) {
        user = 1 - user;
        const int target = 1 - user;
        const int changed = row.on_target ? target : user;
        // Against chance 50, a roll of 49 passes and 50 does not.
        for (const std::uint32_t roll : {49u, 50u}) {
            SCOPED_TRACE(std::to_string(row.id) + " roll " + std::to_string(roll));
            Given(Player(Doll()), Opponent(Doll()));
            // The second value is drawn only by 64 and 65 after a passing roll; rows without a
            // roll draw neither value.
            PinValues({roll, 2});
            const RuleRun run = RunCounting(row.id, user, 50);
            EXPECT_EQ(run.check, 1);
            const bool happens = !row.roll || roll < 50;
            Stages after;
            Texts messages;
            if (happens) {
                for (const auto& [stat, stages] : row.changes) {
                    after[stat] = stages;
                    // Fell takes the count as a positive number.
                    messages.push_back(stages > 0 ? Rose(kStatNames[stat], stages, changed)
                                                  : Fell(kStatNames[stat], -stages, changed));
                }
            }
            EXPECT_EQ(NonZeroStages(changed), after);
            EXPECT_EQ(NonZeroStages(1 - changed), Stages{});
            EXPECT_EQ(run.messages, messages);
            // One arrow for the changed side whenever the row's changes happen, whatever their
            // number.
            EXPECT_EQ(arrows[changed], happens ? 1 : 0);
            EXPECT_EQ(arrows[1 - changed], 0);
            // 64 with roll 49 draws 2 and with roll 50 draws 1; 49 draws 0 with either pool.
            EXPECT_EQ(run.draws, (row.roll ? 1 : 0) + (happens && row.random_stat ? 1 : 0));
        }
    }
}
