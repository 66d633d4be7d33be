// Stat-stage effects: the wholesale clear, copy, invert and exchange of stages, the averaged and
// swapped calculated stats, the thunder charge, the calm-weather raise and the speed cost of a hit;
// stage bytes from outside their range, and the messages typed byte for byte.
#include "skill_rules/stage_effect_rules.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/message_window.h"
#include "skill_rules/skill_rule_tables.h"
#include "stage_rule_fixture.h"

using StageEffectRules = StageRuleTest;

namespace {


// A stage on each of types 1-5, 7 and 8, reaching both limits (+6 on type 5, -6 on type 4), but
// none on type 9, which the wholesale rules below leave in place.
const Stages kEveryStage = {{1, 3}, {2, -2}, {3, 1}, {4, -6}, {5, 6}, {7, 2}, {8, -1}};
// Returns a copy with one type set; `stages` is taken by value, so the constant passed in is not
// changed. A value of 0 here would leave a 0 entry that NonZeroStages never reports, so expected
// maps must not be built with it.
Stages With(Stages stages, int type, int value) {
    stages[type] = value;
    return stages;
}
}  // namespace

// Each case runs the full check and execute of one rule: the check passes, nothing is drawn and no
// arrow plays, even in rows whose stages change. Type 9 survives every row: 212 keeps the user's
// 1, 218 and 131 leave the target's 2, and 196 keeps both.
TEST_F(StageEffectRules, WholesaleStageOperations) {
    // Stage maps are before and after, by type; option goes to the target's barrier_option, and
    // with 1 the 131 row changes nothing and says nothing though its check still passes.
    const struct {
        const char* name;
        std::uint16_t id;
        Stages user, target;
        int option;
        Stages user_after, target_after;
        Texts messages;
    } cases[] = {
        {"212 copies all but 痛烈率", 212, {{9, 1}}, {{7, 2}, {1, -3}, {9, 2}}, 0, {{7, 2}, {1, -3}, {9, 1}},
         {{7, 2}, {1, -3}, {9, 2}}, {"ドールは 相手の ドールの\\n能力変化を コピーした！"}},
        {"212 copies zeros over the user's stages", 212, kEveryStage, {{2, 1}}, 0, {{2, 1}}, {{2, 1}},
         {"ドールは 相手の ドールの\\n能力変化を コピーした！"}},
        {"218 inverts all but 痛烈率", 218, {}, {{1, -3}, {8, 6}, {9, 2}}, 0, {}, {{1, 3}, {8, -6}, {9, 2}},
         {"ドールは 相手の ドールの\\n能力変化を 反転させた！"}},
        {"131 clears the target", 131, kEveryStage, With(kEveryStage, 9, 2), 0, kEveryStage, {{9, 2}},
         {"相手の ドールの 能力変化が\\n元に戻った！"}},
        {"131 behind a barrier option", 131, {}, kEveryStage, 1, {}, kEveryStage, {}},
        {"196 clears both", 196, With(kEveryStage, 9, 1), With(kEveryStage, 9, 2), 0, {{9, 1}}, {{9, 2}},
         {"全ての 能力変化が元に戻った！"}},
        {"192 exchanges 集弾 and 散弾", 192, {{1, 2}, {3, -1}, {2, 5}}, {{3, 4}, {4, 1}}, 0, {{3, 4}, {2, 5}},
         {{1, 2}, {3, -1}, {4, 1}}, {"ドールは 集弾と散弾の 能力変化を\\n自分と相手で 入れ替えた！"}},
        {"194 exchanges 集防 and 散防", 194, {{2, 2}}, {{2, -1}, {4, 3}}, 0, {{2, -1}, {4, 3}}, {{2, 2}},
         {"ドールは 集防と散防の 能力変化を\\n自分と相手で 入れ替えた！"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Given(Player(WithStages(c.user)), Opponent(WithStages(c.target)));
        DollOf(kOpponent).barrier_option = static_cast<std::uint8_t>(c.option);
        // No pinned values: a rule that drew here would show in run.draws, which must stay 0.
        PinValues({});
        const RuleRun run = RunCounting(c.id, kPlayer, 0);
        EXPECT_EQ(run.check, 1);
        // NonZeroStages drops zeros, so the copy of a target holding only {2, 1} shows as the user
        // keeping just {2, 1}: the zeros were copied over every other user stage.
        EXPECT_EQ(NonZeroStages(kPlayer), c.user_after);
        EXPECT_EQ(NonZeroStages(kOpponent), c.target_after);
        EXPECT_EQ(run.messages, c.messages);
        EXPECT_EQ(run.draws, 0);
        // No arrow on either side, even in the rows where stages changed.
        EXPECT_EQ(arrows[0] + arrows[1], 0);
    }
}

// RunExecuteCounting passes worked 1, so the execute runs on dolls taken out of play after a
// passing check. 218 still inverts an absent target, while 192-195 with the user gone write only
// the failure line and leave stages and the calculated stat alone.
TEST_F(StageEffectRules, DollsThatLeftPlayAfterTheCheck) {
    {
        SCOPED_TRACE("218 inverts a target out of play");
        Given(Player(Doll()), Opponent(Doll().Stage(1, -3)));
        DollOf(kOpponent).in_play = 0;
        const RuleRun run = RunExecuteCounting(218, kPlayer, 0, 1);
        EXPECT_EQ(NonZeroStages(kOpponent), (Stages{{1, 3}}));
        EXPECT_EQ(run.messages, Texts{"ドールは 相手の ドールの\\n能力変化を 反転させた！"});
    }
    // The same set-up for the two exchanges and the two averages: stage {1, 2} and stat 1 at 90
    // must come through untouched.
    for (std::uint16_t id : {192, 193, 194, 195}) {
        SCOPED_TRACE(id);
        Given(Player(Doll().Stage(1, 2).Stat(1, 90)), Opponent(Doll().Stat(1, 50)));
        DollOf(kPlayer).in_play = 0;
        const RuleRun run = RunExecuteCounting(id, kPlayer, 0, 1);
        EXPECT_EQ(run.messages, Texts{kSkillFailed});
        EXPECT_EQ(NonZeroStages(kPlayer), (Stages{{1, 2}}));
        // Unary + turns the byte into an int so the expectation compares and prints as a number.
        EXPECT_EQ(+DollOf(kPlayer).stats[1], 90);
    }
    {
        SCOPED_TRACE("192's check wants both dolls");
        Given(Player(Doll()), Opponent(Doll()));
        DollOf(kPlayer).in_play = 0;
        // Through the full run the check itself fails, with the same single line.
        EXPECT_EQ(RunCounting(192, kPlayer, 0).messages, Texts{kSkillFailed});
    }
    {
        SCOPED_TRACE("131 with the target gone ends without a word");
        Given(Player(Doll()), Opponent(Doll().Stage(1, -3)));
        DollOf(kOpponent).in_play = 0;
        // Unlike 192-195, 131 writes no failure line when its target is gone.
        const RuleRun run = RunExecuteCounting(131, kPlayer, 0, 1);
        EXPECT_EQ(run.messages, Texts{});
        EXPECT_EQ(NonZeroStages(kOpponent), (Stages{{1, -3}}));
    }
}

// 193 averages stats 1 and 3 of both dolls, 195 stats 2 and 4, rounding down: (101 + 50) / 2 = 75
// and (80 + 81) / 2 = 80 for 193, (99 + 100) / 2 = 99 and (7 + 10) / 2 = 8 for 195. 202 swaps the
// user's stats 1 and 2 (120 and 80) and leaves the target alone.
TEST_F(StageEffectRules, AveragedAndSwappedStats) {
    const struct {
        const char* name;
        std::uint16_t id;
        // Only the first four entries are loaded and checked; the fifth is never read.
        int user[5], target[5];  // calculated stats 1-5 (0: as loaded)
        int user_after[5], target_after[5];
        const char* message;
    } cases[] = {
        {"193 averages 集弾 and 散弾", 193, {101, 70, 80, 60, 0}, {50, 40, 81, 30, 0}, {75, 70, 80, 60, 0},
         {75, 40, 80, 30, 0}, "ドールは 自分と相手の 集弾と散弾を\\n 平均した！"},
        {"195 averages 集防 and 散防", 195, {101, 99, 80, 7, 0}, {50, 100, 81, 10, 0}, {101, 99, 80, 8, 0},
         {50, 99, 81, 8, 0}, "ドールは 自分と相手の 集防と散防を\\n 平均した！"},
        {"202 swaps the user's 集弾 and 集防", 202, {120, 80, 60, 50, 0}, {40, 30, 20, 10, 0}, {80, 120, 60, 50, 0},
         {40, 30, 20, 10, 0}, "ドールは 集弾と集防を 入れ替えた！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DollSpec user = Doll(), target = Doll();
        // Entry k goes to stat k + 1, so stats 1-4.
        for (int k = 0; k < 4; ++k) {
            user.Stat(k + 1, c.user[k]);
            target.Stat(k + 1, c.target[k]);
        }
        Given(Player(user), Opponent(target));
        const RuleRun run = RunCounting(c.id, kPlayer, 0);
        EXPECT_EQ(run.check, 1);
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(+DollOf(kPlayer).stats[k + 1], c.user_after[k]) << "user stat " << k + 1;
            EXPECT_EQ(+DollOf(kOpponent).stats[k + 1], c.target_after[k]) << "target stat " << k + 1;
        }
        EXPECT_EQ(run.messages, Texts{c.message});
    }
    {
        // 202's check fails when its own user is out of play.
        SCOPED_TRACE("202 with the user out of play");
        Given(Player(Doll()), Opponent(Doll()));
        DollOf(kPlayer).in_play = 0;
        EXPECT_EQ(RunCounting(202, kPlayer, 0).messages, Texts{kSkillFailed});
    }
}

// 201 raises 集弾 and 散弾 by two only in weather 1 when not suppressed, by one otherwise, with one
// arrow per stat that rises; with both at +6 its check returns 0. 200 sets thunder_charge even
// when 散防 cannot rise.
TEST_F(StageEffectRules, SingleChangesOfTheUser) {
    const struct {
        const char* name;
        std::uint16_t id;
        Stages before;
        int weather;
        bool suppressed;
        int check;
        Stages after;
        Texts messages;
        int arrows;
    } cases[] = {
        {"200 at the top still charges", 200, {{4, 6}}, 0, false, 1, {{4, 6}},
         {NoHigher("散防"), "ドールは 雷の力を蓄えた！"}, 0},
        {"200 raises and charges", 200, {}, 0, false, 1, {{4, 1}}, {Rose("散防"), "ドールは 雷の力を蓄えた！"}, 1},
        {"201 in calm weather", 201, {}, 1, false, 1, {{1, 2}, {3, 2}}, {Rose("集弾", 2), Rose("散弾", 2)}, 2},
        {"201 in suppressed calm", 201, {}, 1, true, 1, {{1, 1}, {3, 1}}, {Rose("集弾"), Rose("散弾")}, 2},
        {"201 other weather", 201, {}, 2, false, 1, {{1, 1}, {3, 1}}, {Rose("集弾"), Rose("散弾")}, 2},
        {"201 集弾 at the top", 201, {{1, 6}}, 0, false, 1, {{1, 6}, {3, 1}}, {NoHigher("集弾"), Rose("散弾")}, 1},
        // Once the first arrow has played the second limit is not told.
        {"201 散弾 at the top", 201, {{3, 6}}, 0, false, 1, {{1, 1}, {3, 6}}, {Rose("集弾")}, 1},
        {"201 both at the top", 201, {{1, 6}, {3, 6}}, 0, false, 0, {{1, 6}, {3, 6}},
         {NoHigher("集弾"), NoHigher("散弾")}, 0},
        {"226 at -6 shows nothing", 226, {{5, -6}}, 0, false, 1, {{5, -6}}, {}, 0},
        {"226 lowers 俊敏", 226, {}, 0, false, 1, {{5, -1}}, {Fell("俊敏")}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Given(Player(WithStages(c.before)), Opponent(Doll()));
        SetWeather(c.weather, c.suppressed);
        const RuleRun run = RunCounting(c.id, kPlayer, 0);
        EXPECT_EQ(run.check, c.check);
        EXPECT_EQ(NonZeroStages(kPlayer), c.after);
        EXPECT_EQ(run.messages, c.messages);
        // Only the user's arrows are asserted here.
        EXPECT_EQ(arrows[kPlayer], c.arrows);
        // thunder_charge must be 1 after both 200 rows, the one at +6 included, and 0 after every
        // other row.
        EXPECT_EQ(+DollOf(kPlayer).thunder_charge, c.id == 200 ? 1 : 0);
    }
    {
        // 226's check needs the target in play; with it gone the user's 俊敏 stays untouched.
        SCOPED_TRACE("226 after a failed check");
        Given(Player(Doll()), Opponent(Doll()));
        DollOf(kOpponent).in_play = 0;
        EXPECT_EQ(RunCounting(226, kPlayer, 0).messages, Texts{kSkillFailed});
        EXPECT_EQ(NonZeroStages(kPlayer), Stages{});
    }
}

TEST_F(StageEffectRules, StageBytesOutsideTheirRangeAreLimitedOnWrite) {
    // A record read raw from a replay may hold any byte: inverting -7 gives +6, copying -9 gives -6.
    Given(Player(Doll()), Opponent(Doll()));
    DollOf(kOpponent).stat_stages[0] = -7;
    RunCounting(218, kPlayer, 0);
    EXPECT_EQ(+DollOf(kOpponent).stat_stages[0], 6);
    // A fresh pair of dolls, so the copy does not start from the first run's result.
    Given(Player(Doll()), Opponent(Doll()));
    DollOf(kOpponent).stat_stages[2] = -9;
    // A byte far out of range on a second field: the copied value is still limited to 6.
    DollOf(kOpponent).evasion_stage = 100;
    RunCounting(212, kPlayer, 0);
    EXPECT_EQ(+DollOf(kPlayer).stat_stages[2], -6);
    EXPECT_EQ(+DollOf(kPlayer).evasion_stage, 6);
}

TEST_F(StageEffectRules, MessagesWithStageChangeAreTypedWhole) {
    // "能" ends in the byte of a backslash: the typed lines must keep it as a character.
    const struct {
        std::uint16_t id;
        std::vector<std::string> lines;
    } cases[] = {
        {212, {"ドールは 相手の ドールの", "能力変化を コピーした！"}},
        {218, {"ドールは 相手の ドールの", "能力変化を 反転させた！"}},
        {131, {"相手の ドールの 能力変化が", "元に戻った！"}},
        {196, {"全ての 能力変化が元に戻った！", ""}},
        {192, {"ドールは 集弾と散弾の 能力変化を", "自分と相手で 入れ替えた！"}},
    };
    // created is set for this test only and cleared at its end, around the loop that reads
    // message_window.lines.
    message_window.created = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        Given(Player(Doll().Stage(1, 1)), Opponent(Doll().Stage(1, 2)));
        ClearMessage(0);
        // ASSERT stops the case when the check fails, so the execute below never runs after a
        // failed check.
        ASSERT_EQ(RunSkillRuleCheck(c.id, kPlayer), 1);
        StartSkillRuleExecute();
        // A set of line pairs: the window is read on every step, so repeated frames collapse and
        // only the presence of the wanted pair is checked.
        std::set<std::vector<std::string>> shown;
        RunSteps([&] {
            const int running = RunSkillRuleExecute(c.id, kPlayer, 0);
            // The second line starts kMessageLineBytes into the buffer; each std::string stops at
            // the first NUL, so 196's single-line message gives an empty second line.
            shown.insert({std::string(message_window.lines), std::string(message_window.lines + kMessageLineBytes)});
            return running;
        });
        EXPECT_EQ(shown.count(c.lines), 1u);
    }
    message_window.created = 0;
}

// Every row of the table, the user on each side in turn, from the same two dolls: the stages and
// calculated stats (集弾, 集防, 散弾, 散防) each leaves on both and what it shows; the rows whose check
// needs the target fail with the failure message while it is out of play.
TEST_F(StageEffectRules, EveryRowOfTheTable) {
    // Both dolls carry a type 9 stage (user 1, target 2) that every row keeps.
    const Stages kUser = {{1, 2}, {2, -1}, {3, 1}, {7, 3}, {9, 1}};
    const Stages kTarget = {{1, -3}, {3, 4}, {4, 2}, {8, -2}, {9, 2}};
    using Stats = std::vector<int>;
    // Stats 1-4 of each doll; 193 expects (101 + 50) / 2 = 75 and (80 + 31) / 2 = 55, 195 expects
    // (60 + 90) / 2 = 75 and (40 + 71) / 2 = 55.
    const Stats kUserStats = {101, 60, 80, 40}, kTargetStats = {50, 90, 31, 71};
    // How each expected line is prefixed: the user's name, the target's, the user's name with "は "
    // and the target's, or nothing.
    enum Who { kUserName, kTargetName, kBoth, kNoName };
    const struct {
        std::uint16_t id;
        Stages user_after, target_after;
        Stats user_stats, target_stats;
        std::vector<std::pair<Who, const char*>> said;  // a stage message is written whole
        // Rows marked needs_target also run a second pass with the target out of play, expecting
        // the check to fail.
        bool needs_target;
    } rows[] = {
        {131, kUser, {{9, 2}}, kUserStats, kTargetStats, {{kTargetName, "の 能力変化が\\n元に戻った！"}}, true},
        {192, {{1, -3}, {2, -1}, {3, 4}, {7, 3}, {9, 1}}, {{1, 2}, {3, 1}, {4, 2}, {8, -2}, {9, 2}}, kUserStats,
         kTargetStats, {{kUserName, "は 集弾と散弾の 能力変化を\\n自分と相手で 入れ替えた！"}}, true},
        {193, kUser, kTarget, {75, 60, 55, 40}, {75, 90, 55, 71}, {{kUserName, "は 自分と相手の 集弾と散弾を\\n 平均した！"}},
         true},
        {194, {{1, 2}, {3, 1}, {4, 2}, {7, 3}, {9, 1}}, {{1, -3}, {2, -1}, {3, 4}, {8, -2}, {9, 2}}, kUserStats,
         kTargetStats, {{kUserName, "は 集防と散防の 能力変化を\\n自分と相手で 入れ替えた！"}}, true},
        {195, kUser, kTarget, {101, 75, 80, 55}, {50, 75, 31, 55}, {{kUserName, "は 自分と相手の 集防と散防を\\n 平均した！"}},
         true},
        {196, {{9, 1}}, {{9, 2}}, kUserStats, kTargetStats, {{kNoName, "全ての 能力変化が元に戻った！"}}, false},
        {200, With(kUser, 4, 1), kTarget, kUserStats, kTargetStats,
         {{kUserName, "の 散防が\\n上がった！"}, {kUserName, "は 雷の力を蓄えた！"}}, false},
        {201, With(With(kUser, 1, 3), 3, 2), kTarget, kUserStats, kTargetStats,
         {{kUserName, "の 集弾が\\n上がった！"}, {kUserName, "の 散弾が\\n上がった！"}}, false},
        {202, kUser, kTarget, {60, 101, 80, 40}, kTargetStats, {{kUserName, "は 集弾と集防を 入れ替えた！"}}, false},
        {212, {{1, -3}, {3, 4}, {4, 2}, {8, -2}, {9, 1}}, kTarget, kUserStats, kTargetStats,
         {{kBoth, "の\\n能力変化を コピーした！"}}, true},
        {218, kUser, {{1, 3}, {3, -4}, {4, -2}, {8, 2}, {9, 2}}, kUserStats, kTargetStats,
         {{kBoth, "の\\n能力変化を 反転させた！"}}, true},
        {226, With(kUser, 5, -1), kTarget, kUserStats, kTargetStats, {{kUserName, "の 俊敏が\\n下がった！"}}, true},
    };
    // The user side flips before each row, so the first row's user is side 1 and the sides
    // alternate.
    int user = 0;
    for (const auto& row : rows) {
        user = 1 - user;
        const int target = 1 - user;
        for (const bool works : {true, false}) {
            if (!works && !row.needs_target) continue;
            SCOPED_TRACE(std::to_string(row.id) + (works ? " works" : " fails"));
            DollSpec u = WithStages(kUser), t = WithStages(kTarget);
            for (int k = 0; k < 4; ++k) {
                u.Stat(k + 1, kUserStats[k]);
                t.Stat(k + 1, kTargetStats[k]);
            }
            // u always goes to the user's side, so the expectations read the same from either
            // side.
            if (user == kPlayer) Given(Player(u), Opponent(t));
            else Given(Player(t), Opponent(u));
            if (!works) DollOf(target).in_play = 0;
            const RuleRun run = RunCounting(row.id, user, 0);
            EXPECT_EQ(run.check, works ? 1 : 0);
            // A failed check leaves stages and stats as loaded.
            EXPECT_EQ(NonZeroStages(user), works ? row.user_after : kUser);
            EXPECT_EQ(NonZeroStages(target), works ? row.target_after : kTarget);
            Stats user_stats, target_stats;
            for (int k = 1; k <= 4; ++k) {
                user_stats.push_back(DollOf(user).stats[k]);
                target_stats.push_back(DollOf(target).stats[k]);
            }
            EXPECT_EQ(user_stats, works ? row.user_stats : kUserStats);
            EXPECT_EQ(target_stats, works ? row.target_stats : kTargetStats);
            Texts said;
            if (!works) said.push_back(kSkillFailed);
            // decltype(row.said){} is an empty vector of the same type, so the failing pass adds
            // nothing after the failure line.
            for (const auto& [who, text] : works ? row.said : decltype(row.said){}) {
                // For 212 the kBoth prefix gives the user's name, "は ", the target's name, then
                // the row's "の\\n能力変化を コピーした！".
                const std::string name = who == kUserName   ? Named(user)
                                         : who == kTargetName ? Named(target)
                                         : who == kBoth       ? Named(user) + "は " + Named(target)
                                                              : "";
                said.push_back(name + text);
            }
            EXPECT_EQ(run.messages, said);
            EXPECT_EQ(run.draws, 0);
        }
    }
}
