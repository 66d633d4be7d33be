// Skill locks and borrowed skills: which targets each check refuses, what the counters hold afterwards
// and the messages with the skills' names, including last used slots from a bad record. v1, v2 ... are
// the pinned pool values in draw order.
#include "skill_rules/skill_lock_rules.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "data/text_tables.h"
#include "kit/test.h"
#include "rule_driver.h"

namespace {

// The opponent's name as Named(kOpponent) gives it with the default doll name.
const std::string kFoe = "相手の ドール";
// The one message every refusal below shows.
const std::string kFailed = "しかし スキルは 失敗した。";

// Fixture for the lock, curse, tension, claim and borrow rules; it builds the targets and reads
// skill names back from the name table.
class SkillLock : public SkillRuleTest {
  protected:
    static std::string SkillName(std::uint16_t skill) { return GetTableString(skill, GetSkillNames().name); }
    // The target knows skills 40-43 (41 of rule 173) and last used `slot`.
    void GivenTargetUsed(std::int32_t slot) {
        Skill(40);
        // Slot 1 holds a skill of rule 173, so a target whose last used slot is 1 is refused by
        // the lock.
        Skill(41).Effect(173);
        Skill(42);
        Skill(43);
        Given(Player(Doll()), Opponent(Doll().Skills({40, 41, 42, 43})));
        DollOf(kOpponent).last_used_slot = slot;
    }
};

// Four refused cases run first, then one that works despite the claim.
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
        // Slot 2 is named cursed in every case with the second entry unset, but only the case with
        // curse_turns 2 makes it count.
        DollOf(kOpponent).cursed_slots[0] = 2;
        DollOf(kOpponent).cursed_slots[1] = -1;
        const RuleRun run = RunRule(173, kPlayer, 0);
        EXPECT_EQ(run.check, 0) << c.name;
        EXPECT_EQ(run.messages, std::vector<std::string>{kFailed}) << c.name;
        // A refusal leaves lock_turns as the case set it, 0 or 1.
        EXPECT_EQ(+DollOf(kOpponent).lock_turns, c.lock) << c.name;
    }
    GivenTargetUsed(2);
    // Barred only by the claim: the lock still takes it.
    DollOf(kOpponent).no_repeat = 1;
    DollOf(kOpponent).no_repeat_slot = 2;
    const RuleRun run = RunRule(173, kPlayer, 0);
    EXPECT_EQ(run.check, 1);
    // A working lock leaves lock_turns 3 and locked_slot 2, the last used slot.
    EXPECT_EQ(+DollOf(kOpponent).lock_turns, 3);
    EXPECT_EQ(+DollOf(kOpponent).locked_slot, 2);
    // Slot 2 holds skill 42, so its name is the one shown.
    EXPECT_EQ(run.messages, std::vector<std::string>{kFoe + "は 調子に乗って\\n" + SkillName(42) +
                                                     "しか 出せなくなった！"});
    EXPECT_EQ(run.draws, 0);
}

TEST_F(SkillLock, ALastSlotOutsideTheSkillsIsNoSlot) {
    // 4, 255 and -2 all fall outside slots 0 to 3. Each of the three rules that read the last slot
    // refuses, logs at least one range line, and starts no curse.
    for (std::int32_t slot : {4, 255, -2}) {
        for (std::uint16_t rule : {173, 207, 213}) {
            GivenTargetUsed(slot);
            // Clearing earlier log lines makes the count cover only this run.
            ClearLog();
            const RuleRun run = RunRule(rule, kPlayer, 0);
            EXPECT_EQ(run.check, 0) << rule << " slot " << slot;
            EXPECT_GE(CountLogLines("範囲外"), 1) << rule << " slot " << slot;
            EXPECT_EQ(+DollOf(kOpponent).curse_turns, 0);
        }
        // An execute run without its check refuses the slot too.
        GivenTargetUsed(slot);
        // Passing worked = 1 takes the place of a passed check, yet the execute still refuses the
        // bad slot with the failure message.
        const RuleRun run = RunExecuteOnly(213, kPlayer, 0, 1);
        EXPECT_EQ(run.messages, std::vector<std::string>{kFailed}) << slot;
    }
    GivenTargetUsed(-1);
    ClearLog();
    RunRule(207, kPlayer, 0);
    // -1 is the ordinary no-skill value and logs no range line.
    EXPECT_EQ(CountLogLines("範囲外"), 0) << "-1 is the ordinary no slot";
}

TEST_F(SkillLock, HighTensionAndClaim) {
    // Tension 2 is refused and left at 2; tension 0 works and sets 3 turns.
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
    // A second claim on the same target, with no_repeat now 1, is refused.
    EXPECT_EQ(RunRule(219, kPlayer, 0).check, 0);
}

