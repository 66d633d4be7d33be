// Checks of damage-only skills: when each fails outright, with raw skill ids as a replay may hold them,
// and the sure-kill skill's own message. None of them draws from the pool.
#include "skill_rules/damage_only_checks.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "rule_driver.h"
#include "skill_rules/skill_rule_tables.h"

using DamageOnlyChecks = SkillRuleTest;

namespace {
// The single message a failed check shows; only failing cases expect it.
const std::string kFailed = "しかし スキルは 失敗した。";
// These ids are only table data. WriteSkills gives them categories 0, 1 and 2 and rule 144, so the
// checks can tell focus, spread and status skills apart.
constexpr std::uint16_t kFocusSkill = 70;
constexpr std::uint16_t kSpreadSkill = 71;
constexpr std::uint16_t kStatusSkill = 72;
constexpr std::uint16_t kLastResort = 73;
constexpr std::uint16_t kOtherA = 74;
constexpr std::uint16_t kOtherB = 75;

// Writes the skill rows the checks read: 70 as category 0, 71 as category 1, 72 as category 2 with
// power 0, and 73 with rule 144. 74 and 75 are only created. Each test that uses these ids calls
// this first.
void WriteSkills() {
    Skill(kFocusSkill).Category(0);
    Skill(kSpreadSkill).Category(1);
    Skill(kStatusSkill).Category(2).Power(0);
    Skill(kLastResort).Effect(144, 0);
    Skill(kOtherA);
    Skill(kOtherB);
}
}  // namespace

// Rule 107 works only when the foe chose a category 0 or 1 skill and has not acted yet. A status
// skill, or a foe with acted set, gives the failure message.
TEST_F(DamageOnlyChecks, StrikeFirstNeedsAFoeAboutToAttack) {
    WriteSkills();
    const struct {
        const char* name;
        std::uint16_t foe_skill;
        std::uint8_t acted;
        int check;
    } cases[] = {
        {"foe chose a focus skill", kFocusSkill, 0, 1},
        {"foe chose a spread skill", kSpreadSkill, 0, 1},
        {"foe already acted", kFocusSkill, 1, 0},
        {"foe chose a status skill", kStatusSkill, 0, 0},
    };
    for (const auto& c : cases) {
        Given(Player(Doll()), Opponent(Doll()));
        Use(kOpponent, c.foe_skill);
        DollOf(kOpponent).acted = c.acted;
        const RuleRun run = RunRule(107, kPlayer, 0);
        EXPECT_EQ(run.check, c.check) << c.name;
        // A working check adds no message at this stage; only the failure shows one.
        EXPECT_EQ(run.messages, c.check ? std::vector<std::string>{} : std::vector<std::string>{kFailed}) << c.name;
    }
}

// hp_lost and last_skill_received describe the last hit the user took. 109 needs hp_lost 0, and
// even 1 fails it. 135 needs HP lost to a focus skill, 136 to a spread skill, and 137 to either
// but not a status skill.
TEST_F(DamageOnlyChecks, ChecksOfTheHitTheUserTook) {
    WriteSkills();
    const struct {
        const char* name;
        std::uint16_t id;
        std::int16_t hp_lost;
        std::uint16_t received;
        int check;
    } cases[] = {
        {"109 untouched (or all absorbed by a barrier option)", 109, 0, kFocusSkill, 1},
        {"109 hit earlier in the turn", 109, 5, kFocusSkill, 0},
        {"109 lost a single HP", 109, 1, kFocusSkill, 0},
        {"135 after a focus hit", 135, 10, kFocusSkill, 1},
        {"135 after a spread hit", 135, 10, kSpreadSkill, 0},
        {"135 without HP lost", 135, 0, kFocusSkill, 0},
        {"135 after a status skill", 135, 10, kStatusSkill, 0},
        {"136 after a spread hit", 136, 10, kSpreadSkill, 1},
        {"136 after a focus hit", 136, 10, kFocusSkill, 0},
        {"137 after a focus hit", 137, 10, kFocusSkill, 1},
        {"137 after a spread hit", 137, 10, kSpreadSkill, 1},
        {"137 after a status skill", 137, 10, kStatusSkill, 0},
    };
    for (const auto& c : cases) {
        Given(Player(Doll()), Opponent(Doll()));
        DollOf(kPlayer).hp_lost = c.hp_lost;
        DollOf(kPlayer).last_skill_received = c.received;
        const RuleRun run = RunRule(c.id, kPlayer, 0);
        EXPECT_EQ(run.check, c.check) << c.name;
        // worked is expected to equal check in every row.
        EXPECT_EQ(run.worked, c.check) << c.name;
    }
}

// Rule 140 works only when the user's HP is strictly below the target's. 10 against 11 works,
// while 10 against 10 and 11 against 11 both fail.
TEST_F(DamageOnlyChecks, LowerHpThanTheTarget) {
    for (int target_hp : {11, 10}) {
        Given(Player(Doll().Hp(10)), Opponent(Doll().Hp(target_hp)));
        EXPECT_EQ(RunRule(140, kPlayer, 0).check, target_hp == 11 ? 1 : 0) << target_hp;
    }
    Given(Player(Doll().Hp(11)), Opponent(Doll().Hp(11)));
    EXPECT_EQ(RunRule(140, kPlayer, 0).check, 0) << "equal HP";
}

