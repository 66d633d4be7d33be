// Ailments after a hit: the roll, the recoil and the random ailment, drawn in their order whatever
// follows. v1, v2 ... are the pinned pool values in draw order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rule_driver.h"
#include "skill_rules/skill_rule_tables.h"

using AilmentAfterHit = SkillRuleTest;

namespace {
const std::string kFoe = "相手の ドール";
const std::string kRecoil = "ドールは スキルの\\n反動を受けた！";
const std::string kFailed = "しかし スキルは 失敗した。";
}  // namespace

// With the chance 30 the pinned roll 29 falls below it, so the ailment lands. The recoil is a
// third of the 90 dealt, 30 HP. Its message comes before the ailment message. Slot 1 of the
// opponent ends at 6.
TEST_F(AilmentAfterHit, RecoilThenParalysisWithTheChance) {
    Given(Player(Doll()), Opponent(Doll()));
    DollOf(kPlayer).damage_dealt = 90;
    const int hp = Hp(kPlayer);
    // Two values are pinned because rule 98 takes two draws here, the roll and one more, whether
    // or not the roll hits.
    PinValues({29, 0});
    const RuleRun run = RunRule(98, kPlayer, 30);
    EXPECT_EQ(run.check, 1);
    EXPECT_EQ(run.draws, 2);
    EXPECT_EQ(hp - Hp(kPlayer), 30);
    // The recoil text holds a literal backslash followed by n, since the source writes it as an
    // escaped backslash, and the messages are compared with it as is.
    EXPECT_EQ(run.messages, (std::vector<std::string>{kRecoil, kFoe + "は 麻痺状態になった！"}));
    EXPECT_EQ(PartyOf(kOpponent).status1, 6);
}

// The roll 30 is not below the chance 30, so no ailment lands. The recoil still costs 30 HP and
// both draws are still taken.
TEST_F(AilmentAfterHit, AMissedRollLeavesOnlyTheRecoil) {
    Given(Player(Doll()), Opponent(Doll()));
    DollOf(kPlayer).damage_dealt = 90;
    const int hp = Hp(kPlayer);
    PinValues({30, 0});
    const RuleRun run = RunRule(98, kPlayer, 30);
    EXPECT_EQ(run.draws, 2);
    EXPECT_EQ(hp - Hp(kPlayer), 30);
    EXPECT_EQ(run.messages, std::vector<std::string>{kRecoil});
    EXPECT_EQ(PartyOf(kOpponent).status1, 0);
}

// Once the check fails, only the roll is drawn: one draw, no HP lost and the failure message
// alone.
TEST_F(AilmentAfterHit, AFailedCheckStillRollsButTakesNoRecoil) {
    Given(Player(Doll()), Opponent(Doll()));
    DollOf(kPlayer).damage_dealt = 90;
    // Setting `out` on the opponent is what makes the check return 0 in this case.
    DollOf(kOpponent).out = 1;
    const int hp = Hp(kPlayer);
    PinValues({0, 0});
    const RuleRun run = RunRule(98, kPlayer, 30);
    EXPECT_EQ(run.check, 0);
    EXPECT_EQ(run.draws, 1);
    EXPECT_EQ(Hp(kPlayer), hp);
    EXPECT_EQ(run.messages, std::vector<std::string>{kFailed});
}

// Abilities 236 and 297 on the user remove the recoil and its message. The two draws and the
// ailment are kept, because the chance 100 lets the roll 0 hit.
TEST_F(AilmentAfterHit, RecoilGuardingAbilitiesTakeNone) {
    for (std::uint16_t ability : {236, 297}) {
        Given(Player(Doll().Ability(ability)), Opponent(Doll()));
        DollOf(kPlayer).damage_dealt = 90;
        const int hp = Hp(kPlayer);
        PinValues({0, 0});
        const RuleRun run = RunRule(98, kPlayer, 100);
        EXPECT_EQ(run.draws, 2) << ability;
        EXPECT_EQ(Hp(kPlayer), hp) << ability;
        EXPECT_EQ(run.messages, std::vector<std::string>{kFoe + "は 麻痺状態になった！"}) << ability;
    }
}

