// The rule driver of the skill rule tests: runs one rule the way the skill-use phase does (check once,
// then the execute once a frame until it returns 0) and reports what the player saw and what it drew.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/battle/battle_fixture.h"

struct RuleRun {
    int check = -1;                     // the check's result (-1: not called)
    int worked = -1;                    // `worked` after the check
    std::vector<std::string> messages;  // typed to their end, in order
    int frames = 0;                     // execute calls until it returned 0
    int draws = 0;                      // pool draws of check and execute
};

class SkillRuleTest : public BattleRule {
  protected:
    void SetUp() override;
    // `frame` = 0, the check once, `sub_state` and `helper_sub_state` = 0, then RunSkillRuleExecute
    // once a frame until it returns 0 (the fixture's frame cap fails the test).
    RuleRun RunRule(std::uint16_t effect, int side, int arg);
    // Only the execute part, after the test set `worked` itself.
    RuleRun RunExecuteOnly(std::uint16_t effect, int side, int arg, int worked);
    // A helper or handler run from step 0 once a frame until it returns 0.
    RuleRun RunSteps(const std::function<int()>& step);
    // The doll of `side` uses its slot-0 skill through the whole skill-use phase, the player first in
    // the action order.
    void UseFirstSkill(int side);
    // PinRandom for a table row's values.
    void PinValues(const std::vector<std::uint32_t>& values);
    // The doll name as messages show it: "%s" on side 0, "相手の %s" on side 1.
    static std::string Named(int side, const std::string& name = "ドール");
};
