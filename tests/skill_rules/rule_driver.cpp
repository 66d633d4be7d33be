// The rule driver (see rule_driver.h).
#include "rule_driver.h"

#include "battle/battle_message.h"
#include "battle/battle_random.h"
#include "battle/command_rules.h"
#include "battle/skill_use.h"
#include "skill_rules/skill_rule_tables.h"

// Runs the base fixture's setup, then value-initializes skill_rule_state so no worked flag or
// frame is left from an earlier test.
void SkillRuleTest::SetUp() {
    BattleRule::SetUp();
    skill_rule_state = {};
}

RuleRun SkillRuleTest::RunSteps(const std::function<int()>& step) {
    RuleRun run;
    // The log length and draw count are snapshot first, so only lines and draws made by `step` are
    // reported; in RunRule the check's own log lines therefore never reach `messages`.
    const int messages_before = BattleMessageLogCount();
    const std::int64_t draws_before = BattleRandomDrawCount();
    RunFrames(step, &run.frames);
    for (int k = messages_before; k < BattleMessageLogCount(); ++k)
        run.messages.emplace_back(BattleMessageLogEntry(k));
    run.draws = static_cast<int>(BattleRandomDrawCount() - draws_before);
    // RunRule overwrites this with `worked` as it stood right after the check.
    run.worked = skill_rule_state.worked;
    return run;
}

RuleRun SkillRuleTest::RunRule(std::uint16_t effect, int side, int arg) {
    const std::int64_t draws_before = BattleRandomDrawCount();
    const int check = RunSkillRuleCheck(effect, side);
    const int worked = skill_rule_state.worked;
    // The check's draws are counted apart because RunSteps only counts its own, and they are added
    // to the total below: a check making 2 draws and an execute making 1 gives draws = 3.
    const int check_draws = static_cast<int>(BattleRandomDrawCount() - draws_before);
    StartSkillRuleExecute();
    RuleRun run = RunSteps([&] { return RunSkillRuleExecute(effect, side, arg); });
    run.check = check;
    run.worked = worked;
    run.draws += check_draws;
    return run;
}

RuleRun SkillRuleTest::RunExecuteOnly(std::uint16_t effect, int side, int arg, int worked) {
    // This takes the place of the check: the execute sees `worked` as the test chose it, cut to 8
    // bits, and starts at frame 0.
    skill_rule_state.worked = static_cast<std::uint8_t>(worked);
    skill_rule_state.frame = 0;
    StartSkillRuleExecute();
    return RunSteps([&] { return RunSkillRuleExecute(effect, side, arg); });
}

void SkillRuleTest::UseFirstSkill(int side) {
    action_order[0] = &Side(kPlayer);
    action_order[1] = &Side(kOpponent);
    BattleDoll& doll = DollOf(side);
    doll.selected_slot = 0;
    Use(side, doll.skills[0]);
    EXPECT_EQ(RunFrames([side] { return BattlePhaseUseSkill(side, 1); }), 0);
}

void SkillRuleTest::PinValues(const std::vector<std::uint32_t>& values) {
    // After PinRandom({}) resets the pool, the values go to indices 1 through values.size(), so
    // 127 values end at index 127.
    ASSERT_LE(values.size(), 127u);
    PinRandom({});
    for (std::size_t k = 0; k < values.size(); ++k) battle_random.values[k + 1] = values[k];
}

std::string SkillRuleTest::Named(int side, const std::string& name) {
    // Any side other than 0 gets the prefix: Named(1) gives "相手の ドール".
    return side == 0 ? name : "相手の " + name;
}