// A third of 0 or of 2 rounds down to 0, yet rule 99 still takes 1 HP. The ailment 2 is set on the
// target either way.
TEST_F(AilmentAfterHit, RecoilIsAtLeastOneHp) {
    for (int dealt : {0, 2}) {
        Given(Player(Doll()), Opponent(Doll()));
        DollOf(kPlayer).damage_dealt = static_cast<std::int16_t>(dealt);
        const int hp = Hp(kPlayer);
        PinValues({0, 0});
        const RuleRun run = RunRule(99, kPlayer, 100);
        EXPECT_EQ(hp - Hp(kPlayer), 1) << dealt;
        EXPECT_EQ(run.draws, 2) << dealt;
        EXPECT_EQ(PartyOf(kOpponent).status1, 2) << dealt;
    }
}

// Rule 1 with the pool 0, 0 against single gates. Rows stopped by an ability, `rainbow_turns` or
// the barrier option take one draw. A missed chance still takes two. A target already at 1 is
// raised to 7.
TEST_F(AilmentAfterHit, PoisonGates) {
    const struct {
        const char* name;
        std::uint16_t user_ability, target_ability;
        std::int8_t rainbow;
        bool barrier;
        std::uint8_t target_status;
        int arg;
        int draws;
        std::uint8_t status1;  // the target's slot 1 afterwards
    } cases[] = {
        {"305 ignores it", 0, 305, 0, false, 0, 100, 1, 0},
        {"293 passes 305", 293, 305, 0, false, 0, 100, 2, 1},
        {"rainbow", 0, 0, 1, false, 0, 100, 1, 0},
        {"barrier option passed by 287", 287, 0, 0, true, 0, 100, 2, 1},
        {"barrier option", 0, 0, 0, true, 0, 100, 1, 0},
        {"already poisoned: bad poison", 0, 0, 0, false, 1, 100, 2, 7},
        {"chance 0", 0, 0, 0, false, 0, 0, 2, 0},
    };
    for (const auto& c : cases) {
        Given(Player(Doll().Ability(c.user_ability)),
              Opponent(Doll().Ability(c.target_ability).Ailments(c.target_status)));
        // Any nonzero `rainbow_turns` on the target stops the ailment after the roll alone.
        DollOf(kOpponent).rainbow_turns = c.rainbow;
        DollOf(kOpponent).barrier_option = c.barrier ? 1 : 0;
        PinValues({0, 0});
        const RuleRun run = RunRule(1, kPlayer, c.arg);
        EXPECT_EQ(run.draws, c.draws) << c.name;
        EXPECT_EQ(PartyOf(kOpponent).status1, c.status1) << c.name;
        EXPECT_EQ(PartyOf(kOpponent).status2, 0) << c.name;
        // Messages are checked only when slot 1 is unchanged. The already-poisoned row goes from 1
        // to 7, so its message is not checked.
        if (c.status1 == c.target_status) {
            EXPECT_TRUE(run.messages.empty()) << c.name;
        }
    }
}

// Rule 96 chooses the ailment by the second draw. The values 300, 301 and 302 give 6, 3 and 4, in
// step with v2 mod 3 being 0, 1 and 2. EveryRowOfTheTable's v2 of 1 also gives 3.
TEST_F(AilmentAfterHit, RandomAilmentByTheSecondDraw) {
    const struct {
        std::uint32_t v2;
        std::uint8_t ailment;
    } cases[] = {{300, 6}, {301, 3}, {302, 4}};
    for (const auto& c : cases) {
        Given(Player(Doll()), Opponent(Doll()));
        PinValues({0, c.v2});
        const RuleRun run = RunRule(96, kPlayer, 100);
        EXPECT_EQ(run.draws, 2) << c.v2;
        EXPECT_EQ(PartyOf(kOpponent).status1, c.ailment) << c.v2;
    }
}