TEST_F(SkillLock, CursingTheLastSlot) {
    GivenTargetUsed(1);
    const RuleRun run = RunRule(207, kPlayer, 0);
    // Rule 207 curses the last used slot, 1, for 4 turns.
    EXPECT_EQ(+DollOf(kOpponent).curse_turns, 4);
    EXPECT_EQ(+DollOf(kOpponent).cursed_slots[0], 1);
    EXPECT_EQ(run.messages,
              std::vector<std::string>{kFoe + "の " + SkillName(41) + "は\\n呪われてしまった！"});
    // With a curse still running, both the single-slot and the two-slot curse are refused.
    DollOf(kOpponent).curse_turns = 1;
    EXPECT_EQ(RunRule(207, kPlayer, 0).check, 0);
    EXPECT_EQ(RunRule(225, kPlayer, 0).check, 0);
}

TEST_F(SkillLock, CursingTwoRandomSlots) {
    {
        SCOPED_TRACE("the count stops at the empty slot 1");
        // Counting stops at empty slot 1, so slot 2 is never counted and only one skill is found;
        // the check fails.
        Given(Player(Doll()), Opponent(Doll().Skills({40, 0, 42, 0})));
        EXPECT_EQ(RunRule(225, kPlayer, 0).check, 0);
    }
    {
        SCOPED_TRACE("A: 2, 3 empty, then 0; B: 0 taken, then 1");
        Given(Player(Doll()), Opponent(Doll().Skills({40, 41, 0, 0})));
        // Draws in order: 2 and 3 name empty slots, and 0 is taken as the first slot; 0 again is
        // already taken, and 1 is the second, so 5 draws.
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
        // Values the rule would overwrite are set first, so an untouched state can be told apart
        // from a partial write.
        DollOf(kOpponent).curse_turns = -1;
        DollOf(kOpponent).cursed_slots[0] = 3;
        DollOf(kOpponent).cursed_slots[1] = -1;
        // The 127 pinned values and the queued refills all name empty slots. The check still
        // passes, but the execute stops after 1024 draws, says it failed, and writes none of the
        // curse fields.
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
    // SP 3 minus the cut floors at 0, SP 10 ends at 6, and SP 0 is refused; the doll's and the
    // party's copies must both end at the same value.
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
    // The user's side picks the wording: a player user names the target "相手", an opponent user
    // names it "ドール", neither with the full doll name.
    for (int user : {kPlayer, kOpponent}) {
        Skill(40).Sp(20);
        Given(Player(Doll().Skills({40, 0, 0, 0})), Opponent(Doll().Skills({40, 0, 0, 0})));
        // user ^ 1 is the other side, the target.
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
        // The user built with Ailments(0, 9) is the stopped case. Rule 151 then sets
        // random_follow_up to 2 and says nothing, while a doll without it is refused and keeps 0.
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
            // 0 stands for no field skill yet in the battle; otherwise it is skill 60, whose rule
            // each case sets.
            GetFieldState()->last_field_skill = c.first ? 0 : 60;
            const RuleRun run = RunRule(185, kPlayer, 0);
            EXPECT_EQ(run.check, c.check) << c.name;
            // copy_field_skill is 1 exactly when the check works, and only a failing run leaves a
            // message.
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
            // Each case sets skill 61's category and rule before the battle is built.
            Skill(61).Category(c.category).Effect(c.rule);
            Given(Player(Doll()), Opponent(Doll()));
            DollOf(kPlayer).acts_second = c.acts_second;
            // This is the target's current skill; 0 is the no-current-skill case.
            Use(kOpponent, c.current);
            const RuleRun run = RunRule(208, kPlayer, 0);
            EXPECT_EQ(run.check, c.check) << c.name;
            // A working follow sets follow_counter to 2; every refusal leaves 0.
            EXPECT_EQ(+DollOf(kPlayer).follow_counter, c.check ? 2 : 0) << c.name;
        }
    }
}

}  // namespace

