// The shared skill rule helpers, called directly: the stat check, the chance stat lowering, the
// barrier option and the names and messages every rule formats.
#include "skill_rules/skill_rule_helpers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <utility>
#include <string>
#include <vector>

#include "battle/battle_message.h"
#include "rule_driver.h"
#include "skill_rules/skill_rule_tables.h"

using SkillRuleHelpers = SkillRuleTest;

TEST_F(SkillRuleHelpers, StatCheckStopsAtTheFirstFailingTest) {
    const struct {
        const char* name;
        int delta;
        std::int8_t veil;
        bool barrier;
        std::uint16_t user_ability;
        int stage;  // 集防 of the target
        int works;
    } cases[] = {
        {"veil stops a lowering", -1, 1, false, 0, 0, 0},
        {"veil lets a raise pass", +1, 1, false, 0, 0, 1},
        {"barrier option", -1, 0, true, 0, 0, 0},
        {"barrier option passed by 287", -1, 0, true, 287, 0, 1},
        {"stage at its limit", -1, 0, false, 0, -6, 0},
        {"plain", -1, 0, false, 0, 0, 1},
    };
    for (const auto& c : cases) {
        Given(Player(Doll().Ability(c.user_ability)), Opponent(Doll().Stage(2, c.stage)));
        DollOf(kOpponent).veil_turns = c.veil;
        DollOf(kOpponent).barrier_option = c.barrier ? 1 : 0;
        skill_rule_state.frame = 9;
        skill_rule_state.worked = static_cast<std::uint8_t>(1 - c.works);
        EXPECT_EQ(SkillRuleCheckTargetStat(kPlayer, 2, c.delta), c.works) << c.name;
        EXPECT_EQ(skill_rule_state.worked, c.works) << c.name;
        EXPECT_EQ(skill_rule_state.frame, 0) << c.name;
    }
}

TEST_F(SkillRuleHelpers, ChanceLoweringDrawsInItsOrder) {
    const struct {
        const char* name;
        std::uint8_t stat;
        int chance;
        std::uint16_t user_ability, target_ability;
        std::int8_t veil;
        std::vector<std::uint32_t> pins;
        int draws;
        int lowered;  // the stat that falls by 1 (0: none)
    } cases[] = {
        {"chance 0 still rolls", 1, 0, 0, 0, 0, {0}, 1, 0},
        {"chance 100", 1, 100, 0, 0, 0, {99}, 1, 1},
        {"random stat (v2 mod 5) + 1", 0, 100, 0, 0, 0, {50, 13}, 2, 4},
        {"random stat 5", 0, 100, 0, 0, 0, {50, 104}, 2, 5},
        {"no stat draw after a missed roll", 0, 0, 0, 0, 0, {50, 13}, 1, 0},
        {"ability 305 ignores it", 1, 100, 0, 305, 0, {0}, 0, 0},
        {"293 passes 305", 1, 100, 293, 305, 0, {0}, 1, 1},
        {"veil", 1, 100, 0, 0, 1, {0}, 0, 0},
    };
    for (const auto& c : cases) {
        Given(Player(Doll().Ability(c.user_ability)), Opponent(Doll().Ability(c.target_ability)));
        DollOf(kOpponent).veil_turns = c.veil;
        PinValues(c.pins);
        skill_rule_state.worked = 1;
        StartSkillRuleExecute();
        const RuleRun run =
            RunSteps([&] { return SkillRuleMaybeChangeTargetStat(kPlayer, c.stat, -1, c.chance); });
        EXPECT_EQ(run.draws, c.draws) << c.name;
        for (std::uint8_t stat = 1; stat <= 5; ++stat)
            EXPECT_EQ(GetStatStage(stat, DollOf(kOpponent)), stat == c.lowered ? -1 : 0)
                << c.name << " stat " << +stat;
        EXPECT_EQ(skill_rule_state.helper_sub_state, 10) << c.name;
    }
}

TEST_F(SkillRuleHelpers, ChanceLoweringAtTheLimitShowsNothing) {
    Given(Player(Doll()), Opponent(Doll().Stage(1, -6)));
    PinRandom({0});
    skill_rule_state.worked = 1;
    StartSkillRuleExecute();
    const RuleRun run = RunSteps([] { return SkillRuleMaybeChangeTargetStat(kPlayer, 1, -1, 100); });
    EXPECT_EQ(run.draws, 1);
    EXPECT_TRUE(run.messages.empty());
    EXPECT_EQ(GetStatStage(1, DollOf(kOpponent)), -6);
}

TEST_F(SkillRuleHelpers, ChanceLoweringAfterAFailedCheckShowsTheFailure) {
    Given(Player(Doll()), Opponent(Doll()));
    skill_rule_state.worked = 0;
    StartSkillRuleExecute();
    const RuleRun run = RunSteps([] { return SkillRuleMaybeChangeTargetStat(kPlayer, 1, -1, 100); });
    EXPECT_EQ(run.draws, 0);
    EXPECT_EQ(run.messages, std::vector<std::string>{"しかし スキルは 失敗した。"});
}