// Rule 144 looks at the user's four slots. Empty slots and rule-144 skills are skipped. It works
// only when at least one other skill remains and each such slot has slot_used set; the user's own
// slot may stay unpaid, as in "both others paid".
TEST_F(DamageOnlyChecks, LastResortNeedsEveryOtherSkillPaidFor) {
    WriteSkills();
    const struct {
        const char* name;
        std::uint16_t skills[4];
        std::uint8_t used[4];
        int check;
    } cases[] = {
        {"both others paid", {kLastResort, kOtherA, kOtherB, 0}, {0, 1, 1, 0}, 1},
        {"one never paid", {kLastResort, kOtherA, kOtherB, 0}, {1, 1, 0, 0}, 0},
        {"the never-paid one comes first", {kLastResort, kOtherA, kOtherB, 0}, {1, 0, 1, 0}, 0},
        {"knows only the last resort", {kLastResort, 0, 0, 0}, {1, 0, 0, 0}, 0},
        {"an empty slot is skipped", {kLastResort, 0, kOtherA, 0}, {0, 0, 1, 0}, 1},
        {"two last resorts and one paid", {kLastResort, kLastResort, kOtherA, 0}, {0, 0, 1, 0}, 1},
    };
    for (const auto& c : cases) {
        Given(Player(Doll().Skills({c.skills[0], c.skills[1], c.skills[2], c.skills[3]})), Opponent(Doll()));
        // slot_used is written after Given, one slot per row entry.
        for (int k = 0; k < 4; ++k) DollOf(kPlayer).slot_used[k] = c.used[k];
        EXPECT_EQ(RunRule(144, kPlayer, 0).check, c.check) << c.name;
    }
}

// Rules 134 and 138 fail when either side holds ability 296 and work when neither does.
TEST_F(DamageOnlyChecks, SelfFaintAndSureKillFailAgainst296) {
    for (std::uint16_t id : {134, 138}) {
        for (int holder : {kPlayer, kOpponent}) {
            Given(Player(Doll().Ability(holder == kPlayer ? 296 : 0)), Opponent(Doll().Ability(holder == kOpponent ? 296 : 0)));
            EXPECT_EQ(RunRule(id, kPlayer, 0).check, 0) << id << " holder " << holder;
        }
        Given(Player(Doll()), Opponent(Doll()));
        EXPECT_EQ(RunRule(id, kPlayer, 0).check, 1) << id;
    }
    // The power rules' ids only need the target.
    Given(Player(Doll()), Opponent(Doll()));
    // Marking the target out is enough to fail rule 110.
    DollOf(kOpponent).out = 1;
    EXPECT_EQ(RunRule(110, kPlayer, 0).check, 0);
}

// Rule 138's execute runs step by step from a preset state. With worked 1 it shows its own message
// and with 0 the failure message. Either way sub_state stays 7 and frame stays 0, so the message
// takes no step of its own.
TEST_F(DamageOnlyChecks, SureKillMessageIsHeldWithoutAStep) {
    for (int worked : {1, 0}) {
        Given(Player(Doll()), Opponent(Doll()));
        skill_rule_state.worked = static_cast<std::uint8_t>(worked);
        skill_rule_state.frame = 0;
        skill_rule_state.sub_state = 7;
        const RuleRun run = RunSteps([] { return SkillRule138Execute(kPlayer, 0); });
        EXPECT_EQ(run.messages, std::vector<std::string>{worked ? "致命の一撃！" : kFailed}) << worked;
        EXPECT_EQ(skill_rule_state.sub_state, 7) << worked;
        EXPECT_EQ(skill_rule_state.frame, 0) << worked;
    }
}