// The third draw sets the turn counter to v3 mod 3 + 2. So 9 gives 2, 10 gives 3 and 11 gives 4,
// while slot 1 holds 9 each time.
TEST_F(AilmentAfterHit, StopCounterIsDrawnByTheAilmentRule) {
    for (std::uint32_t v3 : {9u, 10u, 11u}) {
        Given(Player(Doll()), Opponent(Doll()));
        PinValues({0, 0, v3});
        const RuleRun run = RunRule(6, kPlayer, 100);
        EXPECT_EQ(run.draws, 3) << v3;
        EXPECT_EQ(PartyOf(kOpponent).status1, 9) << v3;
        EXPECT_EQ(PartyOf(kOpponent).status_counter, v3 % 3 + 2) << v3;
    }
}

// Every row of the table, from each side in turn, with the skill's chance 50: a roll of 49 gives the
// row's ailment (the random one of 96 by its second draw, 1: 暗闇), a roll of 50 gives none; the recoil
// rows cost a third of the 90 dealt either way.
TEST_F(AilmentAfterHit, EveryRowOfTheTable) {
    // `ailment` indexes kNames, and `recoil` adds the recoil message and the 30 HP loss.
    const struct {
        std::uint16_t id;
        std::uint8_t ailment;
        bool recoil;
    } rows[] = {
        {1, 1, false},  {2, 2, false},  {3, 3, false},  {4, 4, false},  {5, 6, false},
        {6, 9, false},  {17, 11, false}, {93, 1, false}, {94, 5, false}, {95, 7, false},
        {96, 3, false}, {98, 6, true},  {99, 2, true},  {100, 2, false},
    };
    // kNames is indexed by ailment number. Entries 0 and 10 are empty, and no row uses them.
    const char* const kNames[] = {"", "毒", "火傷", "暗闇", "恐怖", "衰弱", "麻痺", "猛毒", "大火傷", "停止", "", "混乱"};
    int user = 0;
    for (const auto& row : rows) {
        // `user` alternates 1, 0, 1 …, so consecutive rows run from opposite sides.
        user = 1 - user;
        const int target = 1 - user;
        for (const std::uint32_t roll : {49u, 50u}) {
            SCOPED_TRACE(std::to_string(row.id) + " roll " + std::to_string(roll));
            Given(Player(Doll()), Opponent(Doll()));
            DollOf(user).damage_dealt = 90;
            const int hp = Hp(user);
            // The roll, the random ailment, then the stop or confusion turns (0: 2 turns).
            PinValues({roll, 1, 0});
            const RuleRun run = RunRule(row.id, user, 50);
            EXPECT_EQ(run.check, 1);
            // The ailment lands only when the roll is below the chance 50: 49 lands, 50 does not.
            const bool takes = roll < 50;
            std::vector<std::string> messages;
            if (row.recoil) messages.push_back(Named(user) + "は スキルの\\n反動を受けた！");
            if (takes) messages.push_back(Named(target) + "は " + kNames[row.ailment] + "状態になった！");
            EXPECT_EQ(run.messages, messages);
            EXPECT_EQ(hp - Hp(user), row.recoil ? 30 : 0);
            // Only stop (9) and confusion (11) take a third draw, and only when they land.
            EXPECT_EQ(run.draws, 2 + (takes && (row.ailment == 9 || row.ailment == 11) ? 1 : 0));
            const PartyDoll& foe = PartyOf(target);
            // Confusion goes to `confusion_turns` rather than slot 1. Unary plus prints the narrow
            // fields as numbers.
            EXPECT_EQ(+foe.status1, takes && row.ailment != 11 ? row.ailment : 0);
            EXPECT_EQ(+foe.status2, 0);
            // The counter comes from the third pinned value: 0 mod 3 + 2 = 2.
            EXPECT_EQ(+foe.status_counter, takes && row.ailment == 9 ? 2 : 0);
            EXPECT_EQ(+DollOf(target).confusion_turns, takes && row.ailment == 11 ? 2 : 0);
            EXPECT_EQ(+PartyOf(user).status1, 0);
        }
    }
}
