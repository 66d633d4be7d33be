// A sample wild battle through the real main loop for the end-to-end battle tests: the kit started with
// the draw recorder, a level 40 party doll against a level 3 wild one from a fixed seed, the player
// choosing its strongest skill, and a hook called before every frame.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "kit/test.h"

struct SampleBattleFrame {
    int phase = 0;                       // the battle phase at the start of the frame
    std::vector<KitDrawRecord> records;  // what the frame drew (kept only when asked)
};

struct SampleBattleRun {
    bool started = false;
    int final_scene = -1;
    std::vector<SampleBattleFrame> frames;
    std::vector<unsigned char> sides_at_end;  // both BattleSide records when the turn's skills are over
};

struct SampleBattleOptions {
    int skip_animation = 0;           // the setting "do not watch battle animations"
    std::uint32_t seed = 20261212;    // the battle's master seed
    bool keep_records = true;
    // Called before every frame of the battle with the phase of that frame; the skill the player is
    // about to choose is known from the first command frame on (see SampleBattlePlayerSkill).
    std::function<void(int phase)> before_frame;
};

SampleBattleRun RunSampleBattle(const SampleBattleOptions& options);
// The skill the player picks: the strongest of its doll's skills (0 before the command phase).
int SampleBattlePlayerSkill();
// A draw log as text lines, one per record (frame, phase, operation, target, image, position, blend,
// colour, text), images numbered in the order the log first uses them; for readable comparisons.
std::vector<std::string> DrawLogLines(const std::vector<SampleBattleFrame>& frames);
