// Skill locks and borrowed skills: which targets each check refuses, what the counters hold afterwards
// and the messages with the skills' names, including last used slots from a bad record. v1, v2 ... are
// the pinned pool values in draw order.
#include "skill_rules/skill_lock_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/text_tables.h"
#include "kit/test.h"
#include "rule_driver.h"

namespace {

const std::string kFoe = "相手の ドール";
const std::string kFailed = "しかし スキルは 失敗した。";

class SkillLock : public SkillRuleTest {
  protected:
    static std::string SkillName(std::uint16_t skill) { return GetTableString(skill, GetSkillNames().name); }
    // The target knows skills 40-43 (41 of rule 173) and last used `slot`.
    void GivenTargetUsed(std::int32_t slot) {
        Skill(40);
        Skill(41).Effect(173);
        Skill(42);
        Skill(43);
        Given(Player(Doll()), Opponent(Doll().Skills({40, 41, 42, 43})));
        DollOf(kOpponent).last_used_slot = slot;
    }
};

TEST_F(SkillLock, LockingTheLastSkill) {
    const struct {
        const char* name;
        std::int32_t slot, lock;
        std::int32_t curse;  // curses slot 2 when above 0
    } refused[] = {{"no skill since it entered", -1, 0, 0},
                   {"its skill is of rule 173", 1, 0, 0},
                   {"the slot is cursed", 2, 0, 2},
                   {"already locked", 2, 1, 0}};
    for (const auto& c : refused) {
        GivenTargetUsed(c.slot);
        DollOf(kOpponent).lock_turns = c.lock;
        DollOf(kOpponent).curse_turns = c.curse;
        DollOf(kOpponent).cursed_slots[0] = 2;
        DollOf(kOpponent).cursed_slots[1] = -1;
        const RuleRun run = RunRule(173, kPlayer, 0);
        EXPECT_EQ(run.check, 0) << c.name;
        EXPECT_EQ(run.messages, std::vector<std::string>{kFailed}) << c.name;
        EXPECT_EQ(+DollOf(kOpponent).lock_turns, c.lock) << c.name;
    }
    GivenTargetUsed(2);
    // Barred only by the claim: the lock still takes it.
    DollOf(kOpponent).no_repeat = 1;
    DollOf(kOpponent).no_repeat_slot = 2;
    const RuleRun run = RunRule(173, kPlayer, 0);
    EXPECT_EQ(run.check, 1);
    EXPECT_EQ(+DollOf(kOpponent).lock_turns, 3);
    EXPECT_EQ(+DollOf(kOpponent).locked_slot, 2);
    EXPECT_EQ(run.messages, std::vector<std::string>{kFoe + "は 調子に乗って\\n" + SkillName(42) +
                                                     "しか 出せなくなった！"});
    EXPECT_EQ(run.draws, 0);
}

TEST_F(SkillLock, ALastSlotOutsideTheSkillsIsNoSlot) {
    for (std::int32_t slot : {4, 255, -2}) {
        for (std::uint16_t rule : {173, 207, 213}) {
            GivenTargetUsed(slot);
            ClearLog();
            const RuleRun run = RunRule(rule, kPlayer, 0);
            EXPECT_EQ(run.check, 0) << rule << " slot " << slot;
            EXPECT_GE(CountLogLines("範囲外"), 1) << rule << " slot " << slot;
            EXPECT_EQ(+DollOf(kOpponent).curse_turns, 0);
        }
        // An execute run without its check refuses the slot too.
        GivenTargetUsed(slot);
        const RuleRun run = RunExecuteOnly(213, kPlayer, 0, 1);
        EXPECT_EQ(run.messages, std::vector<std::string>{kFailed}) << slot;
    }
    GivenTargetUsed(-1);
    ClearLog();
    RunRule(207, kPlayer, 0);
    EXPECT_EQ(CountLogLines("範囲外"), 0) << "-1 is the ordinary no slot";
}

TEST_F(SkillLock, HighTensionAndClaim) {
    for (std::int32_t tension : {2, 0}) {
        Given(Player(Doll()), Opponent(Doll()));
        DollOf(kOpponent).tension_turns = tension;
        const RuleRun run = RunRule(174, kPlayer, 0);
        EXPECT_EQ(run.check, tension == 0 ? 1 : 0);
        EXPECT_EQ(+DollOf(kOpponent).tension_turns, tension == 0 ? 3 : 2);
        EXPECT_EQ(run.messages,
                  std::vector<std::string>{
                      tension == 0 ? kFoe + "は ハイテンションになって\\n攻撃スキルしか 出せなくなった！"
                                   : kFailed});
    }
    Given(Player(Doll()), Opponent(Doll()));
    const RuleRun run = RunRule(219, kPlayer, 0);
    EXPECT_EQ(+DollOf(kOpponent).no_repeat, 1);
    EXPECT_EQ(run.messages, std::vector<std::string>{"ドールは " + kFoe + "に\\nクレームをつけた！"});
    EXPECT_EQ(RunRule(219, kPlayer, 0).check, 0);
}

TEST_F(SkillLock, CursingTheLastSlot) {
    GivenTargetUsed(1);
    const RuleRun run = RunRule(207, kPlayer, 0);
    EXPECT_EQ(+DollOf(kOpponent).curse_turns, 4);
    EXPECT_EQ(+DollOf(kOpponent).cursed_slots[0], 1);
    EXPECT_EQ(run.messages,
              std::vector<std::string>{kFoe + "の " + SkillName(41) + "は\\n呪われてしまった！"});
    DollOf(kOpponent).curse_turns = 1;
    EXPECT_EQ(RunRule(207, kPlayer, 0).check, 0);
    EXPECT_EQ(RunRule(225, kPlayer, 0).check, 0);
}

TEST_F(SkillLock, CursingTwoRandomSlots) {
    {
        SCOPED_TRACE("the count stops at the empty slot 1");
        Given(Player(Doll()), Opponent(Doll().Skills({40, 0, 42, 0})));
        EXPECT_EQ(RunRule(225, kPlayer, 0).check, 0);
    }
    {
        SCOPED_TRACE("A: 2, 3 empty, then 0; B: 0 taken, then 1");
        Given(Player(Doll()), Opponent(Doll().Skills({40, 41, 0, 0})));
        PinValues({2, 3, 0, 0, 1});
        const RuleRun run = RunRule(225, kPlayer, 0);
        EXPECT_EQ(run.draws, 5);
        EXPECT_EQ(+DollOf(kOpponent).curse_turns, 4);
        EXPECT_EQ(+DollOf(kOpponent).cursed_slots[0], 0);
        EXPECT_EQ(+DollOf(kOpponent).cursed_slots[1], 1);
        EXPECT_EQ(run.messages, std::vector<std::string>{kFoe + "の " + SkillName(40) + "と " +
                                                         SkillName(41) + "は\\n呪われてしまった！"});
    }
    {
        SCOPED_TRACE("every value names an empty slot: no partial curse");
        Given(Player(Doll()), Opponent(Doll().Skills({40, 41, 0, 0})));
        DollOf(kOpponent).curse_turns = -1;
        DollOf(kOpponent).cursed_slots[0] = 3;
        DollOf(kOpponent).cursed_slots[1] = -1;
        PinValues(std::vector<std::uint32_t>(127, 6));
        KitTestQueueRandom(std::vector<int>(128 * 9, 2));  // the refills
        const RuleRun run = RunRule(225, kPlayer, 0);
        EXPECT_EQ(run.check, 1);
        EXPECT_EQ(run.draws, 1024);
        EXPECT_EQ(run.messages, std::vector<std::string>{kFailed});
        EXPECT_EQ(+DollOf(kOpponent).curse_turns, -1);
        EXPECT_EQ(+DollOf(kOpponent).cursed_slots[0], 3);
        EXPECT_EQ(+DollOf(kOpponent).cursed_slots[1], -1);
    }
}

TEST_F(SkillLock, CuttingTheLastSkillsSp) {
    const struct { int sp, check, after; } cases[] = {{3, 1, 0}, {10, 1, 6}, {0, 0, 0}};
    for (const auto& c : cases) {
        Skill(40).Sp(20);
        Given(Player(Doll()), Opponent(Doll().Skills({40, 0, 0, 0})));
        DollOf(kOpponent).last_used_slot = 0;
        DollOf(kOpponent).sp[0] = static_cast<std::int8_t>(c.sp);
        PartyOf(kOpponent).sp[0] = static_cast<std::uint8_t>(c.sp);
        const RuleRun run = RunRule(213, kPlayer, 0);
        EXPECT_EQ(run.check, c.check) << c.sp;
        EXPECT_EQ(+DollOf(kOpponent).sp[0], c.after) << c.sp;
        EXPECT_EQ(+PartyOf(kOpponent).sp[0], c.after) << c.sp;
    }
    for (int user : {kPlayer, kOpponent}) {
        Skill(40).Sp(20);
        Given(Player(Doll().Skills({40, 0, 0, 0})), Opponent(Doll().Skills({40, 0, 0, 0})));
        DollOf(user ^ 1).last_used_slot = 0;
        const RuleRun run = RunRule(213, user, 0);
        EXPECT_EQ(run.messages,
                  std::vector<std::string>{(user == kPlayer ? "相手" : "ドール") + std::string("の ") +
                                           SkillName(40) + "の\\nＳＰが 削られた！"})
            << user;
    }
}

TEST_F(SkillLock, BorrowedSkills) {
    {
        SCOPED_TRACE("151 while stopped with a usable skill");
        Given(Player(Doll().Ailments(0, 9)), Opponent(Doll()));
        const RuleRun run = RunRule(151, kPlayer, 0);
        EXPECT_EQ(run.check, 1);
        EXPECT_EQ(+DollOf(kPlayer).random_follow_up, 2);
        EXPECT_TRUE(run.messages.empty());
        Given(Player(Doll()), Opponent(Doll()));
        EXPECT_EQ(RunRule(151, kPlayer, 0).check, 0);
        EXPECT_EQ(+DollOf(kPlayer).random_follow_up, 0);
    }
    {
        SCOPED_TRACE("185 and the last field skill");
        const struct {
            const char* name;
            std::uint16_t rule;
            bool first;
            int check;
        } cases[] = {{"first skill of the battle", 0, true, 0},
                     {"rule 167", 167, false, 0},
                     {"rule 57", 57, false, 0},
                     {"rule 185", 185, false, 0},
                     {"rule 0", 0, false, 1}};
        for (const auto& c : cases) {
            Skill(60).Effect(c.rule);
            Given(Player(Doll()), Opponent(Doll()));
            GetFieldState()->last_field_skill = c.first ? 0 : 60;
            const RuleRun run = RunRule(185, kPlayer, 0);
            EXPECT_EQ(run.check, c.check) << c.name;
            EXPECT_EQ(+DollOf(kPlayer).copy_field_skill, c.check) << c.name;
            EXPECT_EQ(run.messages.empty(), c.check == 1) << c.name;
        }
    }
    {
        SCOPED_TRACE("208 follows the target's skill");
        const struct {
            const char* name;
            std::int32_t acts_second;
            std::uint8_t category;
            std::uint16_t rule, current;
            int check;
        } cases[] = {{"user acts second", 1, 0, 0, 61, 0},
                     {"a status skill", 0, 2, 0, 61, 0},
                     {"rule 208", 0, 0, 208, 61, 0},
                     {"no current skill", 0, 0, 0, 0, 0},
                     {"plain", 0, 0, 0, 61, 1}};
        for (const auto& c : cases) {
            Skill(61).Category(c.category).Effect(c.rule);
            Given(Player(Doll()), Opponent(Doll()));
            DollOf(kPlayer).acts_second = c.acts_second;
            Use(kOpponent, c.current);
            const RuleRun run = RunRule(208, kPlayer, 0);
            EXPECT_EQ(run.check, c.check) << c.name;
            EXPECT_EQ(+DollOf(kPlayer).follow_counter, c.check ? 2 : 0) << c.name;
        }
    }
}

}  // namespace