TEST_F(SkillRuleHelpers, BarrierOptionCostsAQuarterOfTheMaximumHp) {
    // Maximum HP = (base x 2) x level / 100 + level + 10 (base 1: 1).
    const struct {
        int base, level, max_hp, hp, hp_after, option;
    } cases[] = {
        {1, 50, 1, 1, 0, 0}, {40, 1, 11, 11, 9, 2}, {40, 50, 100, 100, 75, 25}, {40, 50, 100, 10, 0, 25}};
    for (const auto& c : cases) {
        Given(Player(Doll().Base({c.base, 100, 100, 100, 100, 100}).Level(c.level).Hp(c.hp)),
              Opponent(Doll()));
        ASSERT_EQ(MaxHp(kPlayer), c.max_hp);
        MakeBarrierOption(DollOf(kPlayer));
        EXPECT_EQ(Hp(kPlayer), c.hp_after) << c.max_hp;
        EXPECT_EQ(+DollOf(kPlayer).barrier_option_hp, c.option) << c.max_hp;
        EXPECT_EQ(+DollOf(kPlayer).barrier_option, 1) << c.max_hp;
    }
}

TEST_F(SkillRuleHelpers, NamesAreCutOnACharacterBoundary) {
    Given(Player(Doll()), Opponent(Doll()));
    // Fifteen double-byte characters and one single-byte one: 31 bytes.
    std::string name;
    for (int k = 0; k < 15; ++k) name += "あ";
    name += "x";
    ASSERT_EQ(name.size(), 31u);
    std::memcpy(DollOf(kOpponent).name, name.c_str(), 32);
    char formatted[kBattleNameBytes];
    FormatBattleDollName(formatted, kOpponent);
    std::string expected = "相手の ";
    for (int k = 0; k < 12; ++k) expected += "あ";
    EXPECT_EQ(std::string(formatted), expected);
    EXPECT_LE(std::strlen(formatted), 31u);

    // A name field of 32 bytes with no terminator, as a replay can hold: the bytes after it are never read.
    std::memset(DollOf(kPlayer).name, 'A', sizeof(DollOf(kPlayer).name));
    FormatBattleDollName(formatted, kPlayer);
    EXPECT_EQ(std::string(formatted), std::string(31, 'A'));

    // The recoil message with the long name stays within its buffer and ends on a whole character.
    DollOf(kOpponent).damage_dealt = 3;
    skill_rule_state.worked = 1;
    StartSkillRuleExecute();
    const RuleRun run = RunSteps([] { return SkillRuleRecoilAndStatus(kOpponent, 1, 0, 1); });
    ASSERT_EQ(run.messages.size(), 1u);
    EXPECT_EQ(run.messages[0], expected + "は スキルの\\n反動を受けた！");
}

// Every id of the generic handlers' lists, the user on each side in turn: the ids checked by the target
// alone (through the plain check or its forward) work while the target is in play and fail without it,
// writing `worked` and zeroing `frame` either way; the ids executed by the plain execute add nothing to a
// working use and show the failure after a failed one.
TEST_F(SkillRuleHelpers, EveryIdOfTheGenericHandlers) {
    // Ranges of ids, both ends included.
    auto ids = [](std::initializer_list<std::pair<int, int>> ranges) {
        std::vector<std::uint16_t> out;
        for (const auto& [from, to] : ranges)
            for (int id = from; id <= to; ++id) out.push_back(static_cast<std::uint16_t>(id));
        return out;
    };
    std::vector<std::uint16_t> checked_by_target =
        ids({{0, 0}, {18, 19}, {29, 33}, {49, 53}, {56, 56}, {58, 58}, {60, 60}, {62, 63}, {65, 65}, {97, 97},
             {105, 105}, {110, 133}, {139, 139}, {141, 143}, {146, 146}, {148, 150}, {160, 165}, {170, 172},
             {212, 212}, {218, 218}, {224, 224}, {226, 226}});
    const std::vector<std::uint16_t> forwarded =
        ids({{1, 6}, {17, 17}, {34, 38}, {64, 64}, {77, 78}, {93, 96}, {98, 100}, {108, 108}});
    checked_by_target.insert(checked_by_target.end(), forwarded.begin(), forwarded.end());
    const std::vector<std::uint16_t> executed_plainly =
        ids({{0, 0}, {19, 19}, {88, 88}, {107, 107}, {109, 126}, {129, 130}, {132, 137}, {139, 140}, {144, 144},
             {148, 148}, {160, 161}, {170, 170}});

    int user = 0;
    for (const std::uint16_t id : checked_by_target) {
        user = 1 - user;
        for (const bool in_play : {true, false}) {
            SCOPED_TRACE(std::to_string(id) + (in_play ? " target in play" : " target out of play"));
            Given(Player(Doll()), Opponent(Doll()));
            DollOf(1 - user).in_play = in_play ? 1 : 0;
            skill_rule_state.frame = 9;
            skill_rule_state.worked = in_play ? 0 : 1;
            EXPECT_EQ(RunSkillRuleCheck(id, user), in_play ? 1 : 0);
            EXPECT_EQ(+skill_rule_state.worked, in_play ? 1 : 0);
            EXPECT_EQ(skill_rule_state.frame, 0);
        }
    }
    for (const std::uint16_t id : executed_plainly) {
        user = 1 - user;
        for (const int worked : {1, 0}) {
            SCOPED_TRACE(std::to_string(id) + (worked ? " worked" : " failed"));
            Given(Player(Doll()), Opponent(Doll()));
            const int hp[2] = {Hp(kPlayer), Hp(kOpponent)};
            const RuleRun run = RunExecuteOnly(id, user, 50, worked);
            EXPECT_EQ(run.messages, worked ? std::vector<std::string>{}
                                           : std::vector<std::string>{"しかし スキルは 失敗した。"});
            if (worked) {
                EXPECT_EQ(run.frames, 1);
            }
            EXPECT_EQ(run.draws, 0);
            EXPECT_EQ(Hp(kPlayer), hp[0]);
            EXPECT_EQ(Hp(kOpponent), hp[1]);
        }
    }
}
