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

struct CaptureOptions {
    int target_size = 2;                  // the target's sprite size, 1-3
    const SkillGrRow* test_row = nullptr;  // written into the handler tables after start-up (a test-only effect)
    int after_end = 0;                     // > 0: also the frame this many frames after the effect's end
    int wild_species = 3;                  // the wild doll's species
    int player_species = 1;                // the player's doll's species
};

// Runs a wild battle in which `side` (0 the player, 1 the wild doll) uses `skill`, and writes the game
// buffer of the frame drawn after each of the given update calls of the effect (1 = the set-up call) to
// <build>/effect_frames/<skill>_<side>_<call>.png, and with `after_end` the frame that many frames after
// the effect ended as <skill>_<side>_end.png (what the effect left behind). Runs until the effect ends
// or the battle is over.
CapturedSkillEffect CaptureSkillEffect(int skill, int side, const std::vector<int>& calls,
                                       const CaptureOptions& options = {});
