// The stage rules' fixture: the rule driver with a count of the stage arrows each side started and the
// stages of a doll as a map, so a test states the stages a rule leaves and the arrows it played.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "rule_driver.h"

using Stages = std::map<int, int>;  // stat type -> stage
using Texts = std::vector<std::string>;

class StageRuleTest : public SkillRuleTest {
  protected:
    // Counts into arrows[side] every stage arrow that starts in a frame of RunFrames or PlayTurns.
    void SetUp() override;
    // RunRule and RunExecuteOnly with the arrow count started from 0.
    RuleRun RunCounting(std::uint16_t effect, int side, int arg);
    RuleRun RunExecuteCounting(std::uint16_t effect, int side, int arg, int worked);
    // The doll's stages of types 1-5, 7, 8 and 9 that are not 0, by type.
    std::map<int, int> NonZeroStages(int side);
    // A doll with these stages.
    static DollSpec WithStages(const Stages& stages);
    // The stage messages as ChangeStatStage words them for the doll "ドール" of `side`.
    static std::string Rose(const char* stat, int stages = 1, int side = 0);
    static std::string Fell(const char* stat, int stages = 1, int side = 0);
    static std::string NoHigher(const char* stat, int side = 0);
    static std::string NoLower(const char* stat, int side = 0);

    int arrows[2] = {0, 0};
};

extern const std::string kSkillFailed;