// Out-of-range ids such as 1024 and 65535 are read as skill 0. The test shows this by rewriting
// skill 0 and watching the checks follow each change.
TEST_F(DamageOnlyChecks, RawSkillIdsPastTheTableReadSkillZero) {
    WriteSkills();
    for (std::uint16_t raw : {1024, 65535}) {
        const std::string row = "id " + std::to_string(raw);
        // Skill 0 as a status skill: read as skill 0, the foe's raw current skill fails 107.
        Skill(0).Category(2).Power(0);
        Given(Player(Doll()), Opponent(Doll()));
        Use(kOpponent, raw);
        EXPECT_EQ(RunRule(107, kPlayer, 0).check, 0) << row;
        // No new Given here, so the same sides carry on, now with the player hit for 10 HP by the
        // raw id.
        DollOf(kPlayer).hp_lost = 10;
        DollOf(kPlayer).last_skill_received = raw;
        EXPECT_EQ(RunRule(135, kPlayer, 0).check, 0) << row;
        EXPECT_EQ(RunRule(137, kPlayer, 0).check, 0) << row;
        // Skill 0 as a spread skill: now 107 and 136 work.
        Skill(0).Category(1);
        // Only the category of skill 0 changed, yet 107 now works, because the foe's raw id reads
        // it.
        EXPECT_EQ(RunRule(107, kPlayer, 0).check, 1) << row;
        EXPECT_EQ(RunRule(136, kPlayer, 0).check, 1) << row;
        // A raw id in a skill slot reads skill 0's rule: with rule 144 it is skipped like the user's own.
        Skill(0).Effect(144, 0);
        Given(Player(Doll().Skills({kLastResort, kOtherA, 0, 0})), Opponent(Doll()));
        DollOf(kPlayer).skills[2] = raw;
        DollOf(kPlayer).slot_used[1] = 1;
        EXPECT_EQ(RunRule(144, kPlayer, 0).check, 1) << row;
        // Back to rule 0: slot 2's raw id now counts as an ordinary skill whose slot_used is 0, so
        // the check fails. The sides are not rebuilt in between.
        Skill(0).Effect(0, 0);
        EXPECT_EQ(RunRule(144, kPlayer, 0).check, 0) << row << ": an unpaid slot of rule 0";
    }
}

// Every id of the damage-only table, the user on each side in turn: set up once so that the row's check
// works (nothing follows the hit but 138's own message) and once so that it fails (the failure message).
// The rows that only need the target fail with the target out of play.
TEST_F(DamageOnlyChecks, EveryRowOfTheTable) {
    WriteSkills();
    int user = 0;
    // Each prepare sets up one row for works true or false. The lambdas read user by reference, so
    // they act on whichever side the loop has just made the user.
    auto target_only = [&](bool works) { DollOf(1 - user).in_play = works ? 1 : 0; };
    // Giving the user 296 fails 134 and 138, as the test above shows for a holder on either side.
    auto against_296 = [&](bool works) { DollOf(user).ability = works ? 0 : 296; };
    // Returns a prepare that fakes a 10 HP hit by the working or the failing skill id. working and
    // failing are captured by copy because they are hit_by's parameters and end with its call;
    // user is still read by reference.
    auto hit_by = [&](std::uint16_t working, std::uint16_t failing) {
        return [&, working, failing](bool works) {
            DollOf(user).hp_lost = 10;
            DollOf(user).last_skill_received = works ? working : failing;
        };
    };
    const struct {
        std::uint16_t id;
        std::function<void(bool)> prepare;
    } rows[] = {
        {107, [&](bool works) { Use(1 - user, kFocusSkill); DollOf(1 - user).acted = works ? 0 : 1; }},
        {109, [&](bool works) { DollOf(user).hp_lost = works ? 0 : 5; }},
        {110, target_only}, {111, target_only}, {112, target_only}, {113, target_only}, {114, target_only},
        {115, target_only}, {116, target_only}, {117, target_only}, {118, target_only}, {119, target_only},
        {120, target_only}, {121, target_only}, {122, target_only}, {123, target_only}, {124, target_only},
        {125, target_only}, {126, target_only}, {129, target_only}, {130, target_only}, {132, target_only},
        {133, target_only}, {134, against_296},
        {135, hit_by(kFocusSkill, kSpreadSkill)},
        {136, hit_by(kSpreadSkill, kFocusSkill)},
        {137, hit_by(kSpreadSkill, kStatusSkill)},
        {138, against_296}, {139, target_only},
        {140, [&](bool works) { PartyOf(user).hp = 10; PartyOf(1 - user).hp = works ? 11 : 10; }},
        {144, [&](bool works) {
             // Slot 0 holds the last resort and slot 1 the one other skill, so slot 1's slot_used
             // alone decides the row.
             DollOf(user).skills[0] = kLastResort;
             DollOf(user).skills[1] = kOtherA;
             DollOf(user).slot_used[1] = works ? 1 : 0;
         }},
        {148, target_only}, {160, target_only}, {161, target_only}, {170, target_only},
    };
    for (const auto& row : rows) {
        // user flips once per row, not per pass, so both passes of a row use the same side as
        // user.
        user = 1 - user;
        for (const bool works : {true, false}) {
            SCOPED_TRACE(std::to_string(row.id) + (works ? " works" : " fails"));
            Given(Player(Doll()), Opponent(Doll()));
            // prepare runs after Given, so its writes land on the sides just built.
            row.prepare(works);
            const RuleRun run = RunRule(row.id, user, 0);
            EXPECT_EQ(run.check, works ? 1 : 0);
            EXPECT_EQ(run.worked, works ? 1 : 0);
            // Expected messages: the failure message when failing, 138's own message when it
            // works, and none for any other working row.
            const std::vector<std::string> said =
                !works ? std::vector<std::string>{kFailed}
                : row.id == 138 ? std::vector<std::string>{"致命の一撃！"} : std::vector<std::string>{};
            EXPECT_EQ(run.messages, said);
            // No row draws from the pool, whether it works or fails.
            EXPECT_EQ(run.draws, 0);
        }
    }
}
