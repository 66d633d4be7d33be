// CaptureSkillEffect: a sample wild battle through the real main loop in which one side uses a skill;
// the game buffer is saved at chosen calls of that skill's graphic effect. Used by the effect tests to
// show their sequences as pictures.
#pragma once

#include <string>
#include <vector>

#include "effects/core/skill_gr_registry.h"

struct CapturedSkillEffect {
    int effect_calls = 0;            // calls of the effect's update seen in the battle
    std::vector<std::string> files;  // the frames written, in call order
};

// Runs a wild battle in which `side` (0 the player, 1 the wild doll) uses `skill` with the target's
// sprite size set to `target_size` (1-3), and writes the game buffer of the frame drawn after each of
// the given update calls of the effect (1 = the set-up call) to
// <build>/effect_frames/<skill>_<side>_<call>.png. Runs until the effect ends or the battle is over.
// `test_row`, when given, is written into the handler tables after start-up (a test-only effect).
CapturedSkillEffect CaptureSkillEffect(int skill, int side, const std::vector<int>& calls, int target_size,
                                       const SkillGrRow* test_row = nullptr);