namespace {

// The counters the lock and borrow rules write, of the user ("u.") and the target ("t."), when not 0.
std::map<std::string, int> LockCounters(const BattleDoll& u, const BattleDoll& t) {
    // Only non-zero counters go into the map, so a row lists just the fields its rule writes, plus
    // the target's slot-2 SP.
    std::map<std::string, int> m;
    auto put = [&m](const std::string& name, int v) {
        if (v != 0) m[name] = v;
    };
    put("u.random_follow_up", u.random_follow_up);
    put("u.copy_field_skill", u.copy_field_skill);
    put("u.follow_counter", u.follow_counter);
    put("t.lock_turns", t.lock_turns);
    put("t.locked_slot", t.locked_slot);
    put("t.tension_turns", t.tension_turns);
    put("t.curse_turns", t.curse_turns);
    put("t.cursed_slot", t.cursed_slots[0]);
    put("t.cursed_slot2", t.cursed_slots[1]);
    put("t.no_repeat", t.no_repeat);
    put("t.sp2", t.sp[2]);
    return m;
}

// Each row runs twice, once working and once failing, with the user's side alternating row by row.
TEST_F(SkillLock, EveryRowOfTheTable) {
    // The target knows 40-43 and last used slot 2 (10 SP left) and is about to use 41; the user is
    // stopped; the last skill on the field was 43. 225 draws slot 1, then 1 again and 3.
    enum Who { kNone, kTargetWithSkill, kTargetOnly, kUserAndTarget, kTwoSkills };
    // This is the one non-zero counter when nothing changes, since the setup below zeroes the slot
    // fields.
    const std::map<std::string, int> kBefore = {{"t.sp2", 10}};
    const struct {
        std::uint16_t id;
        std::map<std::string, int> after;
        Who who;
        const char* said;
        int draws;
    } rows[] = {
        {151, {{"u.random_follow_up", 2}, {"t.sp2", 10}}, kNone, nullptr, 0},
        {173, {{"t.lock_turns", 3}, {"t.locked_slot", 2}, {"t.sp2", 10}}, kTargetWithSkill, "しか 出せなくなった！", 0},
        {174, {{"t.tension_turns", 3}, {"t.sp2", 10}}, kTargetOnly, "は ハイテンションになって\\n攻撃スキルしか 出せなくなった！", 0},
        {185, {{"u.copy_field_skill", 1}, {"t.sp2", 10}}, kNone, nullptr, 0},
        {207, {{"t.curse_turns", 4}, {"t.cursed_slot", 2}, {"t.sp2", 10}}, kTargetWithSkill, "は\\n呪われてしまった！", 0},
        {208, {{"u.follow_counter", 2}, {"t.sp2", 10}}, kNone, nullptr, 0},
        {213, {{"t.sp2", 6}}, kNone, "の\\nＳＰが 削られた！", 0},
        {219, {{"t.no_repeat", 1}, {"t.sp2", 10}}, kUserAndTarget, "に\\nクレームをつけた！", 0},
        {225, {{"t.curse_turns", 4}, {"t.cursed_slot", 1}, {"t.cursed_slot2", 3}, {"t.sp2", 10}}, kTwoSkills,
         "は\\n呪われてしまった！", 3},
    };
    // Skill records 40 to 43 get SP 20 before any battle is built.
    for (std::uint16_t id = 40; id <= 43; ++id) Skill(id).Sp(20);
    int user = 0;
    for (const auto& row : rows) {
        // The first row's user is side 1, then the sides alternate.
        user = 1 - user;
        const int target = 1 - user;
        for (const bool works : {true, false}) {
            SCOPED_TRACE(std::to_string(row.id) + (works ? " works" : " fails"));
            // Ailments(9) makes the user stopped only in the working run, which 151 needs.
            const DollSpec u = Doll().Ailments(works ? 9 : 0);
            const DollSpec t = Doll().Skills({40, 41, 42, 43});
            if (user == kPlayer) Given(Player(u), Opponent(t));
            else Given(Player(t), Opponent(u));
            BattleDoll& tb = DollOf(target);
            tb.last_used_slot = 2;
            tb.sp[2] = 10;
            PartyOf(target).sp[2] = 10;
            // The slot fields are zeroed so they show up in the counters only when a rule writes
            // them.
            tb.cursed_slots[0] = tb.cursed_slots[1] = 0;
            tb.locked_slot = 0;
            // The target's current skill is 41 for rule 208, and the field's last skill is 43 for
            // rule 185.
            Use(target, 41);
            GetFieldState()->last_field_skill = 43;
            // Failing: the user is not stopped (151); otherwise the target is out of play.
            if (!works && row.id != 151) tb.in_play = 0;
            // Rule 225 draws 1 for its first slot, finds 1 again already taken, and takes 3 as the
            // second: 3 draws. No other row draws.
            PinValues({1, 1, 3});
            const RuleRun run = RunRule(row.id, user, 0);
            EXPECT_EQ(run.check, works ? 1 : 0);
            // A refusal leaves only the target's slot-2 SP non-zero.
            EXPECT_EQ(LockCounters(DollOf(user), tb), works ? row.after : kBefore);
            std::vector<std::string> said;
            if (!works) said.push_back(kFailed);
            if (works && row.said) {
                const std::string t_name = Named(target);
                switch (row.who) {
                case kTargetWithSkill:
                    // Rules 173 and 207 name slot 2, the last used slot, which holds 42.
                    said.push_back(t_name + (row.id == 173 ? "は 調子に乗って\\n" + SkillName(42) : "の " + SkillName(42)) + row.said);
                    break;
                case kTargetOnly: said.push_back(t_name + row.said); break;
                case kUserAndTarget: said.push_back(Named(user) + "は " + t_name + row.said); break;
                // Rule 225 names the drawn slots 1 and 3, skills 41 and 43.
                case kTwoSkills: said.push_back(t_name + "の " + SkillName(41) + "と " + SkillName(43) + row.said); break;
                case kNone: break;
                }
            }
            if (works && row.id == 213) {
                // Who it names is left to the rule's own wording; the skill and the words are the row's.
                ASSERT_EQ(run.messages.size(), 1u);
                EXPECT_NE(run.messages[0].find("の " + SkillName(42) + row.said), std::string::npos);
            } else {
                EXPECT_EQ(run.messages, said);
            }
            // A failing run makes no draws, 225 included, so the refusal comes before any slot is
            // drawn.
            EXPECT_EQ(run.draws, works ? row.draws : 0);
        }
    }
}

}  // namespace
